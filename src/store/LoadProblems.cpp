#include "LoadProblems.h"

#include <algorithm>
#include <ranges>

LoadProblems& LoadProblems::operator<<(const QString& problem) {
    m_texts << problem;
    return *this;
}

void LoadProblems::AddDuplicate(qint32 number, qint64 offset, const QString& name) {
    m_duplicates.append(
        Duplicate{offset, number, static_cast<qint32>(m_texts.size()), name, QString()});
}

QString LoadProblems::operator[](qsizetype i) const {
    // The k-th duplicate stands at textsBefore + k: the first duplicate standing at i or
    // later tells how many stand before i.
    const auto all = std::views::iota(qsizetype(0), m_duplicates.size());
    const qsizetype k =
        std::ranges::partition_point(
            all, [i, this](qsizetype k) { return m_duplicates[k].textsBefore + k < i; }) -
        all.begin();
    if (k < m_duplicates.size() && m_duplicates[k].textsBefore + k == i)
        return Text(m_duplicates[k]);
    return m_texts[i - k];
}

QStringList LoadProblems::Texts() const {
    QStringList texts;
    texts.reserve(size());
    qsizetype next = 0;
    for (const Duplicate& duplicate : m_duplicates) {
        while (next < duplicate.textsBefore) texts << m_texts[next++];
        texts << Text(duplicate);
    }
    while (next < m_texts.size()) texts << m_texts[next++];
    return texts;
}

QString LoadProblems::Text(const Duplicate& duplicate) {
    return QStringLiteral(
               "record %1 at offset %2: the name \"%3\" is already used by an earlier record; "
               "it was loaded as \"%4\"")
        .arg(QString::number(duplicate.number), QString::number(duplicate.offset), duplicate.name,
             duplicate.loadedAs);
}
