#pragma once

#include <QRect>
#include <QString>

class QPainter;

// Pages drawn one after another onto a printer or into a PDF file. The first page is open
// when the job is made; a job ended neither way is aborted when it is destroyed.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPainter& Painter() = 0;
    // The printable area of a page, in the painter's coordinates.
    virtual QRect PageRect() const = 0;
    // The device's dots per inch.
    virtual double Resolution() const = 0;
    // Ends the page and opens the next one; false when the output failed.
    virtual bool NewPage() = 0;
    // Ends the job and delivers it (a PDF file takes its name only now); false when it failed.
    virtual bool Finish() = 0;
    // Ends the job undelivered: no file is left, and a file of the same name keeps its bytes.
    virtual void Abort() = 0;
    // Why the job failed, in the system's words.
    virtual QString ErrorString() const = 0;
};
