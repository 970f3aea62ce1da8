#pragma once

#include <QHash>
#include <QString>

#include <cstdlib>
#include <iterator>
#include <list>
#include <memory>

// An ordered collection of shared records, each under a text key that is unique without
// regard to letter case. Positions are 1-based and follow insertion order.
//
// Items live in a linked list with a key -> node index, so append, find by key, count and
// remove by key are O(1). Access by position walks from a remembered cursor, which makes the
// usual "for i = 1 to Count" loops and "remove item 1 until empty" linear overall.
template <class T>
class KeyedCollection {
public:
    using Ptr = std::shared_ptr<T>;

    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&&) = default;
    KeyedCollection& operator=(KeyedCollection&&) = default;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Appends; false (and nothing added) when the key is taken or the item is null.
    bool Add(Ptr item, const QString& key) {
        if (!item) return false;
        const QString folded = Fold(key);
        if (m_index.contains(folded)) return false;
        m_items.push_back(Entry{std::move(item), key});
        m_index.insert(folded, std::prev(m_items.end()));
        return true;
    }

    bool Contains(const QString& key) const { return m_index.contains(Fold(key)); }

    // Null when the key is missing.
    Ptr Item(const QString& key) const {
        const auto it = m_index.constFind(Fold(key));
        return it == m_index.constEnd() ? Ptr() : it.value()->item;
    }

    // 1-based; null when out of range.
    Ptr Item(int position) const {
        const auto node = NodeAt(position);
        return node == m_items.end() ? Ptr() : node->item;
    }

    // The key an item was added under, by position; empty when out of range.
    QString KeyAt(int position) const {
        const auto node = NodeAt(position);
        return node == m_items.end() ? QString() : node->key;
    }

    // Removes and returns the item; null when the key is missing.
    Ptr Remove(const QString& key) {
        const auto it = m_index.find(Fold(key));
        if (it == m_index.end()) return Ptr();
        return Erase(it.value());
    }

    Ptr Remove(int position) {
        const auto node = NodeAt(position);
        if (node == m_items.end()) return Ptr();
        return Erase(node);
    }

    void Clear() {
        m_index.clear();
        m_items.clear();
        ResetCursor();
    }

    // 1-based position of the item under a key, 0 when missing. O(n): for rare use.
    int PositionOf(const QString& key) const {
        const auto it = m_index.constFind(Fold(key));
        if (it == m_index.constEnd()) return 0;
        int position = 1;
        for (auto node = m_items.begin(); node != it.value(); ++node) ++position;
        return position;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ptr;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ptr*;
        using reference = const Ptr&;

        const_iterator() = default;
        explicit const_iterator(typename std::list<typename KeyedCollection::Entry>::const_iterator it)
            : m_it(it) {}
        const Ptr& operator*() const { return m_it->item; }
        const Ptr* operator->() const { return &m_it->item; }
        const QString& key() const { return m_it->key; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            auto copy = *this;
            ++m_it;
            return copy;
        }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }

    private:
        typename std::list<typename KeyedCollection::Entry>::const_iterator m_it;
    };

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

    // Keys compare without regard to letter case.
    static QString Fold(const QString& key) { return key.toCaseFolded(); }

private:
    struct Entry {
        Ptr item;
        QString key;
    };
    using Node = typename std::list<Entry>::iterator;

    Node NodeAt(int position) const {
        if (position < 1 || position > Count()) return m_items.end();
        // Walk from whichever of cursor, front or back is nearest.
        auto& self = const_cast<KeyedCollection&>(*this);
        int from = 1;
        Node node = self.m_items.begin();
        if (m_cursorPos > 0 && std::abs(position - m_cursorPos) < position - 1) {
            from = m_cursorPos;
            node = m_cursor;
        }
        if (Count() - position < std::abs(position - from)) {
            from = Count();
            node = std::prev(self.m_items.end());
        }
        while (from < position) { ++node; ++from; }
        while (from > position) { --node; --from; }
        m_cursor = node;
        m_cursorPos = position;
        return node;
    }

    Ptr Erase(Node node) {
        Ptr item = node->item;
        m_index.remove(Fold(node->key));
        // Keep the cursor valid: removing item 1 repeatedly stays O(1) per step.
        if (m_cursorPos > 0) {
            if (node == m_cursor) {
                auto next = std::next(node);
                m_items.erase(node);
                if (next == m_items.end()) ResetCursor();
                else m_cursor = next;  // same position now names the following item
                return item;
            }
            if (PositionBeforeCursor(node)) --m_cursorPos;
        }
        m_items.erase(node);
        return item;
    }

    // Whether a node lies before the cursor. Only the front node is cheap to recognise; any
    // other removal before the cursor drops the cursor instead of walking.
    bool PositionBeforeCursor(Node node) {
        if (node == m_items.begin()) return true;
        ResetCursor();
        return false;
    }

    void ResetCursor() const {
        m_cursorPos = 0;
        m_cursor = Node();
    }

    std::list<Entry> m_items;
    QHash<QString, Node> m_index;
    mutable Node m_cursor{};
    mutable int m_cursorPos = 0;
};
