#include "frmMain.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <utility>

#include "AppIdentity.h"
#include "ChildForm.h"
#include "DataFolderChoice.h"
#include "Database.h"
#include "FocusHint.h"
#include "FolderDialog.h"
#include "MessageBoxes.h"
#include "Twips.h"
#include "WindowKeys.h"
#include "frmBrowse.h"
#include "frmCheckData.h"
#include "frmGlasses.h"
#include "frmHelp.h"
#include "frmIngredients.h"
#include "frmRecipes.h"

namespace {

constexpr int HintBoxTop = 5580;  // twips
const char* const WelcomeHint = "Watch this space for helpful hints ...";
// How often a running load or save lets the window paint and moves the bar.
constexpr qint64 kEventsEveryMs = 50;

}  // namespace

frmMain::frmMain(AppContext& context, const QString& applicationFolder, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_applicationFolder(applicationFolder) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quenchly Database Editor[*]"));

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuOpenFolder = mnuFile->addAction(QStringLiteral("&Open Data Folder..."));
    mnuOpenFolder->setObjectName(QStringLiteral("mnuOpenFolder"));
    connect(mnuOpenFolder, &QAction::triggered, this, &frmMain::AskDataFolder);
    mnuRecent = mnuFile->addMenu(QStringLiteral("&Recent"));
    mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
    // Filled as it opens: the lists change with every folder and database opened.
    connect(mnuRecent, &QMenu::aboutToShow, this, &frmMain::FillRecentMenu);
    mnuFile->addSeparator();
    mnuSave = mnuFile->addAction(QStringLiteral("&Save"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(mnuSave, &QAction::triggered, this, &frmMain::Save);
    mnuQuit = mnuFile->addAction(QStringLiteral("&Quit"));
    // Ctrl+Q always, with whatever else the platform binds to quitting: some themes bind
    // nothing at all.
    QList<QKeySequence> quitKeys = m_context.KeyBindings(QKeySequence::Quit);
    const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
    if (!quitKeys.contains(ctrlQ)) quitKeys.prepend(ctrlQ);
    mnuQuit->setShortcuts(quitKeys);
    mnuQuit->setMenuRole(QAction::QuitRole);
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);

    // The stack's own actions name their step and follow what can be undone; only their
    // trigger is ours, so that a name still being typed is stored as a step first.
    QUndoStack* stack = m_context.undoStack;
    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuUndo = stack->createUndoAction(mnuEdit);
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    disconnect(mnuUndo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(mnuUndo, &QAction::triggered, this, &frmMain::Undo);
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = stack->createRedoAction(mnuEdit);
    mnuRedo->setObjectName(QStringLiteral("mnuRedo"));
    disconnect(mnuRedo, &QAction::triggered, stack, &QUndoStack::redo);
    connect(mnuRedo, &QAction::triggered, this, &frmMain::Redo);
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuEdit->addAction(mnuUndo);
    mnuEdit->addAction(mnuRedo);
    mnuEdit->addSeparator();
    // Find belongs to the active child window; the entry is off while none can filter, and on
    // again once the menu closes, so that the key always reaches the window that can.
    mnuFind = mnuEdit->addAction(QStringLiteral("&Find"));
    mnuFind->setObjectName(QStringLiteral("mnuFind"));
    mnuFind->setShortcut(QKeySequence::Find);
    connect(mnuFind, &QAction::triggered, this, [this] {
        if (ChildForm* child = ActiveChild(); child && child->CanFind()) child->Find();
    });
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] {
        const ChildForm* child = ActiveChild();
        mnuFind->setEnabled(child && child->CanFind());
    });
    connect(mnuEdit, &QMenu::aboutToHide, mnuFind, [this] { mnuFind->setEnabled(true); });
    // Opening the menu stores a name still being typed, so that Undo names that step.
    connect(mnuEdit, &QMenu::aboutToShow, m_context.document.get(), &Document::CommitPendingEdits);
    connect(stack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });

    // The active child's menus go in before Tools; Window and Help stay the last ones.
    mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuCheckData = mnuTools->addAction(QStringLiteral("&Check Data"));
    mnuCheckData->setObjectName(QStringLiteral("mnuCheckData"));
    connect(mnuCheckData, &QAction::triggered, this, &frmMain::ShowCheckData);

    mnuWindow = menuBar()->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    // The keys are those that already do it; shown after a tab, which a menu draws as the
    // entry's key without making it a shortcut. A shortcut set on the entry as well would be a
    // second binding of the key, and an ambiguous one while a child window holds it.
    const auto keyText = [](QKeyCombination key) {
        return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    const auto addWindowAction = [this](const QString& text, const char* name, auto slot) {
        QAction* action = mnuWindow->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuCascade = addWindowAction(QStringLiteral("&Cascade"), "mnuCascade",
                                 [this] { mdiArea->cascadeSubWindows(); });
    mnuTile =
        addWindowAction(QStringLiteral("&Tile"), "mnuTile", [this] { mdiArea->tileSubWindows(); });
    mnuWindow->addSeparator();
    mnuNext = addWindowAction(QStringLiteral("Ne&xt") + keyText(Qt::CTRL | Qt::Key_Tab), "mnuNext",
                              [this] { mdiArea->activateNextSubWindow(); });
    mnuPrevious =
        addWindowAction(QStringLiteral("Pre&vious") + keyText(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                        "mnuPrevious", [this] { mdiArea->activatePreviousSubWindow(); });
    mnuWindow->addSeparator();
    mnuClose = addWindowAction(QStringLiteral("Cl&ose") + keyText(Qt::CTRL | Qt::Key_F4),
                               "mnuClose", &frmMain::CloseActiveChild);
    mnuCloseAll = addWindowAction(QStringLiteral("Close &All"), "mnuCloseAll",
                                  [this] { mdiArea->closeAllSubWindows(); });
    mnuWindowSeparator = mnuWindow->addSeparator();
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::UpdateWindowMenu);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About Cellarix"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuAbout->setMenuRole(QAction::AboutRole);
    connect(mnuAbout, &QAction::triggered, this, &frmMain::ShowAbout);
    mnuAboutQt = mnuHelp->addAction(QStringLiteral("About &Qt"));
    mnuAboutQt->setObjectName(QStringLiteral("mnuAboutQt"));
    mnuAboutQt->setMenuRole(QAction::AboutQtRole);
    connect(mnuAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);

    // The keyboard's ways around the frame, as in other programs with document windows: F6
    // moves the focus from the toolbox into the active child window and back (Shift+F6 too,
    // there being two panes), Alt+- opens the active child's window menu. Ctrl+Tab between
    // the children is the area's own; Ctrl+F4 is each child's own Close (ShowChild).
    actSwitchPane = new QAction(QStringLiteral("Next Pane"), this);
    actSwitchPane->setObjectName(QStringLiteral("actSwitchPane"));
    actSwitchPane->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    connect(actSwitchPane, &QAction::triggered, this, &frmMain::SwitchPane);
    addAction(actSwitchPane);
    actChildWindowMenu = new QAction(QStringLiteral("Window Menu"), this);
    actChildWindowMenu->setObjectName(QStringLiteral("actChildWindowMenu"));
    actChildWindowMenu->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus));
    connect(actChildWindowMenu, &QAction::triggered, this, &frmMain::ShowChildWindowMenu);
    addAction(actChildWindowMenu);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);

    picToolbox = new QWidget(central);
    picToolbox->setObjectName(QStringLiteral("picToolbox"));
    picToolbox->setFixedWidth(Twips::ToPixelsX(1635));
    picToolbox->setFont(Twips::WindowFont());
    picToolbox->installEventFilter(this);
    row->addWidget(picToolbox);

    mdiArea = new QMdiArea(central);
    mdiArea->setBackground(QApplication::palette().brush(QPalette::Dark));
    // A child window moved partly out of the area stays reachable.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(mdiArea, 1);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::SubWindowActivated);

    prgCurrent = new QProgressBar(central);
    prgCurrent->setObjectName(QStringLiteral("prgCurrent"));
    prgCurrent->setAccessibleName(QStringLiteral("Progress"));
    prgCurrent->setFixedHeight(Twips::ToPixelsY(315));
    prgCurrent->setRange(0, 1);
    prgCurrent->setValue(0);
    prgCurrent->setFormat(QString());
    prgCurrent->setTextVisible(true);
    // The bottom strip: the progress bar, and beside it what is open.
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(6);
    strip->addWidget(prgCurrent, 1);
    lblOpenFiles = new QLabel(central);
    lblOpenFiles->setObjectName(QStringLiteral("lblOpenFiles"));
    lblOpenFiles->setFixedHeight(prgCurrent->height());
    lblOpenFiles->setTextInteractionFlags(Qt::NoTextInteraction);
    // Long paths are cut in the middle, where the names that tell folders apart are kept.
    lblOpenFiles->setMinimumWidth(1);
    lblOpenFiles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    strip->addWidget(lblOpenFiles, 2);
    column->addLayout(strip);
    setCentralWidget(central);

    cmdRecipes = AddToolboxButton(QStringLiteral("Edit Recipes"), 120);
    cmdBrowse = AddToolboxButton(QStringLiteral("Browse Recipes"), 600);
    cmdShowHelp = AddToolboxButton(QStringLiteral("Show Help"), 1080);
    cmdGlasses = AddToolboxButton(QStringLiteral("Glasses"), 2520);
    cmdIngredients = AddToolboxButton(QStringLiteral("Ingredients"), 2940);
    cmdGlasses->hide();
    cmdIngredients->hide();
    const QStringList placeholders = {
        QStringLiteral("Pictures"),   QStringLiteral("Sounds"),
        QStringLiteral("Music"),      QStringLiteral("Help"),
        QStringLiteral("Image Maps"), QStringLiteral("Image Locations"),
        QStringLiteral("Animations"), QStringLiteral("Trivia"),
        QStringLiteral("DYK"),        QStringLiteral("Bar Tricks")};
    const QStringList placeholderNames = {
        QStringLiteral("cmdPictures"),   QStringLiteral("cmdSounds"),
        QStringLiteral("cmdMusic"),      QStringLiteral("cmdHelp"),
        QStringLiteral("cmdImageMap"),   QStringLiteral("cmdImageLoc"),
        QStringLiteral("cmdAnimations"), QStringLiteral("cmdTrivia"),
        QStringLiteral("cmdDYK"),        QStringLiteral("cmdBarTricks")};
    for (int i = 0; i < placeholders.size(); ++i) {
        QPushButton* button = AddToolboxButton(placeholders[i], 1380 + 420 * i);
        button->setObjectName(placeholderNames[i]);
        button->hide();
        button->setEnabled(false);
        placeholderButtons.append(button);
    }
    cmdRecipes->setObjectName(QStringLiteral("cmdRecipes"));
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdShowHelp->setObjectName(QStringLiteral("cmdShowHelp"));
    cmdGlasses->setObjectName(QStringLiteral("cmdGlasses"));
    cmdIngredients->setObjectName(QStringLiteral("cmdIngredients"));
    connect(cmdRecipes, &QPushButton::clicked, this, &frmMain::cmdRecipes_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmMain::cmdBrowse_Click);
    connect(cmdShowHelp, &QPushButton::clicked, this, &frmMain::cmdShowHelp_Click);
    connect(cmdGlasses, &QPushButton::clicked, this, &frmMain::cmdGlasses_Click);
    connect(cmdIngredients, &QPushButton::clicked, this, &frmMain::cmdIngredients_Click);
    m_openers = {{QStringLiteral("frmRecipes"), [this] { cmdRecipes_Click(); }},
                 {QStringLiteral("frmBrowse"), [this] { cmdBrowse_Click(); }},
                 {QStringLiteral("frmHelp"), [this] { cmdShowHelp_Click(); }},
                 {QStringLiteral("frmGlasses"), [this] { cmdGlasses_Click(); }},
                 {QStringLiteral("frmIngredients"), [this] { cmdIngredients_Click(); }}};

    // Focus hints. "Show Help" has none; every other button clears the box when left.
    ShowHintOnFocus(cmdRecipes, m_context,
                    QStringLiteral("Edit and view the recipes in the database ..."));
    ShowHintOnFocus(cmdBrowse, m_context, QStringLiteral("Browse the recipes in the database ..."));
    ShowHintOnFocus(cmdGlasses, m_context,
                    QStringLiteral("Edit and view the glasses in the database ..."));
    ShowHintOnFocus(cmdIngredients, m_context,
                    QStringLiteral("Edit and view the ingredients in the database ..."));

    txtHelp = new QPlainTextEdit(picToolbox);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // Every key instruction is in here: a screen reader finds it by name and hears it change.
    txtHelp->setAccessibleName(QStringLiteral("Hints"));
    // Display only: never takes the focus or input, but its text stays readable (a disabled
    // box would grey the hints out).
    txtHelp->setReadOnly(true);
    txtHelp->setFocusPolicy(Qt::NoFocus);
    txtHelp->setTextInteractionFlags(Qt::NoTextInteraction);
    txtHelp->setContextMenuPolicy(Qt::NoContextMenu);

    picTemp = new QLabel(picToolbox);
    picTemp->setObjectName(QStringLiteral("picTemp"));
    picTemp->setFont(Twips::MeasureFont());
    picTemp->setGeometry(Twips::ToPixels(1080, 960, 555, 375));
    picTemp->hide();

    SetTabOrder();
    ApplyWindowKeys(this);
    cmdRecipes->setFocus();
    resize(Twips::ToPixelsX(11175), Twips::ToPixelsY(8310) + menuBar()->sizeHint().height());
    FitToScreen();

    m_context.ShowHint = [this](const QString& text) { ShowHint(text); };
    m_context.db->Yield = [this](const QString& file, qint64 done, qint64 total) {
        Yield(file, done, total);
    };
    // The bar empties itself once no file has reported progress for a moment (a recipe file
    // switched in the editor), or at once after the start-up and the shut-down.
    m_progressIdle.setSingleShot(true);
    connect(&m_progressIdle, &QTimer::timeout, this, &frmMain::ResetProgress);

    Session* session = m_context.session.get();
    connect(session, &Session::BusyChanged, this, [this](bool busy) {
        if (!busy) ResetProgress();
        SetBusy(busy);
    });
    connect(session, &Session::FilesChanged, this, [this] {
        ShowOpenFiles();
        NoteRecent();
    });
    // Another data folder is open: the child windows closed for it open again on its data.
    connect(m_context.document.get(), &Document::DataReloaded, this, [this] {
        const QStringList names = std::exchange(m_reopenAfterSwitch, {});
        ReopenChildren(names);
    });
    // An unattended close waits while a load, a save or a close runs.
    session->SetFrame(this, [this] { return m_busy || m_closing; });
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [session](QSessionManager&) { session->EndOfSession(); });
#endif
}

