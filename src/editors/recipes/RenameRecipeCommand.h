#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Gives a recipe another name, which is also its key. The caller has made sure that the new
// name is free.
class RenameRecipeCommand : public RecordCommand {
public:
    RenameRecipeCommand(Database& db, const QString& name, const QString& newName)
        : RecordCommand(QStringLiteral("Rename Recipe"), name), m_db(db), m_newName(newName) {}

    void redo() override {
        const auto recipe = m_db.colRecipes.Remove(Key());
        if (!recipe) return;
        recipe->Name = m_newName;
        m_db.colRecipes.Add(recipe, m_newName);
    }

private:
    Database& m_db;
    QString m_newName;
};
