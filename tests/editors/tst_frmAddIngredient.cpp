/*
 * Tests the ingredient-picking dialog frmAddIngredient on its own, through DialogIngredientPicker,
 * and from the recipe editor's Insert key. Picker builds a database holding a six-ingredient tree
 * plus fake services, and Open creates, loads and shows one dialog. The modal tests cannot open
 * the dialog themselves, because PickIngredient blocks until it closes. They first queue their
 * steps with WhenModal, then make the blocking call and check what it returned. Messages and hints
 * are read back from the fakes, which record them instead of showing them.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include "Database.h"
#include "DialogIngredientPicker.h"
#include "FakeServices.h"
#include "FilterLine.h"
#include "IngredientTreeView.h"
#include "ItemContextMenu.h"
#include "KeyedListView.h"
#include "TreeDump.h"
#include "frmAddIngredient.h"
#include "frmRecipes.h"

namespace {

using Style = FakeMessageBoxes::Style;

// The parent is given by name and stays empty for a top-level ingredient, and the ingredient is
// keyed by its name in colIngredients.
void AddIngredient(Database& db, const QString& name, const QString& parent = {}) {
    auto ingredient = std::make_shared<Ingredient>();
    ingredient->SetName(name);
    ingredient->SetParentItem(parent);
    db.colIngredients.Add(ingredient, name);
}

// Spirits > Gin > London Dry Gin > Navy Strength, plus a second top-level branch.
void FillTree(Database& db) {
    // Six ingredients in all, which is the NodeCount the later tests expect. Spirits is added
    // before Juices, so the tree's Juices-first order comes from the dialog, not from insertion.
    AddIngredient(db, QStringLiteral("Spirits"));
    AddIngredient(db, QStringLiteral("Juices"));
    AddIngredient(db, QStringLiteral("Gin"), QStringLiteral("Spirits"));
    AddIngredient(db, QStringLiteral("Lime Juice"), QStringLiteral("Juices"));
    AddIngredient(db, QStringLiteral("London Dry Gin"), QStringLiteral("Gin"));
    AddIngredient(db, QStringLiteral("Navy Strength"), QStringLiteral("London Dry Gin"));
}

// db is declared before fakes, and members are built in declaration order, so the database already
// exists when fakes receives its address. dialog stays empty until Open; the
// DialogIngredientPicker tests never call Open and let the picker build its own dialog.
struct Picker {
    Database db;
    FakeServices fakes{&db};
    std::unique_ptr<frmAddIngredient> dialog;

    // Passing false leaves the database empty, for the row where the tree holds nothing but its
    // root.
    explicit Picker(bool filled = true) {
        if (filled) FillTree(db);
    }

    // Load runs before show, so the tree is built when the dialog appears. The dialog must be
    // active for the key clicks and focus changes that follow; if it never becomes active, only a
    // warning is printed. Calling Open again replaces the previous dialog.
    frmAddIngredient& Open() {
        dialog = std::make_unique<frmAddIngredient>(fakes.context);
        dialog->Load();
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get())) qWarning("dialog not active");
        return *dialog;
    }

    // Opens each ancestor first so the node can be seen, then makes it current and checks that
    // this also selected it. A failed check ends only this helper, not the calling test.
    void Select(const QString& name) {
        QTreeWidgetItem* node = dialog->TV->Node(name);
        QVERIFY2(node, qPrintable(name));
        for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
        dialog->TV->setCurrentItem(node);
        QVERIFY(node->isSelected());
    }
};

// The filter line as Ctrl+F opens it in the dialog.
FilterLine* OpenFilterLine(frmAddIngredient* d) {
    // Returns null when the dialog never becomes active or Ctrl+F left the focus outside the
    // line's edit; callers check the result with QVERIFY.
    if (!QTest::qWaitForWindowActive(d)) return nullptr;
    QTest::keyClick(d->TV, Qt::Key_F, Qt::ControlModifier);
    return d->filterLine->Edit()->hasFocus() ? d->filterLine : nullptr;
}

// Runs fn on the modal dialog as soon as it is up.
void WhenModal(std::function<void(frmAddIngredient*)> fn) {
    // A zero-delay timer runs once the event loop turns, and that is the modal dialog's own loop
    // once exec has started. Until a frmAddIngredient is the active modal widget, the lambda
    // queues itself again. One call therefore serves exactly one dialog, and it must be made
    // before the blocking call.
    QTimer::singleShot(0, [fn] {
        auto* dialog = qobject_cast<frmAddIngredient*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenModal(fn);
            return;
        }
        fn(dialog);
    });
}

}  // namespace

class tst_frmAddIngredient : public QObject {
    Q_OBJECT

private slots:
    // The root's children come sorted, Juices before Spirits. Navy Strength hangs under London Dry
    // Gin, three levels down, because parents are matched by name.
    void theDialogShowsTheWholeTree() {
        Picker p;
        frmAddIngredient& d = p.Open();
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Ingredient"));
        QCOMPARE(d.cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(d.cmdClose->text(), QStringLiteral("&Close"));
        QVERIFY(d.cmdOK->isDefault());
        QTreeWidgetItem* root = d.TV->Root();
        QVERIFY(root);
        QCOMPARE(root->text(0), QStringLiteral("Ingredients"));
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("Juices"));
        QCOMPARE(root->child(1)->text(0), QStringLiteral("Spirits"));
        QCOMPARE(d.TV->Node(QStringLiteral("Navy Strength"))->parent(),
                 d.TV->Node(QStringLiteral("London Dry Gin")));
        QCOMPARE(d.TV->NodeCount(), 6);
    }

    void theRootWillNotCollapse() {
        Picker p;
        frmAddIngredient& d = p.Open();
        // Collapsing the root is refused, while an ordinary branch such as Spirits still
        // collapses.
        d.TV->collapseItem(d.TV->Root());
        QVERIFY(d.TV->Root()->isExpanded());
        QTreeWidgetItem* spirits = d.TV->Node(QStringLiteral("Spirits"));
        d.TV->expandItem(spirits);
        d.TV->collapseItem(spirits);
        QVERIFY(!spirits->isExpanded());
        // From the keyboard too.
        d.TV->setCurrentItem(d.TV->Root());
        QTest::keyClick(d.TV, Qt::Key_Left);
        QVERIFY(d.TV->Root()->isExpanded());
    }

    // The last row has an empty database, so the root is the only thing there is to select.
    void okNeedsAnIngredient_data() {
        QTest::addColumn<bool>("selectRoot");
        QTest::addColumn<bool>("filled");
        QTest::newRow("nothing selected") << false << true;
        QTest::newRow("root selected") << true << true;
        QTest::newRow("no ingredients at all") << true << false;
    }
    void okNeedsAnIngredient() {
        QFETCH(bool, selectRoot);
        QFETCH(bool, filled);
        Picker p(filled);
        frmAddIngredient& d = p.Open();
        if (!filled) QCOMPARE(d.TV->topLevelItemCount(), 1);
        // Clears the selection so the first row really starts with nothing chosen, whatever Open
        // left current.
        d.TV->clearSelection();
        if (selectRoot) d.TV->setCurrentItem(d.TV->Root());
        // Each of the three rows shows one INPUT ERROR message, leaves the dialog open and gives
        // no ingredient.
        d.cmdOK->click();
        QCOMPARE(p.fakes.messages.calls.size(), 1);
        QCOMPARE(p.fakes.messages.Last().style, Style::Information);
        QCOMPARE(p.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
        QCOMPARE(p.fakes.messages.Last().text, QStringLiteral("No ingredient selected."));
        QVERIFY(d.isVisible());
        QCOMPARE(d.SelectedIngredient(), QString());

        // Close still leaves without a choice.
        d.cmdClose->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.SelectedIngredient(), QString());
    }

    void choosingAnIngredient_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("deep, OK button") << "Navy Strength" << false;
        QTest::newRow("deep, Enter") << "Navy Strength" << true;
        QTest::newRow("with sub-ingredients") << "Gin" << false;
        QTest::newRow("top level, Enter") << "Juices" << true;
    }
    // Enter in the tree accepts the dialog just as the OK button does, for a leaf, a branch or a
    // top-level node.
    void choosingAnIngredient() {
        QFETCH(QString, name);
        QFETCH(bool, byEnter);
        Picker p;
        frmAddIngredient& d = p.Open();
        p.Select(name);
        if (byEnter) {
            d.TV->setFocus();
            QTest::keyClick(d.TV, Qt::Key_Return);
        } else {
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        }
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.SelectedIngredient(), name);  // the name alone, not a path
        QVERIFY(p.fakes.messages.calls.isEmpty());
    }

    void leavingWithoutAChoice_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "close";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("title bar") << "titlebar";
    }
    void leavingWithoutAChoice() {
        QFETCH(QString, how);
        Picker p;
        frmAddIngredient& d = p.Open();
        p.Select(QStringLiteral("Gin"));
        // The title-bar close is modelled by close(), which returns true once the close is
        // accepted. All three ways end as Rejected with no choice.
        if (how == QLatin1String("close"))
            QTest::mouseClick(d.cmdClose, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(d.TV, Qt::Key_Escape);
        else
            QVERIFY(d.close());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.SelectedIngredient(), QString());
    }

    void hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("TV") << "TV"
                            << "Select the ingredient to add here ...";
        QTest::newRow("cmdOK") << "cmdOK"
                               << "Click here to add the selected ingredient ...";
        QTest::newRow("cmdClose") << "cmdClose"
                                  << "Click here to cancel adding an ingredient ...";
    }
    void hints() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Picker p;
        frmAddIngredient& d = p.Open();
        auto* widget = d.findChild<QWidget*>(control);
        QVERIFY(widget);
        // Another control takes the focus first, because setFocus on a widget that already has it
        // sends no focus event, and so would set no hint.
        QWidget* other = widget == d.cmdClose ? static_cast<QWidget*>(d.cmdOK) : d.cmdClose;
        other->setFocus();
        widget->setFocus();
        QCOMPARE(p.fakes.hint, hint);
        // Hiding the dialog counts as leaving it, and the hint empties.
        d.hide();  // leaving the dialog clears the hint
        QCOMPARE(p.fakes.hint, QString());
    }

    // The real picker runs the dialog modally and builds the tree afresh every time.
    void eachPickSeesTheIngredientsOfThatMoment() {
        // The first pick counts six nodes and takes Lime Juice with OK. The second pick comes
        // after Orange Juice is added and counts seven, which shows that the tree was built again
        // rather than reused. Escape then returns an empty ingredient.
        Picker p;
        DialogIngredientPicker picker(p.fakes.context);
        int nodes = 0;
        WhenModal([&](frmAddIngredient* d) {
            nodes = d->TV->NodeCount();
            d->TV->setCurrentItem(d->TV->Node(QStringLiteral("Lime Juice")));
            d->cmdOK->click();
        });
        QCOMPARE(picker.PickIngredient(nullptr).ingredient, QStringLiteral("Lime Juice"));
        QCOMPARE(nodes, 6);

        AddIngredient(p.db, QStringLiteral("Orange Juice"), QStringLiteral("Juices"));
        WhenModal([&](frmAddIngredient* d) {
            nodes = d->TV->NodeCount();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(picker.PickIngredient(nullptr).ingredient, QString());
        QCOMPARE(nodes, 7);
    }

    // Ctrl+F in the dialog finds an ingredient however deep, without opening a branch first.
    void findsADeepIngredientByTyping_data() {
        // The key pressed in the filter line. Down and Return both move to the tree with the first
        // match selected, so a second Return accepts it. Escape only closes the line and shows the
        // whole tree again, and a second Escape rejects the dialog.
        QTest::addColumn<int>("toTree");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Down, then Enter takes it") << int(Qt::Key_Down) << "Navy Strength";
        QTest::newRow("Enter, then Enter takes it") << int(Qt::Key_Return) << "Navy Strength";
        QTest::newRow("Escape closes the line only") << int(Qt::Key_Escape) << "";
    }
    void findsADeepIngredientByTyping() {
        QFETCH(int, toTree);
        QFETCH(QString, chosen);
        Picker p;
        DialogIngredientPicker picker(p.fakes.context);
        bool done = false;
        WhenModal([&](frmAddIngredient* d) {
            // If a failed check returns from the lambda early, the guard still rejects the dialog.
            // PickIngredient then returns instead of waiting forever.
            const auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->reject();
            });
            QVERIFY(!d->filterLine->isVisible());
            FilterLine* line = OpenFilterLine(d);
            QVERIFY(line);
            QCOMPARE(p.fakes.hint,
                     QStringLiteral("Type part of a name to show only the "
                                    "ingredients containing it; ENTER or DOWN "
                                    "goes to the first one, ESC shows all again ..."));
            QTest::keyClicks(line->Edit(), QStringLiteral("navy"));
            // ShownRows gives each visible row with one dot per level. "navy" leaves only Navy
            // Strength and the chain of ancestors above it, so no branch had to be opened first.
            QCOMPARE(
                ShownRows(d->TV),
                QStringLiteral("Ingredients,.Spirits,..Gin,...London Dry Gin,....Navy Strength"));
            QTest::keyClick(line->Edit(), Qt::Key(toTree));
            QVERIFY(d->isVisible());
            QVERIFY(d->TV->hasFocus());
            if (toTree == Qt::Key_Escape) {
                QVERIFY(!line->isVisible());
                QCOMPARE(ShownRows(d->TV), QStringLiteral("Ingredients,.Juices,.Spirits"));
                QTest::keyClick(d->TV, Qt::Key_Escape);  // now the dialog's own
            } else {
                QCOMPARE(d->TV->selectedItems(),
                         QList<QTreeWidgetItem*>{d->TV->Node(QStringLiteral("Navy Strength"))});
                QTest::keyClick(d->TV, Qt::Key_Return);
            }
            // Records, inside the modal loop, whether the final key closed the dialog; this is
            // checked once PickIngredient returns.
            done = !d->isVisible();
        });
        const IngredientPicker::Choice choice = picker.PickIngredient(nullptr);
        QVERIFY(done);
        QCOMPARE(choice.ingredient, chosen);
        QVERIFY(!choice.showRecipes);
        QVERIFY(p.fakes.messages.calls.isEmpty());
    }

    // "Show Recipes Using It" closes the dialog as Close does and hands the request back.
    void showRecipesUsingIt_data() {
        // An empty name means the root is selected.
        QTest::addColumn<QString>("selected");  // empty: the root
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("button") << "London Dry Gin" << false;
        QTest::newRow("context menu, found by typing") << "London Dry Gin" << true;
        QTest::newRow("button, the root") << "" << false;
        QTest::newRow("context menu, the root") << "" << true;
    }
    void showRecipesUsingIt() {
        QFETCH(QString, selected);
        QFETCH(bool, fromMenu);
        Picker p;
        DialogIngredientPicker picker(p.fakes.context);
        bool stayedOpen = false;
        WhenModal([&](frmAddIngredient* d) {
            const auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->reject();
            });
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(d->cmdShowRecipes->text(), QStringLiteral("Show Recipes Using It"));
            // In the row's empty left part: OK and Close keep their places.
            QVERIFY(d->cmdShowRecipes->geometry().right() < d->cmdOK->geometry().left());
            // Also checks that the button is at least as wide as its text needs.
            QVERIFY(d->cmdShowRecipes->sizeHint().width() <= d->cmdShowRecipes->width());
            if (selected.isEmpty()) {
                d->TV->setCurrentItem(d->TV->Root());
            } else {
                // Typing "dry" matches only London Dry Gin among the six names, so Down selects
                // it.
                FilterLine* line = OpenFilterLine(d);
                QVERIFY(line);
                QTest::keyClicks(line->Edit(), QStringLiteral("dry"));
                QTest::keyClick(line->Edit(), Qt::Key_Down);
            }
            if (fromMenu) {
                // Shift+F10 opens the item context menu, which holds only the Show Recipes action,
                // disabled on the root. For the root the menu is closed and the lambda returns
                // with the dialog still open, so the guard rejects it.
                QTest::keyClick(d->TV, Qt::Key_F10, Qt::ShiftModifier);
                auto* menu = d->TV->findChild<ItemContextMenu*>();
                QVERIFY(menu);
                QTRY_VERIFY(menu->isVisible());
                QCOMPARE(menu->actions(), QList<QAction*>{d->mnuShowRecipes});
                QCOMPARE(d->mnuShowRecipes->text(), QStringLiteral("Show Recipes Using It"));
                QCOMPARE(d->mnuShowRecipes->isEnabled(), !selected.isEmpty());
                if (selected.isEmpty()) {
                    menu->close();
                    stayedOpen = d->isVisible();
                    return;
                }
                menu->setActiveAction(d->mnuShowRecipes);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                d->cmdShowRecipes->click();
            }
            // With a name selected the wait ends at once, and the next line must find the dialog
            // hidden. For the root, pressing the button keeps the dialog open, and the wait ends
            // once the message is recorded.
            QTRY_VERIFY(!d->isVisible() || !selected.isEmpty() || p.fakes.messages.calls.size());
            stayedOpen = d->isVisible();
            if (!stayedOpen) {
                QCOMPARE(d->result(), int(QDialog::Rejected));
                QCOMPARE(d->SelectedIngredient(), QString());
                QCOMPARE(d->RecipesAskedFor(), selected);
            }
        });
        const IngredientPicker::Choice choice = picker.PickIngredient(nullptr);
        // Only the root leaves the dialog open. Otherwise the choice carries the name with
        // showRecipes set. The root gives one "No ingredient selected." message from the button
        // but none from the menu, whose action was disabled.
        QCOMPARE(stayedOpen, selected.isEmpty());
        QCOMPARE(choice.ingredient, selected);
        QCOMPARE(choice.showRecipes, !selected.isEmpty());
        if (selected.isEmpty() && !fromMenu) {
            QCOMPARE(p.fakes.messages.calls.size(), 1);
            QCOMPARE(p.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
            QCOMPARE(p.fakes.messages.Last().text, QStringLiteral("No ingredient selected."));
        } else {
            QVERIFY(p.fakes.messages.calls.isEmpty());
        }
    }

    // From the recipe editor's Insert: asking for the recipes adds no line.
    void showRecipesFromTheRecipeEditorAddsNoLine() {
        // Show Recipes chosen from the Insert picker closes the dialog, but the recipe gains no
        // line, its list stays empty, and no message or undo step is left behind.
        Picker p;
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = QStringLiteral("Martini");
        p.db.colRecipes.Add(recipe, recipe->Name);
        frmRecipes editor(p.fakes.context);
        editor.Load();
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        bool asked = false;
        WhenModal([&](frmAddIngredient* d) {
            d->TV->setCurrentItem(d->TV->Node(QStringLiteral("Gin")));
            d->cmdShowRecipes->click();
            asked = !d->isVisible();
        });
        editor.lvRecipeIng->setFocus();
        QTest::keyClick(editor.lvRecipeIng, Qt::Key_Insert);
        QVERIFY(asked);
        QCOMPARE(recipe->RecipeIngredients.Count(), 0);
        QCOMPARE(editor.lvRecipeIng->Count(), 0);
        QVERIFY(p.fakes.messages.calls.isEmpty());
        QCOMPARE(p.fakes.context.undoStack->count(), 0);
    }

    // Insert in the recipe editor's line list goes through the real dialog.
    void theRecipeEditorAddsThePickedIngredient() {
        Picker p;
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = QStringLiteral("Martini");
        p.db.colRecipes.Add(recipe, recipe->Name);
        frmRecipes editor(p.fakes.context);
        editor.Load();
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        WhenModal([&](frmAddIngredient* d) {
            QTreeWidgetItem* node = d->TV->Node(QStringLiteral("London Dry Gin"));
            // Opens Gin so that London Dry Gin can be seen before it is made current; Return then
            // accepts it.
            d->TV->Node(QStringLiteral("Gin"))->setExpanded(true);
            d->TV->setCurrentItem(node);
            QTest::keyClick(d->TV, Qt::Key_Return);
        });
        editor.lvRecipeIng->setFocus();
        QTest::keyClick(editor.lvRecipeIng, Qt::Key_Insert);
        // One line named after the picked ingredient now sits in both the recipe and the editor's
        // list.
        QCOMPARE(recipe->RecipeIngredients.Count(), 1);
        QCOMPARE((*recipe->RecipeIngredients.begin())->Name, QStringLiteral("London Dry Gin"));
        QCOMPARE(editor.lvRecipeIng->Count(), 1);
    }
};

// The class is declared in this .cpp file, so its moc output is included here for Q_OBJECT;
// QTEST_MAIN supplies main, which creates the application and runs each private slot.
QTEST_MAIN(tst_frmAddIngredient)
#include "tst_frmAddIngredient.moc"
