/*
 * Fills a Database with pseudo-random glasses, ingredients and recipes, and can save them as data
 * files. One seeded Mersenne Twister inside a local Generator produces every word, name, number
 * and instruction text. Generate draws from it in a fixed order: glasses, then ingredients, then
 * recipes. Recipes pick from the names collected earlier, so that order is required. WriteFiles
 * points a Database at a folder, runs Generate and the store's three savers, then writes the help
 * file itself.
 */
#include "BenchDatabase.h"

#include <QDir>
#include <QSaveFile>
#include <random>

#include "CodePage.h"
#include "DataWriter.h"
#include "Database.h"
#include "FixedText.h"
#include "NewUniqueKey.h"

namespace {

// Word pool for names and display texts; Word draws uniformly from it.
const char* const kWords[] = {
    "Amber", "Bitter", "Blue",   "Cherry", "Citrus", "Dark",  "Dry",    "Golden", "Green",
    "Honey", "Iced",   "Lemon",  "Mango",  "Mint",   "Old",   "Orange", "Pale",   "Peach",
    "Red",   "Royal",  "Silver", "Smoky",  "Spiced", "Sweet", "Velvet", "White",  "Wild",
};

// Sentence pool that Instructions joins into a recipe's text.
const char* const kSentences[] = {
    "Shake with ice.",
    "Strain into a chilled glass.",
    "Stir gently.",
    "Garnish with a twist of lemon.",
    "Top up with soda.",
    "Muddle the mint first.",
    "Serve at once.",
    "Build over crushed ice.",
    "Float the cream on top with the back of a spoon.",
    "Rim the glass with sugar.",
};

// Every draw advances the one engine, so reordering any call in Generate changes every value drawn
// after it.
class Generator {
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    // Returns 0 to n-1 inclusive. n must be at least 1, otherwise the distribution's range would
    // run from 0 to -1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    // std::size yields a size_t, which is narrowed to Below's int parameter.
    QString Word() { return QString::fromLatin1(kWords[Below(std::size(kWords))]); }

    // A unique name of at most 50 characters: a word or two and the running number.
    QString Name(const char* kind, int number) {
        // The first arg fills %1 to %3 and the second fills %4, so Name("Glass", 7) can give
        // "Amber Mint Glass 7". The two words may repeat; only the number keeps names apart.
        return QStringLiteral("%1 %2 %3 %4").arg(Word(), Word(), QLatin1String(kind)).arg(number);
    }

    QString Instructions() {
        QString text;
        // Between two and five sentences. Before each one after the first comes a CRLF one time in
        // three, otherwise a space.
        const int sentences = Between(2, 5);
        for (int i = 0; i < sentences; ++i) {
            if (i) text += (Below(3) == 0) ? QStringLiteral("\r\n") : QStringLiteral(" ");
            text += QLatin1String(kSentences[Below(std::size(kSentences))]);
        }
        return text;
    }

private:
    std::mt19937 m_random;
};

}  // namespace

