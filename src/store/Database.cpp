#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <memory>

#include "ByteOrder.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "HeapReserve.h"

namespace {

constexpr int kYieldEvery = 10;
// About how many bytes of memory the records of one byte of a data file take once loaded.
constexpr size_t kMemoryPerFileByte = 4;

// How the shared loader and saver reach the name of each kind of record.
template <class T>
struct RecordName {
    static QString Get(const T& record) { return record.Name; }
    static void Set(T& record, const QString& name) { record.Name = name; }
};

template <>
struct RecordName<Ingredient> {
    static QString Get(const Ingredient& record) { return record.Name(); }
    static void Set(Ingredient& record, const QString& name) { record.SetName(name); }
};

// Damage a record can carry and still be read: reported, the record kept.
template <class T>
QString ReadableDamage(const DataReader&) {
    return QString();
}

template <>
QString ReadableDamage<Ingredient>(const DataReader& reader) {
    if (reader.Remaining() < Ingredient::FixedSize) return QString();
    const qint32 length = ByteOrder::Int32At(reader.Bytes().constData() + reader.Position() + 408);
    if (length >= 0) return QString();
    return QStringLiteral("display text length %1 is negative; read as empty").arg(length);
}

// A name no item of the collection has yet, made from name and a number in brackets, that
// keeps its form through a save and a load (at most 50 characters, no surrounding spaces).
template <class T>
QString DistinctName(const QString& name, const KeyedCollection<T>& collection) {
    for (int k = 2;; ++k) {
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        const QString candidate =
            FixedText::StoredForm(name.left(FixedText::Width - suffix.size()) + suffix);
        if (!collection.Contains(candidate)) return candidate;
    }
}

template <class T>
LoadReport ParseFile(const QByteArray& bytes, KeyedCollection<T>& into,
                     const Database::YieldFunction& yield) {
    LoadReport report;
    into.Clear();
    if (bytes.isEmpty()) return report;  // a file just created: no records

    DataReader reader(bytes);
    qint32 count = 0;
    if (!reader.ReadInt32(count)) {
        report.problems << QStringLiteral(
                               "the file is %1 bytes long, too short for its record count")
                               .arg(bytes.size());
        return report;
    }
    if (count < 0) {
        report.problems << QStringLiteral("the record count %1 is negative").arg(count);
        return report;
    }
    // Room for the declared records, as far as the file can hold them.
    into.Reserve(static_cast<int>(qMin<qint64>(count, reader.Remaining() / T::FixedSize)));

    bool failed = false;
    for (qint32 i = 1; i <= count; ++i) {
        if (reader.AtEnd()) {
            report.problems
                << QStringLiteral("the file ends after %1 of its %2 records").arg(i - 1).arg(count);
            failed = true;
            break;
        }
        const qint64 start = reader.Position();
        const QString damage = ReadableDamage<T>(reader);
        if (!damage.isEmpty()) {
            report.problems
                << QStringLiteral("record %1 at offset %2: %3").arg(i).arg(start).arg(damage);
        }
        auto record = std::make_shared<T>();
        if (!record->LoadFromFile(reader)) {
            // Whatever follows a record that could not be read is read from a wrong
            // position: stop here and keep what was read.
            report.problems << QStringLiteral("record %1 at offset %2: %3")
                                   .arg(i)
                                   .arg(start)
                                   .arg(reader.Error());
            failed = true;
            break;
        }
        const QString name = RecordName<T>::Get(*record);
        if (into.Contains(name)) {
            const QString distinct = DistinctName(name, into);
            RecordName<T>::Set(*record, distinct);
            report.problems << QStringLiteral(
                                   "record %1 at offset %2: the name \"%3\" is already used by "
                                   "an earlier record; it was loaded as \"%4\"")
                                   .arg(i)
                                   .arg(start)
                                   .arg(name, distinct);
        }
        const QString key = RecordName<T>::Get(*record);
        into.Add(std::move(record), key);
        if (yield && i % kYieldEvery == 0) yield(QString(), i, count);
    }
    if (!failed && !reader.AtEnd()) {
        report.problems << QStringLiteral("%1 bytes left over after the last record, at offset %2")
                               .arg(reader.Remaining())
                               .arg(reader.Position());
    }
    report.recordsLoaded = into.Count();
    return report;
}

// Reads a whole data file; a missing one is created empty, as the game's tools expect.
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& problem) {
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) {
            problem = QStringLiteral("the file could not be created: %1").arg(file.errorString());
            return false;
        }
        bytes.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("the file could not be opened: %1").arg(file.errorString());
        return false;
    }
    // The records of a file take a few times its size in memory; make that room cheap to
    // fill before the first record is read, and read into a buffer of huge pages too.
    const qint64 size = file.size();
    HeapReserve::Prepare(static_cast<size_t>(size) * kMemoryPerFileByte);
    bytes = QByteArray(size, Qt::Uninitialized);
    HeapReserve::AdviseHuge(bytes.data(), static_cast<size_t>(size));
    const qint64 got = file.read(bytes.data(), size);
    if (got >= 0) {
        bytes.truncate(got);
        // A file that grew since its size was taken: read the rest too.
        if (got == size) bytes += file.readAll();
    }
    if (got < 0 || file.error() != QFileDevice::NoError) {
        problem = QStringLiteral("the file could not be read: %1").arg(file.errorString());
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Keeps the original bytes of a damaged file beside it. An existing backup holding the same
// bytes is reused; one holding other bytes is never replaced. Empty when nothing could be
// written.
QString KeepBackup(const QString& path, const QByteArray& bytes) {
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate =
            path + (n == 1 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n));
        QFile existing(candidate);
        if (existing.exists()) {
            if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() &&
                existing.readAll() == bytes)
                return candidate;
            continue;
        }
        return WriteWholeFile(candidate, bytes) ? candidate : QString();
    }
    return QString();
}

