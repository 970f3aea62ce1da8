#include "DataImport.h"

// Strings and white space are scanned 16 bytes at a time where the processor can.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CodePage.h"
#include "DataFolderLock.h"
#include "DataWriter.h"
#include "Database.h"
#include "FieldTable.h"
#include "FileSwap.h"
#include "FixedText.h"
#include "FolderLocks.h"
#include "InputLimits.h"
#include "JsonWriter.h"
#include "LoadHeap.h"
#include "NewUniqueKey.h"

namespace {

// Allocations of the parser that fail throw, as every other allocation does, rather than
// hand the parser a null pointer.
struct ThrowingAllocator {
    static const bool kNeedFree = true;
    void* Malloc(size_t size) {
        if (size == 0) return nullptr;
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* Realloc(void* original, size_t, size_t size) {
        if (size == 0) {
            std::free(original);
            return nullptr;
        }
        void* p = std::realloc(original, size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void Free(void* p) { std::free(p); }
};

using Pool = rapidjson::MemoryPoolAllocator<ThrowingAllocator>;
using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, Pool, ThrowingAllocator>;

using Value = Document::ValueType;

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

// The offset of the first byte that is not valid UTF-8 (an overlong form, a surrogate, a code
// point past U+10FFFF, a broken sequence), or -1. Checked here rather than by the parser,
// whose checking goes a byte at a time through every string.
qsizetype InvalidUtf8At(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII, eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, b + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;   // no overlong forms
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
        } else {
            return i;
        }
        if (i + more >= n) return i;  // the sequence is cut off by the end
        if (b[i + 1] < low || b[i + 1] > high) return i;
        for (int k = 2; k <= more; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return i;
        }
        i += 1 + more;
    }
    return -1;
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

// Where a value sits, for messages: put into words only when something is wrong, since
// formatting it for each of a million values would cost more than the rest of the import.
struct Place {
    explicit Place(const QString& fileName) : file(fileName) {}

    const QString& file;
    int record = 0;
    QString name;  // once it could be read
    bool named = false;
    int line = 0;  // of RecipeIngredients, 1-based; 0 for the record itself

    QString Text() const {
        QString text = QStringLiteral("%1: record %2").arg(file).arg(record);
        if (named) {
            QByteArray quoted;
            JsonWriter::AppendString(quoted, name);
            text += QLatin1Char(' ') + QString::fromUtf8(quoted);
        }
        if (line > 0) text += QStringLiteral(": RecipeIngredients line %1").arg(line);
        return text;
    }
};

// The fields of one JSON record, read with every problem reported under the record's place.
class RecordFields {
public:
    static constexpr size_t kMaxFields = 16;

    // known: the record's field names. A name not among them is refused (a misspelt field
    // would otherwise be dropped), and so is a name given twice.
    RecordFields(const Value& object, std::span<const std::string_view> known, const Place& place,
                 ProblemList& errors)
        : m_known(known), m_place(place), m_errors(errors) {
        Q_ASSERT(known.size() <= kMaxFields);
        // One pass over the members: each field is then found without another search.
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            const std::string_view name(it->name.GetString(), it->name.GetStringLength());
            size_t k = 0;
            while (k < known.size() && name != known[k]) ++k;
            if (k == known.size()) {
                m_structure << QStringLiteral("unknown field \"%1\"")
                                   .arg(QString::fromUtf8(name.data(),
                                                          static_cast<qsizetype>(name.size())));
            } else if (m_values[k]) {
                m_structure
                    << QStringLiteral("field \"%1\" is given twice").arg(QLatin1String(known[k]));
            } else {
                m_values[k] = &it->value;
            }
        }
    }

    // Unknown and repeated fields are reported last, when the record's name is known.
    ~RecordFields() {
        for (const QString& what : m_structure) Error(what);
    }
    RecordFields(const RecordFields&) = delete;
    RecordFields& operator=(const RecordFields&) = delete;

    // Free-length text; width > 0: at most that many characters.
    bool Text(const char* key, QString& out, int width = 0) {
        const Value* value = Find(key);
        if (!value) return false;
        if (!value->IsString()) return FieldError(key, QStringLiteral("must be a text"));
        out =
            QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength()));
        return CheckText(key, out, width, CodePageProblem(out));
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
        if (!CheckText(key, out, FixedText::Width, CodePageProblem(out))) return false;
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

