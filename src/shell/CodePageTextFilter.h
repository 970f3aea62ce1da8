#pragma once

#include <QObject>

class QPlainTextEdit;

// Keeps a text box to the characters the data files' code page can hold: what cannot be
// saved is dropped as it is typed or pasted, so what the user sees is what a save keeps.
class CodePageTextFilter : public QObject {
    Q_OBJECT
public:
    // The filter lives as long as the box.
    static void Attach(QPlainTextEdit* box);

private:
    explicit CodePageTextFilter(QPlainTextEdit* box);
    void Filter(int position, int added);

    QPlainTextEdit* m_box;
};
