/*
 * Renames an ingredient record and every recipe line that names its old name exactly, then
 * reverses both on undo. Redo saves the record's position, a copy of the record and the recipe and
 * line keys it rewrote; undo uses them to put the record back where it was, restore its fields and
 * write the old name into those lines. Each direction announces the ingredient's rename first and
 * then one change per recipe touched.
 */
#include "RenameIngredientCommand.h"

#include "Database.h"

RenameIngredientCommand::RenameIngredientCommand(Document& document, const QString& oldName,
                                                 const QString& newName)
    : RecordCommand(document, QStringLiteral("Rename Ingredient"), oldName,
                    File::Ingredients | File::Recipes),
      m_newName(newName) {}

void RenameIngredientCommand::AnnounceRecipes() const {
    // One notice for every recipe whose lines took the name, each recipe named once.
    QStringList recipes;
    for (const auto& [recipe, line] : m_lines)
        if (recipes.isEmpty() || recipes.last() != recipe) recipes << recipe;
    if (!recipes.isEmpty())
        Announce(DataChange::Kind::Changed, DataChange::Record::Recipe, recipes);
}

void RenameIngredientCommand::redo() {
    KeyedCollection<Ingredient>& ingredients = Data().colIngredients;
    m_position = ingredients.PositionOf(Key());
    m_lines.clear();
    const auto record = ingredients.Item(Key());
    if (!record) return;
    const QString old = record->Name();
    m_before = *record;
    // Removed and added again so that the record is keyed by its new name; Add puts it at the end
    // of the order.
    ingredients.Remove(old);
    for (auto recipe = Data().colRecipes.begin(); recipe != Data().colRecipes.end(); ++recipe) {
        const auto& lines = (*recipe)->RecipeIngredients;
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            // An exact comparison, letter case included, with the name as stored.
            if ((*line)->Name != old) continue;
            (*line)->Name = m_newName;
            m_lines.append({recipe.key(), line.key()});
        }
    }
    record->SetName(m_newName);
    ingredients.Add(record, record->Name());
    Announce(DataChange::Kind::Renamed, DataChange::Record::Ingredient, {m_newName}, old);
    AnnounceRecipes();
}

void RenameIngredientCommand::undo() {
    // Nothing to undo when redo found no record to rename.
    if (m_position == 0 || !m_before) return;
    KeyedCollection<Ingredient>& ingredients = Data().colIngredients;
    const auto record = ingredients.Remove(m_newName);
    if (!record) return;
    *record = *m_before;
    // Insert at the saved position undoes the move to the end that redo made.
    ingredients.Insert(m_position, record, record->Name());
    for (const auto& [recipeKey, lineKey] : std::as_const(m_lines)) {
        const auto recipe = Data().colRecipes.Item(recipeKey);
        // A recipe or line that no longer exists is skipped.
        if (const auto line = recipe ? recipe->RecipeIngredients.Item(lineKey) : nullptr)
            line->Name = m_before->Name();
    }
    Announce(DataChange::Kind::Renamed, DataChange::Record::Ingredient, {m_before->Name()},
             m_newName);
    AnnounceRecipes();
    m_lines.clear();
}
