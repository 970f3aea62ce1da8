// Failed saves leave the old file byte for byte, and the saver says which file could not be
// saved: onto a full disk (a small tmpfs), as a user without the rights to write (the saver
// run through setpriv, since root may write anywhere), a record the format cannot hold, and a
// damaged file whose original could not be kept.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ByteBuilder.h"
#include "DataFileKind.h"
#include "Database.h"
#include "FileBytes.h"
#include "TmpfsMount.h"

namespace {

// Must stay the same id as the --reuid and --regid values given to setpriv in withoutRights, so
// that files owned by it belong to the user the saver runs as.
constexpr uid_t Nobody = 65534;

// Gives back standard output and error joined together. On a timeout exitCode is left as it was,
// so callers preset it to -1; a crash also yields -1, so only a normal exit can match 0 or 1.
QString RunSaver(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess saver;
    saver.start(program, arguments);
    if (!saver.waitForFinished(120000)) return QStringLiteral("(timed out)");
    *exitCode = saver.exitStatus() == QProcess::NormalExit ? saver.exitCode() : -1;
    return QString::fromLocal8Bit(saver.readAllStandardOutput() + saver.readAllStandardError());
}

// Sets the group to the same id as the user. The short-circuit means chmod is not tried when chown
// fails, and either failure gives false.
bool SetOwner(const QString& path, uid_t uid, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    return chown(name.constData(), uid, uid) == 0 && chmod(name.constData(), mode) == 0;
}

using Kind = DataFileKind;

}  // namespace

