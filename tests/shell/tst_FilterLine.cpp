// The filter line's keys: what it reports and where it leaves itself for each.

#include <QComboBox>
#include <QLineEdit>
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
};

QTEST_MAIN(tst_FilterLine)
#include "tst_FilterLine.moc"
