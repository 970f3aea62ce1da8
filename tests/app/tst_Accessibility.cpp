/*
 * Checks that the program's windows serve screen-reader users and dark colour schemes. Each test
 * builds its own Program, which writes the sample database into a temporary folder, starts the
 * frame on it and opens one window by name. AddWindows feeds the same seven window names to both
 * data-driven tests. Controls are found by walking a window's children and asking QAccessible for
 * each one's name, role and description. For readability, each control is cut out of a grab of the
 * whole window and scored by how many of its pixels reach 3:1 contrast with its commonest colour.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "ChildForm.h"
#include "DarkScheme.h"
#include "Database.h"
#include "FakeServices.h"
#include "SampleDatabase.h"
#include "frmAddIngredient.h"
#include "frmMain.h"

namespace {

// The frame on the sample database, with one window of the program open in it.
struct Program {
    // Members are destroyed in reverse order of declaration, so the folder goes last, after the
    // windows and database that read from it.
    QTemporaryDir app;
    Database db;
    // Takes the database's address, so db must be declared, and therefore built, before it.
    FakeServices fakes{&db};
    std::unique_ptr<frmMain> frame;
    // Declared after frame, so it is destroyed before the frame it was opened over.
    std::unique_ptr<frmAddIngredient> picker;

    Program() {
        QString error;
        // qFatal aborts the whole test run, not just the current test, if the sample files cannot
        // be written.
        if (!SampleDatabase::Write(app.path() + QStringLiteral("/Data"), &error))
            qFatal("%s", qPrintable(error));
        frame = std::make_unique<frmMain>(fakes.context, app.path());
        frame->Start();
    }

    // The window named as the program names it: "frmMain", a child's name, or the picker.
    QWidget* Open(const QString& name) {
        if (name == QLatin1String("frmMain")) return frame.get();
        if (name == QLatin1String("frmAddIngredient")) {
            // Assigning a new picker deletes any earlier one held here.
            picker = std::make_unique<frmAddIngredient>(fakes.context, frame.get());
            picker->Load();
            picker->show();
            return picker.get();
        }
        // A child's name passes through these checks: the matching click opens that child, then
        // Child looks it up by the same name. A name matching none of them reaches Child without
        // any click.
        if (name == QLatin1String("frmRecipes")) frame->cmdRecipes_Click();
        if (name == QLatin1String("frmBrowse")) frame->cmdBrowse_Click();
        if (name == QLatin1String("frmHelp")) frame->cmdShowHelp_Click();
        if (name == QLatin1String("frmGlasses")) frame->cmdGlasses_Click();
        if (name == QLatin1String("frmIngredients")) frame->cmdIngredients_Click();
        return frame->Child(name);
    }
};

// Rows are named after their window, so a failure report says which window failed.
void AddWindows() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmMain", "frmRecipes", "frmBrowse", "frmHelp", "frmGlasses",
                             "frmIngredients", "frmAddIngredient"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The controls a user reaches with the keyboard: what takes the focus, the frame's child
// windows' title bars aside.
QList<QWidget*> FocusableControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The search is recursive, so nested controls count too. A control hidden within the
        // window is skipped, as the keyboard cannot reach it. Scroll bars are skipped along with
        // the sub-window frames.
        if (w->focusPolicy() == Qt::NoFocus || qobject_cast<QMdiSubWindow*>(w) ||
            qobject_cast<QScrollBar*>(w) || !w->isVisibleTo(window))
            continue;
        controls.append(w);
    }
    return controls;
}

QString Name(QObject* object) {
    // With no interface the result is an empty string, so a control without one fails the name
    // check as nameless.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QString Description(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Description) : QString();
}

double Luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Linearises one channel: 0 gives 0 and 255 gives 1. Below 0.03928 a straight line
        // replaces the power curve.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Weights green most and blue least. White gives 1 and black 0.
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio runs from 1, for equal luminance, to 21: white on black gives (1 + 0.05) / (0 +
    // 0.05) = 21. Swapping a and b gives the same result.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Of an image of a control showing text: its background (the commonest colour), and the
// number of pixels that stand out from it as readable text does (contrast 3:1 or more).
int InkPixels(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    // An empty image leaves background 0 and returns 0 ink. On a tie, the colour met first in the
    // hash's unspecified order wins.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (Contrast(it.key(), background) >= 3.0) ink += it.value();
    return ink;
}

// Where a control shows its text, and whether it shows any now.
QWidget* TextArea(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().trimmed().isEmpty() ? nullptr : label;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().isEmpty() ? nullptr : button;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText().isEmpty() ? nullptr : combo;
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        return view->model() && view->model()->rowCount() > 0 ? view->viewport() : nullptr;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
        return edit->toPlainText().trimmed().isEmpty() ? nullptr : edit->viewport();
    return nullptr;
}

}  // namespace

// Each test builds its own Program, so windows and data never carry over from one test to the
// next.
class tst_Accessibility : public QObject {
    Q_OBJECT

private slots:
    // Every control a user can reach has a role and a name a screen reader says.
    void everyFocusableControlHasANameAndRole_data() { AddWindows(); }
    void everyFocusableControlHasANameAndRole() {
        QFETCH(QString, window);
        Program program;
        QWidget* shown = program.Open(window);
        QVERIFY(shown);
        const QList<QWidget*> controls = FocusableControls(shown);
        // Without this, a window whose controls were not found would pass with nothing checked.
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(face, qPrintable(control->objectName()));
            // Client is the role a widget has without a more specific accessible type, so here it
            // counts as having no role.
            QVERIFY2(face->role() != QAccessible::NoRole && face->role() != QAccessible::Client,
                     qPrintable(control->objectName()));
            QVERIFY2(!Name(control).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2) has no name")
                                    .arg(control->objectName(),
                                         QString::fromLatin1(control->metaObject()->className()))));
        }
    }

    // Named as the user reads them: a field by its label, a list by what it lists; each with
    // its hint as its description and its tooltip.
    void controlsAreNamedAndDescribed_data() {
        // An empty hint means the control must show no tooltip, and its description is then not
        // checked.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("recipe list") << "frmRecipes"
                                     << "lvRecipes"
                                     << "Recipes"
                                     << "Press F2 to edit the name of the recipe, INS to add a "
                                        "new recipe, and DEL to delete the current recipe ...";
        QTest::newRow("ingredient lines")
            << "frmRecipes"
            << "lvRecipeIng"
            << "Ingredient lines"
            << "Press INS to add a new ingredient to the recipe, and DEL to delete the current "
               "ingredient from the recipe ...";
        QTest::newRow("glass") << "frmRecipes"
                               << "cboGlass"
                               << "Glass"
                               << "Select the glass used by the current recipe here ...";
        QTest::newRow("level") << "frmRecipes"
                               << "cboLevel"
                               << "Level"
                               << "Select the skill level for the current ingredient here ...";
        QTest::newRow("amount: no hint") << "frmRecipes"
                                         << "cboAmount"
                                         << "Amount"
                                         << "";
        QTest::newRow("priority") << "frmRecipes"
                                  << "cboPriority"
                                  << "Priority"
                                  << "Edit the priority of the current ingredient here ...";
        QTest::newRow("instructions") << "frmRecipes"
                                      << "txtInstructions"
                                      << "Instructions"
                                      << "Edit the instructions for the current recipe here ...";
        QTest::newRow("toolbox button") << "frmMain"
                                        << "cmdRecipes"
                                        << "Edit Recipes"
                                        << "Edit and view the recipes in the database ...";
        QTest::newRow("toolbox: no hint") << "frmMain"
                                          << "cmdShowHelp"
                                          << "Show Help"
                                          << "";
        QTest::newRow("hint box") << "frmMain"
                                  << "txtHelp"
                                  << "Hints"
                                  << "";
        QTest::newRow("browser list")
            << "frmBrowse"
            << "lvRecipes"
            << "Recipes"
            << "Select a recipe from the list to display it on screen. Click the Print Recipe "
               "button to print a hardcopy of the currently selected "
               "recipe.";
        QTest::newRow("print") << "frmBrowse"
                               << "cmdPrint"
                               << "Print Recipe"
                               << "";
        QTest::newRow("help topics")
            << "frmHelp"
            << "lvHelpTopics"
            << "Help topics"
            << "Select a Help Topic from the list to display it on screen.";
        QTest::newRow("glasses") << "frmGlasses"
                                 << "LV"
                                 << "Glasses"
                                 << "Press F2 to edit the name of the glass, INS to add a new "
                                    "glass, and DEL to delete the current glass ...";
        QTest::newRow("ingredient tree")
            << "frmIngredients"
            << "TV"
            << "Ingredients"
            << "Press F2 to edit the name of the ingredient, INS to add "
               "a new ingredient, and DEL to delete the current "
               "ingredient ...";
        QTest::newRow("hotspot") << "frmIngredients"
                                 << "cboHotspotID"
                                 << "Hotspot ID"
                                 << "Click here to edit the hotspot of the current ingredient ...";
        QTest::newRow("color button")
            << "frmIngredients"
            << "cmdColor"
            << "Color"
            << "Click here to edit the color of the current ingredient ...";
        QTest::newRow("opacity") << "frmIngredients"
                                 << "cboOpacity"
                                 << "Opacity"
                                 << "Click here to edit the opacity of the current ingredient ...";
        QTest::newRow("check box") << "frmIngredients"
                                   << "chkOunces"
                                   << "Ounces ?"
                                   << "Check this if the ingredient is measured in ounces, uncheck "
                                      "it otherwise ...";
        QTest::newRow("dead field") << "frmIngredients"
                                    << "cboCursor"
                                    << "Cursor"
                                    << "";
        QTest::newRow("picker tree") << "frmAddIngredient"
                                     << "TV"
                                     << "Ingredients"
                                     << "Select the ingredient to add here ...";
        QTest::newRow("picker OK") << "frmAddIngredient"
                                   << "cmdOK"
                                   << "OK"
                                   << "Click here to add the selected ingredient ...";
    }
    void controlsAreNamedAndDescribed() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, hint);
        Program program;
        QWidget* shown = program.Open(window);
        QVERIFY(shown);
        // The search covers all descendants by object name, and where names repeat the first match
        // wins.
        auto* widget = shown->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(Name(widget), name);
        if (!hint.isEmpty()) {
            QCOMPARE(Description(widget), hint);
            QCOMPARE(widget->toolTip(), hint);
        } else {
            QCOMPARE(widget->toolTip(), QString());
        }
    }

    // The hint box carries every key instruction: a screen reader reads each hint in it.
    // (That it is told of each change is seen over the accessibility bus: e2e_accessibility.)
    void theHintBoxReadsEachHint() {
        Program program;
        // A widget gets focus-in events only while its window is active, so the reads below depend
        // on this wait.
        program.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.frame.get()));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(program.frame->txtHelp);
        QVERIFY(box && box->textInterface());
        const auto reads = [box] {
            // Reads the box's whole text, from the first character to characterCount.
            return box->textInterface()->text(0, box->textInterface()->characterCount());
        };
        // Tab focus is the reason a keyboard user's move would give.
        program.frame->cmdBrowse->setFocus(Qt::TabFocusReason);
        QCOMPARE(reads(), QStringLiteral("Browse the recipes in the database ..."));
        program.frame->cmdRecipes->setFocus(Qt::TabFocusReason);
        QCOMPARE(reads(), QStringLiteral("Edit and view the recipes in the database ..."));
    }

    // Under a dark scheme every text stands out from its own background.
    void everyTextIsReadableUnderADarkScheme_data() { AddWindows(); }
    void everyTextIsReadableUnderADarkScheme() {
        QFETCH(QString, window);
        // Constructed before Program, so it already exists while every window is built. Being
        // declared first, it is destroyed last.
        DarkScheme dark;
        Program program;
        QWidget* shown = program.Open(window);
        QVERIFY(shown);
        // Gives the hint box text, so it is among the controls checked.
        program.frame->ShowHint(QStringLiteral("A hint to read"));
        // A window opened but not yet shown, such as a freshly made one, is shown here, since only
        // an exposed window can be grabbed.
        if (!shown->window()->isVisible()) shown->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown->window()));
        // What is seen: the whole window's image, a control's place cut from it.
        QWidget* top = shown->window();
        // The grab is in device pixels, while widget geometry is in logical pixels.
        const QImage seen = top->grab().toImage();
        int checked = 0;
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            // A hidden or zero-sized control would cut an empty or wrong area from the image.
            if (!w->isVisibleTo(top) || w->width() <= 0 || w->height() <= 0) continue;
            QWidget* area = TextArea(w);
            if (!area) continue;
            // Scales logical geometry to the image. At ratio 2, a control at (10, 5) sized 80 by
            // 20 becomes the area at (20, 10) sized 160 by 40.
            const QRect place(area->mapTo(top, QPoint(0, 0)) * seen.devicePixelRatio(),
                              area->size() * seen.devicePixelRatio());
            // Ten readable pixels count as seen text, so a few stray edge pixels do not pass a
            // blank control.
            QVERIFY2(InkPixels(seen.copy(place)) >= 10,
                     qPrintable(QStringLiteral("%1 (%2): its text is not seen on its background")
                                    .arg(w->objectName(),
                                         QString::fromLatin1(w->metaObject()->className()))));
            ++checked;
        }
        // Fails a window in which no control with text was found, rather than passing it with
        // nothing checked.
        QVERIFY(checked > 0);
    }
};

// Creates the application object that every widget here needs, then runs each private slot as a
// test.
QTEST_MAIN(tst_Accessibility)
#include "tst_Accessibility.moc"
