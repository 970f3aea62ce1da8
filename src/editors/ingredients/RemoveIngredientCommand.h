#pragma once

#include "RecordCommand.h"

class Database;

// Removes an ingredient with every ingredient below it. Recipe lines naming them stay as
// they are.
class RemoveIngredientCommand : public RecordCommand {
public:
    RemoveIngredientCommand(Database& db, const QString& name);

    void redo() override;

    // The names of the ingredient and of all below it; parents are matched without letter
    // case, as every key.
    static QStringList Subtree(const Database& db, const QString& name);

private:
    Database& m_db;
};
