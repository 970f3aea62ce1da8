#pragma once

#include <QObject>

class QPlainTextEdit;

// Ctrl+Z and the redo keys in a text box: the box's own typing is undone (redone) while it
// has any, and after that the keys reach the frame's Undo (Redo) of the data's history. A
// text box would otherwise swallow the keys even with nothing of its own to undo.
class TextBoxUndo : public QObject {
    Q_OBJECT
public:
    // Installs the rule on box; the object belongs to the box.
    static void Install(QPlainTextEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
