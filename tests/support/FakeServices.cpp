/*
 * Recording fakes of the dialogs and the printer, plus the context that points at them. Every
 * dialog call is appended to a list and answered from the front of a script, with a fixed answer
 * when the script is empty. FakePrinter appends a Job for each print it starts. When a real PDF
 * job can be made, FakePrinter wraps it in FakePrintJob, which forwards drawing and writes pages,
 * finished and aborted back into that Job. The whileShown and whilePrinting hooks run in the
 * middle of a call, so a test can act as the user would in the meantime.
 */
#include "FakeServices.h"

#include "RealPrintJob.h"

namespace {

// A real job that tells its fake printer what happens to it.
class FakePrintJob : public PrintJob {
public:
    FakePrintJob(FakePrinter& printer, qsizetype index, std::unique_ptr<PrintJob> inner)
        : m_printer(printer), m_index(index), m_inner(std::move(inner)) {
        // The job opens on its first page. For two pages: pages is 1 here; NewPage calls
        // whilePrinting(1) and raises pages to 2; Finish calls whilePrinting(2) and sets finished.
        Record().pages = 1;
    }
    ~FakePrintJob() override {
        // A job dropped without Finish or Abort counts as aborted, and its inner job is aborted
        // too.
        if (!Record().finished && !Record().aborted) Abort();
    }
    QPainter& Painter() override { return m_inner->Painter(); }
    QRect PageRect() const override { return m_inner->PageRect(); }
    double Resolution() const override { return m_inner->Resolution(); }
    bool NewPage() override {
        Done();
        ++Record().pages;
        return m_inner->NewPage();
    }
    bool Finish() override {
        Done();
        Record().finished = true;
        return m_inner->Finish();
    }
    void Abort() override {
        Record().aborted = true;
        m_inner->Abort();
    }
    QString ErrorString() const override { return m_inner->ErrorString(); }

private:
    // The record is looked up by index each time, because appending more jobs to the QList can
    // move its elements and leave a stored reference dangling.
    FakePrinter::Job& Record() { return m_printer.jobs[m_index]; }
    void Done() {
        if (m_printer.whilePrinting) m_printer.whilePrinting(Record().pages);
    }

    FakePrinter& m_printer;
    qsizetype m_index;
    std::unique_ptr<PrintJob> m_inner;
};

}  // namespace

bool FakeMessageBoxes::Question(const QString& title, const QString& text) {
    calls.append({Style::Question, title, text, {}, {}});
    // The hook sees the call already recorded, before any scripted answer is taken.
    if (whileShown) whileShown(calls.last());
    return answers.isEmpty() ? true : answers.takeFirst();
}

void FakeMessageBoxes::Information(const QString& title, const QString& text) {
    calls.append({Style::Information, title, text, {}, {}});
    if (whileShown) whileShown(calls.last());
}

void FakeMessageBoxes::InformationWithDetails(const QString& title, const QString& text,
                                              const QString& details) {
    calls.append({Style::Information, title, text, {}, details});
    if (whileShown) whileShown(calls.last());
}

void FakeMessageBoxes::About(const QString& title, const QString& text) {
    calls.append({Style::About, title, text, {}, {}});
    if (whileShown) whileShown(calls.last());
}

int FakeMessageBoxes::Choose(const QString& title, const QString& text,
                             const QStringList& buttons) {
    calls.append({Style::Choice, title, text, buttons, {}});
    if (whileShown) whileShown(calls.last());
    // -1 is returned when no choice is scripted.
    return choices.isEmpty() ? -1 : choices.takeFirst();
}

QString FakeFolderDialog::GetExistingFolder(const QString& title, const QString&) {
    titles.append(title);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString FakeFileOpenDialog::GetOpenFileName(const FileOpenRequest& request) {
    requests.append(request);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString FakeFileOpenDialog::GetSaveFileName(const FileOpenRequest& request) {
    saveRequests.append(request);
    // The open and save dialogs take their answers from the same list.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

std::optional<QColor> FakeColorDialog::GetColor(const QColor& initial) {
    initials.append(initial);
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

bool FakePrinter::PrintImage(const QImage& image, const QString& jobName) {
    printed.append(image);
    jobNames.append(jobName);
    return succeed;
}

std::unique_ptr<PrintJob> FakePrinter::Record(Job job, std::unique_ptr<PrintJob> inner) {
    jobs.append(job);
    // A job that could not start, or a cancelled dialog, is still recorded, but gets no wrapper.
    if (!inner) return nullptr;
    return std::make_unique<FakePrintJob>(*this, jobs.size() - 1, std::move(inner));
}

std::unique_ptr<PrintJob> FakePrinter::StartPdf(const QString& fileName, const QString& jobName,
                                                QString& error) {
    return Record({Kind::Pdf, jobName, fileName},
                  RealPrintJob::ToPdf(fileName, jobName, RealPrintJob::DefaultPdfLayout(), error));
}

std::unique_ptr<PrintJob> FakePrinter::StartWithDialog(const QString& jobName, int pageCount,
                                                       QString& error) {
    // The file is named by the job count before this job is added, so each job gets its own file:
    // the first is printer-0.pdf, the next printer-1.pdf.
    const QString file = outputDir.filePath(QStringLiteral("printer-%1.pdf").arg(jobs.size()));
    Job job{Kind::Dialog, jobName, file, pageCount};
    // An unscripted dialog or a false answer cancels: the job is kept with an empty file, and no
    // print job is returned.
    if (dialogAnswers.isEmpty() || !dialogAnswers.takeFirst()) {
        job.file.clear();
        return Record(job, nullptr);
    }
    return Record(job, RealPrintJob::ToPdf(file, jobName, RealPrintJob::DefaultPdfLayout(), error));
}

void FakePrinter::Preview(const QString& jobName, const std::function<void(PrintJob&)>& drawPages) {
    const QString file = outputDir.filePath(QStringLiteral("preview-%1.pdf").arg(jobs.size()));
    QString error;
    auto job = Record({Kind::Preview, jobName, file},
                      RealPrintJob::ToPdf(file, jobName, RealPrintJob::DefaultPdfLayout(), error));
    // If the PDF cannot be opened, the preview draws nothing and the error is dropped.
    if (!job) return;
    drawPages(*job);
    job->Finish();
}

// The context points into this object's members, and the hint lambda captures this. The object
// must therefore outlive every use of the context, and copying is deleted for the same reason.
FakeServices::FakeServices(Database* db) {
    context.db = db;
    context.messages = &messages;
    context.fileOpen = &fileOpen;
    context.folderDialog = &folderDialog;
    context.locks = &locks;
    context.colorDialog = &colorDialog;
    context.printer = &printer;
    context.ShowHint = [this](const QString& text) { hint = text; };
}
