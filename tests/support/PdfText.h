#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a PDF file holds, read with poppler's tools (poppler-utils): its text as a reader's
// copy and paste would find it, and its number of pages. An empty text or -1 when the tool
// failed or is missing; the error then says why.
namespace PdfText {

inline QString Run(const QString& tool, const QStringList& arguments, QString* error) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = tool + QStringLiteral(": ") + process.errorString() + QLatin1Char(' ') +
                     QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the pages first to last (1-based; 0 for every page), in reading order.
inline QString Text(const QString& pdf, int first = 0, int last = 0, QString* error = nullptr) {
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8")};
    if (first > 0) arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0) arguments << QStringLiteral("-l") << QString::number(last);
    arguments << pdf << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), arguments, error);
}

inline int Pages(const QString& pdf, QString* error = nullptr) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf}, error);
    const auto match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace PdfText
