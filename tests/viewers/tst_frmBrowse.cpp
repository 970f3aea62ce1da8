/*
 * Drives the recipe browser window, frmBrowse, through Qt Test cases that check what it shows, how
 * it places its controls, and how it prints and saves pages. Each case builds a Database of
 * recipes with MakeRecipe and AddRecipe, hands it to FakeServices, builds the form on the fakes'
 * context and calls Load, which must come after the recipes it is to list. The Browser helper
 * bundles that setup and finds the list, the four page labels and the print button by object name.
 * Replies to message boxes, file dialogs and print dialogs are queued on the fakes before an
 * action is triggered. What the form printed, asked or saved is then read back from those fakes,
 * and PDF output is checked through its extracted text.
 */
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "DarkScheme.h"
#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "KeyedListView.h"
#include "PageLabel.h"
#include "PdfText.h"
#include "TmpfsMount.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "modGeneralAmounts.h"

using Change = std::function<void(Database&)>;
// Registering the std::function alias lets data-driven cases carry a database edit as a QTest
// column, which the test body then applies to the Database it built.
Q_DECLARE_METATYPE(Change)

namespace {

// A line is written "name|amount code|priority".
std::shared_ptr<Recipe> MakeRecipe(const QString& name, const QString& glass,
                                   const QString& instructions, const QStringList& lines = {}) {
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = name;
    recipe->Glass = glass;
    recipe->Instructions = instructions;
    // Keys run K1, K2, and so on in the order given, so the ingredient collection keeps the
    // caller's order; the cases below expect that stored order on the page, not one sorted by
    // priority.
    int key = 0;
    for (const QString& text : lines) {
        // The text must hold all three fields; a non-numeric field reads as 0 through toInt, so
        // "A|0|0" is a line with no amount.
        const QStringList parts = text.split(QLatin1Char('|'));
        auto line = std::make_shared<RecipeIngredient>();
        line->Name = parts.at(0);
        line->Amount = parts.at(1).toInt();
        // The data uses priority 9 for lines the page shows without an amount, such as C|7|9 and
        // Lime|8|9 below.
        line->Priority = static_cast<quint8>(parts.at(2).toInt());
        line->ThisKey = QStringLiteral("K%1").arg(++key);
        recipe->RecipeIngredients.Add(line, line->ThisKey);
    }
    return recipe;
}

// The recipe's name is its key in colRecipes, the key that Item and Remove take in the cases
// below; it is read before the pointer is moved into Add. QVERIFY in this void helper returns only
// from the helper, so a failed Add is recorded but the calling case goes on.
void AddRecipe(Database& db, std::shared_ptr<Recipe> recipe) {
    const QString key = recipe->Name;
    QVERIFY(db.colRecipes.Add(std::move(recipe), key));
}

// A browser over its own database and fakes, loaded.
struct Browser {
    // Members are built in declaration order, so db exists before fakes takes its address and
    // fakes before the form takes its context; they are destroyed in reverse, the form first.
    Database db;
    FakeServices fakes{&db};
    std::unique_ptr<frmBrowse> form;

