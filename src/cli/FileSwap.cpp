#include "FileSwap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>

#include "WriteFully.h"

struct FileSwap::Entry {
    QString target;
    QString shown;  // the target as messages name it
    bool keepOriginal = false;
    QString staged;               // the new file beside the target, until it is swapped in
    bool hadOriginal = false;     // a file was at the target when the swap began
    QString second;               // the original's second name, while it is needed
    bool secondIsBackup = false;  // second is the ".bak" that stays after the swap
    QString keptAs;               // where the original is kept after the swap, if anywhere
    bool swapped = false;
};

namespace {

QString SystemError() { return qt_error_string(errno); }

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Writes all of bytes to the open file, straight to the system, so that a full disk is named.
bool WriteAll(int handle, const QByteArray& bytes, QString& why) {
    QFile out;
    if (!out.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered,
                  QFileDevice::DontCloseHandle) ||
        !WriteFully(out, bytes)) {
        why = out.errorString();
        return false;
    }
    return true;
}

// A second name for the file at from: a hard link, or where the file system has none, a copy.
bool MakeSecond(const QString& from, const QString& to, QString& why) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    const int error = errno;
    if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOTSUP &&
        error != EOPNOTSUPP && error != ENOSYS) {
        why = qt_error_string(error);
        return false;
    }
    QFile original(from);
    if (original.copy(to)) return true;
    why = original.errorString();
    return false;
}

// Whether the regular file at a holds the same bytes as the one at b.
bool SameBytes(const QString& a, const QString& b) {
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (!ia.isFile() || !ib.isFile() || ia.isSymLink() || ia.size() != ib.size()) return false;
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 kPiece = qint64(1) << 20;
    while (!fa.atEnd()) {
        const QByteArray pa = fa.read(kPiece);
        if (pa.isEmpty() || pa != fb.read(kPiece)) return false;
    }
    return fb.atEnd() && fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

// Makes the renames in a folder last: without it a power cut could bring back the old names.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);  // nothing more can be done if it fails: the files are in place
    ::close(fd);
}

}  // namespace

FileSwap::FileSwap(Fault fault) : m_fault(std::move(fault)) {}

FileSwap::~FileSwap() {
    for (const auto& entry : m_entries) {
        if (!entry->staged.isEmpty()) QFile::remove(entry->staged);
    }
}

QString FileSwap::FinalPath(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40) return QString();  // as the system gives up on a loop
        info.setFile(info.symLinkTarget());
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

QString FileSwap::Fail(Step step, const QString& target) {
    return m_fault ? m_fault(step, target) : QString();
}

bool FileSwap::Stage(const QString& target, const QByteArray& bytes, bool keepOriginal,
                     QString& problem, const QString& shownAs) {
    const QString shown = shownAs.isEmpty() ? target : shownAs;
    auto failed = [&](const QString& why) {
        problem = QStringLiteral("%1: could not be written: %2").arg(Native(shown), why);
        return false;
    };
    const QFileInfo info(target);
    QString why = Fail(Step::Create, target);
    if (!why.isEmpty()) return failed(why);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    // The new file's name is this object's to remove, whatever happens to it from here on.
    file.setAutoRemove(false);
    if (!file.open()) return failed(file.errorString());
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->shown = shown;
    entry->keepOriginal = keepOriginal;
    entry->staged = file.fileName();
    m_entries.push_back(std::move(entry));

    // The permissions the replaced file had, writable as a save leaves it; those of a file
    // made anew for a file that was not there.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        mode = (old.st_mode & 07777) | S_IWUSR;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(file.handle(), mode) != 0) return failed(SystemError());

    why = Fail(Step::Write, target);
    if (why.isEmpty()) WriteAll(file.handle(), bytes, why);
    if (!why.isEmpty()) return failed(why);
    why = Fail(Step::Sync, target);
    if (why.isEmpty() && ::fsync(file.handle()) != 0) why = SystemError();
    if (!why.isEmpty()) return failed(why);
    file.close();
    return true;
}