    void Error(const QString& what) {
        m_errors.Add([&] { return m_place.Text() + QStringLiteral(": ") + what; });
    }

private:
    const Value* Find(const char* key) {
        for (size_t k = 0; k < m_known.size(); ++k) {
            // The names are the same literals as a rule, so most look-ups need no comparison.
            if (m_known[k].data() != key && m_known[k] != key) continue;
            if (!m_values[k])
                Error(QStringLiteral("field \"%1\" is missing").arg(QLatin1String(key)));
            return m_values[k];
        }
        Q_ASSERT(false);  // a field of no record
        return nullptr;
    }

    bool FieldError(const char* key, const QString& what) {
        Error(QStringLiteral("field \"%1\": %2").arg(QLatin1String(key), what));
        return false;
    }

    bool CheckText(const char* key, const QString& text, int width, const QString& problem) {
        if (width > 0 && text.size() > width) {
            return FieldError(key, QStringLiteral("%1 characters, more than the field holds (%2)")
                                       .arg(text.size())
                                       .arg(width));
        }
        if (width == 0 && text.size() > std::numeric_limits<qint32>::max())
            return FieldError(key, QStringLiteral("too long for the file's length field"));
        if (!problem.isEmpty()) return FieldError(key, problem);
        return true;
    }

    std::span<const std::string_view> m_known;
    const Value* m_values[kMaxFields] = {};
    QStringList m_structure;
    const Place& m_place;
    ProblemList& m_errors;
};

bool JsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Reads a JSON file holding a list of records into a collection: read(record, place) gives
// each record with the name the store will key it under (a null record when it was refused,
// a null name when not even the name could be read). A second record of the same name is
// refused. When anything was refused the collection is left empty.
//
// The records are parsed one at a time, each into the same small pool, so that the memory
// taken beyond the collection is that of the largest record, not of the whole file.
template <class T, class Read>
void ReadRecords(const QByteArray& json, const QString& fileName, KeyedCollection<T>& into,
                 ProblemList& errors, Read read) {
    into.Clear();
    const qsizetype before = errors.Count();
    if (const qsizetype bad = InvalidUtf8At(json); bad >= 0) {
        errors << QStringLiteral("%1:%2: the file is not valid UTF-8 here")
                      .arg(fileName, LineAndColumn(json, static_cast<size_t>(bad)));
        return;
    }
    // Broken JSON is reported alone: what was read of the records before it counts for
    // nothing.
    auto broken = [&](size_t offset, rapidjson::ParseErrorCode code) {
        errors.Truncate(before);
        into.Clear();
        errors << QStringLiteral("%1:%2: %3")
                      .arg(fileName, LineAndColumn(json, offset),
                           QString::fromUtf8(rapidjson::GetParseError_En(code)));
    };
    const char* const text = json.constData();
    const auto size = static_cast<size_t>(json.size());
    size_t at = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    auto skipSpace = [&] {
        while (at < size && JsonSpace(text[at])) ++at;
    };
    skipSpace();
    if (at == size) return broken(at, rapidjson::kParseErrorDocumentEmpty);
    if (text[at] != '[') {
        // Iterative: lists nested a million deep must not run the parser out of stack.
        Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text, size);
        if (document.HasParseError())
            return broken(document.GetErrorOffset(), document.GetParseError());
        errors << fileName + QStringLiteral(": must hold a list of records ([...])");
        return;
    }
    ++at;
    skipSpace();

