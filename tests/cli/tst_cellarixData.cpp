// The cellarix-data program as its users meet it: the JSON it writes, the input it refuses,
// the problems check reports, and its exit statuses.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <map>

#include "ByteBuilder.h"
#include "CheckFixture.h"
#include "CodePage.h"
#include "DataExport.h"
#include "DataFolderLock.h"
#include "DataImport.h"
#include "Database.h"
#include "FileBytes.h"
#include "FileSwap.h"
#include "LoadReportText.h"
#include "SampleDatabase.h"
#include "TmpfsMount.h"

namespace {

// What one run of the tool gave. status stays -1 when Run gives up waiting or the process does not
// end normally. A test that compares the status with 0, 1 or 2 then fails instead of passing on a
// default.
struct Outcome {
    int status = -1;
    // out and err are the tool's standard output and standard error, each decoded as UTF-8 once
    // the process has ended. They stay empty when status is -1.
    QString out;
    QString err;
};

// Starts the built tool as its own process, exactly as a user would, and waits up to two minutes
// for it. Only a normal exit fills the Outcome. On a time-out or a crash the caller gets status -1
// with no text, and QProcess's destructor ends a process still running.
Outcome Run(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(CELLARIX_DATA_TOOL), args);
    Outcome outcome;
    // NormalExit rules out a crash and a kill by a signal. In those cases exitCode would carry no
    // status the tool chose, so the Outcome keeps its -1.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit) return outcome;
    outcome.status = tool.exitCode();
    // Both streams are read only after the process has finished, so each holds everything the tool
    // wrote to it.
    outcome.out = QString::fromUtf8(tool.readAllStandardOutput());
    outcome.err = QString::fromUtf8(tool.readAllStandardError());
    return outcome;
}

// Every file under a folder with its bytes, to see that nothing was written.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
    // Keyed by full path in a std::map, which keeps keys in order. Two snapshots are then equal
    // with == exactly when they have the same paths with the same contents.
    std::map<QString, QByteArray> files;
    // Folders and hidden entries are listed too, so a new empty folder or a leftover dot file
    // beside the data files also makes two snapshots differ.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder gets a fixed marker in place of bytes, so its appearing or disappearing still
        // changes the map.
        files[path] = it.fileInfo().isFile() ? ReadAll(path) : QByteArray("<folder>");
    }
    return files;
}

// A valid export of a small database: the inputs the bad-input cases spoil one at a time.
const char* const kGlassesJson = R"([
  {
    "Name": "Highball",
    "Cursor": "",
    "OpacityMap": "",
    "Shadow": "",
    "Highlight": "",
    "Zoom": "",
    "Animation": "",
    "HelpTopic": "",
    "HotSpotID": 3,
    "DisplayText": "Tall"
  }
]
)";

// Spirits gives Ounces as true and Gin gives it as 2. A flag byte may be written either as a
// boolean or as its exact number, and importWritesTheDataFiles checks that Gin's byte comes out as
// 2. The null fields are ones never set, which the data file holds as code 0.
const char* const kIngredientsJson = R"([
  {
    "Name": "Spirits",
    "Ounces": true,
    "Action": false,
    "Color": 255,
    "Opacity": 80,
    "ParentItem": "",
    "Shadow": null,
    "Highlight": null,
    "Cursor": null,
    "Zoom": null,
    "Animation": null,
    "HelpTopic": null,
    "HotSpotID": 0,
    "DisplayText": ""
  },
  {
    "Name": "Gin",
    "Ounces": 2,
    "Action": false,
    "Color": 0,
    "Opacity": 80,
    "ParentItem": "Spirits",
    "Shadow": null,
    "Highlight": null,
    "Cursor": null,
    "Zoom": null,
    "Animation": null,
    "HelpTopic": null,
    "HotSpotID": 0,
    "DisplayText": "Juniper"
  }
]
)";

// The recipe names the glass and the ingredient defined in the other inputs, so a check of the
// imported folder finds nothing to report (recipesOption relies on this). The instructions carry
// an escaped CR LF pair.
const char* const kRecipesJson = R"([
  {
    "Name": "Martini",
    "Category": 0,
    "Glass": "Highball",
    "Level": 2,
    "Instructions": "Stir.\r\nStrain.",
    "RecipeIngredients": [
      {"Name": "Gin", "Amount": 40, "Priority": 0}
    ]
  }
]
)";

// The single help topic. Several cases spoil it, replace it whole, or drop it to show what happens
// without help topics.
const char* const kHelpJson = R"([
  {
    "Name": "Using",
    "Data": "Press F1."
  }
]
)";

// Input file names paired with their exact text. exportIsTheSameBytesAsTheExportItWasImportedFrom
// compares the export against these byte for byte, so their spacing, key order and final newline
// are the layout export must write.
const std::pair<const char*, const char*> kInputs[] = {{"glasses.json", kGlassesJson},
                                                       {"ingredients.json", kIngredientsJson},
                                                       {"recipes.json", kRecipesJson},
                                                       {"help.json", kHelpJson}};

// Writes the four valid inputs into folder, creating it first. A failing QVERIFY here returns only
// from this helper. The calling test then goes on, but it is already marked as failed.
void WriteInputs(const QString& folder) {
    QVERIFY(QDir().mkpath(folder));
    for (const auto& [name, text] : kInputs)
        QVERIFY(WriteAll(folder + QLatin1Char('/') + QLatin1String(name), text));
}

// A recipes.json of count recipes with instructions of length characters each: an input
// whose import takes a while and makes a large file.
QByteArray ManyRecipesJson(int count, int length) {
    // The recipes are made by hand as text rather than through DataExport, so the input does not
    // depend on the code under test. The file is at least count × length bytes long.
    QByteArray json = "[";
    const QByteArray instructions(length, 'x');
    for (int i = 0; i < count; ++i) {
        // The first record follows the opening bracket on a new line, and every later one is
        // preceded by a comma. For count 2 the text is "[", newline, record, comma, newline,
        // record, newline, "]" and a final newline, with no comma before the bracket.
        json += i == 0 ? "\n" : ",\n";
        json += "{\"Name\": \"Recipe " + QByteArray::number(i) +
                "\", \"Category\": 0, \"Glass\": \"Highball\", \"Level\": 2, \"Instructions\": \"" +
                instructions +
                "\", \"RecipeIngredients\": [{\"Name\": \"Gin\", \"Amount\": 40, \"Priority\": "
                "0}]}";
    }
    // The closing bracket and a final newline end the list.
    return json + "\n]\n";
}

// The four data files of a folder, missing ones as a null array.
std::map<QString, QByteArray> DataFiles(const QString& folder) {
    // The snapshot that importKilledAtAnyMoment compares, taken before the import, after a
    // complete import, and after each kill. A missing file maps to a null array rather than
    // leaving the key out, so all four keys are always present.
    std::map<QString, QByteArray> files;
    for (const char* name : {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat", "Help.Dat"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        // QFileInfo::exists is asked before reading, so ReadAll is only given paths that exist.
        files[QLatin1String(name)] = QFileInfo::exists(path) ? ReadAll(path) : QByteArray();
    }
    return files;
}

}  // namespace

// Most slots run the built tool through Run and judge only its output, exit status and the files
// it leaves. A few call DataExport or DataImport in-process to compare exact JSON or to plant
// failures. Each slot works in its own QTemporaryDir, which removes everything it made when the
// slot ends.
class tst_cellarixData : public QObject {
    Q_OBJECT

private slots:
    // Keys in record order, one field per line, lines of a recipe one per line; the bytes
    // that are not text escaped, the rest readable; flag bytes and untouched fields exact.
    void exportWritesReadableJsonInRecordOrder() {
        KeyedCollection<Ingredient> ingredients;
        auto lime = std::make_shared<Ingredient>();
        // The leading spaces of the name must survive, as the expected "  Lime" shows.
        lime->SetName(QStringLiteral("  Lime"));
        // 2 is a flag byte other than 0 and 1. It must come out as the number 2, while the Action
        // flag set to true comes out as true.
        lime->SetOuncesByte(2);
        lime->SetAction(true);
        // -1 checks that Color is written as a signed 32-bit value and not as an unsigned one.
        lime->SetColor(-1);
        lime->SetOpacity(100);
        lime->SetParentItem(QStringLiteral("Citrus"));
        lime->SetHighlight(QStringLiteral("a\"b\\c"));
        lime->SetCursor(QStringLiteral("x") + QChar(0));
        // Setting Zoom to an empty text makes it "", while fields never set, such as Shadow, stay
        // null. Export keeps the two apart.
        lime->SetZoom(QString());
        lime->SetHotSpotID(255);
        lime->SetDisplayText(QStringLiteral("Line 1\r\nLine 2\t") + CodePage::DecodeChar(0x81) +
                             CodePage::DecodeChar(0xE9) + CodePage::DecodeChar(0x80));
        ingredients.Add(lime, lime->Name());
        // IngredientsJson builds the whole document in memory and returns it as bytes. The
        // comparison below fixes every byte of its layout.
        const QByteArray json = DataExport::IngredientsJson(ingredients);
        QCOMPARE(json, QByteArray("[\n"
                                  "  {\n"
                                  "    \"Name\": \"  Lime\",\n"
                                  "    \"Ounces\": 2,\n"
                                  "    \"Action\": true,\n"
                                  "    \"Color\": -1,\n"
                                  "    \"Opacity\": 100,\n"
                                  "    \"ParentItem\": \"Citrus\",\n"
                                  "    \"Shadow\": null,\n"
                                  "    \"Highlight\": \"a\\\"b\\\\c\",\n"
                                  "    \"Cursor\": \"x\\u0000\",\n"
                                  "    \"Zoom\": \"\",\n"
                                  "    \"Animation\": null,\n"
                                  "    \"HelpTopic\": null,\n"
                                  "    \"HotSpotID\": 255,\n"
                                  "    \"DisplayText\": \"Line 1\\r\\nLine 2\\t\\u0081é€\"\n"
                                  "  }\n"
                                  "]\n"));
        // And back: the same stored fields, flag bytes and text.
        KeyedCollection<Ingredient> back;
        // ProblemList collects every problem found while parsing rather than stopping at the
        // first. IsEmpty is the success test, and Listed gives the texts for the failure message.
        ProblemList errors;
        DataImport::ParseIngredients(json, QStringLiteral("ingredients.json"), back, errors);
        QVERIFY2(errors.IsEmpty(), qPrintable(errors.Listed().join(QLatin1Char('\n'))));
        // Exporting what was parsed back must give the same bytes. That shows the untouched
        // fields, the flag byte 2 and the escaped characters all survive the trip through the
        // parser.
        QCOMPARE(DataExport::IngredientsJson(back), json);

        KeyedCollection<Recipe> recipes;
        auto martini = std::make_shared<Recipe>();
        martini->Name = QStringLiteral("Martini");
        martini->Category = 3;
        martini->Glass = QStringLiteral("Cocktail");
        martini->Level = 4;
        martini->Instructions = QStringLiteral("Stir.\r\n");
        // Each tuple is name, amount and priority. Olive has amount 0 and priority 9, the edge
        // values the expected JSON has to carry as they are.
        for (const auto& [name, amount, priority] :
             {std::tuple{"Gin", 40, 0}, std::tuple{"Olive", 0, 9}}) {
            auto line = std::make_shared<RecipeIngredient>();
            line->Name = QLatin1String(name);
            line->Amount = amount;
            line->Priority = static_cast<quint8>(priority);
            // The name doubles as the line's key in RecipeIngredients. Two lines with the same
            // name would clash there.
            line->ThisKey = line->Name;
            martini->RecipeIngredients.Add(line, line->ThisKey);
        }
        recipes.Add(martini, martini->Name);
        // A recipe left at its defaults shows what export writes for an untouched record: 0 for
        // the numbers, "" for the texts and an empty list [] for the lines.
        auto water = std::make_shared<Recipe>();
        water->Name = QStringLiteral("Water");
        recipes.Add(water, water->Name);
        // Recipe lines are written one per line as compact objects inside the otherwise
        // one-field-per-line layout.
        QCOMPARE(DataExport::RecipesJson(recipes), QByteArray(R"([
  {
    "Name": "Martini",
    "Category": 3,
    "Glass": "Cocktail",
    "Level": 4,
    "Instructions": "Stir.\r\n",
    "RecipeIngredients": [
      {"Name": "Gin", "Amount": 40, "Priority": 0},
      {"Name": "Olive", "Amount": 0, "Priority": 9}
    ]
  },
  {
    "Name": "Water",
    "Category": 0,
    "Glass": "",
    "Level": 0,
    "Instructions": "",
    "RecipeIngredients": []
  }
]
)"));
    }

