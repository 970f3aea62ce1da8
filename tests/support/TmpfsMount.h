#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

// A small tmpfs mounted on a folder for the life of the object: a real file system that runs
// out of space. Mounting needs root (and the right to mount); Mounted() says whether it
// worked, Error() why not, so a test can skip.
class TmpfsMount {
public:
    TmpfsMount(const QString& folder, qint64 bytes) : m_folder(folder) {
        if (geteuid() != 0) {
            m_error = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                  options.constData()) != 0) {
            m_error = QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~TmpfsMount() {
        if (m_mounted) umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return m_mounted; }
    QString Error() const { return m_error; }

    qint64 FreeBytes() const {
        struct statvfs info {};
        if (statvfs(QFile::encodeName(m_folder).constData(), &info) != 0) return -1;
        return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
    }

    // Takes up the space until at most leave bytes are free, with a file named filler.
    bool FillUp(qint64 leave = 0) {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'F');
        while (FreeBytes() > leave) {
            const qint64 chunk = std::min<qint64>(block.size(), FreeBytes() - leave);
            if (filler.write(block.constData(), chunk) != chunk) break;  // full
        }
        return FreeBytes() <= leave;
    }

    bool FreeUp() { return QFile::remove(m_folder + QStringLiteral("/filler")); }

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};
