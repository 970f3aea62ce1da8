#include "FileState.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <cstring>

#include "RegularFile.h"

struct FileState::Stat {
    bool ok = false;
    bool regular = false;  // a FIFO or a device in the file's place is never opened
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    qint64 changeSeconds = 0;  // the inode's change time, which no program can set back
    qint64 changeNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;
};

namespace {

FileState::Stat FromInfo(const struct stat& info) {
    FileState::Stat result;
    result.ok = true;
    result.regular = S_ISREG(info.st_mode);
    result.size = static_cast<qint64>(info.st_size);
    result.seconds = static_cast<qint64>(info.st_mtim.tv_sec);
    result.nanoseconds = static_cast<qint64>(info.st_mtim.tv_nsec);
    result.changeSeconds = static_cast<qint64>(info.st_ctim.tv_sec);
    result.changeNanoseconds = static_cast<qint64>(info.st_ctim.tv_nsec);
    result.inode = static_cast<quint64>(info.st_ino);
    result.device = static_cast<quint64>(info.st_dev);
    return result;
}

FileState::Stat StatOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return FileState::Stat();
    return FromInfo(info);
}

FileState::Stat StatOf(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return FileState::Stat();
    return FromInfo(info);
}

// The prime of the hash, below.
constexpr quint64 kPrime = 0x100000001b3ULL;

}  // namespace

// FNV-1a over 8-byte words, with a shift to carry the high bits down: one multiply per word,
// enough to tell two versions of a file apart, and cheap next to reading the file.

namespace {

quint64 Mix(quint64 hash, quint64 word) {
    hash = (hash ^ word) * kPrime;
    return hash ^ (hash >> 29);
}

}  // namespace

void FileState::Hasher::Add(const char* data, qint64 count) {
    m_count += count;
    while (count > 0) {
        const int taken = static_cast<int>(qMin<qint64>(count, 8 - m_pendingCount));
        if (m_pendingCount == 0 && taken == 8) {
            quint64 word;
            memcpy(&word, data, 8);
            m_hash = Mix(m_hash, word);
        } else {
            memcpy(m_pending + m_pendingCount, data, static_cast<size_t>(taken));
            m_pendingCount += taken;
            if (m_pendingCount == 8) {
                quint64 word;
                memcpy(&word, m_pending, 8);
                m_hash = Mix(m_hash, word);
                m_pendingCount = 0;
            }
        }
        data += taken;
        count -= taken;
    }
}

quint64 FileState::Hasher::Result() const {
    // The words, then the bytes after the last whole word one at a time, then the length.
    quint64 hash = m_hash;
    for (int i = 0; i < m_pendingCount; ++i)
        hash = (hash ^ static_cast<unsigned char>(m_pending[i])) * kPrime;
    return (hash ^ static_cast<quint64>(m_count)) * kPrime;
}

quint64 FileState::Hash(const QByteArray& bytes) {
    Hasher hasher;
    hasher.Add(bytes.constData(), bytes.size());
    return hasher.Result();
}

FileState FileState::Examine(const QString& path) { return FromStat(StatOf(path)); }

FileState FileState::ExamineOpen(int descriptor) { return FromStat(StatOf(descriptor)); }

FileState FileState::FromStat(const Stat& now) {
    FileState state;
    if (!now.ok) return state;
    state.m_known = true;
    state.m_size = now.size;
    state.m_mtimeSeconds = now.seconds;
    state.m_mtimeNanoseconds = now.nanoseconds;
    state.m_changeSeconds = now.changeSeconds;
    state.m_changeNanoseconds = now.changeNanoseconds;
    state.m_inode = now.inode;
    state.m_device = now.device;
    return state;
}

bool FileState::ChangedOnDisk(const QString& path) const {
    if (!m_known) return false;
    const Stat now = StatOf(path);
    if (!now.ok || !now.regular) return true;
    if (now.size != m_size) return true;
    if (now.seconds == m_mtimeSeconds && now.nanoseconds == m_mtimeNanoseconds &&
        now.changeSeconds == m_changeSeconds && now.changeNanoseconds == m_changeNanoseconds &&
        now.inode == m_inode && now.device == m_device)
        return false;
    // Same size, but touched or replaced: only the bytes can tell.
    if (!m_hashKnown) return true;
    // Opened only as the regular file it was, and never read past the size it had: it may
    // have been replaced or grown since it was examined.
    QFile file;
    qint64 size = 0;
    QString problem;
    if (!RegularFile::Open(path, m_size, file, size, problem)) return true;
    // A piece at a time: the file may be far larger than what is worth holding for this.
    Hasher hasher;
    QByteArray piece(qMin<qint64>(m_size, qint64(1) << 20), Qt::Uninitialized);
    qint64 done = 0;
    while (done < m_size) {
        const qint64 n = file.read(piece.data(), qMin<qint64>(piece.size(), m_size - done));
        if (n <= 0) return true;
        hasher.Add(piece.constData(), n);
        done += n;
    }
    return hasher.Result() != m_hash;
}
