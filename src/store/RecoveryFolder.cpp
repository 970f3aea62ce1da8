/*
 * Saves a database's three data files into a new folder under the first base that can hold them
 * all, and writes a JSON note recording where each file went and which could not be saved. Save
 * calls Create for each base in order. It keeps partial folders only while each adds a needed file
 * not yet held, and stops at the first complete one. Remember writes the note under the first
 * usable base. Notes reads back the notes whose "from" matches a data folder, and Forget deletes
 * one. Writer and reader both compare paths through Key, so relative or untidy spellings of one
 * folder still match.
 */
#include "RecoveryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "Database.h"
#include "SaveResult.h"

namespace {

// Absolute and cleaned, so "data/./x/" and its absolute spelling give the same text; used to drop
// duplicate bases and to match a note's "from".
QString Key(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

// A folder of this user's that is no link: a place another user made (in the temporary
// folder, say) could hand the files to them.
bool OwnFolder(const QString& path) {
    struct stat info {};
    // lstat rather than stat: a link to a folder reports as a link and fails S_ISDIR, so a
    // Recovery that is a link is refused; the owner must also be the effective user.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// base/Recovery, made when missing; empty when it cannot be used.
QString RecoveryRoot(const QString& base) {
    if (base.isEmpty()) return {};
    const QString root = base + QStringLiteral("/Recovery");
    // mkpath also succeeds when root already exists, so OwnFolder is what refuses an existing
    // folder owned by someone else.
    if (!QDir().mkpath(root) || !OwnFolder(root)) return {};
    return root;
}

QString Stamp() {
    // Local time to the second, then "_" and the process id; the same text names both folders and
    // note files.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
           QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
}

QStringList FileNames(const Database& db) {
    // The recipe file keeps its name, unless that is one of the other two.
    QString recipes = QFileInfo(db.strRecipeDatabase).fileName();
    // The order here is the order Save indexes by (0 glasses, 1 ingredients, 2 recipes). A recipe
    // path named "glasses.dat" would clash case-insensitively with the glasses file, so it is
    // saved as Recipes.Dat instead.
    if (recipes.isEmpty() ||
        recipes.compare(QStringLiteral("Glasses.Dat"), Qt::CaseInsensitive) == 0 ||
        recipes.compare(QStringLiteral("Ingredients.Dat"), Qt::CaseInsensitive) == 0)
        recipes = QStringLiteral("Recipes.Dat");
    return {QStringLiteral("Glasses.Dat"), QStringLiteral("Ingredients.Dat"), recipes};
}

QStringList Strings(const QJsonValue& value) {
    QStringList list;
    // A value that is not an array gives an empty list; an item that is not a string gives an
    // empty string.
    for (const QJsonValue& item : value.toArray()) list << item.toString();
    return list;
}

}  // namespace

QString RecoveryFolder::UserBase() {
    // Empty only when neither HOME nor XDG_DATA_HOME is absolute; one absolute variable is enough
    // to ask Qt.
    if (!QDir::isAbsolutePath(qEnvironmentVariable("HOME")) &&
        !QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME")))
        return {};
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::isAbsolutePath(location) ? location : QString();
}

QStringList RecoveryFolder::Bases(const QString& userBase, const QString& dataFolder) {
    QStringList bases;
    // Keeps the first occurrence of each cleaned path, so the order of preference survives
    // duplicates.
    const auto add = [&bases](const QString& base) {
        if (base.isEmpty()) return;
        const QString key = Key(base);
        if (!bases.contains(key)) bases << key;
    };
    add(userBase);
    // The parent of the data folder, for example "/srv/bar" gives "/srv".
    if (!dataFolder.isEmpty()) add(QFileInfo(Key(dataFolder)).absolutePath());
    // Qt answers no path at all for a temporary folder that is not there.
    const QString temp = QDir::tempPath();
    if (QDir::isAbsolutePath(temp) && temp != QStringLiteral("/"))
        add(temp + QStringLiteral("/Cellarix-%1").arg(::geteuid()));
    return bases;
}

QString RecoveryFolder::Create(const QString& base) {
    const QString root = RecoveryRoot(base);
    if (root.isEmpty()) return {};
    const QString stamp = Stamp();
    QDir dir(root);
    // Tries stamp, stamp_2, up to stamp_999. A name that already exists moves on to the next
    // number.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stamp : QStringLiteral("%1_%2").arg(stamp).arg(n);
        if (dir.mkdir(name)) return dir.absoluteFilePath(name);
        if (!dir.exists(name)) return {};  // not taken: it cannot be made at all
    }
    return {};
}

RecoveryFolder::Note RecoveryFolder::Save(Database& db, const QStringList& bases,
                                          const QList<bool>& needed, Cause cause) {
    // needed.value(i, true) counts any index past the end of needed as needed, so an empty list
    // wants all three files.
    Note note;
    note.from = Key(db.strDataPath);
    note.cause = cause;
    const QStringList names = FileNames(db);
    QStringList wanted;
    for (int i = 0; i < names.size(); ++i)
        if (needed.value(i, true)) wanted << names[i];
    QStringList covered;  // files needed that a kept folder holds
    for (const QString& base : bases) {
        const QString folder = Create(base);
        if (folder.isEmpty()) continue;
        const QDir dir(folder);
        // All three files are written into every folder, including files that are not needed; a
        // file that is not needed can only be kept beside needed ones.
        const bool saved[3] = {db.SaveGlasses(dir.filePath(names[0])).ok,
                               db.SaveIngredients(dir.filePath(names[1])).ok,
                               db.SaveRecipes(dir.filePath(names[2])).ok};
        Saved here{folder, {}};
        // A failed file is deleted, so the folder holds exactly the names listed in here.files.
        for (int i = 0; i < 3; ++i)
            if (saved[i])
                here.files << names[i];
            else
                QFile::remove(dir.filePath(names[i]));
        // When nothing is wanted, all_of is true, so the first folder that can be created becomes
        // the only one kept.
        const bool complete = std::all_of(wanted.cbegin(), wanted.cend(),
                                          [&](const QString& f) { return here.files.contains(f); });
        bool adds = false;
        for (const QString& file : std::as_const(here.files))
            if (wanted.contains(file) && !covered.contains(file)) adds = true;
        // Example: bases A then B. A saves only the glasses file, so it is kept and covered =
        // {Glasses}. B saves all three, so A is removed and the note lists B alone.
        if (complete) {
            // One folder with everything: earlier, partial ones are not needed.
            for (const Saved& partial : std::as_const(note.saved))
                QDir(partial.folder).removeRecursively();
            note.saved = {here};
            covered = wanted;
            break;
        }
        // A folder whose files are all already held elsewhere, or not wanted, is deleted rather
        // than listed.
        if (!adds) {
            QDir(folder).removeRecursively();
            continue;
        }
        note.saved << here;
        for (const QString& file : std::as_const(here.files))
            if (wanted.contains(file) && !covered.contains(file)) covered << file;
    }
    // Lost is wanted minus covered; when no base gives a folder, every wanted file is lost.
    for (const QString& file : std::as_const(wanted))
        if (!covered.contains(file)) note.lost << file;
    // The note is returned even when writing it failed; noteFile then stays empty and Forget does
    // nothing.
    if (!Remember(bases, note)) qWarning("No note could be written to say where the files went.");
    return note;
}

bool RecoveryFolder::Remember(const QStringList& bases, Note& note) {
    QJsonArray saved;
    for (const Saved& one : std::as_const(note.saved))
        saved.append(QJsonObject{{QStringLiteral("folder"), one.folder},
                                 {QStringLiteral("files"), QJsonArray::fromStringList(one.files)}});
    // "from" is stored through Key, the same form Notes compares against.
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("from"), Key(note.from)},
                                  {QStringLiteral("cause"), note.cause == Cause::EndedAbruptly
                                                                ? QStringLiteral("ended")
                                                                : QStringLiteral("save-failed")},
                                  {QStringLiteral("saved"), saved},
                                  {QStringLiteral("lost"), QJsonArray::fromStringList(note.lost)}})
            .toJson();
    const QString stamp = Stamp();
    for (const QString& base : bases) {
        const QString root = RecoveryRoot(base);
        if (root.isEmpty()) continue;
        // A file of its own for each note: copies ending at the same time never write into,
        // nor take away, each other's.
        for (int n = 1; n < 1000; ++n) {
            // Names follow the stamp scheme: stamp.note, stamp_2.note, and so on.
            const QString path = root + QLatin1Char('/') +
                                 (n == 1 ? stamp : QStringLiteral("%1_%2").arg(stamp).arg(n)) +
                                 QStringLiteral(".note");
            QFile file(path);
            // NewOnly never overwrites: an existing name moves on to the next number, and any
            // other open failure moves on to the next base.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                if (file.exists()) continue;
                break;
            }
            // A short write or failed flush deletes the partial note and tries the next base.
            if (file.write(bytes) == bytes.size() && file.flush()) {
                note.noteFile = path;
                return true;
            }
            file.close();
            file.remove();
            break;
        }
    }
    return false;
}

