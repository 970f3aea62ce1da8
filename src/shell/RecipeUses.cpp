/*
 * Keeps a where-used index from glass and ingredient names to recipe slots. Intern gives each name
 * a number. Take gives each recipe a slot that holds its key and its names' numbers, and Enter
 * adds that slot to those numbers' user lists. Build fills the index from the database once. After
 * that, Follow drops and retakes single recipes as changes arrive, and Reset discards everything
 * so the next query rebuilds it.
 */
#include "RecipeUses.h"

#include <algorithm>

#include "Database.h"
#include "Document.h"

namespace {

using Collection = KeyedCollection<Recipe>;

// Removes one slot from a user list by moving the last entry into its place, so the lists keep no
// order; a slot that is not present is ignored.
void Forget(std::vector<int>& held, int slot) {
    const auto at = std::find(held.begin(), held.end(), slot);
    if (at == held.end()) return;
    *at = held.back();
    held.pop_back();
}

}  // namespace

const Database* RecipeUses::Data() const { return m_document.db; }

// Recipe records have no user list here, so queries about them get null and answer empty.
RecipeUses::Users* RecipeUses::UsersOf(DataChange::Record record) {
    switch (record) {
        case DataChange::Record::Glass:
            return &m_glassUsers;
        case DataChange::Record::Ingredient:
            return &m_ingredientUsers;
        case DataChange::Record::Recipe:
            break;
    }
    return nullptr;
}

int RecipeUses::Intern(const QString& name) {
    const Name key(name);
    if (const auto found = m_numbers.constFind(key); found != m_numbers.constEnd()) return *found;
    // Numbers are dense: a new name gets the current count, and both user lists grow by one so
    // that every number indexes them.
    const int number = static_cast<int>(m_names.size());
    m_numbers.insert(key, number);
    m_names.push_back(name);
    m_glassUsers.emplace_back();
    m_ingredientUsers.emplace_back();
    return number;
}

int RecipeUses::Number(const QString& name) const { return m_numbers.value(Name(name), -1); }