// The loader shared by every data file: read it whole, parse it, and when it is damaged keep
// its original beside it before anything can replace it.
template <class T, class Parse>
LoadReport LoadFile(const QString& path, KeyedCollection<T>& into, Parse parse,
                    const Database::YieldFunction& Yield, bool keepBackup,
                    QSet<QString>& unprotected, QHash<QString, FileState>& states) {
    Database::YieldFunction yield;
    if (Yield) {
        yield = [&Yield, path](const QString&, qint64 done, qint64 total) {
            Yield(path, done, total);
        };
    }
    LoadReport report;
    QByteArray bytes;
    QString problem;
    FileState state = keepBackup ? FileState::Examine(path) : FileState();
    const bool readable = ReadWholeFile(path, bytes, problem);
    if (keepBackup) {
        if (!state.IsKnown()) state = FileState::Examine(path);  // created just now
        state.SetContents(bytes);
        states.insert(path, state);
    }
    if (!readable) {
        into.Clear();
        report.fileName = path;
        report.problems << problem;
        // A file that exists but cannot be read must not be replaced by an empty one.
        if (keepBackup && Database::PathExists(path)) unprotected.insert(path);
        return report;
    }
    report = parse(bytes, into, yield);
    report.fileName = path;
    if (!keepBackup) return report;
    if (!report.HasProblems()) {
        unprotected.remove(path);
        return report;
    }
    report.backupPath = KeepBackup(path, bytes);
    if (report.backupPath.isEmpty()) {
        unprotected.insert(path);
        report.problems << QStringLiteral(
            "the original could not be kept as a backup, so the file will not be saved over");
    } else {
        unprotected.remove(path);
    }
    return report;
}

