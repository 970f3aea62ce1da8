/*
 * Drives the recipe editor window through real key and mouse events, and checks what it shows,
 * what reaches the in-memory Database, the recipe files and the shared undo stack. Each test
 * builds an Editor: a temporary data folder, a Database usually filled by FillSample, scripted
 * services for message boxes, file and folder dialogs, locks and hints, and a fake ingredient
 * picker. Answers to those services are queued before the action that asks for them. Helpers read
 * lists back as text, click rows and headers, walk combo boxes with the keyboard and snapshot the
 * window as a Shown for the undo and redo checks. The database-switching tests read files through
 * separate Database objects, so they see what was written rather than what the editor holds.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "Database.h"
#include "FakeIngredientPicker.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "FolderLocks.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "NewUniqueKey.h"
#include "RecordCommand.h"
#include "SampleDatabase.h"
#include "frmAddIngredient.h"
#include "frmBrowse.h"
#include "frmMain.h"
#include "frmRecipes.h"

namespace {

using Style = FakeMessageBoxes::Style;

// An empty parent marks the roots Spirits, Juices and Garnishes in FillSample. The ounces flag
// decides whether a line of this ingredient adds to a recipe's total: Gimlet's Lime Wedge and
// Vodka Soda's Soda Water add nothing.
std::shared_ptr<Ingredient> MakeIngredient(const QString& name, const QString& parent,
                                           bool ounces) {
    auto ingredient = std::make_shared<Ingredient>();
    ingredient->SetName(name);
    ingredient->SetParentItem(parent);
    ingredient->SetOunces(ounces);
    return ingredient;
}

// One line as MakeRecipe writes it. amount is the raw stored value, and it equals the index of the
// amount list entry that shows it: 16 shows as 1 oz and 24 as 1 1/2 oz. priority 0 shows as
// Priority 1 and 9 as Garnish.
struct Line {
    QString name;
    int amount;
    int priority;
};

// level is stored as given, so 2 shows as Level 3, and 25 matches none of the twenty entries.
// Lines go into the collection in the order listed, which LineAt counts from.
std::shared_ptr<Recipe> MakeRecipe(const QString& name, const QString& glass, int level,
                                   const QString& instructions, const QList<Line>& lines) {
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = name;
    recipe->Glass = glass;
    recipe->Level = static_cast<quint8>(level);
    recipe->Instructions = instructions;
    for (const Line& l : lines) {
        auto line = std::make_shared<RecipeIngredient>();
        line->Name = l.name;
        line->Amount = l.amount;
        line->Priority = static_cast<quint8>(l.priority);
        // The fresh key, not the name, identifies a line. It is both ThisKey and the collection
        // key, so two lines of one ingredient can coexist; addingAnIngredientLine relies on that.
        line->ThisKey = NewUniqueKey();
        recipe->RecipeIngredients.Add(line, line->ThisKey);
    }
    return recipe;
}

// QVERIFY here only returns from this helper when Add reports false, but it still marks the
// calling test as failed.
void AddRecipe(Database& db, std::shared_ptr<Recipe> recipe) {
    // The name is read before the move, because the recipe pointer is empty once it has been moved
    // into Add.
    const QString name = recipe->Name;
    QVERIFY(db.colRecipes.Add(std::move(recipe), name));
}

// Three glasses, a small ingredient tree and three recipes; "Alpha Oddity" comes from
// elsewhere: its glass, level, and one line's priority and ingredient are unknown here.
void FillSample(Database& db) {
    // The tests expect the glass list in this insertion order: index 0 Highball, 1 Cocktail Glass,
    // 2 Old Fashioned. ChooseEntry(cboGlass, 2) and the Up key in
    // everyEditIsACommandOnTheUndoStack count on it.
    for (const QString& name : {QStringLiteral("Highball"), QStringLiteral("Cocktail Glass"),
                                QStringLiteral("Old Fashioned")}) {
        auto glass = std::make_shared<Glass>();
        glass->Name = name;
        db.colGlasses.Add(glass, name);
    }
    const auto ingredient = [&](const QString& name, const QString& parent, bool ounces) {
        db.colIngredients.Add(MakeIngredient(name, parent, ounces), name);
    };
    ingredient(QStringLiteral("Spirits"), {}, true);
    ingredient(QStringLiteral("Juices"), {}, true);
    ingredient(QStringLiteral("Garnishes"), {}, false);
    ingredient(QStringLiteral("Gin"), QStringLiteral("Spirits"), true);
    ingredient(QStringLiteral("Vodka"), QStringLiteral("Spirits"), true);
    ingredient(QStringLiteral("Lime Juice"), QStringLiteral("Juices"), true);
    ingredient(QStringLiteral("Lime Wedge"), QStringLiteral("Garnishes"), false);
    // Soda Water is not measured in ounces. Vodka Soda's 65 therefore adds nothing, and its total
    // is Vodka's 24, shown as 1 1/2.
    ingredient(QStringLiteral("Soda Water"), QStringLiteral("Juices"), false);
    ingredient(QStringLiteral("London Dry Gin"), QStringLiteral("Gin"), true);

    AddRecipe(
        db, MakeRecipe(QStringLiteral("Vodka Soda"), QStringLiteral("Highball"), 0,
                       QStringLiteral("Build over ice."),
                       {{QStringLiteral("Vodka"), 24, 0}, {QStringLiteral("Soda Water"), 65, 1}}));
    // In insertion order: London Dry Gin 32 (2 oz), Lime Juice 16 (1 oz), and Lime Wedge with no
    // amount at priority 9 (Garnish). The total is 32 + 16 = 48, shown as 3. The CRLF instructions
    // show with a plain newline in the editor and stay CRLF in the record.
    AddRecipe(db, MakeRecipe(QStringLiteral("Gimlet"), QStringLiteral("Cocktail Glass"), 2,
                             QStringLiteral("Shake with ice.\r\nStrain."),
                             {{QStringLiteral("London Dry Gin"), 32, 0},
                              {QStringLiteral("Lime Juice"), 16, 1},
                              {QStringLiteral("Lime Wedge"), 0, 9}}));
    // Each value here misses its list: Tiki Mug is no glass, level 25 is past the 20 levels,
    // priority 12 is past the 10 priorities and Unobtainium is no ingredient. The amount 8 is
    // within the amount list.
    AddRecipe(db, MakeRecipe(QStringLiteral("Alpha Oddity"), QStringLiteral("Tiki Mug"), 25,
                             QString(), {{QStringLiteral("Unobtainium"), 8, 12}}));
}

// The line at a 1-based position of the recipe's collection order.
std::shared_ptr<RecipeIngredient> LineAt(const Recipe& recipe, int position) {
    // The pre-decrement hits zero on the position-th element, so position 1 is the first line. A
    // position of 0 or less, or one past the count, never reaches zero and gives a null pointer.
    for (const auto& line : recipe.RecipeIngredients)
        if (--position == 0) return line;
    return {};
}

// Reads the rows in the view's current order, so a result reflects any sorting by column.
QStringList Texts(const KeyedListView* lv) {
    QStringList texts;
    for (int i = 0; i < lv->Count(); ++i) texts << lv->TextAt(i);
    return texts;
}

// Column 1 holds the total in ounces in the recipe list and the priority text in the line list.
QStringList SubItems(const KeyedListView* lv) {
    QStringList texts;
    for (int i = 0; i < lv->Count(); ++i) texts << lv->SubItemAt(i, 1);
    return texts;
}

// Keys in the collection's iteration order; NamesInFile sorts them before comparing.
QStringList Keys(const KeyedCollection<Recipe>& recipes) {
    QStringList keys;
    for (auto it = recipes.begin(); it != recipes.end(); ++it) keys << it.key();
    return keys;
}

// Clicks the centre of the row's first cell on the viewport. The click therefore takes the same
// path a user's click does, through the view's own selection handling.
void ClickRow(KeyedListView* lv, int row) {
    const QRect rect = lv->visualRect(lv->model()->index(row, 0));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rect.center());
}

// Finds the row by its shown text. A missing text marks the test failed and skips the click.
void ClickRow(KeyedListView* lv, const QString& text) {
    const int row = Texts(lv).indexOf(text);
    QVERIFY2(row >= 0, qPrintable(text));
    ClickRow(lv, row);
}

// Aims at the middle of the section, from its position in the header's viewport plus half its
// width, and half the header's height.
void ClickHeader(KeyedListView* lv, int column) {
    QHeaderView* header = lv->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Press on one row, move to another and release there.
void DragRows(KeyedListView* lv, int from, int to) {
    const QPoint start = lv->visualRect(lv->model()->index(from, 0)).center();
    const QPoint end = lv->visualRect(lv->model()->index(to, 0)).center();
    QTest::mousePress(lv->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(lv->viewport(), end);
    QTest::mouseRelease(lv->viewport(), Qt::LeftButton, {}, end);
}

// The commands on the undo stack, as "text:key".
QStringList Commands(const QUndoStack& stack) {
    QStringList commands;
    for (int i = 0; i < stack.count(); ++i)
        commands << stack.text(i) + ':' +
                        static_cast<const RecordCommand*>(stack.command(i))->Key();
    return commands;
}

// Focus first, so the keys reach the combo. Home moves to the first entry wherever the combo
// stood, then index Down presses step to the target. The window sees every index passed on the
// way; amountIsStoredWhenTheListIsLeft expects the whole walk to make one undo step.
void ChooseEntry(QComboBox* combo, int index) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

// Runs fn on the modal picker as soon as it is up.
void WhenPickerOpens(std::function<void(frmAddIngredient*)> fn) {
    QTimer::singleShot(0, [fn] {
        auto* dialog = qobject_cast<frmAddIngredient*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenPickerOpens(fn);
            return;
        }
        fn(dialog);
    });
}

// What the window shows: the lists, the selection and the panel.
struct Shown {
    // Each field is read from a widget as shown. A combo with no selection reads as an empty text,
    // so "no selection" is compared like any other value.
    QStringList recipes;
    QStringList totals;
    QString selected;
    QStringList lines;  // sorted: a redo may show them in the order of a fresh sort
    QString line;
    QString glass;
    QString level;
    QString instructions;
    QString amount;
    QString priority;
    QString title;

    // lines pairs each row's name with its priority text, such as "Gimlet/Priority 1", and is
    // sorted. line is the selected row's text, or empty when no row is selected.
    static Shown Of(const frmRecipes& w) {
        QStringList lines;
        for (int i = 0; i < w.lvRecipeIng->Count(); ++i)
            lines << w.lvRecipeIng->TextAt(i) + '/' + w.lvRecipeIng->SubItemAt(i, 1);
        lines.sort();
        const int lineRow = w.lvRecipeIng->SelectedIndex();
        return {Texts(w.lvRecipes),
                SubItems(w.lvRecipes),
                w.lvRecipes->SelectedKey(),
                lines,
                lineRow < 0 ? QString() : w.lvRecipeIng->TextAt(lineRow),
                w.cboGlass->currentText(),
                w.cboLevel->currentText(),
                w.txtInstructions->toPlainText(),
                w.cboAmount->currentText(),
                w.cboPriority->currentText(),
                w.windowTitle()};
    }
    // Memberwise equality over every field, which lets QCOMPARE check a whole window state at
    // once.
    bool operator==(const Shown&) const = default;
};

// QCOMPARE prints a mismatched Shown through this overload, found by argument-dependent lookup in
// this namespace. The fields are joined with " | " in declaration order.
char* toString(const Shown& s) {
    return QTest::toString(QStringList{s.recipes.join(','), s.totals.join(','), s.selected,
                                       s.lines.join(','), s.line, s.glass, s.level, s.instructions,
                                       s.amount, s.priority, s.title}
                               .join(" | "));
}

// A window on its own database in a temporary data folder, with the scripted services.
struct Editor {
    // Declared first, so it is destroyed last, after the window and the database are gone; its
    // folder is then removed with its contents.
    QTemporaryDir dir;
    Database db;
    // Built after db, because members are initialised in declaration order and the fakes are given
    // db's address.
    FakeServices fakes{&db};
    FakeIngredientPicker picker;
    // Declared last, so the window is destroyed before the picker, the fakes and the database it
    // uses.
    std::unique_ptr<frmRecipes> form;

    // With false the database starts empty, for the tests that need exact counts.
    explicit Editor(bool sample = true) {
        // The trailing slash is needed because file paths are built by appending a name, as in
        // strDataPath + file.
        db.strDataPath = dir.path() + QLatin1Char('/');
        // The default recipe file is only named here, not written. Several tests rely on it not
        // existing until something is saved.
        db.strRecipeDatabase = db.DefaultRecipesFile();
        if (sample) FillSample(db);
    }

    // A second call replaces the window, and the old one is destroyed when the new one takes its
    // place. Recipes kept in memory and the undo stack in the fakes' context outlive it.
    frmRecipes& Open() {
        form = std::make_unique<frmRecipes>(fakes.context);
        // The picker must be in place before any Insert on the line list. With no queued answer it
        // closes without a choice.
        form->SetIngredientPicker(&picker);
        form->Load();
        form->show();
        form->activateWindow();
        // Key clicks go to the active window, so an inactive window is reported but does not fail
        // the test by itself.
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("editor window not active");
        return *form;
    }

    // Null for a name that is not a key, which the rename and close tests compare against.
    std::shared_ptr<::Recipe> Find(const QString& name) const { return db.colRecipes.Item(name); }

    // Another recipe file in the data folder, written through the saver.
    QString WriteRecipeFile(const QString& fileName,
                            const QList<std::shared_ptr<::Recipe>>& recipes) const {
        // A separate Database leaves e.db's file path and recipes untouched. An empty list writes
        // a file with no recipes, which serves as a plain target for a switch.
        Database other;
        other.strDataPath = db.strDataPath;
        other.strRecipeDatabase = dir.filePath(fileName);
        for (const auto& recipe : recipes) other.colRecipes.Add(recipe, recipe->Name);
        const SaveResult result = other.SaveRecipes();
        // A failed save is only warned about; the path is returned either way.
        if (!result.ok) qWarning("%s", qPrintable(result.detail));
        return other.strRecipeDatabase;
    }

    // The recipes a file holds, read through the loader.
    QStringList NamesInFile(const QString& path) const {
        // No data path is set, only the file. A path that holds no recipes, such as the directory
        // in aFailedSaveBeforeTheSwitchOffersChoices, gives an empty list.
        Database reader;
        reader.strRecipeDatabase = path;
        reader.LoadRecipes();
        QStringList names = Keys(reader.colRecipes);
        names.sort();
        return names;
    }
};

}  // namespace

using WindowAction = std::function<void(Editor&, frmRecipes&)>;
// Registers the std::function type so it can be a QTest data column for
// undoAndRedoShowWhatCameBack.
Q_DECLARE_METATYPE(WindowAction)

class tst_frmRecipes : public QObject {
    Q_OBJECT

private slots:
    void openingListsTheRecipesSortedAndShowsTheFirst() {
        Editor e;
        frmRecipes& w = e.Open();
        QCOMPARE(w.objectName(), QStringLiteral("frmRecipes"));
        // Three recipes in the sample, and the title always uses the plural "Entries".
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (3 Entries)"));
        QCOMPARE(Texts(w.lvRecipes), (QStringList{"Alpha Oddity", "Gimlet", "Vodka Soda"}));
        // Totals count ounce-measured lines only; an unknown ingredient counts nothing.
        QCOMPARE(SubItems(w.lvRecipes), (QStringList{"0", "3", "1 1/2"}));
        QCOMPARE(w.lvRecipes->HeaderText(0), QStringLiteral("Name"));
        QCOMPARE(w.lvRecipes->HeaderText(1), QStringLiteral("Total Ounces"));
        QCOMPARE(w.lvRecipeIng->HeaderText(0), QStringLiteral("Name"));
        QCOMPARE(w.lvRecipeIng->HeaderText(1), QStringLiteral("Priority"));
        // The first row after the name sort is Alpha Oddity, and it is the recipe the panel shows.
        QCOMPARE(w.lvRecipes->SelectedIndex(), 0);
        QCOMPARE(w.CurrentRecipe(), e.Find("Alpha Oddity"));

        // The index is the stored amount. Entry 24 is 1 1/2 oz (24 sixteenths), and 255 is 15
        // 15/16 oz. Entry 0 is "(NONE)" and entry 6 is "Dash".
        QCOMPARE(w.cboAmount->count(), 256);
        QCOMPARE(w.cboAmount->itemText(0), QStringLiteral("(NONE)"));
        QCOMPARE(w.cboAmount->itemText(6), QStringLiteral("Dash"));
        QCOMPARE(w.cboAmount->itemText(24), QStringLiteral("1 1/2 oz"));
        QCOMPARE(w.cboAmount->itemText(255), QStringLiteral("15 15/16 oz"));
        // Priority entries 0 to 8 read Priority 1 to Priority 9, and entry 9 reads Garnish,
        // matching the stored priority.
        QCOMPARE(w.cboPriority->count(), 10);
        QCOMPARE(w.cboPriority->itemText(0), QStringLiteral("Priority 1"));
        QCOMPARE(w.cboPriority->itemText(8), QStringLiteral("Priority 9"));
        QCOMPARE(w.cboPriority->itemText(9), QStringLiteral("Garnish"));
        QCOMPARE(w.cboLevel->count(), 20);
        QCOMPARE(w.cboLevel->itemText(19), QStringLiteral("Level 20"));
        // The three glasses of FillSample, in insertion order.
        QCOMPARE(w.cboGlass->count(), 3);
        QCOMPARE(w.cboGlass->itemText(0), QStringLiteral("Highball"));

        const QList<QMenu*> menus = w.Menus();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->title(), QStringLiteral("&Actions"));
        // Open Database first; the lists' commands follow (tst_CommandMenus).
        QCOMPARE(menus[0]->actions().size(), 10);
        // Ctrl+O is this action's shortcut, which the switching tests send as a key click.
        QCOMPARE(menus[0]->actions()[0]->text(), QStringLiteral("&Open Database"));
        QCOMPARE(menus[0]->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    }

    // A glass, level or priority that has no entry shows as no selection and stays as it is.
    void unknownValuesShowNoSelectionAndAreKept() {
        Editor e;
        frmRecipes& w = e.Open();
        const auto oddity = e.Find("Alpha Oddity");
        QCOMPARE(w.CurrentRecipe(), oddity);
        // Tiki Mug matches no entry, so the combo has index -1 and an empty text rather than a
        // wrong glass.
        QCOMPARE(w.cboGlass->currentIndex(), -1);
        QCOMPARE(w.cboGlass->currentText(), QString());
        QCOMPARE(w.cboLevel->currentIndex(), -1);
        QCOMPARE(w.cboPriority->currentIndex(), -1);
        // Only the amount, 8, is within its list, so it is the one value selected here.
        QCOMPARE(w.cboAmount->currentIndex(), 8);
        QCOMPARE(Texts(w.lvRecipeIng), QStringList{"Unobtainium"});
        // The line list still prints priority 12 as "Priority 13", though the priority combo has
        // no such entry.
        QCOMPARE(SubItems(w.lvRecipeIng), QStringList{"Priority 13"});

        // Showing another recipe and then this one again fills the panel twice. The checks below
        // prove that showing values with no matching entry writes nothing back.
        ClickRow(w.lvRecipes, "Gimlet");
        ClickRow(w.lvRecipes, "Alpha Oddity");
        QCOMPARE(oddity->Glass, QStringLiteral("Tiki Mug"));
        QCOMPARE(oddity->Level, quint8(25));
        QCOMPARE(LineAt(*oddity, 1)->Priority, quint8(12));

        // Until the user chooses.
        ChooseEntry(w.cboLevel, 4);
        QCOMPARE(oddity->Level, quint8(4));
        ChooseEntry(w.cboGlass, 1);
        QCOMPARE(oddity->Glass, QStringLiteral("Cocktail Glass"));
    }

    void theTitleCountsTheRecipes_data() {
        QTest::addColumn<int>("recipes");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << 0 << "Recipes - (0 Entries)";
        // One recipe still reads "1 Entries".
        QTest::newRow("one") << 1 << "Recipes - (1 Entries)";
        QTest::newRow("twelve") << 12 << "Recipes - (12 Entries)";
    }
    void theTitleCountsTheRecipes() {
        QFETCH(int, recipes);
        QFETCH(QString, title);
        Editor e(false);
        for (int i = 0; i < recipes; ++i)
            AddRecipe(e.db, MakeRecipe(QStringLiteral("R%1").arg(i), {}, 0, {}, {}));
        frmRecipes& w = e.Open();
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.lvRecipes->Count(), recipes);
        // The panel is usable exactly while there is a current recipe.
        const bool any = recipes > 0;
        // The recipe controls are enabled exactly when there is at least one recipe, since the
        // first one is then shown.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.lblGlass, w.cboGlass, w.lblLevel, w.cboLevel, w.lvRecipeIng, w.txtInstructions})
            QCOMPARE(control->isEnabled(), any);
        for (QWidget* control : std::initializer_list<QWidget*>{w.lblAmount, w.cboAmount,
                                                                w.lblPriority, w.cboPriority})
            QVERIFY(!control->isEnabled());  // no recipe here has lines
        // With no line the amount list shows its first entry, "(NONE)", while the priority list
        // shows no selection.
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("(NONE)"));
        QCOMPARE(w.cboPriority->currentIndex(), -1);
    }

    void selectingARecipeShowsItInThePanel() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        QCOMPARE(w.CurrentRecipe(), e.Find("Gimlet"));
        QCOMPARE(w.cboGlass->currentText(), QStringLiteral("Cocktail Glass"));
        // Stored level 2 shows as Level 3.
        QCOMPARE(w.cboLevel->currentText(), QStringLiteral("Level 3"));
        QCOMPARE(w.txtInstructions->toPlainText(), QStringLiteral("Shake with ice.\nStrain."));
        // Sorted by the priority text: garnishes first.
        QCOMPARE(Texts(w.lvRecipeIng), (QStringList{"Lime Wedge", "London Dry Gin", "Lime Juice"}));
        QCOMPARE(SubItems(w.lvRecipeIng), (QStringList{"Garnish", "Priority 1", "Priority 2"}));
        QCOMPARE(w.CurrentIngredient()->Name, QStringLiteral("Lime Wedge"));
        QCOMPARE(w.cboPriority->currentText(), QStringLiteral("Garnish"));
        // The wedge's amount 0 is entry 0, "(NONE)". The list stays enabled, since a line is
        // selected.
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("(NONE)"));
        QVERIFY(w.cboAmount->isEnabled());

        ClickRow(w.lvRecipeIng, "London Dry Gin");
        QCOMPARE(w.CurrentIngredient()->Name, QStringLiteral("London Dry Gin"));
        // 32 sixteenths is entry 32, "2 oz".
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("2 oz"));
        QCOMPARE(w.cboPriority->currentText(), QStringLiteral("Priority 1"));

        // Clicking the selected recipe changes no selection: the panel stays as it is, and
        // records stay as they were.
        ClickRow(w.lvRecipes, "Gimlet");
        QCOMPARE(w.CurrentIngredient()->Name, QStringLiteral("London Dry Gin"));
        const auto gimlet = e.Find("Gimlet");
        QCOMPARE(gimlet->Instructions, QStringLiteral("Shake with ice.\r\nStrain."));
        QCOMPARE(gimlet->Glass, QStringLiteral("Cocktail Glass"));
        QCOMPARE(gimlet->Level, quint8(2));
        // Amount is compared as a double; 32 is Gimlet's gin, the first line in insertion order.
        QCOMPARE(LineAt(*gimlet, 1)->Amount, 32.0);
    }

    void choosingInAListStoresAtOnce() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const auto gimlet = e.Find("Gimlet");

        ChooseEntry(w.cboGlass, 2);
        // Entry 2 is Old Fashioned in the glass order of FillSample.
        QCOMPARE(gimlet->Glass, QStringLiteral("Old Fashioned"));
        // Home alone reaches entry 0, so the level goes from 2 to 0 with no Down presses.
        ChooseEntry(w.cboLevel, 0);
        QCOMPARE(gimlet->Level, quint8(0));
        ChooseEntry(w.cboLevel, 19);
        QCOMPARE(gimlet->Level, quint8(19));

        ClickRow(w.lvRecipeIng, "London Dry Gin");
        const auto gin = w.CurrentIngredient();
        // Entry 9, Garnish, stores priority 9 at once, while the focus is still on the combo.
        ChooseEntry(w.cboPriority, 9);
        QCOMPARE(gin->Priority, quint8(9));
        // The row shows the new text where it is; the order changes at the next showing.
        QCOMPARE(w.lvRecipeIng->SubItemAt(w.lvRecipeIng->IndexOfKey(gin->ThisKey), 1),
                 QStringLiteral("Garnish"));
        // The rows were Lime Wedge, London Dry Gin and Lime Juice. With the gin now Garnish, the
        // column reads Garnish, Garnish, Priority 2 whichever Garnish row comes first, so this
        // checks texts and not row identity.
        ClickRow(w.lvRecipes, "Gimlet");
        QCOMPARE(SubItems(w.lvRecipeIng), (QStringList{"Garnish", "Garnish", "Priority 2"}));
    }

    // The recipe panel's instructions and amount go into the recipe and line shown as they are
    // typed or chosen, one step for each visit to the control, whichever way it is left.
    void amountIsStoredWhenTheListIsLeft() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        ClickRow(w.lvRecipeIng, "London Dry Gin");
        const auto gin = w.CurrentIngredient();
        // The walk passes 24 indexes, yet the check two lines on expects one step on the stack.
        ChooseEntry(w.cboAmount, 24);
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("1 1/2 oz"));
        QCOMPARE(gin->Amount, 24.0);
        QCOMPARE(e.fakes.context.undoStack->count(), 1);
        // Tab leaves the combo. The amount is already stored, so leaving adds no second step.
        QTest::keyClick(w.cboAmount, Qt::Key_Tab);
        QCOMPARE(gin->Amount, 24.0);
        QCOMPARE(e.fakes.context.undoStack->count(), 1);

        // Leaving by clicking another line stores into the line it was chosen for.
        ChooseEntry(w.cboAmount, 6);
        ClickRow(w.lvRecipeIng, "Lime Juice");
        QCOMPARE(gin->Amount, 6.0);
        const auto juice = w.CurrentIngredient();
        QCOMPARE(juice->Name, QStringLiteral("Lime Juice"));
        QCOMPARE(juice->Amount, 16.0);
        // The juice's 16 sixteenths show as "1 oz".
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("1 oz"));
    }

    void instructionsGoIntoTheRecipeTheyWereTypedFor() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        w.txtInstructions->setFocus();
        // Return at the end adds a newline, which the record stores as CRLF after the existing
        // text.
        w.txtInstructions->moveCursor(QTextCursor::End);
        QTest::keyClick(w.txtInstructions, Qt::Key_Return);
        QTest::keyClicks(w.txtInstructions, "Garnish with lime.");
        QCOMPARE(e.Find("Gimlet")->Instructions,
                 QStringLiteral("Shake with ice.\r\nStrain.\r\nGarnish with lime."));

        // Showing another recipe must not carry the typed text over, and must not rewrite Gimlet.
        ClickRow(w.lvRecipes, "Vodka Soda");
        QCOMPARE(e.Find("Gimlet")->Instructions,
                 QStringLiteral("Shake with ice.\r\nStrain.\r\nGarnish with lime."));
        QCOMPARE(e.Find("Vodka Soda")->Instructions, QStringLiteral("Build over ice."));
        QCOMPARE(w.txtInstructions->toPlainText(), QStringLiteral("Build over ice."));
    }

    // The window's close and the switch of database commit what is still pending.
    void pendingEditsSurviveClosingTheWindow() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        ClickRow(w.lvRecipeIng, "Lime Juice");
        // Lime Juice's amount becomes 24. The instructions typed next go in front of the text,
        // because the cursor sits at the start after the focus arrives.
        ChooseEntry(w.cboAmount, 24);
        w.txtInstructions->setFocus();
        QTest::keyClicks(w.txtInstructions, "Chill. ");
        // The close stores both pending edits, so their records change without a focus move.
        QVERIFY(w.close());
        QCOMPARE(e.Find("Gimlet")->Instructions,
                 QStringLiteral("Chill. Shake with ice.\r\nStrain."));
        QCOMPARE(LineAt(*e.Find("Gimlet"), 2)->Amount, 24.0);
        // The status hint is cleared when the window goes.
        QCOMPARE(e.fakes.hint, QString());

        // Opening again shows what was kept in memory.
        frmRecipes& again = e.Open();
        ClickRow(again.lvRecipes, "Gimlet");
        QCOMPARE(again.txtInstructions->toPlainText(),
                 QStringLiteral("Chill. Shake with ice.\nStrain."));
    }

    // Undo and redo of every edit the window makes: the window shows exactly what it showed
    // before the edit (the row back in its place, the record selected, the panel filled from
    // it) and, after redo, what it showed after it.
    void undoAndRedoShowWhatCameBack_data() {
        using Action = WindowAction;
        QTest::addColumn<QString>("line");  // the line selected before the edit, if any
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("sameSelection");  // false: undo of an addition selects anew
        // One Down from the current entry: Gimlet's glass moves from Cocktail Glass to Old
        // Fashioned, and the level from entry 2 to 3.
        const auto down = [](QComboBox* combo) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
        };
        QTest::newRow("add recipe") << "" << Action([](Editor& e, frmRecipes& w) {
            e.fakes.messages.answers = {true};
            QTest::keyClick(w.lvRecipes, Qt::Key_Insert);
        }) << false;
        QTest::newRow("remove recipe") << "" << Action([](Editor& e, frmRecipes& w) {
            e.fakes.messages.answers = {true};
            QTest::keyClick(w.lvRecipes, Qt::Key_Delete);
        }) << true;
        QTest::newRow("rename recipe") << "" << Action([](Editor&, frmRecipes& w) {
            QTest::keyClick(w.lvRecipes, Qt::Key_F2);
            QTRY_VERIFY(w.lvRecipes->IsEditing());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "Gin Gimlet");
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!w.lvRecipes->IsEditing());
            // The list commits an in-place edit and reports it on later event-loop turns, so a few
            // turns are run before the check.
            for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        }) << true;
        QTest::newRow("glass") << "" << Action([down](Editor&, frmRecipes& w) { down(w.cboGlass); })
                               << true;
        QTest::newRow("level") << "" << Action([down](Editor&, frmRecipes& w) { down(w.cboLevel); })
                               << true;
        QTest::newRow("instructions") << "" << Action([](Editor&, frmRecipes& w) {
            w.txtInstructions->setFocus();
            QTest::keyClicks(w.txtInstructions, "Stir. ");
            // Moving the focus to the recipe list commits the typed text as one step.
            w.lvRecipes->setFocus();
        }) << true;
        QTest::newRow("add line") << "" << Action([](Editor& e, frmRecipes& w) {
            // The picker answers Vodka, so one line is added to Gimlet.
            e.picker.answers = {QStringLiteral("Vodka")};
            w.lvRecipeIng->setFocus();
            QTest::keyClick(w.lvRecipeIng, Qt::Key_Insert);
        }) << false;
        // Lime Juice is selected first, so the removal and the amount and priority edits work on a
        // known line.
        QTest::newRow("remove line") << "Lime Juice" << Action([](Editor& e, frmRecipes& w) {
            e.fakes.messages.answers = {true};
            w.lvRecipeIng->setFocus();
            QTest::keyClick(w.lvRecipeIng, Qt::Key_Delete);
            QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("REMOVE INGREDIENT"));
        }) << true;
        QTest::newRow("amount") << "Lime Juice" << Action([down](Editor&, frmRecipes& w) {
            down(w.cboAmount);
            // Leaving the amount list stores it, the same way a user's Tab or click would.
            w.lvRecipes->setFocus();
        }) << true;
        QTest::newRow("priority") << "Lime Juice"
                                  << Action([down](Editor&, frmRecipes& w) { down(w.cboPriority); })
                                  << true;
    }
    void undoAndRedoShowWhatCameBack() {
        QFETCH(QString, line);
        QFETCH(WindowAction, action);
        QFETCH(bool, sameSelection);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        // Selecting a line before the snapshot makes start hold the line the edit works on.
        if (!line.isEmpty()) ClickRow(w.lvRecipeIng, line);
        // Key actions such as Insert and F2 go to whichever widget has focus, so the recipe list
        // is focused for them.
        w.lvRecipes->setFocus();
        QUndoStack& stack = *e.fakes.context.undoStack;
        const Shown start = Shown::Of(w);
        action(e, w);
        // A QVERIFY inside the action only leaves the lambda, so a failure there has to end this
        // test here.
        if (QTest::currentTestFailed()) return;
        // Each action is exactly one undoable step.
        QCOMPARE(stack.count(), 1);
        const Shown done = Shown::Of(w);
        // The edit must change something visible, or the comparisons after undo would prove
        // nothing.
        QVERIFY(!(done == start));

        // Another recipe selected meanwhile: the step's record is selected again.
        ClickRow(w.lvRecipes, "Vodka Soda");
        // The undo runs while Vodka Soda is selected; the window must bring back Gimlet and its
        // panel.
        stack.undo();
        Shown undone = Shown::Of(w);
        if (!sameSelection) {
            QCOMPARE(undone.recipes, start.recipes);
            QCOMPARE(undone.totals, start.totals);
            ClickRow(w.lvRecipes, "Gimlet");
            if (!line.isEmpty()) ClickRow(w.lvRecipeIng, line);
            undone = Shown::Of(w);
        }
        // Compares the whole window with the state before the edit, down to the selected line and
        // each combo text.
        QCOMPARE(undone, start);

        // The redo also starts from another recipe, so it too must select its own record again.
        ClickRow(w.lvRecipes, "Vodka Soda");
        stack.redo();
        Shown redone = Shown::Of(w);
        // A redo shows the changed line, or else the recipe's first line (with its values).
        if (redone.line != done.line) {
            QCOMPARE(redone.line, w.lvRecipeIng->TextAt(0));
            // When another line is selected, those three fields are taken from the done state, so
            // the full comparison only judges the rest.
            redone.line = done.line;
            redone.amount = done.amount;
            redone.priority = done.priority;
        }
        // The field checks come before the full comparison so that a failure names the field that
        // differs.
        QCOMPARE(redone.recipes, done.recipes);
        QCOMPARE(redone.selected, done.selected);
        QCOMPARE(redone.lines, done.lines);
        QCOMPARE(redone, done);
    }

    // Ctrl+O: the three files are written, and the history starts again from them.
    void theSwitchSavesEverythingAndStartsAFreshHistory() {
        Editor e;
        // An empty recipe file as the switch target, so nothing after the switch depends on its
        // contents.
        const QString other = e.WriteRecipeFile(QStringLiteral("Other.Dat"), {});
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        ChooseEntry(w.cboLevel, 5);
        // The glass is changed in memory only, outside the undo stack. The switch must still write
        // the glasses file.
        e.db.colGlasses.Item(QStringLiteral("Highball"))->DisplayText = QStringLiteral("Tall.");
        QUndoStack& stack = *e.fakes.context.undoStack;
        QVERIFY(!stack.isClean());
        e.fakes.fileOpen.answers = {other};
        // The menu action runs the same switch as Ctrl+O, with the queued file answer.
        w.mnuOpenDatabase->trigger();
        QCOMPARE(e.db.strRecipeDatabase, other);
        // The history restarts: no steps, clean and nothing to undo, so an undo cannot act on
        // recipes of the old file.
        QCOMPARE(stack.count(), 0);
        QVERIFY(stack.isClean());
        QVERIFY(!stack.canUndo());
        Database reader;
        reader.strDataPath = e.db.strDataPath;
        // A separate reader on the data folder proves the glasses file was written, not only
        // changed in memory.
        reader.LoadGlasses();
        QCOMPARE(reader.colGlasses.Item(QStringLiteral("Highball"))->DisplayText,
                 QStringLiteral("Tall."));
        // The ingredients file is written by the switch as well.
        QVERIFY(QFileInfo::exists(e.db.IngredientsFile()));
    }

    void pendingEditsAreSavedBeforeTheSwitch() {
        Editor e;
        const QString other = e.WriteRecipeFile(QStringLiteral("Other.Dat"), {});
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Vodka Soda");
        w.txtInstructions->setFocus();
        w.txtInstructions->moveCursor(QTextCursor::End);
        // The typed text is still pending when the menu is used: the focus never leaves the text
        // box.
        QTest::keyClicks(w.txtInstructions, " Stir.");
        e.fakes.fileOpen.answers = {other};
        w.mnuOpenDatabase->trigger();

        Database reader;
        // The file the editor had in use, read afresh, holds the pending text.
        reader.strRecipeDatabase = e.dir.filePath(QStringLiteral("Recipes.Dat"));
        reader.LoadRecipes();
        QCOMPARE(reader.colRecipes.Item(QStringLiteral("Vodka Soda"))->Instructions,
                 QStringLiteral("Build over ice. Stir."));
    }

    void addingARecipe_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("count");
        QTest::newRow("no") << QList<bool>{false} << 3;
        QTest::newRow("yes") << QList<bool>{true} << 4;
        // The placeholder exists once: the second Yes selects it again.
        QTest::newRow("yes twice") << QList<bool>{true, true} << 4;
    }
    void addingARecipe() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, count);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        e.fakes.messages.answers = answers;
        // The focus is reset before each press, since Insert acts on the list with focus.
        for (int i = 0; i < answers.size(); ++i) {
            w.lvRecipes->setFocus();
            QTest::keyClick(w.lvRecipes, Qt::Key_Insert);
        }
        // One question per press, each with the same style, title and text.
        QCOMPARE(e.fakes.messages.calls.size(), answers.size());
        for (const auto& call : e.fakes.messages.calls) {
            QCOMPARE(call.style, Style::Question);
            QCOMPARE(call.title, QStringLiteral("ADD RECIPE"));
            QCOMPARE(call.text, QStringLiteral("Add a new recipe to the database ?"));
        }
        QCOMPARE(e.db.colRecipes.Count(), count);
        QCOMPARE(w.lvRecipes->Count(), count);
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (%1 Entries)").arg(count));
        // The focus returns to the recipe list after the question.
        QCOMPARE(w.focusWidget(), w.lvRecipes);
        // A second Yes changes nothing: no second step in the history.
        QCOMPARE(e.fakes.context.undoStack->count(), answers.contains(true) ? 1 : 0);
        const QString placeholder = QStringLiteral("New Recipe (change this)");
        if (answers.contains(true)) {
            QCOMPARE(w.CurrentRecipe()->Name, placeholder);
            QCOMPARE(w.lvRecipes->SelectedKey(), placeholder);
            // A new recipe has no lines, so its total is 0.
            QCOMPARE(w.lvRecipes->SubItemAt(w.lvRecipes->SelectedIndex(), 1), QStringLiteral("0"));
            QCOMPARE(w.lvRecipeIng->Count(), 0);
            QVERIFY(w.cboGlass->isEnabled());
            QVERIFY(!w.cboAmount->isEnabled());
            // A new recipe matches no glass, and its stored level 0 shows as Level 1.
            QCOMPARE(w.cboGlass->currentIndex(), -1);
            QCOMPARE(w.cboLevel->currentText(), QStringLiteral("Level 1"));
        } else {
            // After No, the recipe shown before stays current.
            QCOMPARE(w.CurrentRecipe()->Name, QStringLiteral("Gimlet"));
        }
    }

    void removingARecipe_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void removingARecipe() {
        QFETCH(bool, answer);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        // Delete asks first; the queued answer decides whether Gimlet goes.
        e.fakes.messages.answers = {answer};
        QTest::keyClick(w.lvRecipes, Qt::Key_Delete);
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        QCOMPARE(e.fakes.messages.Last().style, Style::Question);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("REMOVE RECIPE"));
        // The question names the recipe being removed.
        QCOMPARE(e.fakes.messages.Last().text, QStringLiteral("Remove recipe 'Gimlet' ?"));
        QCOMPARE(w.focusWidget(), w.lvRecipes);
        QCOMPARE(e.db.colRecipes.Contains(QStringLiteral("Gimlet")), !answer);
        QCOMPARE(w.lvRecipes->IndexOfKey(QStringLiteral("Gimlet")) >= 0, !answer);
        // After Yes two recipes remain.
        QCOMPARE(w.windowTitle(), answer ? QStringLiteral("Recipes - (2 Entries)")
                                         : QStringLiteral("Recipes - (3 Entries)"));
        // The panel follows whatever the list reports as selected.
        QCOMPARE(w.CurrentRecipe() != nullptr, w.lvRecipes->SelectedIndex() >= 0);
        QCOMPARE(w.cboGlass->isEnabled(), w.CurrentRecipe() != nullptr);
    }

    // Undo of removals made before the window was closed: the window opened again lists the
    // recipes sorted by name, and each comes back in its place by that order.
    void undoOfARemovalAfterReopeningPutsTheRowInItsPlace_data() {
        QTest::addColumn<bool>("descending");  // the name column clicked once after opening
        QTest::newRow("A to Z") << false;
        QTest::newRow("Z to A") << true;
    }
    void undoOfARemovalAfterReopeningPutsTheRowInItsPlace() {
        QFETCH(bool, descending);
        Editor e;
        // A fourth recipe, so that two removals still leave two rows to sort against.
        AddRecipe(e.db, MakeRecipe(QStringLiteral("Mojito"), QStringLiteral("Highball"), 1,
                                   QString(), {}));
        frmRecipes& w = e.Open();
        // Two Yes answers, one for each removal.
        e.fakes.messages.answers = {true, true};
        for (const char* name : {"Mojito", "Alpha Oddity"}) {
            ClickRow(w.lvRecipes, name);
            QTest::keyClick(w.lvRecipes, Qt::Key_Delete);
        }
        // The window closes, but the history lives in the fakes' context and survives into the
        // next window.
        QVERIFY(w.close());

        frmRecipes& again = e.Open();
        // One click on the name header turns the load's ascending sort round.
        if (descending) ClickHeader(again.lvRecipes, 0);
        QStringList names{"Gimlet", "Vodka Soda"};
        const QStringList reversed{"Vodka Soda", "Gimlet"};
        QCOMPARE(Texts(again.lvRecipes), descending ? reversed : names);
        QUndoStack& stack = *e.fakes.context.undoStack;
        // Undo runs in reverse order of removal: Alpha Oddity, removed last, comes back first.
        // Ascending, the rows are then Alpha Oddity, Gimlet, Vodka Soda; descending, Vodka Soda,
        // Gimlet, Alpha Oddity.
        for (const char* name : {"Alpha Oddity", "Mojito"}) {
            stack.undo();
            names << name;
            names.sort();
            QStringList expected = names;
            if (descending) std::reverse(expected.begin(), expected.end());
            QCOMPARE(Texts(again.lvRecipes), expected);
            // Each restored recipe is selected in the reopened window.
            QCOMPARE(again.lvRecipes->SelectedKey(), QString::fromLatin1(name));
        }
    }

    void removingTheLastRecipeEmptiesThePanel() {
        Editor e(false);
        AddRecipe(e.db, MakeRecipe(QStringLiteral("Solo"), QStringLiteral("Highball"), 3,
                                   QStringLiteral("Alone."), {{QStringLiteral("Gin"), 16, 0}}));
        frmRecipes& w = e.Open();
        // The single recipe is shown at once, as the first row.
        QCOMPARE(w.txtInstructions->toPlainText(), QStringLiteral("Alone."));
        w.lvRecipes->setFocus();
        // Delete removes the only recipe here.
        QTest::keyClick(w.lvRecipes, Qt::Key_Delete);
        QCOMPARE(e.db.colRecipes.Count(), 0);
        QCOMPARE(w.lvRecipes->Count(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (0 Entries)"));
        // With no recipe left the panel is cleared as well as disabled.
        QVERIFY(!w.txtInstructions->isEnabled());
        QCOMPARE(w.txtInstructions->toPlainText(), QString());
        QCOMPARE(w.lvRecipeIng->Count(), 0);
        QCOMPARE(w.cboLevel->currentIndex(), -1);

        // Nothing left to remove or to rename.
        QTest::keyClick(w.lvRecipes, Qt::Key_Delete);
        QCOMPARE(e.fakes.messages.Last().style, Style::Information);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
        QCOMPARE(e.fakes.messages.Last().text, QStringLiteral("No current recipe."));
        QCOMPARE(w.focusWidget(), w.lvRecipes);
        QTest::keyClick(w.lvRecipes, Qt::Key_F2);
        // F2 opens no editor when there is no row to rename.
        QVERIFY(!w.lvRecipes->IsEditing());
    }

    void renamingARecipe_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // empty: the old name stays
        QTest::addColumn<QString>("message");  // empty: none
        const QString taken = QStringLiteral("Recipe '%1' already in the database.");
        // Fifty characters, the length the test expects to be kept.
        const QString fifty = QString(50, QLatin1Char('x'));
        QTest::newRow("new name") << "Gin Gimlet"
                                  << "Gin Gimlet"
                                  << "";
        QTest::newRow("blanks around") << "  Gin Gimlet  "
                                       << "Gin Gimlet"
                                       << "";
        // 52 typed characters are stored as the first 50; "yz" is dropped.
        QTest::newRow("longer than the file keeps") << fifty + "yz" << fifty << "";
        // Typing the current name counts as taken, and nothing is renamed.
        QTest::newRow("unchanged") << "Gimlet"
                                   << "" << taken.arg("Gimlet");
        // A name that differs from another only in case is refused.
        QTest::newRow("other case of another") << "VODKA soda"
                                               << "" << taken.arg("VODKA soda");
        // Blanks are trimmed before the check, so " Vodka Soda " is refused as taken.
        QTest::newRow("another after trimming") << " Vodka Soda "
                                                << "" << taken.arg("Vodka Soda");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("blank") << "    "
                               << ""
                               << "";
    }
    void renamingARecipe() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const auto gimlet = e.Find("Gimlet");
        // Gimlet's row before the rename, compared with the renamed row's place below.
        const int place = w.lvRecipes->IndexOfKey(QStringLiteral("Gimlet"));
        QTest::keyClick(w.lvRecipes, Qt::Key_F2);
        QTRY_VERIFY(w.lvRecipes->IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        // Delete clears the selected text, which gives an empty name.
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The list commits the edit and then reports it, each one event-loop turn later.
        QTRY_VERIFY(!w.lvRecipes->IsEditing());
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();

        if (message.isEmpty()) {
            QVERIFY(e.fakes.messages.calls.isEmpty());
        } else {
            QCOMPARE(e.fakes.messages.calls.size(), 1);
            QCOMPARE(e.fakes.messages.Last().style, Style::Information);
            QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
            QCOMPARE(e.fakes.messages.Last().text, message);
            QCOMPARE(w.focusWidget(), w.lvRecipes);
        }
        // An empty stored value means the old name stays.
        const QString name = stored.isEmpty() ? QStringLiteral("Gimlet") : stored;
        QCOMPARE(gimlet->Name, name);
        // The same record is now keyed by the new name.
        QCOMPARE(e.db.colRecipes.Item(name), gimlet);
        QCOMPARE(e.db.colRecipes.Count(), 3);
        QCOMPARE(w.lvRecipes->Count(), 3);
        const int row = w.lvRecipes->IndexOfKey(name);
        QCOMPARE(row, place);  // a renamed row keeps its place
        QCOMPARE(w.lvRecipes->TextAt(row), name);
        // The total of 3 stays with the renamed row.
        QCOMPARE(w.lvRecipes->SubItemAt(row, 1), QStringLiteral("3"));
        QCOMPARE(w.CurrentRecipe(), gimlet);
        if (!stored.isEmpty()) QVERIFY(!e.db.colRecipes.Contains(QStringLiteral("Gimlet")));
    }

    // Clicking another recipe ends the edit: the new name still goes to the edited one, and
    // the clicked one is selected and shown.
    void renamingEndsWhenAnotherRecipeIsClicked() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const auto gimlet = e.Find("Gimlet");
        const auto soda = e.Find("Vodka Soda");
        QTest::keyClick(w.lvRecipes, Qt::Key_F2);
        QTRY_VERIFY(w.lvRecipes->IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Lime Gimlet");
        // A click on another row while the editor is open.
        ClickRow(w.lvRecipes, "Vodka Soda");
        QTRY_VERIFY(!w.lvRecipes->IsEditing());
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        // The typed name went to Gimlet's record, not to the clicked one.
        QCOMPARE(gimlet->Name, QStringLiteral("Lime Gimlet"));
        QCOMPARE(soda->Name, QStringLiteral("Vodka Soda"));
        QCOMPARE(e.db.colRecipes.Item(QStringLiteral("Vodka Soda")), soda);
        QCOMPARE(w.lvRecipes->TextAt(w.lvRecipes->IndexOfKey(QStringLiteral("Vodka Soda"))),
                 QStringLiteral("Vodka Soda"));
        QCOMPARE(w.lvRecipes->TextAt(w.lvRecipes->IndexOfKey(QStringLiteral("Lime Gimlet"))),
                 QStringLiteral("Lime Gimlet"));
        // The clicked recipe becomes current and fills the panel.
        QCOMPARE(w.CurrentRecipe(), soda);
        QCOMPARE(w.txtInstructions->toPlainText(), QStringLiteral("Build over ice."));
    }

    void columnHeadersSortTheRecipes() {
        Editor e;
        frmRecipes& w = e.Open();
        // The load sorted by name ascending, so the first click turns it round.
        ClickHeader(w.lvRecipes, 0);
        QCOMPARE(Texts(w.lvRecipes), (QStringList{"Vodka Soda", "Gimlet", "Alpha Oddity"}));
        ClickHeader(w.lvRecipes, 0);
        QCOMPARE(Texts(w.lvRecipes), (QStringList{"Alpha Oddity", "Gimlet", "Vodka Soda"}));
        ClickHeader(w.lvRecipes, 1);
        // A click on the total column sorts by that column ascending: 0, 1 1/2, 3.
        QCOMPARE(SubItems(w.lvRecipes), (QStringList{"0", "1 1/2", "3"}));
        // The sorted column carries the ASC tag; the name column's tag is cleared.
        QCOMPARE(w.lvRecipes->HeaderTag(1), QStringLiteral("ASC"));
        QCOMPARE(w.lvRecipes->HeaderTag(0), QString());

        ClickRow(w.lvRecipes, "Gimlet");
        // The line list was in priority order, so its first name-header click sorts names
        // ascending.
        ClickHeader(w.lvRecipeIng, 0);
        QCOMPARE(Texts(w.lvRecipeIng), (QStringList{"Lime Juice", "Lime Wedge", "London Dry Gin"}));
    }

    void addingAnIngredientLine() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const auto gimlet = e.Find("Gimlet");
        e.picker.answers = {QStringLiteral("Lime Juice")};
        w.lvRecipeIng->setFocus();
        // Insert on the line list asks the picker once; its answer is Lime Juice.
        QTest::keyClick(w.lvRecipeIng, Qt::Key_Insert);
        // parents records each picker request; one click made one request.
        QCOMPARE(e.picker.parents.size(), 1);
        QVERIFY(e.fakes.messages.calls.isEmpty());
        // A second line of the same ingredient, at the end of the recipe's lines.
        QCOMPARE(gimlet->RecipeIngredients.Count(), 4);
        const auto line = LineAt(*gimlet, 4);
        QCOMPARE(line->Name, QStringLiteral("Lime Juice"));
        // A new line starts with priority 0 and amount 0, shown as Priority 1 and (NONE).
        QCOMPARE(line->Priority, quint8(0));
        QCOMPARE(line->Amount, 0.0);
        // Each new line gets a fresh 17-character key from NewUniqueKey.
        QCOMPARE(line->ThisKey.size(), 17);
        QVERIFY(line->ThisKey != LineAt(*gimlet, 2)->ThisKey);
        QCOMPARE(w.lvRecipeIng->Count(), 4);
        QCOMPARE(w.CurrentIngredient(), line);
        QCOMPARE(w.lvRecipeIng->SubItemAt(w.lvRecipeIng->SelectedIndex(), 1),
                 QStringLiteral("Priority 1"));
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("(NONE)"));
        QCOMPARE(w.cboPriority->currentText(), QStringLiteral("Priority 1"));
        // The focus returns to the line list after the add.
        QCOMPARE(w.focusWidget(), w.lvRecipeIng);

        // The amount of the new line is chosen like any other.
        ChooseEntry(w.cboAmount, 24);
        // Tab leaves the amount; 24 sixteenths is 1 1/2 oz.
        QTest::keyClick(w.cboAmount, Qt::Key_Tab);
        QCOMPARE(line->Amount, 24.0);
    }

    void addingALineCanBeCancelled() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        // Called directly with no queued picker answer, the picker returns no choice.
        w.AddIngredient();  // the picker closes without a choice
        QCOMPARE(e.picker.parents.size(), 1);
        // The recipe keeps its three lines and nothing is reported.
        QCOMPARE(e.Find("Gimlet")->RecipeIngredients.Count(), 3);
        QCOMPARE(w.lvRecipeIng->Count(), 3);
        QVERIFY(e.fakes.messages.calls.isEmpty());
    }

    void removingAnIngredientLine_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void removingAnIngredientLine() {
        QFETCH(bool, answer);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        ClickRow(w.lvRecipeIng, "Lime Juice");
        const auto juice = w.CurrentIngredient();
        e.fakes.messages.answers = {answer};
        // Delete on the line list asks about the selected line, Lime Juice.
        QTest::keyClick(w.lvRecipeIng, Qt::Key_Delete);
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        QCOMPARE(e.fakes.messages.Last().style, Style::Question);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("REMOVE INGREDIENT"));
        QCOMPARE(e.fakes.messages.Last().text, QStringLiteral("Remove ingredient 'Lime Juice' ?"));
        QCOMPARE(w.focusWidget(), w.lvRecipeIng);
        const auto gimlet = e.Find("Gimlet");
        // The line is looked up by key, so the check holds even with several lines of one name.
        QCOMPARE(gimlet->RecipeIngredients.Contains(juice->ThisKey), !answer);
        QCOMPARE(gimlet->RecipeIngredients.Count(), answer ? 2 : 3);
        QCOMPARE(w.lvRecipeIng->Count(), answer ? 2 : 3);
        QCOMPARE(w.CurrentIngredient() != nullptr, w.lvRecipeIng->SelectedIndex() >= 0);
        QCOMPARE(w.cboAmount->isEnabled(), w.CurrentIngredient() != nullptr);
    }

    void lineCommandsNeedARecipeAndALine_data() {
        QTest::addColumn<bool>("withRecipe");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("message");
        QTest::newRow("add, no recipe") << false << true << "No current recipe.";
        QTest::newRow("remove, no recipe") << false << false << "No current recipe.";
        QTest::newRow("remove, no line") << true << false << "No current ingredient.";
    }
    void lineCommandsNeedARecipeAndALine() {
        QFETCH(bool, withRecipe);
        QFETCH(bool, add);
        QFETCH(QString, message);
        Editor e(false);
        // A recipe with no lines, so a removal finds no current line.
        if (withRecipe) AddRecipe(e.db, MakeRecipe(QStringLiteral("Bare"), {}, 0, {}, {}));
        frmRecipes& w = e.Open();
        e.picker.answers = {QStringLiteral("Gin")};
        // The slots are called directly, so the checks below do not depend on focus or keys.
        if (add)
            w.AddIngredient();
        else
            w.RemoveIngredient();
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        QCOMPARE(e.fakes.messages.Last().style, Style::Information);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
        QCOMPARE(e.fakes.messages.Last().text, message);
        // When a check fails the picker is never asked.
        QVERIFY(e.picker.parents.isEmpty());
        if (withRecipe) QCOMPARE(e.Find("Bare")->RecipeIngredients.Count(), 0);
    }

    // Choosing a glass that was removed after the list was filled leaves the recipe alone.
    void choosingARemovedGlassChangesNothing() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        // The glass leaves the collection after the combo was filled, so the combo still offers
        // it.
        e.db.colGlasses.Remove(QStringLiteral("Old Fashioned"));
        ChooseEntry(w.cboGlass, 2);
        QCOMPARE(e.Find("Gimlet")->Glass, QStringLiteral("Cocktail Glass"));
        // The chosen entry is dropped: the combo shows no selection.
        QCOMPARE(w.cboGlass->currentIndex(), -1);
        QCOMPARE(w.cboGlass->currentText(), QString());
    }

    void hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("lvRecipes")
            << "lvRecipes"
            << "Press F2 to edit the name of the recipe, INS to add a new recipe, and DEL to "
               "delete the current recipe ...";
        QTest::newRow("cboGlass") << "cboGlass"
                                  << "Select the glass used by the current recipe here ...";
        QTest::newRow("cboLevel") << "cboLevel"
                                  << "Select the skill level for the current ingredient here ...";
        QTest::newRow("lvRecipeIng")
            << "lvRecipeIng"
            << "Press INS to add a new ingredient to the recipe, and DEL to delete the current "
               "ingredient from the recipe ...";
        QTest::newRow("cboPriority") << "cboPriority"
                                     << "Edit the priority of the current ingredient here ...";
        QTest::newRow("txtInstructions") << "txtInstructions"
                                         << "Edit the instructions for the current recipe here ...";
    }
    void hints() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        auto* widget = w.findChild<QWidget*>(control);
        QVERIFY(widget);
        w.cboAmount->setFocus();  // the amount list shows no hint
        // A sentinel that the hint must overwrite, so the check proves a hint was written.
        e.fakes.hint = QStringLiteral("untouched");
        widget->setFocus();
        QCOMPARE(e.fakes.hint, hint);
        w.cboAmount->setFocus();
        // Moving to the amount list clears the hint again.
        QCOMPARE(e.fakes.hint, QString());
    }

    void tabVisitsTheControlsInOrder_data() {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("with lines")
            << "Gimlet" << QStringList{"cboGlass",        "cboLevel",  "lvRecipeIng", "cboPriority",
                                       "txtInstructions", "cboAmount", "lvRecipes"};
        // Line controls are disabled and skipped.
        QTest::newRow("without lines")
            << "New Recipe (change this)"
            << QStringList{"cboGlass", "cboLevel", "lvRecipeIng", "txtInstructions", "lvRecipes"};
    }
    void tabVisitsTheControlsInOrder() {
        QFETCH(QString, recipe);
        QFETCH(QStringList, order);
        Editor e;
        // A recipe with the placeholder's name and no lines. Its line controls are disabled, which
        // is why the second row skips them.
        AddRecipe(e.db, MakeRecipe(QStringLiteral("New Recipe (change this)"), {}, 0, {}, {}));
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, recipe);
        w.lvRecipes->setFocus();
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            // Tab goes to whatever has focus, so the chain is followed as a user would follow it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                    : QString());
        }
        QCOMPARE(visited, order);
    }

    void labelsAndPlaces() {
        Editor e;
        frmRecipes& w = e.Open();
        QCOMPARE(w.lblGlass->text(), QStringLiteral("&Glass :"));
        QCOMPARE(w.lblLevel->text(), QStringLiteral("&Level :"));
        QCOMPARE(w.lblAmount->text(), QStringLiteral("&Amount :"));
        QCOMPARE(w.lblPriority->text(), QStringLiteral("&Priority :"));
        // Each label's & mnemonic moves the focus to its buddy; here the glass label's buddy is
        // the glass list.
        QCOMPARE(w.lblGlass->buddy(), w.cboGlass);
        // The controls tile the designed client area from top to bottom without overlapping.
        QVERIFY(w.lvRecipes->geometry().bottom() < w.cboGlass->geometry().top());
        QVERIFY(w.cboGlass->geometry().bottom() < w.lvRecipeIng->geometry().top());
        QVERIFY(w.lvRecipeIng->geometry().bottom() < w.cboAmount->geometry().top());
        QVERIFY(w.cboAmount->geometry().bottom() < w.txtInstructions->geometry().top());
        QVERIFY(w.txtInstructions->geometry().bottom() < w.height());
        QCOMPARE(w.txtInstructions->geometry().right(), w.lvRecipes->geometry().right());
    }

    // The whole way: the frame opens the editor, the user adds a line with the real picker,
    // chooses its amount, types instructions and quits; the recipe file holds it all.
    void aTypicalEditEndsUpInTheRecipeFile() {
        QTemporaryDir app;
        QString error;
        // Writes a sample database into the Data folder of a fresh application folder, reporting
        // any error text.
        QVERIFY2(SampleDatabase::Write(app.path() + QStringLiteral("/Data"), &error),
                 qPrintable(error));
        Database db;
        FakeServices fakes(&db);
        // The frame starts the application from that folder, with the fakes as its services.
        frmMain frame(fakes.context, app.path());
        frame.Start();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QVERIFY(fakes.messages.calls.isEmpty());
        // Takes the last ingredient that has a parent, so it sits below a root in the picker's
        // tree.
        QString ingredient;
        for (const auto& i : db.colIngredients)
            if (!i->ParentItem().isEmpty()) ingredient = i->Name();
        QVERIFY(!ingredient.isEmpty());

        // The frame's button opens the editor as a child window.
        QTest::mouseClick(frame.cmdRecipes, Qt::LeftButton);
        auto* w = qobject_cast<frmRecipes*>(frame.Child(QStringLiteral("frmRecipes")));
        QVERIFY(w);
        // The editor's Actions menu is added to the frame's menu bar.
        QVERIFY(frame.menuBar()->actions().contains(w->mnuActions->menuAction()));
        // The second row's recipe is edited, and its line count is noted first.
        const QString name = w->lvRecipes->TextAt(1);
        ClickRow(w->lvRecipes, 1);
        const int lines = w->CurrentRecipe()->RecipeIngredients.Count();

        // Ctrl+O reaches the editor's menu inside the frame; cancelling it changes nothing.
        QTest::keyClick(w->lvRecipes, Qt::Key_O, Qt::ControlModifier);
        // No answer is queued for the file dialog, so the request is cancelled.
        QCOMPARE(fakes.fileOpen.requests.size(), 1);

        // Queued before Insert, whose picker blocks until it is closed.
        WhenPickerOpens([ingredient](frmAddIngredient* picker) {
            QTreeWidgetItem* node = picker->TV->Node(ingredient);
            // Ancestors are expanded so the node can become current.
            for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
            picker->TV->setCurrentItem(node);
            // Return in the tree chooses the current node and closes the picker.
            QTest::keyClick(picker->TV, Qt::Key_Return);
        });
        w->lvRecipeIng->setFocus();
        QTest::keyClick(w->lvRecipeIng, Qt::Key_Insert);
        // The chosen ingredient becomes the new, current line.
        QCOMPARE(w->CurrentIngredient()->Name, ingredient);
        ChooseEntry(w->cboAmount, 24);
        w->txtInstructions->setFocus();
        w->txtInstructions->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->txtInstructions, " Enjoy.");
        QVERIFY(frame.close());  // the instructions are still pending here

        Database reader;
        // The file the sample wrote, read by a separate reader after the frame closed.
        reader.strRecipeDatabase = app.path() + QStringLiteral("/Data/Recipes.Dat");
        QVERIFY(!reader.LoadRecipes().HasProblems());
        const auto saved = reader.colRecipes.Item(name);
        QVERIFY(saved);
        QCOMPARE(saved->RecipeIngredients.Count(), lines + 1);
        QVERIFY(saved->Instructions.endsWith(QStringLiteral(" Enjoy.")));
        int found = 0;
        for (const auto& line : saved->RecipeIngredients)
            if (line->Name == ingredient && line->Amount == 24 && line->Priority == 0) ++found;
        QCOMPARE(found, 1);
    }

    // ---- switching the recipe database ----

    void cancellingTheFileDialogChangesNothing() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const QString before = e.db.strRecipeDatabase;
        const auto gimlet = e.Find("Gimlet");
        // Ctrl+O with no queued answer, so the dialog is cancelled.
        QTest::keyClick(w.lvRecipes, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(e.fakes.fileOpen.requests.size(), 1);
        const FileOpenRequest request = e.fakes.fileOpen.requests[0];
        QCOMPARE(request.title, QStringLiteral("Select the recipe database to edit ..."));
        QCOMPARE(request.filter, QStringLiteral("All Files (*.*)"));
        // The dialog starts at the recipe file in use.
        QCOMPARE(request.initialFile, before);
        QVERIFY(request.mustExist);
        QVERIFY(request.mustBeWritable);

        QCOMPARE(e.db.strRecipeDatabase, before);
        // Cancelling saves nothing, so the default recipe file was never written.
        QVERIFY(!QFile::exists(before));  // nothing was saved
        QCOMPARE(e.Find("Gimlet"), gimlet);
        QCOMPARE(w.CurrentRecipe(), gimlet);
        QCOMPARE(w.lvRecipes->Count(), 3);
        QCOMPARE(w.focusWidget(), w.lvRecipes);
        QVERIFY(e.fakes.messages.calls.isEmpty());
    }

    // Opening the file in use writes it and reads it back in the file's own form.
    void reopeningTheDatabaseInUse() {
        Editor e;
        // Blanks around the name and the glass. The lines are listed with priorities 3, 1 and 2.
        AddRecipe(e.db, MakeRecipe(QStringLiteral("  Blank Edges "), QStringLiteral(" Highball "),
                                   1, QStringLiteral("x"),
                                   {{QStringLiteral("Gin"), 8, 3},
                                    {QStringLiteral("Vodka"), 8, 1},
                                    {QStringLiteral("Lime Juice"), 8, 2}}));
        frmRecipes& w = e.Open();
        const auto oldGimlet = e.Find("Gimlet");
        e.fakes.fileOpen.answers = {e.db.strRecipeDatabase};
        // The slot is called directly; the chosen file is the one in use.
        w.LoadDatabase();
        QVERIFY(e.fakes.messages.calls.isEmpty());
        QCOMPARE(e.db.strRecipeDatabase, e.dir.filePath(QStringLiteral("Recipes.Dat")));
        QCOMPARE(Texts(w.lvRecipes),
                 (QStringList{"Alpha Oddity", "Blank Edges", "Gimlet", "Vodka Soda"}));
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (4 Entries)"));
        // A new record object, so the window no longer holds the old one.
        QVERIFY(e.Find("Gimlet") != oldGimlet);  // read afresh
        const auto edges = e.Find("Blank Edges");
        QCOMPARE(edges->Glass, QStringLiteral("Highball"));
        QStringList lines;
        for (const auto& line : edges->RecipeIngredients) lines << line->Name;
        // The lines come back in priority order: Vodka (1), Lime Juice (2), Gin (3).
        QCOMPARE(lines, (QStringList{"Vodka", "Lime Juice", "Gin"}));
        // The lists are refilled as at first opening, with the same counts.
        QCOMPARE(w.cboAmount->count(), 256);
        QCOMPARE(w.cboPriority->count(), 10);
        QCOMPARE(w.cboLevel->count(), 20);
        QCOMPARE(w.cboGlass->count(), 3);
        // The first row after the sort is current, and the focus is on the recipe list.
        QCOMPARE(w.CurrentRecipe(), e.Find("Alpha Oddity"));
        QCOMPARE(w.focusWidget(), w.lvRecipes);
    }

    // After the switch, saves go to the new file; the old one keeps what it held then.
    void editsAfterASwitchGoToTheNewFile() {
        Editor e;
        const QString other = e.WriteRecipeFile(
            QStringLiteral("Party.Dat"),
            {MakeRecipe(QStringLiteral("Punch"), QStringLiteral("Highball"), 0, {}, {})});
        frmRecipes& w = e.Open();
        e.fakes.fileOpen.answers = {other};
        w.LoadDatabase();
        QCOMPARE(e.db.strRecipeDatabase, other);
        QCOMPARE(Texts(w.lvRecipes), QStringList{"Punch"});
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (1 Entries)"));
        const QString defaultFile = e.dir.filePath(QStringLiteral("Recipes.Dat"));
        // The default file as the switch wrote it, for comparison after later saves.
        const QByteArray atSwitch = ReadAll(defaultFile);
        QCOMPARE(e.NamesInFile(defaultFile), (QStringList{"Alpha Oddity", "Gimlet", "Vodka Soda"}));

        e.fakes.messages.answers = {true};
        // Called directly after a queued Yes, so a new recipe joins the new file's set.
        w.AddRecipe();
        w.txtInstructions->setFocus();
        QTest::keyClicks(w.txtInstructions, "Mix.");
        QVERIFY(w.close());  // the frame closes its children before it saves
        // The save the frame would make after closing its children.
        QVERIFY(e.db.SaveRecipes().ok);
        QCOMPARE(e.NamesInFile(other), (QStringList{"New Recipe (change this)", "Punch"}));
        // The old file is byte for byte as it was at the switch.
        QCOMPARE(ReadAll(defaultFile), atSwitch);
        Database reader;
        reader.strRecipeDatabase = other;
        reader.LoadRecipes();
        QCOMPARE(reader.colRecipes.Item(QStringLiteral("New Recipe (change this)"))->Instructions,
                 QStringLiteral("Mix."));
    }

    // A name still being typed is not lost when the window closes (the frame saves right
    // after) or when another database is opened (the old one is saved first).
    void aNameBeingTypedIsKept_data() {
        QTest::addColumn<bool>("switchDatabase");
        QTest::newRow("window closed") << false;
        QTest::newRow("database switched") << true;
    }

    void aNameBeingTypedIsKept() {
        QFETCH(bool, switchDatabase);
        Editor e;
        const QString other = e.WriteRecipeFile(QStringLiteral("Other.Dat"), {});
        frmRecipes& w = e.Open();
        const QString recipes = e.db.strRecipeDatabase;
        w.lvRecipes->setFocus();
        QTest::keyClick(w.lvRecipes, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // The in-place editor appears a turn later, so it is looked up until found.
        QTRY_VERIFY((editor = w.lvRecipes->findChild<QLineEdit*>()) != nullptr);
        // Alpha Oddity, the first row, is being renamed.
        editor->selectAll();
        QTest::keyClicks(editor, "Aviation");
        if (switchDatabase) {
            e.fakes.fileOpen.answers = {other};
            w.LoadDatabase();
            // The switch committed the name first: Aviation replaced Alpha Oddity in the old file.
            QCOMPARE(e.NamesInFile(recipes), (QStringList{"Aviation", "Gimlet", "Vodka Soda"}));
        } else {
            w.close();
            // Closing commits the name into the records in memory.
            QVERIFY(e.Find("Aviation") != nullptr);
            QVERIFY(e.Find("Alpha Oddity") == nullptr);
        }
    }

    void switchingToAnEmptyFile() {
        Editor e;
        const QString empty = e.dir.filePath(QStringLiteral("Empty.Dat"));
        {
            // A zero-byte file, which loads as no recipes.
            QFile file(empty);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        frmRecipes& w = e.Open();
        e.fakes.fileOpen.answers = {empty};
        w.LoadDatabase();
        QCOMPARE(e.db.strRecipeDatabase, empty);
        QCOMPARE(e.db.colRecipes.Count(), 0);
        QCOMPARE(w.lvRecipes->Count(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (0 Entries)"));
        // With no recipe the panel is disabled.
        QVERIFY(!w.cboGlass->isEnabled());
        QVERIFY(!w.txtInstructions->isEnabled());
        QCOMPARE(w.cboAmount->count(), 256);
        QCOMPARE(w.cboPriority->count(), 10);
        // The old file was written with its three recipes before the switch.
        QCOMPARE(e.NamesInFile(e.dir.filePath(QStringLiteral("Recipes.Dat"))).size(), 3);
    }

    // When the recipes in use cannot be written, their edits are not given up unasked: the user
    // retries, saves them in another folder, or confirms leaving them. Recipes that were not
    // edited lose nothing, and the switch asks nothing.
    void aFailedSaveBeforeTheSwitchOffersChoices_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QList<int>>("choices");  // 0 Retry, 1 another folder, 2 go on, -1 closed
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("removeCause");  // the folder in the file's place goes meanwhile
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<bool>("savedInPlace");

        // Each row: edited, the choice-box answers in order, yes/no answers, whether the folder is
        // removed, and the three expected outcomes.
        QTest::newRow("closed: stays with this database")
            << true << QList<int>{-1} << QList<bool>{} << false << false << false << false;
        QTest::newRow("retry after the cause is gone")
            << true << QList<int>{0} << QList<bool>{} << true << false << true << true;
        QTest::newRow("saved in another folder, then the switch")
            << true << QList<int>{1} << QList<bool>{} << false << true << true << false;
        QTest::newRow("open without saving, confirmed")
            << true << QList<int>{2} << QList<bool>{true} << false << false << true << false;
        // Refusing the confirmation brings the choice back, and closing it then keeps the
        // database: three messages in all.
        QTest::newRow("open without saving, refused, then closed")
            << true << QList<int>{2, -1} << QList<bool>{false} << false << false << false << false;
        QTest::newRow("nothing edited: switched unasked")
            << false << QList<int>{} << QList<bool>{} << false << false << true << false;
    }

    void aFailedSaveBeforeTheSwitchOffersChoices() {
        QFETCH(bool, edited);
        QFETCH(QList<int>, choices);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, removeCause);
        QFETCH(bool, elsewhere);
        QFETCH(bool, switched);
        QFETCH(bool, savedInPlace);

        Editor e;
        const QString other = e.WriteRecipeFile(QStringLiteral("Other.Dat"), {});
        // A directory where the recipe file should be, so that every save there fails.
        const QString folder = e.dir.filePath(QStringLiteral("NotAFile"));
        QVERIFY(QDir().mkpath(folder));
        e.db.strRecipeDatabase = folder;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const auto gimlet = e.Find("Gimlet");
        // An edit makes the recipes unsaved; without one the switch has nothing to lose and asks
        // nothing.
        if (edited) ChooseEntry(w.cboLevel, 5);
        e.fakes.fileOpen.answers = {other};
        e.fakes.messages.choices = choices;
        e.fakes.messages.answers = answers;
        if (removeCause) {
            // Runs while the first box is up, so a Retry afterwards finds the path free.
            e.fakes.messages.whileShown = [&](const FakeMessageBoxes::Call&) {
                QDir().rmdir(folder);
            };
        }
        const QString otherFolder = e.dir.filePath(QStringLiteral("Elsewhere"));
        QVERIFY(QDir().mkpath(otherFolder));
        // The folder the "another folder" choice receives.
        e.fakes.folderDialog.answers = {otherFolder};
        w.LoadDatabase();

        // Every choice and every yes/no answer is one message.
        QCOMPARE(e.fakes.messages.calls.size(), choices.size() + answers.size());
        if (edited) {
            const auto& first = e.fakes.messages.calls.constFirst();
            QCOMPARE(first.style, Style::Choice);
            QCOMPARE(first.title, QStringLiteral("SAVE ERROR"));
            QCOMPARE(first.buttons,
                     (QStringList{"Retry", "Save to another folder", "Open without saving"}));
            // The error text starts with the path in native form.
            QVERIFY2(first.text.startsWith(QStringLiteral("Error saving recipes.\n") +
                                           QDir::toNativeSeparators(folder) + ": "),
                     qPrintable(first.text));
        }
        // After a successful retry the file sits at the path where the directory was.
        QCOMPARE(e.NamesInFile(folder).size(), savedInPlace ? 3 : 0);
        // A save elsewhere keeps the file name inside the chosen folder.
        QCOMPARE(e.NamesInFile(otherFolder + "/NotAFile").size(), elsewhere ? 3 : 0);
        if (switched) {
            QCOMPARE(e.db.strRecipeDatabase, other);
            QCOMPARE(e.db.colRecipes.Count(), 0);
            QCOMPARE(w.lvRecipes->Count(), 0);
        } else {
            // Without the switch the editor keeps its path, its records and its selection.
            QCOMPARE(e.db.strRecipeDatabase, folder);
            QCOMPARE(e.db.colRecipes.Count(), 3);
            QCOMPARE(e.Find("Gimlet"), gimlet);
            QCOMPARE(w.CurrentRecipe(), gimlet);
            QCOMPARE(w.lvRecipes->Count(), 3);
        }
    }

    // A database in a folder that another copy of the editor holds is not opened, and nothing
    // is saved for it; one in a free folder is claimed there until the editor leaves it.
    void aFolderHeldByAnotherCopyIsNotOpened() {
        Editor e;
        const QString away = e.dir.filePath(QStringLiteral("Away"));
        QVERIFY(QDir().mkpath(away));
        // Writes an empty recipe file in the Away folder.
        Database writer;
        writer.strRecipeDatabase = away + QStringLiteral("/Away.Dat");
        QVERIFY(writer.SaveRecipes().ok);
        frmRecipes& w = e.Open();
        {
            // A second lock object in this process stands for the other copy, so the message names
            // this process's id.
            FolderLocks otherCopy;
            QCOMPARE(otherCopy.Lock(away), DataFolderLock::Result::Locked);
            e.fakes.fileOpen.answers = {writer.strRecipeDatabase};
            w.LoadDatabase();
            QCOMPARE(e.fakes.messages.calls.size(), 1);
            QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("FOLDER IN USE"));
            QVERIFY2(e.fakes.messages.Last().text.contains(
                         QStringLiteral("process %1").arg(QCoreApplication::applicationPid())),
                     qPrintable(e.fakes.messages.Last().text));
            // The switch is refused before anything is saved: path unchanged, default file absent,
            // recipes kept.
            QCOMPARE(e.db.strRecipeDatabase, e.db.DefaultRecipesFile());
            QVERIFY(!QFile::exists(e.db.DefaultRecipesFile()));  // nothing was saved
            QCOMPARE(e.db.colRecipes.Count(), 3);
        }
        // The other copy has gone: now it opens, and the folder is this copy's.
        e.fakes.fileOpen.answers = {writer.strRecipeDatabase};
        w.LoadDatabase();
        QCOMPARE(e.db.strRecipeDatabase, writer.strRecipeDatabase);
        // The switch takes the folder's lock, and its lock file is on disk.
        QVERIFY(e.fakes.locks.Holds(away));
        QVERIFY(QFile::exists(away + "/" + DataFolderLock::LockFileName()));
        // Back to the data folder: the claim on the other one is given back.
        e.fakes.fileOpen.answers = {e.db.DefaultRecipesFile()};
        // Leaving the folder gives its lock back and removes the lock file.
        w.LoadDatabase();
        QVERIFY(!e.fakes.locks.Holds(away));
        QVERIFY(!QFile::exists(away + "/" + DataFolderLock::LockFileName()));
    }

    // The database being left was changed by another program since it was loaded: that
    // version is kept beside it before it is replaced, and the user is told where.
    void aChangedOldDatabaseIsKeptBeforeTheSwitch() {
        Editor e(false);
        const QString mine = e.WriteRecipeFile(QStringLiteral("Mine.Dat"),
                                               {MakeRecipe(QStringLiteral("Mine"), {}, 0, {}, {})});
        const QString other = e.WriteRecipeFile(QStringLiteral("Other.Dat"), {});
        e.db.strRecipeDatabase = mine;
        // The editor loads Mine.Dat, so later changes to the file count as another program's.
        e.db.LoadRecipes();
        frmRecipes& w = e.Open();
        // The file is rewritten behind the editor's back with Theirs, and its bytes are noted.
        const QByteArray theirs = ReadAll(e.WriteRecipeFile(
            QStringLiteral("Mine.Dat"), {MakeRecipe(QStringLiteral("Theirs"), {}, 0, {}, {})}));
        e.fakes.fileOpen.answers = {other};
        // The switch writes Mine over the file after keeping the rewritten one beside it.
        w.LoadDatabase();
        QCOMPARE(e.db.strRecipeDatabase, other);
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("FILE CHANGED"));
        // The message ends with the .bak path in native form.
        QVERIFY2(e.fakes.messages.Last().text.endsWith(QDir::toNativeSeparators(mine + ".bak")),
                 qPrintable(e.fakes.messages.Last().text));
        QCOMPARE(ReadAll(mine + ".bak"), theirs);
        // The file now holds the editor's recipes again.
        QCOMPARE(e.NamesInFile(mine), QStringList{"Mine"});
    }

    void theEditorsOwnDataFilesAreRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("byLink");
        QTest::addColumn<QString>("what");
        QTest::newRow("glasses") << "Glasses.Dat" << false << "data file";
        QTest::newRow("ingredients") << "Ingredients.Dat" << false << "data file";
        // Chosen through a link, the same file must still be recognised.
        QTest::newRow("help, by a link") << "Help.Dat" << true << "data file";
        // The lock is deleted at exit, and recipes saved into it with it.
        QTest::newRow("the lock") << "Cellarix.lock" << false << "lock file";
        QTest::newRow("the lock, by a link") << "Cellarix.lock" << true << "lock file";
        // Saving recipes into a backup would destroy the only original.
        QTest::newRow("glasses backup") << "Glasses.Dat.bak" << false << "backup";
        QTest::newRow("ingredients backup") << "Ingredients.Dat.bak2" << false << "backup";
        QTest::newRow("help backup, by a link") << "Help.Dat.bak" << true << "backup";
        QTest::newRow("recipes backup") << "Recipes.Dat.bak" << false << "backup";
    }

    // Once, the data file chosen was loaded as recipes and then saved over with them.
    void theEditorsOwnDataFilesAreRefused() {
        QFETCH(QString, file);
        QFETCH(bool, byLink);
        QFETCH(QString, what);
        Editor e;
        const QString target = e.db.strDataPath + file;
        // Arbitrary contents with embedded zero bytes; the explicit length keeps the bytes after
        // the first zero. They only have to survive unchanged.
        QByteArray original("\x01\0\0\0whatever the file holds", 27);
        if (file == QStringLiteral("Cellarix.lock")) {
            // The lock this copy holds on its data folder, as the frame takes it.
            QCOMPARE(e.fakes.locks.Lock(e.db.strDataPath), DataFolderLock::Result::Locked);
            // Here the file is the one Lock created, so its current bytes are the baseline.
            original = ReadAll(target);
            QVERIFY(!original.isEmpty());
        } else {
            QFile data(target);
            QVERIFY(data.open(QIODevice::WriteOnly));
            data.write(original);
        }
        QString chosen = target;
        if (byLink) {
            chosen = e.dir.filePath(QStringLiteral("Link.Dat"));
            // A link to the file is chosen, so the refusal must look through the link.
            QVERIFY(QFile::link(target, chosen));
        }
        const QString inUse = e.db.strRecipeDatabase;
        frmRecipes& w = e.Open();
        e.fakes.fileOpen.answers = {chosen};
        w.LoadDatabase();
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        QCOMPARE(e.fakes.messages.Last().style, Style::Information);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
        // Names the chosen path in native form, the kind of file and its name.
        QCOMPARE(e.fakes.messages.Last().text,
                 QStringLiteral("\"%1\" is the editor's own %2 %3, not a recipe database. The "
                                "recipe database in use stays open.")
                     .arg(QDir::toNativeSeparators(chosen), what, file));
        QCOMPARE(e.db.strRecipeDatabase, inUse);
        QCOMPARE(w.lvRecipes->Count(), 3);
        // The refused file is untouched.
        QCOMPARE(ReadAll(target), original);
    }

    // 5,000 problems once made a message box taller than any screen, its OK button out of reach.
    void aLongReportIsCutWithTheWholeListInTheDetails() {
        Editor e;
        const QString path = e.dir.filePath(QStringLiteral("Many.Dat"));
        {
            // 30 recipes of one name: 29 renamed, each a problem.
            QByteArray bytes(4 + 30 * 110, '\0');
            // Each of the 30 blocks starts with the same name padded with spaces, so every block
            // after the first repeats a name already used.
            bytes[0] = 30;
            for (int i = 0; i < 30; ++i) {
                bytes.replace(4 + i * 110, 4, "Sour");
                bytes.replace(4 + i * 110 + 4, 46, QByteArray(46, ' '));
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        frmRecipes& w = e.Open();
        e.fakes.fileOpen.answers = {path};
        w.LoadDatabase();
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        const auto message = e.fakes.messages.Last();
        QCOMPARE(message.title, QStringLiteral("LOAD ERROR"));
        const QStringList lines = message.text.split('\n');
        // The message stays under 20 lines.
        QVERIFY2(lines.size() < 20, qPrintable(message.text));
        // The second line reports where the loaded file was kept.
        QVERIFY(lines[1].contains(QStringLiteral("kept as")));  // the backup comes first
        // 29 problems, with ten listed and the rest counted: 29 - 10 = 19 more.
        QVERIFY(message.text.contains(QStringLiteral("and 19 more")));
        // The details hold all 29.
        QCOMPARE(message.details.count(QStringLiteral("already used")), 29);
    }

    void aDamagedFileIsReported() {
        Editor e;
        const QString damaged = e.WriteRecipeFile(
            QStringLiteral("Damaged.Dat"),
            {MakeRecipe(QStringLiteral("Whole"), {}, 0, {}, {}),
             MakeRecipe(QStringLiteral("Cut Short"), {}, 0, QStringLiteral("Long text"), {})});
        {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Cutting 4 bytes leaves the last recipe incomplete.
            QVERIFY(file.resize(file.size() - 4));
        }
        frmRecipes& w = e.Open();
        e.fakes.fileOpen.answers = {damaged};
        w.LoadDatabase();
        QCOMPARE(e.db.strRecipeDatabase, damaged);
        // The switch still happens; only the whole recipe loads, and the cut is reported.
        QCOMPARE(Texts(w.lvRecipes), QStringList{"Whole"});
        QCOMPARE(e.fakes.messages.calls.size(), 1);
        QCOMPARE(e.fakes.messages.Last().style, Style::Information);
        QCOMPARE(e.fakes.messages.Last().title, QStringLiteral("LOAD ERROR"));
        QVERIFY(e.fakes.messages.Last().text.contains(QDir::toNativeSeparators(damaged)));
    }

    // ---- the panel follows the lists' selection ----

    void dragInAListShowsTheRowItEndsOn_data() {
        QTest::addColumn<bool>("lines");  // in the line list, else in the recipe list
        QTest::newRow("recipes") << false;
        QTest::newRow("lines") << true;
    }
    // Press on one row, release on another: the panel shows the row the selection ended on and
    // the next choice goes to its record; what was typed before goes to the record it was
    // typed for.
    void dragInAListShowsTheRowItEndsOn() {
        QFETCH(bool, lines);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const auto gimlet = e.Find("Gimlet");
        const auto soda = e.Find("Vodka Soda");
        if (!lines) {
            w.txtInstructions->setFocus();
            QTest::keyClicks(w.txtInstructions, "Chill. ");
            // In name order row 1 is Gimlet and row 2 is Vodka Soda; the drag ends on Vodka Soda.
            DragRows(w.lvRecipes, 1, 2);
            QCOMPARE(w.CurrentRecipe(), soda);
            QCOMPARE(w.txtInstructions->toPlainText(), QStringLiteral("Build over ice."));
            // Vodka Soda's stored level 0 is entry 0.
            QCOMPARE(w.cboLevel->currentIndex(), 0);
            // The typed text went to Gimlet, the recipe it was typed for.
            QCOMPARE(gimlet->Instructions, QStringLiteral("Chill. Shake with ice.\r\nStrain."));
            ChooseEntry(w.cboLevel, 7);
            QCOMPARE(soda->Level, quint8(7));
            QCOMPARE(gimlet->Level, quint8(2));
        } else {
            // Rows: Lime Wedge (Garnish, no amount), London Dry Gin, Lime Juice (1 oz).
            const auto wedge = LineAt(*gimlet, 3);
            const auto juice = LineAt(*gimlet, 2);
            // Entry 3 is chosen while Lime Wedge, row 0, is current.
            ChooseEntry(w.cboAmount, 3);
            // The drag ends on row 2, Lime Juice.
            DragRows(w.lvRecipeIng, 0, 2);
            QCOMPARE(w.CurrentIngredient(), juice);
            QCOMPARE(w.cboAmount->currentText(), QStringLiteral("1 oz"));
            QCOMPARE(w.cboPriority->currentText(), QStringLiteral("Priority 2"));
            // The amount went into the wedge it was chosen for.
            QCOMPARE(wedge->Amount, 3.0);
            ChooseEntry(w.cboPriority, 4);
            QCOMPARE(juice->Priority, quint8(4));
            // The wedge keeps priority 9; only the juice got the new priority.
            QCOMPARE(wedge->Priority, quint8(9));
            QCOMPARE(juice->Amount, 16.0);
        }
    }

    void noSelectedRowClearsAndDisablesThePanel_data() {
        QTest::addColumn<bool>("lines");  // in the line list, else in the recipe list
        QTest::addColumn<bool>("below");  // a click below the last row, else Ctrl+click
        QTest::newRow("recipes, click below") << false << true;
        QTest::newRow("recipes, Ctrl+click") << false << false;
        QTest::newRow("lines, click below") << true << true;
        QTest::newRow("lines, Ctrl+click") << true << false;
    }
    // Whatever leaves a list without a selected row leaves no record in the panel: nothing
    // chosen afterwards can land anywhere.
    void noSelectedRowClearsAndDisablesThePanel() {
        QFETCH(bool, lines);
        QFETCH(bool, below);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        KeyedListView* lv = lines ? w.lvRecipeIng : w.lvRecipes;
        const int row = lv->SelectedIndex();
        // The last row's rectangle, which places the click below the rows.
        const QRect last = lv->visualRect(lv->model()->index(lv->Count() - 1, 0));
        // Below: one row height under the last row's bottom edge. Otherwise the click lands on the
        // selected row with Ctrl held.
        const QPoint at = below ? QPoint(last.center().x(), last.bottom() + last.height())
                                : lv->visualRect(lv->model()->index(row, 0)).center();
        // The point must lie inside the viewport, or the click would miss the list.
        QVERIFY(lv->viewport()->rect().contains(at));
        QTest::mousePress(lv->viewport(), Qt::LeftButton,
                          below ? Qt::NoModifier : Qt::ControlModifier, at);
        QTest::mouseRelease(lv->viewport(), Qt::LeftButton,
                            below ? Qt::NoModifier : Qt::ControlModifier, at);

        // A click below may leave the list's row selected; then the panel must still show it.
        if (lv->SelectedIndex() >= 0) {
            // The list kept its row: the panel still shows it.
            QVERIFY(below);
            QCOMPARE(lv->SelectedIndex(), row);
            QCOMPARE(w.CurrentRecipe(), e.Find("Gimlet"));
            QVERIFY(w.cboLevel->isEnabled() && w.cboPriority->isEnabled());
            return;
        }
        QVERIFY(!w.cboPriority->isEnabled());
        QVERIFY(!w.cboAmount->isEnabled());
        QCOMPARE(w.cboPriority->currentIndex(), -1);
        QCOMPARE(w.cboAmount->currentText(), QStringLiteral("(NONE)"));
        QCOMPARE(w.CurrentIngredient(), nullptr);
        // In the recipe list, losing the row also empties and disables every recipe control.
        if (!lines) {
            QCOMPARE(w.CurrentRecipe(), nullptr);
            for (QWidget* control : std::initializer_list<QWidget*>{
                     w.cboGlass, w.cboLevel, w.lvRecipeIng, w.txtInstructions})
                QVERIFY(!control->isEnabled());
            QCOMPARE(w.cboLevel->currentIndex(), -1);
            QCOMPARE(w.cboGlass->currentIndex(), -1);
            QCOMPARE(w.lvRecipeIng->Count(), 0);
            QCOMPARE(w.txtInstructions->toPlainText(), QString());
        }
    }

    void totalOuncesFollowTheLines_data() {
        QTest::addColumn<int>("edit");  // 0 an amount, 1 a new line, 2 a line removed
        QTest::addColumn<QString>("total");
        QTest::newRow("amount") << 0 << "4";
        QTest::newRow("new line") << 1 << "4";
        QTest::newRow("line removed") << 2 << "1";
    }
    // Gimlet: 2 oz London Dry Gin, 1 oz Lime Juice and a garnish, 3 oz in all.
    void totalOuncesFollowTheLines() {
        QFETCH(int, edit);
        QFETCH(QString, total);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        const int row = w.lvRecipes->IndexOfKey(QStringLiteral("Gimlet"));
        // Gimlet's total starts at 48, shown as 3.
        QCOMPARE(w.lvRecipes->SubItemAt(row, 1), QStringLiteral("3"));
        ClickRow(w.lvRecipeIng, "London Dry Gin");
        if (edit == 0) {
            // Entry 48 makes the gin 3 oz: 48 + 16 = 64, shown as 4.
            ChooseEntry(w.cboAmount, 48);
        } else if (edit == 1) {
            e.picker.answers = {QStringLiteral("Gin")};
            w.lvRecipeIng->setFocus();
            QTest::keyClick(w.lvRecipeIng, Qt::Key_Insert);
            // A new Gin line of 16: 32 + 16 + 16 = 64, shown as 4.
            ChooseEntry(w.cboAmount, 16);
        } else {
            w.lvRecipeIng->setFocus();
            // Removing the gin leaves the juice's 16, shown as 1.
            QTest::keyClick(w.lvRecipeIng, Qt::Key_Delete);
        }
        w.lvRecipeIng->setFocus();  // leaving the amount stores it
        QCOMPARE(w.lvRecipes->SubItemAt(row, 1), total);
    }

    void keyCommandsIgnoreModifiers_data() {
        QTest::addColumn<bool>("lines");  // on the line list, else on the recipe list
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("asked");  // the question's title; "" for none
        QTest::newRow("Shift+Insert adds a recipe")
            << false << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "ADD RECIPE";
        QTest::newRow("Ctrl+Insert adds a recipe")
            << false << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "ADD RECIPE";
        QTest::newRow("Alt+Delete removes a recipe")
            << false << int(Qt::Key_Delete) << int(Qt::AltModifier) << "REMOVE RECIPE";
        QTest::newRow("Shift+F2 renames a recipe")
            << false << int(Qt::Key_F2) << int(Qt::ShiftModifier) << "";
        QTest::newRow("Ctrl+Shift+Insert adds a line")
            << true << int(Qt::Key_Insert) << int(Qt::ControlModifier | Qt::ShiftModifier) << "";
        QTest::newRow("Ctrl+Delete removes a line")
            << true << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "REMOVE INGREDIENT";
    }
    // The windows look at the key alone; the list's in-place editor keeps its own keys.
    void keyCommandsIgnoreModifiers() {
        QFETCH(bool, lines);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, asked);
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        KeyedListView* lv = lines ? w.lvRecipeIng : w.lvRecipes;
        // A No to any question, so no command changes the records.
        e.fakes.messages.answers = {false};
        lv->setFocus();
        QTest::keyClick(lv, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // An empty title means no question was asked, as for F2 and a line add.
        QCOMPARE(e.fakes.messages.Last().title, asked);
        if (key == Qt::Key_F2) QVERIFY(w.lvRecipes->IsEditing());
        // An add on the line list goes to the picker instead.
        if (lines && key == Qt::Key_Insert) QCOMPARE(e.picker.parents.size(), 1);

        // In the rename editor the same key is the editor's.
        if (!w.lvRecipes->IsEditing()) {
            w.lvRecipes->setFocus();
            QTest::keyClick(w.lvRecipes, Qt::Key_F2);
        }
        QVERIFY(w.lvRecipes->IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        const int calls = static_cast<int>(e.fakes.messages.calls.size());
        // The same keys with the same modifiers go to the rename editor and ask nothing.
        for (const int k : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_F2)})
            QTest::keyClick(editor, Qt::Key(k), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(e.fakes.messages.calls.size(), calls);
        QVERIFY(w.lvRecipes->IsEditing());
        // Escape leaves the rename, and the recipe count is still 3.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(e.db.colRecipes.Count(), 3);
    }

    // Every edit of the editor is one command naming its recipe, on the shared undo stack.
    void everyEditIsACommandOnTheUndoStack() {
        Editor e;
        frmRecipes& w = e.Open();
        ClickRow(w.lvRecipes, "Gimlet");
        // One step each from "Level 3", "Cocktail Glass", "Garnish" and "(NONE)".
        for (QComboBox* combo : {w.cboLevel, w.cboGlass, w.cboPriority, w.cboAmount}) {
            combo->setFocus();
            QTest::keyClick(
                combo, combo == w.cboLevel || combo == w.cboAmount ? Qt::Key_Down : Qt::Key_Up);
        }
        w.txtInstructions->setFocus();
        QTest::keyClicks(w.txtInstructions, "Cold. ");
        e.picker.answers = {QStringLiteral("Vodka")};
        w.lvRecipeIng->setFocus();
        QTest::keyClick(w.lvRecipeIng, Qt::Key_Insert);
        QTest::keyClick(w.lvRecipeIng, Qt::Key_Delete);
        w.lvRecipes->setFocus();
        QTest::keyClick(w.lvRecipes, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // The text is set directly, then Return commits it.
        editor->setText(QStringLiteral("Lime Gimlet"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!w.lvRecipes->IsEditing());
        // Insert adds the placeholder recipe, and Delete removes it again while it is selected.
        QTest::keyClick(w.lvRecipes, Qt::Key_Insert);
        QTest::keyClick(w.lvRecipes, Qt::Key_Delete);
        // Each step is keyed by the record's name when it was made: the rename is "Gimlet", not
        // "Lime Gimlet".
        QCOMPARE(Commands(*e.fakes.context.undoStack),
                 (QStringList{"Set Level:Gimlet", "Set Glass:Gimlet", "Set Priority:Gimlet",
                              "Set Amount:Gimlet", "Edit Instructions:Gimlet",
                              "Add Ingredient:Gimlet", "Remove Ingredient:Gimlet",
                              "Rename Recipe:Gimlet", "Add Recipe:New Recipe (change this)",
                              "Remove Recipe:New Recipe (change this)"}));
        const auto gimlet = e.Find("Lime Gimlet");
        // One step each: level entry 3, glass entry 0 (Highball), the wedge's priority 8 and its
        // amount entry 1.
        QCOMPARE(gimlet->Level, quint8(3));
        QCOMPARE(gimlet->Glass, QStringLiteral("Highball"));
        QCOMPARE(LineAt(*gimlet, 3)->Priority, quint8(8));
        QCOMPARE(LineAt(*gimlet, 3)->Amount, 1.0);
        QVERIFY(gimlet->Instructions.startsWith(QStringLiteral("Cold. ")));
        QVERIFY(!e.db.colRecipes.Contains(QStringLiteral("New Recipe (change this)")));
    }

    // The recipe browser lists the recipes of the database just opened.
    void theBrowserFollowsAnotherDatabase() {
        Editor e;
        const QString other = e.WriteRecipeFile(
            QStringLiteral("Other.Dat"),
            {MakeRecipe(QStringLiteral("Zombie"), QStringLiteral("Highball"), 0, {}, {})});
        // The browser uses the same context, so it sees the same database.
        frmBrowse browser(e.fakes.context);
        browser.Load();
        auto* list = browser.findChild<KeyedListView*>(QStringLiteral("lvRecipes"));
        QCOMPARE(list->Count(), 3);
        frmRecipes& w = e.Open();
        e.fakes.fileOpen.answers = {other};
        w.LoadDatabase();
        // After the switch the browser lists the new file's recipes with no reload of its own.
        QCOMPARE(Texts(list), QStringList{"Zombie"});
        list->SelectIndex(0);
        QCOMPARE(browser.findChild<QLabel*>(QStringLiteral("lblName"))->text(),
                 QStringLiteral("Zombie"));
    }
};

// Provides main(): it creates the QApplication and runs every private slot as a test.
QTEST_MAIN(tst_frmRecipes)
#include "tst_frmRecipes.moc"
