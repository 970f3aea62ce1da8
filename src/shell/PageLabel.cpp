/*
 * Paints the label's plain text line by line. Lines splits the text at line ends and elides each
 * line before m_firstWrappedLine to the content width. paintEvent lays each line out with
 * QTextLayout, and only lines from that index on may wrap. Every visual line moves y down by one
 * line spacing, so the lines before the boundary keep fixed heights.
 */
#include "PageLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

PageLabel::PageLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageLabel::SetFirstWrappedLine(int line) {
    m_firstWrappedLine = line;
    update();
}

QStringList PageLabel::Lines() const {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text().split(lineEnd);
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    for (int i = 0; i < lines.size() && i < m_firstWrappedLine; ++i)
        lines[i] = metrics.elidedText(lines.at(i), Qt::ElideRight, width);
    return lines;
}

void PageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF area = contentsRect();
    painter.setClipRect(area);
    const qreal pitch = QFontMetricsF(font()).lineSpacing();

    const QStringList lines = Lines();
    qreal y = area.top();
    // Stops once y reaches the bottom; the clip rectangle cuts off a last line that is only partly
    // visible.
    for (int i = 0; i < lines.size() && y < area.bottom(); ++i) {
        QTextLayout layout(lines.at(i), font(), this);
        QTextOption option(alignment());
        option.setWrapMode(i >= m_firstWrappedLine ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                   : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            // Positions are relative to the area's top-left corner, which draw adds back.
            line.setPosition(QPointF(0, y - area.top()));
            y += pitch;
        }
        layout.endLayout();
        layout.draw(&painter, area.topLeft());
    }
}
