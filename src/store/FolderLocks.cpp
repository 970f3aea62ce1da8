/*
 * Keeps one shared lock object per folder, keyed by its cleaned absolute path, so a folder is
 * locked at most once; only a lock that was actually taken is kept.
 */
#include "FolderLocks.h"

#include <QDir>
#include <QFileInfo>

// Symbolic links are not resolved, so two paths to one folder through a link give two keys.
QString FolderLocks::Key(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

DataFolderLock::Result FolderLocks::Lock(const QString& folder, QString* holder, QString* error) {
    const QString key = Key(folder);
    if (m_locks.contains(key)) return DataFolderLock::Result::Locked;
    auto lock = std::make_shared<DataFolderLock>(key);
    const DataFolderLock::Result result = lock->TryLock();
    if (holder) *holder = lock->Holder();
    if (error) *error = lock->Error();
    if (result == DataFolderLock::Result::Locked) m_locks.insert(key, lock);
    return result;
}

bool FolderLocks::Holds(const QString& folder) const { return m_locks.contains(Key(folder)); }

void FolderLocks::Unlock(const QString& folder) { m_locks.remove(Key(folder)); }
