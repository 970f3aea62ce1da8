#include "AddIngredientCommand.h"

#include "Database.h"

AddIngredientCommand::AddIngredientCommand(Database& db, const QString& parentName)
    : RecordCommand(QStringLiteral("Add Ingredient"), NewName, File::Ingredients),
      m_db(db),
      m_parentName(parentName) {}

void AddIngredientCommand::redo() {
    if (m_db.colIngredients.Contains(Key())) return;
    auto record = std::make_shared<Ingredient>();
    record->SetName(Key());
    record->SetOunces(true);
    record->SetAction(false);
    record->SetColor(255 + 256 * 255 + 65536 * 255);
    record->SetOpacity(0);
    record->SetParentItem(m_parentName);
    record->SetDisplayText(QString());
    m_added = m_db.colIngredients.Add(record, record->Name());
}

void AddIngredientCommand::undo() {
    if (m_added) m_db.colIngredients.Remove(Key());
    m_added = false;
}
