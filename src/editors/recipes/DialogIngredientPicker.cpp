#include "DialogIngredientPicker.h"

#include "frmAddIngredient.h"

QString DialogIngredientPicker::PickIngredient(QWidget* parent) {
    frmAddIngredient dialog(m_context, parent);
    dialog.Load();
    dialog.exec();
    return dialog.SelectedIngredient();
}
