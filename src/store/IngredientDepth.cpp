#include "IngredientDepth.h"

#include <QHash>

namespace IngredientDepth {

QStringList Restarts(const KeyedCollection<Ingredient>& ingredients) {
    QStringList restarts;
    QHash<QString, int> levels;  // by case-folded name, of those placed so far
    levels.reserve(ingredients.Count());
    for (const auto& ingredient : ingredients) {
        if (ingredient->ParentItem().isEmpty()) levels.insert(ingredient->Name().toCaseFolded(), 1);
    }
    for (const auto& ingredient : ingredients) {
        const QString parent = ingredient->ParentItem();
        if (parent.isEmpty()) continue;
        int level = levels.value(parent.toCaseFolded(), 0) + 1;
        if (level > MaxDepth) {
            restarts << ingredient->Name();
            level = 1;
        }
        levels.insert(ingredient->Name().toCaseFolded(), level);
    }
    return restarts;
}

}  // namespace IngredientDepth
