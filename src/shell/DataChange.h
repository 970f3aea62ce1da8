#pragma once

#include <QString>
#include <QStringList>

// What a step of the history changed, as the windows need to know it: which kind of record,
// which records by key, and for recipe lines which line. A step carried into many records
// (a glass or ingredient rename reaching the recipes, a subtree removal) names them all in
// one notice.
struct DataChange {
    enum class Record { Glass, Ingredient, Recipe };
    enum class Kind { Added, Removed, Renamed, Changed, LineAdded, LineRemoved, LineChanged };

    Kind kind;
    Record record;
    // The records as they are keyed after the change (a removal: before it).
    QStringList keys;
    // Renamed: the key the record had before.
    QString oldKey;
    // Line notices: the line's key within the recipe named in keys.
    QString lineKey;

    // The one record the notice names; empty when it names several.
    QString Key() const { return keys.size() == 1 ? keys.first() : QString(); }
};
