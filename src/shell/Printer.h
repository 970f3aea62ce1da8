#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "PrintJob.h"

// The system's printers and PDF output.
class Printer {
public:
    virtual ~Printer() = default;
    // False when there is no default printer to print on.
    virtual bool IsAvailable() const = 0;
    // Prints one image as one page of one job on the default printer, without a dialog.
    // False when printing failed.
    virtual bool PrintImage(const QImage& image, const QString& jobName) = 0;
    // A job writing a PDF file, which needs no printer; null when the file cannot be written,
    // with the reason in error.
    virtual std::unique_ptr<PrintJob> StartPdf(const QString& fileName, const QString& jobName,
                                               QString& error) = 0;
    // The print dialog: the user chooses a printer (or a PDF file) for pageCount pages. Null
    // when the user cancelled, or when the chosen output cannot be written (error says why).
    virtual std::unique_ptr<PrintJob> StartWithDialog(const QString& jobName, int pageCount,
                                                      QString& error) = 0;
    // The print preview, modal; drawPages draws the pages onto the job it is given, as often
    // as the preview needs them (its own Print button included).
    virtual void Preview(const QString& jobName,
                         const std::function<void(PrintJob&)>& drawPages) = 0;
};
