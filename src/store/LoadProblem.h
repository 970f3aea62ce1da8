#pragma once

#include <QString>
#include <QtGlobal>

// One thing wrong with a data file as it was loaded, kept as its parts: which record, where,
// what it is called and what kind of problem it is. Its words are made here and only here, so
// that the editor's report and the data tool's check say the same thing the same way.
struct LoadProblem {
    enum class Kind : quint8 {
        Unreadable,                 // the file could not be read at all; detail: why
        TooShortForCount,           // other: the file's size
        NegativeCount,              // other: the count
        EndsEarly,                  // record: the records there were; other: the count
        NegativeDisplayTextLength,  // a record kept; other: the length
        Dropped,                    // detail: why the record could not be read
        DroppedForSameReason,       // record to other, all at offset, as the one before
        LeftOver,                   // other: the bytes after the last record, from offset
        Duplicate,                  // name: the name repeated; detail: what it was loaded as
        ParentAfter,                // detail: the parent; other: the parent's record
        TooDeep,                    // an ingredient too far below the top of the tree
        BackupNotKept,              // the damaged file's original could not be kept
    };

    qint64 offset = 0;  // where in the file the record starts
    qint32 record = 0;  // its number in the file, from 1; 0 when the problem is the file's
    qint32 other = 0;   // a second number, as the kind says
    Kind kind = Kind::Unreadable;
    QString name;    // the record's name, as far as it could be read
    QString detail;  // as the kind says

    // Whether the problem is about one record that a list names before What(): true for those
    // whose words leave out the record, false for those said of the file as a whole.
    bool OfOneRecord() const;
    // The problem in words, without the record it is about when OfOneRecord().
    QString What() const;
    // The problem as the editor lists it: the record and where it is, then what.
    QString Text() const;
};
