/*
 * Keeps the ingredient tree: one root over nodes found by their case-folded key in m_nodes, a map
 * that adding, renaming, removing and bulk filling keep in step with the items. Children of a
 * sorted parent stay in case-insensitive text order, by binary insertion, a local re-sort on
 * rename, or a stable sort while filling. Renaming starts only through EditNode, and the view ends
 * its own editor, swallowing the mouse press that ended it. The filter hides every node that
 * neither matches nor lies above a match, opens the parents of matches, and when cleared restores
 * the expansion noted as filtering began.
 */
#include "IngredientTreeView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "CodePageDelegate.h"
#include "FilterLine.h"
#include "IngredientNode.h"

namespace {

QString Folded(const QString& text) { return text.toCaseFolded(); }

// Every node of the tree is made as an IngredientNode (MakeItem, MakeRoot, FillNodes).
IngredientNode* AsNode(QTreeWidgetItem* item) { return static_cast<IngredientNode*>(item); }

}  // namespace

IngredientTreeView::IngredientTreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setItemDelegate(new CodePageDelegate(this, CodePageDelegate::EditorKeys::KeepAll));
    // Editing starts only through EditNode, which the windows call on F2.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Collapsing an ancestor of the current entry would leave the current entry out of sight; the
    // collapsed node becomes current instead.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& collapsed) {
        for (QModelIndex up = currentIndex().parent(); up.isValid(); up = up.parent()) {
            if (up == collapsed) {
                setCurrentIndex(collapsed);
                return;
            }
        }
    });
}

void IngredientTreeView::EditNode(QTreeWidgetItem* node) {
    // While an editor is open a second call does nothing: one edit at a time.
    if (!node || state() == EditingState) return;
    scrollToItem(node);
    // The flag is given only for this edit and taken away in closeEditor, so the node is editable
    // only while EditNode's editor is open.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // A persistent index, so that it still names the node when a rename sorts it into another row.
    m_editing = indexFromItem(node);
    editItem(node, 0);
}

