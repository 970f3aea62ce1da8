/*
 * Implements the bounds-checked reader. Take, Read, ReadInt32 and ReadUInt8 first check the count
 * against the bytes left, then call Fill, which makes sure the requested bytes sit in m_window,
 * the slice of the file that begins at m_windowStart. At() then points into that window. A whole
 * in-memory file is one window from offset 0. A device is read a piece at a time, and any refill
 * may move or resize the window. SharedFixedText and LineKey keep per-reader caches, so that
 * repeated names and line keys share strings.
 */
#include "DataReader.h"

#include <QIODevice>
#include <cstring>

#include "CodePage.h"
#include "FixedText.h"
#include "NewUniqueKey.h"

namespace {

// How much is read from a device at a time.
constexpr qint64 kPiece = qint64(1) << 20;

}  // namespace

DataReader::DataReader(QByteArray bytes) : m_window(std::move(bytes)), m_size(m_window.size()) {}

DataReader::DataReader(QIODevice* device, qint64 size) : m_device(device), m_size(size) {}

bool DataReader::Fill(qint64 count) {
    const qint64 windowEnd = m_windowStart + m_window.size();
    // The window already covers the requested bytes. Nothing is read.
    if (m_pos >= m_windowStart && m_pos + count <= windowEnd) return true;
    if (!m_device) return false;  // a whole file in memory has all it will ever have
    // Keep what is still ahead, drop what was read, and read on into the same buffer: a
    // piece at a time, or as much as one long text needs.
    qint64 kept = 0;
    // Example: the window covers 0..1048576, the position is 1048570 and 10 bytes are wanted. The
    // 6 unread bytes move to the front of the window, and reading goes on after them.
    if (m_pos < windowEnd && m_pos >= m_windowStart) {
        kept = windowEnd - m_pos;
        std::memmove(m_window.data(), m_window.constData() + (m_pos - m_windowStart),
                     static_cast<size_t>(kept));
    } else if (!m_device->seek(m_pos)) {
        return false;
    }
    // At least count and at least a piece, but never past the end of the file. Peek and Take have
    // already checked that count fits in Remaining.
    const qint64 wanted = qMin(qMax(count, kPiece), m_size - m_pos);
    m_window.resize(wanted);
    qint64 got = kept;
    while (got < wanted) {
        const qint64 n = m_device->read(m_window.data() + got, wanted - got);
        // A short or failed device read ends the loop. If got is then below count, Fill reports
        // failure, and the caller records Unreadable.
        if (n <= 0) break;
        got += n;
    }
    m_window.truncate(got);
    m_windowStart = m_pos;
    return got >= count;
}

std::nullptr_t DataReader::Unreadable() {
    m_error = QStringLiteral(
                  "the file could not be read on at offset %1; it may have become "
                  "shorter while it was read")
                  .arg(m_pos);
    return nullptr;
}

const char* DataReader::Peek(qint64 count) {
    if (count < 0 || count > Remaining() || !Fill(count)) return nullptr;
    return At();
}

bool DataReader::Check(qint64 count, const char* what) {
    if (count < 0) {
        m_error = QStringLiteral("%1 %2 is negative at offset %3")
                      .arg(QLatin1String(what))
                      .arg(count)
                      .arg(m_pos);
        return false;
    }
    if (count > Remaining()) {
        m_error = QStringLiteral("%1 %2 is more than the %3 bytes left at offset %4")
                      .arg(QLatin1String(what))
                      .arg(count)
                      .arg(Remaining())
                      .arg(m_pos);
        return false;
    }
    return true;
}

bool DataReader::Read(char* out, qint64 count) {
    const char* data = Take(count);
    if (!data) return false;
    if (count > 0) std::memcpy(out, data, static_cast<size_t>(count));
    return true;
}

const char* DataReader::Take(qint64 count) {
    // A count past the end gets the "ends inside the record" message. Check then rejects a
    // negative count.
    if (count > Remaining() && count >= 0) {
        m_error = QStringLiteral(
                      "the file ends inside the record at offset %1 (%2 bytes needed, %3 left)")
                      .arg(m_pos)
                      .arg(count)
                      .arg(Remaining());
        return nullptr;
    }
    if (!Check(count, "size")) return nullptr;
    if (!Fill(count)) return Unreadable();
    const char* data = At();
    // The pointer is taken before the position advances. It stays valid only until the next Fill
    // moves the window.
    m_pos += count;
    return data;
}

// The skipped bytes are never fetched. A later Fill seeks past them when they lie outside the
// window.
bool DataReader::Skip(qint64 count) {
    if (!Check(count, "data length")) return false;
    m_pos += count;
    return true;
}

bool DataReader::ReadInt32(qint32& value) {
    const char* data = Take(4);
    if (!data) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    // Little-endian. Bytes 01 00 00 80 give 0x80000001, which is -2147483647.
    value = static_cast<qint32>(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 |
                                quint32(b[3]) << 24);
    return true;
}

bool DataReader::ReadUInt8(quint8& value) {
    const char* data = Take(1);
    if (!data) return false;
    value = static_cast<quint8>(*data);
    return true;
}

bool DataReader::ReadText(qint64 count, QString& text) {
    if (!Check(count, "text length")) return false;
    if (!Fill(count)) {
        Unreadable();
        return false;
    }
    // The text is decoded straight from the window, and the position advances only after success.
    text = CodePage::Decode(At(), count);
    m_pos += count;
    return true;
}

QString DataReader::SharedFixedText(const char* data) {
    qsizetype begin = 0;
    qsizetype end = 0;
    FixedText::TrimmedRange(data, &begin, &end);
    if (end == begin) return QString();
    // Looked up by the field's bytes, before any decoding: equal bytes decode to equal text.
    const QByteArray bytes = QByteArray::fromRawData(data + begin, end - begin);
    const auto found = m_texts.constFind(bytes);
    if (found != m_texts.constEnd()) return *found;
    const QString text = CodePage::Decode(bytes.constData(), bytes.size());
    // Enough for the distinct names of any real file; past that, texts are decoded anew.
    constexpr qsizetype kMaxTexts = 1 << 16;
    // Past 65536 cached texts, each new text is decoded but not kept.
    if (m_texts.size() < kMaxTexts)
        m_texts.insert(QByteArray(bytes.constData(), bytes.size()), text);
    return text;
}

QString DataReader::LineKey(qsizetype index) {
    while (m_lineKeys.size() <= index) m_lineKeys.append(NewUniqueKey());
    return m_lineKeys.at(index);
}
