#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "ByteOrder.h"
#include "DataFolderLock.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "HashingDevice.h"
#include "IngredientTreeOrder.h"
#include "LoadHeap.h"
#include "RecordLayout.h"
#include "RegularFile.h"
#include "Saveability.h"
#include "WriteFully.h"

namespace {

constexpr int kYieldEvery = 10;
// About two million recipes: anything larger is not a data file of this game, and reading it
// whole would take more memory than the machine may have.
constexpr qint64 kMaxFileSize = qint64(1) << 30;
// How many bytes a saver hands to the file at a time: a record's many small fields are
// gathered first.
constexpr qsizetype kWriteBuffer = qsizetype(1) << 16;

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
void ReadableDamage(DataReader&, qint32, LoadProblems&) {}

template <>
void ReadableDamage<Ingredient>(DataReader& reader, qint32 number, LoadProblems& problems) {
    const qint64 start = reader.Position();
    const char* record = reader.Peek(Ingredient::FixedSize);
    if (!record) return;
    const qint32 length = ByteOrder::Int32At(record + IngredientLayout::DisplayTextLength);
    if (length >= 0) return;
    problems.Add({start,
                  number,
                  length,
                  LoadProblem::Kind::NegativeDisplayTextLength,
                  FixedText::Decode(record + IngredientLayout::Name),
                  {}});
}

// Every record begins with its name. The bytes where it would be, as far as the file has them,
// filled up with spaces: a record that cannot be read is named by them.
void CopyNameField(DataReader& reader, char (&field)[FixedText::Width]) {
    const auto have = static_cast<qsizetype>(qMin<qint64>(FixedText::Width, reader.Remaining()));
    const char* bytes = reader.Peek(have);
    if (!bytes) return;
    std::copy(bytes, bytes + have, field);
    std::fill(field + have, field + FixedText::Width, ' ');
}

// Gives the later records that repeat an earlier record's name names used nowhere in the file:
// the name with a number in brackets, kept through a save and a load (at most 50 characters,
// no surrounding spaces). Names are made up only once the whole file is read, so that a name
// a later record holds is never taken from it; a counter per stem keeps this linear however
// many records share one name.
class DuplicateNames {
public:
    // names: every distinct name of the file (the collection of the first records of each).
    // The first candidate that take(candidate) accepts: take adds the record under it, and
    // fails when the name is taken.
    template <class Take>
    QString MakeDistinct(const QString& name, Take take) {
        if (name != m_name) {
            m_name = name;
            m_stems.fill(Stem());
        }
        int suffixSize = 0;
        for (int k = 2;; ++k) {
            char suffix[16] = " (";
            char* end = std::to_chars(suffix + 2, suffix + sizeof suffix - 1, k).ptr;
            *end++ = ')';
            const int digits = static_cast<int>(end - suffix);
            Stem& stem = m_stems[static_cast<size_t>(digits)];
            if (digits != suffixSize) {
                // A longer number cuts the name shorter: another stem, with its own count.
                suffixSize = digits;
                if (stem.text.isNull()) {
                    stem.text = name.left(FixedText::Width - digits);
                    stem.key = stem.text.toCaseFolded();
                    stem.next = m_next.value(stem.key, 2);
                }
                if (k < stem.next) {
                    k = stem.next - 1;  // numbers below next were given or taken already
                    continue;
                }
            }
            QString candidate(stem.text.size() + digits, Qt::Uninitialized);
            QChar* out = std::copy(stem.text.cbegin(), stem.text.cend(), candidate.data());
            for (int i = 0; i < digits; ++i) out[i] = QLatin1Char(suffix[i]);
            candidate = FixedText::TrimSpaces(candidate);
            // Given or taken, this number is not tried again while the name repeats.
            stem.next = k + 1;
            if (!take(candidate)) continue;
            m_next.insert(stem.key, stem.next);
            return candidate;
        }
    }

private:
    QHash<QString, int> m_next;  // per case-folded stem: the first number not yet tried
    // The stems of the last name by the length of their suffix, kept for the next name: a
    // damaged file repeats one name many times.
    struct Stem {
        QString text;
        QString key;   // case-folded
        int next = 0;  // m_next's count for key, kept here while the name repeats
    };
    QString m_name;
    std::array<Stem, 16> m_stems;
};

template <class T>
LoadReport ParseFile(DataReader& reader, KeyedCollection<T>& into,
                     const Database::YieldFunction& yield) {
    LoadReport report;
    into.Clear();
    if (reader.Size() == 0) return report;  // a file just created: no records

    qint32 count = 0;
    if (!reader.ReadInt32(count)) {
        report.problems.Add({0,
                             0,
                             static_cast<qint32>(reader.Size()),
                             LoadProblem::Kind::TooShortForCount,
                             {},
                             {}});
        return report;
    }
    if (count < 0) {
        report.problems.Add({0, 0, count, LoadProblem::Kind::NegativeCount, {}, {}});
        return report;
    }
    // Room for the declared records, as far as the file can hold them.
    const auto expected =
        static_cast<qint32>(qMin<qint64>(count, reader.Remaining() / T::FixedSize));
    into.Reserve(expected);

    // Once a record repeats an earlier record's name, every record is kept in file order
    // too, since the collection is built again with the new names in place; each repeat's
    // place in that order beside it.
    std::vector<std::shared_ptr<T>> order;
    std::vector<size_t> repeats;

    bool failed = false;
    for (qint32 i = 1; i <= count; ++i) {
        if (reader.AtEnd()) {
            report.problems.Add({0, i - 1, count, LoadProblem::Kind::EndsEarly, {}, {}});
            failed = true;
            break;
        }
        const qint64 start = reader.Position();
        ReadableDamage<T>(reader, i, report.problems);
        char nameField[FixedText::Width];
        CopyNameField(reader, nameField);
        auto record = std::make_shared<T>();
        if (!record->LoadFromFile(reader)) {
            // The record is left out and the next one read from wherever this one's read
            // stopped: no record boundary is guessed. Every read is bounds-checked, so
            // records read from a wrong position fail cleanly or load as what they hold.
            const QString why =
                reader.Error().isEmpty()
                    ? QStringLiteral("the record at offset %1 cannot be read").arg(start)
                    : reader.Error();
            report.problems.Add(
                {start, i, 0, LoadProblem::Kind::Dropped, FixedText::Decode(nameField), why});
            if (reader.Position() == start) {
                // Nothing was read: every later record would fail the same way at the same
                // place, as many times as the count says.
                if (i < count) {
                    report.problems.Add(
                        {start, i + 1, count, LoadProblem::Kind::DroppedForSameReason, {}, {}});
                }
                failed = true;
                break;
            }
            if (yield && i % kYieldEvery == 0) yield(QString(), i, count);
            continue;
        }
        const QString name = RecordName<T>::Get(*record);
        if (!into.Add(record, name)) {
            if (report.problems.DuplicateCount() == 0) {
                // Room for the rest of the file at once: a damaged file may repeat one name
                // in every record.
                const size_t rest = static_cast<size_t>(qMax(expected - i + 1, 1));
                order.reserve(static_cast<size_t>(into.Count()) + rest);
                order.assign(into.begin(), into.end());
                repeats.reserve(rest);
                report.problems.ReserveDuplicates(static_cast<qsizetype>(rest));
            }
            report.problems.AddDuplicate(i, start, name);
            repeats.push_back(order.size());
        }
        if (report.problems.DuplicateCount() != 0) order.push_back(std::move(record));
        if (yield && i % kYieldEvery == 0) yield(QString(), i, count);
    }
    if (!failed && !reader.AtEnd()) {
        report.problems.Add({reader.Position(),
                             0,
                             static_cast<qint32>(reader.Remaining()),
                             LoadProblem::Kind::LeftOver,
                             {},
                             {}});
    }
    if (report.problems.DuplicateCount() != 0) {
        // into holds every name of the file now: build the collection again in file order,
        // giving the duplicates names that neither the file nor an earlier duplicate has.
        KeyedCollection<T> rebuilt;
        rebuilt.Reserve(static_cast<int>(order.size()));
        // Made names end in ")": only names of the file that do as well can be in their way.
        QSet<QString> inTheWay;
        for (auto it = into.begin(); it != into.end(); ++it) {
            if (it.key().endsWith(QLatin1Char(')'))) inTheWay.insert(it.key().toCaseFolded());
        }
        DuplicateNames made;
        qsizetype duplicate = 0;
        for (size_t index = 0; index < order.size(); ++index) {
            auto& record = order[index];
            if (static_cast<size_t>(duplicate) == repeats.size() ||
                repeats[static_cast<size_t>(duplicate)] != index) {
                const QString key = RecordName<T>::Get(*record);
                rebuilt.Add(std::move(record), key);
                continue;
            }
            const QString name = RecordName<T>::Get(*record);
            const QString distinct = made.MakeDistinct(name, [&](const QString& candidate) {
                return (inTheWay.isEmpty() || !inTheWay.contains(candidate.toCaseFolded())) &&
                       rebuilt.Add(record, candidate);
            });
            RecordName<T>::Set(*record, distinct);
            report.problems.SetLoadedAs(duplicate++, distinct);
        }
        into = std::move(rebuilt);
    }
    report.recordsLoaded = into.Count();
    return report;
}

// Checks of a whole file's records beyond each record's own: none but for ingredients.
template <class T>
void CheckRecords(const KeyedCollection<T>&, LoadReport&) {}

template <>
void CheckRecords<Ingredient>(const KeyedCollection<Ingredient>& into, LoadReport& report) {
    // A child listed before its parent, told as the checker tells it; the tree still shows it
    // under its parent, and the save writes the parent first. One that a save cannot put
    // after its parent (a loop of parents) is not told at every start: the tree shows it under
    // the root, as one whose parent is missing.
    const std::vector<IngredientTreeOrder::Place> order = IngredientTreeOrder::Build(into);
    QSet<const Ingredient*> atTheRoot;
    for (const IngredientTreeOrder::Place& place : order) {
        if (place.shownUnder < 0 && !place.record->ParentItem().isEmpty())
            atTheRoot.insert(place.record);
    }
    // The records are named by their numbers in the file, which records left out skip.
    const std::vector<qint32> numbers = report.problems.NumbersOfLoaded(into.Count());
    // Names match as the collection's keys do, without regard to letter case.
    using Name = KeyedCollection<Ingredient>::FoldedKey;
    QHash<Name, qint32> numberOf;
    numberOf.reserve(into.Count());
    size_t position = 0;
    for (const auto& ingredient : into)
        numberOf.insert(Name(ingredient->Name()), numbers[position++]);
    position = 0;
    for (const auto& ingredient : into) {
        const qint32 number = numbers[position++];
        const QString parent = ingredient->ParentItem();
        if (parent.isEmpty() || atTheRoot.contains(ingredient.get())) continue;
        const qint32 at = numberOf.value(Name(parent), 0);
        if (at <= number) continue;
        report.problems.Add(
            {0, number, at, LoadProblem::Kind::ParentAfter, ingredient->Name(), parent});
    }
    for (const IngredientTreeOrder::Place& place : order) {
        if (!place.tooDeep) continue;
        const QString name = place.record->Name();
        report.problems.Add(
            {0, numberOf.value(Name(name)), 0, LoadProblem::Kind::TooDeep, name, {}});
    }
}

template <class T>
LoadReport ParseRecords(DataReader& reader, KeyedCollection<T>& into,
                        const Database::YieldFunction& yield) {
    LoadReport report = ParseFile(reader, into, yield);
    CheckRecords(into, report);
    return report;
}

template <class T>
LoadReport ParseBytes(const QByteArray& bytes, KeyedCollection<T>& into,
                      const Database::YieldFunction& yield) {
    // The records of a large file get the same room as a load from the file itself.
    const LoadHeap heap(LoadHeap::ForFile(bytes.size()));
    DataReader reader(bytes);
    return ParseRecords(reader, into, yield);
}

// Opens a data file for reading; a missing one is created empty, as the game's tools expect.
bool OpenDataFile(const QString& path, QFile& file, qint64& size, QString& problem) {
    if (RegularFile::KindOf(path) == RegularFile::Kind::Missing) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            problem =
                QStringLiteral("the file could not be created: %1").arg(created.errorString());
            return false;
        }
    }
    return RegularFile::Open(path, kMaxFileSize, file, size, problem);
}

