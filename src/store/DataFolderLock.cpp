#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// A damaged lock file that another program holds open is most likely being written at this
// moment: it is looked at again for up to this many times 50 ms.
constexpr int kTries = 20;

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// What stands in the lock file's place when that is no regular file (empty when it is one,
// or nothing is there).
QString OddKind(const QString& path) {
    struct stat info {};
    if (::lstat(Encoded(path).constData(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return QStringLiteral("a folder");
    if (S_ISLNK(info.st_mode)) return QStringLiteral("a symbolic link");
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a named pipe");
    return QStringLiteral("a special file");
}

}  // namespace

DataFolderLock::DataFolderLock(const QString& folder)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())),
      m_lock(std::make_unique<QLockFile>(LockFilePath())) {
    // Never stale by age alone: a copy left open for days still owns its folder. A lock
    // whose process is gone from this machine is stale at once.
    m_lock->setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock() = default;

QString DataFolderLock::LockFilePath() const {
    return m_folder + QLatin1Char('/') + LockFileName();
}

DataFolderLock::Result DataFolderLock::TryLock() {
    if (m_locked) return Result::Locked;
    const QString lockFile = QDir::toNativeSeparators(LockFilePath());
    for (int attempt = 1;; ++attempt) {
        m_holder.clear();
        m_error.clear();
        // Qt reads a lock file it finds to learn whether its holder lives: a pipe in its
        // place would keep that read waiting for good. Only a regular file is ever opened.
        const QString odd = OddKind(LockFilePath());
        if (!odd.isEmpty()) {
            m_error = QStringLiteral("the lock file %1 is %2, not a lock file").arg(lockFile, odd);
            return Result::Unknown;
        }
        if (m_lock->tryLock(0)) {
            m_locked = true;
            return Result::Locked;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_error =
                m_lock->error() == QLockFile::PermissionError
                    ? QStringLiteral("no lock file can be made in the folder (permission denied)")
                    : QStringLiteral("no lock file can be made in the folder");
            return Result::Failed;
        }
        const Found found = Examine();
        if (found == Found::Live) return Result::InUse;
        if (found == Found::Unknown) return Result::Unknown;
        if (attempt >= kTries) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("the lock file %1 keeps changing").arg(lockFile);
            return Result::Unknown;
        }
        if (found == Found::Busy) QThread::msleep(50);
        // Gone or Stale (removed): try again at once.
    }
}

DataFolderLock::Found DataFolderLock::Examine() {
    const QString path = LockFilePath();
    const QString lockFile = QDir::toNativeSeparators(path);
    const QString odd = OddKind(path);
    if (!odd.isEmpty()) {
        m_error = QStringLiteral("the lock file %1 is %2, not a lock file").arg(lockFile, odd);
        return Found::Unknown;
    }
    // Non-blocking and not through a link: put in place of the file just now, neither a pipe
    // nor a link can hold this up.
    const int fd =
        ::open(Encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Found::Gone;
        m_error = QStringLiteral("the lock file %1 cannot be read (%2)")
                      .arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
        return Found::Unknown;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("the lock file %1 is not a regular file").arg(lockFile);
        return Found::Unknown;
    }
    QByteArray bytes(4096, '\0');
    const ssize_t read = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.resize(read > 0 ? static_cast<qsizetype>(read) : 0);
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (ok && pid > 0) {
        ::close(fd);
        // The lines Qt writes: process, application, host name, machine id, boot id.
        const QString application = QString::fromUtf8(lines.value(1));
        const QString host = QString::fromUtf8(lines.value(2));
        const QByteArray hostId = lines.value(3);
        const QByteArray ourHostId = QSysInfo::machineUniqueId();
        const bool sameHost = !hostId.isEmpty() && !ourHostId.isEmpty()
                                  ? hostId == ourHostId
                                  : host.isEmpty() || host == QSysInfo::machineHostName();
        m_holder = QStringLiteral("process %1").arg(pid);
        if (!application.isEmpty()) m_holder += QStringLiteral(" (%1)").arg(application);
        if (!host.isEmpty()) m_holder += QStringLiteral(" on host %1").arg(host);
        if (!sameHost) {
            m_error = QStringLiteral(
                          "the lock file %1 was made by %2, and this computer cannot tell "
                          "whether that process still runs")
                          .arg(lockFile, m_holder);
            return Found::Unknown;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            // Qt takes such a lock over; it could not remove this one (not ours to write).
            m_error = QStringLiteral(
                          "the lock file %1 was left by %2, which no longer runs, and it "
                          "cannot be removed")
                          .arg(lockFile, m_holder);
            return Found::Unknown;
        }
        return Found::Live;
    }
    // It names no process: empty or damaged, as a crash while it was written leaves it. A
    // live copy keeps its lock file open and locked (Qt's native lock), so one that nobody
    // holds is stale; one that is held is being written, or held by something unknown.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        m_error = QStringLiteral(
                      "the lock file %1 names no process (it is empty or damaged), yet a "
                      "running program holds it open")
                      .arg(lockFile);
        return Found::Busy;
    }
    const bool removed = RemoveStale(info.st_dev, info.st_ino);
    ::close(fd);
    return removed ? Found::Stale : Found::Gone;
}

bool DataFolderLock::RemoveStale(dev_t device, ino_t inode) {
    // As Qt removes a stale lock: one remover at a time, and only the very file judged, not
    // a lock another copy made in its place meanwhile.
    QLockFile remover(LockFilePath() + QStringLiteral(".rmlock"));
    if (!remover.tryLock(0)) return false;
    const QByteArray path = Encoded(LockFilePath());
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || now.st_dev != device || now.st_ino != inode)
        return false;
    return ::unlink(path.constData()) == 0;
}

void DataFolderLock::Unlock() {
    if (!m_locked) return;
    m_lock->unlock();
    m_locked = false;
}