frmMain::~frmMain() {
    // The area reports its windows deactivated while the base class destroys it.
    mdiArea->disconnect(this);
    // The database outlives the frame: it must not call back into a destroyed window.
    m_context.db->Yield = nullptr;
    m_context.session->disconnect(this);
    m_context.session->SetFrame(nullptr, [] { return false; });
    m_context.ShowHint = [](const QString&) {};
}

QPushButton* frmMain::AddToolboxButton(const QString& caption, int top) {
    auto* button = new QPushButton(caption, picToolbox);
    button->setGeometry(Twips::ToPixels(60, top, 1455, 375));
    return button;
}

void frmMain::SetTabOrder() {
    // Placeholder indexes: 0 Pictures, 1 Sounds, 2 Music, 3 Help, 4 Image Maps,
    // 5 Image Locations, 6 Animations, 7 Trivia, 8 DYK, 9 Bar Tricks.
    QList<QWidget*> order = {cmdGlasses, cmdIngredients, cmdRecipes};
    for (int i : {0, 1, 2}) order.append(placeholderButtons[i]);
    order << txtHelp << picToolbox;
    for (int i : {3, 5, 4, 6, 7, 8, 9}) order.append(placeholderButtons[i]);
    order << picTemp << prgCurrent << cmdBrowse << cmdShowHelp;
    // Qt drops every pair with a control that takes no focus, which would break the chain
    // there; those are left out. Hidden and disabled buttons stay in it: Tab skips them.
    order.removeIf([](QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmMain::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The designed size, but never more than the screen offers (at a large scale the design
    // is taller than the screen); the window frame's own margins come off too.
    const QRect available = screen->availableGeometry();
    const QSize margins = frameGeometry().size() - geometry().size();
    const QSize fitted = size().boundedTo(available.size() - margins);
    if (fitted != size()) resize(fitted);
}

void frmMain::LayoutHintBox() {
    const int top = Twips::ToPixelsY(HintBoxTop);
    // A toolbox lower than the hint box's top leaves the box with no height at all.
    txtHelp->setGeometry(0, top, picToolbox->width(), std::max(0, picToolbox->height() - top));
}

void frmMain::ShowHint(const QString& text) {
    const QString before = txtHelp->toPlainText();
    txtHelp->setPlainText(text);
    // Replacing the whole text tells a screen reader nothing by itself.
    if (before != text) {
        QAccessibleTextUpdateEvent changed(txtHelp, 0, before, text);
        QAccessible::updateAccessibility(&changed);
    }
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A maximized child window gives the frame its own mark as it puts its name into the
    // caption, and again as it hands the caption back; the frame's mark is the open data's.
    if (event->type() == QEvent::ModifiedChange) {
        const bool modified = !m_context.undoStack->isClean();
        if (isWindowModified() != modified) setWindowModified(modified);
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picToolbox && event->type() == QEvent::Resize) LayoutHintBox();
    // A child window closed keeps its place for the next time it opens.
    if (event->type() == QEvent::Close)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched))
            if (const QString name = sub->property("childName").toString(); !name.isEmpty())
                m_state.childPlaces.insert(name, sub->pos());
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::ChooseDataFolder(const QString& named, const QString& recipes) {
    ReadState();
    DataFolderChoice choice(*m_context.messages, *m_context.folderDialog);
    m_startFolder = choice.Resolve(named, m_applicationFolder, m_state.recentFolders.value(0));
    m_startRecipes = recipes;
    return !m_startFolder.isEmpty();
}

void frmMain::ReadState() {
    if (m_stateRead || !remembersState) return;
    m_stateRead = true;
    m_state.Read();
}

void frmMain::PlaceFrame() {
    if (!m_state.frame.isValid()) return;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    // A place on a screen that is gone (or a damaged file) is brought back onto one.
    setGeometry(RememberedState::OnScreen(m_state.frame, screens));
}

void frmMain::Start() {
    ReadState();
    ShowHint(QString::fromLatin1(WelcomeHint));
    PlaceFrame();
    if (m_state.maximized)
        showMaximized();
    else
        show();
    FitToScreen();
    SetBusy(true);
    const Session::Opened opened = m_startFolder.isEmpty()
                                       ? m_context.session->Start(m_applicationFolder)
                                       : m_context.session->StartIn(m_startFolder, m_startRecipes);
    if (opened == Session::Opened::NoDataFolder) {
        // With nothing loaded and nothing to save into, an edit could only be lost: no window
        // that edits or shows the data opens.
        for (QPushButton* button : {cmdRecipes, cmdBrowse, cmdShowHelp, cmdGlasses, cmdIngredients})
            button->setEnabled(false);
        mnuSave->setEnabled(false);
    }
    ResetProgress();
    SetBusy(false);
    ShowOpenFiles();
    if (opened == Session::Opened::Loaded) {
        NoteRecent();
        ReopenChildren(m_state.openChildren);
    }
    // The disabled toolbox lost the focus during the load (or the window was activated
    // while nothing could take it): the first button takes it now.
    if (opened == Session::Opened::Loaded && m_state.openChildren.isEmpty()) cmdRecipes->setFocus();
    m_context.session->ReportStart();
    if (opened == Session::Opened::LockedOut) QTimer::singleShot(0, this, &QWidget::close);
}

void frmMain::ShowOpenFiles() {
    const Database& db = *m_context.db;
    if (db.strDataPath.isEmpty() || !m_context.session->Loaded()) {
        lblOpenFiles->setText(QStringLiteral("No data folder open"));
        return;
    }
    const QString folder = QDir::cleanPath(db.strDataPath);
    const QFileInfo recipes(db.strRecipeDatabase);
    // The recipe database in the data folder by its name; one elsewhere by its whole path.
    const QString recipesShown = QDir::cleanPath(recipes.absolutePath()) == folder
                                     ? recipes.fileName()
                                     : QDir::toNativeSeparators(recipes.absoluteFilePath());
    lblOpenFiles->setText(QStringLiteral("Data folder: %1    Recipes: %2")
                              .arg(QDir::toNativeSeparators(folder), recipesShown));
    lblOpenFiles->setToolTip(lblOpenFiles->text());
}

void frmMain::NoteRecent() {
    const Database& db = *m_context.db;
    if (db.strDataPath.isEmpty()) return;
    RememberedState::AddRecent(m_state.recentFolders, QDir::cleanPath(db.strDataPath));
    if (QFileInfo(db.strRecipeDatabase).absoluteFilePath() !=
        QFileInfo(db.DefaultRecipesFile()).absoluteFilePath())
        RememberedState::AddRecent(m_state.recentRecipes,
                                   QFileInfo(db.strRecipeDatabase).absoluteFilePath());
    // Written at once: a run that ends abruptly still remembers what it opened.
    if (remembersState) m_state.Write();
}

void frmMain::FillRecentMenu() {
    mnuRecent->clear();
    for (const QString& folder : std::as_const(m_state.recentFolders)) {
        QAction* action = mnuRecent->addAction(QDir::toNativeSeparators(folder));
        connect(action, &QAction::triggered, this, [this, folder] { OpenRecentFolder(folder); });
    }
    if (!m_state.recentFolders.isEmpty() && !m_state.recentRecipes.isEmpty())
        mnuRecent->addSeparator();
    for (const QString& path : std::as_const(m_state.recentRecipes)) {
        QAction* action = mnuRecent->addAction(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentRecipes(path); });
    }
    if (mnuRecent->isEmpty()) mnuRecent->addAction(QStringLiteral("(empty)"))->setEnabled(false);
}

void frmMain::OpenRecentFolder(const QString& folder) {
    if (m_busy || m_closing) return;
    if (const QString problem = DataFolderChoice::Problem(folder); !problem.isEmpty()) {
        m_context.messages->Information(
            QStringLiteral("DATA FOLDER"),
            QStringLiteral("The data folder %1 cannot be opened: %2.\n\nIt is taken off the "
                           "Recent list.")
                .arg(QDir::toNativeSeparators(folder), problem));
        m_state.recentFolders.removeAll(folder);
        if (remembersState) m_state.Write();
        return;
    }
    OpenDataFolder(folder);
}

void frmMain::OpenRecentRecipes(const QString& path) {
    if (m_busy || m_closing) return;
    if (!QFileInfo(path).isFile()) {
        m_context.messages->Information(
            QStringLiteral("FILE NOT FOUND"),
            QStringLiteral("The recipe database %1 is not there any more.\n\nIt is taken off "
                           "the Recent list.")
                .arg(QDir::toNativeSeparators(path)));
        m_state.recentRecipes.removeAll(path);
        if (remembersState) m_state.Write();
        return;
    }
    m_context.session->SwitchRecipeDatabase(path);
}

void frmMain::AskDataFolder() {
    if (m_busy || m_closing) return;
    const QString current = QDir::cleanPath(m_context.db->strDataPath);
    DataFolderChoice choice(*m_context.messages, *m_context.folderDialog);
    const QString chosen =
        choice.Ask(current.isEmpty() || current == QLatin1String(".") ? QDir::homePath() : current);
    if (!chosen.isEmpty()) OpenDataFolder(chosen);
}

bool frmMain::OpenDataFolder(const QString& folder) {
    if (m_busy || m_closing) return false;
    if (const QString problem = DataFolderChoice::Problem(folder); !problem.isEmpty()) {
        m_context.messages->Information(QStringLiteral("DATA FOLDER"),
                                        QStringLiteral("The data folder %1 cannot be opened: %2.")
                                            .arg(QDir::toNativeSeparators(folder), problem));
        return false;
    }
    // The windows show records that are about to go: they close first (keeping what is typed
    // in them, as at the close of the frame), and open again on the new data.
    const QStringList open = OpenChildren();
    m_closing = true;
    mdiArea->closeAllSubWindows();
    m_closing = false;
    const QList<QMdiSubWindow*> left = mdiArea->subWindowList();
    if (std::any_of(left.cbegin(), left.cend(),
                    [](QMdiSubWindow* sub) { return sub->isVisible(); }))
        return false;  // a child refused to close: its data stays
    // The closed windows are deleted later: they must not be taken for open ones meanwhile.
    m_children.clear();
    m_reopenAfterSwitch = open;
    const bool opened = m_context.session->SwitchDataFolder(folder);
    if (!opened) ReopenChildren(std::exchange(m_reopenAfterSwitch, {}));
    if (opened) {
        for (QPushButton* button : {cmdRecipes, cmdBrowse, cmdShowHelp, cmdGlasses, cmdIngredients})
            button->setEnabled(true);
        mnuSave->setEnabled(true);
    }
    return opened;
}

QStringList frmMain::OpenChildren() {
    QStringList names;
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        const QString name = sub->property("childName").toString();
        if (!name.isEmpty() && sub->isVisible()) {
            names << name;
            m_state.childPlaces.insert(name, sub->pos());
        }
    }
    return names;
}

