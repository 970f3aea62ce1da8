#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "KeyedCollection.h"

// Names of records, asked whether they hold a name as the collections match keys, without
// regard to letter case. A pass over every record asks it once a record: a few names are
// compared as they are, with no new string; many are folded once, and each name asked then.
class NameSet {
public:
    NameSet() = default;
    explicit NameSet(const QStringList& names) {
        for (const QString& name : names) Insert(name);
    }

    void Insert(const QString& name) {
        if (!m_folded.isEmpty() || m_names.size() >= kCompared) {
            if (m_folded.isEmpty())
                for (const QString& had : std::as_const(m_names)) m_folded.insert(Fold(had));
            m_folded.insert(Fold(name));
        }
        m_names << name;
    }

    bool Contains(const QString& name) const {
        if (name.isEmpty() || m_names.isEmpty()) return false;
        if (!m_folded.isEmpty()) return m_folded.contains(Fold(name));
        return std::any_of(m_names.cbegin(), m_names.cend(),
                           [&name](const QString& had) { return Same(had, name); });
    }

private:
    static constexpr qsizetype kCompared = 16;
    using Keys = KeyedCollection<QString>;
    static QString Fold(const QString& name) { return Keys::Fold(name); }
    static bool Same(const QString& a, const QString& b) { return Keys::SameKey(a, b); }

    QStringList m_names;
    QSet<QString> m_folded;  // empty while the names are few
};
