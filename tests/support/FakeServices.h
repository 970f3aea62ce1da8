#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "AppContext.h"
#include "ColorDialog.h"
#include "FileOpenDialog.h"
#include "FolderDialog.h"
#include "FolderLocks.h"
#include "MessageBoxes.h"
#include "Printer.h"

// Recording fakes of the platform services. Each records every call and answers from a
// script; an unscripted question answers Yes.
class FakeMessageBoxes : public MessageBoxes {
public:
    enum class Style { Question, Information, Choice, About };
    struct Call {
        Style style;
        QString title;
        QString text;
        QStringList buttons;  // of a choice
        QString details;
    };

    bool Question(const QString& title, const QString& text) override;
    void Information(const QString& title, const QString& text) override;
    int Choose(const QString& title, const QString& text, const QStringList& buttons) override;
    void InformationWithDetails(const QString& title, const QString& text,
                                const QString& details) override;
    void About(const QString& title, const QString& text) override;

    QList<bool> answers;  // consumed front first
    QList<int> choices;   // consumed front first; an unscripted choice closes the box (-1)
    // Runs at every box, before its answer: what the user does meanwhile outside the program.
    std::function<void(const Call&)> whileShown;
    QList<Call> calls;
    Call Last() const { return calls.isEmpty() ? Call{} : calls.last(); }
};

class FakeFileOpenDialog : public FileOpenDialog {
public:
    QString GetOpenFileName(const FileOpenRequest& request) override;
    QString GetSaveFileName(const FileOpenRequest& request) override;

    QStringList answers;  // of both dialogs, consumed front first; an empty text is a cancel
    QList<FileOpenRequest> requests;
    QList<FileOpenRequest> saveRequests;
};

class FakeFolderDialog : public FolderDialog {
public:
    QString GetExistingFolder(const QString& title, const QString& initialFolder) override;

    QStringList answers;  // consumed front first; an empty text is a cancel
    QStringList titles;
};

class FakeColorDialog : public ColorDialog {
public:
    std::optional<QColor> GetColor(const QColor& initial) override;

    QList<std::optional<QColor>> answers;  // consumed front first; nullopt is a cancel
    QList<QColor> initials;
};

// No printer is real here: the dialog's printer and the preview are PDF files, in a folder of
// the fake's own unless a test names the file. PDF files are written as the real printer
// writes them, so that tests can read what a page holds.
class FakePrinter : public Printer {
public:
    enum class Kind { Pdf, Dialog, Preview };
    struct Job {
        Kind kind;
        QString jobName;
        QString file;       // where the pages went
        int pageCount = 0;  // asked of the dialog
        int pages = 0;      // pages begun
        bool finished = false;
        bool aborted = false;
    };

    bool IsAvailable() const override { return available; }
    bool PrintImage(const QImage& image, const QString& jobName) override;
    std::unique_ptr<PrintJob> StartPdf(const QString& fileName, const QString& jobName,
                                       QString& error) override;
    std::unique_ptr<PrintJob> StartWithDialog(const QString& jobName, int pageCount,
                                              QString& error) override;
    void Preview(const QString& jobName, const std::function<void(PrintJob&)>& drawPages) override;

    bool available = true;
    bool succeed = true;
    QList<QImage> printed;
    QStringList jobNames;
    // The print dialog's answers, consumed front first: true prints, false cancels. An
    // unscripted dialog cancels.
    QList<bool> dialogAnswers;
    // Runs when a page is done (1-based): what the user does meanwhile.
    std::function<void(int page)> whilePrinting;
    QList<Job> jobs;
    QTemporaryDir outputDir;

private:
    std::unique_ptr<PrintJob> Record(Job job, std::unique_ptr<PrintJob> inner);
};

// A context wired to the fakes, with the hint box as a plain text. db is the caller's.
struct FakeServices {
    FakeMessageBoxes messages;
    FakeFileOpenDialog fileOpen;
    FakeFolderDialog folderDialog;
    FolderLocks locks;
    FakeColorDialog colorDialog;
    FakePrinter printer;
    QString hint;
    AppContext context;

    explicit FakeServices(Database* db);
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};
