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
};
