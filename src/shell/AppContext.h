#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "Document.h"
#include "RecordCommand.h"
#include "Session.h"

class ColorDialog;
class Database;
class FileOpenDialog;
class FolderDialog;
class FolderLocks;
class MessageBoxes;
class Printer;

// What every window of the program is given: the document (the open data and its history)
// and the platform services. main wires the real ones; tests wire fakes. Never copied: the
// windows keep a reference to the one context.
struct AppContext {
    AppContext() = default;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The open data and the one history of its edits; every window follows its notices.
    std::shared_ptr<Document> document = std::make_shared<Document>();
    // The document's data and history under the names the windows read them by.
    Database*& db = document->db;
    QUndoStack* const undoStack = &document->undoStack;

    MessageBoxes* messages = nullptr;
    FileOpenDialog* fileOpen = nullptr;
    FolderDialog* folderDialog = nullptr;
    ColorDialog* colorDialog = nullptr;
    Printer* printer = nullptr;
    // The folder locks of this run; none in tests that do not need them.
    FolderLocks* locks = nullptr;
    // Puts a one-line hint into the main window's hint box.
    std::function<void(const QString&)> ShowHint = [](const QString&) {};
    // The platform's keys for a standard action; they differ between platforms and themes.
    std::function<QList<QKeySequence>(QKeySequence::StandardKey)> KeyBindings =
        &QKeySequence::keyBindings;
    // The life of the data files: load, save, the recipe database, locks, recovery.
    std::shared_ptr<Session> session = std::make_shared<Session>(*this);

    // Makes an edit: the stack runs the command's redo() and keeps it. origin is the window
    // making it, which then selects what the edit changed.
    void Do(RecordCommand* command, const QObject* origin = nullptr) const {
        document->Push(command, origin);
    }
};
