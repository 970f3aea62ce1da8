#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <concepts>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

// A record that carries the key it is filed under, and names it by a static KeyOf: a
// collection of such records keeps no copy of the key beside each one. A recipe's lines are
// filed under their own keys, and a large database has hundreds of thousands of them.
template <class T>
concept HoldsItsKey = requires(const T& item) {
    { T::KeyOf(item) } -> std::same_as<const QString&>;
};

// An ordered collection of shared records, each under a text key that is unique without
// regard to letter case. Positions are 1-based and follow insertion order.
//
// Items live in one vector in their order, with a QHash from key to item beside it: append,
// find by key and count are O(1) (amortized); a removal, an insertion before the end and the
// position of a key are O(n), one pass over the vector, which at 100,000 records is a small
// fraction of a millisecond.
//
// Small collections (a recipe's few lines) are searched without an index: one small vector
// costs far less memory and time than a hash table, and there are hundreds of thousands of
// them.
//
// Adding or removing items may move the others, so iterators do not survive a change.
//
// Records that hold their own key (HoldsItsKey) are filed only under it: a key that names
// another is refused.
template <class T>
class KeyedCollection {
public:
    using Ptr = std::shared_ptr<T>;

private:
    struct KeptKeyEntry {
        Ptr item;
        QString key;
        const QString& Key() const { return key; }
    };
    struct HeldKeyEntry {
        Ptr item;
        const QString& Key() const { return T::KeyOf(*item); }
    };
    static constexpr bool kHeldKey = HoldsItsKey<T>;
    using Entry = std::conditional_t<kHeldKey, HeldKeyEntry, KeptKeyEntry>;

    static Entry MakeEntry(Ptr item, const QString& key) {
        if constexpr (kHeldKey) {
            return Entry{std::move(item)};
        } else {
            return Entry{std::move(item), key};
        }
    }

public:
    // A key as the index files it: the key (its characters shared, not copied) with the hash
    // of its case-folded form, which settles most comparisons without reaching the
    // characters. Other indexes of names that match as the collections do use it too.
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

    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&& other) noexcept
        : m_entries(std::move(other.m_entries)), m_index(std::move(other.m_index)) {
        other.Clear();
    }
    KeyedCollection& operator=(KeyedCollection&& other) noexcept {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_index = std::move(other.m_index);
            other.Clear();
        }
        return *this;
    }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    // Appends; false (and nothing added) when the key is taken or the item is null.
    bool Add(Ptr item, const QString& key) { return Insert(Count() + 1, std::move(item), key); }

    // Puts an item in at a position (1..Count+1), the later items moving up by one; false
    // (and nothing added) when the key is taken, the item is null or the position is out of
    // range. Taking a removal back uses it, so that the item returns to its old place.
    bool Insert(int position, Ptr item, const QString& key) {
        if (!item || position < 1 || position > Count() + 1) return false;
        if constexpr (kHeldKey) {
            if (!SameKey(key, T::KeyOf(*item))) return false;
        }
        if (Indexed()) {
            // One look-up both finds a key that is taken and makes the place of a new one.
            const qsizetype before = m_index.size();
            Ptr& indexed = m_index[FoldedKey(key)];
            if (m_index.size() == before) return false;
            indexed = item;
        } else if (Place(key) >= 0) {
            return false;
        }
        m_entries.insert(m_entries.begin() + (position - 1), MakeEntry(std::move(item), key));
        if (!Indexed() && Count() > kLinearLimit) BuildIndex();
        return true;
    }

    // Prepares room for about count items, so that a large load does not grow as it goes.
    void Reserve(int count) {
        if (count <= 0) return;
        m_entries.reserve(static_cast<size_t>(count));
        if (count > kLinearLimit) m_index.reserve(count);
    }

    bool Contains(const QString& key) const {
        return Indexed() ? m_index.contains(FoldedKey(key)) : Place(key) >= 0;
    }

    // Null when the key is missing.
    Ptr Item(const QString& key) const {
        if (Indexed()) return m_index.value(FoldedKey(key));
        const qsizetype at = Place(key);
        return at < 0 ? Ptr() : m_entries[static_cast<size_t>(at)].item;
    }

    // 1-based; null when out of range.
    Ptr Item(int position) const {
        return InRange(position) ? m_entries[static_cast<size_t>(position - 1)].item : Ptr();
    }

    // The key an item was added under, by position; empty when out of range.
    QString KeyAt(int position) const {
        return InRange(position) ? m_entries[static_cast<size_t>(position - 1)].Key() : QString();
    }

    // Removes and returns the item; null when the key is missing.
    Ptr Remove(const QString& key) {
        const qsizetype at = Place(key);
        return at < 0 ? Ptr() : Erase(static_cast<size_t>(at));
    }

    Ptr Remove(int position) {
        return InRange(position) ? Erase(static_cast<size_t>(position - 1)) : Ptr();
    }

    void Clear() {
        std::vector<Entry>().swap(m_entries);
        m_index.clear();
    }

    // 1-based position of the item under a key, 0 when missing.
    int PositionOf(const QString& key) const { return static_cast<int>(Place(key) + 1); }

    class const_iterator {
    public:
        using Base = typename std::vector<Entry>::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ptr;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ptr*;
        using reference = const Ptr&;

        const_iterator() = default;
        explicit const_iterator(Base at) : m_at(at) {}
        const Ptr& operator*() const { return m_at->item; }
        const Ptr* operator->() const { return &m_at->item; }
        const QString& key() const { return m_at->Key(); }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            auto copy = *this;
            ++m_at;
            return copy;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        Base m_at;
    };

    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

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

    bool InRange(int position) const { return position >= 1 && position <= Count(); }

    // Small collections (a recipe's few lines) are searched without an index.
    bool Indexed() const { return !m_index.isEmpty(); }

    // The place in m_entries of the item under a key, -1 when missing.
    qsizetype Place(const QString& key) const {
        if (Indexed()) {
            const auto found = m_index.constFind(FoldedKey(key));
            if (found == m_index.constEnd()) return -1;
            const T* item = found->get();
            for (size_t i = 0; i < m_entries.size(); ++i)
                if (m_entries[i].item.get() == item) return static_cast<qsizetype>(i);
            return -1;
        }
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (SameKey(m_entries[i].Key(), key)) return static_cast<qsizetype>(i);
        return -1;
    }

    void BuildIndex() {
        m_index.reserve(Count());
        for (const Entry& entry : m_entries) m_index.insert(FoldedKey(entry.Key()), entry.item);
    }

    Ptr Erase(size_t at) {
        if (Indexed()) m_index.remove(FoldedKey(m_entries[at].Key()));
        Ptr item = std::move(m_entries[at].item);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        return item;
    }

    std::vector<Entry> m_entries;
    QHash<FoldedKey, Ptr> m_index;  // empty while the collection is small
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
