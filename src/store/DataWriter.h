#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "FixedText.h"

class HashSlots;

class QIODevice;

// The "open file" that the records' SaveToFile methods write to: a device written at its
// current position. A failed write is remembered, and every later write fails too.
class DataWriter {
public:
    explicit DataWriter(QIODevice* device);
    ~DataWriter();

    bool Write(const char* data, qint64 count);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    bool WriteInt32(qint32 value);
    // Writes text in the code page of the data files, one byte per character.
    bool WriteText(QStringView text);
    // Puts text into the 50-byte field at out, as FixedText::Put does. Texts sharing their
    // characters (one ingredient named by thousands of lines) are encoded once: reading the
    // characters of a few thousand strings spread over the heap again and again would cost
    // a cache miss per field. Texts are known by where their characters are, so the texts
    // written must stay alive and unchanged while this writer is in use.
    void PutSharedFixedText(const QString& text, char* out);
    // About to put text through PutSharedFixedText: starts fetching what it will touch, so
    // that the waits for memory of a record's fields overlap. Changes nothing.
    void PrefetchSharedFixedText(const QString& text) const;
    bool Ok() const { return m_ok; }
    qint64 BytesWritten() const { return m_written; }

private:
    QIODevice* m_device;
    bool m_ok = true;
    qint64 m_written = 0;

    struct EncodedText {
        const QChar* data;  // the shared characters, alive as long as the records written
        qsizetype size;
        char bytes[FixedText::Width];
    };
    std::vector<EncodedText> m_texts;
    std::unique_ptr<HashSlots> m_textSlots;  // by the address of the characters
};
