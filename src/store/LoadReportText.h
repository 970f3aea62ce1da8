#pragma once

#include <QList>
#include <QString>

#include "LoadReport.h"

// What the user is told after files loaded with problems: a message short enough for any
// screen, and a longer list for the message box's details. The one place this text is made.
struct LoadReportText {
    // Per file at most this many problems in the message; the rest as "and N more".
    static constexpr int ShownPerFile = 10;
    // Per file at most this many problems in the details: a box's details with a million
    // lines take minutes to lay out, and nobody reads that far.
    static constexpr int DetailedPerFile = 1000;

    QString text;     // per file: where its original was kept, its first problems, its count
    QString details;  // per file: its problems, as many as DetailedPerFile

    static LoadReportText Build(const QList<LoadReport>& reports);
};
