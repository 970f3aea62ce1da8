#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "FolderLocks.h"
#include "GlassFieldCommands.h"
#include "SampleDatabase.h"
#include "Session.h"
#include "TmpfsMount.h"

namespace {

const QString Edited = QStringLiteral("Edited by the test.");

// The glasses' display texts in folder's glasses file, read through the loader.
QStringList DisplayTexts(const QString& folder) {
    Database reader;
    reader.strDataPath = folder + QLatin1Char('/');
    QStringList texts;
    if (!QFile::exists(reader.GlassesFile())) return texts;
    reader.LoadGlasses();
    for (const auto& glass : reader.colGlasses) texts << glass->DisplayText;
    return texts;
}

// The recovery folders made under base.
QStringList RecoveryFolders(const QString& base) {
    QStringList found;
    const QDir recovery(base + QStringLiteral("/Recovery"));
    for (const QString& folder : recovery.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        found << recovery.filePath(folder);
    return found;
}

// A started session on the sample data, with the data folder on a small file system of its
// own that a test can fill up.
struct Started {
    QTemporaryDir app;
    QString data = app.path() + QStringLiteral("/Data");
    std::unique_ptr<TmpfsMount> disk;
    Database db;
    FakeServices fakes{&db};
    Session& session = *fakes.context.session;

    // Empty when it started; else why not.
    QString Start(bool ownDisk) {
        if (ownDisk) {
            disk = std::make_unique<TmpfsMount>(data, 1024 * 1024);
            if (!disk->Mounted()) return disk->Error();
        }
        QString error;
        if (!SampleDatabase::Write(data, &error)) return error;
        session.SetRecoveryBase(app.path() + QStringLiteral("/user"));
        if (session.Start(app.path()) != Session::Opened::Loaded) return "not loaded";
        session.ReportStart();
        if (!fakes.messages.calls.isEmpty()) return fakes.messages.Last().text;
        return {};
    }
    void EditAGlass() {
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name, Edited));
    }
};

}  // namespace

class tst_Session : public QObject {
    Q_OBJECT

private slots:
    // A disk that fills up under the editor: File > Save and the last save at quitting each
    // offer their choices, and what each choice leaves on disk and in the history. Nobody
    // there to choose: the edits go to a recovery folder.
    void saveOnAFullDisk_data() {
        QTest::addColumn<bool>("atQuit");
        QTest::addColumn<bool>("unattended");      // from the start, or (choice -2) meanwhile
        QTest::addColumn<QList<int>>("choices");   // -1: the box closed without a choice
        QTest::addColumn<bool>("freeSpace");       // room is made while the first box shows
        QTest::addColumn<bool>("expected");        // what Save or SaveAtClose returns
        QTest::addColumn<QStringList>("titles");   // of the boxes shown, in order
        QTest::addColumn<QString>("whereEdited");  // "data", "elsewhere", "recovery" or ""
        QTest::addColumn<bool>("clean");           // the history marked saved

        const QString error = QStringLiteral("SAVE ERROR");
        QTest::newRow("save, retried once there is room")
            << false << false << QList<int>{0} << true << true << QStringList{error} << "data"
            << true;
        QTest::newRow("save, retried on a full disk, then closed")
            << false << false << QList<int>{0, -1} << false << false << QStringList{error, error}
            << "" << false;
        QTest::newRow("save, to another folder")
            << false << false << QList<int>{1} << false << false << QStringList{error}
            << "elsewhere" << false;
        QTest::newRow("quit, closed: back to the data")
            << true << false << QList<int>{-1} << false << false << QStringList{error} << ""
            << false;
        QTest::newRow("quit without saving, confirmed")
            << true << false << QList<int>{2} << false << true
            << QStringList{error, QStringLiteral("QUIT")} << "" << false;
        QTest::newRow("quit, retried once there is room")
            << true << false << QList<int>{0} << true << true << QStringList{error} << "data"
            << false;
        QTest::newRow("quit with nobody there") << true << true << QList<int>{} << false << true
                                                << QStringList{} << "recovery" << false;
        QTest::newRow("quit, the box closed as the system ends the program")
            << true << false << QList<int>{-2} << false << true << QStringList{error} << "recovery"
            << false;
    }

