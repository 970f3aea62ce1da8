#pragma once

#include <QString>

// Whether a data file could be replaced by a save, asked before the user starts editing.
class Saveability {
public:
    // Why a save of the file at path would fail, or an empty text when nothing is seen in
    // its way. A missing file is fine as long as its folder can be written.
    static QString Problem(const QString& path);
};
