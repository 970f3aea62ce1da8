#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The problems found in one data file, in the order they were found, each one line of text.
// A damaged file may repeat one name in every record, or hold a record that could not be read
// and after it nothing but records read from a wrong position: the problem told of each such
// record is kept as its parts and put into words only when it is read, so that a file of a
// million equal names does not load a million sentences nobody may read.
class LoadProblems {
public:
    LoadProblems& operator<<(const QString& problem);

    // Record number (1-based) at offset repeats the name of an earlier record. SetLoadedAs
    // tells, in the same order, what it was loaded as.
    void AddDuplicate(qint32 number, qint64 offset, const QString& name);
    void ReserveDuplicates(qsizetype count);
    qsizetype DuplicateCount() const { return m_duplicates.size(); }
    void SetLoadedAs(qsizetype k, const QString& name) { m_entries[m_duplicates[k]].second = name; }

    // Record number at offset could not be read, for the reason given, and was left out.
    void AddDropped(qint32 number, qint64 offset, const QString& reason);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList Texts() const;  // every problem in words, in the order found
    // The first count problems in words: a long list is shown only in part.
    QStringList Texts(qsizetype count) const;

private:
    enum class Kind : quint8 { Text, Duplicate, Dropped };
    struct Entry {
        qint64 offset;
        qint32 number;
        Kind kind;
        QString first;   // the text; the name repeated; why the record could not be read
        QString second;  // what a repeated name was loaded as
    };
    static QString Text(const Entry& entry);

    QList<Entry> m_entries;         // in the order found
    QList<qsizetype> m_duplicates;  // where in m_entries each duplicate is
};
