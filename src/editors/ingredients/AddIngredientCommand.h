#pragma once

#include "RecordCommand.h"

class Database;

// Adds the placeholder ingredient under a parent (none: at the top level); nothing when an
// ingredient of that name is still there.
class AddIngredientCommand : public RecordCommand {
public:
    static inline const QString NewName = QStringLiteral("New Ingredient (change this)");

    AddIngredientCommand(Document& document, const QString& parentName);

    void redo() override;
    void undo() override;

private:
    QString m_parentName;
    bool m_added = false;  // false when an ingredient of the name was there already
};
