#include "RealPrintJob.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

// A full disk cuts a write short with no error (the file device's buffer then even clears the
// error it set, and commit() succeeds on a cut-off file), and the PDF writer takes a short
// write for a whole one. Unbuffered, the rest of a short write is written again, which fails
// with the system's reason, and commit() sees that error.
class RealPrintJob::PdfFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char* data, qint64 len) override {
        qint64 done = 0;
        while (done < len) {
            const qint64 written = QSaveFile::writeData(data + done, len - done);
            if (written <= 0) return -1;
            done += written;
        }
        return done;
    }
};

RealPrintJob::RealPrintJob() = default;

RealPrintJob::~RealPrintJob() {
    if (!m_ended) Abort();
}

QPageLayout RealPrintJob::DefaultPdfLayout() {
    const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

std::unique_ptr<RealPrintJob> RealPrintJob::ToPdf(const QString& fileName, const QString& title,
                                                  const QPageLayout& layout, QString& error) {
    std::unique_ptr<RealPrintJob> job(new RealPrintJob);
    job->m_file = std::make_unique<PdfFile>(fileName);
    if (!job->m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = job->m_file->errorString();
        job->m_ended = true;
        return nullptr;
    }
    job->m_pdf = std::make_unique<QPdfWriter>(job->m_file.get());
    job->m_pdf->setTitle(title);
    job->m_pdf->setCreator(QCoreApplication::applicationName());
    job->m_pdf->setPageLayout(layout);
    if (!job->Begin(job->m_pdf.get())) {
        error = job->m_file->errorString();
        return nullptr;
    }
    return job;
}

std::unique_ptr<RealPrintJob> RealPrintJob::ToPrinter(std::unique_ptr<QPrinter> printer,
                                                      QString& error) {
    QPrinter* device = printer.get();
    auto job = ToPrinter(device, error);
    if (job) job->m_ownedPrinter = std::move(printer);
    return job;
}

std::unique_ptr<RealPrintJob> RealPrintJob::ToPrinter(QPrinter* printer, QString& error) {
    std::unique_ptr<RealPrintJob> job(new RealPrintJob);
    job->m_printer = printer;
    if (!printer->isValid() || !job->Begin(printer)) {
        error = QCoreApplication::translate("RealPrintJob", "The printer could not be started.");
        job->m_ended = true;
        return nullptr;
    }
    return job;
}

bool RealPrintJob::Begin(QPagedPaintDevice* device) {
    m_device = device;
    if (m_painter.begin(device)) return true;
    m_ended = true;
    return false;
}

QRect RealPrintJob::PageRect() const {
    // The painter's origin is the printable area's corner on a printer and the margins' corner
    // in a PDF; both are the page's paint rectangle in device pixels.
    return QRect(QPoint(0, 0),
                 m_device->pageLayout().paintRectPixels(m_device->logicalDpiX()).size());
}

double RealPrintJob::Resolution() const { return m_device->logicalDpiX(); }

bool RealPrintJob::NewPage() {
    if (m_ended) return false;
    if (m_printer ? m_printer->newPage() : m_pdf->newPage()) return true;
    m_error = m_file ? m_file->errorString() : QString();
    return false;
}

bool RealPrintJob::Finish() {
    if (m_ended) return false;
    m_ended = true;
    const bool painted = m_painter.end();
    if (!m_file) return painted;
    m_pdf.reset();  // everything is in the file before it takes its name
    if (painted && m_file->commit()) return true;
    m_error = m_file->errorString();
    m_file.reset();
    return false;
}

void RealPrintJob::Abort() {
    m_ended = true;
    if (m_file) m_file->cancelWriting();
    if (m_printer) m_printer->abort();
    if (m_painter.isActive()) m_painter.end();
    m_pdf.reset();
    m_file.reset();  // uncommitted: the partial file goes, the destination stays as it was
}
