// What every window's controls do alike: a drop-down list takes the mouse wheel only while it
// has the focus, and Enter presses a focused push button.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "ChildForm.h"
#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmAddIngredient.h"
#include "frmMain.h"

namespace {

// Turns the wheel one notch over the middle of a control; up moves a list to the entry above.
void Wheel(QWidget* control, bool up) {
    const QPointF at = QPointF(control->rect().center());
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

}  // namespace

class tst_WindowKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<FakeServices> m_fakes;
    std::unique_ptr<frmMain> m_frame;
    std::unique_ptr<frmAddIngredient> m_picker;

    // The window called name, open and active: a child of the frame, the frame itself, or
    // the ingredient picker.
    QWidget* Open(const QString& name) {
        if (name == QLatin1String("frmMain")) return m_frame.get();
        if (name == QLatin1String("frmAddIngredient")) {
            m_picker = std::make_unique<frmAddIngredient>(m_fakes->context);
            m_picker->Load();
            m_picker->show();
            if (!QTest::qWaitForWindowActive(m_picker.get())) return nullptr;
            return m_picker.get();
        }
        const QHash<QString, void (frmMain::*)()> buttons = {
            {"frmRecipes", &frmMain::cmdRecipes_Click},
            {"frmBrowse", &frmMain::cmdBrowse_Click},
            {"frmHelp", &frmMain::cmdShowHelp_Click},
            {"frmGlasses", &frmMain::cmdGlasses_Click},
            {"frmIngredients", &frmMain::cmdIngredients_Click}};
        (m_frame.get()->*buttons.value(name))();
        return m_frame->Child(name);
    }

    static void Windows() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmMain", "frmRecipes", "frmBrowse", "frmHelp", "frmGlasses",
                                 "frmIngredients", "frmAddIngredient"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    void init() {
        m_app = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(SampleDatabase::Write(m_app->path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
        m_db = std::make_unique<Database>();
        m_fakes = std::make_unique<FakeServices>(m_db.get());
        m_frame = std::make_unique<frmMain>(m_fakes->context, m_app->path());
        m_frame->Start();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void cleanup() {
        m_picker.reset();
        m_frame.reset();
        m_fakes.reset();
        m_db.reset();
        m_app.reset();
    }

    void wheelMovesOnlyAFocusedList_data() { Windows(); }
    void wheelMovesOnlyAFocusedList() {
        QFETCH(QString, window);
        QWidget* w = Open(window);
        QVERIFY(w);
        // The ingredients editor's lists are live only for an ingredient.
        if (window == QLatin1String("frmIngredients")) {
            auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("TV"));
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        }
        int tried = 0;
        for (QComboBox* list : w->findChildren<QComboBox*>()) {
            if (!list->isEnabled() || !list->isVisible() || list->count() < 2) continue;
            ++tried;
            const bool up = list->currentIndex() > 0;
            w->setFocus();
            QVERIFY(!list->hasFocus());
            const int before = list->currentIndex();
            Wheel(list, up);
            QVERIFY2(list->currentIndex() == before, qPrintable(list->objectName()));

            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
            Wheel(list, up);
            QVERIFY2(list->currentIndex() != before, qPrintable(list->objectName()));
        }
        if (tried == 0) {
            // A closed filter line's mode box is no list the user can reach.
            int shown = 0;
            for (QComboBox* list : w->findChildren<QComboBox*>()) shown += list->isVisible();
            QCOMPARE(shown, 0);
        }
    }

    void enterPressesAFocusedButton_data() { Windows(); }
    void enterPressesAFocusedButton() {
        QFETCH(QString, window);
        QWidget* w = Open(window);
        QVERIFY(w);
        if (window == QLatin1String("frmIngredients")) {
            auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("TV"));
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        }
        QList<QPushButton*> buttons;
        for (QPushButton* button : w->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled()) buttons << button;
        if (window == QLatin1String("frmMain")) {
            // The toolbox only: the children's buttons are their own rows.
            buttons.removeIf(
                [&](QPushButton* b) { return b->parentWidget() != m_frame->picToolbox; });
        }
        for (QPushButton* button : buttons) {
            QSignalSpy clicked(button, &QPushButton::clicked);
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Return);
            QVERIFY2(clicked.size() == 1, qPrintable(button->objectName()));
            if (!QPointer<QWidget>(w)) break;  // a button may close its own window
        }
    }
};

QTEST_MAIN(tst_WindowKeys)
#include "tst_WindowKeys.moc"
