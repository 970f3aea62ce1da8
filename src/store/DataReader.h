#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "FixedText.h"

class HashSlots;

// A bounds-checked cursor over a whole data file held in memory: the "open file" that the
// records' LoadFromFile methods read from. Every read checks the bytes left first; a failed
// read leaves the position unchanged and records why.
class DataReader {
public:
    explicit DataReader(QByteArray bytes);
    ~DataReader();

    qint64 Position() const { return m_pos; }
    qint64 Size() const { return m_bytes.size(); }
    qint64 Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // Reads exactly count bytes; false (and an error) when fewer are left.
    bool Read(char* out, qint64 count);
    // Points at count bytes in place and moves past them; null when fewer are left.
    const char* Take(qint64 count);
    bool Skip(qint64 count);
    bool ReadInt32(qint32& value);
    bool ReadUInt8(quint8& value);
    // Reads count bytes as code-page text. A negative count or one past the end fails
    // before anything is allocated.
    bool ReadText(qint64 count, QString& text);

    // The text of a 50-byte field at data (a pointer into this reader's bytes) with the
    // surrounding spaces removed. Fields holding the same bytes share one string: a large
    // recipe file names the same few thousand ingredients hundreds of thousands of times.
    QString SharedFixedText(const char* data);
    // About to read count fields at the current position, stride bytes apart, through
    // SharedFixedText: starts fetching what their look-ups will touch, so that the memory
    // waits overlap instead of coming one after another. Changes nothing.
    void PrefetchFixedTexts(qsizetype stride, int count);

    // Why the last failed read failed, with the offset it was at.
    QString Error() const { return m_error; }
    void SetError(const QString& error) { m_error = error; }

    const QByteArray& Bytes() const { return m_bytes; }

private:
    static quint32 TextHash(const char* data, qsizetype* begin, qsizetype* length);
    bool Check(qint64 count, const char* what);

    // The texts seen so far, in the order first seen, each with its field's bytes: comparing
    // against the place in the file where a text was first seen would cost a cache miss.
    struct CachedText {
        qsizetype length = 0;
        char bytes[FixedText::Width];
        QString text;
    };
    std::vector<CachedText> m_texts;
    std::unique_ptr<HashSlots> m_textSlots;  // by the hash of the field's bytes

    QByteArray m_bytes;
    qint64 m_pos = 0;
    QString m_error;
};
