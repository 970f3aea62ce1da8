/*
 * Reads at most m_size bytes from the source and hashes them while reading stays in order. A
 * forward seek reads and hashes the skipped bytes, and a step back clears m_inOrder, so Finish
 * returns no hash.
 */
#include "HashingDevice.h"

#include <QByteArray>

HashingDevice::HashingDevice(QIODevice* source, qint64 size) : m_source(source), m_size(size) {
    // Unbuffered: the reader keeps its own window, and a second buffer would read ahead.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 HashingDevice::readData(char* data, qint64 maxSize) {
    const qint64 wanted = qMin(maxSize, m_size - m_sourcePos);
    if (wanted <= 0) return 0;
    const qint64 n = m_source->read(data, wanted);
    if (n <= 0) return n;
    if (m_inOrder) m_hasher.Add(data, n);
    m_sourcePos += n;
    return n;
}

bool HashingDevice::HashUpTo(qint64 to) {
    // The buffer is at most 1 MiB and is reused for each read until to.
    QByteArray piece(qMin<qint64>(to - m_sourcePos, qint64(1) << 20), Qt::Uninitialized);
    while (m_sourcePos < to) {
        const qint64 n = m_source->read(piece.data(), qMin<qint64>(piece.size(), to - m_sourcePos));
        if (n <= 0) return false;
        m_hasher.Add(piece.constData(), n);
        m_sourcePos += n;
    }
    return true;
}

bool HashingDevice::seek(qint64 pos) {
    if (pos < 0 || pos > m_size) return false;
    if (m_inOrder && pos > m_sourcePos) {
        // When the skip cannot be hashed, m_inOrder is cleared, yet the seek itself is still
        // attempted below.
        if (!HashUpTo(pos)) m_inOrder = false;
    }
    if (pos != m_sourcePos) {
        m_inOrder = false;
        if (!m_source->seek(pos)) return false;
        m_sourcePos = pos;
    }
    return QIODevice::seek(pos);
}

std::optional<quint64> HashingDevice::Finish() {
    if (!m_inOrder || !HashUpTo(m_size)) return std::nullopt;
    return m_hasher.Result();
}
