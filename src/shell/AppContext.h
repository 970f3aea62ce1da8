#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "DataEvents.h"
#include "RecordCommand.h"
#include "Session.h"

class ColorDialog;
class Database;
class FileOpenDialog;
class FolderDialog;
class FolderLocks;
class MessageBoxes;
class Printer;

// What every window of the program is given: the database and the platform services.
// main wires the real ones; tests wire fakes.
struct AppContext {
    AppContext() {
        QObject::connect(undoStack.get(), &QUndoStack::indexChanged, events.get(),
                         [stack = undoStack.get(), events = events.get()](int index) {
                             events->Follow(*stack, index);
                         });
    }
    // The session holds on to this context.
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Database* db = nullptr;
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
    // The history of the data's edits: one stack for all the open data.
    std::shared_ptr<QUndoStack> undoStack = std::make_shared<QUndoStack>();
    // Changes of the data that other windows must follow.
    std::shared_ptr<DataEvents> events = std::make_shared<DataEvents>();
    // The life of the data files: load, save, the recipe database, locks, recovery.
    std::shared_ptr<Session> session = std::make_shared<Session>(*this);

    // Makes an edit: the stack runs the command's redo() and keeps it.
    void Do(RecordCommand* command) const { events->Push(*undoStack, command); }
};
