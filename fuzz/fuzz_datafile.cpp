// libFuzzer target: a data file as the program meets it, a real file in a data folder, read
// by the loader (backups of a damaged file included) and written back by the saver.
//
// Input: one byte choosing the file (glasses, ingredients or recipes), one byte of backups
// already beside it (bit 0: a backup holding the same bytes, bit 1: one holding others), then
// the file's bytes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "Database.h"
#include "FuzzSupport.h"

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

// One kind of data file: its path in a database, its loader, saver and collection.
struct FileKind {
    QString (*path)(const Database&);
    LoadReport (*load)(Database&);
    SaveResult (*save)(Database&);
    int (*count)(const Database&);
};

const FileKind kKinds[] = {
    {[](const Database& db) { return db.GlassesFile(); },
     [](Database& db) { return db.LoadGlasses(); }, [](Database& db) { return db.SaveGlasses(); },
     [](const Database& db) { return db.colGlasses.Count(); }},
    {[](const Database& db) { return db.IngredientsFile(); },
     [](Database& db) { return db.LoadIngredients(); },
     [](Database& db) { return db.SaveIngredients(); },
     [](const Database& db) { return db.colIngredients.Count(); }},
    {[](const Database& db) { return db.strRecipeDatabase; },
     [](Database& db) { return db.LoadRecipes(); }, [](Database& db) { return db.SaveRecipes(); },
     [](const Database& db) { return db.colRecipes.Count(); }},
};

bool OpenFolder(Database& db, const QString& folder) {
    if (!db.InitDataPath(folder)) return false;
    db.strRecipeDatabase = db.DefaultRecipesFile();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const FileKind& kind = kKinds[data[0] % 3];
    const bool sameBackup = data[1] & 1;
    const bool otherBackup = data[1] & 2;
    const QByteArray original(reinterpret_cast<const char*>(data + 2),
                              static_cast<qsizetype>(size - 2));

    QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    Database db;
    FUZZ_CHECK(OpenFolder(db, folder.path()));
    const QString file = kind.path(db);
    WriteFile(file, original);
    if (sameBackup) WriteFile(file + QStringLiteral(".bak"), original);
    if (otherBackup) WriteFile(file + QStringLiteral(".bak2"), original + "other");

    const LoadReport report = kind.load(db);
    FUZZ_CHECK(report.recordsLoaded == kind.count(db));
    // A damaged file's original is kept byte for byte before anything can replace it.
    if (report.HasProblems() && !report.backupPath.isEmpty())
        FUZZ_CHECK(ReadFile(report.backupPath) == original);
    FUZZ_CHECK(ReadFile(file) == original);

    const SaveResult saved = kind.save(db);
    if (!saved.ok) {
        // Refused or failed: the file is as it was.
        FUZZ_CHECK(ReadFile(file) == original);
        return 0;
    }
    // A damaged file is replaced only when its original was kept.
    if (report.HasProblems()) FUZZ_CHECK(!report.backupPath.isEmpty());

    // What was saved loads cleanly into a fresh database, with every record, and saves to
    // the very same bytes again.
    const QByteArray first = ReadFile(file);
    Database again;
    FUZZ_CHECK(OpenFolder(again, folder.path()));
    const LoadReport reload = kind.load(again);
    for (const QString& problem : reload.problems.Texts())
        std::fprintf(stderr, "reload problem: %s\n", qPrintable(problem));
    FUZZ_CHECK(!reload.HasProblems());
    FUZZ_CHECK(kind.count(again) == kind.count(db));
    FUZZ_CHECK(kind.save(again).ok);
    FUZZ_CHECK(ReadFile(file) == first);
    return 0;
}
