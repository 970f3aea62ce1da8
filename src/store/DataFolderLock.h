#pragma once

#include <sys/types.h>

#include <QString>
#include <memory>

class QLockFile;

// The claim of one running copy on a folder of data files: a lock file in the folder that
// every copy of the editor and the data tool take before they touch the files there. A lock
// left behind by a copy that crashed on this machine is taken over, and so is one that names
// no process at all (empty or damaged) once nothing holds it open.
class DataFolderLock {
public:
    // Unknown: something is in the lock file's place whose holder cannot be known (a folder,
    // a link, a pipe, a lock made on another computer, an unreadable file); Error() says what
    // it is and which file to remove.
    enum class Result { Locked, InUse, Failed, Unknown };

    static QString LockFileName() { return QStringLiteral("Cellarix.lock"); }

    explicit DataFolderLock(const QString& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting (but for a moment while a damaged lock file is held open
    // by another program). InUse: another live copy holds it (Holder() says who); Failed: no
    // lock file can be made in the folder (Error() says why); Unknown: see above.
    Result TryLock();
    void Unlock();
    bool IsLocked() const { return m_locked; }

    QString Folder() const { return m_folder; }
    QString LockFilePath() const;
    // "process 1234 (cellarix) on host bar" after InUse.
    QString Holder() const { return m_holder; }
    // After Failed, why no lock could be made; after Unknown, what the lock file is, as in
    // "the lock file /x/Cellarix.lock is a folder, not a lock file".
    QString Error() const { return m_error; }

private:
    // What is in the lock file's place when tryLock found it taken.
    enum class Found { Gone, Live, Stale, Busy, Unknown };
    Found Examine();
    bool RemoveStale(dev_t device, ino_t inode);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
    QString m_holder;
    QString m_error;
};