// The saver shared by every data file. The records go to a new file beside the old one,
// which replaces it only when everything was written and flushed; on any failure the old
// file stays as it was.
SaveResult SaveFile(const QString& path, const QString& message, const QSet<QString>& unprotected,
                    QHash<QString, FileState>& states, bool keepUnknown,
                    const std::function<bool(DataWriter&, QString&)>& writeRecords) {
    auto failure = [&](const QString& detail) {
        return SaveResult{false, message, QStringLiteral("%1: %2").arg(path, detail), {}};
    };
    if (unprotected.contains(path)) {
        return failure(QStringLiteral(
            "the file loaded with problems and its original could not be kept, so it was "
            "left as it was"));
    }
    // A version written by someone else since the load is kept before it is replaced.
    QString keptChangedAs;
    const bool tracked = states.contains(path);
    const bool foreign =
        tracked ? states.value(path).ChangedOnDisk(path) : keepUnknown && QFileInfo(path).isFile();
    if (foreign && QFileInfo(path).isFile()) {
        QFile current(path);
        QByteArray bytes;
        if (current.open(QIODevice::ReadOnly)) bytes = current.readAll();
        if (!current.isOpen() || current.error() != QFileDevice::NoError)
            return failure(QStringLiteral("the file was changed by another program and that "
                                          "version could not be read to keep it: %1")
                               .arg(current.errorString()));
        keptChangedAs = KeepBackup(path, bytes);
        if (keptChangedAs.isEmpty())
            return failure(
                QStringLiteral("the file was changed by another program and that "
                               "version could not be kept as a backup, so it was "
                               "left as it was"));
    }
    // QSaveFile refuses a read-only target; the old file is replaced anyway, so make it
    // writable first (and put its permissions back if the save fails).
    const QFileInfo info(path);
    const bool madeWritable = info.exists() && !info.isWritable();
    const QFileDevice::Permissions oldPermissions = info.permissions();
    if (madeWritable && !QFile::setPermissions(path, oldPermissions | QFileDevice::WriteOwner |
                                                         QFileDevice::WriteUser)) {
        return failure(QStringLiteral("the read-only file could not be made writable"));
    }
    auto fail = [&](QSaveFile& file, const QString& detail) {
        file.cancelWriting();
        if (madeWritable) QFile::setPermissions(path, oldPermissions);
        return failure(detail);
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file, file.errorString());
    DataWriter writer(&file);
    QString detail;
    if (!writeRecords(writer, detail)) {
        if (detail.isEmpty()) detail = file.errorString();
        return fail(file, detail);
    }
    // Checked on its own: commit() may report success for data still sitting in a buffer.
    if (!file.flush()) return fail(file, file.errorString());
    if (!file.commit()) {
        if (madeWritable) QFile::setPermissions(path, oldPermissions);
        return failure(file.errorString());
    }
    // From now on the file on disk is the editor's own (its bytes are not hashed again).
    if (tracked) states.insert(path, FileState::Examine(path));
    SaveResult saved;
    saved.keptChangedAs = keptChangedAs;
    return saved;
}

}  // namespace

bool Database::InitDataPath(const QString& applicationFolder) {
    QString folder = applicationFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("Data");
    bool ok = true;
    if (!PathExists(folder)) ok = QDir().mkdir(folder);
    strDataPath = folder + QLatin1Char('/');
    return ok;
}

bool Database::PathExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

LoadReport Database::ParseGlasses(const QByteArray& bytes, KeyedCollection<Glass>& into,
                                  const YieldFunction& yield) {
    return ParseFile(bytes, into, yield);
}

LoadReport Database::ParseIngredients(const QByteArray& bytes, KeyedCollection<Ingredient>& into,
                                      const YieldFunction& yield) {
    return ParseFile(bytes, into, yield);
}

LoadReport Database::ParseRecipes(const QByteArray& bytes, KeyedCollection<Recipe>& into,
                                  const YieldFunction& yield) {
    return ParseFile(bytes, into, yield);
}

LoadReport Database::ParseHelpTopics(const QByteArray& bytes, KeyedCollection<HelpTopic>& into,
                                     const YieldFunction& yield) {
    return ParseFile(bytes, into, yield);
}

LoadReport Database::LoadGlasses() {
    return LoadFile(GlassesFile(), colGlasses, &ParseGlasses, Yield, true, m_unprotected, m_states);
}

LoadReport Database::LoadIngredients() {
    return LoadFile(IngredientsFile(), colIngredients, &ParseIngredients, Yield, true,
                    m_unprotected, m_states);
}

