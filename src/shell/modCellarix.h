#pragma once

#include "Ingredient.h"
#include "KeyedCollection.h"

class IngredientTreeView;
class KeyedListView;

// Window procedures that every editor and viewer shares.
namespace modCellarix {

// Builds the ingredient tree afresh: the root, then the top-level ingredients (sorted
// under the root, each marked sorted), then the others under their parents in insertion
// order. An ingredient whose parent is not in the tree shows directly under the root.
void FillIngredientTree(IngredientTreeView* tree,
                        const KeyedCollection<Ingredient>& colIngredients);

// Fits the columns to their texts (Arial 9 pt, plus 20 pixels); column 1 takes the room
// the others leave.
void AutoSizeColumns(KeyedListView* lv);

// Sorts by a column (0-based), alternating ascending and descending on repeated calls, kept
// in the header tags "ASC"/"DSC". Reset clears the tags first, so the sort is ascending.
void SortListView(KeyedListView* lv, int column, bool Reset);

}  // namespace modCellarix
