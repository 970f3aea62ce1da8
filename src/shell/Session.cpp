#include "Session.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "AppContext.h"
#include "DataFolderChoice.h"
#include "EditedFiles.h"
#include "FolderLocks.h"
#include "LoadReportText.h"
#include "MessageBoxes.h"
#include "Saveability.h"

namespace {

QString Shown(const QString& folder) { return QDir::toNativeSeparators(QDir::cleanPath(folder)); }

bool AllSaved(const QList<SaveResult>& results) {
    return std::all_of(results.cbegin(), results.cend(),
                       [](const SaveResult& result) { return result.ok; });
}

}  // namespace

Session::Session(AppContext& context)
    : m_context(context), m_recoveryBase(RecoveryFolder::UserBase()) {}

// ---------------------------------------------------------------------------------------------
// Start-up

Session::Opened Session::Start(const QString& applicationFolder) {
    Database& db = *m_context.db;
    m_problems.clear();
    m_reports.clear();
    if (!db.InitDataPath(applicationFolder)) return m_opened = Opened::NoDataFolder;
    return StartIn(db.strDataPath);
}

Session::Opened Session::StartIn(const QString& dataFolder, const QString& recipes) {
    Database& db = *m_context.db;
    m_problems.clear();
    db.strDataPath = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath()) + QLatin1Char('/');
    if (!TakeDataFolderLock()) return m_opened = Opened::LockedOut;
    LoadDataFolder(recipes);
    m_loaded = true;
    return m_opened = Opened::Loaded;
}

void Session::LoadDataFolder(const QString& recipes) {
    Database& db = *m_context.db;
    m_context.document->Uses().Reset();
    m_problems.clear();
    m_lockProblem.clear();
    m_recipesRefused.clear();
    if (m_context.locks && !m_context.locks->Holds(db.strDataPath))
        m_lockProblem = QStringLiteral(
                            "no lock can be taken in the data folder %1, so another "
                            "copy of the editor could save over these files")
                            .arg(Shown(db.strDataPath));
    const auto keep = [this](const LoadReport& report) {
        if (report.HasProblems()) m_problems.append(report);
    };
    keep(db.LoadGlasses());
    keep(db.LoadIngredients());
    keep(db.LoadHelpTopics());
    db.strRecipeDatabase = db.DefaultRecipesFile();
    if (!recipes.isEmpty()) {
        // Named on the command line: refused as Ctrl+O refuses it.
        const QString path = QFileInfo(recipes).absoluteFilePath();
        const QString instead = QStringLiteral("Recipes.Dat in the data folder is open instead.");
        m_recipesRefused = RecipeDatabaseRefusal(path, instead);
        bool locked = false;
        if (m_recipesRefused.isEmpty() &&
            ClaimRecipeFolder(QFileInfo(path).absolutePath(), instead, &locked, &m_recipesRefused))
            db.strRecipeDatabase = path;
    }
    keep(db.LoadRecipes());
    m_reports = m_problems;
}

bool Session::TakeDataFolderLock() {
    if (!m_context.locks) return true;
    const QString folder = m_context.db->strDataPath;
    QString holder;
    QString problem;
    const DataFolderLock::Result result = m_context.locks->Lock(folder, &holder, &problem);
    if (result != DataFolderLock::Result::InUse && result != DataFolderLock::Result::Unknown)
        return true;
    // Another copy edits this folder, or may: whatever this one saved would silently undo its
    // work or be undone by it. Touch nothing and end.
    m_lockedOut = true;
    m_lockedOutText =
        result == DataFolderLock::Result::InUse
            ? QStringLiteral(
                  "The data folder %1 is in use by another copy of the editor (%2)."
                  "\n\nThis copy has changed nothing there and ends now.")
                  .arg(Shown(folder), holder)
            : QStringLiteral(
                  "The data folder %1 may be in use by another copy of the editor: "
                  "%2.\n\nIf no copy of the editor uses this folder, remove %3 and "
                  "start the editor again. This copy has changed nothing there and "
                  "ends now.")
                  .arg(Shown(folder), problem,
                       QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/') +
                                                DataFolderLock::LockFileName()));
    return false;
}

