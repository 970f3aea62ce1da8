#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <deque>
#include <vector>

#include "DataChange.h"
#include "KeyedCollection.h"
#include "Recipe.h"

class Database;
class Document;

// Which recipes name a glass or an ingredient: for each glass name and each ingredient name
// (letter case ignored, as the collections' keys), the keys of the recipes served in that
// glass or holding a line of that ingredient. Answering from here instead of reading every
// recipe keeps where-used questions fast at 100,000 recipes.
//
// The document owns one and feeds it every notice before any window hears it, so a window
// asking while it reacts to a notice gets the data as they are after the change. It is built
// from the records when first asked, and again when asked after a reload.
class RecipeUses {
public:
    explicit RecipeUses(const Document& document) : m_document(document) {}
    RecipeUses(const RecipeUses&) = delete;
    RecipeUses& operator=(const RecipeUses&) = delete;

    // The keys of the recipes served in the glass (record Glass) or holding a line of the
    // ingredient (record Ingredient) of that name, ignoring letter case; in no set order.
    QStringList Recipes(DataChange::Record record, const QString& name);
    // How many recipes that is.
    qsizetype Count(DataChange::Record record, const QString& name);
    // The keys of the recipes whose glass, or one of whose lines, has a name containing text,
    // ignoring letter case. Empty text matches every name.
    QSet<QString> Matching(DataChange::Record record, const QString& text);

    // Keeps the index current with a change the document announces.
    void Follow(const DataChange& change);
    // The records were replaced without notices: the index is built again when next asked.
    void Reset();
    // Whether the index is built (it is built when first asked).
    bool Built() const { return m_built; }
    // Builds it now, when not built yet.
    void Build();

private:
    // A name as the index keys it: its letter case ignored, without making a folded copy.
    using Name = KeyedCollection<Recipe>::FoldedKey;
    // What one recipe was indexed under: the numbers of its names.
    struct Uses {
        QString key;  // empty: a free slot
        int glass = -1;
        QVarLengthArray<int, 10> ingredients;  // each once
    };
    // For each name's number, the slots of the recipes naming it.
    using Users = std::vector<std::vector<int>>;

    const Database* Data() const;
    Users* UsersOf(DataChange::Record record);
    // The number of a name, given to it when first met; -1 from Number for a name never met.
    int Intern(const QString& name);
    int Number(const QString& name) const;
    // The slot a recipe takes: its names' numbers, not yet among their users.
    int Take(const Recipe& recipe);
    void Enter(int slot);
    // Takes a recipe out of the index and puts it back as it is in memory now (not at all when
    // it is gone).
    void Reindex(const QString& recipeKey);
    void Drop(const QString& recipeKey);
    QStringList Keys(const std::vector<int>& held) const;

    const Document& m_document;
    bool m_built = false;
    // A deque: a slot taken after the build never moves the hundred thousand before it.
    std::deque<Uses> m_slots;
    std::vector<int> m_freeSlots;
    QHash<Name, int> m_slotOf;  // by the recipe's key, in any letter case as the collection
    QHash<Name, int> m_numbers;
    std::vector<QString> m_names;  // by number
    Users m_glassUsers;
    Users m_ingredientUsers;
};
