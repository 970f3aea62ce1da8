/*
 * Replaces the recipe's glass name and keeps the previous name for undo. A missing recipe makes
 * both steps do nothing.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets the glass a recipe is served in, by the glass's name.
class SetRecipeGlassCommand : public RecordCommand {
public:
    SetRecipeGlassCommand(Database& db, const QString& recipe, const QString& glass)
        : RecordCommand(QStringLiteral("Set Glass"), recipe, File::Recipes),
          m_db(db),
          m_glass(glass) {}

    void redo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key())) {
            // This is saved on each redo from the value in place at that moment.
            m_old = recipe->Glass;
            recipe->Glass = m_glass;
        }
    }
    void undo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key())) recipe->Glass = m_old;
    }

private:
    Database& m_db;
    QString m_glass;
    QString m_old;
};
