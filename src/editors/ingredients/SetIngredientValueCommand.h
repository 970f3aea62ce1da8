#pragma once

#include <QVariant>
#include <optional>

#include "Ingredient.h"
#include "RecordCommand.h"

class Database;

// Sets one value of the property panel on an ingredient.
class SetIngredientValueCommand : public RecordCommand {
public:
    enum Value { HotSpotID, Color, Opacity, Ounces, Action, DisplayText };

    SetIngredientValueCommand(Database& db, const QString& name, Value value,
                              const QVariant& newValue);

    void redo() override;
    void undo() override;

private:
    Database& m_db;
    Value m_value;
    QVariant m_newValue;
    // The record as it was: it keeps bytes of its file that its setters would not give back
    // (a flag byte other than 0 or 1, a display text's stored length).
    std::optional<Ingredient> m_before;
};
