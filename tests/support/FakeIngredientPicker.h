#pragma once

#include <QStringList>

#include "IngredientPicker.h"

// Answers the recipe editor's "Select Ingredient" from a script; an unscripted pick chooses
// nothing.
class FakeIngredientPicker : public IngredientPicker {
public:
    QString PickIngredient(QWidget* parent) override {
        parents.append(parent);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;  // consumed front first; an empty text is a cancel
    QList<QWidget*> parents;
};
