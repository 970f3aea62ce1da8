#pragma once

#include <QMetaType>
#include <QString>
#include <memory>

#include "Database.h"

// The three data files the program writes, for tests that treat them alike.
enum class DataFileKind { Glasses, Ingredients, Recipes };
Q_DECLARE_METATYPE(DataFileKind)

// Adds one record of that file's kind, with a free text that makes it as long as wanted.
inline void AddRecord(Database& db, DataFileKind kind, const QString& name, const QString& text) {
    switch (kind) {
        case DataFileKind::Glasses: {
            auto glass = std::make_shared<Glass>();
            glass->Name = name;
            glass->DisplayText = text;
            db.colGlasses.Add(glass, name);
            break;
        }
        case DataFileKind::Ingredients: {
            auto ingredient = std::make_shared<Ingredient>();
            ingredient->SetName(name);
            ingredient->SetDisplayText(text);
            db.colIngredients.Add(ingredient, name);
            break;
        }
        case DataFileKind::Recipes: {
            auto recipe = std::make_shared<Recipe>();
            recipe->Name = name;
            recipe->Instructions = text;
            db.colRecipes.Add(recipe, name);
            break;
        }
    }
}

inline SaveResult SaveFile(Database& db, DataFileKind kind) {
    switch (kind) {
        case DataFileKind::Glasses:
            return db.SaveGlasses();
        case DataFileKind::Ingredients:
            return db.SaveIngredients();
        case DataFileKind::Recipes:
            return db.SaveRecipes();
    }
    return {};
}
