// The keyboard's ways around the frame: from the toolbox into a child window and back, closing
// a child, its window menu, and from one child to the next. Run on the offscreen platform and
// again on X11 (tests/e2e), whose key bindings differ: there Qt's own close key is Ctrl+W alone.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildForm.h"
#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmMain.h"

namespace {

QMdiSubWindow* SubWindowOf(ChildForm* child) {
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

bool Inside(QWidget* container, QWidget* widget) {
    return container && widget && container->isAncestorOf(widget);
}

void Press(QKeyCombination key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the focus");
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
}

// The frame on the sample database in app, started; Active() makes it the active window,
// which on X11 without a window manager nobody else does.
struct ActiveFrame {
    explicit ActiveFrame(const QString& app) : frame(fakes.context, app) { frame.Start(); }
    bool Active() {
        frame.activateWindow();
        return QTest::qWaitForWindowActive(&frame);
    }
    Database db;
    FakeServices fakes{&db};
    frmMain frame;
};

}  // namespace

class tst_FrameKeys : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_app = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid());
        QString error;
        QVERIFY2(SampleDatabase::Write(m_app->path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
    }

    void cleanup() { m_app.reset(); }

    // F6 goes from the toolbox into the active child, onto the control that had the focus
    // there, and back onto the button that had it in the toolbox; Shift+F6 as well.
    void f6MovesBetweenToolboxAndChild_data() { ChildRows(); }
    void f6MovesBetweenToolboxAndChild() {
        QFETCH(QString, button);
        QFETCH(QString, child);
        QFETCH(int, tabs);
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        frmMain& frame = f.frame;
        QTRY_COMPARE(QApplication::focusWidget(), frame.cmdRecipes);
        for (int i = 0; i < tabs; ++i) Press(Qt::Key_Tab);
        auto* opener = frame.findChild<QPushButton*>(button);
        QCOMPARE(QApplication::focusWidget(), opener);
        Press(Qt::Key_Space);
        QMdiSubWindow* sub = SubWindowOf(frame.Child(child));
        QVERIFY(sub);
        QTRY_VERIFY(Inside(sub, QApplication::focusWidget()));
        QWidget* inChild = QApplication::focusWidget();

        Press(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), opener);
        QCOMPARE(frame.mdiArea->activeSubWindow(), sub);
        Press(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), inChild);
        Press(Qt::SHIFT | Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), opener);
        Press(Qt::SHIFT | Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), inChild);

        // Back in the toolbox, on another button: F6 leaves from there and comes back to it.
        Press(Qt::Key_F6);
        QWidget* other = opener == frame.cmdBrowse ? frame.cmdShowHelp : frame.cmdBrowse;
        other->setFocus();
        Press(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), inChild);
        Press(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), other);
    }

    // With no child window open, F6 leaves the focus in the toolbox.
    void f6WithoutChildStaysInTheToolbox() {
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        frmMain& frame = f.frame;
        QTRY_COMPARE(QApplication::focusWidget(), frame.cmdRecipes);
        Press(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), frame.cmdRecipes);
    }

    // Ctrl+F4 closes the child that has the focus, and the focus comes back to the toolbox.
    void ctrlF4ClosesTheChild_data() { ChildRows(); }
    void ctrlF4ClosesTheChild() {
        QFETCH(QString, button);
        QFETCH(QString, child);
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        frmMain& frame = f.frame;
        auto* opener = frame.findChild<QPushButton*>(button);
        opener->setFocus();
        Press(Qt::Key_Space);
        QMdiSubWindow* sub = SubWindowOf(frame.Child(child));
        QVERIFY(sub);
        QTRY_VERIFY(Inside(sub, QApplication::focusWidget()));
        Press(Qt::CTRL | Qt::Key_F4);
        QTRY_VERIFY(!frame.Child(child));
        QVERIFY(frame.mdiArea->subWindowList().isEmpty());
        QTRY_VERIFY(Inside(frame.picToolbox, QApplication::focusWidget()));
    }

    // Closed by Ctrl+F4, the recipe editor keeps the name still being typed, as its close
    // box would; the other open child then takes the focus.
    void ctrlF4KeepsTheNameBeingTyped() {
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        Database& db = f.db;
        frmMain& frame = f.frame;
        frame.cmdShowHelp_Click();
        frame.cmdRecipes_Click();
        QMdiSubWindow* recipes = SubWindowOf(frame.Child(QStringLiteral("frmRecipes")));
        QMdiSubWindow* help = SubWindowOf(frame.Child(QStringLiteral("frmHelp")));
        QTRY_VERIFY(Inside(recipes, QApplication::focusWidget()));
        QStringList before;
        for (const auto& recipe : db.colRecipes) before << recipe->Name;
        Press(Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(Inside(recipes, editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Typed Before Closing"));
        Press(Qt::CTRL | Qt::Key_F4);
        QTRY_VERIFY(!frame.Child(QStringLiteral("frmRecipes")));
        QVERIFY(db.colRecipes.Contains(QStringLiteral("Typed Before Closing")));
        QCOMPARE(db.colRecipes.Count(), before.size());
        QCOMPARE(std::count_if(before.cbegin(), before.cend(),
                               [&](const QString& name) { return !db.colRecipes.Contains(name); }),
                 1);
        QCOMPARE(frame.mdiArea->activeSubWindow(), help);
        QTRY_VERIFY(Inside(help, QApplication::focusWidget()));
    }

    // Ctrl+Q quits, whatever the platform binds to quitting: nothing at all under some
    // themes (qt6ct), Ctrl+Q, or another key, which works too.
    void ctrlQQuits_data() {
        QTest::addColumn<QList<QKeySequence>>("platform");
        QTest::newRow("nothing") << QList<QKeySequence>{};
        QTest::newRow("Ctrl+Q") << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)};
        QTest::newRow("Ctrl+Shift+Q")
            << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q)};
    }
    void ctrlQQuits() {
        QFETCH(QList<QKeySequence>, platform);
        Database db;
        FakeServices fakes{&db};
        fakes.context.KeyBindings = [platform](QKeySequence::StandardKey key) {
            return key == QKeySequence::Quit ? platform : QKeySequence::keyBindings(key);
        };
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(frame.mnuQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        for (const QKeySequence& key : platform) QVERIFY(frame.mnuQuit->shortcuts().contains(key));
        QTRY_COMPARE(QApplication::focusWidget(), frame.cmdRecipes);
        Press(Qt::CTRL | Qt::Key_Q);
        QTRY_VERIFY(!frame.isVisible());
        QCOMPARE(db.colRecipes.Count(), 0);  // the shut-down ran: the collections are emptied
    }

    // Ctrl+S leaves the focus where it was: the keys go on working in the window.
    void ctrlSKeepsTheFocus() {
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        frmMain& frame = f.frame;
        frame.cmdRecipes->setFocus();
        Press(Qt::Key_Space);
        QTRY_VERIFY(Inside(frame.mdiArea, QApplication::focusWidget()));
        QWidget* inChild = QApplication::focusWidget();
        Press(Qt::CTRL | Qt::Key_S);
        QCOMPARE(QApplication::focusWidget(), inChild);
    }

    // Alt+- opens the active child's window menu, also from the toolbox; its Close names
    // Ctrl+F4, its Maximize shows the child's name in the frame's caption, and the focus is
    // where it was once the menu has done its work.
    void altMinusOpensTheWindowMenu_data() { ChildRows(); }
    void altMinusOpensTheWindowMenu() {
        QFETCH(QString, button);
        QFETCH(QString, child);
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        frmMain& frame = f.frame;
        frame.findChild<QPushButton*>(button)->setFocus();
        Press(Qt::Key_Space);
        QMdiSubWindow* sub = SubWindowOf(frame.Child(child));
        QTRY_VERIFY(Inside(sub, QApplication::focusWidget()));
        QWidget* inChild = QApplication::focusWidget();
        const QString caption = sub->windowTitle();

        Press(Qt::ALT | Qt::Key_Minus);
        QTRY_COMPARE(QApplication::activePopupWidget(), sub->systemMenu());
        const QList<QAction*> actions = sub->systemMenu()->actions();
        QVERIFY(std::any_of(actions.cbegin(), actions.cend(), [](const QAction* action) {
            return action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }));
        QTest::keyClick(sub->systemMenu(), Qt::Key_X);
        QTRY_VERIFY(sub->isMaximized());
        QVERIFY(frame.windowTitle().endsWith(QStringLiteral(" - [%1]").arg(caption)));
        QTRY_COMPARE(QApplication::focusWidget(), inChild);

        frame.cmdShowHelp->setFocus();
        Press(Qt::ALT | Qt::Key_Minus);
        QTRY_COMPARE(QApplication::activePopupWidget(), sub->systemMenu());
        QTest::keyClick(sub->systemMenu(), Qt::Key_R);
        QTRY_VERIFY(!sub->isMaximized());
        QVERIFY(!frame.windowTitle().contains(caption));
        QTRY_COMPARE(QApplication::focusWidget(), inChild);
    }

    // Ctrl+Tab, the area's own key, goes from child to child: no control of a child keeps it.
    void ctrlTabGoesToTheOtherChild_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("recipe editor to help") << "frmRecipes"
                                               << "frmHelp";
        QTest::newRow("help to recipe editor") << "frmHelp"
                                               << "frmRecipes";
        QTest::newRow("browser to recipe editor") << "frmBrowse"
                                                  << "frmRecipes";
    }
    void ctrlTabGoesToTheOtherChild() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ActiveFrame f(m_app->path());
        QVERIFY(f.Active());
        frmMain& frame = f.frame;
        const QHash<QString, void (frmMain::*)()> open = {
            {QStringLiteral("frmRecipes"), &frmMain::cmdRecipes_Click},
            {QStringLiteral("frmBrowse"), &frmMain::cmdBrowse_Click},
            {QStringLiteral("frmHelp"), &frmMain::cmdShowHelp_Click}};
        (frame.*open.value(to))();
        (frame.*open.value(from))();
        QMdiSubWindow* sub = SubWindowOf(frame.Child(from));
        QTRY_VERIFY(Inside(sub, QApplication::focusWidget()));
        Press(Qt::CTRL | Qt::Key_Tab);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
        QTRY_COMPARE(frame.mdiArea->activeSubWindow(), SubWindowOf(frame.Child(to)));
        QTRY_VERIFY(Inside(frame.mdiArea->activeSubWindow(), QApplication::focusWidget()));
    }

private:
    // The three windows the toolbox opens; the key that opens each from the first focus.
    static void ChildRows() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("child");
        QTest::addColumn<int>("tabs");
        QTest::newRow("recipe editor") << "cmdRecipes"
                                       << "frmRecipes" << 0;
        QTest::newRow("recipe browser") << "cmdBrowse"
                                        << "frmBrowse" << 1;
        QTest::newRow("help browser") << "cmdShowHelp"
                                      << "frmHelp" << 2;
    }

    std::unique_ptr<QTemporaryDir> m_app;
};

QTEST_MAIN(tst_FrameKeys)
#include "tst_FrameKeys.moc"
