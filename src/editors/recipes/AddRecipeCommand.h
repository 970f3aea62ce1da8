#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Adds an empty recipe under a name; nothing when a recipe of that name (any letter case) is
// already there.
class AddRecipeCommand : public RecordCommand {
public:
    AddRecipeCommand(Document& document, const QString& name)
        : RecordCommand(document, QStringLiteral("Add Recipe"), name, File::Recipes) {}

    void redo() override {
        if (Data().colRecipes.Contains(Key())) return;
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = Key();
        m_added = Data().colRecipes.Add(recipe, recipe->Name);
        if (m_added) Announce(DataChange::Kind::Added, DataChange::Record::Recipe, {Key()});
    }
    void undo() override {
        if (m_added) {
            Data().colRecipes.Remove(Key());
            Announce(DataChange::Kind::Removed, DataChange::Record::Recipe, {Key()});
        }
        m_added = false;
    }

private:
    bool m_added = false;  // false when a recipe of the name was there already
};