void frmMain::ReopenChildren(const QStringList& names) {
    for (const QString& name : names)
        if (const auto opener = m_openers.value(name); opener && cmdRecipes->isEnabled()) opener();
}

void frmMain::KeepState() {
    if (!remembersState) return;
    m_state.frame = normalGeometry();
    m_state.maximized = isMaximized();
    m_state.Write();
}

void frmMain::Yield(const QString& file, qint64 done, qint64 total) {
    // Called every few records: all but a few calls a second return here, so that the bar
    // costs the load nothing a user could notice. A file done sooner never shows.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs) return;
    const int max = static_cast<int>(std::clamp<qint64>(total, 1, INT_MAX));
    if (file != m_progressFile || total != m_progressTotal) {
        m_progressFile = file;
        m_progressTotal = total;
        prgCurrent->setRange(0, max);
        prgCurrent->setFormat(QFileInfo(file).fileName() + QStringLiteral(" - %p%"));
    }
    prgCurrent->setValue(static_cast<int>(std::clamp<qint64>(done, 0, max)));
    // Let the window paint; user input waits until the file is done, so nothing can act on
    // half-loaded collections.
    m_progressIdle.start(400);
    const bool wasBusy = m_busy;
    m_busy = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_busy = wasBusy;
    m_sinceEvents.restart();
}