    // The export of every file, byte for byte: what a database kept in git as its export
    // diffs against. Any change to a key, its order, a value's form or the layout shows here.
    void exportIsTheSameBytesAsTheExportItWasImportedFrom() {
        // Import then export through the real tool: the folder written by import, exported again,
        // must give the original input files back.
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        const QString out = dir.path() + QStringLiteral("/out");
        WriteInputs(in);
        // Only the status of the import is checked here. The export below is checked in full, with
        // an empty standard error first, so a warning would show.
        QCOMPARE(Run({QStringLiteral("import"), in, data}).status, 0);
        const Outcome outcome = Run({QStringLiteral("export"), data, out});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 0);
        // Each of the four outputs is compared with the text it was imported from.
        for (const auto& [name, text] : kInputs)
            QCOMPARE(ReadAll(out + QLatin1Char('/') + QLatin1String(name)), QByteArray(text));
    }

    void importWritesTheDataFiles() {
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        // Two folder levels that do not exist yet: the import has to make the whole path.
        const QString data = dir.path() + QStringLiteral("/new/data");
        WriteInputs(in);
        // As some editors save JSON: with a byte order mark.
        QVERIFY(
            WriteAll(in + QStringLiteral("/help.json"), "\xEF\xBB\xBF" + QByteArray(kHelpJson)));
        const Outcome outcome = Run({QStringLiteral("import"), in, data});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 0);
        // ByteBuilder assembles the expected file from a record count and records, so the
        // comparison covers the binary layout written for each kind.
        QCOMPARE(ReadAll(data + QStringLiteral("/Glasses.Dat")),
                 ByteBuilder().Int32(1).Glass("Highball", "Tall", 3).Bytes());
        QCOMPARE(ReadAll(data + QStringLiteral("/Help.Dat")),
                 ByteBuilder().Int32(1).HelpTopic("Using", "Press F1.").Bytes());
        QCOMPARE(ReadAll(data + QStringLiteral("/Recipes.Dat")),
                 ByteBuilder()
                     .Int32(1)
                     .Recipe("Martini", 1, "Stir.\r\nStrain.", "Highball", 2)
                     .Line("Gin", 40, 0)
                     .Bytes());
        // The ingredients file is checked at chosen bytes rather than in full.
        const QByteArray ingredients = ReadAll(data + QStringLiteral("/Ingredients.Dat"));
        // 4 bytes of record count, then 412 bytes for each of the two records before its display
        // text, then the 7 bytes of "Juniper", Gin's text. Spirits' display text is empty and adds
        // nothing.
        QCOMPARE(ingredients.size(), 4 + 412 + 412 + 7);
        // Gin's record starts at 4 + 412 = 416, and its Ounces byte comes right after its 50-byte
        // name field.
        QCOMPARE(ingredients.at(4 + 412 + 50), '\x02');                // Gin's Ounces byte as given
        QCOMPARE(ingredients.mid(4 + 107, 50), QByteArray(50, '\0'));  // null: never set
    }

    // The editor never writes Help.Dat, and the tool does only when it is given help topics;
    // export writes help.json only for a Help.Dat that exists.
    void helpFileOnlyWhenGiven() {
        // Help.Dat is given bytes that are no valid help file. An import without help.json must
        // leave even such a file untouched.
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        // Without help.json, the import has no help topics to write.
        QVERIFY(QFile::remove(in + QStringLiteral("/help.json")));
        QVERIFY(QDir().mkpath(data));
        QVERIFY(WriteAll(data + QStringLiteral("/Help.Dat"), "the game's own"));
        QCOMPARE(Run({QStringLiteral("import"), in, data}).status, 0);
        QCOMPARE(ReadAll(data + QStringLiteral("/Help.Dat")), QByteArray("the game's own"));

        // A folder that did not exist: the import makes it with the other three files but no
        // Help.Dat.
        const QString fresh = dir.path() + QStringLiteral("/fresh");
        QCOMPARE(Run({QStringLiteral("import"), in, fresh}).status, 0);
        QVERIFY(!QFile::exists(fresh + QStringLiteral("/Help.Dat")));
        const QString out = dir.path() + QStringLiteral("/out");
        QCOMPARE(Run({QStringLiteral("export"), fresh, out}).status, 0);
        QVERIFY(QFile::exists(out + QStringLiteral("/recipes.json")));
        QVERIFY(!QFile::exists(out + QStringLiteral("/help.json")));
        // Exporting reads fresh, and that reading must not create a Help.Dat there either.
        QVERIFY(!QFile::exists(fresh + QStringLiteral("/Help.Dat")));  // nor made by reading
    }

    // --recipes names the recipe database for all three commands; the folder's own
    // Recipes.Dat is left alone.
    void recipesOption() {
        // The recipe database is put outside the data folder. That shows --recipes is followed and
        // the folder's own Recipes.Dat is not used.
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        const QString other = dir.path() + QStringLiteral("/Other.Dat");
        WriteInputs(in);
        QVERIFY(QDir().mkpath(data));
        // An empty recipes file, a count of 0, stands in the data folder. Its bytes show
        // afterwards whether the import touched it.
        QVERIFY(WriteAll(data + QStringLiteral("/Recipes.Dat"), ByteBuilder().Int32(0)));
        QCOMPARE(
            Run({QStringLiteral("import"), in, data, QStringLiteral("--recipes"), other}).status,
            0);
        QCOMPARE(ReadAll(data + QStringLiteral("/Recipes.Dat")), ByteBuilder().Int32(0).Bytes());
        // Martini, the only recipe in the input, went into the named file.
        QVERIFY(ReadAll(other).contains("Martini"));
        const QString out = dir.path() + QStringLiteral("/out");
        QCOMPARE(
            Run({QStringLiteral("export"), data, out, QStringLiteral("--recipes"), other}).status,
            0);
        // Exporting from the named file gives the recipes input back byte for byte.
        QCOMPARE(ReadAll(out + QStringLiteral("/recipes.json")), QByteArray(kRecipesJson));
        const Outcome check =
            Run({QStringLiteral("check"), data, QStringLiteral("--recipes"), other});
        // check prints nothing and returns 0. The recipes in the named file match the glasses and
        // ingredients of the data folder.
        QCOMPARE(check.out, QString());
        QCOMPARE(check.status, 0);
    }

    // A folder held by a running editor (here, this process) is left alone: the import says
    // who holds it, exits with status 2 and writes nothing, in the data folder or beside the
    // recipe database.
    void importHonoursTheFolderLock_data() {
        // The row decides which of the two folders the test process locks while the tool runs.
        QTest::addColumn<QString>("locked");  // the folder held: "data" or "recipes"
        QTest::newRow("data folder") << QStringLiteral("data");
        QTest::newRow("recipe database's folder") << QStringLiteral("recipes");
    }

    void importHonoursTheFolderLock() {
        QFETCH(QString, locked);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        const QString recipes = dir.path() + QStringLiteral("/recipes");
        WriteInputs(in);
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(recipes));
        QVERIFY(WriteAll(data + QStringLiteral("/Glasses.Dat"), ByteBuilder().Int32(0)));
        // The lock is taken by this test process, so the tool's message must name this process's
        // id.
        DataFolderLock lock(dir.path() + QLatin1Char('/') + locked);
        // Result::Locked means this process now holds the lock, so the folder counts as held by a
        // running editor.
        QCOMPARE(lock.TryLock(), DataFolderLock::Result::Locked);
        // Taken with the lock in place, so any lock file is part of the snapshot the tool's run
        // must not change.
        const auto before = Snapshot(dir.path());

        // The recipe database lies in the recipes folder. With the "recipes" row, only the folder
        // beside it is held, and the import still has to refuse.
        const Outcome outcome =
            Run({QStringLiteral("import"), in, data, QStringLiteral("--recipes"),
                 recipes + QStringLiteral("/Other.Dat")});
        QCOMPARE(outcome.status, 2);
        QVERIFY2(
            outcome.err.contains(
                QStringLiteral("in use by process %1").arg(QCoreApplication::applicationPid())),
            qPrintable(outcome.err));
        QVERIFY(outcome.err.contains(QStringLiteral("nothing was written")));
        // Nothing may change anywhere under the scratch folder, including the input files, the
        // lock and the data files.
        QVERIFY(Snapshot(dir.path()) == before);

        // Once the lock is released, the same command succeeds. That shows the lock alone stopped
        // it.
        lock.Unlock();
        QCOMPARE(Run({QStringLiteral("import"), in, data, QStringLiteral("--recipes"),
                      recipes + QStringLiteral("/Other.Dat")})
                     .status,
                 0);
        QVERIFY(ReadAll(recipes + QStringLiteral("/Other.Dat")).contains("Martini"));
    }

    // A pipe in the lock file's place is never read (that would wait for a writer for good):
    // the import says at once which file is in the way, and writes nothing.
    void importStopsAtAPipeInTheLocksPlace() {
        // A named pipe stands where the lock file would be. Opening it for reading would wait for
        // a writer that never comes.
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        QVERIFY(QDir().mkpath(data));
        const QString lockFile = data + QLatin1Char('/') + DataFolderLock::LockFileName();
        QVERIFY(::mkfifo(QFile::encodeName(lockFile).constData(), 0644) == 0);
        // QProcess is driven directly rather than through Run, to wait only 10 seconds and kill
        // the tool if it hangs on the pipe.
        QProcess tool;
        tool.start(QStringLiteral(CELLARIX_DATA_TOOL), {QStringLiteral("import"), in, data});
        const bool ended = tool.waitForFinished(10000);
        if (!ended) tool.kill();
        // When the tool did not end, the test fails here, before any exit code is read from a
        // killed process.
        QVERIFY2(ended, "the import waits on the pipe");
        QCOMPARE(tool.exitCode(), 2);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // The message must name the lock file's full path and what it is.
        QVERIFY2(err.contains(lockFile + QStringLiteral(" is a named pipe")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("remove that file")), qPrintable(err));
        // QDir::Files without QDir::System leaves the pipe out of the list. The list is therefore
        // empty exactly when the import wrote no file.
        QVERIFY(QDir(data).entryList(QDir::Files).isEmpty());
    }

    // Each case spoils one input; the import names the file, the record and the field, exits
    // non-zero, and leaves the data folder exactly as it was.
    void importRefusesBadInput_data() {
        // The input file to spoil. Every occurrence of "from" in it is replaced with "to", so
        // "from" must pick out the intended spot.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        // The expected exit status: 1 for every row here, where the input was read but is wrong.
        QTest::addColumn<int>("status");
        // The expected problem, starting with the input's file name. {in} stands for the input
        // folder where a second line repeats the full path.
        QTest::addColumn<QString>("message");

        QTest::newRow("broken JSON, with its line and column")
            << "recipes.json" << QByteArray("\"Category\": 0,") << QByteArray("\"Category\": 0")
            << 1 << "recipes.json:5:5: Missing a comma or '}' after an object member.";
        QTest::newRow("broken JSON in the last file")
            << "help.json" << QByteArray("\"Data\": \"Press F1.\"") << QByteArray("\"Data\": ") << 1
            << "help.json:5:3: Invalid value.";
        // 0xC3 starts a two-byte UTF-8 sequence, but '(' cannot continue it. The place given is
        // the position of the broken sequence inside "DisplayText".
        QTest::newRow("not UTF-8")
            << "glasses.json" << QByteArray("\"Tall\"") << QByteArray("\"T\xC3(ll\"") << 1
            << "glasses.json:12:22: the file is not valid UTF-8 here";
        QTest::newRow("no list of records")
            << "help.json" << QByteArray(kHelpJson) << QByteArray("{}") << 1
            << "help.json: must hold a list of records ([...])";
        // Two million bytes of brackets nested a million deep. The expected message shows the
        // outer list read and its first element judged as a record.
        QTest::newRow("lists nested a million deep")
            << "help.json" << QByteArray(kHelpJson)
            << QByteArray(1000000, '[') + QByteArray(1000000, ']') << 1
            << "help.json: record 1: must be a record ({...})";
        QTest::newRow("a record that is no record")
            << "help.json" << QByteArray(kHelpJson) << QByteArray("[\"Using\"]") << 1
            << "help.json: record 1: must be a record ({...})";
        // 51 characters, one more than the 50 a glass name holds, so the message gives both
        // numbers.
        QTest::newRow("text longer than its field")
            << "glasses.json" << QByteArray("\"Highball\"")
            << QByteArray('"' + QByteArray(51, 'x') + '"') << 1
            << "glasses.json: record 1: field \"Name\": 51 characters, more than the field "
               "holds (50)";
        // "Stir." becomes "Stir Ā.". The Ā is the sixth character, counting from 1: S, t, i, r,
        // space, Ā.
        QTest::newRow("a character the code page cannot hold")
            << "recipes.json" << QByteArray("Stir.") << QByteArray("Stir \xC4\x80") << 1
            << QString::fromUtf8(
                   "recipes.json: record 1 \"Martini\": field \"Instructions\": the character "
                   "\"\xC4\x80\" (U+0100) at position 6 is not in the code page of the data "
                   "files");
        // The character replaces "Press", so it stands at position 1. It takes two UTF-16 units in
        // a QString, but the message names it as one character, U+1F378.
        QTest::newRow("a character beyond 16 bits")
            << "help.json" << QByteArray("Press") << QByteArray("\xF0\x9F\x8D\xB8") << 1
            << QString::fromUtf8(
                   "help.json: record 1 \"Using\": field \"Data\": the character "
                   "\"\xF0\x9F\x8D\xB8\" (U+1F378) at position 1 is not in the code page of the "
                   "data files");
        QTest::newRow("number out of range")
            << "recipes.json" << QByteArray("\"Level\": 2") << QByteArray("\"Level\": 256") << 1
            << "recipes.json: record 1 \"Martini\": field \"Level\": 256 is outside 0 to 255";
        QTest::newRow("number out of range in a line")
            << "recipes.json" << QByteArray("\"Amount\": 40") << QByteArray("\"Amount\": -1") << 1
            << "recipes.json: record 1 \"Martini\": RecipeIngredients line 1: field \"Amount\": "
               "-1 is outside 0 to 255";
        // 2147483648 is one past the largest 32-bit signed value. The message gives the full
        // signed range.
        QTest::newRow("colour beyond 32 bits")
            << "ingredients.json" << QByteArray("\"Color\": 255")
            << QByteArray("\"Color\": 2147483648") << 1
            << "ingredients.json: record 1 \"Spirits\": field \"Color\": 2147483648 is outside "
               "-2147483648 to 2147483647";
        // Ounces is a byte, so 256 is the first number too large for it. The record number is 2
        // because Gin is the second ingredient.
        QTest::newRow("flag byte out of range")
            << "ingredients.json" << QByteArray("\"Ounces\": 2") << QByteArray("\"Ounces\": 256")
            << 1 << "ingredients.json: record 2 \"Gin\": field \"Ounces\": 256 is outside 0 to 255";
        // A flag accepts true, false or a number. A text is refused with that list of forms.
        QTest::newRow("flag of another type") << "ingredients.json" << QByteArray("\"Ounces\": 2")
                                              << QByteArray("\"Ounces\": \"yes\"") << 1
                                              << "ingredients.json: record 2 \"Gin\": field "
                                                 "\"Ounces\": must be true, false or a number";
        // 1.5 is a JSON number but not a whole one, so it gets its own message rather than a range
        // error.
        QTest::newRow("fraction") << "recipes.json" << QByteArray("\"Amount\": 40")
                                  << QByteArray("\"Amount\": 1.5") << 1
                                  << "recipes.json: record 1 \"Martini\": RecipeIngredients line "
                                     "1: field \"Amount\": must be a whole number";
        QTest::newRow("number as text")
            << "recipes.json" << QByteArray("\"Level\": 2") << QByteArray("\"Level\": \"2\"") << 1
            << "recipes.json: record 1 \"Martini\": field \"Level\": must be a number";
        QTest::newRow("text as number")
            << "ingredients.json" << QByteArray("\"DisplayText\": \"Juniper\"")
            << QByteArray("\"DisplayText\": 7") << 1
            << "ingredients.json: record 2 \"Gin\": field \"DisplayText\": must be a text";
        // Replacing the "Glass" key and its value with nothing leaves a record without that field.
        QTest::newRow("missing field")
            << "recipes.json" << QByteArray("\"Glass\": \"Highball\",") << QByteArray() << 1
            << "recipes.json: record 1 \"Martini\": field \"Glass\" is missing";
        // Without a name, the record is named only by its number.
        QTest::newRow("missing name")
            << "help.json" << QByteArray("\"Name\": \"Using\",") << QByteArray() << 1
            << "help.json: record 1: field \"Name\" is missing";
        // A misspelt key gives two problems: the real field is missing and the unknown one is
        // named. The second line carries the full prefix again, with {in} replaced by the test.
        QTest::newRow("unknown field")
            << "recipes.json" << QByteArray("\"Level\": 2") << QByteArray("\"Levle\": 2") << 1
            << "recipes.json: record 1 \"Martini\": field \"Level\" is missing\ncellarix-data: "
               "{in}/recipes.json: record 1 \"Martini\": unknown field \"Levle\"";
        // The duplicate key is reported under its name even though both values are valid texts.
        QTest::newRow("field given twice")
            << "glasses.json" << QByteArray("\"Zoom\": \"\",")
            << QByteArray("\"Zoom\": \"\", \"Zoom\": \"z\",") << 1
            << "glasses.json: record 1 \"Highball\": field \"Zoom\" is given twice";
        // The whole list of lines, from its opening bracket to its closing one, is replaced with
        // an empty object.
        QTest::newRow("lines not a list")
            << "recipes.json"
            << QByteArray("[\n      {\"Name\": \"Gin\", \"Amount\": 40, \"Priority\": 0}\n    ]")
            << QByteArray("{}") << 1
            << "recipes.json: record 1 \"Martini\": field \"RecipeIngredients\": must be a list "
               "([...])";
        // "SPIRITS" and "Spirits" differ only in letter case, and they count as the same name.
        QTest::newRow("the same name twice, in another case")
            << "ingredients.json" << QByteArray("\"Name\": \"Gin\"")
            << QByteArray("\"Name\": \"SPIRITS\"") << 1
            << "ingredients.json: record 2 \"SPIRITS\": the name is already used by record 1";
        // "Spirits  " differs from "Spirits" only in trailing spaces. Once saved it is the same
        // name, and the message shows it as "Spirits".
        QTest::newRow("a name that clashes once saved")
            << "ingredients.json" << QByteArray("\"Name\": \"Gin\"")
            << QByteArray("\"Name\": \"Spirits  \"") << 1
            << "ingredients.json: record 2 \"Spirits\": the name is already used by record 1";
    }

    // Spoils one input as the row says, runs the import into a data folder holding files of its
    // own, and then checks the exact message, the status and that nothing changed.
    void importRefusesBadInput() {
        QFETCH(QString, file);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        const QString spoilt = in + QLatin1Char('/') + file;
        QByteArray text = ReadAll(spoilt);
        // Guards the table itself: a "from" that no longer occurs would leave the input valid, and
        // the row would fail for the wrong reason.
        QVERIFY2(text.contains(from), "the case does not fit the fixture");
        QVERIFY(WriteAll(spoilt, text.replace(from, to)));
        // A data folder with files of its own, which must stay as they are.
        QVERIFY(QDir().mkpath(data));
        QVERIFY(WriteAll(data + QStringLiteral("/Glasses.Dat"), "old glasses"));
        QVERIFY(WriteAll(data + QStringLiteral("/Recipes.Dat"), "old recipes"));
        // Includes the spoilt input, so the import may not rewrite or tidy its own input files
        // either.
        const auto before = Snapshot(dir.path());

        const Outcome outcome = Run({QStringLiteral("import"), in, data});
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.out, QString());
        // The first line joins the input folder and the message, which starts with the file name.
        // The second line is the closing notice. The whole of standard error must be exactly these
        // two lines.
        QCOMPARE(outcome.err, QStringLiteral("cellarix-data: %1/%2\ncellarix-data: nothing was "
                                             "written\n")
                                  .arg(in, QString(message).replace(QStringLiteral("{in}"), in)));
        QVERIFY(Snapshot(dir.path()) == before);
        // Nor is a missing data folder made.
        const QString fresh = dir.path() + QStringLiteral("/fresh");
        // The same spoilt input against a folder that does not exist: the failure must not create
        // it.
        QCOMPARE(Run({QStringLiteral("import"), in, fresh}).status, status);
        QVERIFY(!QFileInfo::exists(fresh));
    }

    // Every problem of every file is listed, not just the first.
    void importListsEveryProblem() {
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        WriteInputs(in);
        // Two problems in one glass record, HotSpotID out of range and Zoom missing, plus broken
        // JSON in help.json.
        QByteArray glasses = kGlassesJson;
        QVERIFY(WriteAll(in + QStringLiteral("/glasses.json"),
                         glasses.replace("\"HotSpotID\": 3", "\"HotSpotID\": 300")
                             .replace("\"Zoom\": \"\",", "")));
        QVERIFY(WriteAll(in + QStringLiteral("/help.json"), "[1, 2"));
        const Outcome outcome =
            Run({QStringLiteral("import"), in, dir.path() + QStringLiteral("/data")});
        QCOMPARE(outcome.status, 1);
        // Within the record, the missing field is listed before the range problem, and
        // glasses.json before help.json. The final empty string comes from the newline that ends
        // standard error.
        QCOMPARE(outcome.err.split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("cellarix-data: %1/glasses.json: record 1 "
                                             "\"Highball\": field \"Zoom\" is missing")
                                  .arg(in),
                              QStringLiteral("cellarix-data: %1/glasses.json: record 1 "
                                             "\"Highball\": field \"HotSpotID\": 300 is outside "
                                             "0 to 255")
                                  .arg(in),
                              QStringLiteral("cellarix-data: %1/help.json:1:6: Missing a comma "
                                             "or ']' after an array element.")
                                  .arg(in),
                              QStringLiteral("cellarix-data: nothing was written"), QString()}));
    }

    // Inputs that cannot be read at all: exit status 2, nothing written.
    void importRefusesUnreadableInput_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        // Each row removes the input file and, for some, puts something else in its place. "what"
        // names the kind of damage.
        QTest::newRow("missing") << "ingredients.json"
                                 << "missing"
                                 << "the file does not exist";
        QTest::newRow("a folder") << "glasses.json"
                                  << "folder"
                                  << "not a regular file";
        // One byte more than 2^30, the largest size the tool reads, so the message gives both
        // numbers.
        QTest::newRow("larger than the tool reads")
            << "recipes.json"
            << "huge"
            << "the file is 1073741825 bytes long, more than the 1073741824 bytes this tool reads";
    }

    // An input that cannot be read stops the import with status 2 before any writing. The data
    // folder is not even created.
    void importRefusesUnreadableInput() {
        QFETCH(QString, file);
        QFETCH(QString, what);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        const QString path = in + QLatin1Char('/') + file;
        QVERIFY(QFile::remove(path));
        // A folder with the input's file name.
        if (what == QLatin1String("folder")) QVERIFY(QDir().mkpath(path));
        if (what == QLatin1String("huge")) {
            // Sparse: a size past the limit costs no disk.
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // (1 << 30) + 1 gives the 1073741825 bytes named in the expected message.
            QVERIFY(huge.resize((qint64(1) << 30) + 1));
        }
        const Outcome outcome = Run({QStringLiteral("import"), in, data});
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.err, QStringLiteral("cellarix-data: %1: %2\ncellarix-data: nothing was "
                                             "written\n")
                                  .arg(path, message));
        // The data folder did not exist before the run and must not exist after it.
        QVERIFY(!QFileInfo::exists(data));
    }

    // One planted problem of each kind, each reported once, in file order.
    void checkReportsEachKindOfProblem() {
        // WriteCheckFixture plants one problem of each kind across the four files. The expected
        // lines give all of them in their order.
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        WriteCheckFixture(data);
        const Outcome outcome = Run({QStringLiteral("check"), data});
        QCOMPARE(outcome.err, QString());
        const QString g = data + QStringLiteral("/Glasses.Dat");
        const QString i = data + QStringLiteral("/Ingredients.Dat");
        const QString r = data + QStringLiteral("/Recipes.Dat");
        const QString h = data + QStringLiteral("/Help.Dat");
        // Within each file, problems found while reading come first, each in record order.
        // Problems found by matching names against other files follow, also in record order, as
        // the Ingredients and Recipes lines show. The parent name holds % signs, and they must
        // print as they stand.
        const QStringList expected = {
            g + ": record 3 \"HIGHBALL\": the name \"HIGHBALL\" is already used by an earlier "
                "record; it was loaded as \"HIGHBALL (2)\"",
            i + R"(: record 7 "Mint": display text length -5 is negative; read as empty)",
            i + R"(: record 3 "Rum": its parent "100% %2 Spirits" comes after it, as record 4)",
            i + R"(: record 5 "Lime": its parent "Citrus" names no ingredient)",
            i + R"(: record 6 "Loop": its parent is itself)",
            r + ": record 4 \"martini\": the name \"martini\" is already used by an earlier "
                "record; it was loaded as \"martini (2)\"",
            r + R"(: record 5 "Broken": 3 ingredient lines need 156 bytes, only 52 are left at offset 814; it was not loaded)",
            r + R"(: 52 bytes left over after the last record, at offset 814)",
            r + R"(: record 2 "Daiquiri": its glass "Hurricane" names no glass)",
            r + R"(: record 3 "Mojito": level 20 is outside 0 to 19 ("Level 1" to "Level 20"))",
            r + R"(: record 3 "Mojito": line 2 "Basil": names no ingredient)",
            r + R"(: record 3 "Mojito": line 3 "Gin": priority 10 is outside 0 to 9 ("Priority 1" to "Garnish"))",
            h + ": record 2 \"using\": the name \"using\" is already used by an earlier record; it "
                "was loaded as \"using (2)\"",
            QString()};
        // Problems go to standard output, standard error stays empty, and status 1 means problems
        // were found.
        QCOMPARE(outcome.out.split(QLatin1Char('\n')), expected);
        QCOMPARE(outcome.status, 1);

        // The same problems for other tools.
        const Outcome json = Run({QStringLiteral("check"), data, QStringLiteral("--json")});
        QCOMPARE(json.status, 1);
        QJsonParseError error;
        // With --json, the same problems come as one object holding the status and a list of
        // problems.
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(report.value(QStringLiteral("status")).toInt(), 1);
        const QJsonArray problems = report.value(QStringLiteral("problems")).toArray();
        // One entry per text line. The trailing empty string of the split text list is not
        // counted.
        QCOMPARE(problems.size(), expected.size() - 1);
        // Entry 4 is the fifth line of the text report, the "Loop" one. The JSON keeps the same
        // order and splits the place into file, record number and name.
        const QJsonObject loop = problems.at(4).toObject();
        QCOMPARE(loop.value(QStringLiteral("file")).toString(), i);
        QCOMPARE(loop.value(QStringLiteral("record")).toInt(), 6);
        QCOMPARE(loop.value(QStringLiteral("name")).toString(), QStringLiteral("Loop"));
        QCOMPARE(loop.value(QStringLiteral("problem")).toString(),
                 QStringLiteral("its parent is itself"));
    }

    // A damaged file as the editor reports it at start-up and as check lists it: the same
    // problems, each in the same words after the place it names (the editor names a record by
    // where it starts, check by its name).
    void editorAndCheckTellTheSameProblems_data() {
        // The data file to replace in a sample folder.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // The problems as the editor's load report words them, with the file heading and indent
        // removed.
        QTest::addColumn<QStringList>("editor");
        // The same problems as check words them, with the file path removed.
        QTest::addColumn<QStringList>("check");
        // For rows where the two wordings are identical.
        const auto same = [](const QString& text) { return QStringList{text}; };
        // Two bytes are too few for the 4-byte record count.
        QTest::newRow("too short for a count")
            << "Recipes.Dat" << QByteArray("\x01\x00", 2)
            << same("the file is 2 bytes long, too short for its record count")
            << same("the file is 2 bytes long, too short for its record count");
        QTest::newRow("negative count")
            << "Recipes.Dat" << ByteBuilder().Int32(-1).Bytes()
            << same("the record count -1 is negative") << same("the record count -1 is negative");
        // The count promises two records but only one follows.
        QTest::newRow("fewer records than counted")
            << "Recipes.Dat" << ByteBuilder().Int32(2).Recipe("Martini").Bytes()
            << same("the file ends after 1 of its 2 records")
            << same("the file ends after 1 of its 2 records");
        // Recipe("Martini") with nothing else takes 110 bytes, so after the 4-byte count it ends
        // at offset 114, where the three extra bytes begin.
        QTest::newRow("bytes after the last record")
            << "Recipes.Dat" << ByteBuilder().Int32(1).Recipe("Martini").Raw("xyz").Bytes()
            << same("3 bytes left over after the last record, at offset 114")
            << same("3 bytes left over after the last record, at offset 114");
        // A count of 4 with one whole recipe and five stray bytes. Record 2 needs 110 bytes at
        // offset 114 but finds 5. check names it by the five bytes it could read, the editor by
        // its offset. Records 3 and 4 are summed up in one shared line.
        QTest::newRow("a record cut short, and the rest for the same reason")
            << "Recipes.Dat" << ByteBuilder().Int32(4).Recipe("Martini").Raw("Short").Bytes()
            << QStringList{
                   "record 2 at offset 114: the file ends inside the record at offset 114 (110 "
                   "bytes needed, 5 left); it was not loaded",
                   "records 3 to 4 at offset 114 could not be read for the same reason; they "
                   "were not loaded"}
            << QStringList{
                   R"(record 2 "Short": the file ends inside the record at offset 114 (110 bytes needed, 5 left); it was not loaded)",
                   "records 3 to 4 at offset 114 could not be read for the same reason; they "
                   "were not loaded"};
        // Names clash without regard to letter case. The later record is kept under "MARTINI (2)".
        QTest::newRow("a repeated recipe name")
            << "Recipes.Dat" << ByteBuilder().Int32(2).Recipe("Martini").Recipe("MARTINI").Bytes()
            << same(
                   "record 2 at offset 114: the name \"MARTINI\" is already used by an earlier "
                   "record; it was loaded as \"MARTINI (2)\"")
            << same(
                   "record 2 \"MARTINI\": the name \"MARTINI\" is already used by an earlier "
                   "record; it was loaded as \"MARTINI (2)\"");
        // A glass record is 405 bytes here, so the second one starts at 4 + 405 = 409.
        QTest::newRow("a repeated glass name")
            << "Glasses.Dat" << ByteBuilder().Int32(2).Glass("Coupe").Glass("coupe").Bytes()
            << same(
                   "record 2 at offset 409: the name \"coupe\" is already used by an earlier "
                   "record; it was loaded as \"coupe (2)\"")
            << same(
                   "record 2 \"coupe\": the name \"coupe\" is already used by an earlier record; "
                   "it was loaded as \"coupe (2)\"");
        // A help topic with an empty text takes 54 bytes, so the second one starts at 58. Its
        // leading space is trimmed, which makes it clash with "Using".
        QTest::newRow("a repeated help topic")
            << "Help.Dat" << ByteBuilder().Int32(2).HelpTopic("Using").HelpTopic(" Using").Bytes()
            << same(
                   "record 2 at offset 58: the name \"Using\" is already used by an earlier "
                   "record; it was loaded as \"Using (2)\"")
            << same(
                   "record 2 \"Using\": the name \"Using\" is already used by an earlier record; "
                   "it was loaded as \"Using (2)\"");
        // A single ingredient record built field by field, so its display text length can be given
        // as -5.
        ByteBuilder mint;
        mint.Int32(1).Fixed("Mint").U8(0).U8(0).Int32(0).U8(0);
        for (int i = 0; i < 7; ++i) mint.Fixed("");
        QTest::newRow("a negative display text length")
            << "Ingredients.Dat" << mint.U8(0).Int32(-5).Bytes()
            << same("record 1 at offset 4: display text length -5 is negative; read as empty")
            << same(R"(record 1 "Mint": display text length -5 is negative; read as empty)");
        // The records after one left out keep their numbers in the file.
        ByteBuilder broken;
        // A first ingredient whose text length claims 1000 bytes. Its record is read as far as
        // offset 416, where only the 824 bytes of the two records after it remain.
        broken.Int32(3).Fixed("Broken").U8(0).U8(0).Int32(0).U8(0);
        for (int i = 0; i < 7; ++i) broken.Fixed("");
        // Gin names Spirits as its parent, but Spirits comes after it. The message still calls
        // them records 2 and 3, their places in the file, even though record 1 was left out.
        broken.U8(0).Int32(1000).Ingredient("Gin", "Spirits").Ingredient("Spirits");
        QTest::newRow("a child before its parent, after a record left out")
            << "Ingredients.Dat" << broken.Bytes()
            << QStringList{"record 1 at offset 4: text length 1000 is more than the 824 bytes "
                           "left at offset 416; it was not loaded",
                           R"(record 2 "Gin": its parent "Spirits" comes after it, as record 3)"}
            << QStringList{R"(record 1 "Broken": text length 1000 is more than the 824 bytes left at offset 416; it was not loaded)",
                           R"(record 2 "Gin": its parent "Spirits" comes after it, as record 3)"};
        ByteBuilder cased;
        // The parent is named in other letters than the record that follows, and is still found as
        // record 2.
        cased.Int32(2).Ingredient("Gin", "SPIRITS").Ingredient("Spirits");
        QTest::newRow("a child before its parent named in other letters")
            << "Ingredients.Dat" << cased.Bytes()
            << QStringList{R"(record 1 "Gin": its parent "SPIRITS" comes after it, as record 2)"}
            << QStringList{R"(record 1 "Gin": its parent "SPIRITS" comes after it, as record 2)"};
    }

    // Replaces one file of a sample folder, then gets its problems twice: from check run as a
    // process and from the editor's Database loading it in-process. After the place at the start
    // of each line, the two must be worded alike.
    void editorAndCheckTellTheSameProblems() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, editor);
        QFETCH(QStringList, check);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        // Every other file in the folder stays sound, so only the replaced file should have
        // problems of its own.
        QVERIFY(SampleDatabase::Write(data));
        const QString path = data + QLatin1Char('/') + file;
        QVERIFY(WriteAll(path, bytes));

        // check: the lines of this file (the others may name what it no longer holds).
        const Outcome outcome = Run({QStringLiteral("check"), data});
        QCOMPARE(outcome.status, 1);
        QStringList checked;
        for (const QString& line : outcome.out.split(QLatin1Char('\n'))) {
            // Only the lines that begin with this file's path are kept, with the path and ": "
            // removed. Other files may report names this one no longer holds.
            if (line.startsWith(path + QStringLiteral(": "))) checked << line.mid(path.size() + 2);
        }
        QCOMPARE(checked, check);

        // The editor: the details of the report it shows after loading.
        Database db;
        // The editor's Database is pointed at the same folder. The trailing slash matches how
        // StoreLoadSave sets the path.
        db.strDataPath = data + QLatin1Char('/');
        db.strRecipeDatabase = db.DefaultRecipesFile();
        // Loads only the replaced file. Any name other than the first three means Recipes.Dat.
        const LoadReport report = file == QLatin1String("Glasses.Dat")       ? db.LoadGlasses()
                                  : file == QLatin1String("Ingredients.Dat") ? db.LoadIngredients()
                                  : file == QLatin1String("Help.Dat")        ? db.LoadHelpTopics()
                                                                             : db.LoadRecipes();
        // The report text starts with the file path and a colon. Each problem follows on its own
        // line, indented with "  - ".
        QStringList told = LoadReportText::Build({report}).details.split(QLatin1Char('\n'));
        QCOMPARE(told.takeFirst(), path + QLatin1Char(':'));
        for (QString& line : told) {
            QVERIFY(line.startsWith(QStringLiteral("  - ")));
            line.remove(0, 4);
        }
        QCOMPARE(told, editor);

        // The same words after the place.
        static const QRegularExpression place(
            QStringLiteral("^record \\d+ (at offset \\d+|\"[^\"]*\"): "));
        // Pairs the k-th editor line with the k-th check line. Once the place is removed from
        // both, the rest must be the same words.
        for (qsizetype k = 0; k < told.size(); ++k)
            QCOMPARE(QString(told[k]).remove(place), QString(checked[k]).remove(place));
    }

    void checkReportsDamagedFiles_data() {
        QTest::addColumn<QByteArray>("recipes");
        QTest::addColumn<QString>("problem");
        // An empty array stands for no Recipes.Dat at all. Unlike a missing file named with
        // --recipes, which gives status 2, this counts as a problem of the folder, with status 1.
        QTest::newRow("missing") << QByteArray() << "the file does not exist";
        QTest::newRow("too short for a count")
            << QByteArray("\x01\x00", 2)
            << "the file is 2 bytes long, too short for its record count";
        QTest::newRow("negative count")
            << ByteBuilder().Int32(-1).Bytes() << "the record count -1 is negative";
        QTest::newRow("fewer records than counted")
            << ByteBuilder().Int32(2).Recipe("Martini").Bytes()
            << "the file ends after 1 of its 2 records";
        QTest::newRow("bytes after the last record")
            << ByteBuilder().Int32(1).Recipe("Martini").Raw("xyz").Bytes()
            << "3 bytes left over after the last record, at offset 114";
    }

    // The damaged Recipes.Dat is the only thing wrong in a sample folder, so check prints exactly
    // one line, names it, and returns 1.
    void checkReportsDamagedFiles() {
        QFETCH(QByteArray, recipes);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(SampleDatabase::Write(data));
        const QString file = data + QStringLiteral("/Recipes.Dat");
        QVERIFY(QFile::remove(file));
        // A non-empty row writes its bytes. The empty "missing" row leaves the file removed.
        if (!recipes.isEmpty()) QVERIFY(WriteAll(file, recipes));
        const Outcome outcome = Run({QStringLiteral("check"), data});
        QCOMPARE(outcome.out, file + QStringLiteral(": ") + problem + QLatin1Char('\n'));
        QCOMPARE(outcome.status, 1);
        // check only reads: a missing file is not created, and a damaged one keeps its bytes.
        QVERIFY(recipes.isEmpty() ? !QFile::exists(file) : ReadAll(file) == recipes);
    }

    // A record that cannot be read is not loaded by the editor, which reads on from where
    // that read stopped: check does the same, and numbers the later records as the file does.
    void checkGoesOnAfterARecordItCannotRead_data() {
        QTest::addColumn<QByteArray>("recipes");
        QTest::addColumn<QStringList>("problems");
        // Record 2's instructions length is -2. The records after it are still read and still
        // counted as records 3 and 4, so the repeated name and the unknown glass are found as
        // well.
        QTest::newRow("negative instructions length")
            << ByteBuilder()
                   .Int32(4)
                   .Recipe("Martini", 1, "stir")
                   .Line("Gin", 24)
                   .Fixed("Broken")
                   .Zeros(52)
                   .Int32(-2)
                   .Int32(0)
                   .Recipe("Daiquiri", 0, "", "Hurricane")
                   .Recipe("martini")
                   .Bytes()
            << QStringList{
                   R"(record 2 "Broken": text length -2 is negative at offset 280; it was not loaded)",
                   "record 4 \"martini\": the name \"martini\" is already used by an earlier "
                   "record; it was loaded as \"martini (2)\"",
                   R"(record 3 "Daiquiri": its glass "Hurricane" names no glass)"};
        QTest::newRow("the file ends inside a record, more counted")
            << ByteBuilder().Int32(4).Recipe("Martini").Raw("Short").Bytes()
            << QStringList{
                   R"(record 2 "Short": the file ends inside the record at offset 114 (110 bytes needed, 5 left); it was not loaded)",
                   R"(records 3 to 4 at offset 114 could not be read for the same reason; they were not loaded)"};
        // With only one record counted after the cut, the shared line speaks of one record rather
        // than a range.
        QTest::newRow("the file ends inside a record, one more counted")
            << ByteBuilder().Int32(3).Recipe("Martini").Raw("Short").Bytes()
            << QStringList{
                   R"(record 2 "Short": the file ends inside the record at offset 114 (110 bytes needed, 5 left); it was not loaded)",
                   R"(record 3 at offset 114 could not be read for the same reason; it was not loaded)"};
    }

    // The whole standard output must be these lines and nothing more. The file on disk must be
    // unchanged by check.
    void checkGoesOnAfterARecordItCannotRead() {
        QFETCH(QByteArray, recipes);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(SampleDatabase::Write(data));
        const QString file = data + QStringLiteral("/Recipes.Dat");
        QVERIFY(WriteAll(file, recipes));
        const Outcome outcome = Run({QStringLiteral("check"), data});
        QStringList expected;
        // Every expected problem is prefixed with the file's full path, as check prints it.
        for (const QString& problem : problems) expected << file + QStringLiteral(": ") + problem;
        expected << QString();
        QCOMPARE(outcome.out.split(QLatin1Char('\n')), expected);
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.status, 1);
        QCOMPARE(ReadAll(file), recipes);
    }

    // 0 clean, 1 problems, 2 a file that cannot be read or a wrong command line.
    void exitStatuses_data() {
        // Arguments may start with a placeholder that exitStatuses fills in.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // The exact text expected on standard error. It may start with the placeholder DIR after
        // the tool's name.
        QTest::addColumn<QString>("err");
        // In the arguments, DATA stands for a sample data folder, IN for a valid export, DIR
        // for a scratch folder.
        QTest::newRow("check clean") << QStringList{"check", "DATA"} << 0 << "";
        // --json may come before the folder.
        QTest::newRow("check clean, JSON") << QStringList{"check", "--json", "DATA"} << 0 << "";
        QTest::newRow("export") << QStringList{"export", "DATA", "DIR/out"} << 0 << "";
        // A path that does not exist is refused as not a folder, by every one of the three
        // commands.
        QTest::newRow("check a missing folder")
            << QStringList{"check", "DIR/none"} << 2 << "cellarix-data: DIR/none: not a folder\n";
        QTest::newRow("export a missing folder") << QStringList{"export", "DIR/none", "DIR/out"}
                                                 << 2 << "cellarix-data: DIR/none: not a folder\n";
        QTest::newRow("import a missing folder") << QStringList{"import", "DIR/none", "DIR/out"}
                                                 << 2 << "cellarix-data: DIR/none: not a folder\n";
        // A folder given as the recipe database cannot be read as a file.
        QTest::newRow("check an unreadable file")
            << QStringList{"check", "DATA", "--recipes", "DIR"} << 2
            << "cellarix-data: DIR: not a regular file\n";
        QTest::newRow("export an unreadable file")
            << QStringList{"export", "DATA", "DIR/out", "--recipes", "DIR"} << 2
            << "cellarix-data: DIR: not a regular file\n";
        QTest::newRow("check a missing recipe database")
            << QStringList{"check", "DATA", "--recipes", "DIR/none.Dat"} << 2
            << "cellarix-data: DIR/none.Dat: the file does not exist\n";
        QTest::newRow("export a missing recipe database")
            << QStringList{"export", "DATA", "DIR/out", "--recipes", "DIR/none.Dat"} << 2
            << "cellarix-data: DIR/none.Dat: the file does not exist\n";
        // A recipe database inside a folder that does not exist cannot be written. The import
        // stops before writing anything and says so.
        QTest::newRow("import into a recipe database in no folder")
            << QStringList{"import", "IN", "DIR/data", "--recipes", "DIR/none/Recipes.Dat"} << 2
            << "cellarix-data: DIR/none/Recipes.Dat: cannot be written (no such folder, or a "
               "folder itself)\ncellarix-data: nothing was written\n";
        // Every command-line mistake ends with this pointer to --help, after its own line.
        const QString more = QStringLiteral("Try 'cellarix-data --help' for more information.\n");
        // With no arguments at all, the tool reports that no command was given.
        QTest::newRow("no command")
            << QStringList{} << 2 << "cellarix-data: no command given\n" + more;
        QTest::newRow("unknown command") << QStringList{"frob", "DATA"} << 2
                                         << "cellarix-data: unknown command \"frob\"\n" + more;
        QTest::newRow("too few folders") << QStringList{"import", "DATA"} << 2
                                         << "cellarix-data: import needs two folders\n" + more;
        QTest::newRow("too many folders") << QStringList{"check", "DATA", "DIR"} << 2
                                          << "cellarix-data: check needs one folder\n" + more;
        // --json belongs to check only. export refuses it with status 2.
        QTest::newRow("--json elsewhere")
            << QStringList{"export", "--json", "DATA", "DIR/out"} << 2
            << "cellarix-data: --json is an option of check only\n" + more;
    }

    // Runs the tool with the row's arguments in a folder holding a sample database and a valid
    // export. Expects exactly the given standard error and status. Whenever the status is not 0,
    // nothing under the scratch folder may have changed.
    void exitStatuses() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(SampleDatabase::Write(data));
        const QString in = dir.path() + QStringLiteral("/in");
        WriteInputs(in);
        // Placeholders stand at the start of an argument; the paths put in for them may hold
        // any letters.
        auto fill = [&](const QString& text) {
            // Each placeholder is tried in turn and only matched at the start, so a path that
            // happens to contain "DATA" or "DIR" later on is not touched.
            for (const auto& [name, path] :
                 {std::pair{"DATA", data}, std::pair{"IN", in}, std::pair{"DIR", dir.path()}}) {
                if (text.startsWith(QLatin1String(name)))
                    return path + text.mid(qsizetype(qstrlen(name)));
            }
            return text;
        };
        // args is a local copy from QFETCH, so it can be rewritten in place.
        for (QString& arg : args) arg = fill(arg);
        // "cellarix-data: " is 15 characters long. The placeholder after it is filled in the same
        // way as an argument.
        if (err.startsWith(QLatin1String("cellarix-data: DIR")))
            err = QStringLiteral("cellarix-data: ") + fill(err.mid(15));
        // Taken after the placeholders are filled and before the run. The "export" row may add the
        // out folder, because its status is 0.
        const auto before = Snapshot(dir.path());
        const Outcome outcome = Run(args);
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.status, status);
        // Whatever fails writes nothing.
        if (status != 0) QVERIFY(Snapshot(dir.path()) == before);
    }

    // A target the import cannot write is found before any file is written: the folder stays
    // exactly as it was, whichever target it is.
    void importRefusesATargetBeforeWritingAny_data() {
        // The --recipes argument, if any. DATA becomes the data folder.
        QTest::addColumn<QString>("recipes");  // --recipes, DATA for the data folder
        // The data file to put something else in the place of. Empty means nothing is planted.
        QTest::addColumn<QString>("file");     // the data file to put something else in place of
        // What to plant: a folder, a pipe, or "link:" followed by the file the link points to.
        QTest::addColumn<QString>("plant");    // what to put there
        QTest::addColumn<QString>("message");
        // Naming the data folder's own help file as the recipe database is refused, because one
        // file cannot hold both.
        QTest::newRow("the help file") << "DATA/Help.Dat"
                                       << ""
                                       << ""
                                       << "cannot be the recipe database: it is DATA/Help.Dat";
        QTest::newRow("the glasses file")
            << "DATA/Glasses.Dat"
            << ""
            << ""
            << "cannot be the recipe database: it is DATA/Glasses.Dat";
        // A Recipes.Dat that is a symbolic link to Ingredients.Dat is caught by where it leads,
        // and named by that path.
        QTest::newRow("a link to the ingredients file")
            << ""
            << "Recipes.Dat"
            << "link:Ingredients.Dat"
            << "cannot be the recipe database: it is DATA/Ingredients.Dat";
        QTest::newRow("a folder where Recipes.Dat should be")
            << ""
            << "Recipes.Dat"
            << "folder"
            << "cannot be written (no such folder, or a folder itself)";
        // Help.Dat is removed and then made a link to itself, so following it never ends.
        QTest::newRow("a link round in a loop")
            << ""
            << "Help.Dat"
            << "link:Help.Dat"
            << "cannot be written (a symbolic link that leads round in a loop)";
        // Ingredients.Dat made a link to Glasses.Dat would make one file receive two kinds of
        // records.
        QTest::newRow("two files in one") << ""
                                          << "Ingredients.Dat"
                                          << "link:Glasses.Dat"
                                          << "is the same file as DATA/Glasses.Dat";
        QTest::newRow("a pipe") << ""
                                << "Glasses.Dat"
                                << "pipe"
                                << "cannot be written (not a regular file)";
    }

    // Plants the row's obstacle in a sample folder, then runs the import. All targets must be
    // judged before the first is written: the message names the offending path and the folder is
    // unchanged.
    void importRefusesATargetBeforeWritingAny() {
        QFETCH(QString, recipes);
        QFETCH(QString, file);
        QFETCH(QString, plant);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        QVERIFY(SampleDatabase::Write(data));
        const QString target = data + QLatin1Char('/') + file;
        // Only a planted case removes the sample file first. The two --recipes rows keep every
        // file as it is.
        if (!plant.isEmpty()) QVERIFY(QFile::remove(target));
        if (plant == QLatin1String("folder")) QVERIFY(QDir().mkpath(target));
        if (plant.startsWith(QLatin1String("link:")))
            QVERIFY(QFile::link(data + QLatin1Char('/') + plant.mid(5), target));
        if (plant == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        // DATA stands for the data folder in both the argument and the expected message.
        recipes.replace(QStringLiteral("DATA"), data);
        message.replace(QStringLiteral("DATA"), data);
        QStringList args = {QStringLiteral("import"), in, data};
        if (!recipes.isEmpty()) args << QStringLiteral("--recipes") << recipes;
        const auto before = Snapshot(dir.path());

        const Outcome outcome = Run(args);
        // The path named is the --recipes argument when one was given, else the planted file.
        QCOMPARE(outcome.err, QStringLiteral("cellarix-data: %1: %2\ncellarix-data: nothing was "
                                             "written\n")
                                  .arg(recipes.isEmpty() ? target : recipes, message));
        QCOMPARE(outcome.status, 2);
        QVERIFY(Snapshot(dir.path()) == before);
    }

    // A file replaced that was not sound as its kind is kept beside it as the editor keeps
    // one: .bak, or the next free name; a backup with the same bytes already is enough. A
    // sound one is replaced without a copy.
    void importKeepsAReplacedFileThatWasNotSound_data() {
        // The bytes of a Notes.txt.bak present before the import. Empty means there is none.
        QTest::addColumn<QByteArray>("existingBackup");  // Notes.txt.bak before the import
        // The name the replaced Notes.txt is expected under after the import.
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("no backup yet") << QByteArray() << "Notes.txt.bak";
        // A .bak holding other bytes is not overwritten. The next free name, .bak2, is used.
        QTest::newRow("another backup there") << QByteArray("older notes") << "Notes.txt.bak2";
        // A .bak already holding exactly these bytes counts as the backup, so no second copy is
        // made.
        QTest::newRow("this one kept already") << QByteArray("my notes\n") << "Notes.txt.bak";
    }

    // A text file given as the recipe database is not a sound recipes file. It is replaced, with
    // its old bytes kept beside it, while the sample's sound files are replaced without copies.
    void importKeepsAReplacedFileThatWasNotSound() {
        QFETCH(QByteArray, existingBackup);
        QFETCH(QString, keptAs);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        QVERIFY(SampleDatabase::Write(data));
        const QString notes = dir.path() + QStringLiteral("/Notes.txt");
        QVERIFY(WriteAll(notes, "my notes\n"));
        if (!existingBackup.isEmpty())
            QVERIFY(WriteAll(notes + QStringLiteral(".bak"), existingBackup));

        // The import still succeeds with status 0. The backup is only mentioned on standard error.
        const Outcome outcome =
            Run({QStringLiteral("import"), in, data, QStringLiteral("--recipes"), notes});
        QCOMPARE(outcome.status, 0);
        const QString kept = dir.path() + QLatin1Char('/') + keptAs;
        QCOMPARE(outcome.err,
                 QStringLiteral("cellarix-data: %1: the file replaced did not read cleanly as its "
                                "kind; it is kept as %2\n")
                     .arg(notes, kept));
        QCOMPARE(ReadAll(kept), QByteArray("my notes\n"));
        QVERIFY(ReadAll(notes).contains("Martini"));
        // Nothing else is left beside the files: no backup of the sound ones, no new files.
        QStringList expected = {QStringLiteral("Notes.txt"), QStringLiteral("Notes.txt.bak")};
        if (keptAs != QLatin1String("Notes.txt.bak")) expected << keptAs;
        // Hidden is included, so no lock file or temporary file may be left in the scratch folder
        // either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
        // Exactly the four data files: no lock file, no temporaries and no backups of the sound
        // sample files.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("Glasses.Dat"), QStringLiteral("Help.Dat"),
                              QStringLiteral("Ingredients.Dat"), QStringLiteral("Recipes.Dat")}));
    }

    // A failure at any step of any file, before the last file is in place, leaves every file
    // as it was and nothing beside them: a replaced original (a damaged recipe database, kept
    // as .bak on success) and a file that was not there (Help.Dat) alike.
    void importFailingAtAnyStepChangesNothing_data() {
        // The FileSwap step to fail, passed as an int so it can be a data column.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("file");
        // Every step of replacing one file, each paired with the name used in the row's title.
        const std::pair<FileSwap::Step, const char*> steps[] = {{FileSwap::Step::Create, "create"},
                                                                {FileSwap::Step::Write, "write"},
                                                                {FileSwap::Step::Sync, "sync"},
                                                                {FileSwap::Step::Keep, "keep"},
                                                                {FileSwap::Step::Swap, "swap"}};
        for (const auto& [step, name] : steps) {
            for (const char* file : {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat", "Help.Dat"}) {
                // Nothing is kept of a file that was not there.
                if (step == FileSwap::Step::Keep && qstrcmp(file, "Help.Dat") == 0) continue;
                QTest::addRow("%s %s", name, file) << int(step) << file;
            }
        }
    }

    // Plants one failure at one step for one target. The import runs in-process with a Fault
    // callback, and everything must be as before. Then it runs again without the failure to show
    // the same setup succeeds.
    void importFailingAtAnyStepChangesNothing() {
        QFETCH(int, step);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        QVERIFY(SampleDatabase::Write(data));
        // A damaged recipes file: on success it has to be kept as Recipes.Dat.bak, and on failure
        // it has to stay in place.
        QVERIFY(WriteAll(data + QStringLiteral("/Recipes.Dat"), "damaged"));
        QVERIFY(QFile::remove(data + QStringLiteral("/Help.Dat")));
        const auto before = Snapshot(dir.path());

        int failed = 0;
        // The import calls this at each step for each target. An empty text lets the step go on,
        // and any other text makes it fail with that message. Only the chosen step of the chosen
        // file fails.
        const FileSwap::Fault fault = [&](FileSwap::Step at, const QString& target) {
            if (int(at) != step || !target.endsWith(QLatin1Char('/') + file)) return QString();
            ++failed;
            return QStringLiteral("planted failure");
        };
        QString err;
        QTextStream stream(&err);
        // Called in-process with an empty recipes argument, which means the folder's own
        // Recipes.Dat. Status 2 marks a failure while writing.
        QCOMPARE(DataImport::Run(in, data, QString(), stream, fault), 2);
        // QTextStream buffers what it is given, so it is flushed before err is read.
        stream.flush();
        // Exactly one call matched, so the planted failure was reached once and only once.
        QCOMPARE(failed, 1);
        QVERIFY2(err.contains(QStringLiteral("planted failure\ncellarix-data: nothing was "
                                             "written\n")),
                 qPrintable(err));
        QVERIFY(Snapshot(dir.path()) == before);

        // And without the failure: every file new, the damaged one kept.
        err.clear();
        // Runs without the Fault callback. err is cleared first so later checks see only this
        // run's text.
        QCOMPARE(DataImport::Run(in, data, QString(), stream), 0);
        QCOMPARE(ReadAll(data + QStringLiteral("/Recipes.Dat.bak")), QByteArray("damaged"));
        QCOMPARE(ReadAll(data + QStringLiteral("/Help.Dat")),
                 ByteBuilder().Int32(1).HelpTopic("Using", "Press F1.").Bytes());
        // The four data files and Recipes.Dat.bak, with nothing else left, hidden files included.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 5);
    }

    // On a full disk the import names the system's reason and leaves the files as they were,
    // whether no file fits or only the first ones do.
    void importOntoAFullDisk_data() {
        // How many 4096-byte pages FillUp leaves free on the small disk.
        QTest::addColumn<int>("pages");  // left free: the lock file takes one
        QTest::newRow("room for the lock only") << 1;
        // Six pages, 24576 bytes, leave room for some small files but not for a recipes file of 50
        // × 2000 characters of instructions.
        QTest::newRow("room for the first files only") << 6;
    }

    // Mounts a 1 MiB tmpfs for the data folder and fills it to the given free space. An import too
    // large for it must fail naming the system's reason and leave the disk as it was. The slot is
    // skipped where no such disk can be mounted.
    void importOntoAFullDisk() {
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        WriteInputs(in);
        // Replaces the small recipes input with 50 recipes of 2000-character instructions, more
        // than the space left free.
        QVERIFY(WriteAll(in + QStringLiteral("/recipes.json"), ManyRecipesJson(50, 2000)));
        TmpfsMount disk(dir.path() + QStringLiteral("/disk"), 1 << 20);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        const QString data = dir.path() + QStringLiteral("/disk/Data");
        QVERIFY(SampleDatabase::Write(data));
        QVERIFY(disk.FillUp(qint64(pages) * 4096));
        // Only the disk is compared, because the input folder lies outside it.
        const auto before = Snapshot(dir.path() + QStringLiteral("/disk"));

        const Outcome outcome = Run({QStringLiteral("import"), in, data});
        // The system's reason for a full disk must appear somewhere in standard error.
        QVERIFY2(outcome.err.contains(QStringLiteral(": No space left on device\n")),
                 qPrintable(outcome.err));
        QVERIFY2(outcome.err.endsWith(QStringLiteral("cellarix-data: nothing was written\n")),
                 qPrintable(outcome.err));
        QCOMPARE(outcome.status, 2);
        QVERIFY(Snapshot(dir.path() + QStringLiteral("/disk")) == before);

        // With the filler removed, the same import fits and succeeds. Recipe 49 is the last of the
        // 50.
        QVERIFY(disk.FreeUp());
        QCOMPARE(Run({QStringLiteral("import"), in, data}).status, 0);
        QVERIFY(ReadAll(data + QStringLiteral("/Recipes.Dat")).contains("Recipe 49"));
    }

    void exportOntoAFullDisk_data() {
        // The number of recipes of 3000-character instructions to export.
        QTest::addColumn<int>("recipes");
        // recipes.json is written as it is made, a mebibyte at a time: the disk fills up at
        // the end of the file, or while it is still being made.
        QTest::newRow("written at once") << 100;
        QTest::newRow("written in pieces") << 1000;
    }

    // Export onto a full disk names the system's reason too, when a file fits only in part.
    void exportOntoAFullDisk() {
        // The data folder is on the normal disk and the output goes to a 1 MiB tmpfs with three
        // pages, 12288 bytes, free. recipes.json cannot fit, whether it is written at the end or
        // in pieces, and is the only file named in standard error.
        QFETCH(int, recipes);
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        QVERIFY(WriteAll(in + QStringLiteral("/recipes.json"), ManyRecipesJson(recipes, 3000)));
        QCOMPARE(Run({QStringLiteral("import"), in, data}).status, 0);
        TmpfsMount disk(dir.path() + QStringLiteral("/disk"), 1 << 20);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        // Three pages are left for the small output files. The recipes file is the one that runs
        // out of room.
        QVERIFY(disk.FillUp(3 * 4096));
        const Outcome outcome =
            Run({QStringLiteral("export"), data, dir.path() + QStringLiteral("/disk/out")});
        QCOMPARE(outcome.err,
                 QStringLiteral("cellarix-data: %1/disk/out/recipes.json: could not be written: "
                                "No space left on device\n")
                     .arg(dir.path()));
        QCOMPARE(outcome.status, 2);
    }

    // Killed at any moment, the import leaves the data files all as they were or all new
    // (but for the instant between the renames, which a kill at random does not hit).
    void importKilledAtAnyMoment() {
        // A full import of 20000 recipes is timed once into a copy. Then 30 imports into fresh
        // sample folders are killed after a random delay within that time, and each must leave
        // either the old files or the complete new ones.
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        const QString data = dir.path() + QStringLiteral("/data");
        WriteInputs(in);
        QVERIFY(WriteAll(in + QStringLiteral("/recipes.json"), ManyRecipesJson(20000, 400)));
        QVERIFY(SampleDatabase::Write(data));
        const auto old = DataFiles(data);
        const QString copy = dir.path() + QStringLiteral("/copy");
        // A second sample folder. A complete import into it gives the new files to compare against
        // without touching data.
        QVERIFY(SampleDatabase::Write(copy));

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Run({QStringLiteral("import"), in, copy}).status, 0);
        // The measured time, at least 20 ms, sets the range of the random delays, so kills spread
        // over the whole run.
        const qint64 whole = qMax<qint64>(timer.elapsed(), 20);
        const auto fresh = DataFiles(copy);
        // The new files must differ from the old ones, or the old/new comparison below could not
        // tell a mixed result apart.
        QVERIFY(fresh != old);

        int mixed = 0;
        QStringList seen;
        // A fixed seed gives the same sequence of delays on every run, each scaled by the measured
        // time.
        QRandomGenerator random(1234);
        for (int kill = 0; kill < 30; ++kill) {
            QVERIFY(QDir(data).removeRecursively());
            QVERIFY(SampleDatabase::Write(data));
            QProcess tool;
            tool.start(QStringLiteral(CELLARIX_DATA_TOOL), {QStringLiteral("import"), in, data});
            QVERIFY(tool.waitForStarted());
            QThread::msleep(static_cast<unsigned long>(random.bounded(whole)));
            tool.kill();
            QVERIFY(tool.waitForFinished(60000));
            const auto now = DataFiles(data);
            // Every kill is classified, and the whole sequence is shown if any result mixes old
            // and new files.
            if (now != old && now != fresh) ++mixed;
            seen << (now == old     ? QStringLiteral("old")
                     : now == fresh ? QStringLiteral("new")
                                    : QStringLiteral("MIXED"));
        }
        QVERIFY2(mixed == 0, qPrintable(seen.join(QLatin1Char(' '))));
    }

    // Input wrong in every one of a million values: the first problems are listed and the
    // rest counted, not listed one by one.
    void importListsTheFirstProblemsAndCountsTheRest() {
        // help.json holds a list of a million numbers, none of them a record, so every element is
        // a problem.
        QTemporaryDir dir;
        const QString in = dir.path() + QStringLiteral("/in");
        WriteInputs(in);
        // Built as "[1" followed by 999999 more ",1", one million elements in all.
        QByteArray ones = "[1";
        for (int i = 1; i < 1000000; ++i) ones += ",1";
        QVERIFY(WriteAll(in + QStringLiteral("/help.json"), ones + "]"));
        const Outcome outcome =
            Run({QStringLiteral("import"), in, dir.path() + QStringLiteral("/data")});
        QCOMPARE(outcome.status, 1);
        const QStringList lines = outcome.err.split(QLatin1Char('\n'));
        // The first kListed problems, one line counting the rest, the closing notice, and the
        // empty string after the final newline.
        QCOMPARE(lines.size(), ProblemList::kListed + 3);
        QCOMPARE(lines.first(), QStringLiteral("cellarix-data: %1/help.json: record 1: must be a "
                                               "record ({...})")
                                    .arg(in));
        // The last line listed is for record kListed, so the problems are listed in record order
        // from record 1.
        QCOMPARE(lines.at(ProblemList::kListed - 1),
                 QStringLiteral("cellarix-data: %1/help.json: record %2: must be a record ({...})")
                     .arg(in)
                     .arg(ProblemList::kListed));
        // The remaining 1000000 - kListed problems are counted on one line.
        QCOMPARE(lines.at(ProblemList::kListed),
                 QStringLiteral("cellarix-data: %1 more problems, not listed")
                     .arg(1000000 - ProblemList::kListed));
        QCOMPARE(lines.at(ProblemList::kListed + 1),
                 QStringLiteral("cellarix-data: nothing was written"));
        // The data folder did not exist before and is not created.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/data")));
    }

    // Help.Dat comes back byte for byte: a topic name's leading spaces, which the store trims,
    // included. Export writes help.json only for a Help.Dat there, and takes away one an
    // earlier export left.
    void helpFileRoundTrip() {
        // Help.Dat with three topics. The third, " using", clashes with the first once leading
        // spaces are trimmed and case is ignored.
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(SampleDatabase::Write(data));
        const QByteArray help = ByteBuilder()
                                    .Int32(3)
                                    .HelpTopic("  Using", "  Press F1.")
                                    .HelpTopic("Quitting", "Alt+F4")
                                    .HelpTopic(" using", "the same name")
                                    .Bytes();
        QVERIFY(WriteAll(data + QStringLiteral("/Help.Dat"), help));
        const QString out = dir.path() + QStringLiteral("/out");
        // The repeated name makes export end with status 1, but it still writes every file.
        QCOMPARE(Run({QStringLiteral("export"), data, out}).status, 1);  // a repeated name
        const QString fresh = dir.path() + QStringLiteral("/fresh");
        QCOMPARE(Run({QStringLiteral("import"), out, fresh}).status, 0);
        // Leading spaces in the first topic's name and text come back unchanged. The clashing
        // topic comes back under the name the store gave it, "using (2)".
        QCOMPARE(ReadAll(fresh + QStringLiteral("/Help.Dat")),
                 ByteBuilder()
                     .Int32(3)
                     .HelpTopic("  Using", "  Press F1.")
                     .HelpTopic("Quitting", "Alt+F4")
                     .HelpTopic("using (2)", "the same name")
                     .Bytes());

        // Without Help.Dat, a new export into the same out folder must take away the help.json the
        // earlier export left there.
        QVERIFY(QFile::remove(data + QStringLiteral("/Help.Dat")));
        QCOMPARE(Run({QStringLiteral("export"), data, out}).status, 0);
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/help.json")));
        const QString again = dir.path() + QStringLiteral("/again");
        // Importing that output then makes no Help.Dat either.
        QCOMPARE(Run({QStringLiteral("import"), out, again}).status, 0);
        QVERIFY(!QFileInfo::exists(again + QStringLiteral("/Help.Dat")));
    }

    // A data file that is a link to nothing, or round in a loop, is a file that could not be
    // read: status 2, as for any other, with the system's reason.
    void checkOfALinkThatLeadsNowhere_data() {
        // The target of the link placed as Glasses.Dat. FILE makes it point to itself.
        QTest::addColumn<QString>("to");  // the link's target, FILE for the link itself
        QTest::addColumn<QString>("reason");
        // Both reasons are the system's own texts, passed on as they stand.
        QTest::newRow("to nothing") << "none.Dat"
                                    << "No such file or directory";
        QTest::newRow("round in a loop") << "FILE"
                                         << "Too many levels of symbolic links";
    }

    // A Glasses.Dat that is a link leading nowhere cannot be opened. check reports the system's
    // reason with status 2, both with --json and when the same path is given with --recipes.
    void checkOfALinkThatLeadsNowhere() {
        QFETCH(QString, to);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(SampleDatabase::Write(data));
        const QString file = data + QStringLiteral("/Glasses.Dat");
        QVERIFY(QFile::remove(file));
        // The file is removed first so the link can take its name.
        QVERIFY(
            QFile::link(to == QLatin1String("FILE") ? file : data + QLatin1Char('/') + to, file));
        const Outcome outcome = Run({QStringLiteral("check"), data});
        QCOMPARE(outcome.err,
                 QStringLiteral("cellarix-data: %1: the file could not be opened: %2\n")
                     .arg(file, reason));
        QCOMPARE(outcome.status, 2);
        const Outcome json = Run({QStringLiteral("check"), data, QStringLiteral("--json")});
        QCOMPARE(json.status, 2);
        // The broken link given as the recipe database is also a file that cannot be read.
        const Outcome recipes =
            Run({QStringLiteral("check"), data, QStringLiteral("--recipes"), file});
        QCOMPARE(recipes.status, 2);
    }

    // --version prints the tool's name and the built version. --help names every command, both
    // options and the exit statuses.
    void helpAndVersion() {
        const Outcome version = Run({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("cellarix-data " CELLARIX_VERSION "\n"));
        const Outcome help = Run({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        for (const char* text : {"export DATA_DIR OUT_DIR", "import IN_DIR DATA_DIR",
                                 "check DATA_DIR", "--recipes <FILE>", "--json", "Exit status"})
            QVERIFY2(help.out.contains(QLatin1String(text)), text);
    }

    // A damaged data file: export writes what the store could read, lists what it could
    // not, and says so in its exit status.
    void exportOfADamagedFile() {
        // Glasses.Dat counts two records but holds one. export writes the one it could read,
        // reports the rest on standard error, and returns 1.
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(SampleDatabase::Write(data));
        const QString file = data + QStringLiteral("/Glasses.Dat");
        QVERIFY(WriteAll(file, ByteBuilder().Int32(2).Glass("Highball").Bytes()));
        const Outcome outcome =
            Run({QStringLiteral("export"), data, dir.path() + QStringLiteral("/out")});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.err, QStringLiteral("cellarix-data: %1: the file ends after 1 of its 2 "
                                             "records\n")
                                  .arg(file));
        // The readable record is in the export.
        QVERIFY(ReadAll(dir.path() + QStringLiteral("/out/glasses.json")).contains("Highball"));
        // Nothing beside the data files: no backup, no file made.
        QCOMPARE(QDir(data).entryList(QDir::Files).size(), 4);
    }
};

// Runs the test class with a QCoreApplication and no GUI, which is enough for QProcess and for
// QCoreApplication::applicationPid.
QTEST_GUILESS_MAIN(tst_cellarixData)
#include "tst_cellarixData.moc"
