#pragma once

#include <QList>
#include <QString>

#include "LoadReport.h"

// What the user is told after files loaded with problems: a message short enough for any
// screen, and the whole list for the message box's details. The one place this text is made.
struct LoadReportText {
    // Per file at most this many problems in the message; the rest as "and N more".
    static constexpr int ShownPerFile = 10;

    QString text;     // per file: where its original was kept, then its first problems
    QString details;  // every problem of every file

    static LoadReportText Build(const QList<LoadReport>& reports);
};
