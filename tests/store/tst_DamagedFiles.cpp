/*
 * Qt Test cases that feed damaged, odd and oversized files to the Database loaders, then check
 * what is kept, which problems are told and in what words, and what later saves do. Byte images
 * are built with ByteBuilder and given a leading record count by File. They are then either parsed
 * in memory through Parse, or written with WriteAll into a QTemporaryDir so that the Database's
 * Load and Save methods meet real files, backups and non-regular entries. Each `_data` slot fills
 * rows for the test of the same name, which fetches them with QFETCH. The memory test runs the
 * store_saver helper's `load` command in its own process, so that the address-space limit does not
 * bind the test runner.
 */
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "Database.h"
#include "FileBytes.h"

namespace {

// The count is written as a 32-bit int ahead of the records and need not match them, which lets
// rows claim too many, too few or negative records: File(3, twoGlasses) promises a third glass
// that is not there.
QByteArray File(int count, const QByteArray& records) {
    return ByteBuilder().Int32(count).Raw(records);
}

// Loads bytes as the file of the given kind and returns the names read, in order.
QStringList Parse(const QString& kind, const QByteArray& bytes, LoadReport& report) {
    QStringList names;
    if (kind == "glasses") {
        KeyedCollection<Glass> c;
        report = Database::ParseGlasses(bytes, c);
        for (const auto& r : c) names << r->Name;
    } else if (kind == "ingredients") {
        KeyedCollection<Ingredient> c;
        report = Database::ParseIngredients(bytes, c);
        for (const auto& r : c) names << r->Name();
    } else if (kind == "recipes") {
        KeyedCollection<Recipe> c;
        report = Database::ParseRecipes(bytes, c);
        for (const auto& r : c) names << r->Name;
    } else {
        KeyedCollection<HelpTopic> c;
        report = Database::ParseHelpTopics(bytes, c);
        for (const auto& r : c) names << r->Name;
    }
    return names;
}

}  // namespace

// QTest runs these private slots in declaration order, and each `_data` slot only supplies rows to
// the slot after it.
class tst_DamagedFiles : public QObject {
    Q_OBJECT

private slots:
    void damagedInputKeepsWhatCanBeRead_data();
    void damagedInputKeepsWhatCanBeRead();
    void duplicateNamesAreMadeDistinct_data();
    void duplicateNamesAreMadeDistinct();
    void problemsAreToldInFileOrder();
    void damagedFileIsBackedUpBeforeItCanBeReplaced();
    void existingBackupsAreNeverOverwritten();
    void helpFileGetsNoBackup();
    void unreadableFileIsNeverSavedOver();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void backupsThatAreNotRegularFilesAreSkipped();
    void runningOutOfMemoryIsALoadProblem();
    void manyEqualNamesLoadQuickly();
    void manyRecordsLeftOutLoadQuickly();
    void deepIngredientChainIsReportedAndKept();
    void childBeforeItsParentIsReportedAndSavedAfterIt_data();
    void childBeforeItsParentIsReportedAndSavedAfterIt();
};