void frmMain::ResetProgress() {
    m_progressIdle.stop();
    m_progressFile.clear();
    m_progressTotal = -1;
    prgCurrent->setRange(0, 1);
    prgCurrent->setValue(0);
    prgCurrent->setFormat(QString());
}

void frmMain::SetBusy(bool busy) {
    // Disabling the window takes the keyboard focus off it, and nothing gives it back by
    // itself: the control of this window that had it takes it again afterwards.
    if (busy && !m_busy) {
        QWidget* focused = QApplication::focusWidget();
        m_focusBeforeBusy = focused && focused->window() == this ? focused : nullptr;
    }
    m_busy = busy;
    picToolbox->setEnabled(!busy);
    menuBar()->setEnabled(!busy);
    mdiArea->setEnabled(!busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        if (m_focusBeforeBusy && !QApplication::focusWidget() && m_focusBeforeBusy->isVisible() &&
            m_focusBeforeBusy->isEnabled())
            m_focusBeforeBusy->setFocus(Qt::OtherFocusReason);
    }
}

ChildForm* frmMain::Child(const QString& name) const { return m_children.value(name).data(); }

ChildForm* frmMain::ActiveChild() const {
    // The current one, which stays while the frame itself is not the active window.
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    return sub ? qobject_cast<ChildForm*>(sub->widget()) : nullptr;
}