    alignas(std::max_align_t) char first[1 << 16];  // most records fit: no allocation for them
    Pool pool(first, sizeof first);
    Document document(&pool);
    std::vector<int> numbers;     // the record number of each item of the collection
    QHash<QString, int> refused;  // folded name -> number, of refused records (rare)
    Place place(fileName);
    const bool empty = at < size && text[at] == ']';
    if (empty) ++at;
    while (!empty) {
        // Bounded by the size, not by a terminating zero: the parser's 16-byte scans of a
        // zero-terminated string read past the end of the buffer.
        rapidjson::MemoryStream stream(text, size);
        stream.src_ = text + at;
        document.ParseStream<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(
            stream);
        if (document.HasParseError())
            return broken(document.GetErrorOffset(), document.GetParseError());
        at = stream.Tell();
        ++place.record;
        place.named = false;
        place.line = 0;
        const Value& value = document;
        if (!value.IsObject()) {
            errors.Add([&] { return place.Text() + QStringLiteral(": must be a record ({...})"); });
        } else if (auto [record, key] = read(value, place); !key.isNull()) {
            place.line = 0;
            int earlier = 0;
            if (record && into.Add(record, key)) {
                numbers.push_back(place.record);
            } else {
                if (const int found = into.PositionOf(key); found > 0)
                    earlier = numbers[static_cast<size_t>(found - 1)];
                else
                    earlier = refused.value(KeyedCollection<T>::Fold(key), 0);
                if (earlier > 0) {
                    errors.Add([&] {
                        return place.Text() + QStringLiteral(
                                                  ": the name is already used by "
                                                  "record %1")
                                                  .arg(earlier);
                    });
                } else {
                    refused.insert(KeyedCollection<T>::Fold(key), place.record);
                }
            }
        }
        document.SetNull();
        pool.Clear();
        skipSpace();
        if (at < size && text[at] == ',') {
            ++at;
            skipSpace();
            continue;
        }
        if (at < size && text[at] == ']') {
            ++at;
            break;
        }
        return broken(at, rapidjson::kParseErrorArrayMissCommaOrSquareBracket);
    }
    skipSpace();
    if (at != size) return broken(at, rapidjson::kParseErrorDocumentRootNotSingular);
    if (errors.Count() != before) into.Clear();
}

void Named(Place& place, const QString& name) {
    place.name = name;
    place.named = true;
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
    // Read to the size taken, not to the limit: asking for the limit would set aside a buffer
    // of that size for every file.
    const qint64 size = file.size();
    bytes = QByteArray(size, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), size);
    char more = 0;
    if (got != size || file.read(&more, 1) != 0 || file.error() != QFileDevice::NoError) {
        problem = got == size && file.error() == QFileDevice::NoError
                      ? QStringLiteral("the file changed while it was read")
                      : QStringLiteral("could not be read: %1").arg(file.errorString());
        return false;
    }
    return true;
}

namespace {

template <class T>
bool ReadField(RecordFields& f, const Field<T>& field, T& record, Place& place,
               ProblemList& errors);

// A recipe's ingredient lines, each checked as its table says.
bool ReadLines(RecordFields& f, const char* key, Recipe& recipe, Place& place,
               ProblemList& errors) {
    const Value* lines = f.List(key);
    if (lines && lines->Size() > static_cast<unsigned>(std::numeric_limits<qint32>::max())) {
        f.Error(QStringLiteral("field \"%1\" has more lines than a recipe holds")
                    .arg(QLatin1String(key)));
        lines = nullptr;
    }
    bool valid = lines != nullptr;
    const auto count = static_cast<qint32>(lines ? lines->Size() : 0);
    // The lines of a recipe share one allocation, as the store's loader makes them.
    const auto block = std::make_shared<RecipeIngredient[]>(static_cast<size_t>(count));
    recipe.RecipeIngredients.Reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        const Value& item = (*lines)[static_cast<rapidjson::SizeType>(i)];
        place.line = i + 1;
        if (!item.IsObject()) {
            errors.Add([&] { return place.Text() + QStringLiteral(": must be a record ({...})"); });
            valid = false;
            continue;
        }
        RecordFields lf(item, KeysOf<RecipeIngredient>(), place, errors);
        const std::shared_ptr<RecipeIngredient> line(block, &block[static_cast<size_t>(i)]);
        bool lineValid = true;
        for (const Field<RecipeIngredient>& field : FieldsOf<RecipeIngredient>())
            lineValid = ReadField(lf, field, *line, place, errors) && lineValid;
        if (!lineValid) {
            valid = false;
            continue;
        }
        line->ThisKey = NewUniqueKey();
        // Keys are random; a collision gets a new one rather than losing the line.
        while (!recipe.RecipeIngredients.Add(line, line->ThisKey)) line->ThisKey = NewUniqueKey();
    }
    place.line = 0;
    return valid;
}