void tst_DamagedFiles::damagedInputKeepsWhatCanBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("problems");  // one fragment per expected problem

    // Glass("A", "x") is 406 bytes: the 405 of a glass with empty text plus one text byte. That is
    // why the truncated rows below put record 2 at 4 + 406 = 410.
    const QByteArray twoGlasses = ByteBuilder().Glass("A", "x").Glass("B");
    QTest::newRow("clean") << "glasses" << File(2, twoGlasses) << QStringList{"A", "B"}
                           << QStringList{};
    // Two bytes cannot hold the four-byte count, so no record is read at all.
    QTest::newRow("too short for a count")
        << "glasses" << QByteArray("\x01\x00", 2) << QStringList{} << QStringList{"too short"};
    QTest::newRow("negative count") << "glasses" << File(-1, twoGlasses) << QStringList{}
                                    << QStringList{"count -1 is negative"};
    // The huge count is followed only as far as the bytes go: the one recipe present is loaded and
    // the shortfall is told against the full count.
    QTest::newRow("count larger than possible")
        << "recipes" << File(0x7FFFFFFF, ByteBuilder().Recipe("R")) << QStringList{"R"}
        << QStringList{"ends after 1 of its 2147483647 records"};
    // Both glasses are kept; the missing third is told only as a shortfall, not as a damaged
    // record.
    QTest::newRow("fewer records than counted")
        << "glasses" << File(3, twoGlasses) << QStringList{"A", "B"}
        << QStringList{"ends after 2 of its 3 records"};
    // A record that cannot be read is left out, and the next one is read from where its
    // read stopped.
    QTest::newRow("negative text length")
        << "glasses"
        << File(3, ByteBuilder().Glass("A").Fixed("B").Zeros(350).U8(0).Int32(-5).Glass("C"))
        << QStringList{"A", "C"}
        << QStringList{
               "record 2 at offset 409: text length -5 is negative at offset 814; it was "
               "not loaded"};
    // An empty recipe is 110 bytes and its text adds 4, and a line is 52 bytes, so record 2 starts
    // at 4 + 114 + 52 = 170. The told offset 280 is 170 + 110, the end of a recipe's fixed part,
    // so the instructions length is reported past both counts.
    QTest::newRow("negative instructions length")
        << "recipes"
        << File(3, ByteBuilder()
                       .Recipe("A", 1, "stir")
                       .Line("Gin", 24)
                       .Fixed("B")
                       .Zeros(52)
                       .Int32(-2)
                       .Int32(0)
                       .Recipe("C", 1, "shake")
                       .Line("Rum", 16))
        << QStringList{"A", "C"}
        << QStringList{
               "record 2 at offset 170: text length -2 is negative at offset 280; it was "
               "not loaded"};
    // A help topic without text is 54 bytes: a 50-byte name plus a length. A problem's second
    // offset is where the text would begin, e.g. 166 + 54 = 220 for record 4. The fragments are
    // matched with contains, so the middle one only checks its start.
    QTest::newRow("several records left out")
        << "help"
        << File(5, ByteBuilder()
                       .Fixed("A")
                       .Int32(-1)
                       .HelpTopic("B")
                       .Fixed("C")
                       .Int32(-3)
                       .Fixed("D")
                       .Int32(-4)
                       .HelpTopic("E", "e"))
        << QStringList{"B", "E"}
        << QStringList{"record 1 at offset 4: text length -1", "record 3 at offset 112",
                       "record 4 at offset 166: text length -4 is negative at offset 220; it was "
                       "not loaded"};
    // A length of 1 << 30 is more than remains, so record 2 is dropped after its fixed part. That
    // leaves "abc" as 3 stray bytes at 58 + 50 + 4 = 112.
    QTest::newRow("text length past the end")
        << "help" << File(2, ByteBuilder().HelpTopic("A").Fixed("B").Int32(1 << 30).Text("abc"))
        << QStringList{"A"}
        << QStringList{"record 2 at offset 58: text length 1073741824",
                       "3 bytes left over after the last record, at offset 112"};
    // left(4 + 412 + 100) keeps ingredient A whole and 100 bytes of B, and the problem gives both
    // the 412 needed and the 100 left.
    QTest::newRow("file ends inside a record")
        << "ingredients"
        << File(2, ByteBuilder().Ingredient("A").Ingredient("B")).left(4 + 412 + 100)
        << QStringList{"A"}
        << QStringList{
               "record 2 at offset 416: the file ends inside the record at offset 416 "
               "(412 bytes needed, 100 left); it was not loaded"};
    // Each later record would be read from the same place and fail the same way: told once,
    // however large the count.
    QTest::newRow("file ends inside a record, one more counted")
        << "glasses" << File(3, twoGlasses).left(4 + 405 + 1 + 100) << QStringList{"A"}
        << QStringList{"record 2 at offset 410: the file ends inside the record",
                       "record 3 at offset 410 could not be read for the same reason; it was not "
                       "loaded"};
    // Here records 3 to 2147483647 fold into one problem, so the list holds two entries instead of
    // one per counted record.
    QTest::newRow("file ends inside a record, many more counted")
        << "glasses" << File(0x7FFFFFFF, twoGlasses).left(4 + 405 + 1 + 100) << QStringList{"A"}
        << QStringList{"record 2 at offset 410: the file ends inside the record",
                       "records 3 to 2147483647 at offset 410 could not be read for the same "
                       "reason; they were not loaded"};
    // Recipe A with one 52-byte line is 162 bytes, so record 2 starts at 166; its negative line
    // count drops the whole record.
    QTest::newRow("negative line count")
        << "recipes" << File(2, ByteBuilder().Recipe("A", 1).Line("x", 1).Recipe("B", -7))
        << QStringList{"A"} << QStringList{"record 2 at offset 166: ingredient line count -7"};
    // 1000 lines of 52 bytes need 52000. B's fixed part ends at 4 + 110 + 110 = 224, and the
    // single line after it is left over. In the next row the same 110-byte step takes record 3
    // from 224 to 334, where 438 − 334 = 104 bytes remain.
    QTest::newRow("line count past the end")
        << "recipes" << File(2, ByteBuilder().Recipe("A").Recipe("B", 1000).Line("x", 1))
        << QStringList{"A"}
        << QStringList{"1000 ingredient lines need 52000 bytes",
                       "52 bytes left over after the last record, at offset 224"};
    // The lines of a recipe left out are read as the next records: nonsense, but every read
    // is checked, and the records after them are read as they come.
    QTest::newRow("lines of a record left out read as records")
        << "recipes"
        << File(5, ByteBuilder()
                       .Recipe("A")
                       .Fixed("B")
                       .Zeros(52)
                       .Int32(-1)
                       .Int32(2)
                       .Line("Gin", 8)
                       .Line("Rum", 16)
                       .Recipe("C"))
        << QStringList{"A"}
        << QStringList{"record 2 at offset 114: text length -1 is negative at offset 224",
                       "record 3 at offset 224: text length 541261840 is more than the 104 "
                       "bytes left at offset 334",
                       "record 4 at offset 334: the file ends inside the record",
                       "record 5 at offset 334 could not be read for the same reason"};
    // The left-out record does not claim its name, but "a" still collides with "A" ignoring letter
    // case. Record 3 starts at 814 = 409 + 405, right after the bad glass, which has no text
    // because its length was -1.
    QTest::newRow("a name repeated after a record left out")
        << "glasses"
        << File(4, ByteBuilder().Glass("A").Fixed("X").Zeros(350).U8(0).Int32(-1).Glass("a").Glass(
                       "B"))
        << QStringList{"A", "a (2)", "B"}
        << QStringList{"record 2 at offset 409: text length -1",
                       "record 3 at offset 814: the name \"a\" is already used by an earlier "
                       "record; it was loaded as \"a (2)\""};
    // The stray bytes start at 4 + 406 + 405 = 815, after the two glasses.
    QTest::newRow("bytes after the last record")
        << "glasses" << File(2, twoGlasses) + "xyz" << QStringList{"A", "B"}
        << QStringList{"3 bytes left over after the last record, at offset 815"};
    // A negative display length costs only that text: A is kept, and B follows at 4 + 412 = 416.
    QTest::newRow("negative ingredient display length is read as empty")
        << "ingredients" << File(2, ByteBuilder().Fixed("A").Zeros(358).Int32(-2).Ingredient("B"))
        << QStringList{"A", "B"} << QStringList{"record 1 at offset 4: display text length -2"};
}

