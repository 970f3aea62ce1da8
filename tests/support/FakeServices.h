#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "AppContext.h"
#include "ColorDialog.h"
#include "FileOpenDialog.h"
#include "MessageBoxes.h"
#include "Printer.h"

// Recording fakes of the platform services. Each records every call and answers from a
// script; an unscripted question answers Yes.
class FakeMessageBoxes : public MessageBoxes {
public:
    enum class Style { Question, Information };
    struct Call {
        Style style;
        QString title;
        QString text;
        QString details;
    };

    bool Question(const QString& title, const QString& text) override;
    void Information(const QString& title, const QString& text) override;
    void InformationWithDetails(const QString& title, const QString& text,
                                const QString& details) override;

    QList<bool> answers;  // consumed front first
    QList<Call> calls;
    Call Last() const { return calls.isEmpty() ? Call{} : calls.last(); }
};

class FakeFileOpenDialog : public FileOpenDialog {
public:
    QString GetOpenFileName(const FileOpenRequest& request) override;

    QStringList answers;  // consumed front first; an empty text is a cancel
    QList<FileOpenRequest> requests;
};

class FakeColorDialog : public ColorDialog {
public:
    std::optional<QColor> GetColor(const QColor& initial) override;

    QList<std::optional<QColor>> answers;  // consumed front first; nullopt is a cancel
    QList<QColor> initials;
};

class FakePrinter : public Printer {
public:
    bool IsAvailable() const override { return available; }
    bool PrintImage(const QImage& image, const QString& jobName) override;

    bool available = true;
    bool succeed = true;
    QList<QImage> printed;
    QStringList jobNames;
};

// A context wired to the fakes, with the hint box as a plain text. db is the caller's.
struct FakeServices {
    FakeMessageBoxes messages;
    FakeFileOpenDialog fileOpen;
    FakeColorDialog colorDialog;
    FakePrinter printer;
    QString hint;
    AppContext context;

    explicit FakeServices(Database* db);
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
};
