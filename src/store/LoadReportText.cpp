/*
 * Builds both texts in one pass over the reports and skips any report without problems. Each such
 * file gets its path line in both texts. The message then takes the backup line, at most
 * ShownPerFile problems and the records-loaded line. The details take up to DetailedPerFile
 * problems. An "and N more" line is added wherever the count passes either limit, and blank lines
 * separate the files in the message.
 */
#include "LoadReportText.h"

#include <QDir>
#include <QStringList>

namespace {

QString MoreLine(qsizetype more) { return QStringLiteral("  - and %1 more").arg(more); }

QString LoadedLine(int loaded) {
    if (loaded == 0) return QStringLiteral("  No records were loaded.");
    if (loaded == 1) return QStringLiteral("  1 record was loaded.");
    return QStringLiteral("  %1 records were loaded.").arg(loaded);
}

}  // namespace

LoadReportText LoadReportText::Build(const QList<LoadReport>& reports) {
    QStringList text;
    QStringList details;
    for (const LoadReport& report : reports) {
        if (!report.HasProblems()) continue;
        const QString file = QStringLiteral("%1:").arg(QDir::toNativeSeparators(report.fileName));
        text << file;
        details << file;
        // The backup first: it is what the user may need, and the list below may be long.
        if (!report.backupPath.isEmpty()) {
            text << QStringLiteral("  The original file was kept as %1.")
                        .arg(QDir::toNativeSeparators(report.backupPath));
        }
        // Only the problems shown are put into words.
        const qsizetype count = report.problems.size();
        // At most DetailedPerFile problems are worded. The message takes the first ShownPerFile of
        // these, which works because ShownPerFile is the smaller limit.
        const QStringList problems = report.problems.Texts(DetailedPerFile);
        for (qsizetype i = 0; i < problems.size(); ++i) {
            const QString line = QStringLiteral("  - ") + problems[i];
            details << line;
            if (i < ShownPerFile) text << line;
        }
        // For example, 25 problems give the message 10 lines and "and 15 more", while the details
        // hold all 25 with no more line.
        if (count > ShownPerFile) text << MoreLine(count - ShownPerFile);
        if (count > DetailedPerFile) details << MoreLine(count - DetailedPerFile);
        text << LoadedLine(report.recordsLoaded);
        text << QString();
    }
    // Drops the blank line after the last file, so the message does not end in an empty line. The
    // details have no blank lines to drop.
    if (!text.isEmpty()) text.removeLast();
    return LoadReportText{text.join(QLatin1Char('\n')), details.join(QLatin1Char('\n'))};
}