// Names and their order, recordsLoaded and the number of problems must match exactly. Each told
// text must contain its expected fragment, in the same order.
void tst_DamagedFiles::damagedInputKeepsWhatCanBeRead() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, problems);
    LoadReport report;
    QCOMPARE(Parse(kind, bytes, report), loaded);
    QCOMPARE(report.recordsLoaded, loaded.size());
    const QStringList told = report.problems.Texts();
    QCOMPARE(told.size(), problems.size());
    for (int i = 0; i < problems.size(); ++i)
        QVERIFY2(told[i].contains(problems[i]), qPrintable(told[i]));
}

// Each row gives the names written to the file in order and the names expected after loading.
void tst_DamagedFiles::duplicateNamesAreMadeDistinct_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("loaded");
    const QString fifty = QString("x").repeated(50);
    // Names are compared ignoring letter case, and the first record keeps its spelling.
    QTest::newRow("letter case") << "glasses" << QStringList{"Lime", "LIME"}
                                 << QStringList{"Lime", "LIME (2)"};
    // "Lime (2)" is taken by an earlier record, so "lime" skips on to 3.
    QTest::newRow("number taken") << "ingredients" << QStringList{"Lime", "Lime (2)", "lime"}
                                  << QStringList{"Lime", "Lime (2)", "lime (3)"};
    QTest::newRow("three times") << "recipes" << QStringList{"Sour", "Sour", "Sour"}
                                 << QStringList{"Sour", "Sour (2)", "Sour (3)"};
    // The base is cut to 46 characters so that, with " (2)", the name stays at 50.
    QTest::newRow("stays within 50")
        << "help" << QStringList{fifty, fifty} << QStringList{fifty, fifty.left(46) + " (2)"};
    // An empty name is numbered without a leading space.
    QTest::newRow("empty names") << "glasses" << QStringList{"", ""} << QStringList{"", "(2)"};
    // "lime (2)" only comes later, yet its number is still avoided and LIME gets 3, so every name
    // in the file counts as taken before any renaming.
    QTest::newRow("a later record's name is not taken")
        << "recipes" << QStringList{"Lime", "LIME", "lime (2)"}
        << QStringList{"Lime", "LIME (3)", "lime (2)"};
    // A later "A (2)" pushes "a" to 3. The last "a (2)" repeats "A (2)" and is numbered as a
    // whole, giving "a (2) (2)".
    QTest::newRow("nor a later duplicate's") << "glasses" << QStringList{"A", "a", "A (2)", "a (2)"}
                                             << QStringList{"A", "a (3)", "A (2)", "a (2) (2)"};
    // Builds "Sour" followed by "Sour (2)" to "Sour (9)", so numbers 2 to 9 are already in the
    // file.
    QStringList numbered{"Sour"};
    for (int k = 2; k <= 9; ++k) numbered << QString("Sour (%1)").arg(k);
    // The two extra Sours get 10 and 11, Rum starts again at 2, and SOUR, the same base ignoring
    // case, continues at 12 instead of reusing a lower number.
    QTest::newRow("numbers in the way, then another name, then the first again")
        << "recipes" << numbered + QStringList{"Sour", "Sour", "Rum", "Rum", "SOUR"}
        << numbered + QStringList{"Sour (10)", "Sour (11)", "Rum", "Rum (2)", "SOUR (12)"};
    // Two different 50-character names cut to the same 46 characters share one sequence. The
    // second y-name gets " (3)" because the first cut already took " (2)".
    QTest::newRow("cut names share numbers")
        << "glasses" << QStringList{fifty, fifty, fifty.left(49) + "y", fifty.left(49) + "y"}
        << QStringList{fifty, fifty.left(46) + " (2)", fifty.left(49) + "y",
                       fifty.left(46) + " (3)"};
}