void Session::ReportStart() {
    switch (m_opened) {
        case Opened::NoDataFolder:
            m_context.messages->Information(
                QStringLiteral("LOAD ERROR"),
                QStringLiteral("The data folder %1 could not be created. Nothing was loaded, and "
                               "nothing will be saved. No edits are accepted.")
                    .arg(QDir::toNativeSeparators(m_context.db->strDataPath)));
            return;
        case Opened::LockedOut:
            m_context.messages->Information(QStringLiteral("FOLDER IN USE"), m_lockedOutText);
            return;
        case Opened::Loaded:
            if (!m_recipesRefused.isEmpty())
                m_context.messages->Information(QStringLiteral("INPUT ERROR"), m_recipesRefused);
            ReportRecoveredFiles();
            ReportLoadProblems(m_problems);
            ReportSaveProblems();
            return;
    }
}

void Session::ReportSaveProblems() {
    const Database& db = *m_context.db;
    // Files with the same problem (a folder that cannot be written) are named together.
    QStringList problems;
    QHash<QString, QStringList> files;
    for (const QString& path : {db.GlassesFile(), db.IngredientsFile(), db.strRecipeDatabase}) {
        const QString problem = Saveability::Problem(path);
        if (problem.isEmpty()) continue;
        if (!files.contains(problem)) problems << problem;
        files[problem] << QFileInfo(path).fileName();
    }
    QStringList lines;
    for (const QString& problem : std::as_const(problems))
        lines << QStringLiteral("%1: %2").arg(files[problem].join(QStringLiteral(", ")), problem);
    if (!m_lockProblem.isEmpty()) lines << m_lockProblem;
    if (lines.isEmpty()) return;
    m_context.messages->Information(
        QStringLiteral("SAVE ERROR"),
        QStringLiteral("These files in %1 cannot be saved where they are:\n\n")
                .arg(Shown(db.strDataPath)) +
            lines.join(QLatin1Char('\n')) +
            QStringLiteral("\n\nWhen you quit, you can retry or save them to another folder."));
}

void Session::ReportRecoveredFiles() {
    const QList<RecoveryFolder::Note> notes =
        RecoveryFolder::Notes(RecoveryBases(), m_context.db->strDataPath);
    if (notes.isEmpty()) return;
    QStringList paragraphs;
    for (const RecoveryFolder::Cause cause :
         {RecoveryFolder::Cause::SaveFailed, RecoveryFolder::Cause::EndedAbruptly}) {
        QStringList lines;
        bool lost = false;
        for (const RecoveryFolder::Note& note : notes) {
            if (note.cause != cause) continue;
            const QString from = QDir::toNativeSeparators(note.from);
            for (const RecoveryFolder::Saved& saved : note.saved)
                lines << from + QStringLiteral(" -> ") + QDir::toNativeSeparators(saved.folder) +
                             (saved.files.size() < 3
                                  ? QStringLiteral(" (only %1)")
                                        .arg(saved.files.join(QStringLiteral(", ")))
                                  : QString());
            if (!note.lost.isEmpty()) {
                lost = true;
                lines << QStringLiteral(
                             "%1: the changes to %2 could not be saved anywhere and "
                             "are lost")
                             .arg(from, note.lost.join(QStringLiteral(", ")));
            }
        }
        if (lines.isEmpty()) continue;
        QString head;
        if (cause == RecoveryFolder::Cause::SaveFailed)
            head = lost ? QStringLiteral(
                              "When the editor was last ended by the system, its files "
                              "could not be saved in their folder, and not all of "
                              "them could be saved elsewhere (folder -> recovery "
                              "folder):\n\n")
                        : QStringLiteral(
                              "When the editor was last ended by the system, its files "
                              "could not be saved in their folder. They were saved "
                              "here instead (folder -> recovery folder):\n\n");
        else
            head = lost ? QStringLiteral(
                              "When the editor last ended without its window being "
                              "closed (its display was lost, for example), not all "
                              "of its unsaved changes could be saved (folder -> "
                              "recovery folder):\n\n")
                        : QStringLiteral(
                              "When the editor last ended without its window being "
                              "closed (its display was lost, for example), its "
                              "unsaved changes were saved here (folder -> recovery "
                              "folder):\n\n");
        paragraphs << head + lines.join(QLatin1Char('\n'));
    }
    m_context.messages->Information(QStringLiteral("SAVE ERROR"),
                                    paragraphs.join(QStringLiteral("\n\n")));
    // Only once it was seen: ended while it is open, the next start says it again.
    for (const RecoveryFolder::Note& note : notes) RecoveryFolder::Forget(note);
}

void Session::ReportLoadProblems(const QList<LoadReport>& reports) {
    if (reports.isEmpty()) return;
    const LoadReportText report = LoadReportText::Build(reports);
    m_context.messages->InformationWithDetails(QStringLiteral("LOAD ERROR"), report.text,
                                               report.details);
}

// ---------------------------------------------------------------------------------------------
// Saving

