#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Gives a recipe another name, which is also its key. The caller has made sure that the new
// name is free.
class RenameRecipeCommand : public RecordCommand {
public:
    RenameRecipeCommand(Database& db, const QString& name, const QString& newName)
        : RecordCommand(QStringLiteral("Rename Recipe"), name, File::Recipes),
          m_db(db),
          m_newName(newName) {}

    // The renamed recipe moves to the end of the collection (and of the file); undo puts it
    // back in its old place under its old name, exactly as it was spelt.
    void redo() override {
        m_position = m_db.colRecipes.PositionOf(Key());
        const auto recipe = m_db.colRecipes.Remove(Key());
        if (!recipe) return;
        m_oldName = recipe->Name;
        recipe->Name = m_newName;
        m_db.colRecipes.Add(recipe, m_newName);
    }
    void undo() override {
        if (m_position == 0) return;
        const auto recipe = m_db.colRecipes.Remove(m_newName);
        if (!recipe) return;
        recipe->Name = m_oldName;
        m_db.colRecipes.Insert(m_position, recipe, m_oldName);
    }

    const QString& NewName() const { return m_newName; }

private:
    Database& m_db;
    QString m_newName;
    QString m_oldName;
    int m_position = 0;  // 0 when there was nothing to rename
};
