#pragma once

#include <QValidator>

// Keeps a line edit to the characters the data files' code page can hold: what cannot be
// saved is dropped as it is typed or pasted, so what the user sees is what a save keeps.
class CodePageValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
