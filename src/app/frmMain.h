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
#include "RememberedState.h"
#include "Session.h"

class ChildForm;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The program's frame: the toolbox with its hint box on the left, the child windows in the
// middle, the progress bar at the bottom. It runs the start-up and the shut-down through the
// session (children closed first, then every saver), and shows the progress meanwhile.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(AppContext& context, const QString& applicationFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // Before Start: which data folder to open (see DataFolderChoice), from named (the command
    // line's, or empty) and the folder used last; recipes, when named, is the recipe database
    // to open there. False when the user cancelled the chooser: nothing was made or locked,
    // and the program ends. Without this call Start opens Data beside the program.
    bool ChooseDataFolder(const QString& named, const QString& recipes = QString());

    // The start-up: the welcome hint, the frame shown (where it was left, when remembered),
    // the data folder, the loaders in their order, then one message about any file that loaded
    // with problems; the child windows open at the last close open again.
    void Start();

    // File > Open Data Folder...: asks for a folder and opens it (OpenDataFolder).
    void AskDataFolder();
    // Opens folder as the data folder (see Session::SwitchDataFolder); the open child windows
    // close first and open again on the new data, where they were. False when the data folder
    // in use stays open.
    bool OpenDataFolder(const QString& folder);
    // File > Recent: one of its entries; one that is gone is said to be gone and taken off.
    void OpenRecentFolder(const QString& folder);
    void OpenRecentRecipes(const QString& path);

    void ShowHint(const QString& text);

    // Opens the child window called name, or brings the open one to the front.
    ChildForm* ShowChild(const QString& name, const std::function<ChildForm*()>& create);
    ChildForm* Child(const QString& name) const;
    ChildForm* ActiveChild() const;

    // The toolbox buttons' commands.
    void cmdRecipes_Click();
    void cmdBrowse_Click();
    void cmdShowHelp_Click();
    void cmdGlasses_Click();
    void cmdIngredients_Click();
    // Tools > Check Data: the list of the data's problems.
    void ShowCheckData();
    // Window > Close: the active child closes as Ctrl+F4 closes it.
    void CloseActiveChild();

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
    QLabel* lblOpenFiles = nullptr;  // the data folder and the recipe database in use
    QMenu* mnuFile = nullptr;
    QAction* mnuOpenFolder = nullptr;
    QMenu* mnuRecent = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuFind = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuCheckData = nullptr;
    // The child windows: arranged, gone through, closed, and listed with a mark on the active
    // one. Next, Previous and Close show the keys that do the same (the area's Ctrl+Tab and
    // Ctrl+Shift+Tab, each window's Ctrl+F4) in their text only: those keys are bound once.
    QMenu* mnuWindow = nullptr;
    QAction* mnuCascade = nullptr;
    QAction* mnuTile = nullptr;
    QAction* mnuNext = nullptr;
    QAction* mnuPrevious = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuWindowSeparator = nullptr;
    QList<QAction*> mnuWindowList;  // one for each open child window, in the area's order
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuAboutQt = nullptr;
    // Keys of the frame that are in no menu: F6 and Shift+F6 move the focus between the
    // toolbox and the active child window, Alt+- opens the active child's window menu.
    QAction* actSwitchPane = nullptr;
    QAction* actChildWindowMenu = nullptr;

    // File > Save: stores a name still being typed, writes the three files now, and marks the
    // history clean when all of them were written. False when any failed.
    bool Save();
    // Edit > Undo and Redo: a name still being typed becomes a step of its own first.
    void Undo();
    void Redo();
    // Help > About Cellarix: the version, the Qt it runs on, and the data folder.
    void ShowAbout();

    // Set when the program ends with the frame: the records saved at exit are then left to
    // the end of the process, which frees them all at once, instead of freed one by one.
    bool processEndsOnClose = false;
    // Set for the real program: the frame reads and writes the remembered state (see
    // RememberedState). Tests that leave it unset never touch any settings file.
    bool remembersState = false;
    // What is remembered, as read at ChooseDataFolder or Start and as it is now.
    const RememberedState& Remembered() const { return m_state; }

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
    void UpdateWindowMenu();
    void Yield(const QString& file, qint64 done, qint64 total);
    void SetBusy(bool busy);
    void ResetProgress();
    void ShowOpenFiles();
    void FillRecentMenu();
    void NoteRecent();
    void ReadState();
    void KeepState();
    void PlaceFrame();
    // The child windows open now, from back to front, and where each is.
    QStringList OpenChildren();
    void ReopenChildren(const QStringList& names);

    AppContext& m_context;
    QString m_applicationFolder;
    QHash<QString, QPointer<ChildForm>> m_children;
    QList<QAction*> m_childMenuActions;
    QList<QPointer<QAction>>
        m_childShortcuts;  // the active child's menu actions, added to the frame
    QElapsedTimer m_sinceEvents;
    QTimer m_progressIdle;
    QString m_progressFile;  // the file the bar shows, and its record count
    qint64 m_progressTotal = -1;
    bool m_busy = false;
    QPointer<QWidget> m_focusBeforeBusy;  // the control that had the focus when it began
    bool m_closing = false;
    RememberedState m_state;
    bool m_stateRead = false;
    QString m_startFolder;  // chosen by ChooseDataFolder; else Data beside the program
    QString m_startRecipes;
    QStringList m_reopenAfterSwitch;  // the children open when another data folder was opened
    QHash<QString, std::function<void()>> m_openers;  // each child window's button
};
