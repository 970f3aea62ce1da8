/*
 * Changes the amount code of one line, found by recipe key and line key, and keeps the old value
 * for undo. When either key finds nothing, redo and undo both leave the data unchanged.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets the amount code of one ingredient line of a recipe.
class SetLineAmountCommand : public RecordCommand {
public:
    SetLineAmountCommand(Database& db, const QString& recipe, const QString& lineKey, int amount)
        : RecordCommand(QStringLiteral("Set Amount"), recipe, File::Recipes),
          m_db(db),
          m_lineKey(lineKey),
          m_amount(amount) {}

    void redo() override {
        const auto recipe = m_db.colRecipes.Item(Key());
        if (const auto line = recipe ? recipe->RecipeIngredients.Item(m_lineKey) : nullptr) {
            // This is taken again on every redo, so the value saved is the one in place when the
            // step runs.
            m_old = line->Amount;
            line->Amount = m_amount;
        }
    }
    void undo() override {
        const auto recipe = m_db.colRecipes.Item(Key());
        if (const auto line = recipe ? recipe->RecipeIngredients.Item(m_lineKey) : nullptr)
            line->Amount = m_old;
    }

    const QString& LineKey() const { return m_lineKey; }

private:
    Database& m_db;
    QString m_lineKey;
    int m_amount;
    double m_old = 0;
};
