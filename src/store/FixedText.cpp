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

QString Pad(const QString& text) {
    if (text.size() >= Width) return text.left(Width);
    return text + QString(Width - text.size(), QLatin1Char(' '));
}

void Put(const QString& text, char* out) {
    const qsizetype used = qMin<qsizetype>(text.size(), Width);
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < used; ++i) {
        const char16_t u = in[i].unicode();
        out[i] = u < 0x80 ? static_cast<char>(u) : CodePage::EncodeChar(in[i]);
    }
    std::memset(out + used, ' ', static_cast<size_t>(Width - used));
}

}  // namespace FixedText
