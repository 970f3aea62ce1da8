#include "RenameIngredientCommand.h"

#include "Database.h"

RenameIngredientCommand::RenameIngredientCommand(Database& db, const QString& oldName,
                                                 const QString& newName)
    : RecordCommand(QStringLiteral("Rename Ingredient"), oldName), m_db(db), m_newName(newName) {}

void RenameIngredientCommand::redo() {
    KeyedCollection<Ingredient>& ingredients = m_db.colIngredients;
    const auto record = ingredients.Item(Key());
    if (!record) return;
    const QString old = record->Name();
    ingredients.Remove(old);
    for (const auto& recipe : m_db.colRecipes)
        for (const auto& line : recipe->RecipeIngredients)
            if (line->Name == old) line->Name = m_newName;
    record->SetName(m_newName);
    ingredients.Add(record, record->Name());
}
