/*
 * Checks that an edit made through one window, its undo and its redo reach every other window open
 * over the same database at once. The Windows fixture opens the recipe editor, browser, glasses
 * editor, ingredients editor and ingredient picker over one Database and one FakeServices context,
 * and Shown flattens what each displays into strings. Each data row is a callable edit. The test
 * compares the live windows after the edit, the undo and the redo with a second Windows built from
 * a copy of the data at that moment, so a window that missed a change shows up as a difference.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>

#include "Database.h"
#include "FakeIngredientPicker.h"
#include "FakeServices.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "PageLabel.h"
#include "SampleDatabase.h"
#include "frmAddIngredient.h"
#include "frmBrowse.h"
#include "frmGlasses.h"
#include "frmIngredients.h"
#include "frmRecipes.h"

namespace {

// Every window that shows recipes, glasses or ingredients, open over one database. Only the
// window an edit is made in is shown; the others stay hidden, as windows behind it do.
struct Windows {
    Database db;
    FakeServices fakes{&db};
    FakeIngredientPicker picker;
    std::unique_ptr<frmRecipes> recipes;
    std::unique_ptr<frmBrowse> browser;
    std::unique_ptr<frmGlasses> glasses;
    std::unique_ptr<frmIngredients> ingredients;
    std::unique_ptr<frmAddIngredient> pickerDialog;

    // With data, the records are copied into db before any window exists, so the new windows load
    // over the copy. Without data, the sample database fills db. Every window is loaded only after
    // all of them are built and the recipe editor has its picker.
    explicit Windows(const Database* data = nullptr) {
        if (data)
            Copy(*data);
        else
            SampleDatabase::Fill(db);
        recipes = std::make_unique<frmRecipes>(fakes.context);
        // The recipe editor takes ingredient names from the fake picker rather than a dialog, so a
        // row sets picker.answers before it calls AddIngredient.
        recipes->SetIngredientPicker(&picker);
        browser = std::make_unique<frmBrowse>(fakes.context);
        glasses = std::make_unique<frmGlasses>(fakes.context);
        ingredients = std::make_unique<frmIngredients>(fakes.context);
        pickerDialog = std::make_unique<frmAddIngredient>(fakes.context);
        recipes->Load();
        browser->Load();
        glasses->Load();
        ingredients->Load();
        pickerDialog->Load();
    }

    // The records of another database, as they are now.
    void Copy(const Database& from) {
        // Each glass and ingredient is copy-constructed into a new shared record, so undo and redo
        // on the edited database cannot reach the fresh windows' data through a shared pointer.
        for (const auto& glass : from.colGlasses)
            db.colGlasses.Add(std::make_shared<Glass>(*glass), glass->Name);
        for (const auto& ingredient : from.colIngredients)
            db.colIngredients.Add(std::make_shared<Ingredient>(*ingredient), ingredient->Name());
        // Recipes are rebuilt field by field, and each ingredient line is copied under its own
        // ThisKey, so the copy shares no line object with the original.
        for (const auto& recipe : from.colRecipes) {
            auto copy = std::make_shared<Recipe>();
            copy->Category = recipe->Category;
            copy->Glass = recipe->Glass;
            copy->Instructions = recipe->Instructions;
            copy->Level = recipe->Level;
            copy->Name = recipe->Name;
            for (const auto& line : recipe->RecipeIngredients)
                copy->RecipeIngredients.Add(std::make_shared<RecipeIngredient>(*line),
                                            line->ThisKey);
            db.colRecipes.Add(copy, copy->Name);
        }
    }

    // The recipe is selected by key in both the editor's list and the browser's list, so both
    // detail panes show the same recipe.
    void SelectRecipe(const QString& name) {
        recipes->lvRecipes->SelectKey(name);
        Browser()->SelectKey(name);
    }

    KeyedListView* Browser() const {
        return browser->findChild<KeyedListView*>(QStringLiteral("lvRecipes"));
    }

    // What every window shows of the data, in an order that does not depend on where rows
    // were put: a window that followed the edits shows what one opened now shows.
    QStringList Shown() const {
        // Each row becomes its text, plus '=' and the given sub-item when subItem is not negative.
        // For example, text "A" with sub-item "B" gives "A=B". The rows are sorted and joined with
        // commas, so where a window inserted a row does not matter.
        const auto rows = [](const KeyedListView* lv, int subItem = -1) {
            QStringList texts;
            for (int i = 0; i < lv->Count(); ++i)
                texts << lv->TextAt(i) +
                             (subItem < 0 ? QString() : '=' + lv->SubItemAt(i, subItem));
            texts.sort();
            return texts.join(',');
        };
        // Each node becomes "name<parent", with nothing after '<' for a top-level node. The list
        // is sorted, so the order in which nodes were inserted does not matter.
        const auto nodes = [](QTreeWidget* tree) {
            QStringList names;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                names << (*it)->text(0) + '<' +
                             ((*it)->parent() ? (*it)->parent()->text(0) : QString());
            names.sort();
            return names.join(',');
        };
        // The glass choices keep the combo box's own order and are not sorted like the lists.
        QStringList glassChoices;
        for (int i = 0; i < recipes->cboGlass->count(); ++i)
            glassChoices << recipes->cboGlass->itemText(i);
        const auto label = [this](const char* name) {
            return browser->findChild<QLabel*>(QLatin1String(name))->text();
        };
        // The eight entries are fixed in position. Entry 1 is the recipe shown in the editor and
        // entry 4 is the browser's page; the undo check drops both.
        return {"recipes: " + rows(recipes->lvRecipes, 1),
                "recipe shown: " + recipes->lvRecipes->SelectedKey() + " in " +
                    recipes->cboGlass->currentText() + ": " + rows(recipes->lvRecipeIng, 1),
                "glass choices: " + glassChoices.join(','),
                "browser: " + rows(Browser()),
                "browser page: " + label("lblName") + '/' + label("lblGlass") + '/' +
                    label("lblIngs") + '/' + label("lblAmt"),
                "glasses: " + rows(glasses->LV),
                "ingredients: " + nodes(ingredients->findChild<IngredientTreeView*>()),
                "picker: " + nodes(pickerDialog->TV)};
    }
};

using Edit = std::function<void(Windows&)>;

}  // namespace

// Registers the std::function type, so an Edit can be a QTest data column.
Q_DECLARE_METATYPE(Edit)

// An edit made in one window, its undo and its redo show at once in every other open window
// that shows the record: the recipe editor, the browser, the picker and the hidden glasses
// and ingredients editors.
class tst_WindowsFollowEdits : public QObject {
    Q_OBJECT

private slots:
    void everyWindowFollows_data() {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("recipe renamed in the recipe editor") << Edit([](Windows& w) {
            QAbstractItemModel* model = w.recipes->lvRecipes->model();
            const int row = w.recipes->lvRecipes->IndexOfKey("Manhattan");
            // The rename goes through the list's model, the same path as an in-place edit.
            QVERIFY(model->setData(model->index(row, 0), "Brooklyn"));
        });
        QTest::newRow("line added in the recipe editor") << Edit([](Windows& w) {
            // The picker's single answer is the ingredient name the new line gets.
            w.picker.answers = {"Olive"};
            w.recipes->AddIngredient();
        });
        QTest::newRow("line removed in the recipe editor") << Edit([](Windows& w) {
            // The fake message box answers yes to the confirmation that the removal asks for.
            w.fakes.messages.answers = {true};
            w.recipes->lvRecipeIng->SelectIndex(0);
            w.recipes->RemoveIngredient();
        });
        QTest::newRow("recipe added in the recipe editor") << Edit([](Windows& w) {
            w.fakes.messages.answers = {true};
            w.recipes->AddRecipe();
        });
        QTest::newRow("recipe removed in the recipe editor") << Edit([](Windows& w) {
            w.fakes.messages.answers = {true};
            w.recipes->RemoveRecipe();
        });
        QTest::newRow("glass renamed in the glasses editor") << Edit([](Windows& w) {
            QAbstractItemModel* model = w.glasses->LV->model();
            const int row = w.glasses->LV->IndexOfKey("Cocktail Glass");
            QVERIFY(model->setData(model->index(row, 0), "Martini Glass"));
        });
        QTest::newRow("ingredient renamed in the ingredients editor") << Edit([](Windows& w) {
            w.ingredients->show();
            // The ingredients editor is shown only for this row, because the F2 in-place editor
            // needs a visible, exposed tree.
            QVERIFY(QTest::qWaitForWindowExposed(w.ingredients.get()));
            auto* tree = w.ingredients->findChild<IngredientTreeView*>();
            tree->setCurrentItem(tree->Node("Sweet Vermouth"));
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_F2);
            QLineEdit* editor = tree->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText("Rosso Vermouth");
            QTest::keyClick(editor, Qt::Key_Return);
            // The edit is confirmed in the collection itself before the test goes on to compare
            // the windows.
            QTRY_VERIFY(w.db.colIngredients.Contains("Rosso Vermouth"));
        });
    }

    void everyWindowFollows() {
        QFETCH(Edit, edit);
        Windows windows;
        windows.SelectRecipe("Manhattan");
        const QStringList before = windows.Shown();
        QUndoStack& history = *windows.fakes.context.undoStack;

        // Windows opened now over the data as it is, showing the same recipe.
        const auto fresh = [&windows] {
            Windows now(&windows.db);
            now.SelectRecipe(windows.recipes->lvRecipes->SelectedKey());
            now.Browser()->SelectKey(windows.Browser()->SelectedKey());
            return now.Shown();
        };

        edit(windows);
        // Each edit must push exactly one undo step, so a single undo and redo cover it.
        QCOMPARE(history.count(), 1);
        const QStringList after = windows.Shown();
        QVERIFY(after != before);
        // After the edit, the live windows must match windows opened over the data as it now is.
        QCOMPARE(after, fresh());

        history.undo();
        QCOMPARE(windows.Shown(), fresh());
        // All as before, but for which recipe the editor and the browser show.
        QStringList undone = windows.Shown();
        QStringList was = before;
        for (QStringList* shown : {&undone, &was}) {
            // Index 4 is removed before index 1; removing 1 first would shift the browser page
            // down to index 3.
            shown->removeAt(4);
            shown->removeAt(1);
        }
        QCOMPARE(undone, was);

        history.redo();
        QCOMPARE(windows.Shown(), fresh());
    }
};

QTEST_MAIN(tst_WindowsFollowEdits)
#include "tst_WindowsFollowEdits.moc"