QList<RecoveryFolder::Note> RecoveryFolder::Notes(const QStringList& bases, const QString& from) {
    QList<Note> notes;
    const QString key = Key(from);
    for (const QString& base : bases) {
        // RecoveryRoot is not used here, so nothing is created while reading; a missing folder
        // just lists nothing.
        const QDir root(base + QStringLiteral("/Recovery"));
        for (const QFileInfo& info :
             root.entryInfoList({QStringLiteral("*.note")}, QDir::Files, QDir::Name)) {
            QFile file(info.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly)) continue;
            // Reads at most 1 MiB. Text that does not parse gives an empty object, whose "from"
            // cannot match and is skipped.
            const QJsonObject object = QJsonDocument::fromJson(file.read(1 << 20)).object();
            if (object.value(QStringLiteral("from")).toString() != key) continue;
            Note note;
            note.from = key;
            // Any cause other than "ended", including a missing one, reads as SaveFailed.
            note.cause = object.value(QStringLiteral("cause")).toString() == QStringLiteral("ended")
                             ? Cause::EndedAbruptly
                             : Cause::SaveFailed;
            for (const QJsonValue& one : object.value(QStringLiteral("saved")).toArray())
                note.saved << Saved{one.toObject().value(QStringLiteral("folder")).toString(),
                                    Strings(one.toObject().value(QStringLiteral("files")))};
            note.lost = Strings(object.value(QStringLiteral("lost")));
            note.noteFile = info.absoluteFilePath();
            notes << note;
        }
    }
    return notes;
}

void RecoveryFolder::Forget(const Note& note) {
    // Only the note file is removed; the recovery folders it names stay on disk.
    if (!note.noteFile.isEmpty()) QFile::remove(note.noteFile);
}
