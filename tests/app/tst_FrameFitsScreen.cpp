// The frame's first size fits the screen whatever the scale: run at a scale of 2, where the
// designed size is larger than the offscreen screen.

#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmMain.h"

class tst_FrameFitsScreen : public QObject {
    Q_OBJECT

private slots:
    void firstSizeFitsTheAvailableScreen() {
        // The environment must set the scale to exactly 2; under any other value the test fails
        // here instead of passing without the scaled case it exists to check.
        QVERIFY(qgetenv("QT_SCALE_FACTOR") == "2");
        QTemporaryDir app;
        QString error;
        // The frame is given app.path(), so the sample database goes into its Data subfolder
        // before the frame starts; a failed write reports its reason.
        QVERIFY2(SampleDatabase::Write(app.path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, app.path());
        frame.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // availableGeometry leaves out what the platform reserves, and frameGeometry includes the
        // window's decoration, so the whole placed window is measured against the usable room.
        const QRect available = frame.screen()->availableGeometry();
        // Width and height are checked separately; the message gives both sizes, as in "1600x1200
        // on 1280x800".
        QVERIFY2(frame.frameGeometry().width() <= available.width() &&
                     frame.frameGeometry().height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(frame.frameGeometry().width())
                                .arg(frame.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
    }
};

QTEST_MAIN(tst_FrameFitsScreen)
#include "tst_FrameFitsScreen.moc"
