#pragma once

#include <QByteArray>
#include <QString>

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
    static QByteArray HelpJson(const KeyedCollection<HelpTopic>& topics);
};
