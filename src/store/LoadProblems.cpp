#include "LoadProblems.h"

LoadProblems& LoadProblems::operator<<(const QString& problem) {
    m_texts << problem;
    return *this;
}

void LoadProblems::AddDuplicate(qint32 number, qint64 offset, const QString& name) {
    m_duplicates.append(
        Duplicate{offset, number, static_cast<qint32>(m_texts.size()), name, QString()});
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
