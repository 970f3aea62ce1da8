/*
 * Describes each ingredient field the property panel sets as a small traits struct: its value
 * type, an Id, the text of the step, and a getter and setter on Ingredient. Each struct is then
 * handed to the SetFieldCommand template, and the alias names the resulting command, so one
 * template serves every field. The six Ids, 0x4901 to 0x4906, are distinct, one per field.
 */
#pragma once

#include "SetFieldCommand.h"

// The fields of an ingredient that the property panel sets.

struct IngredientHotSpotIDField : IngredientField {
    using Value = quint8;
    // A quint8 covers the panel's whole hotspot list: indexes 0 to 254 are those numbers, and
    // index 255, the "(Unassigned)" entry, is stored as 255.
    static constexpr int Id = 0x4901;
    static QString Text() { return QStringLiteral("Set Hotspot ID"); }
    static Value Get(const Ingredient& ingredient) { return ingredient.HotSpotID(); }
    static void Set(Ingredient& ingredient, Value value) { ingredient.SetHotSpotID(value); }
};
using SetIngredientHotSpotIDCommand = SetFieldCommand<IngredientHotSpotIDField>;

// Colour holds red in the lowest byte, then green, then blue, as the panel's FromQColor builds it;
// for example 33023 is red 255, green 128, blue 0.
struct IngredientColorField : IngredientField {
    using Value = qint32;
    static constexpr int Id = 0x4902;
    static QString Text() { return QStringLiteral("Set Color"); }
    static Value Get(const Ingredient& ingredient) { return ingredient.Color(); }
    static void Set(Ingredient& ingredient, Value value) { ingredient.SetColor(value); }
};
using SetIngredientColorCommand = SetFieldCommand<IngredientColorField>;

// The panel offers 0 to 100 percent, but the quint8 can hold up to 255, as read from a file.
struct IngredientOpacityField : IngredientField {
    using Value = quint8;
    static constexpr int Id = 0x4903;
    static QString Text() { return QStringLiteral("Set Opacity"); }
    static Value Get(const Ingredient& ingredient) { return ingredient.Opacity(); }
    static void Set(Ingredient& ingredient, Value value) { ingredient.SetOpacity(value); }
};
using SetIngredientOpacityCommand = SetFieldCommand<IngredientOpacityField>;

// The panel's Ounces check box sets this; a new ingredient starts with it true.
struct IngredientOuncesField : IngredientField {
    using Value = bool;
    static constexpr int Id = 0x4904;
    static QString Text() { return QStringLiteral("Set Ounces"); }
    static Value Get(const Ingredient& ingredient) { return ingredient.Ounces(); }
    static void Set(Ingredient& ingredient, Value value) { ingredient.SetOunces(value); }
};
using SetIngredientOuncesCommand = SetFieldCommand<IngredientOuncesField>;

// The panel's Action check box sets this; a new ingredient starts with it false.
struct IngredientActionField : IngredientField {
    using Value = bool;
    static constexpr int Id = 0x4905;
    static QString Text() { return QStringLiteral("Set Action"); }
    static Value Get(const Ingredient& ingredient) { return ingredient.Action(); }
    static void Set(Ingredient& ingredient, Value value) { ingredient.SetAction(value); }
};
using SetIngredientActionCommand = SetFieldCommand<IngredientActionField>;

struct IngredientDisplayTextField : IngredientField {
    using Value = QString;
    static constexpr int Id = 0x4906;
    static QString Text() { return QStringLiteral("Set Display Text"); }
    static Value Get(const Ingredient& ingredient) { return ingredient.DisplayText(); }
    // Unlike the other fields, Set takes its QString value by const reference.
    static void Set(Ingredient& ingredient, const Value& value) {
        ingredient.SetDisplayText(value);
    }
};
using SetIngredientDisplayTextCommand = SetFieldCommand<IngredientDisplayTextField>;
