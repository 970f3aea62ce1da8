#pragma once

#include <QStyledItemDelegate>

// The item delegate of the lists and the tree: its in-place editor takes only characters
// the data files' code page can hold (CodePageValidator). Opening a menu does not end an edit:
// the command chosen there ends it itself (quitting, saving), so that a name the edit refuses
// cannot take the place of the command.
class CodePageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};
