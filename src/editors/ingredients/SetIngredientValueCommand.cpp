/*
 * Sets one field of an ingredient, chosen by the Value enum, converting the stored QVariant to
 * that field's type, and restores the whole record on undo. Redo copies the record before setting,
 * so undo also brings back bytes the setters would not.
 */
#include "SetIngredientValueCommand.h"

#include "Database.h"

namespace {

QString TextOf(SetIngredientValueCommand::Value value) {
    switch (value) {
        case SetIngredientValueCommand::HotSpotID:
            return QStringLiteral("Set Hotspot ID");
        case SetIngredientValueCommand::Color:
            return QStringLiteral("Set Color");
        case SetIngredientValueCommand::Opacity:
            return QStringLiteral("Set Opacity");
        case SetIngredientValueCommand::Ounces:
            return QStringLiteral("Set Ounces");
        case SetIngredientValueCommand::Action:
            return QStringLiteral("Set Action");
        case SetIngredientValueCommand::DisplayText:
            return QStringLiteral("Set Display Text");
    }
    // Reached only for a value outside the enum; the step then has an empty text.
    return {};
}

}  // namespace

SetIngredientValueCommand::SetIngredientValueCommand(Database& db, const QString& name, Value value,
                                                     const QVariant& newValue)
    : RecordCommand(TextOf(value), name, File::Ingredients),
      m_db(db),
      m_value(value),
      m_newValue(newValue) {}

void SetIngredientValueCommand::redo() {
    const auto record = m_db.colIngredients.Item(Key());
    if (!record) return;
    // Taken at each redo, so a redo after an undo copies the restored state again.
    m_before = *record;
    switch (m_value) {
        case HotSpotID:
            // The cast keeps the low 8 bits: 300 becomes 44.
            record->SetHotSpotID(static_cast<quint8>(m_newValue.toUInt()));
            break;
        case Color:
            record->SetColor(m_newValue.toInt());
            break;
        case Opacity:
            record->SetOpacity(static_cast<quint8>(m_newValue.toUInt()));
            break;
        case Ounces:
            record->SetOunces(m_newValue.toBool());
            break;
        case Action:
            record->SetAction(m_newValue.toBool());
            break;
        case DisplayText:
            record->SetDisplayText(m_newValue.toString());
            break;
    }
}

void SetIngredientValueCommand::undo() {
    const auto record = m_db.colIngredients.Item(Key());
    // With the record gone, undo changes nothing.
    if (record && m_before) *record = *m_before;
}