void tst_DamagedFiles::duplicateNamesAreMadeDistinct() {
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    QFETCH(QStringList, loaded);
    ByteBuilder records;
    for (const QString& name : names) {
        if (kind == "glasses")
            records.Glass(name);
        else if (kind == "ingredients")
            records.Ingredient(name);
        else if (kind == "recipes")
            records.Recipe(name);
        else
            records.HelpTopic(name);
    }
    LoadReport report;
    // The count matches the names, so renaming is the only source of problems.
    QCOMPARE(Parse(kind, File(static_cast<int>(names.size()), records), report), loaded);
    // Exactly one problem is expected per record whose loaded name differs from its written one.
    int renamed = 0;
    for (int i = 0; i < names.size(); ++i) renamed += names[i] != loaded[i];
    QCOMPARE(report.problems.size(), renamed);
    // The last problem told must be a rename, not some other complaint.
    QVERIFY2(report.problems.Texts().last().contains("already used"),
             qPrintable(report.problems.Texts().last()));

    // The new names survive a save and a load unchanged.
    if (kind == "glasses") {
        Database db;
        QTemporaryDir dir;
        // Points the Database's file paths into the temporary folder, so every file below is
        // scratch.
        db.InitDataPath(dir.path());
        QVERIFY(WriteAll(db.GlassesFile(), File(static_cast<int>(names.size()), records)));
        // The first load renames and reports; the save then writes the new names. Item is 1-based,
        // hence i + 1 below.
        QVERIFY(db.LoadGlasses().HasProblems());
        QVERIFY(db.SaveGlasses().ok);
        QVERIFY(!db.LoadGlasses().HasProblems());
        QCOMPARE(db.colGlasses.Count(), loaded.size());
        for (int i = 0; i < loaded.size(); ++i)
            QCOMPARE(db.colGlasses.Item(i + 1)->Name, loaded[i]);
    }
}

