#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Gives a glass another name, which is also its key, and carries the new name into every
// recipe served in it. Recipes find their glass ignoring letter case, so they are matched
// that way here too. The caller has made sure that the new name is free.
class RenameGlassCommand : public RecordCommand {
public:
    RenameGlassCommand(Document& document, const QString& name, const QString& newName)
        : RecordCommand(document, QStringLiteral("Rename Glass"), name,
                        File::Glasses | File::Recipes),
          m_newName(newName) {}

    // Undo puts the glass back in its place under its old name and gives each recipe that
    // was changed the glass name it had, in its own letter case.
    void redo() override {
        m_position = Data().colGlasses.PositionOf(Key());
        const auto glass = Data().colGlasses.Remove(Key());
        if (!glass) return;
        m_oldName = glass->Name;
        glass->Name = m_newName;
        Data().colGlasses.Add(glass, m_newName);
        m_recipes.clear();
        for (auto it = Data().colRecipes.begin(); it != Data().colRecipes.end(); ++it) {
            Recipe& recipe = **it;
            if (KeyedCollection<Glass>::SameKey(recipe.Glass, m_oldName)) {
                m_recipes.append({it.key(), recipe.Glass});
                recipe.Glass = m_newName;
            }
        }
        Announce(DataChange::Kind::Renamed, DataChange::Record::Glass, {m_newName}, m_oldName);
        AnnounceRecipes();
    }
    void undo() override {
        if (m_position == 0) return;
        const auto glass = Data().colGlasses.Remove(m_newName);
        if (!glass) return;
        glass->Name = m_oldName;
        Data().colGlasses.Insert(m_position, glass, m_oldName);
        for (const auto& [recipe, name] : std::as_const(m_recipes))
            if (const auto changed = Data().colRecipes.Item(recipe)) changed->Glass = name;
        Announce(DataChange::Kind::Renamed, DataChange::Record::Glass, {m_oldName}, m_newName);
        AnnounceRecipes();
        m_recipes.clear();
    }

    const QString& NewName() const { return m_newName; }

private:
    // The recipes served in the glass changed with it: one notice for all of them.
    void AnnounceRecipes() const {
        if (m_recipes.isEmpty()) return;
        QStringList keys;
        keys.reserve(m_recipes.size());
        for (const auto& recipe : m_recipes) keys << recipe.first;
        Announce(DataChange::Kind::Changed, DataChange::Record::Recipe, keys);
    }

    QString m_newName;
    QString m_oldName;
    int m_position = 0;  // 0 when there was nothing to rename
    // The recipes served in the glass, by key, with the glass name each of them had.
    QList<std::pair<QString, QString>> m_recipes;
};
