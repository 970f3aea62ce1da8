#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Gives a glass another name, which is also its key, and carries the new name into every
// recipe served in it. Recipes find their glass ignoring letter case, so they are matched
// that way here too. The caller has made sure that the new name is free.
class RenameGlassCommand : public RecordCommand {
public:
    RenameGlassCommand(Database& db, const QString& name, const QString& newName)
        : RecordCommand(QStringLiteral("Rename Glass"), name, File::Glasses | File::Recipes),
          m_db(db),
          m_newName(newName) {}

    // Undo puts the glass back in its place under its old name and gives each recipe that
    // was changed the glass name it had, in its own letter case.
    void redo() override {
        m_position = m_db.colGlasses.PositionOf(Key());
        const auto glass = m_db.colGlasses.Remove(Key());
        if (!glass) return;
        m_oldName = glass->Name;
        glass->Name = m_newName;
        m_db.colGlasses.Add(glass, m_newName);
        m_recipes.clear();
        for (auto it = m_db.colRecipes.begin(); it != m_db.colRecipes.end(); ++it) {
            Recipe& recipe = **it;
            if (KeyedCollection<Glass>::SameKey(recipe.Glass, m_oldName)) {
                m_recipes.append({it.key(), recipe.Glass});
                recipe.Glass = m_newName;
            }
        }
    }
    void undo() override {
        if (m_position == 0) return;
        const auto glass = m_db.colGlasses.Remove(m_newName);
        if (!glass) return;
        glass->Name = m_oldName;
        m_db.colGlasses.Insert(m_position, glass, m_oldName);
        for (const auto& [recipe, name] : std::as_const(m_recipes))
            if (const auto changed = m_db.colRecipes.Item(recipe)) changed->Glass = name;
        m_recipes.clear();
    }

    const QString& NewName() const { return m_newName; }

private:
    Database& m_db;
    QString m_newName;
    QString m_oldName;
    int m_position = 0;  // 0 when there was nothing to rename
    // The recipes served in the glass, by key, with the glass name each of them had.
    QList<std::pair<QString, QString>> m_recipes;
};
