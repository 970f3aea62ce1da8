#include "DataCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <type_traits>
#include <vector>

#include "Database.h"
#include "FieldTable.h"
#include "JsonWriter.h"

namespace {

using Problem = DataCheck::Problem;

QString Quoted(const QString& text) {
    QByteArray quoted;
    JsonWriter::AppendString(quoted, text);
    return QString::fromUtf8(quoted);
}

// Reads one data file; false when it could not be read (reported).
bool Read(const QString& file, QByteArray& bytes, QList<Problem>& problems) {
    const QFileInfo info(file);
    // A link that leads nowhere, or round in a loop, is a file that cannot be read, not a
    // missing one.
    if (!info.exists() && !info.isSymLink()) {
        problems << Problem{file, 0, QString(), QStringLiteral("the file does not exist")};
        return false;
    }
    QString problem;
    if (info.exists() && !info.isFile()) {
        problems << Problem{file, 0, QString(), QStringLiteral("not a regular file"), true};
        return false;
    }
    if (!Database::ReadDataFile(file, bytes, problem)) {
        problems << Problem{file, 0, QString(), problem, true};
        return false;
    }
    return true;
}

// The records that values may name, where their file could be read.
struct Known {
    const KeyedCollection<Glass>* glasses;
    const KeyedCollection<Ingredient>* ingredients;
};

// Holds each field of a record against what its table says of it: a value that names no
// record, one higher than the editor can show. A recipe's lines are held against theirs, each
// named first. Amounts need no check: every code of the amount byte, 0 ("(NONE)", as
// garnishes have) to 255, is an entry of the editor's amount list.
template <class T, class Report>
void CheckFields(const T& record, const Known& known, const QString& prefix, const Report& report) {
    for (const Field<T>& field : FieldsOf<T>()) {
        if (field.names != Field<T>::Names::Nothing) {
            const QString value = field.text(record);
            const bool unknown = field.names == Field<T>::Names::Glass
                                     ? known.glasses && !known.glasses->Contains(value)
                                     : known.ingredients && !known.ingredients->Contains(value);
            if (unknown && !(field.emptyIsUnset && value.isEmpty())) {
                // A line's words leave its name to the prefix, which names it.
                const QString what = QString::fromUtf8(field.namesNothing);
                report(prefix +
                       (what.contains(QLatin1String("%1")) ? what.arg(Quoted(value)) : what));
            }
        }
        if (field.highest >= 0 && field.number(record) > field.highest) {
            report(prefix +
                   QString::fromUtf8(field.tooHigh).arg(field.number(record)).arg(field.highest));
        }
        if constexpr (std::is_same_v<T, Recipe>) {
            if (field.type != Field<T>::Type::Lines) continue;
            int line = 0;
            for (const auto& item : record.RecipeIngredients) {
                const QString which =
                    QStringLiteral("line %1 %2: ").arg(++line).arg(Quoted(item->Name));
                CheckFields(*item, known, which, report);
            }
        }
    }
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
    for (const LoadProblem& p : loaded.report.problems) {
        if (p.OfOneRecord())
            problems << Problem{file, p.record, p.name, p.What()};
        else
            problems << Problem{file, 0, QString(), p.What()};
    }
    loaded.numbers = loaded.report.problems.NumbersOfLoaded(loaded.records.Count());
    return loaded;
}

}  // namespace

QList<Problem> DataCheck::Check(const QString& glassesFile, const QString& ingredientsFile,
                                const QString& recipesFile, const QString& helpFile) {
    QList<Problem> problems;

    const auto glasses = Load(glassesFile, &Database::ParseGlasses, problems);

    const auto ingredients = Load(ingredientsFile, &Database::ParseIngredients, problems);
    // The loader tells a parent listed after its child, but not within a loop of parents,
    // which the tree shows under its root: the checker tells that one too.
    QSet<qint32> toldAfter;
    for (const LoadProblem& p : ingredients.report.problems) {
        if (p.kind == LoadProblem::Kind::ParentAfter) toldAfter.insert(p.record);
    }
    QHash<QString, qint32> numberOf;  // by case-folded name
    numberOf.reserve(ingredients.records.Count());
    size_t position = 0;
    for (const auto& record : ingredients.records)
        numberOf.insert(record->Name().toCaseFolded(), ingredients.numbers[position++]);
    position = 0;
    for (const auto& record : ingredients.records) {
        const Ingredient& ingredient = *record;
        const qint32 number = ingredients.numbers[position++];
        const QString parent = ingredient.ParentItem();
        if (parent.isEmpty()) continue;
        const qint32 at = numberOf.value(parent.toCaseFolded(), 0);
        QString what;
        if (at == 0)
            what = QStringLiteral("its parent %1 names no ingredient").arg(Quoted(parent));
        else if (at == number)
            what = QStringLiteral("its parent is itself");
        else if (at > number && !toldAfter.contains(number))
            what = LoadProblem{0, number, at, LoadProblem::Kind::ParentAfter, {}, parent}.What();
        if (!what.isEmpty()) problems << Problem{ingredientsFile, number, ingredient.Name(), what};
    }

    const auto recipes = Load(recipesFile, &Database::ParseRecipes, problems);
    const Known known{glasses.read ? &glasses.records : nullptr,
                      ingredients.read ? &ingredients.records : nullptr};
    position = 0;
    for (const auto& record : recipes.records) {
        const qint32 number = recipes.numbers[position++];
        CheckFields(*record, known, QString(), [&](const QString& what) {
            problems << Problem{recipesFile, number, record->Name, what};
        });
    }

    Load(helpFile, &Database::ParseHelpTopics, problems);
    return problems;
}

int DataCheck::Run(const QString& dataDir, const QString& recipesFile, bool json, QTextStream& out,
                   QTextStream& err) {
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

    int status = problems.isEmpty() ? 0 : 1;
    for (const Problem& p : problems) {
        if (p.unreadable) status = 2;
    }
    if (json) {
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
        text += problems.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
        out << QString::fromUtf8(text);
        return status;
    }
    for (const Problem& p : problems) {
        QTextStream& stream = p.unreadable ? err : out;
        if (p.unreadable) stream << "cellarix-data: ";
        stream << p.file << ": ";
        if (p.record > 0) stream << "record " << p.record << " " << Quoted(p.name) << ": ";
        stream << p.what << "\n";
    }
    return status;
}
