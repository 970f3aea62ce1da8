#include "DataImport.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <initializer_list>
#include <limits>

#include "CodePage.h"
#include "Database.h"
#include "FixedText.h"
#include "InputLimits.h"
#include "NewUniqueKey.h"

namespace {

using rapidjson::Value;

// Where a broken JSON file broke: 1-based line and column (in characters) of a byte offset.
QString LineAndColumn(const QByteArray& bytes, size_t offset) {
    offset = qMin(offset, static_cast<size_t>(bytes.size()));
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(bytes[static_cast<qsizetype>(i)]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("%1:%2").arg(line).arg(column);
}

// Why text cannot be written in the code page of the data files; empty when it can.
QString CodePageProblem(const QString& text) {
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = chars[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) continue;
        if (CodePage::EncodeChar(QChar(c)) != '?') continue;
        const char32_t code = QChar::isHighSurrogate(c) && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(c, chars[i + 1])
                                  : c;
        return QStringLiteral(
                   "the character \"%1\" (U+%2) at position %3 is not in the code "
                   "page of the data files")
            .arg(QString::fromUcs4(&code, 1),
                 QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'))
            .arg(i + 1);
    }
    return QString();
}

// The fields of one JSON record, read with every problem reported under the record's place.
class RecordFields {
public:
    RecordFields(const Value& object, QString place, QStringList& errors)
        : m_object(object), m_place(std::move(place)), m_errors(errors) {}

    // Refuses keys that are not among known: a misspelt field would otherwise be dropped.
    void OnlyKnown(std::initializer_list<const char*> known) {
        for (auto it = m_object.MemberBegin(); it != m_object.MemberEnd(); ++it) {
            const QString key = QString::fromUtf8(
                it->name.GetString(), static_cast<qsizetype>(it->name.GetStringLength()));
            bool found = false;
            for (const char* k : known) found = found || key == QLatin1String(k);
            if (!found) Error(QStringLiteral("unknown field \"%1\"").arg(key));
        }
    }

    // Free-length text; width > 0: at most that many characters.
    bool Text(const char* key, QString& out, int width = 0) {
        const Value* value = Find(key);
        if (!value) return false;
        if (!value->IsString()) return FieldError(key, QStringLiteral("must be a text"));
        out =
            QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength()));
        return CheckText(key, out, width);
    }

    // A 50-character field of an ingredient: the text filled up with spaces, or null for a
    // field of code-0 characters.
    bool StoredField(const char* key, QString& out) {
        const Value* value = Find(key);
        if (!value) return false;
        if (value->IsNull()) {
            out = QString(FixedText::Width, QChar(0));
            return true;
        }
        if (!value->IsString()) return FieldError(key, QStringLiteral("must be a text or null"));
        out =
            QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength()));
        if (!CheckText(key, out, FixedText::Width)) return false;
        out = FixedText::Pad(out);
        return true;
    }

    bool Integer(const char* key, qint64 low, qint64 high, qint64& out) {
        const Value* value = Find(key);
        if (!value) return false;
        if (!value->IsInt64()) {
            return FieldError(key, value->IsNumber() ? QStringLiteral("must be a whole number")
                                                     : QStringLiteral("must be a number"));
        }
        out = value->GetInt64();
        if (out < low || out > high) {
            return FieldError(key,
                              QStringLiteral("%1 is outside %2 to %3").arg(out).arg(low).arg(high));
        }
        return true;
    }

    bool Byte(const char* key, quint8& out) {
        qint64 v = 0;
        if (!Integer(key, 0, 255, v)) return false;
        out = static_cast<quint8>(v);
        return true;
    }

    // A flag byte: true, false, or the byte's number.
    bool Flag(const char* key, quint8& out) {
        const Value* value = Find(key);
        if (!value) return false;
        if (value->IsBool()) {
            out = value->GetBool() ? 1 : 0;
            return true;
        }
        if (!value->IsNumber())
            return FieldError(key, QStringLiteral("must be true, false or a number"));
        return Byte(key, out);
    }

    const Value* List(const char* key) {
        const Value* value = Find(key);
        if (!value) return nullptr;
        if (!value->IsArray()) {
            FieldError(key, QStringLiteral("must be a list ([...])"));
            return nullptr;
        }
        return value;
    }

    void Error(const QString& what) { m_errors << m_place + QStringLiteral(": ") + what; }
    const QString& Place() const { return m_place; }
    void SetPlace(const QString& place) { m_place = place; }

