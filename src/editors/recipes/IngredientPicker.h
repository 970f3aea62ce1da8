#pragma once

#include <QString>

class QWidget;

// How the recipe editor asks the user for the ingredient of a new line. The real one runs the
// "Select Ingredient" dialog modally; tests answer from a script.
class IngredientPicker {
public:
    // What the user chose: an ingredient for the new line, nothing (an empty name), or, with
    // showRecipes, no line but the recipes that use the named ingredient.
    struct Choice {
        QString ingredient;
        bool showRecipes = false;
    };

    virtual ~IngredientPicker() = default;
    virtual Choice PickIngredient(QWidget* parent) = 0;
};
