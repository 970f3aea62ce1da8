/*
 * Runs the dialog once and returns either the ingredient whose recipes were asked for, with
 * showRecipes set, or the chosen ingredient.
 */
#include "DialogIngredientPicker.h"

#include "frmAddIngredient.h"

IngredientPicker::Choice DialogIngredientPicker::PickIngredient(QWidget* parent) {
    frmAddIngredient dialog(m_context, parent);
    dialog.Load();
    dialog.exec();
    if (!dialog.RecipesAskedFor().isEmpty()) return {dialog.RecipesAskedFor(), true};
    return {dialog.SelectedIngredient(), false};
}
