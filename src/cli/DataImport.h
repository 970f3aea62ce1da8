#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "FileSwap.h"
#include "Glass.h"
#include "HelpTopic.h"
#include "Ingredient.h"
#include "KeyedCollection.h"
#include "ProblemList.h"
#include "Recipe.h"

class QTextStream;

// cellarix-data import: the JSON files of an export back into data files. Every file is read
// and every value checked before the first data file is written; a value the file layout
// cannot hold is refused with the file, the record and the field named.
class DataImport {
public:
    // Exit status: 0 written; 1 an input was refused (nothing written); 2 a file could not be
    // read or written (nothing written, unless an original could not be put back: it says
    // where that one is). Every data file is replaced, or none. fault: for tests, as FileSwap
    // takes it.
    static int Run(const QString& inDir, const QString& dataDir, const QString& recipesFile,
                   QTextStream& err, const FileSwap::Fault& fault = {});

    // Parsers of one JSON file each. fileName names the file in the errors; each error is one
    // line, and only the first are put into words. The collection holds the records only when there
    // were no errors.
    static void ParseGlasses(const QByteArray& json, const QString& fileName,
                             KeyedCollection<Glass>& into, ProblemList& errors);
    static void ParseIngredients(const QByteArray& json, const QString& fileName,
                                 KeyedCollection<Ingredient>& into, ProblemList& errors);
    static void ParseRecipes(const QByteArray& json, const QString& fileName,
                             KeyedCollection<Recipe>& into, ProblemList& errors);
    static void ParseHelpTopics(const QByteArray& json, const QString& fileName,
                                KeyedCollection<HelpTopic>& into, ProblemList& errors);

    // Reads a whole input file, refusing what is not a regular file or is larger than the
    // tool reads. False with problem set when it could not be read.
    static bool ReadInput(const QString& path, QByteArray& bytes, QString& problem);
};