ChildForm* frmMain::ShowChild(const QString& name, const std::function<ChildForm*()>& create) {
    if (ChildForm* open = Child(name)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->show();
            mdiArea->setActiveSubWindow(sub);
            sub->raise();
        }
        return open;
    }
    ChildForm* child = create();
    const QSize client = child->size();
    QMdiSubWindow* sub = mdiArea->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's Close answers Ctrl+F4 as well as the platform's own close keys (on
    // X11 Ctrl+W alone): the key that closes a document window in a frame. It closes the
    // window as its close box does, so the window keeps what is still being typed.
    if (QMenu* menu = sub->systemMenu()) {
        const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
        const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
        for (QAction* action : menu->actions()) {
            if (closeKeys.isEmpty() || action->shortcuts() != closeKeys) continue;
            if (!closeKeys.contains(ctrlF4)) action->setShortcuts(QList{ctrlF4} + closeKeys);
        }
    }
    m_children.insert(name, child);
    // The window's own size is its client area; the sub-window adds its frame around it.
    sub->resize(client + (sub->size() - sub->contentsRect().size()));
    sub->setProperty("childName", name);
    sub->installEventFilter(this);
    child->Load();
    // Where the user left it last wins over the window's own placing.
    if (const auto place = m_state.childPlaces.constFind(name); place != m_state.childPlaces.cend())
        sub->move(*place);
    sub->show();
    mdiArea->setActiveSubWindow(sub);
    return child;
}

