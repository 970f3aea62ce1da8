#include "IngredientTreeView.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The root and sorted flags never change after a node is made, so they live in the item's
// type; the key lives in the item's data (the text may be under in-place edit).
constexpr int SortedFlag = 1;
constexpr int RootFlag = 2;
constexpr int KeyRole = Qt::UserRole;

int Flags(const QTreeWidgetItem* item) { return item->type() - QTreeWidgetItem::UserType; }

QString Folded(const QString& text) { return text.toCaseFolded(); }

}  // namespace

IngredientTreeView::IngredientTreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

QTreeWidgetItem* IngredientTreeView::MakeItem(const QString& key, bool sorted) {
    auto* item = new QTreeWidgetItem(QTreeWidgetItem::UserType + (sorted ? SortedFlag : 0));
    item->setText(0, key);
    item->setData(0, KeyRole, key);
    return item;
}

QString IngredientTreeView::KeyOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    if (Flags(item) & RootFlag) return RootText;
    return item->data(0, KeyRole).toString();
}

bool IngredientTreeView::IsSorted(const QTreeWidgetItem* item) {
    return item && (Flags(item) & SortedFlag);
}

void IngredientTreeView::ClearNodes() {
    clear();
    m_nodes.clear();
    m_root = nullptr;
}

QTreeWidgetItem* IngredientTreeView::AddRoot() {
    if (m_root) return m_root;
    m_root = new QTreeWidgetItem(QTreeWidgetItem::UserType + SortedFlag + RootFlag);
    m_root->setText(0, RootText);
    m_root->setData(0, KeyRole, RootText);
    addTopLevelItem(m_root);
    m_root->setExpanded(true);
    return m_root;
}

int IngredientTreeView::SortedPosition(const QTreeWidgetItem* parent, const QString& text) {
    // After every child whose text does not come later, so equal texts keep their order
    // of insertion.
    const QString key = Folded(text);
    int low = 0;
    int high = parent->childCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (Folded(parent->child(mid)->text(0)).compare(key) <= 0) low = mid + 1;
        else high = mid;
    }
    return low;
}

QTreeWidgetItem* IngredientTreeView::AddNode(QTreeWidgetItem* parent, const QString& key,
                                             bool sorted) {
    if (m_nodes.contains(key)) return nullptr;
    if (!parent) parent = AddRoot();
    QTreeWidgetItem* item = MakeItem(key, sorted);
    if (IsSorted(parent)) parent->insertChild(SortedPosition(parent, key), item);
    else parent->addChild(item);
    m_nodes.insert(key, item);
    return item;
}

QTreeWidgetItem* IngredientTreeView::Node(const QString& key) const {
    return m_nodes.value(key, nullptr);
}

void IngredientTreeView::ForgetSubtree(QTreeWidgetItem* node) {
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        const auto it = m_nodes.constFind(KeyOf(item));
        if (it != m_nodes.constEnd() && it.value() == item) m_nodes.erase(it);
        for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
    }
}

void IngredientTreeView::RemoveNode(QTreeWidgetItem* node) {
    if (!node) return;
    if (node == m_root) {
        ClearNodes();
        return;
    }
    ForgetSubtree(node);
    delete node;
}

bool IngredientTreeView::RenameNode(QTreeWidgetItem* node, const QString& newKey) {
    if (!node || node == m_root) return false;
    const QString oldKey = KeyOf(node);
    if (oldKey != newKey) {
        if (m_nodes.contains(newKey)) return false;
        m_nodes.remove(oldKey);
        m_nodes.insert(newKey, node);
        node->setData(0, KeyRole, newKey);
    }
    node->setText(0, newKey);

    QTreeWidgetItem* parent = node->parent();
    if (!IsSorted(parent)) return true;
    const int index = parent->indexOfChild(node);
    const QString key = Folded(newKey);
    const bool afterPrevious =
        index == 0 || Folded(parent->child(index - 1)->text(0)).compare(key) <= 0;
    const bool beforeNext = index == parent->childCount() - 1 ||
                            key.compare(Folded(parent->child(index + 1)->text(0))) <= 0;
    if (afterPrevious && beforeNext) return true;

    // Taking the node out loses its view state; keep what the user sees.
    const bool wasCurrent = currentItem() == node;
    std::vector<QTreeWidgetItem*> expanded;
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (item->isExpanded()) expanded.push_back(item);
        for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
    }
    parent->takeChild(index);
    parent->insertChild(SortedPosition(parent, newKey), node);
    for (QTreeWidgetItem* item : expanded) item->setExpanded(true);
    if (wasCurrent) setCurrentItem(node);
    return true;
}

void IngredientTreeView::FillNodes(const QList<NodeSpec>& nodes) {
    ClearNodes();
    // Built off the tree, then handed to it in one step: adding to items outside a view
    // costs no model notifications.
    auto* root = new QTreeWidgetItem(QTreeWidgetItem::UserType + SortedFlag + RootFlag);
    root->setText(0, RootText);
    root->setData(0, KeyRole, RootText);
    m_nodes.reserve(nodes.size());
    std::vector<QTreeWidgetItem*> sortedParents{root};
    for (const NodeSpec& spec : nodes) {
        if (m_nodes.contains(spec.key)) continue;
        QTreeWidgetItem* parent =
            spec.parentKey.isEmpty() ? root : m_nodes.value(spec.parentKey, root);
        QTreeWidgetItem* item = MakeItem(spec.key, spec.sorted);
        parent->addChild(item);
        m_nodes.insert(spec.key, item);
        if (spec.sorted) sortedParents.push_back(item);
    }
    for (QTreeWidgetItem* parent : sortedParents) {
        if (parent->childCount() < 2) continue;
        std::vector<std::pair<QString, QTreeWidgetItem*>> children;
        children.reserve(static_cast<size_t>(parent->childCount()));
        for (QTreeWidgetItem* child : parent->takeChildren())
            children.emplace_back(Folded(child->text(0)), child);
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        QList<QTreeWidgetItem*> ordered;
        ordered.reserve(static_cast<qsizetype>(children.size()));
        for (const auto& child : children) ordered.append(child.second);
        parent->addChildren(ordered);
    }
    m_root = root;
    addTopLevelItem(root);
    root->setExpanded(true);
}
