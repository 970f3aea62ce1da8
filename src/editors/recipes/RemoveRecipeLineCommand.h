/*
 * Takes one line out of a recipe and keeps the line and its position, so that undo can put it back
 * at the same place under the same key. Redo announces LineRemoved, and undo announces LineAdded.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes one ingredient line of a recipe, by its line key.
class RemoveRecipeLineCommand : public RecordCommand {
public:
    RemoveRecipeLineCommand(Document& document, const QString& recipe, const QString& lineKey)
        : RecordCommand(document, QStringLiteral("Remove Ingredient"), recipe, File::Recipes),
          m_lineKey(lineKey) {}

    void redo() override {
        if (const auto recipe = Data().colRecipes.Item(Key())) {
            // This is read before the removal, because afterwards the line key has no position.
            m_position = recipe->RecipeIngredients.PositionOf(m_lineKey);
            m_removed = recipe->RecipeIngredients.Remove(m_lineKey);
            if (m_removed)
                Announce(DataChange::Kind::LineRemoved, DataChange::Record::Recipe, {Key()}, {},
                         m_lineKey);
        }
    }
    void undo() override {
        const auto recipe = Data().colRecipes.Item(Key());
        // Both the recipe and a line taken out by redo are needed; if either is missing, nothing
        // is restored.
        if (recipe && m_removed) {
            recipe->RecipeIngredients.Insert(m_position, m_removed, m_lineKey);
            Announce(DataChange::Kind::LineAdded, DataChange::Record::Recipe, {Key()}, {},
                     m_lineKey);
        }
        // The line is cleared, so a repeated undo does nothing.
        m_removed.reset();
    }

    const QString& LineKey() const { return m_lineKey; }

private:
    QString m_lineKey;
    std::shared_ptr<RecipeIngredient> m_removed;  // kept for taking the removal back
    int m_position = 0;
};