SaveFailureFlow::Outcome Session::SaveAll(const SaveFailureFlow::Texts& texts, bool atEnd,
                                          bool showBusy) {
    Database& db = *m_context.db;
    if (showBusy) emit BusyChanged(true);
    QList<SaveResult> results = {db.SaveGlasses(), db.SaveIngredients(), db.SaveRecipes()};
    if (showBusy) emit BusyChanged(false);
    SaveFailureFlow flow(m_context, texts);
    const QList<SaveFailureFlow::File> files = SaveFailureFlow::DataFiles(db);
    // Nobody can choose: only what would be lost goes to a recovery folder.
    const auto recover = [&] {
        const RecordCommand::Files edited = EditedFiles::Of(*m_context.undoStack);
        QList<bool> notSaved;
        for (qsizetype i = 0; i < files.size() && i < results.size(); ++i)
            notSaved << (!results[i].ok && edited.testFlag(files[i].kind));
        if (notSaved.contains(true))
            SaveToRecoveryFolder(notSaved, RecoveryFolder::Cause::SaveFailed);
        return SaveFailureFlow::Outcome::Discarded;
    };
    if (atEnd && m_unattended) return recover();
    SaveFailureFlow::Outcome outcome = SaveFailureFlow::Outcome::Saved;
    if (!AllSaved(results)) {
        outcome = flow.Run(files, results);
        // Closed without a choice: by the user, or by the system ending the program, which
        // then comes back here unattended.
        if (outcome == SaveFailureFlow::Outcome::Cancelled)
            return atEnd && m_unattended ? recover() : outcome;
    }
    SaveFailureFlow::TellKeptVersions(*m_context.messages, results, flow.ElsewhereResults());
    return outcome;
}

bool Session::Save() {
    if (!m_loaded) return false;
    emit m_context.document->CommitPendingEdits();
    // The edits stay in memory either way, so there is nothing to go on without.
    // Saved elsewhere, the files of the data folder still lack the edits.
    const bool ok = SaveAll({}, false, true) == SaveFailureFlow::Outcome::Saved;
    if (ok) m_context.undoStack->setClean();
    return ok;
}

bool Session::SaveAtClose() {
    if (!m_loaded) return true;
    return SaveAll({QStringLiteral("Quit without saving"), QStringLiteral("QUIT"),
                    QStringLiteral("Quit without saving? The changes that could not "
                                   "be saved will be lost.")},
                   true, true) != SaveFailureFlow::Outcome::Cancelled;
}

void Session::Close(bool keepRecords) {
    if (m_loaded) {
        if (!keepRecords) {
            m_context.db->ClearCollections();
            m_context.document->Uses().Reset();
        }
        m_loaded = false;
    }
    if (m_context.locks) m_context.locks->UnlockAll();
}

// ---------------------------------------------------------------------------------------------
// Another recipe database

QString Session::RecipeDatabaseRefusal(const QString& path) const {
    return RecipeDatabaseRefusal(path, QStringLiteral("The recipe database in use stays open."));
}

QString Session::RecipeDatabaseRefusal(const QString& path, const QString& instead) const {
    const Database::OwnFile other = m_context.db->OwnFileAt(path);
    if (other.kind == Database::OwnFile::Kind::None) return {};
    const QString what =
        other.kind == Database::OwnFile::Kind::DataFile ? QStringLiteral("data file")
        : other.kind == Database::OwnFile::Kind::Backup ? QStringLiteral("backup")
                                                        : QStringLiteral("lock file");
    return QStringLiteral("\"%1\" is the editor's own %2 %3, not a recipe database. %4")
        .arg(QDir::toNativeSeparators(path), what, QFileInfo(other.path).fileName(), instead);
}

bool Session::ClaimRecipeFolder(const QString& folder, const QString& notOpened, bool* locked,
                                QString* refusal) {
    *locked = false;
    if (!m_context.locks || m_context.locks->Holds(folder)) return true;
    QString holder;
    QString problem;
    const DataFolderLock::Result lock = m_context.locks->Lock(folder, &holder, &problem);
    if (lock == DataFolderLock::Result::InUse || lock == DataFolderLock::Result::Unknown) {
        *refusal = lock == DataFolderLock::Result::InUse
                       ? QStringLiteral(
                             "The folder %1 is in use by another copy of the editor "
                             "(%2).\n\n%3")
                             .arg(QDir::toNativeSeparators(folder), holder, notOpened)
                       : QStringLiteral(
                             "The folder %1 may be in use by another copy of the "
                             "editor: %2.\n\n%3")
                             .arg(QDir::toNativeSeparators(folder), problem, notOpened);
        return false;
    }
    *locked = lock == DataFolderLock::Result::Locked;
    return true;
}