// Writes bytes to a new file at path, as private as the file at original and, where the
// process may, with its owner: a backup must not let anyone read what its original kept from
// them.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, const QString& original) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    RegularFile::TakeOwner(original, file.handle());
    if (!RegularFile::TakeMode(original, file.handle()) || !WriteFully(file, bytes) ||
        !FlushFully(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The backups of a file are named with ".bak" after its name, then ".bak2" to ".bak1000".
constexpr int kMaxBackups = 1000;

QString BackupSuffix(int n) {
    return n == 1 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n);
}

bool IsBackupName(const QString& name, const QString& of) {
    if (!name.startsWith(of + BackupSuffix(1))) return false;
    const QString suffix = name.mid(of.size());
    if (suffix == BackupSuffix(1)) return true;
    bool ok = false;
    const int n = suffix.mid(BackupSuffix(1).size()).toInt(&ok);
    return ok && n >= 2 && n <= kMaxBackups && suffix == BackupSuffix(n);
}

// Keeps the original bytes of a damaged file beside it. An existing backup holding the same
// bytes is reused; one holding other bytes is never replaced. Empty when nothing could be
// written.
QString KeepBackup(const QString& path, const QByteArray& bytes) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        const QString candidate = path + BackupSuffix(n);
        const RegularFile::Kind kind = RegularFile::KindOf(candidate);
        if (kind != RegularFile::Kind::Missing) {
            // Only a regular file is read back, and only as far as it could hold these bytes.
            QByteArray existing;
            QString ignored;
            if (kind == RegularFile::Kind::Regular &&
                RegularFile::Read(candidate, bytes.size(), existing, ignored) && existing == bytes)
                return candidate;
            continue;
        }
        return WriteWholeFile(candidate, bytes, path) ? candidate : QString();
    }
    return QString();
}

