#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

// An ordered collection of shared records, each under a text key that is unique without
// regard to letter case. Positions are 1-based and follow insertion order.
//
// Items live in one vector in insertion order, with a QHash from key to place beside it, so
// append, find by key, count and remove by key are O(1) (amortized). A removed item leaves a hole
// that is squeezed out once holes outnumber the items, so removals stay cheap and the holes
// never cost more than the items. Access by position is direct while there are no holes;
// otherwise it walks from a remembered cursor, which keeps the usual "for i = 1 to Count"
// loops and "remove item 1 until empty" linear overall.
//
// Small collections (a recipe's few lines) are searched without an index: one small vector
// costs far less memory and time than a hash table, and there are hundreds of thousands of
// them.
//
// Adding or removing items may move the others, so iterators do not survive a change.
template <class T>
class KeyedCollection {
private:
    struct Entry {
        std::shared_ptr<T> item;  // null in a hole left by a removal
        QString key;
    };

    // A key of the index: the entry's key (its characters shared, not copied) with the hash
    // of its case-folded form, which settles most comparisons without reaching the
    // characters.
    struct FoldedKey {
        explicit FoldedKey(const QString& key) : text(key), hash(Hash(key)) {}
        QString text;
        size_t hash;
        friend bool operator==(const FoldedKey& a, const FoldedKey& b) {
            return a.hash == b.hash && SameKey(a.text, b.text);
        }
        friend size_t qHash(const FoldedKey& key, size_t seed) { return key.hash ^ seed; }
        static size_t Hash(const QString& text);
    };
    using Index = QHash<FoldedKey, qint32>;  // key -> place in m_entries

public:
    using Ptr = std::shared_ptr<T>;

    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&& other) noexcept
        : m_entries(std::move(other.m_entries)),
          m_index(std::move(other.m_index)),
          m_count(other.m_count),
          m_cursorPos(other.m_cursorPos),
          m_cursorIndex(other.m_cursorIndex) {
        other.Clear();
    }
    KeyedCollection& operator=(KeyedCollection&& other) noexcept {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_index = std::move(other.m_index);
            m_count = other.m_count;
            m_cursorPos = other.m_cursorPos;
            m_cursorIndex = other.m_cursorIndex;
            other.Clear();
        }
        return *this;
    }

    int Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Appends; false (and nothing added) when the key is taken or the item is null.
    bool Add(Ptr item, const QString& key) {
        if (!item) return false;
        const auto at = static_cast<qint32>(m_entries.size());
        if (Indexed()) {
            // One look-up both finds a key that is taken and makes the place of a new one.
            const qsizetype before = m_index.size();
            qint32& place = m_index[FoldedKey(key)];
            if (m_index.size() == before) return false;
            place = at;
        } else if (Find(key) >= 0) {
            return false;
        }
        m_entries.push_back(Entry{std::move(item), key});
        ++m_count;
        if (!Indexed() && m_count > kLinearLimit) BuildIndex();
        return true;
    }

    // Puts an item in at a position (1..Count+1), the later items moving up by one; false
    // (and nothing added) when the key is taken, the item is null or the position is out of
    // range. Taking a removal back uses it, so that the item returns to its old place. O(n)
    // unless the place is at the end or just after the hole the item left.
    bool Insert(int position, Ptr item, const QString& key) {
        if (position < 1 || position > m_count + 1) return false;
        if (position == m_count + 1) return Add(std::move(item), key);
        if (!item) return false;
        if (Find(key) >= 0) return false;
        size_t at = Locate(position);
        if (at > 0 && !m_entries[at - 1].item) {
            // The hole just before the item now at that place takes it: nothing moves. Items
            // put back from the last to the first each find their own hole this way.
            --at;
            m_entries[at] = Entry{std::move(item), key};
            if (at < m_cursorIndex) ++m_cursorPos;
        } else {
            m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at),
                             Entry{std::move(item), key});
            for (qint32& place : m_index)
                if (place >= static_cast<qint32>(at)) ++place;
            if (at < m_cursorIndex) {
                ++m_cursorIndex;
                ++m_cursorPos;
            }
        }
        // The cursor's item is still the first at or after its index, one place further on
        // when the new item came before it.
        ++m_count;
        if (Indexed())
            m_index.insert(FoldedKey(key), static_cast<qint32>(at));
        else if (m_count > kLinearLimit)
            BuildIndex();
        return true;
    }

    // Prepares room for about count items, so that a large load does not grow as it goes.
    void Reserve(int count) {
        if (count <= 0) return;
        m_entries.reserve(static_cast<size_t>(count));
        if (count > kLinearLimit) m_index.reserve(count);
    }

    bool Contains(const QString& key) const { return Find(key) >= 0; }

    // Null when the key is missing.
    Ptr Item(const QString& key) const {
        const qint32 at = Find(key);
        return at < 0 ? Ptr() : m_entries[static_cast<size_t>(at)].item;
    }

    // 1-based; null when out of range.
    Ptr Item(int position) const {
        if (position < 1 || position > m_count) return Ptr();
        return m_entries[Locate(position)].item;
    }

    // The key an item was added under, by position; empty when out of range.
    QString KeyAt(int position) const {
        if (position < 1 || position > m_count) return QString();
        return m_entries[Locate(position)].key;
    }

    // Removes and returns the item; null when the key is missing.
    Ptr Remove(const QString& key) {
        const qint32 at = Find(key);
        if (at < 0) return Ptr();
        return Erase(static_cast<size_t>(at));
    }

    Ptr Remove(int position) {
        if (position < 1 || position > m_count) return Ptr();
        return Erase(Locate(position));
    }

    void Clear() {
        std::vector<Entry>().swap(m_entries);
        m_index.clear();
        m_count = 0;
        ResetCursor();
    }

    // 1-based position of the item under a key, 0 when missing. O(n): for rare use.
    int PositionOf(const QString& key) const {
        const qint32 found = Find(key);
        if (found < 0) return 0;
        int position = 1;
        for (qint32 i = 0; i < found; ++i)
            if (m_entries[static_cast<size_t>(i)].item) ++position;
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
        const_iterator(const Entry* at, const Entry* end) : m_at(at), m_end(end) { SkipHoles(); }
        const Ptr& operator*() const { return m_at->item; }
        const Ptr* operator->() const { return &m_at->item; }
        const QString& key() const { return m_at->key; }
        const_iterator& operator++() {
            ++m_at;
            SkipHoles();
            return *this;
        }
        const_iterator operator++(int) {
            auto copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        void SkipHoles() {
            while (m_at != m_end && !m_at->item) ++m_at;
        }
        const Entry* m_at = nullptr;
        const Entry* m_end = nullptr;
    };

    const_iterator begin() const {
        const Entry* first = m_entries.data();
        return const_iterator(first, first + m_entries.size());
    }
    const_iterator end() const {
        const Entry* last = m_entries.data() + m_entries.size();
        return const_iterator(last, last);
    }

    // Keys compare without regard to letter case: two keys are the same exactly when their
    // case-folded forms are equal.
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
    static bool SameKey(const QString& a, const QString& b) {
        const qsizetype n = a.size();
        if (n != b.size()) return false;
        const char16_t* p = QStringView(a).utf16();
        const char16_t* q = QStringView(b).utf16();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = p[i];
            const char16_t y = q[i];
            if (x == y) continue;
            // Characters outside surrogate pairs fold one by one; a pair folds as one.
            if (QChar::isSurrogate(x) || QChar::isSurrogate(y))
                return a.compare(b, Qt::CaseInsensitive) == 0;
            if (Folded(x) != Folded(y)) return false;
        }
        return true;
    }