int RecipeUses::Take(const Recipe& recipe) {
    int slot;
    if (m_freeSlots.empty()) {
        slot = static_cast<int>(m_slots.size());
        m_slots.emplace_back();
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    Uses& uses = m_slots[static_cast<size_t>(slot)];
    uses.key = recipe.Name;
    uses.glass = recipe.Glass.isEmpty() ? -1 : Intern(recipe.Glass);
    uses.ingredients.clear();
    for (const auto& line : recipe.RecipeIngredients) {
        if (line->Name.isEmpty()) continue;
        // Two lines of one ingredient make one use of it.
        const int number = Intern(line->Name);
        if (!uses.ingredients.contains(number)) uses.ingredients.append(number);
    }
    // m_slotOf maps the key ignoring letter case; the slot joins no user list until Enter runs.
    m_slotOf.insert(Name(uses.key), slot);
    return slot;
}

void RecipeUses::Enter(int slot) {
    const Uses& uses = m_slots[static_cast<size_t>(slot)];
    if (uses.glass >= 0) m_glassUsers[static_cast<size_t>(uses.glass)].push_back(slot);
    for (const int number : uses.ingredients)
        m_ingredientUsers[static_cast<size_t>(number)].push_back(slot);
}

void RecipeUses::Build() {
    // Without a database nothing is built, and queries then answer empty because no name has a
    // number.
    if (m_built || !Data()) return;
    const Collection& recipes = Data()->colRecipes;
    m_slotOf.reserve(recipes.Count());
    for (const auto& recipe : recipes) Take(*recipe);
    // Each name's users in one allocation: a few thousand names share a million uses.
    std::vector<int> glasses(m_names.size()), ingredients(m_names.size());
    for (const Uses& uses : m_slots) {
        if (uses.glass >= 0) ++glasses[static_cast<size_t>(uses.glass)];
        for (const int number : uses.ingredients) ++ingredients[static_cast<size_t>(number)];
    }
    for (size_t i = 0; i < m_names.size(); ++i) {
        m_glassUsers[i].reserve(static_cast<size_t>(glasses[i]));
        m_ingredientUsers[i].reserve(static_cast<size_t>(ingredients[i]));
    }
    // Slots are entered in increasing order, so right after a build each user list is sorted by
    // slot.
    for (size_t slot = 0; slot < m_slots.size(); ++slot) Enter(static_cast<int>(slot));
    m_built = true;
}

void RecipeUses::Reset() {
    m_built = false;
    m_slots = {};
    m_freeSlots = {};
    m_slotOf = {};
    m_numbers = {};
    m_names = {};
    m_glassUsers = {};
    m_ingredientUsers = {};
}

void RecipeUses::Drop(const QString& recipeKey) {
    const auto found = m_slotOf.find(Name(recipeKey));
    if (found == m_slotOf.end()) return;
    const int slot = *found;
    m_slotOf.erase(found);
    Uses& uses = m_slots[static_cast<size_t>(slot)];
    // Names keep their numbers after their last user goes; only the slot is freed for reuse.
    if (uses.glass >= 0) Forget(m_glassUsers[static_cast<size_t>(uses.glass)], slot);
    for (const int number : uses.ingredients)
        Forget(m_ingredientUsers[static_cast<size_t>(number)], slot);
    uses = Uses();
    m_freeSlots.push_back(slot);
}

void RecipeUses::Reindex(const QString& recipeKey) {
    Drop(recipeKey);
    if (const std::shared_ptr<Recipe> recipe = Data()->colRecipes.Item(recipeKey))
        Enter(Take(*recipe));
}

void RecipeUses::Follow(const DataChange& change) {
    if (!m_built || !Data()) return;
    if (change.record == DataChange::Record::Recipe) {
        for (const QString& key : change.keys) Reindex(key);
        // On a rename the old key is reindexed as well, so its entry is dropped when no recipe of
        // that name remains.
        if (change.kind == DataChange::Kind::Renamed) Reindex(change.oldKey);
        return;
    }
    // A rename has already reached the recipes naming the old name when it is announced; their
    // own notice comes after it, too late for a window that asks about this one.
    if (change.kind != DataChange::Kind::Renamed) return;
    // For example, after the glass Flute is renamed, the recipes listed under Flute are reindexed
    // and land under the new name's number.
    const int number = Number(change.oldKey);
    if (number < 0) return;
    // The keys are copied first because Reindex changes the very user list being read.
    const QStringList users = Keys((*UsersOf(change.record))[static_cast<size_t>(number)]);
    for (const QString& key : users) Reindex(key);
}

QStringList RecipeUses::Keys(const std::vector<int>& held) const {
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(held.size()));
    for (const int slot : held) keys << m_slots[static_cast<size_t>(slot)].key;
    return keys;
}

QStringList RecipeUses::Recipes(DataChange::Record record, const QString& name) {
    // Build runs first, so the first query pays for indexing every recipe.
    Build();
    const Users* users = UsersOf(record);
    const int number = users ? Number(name) : -1;
    return number < 0 ? QStringList() : Keys((*users)[static_cast<size_t>(number)]);
}

qsizetype RecipeUses::Count(DataChange::Record record, const QString& name) {
    Build();
    const Users* users = UsersOf(record);
    const int number = users ? Number(name) : -1;
    return number < 0 ? 0 : static_cast<qsizetype>((*users)[static_cast<size_t>(number)].size());
}

QSet<QString> RecipeUses::Matching(DataChange::Record record, const QString& text) {
    Build();
    QSet<QString> keys;
    const Users* users = UsersOf(record);
    if (!users) return keys;
    for (size_t number = 0; number < m_names.size(); ++number) {
        const std::vector<int>& held = (*users)[number];
        // Each name is tested once, not each recipe, and names left with no users are skipped.
        if (held.empty() || !m_names[number].contains(text, Qt::CaseInsensitive)) continue;
        for (const int slot : held) keys.insert(m_slots[static_cast<size_t>(slot)].key);
    }
    return keys;
}