// Keeps the file now at path as a backup before it is replaced, with the loader's limits:
// only a regular file, and no larger than a data file can be. Empty, with why in problem
// (worded to follow "the file was changed by another program and"), when it could not be.
QString KeepCurrentVersion(const QString& path, QString& problem) {
    if (RegularFile::KindOf(path) != RegularFile::Kind::Regular) {
        problem = QStringLiteral("is now %1, not a data file, so it was left as it was")
                      .arg(RegularFile::Describe(path));
        return QString();
    }
    const qint64 size = QFileInfo(path).size();
    if (size > kMaxFileSize) {
        problem = QStringLiteral(
                      "is now %1 bytes long, too large to keep as a backup, so it was left as it "
                      "was")
                      .arg(size);
        return QString();
    }
    QByteArray bytes;
    QString why;
    if (!RegularFile::Read(path, kMaxFileSize, bytes, why)) {
        problem = QStringLiteral("that version could not be read to keep it: %1").arg(why);
        return QString();
    }
    const QString kept = KeepBackup(path, bytes);
    if (kept.isEmpty()) {
        problem =
            QStringLiteral("that version could not be kept as a backup, so it was left as it was");
    }
    return kept;
}

// The loader shared by every data file: read it a piece at a time, and when it is damaged keep
// its original beside it before anything can replace it.
template <class T>
LoadReport LoadFile(const QString& path, KeyedCollection<T>& into,
                    const Database::YieldFunction& Yield, bool keepBackup,
                    QHash<QString, QString>& unprotected, QSet<QString>& backupsOwed,
                    QHash<QString, FileState>& states) {
    Database::YieldFunction yield;
    if (Yield) {
        yield = [&Yield, path](const QString&, qint64 done, qint64 total) {
            Yield(path, done, total);
        };
    }
    LoadReport report;
    // What the file was before it is read, so that a change made while it is read shows up
    // later; its bytes are hashed as they are read.
    FileState state = keepBackup ? FileState::Examine(path) : FileState();
    // A file that exists but cannot be read must not be replaced by an empty one.
    auto unreadable = [&](const QString& problem) {
        into.Clear();
        report = LoadReport();
        report.fileName = path;
        report.problems.Add({0, 0, 0, LoadProblem::Kind::Unreadable, {}, problem});
        backupsOwed.remove(path);  // nothing of it was read, so nothing may replace it
        if (keepBackup && RegularFile::KindOf(path) != RegularFile::Kind::Missing)
            unprotected.insert(path, QStringLiteral("the file could not be read when it was "
                                                    "loaded, so it was left as it was"));
        return report;
    };
    QFile file;
    qint64 size = 0;
    QString problem;
    if (!OpenDataFile(path, file, size, problem)) {
        if (keepBackup && state.IsKnown()) states.insert(path, state);  // its hash unknown
        return unreadable(problem);
    }
    if (keepBackup && !state.IsKnown()) state = FileState::Examine(path);  // created just now
    HashingDevice device(&file, size);
    try {
        const LoadHeap heap(LoadHeap::ForFile(size));
        DataReader reader(&device, size);
        report = ParseRecords(reader, into, yield);
    } catch (const std::bad_alloc&) {
        // Whatever was read is incomplete in unknown ways: keep nothing of it.
        return unreadable(QStringLiteral("there was not enough memory to load the file's records"));
    }
    if (keepBackup) {
        // Without the hash of exactly the bytes the state describes, any doubt counts as a
        // change.
        const std::optional<quint64> hash = device.Finish();
        if (hash && state.Size() == size) state.SetHash(*hash);
        states.insert(path, state);
    }
    file.close();
    report.fileName = path;
    if (!keepBackup) return report;
    backupsOwed.remove(path);
    if (!report.HasProblems()) {
        unprotected.remove(path);
        return report;
    }
    // The original as it was seen: at most the bytes it had when it was opened.
    QByteArray bytes;
    if (RegularFile::Read(path, size, bytes, problem)) report.backupPath = KeepBackup(path, bytes);
    if (report.backupPath.isEmpty()) {
        unprotected.insert(path, QStringLiteral("the file loaded with problems and its original "
                                                "could not be kept, so it was left as it was"));
        report.problems.Add({0, 0, 0, LoadProblem::Kind::BackupNotKept, {}, {}});
        // Each save tries again, and saves once it is kept.
        backupsOwed.insert(path);
    } else {
        unprotected.remove(path);
    }
    return report;
}

