/*
 * Builds a new line record and adds it to the named recipe's lines under the key the caller gives,
 * announcing LineAdded. Undo removes that key again and announces LineRemoved. Both do nothing
 * when no recipe has the key.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Appends an ingredient line (priority 1, no amount) to a recipe under a given line key.
class AddRecipeLineCommand : public RecordCommand {
public:
    AddRecipeLineCommand(Document& document, const QString& recipe, const QString& lineKey,
                         const QString& ingredient)
        : RecordCommand(document, QStringLiteral("Add Ingredient"), recipe, File::Recipes),
          m_lineKey(lineKey),
          m_ingredient(ingredient) {}

    void redo() override {
        const auto recipe = Data().colRecipes.Item(Key());
        if (!recipe) return;
        auto line = std::make_shared<RecipeIngredient>();
        line->Name = m_ingredient;
        line->ThisKey = m_lineKey;
        // In the recipe editor's lists, priority 0 shows as "Priority 1" and amount 0 as "(NONE)".
        line->Priority = 0;
        line->Amount = 0;
        recipe->RecipeIngredients.Add(line, m_lineKey);
        Announce(DataChange::Kind::LineAdded, DataChange::Record::Recipe, {Key()}, {}, m_lineKey);
    }
    // Only the line under the stored key is removed, so the recipe's other lines stay as they are.
    void undo() override {
        if (const auto recipe = Data().colRecipes.Item(Key())) {
            recipe->RecipeIngredients.Remove(m_lineKey);
            Announce(DataChange::Kind::LineRemoved, DataChange::Record::Recipe, {Key()}, {},
                     m_lineKey);
        }
    }

    const QString& LineKey() const { return m_lineKey; }

private:
    QString m_lineKey;
    QString m_ingredient;
};