    // Each recipe gets its name plus " Glass" and " steps" and no ingredient lines, so its page
    // reads "Mojito#Mojito Glass#\r\nMojito steps#". Cases that add recipes afterwards call Load
    // again to list them.
    explicit Browser(const QStringList& names) {
        for (const QString& name : names)
            AddRecipe(db, MakeRecipe(name, name + QStringLiteral(" Glass"),
                                     name + QStringLiteral(" steps")));
        form = std::make_unique<frmBrowse>(fakes.context);
        form->Load();
    }
    KeyedListView* List() const {
        return form->findChild<KeyedListView*>(QStringLiteral("lvRecipes"));
    }
    QLabel* Label(const char* name) const { return form->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* PrintButton() const {
        return form->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    }
    // Joins the four page labels with '#' so one comparison checks the whole page; an empty
    // browser gives "###".
    QString Page() const {
        return QStringList{Label("lblName")->text(), Label("lblGlass")->text(),
                           Label("lblIngs")->text(), Label("lblAmt")->text()}
            .join(QLatin1Char('#'));
    }
    // Looks the action up by object name in the form's first menu, which
    // printsTheClientAreaAsShown checks is the only one and is titled Print.
    QAction* MenuEntry(const char* name) const {
        return form->Menus().at(0)->findChild<QAction*>(QLatin1String(name));
    }
    // The row is scrolled into view first, because the visual rect of an off-screen row lies
    // outside the viewport and the click would miss it; the click lands in the cell's centre.
    void ClickEntry(int index) const {
        KeyedListView* lv = List();
        lv->EnsureRowVisible(index);
        const QRect cell = lv->visualRect(lv->model()->index(index, 0));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

}  // namespace

class tst_frmBrowse : public QObject {
    Q_OBJECT
private slots:
    void showsTheSelectedRecipeAsAPage_data();
    void showsTheSelectedRecipeAsAPage();
    void aLongNameNeverPushesTheAmountsOffTheirNames();
    void opensOnTheFirstRecipeAndFollowsClicks();
    void clickingTheShownEntryShowsItsRecipeAnew_data();
    void clickingTheShownEntryShowsItsRecipeAnew();
    void thePageIsBlackOnWhiteUnderADarkScheme();
    void opensEmptyWithoutRecipes();
    void entriesThatNoLongerMatchShowTheirOwnRecipeOrNothing_data();
    void entriesThatNoLongerMatchShowTheirOwnRecipeOrNothing();
    void placesTheControlsForTheWindowSize_data();
    void placesTheControlsForTheWindowSize();
    void followsTheOuterSizeOfItsFrameWindow_data();
    void followsTheOuterSizeOfItsFrameWindow();
    void hintsOnFocusAndNeverClears();
    void printsTheClientAreaAsShown_data();
    void printsTheClientAreaAsShown();
    void writesThePageAsText_data();
    void writesThePageAsText();
    void noPrinterOffersAPdf_data();
    void noPrinterOffersAPdf();
    void aPdfThatCannotBeWrittenIsReported();
    void printsAllRecipesOnePageEach_data();
    void printsAllRecipesOnePageEach();
    void cancellingPrintAllLeavesNoFile_data();
    void cancellingPrintAllLeavesNoFile();
};

// ings holds the names in stored order, each ended by CRLF, then a CRLF and the instructions;
// amounts holds one CRLF-ended line per ingredient. Row one traces: A has code 0 and an empty
// amount line, B with 5 shows "1/3 oz", and C, with priority 9, shows none although its code is 7.
// With no lines, the names label is only the separating CRLF and the amounts label is empty.
void tst_frmBrowse::showsTheSelectedRecipeAsAPage_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("ings");
    QTest::addColumn<QString>("amounts");

    QTest::newRow("no amount, an amount, a garnish")
        << QStringList{"A|0|0", "B|5|0", "C|7|9"} << "Shake with ice."
        << "A\r\nB\r\nC\r\n\r\nShake with ice."
        << "\r\n1/3 oz\r\n\r\n";
    QTest::newRow("no lines and no instructions") << QStringList{} << ""
                                                  << "\r\n"
                                                  << "";
    // The priorities 9, 3, 0, 1 are out of order, yet the names keep insertion order; Lime, with
    // priority 9, again gets an empty amount line.
    QTest::newRow("stored order, not priority order")
        << QStringList{"Lime|8|9", "Rum|24|3", "Cola|65|0", "Mint|6|1"} << "Stir."
        << "Lime\r\nRum\r\nCola\r\nMint\r\n\r\nStir."
        << "\r\n1 1/2 oz\r\nFill\r\nDash\r\n";
    // Instructions are appended as stored, trailing CRLF included, with nothing trimmed.
    QTest::newRow("multi-line instructions unchanged")
        << QStringList{"Gin|32|0"} << "Shake.\r\nStrain.\r\n"
        << "Gin\r\n\r\nShake.\r\nStrain.\r\n"
        << "2 oz\r\n";
}

void tst_frmBrowse::showsTheSelectedRecipeAsAPage() {
    QFETCH(QStringList, lines);
    QFETCH(QString, instructions);
    QFETCH(QString, ings);
    QFETCH(QString, amounts);

    Database db;
    // The glass is shown as stored, whether or not such a glass exists.
    AddRecipe(db, MakeRecipe("Test Drink", "No Such Glass", instructions, lines));
    FakeServices fakes(&db);
    // The form reads the database only through fakes.context; the labels hold nothing until Load
    // runs.
    frmBrowse form(fakes.context);
    form.Load();

    QCOMPARE(form.findChild<QLabel*>("lblName")->text(), QString("Test Drink"));
    QCOMPARE(form.findChild<QLabel*>("lblGlass")->text(), QString("No Such Glass"));
    QCOMPARE(form.findChild<QLabel*>("lblIngs")->text(), ings);
    QCOMPARE(form.findChild<QLabel*>("lblAmt")->text(), amounts);
}

namespace {

// Whether the n-th text line of a label holds anything dark on the white page.
bool LineHasInk(const QImage& page, const QLabel* label, int n) {
    // Line n spans n*pitch to (n+1)*pitch below the label's top; the band is shrunk by a pixel at
    // each end so a neighbouring line's ascenders or descenders do not count. For a pitch of 15.5
    // and n = 1, rows y+17 to y+30 are scanned.
    const qreal pitch = QFontMetricsF(label->font()).lineSpacing();
    const int top = label->y() + qCeil(n * pitch) + 1;
    const int bottom = label->y() + qFloor((n + 1) * pitch) - 1;
    // x stops at the image edge as well as at the label's right side, since a label can reach past
    // the grabbed window; a gray value below 128 counts as ink.
    for (int y = top; y <= bottom; ++y)
        for (int x = label->x(); x < label->x() + label->width() && x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) return true;
    return false;
}

}  // namespace

void tst_frmBrowse::aLongNameNeverPushesTheAmountsOffTheirNames() {
    Database db;
    AddRecipe(
        db,
        MakeRecipe("Long", "Tall", "Shake hard with plenty of ice and strain twice into the glass.",
                   {"Extraordinarily Long Ingredient Name Beyond The Column|0|0", "Gin|32|0"}));
    FakeServices fakes(&db);
    frmBrowse form(fakes.context);
    form.Load();
    form.resize(Twips::ToPixelsX(7000), Twips::ToPixelsY(5000));
    form.show();
    // It is called after show, so this arrangement is the one in place when the window is grabbed;
    // W = 7000 makes the names column 7000 - 4955 = 2045 twips by the layout rows below, just
    // above the 2000 minimum.
    form.ArrangeControls(7000, 5000);  // nearly the narrowest column of names
    const QImage page = form.grab().toImage();
    const auto* ings = form.findChild<QLabel*>("lblIngs");
    const auto* amounts = form.findChild<QLabel*>("lblAmt");

    // Lines: the long name, Gin, the empty line, the instructions.
    const QList<bool> namesInk{true, true, false, true, true};
    for (int n = 0; n < namesInk.size(); ++n) QCOMPARE(LineHasInk(page, ings, n), namesInk.at(n));
    QVERIFY(!LineHasInk(page, amounts, 0));
    QVERIFY(LineHasInk(page, amounts, 1));  // "2 oz" beside "Gin"

    // The long name is not cut mid-letter: it ends in "…" within the column, on screen and
    // so on paper, which prints the screen.
    const QString shown = static_cast<const PageLabel*>(ings)->Lines().constFirst();
    // 0x2026 is the ellipsis character; the shown text's measured advance must then fit the
    // label's content width.
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith(QStringLiteral("Extraordinarily")));
    QVERIFY(QFontMetrics(ings->font()).horizontalAdvance(shown) <= ings->contentsRect().width());
}

void tst_frmBrowse::opensOnTheFirstRecipeAndFollowsClicks() {
    // The tags come out 1, 2, 3 in the order the recipes were added, not alphabetical, and row 0
    // is selected and shown on load.
    Browser browser({"Mojito", "Daiquiri", "Zombie"});
    browser.form->show();
    KeyedListView* lv = browser.List();
    QCOMPARE(browser.form->windowTitle(), QString("Recipe Browser"));
    QCOMPARE(lv->Count(), 3);
    for (int i = 0; i < 3; ++i) QCOMPARE(lv->TagAt(i).toInt(), i + 1);
    QCOMPARE(lv->SelectedIndex(), 0);
    QCOMPARE(browser.Page(), QString("Mojito#Mojito Glass#\r\nMojito steps#"));

    browser.ClickEntry(2);
    QCOMPARE(browser.Label("lblName")->text(), QString("Zombie"));
    // Key_Up from row 2 selects row 1, and the page follows the keyboard as it follows clicks.
    QTest::keyClick(lv, Qt::Key_Up);
    QCOMPARE(browser.Label("lblName")->text(), QString("Daiquiri"));

    // Lines changed in the editor show at the next click on the entry.
    browser.db.colRecipes.Item(QStringLiteral("Mojito"))->Glass = QStringLiteral("Highball");
    browser.ClickEntry(0);
    QCOMPARE(browser.Label("lblGlass")->text(), QString("Highball"));
}

void tst_frmBrowse::clickingTheShownEntryShowsItsRecipeAnew_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("page");

