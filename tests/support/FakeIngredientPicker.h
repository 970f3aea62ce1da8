#pragma once

#include <QStringList>

#include "IngredientPicker.h"

// Answers the recipe editor's "Select Ingredient" from a script; an unscripted pick chooses
// nothing.
class FakeIngredientPicker : public IngredientPicker {
public:
    Choice PickIngredient(QWidget* parent) override {
        parents.append(parent);
        return {answers.isEmpty() ? QString() : answers.takeFirst(), showRecipes};
    }

    QStringList answers;       // consumed front first; an empty text is a cancel
    bool showRecipes = false;  // each answer asks for the recipes using it instead of a line
    QList<QWidget*> parents;
};
