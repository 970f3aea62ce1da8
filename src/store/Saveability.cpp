#include "Saveability.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

QString Saveability::Problem(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // A save writes a new file beside the old one and renames it over: the folder must be
    // writable, whatever the file's own permissions.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder %1 cannot be written (%2)").arg(folder, SystemReason());
    if (!info.exists() && !info.isSymLink()) return QString();
    if (!info.isFile()) return QStringLiteral("it is not a regular file");
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return QStringLiteral("it cannot be read (%1)").arg(SystemReason());
    // A read-only file is made writable by the save; only its owner may do that.
    if (!info.isWritable() && ::geteuid() != 0 && info.ownerId() != ::geteuid())
        return QStringLiteral("it is read-only and belongs to another user");
    return QString();
}
