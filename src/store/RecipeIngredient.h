#pragma once

#include <QString>

class DataReader;
class DataWriter;

// One ingredient line of a recipe: 50-byte ingredient name, amount code, priority.
class RecipeIngredient {
public:
    double Amount = 0;
    QString Name;
    quint8 Priority = 0;
    QString ThisKey;

    static constexpr int RecordSize = 52;

    bool LoadFromFile(DataReader& file);
    bool SaveToFile(DataWriter& file) const;
};
