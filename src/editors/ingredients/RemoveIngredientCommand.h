#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "RecordCommand.h"

class Database;
class Ingredient;

// Removes an ingredient with every ingredient below it. Recipe lines naming them stay as
// they are.
class RemoveIngredientCommand : public RecordCommand {
public:
    RemoveIngredientCommand(Document& document, const QString& name);

    void redo() override;
    void undo() override;

    // The names of the ingredients the last redo removed, each parent before its children.
    const QStringList& Removed() const { return m_names; }

    // The names of the ingredient and of all below it; parents are matched without letter
    // case, as every key.
    static QStringList Subtree(const Database& db, const QString& name);

private:
    // What the last redo removed, in the collection's order, with each one's position then.
    struct Removal {
        int position;
        std::shared_ptr<Ingredient> record;
    };
    std::vector<Removal> m_removed;
    QStringList m_names;
};
