#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

#include "FileState.h"
#include "FixedText.h"

class QIODevice;

// The "open file" that the records' SaveToFile methods write to: a device written at its
// current position. A failed write is remembered, and every later write fails too.
class DataWriter {
public:
    // hasher, when given, takes every byte written, in order. With a buffer size, the bytes
    // are gathered and handed to the device (and the hasher) that many at a time, and
    // Flush() hands over the rest; without one, every write goes to the device at once.
    explicit DataWriter(QIODevice* device, FileState::Hasher* hasher = nullptr,
                        qsizetype bufferSize = 0);
    ~DataWriter();

    bool Write(const char* data, qint64 count);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    bool WriteInt32(qint32 value);
    // Writes text in the code page of the data files, one byte per character.
    bool WriteText(QStringView text);
    // Puts text into the 50-byte field at out, as FixedText::Put does. A text met again (one
    // ingredient named by thousands of lines) is encoded once.
    void PutSharedFixedText(const QString& text, char* out);
    // Hands the gathered bytes to the device; false when a write has failed.
    bool Flush();
    bool Ok() const { return m_ok; }

private:
    bool Hand(const char* data, qint64 count);

    QIODevice* m_device;
    FileState::Hasher* m_hasher;
    bool m_ok = true;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_bufferSize = 0;
    qsizetype m_buffered = 0;

    // The fields met so far, by the address of their text's characters: a loaded file's
    // lines share one string per name, so the address settles a look-up without reading the
    // text. Each holds its text, which keeps those characters from being freed or changed
    // (a shared string is copied before it changes), so an address never stands for another
    // text while it is here.
    struct Field {
        QString text;
        char bytes[FixedText::Width];
    };
    QHash<const QChar*, Field> m_fields;
};
