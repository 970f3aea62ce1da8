#pragma once

// How deep the ingredient tree goes. A file may chain ingredients, each the parent of the
// next, deeper than any window can show: a tree item hundreds of thousands of levels deep
// overflows the stack when it is destroyed. Past MaxDepth levels a chain starts again under
// the root (IngredientTreeOrder); only the windows show it so, the records keep their parents.
namespace IngredientDepth {

constexpr int MaxDepth = 1000;

}  // namespace IngredientDepth
