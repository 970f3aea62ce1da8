#include "RemoveIngredientCommand.h"

#include <QSet>

#include "Database.h"

RemoveIngredientCommand::RemoveIngredientCommand(Database& db, const QString& name)
    : RecordCommand(QStringLiteral("Remove Ingredient"), name), m_db(db) {}

QStringList RemoveIngredientCommand::Subtree(const Database& db, const QString& name) {
    const auto top = db.colIngredients.Item(name);
    if (!top) return {};
    QStringList names{top->Name()};
    QSet<QString> folded{top->Name().toCaseFolded()};
    // Parents come before their children in the collection, so one pass finds nearly all;
    // passes repeat until none is found, so no record is left naming a removed parent.
    for (bool found = true; found;) {
        found = false;
        for (const auto& ingredient : db.colIngredients) {
            const QString parent = ingredient->ParentItem().toCaseFolded();
            if (parent.isEmpty() || !folded.contains(parent)) continue;
            if (folded.contains(ingredient->Name().toCaseFolded())) continue;
            names << ingredient->Name();
            folded.insert(ingredient->Name().toCaseFolded());
            found = true;
        }
    }
    return names;
}

void RemoveIngredientCommand::redo() {
    for (const QString& name : Subtree(m_db, Key())) m_db.colIngredients.Remove(name);
}
