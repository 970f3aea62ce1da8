#pragma once

#include <QChar>
#include <QString>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

// An ordered collection of shared records, each under a text key that is unique without
// regard to letter case. Positions are 1-based and follow insertion order.
//
// Items live in one vector in insertion order, with a key -> entry index beside it, so append,
// find by key, count and remove by key are O(1) (amortized). A removed item leaves a hole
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

public:
    using Ptr = std::shared_ptr<T>;

    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&& other) noexcept
        : m_entries(std::move(other.m_entries)),
          m_count(other.m_count),
          m_slots(std::move(other.m_slots)),
          m_slotsUsed(other.m_slotsUsed),
          m_cursorPos(other.m_cursorPos),
          m_cursorIndex(other.m_cursorIndex) {
        other.Clear();
    }
    KeyedCollection& operator=(KeyedCollection&& other) noexcept {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_count = other.m_count;
            m_slots = std::move(other.m_slots);
            m_slotsUsed = other.m_slotsUsed;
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
        const quint32 hash = m_slots.empty() ? 0 : FoldedHash(key);
        if (Find(key, hash) >= 0) return false;
        m_entries.push_back(Entry{std::move(item), key});
        ++m_count;
        if (!m_slots.empty())
            Index(hash, static_cast<qint32>(m_entries.size() - 1));
        else if (m_count > kLinearLimit)
            BuildIndex(m_count);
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
        const quint32 hash = m_slots.empty() ? 0 : FoldedHash(key);
        if (Find(key, hash) >= 0) return false;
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
            for (Slot& slot : m_slots)
                if (slot.entry >= static_cast<qint32>(at)) ++slot.entry;
            if (at < m_cursorIndex) {
                ++m_cursorIndex;
                ++m_cursorPos;
            }
        }
        // The cursor's item is still the first at or after its index, one place further on
        // when the new item came before it.
        ++m_count;
        if (!m_slots.empty())
            Index(hash, static_cast<qint32>(at));
        else if (m_count > kLinearLimit)
            BuildIndex(m_count);
        return true;
    }

    // Prepares room for about count items, so that a large load does not grow as it goes.
    void Reserve(int count) {
        if (count <= 0) return;
        m_entries.reserve(static_cast<size_t>(count));
        if (count > kLinearLimit && SlotsFor(count) > m_slots.size()) BuildIndex(count);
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
        const quint32 hash = m_slots.empty() ? 0 : FoldedHash(key);
        const qint32 at = Find(key, hash);
        if (at < 0) return Ptr();
        return Erase(static_cast<size_t>(at), hash);
    }

    Ptr Remove(int position) {
        if (position < 1 || position > m_count) return Ptr();
        const size_t at = Locate(position);
        return Erase(at, m_slots.empty() ? 0 : FoldedHash(m_entries[at].key));
    }

    void Clear() {
        std::vector<Entry>().swap(m_entries);
        std::vector<Slot>().swap(m_slots);
        m_count = 0;
        m_slotsUsed = 0;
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
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }

private:
    static constexpr int kLinearLimit = 16;
    static constexpr qint32 kEmpty = -1;
    static constexpr qint32 kRemoved = -2;

    // A slot of the index (open addressing, linear probing): the entry's place in m_entries
    // and its key's hash, so that a probe rarely has to reach the key.
    struct Slot {
        qint32 entry = kEmpty;
        quint32 hash = 0;
    };

    // Hashes the case-folded form of a key without making a folded copy.
    static quint32 FoldedHash(const QString& s) {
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
        // Spread the bits: the slot is picked from the low ones.
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 32;
        return static_cast<quint32>(h);
    }

    qint32 Find(const QString& key) const {
        return Find(key, m_slots.empty() ? 0 : FoldedHash(key));
    }

    // hash: FoldedHash(key) when there is an index, anything otherwise.
    qint32 Find(const QString& key, quint32 hash) const {
        if (m_slots.empty()) {
            for (size_t i = 0; i < m_entries.size(); ++i) {
                const Entry& entry = m_entries[i];
                if (entry.item && SameKey(entry.key, key)) return static_cast<qint32>(i);
            }
            return kEmpty;
        }
        const size_t mask = m_slots.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot& slot = m_slots[s];
            if (slot.entry == kEmpty) return kEmpty;
            if (slot.entry >= 0 && slot.hash == hash &&
                SameKey(m_entries[static_cast<size_t>(slot.entry)].key, key))
                return slot.entry;
        }
    }

    // Index size for count items: a power of two at most half full.
    static size_t SlotsFor(int count) {
        size_t size = 32;
        while (size < 2 * static_cast<size_t>(count)) size *= 2;
        return size;
    }

    // (Re)builds the index, with room for count items.
    void BuildIndex(int count) {
        m_slots.assign(SlotsFor(qMax(count, m_count)), Slot());
        m_slotsUsed = 0;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].item) Place(FoldedHash(m_entries[i].key), static_cast<qint32>(i));
        }
    }

    // Places an entry whose key is not in the index: the first removed or empty slot on its
    // way takes it.
    void Place(quint32 hash, qint32 entry) {
        const size_t mask = m_slots.size() - 1;
        size_t s = hash & mask;
        while (m_slots[s].entry >= 0) s = (s + 1) & mask;
        if (m_slots[s].entry == kEmpty) ++m_slotsUsed;
        m_slots[s] = Slot{entry, hash};
    }

    void Index(quint32 hash, qint32 entry) {
        // Removed slots count as used: past three quarters, rebuild (which also drops them).
        if (4 * (m_slotsUsed + 1) > 3 * m_slots.size()) {
            BuildIndex(m_count);
            return;  // the new entry is already in m_entries, so the rebuild placed it
        }
        Place(hash, entry);
    }

    void Unindex(quint32 hash, qint32 entry) {
        const size_t mask = m_slots.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            if (m_slots[s].entry == entry) {
                m_slots[s].entry = kRemoved;
                // No search goes on past an empty slot, so the removed slots just before one
                // are on no search's way: they can be empty again. Otherwise adding and
                // removing one key over and over would lengthen its search every time.
                if (m_slots[(s + 1) & mask].entry == kEmpty) {
                    for (size_t t = s; m_slots[t].entry == kRemoved; t = (t - 1) & mask) {
                        m_slots[t].entry = kEmpty;
                        --m_slotsUsed;
                    }
                }
                return;
            }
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

    Ptr Erase(size_t at, quint32 hash) {
        Entry& entry = m_entries[at];
        Ptr item = std::move(entry.item);
        if (!m_slots.empty()) Unindex(hash, static_cast<qint32>(at));
        entry.key = QString();
        --m_count;
        if (at < m_cursorIndex) --m_cursorPos;
        if (m_count == 0) {
            m_entries.clear();
            if (!m_slots.empty()) BuildIndex(0);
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
        if (!m_slots.empty()) BuildIndex(m_count);
        ResetCursor();
    }

    void ResetCursor() const {
        m_cursorPos = 1;
        m_cursorIndex = 0;
    }

    std::vector<Entry> m_entries;
    int m_count = 0;            // items, not counting holes
    std::vector<Slot> m_slots;  // the index; empty while the collection is small
    size_t m_slotsUsed = 0;     // slots holding an entry or marked removed
    mutable int m_cursorPos = 1;
    mutable size_t m_cursorIndex = 0;
};