void frmMain::SubWindowActivated(QMdiSubWindow* window) {
    UpdateWindowMenu();
    for (QAction* action : std::as_const(m_childMenuActions)) menuBar()->removeAction(action);
    m_childMenuActions.clear();
    for (const QPointer<QAction>& action : std::as_const(m_childShortcuts))
        if (action) removeAction(action);
    m_childShortcuts.clear();
    if (!window && isActiveWindow() && !m_closing) {
        // The last child window closed: the keys go back to the toolbox, not to nowhere.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !focus->isVisible()) FocusToolbox();
    }
    auto* child = window ? qobject_cast<ChildForm*>(window->widget()) : nullptr;
    if (!child) return;
    for (QMenu* menu : child->Menus()) {
        m_childMenuActions.append(menuBar()->insertMenu(mnuTools->menuAction(), menu));
        // What the menu bar offers works from anywhere in the frame while the child is the
        // active one, also while the focus is in the toolbox.
        for (QAction* action : menu->actions()) {
            if (action->shortcut().isEmpty() || action->menu()) continue;
            addAction(action);
            m_childShortcuts.append(action);
        }
    }
    child->Activated();
}

void frmMain::UpdateWindowMenu() {
    for (QAction* action : std::as_const(mnuWindowList)) {
        mnuWindow->removeAction(action);
        action->deleteLater();
    }
    mnuWindowList.clear();
    // A window closing is still in the list while it reports the next one active.
    QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    windows.removeIf([](QMdiSubWindow* sub) { return !sub->widget() || sub->isHidden(); });
    const bool any = !windows.isEmpty();
    for (QAction* action : {mnuCascade, mnuTile, mnuNext, mnuPrevious, mnuClose, mnuCloseAll})
        action->setEnabled(any);
    mnuWindowSeparator->setVisible(any);
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        QString title = sub->widget()->windowTitle();
        title.remove(QStringLiteral("[*]"));
        // An ampersand of the title is shown, not taken as the entry's key.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                   : QStringLiteral("%1 %2").arg(i + 1).arg(title);
        QAction* action = mnuWindow->addAction(text);
        action->setObjectName(QStringLiteral("mnuWindow%1").arg(i + 1));
        action->setCheckable(true);
        action->setChecked(sub == active);
        connect(action, &QAction::triggered, this, [this, window = QPointer(sub)] {
            if (!window) return;
            mdiArea->setActiveSubWindow(window);
            // The menu's own check toggles; only the active window is marked.
            UpdateWindowMenu();
        });
        mnuWindowList.append(action);
    }
}

