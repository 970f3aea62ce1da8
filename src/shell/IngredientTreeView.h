#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QRect>
#include <QSet>
#include <QTreeWidget>
#include <functional>
#include <vector>

// The ingredient tree: a root node "Ingredients" and one node per ingredient, key and text
// its name. The root's key is kept apart from ingredient names, so an ingredient may itself
// be called "Ingredients". Keys ignore letter case, as the collections' keys do. A node marked
// sorted keeps its children in alphabetical order of their text; other nodes keep insertion
// order. The current node is always one the user can see: collapsing a branch makes the
// collapsed node current when the current one was inside it.
class FilterLine;

class IngredientTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit IngredientTreeView(QWidget* parent = nullptr);

    static inline const QString RootText = QStringLiteral("Ingredients");

    void ClearNodes();
    QTreeWidgetItem* AddRoot();  // expanded and sorted
    QTreeWidgetItem* Root() const { return m_root; }
    // Adds a child under parent (the root when null); null when the key is taken.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, bool sorted = false);
    QTreeWidgetItem* Node(const QString& key) const;  // an ingredient's node, or null
    // Removes the node with its subtree; the index forgets every removed key.
    void RemoveNode(QTreeWidgetItem* node);
    // Gives a node a new key and text, keeping its place rule. False (nothing changed) when
    // another node has the key.
    bool RenameNode(QTreeWidgetItem* node, const QString& newKey);

    // Builds the whole tree at once, much faster than AddNode one by one: the root, then
    // each node in order under the node keyed parentKey (the root when parentKey is empty
    // or names no node added before). A taken key is skipped.
    struct NodeSpec {
        QString key;
        QString parentKey;
        bool sorted = false;
    };
    void FillNodes(QList<NodeSpec> nodes);

    // In-place editing of a node's name, as in the lists: the text typed into the editor goes
    // to the model, which hands it to the rename handler with the node's key. The handler
    // renames the record and the node (RenameNode) and returns true, or refuses and returns
    // false, leaving the node as it was. Without a handler the node simply takes the text.
    using RenameHandler = std::function<bool(const QString& key, const QString& newText)>;
    void SetRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }

    // Opens the in-place editor on a node, scrolled into view first. The node is editable only
    // while that editor is open, so nothing else (a key, a click, the end of another edit)
    // ever opens one.
    void EditNode(QTreeWidgetItem* node);
    // Ends an open in-place edit as Enter does: the text is committed, the editor closes.
    void FinishEdit();
    // Ends an open in-place edit as Escape does: the text is dropped.
    void AbandonEdit();

    // Filtering by name: only the nodes whose key contains the text, letter case ignored, show,
    // with every node above them, those expanded; the root always shows. A selected node the
    // filter hides is no longer selected (the root becomes current), so that nothing acts on a
    // node the user cannot see. An empty text shows every node again, expanded as before the
    // filter began, with the way to the current node open and that node in view. Nodes added,
    // renamed or revealed meanwhile stay shown until the text changes; a rebuild (FillNodes)
    // filters again by the same text.
    void SetFilterText(const QString& text);
    const QString& FilterText() const { return m_filter; }
    bool IsFiltering() const { return !m_filter.isEmpty(); }
    // The shown nodes that match the filter: the entries the user has found.
    int MatchCount() const;
    // The first node, in the order shown, that matches the filter; null without filter or match.
    QTreeWidgetItem* FirstMatch() const;
    // Shows the node whatever the filter: it and the nodes above it, those expanded.
    void RevealNode(QTreeWidgetItem* node);
    // Hands the tree a filter line of the same parent widget: its text filters the tree; while
    // it is open it takes the top of the tree's place and the tree the rest, so that nothing
    // moves while it is closed. Enter or Down selects the first match and focuses the tree;
    // Escape leaves the tree focused with the selected node in view.
    void AttachFilterLine(FilterLine* line);

    bool IsRoot(const QTreeWidgetItem* item) const { return item && item == m_root; }
    static QString KeyOf(const QTreeWidgetItem* item);
    static bool IsSorted(const QTreeWidgetItem* item);
    int NodeCount() const { return m_nodes.size(); }  // ingredient nodes, root excluded

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class IngredientNode;  // hands edits to m_rename

    static QTreeWidgetItem* MakeItem(const QString& key, bool sorted);
    static QTreeWidgetItem* MakeRoot();
    static int SortedPosition(const QTreeWidgetItem* parent, const QString& text);
    void ForgetSubtree(QTreeWidgetItem* node);
    bool Matches(const QTreeWidgetItem* item) const;
    // Hides and shows the nodes for the current text.
    void ApplyFilter();
    // Shows every node again, expanded as remembered.
    void ShowAllNodes();
    void FocusFirstMatch();
    // Every node below the root, each after its parent.
    std::vector<QTreeWidgetItem*> NodesInOrder() const;

    QTreeWidgetItem* m_root = nullptr;
    QHash<QString, QTreeWidgetItem*> m_nodes;  // by case-folded key
    // A click on the tree that ended an in-place edit only ends it: the edited node stays
    // selected rather than the clicked one.
    bool m_pressEndedEdit = false;
    bool m_swallowingPress = false;   // until the swallowed press's button is released
    QPersistentModelIndex m_editing;  // the node EditNode made editable
    RenameHandler m_rename;
    QString m_filter;
    QSet<QString> m_expandedBefore;  // case-folded keys of the nodes open before filtering
    bool m_rootExpandedBefore = true;
    FilterLine* m_filterLine = nullptr;
};
