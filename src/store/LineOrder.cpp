#include "LineOrder.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using LinePtr = std::shared_ptr<RecipeIngredient>;

// Below this the exchange sort itself is the fastest way to its own order.
constexpr size_t kSmall = 32;

void ExchangeSort(LinePtr* lines, size_t count) {
    for (size_t j = 0; j < count; ++j) {
        for (size_t i = j; i < count; ++i) {
            if (lines[j]->Priority > lines[i]->Priority) std::swap(lines[j], lines[i]);
        }
    }
}

}  // namespace

// Pass j of the exchange sort changes places exactly with the lines that are, scanning from
// j on, each of lower priority than every line before them: a chain c0 (at j), c1, ..., ck
// of falling priorities. The pass rotates them: ck comes to j, c0 to c1's place, c1 to c2's,
// and so on. Every line of a priority below c(t)'s lies after c(t), so c(t+1) is simply the
// first line of the priority, among those below c(t)'s, whose first line comes first.
//
// So a pass needs only the first place of each priority. A priority's first place only ever
// moves on (its line leaves for a later place, or for j), so each priority keeps its places
// as a set of bits with a cursor that never goes back: a pass costs one look at each
// priority below c0's and a few bit operations per chain member.
void SortLinesByPriority(LinePtr* lines, size_t count) {
    if (count <= kSmall) {
        ExchangeSort(lines, count);
        return;
    }
    struct Places {
        std::vector<quint64> bits;  // bit i: place i holds a line of this priority
        size_t first = 0;           // the first place that does
        size_t left = 0;            // how many places do

        void Next() {
            size_t word = first >> 6;
            quint64 w = bits[word] & (~quint64(0) << (first & 63));
            while (w == 0) w = bits[++word];
            first = (word << 6) + static_cast<size_t>(__builtin_ctzll(w));
        }
        void Set(size_t place) { bits[place >> 6] |= quint64(1) << (place & 63); }
        void Clear(size_t place) { bits[place >> 6] &= ~(quint64(1) << (place & 63)); }
        // The line at the first place moved on to place.
        void MoveFirst(size_t place) {
            Set(place);
            Clear(first);
            Next();
        }
        // The line at the first place is sorted.
        void DropFirst() {
            Clear(first);
            if (--left > 0) Next();
        }
    };
    std::array<Places, 256> places;
    std::vector<quint8> priority(count);
    const size_t words = (count + 63) / 64;
    for (size_t i = 0; i < count; ++i) {
        Places& own = places[lines[i]->Priority];
        priority[i] = lines[i]->Priority;
        if (own.left++ == 0) {
            own.bits.assign(words, 0);
            own.first = i;
        }
        own.Set(i);
    }
    std::vector<int> present;  // the priorities some unsorted line has, ascending
    for (int p = 0; p < 256; ++p) {
        if (places[p].left > 0) present.push_back(p);
    }
    auto dropFirst = [&](int p) {
        places[p].DropFirst();
        if (places[p].left == 0) present.erase(std::find(present.begin(), present.end(), p));
    };

    std::vector<int> chain;  // priorities of c1..ck, found lowest first
    for (size_t j = 0; j < count; ++j) {
        const int first = priority[j];
        chain.clear();
        size_t nearest = count;
        for (const int p : present) {
            if (p >= first) break;
            if (places[p].first < nearest) {
                nearest = places[p].first;
                chain.push_back(p);
            }
        }
        if (chain.empty()) {
            dropFirst(first);
            continue;
        }
        // chain is ck, ..., c1: walk it from c1 on, rotating as the pass does.
        LinePtr moving = std::move(lines[j]);
        int movingPriority = first;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const size_t place = places[*it].first;
            std::swap(moving, lines[place]);
            priority[place] = static_cast<quint8>(movingPriority);
            // The moving line's old place was the first of its priority; place is its new one.
            places[movingPriority].MoveFirst(place);
            movingPriority = *it;
        }
        lines[j] = std::move(moving);
        priority[j] = static_cast<quint8>(movingPriority);
        dropFirst(movingPriority);  // ck's old place now holds c(k-1), already counted there
    }
}
