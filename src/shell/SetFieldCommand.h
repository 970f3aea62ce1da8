#pragma once

#include <type_traits>

#include "Database.h"
#include "RecordCommand.h"

// Sets one field of one record: a template over a field description, so that a new field
// is a few lines (see GlassFieldCommands.h). A Field gives
//   Record, Value, Text() (the step's name), Id (unique among the fields, for merging),
//   Get(const Record&), Set(Record&, Value), and through its record's base (GlassField,
//   IngredientField, RecipeField, LineField): Kind, Changes, Find(db, key, lineKey), Line,
//   WholeRecord.
// The steps of one visit to a control (a number the window changes whenever the control is
// entered anew or shows another record; 0 never merges) merge into one: typing in a box and
// arrowing through a list leave one step per visit, and none when the value ends as it began.
template <typename Field>
class SetFieldCommand : public RecordCommand {
public:
    using Record = typename Field::Record;
    using Value = typename Field::Value;

    SetFieldCommand(Document& document, const QString& key, Value value,
                    int visit = 0) requires(!Field::Line)
        : RecordCommand(document, Field::Text(), key, Field::Changes),
          m_value(std::move(value)),
          m_visit(visit) {}
    SetFieldCommand(Document& document, const QString& recipe, const QString& lineKey, Value value,
                    int visit = 0) requires(Field::Line)
        : RecordCommand(document, Field::Text(), recipe, Field::Changes),
          m_lineKey(lineKey),
          m_value(std::move(value)),
          m_visit(visit) {}

    const QString& LineKey() const { return m_lineKey; }

    void redo() override {
        Record* record = Field::Find(Data(), Key(), m_lineKey);
        if (!record) return;
        if constexpr (Field::WholeRecord)
            m_before = *record;
        else
            m_before = Field::Get(*record);
        Field::Set(*record, m_value);
        Notify();
    }
    void undo() override {
        Record* record = Field::Find(Data(), Key(), m_lineKey);
        if (!record) return;
        if constexpr (Field::WholeRecord)
            *record = m_before;
        else
            Field::Set(*record, m_before);
        Notify();
    }
    int id() const override { return m_visit == 0 ? -1 : Field::Id; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const SetFieldCommand*>(other);
        if (next->Key() != Key() || next->m_lineKey != m_lineKey || next->m_visit != m_visit)
            return false;
        m_value = next->m_value;
        setObsolete(Old() == m_value);
        return true;
    }

private:
    Value Old() const {
        if constexpr (Field::WholeRecord)
            return Field::Get(m_before);
        else
            return m_before;
    }
    void Notify() const {
        if constexpr (Field::Line)
            Announce(DataChange::Kind::LineChanged, Field::Kind, {Key()}, {}, m_lineKey);
        else
            Announce(DataChange::Kind::Changed, Field::Kind, {Key()});
    }

    QString m_lineKey;
    Value m_value;
    int m_visit;
    // The field as it was; the whole record where its setters would not give back every byte.
    std::conditional_t<Field::WholeRecord, Record, Value> m_before{};
};

// Where each kind of record is found, and what its fields share.
struct GlassField {
    using Record = Glass;
    static constexpr auto Kind = DataChange::Record::Glass;
    static constexpr auto Changes = RecordCommand::File::Glasses;
    static constexpr bool Line = false;
    static constexpr bool WholeRecord = false;
    static Glass* Find(Database& db, const QString& key, const QString&) {
        return db.colGlasses.Item(key).get();
    }
};

struct IngredientField {
    using Record = Ingredient;
    static constexpr auto Kind = DataChange::Record::Ingredient;
    static constexpr auto Changes = RecordCommand::File::Ingredients;
    static constexpr bool Line = false;
    // A flag byte other than 0 or 1 and a display text's stored length come back on undo.
    static constexpr bool WholeRecord = true;
    static Ingredient* Find(Database& db, const QString& key, const QString&) {
        return db.colIngredients.Item(key).get();
    }
};

struct RecipeField {
    using Record = Recipe;
    static constexpr auto Kind = DataChange::Record::Recipe;
    static constexpr auto Changes = RecordCommand::File::Recipes;
    static constexpr bool Line = false;
    static constexpr bool WholeRecord = false;
    static Recipe* Find(Database& db, const QString& key, const QString&) {
        return db.colRecipes.Item(key).get();
    }
};

struct LineField {
    using Record = RecipeIngredient;
    static constexpr auto Kind = DataChange::Record::Recipe;
    static constexpr auto Changes = RecordCommand::File::Recipes;
    static constexpr bool Line = true;
    static constexpr bool WholeRecord = false;
    static RecipeIngredient* Find(Database& db, const QString& recipe, const QString& line) {
        const auto found = db.colRecipes.Item(recipe);
        return found ? found->RecipeIngredients.Item(line).get() : nullptr;
    }
};
