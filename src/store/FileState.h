#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What a data file was when the editor read it, to tell later whether another program has
// changed it since. Size, modification time to the nanosecond and inode decide almost
// always; only when they disagree with each other (same size, but a new time or inode) are
// the bytes on disk hashed and compared with the hash taken at load. The inode's change time
// is compared too: a program that writes a file and sets its modification time back cannot
// set that one back.
class FileState {
public:
    // The size, time and inode of the file at path; taken before the file is read, so that a
    // change made while it is read shows up later. Unknown when the file cannot be examined.
    static FileState Examine(const QString& path);
    // The hash of Hash(), taken a piece at a time as a file is read.
    class Hasher {
    public:
        void Add(const char* data, qint64 count);
        quint64 Result() const;
        qint64 Count() const { return m_count; }

    private:
        quint64 m_hash = 0xcbf29ce484222325ULL;
        qint64 m_count = 0;
        char m_pending[8] = {};  // the bytes of a word not yet complete
        int m_pendingCount = 0;
    };

    void SetHash(quint64 hash) {
        m_hash = hash;
        m_hashKnown = true;
    }

    bool IsKnown() const { return m_known; }
    qint64 Size() const { return m_size; }
    // True when both describe the same file (device and inode), whatever it holds.
    bool SameInode(const FileState& other) const {
        return m_known && other.m_known && m_inode == other.m_inode && m_device == other.m_device;
    }
    // The state of an open file, by its descriptor.
    static FileState ExamineOpen(int descriptor);

    // True when the file at path is no longer what this state recorded: it holds other
    // bytes, or it is gone while it existed. A file that cannot be read counts as changed.
    bool ChangedOnDisk(const QString& path) const;

    // A fast non-cryptographic hash of bytes (not for security; only to tell contents apart).
    static quint64 Hash(const QByteArray& bytes);

    struct Stat;  // what the system says of a file

private:
    static FileState FromStat(const Stat& now);

    bool m_known = false;
    qint64 m_size = 0;
    qint64 m_mtimeSeconds = 0;
    qint64 m_mtimeNanoseconds = 0;
    qint64 m_changeSeconds = 0;
    qint64 m_changeNanoseconds = 0;
    quint64 m_inode = 0;
    quint64 m_device = 0;
    quint64 m_hash = 0;
    bool m_hashKnown = false;  // without it, any doubt counts as a change
};
