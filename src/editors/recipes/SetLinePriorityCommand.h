/*
 * Changes one line's priority, found by recipe key and line key, and keeps the old value for undo.
 * When either key finds nothing, redo and undo both leave the data unchanged.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets the priority of one ingredient line of a recipe (9 stands for "Garnish").
class SetLinePriorityCommand : public RecordCommand {
public:
    SetLinePriorityCommand(Database& db, const QString& recipe, const QString& lineKey,
                           quint8 priority)
        : RecordCommand(QStringLiteral("Set Priority"), recipe, File::Recipes),
          m_db(db),
          m_lineKey(lineKey),
          m_priority(priority) {}

    void redo() override {
        const auto recipe = m_db.colRecipes.Item(Key());
        if (const auto line = recipe ? recipe->RecipeIngredients.Item(m_lineKey) : nullptr) {
            m_old = line->Priority;
            // In the editor, values 0 to 8 show as Priority 1 to 9.
            line->Priority = m_priority;
        }
    }
    void undo() override {
        const auto recipe = m_db.colRecipes.Item(Key());
        if (const auto line = recipe ? recipe->RecipeIngredients.Item(m_lineKey) : nullptr)
            line->Priority = m_old;
    }

    const QString& LineKey() const { return m_lineKey; }

private:
    Database& m_db;
    QString m_lineKey;
    quint8 m_priority;
    // This stays 0 until a redo has found the line.
    quint8 m_old = 0;
};
