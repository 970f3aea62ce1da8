#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "LoadProblem.h"

// The problems found in one data file, in the order they were found. A damaged file may repeat
// one name in every record, or hold a record that could not be read and after it nothing but
// records read from a wrong position: each problem is kept as its parts and put into words only
// when it is read, so that a file of a million equal names does not load a million sentences
// nobody may read.
class LoadProblems {
public:
    void Add(LoadProblem problem) { m_entries.append(std::move(problem)); }

    // Record number (1-based) at offset repeats the name of an earlier record. SetLoadedAs
    // tells, in the same order, what it was loaded as.
    void AddDuplicate(qint32 number, qint64 offset, const QString& name);
    void ReserveDuplicates(qsizetype count);
    qsizetype DuplicateCount() const { return m_duplicates.size(); }
    void SetLoadedAs(qsizetype k, const QString& name) { m_entries[m_duplicates[k]].detail = name; }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const LoadProblem& at(qsizetype k) const { return m_entries[k]; }
    QList<LoadProblem>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<LoadProblem>::const_iterator end() const { return m_entries.cend(); }

    QStringList Texts() const;  // every problem as the editor tells it, in the order found
    // The first count problems in words: a long list is shown only in part.
    QStringList Texts(qsizetype count) const;

    // The number in the file of each of the count records loaded, in order: the records that
    // could not be read leave gaps.
    std::vector<qint32> NumbersOfLoaded(qsizetype count) const;

private:
    QList<LoadProblem> m_entries;   // in the order found
    QList<qsizetype> m_duplicates;  // where in m_entries each duplicate is
};
