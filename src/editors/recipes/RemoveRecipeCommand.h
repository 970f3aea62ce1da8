#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes a recipe, with its ingredient lines.
class RemoveRecipeCommand : public RecordCommand {
public:
    RemoveRecipeCommand(Database& db, const QString& name)
        : RecordCommand(QStringLiteral("Remove Recipe"), name, File::Recipes), m_db(db) {}

    void redo() override {
        m_position = m_db.colRecipes.PositionOf(Key());
        m_removed = m_db.colRecipes.Remove(Key());
    }
    void undo() override {
        if (m_removed) m_db.colRecipes.Insert(m_position, m_removed, m_removed->Name);
        m_removed.reset();
    }

private:
    Database& m_db;
    std::shared_ptr<Recipe> m_removed;  // kept for taking the removal back
    int m_position = 0;
};
