#pragma once

#include <QStyledItemDelegate>

// The item delegate of the lists and the tree: its in-place editor takes only characters
// the data files' code page can hold (CodePageValidator).
class CodePageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
