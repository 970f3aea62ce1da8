#pragma once

// Records put straight into a database's collections, for tests that build a small fixture
// by hand.

#include <QStringList>
#include <memory>

#include "Database.h"
#include "NewUniqueKey.h"

inline void PutGlass(Database& db, const QString& name) {
    auto glass = std::make_shared<Glass>();
    glass->Name = name;
    db.colGlasses.Add(glass, name);
}

inline void PutIngredient(Database& db, const QString& name, const QString& parent = {}) {
    auto ingredient = std::make_shared<Ingredient>();
    ingredient->SetName(name);
    ingredient->SetParentItem(parent);
    db.colIngredients.Add(ingredient, name);
}

// A recipe served in glass, with a line for each name in lines, in that order.
inline void PutRecipe(Database& db, const QString& name, const QString& glass,
                      const QStringList& lines) {
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = name;
    recipe->Glass = glass;
    for (const QString& lineName : lines) {
        auto line = std::make_shared<RecipeIngredient>();
        line->Name = lineName;
        line->ThisKey = NewUniqueKey();
        recipe->RecipeIngredients.Add(line, line->ThisKey);
    }
    db.colRecipes.Add(recipe, name);
}