private:
    static constexpr int kLinearLimit = 16;

    static char32_t Folded(char32_t c) {
        if (c >= 0x80) return QChar::toCaseFolded(c);
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    }

    // Small collections (a recipe's few lines) are searched without an index.
    bool Indexed() const { return !m_index.isEmpty(); }

    qint32 Find(const QString& key) const {
        if (Indexed()) return m_index.value(FoldedKey(key), -1);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            if (entry.item && SameKey(entry.key, key)) return static_cast<qint32>(i);
        }
        return -1;
    }

    // Indexes every item, keeping the room the index has.
    void BuildIndex() {
        const qsizetype room = qMax<qsizetype>(m_index.capacity(), m_count);
        m_index.clear();
        m_index.reserve(room);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].item)
                m_index.insert(FoldedKey(m_entries[i].key), static_cast<qint32>(i));
        }
    }

    // The place in m_entries of the item at a position (1..Count).
    //
    // The cursor says: the item at position m_cursorPos is the first item at or after
    // m_cursorIndex. That stays true through appends and through removals at or after
    // m_cursorIndex; a removal before it moves m_cursorPos down by one.
    size_t Locate(int position) const {
        if (static_cast<size_t>(m_count) == m_entries.size())
            return static_cast<size_t>(position - 1);
        // Start from whichever of front, cursor or back is nearest.
        int from = 1;
        size_t at = 0;
        if (std::abs(position - m_cursorPos) < position - from) {
            from = m_cursorPos;
            at = m_cursorIndex;
        }
        if (m_count + 1 - position < std::abs(position - from)) {
            from = m_count + 1;
            at = m_entries.size();
        }
        if (position >= from) {
            for (;;) {
                while (!m_entries[at].item) ++at;
                if (from == position) break;
                ++at;
                ++from;
            }
        } else {
            while (from > position) {
                --at;
                while (!m_entries[at].item) --at;
                --from;
            }
        }
        m_cursorPos = position;
        m_cursorIndex = at;
        return at;
    }

    Ptr Erase(size_t at) {
        Entry& entry = m_entries[at];
        Ptr item = std::move(entry.item);
        if (Indexed()) m_index.remove(FoldedKey(entry.key));
        entry.key = QString();
        --m_count;
        if (at < m_cursorIndex) --m_cursorPos;
        if (m_count == 0) {
            m_entries.clear();
            ResetCursor();
        } else if (at + 1 == m_entries.size()) {
            // Holes at the end are simply dropped.
            while (!m_entries.back().item) m_entries.pop_back();
            if (m_cursorIndex > m_entries.size()) m_cursorIndex = m_entries.size();
        } else {
            const size_t holes = m_entries.size() - static_cast<size_t>(m_count);
            if (holes > static_cast<size_t>(kLinearLimit) && holes > static_cast<size_t>(m_count))
                Squeeze();
        }
        return item;
    }

    // Moves the items over the holes, keeping their order.
    void Squeeze() {
        size_t to = 0;
        for (size_t from = 0; from < m_entries.size(); ++from) {
            if (!m_entries[from].item) continue;
            if (to != from) m_entries[to] = std::move(m_entries[from]);
            ++to;
        }
        m_entries.resize(to);
        if (Indexed()) BuildIndex();
        ResetCursor();
    }

    void ResetCursor() const {
        m_cursorPos = 1;
        m_cursorIndex = 0;
    }

    std::vector<Entry> m_entries;
    Index m_index;    // empty while the collection is small
    int m_count = 0;  // items, not counting holes
    mutable int m_cursorPos = 1;
    mutable size_t m_cursorIndex = 0;
};

// Hashes the case-folded form of a key without making a folded copy.
template <class T>
size_t KeyedCollection<T>::FoldedKey::Hash(const QString& text) {
    size_t h = 0;
    const qsizetype n = text.size();
    const char16_t* chars = QStringView(text).utf16();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = chars[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(chars[i + 1])) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), chars[i + 1]);
            ++i;
        }
        h = h * 1099511628211ULL + Folded(c);
    }
    // Spread the bits: the bucket is picked from the low ones.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}
