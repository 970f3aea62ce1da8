/*
 * Replaces the recipe's instructions text and keeps the previous text for undo. A missing recipe
 * makes both steps do nothing.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets a recipe's instructions.
class SetRecipeInstructionsCommand : public RecordCommand {
public:
    SetRecipeInstructionsCommand(Database& db, const QString& recipe, const QString& text)
        : RecordCommand(QStringLiteral("Edit Instructions"), recipe, File::Recipes),
          m_db(db),
          m_text(text) {}

    void redo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key())) {
            // This is saved on each redo from the text in place at that moment.
            m_old = recipe->Instructions;
            recipe->Instructions = m_text;
        }
    }
    void undo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key())) recipe->Instructions = m_old;
    }

private:
    Database& m_db;
    QString m_text;
    QString m_old;
};
