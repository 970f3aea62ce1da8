/*
 * Builds a JSON array of records in a byte buffer, one field per indented line, while a record's
 * list items are each written on one line. Calls go in order: BeginRecord, then fields through
 * Text, Number, Flag or Null, or a list made of BeginList, then BeginListItem, Item fields and
 * EndListItem for each item, then EndList; then EndRecord. Finish closes the array. The m_first
 * flags decide whether a comma goes before the next record, field, item or item field, which is
 * why each Begin call sets them.
 */
#include "JsonWriter.h"

JsonWriter::JsonWriter() { m_out.append('['); }

void JsonWriter::BeginRecord() {
    // Every record after the first is preceded by a comma, so records are separated without one
    // trailing the last.
    m_out.append(m_firstRecord ? "\n  {" : ",\n  {");
    m_firstRecord = false;
    m_firstField = true;
}

void JsonWriter::EndRecord() { m_out.append("\n  }"); }

// Writes the separator, the indent and the quoted key. The key is copied as it is with no
// escaping, so it must not hold a quote or backslash.
void JsonWriter::Key(const char* key) {
    m_out.append(m_firstField ? "\n    \"" : ",\n    \"");
    m_firstField = false;
    m_out.append(key);
    m_out.append("\": ");
}

void JsonWriter::Text(const char* key, QStringView text) {
    Key(key);
    AppendString(m_out, text);
}

void JsonWriter::Number(const char* key, qint64 value) {
    Key(key);
    m_out.append(QByteArray::number(value));
}

// 0 and 1 become false and true; any larger value is written as a number, so a flag byte holding
// something else keeps its value when written out.
void JsonWriter::Flag(const char* key, quint8 value) {
    if (value > 1) {
        Number(key, value);
        return;
    }
    Key(key);
    m_out.append(value == 1 ? "true" : "false");
}

void JsonWriter::Null(const char* key) {
    Key(key);
    m_out.append("null");
}

void JsonWriter::BeginList(const char* key) {
    Key(key);
    m_out.append('[');
    m_firstItem = true;
}

void JsonWriter::BeginListItem() {
    m_out.append(m_firstItem ? "\n      {" : ",\n      {");
    m_firstItem = false;
    m_firstItemField = true;
}

void JsonWriter::ItemKey(const char* key) {
    m_out.append(m_firstItemField ? "\"" : ", \"");
    m_firstItemField = false;
    m_out.append(key);
    m_out.append("\": ");
}

void JsonWriter::ItemText(const char* key, QStringView text) {
    ItemKey(key);
    AppendString(m_out, text);
}

void JsonWriter::ItemNumber(const char* key, qint64 value) {
    ItemKey(key);
    m_out.append(QByteArray::number(value));
}

void JsonWriter::EndListItem() { m_out.append('}'); }

// An empty list closes on its own line as "[]"; one with items closes on a new line under the key.
void JsonWriter::EndList() { m_out.append(m_firstItem ? "]" : "\n    ]"); }

// With no records the result is "[]\n"; otherwise "[", the records and "\n]\n". The buffer is then
// emptied back to "[" and m_firstRecord is reset, so the writer can start a new array.
QByteArray JsonWriter::Finish() {
    m_out.append(m_firstRecord ? "]\n" : "\n]\n");
    QByteArray done = std::move(m_out);
    m_out = QByteArray("[");
    m_firstRecord = true;
    return done;
}

void JsonWriter::AppendString(QByteArray& out, QStringView text) {
    static const char kHex[] = "0123456789abcdef";
    out.append('"');
    const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype plain = 0;  // start of the run of characters copied as they are
    auto flush = [&](qsizetype upTo) {
        // Printable ASCII goes out byte for byte; the rest of a run through Qt's UTF-8 encoder.
        for (qsizetype i = plain; i < upTo; ++i) {
            if (in[i] >= 0x80) {
                // One non-ASCII character sends the whole run through toUtf8, so multi-unit
                // characters are encoded together.
                out.append(text.mid(plain, upTo - plain).toUtf8());
                return;
            }
        }
        for (qsizetype i = plain; i < upTo; ++i) out.append(static_cast<char>(in[i]));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
        if (!control && c != u'"' && c != u'\\') continue;
        flush(i);
        // The escaped character is written here, so the next plain run starts just after it.
        plain = i + 1;
        switch (c) {
            case u'"':
                out.append("\\\"");
                break;
            case u'\\':
                out.append("\\\\");
                break;
            case u'\n':
                out.append("\\n");
                break;
            case u'\r':
                out.append("\\r");
                break;
            case u'\t':
                out.append("\\t");
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    flush(n);
    out.append('"');
}