// Why the system refused to let path be replaced: what the start-up names when it sees it
// (the folder cannot be written, ...), else what the refusing call said.
QString Refused(const QString& path, const QString& said) {
    const QString problem = Saveability::Problem(path);
    return problem.isEmpty() ? said : problem;
}

// The saver shared by every data file. The records go to a new file beside the old one,
// which replaces it only when everything was written and flushed; on any failure the old
// file stays as it was.
template <class T>
bool WriteRecords(DataWriter& writer, QString& detail, const QString& path,
                  const std::vector<const T*>& records, const Database::YieldFunction& yield);

template <class T>
SaveResult SaveFile(const QString& path, const QString& message,
                    QHash<QString, QString>& unprotected, QSet<QString>& backupsOwed,
                    QHash<QString, FileState>& states, bool keepUnknown,
                    const std::vector<const T*>& records, const Database::YieldFunction& yield) {
    auto failure = [&](const QString& detail, bool canRetry = true) {
        return SaveResult{false, message, QStringLiteral("%1: %2").arg(path, detail), {}, canRetry};
    };
    // A damaged file whose original could not be kept at the load is kept now if it can be.
    const bool backupOwed = backupsOwed.contains(path);
    const QString refused = unprotected.value(path);
    if (!refused.isEmpty() && !backupOwed) return failure(refused, false);
    // A version written by someone else since the load is kept before it is replaced.
    QString keptChangedAs;
    const bool tracked = states.contains(path);
    const RegularFile::Kind kind = RegularFile::KindOf(path);
    const bool foreign = tracked ? states.value(path).ChangedOnDisk(path)
                                 : keepUnknown && kind != RegularFile::Kind::Missing;
    if ((foreign || backupOwed) && kind != RegularFile::Kind::Missing) {
        QString problem;
        const QString kept = KeepCurrentVersion(path, problem);
        if (kept.isEmpty()) {
            return failure(
                foreign ? QStringLiteral("the file was changed by another program and ") + problem
                        : refused);
        }
        if (foreign) keptChangedAs = kept;
    }
    if (backupOwed) {
        backupsOwed.remove(path);
        unprotected.remove(path);
    }
    // QSaveFile refuses a read-only target; the old file is replaced anyway, so make it
    // writable first (and put its permissions back if the save fails).
    const QFileInfo info(path);
    const bool madeWritable = info.exists() && !info.isWritable();
    const QFileDevice::Permissions oldPermissions = info.permissions();
    if (madeWritable && !QFile::setPermissions(path, oldPermissions | QFileDevice::WriteOwner |
                                                         QFileDevice::WriteUser)) {
        return failure(Refused(path, QStringLiteral("the read-only file could not be made "
                                                    "writable")));
    }
    auto fail = [&](QSaveFile& file, const QString& detail) {
        file.cancelWriting();
        if (madeWritable) QFile::setPermissions(path, oldPermissions);
        return failure(detail);
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file, Refused(path, file.errorString()));
    // The bytes written are hashed on the way, so that the next save can tell this file,
    // which is the editor's own, from a version another program writes meanwhile.
    FileState::Hasher hasher;
    DataWriter writer(&file, &hasher, kWriteBuffer);
    QString detail;
    if (!WriteRecords(writer, detail, path, records, yield) || !writer.Flush()) {
        if (detail.isEmpty()) detail = file.errorString();
        return fail(file, detail);
    }
    // Checked on its own: commit() may report success for data still sitting in a buffer.
    if (!FlushFully(file)) return fail(file, file.errorString());
    // The new file takes the old one's place, owner and all where the process may give it.
    RegularFile::TakeOwner(path, file.handle());
    const FileState written = FileState::ExamineOpen(file.handle());
    if (!file.commit()) {
        if (madeWritable) QFile::setPermissions(path, oldPermissions);
        return failure(file.errorString());
    }
    // From now on the file on disk is the editor's own. Its hash holds only when the file now
    // at path is the one just written; otherwise any doubt counts as a change.
    if (tracked) {
        FileState now = FileState::Examine(path);
        if (now.SameInode(written) && now.Size() == hasher.Count()) now.SetHash(hasher.Result());
        states.insert(path, now);
    }
    SaveResult saved;
    saved.keptChangedAs = keptChangedAs;
    return saved;
}

}  // namespace

