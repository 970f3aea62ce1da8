// The frame and the windows its toolbox opens fit the screen: run on the screens named by
// CELLARIX_SCREEN ("1920x1080" at QT_SCALE_FACTOR=2, "1280x720" at 1), which the offscreen
// platform takes from a screen file.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildForm.h"
#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmMain.h"

class tst_WindowsFitScreen : public QObject {
    Q_OBJECT

private slots:
    void frameAndWindowsFitTheScreen() {
        // Without CELLARIX_SCREEN the test fails rather than assume a size. Splitting "1280x720"
        // on 'x' gives {"1280", "720"}.
        const QString screenSize = qEnvironmentVariable("CELLARIX_SCREEN");
        QVERIFY(!screenSize.isEmpty());
        const QStringList wh = screenSize.split(u'x');
        // The scale defaults to 1 when QT_SCALE_FACTOR is unset.
        const double scale =
            qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        QTemporaryDir app;
        QString error;
        QVERIFY2(SampleDatabase::Write(app.path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, app.path());
        frame.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The screen is the one asked for, in device pixels.
        QCOMPARE(frame.screen()->geometry().size() * scale, QSize(wh[0].toInt(), wh[1].toInt()));
        const QRect available = frame.screen()->availableGeometry();
        // frameGeometry includes the window decoration, so the whole outer frame must lie within
        // the available area.
        QVERIFY(available.contains(frame.frameGeometry()));

        frame.cmdRecipes_Click();
        frame.cmdBrowse_Click();
        frame.cmdShowHelp_Click();
        // Processing events lets the three sub-windows be placed before their geometry is read.
        QCoreApplication::processEvents();
        const QRect area = frame.mdiArea->viewport()->rect();
        for (const char* name : {"frmRecipes", "frmBrowse", "frmHelp"}) {
            auto* sub = qobject_cast<QMdiSubWindow*>(frame.Child(name)->parentWidget());
            QVERIFY(sub);
            // On failure, the message gives the window's name, its position and size, and the
            // viewport size it had to fit in.
            QVERIFY2(area.contains(sub->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                    .arg(name)
                                    .arg(sub->x())
                                    .arg(sub->y())
                                    .arg(sub->width())
                                    .arg(sub->height())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
    }
};

QTEST_MAIN(tst_WindowsFitScreen)
#include "tst_WindowsFitScreen.moc"
