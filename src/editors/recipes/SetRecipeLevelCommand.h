/*
 * Replaces the recipe's level and keeps the previous level for undo. A missing recipe makes both
 * steps do nothing.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets a recipe's skill level (0 stands for "Level 1").
class SetRecipeLevelCommand : public RecordCommand {
public:
    SetRecipeLevelCommand(Database& db, const QString& recipe, quint8 level)
        : RecordCommand(QStringLiteral("Set Level"), recipe, File::Recipes),
          m_db(db),
          m_level(level) {}

    void redo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key())) {
            // This is saved on each redo from the level in place at that moment.
            m_old = recipe->Level;
            recipe->Level = m_level;
        }
    }
    void undo() override {
        if (const auto recipe = m_db.colRecipes.Item(Key())) recipe->Level = m_old;
    }

private:
    Database& m_db;
    quint8 m_level;
    quint8 m_old = 0;
};
