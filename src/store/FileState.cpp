#include "FileState.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <cstring>

struct FileState::Stat {
    bool ok = false;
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

// FNV-1a over 8-byte words: one multiply per word, enough to tell two versions of a file apart,
// and cheap next to reading the file.

void FileState::Hasher::Add(const char* data, qint64 count) {
    m_count += count;
    while (count > 0 && m_pendingCount > 0) {
        m_pending[m_pendingCount++] = *data++;
        --count;
        if (m_pendingCount == 8) {
            m_pendingCount = 0;
            m_count -= 8;  // counted already
            Add(m_pending, 8);
        }
    }
    const qint64 words = count / 8;
    for (qint64 i = 0; i < words; ++i) {
        quint64 word;
        memcpy(&word, data + i * 8, 8);
        m_hash = (m_hash ^ word) * kPrime;
        m_hash ^= m_hash >> 29;
    }
    for (qint64 i = words * 8; i < count; ++i) m_pending[m_pendingCount++] = data[i];
}

quint64 FileState::Hasher::Result() const {
    // The bytes after the last whole word count one at a time, then the length.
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
    if (!now.ok) return true;
    if (now.size != m_size) return true;
    if (now.seconds == m_mtimeSeconds && now.nanoseconds == m_mtimeNanoseconds &&
        now.changeSeconds == m_changeSeconds && now.changeNanoseconds == m_changeNanoseconds &&
        now.inode == m_inode && now.device == m_device)
        return false;
    // Same size, but touched or replaced: only the bytes can tell.
    if (!m_hashKnown) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    // A piece at a time: the file may be far larger than what is worth holding for this.
    Hasher hasher;
    QByteArray piece(qint64(1) << 20, Qt::Uninitialized);
    qint64 done = 0;
    while (done < now.size) {
        const qint64 n = file.read(piece.data(), qMin<qint64>(piece.size(), now.size - done));
        if (n <= 0) return true;
        hasher.Add(piece.constData(), n);
        done += n;
    }
    return hasher.Result() != m_hash;
}