    // Each change edits Zombie through the shared object the form shows; "a line added" traces
    // code 24 to "1 1/2 oz" and puts the lone name before the blank line and the steps.
    QTest::newRow("glass") << Change([](Database& db) {
        db.colRecipes.Item(QStringLiteral("Zombie"))->Glass = QStringLiteral("Tiki Mug");
    }) << "Zombie#Tiki Mug#\r\nZombie steps#";
    QTest::newRow("a line added") << Change([](Database& db) {
        auto line = std::make_shared<RecipeIngredient>();
        line->Name = QStringLiteral("Rum");
        line->Amount = 24;
        line->ThisKey = QStringLiteral("K1");
        db.colRecipes.Item(QStringLiteral("Zombie"))->RecipeIngredients.Add(line, line->ThisKey);
    }) << "Zombie#Zombie Glass#Rum\r\n\r\nZombie steps#1 1/2 oz\r\n";
    QTest::newRow("instructions") << Change([](Database& db) {
        db.colRecipes.Item(QStringLiteral("Zombie"))->Instructions = QStringLiteral("Blend.");
    }) << "Zombie#Zombie Glass#\r\nBlend.#";
}

// The recipe editor changed the recipe the browser shows; a click on its entry, which is the
// selected one already, shows it as it is now, and prints it so.
void tst_frmBrowse::clickingTheShownEntryShowsItsRecipeAnew() {
    QFETCH(Change, change);
    QFETCH(QString, page);

    Browser browser({"Mojito", "Zombie"});
    // A fixed size keeps the grab and the printed image the same size for the comparison at the
    // end.
    browser.form->resize(700, 400);
    browser.form->show();
    browser.ClickEntry(1);
    QCOMPARE(browser.Page(), QString("Zombie#Zombie Glass#\r\nZombie steps#"));

    change(browser.db);
    // The entry is already selected, so the selection does not change; the expected page shows the
    // click alone re-reads the recipe, and the print that follows carries the new page too.
    browser.ClickEntry(1);
    QCOMPARE(browser.List()->SelectedIndex(), 1);
    QCOMPARE(browser.Page(), page);

    QTest::mouseClick(browser.PrintButton(), Qt::LeftButton);
    QCOMPARE(browser.fakes.printer.printed.size(), 1);
    // The fake printer keeps each image it was given; equality with a fresh grab means the print
    // is the window as now drawn.
    QCOMPARE(browser.fakes.printer.printed.at(0), browser.form->grab().toImage());
}

