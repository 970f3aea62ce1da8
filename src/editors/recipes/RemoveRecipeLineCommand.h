#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes one ingredient line of a recipe, by its line key.
class RemoveRecipeLineCommand : public RecordCommand {
public:
    RemoveRecipeLineCommand(Database& db, const QString& recipe, const QString& lineKey)
        : RecordCommand(QStringLiteral("Remove Ingredient"), recipe),
          m_db(db),
          m_lineKey(lineKey) {}

    void redo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key()))
            m_removed = recipe->RecipeIngredients.Remove(m_lineKey);
    }

private:
    Database& m_db;
    QString m_lineKey;
    std::shared_ptr<RecipeIngredient> m_removed;  // kept for taking the removal back
};
