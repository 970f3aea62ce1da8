#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Gives a glass another name, which is also its key, and carries the new name into every
// recipe served in it. Recipes find their glass ignoring letter case, so they are matched
// that way here too. The caller has made sure that the new name is free.
class RenameGlassCommand : public RecordCommand {
public:
    RenameGlassCommand(Database& db, const QString& name, const QString& newName)
        : RecordCommand(QStringLiteral("Rename Glass"), name), m_db(db), m_newName(newName) {}

    void redo() override {
        const auto glass = m_db.colGlasses.Remove(Key());
        if (!glass) return;
        const QString oldName = glass->Name;
        glass->Name = m_newName;
        m_db.colGlasses.Add(glass, m_newName);
        for (const auto& recipe : m_db.colRecipes)
            if (KeyedCollection<Glass>::SameKey(recipe->Glass, oldName)) recipe->Glass = m_newName;
    }

private:
    Database& m_db;
    QString m_newName;
};
