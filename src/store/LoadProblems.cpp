/*
 * Keeps a file's problems in the order found and puts them into words only on demand. Each
 * duplicate's place in the list is remembered, so SetLoadedAs can fill in its loaded name later.
 * NumbersOfLoaded rebuilds the file numbers of the loaded records by skipping those with Dropped
 * entries.
 */
#include "LoadProblems.h"

void LoadProblems::AddDuplicate(qint32 number, qint64 offset, const QString& name) {
    // The size is taken before the append, so it is the new entry's own index.
    m_duplicates.append(m_entries.size());
    m_entries.append(LoadProblem{offset, number, 0, LoadProblem::Kind::Duplicate, name, {}});
}

void LoadProblems::ReserveDuplicates(qsizetype count) {
    m_entries.reserve(m_entries.size() + count);
    m_duplicates.reserve(m_duplicates.size() + count);
}

QStringList LoadProblems::Texts() const { return Texts(m_entries.size()); }

QStringList LoadProblems::Texts(qsizetype count) const {
    // A negative count gives an empty list, and a count beyond the size gives every problem.
    count = qBound<qsizetype>(0, count, m_entries.size());
    QStringList texts;
    texts.reserve(count);
    for (qsizetype k = 0; k < count; ++k) texts << m_entries[k].Text();
    return texts;
}

std::vector<qint32> LoadProblems::NumbersOfLoaded(qsizetype count) const {
    std::vector<qint32> numbers;
    numbers.reserve(static_cast<size_t>(count));
    qint32 number = 0;
    auto dropped = m_entries.cbegin();
    while (static_cast<qsizetype>(numbers.size()) < count) {
        ++number;
        // The problems are in file order: a dropped record is met before the records after it.
        while (dropped != m_entries.cend() &&
               (dropped->kind != LoadProblem::Kind::Dropped || dropped->record < number))
            ++dropped;
        // For example, with record 3 Dropped, a count of 4 gives 1, 2, 4, 5.
        if (dropped != m_entries.cend() && dropped->record == number) continue;
        numbers.push_back(number);
    }
    return numbers;
}
