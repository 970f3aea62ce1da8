#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "Database.h"
#include "LoadReport.h"
#include "RecoveryFolder.h"
#include "SaveFailureFlow.h"

struct AppContext;
class QWidget;

// The life of the data files, without a window of its own: the load at start-up and its
// report, the save of all files with the choices when one fails, the switch of recipe
// database, the folder locks, the recovery folder, and the close when nobody can answer.
// The frame and the editors ask it; they open no data file and take no lock themselves.
// Every message goes through the context's message boxes.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(AppContext& context);

    // --- Start-up

    enum class Opened { Loaded, NoDataFolder, LockedOut };
    // The data folder beside applicationFolder (made when missing), its lock, then the glasses,
    // ingredients, help topics and the default recipe database, in that order. Asks nothing,
    // and runs inside the caller's busy state: ReportStart says what came of it.
    Opened Start(const QString& applicationFolder);
    // As Start, on dataFolder as it is (chosen beforehand, see DataFolderChoice), with recipes
    // as the recipe database when it is named, else Recipes.Dat there. A recipe database
    // refused as Ctrl+O refuses it is said so by ReportStart, and Recipes.Dat opened instead.
    Opened StartIn(const QString& dataFolder, const QString& recipes = QString());
    // The messages of the start, once the frame is ready for them: the folder that could not
    // be made, or the copy holding it; else files saved in a recovery folder by the last run,
    // files that loaded with problems, and files that cannot be saved where they are.
    void ReportStart();
    // Everything was loaded: only then is anything saved.
    bool Loaded() const { return m_loaded; }
    // Another copy held the data folder at start-up: nothing was loaded.
    bool LockedOut() const { return m_lockedOut; }
    // Reports of the files that loaded with problems at the last start-up.
    const QList<LoadReport>& StartupProblems() const { return m_problems; }
    // Reports of the files in memory that loaded with problems: the start-up's, with the
    // recipes' replaced when another recipe database is opened.
    const QList<LoadReport>& LoadReports() const { return m_reports; }

    // --- Saving

    // File > Save: a name still being typed is stored, the three files are written, and the history
    // is marked clean when all of them were. False when any failed.
    bool Save();
    // The last save, when the frame closes. Unattended, files not saved in place go to a
    // recovery folder. False when the user chose to go back to the data.
    bool SaveAtClose();
    // After the close: the records forgotten (unless the process is about to end, which frees
    // them at once) and the folder locks given back.
    void Close(bool keepRecords);

    // --- Another recipe database

    // Why path cannot be the recipe database, as the message says it; empty when it can.
    // Saving recipes over a data file, a backup or a lock file would destroy it.
    QString RecipeDatabaseRefusal(const QString& path) const;
    // Opens path as the recipe database: refused for a file of the editor's own or a folder in
    // use by another copy; otherwise the three files are saved (with the failure choices), the
    // lock of path's folder is taken and the old one's given back, the history starts afresh
    // and the recipes are loaded, with a message when they loaded with problems. False when
    // the recipe database in use stays open.
    bool SwitchRecipeDatabase(const QString& path);

    // --- Another data folder

    // Opens folder as the data folder: refused when it cannot be read or another copy holds
    // it; otherwise the three files are saved (with the failure choices), the new folder's
    // lock is taken before the old one's is given back, the history starts afresh, the four
    // files and Recipes.Dat there are loaded with the start-up's reports, and the document
    // announces the reload. False when the data folder in use stays open.
    bool SwitchDataFolder(const QString& folder);

    // --- Ending without anybody there

    // The first place for files that cannot be saved when nobody can be asked (Recovery/
    // under it); the data folder's parent and the temporary folder come after it.
    void SetRecoveryBase(const QString& folder) { m_recoveryBase = folder; }
    // The window whose close ends the program, and whether it is in the middle of a load, a
    // save or a close (then an unattended close waits).
    void SetFrame(QWidget* frame, std::function<bool()> midWork);
    // Ends the program as a close of the frame would, with nobody there to answer: a load
    // under way finishes first, open messages and dialogs are closed as if cancelled, and
    // files that cannot be saved in place go to a recovery folder. For the system's signals
    // to end and the end of the desktop session.
    void CloseUnattended();
    // The desktop session is ending: as CloseUnattended, done at once when nothing is open.
    void EndOfSession();
    bool Unattended() const { return m_unattended; }
    // The process ends without the frame having closed (Qt ends it when the connection to the
    // X server breaks): what was changed since the last save goes to a recovery folder, which
    // the next start names, and the folder locks are given back. Runs no events.
    void EndAbruptly();

signals:
    // A save of all the files begins or ends: the frame takes no input meanwhile, and
    // empties its progress bar at the end. No message is shown while it is busy.
    void BusyChanged(bool busy);
    // The data folder or the recipe database in use is another one now.
    void FilesChanged();

private:
    bool TakeDataFolderLock();
    void LoadDataFolder(const QString& recipes);
    // Why path cannot be the recipe database, ending with what happens instead.
    QString RecipeDatabaseRefusal(const QString& path, const QString& instead) const;
    // Claims folder for a recipe database there. False, with the message in *refusal, when
    // another copy holds it; *locked tells whether a lock was taken now.
    bool ClaimRecipeFolder(const QString& folder, const QString& notOpened, bool* locked,
                           QString* refusal);
    void ReportSaveProblems();
    void ReportRecoveredFiles();
    void ReportLoadProblems(const QList<LoadReport>& reports);
    // The one save of the three files in place. Failures go through the flow with texts, or,
    // when nobody may be asked at the end, to a recovery folder. Then the versions kept are
    // named. The outcome of the flow; Saved when nothing failed.
    SaveFailureFlow::Outcome SaveAll(const SaveFailureFlow::Texts& texts, bool atEnd,
                                     bool showBusy);
    // needed: glasses, ingredients, recipes not saved in place.
    void SaveToRecoveryFolder(const QList<bool>& needed, RecoveryFolder::Cause cause);
    QStringList RecoveryBases() const;
    void TryCloseUnattended();

    AppContext& m_context;
    QList<LoadReport> m_problems;
    QList<LoadReport> m_reports;
    Opened m_opened = Opened::Loaded;
    QString m_lockedOutText;   // who holds the data folder, or may
    QString m_lockProblem;     // why no lock could be taken there
    QString m_recipesRefused;  // why the recipe database named at start-up was not opened
    bool m_loaded = false;
    bool m_lockedOut = false;
    bool m_unattended = false;  // ending on the system's word: nothing may be asked
    bool m_closeQueued = false;
    bool m_endedAbruptly = false;
    QString m_recoveryBase;
    QPointer<QWidget> m_frame;
    std::function<bool()> m_frameMidWork = [] { return false; };
};
