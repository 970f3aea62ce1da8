#pragma once

#include <QString>

#include "Printer.h"

// The system's printers through QPrinter. PrintImage prints on the default printer without a
// dialog: one image, one page, one job, scaled to fit the page with its proportions kept.
// Made with a file name, PrintImage writes that PDF file instead, which needs no printer.
// PDF files are written through QPdfWriter; the dialog and the preview are Qt's own.
class RealPrinter : public Printer {
public:
    RealPrinter() = default;
    explicit RealPrinter(const QString& pdfFile) : m_pdfFile(pdfFile) {}

    bool IsAvailable() const override;
    bool PrintImage(const QImage& image, const QString& jobName) override;
    std::unique_ptr<PrintJob> StartPdf(const QString& fileName, const QString& jobName,
                                       QString& error) override;
    std::unique_ptr<PrintJob> StartWithDialog(const QString& jobName, int pageCount,
                                              QString& error) override;
    void Preview(const QString& jobName, const std::function<void(PrintJob&)>& drawPages) override;

private:
    QString m_pdfFile;
};
