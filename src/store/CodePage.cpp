#include "CodePage.h"

#include <array>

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

QString Decode(const char* bytes, qsizetype count) {
    if (count <= 0) return QString();
    QString text(count, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < count; ++i) out[i] = kTables.toUnicode[in[i]];
    return text;
}

void EncodeInto(const QString& text, char* out) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t u = in[i];
        out[i] = u < 0x80 ? static_cast<char>(u) : EncodeChar(QChar(u));
    }
}

QByteArray Encode(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    EncodeInto(text, bytes.data());
    return bytes;
}

}  // namespace CodePage
