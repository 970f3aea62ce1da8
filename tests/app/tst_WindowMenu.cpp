// The Window menu: arranging, going through and closing the child windows, and the list of
// them with a mark on the active one, as windows open, close and are activated.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildForm.h"
#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmMain.h"

namespace {

// Bundles one test's database, the fakes bound to it and a started frame. Members are built in
// declaration order, so db must precede fakes, which takes its address, and fakes must precede
// frame, whose initializer reads fakes.context. The constructor calls Start, so each test gets a
// frame that has already loaded the sample data.
struct Frame {
    explicit Frame(const QString& app) : frame(fakes.context, app) { frame.Start(); }
    Database db;
    FakeServices fakes{&db};
    frmMain frame;
};

// The window entries as the menu shows them when opened: "*" marks the checked one.
QStringList Entries(frmMain& frame) {
    // Emitting aboutToShow without showing the menu runs whatever the frame connects to it, so
    // mnuWindowList and its checks are read as a user opening the menu would see them.
    emit frame.mnuWindow->aboutToShow();
    QStringList entries;
    // std::as_const makes the loop iterate a const list, so the implicitly shared Qt container is
    // not detached.
    for (QAction* action : std::as_const(frame.mnuWindowList))
        entries << (action->isChecked() ? QStringLiteral("*") : QString()) + action->text();
    return entries;
}

// Returns the QMdiSubWindow that holds the named child. It returns nullptr when no child of that
// name is open, and also when the child's parent widget is not a QMdiSubWindow.
QMdiSubWindow* SubWindowOf(frmMain& frame, const char* name) {
    ChildForm* child = frame.Child(QLatin1String(name));
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

}  // namespace

class tst_WindowMenu : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets a fresh temporary program folder with the sample data written into
    // its Data subfolder; a failed write fails the test with the writer's error text.
    void init() {
        m_app = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid());
        QString error;
        QVERIFY2(SampleDatabase::Write(m_app->path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
    }
    // Resetting deletes the temporary folder and everything written into it, so no test sees files
    // left by the one before.
    void cleanup() { m_app.reset(); }

    // Each step, then the window entries and whether the commands can act.
    void entriesFollowTheWindows_data() {
        // Steps run in order. Entries are the menu texts read after the last step: "&n" numbers
        // the windows from 1, followed by the window's title.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing open") << QStringList{} << QStringList{};
        QTest::newRow("one window")
            << QStringList{"recipes"} << QStringList{"*&1 Recipes - (22 Entries)"};
        QTest::newRow("two windows, the last active")
            << QStringList{"recipes", "help"}
            << QStringList{"&1 Recipes - (22 Entries)", "*&2 Help Browser"};
        // "entry 1" opens the menu and triggers its first entry, activating Recipes while Help was
        // the active window.
        QTest::newRow("the first activated from the menu")
            << QStringList{"recipes", "help", "entry 1"}
            << QStringList{"*&1 Recipes - (22 Entries)", "&2 Help Browser"};
        QTest::newRow("the active one chosen again stays marked")
            << QStringList{"recipes", "help", "entry 2"}
            << QStringList{"&1 Recipes - (22 Entries)", "*&2 Help Browser"};
        // With three windows and Help, the third, active, Next wraps round to the first window,
        // while Previous steps back to the second.
        QTest::newRow("next") << QStringList{"recipes", "browse", "help", "next"}
                              << QStringList{"*&1 Recipes - (22 Entries)", "&2 Recipe Browser",
                                             "&3 Help Browser"};
        QTest::newRow("previous") << QStringList{"recipes", "browse", "help", "previous"}
                                  << QStringList{"&1 Recipes - (22 Entries)", "*&2 Recipe Browser",
                                                 "&3 Help Browser"};
        QTest::newRow("close") << QStringList{"recipes", "help", "close"}
                               << QStringList{"*&1 Recipes - (22 Entries)"};
        QTest::newRow("close the last one") << QStringList{"help", "close"} << QStringList{};
        QTest::newRow("close all")
            << QStringList{"recipes", "browse", "help", "close all"} << QStringList{};
        // Numbering restarts at 1 once every window has been closed.
        QTest::newRow("reopened after close all")
            << QStringList{"recipes", "help", "close all", "browse"}
            << QStringList{"*&1 Recipe Browser"};
        // Clicking the Recipes button again while its window is open adds no second entry; it only
        // makes that window the active one again.
        QTest::newRow("a toolbox button brings one to the front")
            << QStringList{"recipes", "help", "recipes"}
            << QStringList{"*&1 Recipes - (22 Entries)", "&2 Help Browser"};
    }
    void entriesFollowTheWindows() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, entries);
        Frame f(m_app->path());
        frmMain& frame = f.frame;
        // Each step is matched by its own if, so an unknown step does nothing. processEvents after
        // each step lets queued activations and closes land before the next step runs.
        for (const QString& step : steps) {
            if (step == QLatin1String("recipes")) frame.cmdRecipes->click();
            if (step == QLatin1String("browse")) frame.cmdBrowse->click();
            if (step == QLatin1String("help")) frame.cmdShowHelp->click();
            if (step == QLatin1String("next")) frame.mnuNext->trigger();
            if (step == QLatin1String("previous")) frame.mnuPrevious->trigger();
            if (step == QLatin1String("close")) frame.mnuClose->trigger();
            if (step == QLatin1String("close all")) frame.mnuCloseAll->trigger();
            // The menu is rebuilt first so mnuWindowList is current. mid(6) skips "entry ", and
            // the number is 1-based, so "entry 2" triggers index 1.
            if (step.startsWith(QLatin1String("entry "))) {
                Entries(frame);
                frame.mnuWindowList.at(step.mid(6).toInt() - 1)->trigger();
            }
            QApplication::processEvents();
        }

