#include "DataReader.h"

#include <QHashFunctions>
#include <cstring>

#include "CodePage.h"
#include "FixedText.h"
#include "HashSlots.h"

DataReader::DataReader(QByteArray bytes)
    : m_textSlots(std::make_unique<HashSlots>()), m_bytes(std::move(bytes)) {}

DataReader::~DataReader() = default;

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

quint32 DataReader::TextHash(const char* data, qsizetype* begin, qsizetype* length) {
    qsizetype end = 0;
    FixedText::TrimmedRange(data, begin, &end);
    *length = end - *begin;
    return static_cast<quint32>(qHashBits(data + *begin, static_cast<size_t>(*length)));
}

void DataReader::PrefetchFixedTexts(qsizetype stride, int count) {
    if (stride < FixedText::Width) return;
    // At most a recipe's worth at a time: the cache holds only so much.
    constexpr int kBatch = 16;
    const qint64 fit = Remaining() < FixedText::Width
                           ? 0
                           : (Remaining() - FixedText::Width) / stride + 1;  // fields in the file
    count = static_cast<int>(qMin<qint64>(qMin(count, kBatch), fit));
    const char* first = m_bytes.constData() + m_pos;
    const CachedText* found[kBatch];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        qsizetype begin = 0;
        qsizetype length = 0;
        const qint64 place = m_textSlots->Guess(TextHash(first + i * stride, &begin, &length));
        if (place < 0) continue;
        found[n] = &m_texts[static_cast<size_t>(place)];
        __builtin_prefetch(found[n]);
        ++n;
    }
    // The shared string's header, whose reference count each copy changes.
    for (int i = 0; i < n; ++i) __builtin_prefetch(found[i]->text.constData());
}

QString DataReader::SharedFixedText(const char* data) {
    qsizetype begin = 0;
    qsizetype length = 0;
    const quint32 hash = TextHash(data, &begin, &length);
    const char* text = data + begin;
    if (length == 0) return QString();

    const qint64 found = m_textSlots->Find(hash, [&](size_t place) {
        const CachedText& cached = m_texts[place];
        return cached.length == length &&
               std::memcmp(cached.bytes, text, static_cast<size_t>(length)) == 0;
    });
    if (found >= 0) return m_texts[static_cast<size_t>(found)].text;
    QString decoded = CodePage::Decode(text, length);
    // Enough for the distinct names of any real file; past that, texts are decoded anew.
    constexpr size_t kMaxTexts = 1 << 16;
    if (m_texts.size() >= kMaxTexts) return decoded;
    CachedText& cached = m_texts.emplace_back();
    cached.length = length;
    std::memcpy(cached.bytes, text, static_cast<size_t>(length));
    cached.text = decoded;
    m_textSlots->Insert(hash, m_texts.size() - 1);
    return decoded;
}
