/*
 * Checks the program's identity as a user sees it: the icon on every window, the text of the About
 * box, and the order of the menus. initTestCase applies the identity once and writes the sample
 * database into a temporary folder that lasts the whole run. Each test then starts its own frame
 * on that folder with fake services. The fakes record message-box calls, so the About box is read
 * from the recorded call. Icons are compared pixel for pixel against the committed PNGs at three
 * sizes.
 */
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include "AppIdentity.h"
#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmAddIngredient.h"
#include "frmMain.h"

namespace {

// The picture a window shows for its icon at size: what title bars and task bars draw.
// Compared premultiplied, as a pixmap holds it: nearly transparent pixels keep no exact colour.
QImage Shown(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The committed PNG of that size, read from the source tree.
QImage Committed(int size) {
    // A file that cannot be read gives a null image, which the test rejects before comparing.
    return QImage(QStringLiteral(CELLARIX_ICON_DIR "/cellarix-%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    // Only visible actions count, so a menu the frame hides is left out of the titles.
    for (const QAction* action : bar->actions())
        if (action->isVisible()) titles << action->text();
    return titles;
}

}  // namespace

class tst_AppIdentity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // As main does, once the application object exists.
        AppIdentity::Apply();
        QVERIFY(m_app.isValid());
        m_data = m_app.path() + QStringLiteral("/Data");
        QString error;
        // The folder is named Data inside the temporary folder, which is the path the About box
        // must report.
        QVERIFY2(SampleDatabase::Write(m_data, &error), qPrintable(error));
    }

    void everyWindowShowsTheIcon() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app.path());
        frame.Start();
        // Opens the five child windows whose count is checked below.
        frame.cmdRecipes_Click();
        frame.cmdBrowse_Click();
        frame.cmdShowHelp_Click();
        frame.cmdGlasses_Click();
        frame.cmdIngredients_Click();
        frmAddIngredient picker(fakes.context, &frame);
        picker.Load();
        picker.show();

        QList<QWidget*> windows;
        // Every visible top-level window must show the icon, not only the frame and picker, so a
        // stray window also fails.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) windows << window;
        QVERIFY(windows.contains(&frame));
        QVERIFY(windows.contains(&picker));
        const QList<QMdiSubWindow*> children = frame.mdiArea->subWindowList();
        QCOMPARE(children.size(), 5);
        // Both the sub-window, which draws the title bar, and the form inside it are checked.
        for (QMdiSubWindow* child : children) windows << child << child->widget();

        for (const int size : {16, 32, 48}) {
            const QImage expected = Committed(size);
            QVERIFY(!expected.isNull());
            for (const QWidget* window : std::as_const(windows))
                QVERIFY2(Shown(window->windowIcon(), size) == expected,
                         qPrintable(QStringLiteral("%1 \"%2\" at %3 px")
                                        .arg(QLatin1String(window->metaObject()->className()),
                                             window->windowTitle())
                                        .arg(size)));
        }
    }

    void aboutNamesVersionQtAndDataFolder() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app.path());
        frame.Start();
        // Starting must show no message box, or the single call counted below could be something
        // else.
        QVERIFY(fakes.messages.calls.isEmpty());
        frame.mnuAbout->trigger();
        QCOMPARE(fakes.messages.calls.size(), 1);
        const FakeMessageBoxes::Call about = fakes.messages.Last();
        QCOMPARE(about.style, FakeMessageBoxes::Style::About);
        QCOMPARE(about.title, QStringLiteral("About Cellarix"));
        // Checked line by line: the first line names the program and version, some line names the
        // running Qt version, and the last gives the data folder with the platform's separators.
        const QStringList lines = about.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("Cellarix " CELLARIX_VERSION));
        QVERIFY2(lines.contains(QStringLiteral("Qt ") + QLatin1String(qVersion())),
                 qPrintable(about.text));
        QCOMPARE(lines.constLast(),
                 QStringLiteral("Data folder: ") + QDir::toNativeSeparators(m_data));
    }

    // Help stays the last menu while a child window's menus come and go.
    void helpMenuStaysLast() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app.path());
        frame.Start();
        QCOMPARE(
            MenuTitles(frame.menuBar()),
            QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Tools"),
                         QStringLiteral("&Window"), QStringLiteral("&Help")}));
        QStringList items;
        for (const QAction* action : frame.mnuHelp->actions()) items << action->text();
        QCOMPARE(items,
                 QStringList({QStringLiteral("&About Cellarix"), QStringLiteral("About &Qt")}));

        // Opening the recipe editor adds its Actions menu between Edit and Tools, and Help stays
        // last.
        frame.cmdRecipes_Click();
        QCOMPARE(MenuTitles(frame.menuBar()),
                 QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"),
                              QStringLiteral("&Actions"), QStringLiteral("&Tools"),
                              QStringLiteral("&Window"), QStringLiteral("&Help")}));
        // Once every child is closed, the Actions menu disappears from the visible titles.
        frame.mdiArea->closeAllSubWindows();
        QCOMPARE(
            MenuTitles(frame.menuBar()),
            QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Tools"),
                         QStringLiteral("&Window"), QStringLiteral("&Help")}));
    }

private:
    // Lives as long as the test object, so the sample folder serves every test and is removed at
    // the end of the run.
    QTemporaryDir m_app;
    QString m_data;
};

QTEST_MAIN(tst_AppIdentity)
#include "tst_AppIdentity.moc"