void tst_DamagedFiles::problemsAreToldInFileOrder() {
    // Damaged display texts and repeated names in turn, the last problem after the records:
    // each told where it was found, however the list is read. Names that look like
    // placeholders are told as they are.
    const QByteArray negative = ByteBuilder().Zeros(358).Int32(-1);
    // `negative` holds the 362 bytes after an ingredient's 50-byte name, with a display length of
    // -1. With Fixed it forms a whole 412-byte record. The name "50% %2" holds % sequences that a
    // formatting call would swap for other text.
    const QByteArray bytes = File(5, ByteBuilder()
                                         .Fixed("50% %2")
                                         .Raw(negative)
                                         .Ingredient("50% %2")
                                         .Ingredient("50% %2")
                                         .Fixed("B")
                                         .Raw(negative)
                                         .Ingredient("b")) +
                             "z";
    LoadReport report;
    QCOMPARE(Parse("ingredients", bytes, report),
             (QStringList{"50% %2", "50% %2 (2)", "50% %2 (3)", "B", "b (2)"}));
    const QStringList expected{
        "record 1 at offset 4: display text length -1 is negative; read as empty",
        "record 2 at offset 416: the name \"50% %2\" is already used by an earlier record; it "
        "was loaded as \"50% %2 (2)\"",
        "record 3 at offset 828: the name \"50% %2\" is already used by an earlier record; it "
        "was loaded as \"50% %2 (3)\"",
        "record 4 at offset 1240: display text length -1 is negative; read as empty",
        "record 5 at offset 1652: the name \"b\" is already used by an earlier record; it was "
        "loaded as \"b (2)\"",
        "1 bytes left over after the last record, at offset 2064"};
    // Texts and size are both compared, so the counted problems and the listed ones agree.
    QCOMPARE(report.problems.Texts(), expected);
    QCOMPARE(report.problems.size(), expected.size());
}

void tst_DamagedFiles::damagedFileIsBackedUpBeforeItCanBeReplaced() {
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    db.strRecipeDatabase = db.DefaultRecipesFile();
    // The count says 3, but "Lost" has a line count of -1, so only "Kept" loads and the file
    // counts as damaged.
    const QByteArray damaged =
        File(3, ByteBuilder().Recipe("Kept", 1).Line("Gin", 8).Recipe("Lost", -1));
    QVERIFY(WriteAll(db.strRecipeDatabase, damaged));

    const LoadReport report = db.LoadRecipes();
    QVERIFY(report.HasProblems());
    QCOMPARE(report.fileName, db.strRecipeDatabase);
    // The backup sits next to the file under the first free suffix, here ".bak".
    QCOMPARE(report.backupPath, db.strRecipeDatabase + ".bak");
    QCOMPARE(ReadAll(report.backupPath), damaged);
    QCOMPARE(ReadAll(db.strRecipeDatabase), damaged);  // loading never writes the file

    // The save overwrites the damaged file, and the backup keeps the damaged bytes.
    QVERIFY(db.SaveRecipes().ok);
    QCOMPARE(ReadAll(report.backupPath), damaged);
    const LoadReport again = db.LoadRecipes();
    // After a clean save, loading tells nothing and makes no backup.
    QVERIFY(!again.HasProblems());
    QVERIFY(again.backupPath.isEmpty());
    QCOMPARE(db.colRecipes.Count(), 1);
}

void tst_DamagedFiles::existingBackupsAreNeverOverwritten() {
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    const QByteArray damaged = File(2, ByteBuilder().Glass("A"));
    QVERIFY(WriteAll(db.GlassesFile(), damaged));
    // An unrelated ".bak" already exists, so the backup must take another name.
    QVERIFY(WriteAll(db.GlassesFile() + ".bak", "someone else's"));

    // The next free suffix is ".bak2", and the existing ".bak" keeps its own bytes.
    QCOMPARE(db.LoadGlasses().backupPath, db.GlassesFile() + ".bak2");
    QCOMPARE(ReadAll(db.GlassesFile() + ".bak"), QByteArray("someone else's"));
    QCOMPARE(ReadAll(db.GlassesFile() + ".bak2"), damaged);
    // The same damage loaded again reuses its backup instead of piling up copies.
    QCOMPARE(db.LoadGlasses().backupPath, db.GlassesFile() + ".bak2");
    // Loading the same damage a second time must leave no ".bak3".
    QVERIFY(!QFile::exists(db.GlassesFile() + ".bak3"));
}

void tst_DamagedFiles::helpFileGetsNoBackup() {
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    const QByteArray damaged = File(2, ByteBuilder().HelpTopic("A", "text"));
    QVERIFY(WriteAll(db.HelpFile(), damaged));
    const LoadReport report = db.LoadHelpTopics();
    QVERIFY(report.HasProblems());
    QVERIFY(report.backupPath.isEmpty());
    // Only Help.Dat is in the folder: no backup and no temporary file was created.
    QCOMPARE(QDir(db.strDataPath).entryList(QDir::Files), QStringList{"Help.Dat"});
    QCOMPARE(ReadAll(db.HelpFile()), damaged);
}

