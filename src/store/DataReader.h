#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "FixedText.h"

class QIODevice;

// A bounds-checked cursor over a data file: the "open file" that the records' LoadFromFile
// methods read from. Every read checks the bytes left first; a failed read leaves the
// position unchanged and records why. The file is either held whole in memory or read from
// a device a piece at a time, so that a large file never sits in memory beside its records.
class DataReader {
public:
    explicit DataReader(QByteArray bytes);
    // Reads the first size bytes of device, from its current position, as they are needed.
    DataReader(QIODevice* device, qint64 size);

    qint64 Position() const { return m_pos; }
    qint64 Size() const { return m_size; }
    qint64 Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

    // Reads exactly count bytes; false (and an error) when fewer are left.
    bool Read(char* out, qint64 count);
    // Points at count bytes in place and moves past them; null when fewer are left. The
    // bytes stay valid until the next read.
    const char* Take(qint64 count);
    // Points at the next count bytes without moving past them; null when fewer are left.
    const char* Peek(qint64 count);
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

    // A key for the line at index (from 0) of a recipe. A line's key only has to tell it from
    // the other lines of its recipe, so one set of new random keys serves every recipe read
    // from this file: hundreds of thousands of lines share a few strings.
    QString LineKey(qsizetype index);

    // Why the last failed read failed, with the offset it was at.
    QString Error() const { return m_error; }
    void SetError(const QString& error) { m_error = error; }

private:
    bool Check(qint64 count, const char* what);

    // The shared texts, by the bytes they were decoded from: only a text met for the first
    // time is decoded and allocated.
    QHash<QByteArray, QString> m_texts;
    QStringList m_lineKeys;

    // Makes the count bytes at the position available in m_window; false when they cannot
    // be read (the file became shorter).
    bool Fill(qint64 count);
    // Records that the file could not be read on at the position; null, for the caller.
    std::nullptr_t Unreadable();
    const char* At() const { return m_window.constData() + (m_pos - m_windowStart); }

    QByteArray m_window;       // the bytes of the file from m_windowStart on
    qint64 m_windowStart = 0;  // the file offset of m_window's first byte
    QIODevice* m_device = nullptr;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    QString m_error;
};
