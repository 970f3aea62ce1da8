#pragma once

#include "IngredientPicker.h"

struct AppContext;

// Runs frmAddIngredient modally. The dialog is made afresh for every pick, so its tree always
// shows the ingredients as they are at that moment.
class DialogIngredientPicker : public IngredientPicker {
public:
    explicit DialogIngredientPicker(AppContext& context) : m_context(context) {}
    Choice PickIngredient(QWidget* parent) override;

private:
    AppContext& m_context;
};
