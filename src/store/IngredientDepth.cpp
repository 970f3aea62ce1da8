/*
 * Lists, in tree order, the names of ingredients placed under the root because their chain went
 * deeper than MaxDepth.
 */
#include "IngredientDepth.h"

#include "IngredientTreeOrder.h"

namespace IngredientDepth {

QStringList Restarts(const KeyedCollection<Ingredient>& ingredients) {
    QStringList restarts;
    for (const IngredientTreeOrder::Place& place : IngredientTreeOrder::Build(ingredients)) {
        if (place.tooDeep) restarts << place.record->Name();
    }
    return restarts;
}

}  // namespace IngredientDepth
