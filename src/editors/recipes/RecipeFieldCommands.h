/*
 * Describes five fields for the SetFieldCommand template: each struct gives the value type, an Id,
 * the text of the undo step, and how to read and write the field. Recipe fields derive from
 * RecipeField and line fields from LineField, and each alias names the command for one field.
 */
#pragma once

#include "SetFieldCommand.h"

// The fields of a recipe and of its lines that the recipe editor sets.

struct RecipeGlassField : RecipeField {
    using Value = QString;  // the glass's name
    // Each of the five fields has its own Id.
    static constexpr int Id = 0x5201;
    static QString Text() { return QStringLiteral("Set Glass"); }
    static Value Get(const Recipe& recipe) { return recipe.Glass; }
    static void Set(Recipe& recipe, const Value& value) { recipe.Glass = value; }
};
using SetRecipeGlassCommand = SetFieldCommand<RecipeGlassField>;

struct RecipeLevelField : RecipeField {
    using Value = quint8;  // 0 stands for "Level 1"
    static constexpr int Id = 0x5202;
    static QString Text() { return QStringLiteral("Set Level"); }
    // This is the index in the editor's level list, so 0 to 19 show as Level 1 to Level 20; any
    // other value shows as no selection.
    static Value Get(const Recipe& recipe) { return recipe.Level; }
    static void Set(Recipe& recipe, Value value) { recipe.Level = value; }
};
using SetRecipeLevelCommand = SetFieldCommand<RecipeLevelField>;

struct RecipeInstructionsField : RecipeField {
    using Value = QString;
    static constexpr int Id = 0x5203;
    static QString Text() { return QStringLiteral("Edit Instructions"); }
    static Value Get(const Recipe& recipe) { return recipe.Instructions; }
    static void Set(Recipe& recipe, const Value& value) { recipe.Instructions = value; }
};
using SetRecipeInstructionsCommand = SetFieldCommand<RecipeInstructionsField>;

struct LineAmountField : LineField {
    using Value = double;  // the amount code
    static constexpr int Id = 0x5204;
    static QString Text() { return QStringLiteral("Set Amount"); }
    // The editor rounds this half to even to choose the amount entry: 0 is "(NONE)" and 1 to 255
    // are the amount texts.
    static Value Get(const RecipeIngredient& line) { return line.Amount; }
    static void Set(RecipeIngredient& line, Value value) { line.Amount = value; }
};
using SetLineAmountCommand = SetFieldCommand<LineAmountField>;

struct LinePriorityField : LineField {
    using Value = quint8;  // 9 stands for "Garnish"
    static constexpr int Id = 0x5205;
    static QString Text() { return QStringLiteral("Set Priority"); }
    // Values 0 to 8 show as Priority 1 to 9; anything above 9 shows as no selection.
    static Value Get(const RecipeIngredient& line) { return line.Priority; }
    static void Set(RecipeIngredient& line, Value value) { line.Priority = value; }
};
using SetLinePriorityCommand = SetFieldCommand<LinePriorityField>;
