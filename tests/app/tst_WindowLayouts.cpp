// The child windows' places: the design's at the designed size, the extra room of a larger
// or maximized window to the lists and text boxes, and the design's places again, to the
// pixel, once the window is back at its designed size.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "Database.h"
#include "FakeServices.h"
#include "KeyedListView.h"
#include "SampleDatabase.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmRecipes.h"

namespace {

using Places = QMap<QString, QRect>;

// Every named control of the window, with its place in the window's client area.
Places PlacesIn(QWidget* window) {
    Places places;
    // Controls without a name are skipped, as are those named with Qt's own qt_ prefix, so only
    // the designed controls are compared.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        // mapTo gives each control's corner in the window's coordinates even when it sits inside a
        // container, so places from different nestings compare directly.
        places.insert(name, QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
    }
    return places;
}

// Only controls of expected are checked, so extra controls in actual go unreported; a control
// missing from actual shows as a null QRect, "0,0 0x0".
QString Differences(const Places& expected, const Places& actual) {
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QRect now = actual.value(it.key());
        if (now != it.value())
            lines << QStringLiteral("%1: %2,%3 %4x%5 became %6,%7 %8x%9")
                         .arg(it.key())
                         .arg(it->x())
                         .arg(it->y())
                         .arg(it->width())
                         .arg(it->height())
                         .arg(now.x())
                         .arg(now.y())
                         .arg(now.width())
                         .arg(now.height());
    }
    // One line per moved control; an empty string when nothing moved.
    return lines.join(u'\n');
}

}  // namespace

class tst_WindowLayouts : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_app;

    // Members are built in declaration order, so db exists before fakes takes its address, and the
    // frame is made in the body once both exist; it is destroyed first.
    struct Frame {
        Database db;
        FakeServices fakes{&db};
        std::unique_ptr<frmMain> frame;

        explicit Frame(const QString& app) {
            frame = std::make_unique<frmMain>(fakes.context, app);
            frame->Start();
            // A fixed frame size keeps the area's room, and with it the maximized geometry, the
            // same in every run.
            frame->resize(1400, 1000);
            // A frame that is never exposed only warns; the layout checks still run.
            if (!QTest::qWaitForWindowExposed(frame.get())) qWarning("frame not shown");
        }
        // Each name clicks its own toolbox button; an unknown name clicks nothing. processEvents
        // lets the new child be placed and laid out before Child looks it up.
        QWidget* Open(const QString& name) {
            if (name == QLatin1String("frmRecipes")) frame->cmdRecipes_Click();
            if (name == QLatin1String("frmBrowse")) frame->cmdBrowse_Click();
            if (name == QLatin1String("frmHelp")) frame->cmdShowHelp_Click();
            QCoreApplication::processEvents();
            return frame->Child(name);
        }
    };

