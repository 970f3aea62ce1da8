#include "FixedText.h"

#include <cstring>

#include "CodePage.h"

namespace FixedText {

QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
    if (begin == 0 && end == text.size()) return text;
    return text.mid(begin, end - begin);
}

void TrimmedRange(const char* field, qsizetype* begin, qsizetype* end) {
    qsizetype b = 0;
    qsizetype e = Width;
    // Most of a field is the padding after its text: pass over it eight bytes at a time.
    constexpr quint64 kSpaces = 0x2020202020202020ULL;
    while (e >= 8) {
        quint64 word;
        std::memcpy(&word, field + e - 8, 8);
        if (word != kSpaces) break;
        e -= 8;
    }
    while (e > 0 && field[e - 1] == ' ') --e;
    while (b < e && field[b] == ' ') ++b;
    *begin = b;
    *end = e;
}

QString Decode(const char* field) {
    qsizetype begin = 0;
    qsizetype end = 0;
    TrimmedRange(field, &begin, &end);
    return CodePage::Decode(field + begin, end - begin);
}

QString Pad(const QString& text) {
    if (text.size() >= Width) return text.left(Width);
    return text + QString(Width - text.size(), QLatin1Char(' '));
}

void Put(const QString& text, char* out) {
    const qsizetype used = qMin<qsizetype>(text.size(), Width);
    CodePage::EncodeInto(QStringView(text).first(used), out);
    std::memset(out + used, ' ', static_cast<size_t>(Width - used));
}

QString StoredForm(const QString& text) {
    // A save writes "?" for what the code page cannot hold; every other character comes back
    // as it was.
    QString field = text.left(Width);
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (!CodePage::CanHold(field.at(i))) field[i] = QLatin1Char('?');
    }
    return TrimSpaces(field);
}

}  // namespace FixedText
