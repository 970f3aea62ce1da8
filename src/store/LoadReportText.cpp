#include "LoadReportText.h"

#include <QDir>
#include <QStringList>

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
        const QStringList problems = report.problems.Texts();
        const qsizetype count = problems.size();
        for (qsizetype i = 0; i < count; ++i) {
            const QString line = QStringLiteral("  - ") + problems[i];
            details << line;
            if (i < ShownPerFile) text << line;
        }
        if (count > ShownPerFile)
            text << QStringLiteral("  - and %1 more").arg(count - ShownPerFile);
        text << QString();
    }
    text << QStringLiteral("The records that could be read were loaded.");
    return LoadReportText{text.join(QLatin1Char('\n')), details.join(QLatin1Char('\n'))};
}
