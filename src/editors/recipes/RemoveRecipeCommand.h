#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes a recipe, with its ingredient lines.
class RemoveRecipeCommand : public RecordCommand {
public:
    RemoveRecipeCommand(Database& db, const QString& name)
        : RecordCommand(QStringLiteral("Remove Recipe"), name), m_db(db) {}

    void redo() override { m_removed = m_db.colRecipes.Remove(Key()); }

private:
    Database& m_db;
    std::shared_ptr<Recipe> m_removed;  // kept for taking the removal back
};
