#pragma once

#include <QString>

class QWidget;

// How the recipe editor asks the user for the ingredient of a new line. The real one runs the
// "Select Ingredient" dialog modally; tests answer from a script.
class IngredientPicker {
public:
    virtual ~IngredientPicker() = default;
    // The chosen ingredient's name, or an empty text when the user chose none.
    virtual QString PickIngredient(QWidget* parent) = 0;
};
