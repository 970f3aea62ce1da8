#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <utility>

// A node of the ingredient tree. The key is a plain member (cheaper to make than item data,
// which matters when thousands of nodes are built at once) and stays apart from the text,
// which an in-place edit may change first. The root and sorted flags never change after
// the node is made, so they live in the item's type.
class IngredientNode : public QTreeWidgetItem {
public:
    enum Flag { Sorted = 1, Root = 2 };
    static constexpr int FirstType = QTreeWidgetItem::UserType + 0x1c00;

    IngredientNode(QString key, int flags)
        : QTreeWidgetItem(FirstType + flags), m_key(std::move(key)) {
        setText(0, m_key);  // cheaper than the constructor taking a list of texts
    }

    static bool Is(const QTreeWidgetItem* item) {
        return item && item->type() >= FirstType && item->type() <= FirstType + Sorted + Root;
    }
    static int Flags(const QTreeWidgetItem* item) {
        return Is(item) ? item->type() - FirstType : 0;
    }

    const QString& Key() const { return m_key; }

    // Siblings sort by their text, letter case ignored.
    bool operator<(const QTreeWidgetItem& other) const override {
        return text(0).toCaseFolded().compare(other.text(0).toCaseFolded()) < 0;
    }
    void SetKey(const QString& key) { m_key = key; }

    // An edit of the text goes to the tree's rename handler (see IngredientTreeView).
    void setData(int column, int role, const QVariant& value) override;

    // Scratch space of a bulk build or a filter pass: the node's place in its walk.
    int buildIndex = 0;
    // Hidden by the tree's filter (kept here: asking the view costs a lookup per node).
    bool filteredOut = false;

private:
    QString m_key;
};
