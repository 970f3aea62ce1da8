#include "CodePageDelegate.h"

#include <QLineEdit>

#include "CodePageValidator.h"

QWidget* CodePageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setValidator(new CodePageValidator(line));
    return editor;
}