bool Database::InitDataPath(const QString& applicationFolder) {
    QString folder = applicationFolder;
    // Qt names folders with "/" everywhere; a backslash is an ordinary character of a name.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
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
    return ParseBytes(bytes, into, yield);
}

LoadReport Database::ParseIngredients(const QByteArray& bytes, KeyedCollection<Ingredient>& into,
                                      const YieldFunction& yield) {
    return ParseBytes(bytes, into, yield);
}

LoadReport Database::ParseRecipes(const QByteArray& bytes, KeyedCollection<Recipe>& into,
                                  const YieldFunction& yield) {
    return ParseBytes(bytes, into, yield);
}

LoadReport Database::ParseHelpTopics(const QByteArray& bytes, KeyedCollection<HelpTopic>& into,
                                     const YieldFunction& yield) {
    return ParseBytes(bytes, into, yield);
}

LoadReport Database::LoadGlasses() {
    return LoadFile(GlassesFile(), colGlasses, Yield, true, m_unprotected, m_backupsOwed, m_states);
}

LoadReport Database::LoadIngredients() {
    return LoadFile(IngredientsFile(), colIngredients, Yield, true, m_unprotected, m_backupsOwed,
                    m_states);
}

LoadReport Database::LoadRecipes() {
    return LoadFile(strRecipeDatabase, colRecipes, Yield, true, m_unprotected, m_backupsOwed,
                    m_states);
}

