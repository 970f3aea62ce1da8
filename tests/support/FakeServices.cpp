#include "FakeServices.h"

bool FakeMessageBoxes::Question(const QString& title, const QString& text) {
    calls.append({Style::Question, title, text, {}, {}});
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
    context.folderDialog = &folderDialog;
    context.locks = &locks;
    context.colorDialog = &colorDialog;
    context.printer = &printer;
    context.ShowHint = [this](const QString& text) { hint = text; };
}
