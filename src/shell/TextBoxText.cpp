/*
 * Converts free texts between the records' CR LF line breaks and the text boxes' bare line feeds.
 */
#include "TextBoxText.h"

namespace TextBoxText {

QString ForTextBox(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString ForRecord(const QString& typed) {
    QString text = typed;
    // Pairs collapse first so none doubles: "a\r\nb" ends as "a\r\nb" again, not CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace TextBoxText
