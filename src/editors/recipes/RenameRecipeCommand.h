#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Gives a recipe another name, which is also its key. The caller has made sure that the new
// name is free.
class RenameRecipeCommand : public RecordCommand {
public:
    RenameRecipeCommand(Document& document, const QString& name, const QString& newName)
        : RecordCommand(document, QStringLiteral("Rename Recipe"), name, File::Recipes),
          m_newName(newName) {}

    // The renamed recipe moves to the end of the collection (and of the file); undo puts it
    // back in its old place under its old name, exactly as it was spelt.
    void redo() override {
        m_position = Data().colRecipes.PositionOf(Key());
        const auto recipe = Data().colRecipes.Remove(Key());
        if (!recipe) return;
        m_oldName = recipe->Name;
        recipe->Name = m_newName;
        Data().colRecipes.Add(recipe, m_newName);
        Announce(DataChange::Kind::Renamed, DataChange::Record::Recipe, {m_newName}, m_oldName);
    }
    void undo() override {
        if (m_position == 0) return;
        const auto recipe = Data().colRecipes.Remove(m_newName);
        if (!recipe) return;
        recipe->Name = m_oldName;
        Data().colRecipes.Insert(m_position, recipe, m_oldName);
        Announce(DataChange::Kind::Renamed, DataChange::Record::Recipe, {m_oldName}, m_newName);
    }

    const QString& NewName() const { return m_newName; }

private:
    QString m_newName;
    QString m_oldName;
    int m_position = 0;  // 0 when there was nothing to rename
};
