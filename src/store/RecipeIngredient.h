#pragma once

#include <QString>

#include "RecordLayout.h"

class DataReader;
class DataWriter;

// One ingredient line of a recipe: 50-byte ingredient name, amount code, priority.
class RecipeIngredient {
public:
    double Amount = 0;
    QString Name;
    quint8 Priority = 0;
    QString ThisKey;

    static constexpr int RecordSize = LineLayout::Size;

    // A recipe files its lines under their own keys.
    static const QString& KeyOf(const RecipeIngredient& line) { return line.ThisKey; }

    // Reads the record; the recipe that reads its lines gives each its key.
    bool LoadFromFile(DataReader& file);
    bool SaveToFile(DataWriter& file) const;
};
