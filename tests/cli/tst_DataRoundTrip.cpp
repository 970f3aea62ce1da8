// The data tool's round trip: for any data folder, loading and saving it with the store and
// then exporting and importing that output gives the same bytes.
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include "CodePage.h"
#include "DataExport.h"
#include "DataImport.h"
#include "Database.h"
#include "FileBytes.h"
#include "SampleDatabase.h"

namespace {

const char* const kFiles[] = {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat", "Help.Dat"};

// Loads a data folder with the store and saves it into out, as the editor would (Help.Dat
// included, through the saver the tool uses).
void StoreLoadSave(const QString& data, const QString& out) {
    Database db;
    db.strDataPath = data + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
    db.LoadGlasses();
    db.LoadIngredients();
    db.LoadHelpTopics();
    db.LoadRecipes();
    QVERIFY(QDir().mkpath(out));
    db.strDataPath = out + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
    QVERIFY(db.SaveGlasses().ok);
    QVERIFY(db.SaveIngredients().ok);
    QVERIFY(db.SaveRecipes().ok);
    QVERIFY(db.SaveHelpTopics().ok);
}

// The round trip of one data folder; work is a scratch folder. Fails at the first file whose
// bytes differ.
void RoundTrip(const QString& data, const QString& work) {
    const QString saved = work + QStringLiteral("/saved");
    const QString json = work + QStringLiteral("/json");
    const QString imported = work + QStringLiteral("/imported");
    StoreLoadSave(data, saved);
    if (QTest::currentTestFailed()) return;
    QString messages;
    QTextStream err(&messages);
    QCOMPARE(DataExport::Run(saved, json, QString(), err), 0);
    QCOMPARE(DataImport::Run(json, imported, QString(), err), 0);
    QVERIFY2(messages.isEmpty(), qPrintable(messages));
    for (const char* file : kFiles) {
        const QByteArray before = ReadAll(saved + QLatin1Char('/') + QLatin1String(file));
        const QByteArray after = ReadAll(imported + QLatin1Char('/') + QLatin1String(file));
        QVERIFY2(before == after, file);
    }
    // The export writes recipes.json a piece at a time as it makes it; the file holds what the
    // document made whole in memory holds.
    KeyedCollection<Recipe> recipes;
    Database::ParseRecipes(ReadAll(saved + QStringLiteral("/Recipes.Dat")), recipes);
    QVERIFY(ReadAll(json + QStringLiteral("/recipes.json")) == DataExport::RecipesJson(recipes));
}

// A text of up to max characters made of any bytes of the code page, with a bias towards
// spaces, line breaks and code 0 at the ends, where trimming and padding happen.
QString AnyText(QRandomGenerator& random, int max) {
    const int length = random.bounded(max + 1);
    QString text;
    for (int i = 0; i < length; ++i) {
        const int pick = random.bounded(10);
        unsigned char byte = static_cast<unsigned char>(random.bounded(256));
        if (pick == 0) byte = ' ';
        if (pick == 1) byte = '\r';
        if (pick == 2) byte = '\n';
        if (pick == 3) byte = 0;
        if (pick >= 4 && pick <= 6) byte = static_cast<unsigned char>('a' + random.bounded(26));
        text += CodePage::DecodeChar(byte);
    }
    return text;
}

// A database of our own with every kind of value the files can hold: texts of all 256 byte
// values, flag bytes other than 0 and 1, untouched (code-0) ingredient fields, lines of any
// amount and priority, names that clash once trimmed or in another letter case.
void Generate(Database& db, int recipes) {
    QRandomGenerator random(17);
    for (int g = 0; g < recipes / 20; ++g) {
        auto glass = std::make_shared<Glass>();
        glass->Name = QStringLiteral("Glass %1 ").arg(g) + AnyText(random, 20);
        glass->Cursor = AnyText(random, 60);
        glass->OpacityMap = AnyText(random, 50);
        glass->Shadow = AnyText(random, 10);
        glass->Highlight = AnyText(random, 10);
        glass->Zoom = AnyText(random, 10);
        glass->Animation = AnyText(random, 10);
        glass->HelpTopic = AnyText(random, 10);
        glass->HotSpotID = static_cast<quint8>(random.bounded(256));
        glass->DisplayText = AnyText(random, 200);
        db.colGlasses.Add(glass, glass->Name);
    }
    QStringList ingredientNames;
    for (int i = 0; i < recipes / 10; ++i) {
        auto ingredient = std::make_shared<Ingredient>();
        const QString name = QStringLiteral("Ingredient %1").arg(i);
        // Leading spaces stay in the stored field of an ingredient.
        ingredient->SetName(random.bounded(5) == 0 ? QStringLiteral("  ") + name : name);
        if (i > 0 && random.bounded(3) > 0)
            ingredient->SetParentItem(ingredientNames[random.bounded(ingredientNames.size())]);
        for (int f = 2; f < Ingredient::StoredFieldCount; ++f) {
            if (random.bounded(2) == 0)
                ingredient->SetStoredField(f, AnyText(random, 50));  // else left as code 0
        }
        ingredient->SetOuncesByte(static_cast<quint8>(random.bounded(4)));
        ingredient->SetActionByte(static_cast<quint8>(random.bounded(4)));
        ingredient->SetColor(static_cast<qint32>(random.generate()));
        ingredient->SetOpacity(static_cast<quint8>(random.bounded(256)));
        ingredient->SetHotSpotID(static_cast<quint8>(random.bounded(256)));
        ingredient->SetDisplayText(AnyText(random, 100));
        if (db.colIngredients.Add(ingredient, ingredient->Name()))
            ingredientNames << ingredient->Name();
    }
    for (int r = 0; r < recipes; ++r) {
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = QStringLiteral("Recipe %1 ").arg(r) + AnyText(random, 30);
        recipe->Category = static_cast<quint8>(random.bounded(256));
        recipe->Glass = AnyText(random, 50);
        recipe->Level = static_cast<quint8>(random.bounded(256));
        recipe->Instructions = AnyText(random, 300);
        const int lines = random.bounded(12);
        for (int l = 0; l < lines; ++l) {
            auto line = std::make_shared<RecipeIngredient>();
            line->Name = random.bounded(10) == 0
                             ? AnyText(random, 50)
                             : ingredientNames[random.bounded(ingredientNames.size())];
            line->Amount = random.bounded(256);
            line->Priority = static_cast<quint8>(random.bounded(256));
            line->ThisKey = QStringLiteral("K%1").arg(l);
            recipe->RecipeIngredients.Add(line, line->ThisKey);
        }
        db.colRecipes.Add(recipe, recipe->Name);
    }
    for (int h = 0; h < 30; ++h) {
        auto topic = std::make_shared<HelpTopic>();
        topic->Name = QStringLiteral("Topic %1 ").arg(h) + AnyText(random, 30);
        topic->Data = AnyText(random, 2000);
        db.colHelpTopics.Add(topic, topic->Name);
    }
}

}  // namespace

class tst_DataRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void sampleDatabase() {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QString error;
        QVERIFY2(SampleDatabase::Write(data, &error), qPrintable(error));
        RoundTrip(data, dir.path());
    }

