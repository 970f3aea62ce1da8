// The filter line's keys: what it reports and where it leaves itself for each.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "FilterLine.h"

class tst_FilterLine : public QObject {
    Q_OBJECT

private slots:
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inModeBox");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("focusesList");
        QTest::newRow("Escape clears and closes") << int(Qt::Key_Escape) << false << true << false;
        QTest::newRow("Escape in the mode box") << int(Qt::Key_Escape) << true << true << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << false << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << false << true;
        QTest::newRow("Down") << int(Qt::Key_Down) << false << false << true;
        QTest::newRow("Down in the mode box picks a mode")
            << int(Qt::Key_Down) << true << false << false;
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(bool, inModeBox);
        QFETCH(bool, closes);
        QFETCH(bool, focusesList);
        QWidget window;
        auto* line = new FilterLine(&window);
        line->SetModes({QStringLiteral("Name"), QStringLiteral("Ingredient")});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(line->isHidden());

        line->Open();
        QTest::keyClicks(line->Edit(), QStringLiteral("Gin"));
        QCOMPARE(line->Text(), QStringLiteral("Gin"));
        QVERIFY(line->IsFiltering());

        QSignalSpy changed(line, &FilterLine::FilterChanged);
        QSignalSpy closed(line, &FilterLine::Closed);
        QSignalSpy toList(line, &FilterLine::FocusList);
        QWidget* target = inModeBox ? static_cast<QWidget*>(line->ModeBox()) : line->Edit();
        QTest::keyClick(target, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(closed.size(), closes ? 1 : 0);
        QCOMPARE(toList.size(), focusesList ? 1 : 0);
        QCOMPARE(line->isHidden(), closes);
        // Closing shows everything again; a new opening starts empty.
        QCOMPARE(line->IsFiltering(), !closes);
        if (closes) {
            QCOMPARE(changed.size(), 1);
            line->Open();
            QCOMPARE(line->Edit()->text(), QString());
        }
    }

    // Each keystroke and a change of mode report at once; a mode chosen with nothing typed
    // changes nothing; filtering from a command is one report.
    void reportsEachChange() {
        FilterLine line;
        line.SetModes(
            {QStringLiteral("Name"), QStringLiteral("Ingredient"), QStringLiteral("Glass")});
        QVERIFY(!line.ModeBox()->isHidden());
        QSignalSpy changed(&line, &FilterLine::FilterChanged);
        line.Open();
        line.ModeBox()->setCurrentIndex(1);
        QCOMPARE(changed.size(), 0);
        QTest::keyClicks(line.Edit(), QStringLiteral("ab"));
        QCOMPARE(changed.size(), 2);
        line.ModeBox()->setCurrentIndex(2);
        QCOMPARE(changed.size(), 3);
        QCOMPARE(line.Mode(), 2);

        line.Close();
        changed.clear();
        line.Filter(QStringLiteral("Lime"), 1);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!line.isHidden());
        QCOMPARE(line.Text(), QStringLiteral("Lime"));
        QCOMPARE(line.Mode(), 1);

        // A window with one way to filter shows no choice.
        FilterLine plain;
        plain.SetModes({QStringLiteral("Name")});
        QVERIFY(plain.ModeBox()->isHidden());
    }

    // Escape in the list it filters closes the line as in the line itself, the list keeping
    // the focus and its entry in view; with the line closed Escape is the list's own. A line
    // placed over the list takes its top only while open.
    void servesItsView() {
        QWidget window;
        window.resize(300, 400);
        auto* list = new QListWidget(&window);
        for (int i = 0; i < 200; ++i) list->addItem(QStringLiteral("Entry %1").arg(i));
        const QRect place(10, 10, 200, 300);
        list->setGeometry(place);
        auto* line = new FilterLine(&window);
        line->Serve(list);
        line->PlaceOver(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QSignalSpy closed(line, &FilterLine::Closed);
        line->Open();
        QCOMPARE(line->geometry().topLeft(), place.topLeft());
        QCOMPARE(list->geometry().top(), place.top() + line->height());
        QCOMPARE(list->geometry().bottom(), place.bottom());
        QTest::keyClicks(line->Edit(), QStringLiteral("7"));
        list->setCurrentRow(150);
        list->scrollToTop();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QVERIFY(line->isHidden());
        QVERIFY(!line->IsFiltering());
        QCOMPARE(list->geometry(), place);
        QVERIFY(list->hasFocus());
        QVERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->item(150))));

        // Closed, the line leaves Escape to the list and its window.
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(list->geometry(), place);
    }
};

QTEST_MAIN(tst_FilterLine)
#include "tst_FilterLine.moc"
