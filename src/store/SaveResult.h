#pragma once

#include <QString>

// The outcome of one saver. On failure the old file is untouched and message holds the
// text to show the user ("Error saving glasses." and so on); detail says why, for logs
// and tests.
struct SaveResult {
    bool ok = true;
    QString message;
    QString detail;
    // Where the version of the file that another program had written since the load was kept
    // before it was replaced; empty when nobody else changed it.
    QString keptChangedAs;
    // False when trying again cannot succeed while the editor runs: the saver refuses the file
    // for what it was at the load (unreadable, not a regular file, too large), or for what it
    // is (another of the data files).
    bool canRetry = true;
};
