#pragma once

#include <QString>

#include "LoadProblems.h"

// What went wrong while one data file was read. Empty problems: the file loaded cleanly.
struct LoadReport {
    QString fileName;       // full path of the file
    LoadProblems problems;  // each as its parts: which record, where, what kind
    QString backupPath;     // where the original was kept, when it was damaged
    int recordsLoaded = 0;

    bool HasProblems() const { return !problems.isEmpty(); }
};
