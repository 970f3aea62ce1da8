#include "DataFolderLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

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
    m_holder.clear();
    m_error.clear();
    if (m_lock->tryLock(0)) {
        m_locked = true;
        return Result::Locked;
    }
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (m_lock->getLockInfo(&pid, &host, &application)) {
            m_holder = QStringLiteral("process %1").arg(pid);
            if (!application.isEmpty()) m_holder += QStringLiteral(" (%1)").arg(application);
            if (!host.isEmpty()) m_holder += QStringLiteral(" on host %1").arg(host);
        } else {
            m_holder = QStringLiteral("an unknown process");
        }
        return Result::InUse;
    }
    m_error = m_lock->error() == QLockFile::PermissionError
                  ? QStringLiteral("no lock file can be made in the folder (permission denied)")
                  : QStringLiteral("no lock file can be made in the folder");
    return Result::Failed;
}

void DataFolderLock::Unlock() {
    if (!m_locked) return;
    m_lock->unlock();
    m_locked = false;
}
