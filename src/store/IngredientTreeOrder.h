#pragma once

#include <QString>
#include <vector>

#include "Ingredient.h"
#include "KeyedCollection.h"

// The order in which the ingredient tree is built and the ingredients file is written: every
// ingredient after the one its ParentItem names, so that a parent is always there before its
// children. The top-level ingredients come first, in collection order, then the others in
// collection order, except that one whose parent comes later waits for it and follows it.
// A file may list a child before its parent; the tree still shows the child under it, and
// the next save puts the parent first.
namespace IngredientTreeOrder {

struct Place {
    const Ingredient* record;
    // The position, in the order, of the ingredient it is shown under; -1 for the root. The
    // root takes an ingredient whose parent names no ingredient, one of a loop of parents
    // (the first of the loop met in collection order), and one too deep for the tree.
    int shownUnder;
    bool tooDeep;  // its parent is there, but the tree cannot go deeper (IngredientDepth)
};

std::vector<Place> Build(const KeyedCollection<Ingredient>& ingredients);

}  // namespace IngredientTreeOrder
