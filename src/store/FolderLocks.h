#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "DataFolderLock.h"

// The folder locks one running copy holds: its data folder, and the folder of a recipe
// database opened elsewhere. All are given back when the object goes.
class FolderLocks {
public:
    // Takes the lock of folder, or finds it already held. On InUse, holder says who has it;
    // on Failed, error says why none could be made; on Unknown, what the lock file is.
    DataFolderLock::Result Lock(const QString& folder, QString* holder = nullptr,
                                QString* error = nullptr);
    bool Holds(const QString& folder) const;
    void Unlock(const QString& folder);
    void UnlockAll() { m_locks.clear(); }

    static QString Key(const QString& folder);

private:
    QHash<QString, std::shared_ptr<DataFolderLock>> m_locks;
};
