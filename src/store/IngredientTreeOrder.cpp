#include "IngredientTreeOrder.h"

#include <QHash>

#include "IngredientDepth.h"

namespace IngredientTreeOrder {

std::vector<Place> Build(const KeyedCollection<Ingredient>& ingredients) {
    std::vector<const Ingredient*> all;
    all.reserve(static_cast<size_t>(ingredients.Count()));
    for (const auto& ingredient : ingredients) {
        if (ingredient) all.push_back(ingredient.get());
    }
    const auto n = static_cast<int>(all.size());

    // Names match as the collection's keys do, without regard to letter case.
    using Name = KeyedCollection<Ingredient>::FoldedKey;
    QHash<Name, int> byName;  // name -> collection index
    byName.reserve(n);
    for (int i = 0; i < n; ++i) byName.insert(Name(all[static_cast<size_t>(i)]->Name()), i);
    std::vector<int> parentOf(static_cast<size_t>(n), -1);  // collection index; -1 none
    for (int i = 0; i < n; ++i) {
        const QString parent = all[static_cast<size_t>(i)]->ParentItem();
        if (!parent.isEmpty()) parentOf[static_cast<size_t>(i)] = byName.value(Name(parent), -1);
    }

    std::vector<Place> order;
    order.reserve(static_cast<size_t>(n));
    std::vector<int> position(static_cast<size_t>(n), -1);  // in order; -1 not placed yet
    std::vector<int> level(static_cast<size_t>(n), 0);
    // Those waiting for their parent, per parent, in collection order: a linked list.
    std::vector<int> firstWaiting(static_cast<size_t>(n), -1);
    std::vector<int> lastWaiting(static_cast<size_t>(n), -1);
    std::vector<int> nextWaiting(static_cast<size_t>(n), -1);

    // Places one ingredient under another (-1: the root), then those that wait for it, each
    // followed at once by those that wait for it in turn. Kept off the call stack: a chain
    // of parents may be very long.
    std::vector<std::pair<int, int>> pending;
    std::vector<int> children;
    auto place = [&](int first, int under) {
        pending.push_back({first, under});
        while (!pending.empty()) {
            auto [i, parent] = pending.back();
            pending.pop_back();
            const auto at = static_cast<size_t>(i);
            if (position[at] >= 0) continue;
            int depth = parent < 0 ? 1 : level[static_cast<size_t>(parent)] + 1;
            const bool tooDeep = depth > IngredientDepth::MaxDepth;
            if (tooDeep) {
                depth = 1;
                parent = -1;
            }
            level[at] = depth;
            position[at] = static_cast<int>(order.size());
            order.push_back(
                {all[at], parent < 0 ? -1 : position[static_cast<size_t>(parent)], tooDeep});
            children.clear();
            for (int c = firstWaiting[at]; c >= 0; c = nextWaiting[static_cast<size_t>(c)])
                children.push_back(c);
            for (auto c = children.rbegin(); c != children.rend(); ++c) pending.push_back({*c, i});
        }
    };

    for (int i = 0; i < n; ++i) {
        if (all[static_cast<size_t>(i)]->ParentItem().isEmpty()) place(i, -1);
    }
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(i);
        if (position[at] >= 0 || all[at]->ParentItem().isEmpty()) continue;
        const int parent = parentOf[at];
        if (parent < 0) {
            place(i, -1);  // its parent names no ingredient
        } else if (position[static_cast<size_t>(parent)] >= 0) {
            place(i, parent);
        } else {
            const auto p = static_cast<size_t>(parent);
            if (firstWaiting[p] < 0)
                firstWaiting[p] = i;
            else
                nextWaiting[static_cast<size_t>(lastWaiting[p])] = i;
            lastWaiting[p] = i;
        }
    }
    // Whatever still waits hangs below a loop of parents, each waiting for the next: the first
    // of the loop met going up from the first one waiting goes under the root, and the rest
    // follow it.
    std::vector<int> walk(static_cast<size_t>(n), -1);  // which walk up met an index
    for (int i = 0; i < n; ++i) {
        if (position[static_cast<size_t>(i)] >= 0) continue;
        int up = i;
        int last = i;
        while (up >= 0 && walk[static_cast<size_t>(up)] != i) {
            walk[static_cast<size_t>(up)] = i;
            last = up;
            up = parentOf[static_cast<size_t>(up)];
        }
        place(up >= 0 ? up : last, -1);
    }
    return order;
}

}  // namespace IngredientTreeOrder
