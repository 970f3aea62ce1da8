#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QSaveFile>
#include <memory>

#include "PrintJob.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// A print job on a QPrinter, or into a PDF file through QPdfWriter. The PDF is written beside
// its destination and takes its name only when the job finishes, so that an aborted or failed
// job leaves no partial file and a file of the same name as it was.
class RealPrintJob : public PrintJob {
public:
    // Into fileName; null when it cannot be written, with the reason in error.
    static std::unique_ptr<RealPrintJob> ToPdf(const QString& fileName, const QString& title,
                                               const QPageLayout& layout, QString& error);
    // Onto a printer set up already: one the job owns (from the print dialog), or one it only
    // borrows (from the print preview). Null when the printer cannot start.
    static std::unique_ptr<RealPrintJob> ToPrinter(std::unique_ptr<QPrinter> printer,
                                                   QString& error);
    static std::unique_ptr<RealPrintJob> ToPrinter(QPrinter* printer, QString& error);
    // A PDF page of the locale's paper size with margins of 15 mm.
    static QPageLayout DefaultPdfLayout();

    ~RealPrintJob() override;

    QPainter& Painter() override { return m_painter; }
    QRect PageRect() const override;
    double Resolution() const override;
    bool NewPage() override;
    bool Finish() override;
    void Abort() override;
    QString ErrorString() const override { return m_error; }

private:
    class PdfFile;
    RealPrintJob();
    bool Begin(QPagedPaintDevice* device);

    std::unique_ptr<PdfFile> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<QPrinter> m_ownedPrinter;
    QPrinter* m_printer = nullptr;
    QPagedPaintDevice* m_device = nullptr;
    QPainter m_painter;
    QString m_error;
    bool m_ended = false;
};
