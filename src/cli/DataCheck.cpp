/*
 * Checks a data folder's glasses, ingredients, recipes and help files as the editor's own loaders
 * read them, and gathers every problem with its file, record number and record name. Check loads
 * glasses and ingredients first, because the ingredient parent check and the recipe reference
 * check need their records. Recipes are then checked against whichever of those two files could be
 * read. Run turns the list into an exit status and prints it, either as JSON on out or as lines
 * split between out and err.
 */
#include "DataCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <vector>

#include "Database.h"
#include "JsonWriter.h"
#include "ReferenceCheck.h"

namespace {

using Problem = DataCheck::Problem;

// Reads one data file; false when it could not be read (reported).
bool Read(const QString& file, QByteArray& bytes, QList<Problem>& problems) {
    const QFileInfo info(file);
    // A link that leads nowhere, or round in a loop, is a file that cannot be read, not a
    // missing one.
    if (!info.exists() && !info.isSymLink()) {
        // A missing file keeps unreadable unset, so on its own it makes Run's status 1, not 2.
        problems << Problem{file, 0, QString(), QStringLiteral("the file does not exist")};
        return false;
    }
    QString problem;
    if (info.exists() && !info.isFile()) {
        // Non-regular and unreadable files are marked unreadable, which lifts Run's status to 2.
        problems << Problem{file, 0, QString(), QStringLiteral("not a regular file"), true};
        return false;
    }
    if (!Database::ReadDataFile(file, bytes, problem)) {
        problems << Problem{file, 0, QString(), problem, true};
        return false;
    }
    return true;
}

// One data file read by the editor's own loader, its problems told in the loader's words. The
// collection holds the records the editor would hold, and numbers[k] is the number in the file
// of its k-th record.
template <class T>
struct Loaded {
    bool read = false;
    KeyedCollection<T> records;
    LoadReport report;
    std::vector<qint32> numbers;
};

template <class T>
Loaded<T> Load(const QString& file,
               LoadReport (*parse)(const QByteArray&, KeyedCollection<T>&,
                                   const Database::YieldFunction&),
               QList<Problem>& problems) {
    Loaded<T> loaded;
    QByteArray bytes;
    loaded.read = Read(file, bytes, problems);
    if (!loaded.read) return loaded;
    loaded.report = parse(bytes, loaded.records, {});
    // Each loader problem is copied with its record number and name when it concerns one record,
    // otherwise as a problem of the whole file.
    for (const LoadProblem& p : loaded.report.problems) {
        if (p.OfOneRecord())
            problems << Problem{file, p.record, p.name, p.What()};
        else
            problems << Problem{file, 0, QString(), p.What()};
    }
    // A collection position and a file number can differ, so later messages quote numbers, not
    // positions.
    loaded.numbers = loaded.report.problems.NumbersOfLoaded(loaded.records.Count());
    return loaded;
}

}  // namespace

