#include "RemoveIngredientCommand.h"

#include <QSet>

#include "Database.h"
#include "NameSet.h"

RemoveIngredientCommand::RemoveIngredientCommand(Document& document, const QString& name)
    : RecordCommand(document, QStringLiteral("Remove Ingredient"), name, File::Ingredients) {}

QStringList RemoveIngredientCommand::Subtree(const Database& db, const QString& name) {
    const auto top = db.colIngredients.Item(name);
    if (!top) return {};
    QStringList names{top->Name()};
    // A child is found by comparing the name it gives its parent with the names found so far,
    // not by looking each one up: a pass over 20,000 ingredients then makes no new strings
    // and reaches no other record.
    NameSet inside(names);
    QSet<const Ingredient*> found{top.get()};
    // Parents come before their children in the collection, so one pass finds nearly all;
    // passes repeat until none is found, so no record is left naming a removed parent.
    for (bool more = true; more;) {
        more = false;
        for (const auto& ingredient : db.colIngredients) {
            if (!inside.Contains(ingredient->ParentItem()) || found.contains(ingredient.get()))
                continue;
            names << ingredient->Name();
            inside.Insert(ingredient->Name());
            found.insert(ingredient.get());
            more = true;
        }
    }
    return names;
}

void RemoveIngredientCommand::redo() {
    m_removed.clear();
    const QStringList names = Subtree(Data(), Key());
    m_names = names;
    if (names.isEmpty()) return;
    // Their positions, in one pass over the collection.
    KeyedCollection<Ingredient>& ingredients = Data().colIngredients;
    QSet<const Ingredient*> gone;
    for (const QString& name : names) gone.insert(ingredients.Item(name).get());
    int position = 0;
    for (const auto& ingredient : ingredients) {
        ++position;
        if (gone.contains(ingredient.get())) m_removed.push_back({position, ingredient});
    }
    for (const QString& name : names) ingredients.Remove(name);
    Announce(DataChange::Kind::Removed, DataChange::Record::Ingredient, names);
}

void RemoveIngredientCommand::undo() {
    // From the last to the first, so that each goes back into the place it left: with the
    // ones before it still missing, its position is that many places lower.
    KeyedCollection<Ingredient>& ingredients = Data().colIngredients;
    for (int i = static_cast<int>(m_removed.size()) - 1; i >= 0; --i) {
        const Removal& removal = m_removed[static_cast<size_t>(i)];
        ingredients.Insert(removal.position - i, removal.record, removal.record->Name());
    }
    if (!m_removed.empty())
        Announce(DataChange::Kind::Added, DataChange::Record::Ingredient, m_names);
    m_removed.clear();
}
