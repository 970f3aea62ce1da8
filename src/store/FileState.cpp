#include "FileState.h"

#include <sys/stat.h>

#include <QFile>

namespace {

struct Stat {
    bool ok = false;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    qint64 changeSeconds = 0;  // the inode's change time, which no program can set back
    qint64 changeNanoseconds = 0;
    quint64 inode = 0;
    quint64 device = 0;
};

Stat StatOf(const QString& path) {
    Stat result;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return result;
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

}  // namespace

quint64 FileState::Hash(const QByteArray& bytes) {
    // FNV-1a over 8-byte words: one multiply per word, enough to tell two versions of a file
    // apart, and cheap next to reading the file.
    constexpr quint64 prime = 0x100000001b3ULL;
    quint64 hash = 0xcbf29ce484222325ULL ^ static_cast<quint64>(bytes.size());
    const char* data = bytes.constData();
    const qsizetype words = bytes.size() / 8;
    for (qsizetype i = 0; i < words; ++i) {
        quint64 word;
        memcpy(&word, data + i * 8, 8);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (qsizetype i = words * 8; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * prime;
    return hash;
}

FileState FileState::Examine(const QString& path) {
    FileState state;
    const Stat now = StatOf(path);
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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return true;
    return Hash(bytes) != m_hash;
}