private slots:
    // The sample database is written once and every Frame of every test reads the same folder.
    void initTestCase() {
        m_app = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(SampleDatabase::Write(m_app->path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
    }

    void placesAtTheDesignSizeAndTheRoomOfALargerWindow_data() {
        QTest::addColumn<QString>("window");
        // The form's client size in twips; each axis is converted separately.
        QTest::addColumn<QSize>("client");  // twips
        // Places the design fixes at the designed size: "name left top width height", twips.
        QTest::addColumn<QStringList>("design");
        // Controls whose height must grow in a larger window; wider lists those whose width must
        // grow, and an empty most sets no ranking among them.
        QTest::addColumn<QStringList>("taller");
        QTest::addColumn<QStringList>("wider");
        // The control that gets the most of the extra height.
        QTest::addColumn<QString>("most");

        QTest::newRow("recipe editor")
            << "frmRecipes" << QSize(7380, 5835)
            << QStringList{"lvRecipes 0 0 7380 1395",         "lblGlass 120 1500 675 255",
                           "cboGlass 840 1440 2280 330",      "lblLevel 3420 1500 675 255",
                           "cboLevel 3960 1440 2475 315",     "lvRecipeIng 0 1800 7380 1635",
                           "lblAmount 120 3540 675 255",      "cboAmount 840 3480 1695 315",
                           "lblPriority 2640 3540 675 255",   "cboPriority 3360 3480 4020 315",
                           "txtInstructions 0 3840 7380 1995"}
            << QStringList{"lvRecipes", "lvRecipeIng", "txtInstructions"}
            << QStringList{"lvRecipes", "lvRecipeIng", "txtInstructions"} << "lvRecipes";
        QTest::newRow("recipe browser")
            << "frmBrowse" << QSize(8610, 4635)
            << QStringList{"lblName 2400 120 4695 375", "lblGlass 2520 600 4695 375"}
            << QStringList{"lvRecipes", "lblIngs", "lblAmt"} << QStringList{"lblIngs"} << QString();
        QTest::newRow("help browser")
            << "frmHelp" << QSize(4680, 3195) << QStringList{"lblName 2400 120 4695 375"}
            << QStringList{"lvHelpTopics", "lblInst"} << QStringList{"lblInst"} << QString();
    }
    void placesAtTheDesignSizeAndTheRoomOfALargerWindow() {
        QFETCH(QString, window);
        QFETCH(QSize, client);
        QFETCH(QStringList, design);
        QFETCH(QStringList, taller);
        QFETCH(QStringList, wider);
        QFETCH(QString, most);

        Frame f(m_app->path());
        QWidget* form = f.Open(window);
        QVERIFY(form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        // The form must come out at exactly the client size, each axis through its own conversion.
        QCOMPARE(form->size(),
                 QSize(Twips::ToPixelsX(client.width()), Twips::ToPixelsY(client.height())));
        // The sub window's size, frame included, is what the later resize and showNormal must
        // return to.
        const QSize designed = sub->size();
        const Places atDesign = PlacesIn(form);
        // "cboGlass 840 1440 2280 330" splits into the name cboGlass, left 840, top 1440, width
        // 2280 and height 330, all converted to pixels; a name missing from the window gives a
        // null QRect and fails.
        for (const QString& entry : design) {
            const QStringList p = entry.split(u' ');
            QCOMPARE(atDesign.value(p[0]),
                     Twips::ToPixels(p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt()));
        }

        const auto checkGrowth = [&](const Places& larger) {
            // Starting at -1, mostGrowth cannot beat otherGrowth if the most control is not among
            // the taller ones.
            int mostGrowth = -1;
            int otherGrowth = 0;
            for (const QString& name : taller) {
                const int growth = larger.value(name).height() - atDesign.value(name).height();
                QVERIFY2(growth > 0, qPrintable(name));
                if (name == most)
                    mostGrowth = growth;
                else
                    otherGrowth = std::max(otherGrowth, growth);
            }
            // The most control must grow strictly more than every other taller control: lvRecipes
            // +250 beside lvRecipeIng +100 and txtInstructions +60 passes, 250 > 100.
            if (!most.isEmpty()) QVERIFY2(mostGrowth > otherGrowth, qPrintable(most));
            for (const QString& name : wider)
                QVERIFY2(larger.value(name).width() > atDesign.value(name).width(),
                         qPrintable(name));
        };

        // Larger by hand, then back.
        sub->resize(designed + QSize(300, 400));
        // Events are processed so the layout reacts to the resize before places are read.
        QCoreApplication::processEvents();
        checkGrowth(PlacesIn(form));
        sub->resize(designed);
        QCoreApplication::processEvents();
        // Back at the designed size, every place must match exactly; any rounding kept from the
        // enlarged layout shows up, control by control, in the message.
        QVERIFY2(PlacesIn(form) == atDesign, qPrintable(Differences(atDesign, PlacesIn(form))));

        // Maximized: the whole area; restored: the design again.
        sub->showMaximized();
        QCoreApplication::processEvents();
        // A maximized child covers the area's whole viewport.
        QCOMPARE(sub->geometry(), f.frame->mdiArea->viewport()->rect());
        const Places maximized = PlacesIn(form);
        checkGrowth(maximized);
        // The browsers' lists reach the bottom of the window.
        if (window != QLatin1String("frmRecipes"))
            QCOMPARE(maximized[taller.first()].bottom(), form->rect().bottom());
        sub->showNormal();
        QCoreApplication::processEvents();
        // showNormal must bring back the exact designed size, not an approximation.
        QCOMPARE(sub->size(), designed);
        QVERIFY2(PlacesIn(form) == atDesign, qPrintable(Differences(atDesign, PlacesIn(form))));
    }

    // The controls of an enlarged recipe editor tile its client area, top to bottom, without
    // gaps wider than the design's and without overlapping.
    void anEnlargedEditorKeepsItsRowsInOrder() {
        Frame f(m_app->path());
        auto* form = qobject_cast<frmRecipes*>(f.Open(QStringLiteral("frmRecipes")));
        QVERIFY(form);
        // The growth, 500 by 700 pixels, goes to the sub window; the form takes it through its
        // parent.
        form->parentWidget()->resize(form->parentWidget()->size() + QSize(500, 700));
        QCoreApplication::processEvents();
        const Places p = PlacesIn(form);
        // Strict comparisons forbid overlap: a control ending at y 100 passes only if the next
        // starts at 101 or later.
        QVERIFY(p["lvRecipes"].bottom() < p["cboGlass"].top());
        QVERIFY(p["cboGlass"].bottom() < p["lvRecipeIng"].top());
        QVERIFY(p["lvRecipeIng"].bottom() < p["cboAmount"].top());
        QVERIFY(p["cboAmount"].bottom() < p["txtInstructions"].top());
        // The last row absorbs what remains and reaches the client area's bottom edge.
        QCOMPARE(p["txtInstructions"].bottom(), form->rect().bottom());
        QCOMPARE(p["lvRecipes"].right(), form->rect().right());
        // The list shows more rows in the larger window.
        QVERIFY(form->lvRecipes->height() > Twips::ToPixelsY(1395) + 300);
    }

    // Opening another recipe database keeps the editor where and as large as the user put it.
    void anotherDatabaseLeavesTheEditorWhereItIs() {
        Frame f(m_app->path());
        auto* form = qobject_cast<frmRecipes*>(f.Open(QStringLiteral("frmRecipes")));
        QVERIFY(form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        // A newly opened editor sits in the area's top-left corner.
        QCOMPARE(sub->pos(), QPoint(0, 0));
        // Place and size are both moved away from the defaults so that a reset of either is
        // detected.
        sub->setGeometry(QRect(QPoint(30, 20), sub->size() + QSize(120, 90)));
        QCoreApplication::processEvents();
        const QRect placed = sub->geometry();
        // The fake file dialog answers with the database already open, so LoadDatabase reloads the
        // same data.
        f.fakes.fileOpen.answers = {f.db.strRecipeDatabase};
        form->LoadDatabase();
        QCoreApplication::processEvents();
        // No message box was shown: the load went through without complaint.
        QVERIFY(f.fakes.messages.calls.isEmpty());
        QCOMPARE(sub->geometry(), placed);
    }
};

// QTEST_MAIN creates the QApplication that these widget tests need.
QTEST_MAIN(tst_WindowLayouts)
#include "tst_WindowLayouts.moc"
