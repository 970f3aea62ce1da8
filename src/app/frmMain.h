#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "AppContext.h"
#include "LoadReport.h"
#include "RecoveryFolder.h"

class ChildForm;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The program's frame: the toolbox with its hint box on the left, the child windows in the
// middle, the progress bar at the bottom. It runs the start-up (data folder, every loader)
// and the shut-down (children closed first, then every saver).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(AppContext& context, const QString& applicationFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up: the welcome hint, the frame shown, the data folder, the loaders in their
    // order, then one message about any file that loaded with problems.
    void Start();

    void ShowHint(const QString& text);

    // Opens the child window called name, or brings the open one to the front.
    ChildForm* ShowChild(const QString& name, const std::function<ChildForm*()>& create);
    ChildForm* Child(const QString& name) const;

    // The toolbox buttons' commands.
    void cmdRecipes_Click();
    void cmdBrowse_Click();
    void cmdShowHelp_Click();
    void cmdGlasses_Click();
    void cmdIngredients_Click();

    QMdiArea* mdiArea = nullptr;
    QWidget* picToolbox = nullptr;
    QPushButton* cmdRecipes = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdShowHelp = nullptr;
    QPushButton* cmdGlasses = nullptr;
    QPushButton* cmdIngredients = nullptr;
    QList<QPushButton*> placeholderButtons;  // Pictures ... Bar Tricks: hidden, disabled
    QPlainTextEdit* txtHelp = nullptr;
    QLabel* picTemp = nullptr;
    QProgressBar* prgCurrent = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuAboutQt = nullptr;
    // Keys of the frame that are in no menu: F6 and Shift+F6 move the focus between the
    // toolbox and the active child window, Alt+- opens the active child's window menu.
    QAction* actSwitchPane = nullptr;
    QAction* actChildWindowMenu = nullptr;

    // File > Save: stores what is still typed, writes the three files now, and marks the
    // history clean when all of them were written. False when any failed.
    bool Save();
    // Edit > Undo and Redo: what is still typed becomes a step of its own first.
    void Undo();
    void Redo();
    // Help > About Cellarix: the version, the Qt it runs on, and the data folder.
    void ShowAbout();

    // Set when the program ends with the frame: the records saved at exit are then left to
    // the end of the process, which frees them all at once, instead of freed one by one.
    bool processEndsOnClose = false;

    // Ends the program as a close of the frame would, with nobody there to answer: a load
    // under way finishes first, open messages and dialogs are closed as if cancelled, and
    // files that cannot be saved in place go to a recovery folder. For the system's signals
    // to end and the end of the desktop session.
    void CloseUnattended();
    // The desktop session is ending: as CloseUnattended, done at once when nothing is open.
    void EndOfSession();
    // Another copy held the data folder at start-up: nothing was loaded, the frame closes.
    bool LockedOut() const { return m_lockedOut; }
    // The process ends without the frame having closed (Qt ends it when the connection to
    // the X server breaks): what was changed since the last save goes to a recovery folder,
    // which the next start names, and the folder locks are given back. Runs no events.
    void EndAbruptly();
    // The first place for files that cannot be saved when nobody can be asked (Recovery/
    // under it); the data folder's parent and the temporary folder come after it.
    void SetRecoveryBase(const QString& folder) { m_recoveryBase = folder; }

    // Reports of the files that loaded with problems at the last start-up.
    const QList<LoadReport>& StartupProblems() const { return m_problems; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPushButton* AddToolboxButton(const QString& caption, int top);
    void LayoutHintBox();
    void SetTabOrder();
    void FitToScreen();
    void SubWindowActivated(QMdiSubWindow* window);
    void SwitchPane();
    void FocusToolbox();
    void ShowChildWindowMenu();
    void Yield(const QString& file, qint64 done, qint64 total);
    void SetBusy(bool busy);
    void ResetProgress();
    void ReportLoadProblems();
    bool TakeDataFolderLock();
    void ReportSaveProblems(const QString& lockProblem);
    void ReportRecoveredFiles();
    bool SaveAtClose();
    QStringList RecoveryBases() const;
    // needed: glasses, ingredients, recipes not saved in place.
    void SaveToRecoveryFolder(const QList<bool>& needed, RecoveryFolder::Cause cause);
    void TryCloseUnattended();

    AppContext& m_context;
    QString m_applicationFolder;
    QHash<QString, QPointer<ChildForm>> m_children;
    QList<QAction*> m_childMenuActions;
    QList<QPointer<QAction>>
        m_childShortcuts;  // the active child's menu actions, added to the frame
    QList<LoadReport> m_problems;
    QElapsedTimer m_sinceEvents;
    QTimer m_progressIdle;
    QString m_progressFile;  // the file the bar shows, and its record count
    qint64 m_progressTotal = -1;
    bool m_loaded = false;  // nothing is saved unless everything was loaded
    bool m_busy = false;
    QPointer<QWidget> m_focusBeforeBusy;  // the control that had the focus when it began
    bool m_closing = false;
    bool m_unattended = false;  // ending on the system's word: nothing may be asked
    bool m_closeQueued = false;
    bool m_lockedOut = false;
    bool m_endedAbruptly = false;
    QString m_recoveryBase;
};