// The page shows and prints black on white whatever the desktop's colours, as paper does.
void tst_frmBrowse::thePageIsBlackOnWhiteUnderADarkScheme() {
    // The dark scheme is set up before the browser exists, so the form is built, shown and printed
    // under it.
    DarkScheme dark;
    Browser browser({});
    AddRecipe(browser.db,
              MakeRecipe("Zombie", "Tiki Mug", "Blend with ice.", {"Rum|24|0", "Lime|8|0"}));
    browser.form->Load();
    browser.form->resize(700, 400);
    browser.form->show();
    // Waiting for exposure makes the grab and the print come from a painted window.
    QVERIFY(QTest::qWaitForWindowExposed(browser.form.get()));
    QTest::mouseClick(browser.PrintButton(), Qt::LeftButton);
    QCOMPARE(browser.fakes.printer.printed.size(), 1);

    const QImage screen = browser.form->grab().toImage();
    const QImage paper = browser.fakes.printer.printed.at(0);
    for (const QImage& page : {screen, paper}) {
        for (const char* name : {"lblName", "lblGlass", "lblIngs", "lblAmt"}) {
            const QLabel* label = browser.Label(name);
            // Each page label's rectangle is checked on both the screen grab and the printed
            // image: some dark ink, and a white measure above 0.5.
            const Ink ink = InkIn(page, label->geometry());
            QVERIFY2(ink.dark, name);
            QVERIFY2(ink.white > 0.5, name);
        }
    }
}

void tst_frmBrowse::opensEmptyWithoutRecipes() {
    // With no recipes, Load leaves the list empty and the page blank, and ShowRecipe with nothing
    // selected leaves it blank.
    Browser browser({});
    QCOMPARE(browser.List()->Count(), 0);
    QCOMPARE(browser.Page(), QString("###"));
    browser.form->ShowRecipe();
    QCOMPARE(browser.Page(), QString("###"));
}

void tst_frmBrowse::entriesThatNoLongerMatchShowTheirOwnRecipeOrNothing_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("shown");

    // The browser was loaded with Apple, Berry, Cherry (tags 1, 2, 3).
    const auto rename = [](Database& db, const QString& from, const QString& to) {
        auto recipe = db.colRecipes.Remove(from);
        recipe->Name = to;
        db.colRecipes.Add(recipe, to);
    };
    // Every row edits the database after Load, then selects an entry by position. The expected
    // results show an entry shows only the recipe with its own name: Berry at row 1 is still found
    // after Apple moves, Cherry is found though its old position is past the end of a two-recipe
    // collection, and a renamed or removed recipe shows nothing even where its old position now
    // holds another.
    QTest::newRow("an earlier recipe renamed: positions moved")
        << Change([=](Database& db) { rename(db, "Apple", "Apricot"); }) << 1 << "Berry";
    QTest::newRow("the entry's recipe renamed")
        << Change([=](Database& db) { rename(db, "Berry", "Blackberry"); }) << 1 << "";
    QTest::newRow("the entry's recipe removed, its position now names another")
        << Change([](Database& db) { db.colRecipes.Remove(QStringLiteral("Berry")); }) << 1 << "";
    QTest::newRow("position beyond the end")
        << Change([](Database& db) { db.colRecipes.Remove(QStringLiteral("Apple")); }) << 2
        << "Cherry";
    QTest::newRow("another database without that name") << Change([](Database& db) {
        db.colRecipes.Clear();
        for (const char* name : {"Xanadu", "Yuzu", "Zest"}) AddRecipe(db, MakeRecipe(name, "", ""));
    }) << 0 << "";
    QTest::newRow("another database with that name elsewhere") << Change([](Database& db) {
        db.colRecipes.Clear();
        AddRecipe(db, MakeRecipe("Cherry", "Flute", ""));
        AddRecipe(db, MakeRecipe("Other", "", ""));
    }) << 2 << "Cherry";
}

void tst_frmBrowse::entriesThatNoLongerMatchShowTheirOwnRecipeOrNothing() {
    QFETCH(Change, change);
    QFETCH(int, entry);
    QFETCH(QString, shown);

    Browser browser({"Apple", "Berry", "Cherry"});
    // Nothing reloads the list after the change, so its three entries keep their texts and tags
    // while the collection has moved on.
    change(browser.db);
    browser.List()->SelectIndex(entry);
    browser.form->ShowRecipe();

    QCOMPARE(browser.List()->Count(), 3);  // the list is not refilled
    QCOMPARE(browser.Label("lblName")->text(), shown);
    // Showing nothing clears all four labels, not only the name.
    if (shown.isEmpty()) QCOMPARE(browser.Page(), QString("###"));
}

void tst_frmBrowse::placesTheControlsForTheWindowSize_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("ingsWidth");
    QTest::addColumn<int>("amtLeft");
    QTest::addColumn<int>("printLeft");
    QTest::addColumn<int>("printTop");

    // All values are twips. In every row the list is H - 430 tall, floored at 0 (200 - 430 gives
    // 0); the names are W - 4955 wide held within 2000 to 5000, so 8850 gives 3895; the amounts
    // start 500 past the names' right edge, 2520 + 3895 + 500 = 6915; the button's left is W -
    // 1415, never below 2420, and its top is H - 875, not floored, so 200 gives -675.
    QTest::newRow("normal") << 8850 << 5385 << 4955 << 3895 << 6915 << 7435 << 4510;
    QTest::newRow("narrow: names keep 2000")
        << 5000 << 3000 << 2570 << 2000 << 5020 << 3585 << 2125;
    QTest::newRow("lower bound exactly") << 6955 << 3000 << 2570 << 2000 << 5020 << 5540 << 2125;
    QTest::newRow("upper bound exactly") << 9955 << 3000 << 2570 << 5000 << 8020 << 8540 << 2125;
    QTest::newRow("very wide: names stop at 5000")
        << 20000 << 12000 << 11570 << 5000 << 8020 << 18585 << 11125;
    QTest::newRow("too narrow for the button: right of the list")
        << 3000 << 3000 << 2570 << 2000 << 5020 << 2420 << 2125;
    QTest::newRow("minimized: sizes stay at zero")
        << 300 << 200 << 0 << 2000 << 5020 << 2420 << -675;
}

