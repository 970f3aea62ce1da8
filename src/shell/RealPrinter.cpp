#include "RealPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

bool RealPrinter::IsAvailable() const {
    return !m_pdfFile.isEmpty() || !QPrinterInfo::defaultPrinter().isNull();
}

bool RealPrinter::PrintImage(const QImage& image, const QString& jobName) {
    if (image.isNull() || !IsAvailable()) return false;

    std::unique_ptr<QPrinter> printer;
    if (m_pdfFile.isEmpty()) {
        printer =
            std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_pdfFile);
    }
    printer->setDocName(jobName);
    if (!printer->isValid()) return false;

    QPainter painter;
    if (!painter.begin(printer.get())) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect page = painter.viewport();
    const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), fitted), image);
    return painter.end();
}