        const QStringList shown = Entries(frame);
        QCOMPARE(shown, entries);
        // With no window open, every arranging and moving command must be disabled and the
        // separator hidden; with any window open, all of them must be enabled and the separator
        // shown.
        const bool any = !entries.isEmpty();
        for (QAction* action : {frame.mnuCascade, frame.mnuTile, frame.mnuNext, frame.mnuPrevious,
                                frame.mnuClose, frame.mnuCloseAll})
            QVERIFY2(action->isEnabled() == any, qPrintable(action->objectName()));
        QCOMPARE(frame.mnuWindowSeparator->isVisible(), any);
    }

    // The keys are shown with their entries but bound once: by the area and each window.
    void keysShownNotBoundTwice() {
        Frame f(m_app->path());
        frmMain& frame = f.frame;
        // The shown key is the part of the action's text after the tab.
        const auto shown = [](QAction* action) { return action->text().section('\t', 1); };
        QCOMPARE(shown(frame.mnuNext),
                 QKeySequence(Qt::CTRL | Qt::Key_Tab).toString(QKeySequence::NativeText));
        QCOMPARE(
            shown(frame.mnuPrevious),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab).toString(QKeySequence::NativeText));
        QCOMPARE(shown(frame.mnuClose),
                 QKeySequence(Qt::CTRL | Qt::Key_F4).toString(QKeySequence::NativeText));
        // No Window-menu action may carry a shortcut of its own; its text only advertises the key.
        for (QAction* action : frame.mnuWindow->actions())
            QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->text()));
    }

    // Close runs the window's own Close, the one Ctrl+F4 triggers.
    void closeIsTheWindowsOwnClose() {
        Frame f(m_app->path());
        frmMain& frame = f.frame;
        frame.cmdRecipes->click();
        QMdiSubWindow* sub = SubWindowOf(frame, "frmRecipes");
        QVERIFY(sub);
        // The sub-window's own close action is found in its system menu by its Ctrl+F4 shortcut;
        // if several actions match, the last one wins.
        QAction* own = nullptr;
        for (QAction* action : sub->systemMenu()->actions())
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) own = action;
        QVERIFY(own);
        // The frame's Close must trigger that action exactly once. QTRY is needed because the
        // child goes away only after the event loop has run.
        QSignalSpy triggered(own, &QAction::triggered);
        frame.mnuClose->trigger();
        QCOMPARE(triggered.size(), 1);
        QTRY_VERIFY(!frame.Child(QStringLiteral("frmRecipes")));
    }

    // Cascade and Tile place every window inside the area.
    void cascadeAndTileArrange_data() {
        QTest::addColumn<bool>("tile");
        QTest::newRow("cascade") << false;
        QTest::newRow("tile") << true;
    }
    void cascadeAndTileArrange() {
        QFETCH(bool, tile);
        Frame f(m_app->path());
        frmMain& frame = f.frame;
        frame.cmdRecipes->click();
        frame.cmdShowHelp->click();
        QMdiSubWindow* recipes = SubWindowOf(frame, "frmRecipes");
        QMdiSubWindow* help = SubWindowOf(frame, "frmHelp");
        // Moving Help onto Recipes' position makes the two overlap, so differing positions
        // afterwards show that the command moved one of them.
        help->move(recipes->pos());
        (tile ? frame.mnuTile : frame.mnuCascade)->trigger();
        QVERIFY(recipes->pos() != help->pos());
        const QRect area = frame.mdiArea->viewport()->rect();
        // Only Tile is checked for fitting inside the viewport and for not overlapping; Cascade
        // need only separate the two.
        if (tile) {
            QVERIFY(area.contains(recipes->geometry()));
            QVERIFY(area.contains(help->geometry()));
            QVERIFY(!recipes->geometry().intersects(help->geometry()));
        }
    }

private:
    // Owns the current test function's temporary program folder, created in init and removed in
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_app;
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, feeding every
// row of a slot's _data function to that slot.
QTEST_MAIN(tst_WindowMenu)
#include "tst_WindowMenu.moc"
