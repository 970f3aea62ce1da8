#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Where the data goes when it cannot be saved in place and nobody is there to ask (the
// program told to end by the system, or ending without its window being closed): a new
// folder under the first of several places that takes the files, and a note there that the
// next start on the same data folder reads to say where they went.
class RecoveryFolder {
public:
    enum class Cause { SaveFailed, EndedAbruptly };
    // One recovery folder and the files it holds.
    struct Saved {
        QString folder;
        QStringList files;
    };
    // What one end saved of one data folder.
    struct Note {
        QString from;  // the data folder
        Cause cause = Cause::SaveFailed;
        QList<Saved> saved;
        QStringList lost;  // files with changes that could be saved nowhere
        QString noteFile;  // where the note is kept; set when written or read
    };

    // The user's data location; empty when HOME is unset or relative, for Qt's answer would
    // then lie under "/" (made there when run as root) or under the working folder.
    static QString UserBase();
    // The places for recovery folders, in order: userBase when given, the data folder's
    // parent, a folder of this user's in the temporary folder.
    static QStringList Bases(const QString& userBase, const QString& dataFolder);
    // A new, empty folder base/Recovery/<date-time>_<process id>; empty when none could be
    // made. The process id keeps copies ending in the same second apart.
    static QString Create(const QString& base);

    // Saves the glasses, ingredients and recipe files of db into a recovery folder under the
    // first base that takes all the files needed ({glasses, ingredients, recipes}: those not
    // saved elsewhere). When none takes them all, what could be saved is kept and the rest is
    // named lost. The note is written too.
    static Note Save(Database& db, const QStringList& bases, const QList<bool>& needed,
                     Cause cause);
    // Writes the note into the first base that takes it; false when none did.
    static bool Remember(const QStringList& bases, Note& note);
    // The notes left about the data folder from, oldest first. They are kept until Forget,
    // so that one whose message was never seen is shown again.
    static QList<Note> Notes(const QStringList& bases, const QString& from);
    static void Forget(const Note& note);
};
