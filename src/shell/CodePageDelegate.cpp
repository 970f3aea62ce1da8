#include "CodePageDelegate.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "CodePageValidator.h"

QWidget* CodePageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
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
