#include "RenameIngredientCommand.h"

#include "Database.h"

RenameIngredientCommand::RenameIngredientCommand(Database& db, const QString& oldName,
                                                 const QString& newName)
    : RecordCommand(QStringLiteral("Rename Ingredient"), oldName,
                    File::Ingredients | File::Recipes),
      m_db(db),
      m_newName(newName) {}

void RenameIngredientCommand::redo() {
    KeyedCollection<Ingredient>& ingredients = m_db.colIngredients;
    m_position = ingredients.PositionOf(Key());
    m_lines.clear();
    const auto record = ingredients.Item(Key());
    if (!record) return;
    const QString old = record->Name();
    m_before = *record;
    ingredients.Remove(old);
    for (auto recipe = m_db.colRecipes.begin(); recipe != m_db.colRecipes.end(); ++recipe) {
        const auto& lines = (*recipe)->RecipeIngredients;
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            if ((*line)->Name != old) continue;
            (*line)->Name = m_newName;
            m_lines.append({recipe.key(), line.key()});
        }
    }
    record->SetName(m_newName);
    ingredients.Add(record, record->Name());
}

void RenameIngredientCommand::undo() {
    if (m_position == 0 || !m_before) return;
    KeyedCollection<Ingredient>& ingredients = m_db.colIngredients;
    const auto record = ingredients.Remove(m_newName);
    if (!record) return;
    *record = *m_before;
    ingredients.Insert(m_position, record, record->Name());
    for (const auto& [recipeKey, lineKey] : std::as_const(m_lines)) {
        const auto recipe = m_db.colRecipes.Item(recipeKey);
        if (const auto line = recipe ? recipe->RecipeIngredients.Item(lineKey) : nullptr)
            line->Name = m_before->Name();
    }
    m_lines.clear();
}
