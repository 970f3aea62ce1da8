#include "LoadProblems.h"

LoadProblems& LoadProblems::operator<<(const QString& problem) {
    m_entries.append(Entry{0, 0, Kind::Text, problem, QString()});
    return *this;
}

void LoadProblems::AddDuplicate(qint32 number, qint64 offset, const QString& name) {
    m_duplicates.append(m_entries.size());
    m_entries.append(Entry{offset, number, Kind::Duplicate, name, QString()});
}

void LoadProblems::ReserveDuplicates(qsizetype count) {
    m_entries.reserve(m_entries.size() + count);
    m_duplicates.reserve(m_duplicates.size() + count);
}

void LoadProblems::AddDropped(qint32 number, qint64 offset, const QString& reason) {
    m_entries.append(Entry{offset, number, Kind::Dropped, reason, QString()});
}

QStringList LoadProblems::Texts() const { return Texts(m_entries.size()); }

QStringList LoadProblems::Texts(qsizetype count) const {
    count = qBound<qsizetype>(0, count, m_entries.size());
    QStringList texts;
    texts.reserve(count);
    for (qsizetype k = 0; k < count; ++k) texts << Text(m_entries[k]);
    return texts;
}

QString LoadProblems::Text(const Entry& entry) {
    switch (entry.kind) {
        case Kind::Text:
            break;
        case Kind::Duplicate:
            return QStringLiteral(
                       "record %1 at offset %2: the name \"%3\" is already used by an earlier "
                       "record; it was loaded as \"%4\"")
                .arg(QString::number(entry.number), QString::number(entry.offset), entry.first,
                     entry.second);
        case Kind::Dropped:
            return QStringLiteral("record %1 at offset %2: %3; it was not loaded")
                .arg(QString::number(entry.number), QString::number(entry.offset), entry.first);
    }
    return entry.first;
}
