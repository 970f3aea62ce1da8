// The filter lines of the recipe list and the glasses list: what they show, where the focus
// and the selection go, and that every command acts on the entry the user sees selected.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "Database.h"
#include "FakeIngredientPicker.h"
#include "FakeServices.h"
#include "FilterLine.h"
#include "KeyedListView.h"
#include "RecordFixtures.h"
#include "frmGlasses.h"
#include "frmRecipes.h"

namespace {

using Style = FakeMessageBoxes::Style;

// What a list shows, top to bottom.
QStringList Shown(const KeyedListView* lv) {
    // Reads column 0 of each model row in row order, so the result follows the filter and the
    // current sort; a model with no rows gives an empty list.
    QStringList texts;
    const QAbstractItemModel* model = lv->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

// The small database: four recipes (shown sorted: Alpha Oddity, Gimlet, Gin Fizz, Vodka Soda),
// "Gin" under "Spirits", and four glasses.
void FillSample(Database& db) {
    // "Highball" and "Tall Highball" share "ball" and "highball", which the glass and glasses
    // filters rely on; no "Tiki Mug" is put here, although Alpha Oddity names it.
    for (const QString& glass : {QStringLiteral("Highball"), QStringLiteral("Cocktail Glass"),
                                 QStringLiteral("Old Fashioned"), QStringLiteral("Tall Highball")})
        PutGlass(db, glass);
    // A three-level chain, Spirits over Gin over London Dry Gin: no recipe line names Spirits
    // itself, so an ingredient filter on "Spirits" matches nothing.
    PutIngredient(db, QStringLiteral("Spirits"), {});
    PutIngredient(db, QStringLiteral("Gin"), QStringLiteral("Spirits"));
    PutIngredient(db, QStringLiteral("London Dry Gin"), QStringLiteral("Gin"));
    // Vodka, Soda Water and the juices are not put as ingredients; recipe lines name them anyway.
    // Soda Water is shared by Vodka Soda and Gin Fizz, and "gin" is part of London Dry Gin
    // (Gimlet) and Gin (Gin Fizz).
    PutRecipe(db, QStringLiteral("Vodka Soda"), QStringLiteral("Highball"),
              {QStringLiteral("Vodka"), QStringLiteral("Soda Water")});
    PutRecipe(db, QStringLiteral("Gimlet"), QStringLiteral("Cocktail Glass"),
              {QStringLiteral("London Dry Gin"), QStringLiteral("Lime Juice"),
               QStringLiteral("Lime Wedge")});
    PutRecipe(db, QStringLiteral("Gin Fizz"), QStringLiteral("Tall Highball"),
              {QStringLiteral("Gin"), QStringLiteral("Lemon Juice"), QStringLiteral("Soda Water")});
    // Its name sorts first, and its glass exists only in the recipe, so a glass filter must match
    // the recipe's own glass text.
    PutRecipe(db, QStringLiteral("Alpha Oddity"), QStringLiteral("Tiki Mug"),
              {QStringLiteral("Unobtainium")});
}

// One of the two editors with a filtered list, loaded and shown over the small database.
struct Fixture {
    // Members are destroyed in reverse order, so form goes before picker and fakes, which it was
    // handed; db is declared first because fakes is built from its address.
    Database db;
    FakeServices fakes{&db};
    FakeIngredientPicker picker;
    std::unique_ptr<ChildForm> form;
    // Both point at children of form and are not owned here; they are valid only while form lives.
    KeyedListView* list = nullptr;
    FilterLine* line = nullptr;

    // extraRecipes adds zero-padded names, e.g. i = 7 gives "Extra 0007", so text order equals
    // number order; "Extra" sorts between "Alpha Oddity" and "Gimlet", leaving Vodka Soda last.
    explicit Fixture(const QString& editor, int extraRecipes = 0) {
        FillSample(db);
        for (int i = 0; i < extraRecipes; ++i)
            PutRecipe(db, QStringLiteral("Extra %1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("Highball"), {});
        // Any editor text other than "recipes" builds the glasses editor.
        if (editor == QLatin1String("recipes")) {
            auto* recipes = new frmRecipes(fakes.context);
            recipes->SetIngredientPicker(&picker);
            form.reset(recipes);
            list = recipes->lvRecipes;
            line = recipes->filterLine;
        } else {
            auto* glasses = new frmGlasses(fakes.context);
            form.reset(glasses);
            list = glasses->LV;
            line = glasses->filterLine;
        }
        // Loaded before it is shown; the wait for activation lets the focusWidget checks mean
        // something, and a failed wait only warns, so the test still runs.
        form->Load();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("window did not become active");
        // Every test starts with the focus on the list, not on the line.
        list->setFocus();
    }

    // Unchecked casts: call each only for its own editor; IsRecipes tells which one via
    // qobject_cast.
    frmRecipes& Recipes() const { return *static_cast<frmRecipes*>(form.get()); }
    frmGlasses& Glasses() const { return *static_cast<frmGlasses*>(form.get()); }
    bool IsRecipes() const { return qobject_cast<frmRecipes*>(form.get()) != nullptr; }

    // Ctrl+F's work, then the text typed over what was there.
    void Type(const QString& text, int mode = 0) {
        // QVERIFY in a helper returns from the helper only; the failure is recorded and the
        // calling test goes on.
        QVERIFY(form->CanFind());
        form->Find();
        QVERIFY(line->isVisible());
        QCOMPARE(QApplication::focusWidget(), line->Edit());
        // The mode box is shown only by the recipes line, so the glasses' mode argument has no
        // effect; the mode is set before typing so the text filters in that mode.
        if (line->ModeBox()->isVisible()) line->ModeBox()->setCurrentIndex(mode);
        line->Edit()->setFocus();
        // Ctrl+A then Backspace clears earlier text through the keyboard; an empty text then types
        // nothing and leaves the line empty, as in the "nothing typed" rows.
        QTest::keyClick(line->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line->Edit(), Qt::Key_Backspace);
        QTest::keyClicks(line->Edit(), text);
    }

    // The tests compare the selected key with entry names throughout, so the keys here are the
    // names.
    QString SelectedName() const { return list->SelectedKey(); }
    // The name of the record the editor's panel holds, or empty when it holds none; comparing it
    // with SelectedName checks that panel and list agree.
    QString PanelName() const {
        if (IsRecipes()) {
            const auto recipe = Recipes().CurrentRecipe();
            return recipe ? recipe->Name : QString();
        }
        const auto glass = Glasses().CurrentGlass();
        return glass ? glass->Name : QString();
    }
};

}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without it, which reads them with QFETCH.
class tst_ListFilters : public QObject {
    Q_OBJECT

private slots:
    // What the list shows for a text and a mode, and the window's title meanwhile.
    void filterCases_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("title");
        // Fixes the editor column to "recipes" so each row gives only mode, text, expected list
        // and title.
        const auto recipes = [](const char* name, int mode, const char* text,
                                const QStringList& shown, const char* title) {
            QTest::newRow(name) << "recipes" << mode << text << shown << title;
        };
        // Filtered titles read "(shown of total Entries)": "gi" is in Gimlet and Gin Fizz only,
        // giving 2 of 4.
        recipes("name, substring", frmRecipes::ByName, "gi", {"Gimlet", "Gin Fizz"},
                "Recipes - (2 of 4 Entries)");
        recipes("name, letter case", frmRecipes::ByName, "vODKA s", {"Vodka Soda"},
                "Recipes - (1 of 4 Entries)");
        recipes("name, inside a word", frmRecipes::ByName, "ddit", {"Alpha Oddity"},
                "Recipes - (1 of 4 Entries)");
        recipes("name, no match", frmRecipes::ByName, "xyz", {}, "Recipes - (0 of 4 Entries)");
        // "LIME" matches two lines of Gimlet, Lime Juice and Lime Wedge, yet Gimlet is listed
        // once.
        recipes("ingredient, a line's name", frmRecipes::ByIngredient, "LIME", {"Gimlet"},
                "Recipes - (1 of 4 Entries)");
        recipes("ingredient, part of line names", frmRecipes::ByIngredient, "gin",
                {"Gimlet", "Gin Fizz"}, "Recipes - (2 of 4 Entries)");
        recipes("ingredient, shared by two", frmRecipes::ByIngredient, "soda water",
                {"Gin Fizz", "Vodka Soda"}, "Recipes - (2 of 4 Entries)");
        // Sub-ingredients are not included: no line names the parent itself.
        recipes("ingredient, a parent", frmRecipes::ByIngredient, "Spirits", {},
                "Recipes - (0 of 4 Entries)");
        // Gin Fizz's name holds "Fizz", but in ingredient mode only line names count.
        recipes("ingredient, not the recipe's name", frmRecipes::ByIngredient, "Fizz", {},
                "Recipes - (0 of 4 Entries)");
        // "highball" matches Highball (Vodka Soda) and Tall Highball (Gin Fizz).
        recipes("glass", frmRecipes::ByGlass, "highball", {"Gin Fizz", "Vodka Soda"},
                "Recipes - (2 of 4 Entries)");
        recipes("glass, unknown to the glasses file", frmRecipes::ByGlass, "Tiki", {"Alpha Oddity"},
                "Recipes - (1 of 4 Entries)");
        recipes("glass, no match", frmRecipes::ByGlass, "Flute", {}, "Recipes - (0 of 4 Entries)");
        // With an empty text the title drops the " of " part: "(4 Entries)".
        recipes("nothing typed", frmRecipes::ByIngredient, "",
                {"Alpha Oddity", "Gimlet", "Gin Fizz", "Vodka Soda"}, "Recipes - (4 Entries)");
        const auto glasses = [](const char* name, const char* text, const QStringList& shown,
                                const char* title) {
            // The glasses rows always carry mode 0, which Type ignores there.
            QTest::newRow(name) << "glasses" << 0 << text << shown << title;
        };
        // Case-insensitive: "ball" matches Highball and Tall Highball.
        glasses("glasses, substring", "ball", {"Highball", "Tall Highball"},
                "Glasses - (2 of 4 Entries)");
        glasses("glasses, letter case", "COCKTAIL", {"Cocktail Glass"},
                "Glasses - (1 of 4 Entries)");
        glasses("glasses, no match", "Mug", {}, "Glasses - (0 of 4 Entries)");
        // With nothing typed, all four glasses, in sorted order.
        glasses("glasses, nothing typed", "",
                {"Cocktail Glass", "Highball", "Old Fashioned", "Tall Highball"},
                "Glasses - (4 Entries)");
    }
    void filterCases() {
        QFETCH(QString, editor);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(QString, title);
        Fixture f(editor);
        // Each row builds a fresh fixture, so no filter or selection carries over from the row
        // before.
        f.Type(text, mode);
        QCOMPARE(Shown(f.list), shown);
        QCOMPARE(f.form->windowTitle(), title);
        // The selection is one of the entries shown, or none: the panel agrees.
        QVERIFY(f.SelectedName().isEmpty() || shown.contains(f.SelectedName()));
        QCOMPARE(f.PanelName(), f.SelectedName());
        // Clearing shows everything again.
        QTest::keyClick(f.line->Edit(), Qt::Key_Escape);
        QVERIFY(!f.line->isVisible());
        // rowCount equal to Count means every entry is back in the view.
        QCOMPARE(f.list->model()->rowCount(), f.list->Count());
        QVERIFY(!f.form->windowTitle().contains(QStringLiteral(" of ")));
        QCOMPARE(QApplication::focusWidget(), f.list);
    }

    // Entries added or renamed while the filter is active stay in view, whatever their name,
    // until the filter changes.
    void addedAndRenamedStayUntilTheFilterChanges_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("title");
        // "gi" shows Gimlet and Gin Fizz; after Gimlet is renamed and one recipe added, 2 + 1 are
        // shown out of 4 + 1, hence 3 of 5.
        QTest::newRow("recipes") << "recipes"
                                 << "gi"
                                 << "Gimlet"
                                 << "New Recipe (change this)"
                                 << "Recipes - (3 of 5 Entries)";
        // "ball" shows Highball and Tall Highball; renaming Highball and adding one gives 3 of 5
        // the same way.
        QTest::newRow("glasses") << "glasses"
                                 << "ball"
                                 << "Highball"
                                 << "New Glass (change this)"
                                 << "Glasses - (3 of 5 Entries)";
    }
    void addedAndRenamedStayUntilTheFilterChanges() {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, renamed);
        QFETCH(QString, added);
        QFETCH(QString, title);
        Fixture f(editor);
        f.Type(text);
        // Down leaves the line for the list; SelectKey then picks the entry to rename, whatever
        // Down chose.
        QTest::keyClick(f.line->Edit(), Qt::Key_Down);
        f.list->SelectKey(renamed);
        QCOMPARE(f.SelectedName(), renamed);

        // Renamed to a name the filter does not match.
        QTest::keyClick(f.list, Qt::Key_F2);
        auto* editorBox = f.list->viewport()->findChild<QLineEdit*>();
        QVERIFY(editorBox);
        editorBox->setText(QStringLiteral("Zzz Renamed"));
        QTest::keyClick(editorBox, Qt::Key_Return);
        // QTRY_COMPARE polls until the rename lands or the default timeout ends, since it may take
        // an event-loop pass.
        QTRY_COMPARE(f.SelectedName(), QStringLiteral("Zzz Renamed"));
        QVERIFY(Shown(f.list).contains(QStringLiteral("Zzz Renamed")));

        // Added (Insert, Yes): its name does not match either.
        f.fakes.messages.answers = {true};
        // The default new names hold neither "gi" nor "ball", so the filter alone would hide them.
        QTest::keyClick(f.list, Qt::Key_Insert);
        QCOMPARE(f.SelectedName(), added);
        QCOMPARE(f.PanelName(), added);
        QVERIFY(Shown(f.list).contains(added));
        QVERIFY(Shown(f.list).contains(QStringLiteral("Zzz Renamed")));
        QCOMPARE(f.form->windowTitle(), title);

        // A new letter is a new filter: both go.
        f.line->Edit()->setFocus();
        // "gi" becomes "gil" (or "ball" becomes "balll"), which no name matches, so the list
        // empties and the selection goes with it.
        QTest::keyClick(f.line->Edit(), Qt::Key_L);
        QVERIFY(!Shown(f.list).contains(added));
        QVERIFY(!Shown(f.list).contains(QStringLiteral("Zzz Renamed")));
        QVERIFY(f.SelectedName().isEmpty());
        QVERIFY(f.PanelName().isEmpty());
    }

