#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The claim of one running copy on a folder of data files: a lock file in the folder that
// every copy of the editor and the data tool take before they touch the files there. A lock
// left behind by a copy that crashed on this machine is taken over.
class DataFolderLock {
public:
    enum class Result { Locked, InUse, Failed };

    static QString LockFileName() { return QStringLiteral("Cellarix.lock"); }

    explicit DataFolderLock(const QString& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting. InUse: another live copy holds it (Holder() says who);
    // Failed: no lock file can be made in the folder (Error() says why).
    Result TryLock();
    void Unlock();
    bool IsLocked() const { return m_locked; }

    QString Folder() const { return m_folder; }
    QString LockFilePath() const;
    // "process 1234 (cellarix) on host bar" after InUse.
    QString Holder() const { return m_holder; }
    QString Error() const { return m_error; }

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
    QString m_holder;
    QString m_error;
};
