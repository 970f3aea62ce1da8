#include "DataWriter.h"

#include <QIODevice>

DataWriter::DataWriter(QIODevice* device) : m_device(device) {}

bool DataWriter::Write(const char* data, qint64 count) {
    if (!m_ok) return false;
    if (count <= 0) return true;
    if (!m_device || m_device->write(data, count) != count) {
        m_ok = false;
        return false;
    }
    m_written += count;
    return true;
}

bool DataWriter::WriteInt32(qint32 value) {
    const auto u = static_cast<quint32>(value);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
    return Write(bytes, 4);
}