void tst_DamagedFiles::unreadableFileIsNeverSavedOver() {
    // A folder where the file should be: it can be neither read nor backed up.
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    // A folder stands where the ingredients file should be.
    QVERIFY(QDir(db.strDataPath).mkdir("Ingredients.Dat"));
    const LoadReport report = db.LoadIngredients();
    QVERIFY(report.HasProblems());
    QVERIFY(report.backupPath.isEmpty());
    // One ingredient gives the save something to write.
    db.colIngredients.Add(std::make_shared<Ingredient>(), "x");
    const SaveResult result = db.SaveIngredients();
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QString("Error saving ingredients."));
    // The failed save left the folder in place.
    QVERIFY(QFileInfo(db.IngredientsFile()).isDir());
}

void tst_DamagedFiles::onlyRegularFilesAreRead_data() {
    // A word for what stands in place of the recipe database; `problem` is a fragment of the one
    // problem expected.
    QTest::addColumn<QString>("what");  // what stands where the recipe database should be
    QTest::addColumn<QString>("problem");
    QTest::newRow("pipe") << "fifo"
                          << "a pipe";
    QTest::newRow("link to an endless device") << "zero"
                                               << "a device";
    QTest::newRow("link to nothing") << "dangling"
                                     << "could not be opened";
    // The limit is 1073741824 bytes, and the file below is one byte more.
    QTest::newRow("above 1 GiB") << "huge"
                                 << "more than the 1073741824 bytes";
}

