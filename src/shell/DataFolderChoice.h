#pragma once

#include <QString>

class FolderDialog;
class MessageBoxes;

// Which data folder the editor opens at start-up: the one named on the command line; else
// Data beside the program, made when missing; where that cannot be made, the one used last;
// else the one the user chooses. A folder that cannot be used is named, with the system's
// reason, before the chooser opens. Nothing is made or locked but Data beside the program.
class DataFolderChoice {
public:
    DataFolderChoice(MessageBoxes& messages, FolderDialog& dialog)
        : m_messages(messages), m_dialog(dialog) {}

    // Why folder cannot be opened as a data folder, in the system's words ("No such file or
    // directory", "Not a directory", "Permission denied"); empty when it can.
    static QString Problem(const QString& folder);

    // The data folder to open, or an empty text when the user cancelled the chooser.
    QString Resolve(const QString& named, const QString& applicationFolder,
                    const QString& remembered);
    // The chooser, again after every folder that cannot be used, until one can or the user
    // cancels (an empty text).
    QString Ask(const QString& initialFolder);
    // Names folder and why it cannot be opened.
    void Tell(const QString& folder, const QString& problem);

private:
    // folder when it can be used; else, told, what the chooser gives.
    QString UsableOrAsk(const QString& folder);

    MessageBoxes& m_messages;
    FolderDialog& m_dialog;
};
