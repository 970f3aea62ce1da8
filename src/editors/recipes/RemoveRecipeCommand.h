/*
 * Removes a recipe by key and keeps its record and position, so that undo can insert it at the
 * same place and announce it as added.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes a recipe, with its ingredient lines.
class RemoveRecipeCommand : public RecordCommand {
public:
    RemoveRecipeCommand(Document& document, const QString& name)
        : RecordCommand(document, QStringLiteral("Remove Recipe"), name, File::Recipes) {}

    void redo() override {
        // This is read before the removal, because afterwards the key has no position.
        m_position = Data().colRecipes.PositionOf(Key());
        m_removed = Data().colRecipes.Remove(Key());
        if (m_removed) Announce(DataChange::Kind::Removed, DataChange::Record::Recipe, {Key()});
    }
    void undo() override {
        if (m_removed) {
            Data().colRecipes.Insert(m_position, m_removed, m_removed->Name);
            Announce(DataChange::Kind::Added, DataChange::Record::Recipe, {m_removed->Name});
        }
        // The record is cleared, so a second undo without a redo changes nothing.
        m_removed.reset();
    }

private:
    std::shared_ptr<Recipe> m_removed;  // kept for taking the removal back
    int m_position = 0;
};
