#include "FakeServices.h"

bool FakeMessageBoxes::Question(const QString& title, const QString& text) {
    calls.append({Style::Question, title, text, QString()});
    return answers.isEmpty() ? true : answers.takeFirst();
}

void FakeMessageBoxes::Information(const QString& title, const QString& text) {
    calls.append({Style::Information, title, text, QString()});
}

void FakeMessageBoxes::InformationWithDetails(const QString& title, const QString& text,
                                              const QString& details) {
    calls.append({Style::Information, title, text, details});
}

QString FakeFileOpenDialog::GetOpenFileName(const FileOpenRequest& request) {
    requests.append(request);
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

FakeServices::FakeServices(Database* db) {
    context.db = db;
    context.messages = &messages;
    context.fileOpen = &fileOpen;
    context.colorDialog = &colorDialog;
    context.printer = &printer;
    context.ShowHint = [this](const QString& text) { hint = text; };
}
