#pragma once

#include <QString>

class Database;

// A small database of our own for trying the editor out: a dozen glasses, a three-level
// ingredient tree, well-known cocktails and a few help topics on using the editor.
namespace SampleDatabase {

// Fills db's collections with the sample (glasses, ingredients, recipes, help topics).
void Fill(Database& db);

// Writes the four data files into folder (created when missing). On failure returns false
// and sets error.
bool Write(const QString& folder, QString* error = nullptr);

}  // namespace SampleDatabase
