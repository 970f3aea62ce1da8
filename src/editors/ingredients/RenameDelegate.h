#pragma once

#include <QStyledItemDelegate>
#include <functional>

// In-place editing of a tree node's name. The text the user ends the edit with goes to the
// window's rename, which decides whether the name is free and renames record and node; the
// delegate never writes into the tree itself. Escape ends the edit without a rename.
// Every key typed in the editor stays there: arrows, Insert or Enter must not reach the tree
// or the window behind it.
class RenameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Rename = std::function<void(const QModelIndex& index, const QString& text)>;

    RenameDelegate(Rename rename, QObject* parent)
        : QStyledItemDelegate(parent), m_rename(rename) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Rename m_rename;
};
