#include "CodePageDelegate.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "CodePageValidator.h"

namespace {

// A line edit that keeps the keys it has no use for instead of passing them to its parent.
// The delegate has already seen Enter, Tab and Escape as the edit's end by then.
class KeyKeepingEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }
};

}  // namespace

QWidget* CodePageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = nullptr;
    if (m_keys == EditorKeys::KeepAll) {
        auto* line = new KeyKeepingEditor(parent);
        line->setFrame(false);
        editor = line;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setValidator(new CodePageValidator(line));
    return editor;
}

bool CodePageDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The menu bar and its menus give the focus back to the editor when they close.
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