void IngredientTreeView::FinishEdit() {
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The text goes through the model to IngredientNode::setData, and so to the rename
        // handler, before the editor closes.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

void IngredientTreeView::AbandonEdit() {
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void IngredientTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The editor loses the focus to the tree when the user presses the mouse on it; that press
    // arrives right after the edit has ended, in the same round of event handling.
    if (QApplication::mouseButtons() != Qt::NoButton && QApplication::focusWidget() == this) {
        m_pressEndedEdit = true;
        // The flag lasts only until the queued call runs, at the end of this round of events, so a
        // later press is not swallowed.
        QTimer::singleShot(0, this, [this] { m_pressEndedEdit = false; });
    }
    // Tab and Shift+Tab end an edit as Enter does: the view would otherwise move to the next
    // or previous node and open an editor there.
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::SubmitModelCache;
    QTreeWidget::closeEditor(editor, hint);
    // With an editor still open, the node keeps its editable flag.
    if (state() == EditingState) return;
    if (QTreeWidgetItem* node = m_editing.isValid() ? itemFromIndex(m_editing) : nullptr)
        node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    m_editing = QPersistentModelIndex();
}

void IngredientTreeView::mousePressEvent(QMouseEvent* event) {
    if (m_pressEndedEdit) {
        m_pressEndedEdit = false;
        // The move and release of that same press are swallowed too, so it neither selects nor
        // drags.
        m_swallowingPress = true;
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void IngredientTreeView::mouseMoveEvent(QMouseEvent* event) {
    if (m_swallowingPress) {
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void IngredientTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_swallowingPress) {
        m_swallowingPress = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

QTreeWidgetItem* IngredientTreeView::MakeItem(const QString& key, bool sorted) {
    return new IngredientNode(key, sorted ? IngredientNode::Sorted : 0);
}

QTreeWidgetItem* IngredientTreeView::MakeRoot() {
    return new IngredientNode(RootText, IngredientNode::Sorted | IngredientNode::Root);
}

QString IngredientTreeView::KeyOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    if (IngredientNode::Is(item)) return static_cast<const IngredientNode*>(item)->Key();
    // An item not made as an IngredientNode has its text as its key.
    return item->text(0);
}

bool IngredientTreeView::IsSorted(const QTreeWidgetItem* item) {
    return IngredientNode::Flags(item) & IngredientNode::Sorted;
}

void IngredientTreeView::ClearNodes() {
    clear();
    m_nodes.clear();
    m_root = nullptr;
}

QTreeWidgetItem* IngredientTreeView::AddRoot() {
    // Made once; later calls return the same root.
    if (m_root) return m_root;
    m_root = MakeRoot();
    addTopLevelItem(m_root);
    m_root->setExpanded(true);
    return m_root;
}

int IngredientTreeView::SortedPosition(const QTreeWidgetItem* parent, const QString& text) {
    // After every child whose text does not come later, so equal texts keep their order
    // of insertion.
    const QString key = Folded(text);
    // Example: children apple, Lime, lime, Orange and the text LIME: mid 2 (lime) is not later, so
    // low becomes 3; mid 3 (orange) is later, so high becomes 3; LIME goes in at 3, after both
    // limes.
    int low = 0;
    int high = parent->childCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (Folded(parent->child(mid)->text(0)).compare(key) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QTreeWidgetItem* IngredientTreeView::AddNode(QTreeWidgetItem* parent, const QString& key,
                                             bool sorted) {
    // Keys are unique ignoring case: Rum is refused, with nullptr, while rum exists.
    if (m_nodes.contains(Folded(key))) return nullptr;
    // No parent means a child of the root, which is made on first need.
    if (!parent) parent = AddRoot();
    QTreeWidgetItem* item = MakeItem(key, sorted);
    if (IsSorted(parent))
        parent->insertChild(SortedPosition(parent, key), item);
    else
        parent->addChild(item);
    m_nodes.insert(Folded(key), item);
    return item;
}

QTreeWidgetItem* IngredientTreeView::Node(const QString& key) const {
    return m_nodes.value(Folded(key), nullptr);
}

void IngredientTreeView::ForgetSubtree(QTreeWidgetItem* node) {
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        const auto it = m_nodes.constFind(Folded(KeyOf(item)));
        // Removed only when the entry points at this item, so another node holding the same folded
        // key stays registered.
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
    // Done before delete, which destroys the children too; their entries would otherwise point at
    // deleted items.
    ForgetSubtree(node);
    delete node;
}

bool IngredientTreeView::RenameNode(QTreeWidgetItem* node, const QString& newKey) {
    if (!node || node == m_root) return false;
    const QString oldKey = KeyOf(node);
    if (oldKey != newKey) {
        const QString oldFolded = Folded(oldKey);
        const QString newFolded = Folded(newKey);
        // A change of letter case alone keeps the same folded entry and is allowed.
        if (oldFolded != newFolded && m_nodes.contains(newFolded)) return false;
        m_nodes.remove(oldFolded);
        m_nodes.insert(newFolded, node);
        // The note of an expanded node follows the new key, so clearing the filter opens it again.
        if (m_expandedBefore.remove(oldFolded)) m_expandedBefore.insert(newFolded);
        if (IngredientNode::Is(node)) static_cast<IngredientNode*>(node)->SetKey(newKey);
    }
    node->setText(0, newKey);

    QTreeWidgetItem* parent = node->parent();
    if (!IsSorted(parent)) return true;
    const int index = parent->indexOfChild(node);
    const QString key = Folded(newKey);
    // Example: siblings gin, rum, vodka, with rum renamed wine: gin is not later than wine, but
    // wine comes after vodka, so the children are sorted again.
    const bool afterPrevious =
        index == 0 || Folded(parent->child(index - 1)->text(0)).compare(key) <= 0;
    const bool beforeNext = index == parent->childCount() - 1 ||
                            key.compare(Folded(parent->child(index + 1)->text(0))) <= 0;
    if (afterPrevious && beforeNext) return true;

    // Sorted in place rather than taken out and put back: the view keeps the node's state
    // and any in-place editor open on it.
    parent->sortChildren(0, Qt::AscendingOrder);
    return true;
}

// Each parent must come before its children in nodes; the first of two equal keys wins and the
// later one is dropped.
void IngredientTreeView::FillNodes(QList<NodeSpec> nodes) {
    ClearNodes();
    // Built off the tree and handed to it in one step: items outside a view cost no model
    // notifications. Each parent gets its children in one batch, parents before children,
    // so that Qt's walk over an added subtree only ever sees single items.
    auto* root = static_cast<IngredientNode*>(MakeRoot());
    std::vector<IngredientNode*> built{root};
    std::vector<QList<QTreeWidgetItem*>> children(1);
    built.reserve(static_cast<size_t>(nodes.size()) + 1);
    children.reserve(static_cast<size_t>(nodes.size()) + 1);
    m_nodes.reserve(nodes.size());
    for (NodeSpec& wanted : nodes) {
        QTreeWidgetItem* parent =
            wanted.parentKey.isEmpty() ? nullptr : m_nodes.value(Folded(wanted.parentKey));
        // operator[] makes an empty slot for a new key, which the node then fills; a filled slot
        // means the key is taken.
        QTreeWidgetItem*& slot = m_nodes[Folded(wanted.key)];
        if (slot) continue;  // the key is taken
        // Moved out, so that dropping the list later does not touch every text again.
        auto* node =
            new IngredientNode(std::move(wanted.key), wanted.sorted ? IngredientNode::Sorted : 0);
        node->buildIndex = static_cast<int>(built.size());
        slot = node;
        built.push_back(node);
        children.emplace_back();
        // Slot 0 of children is the root's batch.
        const int parentIndex = parent ? static_cast<IngredientNode*>(parent)->buildIndex : 0;
        children[static_cast<size_t>(parentIndex)].append(node);
    }
    std::vector<std::pair<QString, QTreeWidgetItem*>> byText;
    for (size_t i = 0; i < built.size(); ++i) {
        QList<QTreeWidgetItem*>& batch = children[i];
        if (batch.isEmpty()) continue;
        // The stable sort keeps list order among equal folded keys, as SortedPosition does; an
        // unsorted parent keeps its children in list order.
        if (batch.size() > 1 && IsSorted(built[i])) {
            byText.clear();
            for (QTreeWidgetItem* child : batch)
                byText.emplace_back(Folded(static_cast<IngredientNode*>(child)->Key()), child);
            std::stable_sort(byText.begin(), byText.end(), [](const auto& a, const auto& b) {
                return a.first.compare(b.first) < 0;
            });
            for (qsizetype k = 0; k < batch.size(); ++k)
                batch[k] = byText[static_cast<size_t>(k)].second;
        }
        built[i]->addChildren(batch);
    }
    m_root = root;
    addTopLevelItem(root);
    root->setExpanded(true);
    // A filter typed before the refill is applied to the new nodes.
    if (IsFiltering()) ApplyFilter();
}

// ---------------------------------------------------------------------------------------------
// Filtering

std::vector<QTreeWidgetItem*> IngredientTreeView::NodesInOrder() const {
    // Every node but the root, each parent before its children, siblings in their order: children
    // are pushed last first, so the first is taken next.
    std::vector<QTreeWidgetItem*> nodes;
    if (!m_root) return nodes;
    nodes.reserve(static_cast<size_t>(m_nodes.size()));
    std::vector<QTreeWidgetItem*> pending;
    for (int i = m_root->childCount() - 1; i >= 0; --i) pending.push_back(m_root->child(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        nodes.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i) pending.push_back(item->child(i));
    }
    return nodes;
}

bool IngredientTreeView::Matches(const QTreeWidgetItem* item) const {
    // Matched against the key, not the shown text, which an in-place edit may change first.
    return KeyOf(item).contains(m_filter, Qt::CaseInsensitive);
}

void IngredientTreeView::SetFilterText(const QString& text) {
    if (text == m_filter) return;
    const bool starting = m_filter.isEmpty();
    m_filter = text;
    if (m_filter.isEmpty()) {
        ShowAllNodes();
        return;
    }
    // Expansion is noted only when filtering starts: later keystrokes find nodes the filter itself
    // opened.
    if (starting) {
        m_expandedBefore.clear();
        for (QTreeWidgetItem* node : NodesInOrder())
            if (node->childCount() > 0 && node->isExpanded())
                m_expandedBefore.insert(Folded(KeyOf(node)));
        m_rootExpandedBefore = m_root && m_root->isExpanded();
    }
    ApplyFilter();
}

void IngredientTreeView::ApplyFilter() {
    if (!m_root) return;
    // Hiding a row and opening a node each lay the view out again unless a layout is pending
    // already: with one pending they are only noted, and the view is laid out once.
    scheduleDelayedItemsLayout();
    const std::vector<QTreeWidgetItem*> nodes = NodesInOrder();
    enum : char { Match = 1, AboveMatch = 2 };
    std::vector<char> shows(nodes.size(), 0);
    // buildIndex becomes the node's place in this walk, so a child can mark its parent's entry in
    // shows directly.
    for (size_t i = 0; i < nodes.size(); ++i) AsNode(nodes[i])->buildIndex = static_cast<int>(i);
    bool anyShown = false;
    // Children come after their parent: walking backwards settles them first.
    for (size_t i = nodes.size(); i-- > 0;) {
        if (Matches(nodes[i])) shows[i] |= Match;
        if (!shows[i]) continue;
        QTreeWidgetItem* parent = nodes[i]->parent();
        // The root has no entry in nodes; a shown child of the root only notes that the root must
        // be open.
        if (parent == m_root)
            anyShown = true;
        else
            shows[static_cast<size_t>(AsNode(parent)->buildIndex)] |= AboveMatch;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        IngredientNode* node = AsNode(nodes[i]);
        const bool hide = shows[i] == 0;
        // setHidden is called only when the state changes, judged by the node's own flag.
        if (node->filteredOut != hide) {
            node->setHidden(hide);
            node->filteredOut = hide;
        }
        // Nodes are opened here, never closed: one the user opened stays open.
        if ((shows[i] & AboveMatch) && !node->isExpanded()) node->setExpanded(true);
    }
    if (anyShown && !m_root->isExpanded()) m_root->setExpanded(true);

    QTreeWidgetItem* current = currentItem();
    if (current && current != m_root && AsNode(current)->filteredOut) {
        // The user no longer sees it: nothing stays selected for a command to act on.
        selectionModel()->setCurrentIndex(indexFromItem(m_root), QItemSelectionModel::Clear);
        current = m_root;
    }
    if (current)
        scrollToItem(current);
    else
        scrollToTop();
}

void IngredientTreeView::ShowAllNodes() {
    if (!m_root) return;
    scheduleDelayedItemsLayout();
    QTreeWidgetItem* current = currentItem();
    // The ancestors of the current entry stay open, so it is still in sight after the filter ends.
    QSet<const QTreeWidgetItem*> above;
    for (QTreeWidgetItem* up = current ? current->parent() : nullptr; up; up = up->parent())
        above.insert(up);
    for (QTreeWidgetItem* item : NodesInOrder()) {
        IngredientNode* node = AsNode(item);
        if (node->filteredOut) {
            node->setHidden(false);
            node->filteredOut = false;
        }
        if (node->childCount() == 0) continue;
        const bool open = above.contains(node) || m_expandedBefore.contains(Folded(node->Key()));
        if (node->isExpanded() != open) node->setExpanded(open);
    }
    // The root is opened here but never closed.
    if (m_rootExpandedBefore || above.contains(m_root)) m_root->setExpanded(true);
    m_expandedBefore.clear();
    if (current) scrollToItem(current);
}

int IngredientTreeView::MatchCount() const {
    if (!IsFiltering()) return NodeCount();
    int count = 0;
    for (QTreeWidgetItem* node : NodesInOrder())
        if (!AsNode(node)->filteredOut && Matches(node)) ++count;
    return count;
}

QTreeWidgetItem* IngredientTreeView::FirstMatch() const {
    if (!IsFiltering() || !m_root) return nullptr;
    // itemBelow walks the rows as the view shows them, skipping hidden ones, so this finds the
    // topmost visible match.
    for (QTreeWidgetItem* item = itemBelow(m_root); item; item = itemBelow(item))
        if (Matches(item)) return item;
    return nullptr;
}

void IngredientTreeView::RevealNode(QTreeWidgetItem* node) {
    if (!node) return;
    // Unhides the node and each filtered ancestor below the root, which the filter never hides,
    // then opens every ancestor.
    for (QTreeWidgetItem* item = node; item && item != m_root; item = item->parent()) {
        if (!AsNode(item)->filteredOut) continue;
        item->setHidden(false);
        AsNode(item)->filteredOut = false;
    }
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
}

void IngredientTreeView::FocusFirstMatch() {
    if (QTreeWidgetItem* node = FirstMatch()) {
        setCurrentItem(node);
        scrollToItem(node);
    } else if (!IsFiltering() && !currentItem() && m_root) {
        setCurrentItem(m_root);
    }
    setFocus(Qt::OtherFocusReason);
}

void IngredientTreeView::AttachFilterLine(FilterLine* line) {
    m_filterLine = line;
    line->Serve(this);
    line->PlaceOver(this);
    connect(line, &FilterLine::FilterChanged, this,
            [this] { SetFilterText(m_filterLine->Text()); });
    connect(line, &FilterLine::FocusList, this, &IngredientTreeView::FocusFirstMatch);
}