QList<Problem> DataCheck::Check(const QString& glassesFile, const QString& ingredientsFile,
                                const QString& recipesFile, const QString& helpFile) {
    QList<Problem> problems;

    const auto glasses = Load(glassesFile, &Database::ParseGlasses, problems);

    const auto ingredients = Load(ingredientsFile, &Database::ParseIngredients, problems);
    // Ingredients the loader already reported for a parent placed after them, handed to
    // CheckParent as a flag.
    QSet<qint32> toldAfter;
    for (const LoadProblem& p : ingredients.report.problems) {
        if (p.kind == LoadProblem::Kind::ParentAfter) toldAfter.insert(p.record);
    }
    // A parent that is not found looks up as 0.
    QHash<QString, qint32> numberOf;  // by case-folded name
    numberOf.reserve(ingredients.records.Count());
    // position walks numbers in step with the collection's iteration order, so it must be reset to
    // 0 before every such loop.
    size_t position = 0;
    for (const auto& record : ingredients.records)
        numberOf.insert(record->Name().toCaseFolded(), ingredients.numbers[position++]);
    position = 0;
    for (const auto& record : ingredients.records) {
        const qint32 at = ingredients.numbers[position++];
        const QString what = ReferenceCheck::CheckParent(
            *record, at, numberOf.value(record->ParentItem().toCaseFolded(), 0),
            toldAfter.contains(at));
        if (!what.isEmpty()) problems << Problem{ingredientsFile, at, record->Name(), what};
    }

    const auto recipes = Load(recipesFile, &Database::ParseRecipes, problems);
    position = 0;
    for (const auto& record : recipes.records) {
        const qint32 number = recipes.numbers[position++];
        // A file that could not be read is passed as nullptr rather than as an empty collection.
        ReferenceCheck::CheckRecipe(
            *record, glasses.read ? &glasses.records : nullptr,
            ingredients.read ? &ingredients.records : nullptr, [&](const QString& what) {
                problems << Problem{recipesFile, number, record->Name, what};
            });
    }

    // Help topics are loaded only for their own problems; no other file refers to them here.
    Load(helpFile, &Database::ParseHelpTopics, problems);
    return problems;
}

int DataCheck::Run(const QString& dataDir, const QString& recipesFile, bool json, QTextStream& out,
                   QTextStream& err) {
    // Status 2 is returned before anything is checked.
    if (!QFileInfo(dataDir).isDir()) {
        err << "cellarix-data: " << dataDir << ": not a folder\n";
        return 2;
    }
    // A recipe database named on the command line must be there; a data file missing from the
    // folder is one of the problems found.
    if (!recipesFile.isEmpty() && !QFileInfo::exists(recipesFile) &&
        !QFileInfo(recipesFile).isSymLink()) {
        err << "cellarix-data: " << recipesFile << ": the file does not exist\n";
        return 2;
    }
    const QDir dir(dataDir);
    const QList<Problem> problems =
        Check(dir.filePath(QStringLiteral("Glasses.Dat")),
              dir.filePath(QStringLiteral("Ingredients.Dat")),
              recipesFile.isEmpty() ? dir.filePath(QStringLiteral("Recipes.Dat")) : recipesFile,
              dir.filePath(QStringLiteral("Help.Dat")));

    // Status 0 with no problems, 1 with any, 2 as soon as one is unreadable.
    int status = problems.isEmpty() ? 0 : 1;
    for (const Problem& p : problems) {
        if (p.unreadable) status = 2;
    }
    if (json) {
        // The JSON is built by hand: record and name are null for a problem of the whole file,
        // since record is then 0.
        QByteArray text = "{\n  \"status\": " + QByteArray::number(status) + ",\n  \"problems\": [";
        for (qsizetype i = 0; i < problems.size(); ++i) {
            const Problem& p = problems[i];
            text += i == 0 ? "\n    {\"file\": " : ",\n    {\"file\": ";
            JsonWriter::AppendString(text, p.file);
            text += ", \"record\": ";
            text += p.record > 0 ? QByteArray::number(p.record) : QByteArray("null");
            text += ", \"name\": ";
            if (p.record > 0)
                JsonWriter::AppendString(text, p.name);
            else
                text += "null";
            text += ", \"problem\": ";
            JsonWriter::AppendString(text, p.what);
            text += "}";
        }
        // An empty list closes on the same line, giving "problems": [].
        text += problems.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
        out << QString::fromUtf8(text);
        return status;
    }
    for (const Problem& p : problems) {
        // Unreadable files go to err with the program's prefix; all other problems go to out.
        QTextStream& stream = p.unreadable ? err : out;
        if (p.unreadable) stream << "cellarix-data: ";
        stream << p.file << ": ";
        if (p.record > 0)
            stream << "record " << p.record << " " << ReferenceCheck::Quoted(p.name) << ": ";
        stream << p.what << "\n";
    }
    return status;
}
