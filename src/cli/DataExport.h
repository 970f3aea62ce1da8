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

// cellarix-data export: every data file of a folder as one JSON file, the records in the order
// the store holds them, their fields in record order, every byte the store keeps.
class DataExport {
public:
    // Exit status: 0 done; 1 done, but a data file was damaged (what could be read was
    // exported, the problems were listed); 2 a file could not be read or written.
    static int Run(const QString& dataDir, const QString& outDir, const QString& recipesFile,
                   QTextStream& err);

    static QByteArray GlassesJson(const KeyedCollection<Glass>& glasses);
    static QByteArray IngredientsJson(const KeyedCollection<Ingredient>& ingredients);
    static QByteArray RecipesJson(const KeyedCollection<Recipe>& recipes);
    // storedNames: each topic's name as the file holds it, leading spaces kept (the store
    // trims them, and the game's own Help.Dat must come back byte for byte); a topic without
    // one is written under its name in the store.
    static QByteArray HelpJson(const KeyedCollection<HelpTopic>& topics,
                               const QStringList& storedNames = {});

    // The names of a help file's topics as stored, leading spaces kept, in file order, for the
    // topics the store reads under that name trimmed; a null text for any other.
    static QStringList StoredHelpNames(const QByteArray& bytes,
                                       const KeyedCollection<HelpTopic>& topics);
};