class tst_SaveFailures : public QObject {
    Q_OBJECT

private slots:
    // Each kind is failed twice: once with no free bytes, so the first write fails, and once with
    // 64 KiB free, so part of the file lands before the disk fills. 2500 records of about 250
    // bytes come to about 625,000 bytes, well past 64 KiB.
    void fullDiskKeepsOldFile_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("leave");  // bytes left free on the disk
        QTest::addColumn<int>("added");     // records added, each about 250 bytes
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        const QString glasses = QStringLiteral("Error saving glasses.");
        const QString ingredients = QStringLiteral("Error saving ingredients.");
        const QString recipes = QStringLiteral("Error saving recipes.");
        QTest::newRow("glasses, disk full")
            << Kind::Glasses << qint64(0) << 2500 << glasses << "Glasses.Dat";
        QTest::newRow("glasses, room for part")
            << Kind::Glasses << qint64(64 * 1024) << 2500 << glasses << "Glasses.Dat";
        QTest::newRow("ingredients, disk full")
            << Kind::Ingredients << qint64(0) << 2500 << ingredients << "Ingredients.Dat";
        QTest::newRow("ingredients, room for part")
            << Kind::Ingredients << qint64(64 * 1024) << 2500 << ingredients << "Ingredients.Dat";
        QTest::newRow("recipes, disk full")
            << Kind::Recipes << qint64(0) << 2500 << recipes << "Recipes.Dat";
        QTest::newRow("recipes, room for part")
            << Kind::Recipes << qint64(64 * 1024) << 2500 << recipes << "Recipes.Dat";
        // Smaller than what Qt gathers before it writes: the short write comes at the flush.
        QTest::newRow("small recipes, room for part")
            << Kind::Recipes << qint64(4096) << 40 << recipes << "Recipes.Dat";
    }

    // The saver writes version "a" onto a fresh 8 MiB tmpfs, and all three files are loaded. One
    // kind is then grown in memory past the room left, and the save must fail with the row's
    // message and the system's reason. The file must be unchanged and no other file may be left.
    // After the space is freed, the same save must succeed and reload to the same record count.
    void fullDiskKeepsOldFile() {
        QFETCH(Kind, kind);
        QFETCH(qint64, leave);
        QFETCH(int, added);
        QFETCH(QString, message);
        QFETCH(QString, file);

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        TmpfsMount disk(temp.filePath(QStringLiteral("disk")), 8 * 1024 * 1024);
        // A tmpfs mount needs rights the test may lack; the test is skipped with the mount's own
        // error rather than failed.
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        const QString data = temp.filePath(QStringLiteral("disk/Data"));
        int exitCode = -1;
        const QString output =
            RunSaver(QStringLiteral(CELLARIX_STORE_SAVER),
                     {QStringLiteral("write"), data, QStringLiteral("a")}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
        const QString path = data + QLatin1Char('/') + file;
        const QByteArray old = ReadAll(path);
        QVERIFY(!old.isEmpty());

        Database db;
        db.strDataPath = data + QLatin1Char('/');
        db.strRecipeDatabase = db.DefaultRecipesFile();
        QVERIFY(!db.LoadGlasses().HasProblems());
        QVERIFY(!db.LoadIngredients().HasProblems());
        QVERIFY(!db.LoadRecipes().HasProblems());
        Grow(db, kind, added);  // over the space left
        // Fills the tmpfs until only the row's leave bytes are free.
        QVERIFY(disk.FillUp(leave));

        const SaveResult result = SaveFile(db, kind);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        // The system's reason, even when part of the bytes found room.
        QVERIFY2(result.detail.endsWith(QStringLiteral(": No space left on device")),
                 qPrintable(result.detail));
        // The failed save must not have touched the old file, byte for byte.
        QCOMPARE(ReadAll(path), old);
        // Sorted so the comparison does not depend on directory order; any temporary file of the
        // failed save would show up here as an extra entry.
        QStringList left = QDir(data).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left,
                 QStringList({QStringLiteral("Glasses.Dat"), QStringLiteral("Ingredients.Dat"),
                              QStringLiteral("Recipes.Dat")}));

        // With room again, the same save goes through and reads back whole.
        QVERIFY(disk.FreeUp());
        QVERIFY2(SaveFile(db, kind).ok, qPrintable(SaveFile(db, kind).detail));
        Database reloaded;
        reloaded.strDataPath = db.strDataPath;
        reloaded.strRecipeDatabase = db.strRecipeDatabase;
        // Load returns -1 when the reload reports problems, so a damaged file can never match the
        // in-memory count.
        QCOMPARE(Load(reloaded, kind), Count(db, kind));
    }

    // The saver run as an unprivileged user on files and folders with various rights.
    void withoutRights_data() {
        QTest::addColumn<bool>("folderOwned");  // the folder belongs to the user
        QTest::addColumn<mode_t>("folderMode");
        QTest::addColumn<bool>("filesOwned");
        QTest::addColumn<mode_t>("fileMode");
        QTest::addColumn<bool>("saved");
        // Why, as the start-up names it: the folder, where the folder cannot be written.
        QTest::addColumn<QString>("reason");
        // Filled with the data folder by reason.arg(data) when the expected line is built; the
        // saved row leaves it empty.
        const QString folder = QStringLiteral("the folder %1 cannot be written (");
        // Read-only files in a writable folder of one's own are expected to be replaced. The
        // second row shows that a read-only folder stops the save even when the files are the
        // user's own.
        QTest::newRow("read-only files in own folder")
            << true << mode_t(0755) << true << mode_t(0444) << true << QString();
        QTest::newRow("own files in read-only folder")
            << true << mode_t(0555) << true << mode_t(0644) << false << folder;
        QTest::newRow("another user's folder and files")
            << false << mode_t(0755) << false << mode_t(0644) << false << folder;
        QTest::newRow("another user's read-only files in a read-only folder")
            << false << mode_t(0555) << false << mode_t(0444) << false << folder;
    }

    void withoutRights() {
        QFETCH(bool, folderOwned);
        QFETCH(mode_t, folderMode);
        QFETCH(bool, filesOwned);
        QFETCH(mode_t, fileMode);
        QFETCH(bool, saved);
        QFETCH(QString, reason);

        // chown and the switch to another user both need root.
        if (geteuid() != 0) QSKIP("dropping to another user needs root");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) QSKIP("setpriv is not installed");

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // Opened to 0755 because QTemporaryDir creates its folder for the owner only. Without this
        // the user could not reach the saver copy or the data folder.
        QVERIFY(SetOwner(temp.path(), 0, 0755));
        // The user may not reach the build folder: give it its own copy of the saver.
        const QString saver = temp.filePath(QStringLiteral("store_saver"));
        QVERIFY(QFile::copy(QStringLiteral(CELLARIX_STORE_SAVER), saver));
        QVERIFY(SetOwner(saver, 0, 0755));

        const QString data = temp.filePath(QStringLiteral("Data"));
        int exitCode = -1;
        QString output =
            RunSaver(saver, {QStringLiteral("write"), data, QStringLiteral("a")}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
        QString reference = temp.filePath(QStringLiteral("b"));
        // Version "b" in a separate folder gives the exact bytes a successful save into Data must
        // produce.
        output =
            RunSaver(saver, {QStringLiteral("write"), reference, QStringLiteral("b")}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));

        const QStringList files = {QStringLiteral("Glasses.Dat"), QStringLiteral("Ingredients.Dat"),
                                   QStringLiteral("Recipes.Dat")};
        QList<QByteArray> old, fresh;
        for (const QString& file : files) {
            old << ReadAll(data + QLatin1Char('/') + file);
            fresh << ReadAll(reference + QLatin1Char('/') + file);
            // Ownership goes to the unprivileged user or stays with root according to the row; the
            // row's mode is applied in both cases.
            QVERIFY(SetOwner(data + QLatin1Char('/') + file, filesOwned ? Nobody : 0, fileMode));
        }
        QVERIFY(SetOwner(data, folderOwned ? Nobody : 0, folderMode));

        // Clearing supplementary groups keeps root's group memberships from granting the dropped
        // process any access.
        output = RunSaver(setpriv,
                          {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups"), saver, QStringLiteral("write"), data,
                           QStringLiteral("b")},
                          &exitCode);
        // The saver exits 0 when everything saved and 1 when it reports a failure.
        QCOMPARE(exitCode, saved ? 0 : 1);
        const QStringList messages = {QStringLiteral("Error saving glasses."),
                                      QStringLiteral("Error saving ingredients."),
                                      QStringLiteral("Error saving recipes.")};
        for (int i = 0; i < files.size(); ++i) {
            // For a refused Glasses.Dat the line reads "Glasses.Dat failed Error saving
            // glasses.|<data>/Glasses.Dat: the folder <data> cannot be written (". The message and
            // the path are split by '|', and the reason names the folder rather than the file.
            const QString expected = saved ? files[i] + QStringLiteral(" ok")
                                           : files[i] + QStringLiteral(" failed ") + messages[i] +
                                                 '|' + data + '/' + files[i] +
                                                 QStringLiteral(": ") + reason.arg(data);
            QVERIFY2(output.contains(expected), qPrintable(output));
            // Each file holds exactly the reference "b" bytes when saved and the untouched "a"
            // bytes otherwise.
            QCOMPARE(ReadAll(data + QLatin1Char('/') + files[i]), saved ? fresh[i] : old[i]);
        }
        // Exactly the three data files remain, so nothing was left over by a refused or a
        // completed save.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), files.size());
        SetOwner(data, 0, 0755);  // so that the temporary folder can be removed
    }

    // Only the in-memory amount changes. The save must fail, name the recipe "Old" in its detail,
    // keep the file byte for byte and leave no other file in the folder.
    void recordThatCannotBeSavedKeepsOldFile() {
        QTemporaryDir dir;
        Database db;
        db.InitDataPath(dir.path());
        db.strRecipeDatabase = db.DefaultRecipesFile();
        // The old file holds the recipe "Old" with one line, Gin 8.
        const QByteArray old = ByteBuilder().Int32(1).Recipe("Old", 1).Line("Gin", 8);
        QVERIFY(WriteAll(db.strRecipeDatabase, old));
        QVERIFY(!db.LoadRecipes().HasProblems());
        auto line = db.colRecipes.Item(1)->RecipeIngredients.Item(1);
        line->Amount = 300;  // no amount code
        const SaveResult result = db.SaveRecipes();
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QString("Error saving recipes."));
        QVERIFY2(result.detail.contains("Old"), qPrintable(result.detail));
        QCOMPARE(ReadAll(db.strRecipeDatabase), old);
        QCOMPARE(QDir(db.strDataPath).entryList(QDir::Files), QStringList{"Recipes.Dat"});
    }

    void damagedFileWithoutBackupIsNotSavedOver() {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // 64 KiB is too small to hold both the damaged file and a backup copy of it.
        const TmpfsMount disk(temp.path(), 64 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        Database db;
        QVERIFY(db.InitDataPath(temp.path()));
        // 40 KB of damaged glasses: a second copy does not fit on the 64 KiB disk.
        ByteBuilder bytes;
        bytes.Int32(101);
        for (int i = 0; i < 100; ++i) bytes.Glass(QString("G%1").arg(i));
        const QByteArray damaged = bytes;
        QVERIFY(WriteAll(db.GlassesFile(), damaged));

        const LoadReport report = db.LoadGlasses();
        QCOMPARE(db.colGlasses.Count(), 100);
        // No backup path because the copy could not be made, and the report's last problem says
        // so.
        QVERIFY(report.backupPath.isEmpty());
        QVERIFY2(report.problems.Texts().last().contains("could not be kept"),
                 qPrintable(report.problems.Texts().last()));
        // With one glass fewer the new file would fit, so the refusal can only come from the
        // missing backup.
        db.colGlasses.Remove(1);  // so that the new file would fit
        const SaveResult result = db.SaveGlasses();
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QString("Error saving glasses."));
        QVERIFY2(result.detail.contains("its original could not be kept"),
                 qPrintable(result.detail));
        // The damaged file stays as it was, since saving over it would lose the only copy.
        QCOMPARE(ReadAll(db.GlassesFile()), damaged);
    }

    // A damaged file that could not be kept as a backup for want of room: once there is room,
    // Retry keeps it and saves.
    void retryKeepsTheBackupOnceThereIsRoom() {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // 256 KiB filled down to 16 KiB free leaves too little room for a copy of the 40 KB
        // damaged file. After FreeUp the same save keeps it as ".bak" and writes the 99 remaining
        // glasses.
        TmpfsMount disk(temp.path(), 256 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        Database db;
        QVERIFY(db.InitDataPath(temp.path()));
        ByteBuilder bytes;
        bytes.Int32(101);
        for (int i = 0; i < 100; ++i) bytes.Glass(QString("G%1").arg(i));
        const QByteArray damaged = bytes;
        QVERIFY(WriteAll(db.GlassesFile(), damaged));
        QVERIFY(disk.FillUp(16 * 1024));

        const LoadReport report = db.LoadGlasses();
        QVERIFY(report.backupPath.isEmpty());
        db.colGlasses.Remove(1);
        const SaveResult refused = db.SaveGlasses();
        QVERIFY(!refused.ok);
        QVERIFY2(refused.detail.contains("its original could not be kept"),
                 qPrintable(refused.detail));
        QCOMPARE(ReadAll(db.GlassesFile()), damaged);

        QVERIFY(disk.FreeUp());
        const SaveResult retried = db.SaveGlasses();
        QVERIFY2(retried.ok, qPrintable(retried.detail));
        // keptChangedAs stays empty because the file on disk still matches what was loaded.
        QVERIFY(retried.keptChangedAs.isEmpty());  // nobody else changed it
        QCOMPARE(ReadAll(db.GlassesFile() + ".bak"), damaged);
        Database reloaded;
        reloaded.strDataPath = db.strDataPath;
        QVERIFY(!reloaded.LoadGlasses().HasProblems());
        QCOMPARE(reloaded.colGlasses.Count(), 99);
    }

private:
    // Each record gets a name and 200 'x' characters, about 250 bytes once saved, as the
    // fullDiskKeepsOldFile data rows assume.
    static void Grow(Database& db, Kind kind, int added) {
        const QString text(200, QLatin1Char('x'));
        for (int i = 0; i < added; ++i)
            AddRecord(db, kind, QStringLiteral("Added %1").arg(i), text);
    }

    // Loads the one kind from disk into db and gives its record count, or -1 when the load reports
    // problems.
    static int Load(Database& db, Kind kind) {
        switch (kind) {
            case Kind::Glasses:
                return db.LoadGlasses().HasProblems() ? -1 : db.colGlasses.Count();
            case Kind::Ingredients:
                return db.LoadIngredients().HasProblems() ? -1 : db.colIngredients.Count();
            case Kind::Recipes:
                return db.LoadRecipes().HasProblems() ? -1 : db.colRecipes.Count();
        }
        return -1;
    }

    // Counts what is in memory without touching disk. The -1 after the switch covers a value
    // outside the three kinds.
    static int Count(const Database& db, Kind kind) {
        switch (kind) {
            case Kind::Glasses:
                return db.colGlasses.Count();
            case Kind::Ingredients:
                return db.colIngredients.Count();
            case Kind::Recipes:
                return db.colRecipes.Count();
        }
        return -1;
    }
};

QTEST_GUILESS_MAIN(tst_SaveFailures)
#include "tst_SaveFailures.moc"
