#include "CodePageTextFilter.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "CodePage.h"

void CodePageTextFilter::Attach(QPlainTextEdit* box) { new CodePageTextFilter(box); }

CodePageTextFilter::CodePageTextFilter(QPlainTextEdit* box) : QObject(box), m_box(box) {
    connect(box->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { Filter(position, added); });
}

void CodePageTextFilter::Filter(int position, int added) {
    if (added <= 0) return;
    QTextDocument* document = m_box->document();
    const int end = qMin(position + added, document->characterCount());
    // Back to front, so that the places still to look at do not move. Line and paragraph
    // breaks are the document's own and always kept.
    QTextCursor cursor(document);
    bool editing = false;
    for (int at = end - 1; at >= position; --at) {
        const QChar c = document->characterAt(at);
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || CodePage::CanHold(c))
            continue;
        if (!editing) {
            cursor.joinPreviousEditBlock();  // one undo step with what was typed
            editing = true;
        }
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (editing) cursor.endEditBlock();
}
