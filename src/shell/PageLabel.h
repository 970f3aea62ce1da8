#pragma once

#include <QLabel>
#include <limits>

// A plain-text label for a printable page: lines end at "\r\n" (or a lone "\n" or "\r"), and
// only the lines from a given one on wrap at the label's width; the lines before it are cut
// at the right edge instead. Two such labels with the same font and top then keep their n-th
// lines side by side however long a line is. Text beyond the label's height is cut off.
class PageLabel : public QLabel {
    Q_OBJECT
public:
    explicit PageLabel(QWidget* parent = nullptr);

    // 0-based; the default never wraps.
    void SetFirstWrappedLine(int line);
    int FirstWrappedLine() const { return m_firstWrappedLine; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_firstWrappedLine = std::numeric_limits<int>::max();
};
