#pragma once

#include <QList>
#include <optional>
#include <utility>

#include "Ingredient.h"
#include "RecordCommand.h"

class Database;

// Gives an ingredient a new name and carries it into the recipe lines that name the old one
// exactly (letter case included). The record moves to the end of the collection's order.
class RenameIngredientCommand : public RecordCommand {
public:
    RenameIngredientCommand(Document& document, const QString& oldName, const QString& newName);

    void redo() override;
    void undo() override;

    const QString& NewName() const { return m_newName; }

private:
    void AnnounceRecipes() const;

    QString m_newName;
    // The record as it was: its name field as the file gave it, blanks and fill included.
    std::optional<Ingredient> m_before;
    int m_position = 0;  // 0 when there was nothing to rename
    // The recipe lines that took the new name: recipe key, line key.
    QList<std::pair<QString, QString>> m_lines;
};