    // Remove and rename act on the entry selected in the filtered list, the one the user sees,
    // never on one the filter hides.
    void commandsActOnTheShownSelection_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("target");
        // "fizz" leaves only Gin Fizz and "old" only Old Fashioned, so the one entry shown is the
        // target; key is stored as int since it is a data column.
        QTest::newRow("recipes, remove") << "recipes"
                                         << "fizz" << int(Qt::Key_Delete) << "Gin Fizz";
        QTest::newRow("recipes, rename") << "recipes"
                                         << "fizz" << int(Qt::Key_F2) << "Gin Fizz";
        QTest::newRow("glasses, remove") << "glasses"
                                         << "old" << int(Qt::Key_Delete) << "Old Fashioned";
        QTest::newRow("glasses, rename") << "glasses"
                                         << "old" << int(Qt::Key_F2) << "Old Fashioned";
    }
    void commandsActOnTheShownSelection() {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, target);
        Fixture f(editor);
        // The count from the database collection, not the list, so the removal is checked at the
        // source.
        const int before =
            f.IsRecipes() ? int(f.db.colRecipes.Count()) : int(f.db.colGlasses.Count());
        f.Type(text);
        // Return in the line moves the focus to the first, here only, entry shown.
        QTest::keyClick(f.line->Edit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.list);
        QCOMPARE(f.SelectedName(), target);
        QCOMPARE(f.PanelName(), target);

        if (key == Qt::Key_Delete) {
            f.fakes.messages.answers = {true};
            QTest::keyClick(f.list, Qt::Key_Delete);
            // Exactly one message, the confirmation, and it must quote the target in single
            // quotes; QVERIFY2 prints the real text on failure.
            QCOMPARE(f.fakes.messages.calls.size(), 1);
            QVERIFY2(f.fakes.messages.Last().text.contains(u'\'' + target + u'\''),
                     qPrintable(f.fakes.messages.Last().text));
            if (f.IsRecipes()) {
                QVERIFY(!f.db.colRecipes.Contains(target));
                QCOMPARE(int(f.db.colRecipes.Count()), before - 1);
            } else {
                QVERIFY(!f.db.colGlasses.Contains(target));
                QCOMPARE(int(f.db.colGlasses.Count()), before - 1);
            }
            // It was the only one shown; no entry the filter hides comes forward in its place.
            QCOMPARE(Shown(f.list), QStringList());
            QVERIFY(f.PanelName().isEmpty());
        } else {
            QTest::keyClick(f.list, Qt::Key_F2);
            // The inline editor must open on the target's name, the proof that F2 acts on the
            // shown entry.
            auto* editorBox = f.list->viewport()->findChild<QLineEdit*>();
            QVERIFY(editorBox);
            QCOMPARE(editorBox->text(), target);
            editorBox->setText(QStringLiteral("Renamed One"));
            QTest::keyClick(editorBox, Qt::Key_Return);
            const QString renamed = QStringLiteral("Renamed One");
            // Polls the database, since the rename may arrive after an event-loop pass.
            QTRY_VERIFY(f.IsRecipes() ? f.db.colRecipes.Contains(renamed)
                                      : f.db.colGlasses.Contains(renamed));
            // The old name must be gone too, so the entry was renamed, not copied.
            QVERIFY(f.IsRecipes() ? !f.db.colRecipes.Contains(target)
                                  : !f.db.colGlasses.Contains(target));
            QCOMPARE(f.SelectedName(), QStringLiteral("Renamed One"));
        }
    }

    // A filter that hides the selected entry lets it go: the panel empties and the list's
    // commands have nothing to act on, rather than on an entry out of sight.
    void hiddenSelectionIsLetGo_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each text must hide whatever entry Load left selected, which the test checks. An empty
        // message means Delete is expected to show nothing; the recipes editor answers with an
        // Information message.
        QTest::newRow("recipes") << "recipes"
                                 << "Vodka"
                                 << "No current recipe.";
        QTest::newRow("glasses") << "glasses"
                                 << "Tall"
                                 << "";
    }
    void hiddenSelectionIsLetGo() {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f(editor);
        // The entry selected right after Load; the test needs one to exist.
        const QString first = f.SelectedName();
        QVERIFY(!first.isEmpty());
        f.Type(text);
        QVERIFY(!Shown(f.list).contains(first));
        QVERIFY(f.SelectedName().isEmpty());
        QVERIFY(f.PanelName().isEmpty());

        f.list->setFocus();
        // No answers are queued, so any confirmation question would get none.
        QTest::keyClick(f.list, Qt::Key_Delete);
        QCOMPARE(f.fakes.messages.calls.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(f.fakes.messages.Last().style, Style::Information);
            QCOMPARE(f.fakes.messages.Last().text, message);
        }
        // The entry the filter hid is still in the database: Delete did not reach it.
        QVERIFY(f.IsRecipes() ? f.db.colRecipes.Contains(first) : f.db.colGlasses.Contains(first));
    }

    // A step taken back, or a jump to a record from elsewhere, selects an entry the filter
    // hides: it comes into view, selected, and the title counts it.
    void goingToAHiddenEntryShowsIt_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("undo");  // else: the window is asked to show it
        // "fizz", Down and Delete with Yes remove Gin Fizz; the filter then becomes "qq", which it
        // would not pass, before the undo brings it back.
        QTest::newRow("recipes, a removal undone") << "recipes"
                                                   << "fizz"
                                                   << "Gin Fizz" << true;
        QTest::newRow("glasses, a removal undone") << "glasses"
                                                   << "old"
                                                   << "Old Fashioned" << true;
        // "qq" matches no recipe, so Gimlet starts hidden; ShowRecipe must bring it forward.
        QTest::newRow("recipes, shown from elsewhere") << "recipes"
                                                       << "qq"
                                                       << "Gimlet" << false;
    }
    void goingToAHiddenEntryShowsIt() {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, target);
        QFETCH(bool, undo);
        Fixture f(editor);
        f.Type(text);
        if (undo) {
            // Down selects the only entry shown before Delete.
            QTest::keyClick(f.line->Edit(), Qt::Key_Down);
            f.fakes.messages.answers = {true};
            QTest::keyClick(f.list, Qt::Key_Delete);
            // Type reopens the line through Find and replaces "fizz" by keyboard.
            f.Type(QStringLiteral("qq"));  // another filter, which the entry would not pass
            // Nothing passes "qq", so whatever shows after the undo is there because it was
            // selected.
            QCOMPARE(f.list->ShownCount(), 0);
            // The undo goes through the fake context's shared undo stack, not through the window.
            f.fakes.context.undoStack->undo();
        } else {
            QVERIFY(!Shown(f.list).contains(target));
            f.Recipes().ShowRecipe(target);
        }
        // Only the target: the entries the filter still hides stay hidden.
        QCOMPARE(Shown(f.list), QStringList{target});
        QCOMPARE(f.SelectedName(), target);
        QCOMPARE(f.PanelName(), target);
        // The current row's rect inside the viewport means the list scrolled to it.
        QVERIFY(f.list->viewport()->rect().contains(f.list->visualRect(f.list->currentIndex())));
        // After the undo the total is back to 4, and the one shown is counted.
        QVERIFY2(f.form->windowTitle().contains(QStringLiteral("(1 of 4 Entries)")),
                 qPrintable(f.form->windowTitle()));
    }

    // Enter or Down in the line: the focus goes to the first entry shown, selected.
    void enterOrDownGoesToTheFirstShown_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        // "o" shows Alpha Oddity and Vodka Soda; Vodka Soda, selected beforehand, stays shown, yet
        // Enter must still move to row 0.
        QTest::newRow("recipes, Enter") << "recipes" << int(Qt::Key_Return) << "o"
                                        << "Alpha Oddity";
        // "gin" leaves Gin Fizz first, not Gimlet, whose name lacks it: mode 0 here filters on
        // names.
        QTest::newRow("recipes, Down") << "recipes" << int(Qt::Key_Down) << "gin"
                                       << "Gin Fizz";
        // Key_Enter is the keypad key, sent with KeypadModifier below; Return is the main key.
        QTest::newRow("glasses, Enter") << "glasses" << int(Qt::Key_Enter) << "ball"
                                        << "Highball";
        // "l" is in all four glass names, so the first shown is Cocktail Glass while Tall Highball
        // stays shown.
        QTest::newRow("glasses, Down") << "glasses" << int(Qt::Key_Down) << "l"
                                       << "Cocktail Glass";
    }
    void enterOrDownGoesToTheFirstShown() {
        QFETCH(QString, editor);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, first);
        Fixture f(editor);
        // Something else selected first, which stays shown.
        f.list->SelectKey(f.IsRecipes() ? QStringLiteral("Vodka Soda")
                                        : QStringLiteral("Tall Highball"));
        f.Type(text);
        // The int column is cast back to Qt::Key for the click.
        QTest::keyClick(f.line->Edit(), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), f.list);
        QCOMPARE(f.SelectedName(), first);
        QCOMPARE(f.PanelName(), first);
        // Row 0 of the filtered view, the first entry shown.
        QCOMPARE(f.list->currentIndex().row(), 0);
        // Moving to the list leaves the line open.
        QVERIFY(f.line->isVisible());
    }

    // After Escape the entry chosen while filtering stays selected, in view, with the focus.
    void escapeKeepsTheSelectionInView_data() {
        QTest::addColumn<QString>("editor");
        QTest::newRow("recipes") << "recipes";
        QTest::newRow("glasses") << "glasses";
    }
    void escapeKeepsTheSelectionInView() {
        QFETCH(QString, editor);
        // Enough recipes that the last ones are far out of view; the glasses list is short,
        // so it is made lower than one row's height below its first entries.
        Fixture f(editor, 400);
        // The filter is the target's first five letters in lower case: "vodka" or "tall ", each
        // matching the target alone, the extras included.
        const QString target =
            f.IsRecipes() ? QStringLiteral("Vodka Soda") : QStringLiteral("Tall Highball");
        f.Type(target.left(5).toLower());
        QTest::keyClick(f.line->Edit(), Qt::Key_Down);
        QCOMPARE(f.SelectedName(), target);
        // Header height plus 30 pixels; the glasses list is set this low only after filtering, and
        // Tall Highball is last of four once the filter is cleared.
        if (!f.IsRecipes()) f.list->setFixedHeight(f.list->header()->height() + 30);
        // Up on the only shown row has nowhere to go, so the selection stays.
        QTest::keyClick(f.list, Qt::Key_Up);  // still the only one: stays
        // The focus goes back to the line because Escape must be handled there.
        f.line->Edit()->setFocus();
        QTest::keyClick(f.line->Edit(), Qt::Key_Escape);

        QVERIFY(!f.line->isVisible());
        QCOMPARE(f.list->model()->rowCount(), f.list->Count());
        QCOMPARE(f.SelectedName(), target);
        QCOMPARE(f.PanelName(), target);
        QCOMPARE(QApplication::focusWidget(), f.list);
        // The current row's rect must fit in the viewport after the list refills.
        const QRect row = f.list->visualRect(f.list->currentIndex());
        QVERIFY2(f.list->viewport()->rect().contains(row), "the selected entry is out of view");
        // The current index, not only the selected key, must be on the target.
        QCOMPARE(f.list->currentIndex().data().toString(), target);
    }

    // A click on a column header still sorts the filtered list, which stays filtered.
    void sortingWhileFiltered() {
        Fixture f(QStringLiteral("recipes"));
        // "i" is in Alpha Oddity, Gimlet and Gin Fizz, not in Vodka Soda.
        f.Type(QStringLiteral("i"));
        QCOMPARE(Shown(f.list), (QStringList{"Alpha Oddity", "Gimlet", "Gin Fizz"}));
        f.list->SelectKey(QStringLiteral("Gimlet"));
        QHeaderView* header = f.list->header();
        // Five pixels inside the first section, halfway down the header.
        const QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
        // The list starts ascending, so the first click turns the order descending and the second
        // turns it back.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Shown(f.list), (QStringList{"Gin Fizz", "Gimlet", "Alpha Oddity"}));
        // The selection follows Gimlet through the sort, and the title count stays 3 of 4.
        QCOMPARE(f.SelectedName(), QStringLiteral("Gimlet"));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Recipes - (3 of 4 Entries)"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Shown(f.list), (QStringList{"Alpha Oddity", "Gimlet", "Gin Fizz"}));
    }

    // "Show Recipes Using It" from the line list and from the Glass box, through their
    // context menus: the filter line opens on the name in its mode, and the recipe stays.
    void showRecipesUsingIt_data() {
        // control is an object name, looked up with findChild on the window.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");
        // Soda Water is on Gin Fizz's and Vodka Soda's lines; Tall Highball is the glass of Gin
        // Fizz alone.
        QTest::newRow("the line's ingredient") << "lvRecipeIng"
                                               << "Soda Water" << int(frmRecipes::ByIngredient)
                                               << QStringList{"Gin Fizz", "Vodka Soda"};
        QTest::newRow("the glass")
            << "cboGlass"
            << "Tall Highball" << int(frmRecipes::ByGlass) << QStringList{"Gin Fizz"};
    }
    void showRecipesUsingIt() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        Fixture f(QStringLiteral("recipes"));
        frmRecipes& w = f.Recipes();
        // Gin Fizz is selected first so its lines fill lvRecipeIng.
        w.lvRecipes->SelectKey(QStringLiteral("Gin Fizz"));
        // The lambda, called at once, scans Gin Fizz's lines for Soda Water and yields its
        // ThisKey, which IndexOfKey turns into the row to select.
        w.lvRecipeIng->SelectIndex(w.lvRecipeIng->IndexOfKey([&] {
            for (const auto& line : w.CurrentRecipe()->RecipeIngredients)
                if (line->Name == QLatin1String("Soda Water")) return line->ThisKey;
            return QString();
        }()));
        QCOMPARE(w.CurrentIngredient()->Name, QStringLiteral("Soda Water"));

        // Found by object name among the window's children.
        auto* at = w.findChild<QWidget*>(control);
        at->setFocus();
        // Waits for the focus, since it may be given after an event-loop pass.
        QTRY_VERIFY(at->hasFocus());
        // Shift+F10 asks for the context menu from the keyboard, at the focused control.
        QTest::keyClick(at, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = nullptr;
        // Polls for the popup and keeps it in menu as it appears.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QAction* entry = nullptr;
        // If two actions bear the text, the last one is used.
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Show Recipes Using It")) entry = action;
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        // The same QAction is in the window's mnuActions, so the context menu and the actions menu
        // share one command.
        QVERIFY(w.mnuActions->actions().contains(entry));
        // Closed before the action is triggered, so no popup is still open when the focus is
        // checked.
        menu->hide();
        entry->trigger();

        QVERIFY(w.filterLine->isVisible());
        QCOMPARE(w.filterLine->Edit()->text(), name);
        QCOMPARE(w.filterLine->Mode(), mode);
        QCOMPARE(Shown(w.lvRecipes), shown);
        // Gin Fizz uses both Soda Water and Tall Highball, so it passes the filter and stays
        // selected.
        QCOMPARE(w.lvRecipes->SelectedKey(), QStringLiteral("Gin Fizz"));
        QCOMPARE(w.CurrentRecipe()->Name, QStringLiteral("Gin Fizz"));
        QCOMPARE(QApplication::focusWidget(), w.lvRecipes);
        // The count follows the row: 2 for Soda Water, 1 for Tall Highball.
        QCOMPARE(w.windowTitle(), QStringLiteral("Recipes - (%1 of 4 Entries)").arg(shown.size()));
    }

    // The entry points also serve a caller outside the window (the picker): a recipe that
    // does not use the ingredient is let go.
    void showRecipesUsingFromOutside() {
        Fixture f(QStringLiteral("recipes"));
        frmRecipes& w = f.Recipes();
        // Vodka Soda has no Lime Wedge line; Gimlet is the only recipe that does, so the selection
        // has to go.
        w.lvRecipes->SelectKey(QStringLiteral("Vodka Soda"));
        w.ShowRecipesUsingIngredient(QStringLiteral("Lime Wedge"));
        QCOMPARE(Shown(w.lvRecipes), QStringList{"Gimlet"});
        QVERIFY(w.lvRecipes->SelectedKey().isEmpty());
        QVERIFY(!w.CurrentRecipe());
        // A direct call switches the line's mode, and Cocktail Glass again leaves Gimlet alone.
        w.ShowRecipesUsingGlass(QStringLiteral("Cocktail Glass"));
        QCOMPARE(w.filterLine->Mode(), int(frmRecipes::ByGlass));
        QCOMPARE(Shown(w.lvRecipes), QStringList{"Gimlet"});
    }

    // Opened, the glasses' line covers the top of the list; nothing else moves, and closed,
    // the list is as designed again.
    void glassesLineKeepsTheLayout() {
        Fixture f(QStringLiteral("glasses"));
        frmGlasses& w = f.Glasses();
        QList<QRect> places;
        // Direct children and their geometries are kept in the same order, so they can be compared
        // by index after Find.
        const QList<QWidget*> others = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : others) places << control->geometry();
        const QRect list = w.LV->geometry();
        const QSize size = w.size();

        w.Find();
        QVERIFY(w.filterLine->isVisible());
        // The line takes the list's old top, and the list starts one pixel under the line's
        // bottom, as QRect's bottom is inclusive; the list keeps its bottom, so it loses the
        // line's height.
        QCOMPARE(w.filterLine->geometry().top(), list.top());
        QCOMPARE(w.LV->geometry().top(), w.filterLine->geometry().bottom() + 1);
        QCOMPARE(w.LV->geometry().bottom(), list.bottom());
        QCOMPARE(w.size(), size);
        // The list and the line are skipped; every other direct child must keep its place.
        for (qsizetype i = 0; i < others.size(); ++i)
            if (others[i] != w.LV && others[i] != w.filterLine)
                QCOMPARE(others[i]->geometry(), places[i]);

        QTest::keyClick(w.filterLine->Edit(), Qt::Key_Escape);
        // After Escape the list's whole geometry, top included, is exactly as before Find.
        QCOMPARE(w.LV->geometry(), list);
    }

    // The new controls are named for screen readers and give their hints.
    void filterControlsHaveNamesAndHints_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("name");
        QTest::newRow("recipes") << "recipes"
                                 << "Find recipes";
        QTest::newRow("glasses") << "glasses"
                                 << "Find glasses";
    }
    void filterControlsHaveNamesAndHints() {
        QFETCH(QString, editor);
        QFETCH(QString, name);
        Fixture f(editor);
        // Find opens the line and puts the focus on its edit, so the fake's hint must then be the
        // edit's description.
        f.form->Find();
        QCOMPARE(f.line->Edit()->accessibleName(), name);
        QVERIFY(!f.line->Edit()->accessibleDescription().isEmpty());
        QCOMPARE(f.fakes.hint, f.line->Edit()->accessibleDescription());
        if (f.IsRecipes()) {
            QVERIFY(!f.line->ModeBox()->accessibleName().isEmpty());
            // Only the recipes line has a mode box; focusing it must replace the hint, polled
            // since the change follows the focus event.
            f.line->ModeBox()->setFocus();
            QTRY_COMPARE(f.fakes.hint, f.line->ModeBox()->accessibleDescription());
            QVERIFY(!f.fakes.hint.isEmpty());
        }
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the slots; the moc include
// supplies Q_OBJECT's code for a class defined in a .cpp file.
QTEST_MAIN(tst_ListFilters)
#include "tst_ListFilters.moc"
