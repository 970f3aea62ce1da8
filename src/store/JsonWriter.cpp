/*
 * Builds a JSON array of records in a byte buffer that grows by hand: each piece asks Room for
 * enough bytes, writes into them directly, and Commit records the new end. With a device, Room
 * hands the buffer over once it holds a piece's worth and then reuses it. Finish closes the array,
 * hands over or returns the rest, and starts the next document with its opening bracket.
 * First-flags for records, fields, list items and item fields decide whether a comma goes before
 * each part.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cstring>

#include "WriteFully.h"

namespace {

// How much a writer with a device gathers before it hands it over.
constexpr qsizetype kPiece = qsizetype(1) << 20;

// Writes text as a JSON string at out, which has room for 2 + 6 * text.size() bytes; returns
// the end of what was written.
char* PutString(char* out, QStringView text) {
    static const char kHex[] = "0123456789abcdef";
    char* p = out;
    *p++ = '"';
    const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'"' || c == u'\\') *p++ = '\\';
            *p++ = static_cast<char>(c);
        } else if (c == u'\n') {
            *p++ = '\\';
            *p++ = 'n';
        } else if (c == u'\r') {
            *p++ = '\\';
            *p++ = 'r';
        } else if (c == u'\t') {
            *p++ = '\\';
            *p++ = 't';
        } else if (c < 0xA0 || (c >= 0xD800 && c < 0xE000)) {
            // Control characters, the C1 controls the code page keeps for its undefined bytes,
            // and surrogates (which no code-page text holds) as escapes.
            *p++ = '\\';
            *p++ = 'u';
            *p++ = kHex[(c >> 12) & 0xF];
            *p++ = kHex[(c >> 8) & 0xF];
            *p++ = kHex[(c >> 4) & 0xF];
            *p++ = kHex[c & 0xF];
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    return p;
}

}  // namespace

JsonWriter::JsonWriter(QIODevice* device) : m_device(device) { Raw("["); }

// When the space left is short, a device writer first hands over a buffer of at least kPiece
// bytes, which empties it. Only if that still leaves too little does the buffer grow, to double
// its size or to what is needed plus 4096; the first Raw("[") grows an empty buffer to 4097 bytes.
char* JsonWriter::Room(qsizetype count) {
    if (m_size + count > m_out.size()) {
        if (m_device && m_size >= kPiece) Hand();
        if (m_size + count > m_out.size())
            m_out.resize(qMax(2 * m_out.size(), m_size + count + 4096));
    }
    return m_out.data() + m_size;
}

void JsonWriter::Hand() {
    // After a failed write the rest is dropped: the file is given up anyway.
    if (m_ok) m_ok = WriteFully(*m_device, m_out.constData(), m_size);
    // Reset even after a failure, so a device writer keeps reusing the same buffer.
    m_size = 0;
}

void JsonWriter::Raw(const char* text, qsizetype length) {
    char* p = Room(length);
    std::memcpy(p, text, static_cast<size_t>(length));
    Commit(p + length);
}

void JsonWriter::RawNumber(qint64 value) {
    // 24 bytes hold any qint64: at most 19 digits and a sign.
    char* p = Room(24);
    Commit(std::to_chars(p, p + 24, value).ptr);
}

void JsonWriter::RawString(QStringView text) { Commit(PutString(Room(2 + 6 * text.size()), text)); }

void JsonWriter::BeginRecord() {
    if (m_firstRecord)
        Raw("\n  {");
    else
        Raw(",\n  {");
    m_firstRecord = false;
    m_firstField = true;
}

void JsonWriter::EndRecord() { Raw("\n  }"); }

void JsonWriter::Key(const char* key) {
    if (m_firstField)
        Raw("\n    \"");
    else
        Raw(",\n    \"");
    m_firstField = false;
    // The key is copied as given, without escaping.
    Raw(key, static_cast<qsizetype>(std::strlen(key)));
    Raw("\": ");
}

void JsonWriter::Text(const char* key, QStringView text) {
    Key(key);
    RawString(text);
}

void JsonWriter::Number(const char* key, qint64 value) {
    Key(key);
    RawNumber(value);
}

void JsonWriter::Flag(const char* key, quint8 value) {
    // A byte above 1 goes out as a number, so 2 becomes "Key": 2 and the exact byte is kept.
    if (value > 1) {
        Number(key, value);
        return;
    }
    Key(key);
    if (value == 1)
        Raw("true");
    else
        Raw("false");
}

void JsonWriter::Null(const char* key) {
    Key(key);
    Raw("null");
}

void JsonWriter::BeginList(const char* key) {
    Key(key);
    Raw("[");
    m_firstItem = true;
}

void JsonWriter::BeginListItem() {
    if (m_firstItem)
        Raw("\n      {");
    else
        Raw(",\n      {");
    m_firstItem = false;
    m_firstItemField = true;
}

void JsonWriter::ItemKey(const char* key) {
    if (m_firstItemField)
        Raw("\"");
    else
        Raw(", \"");
    m_firstItemField = false;
    Raw(key, static_cast<qsizetype>(std::strlen(key)));
    Raw("\": ");
}

void JsonWriter::ItemText(const char* key, QStringView text) {
    ItemKey(key);
    RawString(text);
}

void JsonWriter::ItemNumber(const char* key, qint64 value) {
    ItemKey(key);
    RawNumber(value);
}

void JsonWriter::EndListItem() { Raw("}"); }

void JsonWriter::EndList() {
    // An empty list stays on the key's line as [].
    if (m_firstItem)
        Raw("]");
    else
        Raw("\n    ]");
}

QByteArray JsonWriter::Finish() {
    if (m_firstRecord)
        Raw("]\n");
    else
        Raw("\n]\n");
    QByteArray done;
    if (m_device) {
        Hand();
    } else {
        m_out.truncate(m_size);
        done = std::move(m_out);
    }
    m_out = QByteArray();
    m_size = 0;
    // Resetting and writing "[" again leaves the writer ready for another document; m_ok is kept.
    m_firstRecord = true;
    Raw("[");
    return done;
}

void JsonWriter::AppendString(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // Grows out by the worst case, then cuts it back to where PutString stopped.
    out.resize(start + 2 + 6 * text.size());
    out.truncate(PutString(out.data() + start, text) - out.constData());
}