void tst_frmBrowse::placesTheControlsForTheWindowSize() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, listHeight);
    QFETCH(int, ingsWidth);
    QFETCH(int, amtLeft);
    QFETCH(int, printLeft);
    QFETCH(int, printTop);

    Browser browser({"Mojito"});
    // The sizes are handed to ArrangeControls directly, without resizing the window.
    browser.form->ArrangeControls(W, H);

    QCOMPARE(browser.List()->geometry(), Twips::ToPixels(0, 0, 2220, listHeight));
    // The names label is as tall as H itself, which the frame-window case checks too.
    QCOMPARE(browser.Label("lblIngs")->geometry(), Twips::ToPixels(2520, 960, ingsWidth, H));
    QCOMPARE(browser.Label("lblAmt")->geometry(), Twips::ToPixels(amtLeft, 960, 1935, 3255));
    QCOMPARE(browser.PrintButton()->geometry(), Twips::ToPixels(printLeft, printTop, 1215, 375));
    QCOMPARE(browser.Label("lblName")->geometry(), Twips::ToPixels(2400, 120, 4695, 375));
    QCOMPARE(browser.Label("lblGlass")->geometry(), Twips::ToPixels(2520, 600, 4695, 375));
    // The list is 2220 twips wide, so holding the button's left at no less than 2420 keeps it
    // clear of the list.
    QVERIFY(browser.PrintButton()->geometry().left() > browser.List()->geometry().right());
    // The amounts share the names' top and font, so each stands beside its name.
    QCOMPARE(browser.Label("lblAmt")->y(), browser.Label("lblIngs")->y());
    QCOMPARE(browser.Label("lblAmt")->font(), browser.Label("lblIngs")->font());
}

// Outer sizes of the frame window and where the button must then be, all in twips from the
// window's design: the button 1415 twips from the right edge (never left of 2420, the list's
// side) and 875 from the bottom; the names as tall as the window.
void tst_frmBrowse::followsTheOuterSizeOfItsFrameWindow_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("buttonLeft");
    QTest::addColumn<int>("buttonTop");
    // Traced: 13500 - 1415 = 12085 and 7500 - 875 = 6625; for 3600, 3600 - 1415 = 2185 is below
    // 2420, so the button stops at 2420.
    QTest::newRow("wide") << 13500 << 7500 << 12085 << 6625;
    QTest::newRow("narrow: the button stays right of the list") << 3900 << 1800 << 2485 << 925;
    QTest::newRow("narrower still") << 3600 << 1800 << 2420 << 925;
    QTest::newRow("large") << 19500 << 13500 << 18085 << 12625;
}

void tst_frmBrowse::followsTheOuterSizeOfItsFrameWindow() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, buttonLeft);
    QFETCH(int, buttonTop);
    Database db;
    AddRecipe(db, MakeRecipe("Mojito", "Highball", "Muddle."));
    FakeServices fakes(&db);
    QMdiArea area;
    area.resize(1400, 1000);
    // addSubWindow gives the sub-window ownership of the form, which the area owns in turn, so the
    // form is created with new and not deleted here.
    auto* form = new frmBrowse(fakes.context);
    QMdiSubWindow* sub = area.addSubWindow(form);
    // The position is set before Load, so the check after Load shows loading leaves it.
    sub->move(37, 41);
    form->Load();
    sub->show();
    area.show();
    QCOMPARE(sub->pos(), QPoint(37, 41));  // loading does not move the window

    // The sub-window, frame and title bar included, is resized; the button's place follows that
    // outer size in twips.
    sub->resize(Twips::ToPixelsX(W), Twips::ToPixelsY(H));
    QCOMPARE(form->findChild<QPushButton*>("cmdPrint")->geometry(),
             Twips::ToPixels(buttonLeft, buttonTop, 1215, 375));
    QCOMPARE(form->findChild<QLabel*>("lblIngs")->height(), Twips::ToPixelsY(H));
}

void tst_frmBrowse::hintsOnFocusAndNeverClears() {
    Browser browser({"Mojito"});
    browser.form->show();
    // Focus changes need an active window, so the case waits for activation before moving focus.
    QVERIFY(QTest::qWaitForWindowActive(browser.form.get()));
    // Focus goes to the button first so that focusing the list afterwards is a real focus change.
    browser.PrintButton()->setFocus();
    browser.List()->setFocus();
    QCOMPARE(browser.fakes.hint,
             QString("Select a recipe from the list to display it on screen. Click the Print "
                     "Recipe button to print a hardcopy of the currently selected recipe."));
    // After the fake's hint is reset, focusing the button and closing the form must leave it
    // alone: neither clears the hint.
    browser.fakes.hint = QStringLiteral("unchanged");
    browser.PrintButton()->setFocus();
    browser.form->close();
    QCOMPARE(browser.fakes.hint, QString("unchanged"));
}

void tst_frmBrowse::printsTheClientAreaAsShown_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("succeed");
    QTest::addColumn<QString>("message");

    // Each of the three outcomes is tried from the button and from the Print menu's first action,
    // six rows in all.
    for (bool fromMenu : {false, true}) {
        const char* via = fromMenu ? "menu: " : "button: ";
        QTest::newRow(QByteArray(via).append("printed").constData())
            << fromMenu << true << true << QString();
        QTest::newRow(QByteArray(via).append("no printer").constData())
            << fromMenu << false << true << QString("No printer is installed.");
        QTest::newRow(QByteArray(via).append("printing failed").constData())
            << fromMenu << true << false << QString("The recipe could not be printed.");
    }
}