bool Session::SwitchRecipeDatabase(const QString& path) {
    Database& db = *m_context.db;
    if (const QString refusal = RecipeDatabaseRefusal(path); !refusal.isEmpty()) {
        m_context.messages->Information(QStringLiteral("INPUT ERROR"), refusal);
        return false;
    }

    // A database in another folder is claimed there too, so that another copy of the editor
    // whose data folder that is cannot save over it, nor this copy over that one's.
    const QString oldFolder = QFileInfo(db.strRecipeDatabase).absolutePath();
    const QString newFolder = QFileInfo(path).absolutePath();
    bool lockedNewFolder = false;
    QString refusal;
    if (!ClaimRecipeFolder(newFolder, QStringLiteral("The recipe database there was not opened."),
                           &lockedNewFolder, &refusal)) {
        m_context.messages->Information(QStringLiteral("FOLDER IN USE"), refusal);
        return false;
    }

    // What the user typed last belongs to the database being left. The history starts again
    // from the saved state below, so everything it could take back is written first: the
    // glasses and ingredients as well as the recipes. Going on would release recipes that
    // were never written: the user decides.
    emit m_context.document->CommitPendingEdits();
    if (SaveAll({QStringLiteral("Open without saving"), QStringLiteral("OPEN DATABASE"),
                 QStringLiteral("Open the other recipe database without saving? The "
                                "changes that could not be saved will be lost.")},
                false, false) == SaveFailureFlow::Outcome::Cancelled) {
        if (lockedNewFolder) m_context.locks->Unlock(newFolder);
        return false;
    }

    db.strRecipeDatabase = QFileInfo(path).absoluteFilePath();
    // The claim on the folder left goes with its database; the data folder's stays.
    if (m_context.locks && FolderLocks::Key(oldFolder) != FolderLocks::Key(newFolder) &&
        FolderLocks::Key(oldFolder) != FolderLocks::Key(db.strDataPath))
        m_context.locks->Unlock(oldFolder);
    // No step may run on the new recipes: the keys it names belong to the old ones.
    m_context.undoStack->clear();
    const LoadReport report = db.LoadRecipes();
    // The recipes left are no longer in memory; their report goes with them.
    m_reports.removeIf([&db](const LoadReport& kept) {
        return kept.fileName != db.GlassesFile() && kept.fileName != db.IngredientsFile() &&
               kept.fileName != db.HelpFile();
    });
    if (report.HasProblems()) m_reports.append(report);
    emit m_context.document->RecipesReloaded();
    emit FilesChanged();
    if (report.HasProblems()) ReportLoadProblems({report});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Another data folder

bool Session::SwitchDataFolder(const QString& folder) {
    Database& db = *m_context.db;
    if (const QString problem = DataFolderChoice::Problem(folder); !problem.isEmpty()) {
        m_context.messages->Information(
            QStringLiteral("DATA FOLDER"),
            QStringLiteral("The data folder %1 cannot be opened: %2.").arg(Shown(folder), problem));
        return false;
    }
    const QString newFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString oldFolder = db.strDataPath;
    const QString oldRecipeFolder = QFileInfo(db.strRecipeDatabase).absolutePath();
    // The new folder is claimed before the old one is given back: no moment without a lock,
    // and nothing saved or given up when another copy holds the new one.
    bool lockedNewFolder = false;
    if (m_context.locks && !m_context.locks->Holds(newFolder)) {
        QString holder;
        QString problem;
        const DataFolderLock::Result lock = m_context.locks->Lock(newFolder, &holder, &problem);
        if (lock == DataFolderLock::Result::InUse || lock == DataFolderLock::Result::Unknown) {
            m_context.messages->Information(
                QStringLiteral("FOLDER IN USE"),
                lock == DataFolderLock::Result::InUse
                    ? QStringLiteral("The data folder %1 is in use by another copy of the "
                                     "editor (%2).\n\nThe data folder in use stays open.")
                          .arg(Shown(newFolder), holder)
                    : QStringLiteral("The data folder %1 may be in use by another copy of the "
                                     "editor: %2.\n\nThe data folder in use stays open.")
                          .arg(Shown(newFolder), problem));
            return false;
        }
        lockedNewFolder = lock == DataFolderLock::Result::Locked;
    }

    // Everything the history could take back is written first, as for another recipe
    // database: the history starts afresh below.
    emit m_context.document->CommitPendingEdits();
    if (m_loaded &&
        SaveAll({QStringLiteral("Open without saving"), QStringLiteral("OPEN DATA FOLDER"),
                 QStringLiteral("Open the other data folder without saving? The changes that "
                                "could not be saved will be lost.")},
                false, true) == SaveFailureFlow::Outcome::Cancelled) {
        if (lockedNewFolder) m_context.locks->Unlock(newFolder);
        return false;
    }

    if (m_context.locks) {
        const QString newKey = FolderLocks::Key(newFolder);
        for (const QString& old : {oldFolder, oldRecipeFolder})
            if (!old.isEmpty() && FolderLocks::Key(old) != newKey) m_context.locks->Unlock(old);
    }
    // No step may run on the new records: the keys it names belong to the old ones.
    m_context.undoStack->clear();
    m_context.undoStack->setClean();
    db.ClearCollections();
    db.colHelpTopics.Clear();
    db.strDataPath = newFolder + QLatin1Char('/');
    emit BusyChanged(true);
    LoadDataFolder(QString());
    emit BusyChanged(false);
    m_loaded = true;
    m_lockedOut = false;
    m_opened = Opened::Loaded;
    emit m_context.document->DataReloaded();
    emit FilesChanged();
    ReportRecoveredFiles();
    ReportLoadProblems(m_problems);
    ReportSaveProblems();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Ending without anybody there

QStringList Session::RecoveryBases() const {
    return RecoveryFolder::Bases(m_recoveryBase, m_context.db->strDataPath);
}

void Session::SaveToRecoveryFolder(const QList<bool>& needed, RecoveryFolder::Cause cause) {
    const RecoveryFolder::Note note =
        RecoveryFolder::Save(*m_context.db, RecoveryBases(), needed, cause);
    // Nobody may be there to read the next start's message: the log says it too.
    for (const RecoveryFolder::Saved& saved : note.saved)
        qWarning("%s saved in the recovery folder %s.", qPrintable(saved.files.join(", ")),
                 qPrintable(QDir::toNativeSeparators(saved.folder)));
    if (!note.lost.isEmpty())
        qWarning("%s could not be saved anywhere.", qPrintable(note.lost.join(", ")));
}

void Session::EndAbruptly() {
    if (m_endedAbruptly) return;
    m_endedAbruptly = true;
    // No event may run now: the program is ending, and the window system may be gone.
    m_context.db->Yield = nullptr;
    // Only what was loaded whole and changed since the last save; never over the files in
    // place, as the end may have come in the middle of anything.
    const RecordCommand::Files edited = EditedFiles::Of(*m_context.undoStack);
    if (m_loaded && edited)
        SaveToRecoveryFolder({edited.testFlag(RecordCommand::File::Glasses),
                              edited.testFlag(RecordCommand::File::Ingredients),
                              edited.testFlag(RecordCommand::File::Recipes)},
                             RecoveryFolder::Cause::EndedAbruptly);
    if (m_context.locks) m_context.locks->UnlockAll();
}

void Session::SetFrame(QWidget* frame, std::function<bool()> midWork) {
    m_frame = frame;
    m_frameMidWork = std::move(midWork);
}

void Session::CloseUnattended() {
    m_unattended = true;
    if (m_closeQueued) return;
    m_closeQueued = true;
    QTimer::singleShot(0, this, &Session::TryCloseUnattended);
}

void Session::EndOfSession() {
    m_unattended = true;
    if (m_frame && !m_frameMidWork() && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget()) {
        // Now: the session may not wait for the event loop. A box the close opens is
        // answered by the rounds.
        m_closeQueued = true;
        QTimer::singleShot(20, this, &Session::TryCloseUnattended);
        m_frame->close();
        return;
    }
    CloseUnattended();
}

void Session::TryCloseUnattended() {
    if (!m_frame || !m_frame->isVisible()) {  // closed meanwhile
        m_closeQueued = false;
        return;
    }
    // Whatever is open is answered as if cancelled; its own loop must end before the close,
    // so the close waits for the next turn. (Closed inside a box shown at start-up, the frame
    // would end the program before its event loop runs, and the loop would then run on.)
    bool answered = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        answered = true;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        answered = true;
    }
    if (answered || m_frameMidWork()) {
        QTimer::singleShot(20, this, &Session::TryCloseUnattended);
        return;
    }
    // The close itself may open a box (a child window refusing what is still typed in it):
    // the rounds go on answering until the frame is gone.
    QTimer::singleShot(20, this, &Session::TryCloseUnattended);
    m_frame->close();
}