    void saveOnAFullDisk() {
        QFETCH(bool, atQuit);
        QFETCH(bool, unattended);
        QFETCH(QList<int>, choices);
        QFETCH(bool, freeSpace);
        QFETCH(bool, expected);
        QFETCH(QStringList, titles);
        QFETCH(QString, whereEdited);
        QFETCH(bool, clean);

        Started s;
        if (const QString why = s.Start(true); !why.isEmpty()) {
            if (!s.disk || !s.disk->Mounted()) QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        const QByteArray glassesBefore = ReadAll(s.db.GlassesFile());
        s.EditAGlass();
        QVERIFY(s.disk->FillUp());
        const QString elsewhere = s.app.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        s.fakes.folderDialog.answers = {elsewhere};
        s.fakes.messages.answers = {true};
        bool systemEnds = false;
        for (int& choice : choices) {
            if (choice == -2) {
                systemEnds = true;
                choice = -1;
            }
        }
        s.fakes.messages.choices = choices;
        s.fakes.messages.whileShown = [&](const FakeMessageBoxes::Call& call) {
            if (call.style != FakeMessageBoxes::Style::Choice) return;
            if (freeSpace) QVERIFY(QFile::remove(s.data + QStringLiteral("/filler")));
            freeSpace = false;
            if (systemEnds) s.session.CloseUnattended();
        };
        if (unattended) s.session.CloseUnattended();

        QSignalSpy busy(&s.session, &Session::BusyChanged);
        const bool saved = atQuit ? s.session.SaveAtClose() : s.session.Save();
        QCOMPARE(saved, expected);
        // Busy while the files are written, never while a box is shown.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0][0].toBool(), true);
        QCOMPARE(busy[1][0].toBool(), false);

        QStringList shown;
        for (const FakeMessageBoxes::Call& call : std::as_const(s.fakes.messages.calls))
            shown << call.title;
        QCOMPARE(shown, titles);
        if (!titles.isEmpty()) {
            const FakeMessageBoxes::Call& first = s.fakes.messages.calls.first();
            QStringList buttons = {QStringLiteral("Retry"),
                                   QStringLiteral("Save to another folder")};
            if (atQuit) buttons << QStringLiteral("Quit without saving");
            QCOMPARE(first.buttons, buttons);
            // Only the edited file is named: the others lose nothing.
            QVERIFY2(first.text.startsWith(QStringLiteral("Error saving glasses.")),
                     qPrintable(first.text));
            QVERIFY(!first.text.contains(QStringLiteral("Ingredients.Dat")));
        }

        const bool inPlace = DisplayTexts(s.data).contains(Edited);
        QCOMPARE(inPlace, whereEdited == "data");
        if (!inPlace) QCOMPARE(ReadAll(s.db.GlassesFile()), glassesBefore);
        QCOMPARE(DisplayTexts(elsewhere).contains(Edited), whereEdited == "elsewhere");
        // A recovery folder holds the three files as one set, the edit among them.
        const QStringList recovery = RecoveryFolders(s.app.path() + QStringLiteral("/user"));
        QCOMPARE(recovery.size(), whereEdited == "recovery" ? 1 : 0);
        if (!recovery.isEmpty()) {
            QCOMPARE(QDir(recovery.first()).entryList({"*.Dat"}),
                     (QStringList{"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat"}));
            QVERIFY(DisplayTexts(recovery.first()).contains(Edited));
        }
        QCOMPARE(s.fakes.context.undoStack->isClean(), clean);
        // Whatever came of it, the data in memory keeps the edit.
        QCOMPARE(s.db.colGlasses.Item(1)->DisplayText, Edited);
    }

    // Another recipe database is refused, before anything is saved or claimed, when it is a
    // file of the editor's own or its folder is held by another copy; and when the recipes in
    // use cannot be saved and no choice is made. The recipes in use stay open, untouched.
    void recipeDatabaseSwitchRefusals_data() {
        QTest::addColumn<QString>("chosen");  // relative to the application folder
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");  // %1 the chosen path, %2 its folder

        const QString own = QStringLiteral(
            "\"%1\" is the editor's own %3, not a recipe database. The recipe database in use "
            "stays open.");
        QTest::newRow("the glasses file")
            << "Data/Glasses.Dat"
            << "INPUT ERROR" << QString(own).replace("%3", "data file Glasses.Dat");
        QTest::newRow("the help file")
            << "Data/Help.Dat"
            << "INPUT ERROR" << QString(own).replace("%3", "data file Help.Dat");
        QTest::newRow("a backup of the recipes")
            << "Data/Recipes.Dat.bak"
            << "INPUT ERROR" << QString(own).replace("%3", "backup Recipes.Dat.bak");
        QTest::newRow("the data folder's lock")
            << "Data/Cellarix.lock"
            << "INPUT ERROR" << QString(own).replace("%3", "lock file Cellarix.lock");
        QTest::newRow("a folder another copy holds")
            << "held/Away.Dat"
            << "FOLDER IN USE"
            << QStringLiteral(
                   "The folder %2 is in use by another copy of the editor (process "
                   "%3");
        QTest::newRow("a folder whose lock is not a lock")
            << "odd/Away.Dat"
            << "FOLDER IN USE"
            << QStringLiteral("The folder %2 may be in use by another copy of the editor: ");
        QTest::newRow("the recipes in use cannot be saved, no choice made")
            << "free/Away.Dat"
            << "SAVE ERROR" << QStringLiteral("Error saving recipes.");
    }

    void recipeDatabaseSwitchRefusals() {
        QFETCH(QString, chosen);
        QFETCH(QString, title);
        QFETCH(QString, text);

        Started s;
        const bool fullDisk = title == QStringLiteral("SAVE ERROR");
        if (const QString why = s.Start(fullDisk); !why.isEmpty()) {
            if (s.disk && !s.disk->Mounted()) QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        const QString path = s.app.filePath(chosen);
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        Database writer;
        writer.strRecipeDatabase = path;
        if (chosen.endsWith(QStringLiteral(".bak")))
            QVERIFY(QFile::copy(s.db.strRecipeDatabase, path));
        if (!QFile::exists(path)) QVERIFY(writer.SaveRecipes().ok);
        FolderLocks otherCopy;
        if (chosen.startsWith(QStringLiteral("held/")))
            QCOMPARE(otherCopy.Lock(folder), DataFolderLock::Result::Locked);
        if (chosen.startsWith(QStringLiteral("odd/")))
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Cellarix.lock")));
        if (fullDisk) {
            s.fakes.context.Do(
                new RecordCommand(*s.fakes.context.document, QStringLiteral("Edit Recipe"),
                                  s.db.colRecipes.Item(1)->Name, RecordCommand::File::Recipes));
            QVERIFY(s.disk->FillUp());
        }

        const QString recipesFile = s.db.strRecipeDatabase;
        const QByteArray recipesBefore = ReadAll(recipesFile);
        const auto firstRecipe = s.db.colRecipes.Item(1);
        const int steps = s.fakes.context.undoStack->count();
        QSignalSpy reloaded(s.fakes.context.document.get(), &Document::RecipesReloaded);

        QVERIFY(!s.session.SwitchRecipeDatabase(path));
        QCOMPARE(s.fakes.messages.calls.size(), 1);
        QCOMPARE(s.fakes.messages.Last().title, title);
        const QString expected =
            QString(text)
                .replace("%1", QDir::toNativeSeparators(path))
                .replace("%2", QDir::toNativeSeparators(folder))
                .replace("%3", QString::number(QCoreApplication::applicationPid()));
        QVERIFY2(s.fakes.messages.Last().text.startsWith(expected),
                 qPrintable(s.fakes.messages.Last().text));
        QCOMPARE(s.db.strRecipeDatabase, recipesFile);
        QCOMPARE(s.db.colRecipes.Item(1), firstRecipe);
        QCOMPARE(s.fakes.context.undoStack->count(), steps);
        QCOMPARE(reloaded.size(), 0);
        QCOMPARE(ReadAll(recipesFile), recipesBefore);
        // Nothing of the other folder is claimed, and the data folder stays claimed.
        QVERIFY(!s.fakes.locks.Holds(folder) || folder == s.data);
        QVERIFY(s.fakes.locks.Holds(s.data));
    }
};

QTEST_MAIN(tst_Session)
#include "tst_Session.moc"