LoadReport Database::LoadHelpTopics() {
    // Help.Dat is never written, so it needs no backup.
    return LoadFile(HelpFile(), colHelpTopics, Yield, false, m_unprotected, m_backupsOwed,
                    m_states);
}

namespace {

// Writes the count and then the records in the order given, yielding every 10 records.
template <class T>
bool WriteRecords(DataWriter& writer, QString& detail, const QString& path,
                  const std::vector<const T*>& records, const Database::YieldFunction& yield) {
    const auto count = static_cast<qint64>(records.size());
    if (!writer.WriteInt32(static_cast<qint32>(count))) return false;
    qint64 done = 0;
    for (const T* record : records) {
        if (!record->SaveToFile(writer)) {
            if (writer.Ok()) {
                detail = QStringLiteral("record %1 (\"%2\") could not be written")
                             .arg(done + 1)
                             .arg(RecordName<T>::Get(*record));
            }
            return false;
        }
        ++done;
        if (yield && done % kYieldEvery == 0) yield(path, done, count);
    }
    return true;
}

// The records of a collection in its order.
template <class T>
std::vector<const T*> InOrder(const KeyedCollection<T>& collection) {
    std::vector<const T*> records;
    records.reserve(static_cast<size_t>(collection.Count()));
    for (const auto& record : collection) records.push_back(record.get());
    return records;
}

}  // namespace

