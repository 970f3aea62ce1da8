#pragma once

#include <QString>

#include "Printer.h"

// Prints on the system's default printer through QPrinter, without a dialog: one image, one
// page, one job, scaled to fit the page with its proportions kept. Made with a file name it
// writes that PDF file instead, which needs no printer.
class RealPrinter : public Printer {
public:
    RealPrinter() = default;
    explicit RealPrinter(const QString& pdfFile) : m_pdfFile(pdfFile) {}

    bool IsAvailable() const override;
    bool PrintImage(const QImage& image, const QString& jobName) override;

private:
    QString m_pdfFile;
};
