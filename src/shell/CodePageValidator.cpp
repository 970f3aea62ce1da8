#include "CodePageValidator.h"

#include "CodePage.h"

QValidator::State CodePageValidator::validate(QString& input, int& pos) const {
    // The cursor stays after what was typed: only dropped characters before it move it.
    const int before = static_cast<int>(CodePage::DropUnheld(input.left(pos)).size());
    const QString kept = CodePage::DropUnheld(input);
    if (kept.size() != input.size()) {
        input = kept;
        pos = before;
    }
    return Acceptable;
}

void CodePageValidator::fixup(QString& input) const { input = CodePage::DropUnheld(input); }
