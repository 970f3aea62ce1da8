#include "DataCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <QtEndian>
#include <memory>

#include "DataReader.h"
#include "Database.h"
#include "FixedText.h"
#include "Glass.h"
#include "HelpTopic.h"
#include "Ingredient.h"
#include "IngredientTreeOrder.h"
#include "JsonWriter.h"
#include "Recipe.h"
#include "RecordLayout.h"

namespace {

using Problem = DataCheck::Problem;

// The highest values the editor's lists can show: "Level 20" and "Garnish".
constexpr int kHighestLevel = 19;
constexpr int kHighestPriority = 9;

QString NameOf(const Glass& g) { return g.Name; }
QString NameOf(const Ingredient& i) { return i.Name(); }
QString NameOf(const Recipe& r) { return r.Name; }
QString NameOf(const HelpTopic& h) { return h.Name; }

QString Quoted(const QString& text) {
    QByteArray quoted;
    JsonWriter::AppendString(quoted, text);
    return QString::fromUtf8(quoted);
}

// Damage a record can carry and still be read.
template <class T>
QString ReadableDamage(DataReader&) {
    return QString();
}

template <>
QString ReadableDamage<Ingredient>(DataReader& reader) {
    const char* record = reader.Peek(Ingredient::FixedSize);
    if (!record) return QString();
    const qint32 length = qFromLittleEndian<qint32>(record + IngredientLayout::DisplayTextLength);
    if (length >= 0) return QString();
    return QStringLiteral("display text length %1 is negative; the editor reads it as empty")
        .arg(length);
}

// A record read, with its number in the file: records that could not be read leave gaps.
template <class T>
struct Scanned {
    int number;  // 1-based
    std::shared_ptr<T> record;
};

// The records of one data file, one by one, as the editor's loader reads them, with every
// damage found on the way. A record that cannot be read is not loaded, and the next one is read
// from wherever its read stopped.
template <class T>
QList<Scanned<T>> Scan(const QString& file, const QByteArray& bytes, QList<Problem>& problems) {
    QList<Scanned<T>> records;
    if (bytes.isEmpty()) return records;  // as the editor creates a missing file
    DataReader reader(bytes);
    qint32 count = 0;
    if (!reader.ReadInt32(count)) {
        problems << Problem{file, 0, QString(),
                            QStringLiteral("the file is %1 bytes long, too short for its record "
                                           "count")
                                .arg(bytes.size())};
        return records;
    }
    if (count < 0) {
        problems << Problem{file, 0, QString(),
                            QStringLiteral("the record count %1 is negative").arg(count)};
        return records;
    }
    for (qint32 i = 1; i <= count; ++i) {
        if (reader.AtEnd()) {
            problems << Problem{
                file, 0, QString(),
                QStringLiteral("the file ends after %1 of its %2 records").arg(i - 1).arg(count)};
            return records;
        }
        const qint64 start = reader.Position();
        const QString damage = ReadableDamage<T>(reader);
        auto record = std::make_shared<T>();
        if (!record->LoadFromFile(reader)) {
            // The name, as far as the record holds one.
            QByteArray field = bytes.mid(start, FixedText::Width);
            field.append(QByteArray(FixedText::Width - field.size(), ' '));
            const QString error =
                reader.Error().isEmpty()
                    ? QStringLiteral("the record at offset %1 cannot be read").arg(start)
                    : reader.Error();
            problems << Problem{file, static_cast<int>(i), FixedText::Decode(field.constData()),
                                error + QStringLiteral("; the editor does not load it")};
            if (reader.Position() != start) continue;
            // Nothing was read: every later record fails the same way at the same place.
            if (i + 1 == count) {
                problems << Problem{file, 0, QString(),
                                    QStringLiteral("record %1 at offset %2 cannot be read for the "
                                                   "same reason; the editor does not load it")
                                        .arg(count)
                                        .arg(start)};
            } else if (i < count) {
                problems << Problem{file, 0, QString(),
                                    QStringLiteral("records %1 to %2 at offset %3 cannot be read "
                                                   "for the same reason; the editor does not load "
                                                   "them")
                                        .arg(i + 1)
                                        .arg(count)
                                        .arg(start)};
            }
            return records;
        }
        if (!damage.isEmpty())
            problems << Problem{file, static_cast<int>(i), NameOf(*record), damage};
        records.append(Scanned<T>{static_cast<int>(i), std::move(record)});
    }
    if (!reader.AtEnd()) {
        problems << Problem{file, 0, QString(),
                            QStringLiteral("%1 bytes left over after the last record, at offset %2")
                                .arg(reader.Remaining())
                                .arg(reader.Position())};
    }
    return records;
}

// Folded name -> number of the first record of that name; later records of the same name
// (compared as the editor's collections compare keys) are reported.
template <class T>
QHash<QString, int> Names(const QString& file, const QList<Scanned<T>>& records,
                          QList<Problem>& problems) {
    QHash<QString, int> names;
    for (const Scanned<T>& scanned : records) {
        const QString name = NameOf(*scanned.record);
        const QString folded = name.toCaseFolded();
        const auto it = names.constFind(folded);
        if (it == names.constEnd()) {
            names.insert(folded, scanned.number);
        } else {
            problems << Problem{file, scanned.number, name,
                                QStringLiteral("the name is already used by record %1; the "
                                               "editor loads it under another name")
                                    .arg(it.value())};
        }
    }
    return names;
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

}  // namespace

QList<Problem> DataCheck::Check(const QString& glassesFile, const QString& ingredientsFile,
                                const QString& recipesFile, const QString& helpFile) {
    QList<Problem> problems;
    QByteArray bytes;

    const bool haveGlasses = Read(glassesFile, bytes, problems);
    const auto glasses = Scan<Glass>(glassesFile, bytes, problems);
    const auto glassNames = Names(glassesFile, glasses, problems);

    bytes.clear();
    const bool haveIngredients = Read(ingredientsFile, bytes, problems);
    const auto ingredients = Scan<Ingredient>(ingredientsFile, bytes, problems);
    const auto ingredientNames = Names(ingredientsFile, ingredients, problems);
    for (const Scanned<Ingredient>& scanned : ingredients) {
        const Ingredient& ingredient = *scanned.record;
        const int number = scanned.number;
        const QString parent = ingredient.ParentItem();
        if (parent.isEmpty()) continue;
        const int at = ingredientNames.value(parent.toCaseFolded(), 0);
        QString what;
        if (at == 0)
            what = QStringLiteral("its parent %1 names no ingredient").arg(Quoted(parent));
        else if (at == number)
            what = QStringLiteral("its parent is itself");
        else if (at > number)
            what = IngredientTreeOrder::ParentComesAfter(Quoted(parent), at);
        if (!what.isEmpty()) problems << Problem{ingredientsFile, number, ingredient.Name(), what};
    }

    bytes.clear();
    if (Read(recipesFile, bytes, problems)) {
        const auto recipes = Scan<Recipe>(recipesFile, bytes, problems);
        Names(recipesFile, recipes, problems);
        for (const Scanned<Recipe>& scanned : recipes) {
            const Recipe& recipe = *scanned.record;
            auto report = [&](const QString& what) {
                problems << Problem{recipesFile, scanned.number, recipe.Name, what};
            };
            // An empty glass is a recipe whose glass was not chosen yet, not a broken name.
            if (haveGlasses && !recipe.Glass.isEmpty() &&
                !glassNames.contains(recipe.Glass.toCaseFolded()))
                report(QStringLiteral("its glass %1 names no glass").arg(Quoted(recipe.Glass)));
            if (recipe.Level > kHighestLevel) {
                report(QStringLiteral("level %1 is outside 0 to %2 (\"Level 1\" to \"Level %3\")")
                           .arg(recipe.Level)
                           .arg(kHighestLevel)
                           .arg(kHighestLevel + 1));
            }
            // Amounts need no check: every code of the amount byte, 0 ("(NONE)", as garnishes
            // have) to 255, is an entry of the editor's amount list.
            int number = 0;
            for (const auto& line : recipe.RecipeIngredients) {
                ++number;
                const QString which =
                    QStringLiteral("line %1 %2: ").arg(number).arg(Quoted(line->Name));
                if (haveIngredients && !ingredientNames.contains(line->Name.toCaseFolded()))
                    report(which + QStringLiteral("names no ingredient"));
                if (line->Priority > kHighestPriority) {
                    report(which + QStringLiteral("priority %1 is outside 0 to %2 (\"Priority "
                                                  "1\" to \"Garnish\")")
                                       .arg(line->Priority)
                                       .arg(kHighestPriority));
                }
            }
        }
    }

    bytes.clear();
    if (Read(helpFile, bytes, problems)) {
        const auto topics = Scan<HelpTopic>(helpFile, bytes, problems);
        Names(helpFile, topics, problems);
    }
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
