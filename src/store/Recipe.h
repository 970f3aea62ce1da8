#pragma once

#include <QString>

#include "Ingredient.h"
#include "KeyedCollection.h"
#include "RecipeIngredient.h"
#include "RecordLayout.h"

class DataReader;
class DataWriter;

// One drink: 110-byte fixed part, the instructions, then its ingredient lines.
class Recipe {
public:
    Recipe() = default;
    ~Recipe();
    Recipe(const Recipe&) = delete;
    Recipe& operator=(const Recipe&) = delete;

    quint8 Category = 0;
    QString Glass;
    QString Instructions;
    quint8 Level = 0;
    QString Name;
    KeyedCollection<RecipeIngredient> RecipeIngredients;

    static constexpr int FixedSize = RecipeLayout::FixedSize;

    // Lines come back ordered by priority (the exchange sort of the file format's readers).
    bool LoadFromFile(DataReader& file);
    bool SaveToFile(DataWriter& file) const;

    // Sum of the amount codes of lines whose ingredient is measured in ounces. A line whose
    // ingredient is not in the collection counts nothing.
    double TotalOunces(const KeyedCollection<Ingredient>& colIngredients) const;
};
