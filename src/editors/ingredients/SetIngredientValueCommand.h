#pragma once

#include <QVariant>

#include "RecordCommand.h"

class Database;

// Sets one value of the property panel on an ingredient.
class SetIngredientValueCommand : public RecordCommand {
public:
    enum Value { HotSpotID, Color, Opacity, Ounces, Action, DisplayText };

    SetIngredientValueCommand(Database& db, const QString& name, Value value,
                              const QVariant& newValue);

    void redo() override;

private:
    Database& m_db;
    Value m_value;
    QVariant m_newValue;
};
