#include "DataReader.h"

#include <cstring>

#include "CodePage.h"
#include "FixedText.h"

DataReader::DataReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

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
    if (count > Remaining() && count >= 0) {
        m_error = QStringLiteral(
                      "the file ends inside the record at offset %1 (%2 bytes needed, %3 left)")
                      .arg(m_pos)
                      .arg(count)
                      .arg(Remaining());
        return nullptr;
    }
    if (!Check(count, "size")) return nullptr;
    const char* data = m_bytes.constData() + m_pos;
    m_pos += count;
    return data;
}

bool DataReader::Skip(qint64 count) {
    if (!Check(count, "data length")) return false;
    m_pos += count;
    return true;
}

bool DataReader::ReadInt32(qint32& value) {
    const char* data = Take(4);
    if (!data) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(data);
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
    text = CodePage::Decode(m_bytes.constData() + m_pos, count);
    m_pos += count;
    return true;
}

QString DataReader::SharedFixedText(const char* data) {
    qsizetype begin = 0;
    qsizetype end = 0;
    FixedText::TrimmedRange(data, &begin, &end);
    if (end == begin) return QString();
    Field field;
    field.length = end - begin;
    std::memcpy(field.bytes, data + begin, static_cast<size_t>(field.length));
    const auto found = m_texts.constFind(field);
    if (found != m_texts.constEnd()) return *found;
    QString decoded = CodePage::Decode(data + begin, end - begin);
    // Enough for the distinct names of any real file; past that, texts are decoded anew.
    constexpr qsizetype kMaxTexts = 1 << 16;
    if (m_texts.size() < kMaxTexts) m_texts.insert(field, decoded);
    return decoded;
}