private:
    const Value* Find(const char* key) {
        const auto it = m_object.FindMember(key);
        if (it == m_object.MemberEnd()) {
            Error(QStringLiteral("field \"%1\" is missing").arg(QLatin1String(key)));
            return nullptr;
        }
        return &it->value;
    }

    bool FieldError(const char* key, const QString& what) {
        Error(QStringLiteral("field \"%1\" %2").arg(QLatin1String(key), what));
        return false;
    }

    bool CheckText(const char* key, const QString& text, int width) {
        if (width > 0 && text.size() > width) {
            return FieldError(key, QStringLiteral("is %1 characters long; the field holds %2")
                                       .arg(text.size())
                                       .arg(width));
        }
        if (width == 0 && text.size() > std::numeric_limits<qint32>::max()) {
            return FieldError(key, QStringLiteral("is too long"));
        }
        const QString problem = CodePageProblem(text);
        if (!problem.isEmpty()) return FieldError(key, QStringLiteral(": ") + problem);
        return true;
    }

    const Value& m_object;
    QString m_place;
    QStringList& m_errors;
};

// Runs read(fields, number) for each record of a JSON file holding a list of records, with
// the record's place in every message, and refuses a second record of the same name.
// read returns the record's name as the store will key it, or a null string when the record
// was refused.
template <class Read>
void ForEachRecord(const QByteArray& json, const QString& fileName, QStringList& errors,
                   Read read) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(json.constData(),
                                                          static_cast<size_t>(json.size()));
    if (document.HasParseError()) {
        errors << QStringLiteral("%1:%2: %3")
                      .arg(
                          fileName, LineAndColumn(json, document.GetErrorOffset()),
                          QString::fromUtf8(rapidjson::GetParseError_En(document.GetParseError())));
        return;
    }
    if (!document.IsArray()) {
        errors << fileName + QStringLiteral(": must hold a list of records ([...])");
        return;
    }
    QHash<QString, int> names;  // case-folded name -> record number
    int number = 0;
    for (const Value& record : document.GetArray()) {
        ++number;
        const QString place = QStringLiteral("%1: record %2").arg(fileName).arg(number);
        if (!record.IsObject()) {
            errors << place + QStringLiteral(": must be a record ({...})");
            continue;
        }
        RecordFields fields(record, place, errors);
        const QString key = read(fields);
        if (key.isNull()) continue;
        const QString folded = key.toCaseFolded();
        if (const auto it = names.constFind(folded); it != names.constEnd())
            fields.Error(QStringLiteral("the name is already used by record %1").arg(it.value()));
        else
            names.insert(folded, number);
    }
}

// The record's place with its name, once the name could be read.
void Name(RecordFields& fields, const QString& name) {
    fields.SetPlace(QStringLiteral("%1 \"%2\"").arg(fields.Place(), name));
}

template <class T>
void Keep(KeyedCollection<T>& into, std::shared_ptr<T> record, const QString& key, bool& ok) {
    if (ok) ok = into.Add(std::move(record), key);
}

}  // namespace