void frmMain::CloseActiveChild() {
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (!sub || m_busy) return;
    // The window menu's Close, which Ctrl+F4 triggers, so that both close it one way.
    if (QMenu* menu = sub->systemMenu()) {
        for (QAction* action : menu->actions()) {
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) {
                action->trigger();
                return;
            }
        }
    }
    sub->close();
}

void frmMain::ShowCheckData() {
    ShowChild(QStringLiteral("frmCheckData"), [this] {
        auto* form = new frmCheckData(m_context);
        connect(form, &frmCheckData::RecipeChosen, this, [this](const QString& key) {
            cmdRecipes_Click();
            if (auto* recipes = qobject_cast<frmRecipes*>(Child(QStringLiteral("frmRecipes"))))
                recipes->ShowRecipe(key);
        });
        return form;
    });
}

void frmMain::ShowAbout() {
    // The folder in use; before the start-up has settled it, the one it will use.
    const QString dataFolder = m_context.db->strDataPath.isEmpty()
                                   ? QDir(m_applicationFolder).filePath(QStringLiteral("Data"))
                                   : QDir::cleanPath(m_context.db->strDataPath);
    QString qt = QString::fromLatin1(qVersion());
    if (qt != QLatin1String(QT_VERSION_STR))
        qt += QStringLiteral(" (built with %1)").arg(QLatin1String(QT_VERSION_STR));
    m_context.messages->About(
        QStringLiteral("About Cellarix"),
        QStringLiteral("Cellarix %1\n"
                       "Quenchly Database Editor: the glasses, ingredients and recipes of the "
                       "Quenchly bartending game.\n\n"
                       "Qt %2\n"
                       "Data folder: %3")
            .arg(AppIdentity::Version(), qt, QDir::toNativeSeparators(dataFolder)));
}

