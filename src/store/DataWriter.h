#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The "open file" that the records' SaveToFile methods write to: a device written at its
// current position. A failed write is remembered, and every later write fails too.
class DataWriter {
public:
    explicit DataWriter(QIODevice* device);

    bool Write(const char* data, qint64 count);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    bool WriteInt32(qint32 value);
    bool Ok() const { return m_ok; }
    qint64 BytesWritten() const { return m_written; }

private:
    QIODevice* m_device;
    bool m_ok = true;
    qint64 m_written = 0;
};
