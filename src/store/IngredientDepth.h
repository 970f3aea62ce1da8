#pragma once

#include <QStringList>

#include "Ingredient.h"
#include "KeyedCollection.h"

// How deep the ingredient tree goes. A file may chain ingredients, each the parent of the
// next, deeper than any window can show: a tree item hundreds of thousands of levels deep
// overflows the stack when it is destroyed. Past MaxDepth levels a chain starts again under
// the root; only the windows show it so, the records keep their parents.
namespace IngredientDepth {

constexpr int MaxDepth = 1000;

// The names, in the order the tree is built (IngredientTreeOrder), of the ingredients that
// start again under the root. An ingredient's level is its parent's plus one; one shown
// under the root is at level 1.
QStringList Restarts(const KeyedCollection<Ingredient>& ingredients);

}  // namespace IngredientDepth