LoadReport Database::LoadRecipes() {
    return LoadFile(strRecipeDatabase, colRecipes, &ParseRecipes, Yield, true, m_unprotected,
                    m_states);
}

LoadReport Database::LoadHelpTopics() {
    // Help.Dat is never written, so it needs no backup.
    return LoadFile(HelpFile(), colHelpTopics, &ParseHelpTopics, Yield, false, m_unprotected,
                    m_states);
}

namespace {

// Writes the count and then the records in the order given, yielding every 10 records.
template <class T, class Records>
bool WriteRecords(DataWriter& writer, QString& detail, const QString& path, qint64 count,
                  const Records& inOrder, const Database::YieldFunction& yield) {
    if (!writer.WriteInt32(static_cast<qint32>(count))) return false;
    qint64 done = 0;
    bool ok = true;
    inOrder([&](const T& record) {
        if (!ok) return;
        if (!record.SaveToFile(writer)) {
            ok = false;
            if (writer.Ok()) {
                detail = QStringLiteral("record %1 (\"%2\") could not be written")
                             .arg(done + 1)
                             .arg(RecordName<T>::Get(record));
            }
            return;
        }
        ++done;
        if (yield && done % kYieldEvery == 0) yield(path, done, count);
    });
    return ok;
}

}  // namespace

SaveResult Database::SaveGlasses(const QString& to) {
    const QString path = to.isEmpty() ? GlassesFile() : to;
    return SaveFile(path, QStringLiteral("Error saving glasses."), m_unprotected, m_states,
                    !to.isEmpty(), [&](DataWriter& writer, QString& detail) {
                        return WriteRecords<Glass>(
                            writer, detail, path, colGlasses.Count(),
                            [&](const auto& write) {
                                for (const auto& glass : colGlasses) write(*glass);
                            },
                            Yield);
                    });
}

SaveResult Database::SaveIngredients(const QString& to) {
    const QString path = to.isEmpty() ? IngredientsFile() : to;
    return SaveFile(path, QStringLiteral("Error saving ingredients."), m_unprotected, m_states,
                    !to.isEmpty(), [&](DataWriter& writer, QString& detail) {
                        return WriteRecords<Ingredient>(
                            writer, detail, path, colIngredients.Count(),
                            [&](const auto& write) {
                                // Top-level ingredients first, so that every parent comes
                                // before its children in the file.
                                for (const auto& ingredient : colIngredients) {
                                    if (ingredient->ParentItem().isEmpty()) write(*ingredient);
                                }
                                for (const auto& ingredient : colIngredients) {
                                    if (!ingredient->ParentItem().isEmpty()) write(*ingredient);
                                }
                            },
                            Yield);
                    });
}

SaveResult Database::SaveRecipes(const QString& to) {
    const QString path = to.isEmpty() ? strRecipeDatabase : to;
    return SaveFile(path, QStringLiteral("Error saving recipes."), m_unprotected, m_states,
                    !to.isEmpty(), [&](DataWriter& writer, QString& detail) {
                        return WriteRecords<Recipe>(
                            writer, detail, path, colRecipes.Count(),
                            [&](const auto& write) {
                                for (const auto& recipe : colRecipes) write(*recipe);
                            },
                            Yield);
                    });
}

void Database::ClearCollections() {
    colGlasses.Clear();
    colIngredients.Clear();
    colRecipes.Clear();
}

SaveResult Database::SaveHelpTopics() {
    const QString path = HelpFile();
    return SaveFile(path, QStringLiteral("Error saving help topics."), m_unprotected, m_states,
                    false, [&](DataWriter& writer, QString& detail) {
                        return WriteRecords<HelpTopic>(
                            writer, detail, path, colHelpTopics.Count(),
                            [&](const auto& write) {
                                for (const auto& topic : colHelpTopics) write(*topic);
                            },
                            Yield);
                    });
}

bool Database::ReadDataFile(const QString& path, QByteArray& bytes, QString& problem) {
    if (!QFileInfo::exists(path)) {
        problem = QStringLiteral("the file does not exist");
        return false;
    }
    return ReadWholeFile(path, bytes, problem);
}
