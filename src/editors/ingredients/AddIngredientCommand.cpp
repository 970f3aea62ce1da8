/*
 * Redo adds the placeholder ingredient with fixed defaults under the given parent and announces
 * it. Undo removes it only when this command's own redo added it, so an ingredient that already
 * held the name is left alone.
 */
#include "AddIngredientCommand.h"

#include "Database.h"

AddIngredientCommand::AddIngredientCommand(Document& document, const QString& parentName)
    : RecordCommand(document, QStringLiteral("Add Ingredient"), NewName, File::Ingredients),
      m_parentName(parentName) {}

void AddIngredientCommand::redo() {
    if (Data().colIngredients.Contains(Key())) return;
    auto record = std::make_shared<Ingredient>();
    record->SetName(Key());
    record->SetOunces(true);
    record->SetAction(false);
    // All three colour bytes are 255 (16777215), in the red-in-the-lowest-byte layout the property
    // panel reads.
    record->SetColor(255 + 256 * 255 + 65536 * 255);
    record->SetOpacity(0);
    record->SetParentItem(m_parentName);
    record->SetDisplayText(QString());
    m_added = Data().colIngredients.Add(record, record->Name());
    if (m_added) Announce(DataChange::Kind::Added, DataChange::Record::Ingredient, {Key()});
}

void AddIngredientCommand::undo() {
    if (m_added) {
        Data().colIngredients.Remove(Key());
        Announce(DataChange::Kind::Removed, DataChange::Record::Ingredient, {Key()});
    }
    m_added = false;
}
