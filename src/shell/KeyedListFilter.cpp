#include "KeyedListFilter.h"

#include "KeyedListModel.h"

KeyedListFilter::KeyedListFilter(KeyedListModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), m_model(model) {
    setSourceModel(model);
    // A row the model shows or hides again (one shown while filtering) tells it through
    // dataChanged; the proxy then takes it in or out.
    setDynamicSortFilter(true);
}

bool KeyedListFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return !sourceParent.isValid() && m_model->Shown(sourceRow);
}

Qt::ItemFlags KeyedListFilter::flags(const QModelIndex& index) const {
    return index.isValid() ? KeyedListModel::ColumnFlags(index.column()) : Qt::NoItemFlags;
}
