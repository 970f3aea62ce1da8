#pragma once

#include <QString>
#include <QStringList>

// The problems an import finds: the first ones in words, the rest only counted, so that an
// input wrong in each of millions of values costs no more memory than a few problems.
class ProblemList {
public:
    static constexpr qsizetype kListed = 100;

    bool IsEmpty() const { return m_count == 0; }
    qsizetype Count() const { return m_count; }
    // Whether the next problem would still be put into words; when not, its text need not
    // be made.
    bool Listing() const { return m_lines.size() < kListed; }

    ProblemList& operator<<(const QString& line) {
        if (Listing()) m_lines << line;
        ++m_count;
        return *this;
    }
    // A problem whose text is made only when it is listed.
    template <class Text>
    void Add(Text text) {
        if (Listing()) m_lines << text();
        ++m_count;
    }
    // Forgets every problem after the first count.
    void Truncate(qsizetype count) {
        if (count >= m_count) return;
        if (m_lines.size() > count) m_lines.resize(count);
        m_count = count;
    }

    const QStringList& Listed() const { return m_lines; }
    qsizetype Unlisted() const { return m_count - m_lines.size(); }

private:
    QStringList m_lines;
    qsizetype m_count = 0;
};
