/*
 * Qt test suite for Database: setting up the data folder, loading and saving the glasses,
 * ingredients, recipe and help files, and refusing to let the recipe database overwrite another
 * data file. Before each test, init() gives a fresh temporary folder and Database, with the recipe
 * database pointed at the default recipes file. Test files are assembled with ByteBuilder, wrapped
 * by File() with a record count, and written with WriteAll. After loading and saving, ReadAll
 * reads them back so the bytes can be compared exactly.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

#include "ByteBuilder.h"
#include "Database.h"
#include "FileBytes.h"

namespace {

// Puts the record count, written by Int32, ahead of the raw record bytes. The count is not checked
// against the records, so callers must keep the two in step.
QByteArray File(int count, const QByteArray& records) {
    return ByteBuilder().Int32(count).Raw(records);
}

// An empty parent marks a top-level ingredient. saveIngredientsTwoPassOrder relies on this when it
// mixes children and parents.
std::shared_ptr<Ingredient> MakeIngredient(const QString& name, const QString& parent) {
    auto ingredient = std::make_shared<Ingredient>();
    ingredient->SetName(name);
    ingredient->SetParentItem(parent);
    return ingredient;
}

}  // namespace

class tst_Database : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init before every test function, so no test sees files or collections left by
    // another.
    void init();

    void initDataPath_data();
    void initDataPath();
    void pathExists();
    void missingFilesAreCreatedEmpty();
    void emptyCollectionSavesFourBytes();
    void roundTripKeepsEveryFileByteForByte();
    void largeRecipeFileRoundTrips();
    void saveIngredientsTwoPassOrder();
    void recipeDatabaseCanBeAnotherFile();
    void recipeDatabaseNeverAnotherDataFile_data();
    void recipeDatabaseNeverAnotherDataFile();
    void readOnlyFileIsReplaced();
    void yieldEveryTenRecords();
    void clearCollectionsLeavesHelpTopics();

private:
    // Replacing the pointer in init destroys the previous QTemporaryDir, which removes that folder
    // and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

// InitDataPath creates Data/ inside the temporary folder. Several tests read and write
// strRecipeDatabase directly, so it is pointed at the default recipes file first.
void tst_Database::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<Database>();
    QVERIFY(m_db->InitDataPath(m_dir->path()));
    m_db->strRecipeDatabase = m_db->DefaultRecipesFile();
}

// The program folder is the temporary folder plus the program column. InitDataPath receives the
// temporary folder plus the given column.
void tst_Database::initDataPath_data() {
    QTest::addColumn<QString>("program");  // the program's folder, inside a temporary one
    QTest::addColumn<QString>("given");    // as InitDataPath is given it
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("plain, created") << ""
                                    << "" << false;
    // Given ends in "/", yet the expected data path still has a single separator before Data/.
    QTest::newRow("trailing separator") << ""
                                        << "/" << false;
    QTest::newRow("already there") << ""
                                   << "" << true;
    // On Unix a backslash is an ordinary character, so "app\" is a folder name and Data/ must be
    // made inside it.
    QTest::newRow("backslash ending the folder's name") << "/app\\"
                                                        << "/app\\" << false;
}

// InitDataPath must succeed both when it creates Data/ and when Data/ already exists. In both
// cases strDataPath ends with a separator and the file names are appended straight onto it.
void tst_Database::initDataPath() {
    QFETCH(QString, program);
    QFETCH(QString, given);
    QFETCH(bool, folderExists);
    QTemporaryDir dir;
    const QString folder = dir.path() + program;
    QVERIFY(QDir().mkpath(folder));
    if (folderExists) QVERIFY(QDir(folder).mkdir("Data"));
    Database db;
    QVERIFY(db.InitDataPath(dir.path() + given));
    QCOMPARE(db.strDataPath, folder + "/Data/");
    QVERIFY(QFileInfo(db.strDataPath).isDir());
    QCOMPARE(db.GlassesFile(), folder + "/Data/Glasses.Dat");

    // A separate Database covers the failure case. Here the parent of Data/ is itself missing, so
    // InitDataPath must fail rather than create both levels.
    Database nowhere;
    QVERIFY(!nowhere.InitDataPath(dir.path() + "/missing/deeper"));  // one level only
}

// PathExists answers for files and for folders, with or without a trailing separator. It answers
// false for a missing name and for an empty string.
void tst_Database::pathExists() {
    QVERIFY(WriteAll(m_db->strDataPath + "f", "x"));
    QVERIFY(Database::PathExists(m_db->strDataPath + "f"));
    QVERIFY(Database::PathExists(m_dir->path() + "/Data"));
    QVERIFY(Database::PathExists(m_dir->path() + "/Data/"));
    QVERIFY(!Database::PathExists(m_db->strDataPath + "g"));
    QVERIFY(!Database::PathExists(QString()));
}

// None of the four files exist yet. Each loader must create its file at zero bytes and report no
// problems. The array is filled in the listed order, so reports[0] is the glasses report.
void tst_Database::missingFilesAreCreatedEmpty() {
    const LoadReport reports[] = {m_db->LoadGlasses(), m_db->LoadIngredients(),
                                  m_db->LoadHelpTopics(), m_db->LoadRecipes()};
    for (const LoadReport& report : reports) {
        QVERIFY2(!report.HasProblems(), qPrintable(report.problems.Texts().join('\n')));
        QVERIFY(QFileInfo(report.fileName).exists());
        QCOMPARE(QFileInfo(report.fileName).size(), 0);
    }
    QCOMPARE(reports[0].fileName, m_db->GlassesFile());
    QVERIFY(m_db->colGlasses.IsEmpty());
    QVERIFY(m_db->colRecipes.IsEmpty());
}

// Nothing has been loaded, so each saver writes only a record count of zero: exactly four zero
// bytes.
void tst_Database::emptyCollectionSavesFourBytes() {
    QVERIFY(m_db->SaveGlasses().ok);
    QVERIFY(m_db->SaveIngredients().ok);
    QVERIFY(m_db->SaveRecipes().ok);
    for (const QString& path :
         {m_db->GlassesFile(), m_db->IngredientsFile(), m_db->strRecipeDatabase})
        QCOMPARE(ReadAll(path), QByteArray(4, '\0'));
}

void tst_Database::roundTripKeepsEveryFileByteForByte() {
    // Files as another tool may have written them: odd flag bytes, code-0 fields, a category.
    QByteArray ingredient = ByteBuilder().Ingredient("Gin", "", true, "Dry");
    // Byte 51 of the Gin record is forced to 2. The loader must keep this raw value, because the
    // saved file has to match the input exactly.
    ingredient[51] = 2;
    const QByteArray glasses =
        File(3, ByteBuilder().Glass("Flute", " tall ").Glass("Rocks", "", 255).Glass("Coupe"));
    // The fourth record is a fixed "Zeros" name followed by 362 zero bytes. It must come back
    // unchanged as well.
    const QByteArray ingredients = File(4, ByteBuilder()
                                               .Raw(ingredient)
                                               .Ingredient("Lime", "")
                                               .Ingredient("Lime Juice", "Lime", true)
                                               .Fixed("Zeros")
                                               .Zeros(362));
    // Gimlet has two lines and "Empty" has none. This checks that a recipe with zero lines is kept
    // as a record.
    const QByteArray recipes = File(2, ByteBuilder()
                                           .Recipe("Gimlet", 2, "Shake.\r\nStrain.", "Coupe", 3, 9)
                                           .Line("Gin", 32, 0)
                                           .Line("Lime Juice", 12, 1)
                                           .Recipe("Empty", 0));
    const QByteArray help = File(1, ByteBuilder().HelpTopic("Intro", " Welcome "));
    QVERIFY(WriteAll(m_db->GlassesFile(), glasses));
    QVERIFY(WriteAll(m_db->IngredientsFile(), ingredients));
    QVERIFY(WriteAll(m_db->strRecipeDatabase, recipes));
    QVERIFY(WriteAll(m_db->HelpFile(), help));

    // Every file is well formed, so no loader may report a problem or make a backup.
    for (const LoadReport& report : {m_db->LoadGlasses(), m_db->LoadIngredients(),
                                     m_db->LoadHelpTopics(), m_db->LoadRecipes()}) {
        QVERIFY2(!report.HasProblems(), qPrintable(report.problems.Texts().join('\n')));
        QVERIFY(report.backupPath.isEmpty());
    }
    QCOMPARE(m_db->colGlasses.Count(), 3);
    QCOMPARE(m_db->colIngredients.Count(), 4);
    QCOMPARE(m_db->colRecipes.Count(), 2);
    // The key "intro" finds the topic stored as "Intro", so the lookup is not case-sensitive here.
    // The spaces around " Welcome " are kept.
    QCOMPARE(m_db->colHelpTopics.Item("intro")->Data, QString(" Welcome "));
    // KeyAt is 1-based. Index 2 is the second glass in the file, Rocks, not the alphabetical
    // order.
    QCOMPARE(m_db->colGlasses.KeyAt(2), QString("Rocks"));  // file order
    // 44 is the sum of the two line amounts, 32 and 12.
    QCOMPARE(m_db->colRecipes.Item("gimlet")->TotalOunces(m_db->colIngredients), 44.0);

    // No saver is called for help. The comparison below checks that loading alone left Help.Dat
    // unchanged.
    QVERIFY(m_db->SaveGlasses().ok);
    QVERIFY(m_db->SaveIngredients().ok);
    QVERIFY(m_db->SaveRecipes().ok);
    QCOMPARE(ReadAll(m_db->GlassesFile()), glasses);
    QCOMPARE(ReadAll(m_db->IngredientsFile()), ingredients);
    QCOMPARE(ReadAll(m_db->strRecipeDatabase), recipes);
    QCOMPARE(ReadAll(m_db->HelpFile()), help);
    // A successful save leaves no .bak file behind.
    QVERIFY(!QFileInfo::exists(m_db->GlassesFile() + ".bak"));
}

void tst_Database::largeRecipeFileRoundTrips() {
    // Large enough for the loader to make room in memory ahead, with many more distinct
    // ingredient names than the tables of shared names start with, each named by many lines.
    const int recipes = 20000;
    const int names = 3000;
    ByteBuilder records;
    for (int r = 0; r < recipes; ++r) {
        records.Recipe(QString("Recipe %1").arg(r), 3, "Shake.", r % 2 ? "Coupe" : "Flute");
        for (int l = 0; l < 3; ++l) {
            // Spreads the lines over 3000 names. For the last recipe (r = 19999) and l = 2: 139993
            // + 2018 = 142011, and 142011 % 3000 = 1011. Its name therefore ends in 1011 % 40 = 11
            // x's, which is what is checked below.
            const int name = (r * 7 + l * 1009) % names;
            records.Line(
                QString::fromUtf8("Ingrédient %1%2").arg(name).arg(QString(name % 40, 'x')), l + 1,
                l);
        }
    }
    const QByteArray file = File(recipes, records);
    // Makes sure the generated file really passes 4 MiB, so the large-file path is exercised.
    QVERIFY(file.size() > 4 * 1024 * 1024);
    QVERIFY(WriteAll(m_db->strRecipeDatabase, file));

    const LoadReport report = m_db->LoadRecipes();
    QVERIFY2(!report.HasProblems(), qPrintable(report.problems.Texts().join('\n')));
    QCOMPARE(m_db->colRecipes.Count(), recipes);
    // Item is 1-based, so Item(recipes) is the last recipe. Item(3) on its lines is the one built
    // with l = 2.
    const auto last = m_db->colRecipes.Item(recipes);
    QCOMPARE(last->Name, QString("Recipe %1").arg(recipes - 1));
    QCOMPARE(last->RecipeIngredients.Item(3)->Name,
             QString::fromUtf8("Ingrédient %1%2").arg(1011).arg(QString(11, 'x')));
    QVERIFY(m_db->SaveRecipes().ok);
    QCOMPARE(ReadAll(m_db->strRecipeDatabase), file);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Once the file is read, a large block is a mapping of its own again, given back to the
    // system when it is freed, not heap that the process keeps.
    const size_t mapped = mallinfo2().hblks;
    void* block = std::malloc(size_t(8) << 20);
    QVERIFY(block);
    QCOMPARE(mallinfo2().hblks, mapped + 1);
    std::free(block);
#endif
}

void tst_Database::saveIngredientsTwoPassOrder() {
    // Collection order: a child before its parent, top-level items scattered.
    const QStringList names = {"Lime Juice", "Fruit", "Lemon", "Spirits", "Gin"};
    const QStringList parents = {"Fruit", "", "Fruit", "", "Spirits"};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(m_db->colIngredients.Add(MakeIngredient(names[i], parents[i]), names[i]));
    QVERIFY(m_db->SaveIngredients().ok);
    QVERIFY(!m_db->LoadIngredients().HasProblems());
    QStringList order;
    for (const auto& ingredient : m_db->colIngredients) order << ingredient->Name();
    // Top-level items are written first in collection order (Fruit, Spirits), then the children in
    // collection order (Lime Juice, Lemon, Gin). Loading keeps file order.
    QCOMPARE(order, QStringList({"Fruit", "Spirits", "Lime Juice", "Lemon", "Gin"}));
}

// With strRecipeDatabase pointed elsewhere, loading and saving use only that file. The default
// recipes file must stay byte for byte as written.
void tst_Database::recipeDatabaseCanBeAnotherFile() {
    const QByteArray defaultFile = File(1, ByteBuilder().Recipe("Default"));
    QVERIFY(WriteAll(m_db->DefaultRecipesFile(), defaultFile));
    const QString other = m_dir->path() + "/Other.Dat";
    QVERIFY(WriteAll(other, File(1, ByteBuilder().Recipe("Other", 1).Line("Gin", 8))));
    m_db->strRecipeDatabase = other;
    QVERIFY(!m_db->LoadRecipes().HasProblems());
    QVERIFY(m_db->colRecipes.Contains("Other"));
    m_db->colRecipes.Item("Other")->Level = 5;
    QVERIFY(m_db->SaveRecipes().ok);
    // The fifth Recipe argument is where the changed Level of 5 must appear.
    QCOMPARE(ReadAll(other), File(1, ByteBuilder().Recipe("Other", 1, "", "", 5).Line("Gin", 8)));
    QCOMPARE(ReadAll(m_db->DefaultRecipesFile()), defaultFile);
}

// "same" is true when OwnFileAt must recognise the file as one of the program's own. A backup
// suffix counts only as .bak or .bak1 to .bak1000 with no leading zero. The backup of a
// non-default file counts only while that file is the recipe database in use.
void tst_Database::recipeDatabaseNeverAnotherDataFile_data() {
    QTest::addColumn<QString>("file");   // in the temporary folder, which holds Data/
    QTest::addColumn<QString>("how");    // how the recipe database reaches it
    QTest::addColumn<QString>("inUse");  // the recipe database in use
    QTest::addColumn<bool>("same");
    const QString standard = "Data/Recipes.Dat";
    QTest::newRow("glasses by name") << "Data/Glasses.Dat"
                                     << "path" << standard << true;
    QTest::newRow("ingredients through ..") << "Data/Ingredients.Dat"
                                            << "dots" << standard << true;
    QTest::newRow("help by a symbolic link") << "Data/Help.Dat"
                                             << "symlink" << standard << true;
    QTest::newRow("glasses by a hard link") << "Data/Glasses.Dat"
                                            << "hardlink" << standard << true;
    QTest::newRow("help not there yet") << "Data/Help.Dat"
                                        << "missing" << standard << true;
    QTest::newRow("a copy") << "Data/Glasses.Dat"
                            << "copy" << standard << false;
    QTest::newRow("the default") << "Data/Recipes.Dat"
                                 << "path" << standard << false;

    // The lock file, deleted with the lock at exit: the data folder's, and that of any
    // folder, since a recipe database there takes its lock.
    QTest::newRow("lock by name") << "Data/Cellarix.lock"
                                  << "path" << standard << true;
    QTest::newRow("lock by a symbolic link") << "Data/Cellarix.lock"
                                             << "symlink" << standard << true;
    QTest::newRow("lock by a hard link") << "Data/Cellarix.lock"
                                         << "hardlink" << standard << true;
    QTest::newRow("lock not there yet") << "Data/Cellarix.lock"
                                        << "missing" << standard << true;
    QTest::newRow("lock of another folder") << "other/Cellarix.lock"
                                            << "path" << standard << true;
    QTest::newRow("lock of the database's folder by a link") << "other/Cellarix.lock"
                                                             << "symlink"
                                                             << "other/Mine.Dat" << true;

    // The backups kept of the data files: the only original of a damaged one.
    QTest::newRow("glasses backup") << "Data/Glasses.Dat.bak"
                                    << "path" << standard << true;
    QTest::newRow("ingredients backup by a symbolic link") << "Data/Ingredients.Dat.bak"
                                                           << "symlink" << standard << true;
    QTest::newRow("help backup by a hard link") << "Data/Help.Dat.bak2"
                                                << "hardlink" << standard << true;
    QTest::newRow("default recipes backup") << "Data/Recipes.Dat.bak"
                                            << "path" << standard << true;
    QTest::newRow("last backup") << "Data/Glasses.Dat.bak1000"
                                 << "path" << standard << true;
    QTest::newRow("backup not there yet") << "Data/Glasses.Dat.bak3"
                                          << "missing" << standard << true;
    QTest::newRow("backup of the database in use") << "other/Mine.Dat.bak"
                                                   << "path"
                                                   << "other/Mine.Dat" << true;
    QTest::newRow("copy of a backup") << "Data/Glasses.Dat.bak"
                                      << "copy" << standard << false;
    QTest::newRow("no backup name: 1001") << "Data/Glasses.Dat.bak1001"
                                          << "path" << standard << false;
    QTest::newRow("no backup name: 02") << "Data/Glasses.Dat.bak02"
                                        << "path" << standard << false;
    QTest::newRow("no backup name: other word") << "Data/Glasses.Dat.bakery"
                                                << "path" << standard << false;
    QTest::newRow("backup of a file not in use") << "other/Mine.Dat.bak"
                                                 << "path" << standard << false;
}

// The "other" folder is created so both the ".." route and the rows under other/ have a real
// folder.
void tst_Database::recipeDatabaseNeverAnotherDataFile() {
    QFETCH(QString, file);
    QFETCH(QString, how);
    QFETCH(QString, inUse);
    QFETCH(bool, same);
    QVERIFY(QDir(m_dir->path()).mkdir("other"));
    const QString target = m_dir->path() + '/' + file;
    m_db->strRecipeDatabase = m_dir->path() + '/' + inUse;
    const QByteArray original = File(1, ByteBuilder().Glass("Flute"));
    // For "missing" the target is never written, so the check must work on names alone.
    if (how != "missing") QVERIFY(WriteAll(target, original));
    QString path = target;
    if (how == "dots") {
        path = m_dir->path() + "/other/../" + file;
    } else if (how == "symlink") {
        path = m_dir->path() + "/link.Dat";
        QVERIFY(QFile::link(target, path));
    } else if (how == "hardlink") {
        path = m_dir->path() + "/hard.Dat";
        // POSIX link returns 0 on success. This gives the same file under a second name, with no
        // link visible in the path.
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
                 0);
    } else if (how == "copy") {
        path = m_dir->path() + "/copy.Dat";
        QVERIFY(QFile::copy(target, path));
    }
    // For a match, own.path names the data file itself, not the link or dotted route. Otherwise it
    // is empty and kind is None.
    const Database::OwnFile own = m_db->OwnFileAt(path);
    QCOMPARE(QDir::cleanPath(own.path), same ? target : QString());
    QCOMPARE(own.kind == Database::OwnFile::Kind::None, !same);

    // The saver refuses such a file as a second guard, and leaves it as it was.
    m_db->colRecipes.Add(std::make_shared<Recipe>(), "R");
    const SaveResult result = m_db->SaveRecipes(path);
    QCOMPARE(result.ok, !same);
    if (same) {
        QCOMPARE(result.message, QString("Error saving recipes."));
        // A refused save leaves the target untouched: the original bytes, or still absent. A
        // symbolic link stays a link instead of being replaced by a plain file.
        QCOMPARE(ReadAll(target), how == "missing" ? QByteArray() : original);
        QCOMPARE(QFileInfo::exists(target), how != "missing");
        QCOMPARE(QFileInfo(path).isSymLink(), how == "symlink");
    }
}

// The file is first made read-only. The save must still succeed and replace its contents; detail
// is shown if it does not.
void tst_Database::readOnlyFileIsReplaced() {
    QVERIFY(WriteAll(m_db->GlassesFile(), File(0, {})));
    QVERIFY(QFile::setPermissions(m_db->GlassesFile(), QFile::ReadOwner | QFile::ReadUser));
    QVERIFY(m_db->colGlasses.Add(std::make_shared<Glass>(), "G"));
    // Add sets only the key. The record is saved from Name, so Name must be set for the expected
    // bytes.
    m_db->colGlasses.Item(1)->Name = "G";
    const SaveResult result = m_db->SaveGlasses();
    QVERIFY2(result.ok, qPrintable(result.detail));
    QCOMPARE(ReadAll(m_db->GlassesFile()), File(1, ByteBuilder().Glass("G")));
}

// Yield is called after every tenth record with the count done and the total. With 25 records that
// is 10 and 20, and no call for the last 5. Saving and loading both follow this rule.
void tst_Database::yieldEveryTenRecords() {
    QList<qint64> calls;
    QStringList files;
    m_db->Yield = [&](const QString& file, qint64 done, qint64 total) {
        calls << done << total;
        files << file;
    };
    for (int i = 0; i < 25; ++i) {
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = QString("R%1").arg(i);
        QVERIFY(m_db->colRecipes.Add(recipe, recipe->Name));
    }
    QVERIFY(m_db->SaveRecipes().ok);
    QCOMPARE(calls, QList<qint64>({10, 25, 20, 25}));
    calls.clear();
    QVERIFY(!m_db->LoadRecipes().HasProblems());
    QCOMPARE(calls, QList<qint64>({10, 25, 20, 25}));
    // Yield's file argument is the recipe database path on both save and load.
    QCOMPARE(files.first(), m_db->strRecipeDatabase);
    QCOMPARE(files.last(), m_db->strRecipeDatabase);
}

// ClearCollections empties glasses, ingredients and recipes. The single help topic must remain.
void tst_Database::clearCollectionsLeavesHelpTopics() {
    m_db->colGlasses.Add(std::make_shared<Glass>(), "g");
    m_db->colIngredients.Add(std::make_shared<Ingredient>(), "i");
    m_db->colRecipes.Add(std::make_shared<Recipe>(), "r");
    m_db->colHelpTopics.Add(std::make_shared<HelpTopic>(), "h");
    m_db->ClearCollections();
    QVERIFY(m_db->colGlasses.IsEmpty());
    QVERIFY(m_db->colIngredients.IsEmpty());
    QVERIFY(m_db->colRecipes.IsEmpty());
    QCOMPARE(m_db->colHelpTopics.Count(), 1);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
