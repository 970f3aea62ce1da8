/*
 * Builds a constexpr table of Field entries for each record type, in the order of the record's
 * layout. Templates turn a member pointer or an Ingredient accessor into capture-free lambdas,
 * which a Field holds as plain function pointers; some entries then also set the check fields. The
 * macro at the end specializes FieldsOf and KeysOf for each type over these tables.
 */
#include "FieldTable.h"

#include <array>

#include "Glass.h"
#include "HelpTopic.h"
#include "Ingredient.h"
#include "Recipe.h"
#include "RecipeIngredient.h"
#include "modGeneralAmounts.h"

namespace {

// A field held as a member of the record.
template <class T, QString T::*member>
constexpr Field<T> TextField(std::string_view key,
                             typename Field<T>::Type type = Field<T>::Type::Text50) {
    // Capture-free lambdas convert to Field's function pointers, which keeps the whole entry
    // usable in a constant expression.
    return {key, type, [](const T& r) { return r.*member; },
            [](T& r, const QString& v) { r.*member = v; }};
}

// The byte is widened to qint64 for reading and narrowed by static_cast for writing, so a value
// above 255 wraps: 300 is stored as 44.
template <class T, quint8 T::*member>
constexpr Field<T> ByteField(std::string_view key) {
    return {key,
            Field<T>::Type::Byte,
            nullptr,
            nullptr,
            [](const T& r) { return qint64(r.*member); },
            [](T& r, qint64 v) { r.*member = static_cast<quint8>(v); }};
}

// One of an ingredient's 50-character fields, by its index among them.
template <int index>
constexpr Field<Ingredient> StoredField(std::string_view key) {
    return {key, Field<Ingredient>::Type::Stored50,
            [](const Ingredient& r) { return r.StoredField(index); },
            [](Ingredient& r, const QString& v) { r.SetStoredField(index, v); }};
}

// Copies the keys out in table order, so KeysOf<T>()[i] is the key of FieldsOf<T>()[i].
template <class T, size_t N>
std::array<std::string_view, N> Keys(const std::array<Field<T>, N>& fields) {
    std::array<std::string_view, N> keys;
    for (size_t i = 0; i < N; ++i) keys[i] = fields[i].key;
    return keys;
}

using G = Field<Glass>;
// Same order in which Glass::SaveToFile writes them: the eight texts, the hot spot byte, then the
// display text.
constexpr std::array<G, 10> kGlass = {
    TextField<Glass, &Glass::Name>("Name"),
    TextField<Glass, &Glass::Cursor>("Cursor"),
    TextField<Glass, &Glass::OpacityMap>("OpacityMap"),
    TextField<Glass, &Glass::Shadow>("Shadow"),
    TextField<Glass, &Glass::Highlight>("Highlight"),
    TextField<Glass, &Glass::Zoom>("Zoom"),
    TextField<Glass, &Glass::Animation>("Animation"),
    TextField<Glass, &Glass::HelpTopic>("HelpTopic"),
    ByteField<Glass, &Glass::HotSpotID>("HotSpotID"),
    TextField<Glass, &Glass::DisplayText>("DisplayText", G::Type::Text),
};

using I = Field<Ingredient>;
// Ingredient values go through its accessors, not its members; the ounces and action bytes are
// Flag fields.
constexpr std::array<I, 14> kIngredient = {
    StoredField<0>("Name"),
    I{"Ounces", I::Type::Flag, nullptr, nullptr,
      [](const Ingredient& r) { return qint64(r.OuncesByte()); },
      [](Ingredient& r, qint64 v) { r.SetOuncesByte(static_cast<quint8>(v)); }},
    I{"Action", I::Type::Flag, nullptr, nullptr,
      [](const Ingredient& r) { return qint64(r.ActionByte()); },
      [](Ingredient& r, qint64 v) { r.SetActionByte(static_cast<quint8>(v)); }},
    I{"Color", I::Type::Int32, nullptr, nullptr,
      [](const Ingredient& r) { return qint64(r.Color()); },
      [](Ingredient& r, qint64 v) { r.SetColor(static_cast<qint32>(v)); }},
    I{"Opacity", I::Type::Byte, nullptr, nullptr,
      [](const Ingredient& r) { return qint64(r.Opacity()); },
      [](Ingredient& r, qint64 v) { r.SetOpacity(static_cast<quint8>(v)); }},
    StoredField<1>("ParentItem"),
    StoredField<2>("Shadow"),
    StoredField<3>("Highlight"),
    StoredField<4>("Cursor"),
    StoredField<5>("Zoom"),
    StoredField<6>("Animation"),
    StoredField<7>("HelpTopic"),
    I{"HotSpotID", I::Type::Byte, nullptr, nullptr,
      [](const Ingredient& r) { return qint64(r.HotSpotID()); },
      [](Ingredient& r, qint64 v) { r.SetHotSpotID(static_cast<quint8>(v)); }},
    I{"DisplayText", I::Type::Text, [](const Ingredient& r) { return r.DisplayText(); },
      [](Ingredient& r, const QString& v) { r.SetDisplayText(v); }},
};

using R = Field<Recipe>;
// Starts from a plain text field and adds what check needs: the collection the value must name,
// and the message when it names none.
constexpr R GlassField() {
    R field = TextField<Recipe, &Recipe::Glass>("Glass");
    field.names = R::Names::Glass;
    field.namesNothing = "its glass %1 names no glass";
    field.emptyIsUnset = true;  // a recipe whose glass was not chosen yet
    return field;
}
// A level above 19 fails the check with the message below, so 25 gives "level 25 is outside 0 to
// 19 ...".
constexpr R LevelField() {
    R field = ByteField<Recipe, &Recipe::Level>("Level");
    field.highest = 19;  // "Level 20"
    field.tooHigh = "level %1 is outside 0 to %2 (\"Level 1\" to \"Level 20\")";
    return field;
}
// The last entry has no accessors: a recipe's lines are records of their own, described by the
// RecipeIngredient table.
constexpr std::array<R, 6> kRecipe = {
    TextField<Recipe, &Recipe::Name>("Name"),
    ByteField<Recipe, &Recipe::Category>("Category"),
    GlassField(),
    LevelField(),
    TextField<Recipe, &Recipe::Instructions>("Instructions", R::Type::Text),
    R{"RecipeIngredients", R::Type::Lines},
};

using L = Field<RecipeIngredient>;
// Unlike the recipe's glass, this leaves emptyIsUnset false.
constexpr L LineNameField() {
    L field = TextField<RecipeIngredient, &RecipeIngredient::Name>("Name");
    field.names = L::Names::Ingredient;
    field.namesNothing = "names no ingredient";
    return field;
}
constexpr L PriorityField() {
    L field = ByteField<RecipeIngredient, &RecipeIngredient::Priority>("Priority");
    field.highest = 9;  // "Garnish"
    field.tooHigh = "priority %1 is outside 0 to %2 (\"Priority 1\" to \"Garnish\")";
    return field;
}
// The amount setter stores the integer as a double, so a code read from a file is held exactly.
constexpr std::array<L, 3> kLine = {
    LineNameField(),
    // Loaded lines hold whole codes; a line of any other origin is written as its saver
    // would write it.
    L{"Amount", L::Type::Byte, nullptr, nullptr,
      [](const RecipeIngredient& r) { return RoundHalfEven(r.Amount); },
      [](RecipeIngredient& r, qint64 v) { r.Amount = static_cast<double>(v); }},
    PriorityField(),
};

using H = Field<HelpTopic>;
constexpr std::array<H, 2> kHelp = {
    TextField<HelpTopic, &HelpTopic::Name>("Name"),
    TextField<HelpTopic, &HelpTopic::Data>("Data", H::Type::Text),
};

}  // namespace

// Each span views a namespace-scope array, so it stays valid for the whole run; the keys array is
// a function-local static built on the first call.
#define CELLARIX_FIELDS(T, table)                   \
    template <>                                     \
    std::span<const Field<T>> FieldsOf<T>() {       \
        return table;                               \
    }                                               \
    template <>                                     \
    std::span<const std::string_view> KeysOf<T>() { \
        static const auto keys = Keys(table);       \
        return keys;                                \
    }

CELLARIX_FIELDS(Glass, kGlass)
CELLARIX_FIELDS(Ingredient, kIngredient)
CELLARIX_FIELDS(Recipe, kRecipe)
CELLARIX_FIELDS(RecipeIngredient, kLine)
CELLARIX_FIELDS(HelpTopic, kHelp)
