#include "LineOrder.h"

#include <algorithm>
#include <array>
#include <functional>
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
// first line of the priority, among those below c(t)'s, whose first line comes first. With
// the places of each priority's lines in a heap, a pass costs one look at each priority
// (256 at most) and a heap step per chain member.
void SortLinesByPriority(LinePtr* lines, size_t count) {
    if (count <= kSmall) {
        ExchangeSort(lines, count);
        return;
    }
    using Place = quint32;
    std::vector<quint8> priority(count);
    std::array<std::vector<Place>, 256> places;  // each a min-heap of the places of one priority
    for (size_t i = 0; i < count; ++i) {
        priority[i] = lines[i]->Priority;
        places[priority[i]].push_back(static_cast<Place>(i));  // ascending: already a heap
    }
    std::vector<int> present;  // the priorities some unsorted line has, ascending
    for (int p = 0; p < 256; ++p) {
        if (!places[p].empty()) present.push_back(p);
    }
    const auto later = std::greater<Place>();
    auto replaceFirst = [&](int p, Place place) {
        auto& heap = places[p];
        std::pop_heap(heap.begin(), heap.end(), later);
        heap.back() = place;
        std::push_heap(heap.begin(), heap.end(), later);
    };
    auto dropFirst = [&](int p) {
        auto& heap = places[p];
        std::pop_heap(heap.begin(), heap.end(), later);
        heap.pop_back();
        if (heap.empty()) present.erase(std::find(present.begin(), present.end(), p));
    };

    std::vector<int> chain;  // priorities of c1..ck, found lowest first
    for (size_t j = 0; j < count; ++j) {
        const int first = priority[j];
        chain.clear();
        Place nearest = static_cast<Place>(count);
        for (const int p : present) {
            if (p >= first) break;
            if (places[p].front() < nearest) {
                nearest = places[p].front();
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
        int heapOfMoving = first;  // the priority whose heap has the moving line's old place
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Place place = places[*it].front();
            std::swap(moving, lines[place]);
            priority[place] = static_cast<quint8>(movingPriority);
            movingPriority = *it;
            // The moving line's old place was the first of its priority; place is its new one.
            replaceFirst(heapOfMoving, place);
            heapOfMoving = *it;
        }
        lines[j] = std::move(moving);
        priority[j] = static_cast<quint8>(movingPriority);
        dropFirst(heapOfMoving);  // ck's old place now holds c(k-1), already in its heap
    }
}
