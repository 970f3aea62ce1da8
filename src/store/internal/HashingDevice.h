#pragma once

#include <QIODevice>
#include <optional>

#include "FileState.h"

// Reads the first size bytes of an open device and hashes them on the way, so that a file is
// read once for its records and for what it held. What the reader skips is read and hashed
// too; a step back makes the hash unknown.
class HashingDevice : public QIODevice {
public:
    HashingDevice(QIODevice* source, qint64 size);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override;

    // Reads and hashes the rest; the hash of all size bytes, or none when they could not all
    // be read in order.
    std::optional<quint64> Finish();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Reads and hashes up to position to; false when the source ends first.
    bool HashUpTo(qint64 to);

    QIODevice* m_source;
    qint64 m_size;
    FileState::Hasher m_hasher;
    qint64 m_sourcePos = 0;  // where m_source reads next
    bool m_inOrder = true;   // every byte before m_sourcePos was hashed, once, in order
};
