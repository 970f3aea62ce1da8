#include "DataWriter.h"

#include <QIODevice>
#include <cstring>

#include "CodePage.h"
#include "HashSlots.h"

namespace {

quint32 AddressHash(const QChar* data) {
    return static_cast<quint32>((reinterpret_cast<quintptr>(data) >> 4) * 0x9E3779B97F4A7C15ULL >>
                                32);
}

}  // namespace

DataWriter::DataWriter(QIODevice* device)
    : m_device(device), m_textSlots(std::make_unique<HashSlots>()) {}

DataWriter::~DataWriter() = default;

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

bool DataWriter::WriteText(QStringView text) {
    // Encoded a piece at a time on the stack: instructions are written for every recipe.
    constexpr qsizetype kPiece = 4096;
    char bytes[kPiece];
    for (qsizetype at = 0; at < text.size(); at += kPiece) {
        const QStringView piece = text.mid(at, kPiece);
        CodePage::EncodeInto(piece, bytes);
        if (!Write(bytes, piece.size())) return false;
    }
    return Ok();
}

void DataWriter::PrefetchSharedFixedText(const QString& text) const {
    const qint64 place = m_textSlots->Guess(AddressHash(text.constData()));
    if (place >= 0) __builtin_prefetch(&m_texts[static_cast<size_t>(place)]);
}

void DataWriter::PutSharedFixedText(const QString& text, char* out) {
    // Enough for the distinct names of any real file; past that, texts are encoded anew.
    constexpr size_t kMaxTexts = 1 << 16;
    const QChar* data = text.constData();
    if (text.isEmpty() || m_texts.size() >= kMaxTexts) {
        FixedText::Put(text, out);
        return;
    }
    const quint32 hash = AddressHash(data);
    const qint64 found = m_textSlots->Find(hash, [&](size_t place) {
        return m_texts[place].data == data && m_texts[place].size == text.size();
    });
    if (found >= 0) {
        std::memcpy(out, m_texts[static_cast<size_t>(found)].bytes, FixedText::Width);
        return;
    }
    FixedText::Put(text, out);
    EncodedText& encoded = m_texts.emplace_back();
    encoded.data = data;
    encoded.size = text.size();
    std::memcpy(encoded.bytes, out, FixedText::Width);
    m_textSlots->Insert(hash, m_texts.size() - 1);
}
