#pragma once

#include "RecordCommand.h"

class Database;

// Gives an ingredient a new name and carries it into the recipe lines that name the old one
// exactly (letter case included). The record moves to the end of the collection's order.
class RenameIngredientCommand : public RecordCommand {
public:
    RenameIngredientCommand(Database& db, const QString& oldName, const QString& newName);

    void redo() override;

private:
    Database& m_db;
    QString m_newName;
};
