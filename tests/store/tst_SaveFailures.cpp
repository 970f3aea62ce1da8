#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "DataFileKind.h"
#include "Database.h"
#include "FileBytes.h"
#include "TmpfsMount.h"

// Failed saves must leave the old file byte for byte. A small tmpfs gives a real full disk;
// permission cases run a copy of this program as an unprivileged user, since root may write
// anywhere.

namespace {

constexpr char kHelperVariable[] = "CELLARIX_SAVE_HELPER";
constexpr uid_t kNobody = 65534;

QByteArray OneGlassFile(const QString& name) { return ByteBuilder().Int32(1).Glass(name); }

// The unprivileged side: saves one glass named "Helper" into the folder it is given.
int RunHelper(const QString& folder) {
    Database db;
    db.strDataPath = folder + "/";
    auto glass = std::make_shared<Glass>();
    glass->Name = "Helper";
    db.colGlasses.Add(glass, glass->Name);
    const SaveResult result = db.SaveGlasses();
    QTextStream(stdout) << result.message << " " << result.detail << Qt::endl;
    return result.ok ? 0 : 1;
}

}  // namespace

class tst_SaveFailures : public QObject {
    Q_OBJECT

private slots:
    void recordThatCannotBeSavedKeepsOldFile();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void damagedFileWithoutBackupIsNotSavedOver();
    void unwritableFolderKeepsOldFile();
    void readOnlyFileOfTheUserIsReplaced();

private:
    // Runs the helper as user nobody on folder; skips the test when that is not possible.
    bool RunAsNobody(const QString& folder, int& exitCode);
};

bool tst_SaveFailures::RunAsNobody(const QString& folder, int& exitCode) {
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (geteuid() != 0 || setpriv.isEmpty()) return false;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHelperVariable, folder);
    process.setProcessEnvironment(env);
    process.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                            QCoreApplication::applicationFilePath()});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return false;
    exitCode = process.exitCode();
    return exitCode == 0 || exitCode == 1;
}

void tst_SaveFailures::recordThatCannotBeSavedKeepsOldFile() {
    QTemporaryDir dir;
    Database db;
    db.InitDataPath(dir.path());
    db.strRecipeDatabase = db.DefaultRecipesFile();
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

void tst_SaveFailures::fullDiskKeepsOldFile_data() {
    QTest::addColumn<DataFileKind>("kind");
    QTest::newRow("glasses") << DataFileKind::Glasses;
    QTest::newRow("ingredients") << DataFileKind::Ingredients;
    QTest::newRow("recipes") << DataFileKind::Recipes;
}

void tst_SaveFailures::fullDiskKeepsOldFile() {
    QFETCH(DataFileKind, kind);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const TmpfsMount disk(temp.path(), 64 * 1024);
    if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
    Database db;
    QVERIFY(db.InitDataPath(temp.path()));
    db.strRecipeDatabase = db.DefaultRecipesFile();
    const QString text = QString("x").repeated(4000);
    QString path;
    QString message;
    if (kind == DataFileKind::Glasses) {
        path = db.GlassesFile();
        message = "Error saving glasses.";
    } else if (kind == DataFileKind::Ingredients) {
        path = db.IngredientsFile();
        message = "Error saving ingredients.";
    } else {
        path = db.strRecipeDatabase;
        message = "Error saving recipes.";
    }
    const QByteArray old = kind == DataFileKind::Glasses ? OneGlassFile("Old")
                           : kind == DataFileKind::Ingredients
                               ? ByteBuilder().Int32(1).Ingredient("Old").Bytes()
                               : ByteBuilder().Int32(1).Recipe("Old").Bytes();
    QVERIFY(WriteAll(path, old));
    // About 160 KB: more than the disk holds.
    for (int i = 0; i < 40; ++i) AddRecord(db, kind, QString("N%1").arg(i), text);
    const SaveResult result = SaveFile(db, kind);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(QDir(db.strDataPath).entryList(QDir::Files).size(), 1);  // no temporary left
}

void tst_SaveFailures::damagedFileWithoutBackupIsNotSavedOver() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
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
    QVERIFY(report.backupPath.isEmpty());
    QVERIFY2(report.problems.last().contains("could not be kept"),
             qPrintable(report.problems.last()));
    db.colGlasses.Remove(1);  // so that the new file would fit
    const SaveResult result = db.SaveGlasses();
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QString("Error saving glasses."));
    QCOMPARE(ReadAll(db.GlassesFile()), damaged);
}

void tst_SaveFailures::unwritableFolderKeepsOldFile() {
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString path = dir.path() + "/Glasses.Dat";
    const QByteArray old = OneGlassFile("Old");
    QVERIFY(WriteAll(path, old));
    // The user may write the file itself, but not create the new one beside it.
    if (geteuid() != 0 || chown(qPrintable(path), kNobody, kNobody) != 0)
        QSKIP("cannot hand the file to an unprivileged user");
    int exitCode = -1;
    if (!RunAsNobody(dir.path(), exitCode)) QSKIP("cannot run a helper as an unprivileged user");
    QCOMPARE(exitCode, 1);
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Glasses.Dat"});
}

void tst_SaveFailures::readOnlyFileOfTheUserIsReplaced() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Glasses.Dat";
    QVERIFY(WriteAll(path, OneGlassFile("Old")));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
    if (geteuid() != 0 || chown(qPrintable(dir.path()), kNobody, kNobody) != 0 ||
        chown(qPrintable(path), kNobody, kNobody) != 0)
        QSKIP("cannot hand the folder to an unprivileged user");
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    int exitCode = -1;
    if (!RunAsNobody(dir.path(), exitCode)) QSKIP("cannot run a helper as an unprivileged user");
    QCOMPARE(exitCode, 0);
    QCOMPARE(ReadAll(path), OneGlassFile("Helper"));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHelperVariable))
        return RunHelper(qEnvironmentVariable(kHelperVariable));
    tst_SaveFailures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SaveFailures.moc"
