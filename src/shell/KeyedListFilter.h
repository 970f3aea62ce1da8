#pragma once

#include <QSortFilterProxyModel>

class KeyedListModel;

// The rows of a KeyedListModel that are shown: each row carries whether it is (the model
// decides when the filter changes), so that accepting a row is one look-up and sorting the
// model or changing a row's text never re-runs a filter. Filtering only: the rows keep the
// model's order.
class KeyedListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit KeyedListFilter(KeyedListModel* model, QObject* parent = nullptr);

    // Without mapping the row to the model's: the tree view asks this of every row at each
    // layout, and the flags depend on the column alone.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const KeyedListModel* m_model;
};