template <class T>
bool ReadField(RecordFields& f, const Field<T>& field, T& record, Place& place,
               ProblemList& errors) {
    const char* key = field.key.data();
    QString text;
    qint64 number = 0;
    quint8 byte = 0;
    switch (field.type) {
        case Field<T>::Type::Text50:
            if (!f.Text(key, text, FixedText::Width)) return false;
            field.setText(record, text);
            return true;
        case Field<T>::Type::Text:
            if (!f.Text(key, text)) return false;
            field.setText(record, text);
            return true;
        case Field<T>::Type::Stored50:
            if (!f.StoredField(key, text)) return false;
            field.setText(record, text);
            return true;
        case Field<T>::Type::Byte:
            if (!f.Byte(key, byte)) return false;
            field.setNumber(record, byte);
            return true;
        case Field<T>::Type::Flag:
            if (!f.Flag(key, byte)) return false;
            field.setNumber(record, byte);
            return true;
        case Field<T>::Type::Int32:
            if (!f.Integer(key, std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max(), number))
                return false;
            field.setNumber(record, number);
            return true;
        case Field<T>::Type::Lines:
            if constexpr (std::is_same_v<T, Recipe>)
                return ReadLines(f, key, record, place, errors);
            return false;
    }
    return false;
}

// Reads a JSON file of records of one kind, each field as its table says: the name first,
// then the others, every one checked so that all of a record's problems are told at once.
template <class T>
void ReadTable(const QByteArray& json, const QString& fileName, KeyedCollection<T>& into,
               ProblemList& errors) {
    using Result = std::pair<std::shared_ptr<T>, QString>;
    ReadRecords(json, fileName, into, errors, [&](const Value& value, Place& place) {
        place.line = 0;
        auto record = std::make_shared<T>();
        const std::span<const Field<T>> fields = FieldsOf<T>();
        RecordFields f(value, KeysOf<T>(), place, errors);
        if (!ReadField(f, fields[0], *record, place, errors)) return Result(nullptr, QString());
        QString key;
        if constexpr (std::is_same_v<T, Ingredient>) {
            key = record->Name();
            Named(place, key);
        } else {
            const QString name = fields[0].text(*record);
            Named(place, name);
            key = FixedText::StoredForm(name);
        }
        bool valid = true;
        for (const Field<T>& field : fields.subspan(1))
            valid = ReadField(f, field, *record, place, errors) && valid;
        return Result(valid ? std::move(record) : nullptr, key);
    });
}

}  // namespace

void DataImport::ParseGlasses(const QByteArray& json, const QString& fileName,
                              KeyedCollection<Glass>& into, ProblemList& errors) {
    ReadTable(json, fileName, into, errors);
}

void DataImport::ParseIngredients(const QByteArray& json, const QString& fileName,
                                  KeyedCollection<Ingredient>& into, ProblemList& errors) {
    ReadTable(json, fileName, into, errors);
}

void DataImport::ParseRecipes(const QByteArray& json, const QString& fileName,
                              KeyedCollection<Recipe>& into, ProblemList& errors) {
    ReadTable(json, fileName, into, errors);
}

void DataImport::ParseHelpTopics(const QByteArray& json, const QString& fileName,
                                 KeyedCollection<HelpTopic>& into, ProblemList& errors) {
    ReadTable(json, fileName, into, errors);
}

namespace {

// The bytes of a data file holding these records in this order, as the store's savers write
// them.
template <class T>
bool FileBytes(const std::vector<const T*>& records, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter writer(&buffer, nullptr, qsizetype(1) << 16);
    if (!writer.WriteInt32(static_cast<qint32>(records.size()))) return false;
    for (const T* record : records) {
        if (!record->SaveToFile(writer)) return false;
    }
    return writer.Flush();
}

template <class T>
std::vector<const T*> InOrder(const KeyedCollection<T>& collection) {
    std::vector<const T*> records;
    records.reserve(static_cast<size_t>(collection.Count()));
    for (const auto& record : collection) records.push_back(record.get());
    return records;
}

// Whether the data file at path reads without a problem as a file of its kind. One that cannot
// be read at all does not.
template <class T>
bool LoadsCleanly(const QString& path, LoadReport (*parse)(const QByteArray&, KeyedCollection<T>&,
                                                           const Database::YieldFunction&)) {
    QByteArray bytes;
    QString problem;
    if (!Database::ReadDataFile(path, bytes, problem)) return false;
    KeyedCollection<T> records;
    return !parse(bytes, records, {}).HasProblems();
}

}  // namespace