bool FileSwap::Keep(Entry& e, QString& problem) {
    struct stat st {};
    if (::stat(QFile::encodeName(e.target).constData(), &st) != 0) {
        if (errno == ENOENT) return true;  // nothing to keep
        problem =
            QStringLiteral("%1: could not be replaced: %2").arg(Native(e.shown), SystemError());
        return false;
    }
    e.hadOriginal = true;
    QString why = Fail(Step::Keep, e.target);
    if (!why.isEmpty()) {
        problem = QStringLiteral("%1: could not be kept: %2").arg(Native(e.shown), why);
        return false;
    }
    if (e.keepOriginal) {
        bool found = false;
        for (int n = 1; n <= 1000 && !found; ++n) {
            const QString candidate =
                e.target + (n == 1 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n));
            if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink()) {
                // A backup holding these bytes already is kept as it is.
                if (SameBytes(candidate, e.target)) {
                    e.keptAs = candidate;
                    found = true;
                }
                continue;
            }
            if (!MakeSecond(e.target, candidate, why)) {
                problem = QStringLiteral("%1: could not be kept as %2: %3")
                              .arg(Native(e.shown), Native(candidate), why);
                return false;
            }
            e.second = candidate;
            e.secondIsBackup = true;
            e.keptAs = candidate;
            return true;
        }
        if (!found) {
            problem = QStringLiteral("%1: could not be kept: no free backup name up to .bak1000")
                          .arg(Native(e.shown));
            return false;
        }
    }
    // A second name for the time of the swap only, to put the original back should a later
    // step fail.
    const QString second = e.staged + QStringLiteral(".old");
    if (!MakeSecond(e.target, second, why)) {
        problem = QStringLiteral("%1: could not be kept: %2").arg(Native(e.shown), why);
        return false;
    }
    e.second = second;
    return true;
}

bool FileSwap::Commit(QString& problem) {
    m_restored = true;
    for (const auto& entry : m_entries) {
        if (!Keep(*entry, problem)) {
            Undo(problem);
            return false;
        }
    }
    // From the first rename to the last nothing else happens: this is the only time a kill
    // leaves the targets part new and part old.
    for (const auto& entry : m_entries) {
        Entry& e = *entry;
        QString why = Fail(Step::Swap, e.target);
        if (why.isEmpty() && ::rename(QFile::encodeName(e.staged).constData(),
                                      QFile::encodeName(e.target).constData()) != 0)
            why = SystemError();
        if (!why.isEmpty()) {
            problem = QStringLiteral("%1: could not be replaced: %2").arg(Native(e.shown), why);
            Undo(problem);
            return false;
        }
        e.swapped = true;
        e.staged.clear();
    }
    QSet<QString> folders;
    for (const auto& entry : m_entries) folders.insert(QFileInfo(entry->target).absolutePath());
    for (const QString& folder : folders) SyncFolder(folder);
    for (const auto& entry : m_entries) {
        Entry& e = *entry;
        if (!e.second.isEmpty() && !e.secondIsBackup) QFile::remove(e.second);
        if (!e.secondIsBackup) e.second.clear();
    }
    return true;
}

void FileSwap::Undo(QString& problem) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Entry& e = **it;
        if (e.swapped) {
            const QByteArray target = QFile::encodeName(e.target);
            const bool back = e.hadOriginal ? ::rename(QFile::encodeName(e.second).constData(),
                                                       target.constData()) == 0
                                            : ::unlink(target.constData()) == 0;
            if (!back) {
                const QString why = SystemError();
                m_restored = false;
                problem += e.hadOriginal
                               ? QStringLiteral(
                                     "\n%1: the original could not be put back (%2); "
                                     "it is at %3")
                                     .arg(Native(e.shown), why, Native(e.second))
                               : QStringLiteral("\n%1: the new file could not be removed (%2)")
                                     .arg(Native(e.shown), why);
                e.second.clear();
                continue;
            }
            e.swapped = false;
            if (e.hadOriginal) e.second.clear();  // renamed back into place
        }
        if (!e.second.isEmpty()) QFile::remove(e.second);
        e.second.clear();
        e.keptAs.clear();
    }
}

bool FileSwap::Restored() const { return m_restored; }

QList<std::pair<QString, QString>> FileSwap::Kept() const {
    QList<std::pair<QString, QString>> kept;
    for (const auto& entry : m_entries) {
        if (entry->swapped && !entry->keptAs.isEmpty()) kept.append({entry->shown, entry->keptAs});
    }
    return kept;
}
