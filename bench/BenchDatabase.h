#pragma once

#include <QString>

class Database;

// Generates large databases for the benchmarks: recipes with 2 to 10 lines each and a few
// sentences of instructions, an ingredient tree of several levels, and glasses. The same
// seed gives the same database.
namespace BenchDatabase {

struct Size {
    int recipes = 100000;
    int ingredients = 10000;
    int glasses = 1000;
};

// Fills db's collections (replacing what they held).
void Generate(Database& db, const Size& size, quint32 seed = 1);

// Generates and writes "Glasses.Dat", "Ingredients.Dat", "Recipes.Dat" and "Help.Dat"
// into folder (created when missing) through the store's savers. Returns the recipe file's
// path.
QString WriteFiles(const QString& folder, const Size& size, quint32 seed = 1);

}  // namespace BenchDatabase