SaveResult Database::SaveGlasses(const QString& to) {
    return SaveFile(to.isEmpty() ? GlassesFile() : to, QStringLiteral("Error saving glasses."),
                    m_unprotected, m_backupsOwed, m_states, !to.isEmpty(), InOrder(colGlasses),
                    Yield);
}

SaveResult Database::SaveIngredients(const QString& to) {
    // In the tree's order: top-level ingredients first, and every parent before its children.
    std::vector<const Ingredient*> records;
    records.reserve(static_cast<size_t>(colIngredients.Count()));
    for (const IngredientTreeOrder::Place& place : IngredientTreeOrder::Build(colIngredients))
        records.push_back(place.record);
    return SaveFile(to.isEmpty() ? IngredientsFile() : to,
                    QStringLiteral("Error saving ingredients."), m_unprotected, m_backupsOwed,
                    m_states, !to.isEmpty(), records, Yield);
}

Database::OwnFile Database::OwnFileAt(const QString& path) const {
    if (path.isEmpty()) return {};
    for (const QString& file : {GlassesFile(), IngredientsFile(), HelpFile()}) {
        if (RegularFile::Same(path, file)) return {OwnFile::Kind::DataFile, file};
    }
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();  // through links; empty when missing

    // A backup of any data file, the recipe database in use among them.
    QStringList dataFiles = {GlassesFile(), IngredientsFile(), HelpFile(), DefaultRecipesFile()};
    if (!strRecipeDatabase.isEmpty()) dataFiles << strRecipeDatabase;
    for (const QString& file : std::as_const(dataFiles)) {
        const QFileInfo data(file);
        const QDir folder = data.absoluteDir();
        // The backups there, and the names path has, for a backup not made yet.
        QStringList names = folder.entryList({data.fileName() + BackupSuffix(1) + QLatin1Char('*')},
                                             QDir::Files | QDir::System | QDir::Hidden);
        names << info.fileName();
        if (!target.isEmpty()) names << QFileInfo(target).fileName();
        for (const QString& name : std::as_const(names)) {
            const QString backup = folder.filePath(name);
            if (IsBackupName(name, data.fileName()) && RegularFile::Same(path, backup))
                return {OwnFile::Kind::Backup, backup};
        }
    }

    // The lock of a folder, this one's data folder or any other: a recipe database there takes
    // its lock, and the lock file goes when the editor ends.
    QStringList folders = {strDataPath, info.absolutePath()};
    if (!strRecipeDatabase.isEmpty()) folders << QFileInfo(strRecipeDatabase).absolutePath();
    if (!target.isEmpty()) folders << QFileInfo(target).absolutePath();
    for (const QString& folder : std::as_const(folders)) {
        const QString lock = QDir(folder).filePath(DataFolderLock::LockFileName());
        if (RegularFile::Same(path, lock)) return {OwnFile::Kind::LockFile, lock};
    }
    return {};
}

SaveResult Database::SaveRecipes(const QString& to) {
    const QString path = to.isEmpty() ? strRecipeDatabase : to;
    const OwnFile other = OwnFileAt(path);
    if (other.kind != OwnFile::Kind::None) {
        return SaveResult{false,
                          QStringLiteral("Error saving recipes."),
                          QStringLiteral("%1: the file is %2, so it was left as it was")
                              .arg(path, QDir::toNativeSeparators(other.path)),
                          {},
                          false};
    }
    return SaveFile(path, QStringLiteral("Error saving recipes."), m_unprotected, m_backupsOwed,
                    m_states, !to.isEmpty(), InOrder(colRecipes), Yield);
}

void Database::ClearCollections() {
    colGlasses.Clear();
    colIngredients.Clear();
    colRecipes.Clear();
}

SaveResult Database::SaveHelpTopics() {
    const QString path = HelpFile();
    return SaveFile(path, QStringLiteral("Error saving help topics."), m_unprotected, m_backupsOwed,
                    m_states, false, InOrder(colHelpTopics), Yield);
}

bool Database::ReadDataFile(const QString& path, QByteArray& bytes, QString& problem) {
    if (RegularFile::KindOf(path) == RegularFile::Kind::Missing) {
        problem = QStringLiteral("the file does not exist");
        return false;
    }
    return RegularFile::Read(path, kMaxFileSize, bytes, problem);
}