void tst_DamagedFiles::onlyRegularFilesAreRead() {
    // Each of these once hung the start-up for ever, or read until memory ran out.
    QFETCH(QString, what);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    const QString path = db.DefaultRecipesFile();
    db.strRecipeDatabase = path;
    // encodeName gives the local 8-bit path that the POSIX calls below need.
    const QByteArray name = QFile::encodeName(path);
    // 2^30 + 1 bytes, one past the 1 GiB the loader accepts.
    const qint64 huge = (qint64(1) << 30) + 1;
    if (what == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (what == "zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (what == "dangling") {
        QVERIFY(QFile::link(dir.path() + "/nothing", path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(huge));  // sparse: takes no room on disk
    }

    // Exactly one problem, no backup because the entry cannot be copied, and no recipes.
    const LoadReport report = db.LoadRecipes();
    QCOMPARE(report.problems.size(), 1);
    QVERIFY2(report.problems.Texts()[0].contains(problem), qPrintable(report.problems.Texts()[0]));
    QVERIFY(report.backupPath.isEmpty());
    QCOMPARE(db.colRecipes.Count(), 0);

    // Protected from being saved over: it stays what it was.
    db.colRecipes.Add(std::make_shared<Recipe>(), "R");
    // The save must refuse, and its detail must say why, because the load could not read the file.
    const SaveResult result = db.SaveRecipes();
    QVERIFY(!result.ok);
    QVERIFY2(
        result.detail.endsWith("could not be read when it was loaded, so it was left as it was"),
        qPrintable(result.detail));
    const QFileInfo info(path);
    if (what == "fifo") {
        // lstat does not follow links, so the pipe itself is checked.
        struct stat status {};
        QCOMPARE(::lstat(name.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    } else if (what == "huge") {
        QCOMPARE(info.size(), huge);
    } else {
        QVERIFY(info.isSymLink());
    }
    // QDir::System is needed to list a pipe or a broken link. A single entry means no backup or
    // temporary file was left.
    QCOMPARE(QDir(db.strDataPath).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"Recipes.Dat"});
}

void tst_DamagedFiles::runningOutOfMemoryIsALoadProblem() {
#if defined(__SANITIZE_ADDRESS__)
    // Skipped under the address sanitizer, since it cannot run with the 300 MiB limit.
    QSKIP("the sanitizer's own reservations leave no room for an address-space limit");
#else
    // One recipe whose instructions are 900 MB (a sparse file), loaded in a process that
    // may have 300 MiB: once the load ended the program with std::bad_alloc.
    QTemporaryDir dir;
    // The file holds a count of 1, the first 102 bytes of a recipe, an instructions length of 900
    // MiB and a line count of 0, then zeros up to that length. The total stays under 1 GiB, so the
    // size check passes and the load reaches the allocation.
    const QString path = dir.filePath("Recipes.Dat");
    // 900 << 20 is 943718400, which fits in a qint32.
    const qint32 length = 900 << 20;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(File(1, ByteBuilder().Recipe("Long").Bytes().left(102)));
        file.write(ByteBuilder().Int32(length).Int32(0).Bytes());
        QVERIFY(file.resize(file.size() + length));
    }
    // The limit is set inside the helper with setrlimit, so it binds only that process.
    QProcess loader;
    loader.start(CELLARIX_STORE_SAVER, {"load", path, "300"});
    QVERIFY(loader.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(loader.readAll());
    // A normal exit with code 0 means the load returned instead of ending the process. The output
    // must then name the lack of memory as a problem.
    QCOMPARE(loader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(loader.exitCode(), 0);
    QVERIFY2(output.contains("not enough memory"), qPrintable(output));
#endif
}

void tst_DamagedFiles::backupsThatAreNotRegularFilesAreSkipped() {
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    const QString path = db.GlassesFile();
    const QByteArray damaged = File(2, ByteBuilder().Glass("A"));
    QVERIFY(WriteAll(path, damaged));
    // A pipe takes ".bak" and a link to an endless device takes ".bak2".
    QCOMPARE(::mkfifo(QFile::encodeName(path + ".bak").constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", path + ".bak2"));

    const LoadReport report = db.LoadGlasses();
    // Both are passed over and the backup goes to ".bak3".
    QCOMPARE(report.backupPath, path + ".bak3");
    QCOMPARE(ReadAll(path + ".bak3"), damaged);
    // The ".bak2" link still points where it did.
    QCOMPARE(QFileInfo(path + ".bak2").symLinkTarget(), QString("/dev/zero"));
}

void tst_DamagedFiles::manyEqualNamesLoadQuickly() {
    // A zero-filled tail after a crash makes every name equal: 20,000 of them once took
    // a minute or more to rename.
    const int count = 20000;
    QByteArray records;
    // 20000 identical 110-byte recipes, about 2.2 MB.
    for (int i = 0; i < count; ++i) records += ByteBuilder().Recipe("Sour").Bytes();
    LoadReport report;
    QElapsedTimer timer;
    timer.start();
    const QStringList names = Parse("recipes", File(count, records), report);
    const qint64 ms = timer.elapsed();
    QCOMPARE(names.size(), count);
    // The last copy gets number 20000, so each repeat took the next number in turn.
    QCOMPARE(names.last(), QString("Sour (%1)").arg(count));
    // The first "Sour" keeps its name; every other copy is one problem.
    QCOMPARE(report.problems.size(), count - 1);
    QVERIFY2(ms < 10000, qPrintable(QString("%1 ms").arg(ms)));
}

void tst_DamagedFiles::manyRecordsLeftOutLoadQuickly() {
    // Every record unreadable, each read from where the last one stopped: each is told, and
    // the load stays linear in the file's size.
    const int count = 200000;
    QByteArray records;
    // 54 bytes per left-out record, plus room for the final topic.
    records.reserve(count * 54 + 54);
    // A 50-byte name and a length of -1 with no text, so the next record begins right after it.
    for (int i = 0; i < count; ++i) records += ByteBuilder().Fixed("T").Int32(-1).Bytes();
    records += ByteBuilder().HelpTopic("Last", "kept").Bytes();
    LoadReport report;
    QElapsedTimer timer;
    timer.start();
    const QStringList names = Parse("help", File(count + 1, records), report);
    const qint64 ms = timer.elapsed();
    // Only the final, intact topic is kept.
    QCOMPARE(names, QStringList{"Last"});
    QCOMPARE(report.problems.size(), count);
    // 58 is 4 + 54, just past record 1.
    QCOMPARE(report.problems.Texts().first(),
             QString("record 1 at offset 4: text length -1 is negative at offset 58; it was not "
                     "loaded"));
    QVERIFY2(ms < 10000, qPrintable(QString("%1 ms").arg(ms)));
}

void tst_DamagedFiles::deepIngredientChainIsReportedAndKept() {
    // Each the parent of the next, 2,500 deep; names that look like placeholders are told
    // as they are.
    const int count = 2500;
    // QString::arg replaces the lowest-numbered placeholder, %1, so each name keeps a literal
    // "%2"; for example, name(5) is "%2 I5".
    auto name = [](int i) { return QString("%2 I%1").arg(i); };
    ByteBuilder records;
    records.Ingredient(name(0));
    // Each ingredient names the one before it as its parent, so depth grows by one per record.
    for (int i = 1; i < count; ++i) records.Ingredient(name(i), name(i - 1));
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    const QByteArray bytes = File(count, records);
    QVERIFY(WriteAll(db.IngredientsFile(), bytes));
    const LoadReport report = db.LoadIngredients();
    // Exactly two problems, naming I1000 and then I2000.
    QCOMPARE(report.problems.size(), 2);
    const QStringList told = report.problems.Texts();
    QVERIFY2(told[0].contains("\"%2 I1000\" lies more than 1000 levels"), qPrintable(told[0]));
    QVERIFY2(told[1].contains("\"%2 I2000\""), qPrintable(told[1]));
    // Nothing is dropped, and the deep links are kept as written.
    QCOMPARE(db.colIngredients.Count(), count);
    QCOMPARE(db.colIngredients.Item(name(1000))->ParentItem(), name(999));
    QVERIFY(db.SaveIngredients().ok);
    // The chain is already parent-first, so the save writes the same bytes back.
    QCOMPARE(ReadAll(db.IngredientsFile()), bytes);
}

namespace {

// "name:parent" records as file bytes.
QByteArray IngredientsFile(const QStringList& records) {
    ByteBuilder bytes;
    for (const QString& record : records)
        bytes.Ingredient(record.section(':', 0, 0), record.section(':', 1));
    return File(static_cast<int>(records.size()), bytes);
}

}  // namespace

// The saved rows put parentless records first in file order, then each level below in file order.
// Row 1 saves Garnish and Olive, then Fruit, then Cherry.
void tst_DamagedFiles::childBeforeItsParentIsReportedAndSavedAfterIt_data() {
    QTest::addColumn<QStringList>("records");  // name:parent, in file order
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("saved");  // the file order after a save
    QTest::newRow("child before its parent")
        << QStringList{"Garnish:", "Cherry:Fruit", "Fruit:Garnish", "Olive:"}
        << QStringList{"record 2 \"Cherry\": its parent \"Fruit\" comes after it, as record 3"}
        << QStringList{"Garnish:", "Olive:", "Fruit:Garnish", "Cherry:Fruit"};
    // Parents match names ignoring letter case, and the save keeps the parents' own spelling.
    QTest::newRow("a chain listed backwards, parents spelt in other letter case")
        << QStringList{"Cherry:FRUIT", "Fruit:garnish", "Lemon:Fruit", "Garnish:"}
        << QStringList{"record 1 \"Cherry\": its parent \"FRUIT\" comes after it, as record 2",
                       "record 2 \"Fruit\": its parent \"garnish\" comes after it, as record 4"}
        << QStringList{"Garnish:", "Fruit:garnish", "Cherry:FRUIT", "Lemon:Fruit"};
    // A file already in order tells nothing, but it is still saved level by level, which moves
    // Olive up.
    QTest::newRow("in order: kept as it is")
        << QStringList{"Garnish:", "Fruit:Garnish", "Cherry:Fruit", "Olive:", "Lemon:Fruit"}
        << QStringList{}
        << QStringList{"Garnish:", "Olive:", "Fruit:Garnish", "Cherry:Fruit", "Lemon:Fruit"};
    // No save can put one of a loop after its parent: the tree shows the first of the loop
    // under the root, as one whose parent is missing, and nothing is told at every start.
    QTest::newRow("a loop of parents, one hanging below it")
        << QStringList{"Lemon:Fruit", "Cherry:Fruit", "Fruit:Cherry"}
        << QStringList{"record 1 \"Lemon\": its parent \"Fruit\" comes after it, as record 3",
                       "record 2 \"Cherry\": its parent \"Fruit\" comes after it, as record 3"}
        << QStringList{"Fruit:Cherry", "Lemon:Fruit", "Cherry:Fruit"};
    // In a loop of two, nothing is told and the order is saved as it was.
    QTest::newRow("a loop of two") << QStringList{"Cherry:Fruit", "Fruit:Cherry"} << QStringList{}
                                   << QStringList{"Cherry:Fruit", "Fruit:Cherry"};
}

void tst_DamagedFiles::childBeforeItsParentIsReportedAndSavedAfterIt() {
    QFETCH(QStringList, records);
    QFETCH(QStringList, told);
    QFETCH(QStringList, saved);
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    QVERIFY(WriteAll(db.IngredientsFile(), IngredientsFile(records)));
    // The problems told must match the row exactly, in order.
    QCOMPARE(db.LoadIngredients().problems.Texts(), told);
    // Reordering never drops a record.
    QCOMPARE(db.colIngredients.Count(), records.size());
    QVERIFY(db.SaveIngredients().ok);
    // The saved file must equal, byte for byte, the expected order built by the same helper.
    QCOMPARE(ReadAll(db.IngredientsFile()), IngredientsFile(saved));

    // Saved so, the file loads without a word the next time.
    QCOMPARE(db.LoadIngredients().problems.Texts(), QStringList{});
}

QTEST_GUILESS_MAIN(tst_DamagedFiles)
#include "tst_DamagedFiles.moc"
