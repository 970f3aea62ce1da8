#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "Glass.h"
#include "Ingredient.h"
#include "KeyedCollection.h"
#include "LoadProblems.h"
#include "Recipe.h"

// What in loaded records names no record, or holds a value the editor cannot show: the checks
// that need the other files' records, which the loader of one file cannot make. The data
// tool's check runs them over the files it read, the editor over the records in memory; both
// say it in these words.
class ReferenceCheck {
public:
    using Report = std::function<void(const QString& what)>;

    // A recipe's glass and line ingredients against the records known (null: that file could
    // not be read, so nothing is held against it), and its numbers against what the editor
    // shows. Each problem is reported in words that leave out the recipe.
    static void CheckRecipe(const Recipe& recipe, const KeyedCollection<Glass>* glasses,
                            const KeyedCollection<Ingredient>* ingredients, const Report& report);

    // An ingredient's parent: one that names no ingredient, the ingredient itself, or one listed
    // after it (which the tree cannot hang it under). number is the ingredient's number,
    // parentNumber its parent's (0: no ingredient has that name); toldAfter says whether the
    // load has told that its parent comes after it already. Empty when the parent is sound.
    static QString CheckParent(const Ingredient& ingredient, qint32 number, qint32 parentNumber,
                               bool toldAfter);

    // text quoted as the data tool writes it.
    static QString Quoted(const QString& text);
};
