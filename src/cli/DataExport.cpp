#include "DataExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QtEndian>
#include <functional>
#include <type_traits>

#include "Database.h"
#include "FieldTable.h"
#include "FixedText.h"
#include "JsonWriter.h"
#include "RecordLayout.h"

namespace {

// An ingredient's 50-character field as it is exported: without the spaces that fill it up
// (import fills them in again), null when it holds nothing but code-0 characters (a field
// never set since the ingredient was created).
void StoredField(JsonWriter& json, const char* key, const QString& field) {
    if (field.count(QChar(0)) == field.size() && !field.isEmpty()) {
        json.Null(key);
        return;
    }
    qsizetype end = field.size();
    while (end > 0 && field.at(end - 1) == QLatin1Char(' ')) --end;
    json.Text(key, QStringView(field).first(end));
}

// A recipe's ingredient lines, each on a line of its own.
void WriteLines(JsonWriter& json, const char* key, const Recipe& recipe) {
    json.BeginList(key);
    for (const auto& line : recipe.RecipeIngredients) {
        json.BeginListItem();
        for (const Field<RecipeIngredient>& field : FieldsOf<RecipeIngredient>()) {
            if (field.text)
                json.ItemText(field.key.data(), field.text(*line));
            else
                json.ItemNumber(field.key.data(), field.number(*line));
        }
        json.EndListItem();
    }
    json.EndList();
}

// The records of a collection, each field as its table says. names: the names to write
// instead of the records' own, where not null.
template <class T>
void WriteRecords(JsonWriter& json, const KeyedCollection<T>& records,
                  const QStringList& names = {}) {
    qsizetype k = 0;
    for (const auto& record : records) {
        const QString name = names.value(k++);
        json.BeginRecord();
        for (const Field<T>& field : FieldsOf<T>()) {
            const char* key = field.key.data();
            switch (field.type) {
                case Field<T>::Type::Text50:
                case Field<T>::Type::Text:
                    json.Text(key, &field == FieldsOf<T>().data() && !name.isNull()
                                       ? name
                                       : field.text(*record));
                    break;
                case Field<T>::Type::Stored50:
                    StoredField(json, key, field.text(*record));
                    break;
                case Field<T>::Type::Byte:
                case Field<T>::Type::Int32:
                    json.Number(key, field.number(*record));
                    break;
                case Field<T>::Type::Flag:
                    json.Flag(key, static_cast<quint8>(field.number(*record)));
                    break;
                case Field<T>::Type::Lines:
                    if constexpr (std::is_same_v<T, Recipe>) WriteLines(json, key, *record);
                    break;
            }
        }
        json.EndRecord();
    }
}

template <class T>
QByteArray RecordsJson(const KeyedCollection<T>& records, const QStringList& names = {}) {
    JsonWriter json;
    WriteRecords(json, records, names);
    return json.Finish();
}

struct DataFile {
    QString path;
    QString jsonName;
    bool optional;  // exported only when it exists
    std::function<LoadReport(const QByteArray&)> parse;
    std::function<void(JsonWriter&)> json;
};

bool WriteFile(const QString& path, const std::function<void(JsonWriter&)>& records,
               QString& problem) {
    QSaveFile file(path);
    // Every write goes straight to the system, and a short one is tried again for the rest:
    // the system then names why it stopped (a full disk), where a short write alone leaves
    // the reason unknown.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written) {
        JsonWriter json(&file);
        records(json);
        json.Finish();
        written = json.Ok();
    }
    if (!written) {
        problem = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        problem = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

QByteArray DataExport::GlassesJson(const KeyedCollection<Glass>& glasses) {
    return RecordsJson(glasses);
}

QByteArray DataExport::IngredientsJson(const KeyedCollection<Ingredient>& ingredients) {
    return RecordsJson(ingredients);
}

QByteArray DataExport::RecipesJson(const KeyedCollection<Recipe>& recipes) {
    return RecordsJson(recipes);
}

QStringList DataExport::StoredHelpNames(const QByteArray& bytes,
                                        const KeyedCollection<HelpTopic>& topics) {
    QStringList names;
    names.reserve(topics.Count());
    qint64 at = 4;  // after the record count
    for (const auto& topic : topics) {
        if (at + HelpTopic::FixedSize > bytes.size()) break;
        const char* field = bytes.constData() + at + HelpTopicLayout::Name;
        qsizetype begin = 0;
        qsizetype end = 0;
        FixedText::TrimmedRange(field, &begin, &end);
        // A topic renamed on loading (a name the file repeats) keeps the name it was given.
        names << (FixedText::Decode(field) == topic->Name && begin < end
                      ? QString(begin, QLatin1Char(' ')) + topic->Name
                      : QString());
        const auto length =
            qFromLittleEndian<qint32>(bytes.constData() + at + HelpTopicLayout::DataLength);
        if (length < 0) break;
        at += HelpTopic::FixedSize + length;
    }
    return names;
}

QByteArray DataExport::HelpJson(const KeyedCollection<HelpTopic>& topics,
                                const QStringList& storedNames) {
    return RecordsJson(topics, storedNames);
}

int DataExport::Run(const QString& dataDir, const QString& outDir, const QString& recipesFile,
                    QTextStream& err) {
    if (!QFileInfo(dataDir).isDir()) {
        err << "cellarix-data: " << dataDir << ": not a folder\n";
        return 2;
    }
    Database db;
    db.strDataPath = QDir(dataDir).path() + QLatin1Char('/');
    db.strRecipeDatabase = recipesFile.isEmpty() ? db.DefaultRecipesFile() : recipesFile;

    QStringList helpNames;
    const DataFile files[] = {
        {db.GlassesFile(), QStringLiteral("glasses.json"), false,
         [&](const QByteArray& b) { return Database::ParseGlasses(b, db.colGlasses); },
         [&](JsonWriter& json) { WriteRecords(json, db.colGlasses); }},
        {db.IngredientsFile(), QStringLiteral("ingredients.json"), false,
         [&](const QByteArray& b) { return Database::ParseIngredients(b, db.colIngredients); },
         [&](JsonWriter& json) { WriteRecords(json, db.colIngredients); }},
        {db.strRecipeDatabase, QStringLiteral("recipes.json"), false,
         [&](const QByteArray& b) { return Database::ParseRecipes(b, db.colRecipes); },
         [&](JsonWriter& json) { WriteRecords(json, db.colRecipes); }},
        {db.HelpFile(), QStringLiteral("help.json"), true,
         [&](const QByteArray& b) {
             LoadReport report = Database::ParseHelpTopics(b, db.colHelpTopics);
             helpNames = StoredHelpNames(b, db.colHelpTopics);
             return report;
         },
         [&](JsonWriter& json) { WriteRecords(json, db.colHelpTopics, helpNames); }},
    };

    // Everything is read before anything is written: a file that cannot be read leaves the
    // output folder as it was.
    bool present[std::size(files)] = {};
    bool damaged = false;
    for (size_t f = 0; f < std::size(files); ++f) {
        const DataFile& file = files[f];
        // A link to nothing is there, and cannot be read.
        present[f] = QFileInfo::exists(file.path) || QFileInfo(file.path).isSymLink();
        if (!present[f]) {
            if (!file.optional && !recipesFile.isEmpty() && file.path == db.strRecipeDatabase) {
                err << "cellarix-data: " << file.path << ": the file does not exist\n";
                return 2;
            }
            if (!file.optional)
                err << "cellarix-data: " << file.path
                    << ": the file does not exist; exported as empty\n";
            continue;
        }
        QByteArray bytes;
        QString problem;
        if (QFileInfo::exists(file.path) && !QFileInfo(file.path).isFile()) {
            err << "cellarix-data: " << file.path << ": not a regular file\n";
            return 2;
        }
        if (!Database::ReadDataFile(file.path, bytes, problem)) {
            err << "cellarix-data: " << file.path << ": " << problem << "\n";
            return 2;
        }
        const LoadReport report = file.parse(bytes);
        for (const QString& line : report.problems.Texts()) {
            err << "cellarix-data: " << file.path << ": " << line << "\n";
            damaged = true;
        }
    }

    if (!QDir().mkpath(outDir)) {
        err << "cellarix-data: " << outDir << ": the folder could not be created\n";
        return 2;
    }
    for (size_t f = 0; f < std::size(files); ++f) {
        const DataFile& file = files[f];
        const QString path = QDir(outDir).filePath(file.jsonName);
        QString problem;
        if (file.optional && !present[f]) {
            // A help.json of an earlier export would stand for a file the folder does not
            // have, and an import would make it.
            const QFileInfo info(path);
            QFile stale(path);
            if ((info.isFile() || info.isSymLink()) && !stale.remove()) {
                err << "cellarix-data: " << path
                    << ": could not be removed: " << stale.errorString() << "\n";
                return 2;
            }
            continue;
        }
        if (!WriteFile(path, file.json, problem)) {
            err << "cellarix-data: " << path << ": could not be written: " << problem << "\n";
            return 2;
        }
    }
    return damaged ? 1 : 0;
}