void tst_frmBrowse::printsTheClientAreaAsShown() {
    QFETCH(bool, fromMenu);
    QFETCH(bool, available);
    QFETCH(bool, succeed);
    QFETCH(QString, message);

    Browser browser({"Mojito", "Zombie"});
    // available false makes the form ask instead of print; succeed false makes the fake printer
    // report failure.
    browser.fakes.printer.available = available;
    browser.fakes.printer.succeed = succeed;
    browser.form->resize(700, 400);
    browser.form->show();
    browser.ClickEntry(1);

    if (fromMenu) {
        const QList<QMenu*> menus = browser.form->Menus();
        QCOMPARE(menus.size(), 1);
        // The '&' mnemonic marker is stripped from the menu title before comparing.
        QCOMPARE(menus.at(0)->title().remove(QLatin1Char('&')), QString("Print"));
        menus.at(0)->actions().at(0)->trigger();
    } else {
        QTest::mouseClick(browser.PrintButton(), Qt::LeftButton);
    }

    if (available) {
        QCOMPARE(browser.fakes.printer.printed.size(), 1);
        const QImage page = browser.fakes.printer.printed.at(0);
        // The printed image has the grab's device pixels, the widget size times the device pixel
        // ratio.
        QCOMPARE(page.size(), browser.form->size() * browser.form->devicePixelRatio());
        QCOMPARE(page, browser.form->grab().toImage());  // the page as the screen shows it
        // The job is named after the shown recipe, Zombie, selected by the click above.
        QCOMPARE(browser.fakes.printer.jobNames.at(0), QString("Zombie"));
    } else {
        QVERIFY(browser.fakes.printer.printed.isEmpty());
    }
    if (message.isEmpty()) {
        QVERIFY(browser.fakes.messages.calls.isEmpty());
    } else {
        QCOMPARE(browser.fakes.messages.calls.size(), 1);
        const auto call = browser.fakes.messages.Last();
        // No printer gives a Question, the offer of a PDF that noPrinterOffersAPdf spells out in
        // full; a failed print gives an Information box. startsWith leaves room for text after the
        // message.
        QCOMPARE(call.style, available ? FakeMessageBoxes::Style::Information
                                       : FakeMessageBoxes::Style::Question);
        QCOMPARE(call.title, QString(available ? "PRINT ERROR" : "PRINT RECIPE"));
        QVERIFY2(call.text.startsWith(message), qPrintable(call.text));
    }
}

