#include "CodePage.h"

#include <array>
#include <cstring>

namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes it leaves undefined keep their own number
// as a C1 control, so every byte decodes to a distinct character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Tables {
    std::array<char16_t, 256> toUnicode{};

    constexpr Tables() {
        for (int b = 0; b < 256; ++b) toUnicode[b] = static_cast<char16_t>(b);
        for (int i = 0; i < 32; ++i) toUnicode[0x80 + i] = kHigh[i];
    }
};

constexpr Tables kTables;

bool HasHighByte(const unsigned char* bytes, qsizetype count) {
    unsigned char high = 0;
    for (qsizetype i = 0; i < count; ++i) high |= bytes[i];
    return high & 0x80;
}

// The reverse direction is only needed for the 27 characters outside Latin-1.
char EncodeSpecial(char16_t u) {
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

namespace CodePage {

QChar DecodeChar(unsigned char byte) { return QChar(kTables.toUnicode[byte]); }

char EncodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    return EncodeSpecial(u);
}

bool CanHold(QChar c) { return c == QLatin1Char('?') || EncodeChar(c) != '?'; }

QString DropUnheld(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if (CanHold(c)) kept += c;
    }
    return kept.size() == text.size() ? text : kept;
}

void DecodeInto(const char* bytes, qsizetype count, char16_t* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < count; ++i) out[i] = kTables.toUnicode[in[i]];
}

QString Decode(const char* bytes, qsizetype count) {
    if (count <= 0) return QString();
    // Latin-1 is the code page but for bytes 0x80..0x9F, and Qt widens it fast; only text
    // with a byte above 0x7F is looked at again, a word at a time.
    QString text = QString::fromLatin1(bytes, count);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    if (i == count || (i + 8 > count && !HasHighByte(in + i, count - i))) return text;
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (; i < count; ++i) {
        if ((in[i] & 0xE0) == 0x80) out[i] = kTables.toUnicode[in[i]];
    }
    return text;
}

void EncodeInto(QStringView text, char* out) {
    const char16_t* in = text.utf16();
    const qsizetype count = text.size();
    char16_t high = 0;
    for (qsizetype i = 0; i < count; ++i) {
        out[i] = static_cast<char>(in[i]);
        high |= in[i];
    }
    if (high < 0x80) return;
    for (qsizetype i = 0; i < count; ++i) {
        if (in[i] >= 0x80) out[i] = EncodeChar(QChar(in[i]));
    }
}

QByteArray Encode(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    EncodeInto(text, bytes.data());
    return bytes;
}

}  // namespace CodePage
