/*
 * Implements Printer on QPrinter and RealPrintJob. PrintImage paints one scaled image on the
 * default printer, or into m_pdfFile when one is set. StartPdf and StartWithDialog return jobs
 * that the caller draws on and finishes. Preview wraps the preview's printer in a new job for each
 * repaint.
 */
#include "RealPrinter.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <memory>

#include "RealPrintJob.h"

bool RealPrinter::IsAvailable() const {
    // A set PDF file counts as available even when no printer is installed.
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
    // Checks the device before painting starts; an invalid one returns false with nothing printed.
    if (!printer->isValid()) return false;

    QPainter painter;
    if (!painter.begin(printer.get())) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect page = painter.viewport();
    // Proportions are kept: a 1000×500 image on a 4000×6000 viewport becomes 4000×2000, drawn from
    // the page's top-left corner.
    const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), fitted), image);
    // Returns the result of end(), so a failure while finishing the page reports false.
    return painter.end();
}

std::unique_ptr<PrintJob> RealPrinter::StartPdf(const QString& fileName, const QString& jobName,
                                                QString& error) {
    return RealPrintJob::ToPdf(fileName, jobName, RealPrintJob::DefaultPdfLayout(), error);
}

std::unique_ptr<PrintJob> RealPrinter::StartWithDialog(const QString& jobName, int pageCount,
                                                       QString& error) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    // Every page is printed: the job draws its pages one after another, with no range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // A page count of zero or less still gives the dialog a range of 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    // A PDF chosen in the dialog is written as every PDF is: whole, or not at all.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return RealPrintJob::ToPdf(printer->outputFileName(), jobName, printer->pageLayout(),
                                   error);
    // Ownership of the printer moves into the job; when the job fails, error holds the reason and
    // null is returned.
    return RealPrintJob::ToPrinter(std::move(printer), error);
}

void RealPrinter::Preview(const QString& jobName, const std::function<void(PrintJob&)>& drawPages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // Its own size shows a page as a stamp: give it most of the screen.
    if (const QScreen* screen = dialog.screen()) {
        const QRect area = screen->availableGeometry();
        // A 1920×1080 available area gives a 1280×864 dialog.
        dialog.resize(area.width() * 2 / 3, area.height() * 4 / 5);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&drawPages](QPrinter* target) {
                         QString error;
                         // The job only borrows target, which the preview owns; Finish ends
                         // painting so the preview can show the pages.
                         if (auto job = RealPrintJob::ToPrinter(target, error)) {
                             drawPages(*job);
                             job->Finish();
                         }
                     });
    dialog.exec();
}
