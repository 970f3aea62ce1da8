#pragma once

#include <QImage>
#include <QString>

// The system's default printer: prints one image as one page of one job.
class Printer {
public:
    virtual ~Printer() = default;
    // False when there is no printer to print on.
    virtual bool IsAvailable() const = 0;
    // False when printing failed.
    virtual bool PrintImage(const QImage& image, const QString& jobName) = 0;
};
