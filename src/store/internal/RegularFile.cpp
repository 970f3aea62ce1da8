#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

}  // namespace

RegularFile::Kind RegularFile::KindOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0)
        return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
    // A dangling link is something in the file's place all the same.
    if (::lstat(name.constData(), &info) == 0) return Kind::Other;
    return Kind::Missing;
}

QString RegularFile::Describe(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) return TypeName(info.st_mode);
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        return QStringLiteral("a link to nothing");
    return QStringLiteral("gone");
}

bool RegularFile::TakeMode(const QString& original, int descriptor) {
    struct stat info {};
    if (::stat(QFile::encodeName(original).constData(), &info) != 0) return false;
    return ::fchmod(descriptor, info.st_mode & 0777) == 0;
}

bool RegularFile::TakeOwner(const QString& original, int descriptor) {
    struct stat info {};
    if (::stat(QFile::encodeName(original).constData(), &info) != 0) return false;
    const uid_t self = ::geteuid();
    // Only root may give a file away; an owner may hand it only to a group it belongs to,
    // which the system checks.
    if (self == 0) return ::fchown(descriptor, info.st_uid, info.st_gid) == 0;
    if (self == info.st_uid) return ::fchown(descriptor, static_cast<uid_t>(-1), info.st_gid) == 0;
    return false;
}

bool RegularFile::Open(const QString& path, qint64 limit, QFile& file, qint64& size,
                       QString& problem) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // The type is checked before opening: opening a FIFO for reading waits for a writer.
    if (::stat(name.constData(), &info) != 0) {
        problem = QStringLiteral("the file could not be opened: %1").arg(ErrnoText(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = QStringLiteral("the file is %1, not a data file; it was not read")
                      .arg(TypeName(info.st_mode));
        return false;
    }
    // Non-blocking all the same, and checked again on what was opened: the path may have
    // been replaced in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = QStringLiteral("the file could not be opened: %1").arg(ErrnoText(errno));
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = QStringLiteral("the file is %1, not a data file; it was not read")
                      .arg(TypeName(info.st_mode));
        ::close(fd);
        return false;
    }
    if (info.st_size > limit) {
        problem = QStringLiteral(
                      "the file is %1 bytes long, more than the %2 bytes a data file can have; "
                      "it was not read")
                      .arg(info.st_size)
                      .arg(limit);
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        problem = QStringLiteral("the file could not be opened: %1").arg(file.errorString());
        ::close(fd);
        return false;
    }
    size = info.st_size;
    return true;
}

bool RegularFile::Read(const QString& path, qint64 limit, QByteArray& bytes, QString& problem) {
    QFile file;
    qint64 size = 0;
    if (!Open(path, limit, file, size, problem)) return false;
    try {
        bytes = QByteArray(size, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        bytes = QByteArray();
        problem =
            QStringLiteral("there was not enough memory to read the file's %1 bytes").arg(size);
        return false;
    }
    // At most the size seen: a file that grows meanwhile is read as it was.
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n < 0) {
            problem = QStringLiteral("the file could not be read: %1").arg(file.errorString());
            bytes = QByteArray();
            return false;
        }
        if (n == 0) break;  // shrunk meanwhile: what is there is all there is
        got += n;
    }
    bytes.truncate(got);
    return true;
}

bool RegularFile::Same(const QString& a, const QString& b) {
    struct stat infoA {};
    struct stat infoB {};
    const bool hasA = ::stat(QFile::encodeName(a).constData(), &infoA) == 0;
    const bool hasB = ::stat(QFile::encodeName(b).constData(), &infoB) == 0;
    if (hasA && hasB) return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (hasA || hasB) return false;
    // Neither exists yet: the same name in the same folder will be the same file.
    const QFileInfo fileA(a);
    const QFileInfo fileB(b);
    auto folder = [](const QFileInfo& file) {
        const QString canonical = file.absoluteDir().canonicalPath();
        return canonical.isEmpty() ? QDir::cleanPath(file.absolutePath()) : canonical;
    };
    return fileA.fileName() == fileB.fileName() && folder(fileA) == folder(fileB);
}