void frmMain::SwitchPane() {
    if (m_busy) return;
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    if (sub && !(focus && sub->isAncestorOf(focus))) {
        // Into the child, on the control that had the focus there last.
        mdiArea->setActiveSubWindow(sub);
        QWidget* child = sub->widget();
        QWidget* target = child ? child->focusWidget() : nullptr;
        if (!target || !target->isVisible() || !target->isEnabled() ||
            target->focusPolicy() == Qt::NoFocus) {
            target = child;
            do target = target->nextInFocusChain();
            while (target != child &&
                   !(child->isAncestorOf(target) && target->isVisible() && target->isEnabled() &&
                     target->focusPolicy() & Qt::TabFocus));
        }
        target->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    FocusToolbox();
}

void frmMain::FocusToolbox() {
    // The button that had the focus there last, else the first one.
    QWidget* target = picToolbox->focusWidget();
    if (!target || !target->isVisible() || !target->isEnabled()) target = cmdRecipes;
    target->setFocus(Qt::ShortcutFocusReason);
}

void frmMain::ShowChildWindowMenu() {
    if (m_busy) return;
    if (QMdiSubWindow* sub = mdiArea->currentSubWindow()) {
        mdiArea->setActiveSubWindow(sub);
        sub->showSystemMenu();
    }
}

void frmMain::cmdRecipes_Click() {
    ShowChild(QStringLiteral("frmRecipes"), [this] { return new frmRecipes(m_context); });
}

void frmMain::cmdBrowse_Click() {
    ShowChild(QStringLiteral("frmBrowse"), [this] { return new frmBrowse(m_context); });
}

void frmMain::cmdShowHelp_Click() {
    ShowChild(QStringLiteral("frmHelp"), [this] { return new frmHelp(m_context); });
}

void frmMain::cmdGlasses_Click() {
    ShowChild(QStringLiteral("frmGlasses"), [this] { return new frmGlasses(m_context); });
}

void frmMain::cmdIngredients_Click() {
    ShowChild(QStringLiteral("frmIngredients"), [this] { return new frmIngredients(m_context); });
}

void frmMain::Undo() {
    if (m_busy) return;
    emit m_context.document->CommitPendingEdits();
    m_context.undoStack->undo();
}

void frmMain::Redo() {
    if (m_busy) return;
    emit m_context.document->CommitPendingEdits();
    m_context.undoStack->redo();
}

bool frmMain::Save() {
    if (m_busy || m_closing) return false;
    return m_context.session->Save();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // No closing in the middle of a load or save, and only one shut-down.
    if (m_busy || m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_state.openChildren = OpenChildren();
    // The children go first: their own closing commits what they still hold.
    mdiArea->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (sub->isVisible()) {  // a child refused to close
            m_closing = false;
            event->ignore();
            return;
        }
    }
    if (!m_context.session->SaveAtClose()) {
        // The user chose to go back to the data in memory.
        m_closing = false;
        event->ignore();
        return;
    }
    KeepState();
    m_context.session->Close(processEndsOnClose);
    event->accept();
}
