#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Glass.h"
#include "HelpTopic.h"
#include "Ingredient.h"
#include "KeyedCollection.h"
#include "Recipe.h"

class QTextStream;

// cellarix-data import: the JSON files of an export back into data files. Every file is read
// and every value checked before the first data file is written; a value the file layout
// cannot hold is refused with the file, the record and the field named.
class DataImport {
public:
    // Exit status: 0 written; 1 an input was refused (nothing written); 2 a file could not be
    // read or written.
    static int Run(const QString& inDir, const QString& dataDir, const QString& recipesFile,
                   QTextStream& err);

    // Parsers of one JSON file each. fileName names the file in the errors; each error is one
    // line. The collection holds the records only when there were no errors.
    static void ParseGlasses(const QByteArray& json, const QString& fileName,
                             KeyedCollection<Glass>& into, QStringList& errors);
    static void ParseIngredients(const QByteArray& json, const QString& fileName,
                                 KeyedCollection<Ingredient>& into, QStringList& errors);
    static void ParseRecipes(const QByteArray& json, const QString& fileName,
                             KeyedCollection<Recipe>& into, QStringList& errors);
    static void ParseHelpTopics(const QByteArray& json, const QString& fileName,
                                KeyedCollection<HelpTopic>& into, QStringList& errors);

    // Reads a whole input file, refusing what is not a regular file or is larger than the
    // tool reads. False with problem set when it could not be read.
    static bool ReadInput(const QString& path, QByteArray& bytes, QString& problem);
};
