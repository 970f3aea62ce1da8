#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstring>

#include "FixedText.h"

// A bounds-checked cursor over a whole data file held in memory: the "open file" that the
// records' LoadFromFile methods read from. Every read checks the bytes left first; a failed
// read leaves the position unchanged and records why.
class DataReader {
public:
    explicit DataReader(QByteArray bytes);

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

    // Why the last failed read failed, with the offset it was at.
    QString Error() const { return m_error; }
    void SetError(const QString& error) { m_error = error; }

    const QByteArray& Bytes() const { return m_bytes; }

private:
    bool Check(qint64 count, const char* what);

    // A field's bytes, spaces trimmed, held in place: comparing against bytes kept
    // elsewhere on the heap would cost a cache miss per look-up.
    struct Field {
        qsizetype length = 0;
        char bytes[FixedText::Width];
        friend bool operator==(const Field& a, const Field& b) {
            return a.length == b.length &&
                   std::memcmp(a.bytes, b.bytes, static_cast<size_t>(a.length)) == 0;
        }
        friend size_t qHash(const Field& field, size_t seed) {
            return qHashBits(field.bytes, static_cast<size_t>(field.length), seed);
        }
    };
    QHash<Field, QString> m_texts;

    QByteArray m_bytes;
    qint64 m_pos = 0;
    QString m_error;
};
