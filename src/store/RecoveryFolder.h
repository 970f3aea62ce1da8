#pragma once

#include <QString>
#include <QStringList>

// Where the data goes when it cannot be saved in place and nobody is there to ask (the
// program told to end by the system): a new folder under base (the user's data location),
// and a note that the next start reads to say where it went.
class RecoveryFolder {
public:
    // A new, empty folder base/Recovery/<date-time>; empty when none could be made.
    static QString Create(const QString& base);
    // Adds to the note: the files of originalFolder were saved in recovered.
    static bool Remember(const QString& base, const QString& originalFolder,
                         const QString& recovered);
    // The notes left since the last call, one line each ("<original> -> <recovered>"); the
    // note is removed once read.
    static QStringList TakeNotes(const QString& base);

private:
    static QString NoteFile(const QString& base);
};
