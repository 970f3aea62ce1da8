#pragma once

#include <QChar>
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
//
// Small collections (a recipe's few lines) are searched without an index: a hash table costs
// far more memory than a handful of comparisons, and there are hundreds of thousands of them.
template <class T>
class KeyedCollection {
private:
    struct Entry {
        std::shared_ptr<T> item;
        QString key;
    };
    using List = std::list<Entry>;
    using Node = typename List::iterator;

public:
    using Ptr = std::shared_ptr<T>;

    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    // The nodes move with the list, so the cursor and the index stay valid in the new owner;
    // the old owner must forget them.
    KeyedCollection(KeyedCollection&& other) noexcept
        : m_items(std::move(other.m_items)),
          m_index(std::move(other.m_index)),
          m_cursor(other.m_cursor),
          m_cursorPos(other.m_cursorPos) {
        other.Clear();
    }
    KeyedCollection& operator=(KeyedCollection&& other) noexcept {
        if (this != &other) {
            m_items = std::move(other.m_items);
            m_index = std::move(other.m_index);
            m_cursor = other.m_cursor;
            m_cursorPos = other.m_cursorPos;
            other.Clear();
        }
        return *this;
    }

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Appends; false (and nothing added) when the key is taken or the item is null.
    bool Add(Ptr item, const QString& key) {
        if (!item) return false;
        if (Find(key) != m_items.end()) return false;
        m_items.push_back(Entry{std::move(item), key});
        if (!m_index.isEmpty()) {
            const Node node = std::prev(m_items.end());
            m_index.insert(KeyRef(&node->key), node);
        } else if (Count() > kLinearLimit) {
            BuildIndex();
        }
        return true;
    }

    // Prepares the index for about count items, so that a large load does not rehash as it
    // grows.
    void Reserve(int count) {
        if (count > kLinearLimit && m_index.capacity() < count) m_index.reserve(count);
    }

    bool Contains(const QString& key) const { return Find(key) != m_items.end(); }

    // Null when the key is missing.
    Ptr Item(const QString& key) const {
        const Node node = Find(key);
        return node == m_items.end() ? Ptr() : node->item;
    }

    // 1-based; null when out of range.
    Ptr Item(int position) const {
        const Node node = NodeAt(position);
        return node == m_items.end() ? Ptr() : node->item;
    }

    // The key an item was added under, by position; empty when out of range.
    QString KeyAt(int position) const {
        const Node node = NodeAt(position);
        return node == m_items.end() ? QString() : node->key;
    }

    // Removes and returns the item; null when the key is missing.
    Ptr Remove(const QString& key) {
        const Node node = Find(key);
        if (node == m_items.end()) return Ptr();
        return Erase(node);
    }

    Ptr Remove(int position) {
        const Node node = NodeAt(position);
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
        const Node found = Find(key);
        if (found == m_items.end()) return 0;
        int position = 1;
        for (auto node = m_items.begin(); node != found; ++node) ++position;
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
        explicit const_iterator(typename List::const_iterator it) : m_it(it) {}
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
        typename List::const_iterator m_it;
    };

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

    // Keys compare without regard to letter case: two keys are the same exactly when their
    // case-folded forms are equal.
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
    static bool SameKey(const QString& a, const QString& b) {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }

private:
    static constexpr int kLinearLimit = 16;

    // A key in the index: points at the key stored in its list node (nodes never move), and
    // hashes and compares case-insensitively without making a folded copy. The hash is kept
    // so that a probe rarely has to reach the text.
    struct KeyRef {
        const QString* text;
        size_t hash;

        explicit KeyRef(const QString* key) : text(key), hash(FoldedHash(*key)) {}
        friend bool operator==(const KeyRef& a, const KeyRef& b) {
            return a.hash == b.hash && SameKey(*a.text, *b.text);
        }
        friend size_t qHash(const KeyRef& key, size_t seed = 0) noexcept { return key.hash ^ seed; }
    };

    static size_t FoldedHash(const QString& s) {
        size_t h = 0;
        const qsizetype n = s.size();
        const QChar* chars = s.constData();
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = chars[i].unicode();
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
            } else {
                if (QChar::isHighSurrogate(c) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(static_cast<char16_t>(c), chars[i + 1].unicode());
                    ++i;
                }
                c = QChar::toCaseFolded(c);
            }
            h = h * 1099511628211ULL + c;
        }
        // Spread the bits: QHash picks buckets from the low ones.
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 32;
        return h;
    }

    Node Find(const QString& key) const {
        List& items = const_cast<List&>(m_items);
        if (!m_index.isEmpty()) {
            const auto it = m_index.constFind(KeyRef(&key));
            return it == m_index.constEnd() ? items.end() : it.value();
        }
        for (Node node = items.begin(); node != items.end(); ++node) {
            if (SameKey(node->key, key)) return node;
        }
        return items.end();
    }

    void BuildIndex() {
        if (m_index.capacity() < Count() * 2) m_index.reserve(Count() * 2);
        for (Node node = m_items.begin(); node != m_items.end(); ++node) {
            m_index.insert(KeyRef(&node->key), node);
        }
    }

    Node NodeAt(int position) const {
        List& items = const_cast<List&>(m_items);
        if (position < 1 || position > Count()) return items.end();
        // Walk from whichever of cursor, front or back is nearest.
        int from = 1;
        Node node = items.begin();
        if (m_cursorPos > 0 && std::abs(position - m_cursorPos) < position - 1) {
            from = m_cursorPos;
            node = m_cursor;
        }
        if (Count() - position < std::abs(position - from)) {
            from = Count();
            node = std::prev(items.end());
        }
        while (from < position) {
            ++node;
            ++from;
        }
        while (from > position) {
            --node;
            --from;
        }
        m_cursor = node;
        m_cursorPos = position;
        return node;
    }

    Ptr Erase(Node node) {
        Ptr item = std::move(node->item);
        if (!m_index.isEmpty()) m_index.remove(KeyRef(&node->key));
        if (m_cursorPos > 0) {
            if (node == m_cursor) {
                // The following item takes the cursor's position: removing item 1 again and
                // again stays O(1) per step.
                const Node next = std::next(node);
                m_items.erase(node);
                if (next == m_items.end())
                    ResetCursor();
                else
                    m_cursor = next;
                return item;
            }
            // Only the ends are cheap to place relative to the cursor; any other removal
            // drops the cursor instead of walking.
            if (node == m_items.begin())
                --m_cursorPos;
            else if (node != std::prev(m_items.end()))
                ResetCursor();
        }
        m_items.erase(node);
        return item;
    }

    void ResetCursor() const {
        m_cursorPos = 0;
        m_cursor = Node();
    }

    List m_items;
    QHash<KeyRef, Node> m_index;  // empty while the collection is small
    mutable Node m_cursor{};
    mutable int m_cursorPos = 0;
};
