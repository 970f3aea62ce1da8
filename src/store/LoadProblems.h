#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The problems found in one data file, in the order they were found, each one line of text.
// A damaged file may repeat one name in every record: the problem told of each such
// duplicate is kept as its parts and put into words only when it is read, so that a file of
// forty thousand equal names does not load forty thousand sentences nobody may read.
class LoadProblems {
public:
    LoadProblems& operator<<(const QString& problem);

    // Record number (1-based) at offset repeats the name of an earlier record. SetLoadedAs
    // tells, in the same order, what it was loaded as.
    void AddDuplicate(qint32 number, qint64 offset, const QString& name);
    void ReserveDuplicates(qsizetype count) { m_duplicates.reserve(count); }
    qsizetype DuplicateCount() const { return m_duplicates.size(); }
    qint32 DuplicateNumber(qsizetype k) const { return m_duplicates[k].number; }
    void SetLoadedAs(qsizetype k, const QString& name) { m_duplicates[k].loadedAs = name; }

    qsizetype size() const { return m_texts.size() + m_duplicates.size(); }
    bool isEmpty() const { return size() == 0; }
    QStringList Texts() const;  // every problem in words, in the order found

private:
    struct Duplicate {
        qint64 offset;
        qint32 number;
        qint32 textsBefore;  // how many of m_texts were found before it
        QString name;
        QString loadedAs;
    };
    static QString Text(const Duplicate& duplicate);

    QStringList m_texts;
    QList<Duplicate> m_duplicates;  // in the order found
};