    void generatedDatabaseOf10kRecipes() {
        QTemporaryDir dir;
        Database db;
        Generate(db, 10000);
        QVERIFY(db.colRecipes.Count() > 9000);
        db.strDataPath = dir.path() + QStringLiteral("/data/");
        db.strRecipeDatabase = db.DefaultRecipesFile();
        QVERIFY(QDir().mkpath(db.strDataPath));
        QVERIFY(db.SaveGlasses().ok);
        QVERIFY(db.SaveIngredients().ok);
        QVERIFY(db.SaveRecipes().ok);
        QVERIFY(db.SaveHelpTopics().ok);
        RoundTrip(dir.path() + QStringLiteral("/data"), dir.path());
    }

    // Damaged and odd files: whatever the store keeps of them comes back byte for byte.
    void fuzzCorpus_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dataFile");
        const QDir corpus(QStringLiteral(CELLARIX_FUZZ_CORPUS));
        const std::pair<const char*, const char*> kinds[] = {{"glasses", "Glasses.Dat"},
                                                             {"ingredients", "Ingredients.Dat"},
                                                             {"recipes", "Recipes.Dat"},
                                                             {"helptopics", "Help.Dat"}};
        int count = 0;
        for (const auto& [folder, dataFile] : kinds) {
            QDirIterator it(corpus.filePath(QLatin1String(folder)), QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                QTest::newRow(
                    qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(folder), it.fileName())))
                    << path << QString::fromLatin1(dataFile);
                ++count;
            }
        }
        QVERIFY(count > 100);
    }

    void fuzzCorpus() {
        QFETCH(QString, file);
        QFETCH(QString, dataFile);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QFile::copy(file, data + QLatin1Char('/') + dataFile));
        RoundTrip(data, dir.path());
    }
};

QTEST_GUILESS_MAIN(tst_DataRoundTrip)
#include "tst_DataRoundTrip.moc"
