#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Adds an empty recipe under a name; nothing when a recipe of that name (any letter case) is
// already there.
class AddRecipeCommand : public RecordCommand {
public:
    AddRecipeCommand(Database& db, const QString& name)
        : RecordCommand(QStringLiteral("Add Recipe"), name, File::Recipes), m_db(db) {}

    void redo() override {
        if (m_db.colRecipes.Contains(Key())) return;
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = Key();
        m_added = m_db.colRecipes.Add(recipe, recipe->Name);
    }
    void undo() override {
        if (m_added) m_db.colRecipes.Remove(Key());
        m_added = false;
    }

private:
    Database& m_db;
    bool m_added = false;  // false when a recipe of the name was there already
};
