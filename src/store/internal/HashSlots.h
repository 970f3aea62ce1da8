#pragma once

#include <QtGlobal>
#include <vector>

// The index of a table kept elsewhere (entries in a vector, by place): open addressing on a
// 32-bit hash, a power of two in size and at most half full. A slot holds only the hash and
// the entry's place, so the index stays small enough for the processor's cache and an entry
// is read only when its hash agrees.
class HashSlots {
public:
    // The place of the first entry under hash for which matches(place) holds; -1 when none.
    template <class Matches>
    qint64 Find(quint32 hash, Matches matches) const {
        if (m_slots.empty()) return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t s = hash & mask; m_slots[s] != 0; s = (s + 1) & mask) {
            if (m_slots[s] >> 32 != hash) continue;
            const size_t place = PlaceIn(m_slots[s]);
            if (matches(place)) return static_cast<qint64>(place);
        }
        return -1;
    }

    // The place of the entry in the hash's own slot when its hash agrees; -1 otherwise. A
    // guess, for fetching an entry ahead of its look-up.
    qint64 Guess(quint32 hash) const {
        if (m_slots.empty()) return -1;
        const quint64 slot = m_slots[hash & (m_slots.size() - 1)];
        if (slot == 0 || slot >> 32 != hash) return -1;
        return static_cast<qint64>(PlaceIn(slot));
    }

    // Indexes the entry at place under hash.
    void Insert(quint32 hash, size_t place) {
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        const size_t mask = m_slots.size() - 1;
        size_t s = hash & mask;
        while (m_slots[s] != 0) s = (s + 1) & mask;
        m_slots[s] = quint64(hash) << 32 | (place + 1);
        ++m_count;
    }

private:
    // A slot: 0 when free, otherwise the hash in the high half and the place plus one in the
    // low half.
    static size_t PlaceIn(quint64 slot) { return static_cast<size_t>(slot & 0xFFFFFFFF) - 1; }

    void Grow() {
        std::vector<quint64> grown(m_slots.empty() ? 1024 : 2 * m_slots.size());
        const size_t mask = grown.size() - 1;
        for (const quint64 slot : m_slots) {
            if (slot == 0) continue;
            size_t to = (slot >> 32) & mask;
            while (grown[to] != 0) to = (to + 1) & mask;
            grown[to] = slot;
        }
        m_slots.swap(grown);
    }

    std::vector<quint64> m_slots;
    size_t m_count = 0;
};