int DataImport::Run(const QString& inDir, const QString& dataDir, const QString& recipesFile,
                    QTextStream& err, const FileSwap::Fault& fault) {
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
        void (*parse)(const QByteArray&, const QString&, Database&, ProblemList&);
        bool given = false;
    };
    Input inputs[] = {
        {"glasses.json", false,
         [](const QByteArray& j, const QString& n, Database& d, ProblemList& e) {
             ParseGlasses(j, n, d.colGlasses, e);
         }},
        {"ingredients.json", false,
         [](const QByteArray& j, const QString& n, Database& d, ProblemList& e) {
             ParseIngredients(j, n, d.colIngredients, e);
         }},
        {"recipes.json", false,
         [](const QByteArray& j, const QString& n, Database& d, ProblemList& e) {
             ParseRecipes(j, n, d.colRecipes, e);
         }},
        {"help.json", true,
         [](const QByteArray& j, const QString& n, Database& d, ProblemList& e) {
             ParseHelpTopics(j, n, d.colHelpTopics, e);
         }},
    };

    ProblemList errors;
    bool unreadable = false;
    for (Input& input : inputs) {
        const QString path = QDir(inDir).filePath(QLatin1String(input.name));
        if (input.optional && !QFileInfo::exists(path)) continue;
        const qsizetype before = errors.Count();
        try {
            QByteArray json;
            QString problem;
            if (!ReadInput(path, json, problem)) {
                errors << path + QStringLiteral(": ") + problem;
                unreadable = true;
                continue;
            }
            input.given = true;
            const LoadHeap heap(LoadHeap::ForFile(json.size()));
            input.parse(json, path, db, errors);
        } catch (const std::bad_alloc&) {
            errors.Truncate(before);
            errors << path + QStringLiteral(": there was not enough memory to read it");
            unreadable = true;
        }
    }
    if (!errors.IsEmpty()) {
        for (const QString& e : errors.Listed()) err << "cellarix-data: " << e << "\n";
        if (errors.Unlisted() > 0)
            err << "cellarix-data: " << errors.Unlisted() << " more problems, not listed\n";
        err << "cellarix-data: nothing was written\n";
        return unreadable ? 2 : 1;
    }

    // Every file to be replaced is checked before any is written: a refusal half way would
    // leave new glasses beside old recipes.
    struct Target {
        QString path;   // as named
        QString final;  // where its bytes go, links followed
        std::function<bool(const QString&)> cleanNow;
        std::function<bool(QByteArray&)> bytes;
    };
    std::vector<Target> targets = {
        {db.GlassesFile(),
         {},
         [](const QString& p) { return LoadsCleanly(p, &Database::ParseGlasses); },
         [&](QByteArray& b) { return FileBytes(InOrder(db.colGlasses), b); }},
        {db.IngredientsFile(),
         {},
         [](const QString& p) { return LoadsCleanly(p, &Database::ParseIngredients); },
         [&](QByteArray& b) {
             // Top-level ingredients first, so that every parent comes before its children.
             std::vector<const Ingredient*> records;
             records.reserve(static_cast<size_t>(db.colIngredients.Count()));
             for (const auto& i : db.colIngredients) {
                 if (i->ParentItem().isEmpty()) records.push_back(i.get());
             }
             for (const auto& i : db.colIngredients) {
                 if (!i->ParentItem().isEmpty()) records.push_back(i.get());
             }
             return FileBytes(records, b);
         }},
        {db.strRecipeDatabase,
         {},
         [](const QString& p) { return LoadsCleanly(p, &Database::ParseRecipes); },
         [&](QByteArray& b) { return FileBytes(InOrder(db.colRecipes), b); }},
    };
    if (inputs[3].given) {
        targets.push_back(
            {db.HelpFile(),
             {},
             [](const QString& p) { return LoadsCleanly(p, &Database::ParseHelpTopics); },
             [&](QByteArray& b) { return FileBytes(InOrder(db.colHelpTopics), b); }});
    }
    auto refuse = [&](const QString& path, const QString& why) {
        err << "cellarix-data: " << path << ": " << why << "\n"
            << "cellarix-data: nothing was written\n";
        return 2;
    };
    // Recipes written over another data file would destroy it, be it written here or not.
    // So would recipes written over a backup or the lock file.
    if (const Database::OwnFile own = db.OwnFileAt(targets[2].path);
        own.kind != Database::OwnFile::Kind::None) {
        const QString what = own.kind == Database::OwnFile::Kind::Backup     ? "the backup %1"
                             : own.kind == Database::OwnFile::Kind::LockFile ? "the lock file %1"
                                                                             : "%1";
        return refuse(targets[2].path,
                      QStringLiteral("cannot be the recipe database: it is ") + what.arg(own.path));
    }

    const QString dataFolder = QDir::cleanPath(QFileInfo(db.strDataPath).absoluteFilePath());
    for (size_t t = 0; t < targets.size(); ++t) {
        Target& target = targets[t];
        target.final = FileSwap::FinalPath(target.path);
        if (target.final.isEmpty())
            return refuse(target.path, QStringLiteral("cannot be written (a symbolic link that "
                                                      "leads round in a loop)"));
        const QFileInfo final(target.final);
        // The data folder is made when missing; any other folder must be there.
        const bool folderThere = final.absolutePath() == dataFolder || final.absoluteDir().exists();
        if (!folderThere || final.isDir())
            return refuse(target.path,
                          QStringLiteral("cannot be written (no such folder, or a folder itself)"));
        if (final.exists() && !final.isFile())
            return refuse(target.path, QStringLiteral("cannot be written (not a regular file)"));
        for (size_t earlier = 0; earlier < t; ++earlier) {
            if (targets[earlier].final == target.final)
                return refuse(target.path,
                              QStringLiteral("is the same file as %1").arg(targets[earlier].path));
        }
    }
    if (!QDir().mkpath(db.strDataPath)) {
        err << "cellarix-data: " << dataDir << ": the folder could not be created\n";
        return 2;
    }
    // An editor with these files open would save over the import when it quits, and a second
    // import would mix its files with this one's: the folders are claimed as the editor
    // claims them, and held until the last file is in place.
    std::vector<std::unique_ptr<DataFolderLock>> locks;
    QStringList folders = {db.strDataPath};
    for (const Target& target : targets) folders << QFileInfo(target.final).absolutePath();
    QSet<QString> claimed;
    for (const QString& folder : folders) {
        if (claimed.contains(FolderLocks::Key(folder))) continue;
        claimed.insert(FolderLocks::Key(folder));
        locks.push_back(std::make_unique<DataFolderLock>(folder));
        const DataFolderLock::Result result = locks.back()->TryLock();
        if (result == DataFolderLock::Result::Locked) continue;
        err << "cellarix-data: " << QDir::toNativeSeparators(QDir::cleanPath(folder)) << ": "
            << (result == DataFolderLock::Result::InUse
                    ? QStringLiteral("the folder is in use by %1").arg(locks.back()->Holder())
                : result == DataFolderLock::Result::Unknown
                    ? QStringLiteral("the folder may be in use: %1; if nothing uses the "
                                     "folder, remove that file")
                          .arg(locks.back()->Error())
                    : QStringLiteral("the folder could not be locked: %1")
                          .arg(locks.back()->Error()))
            << "\n"
            << "cellarix-data: nothing was written\n";
        return 2;
    }

    // Each new file is written beside its target; only when all are there do they replace
    // the targets. A file replaced that was not sound as its kind is kept, as the editor
    // keeps a damaged file it loads.
    FileSwap swap(fault);
    for (const Target& target : targets) {
        const bool keep = QFileInfo::exists(target.final) && !target.cleanNow(target.final);
        QByteArray bytes;
        QString problem;
        const bool staged =
            target.bytes(bytes)
                ? swap.Stage(target.final, bytes, keep, problem, target.path)
                : (problem = target.path + QStringLiteral(": a record did not fit the file"),
                   false);
        if (!staged) {
            err << "cellarix-data: " << problem << "\n"
                << "cellarix-data: nothing was written\n";
            return 2;
        }
    }
    QString problem;
    if (!swap.Commit(problem)) {
        for (const QString& line : problem.split(QLatin1Char('\n')))
            err << "cellarix-data: " << line << "\n";
        if (swap.Restored()) err << "cellarix-data: nothing was written\n";
        return 2;
    }
    for (const auto& [target, backup] : swap.Kept()) {
        err << "cellarix-data: " << QDir::toNativeSeparators(target)
            << ": the file replaced did not read cleanly as its kind; it is kept as "
            << QDir::toNativeSeparators(backup) << "\n";
    }
    return 0;
}
