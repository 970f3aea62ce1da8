#pragma once

#include <cstddef>
#include <memory>

#include "RecipeIngredient.h"

// The order of a recipe's lines after a load: the exchange sort of the file format's readers,
// exactly. For j = 1 to m, for i = j to m, lines j and i change places when line j's priority
// is greater than line i's. Lines of equal priority come out in its particular order (A, B, C
// at priorities 2, 2, 1 give C, B, A), so a stable sort would not do; this gives the same
// order in O(m log m) for the lines of any size of recipe.
void SortLinesByPriority(std::shared_ptr<RecipeIngredient>* lines, size_t count);
