#pragma once

#include <QLabel>
#include <limits>

// A plain-text label for a printable page: lines end at "\r\n" (or a lone "\n" or "\r"), and
// only the lines from a given one on wrap at the label's width; the lines before it end in
// "…" where they are too long. Two such labels with the same font and top then keep their
// n-th lines side by side however long a line is. Text beyond the label's height is cut off.
class PageLabel : public QLabel {
    Q_OBJECT
public:
    explicit PageLabel(QWidget* parent = nullptr);

    // 0-based; the default never wraps.
    void SetFirstWrappedLine(int line);
    int FirstWrappedLine() const { return m_firstWrappedLine; }
    // The text's lines as they are painted, before wrapping: the lines that do not wrap are
    // shortened to the label's width.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_firstWrappedLine = std::numeric_limits<int>::max();
};
