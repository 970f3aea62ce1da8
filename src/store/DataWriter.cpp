#include "DataWriter.h"

#include <QIODevice>
#include <cstring>

#include "CodePage.h"
#include "WriteFully.h"

DataWriter::DataWriter(QIODevice* device, FileState::Hasher* hasher, qsizetype bufferSize)
    : m_device(device), m_hasher(hasher) {
    if (bufferSize > 0) {
        m_buffer = std::make_unique<char[]>(static_cast<size_t>(bufferSize));
        m_bufferSize = bufferSize;
    }
}

DataWriter::~DataWriter() = default;

bool DataWriter::Write(const char* data, qint64 count) {
    if (!m_ok) return false;
    if (count <= 0) return true;
    if (count <= m_bufferSize) {
        if (m_buffered + count > m_bufferSize && !Flush()) return false;
        std::memcpy(m_buffer.get() + m_buffered, data, static_cast<size_t>(count));
        m_buffered += count;
        return true;
    }
    return Flush() && Hand(data, count);
}

bool DataWriter::Flush() {
    if (!m_ok) return false;
    const qsizetype count = m_buffered;
    m_buffered = 0;
    return count == 0 || Hand(m_buffer.get(), count);
}

bool DataWriter::Hand(const char* data, qint64 count) {
    if (!m_device || !WriteFully(*m_device, data, count)) {
        m_ok = false;
        return false;
    }
    if (m_hasher) m_hasher->Add(data, count);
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

void DataWriter::PutSharedFixedText(const QString& text, char* out) {
    // Enough for the distinct names of any real file; past that, texts are encoded anew.
    constexpr qsizetype kMaxTexts = 1 << 16;
    const QChar* chars = text.constData();
    const auto found = m_fields.constFind(chars);
    if (found != m_fields.constEnd() && found->text.size() == text.size()) {
        std::memcpy(out, found->bytes, FixedText::Width);
        return;
    }
    FixedText::Put(text, out);
    // Only text in memory of its own is held: characters a string merely points at (raw
    // data) belong to someone who may change them.
    if (text.isEmpty() || !text.data_ptr().isMutable() || found != m_fields.constEnd() ||
        m_fields.size() >= kMaxTexts)
        return;
    Field& field = m_fields[chars];
    field.text = text;
    std::memcpy(field.bytes, out, FixedText::Width);
}