namespace BenchDatabase {

// The collections are cleared first, so records from an earlier call cannot mix with the new ones.
void Generate(Database& db, const Size& size, quint32 seed) {
    Generator gen(seed);
    db.colGlasses.Clear();
    db.colIngredients.Clear();
    db.colRecipes.Clear();

    QStringList glassNames;
    for (int i = 1; i <= size.glasses; ++i) {
        auto glass = std::make_shared<Glass>();
        glass->Name = gen.Name("Glass", i);
        glass->Cursor = QStringLiteral("cur_glass_%1").arg(i);
        glass->Shadow = QStringLiteral("shadow_%1").arg(i);
        // HotSpotID spans the whole quint8 range, 0 to 255.
        glass->HotSpotID = static_cast<quint8>(gen.Below(256));
        glass->DisplayText = gen.Word() + QStringLiteral(" glass");
        // glassNames keeps insertion order so recipes can pick a glass by index.
        glassNames << glass->Name;
        db.colGlasses.Add(glass, glass->Name);
    }

    // The tree grows level by level: about 1% of the ingredients at the top, each later one
    // under an earlier one of at most four levels, so parents always come first.
    QStringList ingredientNames;
    // Parallel to ingredientNames: depth[k] is the level of the k-th ingredient, 0 for top-level.
    QList<int> depth;
    // With 10000 ingredients the first 100 are top-level. With 50 the division gives 0 and qMax
    // raises it to 1, so the first ingredient is always top-level.
    const int topLevel = qMax(1, size.ingredients / 100);
    for (int i = 1; i <= size.ingredients; ++i) {
        auto ingredient = std::make_shared<Ingredient>();
        ingredient->SetName(gen.Name("Ingredient", i));
        int level = 0;
        if (i > topLevel) {
            // The parent is drawn only from ingredients already made. There is at least one
            // because i > topLevel ≥ 1. Parents at depth 4 are redrawn, keeping levels within 0 to
            // 4.
            int parent = gen.Below(static_cast<int>(ingredientNames.size()));
            while (depth[parent] >= 4) parent = gen.Below(static_cast<int>(ingredientNames.size()));
            ingredient->SetParentItem(ingredientNames[parent]);
            level = depth[parent] + 1;
        } else {
            ingredient->SetParentItem(QString());
        }
        // Ounces is set two times in three; Action one time in ten.
        ingredient->SetOunces(gen.Below(3) != 0);
        ingredient->SetAction(gen.Below(10) == 0);
        // Color is any 24-bit value, 0 to 0xFFFFFF; opacity runs from 0 to 100.
        ingredient->SetColor(gen.Below(0x1000000));
        ingredient->SetOpacity(static_cast<quint8>(gen.Below(101)));
        ingredient->SetDisplayText(gen.Word() + QStringLiteral(" ") + gen.Word());
        ingredientNames << ingredient->Name();
        depth << level;
        db.colIngredients.Add(ingredient, ingredient->Name());
    }

    for (int i = 1; i <= size.recipes; ++i) {
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = gen.Name("Recipe", i);
        // With no glasses generated, recipes get an empty glass name.
        recipe->Glass = glassNames.isEmpty()
                            ? QString()
                            : glassNames[gen.Below(static_cast<int>(glassNames.size()))];
        recipe->Level = static_cast<quint8>(gen.Below(20));
        recipe->Instructions = gen.Instructions();
        // Two to ten lines, or none when there are no ingredients. The same ingredient can be
        // drawn for several lines of one recipe.
        const int lines = gen.Between(2, 10);
        for (int l = 0; l < lines && !ingredientNames.isEmpty(); ++l) {
            auto line = std::make_shared<RecipeIngredient>();
            line->Name = ingredientNames[gen.Below(static_cast<int>(ingredientNames.size()))];
            // Amount runs from 1 to 255; priority from 0 to 9.
            line->Amount = gen.Between(1, 255);
            line->Priority = static_cast<quint8>(gen.Below(10));
            // The line's collection key comes from NewUniqueKey, not from the ingredient name.
            line->ThisKey = NewUniqueKey();
            recipe->RecipeIngredients.Add(line, line->ThisKey);
        }
        db.colRecipes.Add(recipe, recipe->Name);
    }
}

QString WriteFiles(const QString& folder, const Size& size, quint32 seed) {
    QDir().mkpath(folder);
    Database db;
    // The absolute data path gets a trailing slash and is set before DefaultRecipesFile and the
    // savers are called.
    db.strDataPath = QDir(folder).absolutePath() + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
    Generate(db, size, seed);
    db.SaveGlasses();
    db.SaveIngredients();
    db.SaveRecipes();

    // Help.Dat has no saver in the store: it is written here record by record.
    QSaveFile help(db.HelpFile());
    // If the help file cannot be opened it is skipped, and the recipe path is still returned.
    if (help.open(QIODevice::WriteOnly)) {
        DataWriter writer(&help);
        const int topics = 20;
        // Layout: topic count, then for each topic a fixed-width name, the text's byte length and
        // the encoded bytes.
        writer.WriteInt32(topics);
        for (int i = 1; i <= topics; ++i) {
            char name[FixedText::Width];
            FixedText::Put(QStringLiteral("Help Topic %1").arg(i), name);
            const QByteArray data = CodePage::Encode(QStringLiteral("Text of topic %1.").arg(i));
            writer.Write(name, FixedText::Width);
            writer.WriteInt32(static_cast<qint32>(data.size()));
            writer.Write(data);
        }
        // QSaveFile replaces the target only on commit. When a write or the flush fails, commit is
        // not called and the partial output is discarded.
        if (writer.Ok() && help.flush()) help.commit();
    }
    // Returns the path of the recipe file that was saved.
    return db.strRecipeDatabase;
}

}  // namespace BenchDatabase