namespace {

// Dark Rum with code 24 and Lime Juice with 8 are expected as "1 1/2 oz" and "1/2 oz" beside their
// names; Mint Sprig has priority 9, so only its name is checked.
std::shared_ptr<Recipe> Zombie() {
    return MakeRecipe("Zombie", "Tiki Mug", "Blend with crushed ice.",
                      {"Dark Rum|24|0", "Lime Juice|8|0", "Mint Sprig|6|9"});
}

// Every piece of the Zombie page in a PDF's text, each line's amount beside its name.
void VerifyZombiePage(const QString& text) {
    QVERIFY2(text.contains(QStringLiteral("Zombie")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Tiki Mug")), qPrintable(text));
    // \s+ allows whatever spacing or line break the extracted text puts between a name and its
    // amount, provided nothing else comes between them.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Dark Rum\\s+1 1/2 oz"))),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Lime Juice\\s+1/2 oz"))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Mint Sprig")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Blend with crushed ice.")), qPrintable(text));
    // The page, not the window: neither the list nor the button is drawn.
    QVERIFY2(!text.contains(QStringLiteral("Print Recipe")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Mojito")), qPrintable(text));
}

}  // namespace

void tst_frmBrowse::writesThePageAsText_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("kind");
    // The enum travels in the column as an int and is compared as an int below.
    QTest::newRow("Save as PDF...") << "mnuSaveAsPdf" << int(FakePrinter::Kind::Pdf);
    QTest::newRow("Print... (Ctrl+P)") << "mnuPrintDialog" << int(FakePrinter::Kind::Dialog);
    QTest::newRow("Print Preview...") << "mnuPrintPreview" << int(FakePrinter::Kind::Preview);
}

// The page goes out as drawings of its labels, so its text stays text that a reader finds.
void tst_frmBrowse::writesThePageAsText() {
    QFETCH(QString, entry);
    QFETCH(int, kind);
    // The temporary directory is removed with its files when the case ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Zombie.pdf");

    Browser browser({"Mojito"});
    AddRecipe(browser.db, Zombie());
    // Load runs again so the Zombie added after construction joins the list, at row 1 after
    // Mojito.
    browser.form->Load();
    // Sized to its own hint, so the page is laid out as the form proposes before the grab kept as
    // "before".
    browser.form->resize(browser.form->sizeHint());
    browser.form->show();
    browser.ClickEntry(1);
    const QImage before = browser.form->grab().toImage();
    // Both answers are queued before the action: the save dialog returns the PDF path and the
    // print dialog is accepted, and each path takes only the answer it needs.
    browser.fakes.fileOpen.answers = {pdf};
    browser.fakes.printer.dialogAnswers = {true};

    QAction* action = browser.MenuEntry(qPrintable(entry));
    QVERIFY(action);
    action->trigger();

    QCOMPARE(browser.fakes.printer.jobs.size(), 1);
    const FakePrinter::Job job = browser.fakes.printer.jobs.at(0);
    QCOMPARE(int(job.kind), kind);
    QCOMPARE(job.jobName, QString("Zombie"));
    QVERIFY(job.finished);
    QCOMPARE(job.pages, 1);
    QVERIFY(browser.fakes.messages.calls.isEmpty());
    // printed holds window images; staying empty shows these paths draw the labels, not a picture
    // of the window.
    QVERIFY(browser.fakes.printer.printed.isEmpty());  // no image of the window

    QString error;
    // PdfText reads the file the job wrote, whatever its kind; one page with findable text is
    // expected.
    QCOMPARE(PdfText::Pages(job.file, &error), 1);
    VerifyZombiePage(PdfText::Text(job.file, 0, 0, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Only Save as PDF asks for a file name; its initial name comes from the shown recipe and its
    // default suffix is pdf.
    if (job.kind == FakePrinter::Kind::Pdf) {
        QCOMPARE(job.file, pdf);
        QCOMPARE(browser.fakes.fileOpen.saveRequests.size(), 1);
        const FileOpenRequest request = browser.fakes.fileOpen.saveRequests.at(0);
        QCOMPARE(request.title, QString("Save as PDF"));
        QCOMPARE(QFileInfo(request.initialFile).fileName(), QString("Zombie.pdf"));
        QCOMPARE(request.defaultSuffix, QString("pdf"));
    } else {
        QVERIFY(browser.fakes.fileOpen.saveRequests.isEmpty());
    }
    // The window shows what it showed.
    QCOMPARE(browser.form->grab().toImage(), before);
}

void tst_frmBrowse::noPrinterOffersAPdf_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes: Save as PDF") << true;
    QTest::newRow("No: nothing") << false;
}

void tst_frmBrowse::noPrinterOffersAPdf() {
    QFETCH(bool, yes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    Browser browser({"Mojito"});
    AddRecipe(browser.db, Zombie());
    browser.form->Load();
    browser.form->show();
    browser.ClickEntry(1);
    // The printer is marked missing after loading, so only the print click meets it; the message
    // answer is Yes or No to the offer, and the file answer is the path used if Yes.
    browser.fakes.printer.available = false;
    browser.fakes.messages.answers = {yes};
    browser.fakes.fileOpen.answers = {pdf};

    QTest::mouseClick(browser.PrintButton(), Qt::LeftButton);

    QCOMPARE(browser.fakes.messages.calls.size(), 1);
    const auto call = browser.fakes.messages.Last();
    QCOMPARE(call.style, FakeMessageBoxes::Style::Question);
    QCOMPARE(call.title, QString("PRINT RECIPE"));
    QCOMPARE(call.text, QString("No printer is installed. Save the recipe as a PDF file instead?"));
    // Either way no window image is printed; with No, neither the file nor a save dialog appears.
    QVERIFY(browser.fakes.printer.printed.isEmpty());
    QCOMPARE(QFile::exists(pdf), yes);
    QCOMPARE(browser.fakes.fileOpen.saveRequests.size(), yes ? 1 : 0);
    if (yes) VerifyZombiePage(PdfText::Text(pdf));
}

// A folder that is not there, a disk that fills up mid-file: the user is told why, and no
// partial PDF takes the name.
void tst_frmBrowse::aPdfThatCannotBeWrittenIsReported() {
    QTemporaryDir dir;
    // The full folder is a TmpfsMount; where it cannot be mounted, only the missing-folder case is
    // tried and a warning says why.
    TmpfsMount full(dir.filePath("full"), 4096);
    Browser browser({});
    AddRecipe(browser.db, Zombie());
    browser.form->Load();
    browser.form->show();

    // missing/ is never created, so writing there fails before any byte is written.
    QStringList files{dir.filePath("missing/Zombie.pdf")};
    if (full.Mounted())
        files << dir.filePath("full/Zombie.pdf");
    else
        qWarning("not tried on a full disk: %s", qPrintable(full.Error()));
    for (const QString& file : files) {
        // Calls are cleared on each pass so each file's single report is counted alone.
        browser.fakes.messages.calls.clear();
        browser.fakes.fileOpen.answers = {file};
        browser.MenuEntry("mnuSaveAsPdf")->trigger();
        QCOMPARE(browser.fakes.messages.calls.size(), 1);
        const auto call = browser.fakes.messages.Last();
        QCOMPARE(call.style, FakeMessageBoxes::Style::Information);
        QCOMPARE(call.title, QString("PRINT ERROR"));
        // With the system's reason.
        QVERIFY2(call.text.startsWith("The output could not be written: ") && call.text.size() > 40,
                 qPrintable(call.text));
        QVERIFY(!QFile::exists(file));
        // Listing hidden files too checks that no temporary file is left beside the name; for a
        // folder that does not exist the list is empty.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

namespace {

// Zero-padded to four digits, so RecipeName(7) is "Recipe 0007"; all names are the same length and
// none is a prefix of another, so a page's name check cannot match a different recipe.
QString RecipeName(int i) { return QStringLiteral("Recipe %1").arg(i, 4, 10, QLatin1Char('0')); }

// A browser over count recipes, each with a line and instructions of its own.
std::unique_ptr<Browser> ManyRecipes(int count) {
    // Built empty, filled, then loaded again, since the constructor's Load saw no recipes.
    auto browser = std::make_unique<Browser>(QStringList{});
    for (int i = 0; i < count; ++i)
        AddRecipe(browser->db, MakeRecipe(RecipeName(i), "Glass", QStringLiteral("Steps %1").arg(i),
                                          {QStringLiteral("Gin %1|32|0").arg(i)}));
    browser->form->Load();
    browser->form->show();
    return browser;
}

}  // namespace

void tst_frmBrowse::printsAllRecipesOnePageEach_data() {
    QTest::addColumn<bool>("printerInstalled");
    QTest::newRow("no printer: a PDF file") << false;
    QTest::newRow("a printer: the print dialog") << true;
}

void tst_frmBrowse::printsAllRecipesOnePageEach() {
    QFETCH(bool, printerInstalled);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("All.pdf");
    // A thousand recipes give the question its "1,000" and leave pages far apart to sample.
    auto browser = ManyRecipes(1000);
    // Row 3 is shown before printing so the case can see that Print All leaves the window on it.
    browser->ClickEntry(3);
    const QString shown = browser->Page();
    browser->fakes.printer.available = printerInstalled;
    browser->fakes.printer.dialogAnswers = {true};
    browser->fakes.fileOpen.answers = {pdf};

    browser->MenuEntry("mnuPrintAll")->trigger();

    // Asked first, naming the number of pages.
    QCOMPARE(browser->fakes.messages.calls.size(), 1);
    const auto call = browser->fakes.messages.Last();
    QCOMPARE(call.style, FakeMessageBoxes::Style::Question);
    QCOMPARE(call.title, QString("PRINT ALL RECIPES"));
    // The question counts recipes and pages, one page per recipe, with the thousands grouped.
    QCOMPARE(call.text, QString("Print all 1,000 recipes, one page each: 1,000 pages?"));

    QCOMPARE(browser->fakes.printer.jobs.size(), 1);
    const FakePrinter::Job job = browser->fakes.printer.jobs.at(0);
    // With a printer the dialog is used and told the page count; without one the output goes to
    // the file the save dialog returned.
    QCOMPARE(job.kind, printerInstalled ? FakePrinter::Kind::Dialog : FakePrinter::Kind::Pdf);
    if (printerInstalled)
        QCOMPARE(job.pageCount, 1000);
    else
        QCOMPARE(job.file, pdf);
    QVERIFY(job.finished);
    QVERIFY(!job.aborted);

    QString error;
    QCOMPARE(PdfText::Pages(job.file, &error), 1000);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Each recipe on a page of its own, in the list's order.
    for (int page : {1, 2, 500, 1000}) {
        const QString text = PdfText::Text(job.file, page, page);
        const int i = page - 1;
        QVERIFY2(text.contains(RecipeName(i)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Gin %1").arg(i)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Steps %1").arg(i)), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Recipe ")), 1);
    }
    // The window still shows the recipe it showed.
    QCOMPARE(browser->Page(), shown);
    // The form's updates are enabled once Print All has ended.
    QVERIFY(browser->form->updatesEnabled());
}

void tst_frmBrowse::cancellingPrintAllLeavesNoFile_data() {
    // fileExisted puts older bytes at the target first; answer is the reply to the opening
    // question.
    QTest::addColumn<bool>("fileExisted");
    QTest::addColumn<bool>("answer");
    QTest::newRow("cancelled at page 10") << false << true;
    QTest::newRow("cancelled at page 10, over an older file") << true << true;
    QTest::newRow("No to the question") << true << false;
}

// Cancelled, Print All leaves no file, not a partial one: a file of that name keeps its bytes.
void tst_frmBrowse::cancellingPrintAllLeavesNoFile() {
    QFETCH(bool, fileExisted);
    QFETCH(bool, answer);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("All.pdf");
    const QByteArray older("%PDF-1.4 an older file\n");
    if (fileExisted) WriteAll(pdf, older);

    auto browser = ManyRecipes(100);
    browser->fakes.printer.available = false;
    browser->fakes.messages.answers = {answer};
    browser->fakes.fileOpen.answers = {pdf};
    // The fake printer calls this for each page; at page 10 it cancels any open progress dialog,
    // as a user pressing Cancel would.
    browser->fakes.printer.whilePrinting = [](int page) {
        if (page != 10) return;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window)) progress->cancel();
    };

    browser->MenuEntry("mnuPrintAll")->trigger();

    if (answer) {
        QCOMPARE(browser->fakes.printer.jobs.size(), 1);
        const FakePrinter::Job job = browser->fakes.printer.jobs.at(0);
        QVERIFY(job.aborted);
        QVERIFY(!job.finished);
        // A page or so may follow the cancel before printing stops, so the bound is fewer than 12
        // pages rather than exactly 10.
        QVERIFY2(job.pages < 12, qPrintable(QString::number(job.pages)));
    } else {
        QVERIFY(browser->fakes.printer.jobs.isEmpty());
        QVERIFY(browser->fakes.fileOpen.saveRequests.isEmpty());
    }
    // Cancelling reports nothing: the question is the only message.
    QCOMPARE(browser->fakes.messages.calls.size(), 1);  // only the question
    // The directory holds either nothing or only the older All.pdf, hidden files included in the
    // listing, so no partial or temporary file remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             fileExisted ? QStringList{"All.pdf"} : QStringList{});
    // The older file keeps its exact bytes, so nothing was written over it.
    if (fileExisted) QCOMPARE(ReadAll(pdf), older);
    QVERIFY(browser->form->updatesEnabled());
}

// QTEST_MAIN supplies main with the QApplication the widget cases need; the moc include builds the
// Q_OBJECT test class declared in this file.
QTEST_MAIN(tst_frmBrowse)
#include "tst_frmBrowse.moc"
