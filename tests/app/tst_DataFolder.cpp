/*
 * Tests how the editor settles on a data folder at start, how it remembers folders, files and
 * window places between runs, and how it switches folders from the menus. Each test runs in its
 * own temporary folder, and init points XDG_CONFIG_HOME into it so the settings file is created
 * there. The folder picking is driven through DataFolderChoice and frmMain with FakeServices,
 * which queue scripted answers for the folder dialog and message boxes and record every call for
 * checking. Tree takes byte snapshots of the temporary folder to prove that nothing was written.
 * RerunAsUser repeats a single row under another user when the run is root, because root can read
 * folders with no permissions.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildForm.h"
#include "DataFolderChoice.h"
#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "GlassFieldCommands.h"
#include "RememberedState.h"
#include "SampleDatabase.h"
#include "TmpfsMount.h"
#include "frmMain.h"

namespace {

// The text set by the undoable edit; finding it later tells whether the edit outlived a folder
// switch.
const QString Edited = QStringLiteral("Edited by the test.");

// Everything under folder, with each file's bytes: what "touched nothing" compares.
QMap<QString, QByteArray> Tree(const QString& folder) {
    // Keys are paths relative to folder. Folders and files that cannot be opened map to an empty
    // byte array, so the snapshot catches entries that appear or vanish and content that changes.
    QMap<QString, QByteArray> tree;
    // Hidden and System are included so dot files, lock files and special entries are counted too.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        tree.insert(QDir(folder).relativeFilePath(path),
                    it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                             : QByteArray());
    }
    return tree;
}

// Runs this test's function:row again as an ordinary user, where permissions bite; the
// caller returns true from its own run then. False when already not root.
bool RerunAsUser(const QString& functionAndRow) {
    // When not root, the caller runs the row itself in this process.
    if (geteuid() != 0) return false;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child has no display, so it runs on the offscreen platform with its own HOME and without
    // the runtime folder inherited from this process.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    // Both output streams are merged so a failure report shows everything the child printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv switches the real and effective user and group and drops the supplementary groups,
    // then runs this same test binary with just the function:row argument, so QtTest runs that one
    // row alone.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                 functionAndRow});
    // A child that runs past two minutes, or one that fails, aborts the whole run with qFatal and
    // its output, not just this row.
    if (!child.waitForFinished(120000)) qFatal("the run as a user did not end");
    const QByteArray output = child.readAll();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("as a user: %s", output.constData());
    return true;
}

}  // namespace

// Each test function gets a fresh temporary folder in init, and cleanup makes it deletable again
// and removes it.
class tst_DataFolder : public QObject {
    Q_OBJECT

private:
    // Created again in init for every test function; resetting it removes the folder and
    // everything under it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // The settings location for this test; startRemembersAndShows checks that the settings file
    // ends up under it.
    QString m_config;

    // Plain joining with no cleanup, so a name like gone/bin gives a path whose parent may not
    // exist.
    QString Path(const QString& name) const { return m_tmp->path() + QLatin1Char('/') + name; }

    // A bad folder of the given kind at Path(name); returns its path.
    QString MakeBad(const QString& kind, const QString& name) {
        const QString path = Path(name);
        // Only "file" and "unreadable" create anything: "file" makes an empty regular file and
        // "unreadable" makes a folder with every permission cleared. Any other kind, such as
        // "missing" or "good", creates nothing and only returns the path.
        if (kind == QLatin1String("file")) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) qFatal("cannot make %s", qPrintable(path));
        } else if (kind == QLatin1String("unreadable")) {
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        return path;
    }

private slots:
    // The variable is set in this process before any test code reads settings, so the user's real
    // settings are never read or written.
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        // Never the user's own settings.
        m_config = Path(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    }
    // Only folders get their permissions back; that is enough for the temporary folder to be
    // deleted.
    void cleanup() {
        // A folder left without permissions would keep the temporary folder from going.
        QDirIterator it(m_tmp->path(), QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) QFile::setPermissions(it.next(), QFileDevice::Permissions(0x7700));
        m_tmp.reset();
    }

    // Which folder a start opens, and what the user is told and asked on the way.
    void resolution_data() {
        // Kinds other than "good" are handed to MakeBad: "missing" leaves nothing there, "file"
        // makes a file and "unreadable" makes a folder without permissions.
        QTest::addColumn<QString>("named");        // "", "good" or a bad kind
        QTest::addColumn<QString>("beside");       // Data beside the program: "exists", "made",
                                                   // "cannot" (the program's folder is not
                                                   // writable), or a bad kind
        QTest::addColumn<QString>("remembered");   // "", "good" or a bad kind
        // Answers for the folder dialog, used in order, one for each time it opens; their count
        // must match the number of openings.
        QTest::addColumn<QStringList>("chooser");  // answers: "chosen", "", or a bad kind
        // A key into the folders table built in resolution, or empty when Resolve must return an
        // empty string.
        QTest::addColumn<QString>("expected");     // "named", "beside", "remembered", "chosen", ""
        // The standard system error texts; each message must end with ": <reason>.".
        QTest::addColumn<QStringList>("reasons");  // the messages' reasons, in order

        const QString missing = QStringLiteral("No such file or directory");
        const QString notDir = QStringLiteral("Not a directory");
        const QString denied = QStringLiteral("Permission denied");
        // A good argument wins over a good folder beside the program and a good remembered one,
        // with no dialog and no message.
        QTest::newRow("argument") << "good"
                                  << "exists"
                                  << "good" << QStringList{} << "named" << QStringList{};
        // A bad argument does not fall back to the Data beside the program or the remembered
        // folder, although both are good: it gives one message and then the chooser.
        QTest::newRow("argument missing")
            << "missing"
            << "exists"
            << "good" << QStringList{"chosen"} << "chosen" << QStringList{missing};
        QTest::newRow("argument a file")
            << "file"
            << "exists"
            << "" << QStringList{"chosen"} << "chosen" << QStringList{notDir};
        QTest::newRow("argument unreadable")
            << "unreadable"
            << "exists"
            << "" << QStringList{"chosen"} << "chosen" << QStringList{denied};
        // With no argument, Data beside the program wins over a good remembered folder.
        QTest::newRow("beside the program") << ""
                                            << "exists"
                                            << "good" << QStringList{} << "beside" << QStringList{};
        // The program folder exists but holds no Data, so Data is created there and opened.
        QTest::newRow("beside the program, made")
            << ""
            << "made"
            << "good" << QStringList{} << "beside" << QStringList{};
        // The parent of the program folder is missing, so Data cannot be made and the remembered
        // folder is used.
        QTest::newRow("remembered") << ""
                                    << "cannot"
                                    << "good" << QStringList{} << "remembered" << QStringList{};
        // A remembered folder that has gone is reported, and the chooser opens after the message.
        QTest::newRow("remembered, gone")
            << ""
            << "cannot"
            << "missing" << QStringList{"chosen"} << "chosen" << QStringList{missing};
        // With nothing named and nothing remembered, the chooser opens without any message first.
        QTest::newRow("none: chosen") << ""
                                      << "cannot"
                                      << "" << QStringList{"chosen"} << "chosen" << QStringList{};
        // A cancelled dialog makes Resolve return an empty string.
        QTest::newRow("none: cancelled") << ""
                                         << "cannot"
                                         << "" << QStringList{""} << "" << QStringList{};
        // A file picked in the chooser is reported, and the chooser opens again until it gets a
        // usable folder.
        QTest::newRow("chosen a file, then one that is fine")
            << ""
            << "cannot"
            << "" << QStringList{"file", "chosen"} << "chosen" << QStringList{notDir};
        // A file named Data beside the program is passed over without any message, and the
        // remembered folder opens.
        QTest::newRow("beside the program a file, remembered")
            << ""
            << "file"
            << "good" << QStringList{} << "remembered" << QStringList{};
        // One message for the argument, one dialog, then the cancel: the result is empty.
        QTest::newRow("argument missing, then cancelled")
            << "missing"
            << "exists"
            << "good" << QStringList{""} << "" << QStringList{missing};
    }

    void resolution() {
        QFETCH(QString, named);
        QFETCH(QString, beside);
        QFETCH(QString, remembered);
        QFETCH(QStringList, chooser);
        QFETCH(QString, expected);
        QFETCH(QStringList, reasons);
        // Root reads every folder: the unreadable one is tried as a user.
        if ((named == "unreadable" || chooser.contains("unreadable")) &&
            RerunAsUser(QStringLiteral("resolution:") +
                        QString::fromLatin1(QTest::currentDataTag())))
            return;

        // Maps a role (named, remembered, chosen, beside) to its path; the expected column and the
        // dialog answers are looked up here.
        QHash<QString, QString> folders;
        // An empty kind gives an empty path and no table entry. For "good", the folder is made
        // here and MakeBad then adds nothing, so for example named-good becomes a real folder
        // while named-missing stays absent.
        const auto folder = [&](const QString& role, const QString& kind) {
            if (kind.isEmpty()) return QString();
            const QString name = role + QStringLiteral("-") + kind;
            if (kind == QLatin1String("good")) QDir().mkpath(Path(name));
            folders.insert(role, MakeBad(kind, name));
            return Path(name);
        };
        const QString namedPath = folder(QStringLiteral("named"), named);
        const QString rememberedPath = folder(QStringLiteral("remembered"), remembered);
        // The good chosen folder is always made, whether or not a row picks it.
        QDir().mkpath(Path(QStringLiteral("chosen")));
        folders.insert(QStringLiteral("chosen"), Path(QStringLiteral("chosen")));
        // An application folder whose parent is missing: Data cannot be made there.
        const QString app = beside == QLatin1String("cannot") ? Path(QStringLiteral("gone/bin"))
                                                              : Path(QStringLiteral("bin"));
        const QString data = app + QStringLiteral("/Data");
        // For "made", only the program folder exists, so Data is absent until Resolve creates it.
        if (beside != QLatin1String("cannot")) QDir().mkpath(app);
        if (beside == QLatin1String("exists")) QDir().mkpath(data);
        // Relative to the temporary root, so this is the Data of the bin program folder used by
        // every kind except "cannot".
        if (beside == QLatin1String("file")) MakeBad(QStringLiteral("file"), "bin/Data");
        folders.insert(QStringLiteral("beside"), data);

        Database db;
        FakeServices fakes(&db);
        // "chosen" answers with the good folder, an empty answer cancels, and any other kind
        // answers with a chosen-bad path of that kind.
        for (const QString& answer : std::as_const(chooser))
            fakes.folderDialog.answers
                << (answer == QLatin1String("chosen") ? folders["chosen"]
                    : answer.isEmpty()                ? QString()
                                       : MakeBad(answer, QStringLiteral("chosen-bad")));
        // The snapshot is taken after every fixture exists, so any later change can only come from
        // Resolve.
        const auto before = Tree(m_tmp->path());
        DataFolderChoice choice(fakes.messages, fakes.folderDialog);
        const QString result = choice.Resolve(namedPath, app, rememberedPath);

        // The expected path goes through QDir::cleanPath, so Resolve must return the clean form;
        // an empty expected needs a null string.
        QCOMPARE(result, expected.isEmpty() ? QString() : QDir::cleanPath(folders[expected]));
        // Each title recorded stands for one opening of the folder dialog.
        QCOMPARE(fakes.folderDialog.titles.size(), chooser.size());
        QCOMPARE(fakes.messages.calls.size(), reasons.size());
        for (int i = 0; i < reasons.size(); ++i) {
            const FakeMessageBoxes::Call& call = fakes.messages.calls[i];
            QCOMPARE(call.title, QStringLiteral("DATA FOLDER"));
            QVERIFY2(call.text.endsWith(QStringLiteral(": %1.").arg(reasons[i])),
                     qPrintable(call.text));
            // The text must start with the absolute path of the folder, as a slash right after the
            // words shows.
            QVERIFY2(call.text.startsWith(QStringLiteral("The data folder /")),
                     qPrintable(call.text));
        }
        if (beside == QLatin1String("made")) QVERIFY(QFileInfo(data).isDir());
        // Only Data beside the program is ever made.
        if (beside != QLatin1String("made")) QCOMPARE(Tree(m_tmp->path()).keys(), before.keys());
    }

    // The real frame on an installed copy's footing: the chooser cancelled ends it with nothing
    // made, locked or remembered anywhere.
    void cancelledChooserTouchesNothing() {
        // The parent of this program folder is missing, so no Data can be made beside it, and
        // nothing is remembered, which leaves only the chooser.
        const QString app = Path(QStringLiteral("gone/bin"));
        // The settings folder exists before the snapshot, so a settings file written into it would
        // show as a difference.
        QDir().mkpath(m_config);
        const auto before = Tree(m_tmp->path());
        Database db;
        FakeServices fakes(&db);
        // The single answer cancels the dialog.
        fakes.folderDialog.answers = {QString()};
        {
            // The frame is destroyed when the block ends, so whatever it writes on the way out is
            // part of the comparison below.
            frmMain frame(fakes.context, app);
            frame.remembersState = true;
            QVERIFY(!frame.ChooseDataFolder(QString()));
        }
        // Exactly one dialog, with this title.
        QCOMPARE(fakes.folderDialog.titles, QStringList{"Select the data folder to edit ..."});
        // Names and bytes are compared in full, so no lock, no settings file and no Data may
        // appear.
        QCOMPARE(Tree(m_tmp->path()), before);
    }

    // A start on a folder named on the command line, with --recipes: the strip names both, the
    // folder is remembered, and the next start without an argument on an installed copy
    // opens it again, in the place the frame was left, with the windows that were open.
    void startRemembersAndShows() {
        // A complete sample data folder that the first start opens by name.
        const QString game = Path(QStringLiteral("game/Data"));
        QString error;
        QVERIFY2(SampleDatabase::Write(game, &error), qPrintable(error));
        const QString party = Path(QStringLiteral("mods/party.Dat"));
        QDir().mkpath(Path(QStringLiteral("mods")));
        // A copy of the sample recipes under another name and outside the data folder, given as
        // the --recipes file.
        QVERIFY(QFile::copy(game + QStringLiteral("/Recipes.Dat"), party));
        // No Data can be made beside this program folder, so the second start can only find the
        // folder through the remembered state.
        const QString app = Path(QStringLiteral("gone/bin"));
        QRect placed;
        QPoint glassesAt;
        {
            Database db;
            FakeServices fakes(&db);
            frmMain frame(fakes.context, app);
            frame.remembersState = true;
            // The folder argument and the recipes file are passed together, as the command line
            // would give them.
            QVERIFY(frame.ChooseDataFolder(game, party));
            frame.Start();
            // On failure, the text of the last message is printed.
            QVERIFY2(fakes.messages.calls.isEmpty(), qPrintable(fakes.messages.Last().text));
            QCOMPARE(db.strRecipeDatabase, party);
            QCOMPARE(frame.lblOpenFiles->text(),
                     QStringLiteral("Data folder: %1    Recipes: %2").arg(game, party));
            // "[*]" is the placeholder Qt replaces with the unsaved-changes mark.
            QCOMPARE(frame.windowTitle(), QStringLiteral("Quenchly Database Editor[*]"));
            // Opens the glasses window, which becomes the current subwindow.
            frame.cmdGlasses_Click();
            auto* sub = frame.mdiArea->currentSubWindow();
            QVERIFY(sub);
            // The glasses window is moved to a known place and the frame away from where it
            // started, so restored places can be told apart from default ones.
            sub->move(37, 41);
            glassesAt = sub->pos();
            frame.move(frame.pos() + QPoint(13, 17));
            // normalGeometry is the place kept for the restored state, independent of maximising.
            placed = frame.normalGeometry();
            QVERIFY(frame.close());
        }
        // The first frame has been closed and destroyed by now, and its settings file exists under
        // the folder set in init.
        QVERIFY(QFile::exists(RememberedState::FilePath()));
        QVERIFY(RememberedState::FilePath().startsWith(m_config));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, app);
        frame.remembersState = true;
        // An empty argument: the folder must come from the settings, and the empty title list
        // below shows no dialog opened.
        QVERIFY(frame.ChooseDataFolder(QString()));
        frame.Start();
        QVERIFY(fakes.folderDialog.titles.isEmpty());
        // The data path is kept with a trailing slash.
        QCOMPARE(db.strDataPath, game + QLatin1Char('/'));
        // The recipes file given last time is remembered as a recent entry.
        QCOMPARE(frame.Remembered().recentRecipes, QStringList{party});
        QCOMPARE(frame.normalGeometry(), placed);
        auto* sub = frame.mdiArea->currentSubWindow();
        QVERIFY(sub);
        // The window open at close comes back, identified by its object name, at the same place.
        QCOMPARE(sub->widget()->objectName(), QStringLiteral("frmGlasses"));
        QCOMPARE(sub->pos(), glassesAt);
        QVERIFY(frame.close());
    }

    // A settings file that cannot be read or makes no sense starts the program as if there
    // were none; a place off every screen comes back onto one.
    void damagedSettings_data() {
        // Each row writes content as the settings file; unreadable also makes the file write-only.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("garbage") << QByteArrayLiteral("\x00\xff[frame\n=]]\x01geometry=@Rect(\n")
                                 << false;
        // Values of the wrong type, window names that do not exist and malformed places.
        QTest::newRow("wrong types") << QByteArray(
                                            "[frame]\ngeometry=hello\nmaximized=7\n"
                                            "[windows]\nopen=frmNothing, frmGlasses\n"
                                            "places=frmGlasses x y, , frmRecipes 1\n"
                                            "[recent]\nfolders=@Variant(\\0\\0)\n")
                                     << false;
        // A stored place far outside any screen; the test requires the frame to overlap some
        // screen.
        QTest::newRow("off every screen")
            << QByteArray("[frame]\ngeometry=@Rect(-30000 -30000 700 500)\n") << false;
        // Valid content, but made write-only below, so it cannot be read; root could still read
        // it, hence the rerun as a user.
        QTest::newRow("unreadable") << QByteArray("[frame]\ngeometry=@Rect(5 5 700 500)\n") << true;
    }

    void damagedSettings() {
        QFETCH(QByteArray, content);
        QFETCH(bool, unreadable);
        if (unreadable && RerunAsUser(QStringLiteral("damagedSettings:") +
                                      QString::fromLatin1(QTest::currentDataTag())))
            return;
        const QString file = RememberedState::FilePath();
        // Creates the settings folder under m_config before writing the file.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        if (unreadable) QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        const QString data = Path(QStringLiteral("Data"));
        QString error;
        QVERIFY2(SampleDatabase::Write(data, &error), qPrintable(error));
        Database db;
        FakeServices fakes(&db);
        // The program folder is the temporary root, so the Data written above is found beside the
        // program whatever the settings say.
        frmMain frame(fakes.context, m_tmp->path());
        frame.remembersState = true;
        QVERIFY(frame.ChooseDataFolder(QString()));
        frame.Start();
        QVERIFY(frame.isVisible());
        // No message box may appear for damaged settings.
        QVERIFY2(fakes.messages.calls.isEmpty(), qPrintable(fakes.messages.Last().text));
        QCOMPARE(db.strDataPath, data + QLatin1Char('/'));
        QVERIFY(db.colGlasses.Count() > 0);
        // With the file unreadable, no frame place is known.
        if (unreadable) QCOMPARE(frame.Remembered().frame, QRect());
        bool onScreen = false;
        // Any overlap with one screen's available area counts as on screen.
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(frame.geometry());
        QVERIFY(onScreen);
        QVERIFY(frame.close());
    }

    void offScreenPlaces_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        // Two screens side by side: the first 1000 by 800 at the origin, the second 800 by 600
        // starting at x 1000.
        const QList<QRect> screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
        QTest::newRow("on the first") << QRect(10, 10, 300, 200) << QRect(10, 10, 300, 200);
        // The top edge at y 590 lies in the second screen, whose height is 600, and x 1700 lies
        // inside it, so the place stays as it is.
        QTest::newRow("title bar just on the second")
            << QRect(1700, 590, 300, 200) << QRect(1700, 590, 300, 200);
        // Moved left until its right edge is 1800, the right edge of the second screen; y 100 is
        // kept.
        QTest::newRow("right of both") << QRect(5000, 100, 300, 200) << QRect(1500, 100, 300, 200);
        // Only the top is brought down to 0; x stays.
        QTest::newRow("above") << QRect(100, -900, 300, 200) << QRect(100, 0, 300, 200);
        // Larger than the first screen, so it is moved to that screen's origin and shrunk to its
        // size, 1000 by 800.
        QTest::newRow("larger than the screen, far away")
            << QRect(-9000, 9000, 1200, 900) << QRect(0, 0, 1000, 800);
    }
    void offScreenPlaces() {
        QFETCH(QRect, rect);
        QFETCH(QRect, expected);
        QCOMPARE(
            RememberedState::OnScreen(rect, {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)}),
            expected);
    }

    // File > Open Data Folder on a full disk: the failure's choices come first; closing the
    // box keeps the old folder open with its edit and its lock, and the new folder unclaimed;
    // going on without saving opens the new one, hands the lock over and empties the history.
    void openAnotherFolderWithAFailingSave_data() {
        // 2 is the index of "Open without saving" in the button list the test checks: Retry is 0,
        // Save to another folder 1.
        QTest::addColumn<int>("choice");  // -1 the box closed; 2 open without saving
        QTest::addColumn<bool>("switched");
        QTest::newRow("cancelled") << -1 << false;
        QTest::newRow("open without saving") << 2 << true;
    }
    void openAnotherFolderWithAFailingSave() {
        QFETCH(int, choice);
        QFETCH(bool, switched);
        const QString app = m_tmp->path();
        const QString data = Path(QStringLiteral("Data"));
        // A one-megabyte mount over Data, so the disk can be filled; the test is skipped, with the
        // mount's error, when it cannot be mounted.
        TmpfsMount disk(data, 1024 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        QString error;
        QVERIFY2(SampleDatabase::Write(data, &error), qPrintable(error));
        const QString other = Path(QStringLiteral("other"));
        QVERIFY2(SampleDatabase::Write(other, &error), qPrintable(error));
        // The other folder's glasses file as it stands now, to prove the switch writes nothing
        // into it.
        const QByteArray otherGlasses = ReadAll(other + QStringLiteral("/Glasses.Dat"));

        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, app);
        // No folder is chosen first: Data beside the program, the temporary root, opens.
        frame.Start();
        frame.cmdRecipes_Click();
        QVERIFY(frame.Child(QStringLiteral("frmRecipes")));
        // One undoable edit, so there are unsaved changes and the undo stack holds one command.
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name, Edited));
        // Filled so that saving before the switch fails.
        QVERIFY(disk.FillUp());
        // The first message box takes choice; the one queued yes/no answer is true.
        fakes.messages.choices = {choice};
        fakes.messages.answers = {true};

        // OpenDataFolder returns whether the frame switched to the other folder.
        QCOMPARE(frame.OpenDataFolder(other), switched);
        QCOMPARE(fakes.messages.calls.first().title, QStringLiteral("SAVE ERROR"));
        QCOMPARE(fakes.messages.calls.first().buttons,
                 (QStringList{"Retry", "Save to another folder", "Open without saving"}));
        Database reader;
        reader.strDataPath = other + QLatin1Char('/');
        // The recipes file is shown by name only, for whichever folder is open.
        const QString shown =
            QStringLiteral("Data folder: %1    Recipes: Recipes.Dat").arg(switched ? other : data);
        QCOMPARE(frame.lblOpenFiles->text(), shown);
        QCOMPARE(db.strDataPath, (switched ? other : data) + QLatin1Char('/'));
        // Exactly one of the two folders holds the lock, and only after a switch does the other
        // folder have a lock file.
        QCOMPARE(fakes.locks.Holds(other), switched);
        QCOMPARE(fakes.locks.Holds(data), !switched);
        QCOMPARE(QFile::exists(other + QStringLiteral("/Cellarix.lock")), switched);
        // A switch empties the undo history and drops the edit; a cancelled one keeps both.
        QCOMPARE(fakes.context.undoStack->count(), switched ? 0 : 1);
        QCOMPARE(db.colGlasses.Item(1)->DisplayText == Edited, !switched);
        // The window open before shows the data now open: a window of its own, not the one
        // closed for the switch and deleted once the events run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChildForm* recipes = frame.Child(QStringLiteral("frmRecipes"));
        QVERIFY(recipes);
        QVERIFY(recipes->isVisible());
        QCOMPARE(frame.mdiArea->subWindowList().size(), 1);
        // Nothing was written into the other folder by the switch.
        QCOMPARE(ReadAll(other + QStringLiteral("/Glasses.Dat")), otherGlasses);
        // The filler file must be inside the mount; deleting it frees the disk before the frame
        // closes.
        QVERIFY(QFile::remove(data + QStringLiteral("/filler")));
        QVERIFY(frame.close());
    }

    // File > Recent: an entry that is gone is said to be gone and taken off the list, in the
    // settings file too; one that is there opens.
    void recentEntriesGone() {
        const QString data = Path(QStringLiteral("Data"));
        QString error;
        QVERIFY2(SampleDatabase::Write(data, &error), qPrintable(error));
        const QString kept = Path(QStringLiteral("kept"));
        QVERIFY2(SampleDatabase::Write(kept, &error), qPrintable(error));
        const QString goneFolder = Path(QStringLiteral("gone"));
        const QString goneRecipes = Path(QStringLiteral("old/party.Dat"));
        // The settings hold one folder that has gone, one that exists and one recipes file that
        // has gone.
        RememberedState state;
        state.recentFolders = {goneFolder, kept};
        state.recentRecipes = {goneRecipes};
        QVERIFY(QDir().mkpath(m_config));
        QVERIFY(state.Write());

        Database db;
        FakeServices fakes(&db);
        // The program folder is the temporary root, so Data beside it opens and goes to the front
        // of the recent folders.
        frmMain frame(fakes.context, m_tmp->path());
        frame.remembersState = true;
        QVERIFY(frame.ChooseDataFolder(QString()));
        frame.Start();
        // The gone folder stays listed until someone tries to open it.
        QCOMPARE(frame.Remembered().recentFolders, (QStringList{data, goneFolder, kept}));
        // The menu is filled when it is about to show; separators are skipped, so folders come
        // first, then recipes files.
        emit frame.mnuRecent->aboutToShow();
        QStringList entries;
        for (QAction* action : frame.mnuRecent->actions())
            if (!action->isSeparator()) entries << action->text();
        QCOMPARE(entries, (QStringList{data, goneFolder, kept, goneRecipes}));

        frame.OpenRecentFolder(goneFolder);
        // The message says what failed and that the entry is taken off the list.
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("DATA FOLDER"));
        QCOMPARE(fakes.messages.Last().text,
                 QStringLiteral("The data folder %1 cannot be opened: No such file or "
                                "directory.\n\nIt is taken off the Recent list.")
                     .arg(goneFolder));
        frame.OpenRecentRecipes(goneRecipes);
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("FILE NOT FOUND"));
        QVERIFY(fakes.messages.Last().text.contains(goneRecipes));
        // Failed attempts leave the open folder as it was.
        QCOMPARE(db.strDataPath, data + QLatin1Char('/'));
        // Reading the settings file again shows both gone entries removed there as well, with the
        // frame still open.
        RememberedState written;
        written.Read();
        QCOMPARE(written.recentFolders, (QStringList{data, kept}));
        QCOMPARE(written.recentRecipes, QStringList{});

        // Opening an existing entry switches to it and moves it to the front, with the previous
        // folder second.
        frame.OpenRecentFolder(kept);
        QCOMPARE(db.strDataPath, kept + QLatin1Char('/'));
        QCOMPARE(frame.Remembered().recentFolders, (QStringList{kept, data}));
        QVERIFY(frame.close());
    }
};

QTEST_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
