/*
 * Lets the undo and redo keys pass from a text box to the frame's shortcuts once the box's own
 * document has nothing left that way; the filter is parented to the box.
 */
#include "TextBoxUndo.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

void TextBoxUndo::Install(QPlainTextEdit* box) { box->installEventFilter(new TextBoxUndo(box)); }

bool TextBoxUndo::eventFilter(QObject* watched, QEvent* event) {
    // Only ShortcutOverride decides whether the focused box or a shortcut gets the key.
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    auto* box = static_cast<QPlainTextEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo) ||
                      key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
    if ((undo && !box->document()->isUndoAvailable()) ||
        (redo && !box->document()->isRedoAvailable())) {
        // Not taken by the box: the key goes to the shortcuts, the frame's among them.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