bool DataImport::ReadInput(const QString& path, QByteArray& bytes, QString& problem) {
    const QFileInfo info(path);
    if (!info.exists()) {
        problem = QStringLiteral("the file does not exist");
        return false;
    }
    if (!info.isFile()) {
        problem = QStringLiteral("not a regular file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("could not be opened: %1").arg(file.errorString());
        return false;
    }
    if (file.size() > MaxInputFileSize) {
        problem =
            QStringLiteral("the file is %1 bytes long, more than the %2 bytes this tool reads")
                .arg(file.size())
                .arg(MaxInputFileSize);
        return false;
    }
    bytes = file.read(MaxInputFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        problem = QStringLiteral("could not be read: %1").arg(file.errorString());
        return false;
    }
    if (bytes.size() > MaxInputFileSize) {
        problem =
            QStringLiteral("the file grew past the %1 bytes this tool reads").arg(MaxInputFileSize);
        return false;
    }
    return true;
}

void DataImport::ParseGlasses(const QByteArray& json, const QString& fileName,
                              KeyedCollection<Glass>& into, QStringList& errors) {
    into.Clear();
    const int before = errors.size();
    bool ok = true;
    ForEachRecord(json, fileName, errors, [&](RecordFields& f) {
        auto glass = std::make_shared<Glass>();
        f.OnlyKnown({"Name", "Cursor", "OpacityMap", "Shadow", "Highlight", "Zoom", "Animation",
                     "HelpTopic", "HotSpotID", "DisplayText"});
        if (!f.Text("Name", glass->Name, FixedText::Width)) return QString();
        Name(f, glass->Name);
        bool valid = f.Text("Cursor", glass->Cursor, FixedText::Width);
        valid = f.Text("OpacityMap", glass->OpacityMap, FixedText::Width) && valid;
        valid = f.Text("Shadow", glass->Shadow, FixedText::Width) && valid;
        valid = f.Text("Highlight", glass->Highlight, FixedText::Width) && valid;
        valid = f.Text("Zoom", glass->Zoom, FixedText::Width) && valid;
        valid = f.Text("Animation", glass->Animation, FixedText::Width) && valid;
        valid = f.Text("HelpTopic", glass->HelpTopic, FixedText::Width) && valid;
        valid = f.Byte("HotSpotID", glass->HotSpotID) && valid;
        valid = f.Text("DisplayText", glass->DisplayText) && valid;
        const QString key = FixedText::StoredForm(glass->Name);
        if (valid) Keep(into, std::move(glass), key, ok);
        return key;
    });
    if (errors.size() != before) into.Clear();
}

void DataImport::ParseIngredients(const QByteArray& json, const QString& fileName,
                                  KeyedCollection<Ingredient>& into, QStringList& errors) {
    into.Clear();
    const int before = errors.size();
    bool ok = true;
    ForEachRecord(json, fileName, errors, [&](RecordFields& f) {
        auto ingredient = std::make_shared<Ingredient>();
        f.OnlyKnown({"Name", "Ounces", "Action", "Color", "Opacity", "ParentItem", "Shadow",
                     "Highlight", "Cursor", "Zoom", "Animation", "HelpTopic", "HotSpotID",
                     "DisplayText"});
        QString field;
        if (!f.StoredField("Name", field)) return QString();
        ingredient->SetStoredField(0, field);
        Name(f, ingredient->Name());
        bool valid = true;
        const char* keys[] = {"ParentItem", "Shadow",    "Highlight", "Cursor",
                              "Zoom",       "Animation", "HelpTopic"};
        for (int i = 0; i < 7; ++i) {
            if (f.StoredField(keys[i], field))
                ingredient->SetStoredField(i + 1, field);
            else
                valid = false;
        }
        quint8 byte = 0;
        if (f.Flag("Ounces", byte))
            ingredient->SetOuncesByte(byte);
        else
            valid = false;
        if (f.Flag("Action", byte))
            ingredient->SetActionByte(byte);
        else
            valid = false;
        qint64 color = 0;
        if (f.Integer("Color", std::numeric_limits<qint32>::min(),
                      std::numeric_limits<qint32>::max(), color))
            ingredient->SetColor(static_cast<qint32>(color));
        else
            valid = false;
        if (f.Byte("Opacity", byte))
            ingredient->SetOpacity(byte);
        else
            valid = false;
        if (f.Byte("HotSpotID", byte))
            ingredient->SetHotSpotID(byte);
        else
            valid = false;
        QString text;
        if (f.Text("DisplayText", text))
            ingredient->SetDisplayText(text);
        else
            valid = false;
        const QString key = ingredient->Name();
        if (valid) Keep(into, std::move(ingredient), key, ok);
        return key;
    });
    if (errors.size() != before) into.Clear();
}

void DataImport::ParseRecipes(const QByteArray& json, const QString& fileName,
                              KeyedCollection<Recipe>& into, QStringList& errors) {
    into.Clear();
    const int before = errors.size();
    bool ok = true;
    ForEachRecord(json, fileName, errors, [&](RecordFields& f) {
        auto recipe = std::make_shared<Recipe>();
        f.OnlyKnown({"Name", "Category", "Glass", "Level", "Instructions", "RecipeIngredients"});
        if (!f.Text("Name", recipe->Name, FixedText::Width)) return QString();
        Name(f, recipe->Name);
        bool valid = f.Byte("Category", recipe->Category);
        valid = f.Text("Glass", recipe->Glass, FixedText::Width) && valid;
        valid = f.Byte("Level", recipe->Level) && valid;
        valid = f.Text("Instructions", recipe->Instructions) && valid;
        const Value* lines = f.List("RecipeIngredients");
        if (!lines) valid = false;
        const Value noLines(rapidjson::kArrayType);
        int number = 0;
        for (const Value& item : (lines ? *lines : noLines).GetArray()) {
            ++number;
            const QString place =
                QStringLiteral("%1: RecipeIngredients line %2").arg(f.Place()).arg(number);
            if (!item.IsObject()) {
                errors << place + QStringLiteral(": must be a record ({...})");
                valid = false;
                continue;
            }
            RecordFields lf(item, place, errors);
            lf.OnlyKnown({"Name", "Amount", "Priority"});
            auto line = std::make_shared<RecipeIngredient>();
            quint8 amount = 0;
            bool lineValid = lf.Text("Name", line->Name, FixedText::Width);
            lineValid = lf.Byte("Amount", amount) && lineValid;
            lineValid = lf.Byte("Priority", line->Priority) && lineValid;
            if (!lineValid) {
                valid = false;
                continue;
            }
            line->Amount = amount;
            line->ThisKey = NewUniqueKey();
            // Keys are random; a collision gets a new one rather than losing the line.
            while (!recipe->RecipeIngredients.Add(line, line->ThisKey))
                line->ThisKey = NewUniqueKey();
        }
        const QString key = FixedText::StoredForm(recipe->Name);
        if (valid) Keep(into, std::move(recipe), key, ok);
        return key;
    });
    if (errors.size() != before) into.Clear();
}

void DataImport::ParseHelpTopics(const QByteArray& json, const QString& fileName,
                                 KeyedCollection<HelpTopic>& into, QStringList& errors) {
    into.Clear();
    const int before = errors.size();
    bool ok = true;
    ForEachRecord(json, fileName, errors, [&](RecordFields& f) {
        auto topic = std::make_shared<HelpTopic>();
        f.OnlyKnown({"Name", "Data"});
        if (!f.Text("Name", topic->Name, FixedText::Width)) return QString();
        Name(f, topic->Name);
        const bool valid = f.Text("Data", topic->Data);
        const QString key = FixedText::StoredForm(topic->Name);
        if (valid) Keep(into, std::move(topic), key, ok);
        return key;
    });
    if (errors.size() != before) into.Clear();
}

int DataImport::Run(const QString& inDir, const QString& dataDir, const QString& recipesFile,
                    QTextStream& err) {
    if (!QFileInfo(inDir).isDir()) {
        err << "cellarix-data: " << inDir << ": not a folder\n";
        return 2;
    }
    Database db;
    db.strDataPath = QDir(dataDir).path() + QLatin1Char('/');
    db.strRecipeDatabase = recipesFile.isEmpty() ? db.DefaultRecipesFile() : recipesFile;

    struct Input {
        const char* name;
        bool optional;
        void (*parse)(const QByteArray&, const QString&, Database&, QStringList&);
        bool given = false;
    };
    Input inputs[] = {
        {"glasses.json", false,
         [](const QByteArray& j, const QString& n, Database& d, QStringList& e) {
             ParseGlasses(j, n, d.colGlasses, e);
         }},
        {"ingredients.json", false,
         [](const QByteArray& j, const QString& n, Database& d, QStringList& e) {
             ParseIngredients(j, n, d.colIngredients, e);
         }},
        {"recipes.json", false,
         [](const QByteArray& j, const QString& n, Database& d, QStringList& e) {
             ParseRecipes(j, n, d.colRecipes, e);
         }},
        {"help.json", true,
         [](const QByteArray& j, const QString& n, Database& d, QStringList& e) {
             ParseHelpTopics(j, n, d.colHelpTopics, e);
         }},
    };

    QStringList errors;
    bool unreadable = false;
    for (Input& input : inputs) {
        const QString path = QDir(inDir).filePath(QLatin1String(input.name));
        if (input.optional && !QFileInfo::exists(path)) continue;
        QByteArray json;
        QString problem;
        if (!ReadInput(path, json, problem)) {
            errors << path + QStringLiteral(": ") + problem;
            unreadable = true;
            continue;
        }
        input.given = true;
        input.parse(json, path, db, errors);
    }
    if (!errors.isEmpty()) {
        for (const QString& e : errors) err << "cellarix-data: " << e << "\n";
        err << "cellarix-data: nothing was written\n";
        return unreadable ? 2 : 1;
    }

    if (!QDir().mkpath(db.strDataPath)) {
        err << "cellarix-data: " << dataDir << ": the folder could not be created\n";
        return 2;
    }
    const bool writeHelp = inputs[3].given;
    for (int f = 0; f < (writeHelp ? 4 : 3); ++f) {
        const SaveResult result = f == 0   ? db.SaveGlasses()
                                  : f == 1 ? db.SaveIngredients()
                                  : f == 2 ? db.SaveRecipes()
                                           : db.SaveHelpTopics();
        if (!result.ok) {
            err << "cellarix-data: " << result.message << " " << result.detail << "\n";
            return 2;
        }
    }
    return 0;
}
