#include "IngredientNode.h"

#include "IngredientTreeView.h"

void IngredientNode::setData(int column, int role, const QVariant& value) {
    // The text the in-place editor ends with comes through the model as an edit; the tree's
    // rename handler renames record and node, or refuses and leaves both as they were.
    auto* tree = qobject_cast<IngredientTreeView*>(treeWidget());
    if (role == Qt::EditRole && column == 0 && tree && tree->m_rename) {
        const QString key = m_key;  // the handler may give the node another key
        tree->m_rename(key, value.toString());
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}
