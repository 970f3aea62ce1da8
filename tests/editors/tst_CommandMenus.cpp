// The editors' commands in menus: each window's Actions menu and each list's context menu hold
// the same actions as the keys, enabled as the selection allows while they are open.
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>

#include "Database.h"
#include "FakeIngredientPicker.h"
#include "FakeServices.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "RecordFixtures.h"
#include "frmGlasses.h"
#include "frmIngredients.h"
#include "frmRecipes.h"

namespace {

using Style = FakeMessageBoxes::Style;

// The menu's entries as "text<TAB>key", without the mnemonic marks, and the enabled ones.
QStringList Entries(const QMenu* menu, bool enabledOnly) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || (enabledOnly && !action->isEnabled())) continue;
        // Every '&' is dropped and the shortcut, when there is one, follows a tab in the
        // platform's native text, so "&Add Recipe" with Ins becomes "Add Recipe\tIns". Separators
        // are always skipped and disabled actions only when enabledOnly is set. The menu's order
        // is kept, since the cases compare whole lists.
        QString entry = action->text().remove(u'&');
        if (!action->shortcut().isEmpty())
            entry += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
        entries.append(entry);
    }
    return entries;
}

// Null when no popup is open or the active popup is not a QMenu. Callers poll it with QTRY_
// macros, so a menu that only appears after events are processed is still found.
QMenu* OpenPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// A small database and one of the three editors, loaded and shown.
struct Fixture {
    Database db;
    // fakes.context is what every editor is built with, fakes.messages records each message box an
    // editor shows, and its answers reply to questions.
    FakeServices fakes{&db};
    // Only the recipes editor is handed the picker.
    FakeIngredientPicker picker;
    // Owns the editor, which is destroyed with the fixture.
    std::unique_ptr<ChildForm> form;

    explicit Fixture(const QString& editor) {
        // The data the cases count on: Plain has no ingredient lines, Mojito has one line naming
        // Lime, Lime sits below Fruit, and both recipes are served in Highball.
        auto glass = std::make_shared<Glass>();
        glass->Name = QStringLiteral("Highball");
        db.colGlasses.Add(glass, glass->Name);
        PutIngredient(db, QStringLiteral("Fruit"), {});
        PutIngredient(db, QStringLiteral("Lime"), QStringLiteral("Fruit"));
        PutRecipe(db, QStringLiteral("Mojito"), QStringLiteral("Highball"),
                  {QStringLiteral("Lime")});
        PutRecipe(db, QStringLiteral("Plain"), QStringLiteral("Highball"), {});
        // Any name other than "recipes" or "glasses" gives the ingredients editor.
        if (editor == QLatin1String("recipes")) {
            auto* recipes = new frmRecipes(fakes.context);
            recipes->SetIngredientPicker(&picker);
            form.reset(recipes);
        } else if (editor == QLatin1String("glasses")) {
            form = std::make_unique<frmGlasses>(fakes.context);
        } else {
            form = std::make_unique<frmIngredients>(fakes.context);
        }
        // Load fills the lists before the window shows. The window is then activated and waited on
        // so that keys and popups reach it; if it never becomes active, only a warning is logged
        // and the case goes on.
        form->Load();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("window did not become active");
    }

    template <class T>
    T* Child(const QString& name) const {
        // Null when the form has no child of that type and name.
        return form->findChild<T*>(name);
    }
    QAbstractItemView* View(const QString& name) const { return Child<QAbstractItemView>(name); }
    // The first of the form's menus, or null when it has none, which the cases check before using
    // it.
    QMenu* Actions() const { return form->Menus().value(0); }

    // Selects what a case names: "none", or a list's entry as "list:key" ("TV:" the root).
    void Select(const QString& what) {
        // "none" clears every KeyedListView with SelectIndex(-1); a tree's current item is left as
        // it is.
        if (what == QLatin1String("none")) {
            for (auto* list : form->findChildren<KeyedListView*>()) list->SelectIndex(-1);
            return;
        }
        // "lvRecipes:Plain" gives view "lvRecipes" and key "Plain", and "TV:" gives "TV" with an
        // empty key, which picks the tree's root. Everything after the first colon is the key.
        const QString view = what.section(u':', 0, 0);
        const QString key = what.section(u':', 1);
        // A keyed list is tried first and a tree of that name second. A failed check here returns
        // only from Select, and the calling case goes on.
        if (auto* list = Child<KeyedListView>(view)) {
            list->SelectKey(key);
            QCOMPARE(list->SelectedKey(), key);
        } else {
            auto* tree = Child<IngredientTreeView>(view);
            QTreeWidgetItem* node = key.isEmpty() ? tree->Root() : tree->Node(key);
            QVERIFY(node);
            tree->setCurrentItem(node);
        }
    }
};

}  // namespace

class tst_CommandMenus : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills the table that QTest runs its namesake over, once per row.
    void menusFollowSelection_data();
    void menusFollowSelection();
    void chosenEntryActsOnSelection_data();
    void chosenEntryActsOnSelection();
    void keyboardOpensMenuAtCurrentItem_data();
    void keyboardOpensMenuAtCurrentItem();
    void rightClickOpensMenuAtMouse();
    void keyWorksWithNothingSelected_data();
    void keyWorksWithNothingSelected();
};

// view is the list whose context menu is opened. menuEnabled lists the Actions menu's enabled
// entries while it is open, and contextEnabled lists that list's context menu entries.
void tst_CommandMenus::menusFollowSelection_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("menuEnabled");
    QTest::addColumn<QStringList>("contextEnabled");

    const QString open = QStringLiteral("Open Database\tCtrl+O");
    const QString addRecipe = QStringLiteral("Add Recipe\tIns");
    const QString renameRecipe = QStringLiteral("Rename Recipe\tF2");
    const QString removeRecipe = QStringLiteral("Remove Recipe\tDel");
    const QString addLine = QStringLiteral("Add Ingredient Line\tIns");
    const QString removeLine = QStringLiteral("Remove Ingredient Line\tDel");
    const QString showUsing = QStringLiteral("Show Recipes Using It");
    // With nothing chosen, only the commands that need no selection stay on.
    QTest::newRow("recipes, nothing selected")
        << "recipes"
        << "none"
        << "lvRecipes" << QStringList{open, addRecipe} << QStringList{addRecipe};
    // Plain has no lines, so Remove Ingredient Line and the second "Show Recipes Using It" stay
    // off, while Add Ingredient Line is on.
    QTest::newRow("recipes, recipe without lines")
        << "recipes"
        << "lvRecipes:Plain"
        << "lvRecipeIng"
        << QStringList{open, addRecipe, renameRecipe, removeRecipe, showUsing, addLine}
        << QStringList{addLine};
    // The Actions menu holds two entries named "Show Recipes Using It", one after the recipe
    // commands and one after the line commands. The line one is expected on without the case
    // choosing a line, so Mojito's Lime line must already be current.
    QTest::newRow("recipes, recipe and line")
        << "recipes"
        << "lvRecipes:Mojito"
        << "lvRecipeIng" << QStringList{open,      addRecipe, renameRecipe, removeRecipe,
                                        showUsing, addLine,   removeLine,   showUsing}
        << QStringList{addLine, removeLine, showUsing};
    // Same selection as the row above, but the context menu is opened on the recipe list: the
    // Actions menu does not change, while the context menu holds only the recipe commands.
    QTest::newRow("recipes, recipe's list")
        << "recipes"
        << "lvRecipes:Mojito"
        << "lvRecipes" << QStringList{open,      addRecipe, renameRecipe, removeRecipe,
                                      showUsing, addLine,   removeLine,   showUsing}
        << QStringList{addRecipe, renameRecipe, removeRecipe};

    const QString addGlass = QStringLiteral("Add Glass\tIns");
    const QString renameGlass = QStringLiteral("Rename Glass\tF2");
    const QString removeGlass = QStringLiteral("Remove Glass\tDel");
    QTest::newRow("glasses, nothing selected")
        << "glasses"
        << "none"
        << "LV" << QStringList{addGlass} << QStringList{addGlass};
    QTest::newRow("glasses, a glass") << "glasses"
                                      << "LV:Highball"
                                      << "LV" << QStringList{addGlass, renameGlass, removeGlass}
                                      << QStringList{addGlass, renameGlass, removeGlass};

    const QString addIngredient = QStringLiteral("Add Ingredient\tIns");
    const QString renameIngredient = QStringLiteral("Rename Ingredient\tF2");
    const QString removeIngredient = QStringLiteral("Remove Ingredient\tDel");
    // On the root only Add Ingredient is expected.
    QTest::newRow("ingredients, the root")
        << "ingredients"
        << "TV:"
        << "TV" << QStringList{addIngredient} << QStringList{addIngredient};
    // Rename is expected off for an ingredient that has others below it and on for a leaf, as the
    // next row shows.
    QTest::newRow("ingredients, one with sub-ingredients")
        << "ingredients"
        << "TV:Fruit"
        << "TV" << QStringList{addIngredient, removeIngredient}
        << QStringList{addIngredient, removeIngredient};
    QTest::newRow("ingredients, a leaf")
        << "ingredients"
        << "TV:Lime"
        << "TV" << QStringList{addIngredient, renameIngredient, removeIngredient}
        << QStringList{addIngredient, renameIngredient, removeIngredient};
}

void tst_CommandMenus::menusFollowSelection() {
    QFETCH(QString, editor);
    QFETCH(QString, selection);
    QFETCH(QString, view);
    QFETCH(QStringList, menuEnabled);
    QFETCH(QStringList, contextEnabled);
    Fixture f(editor);
    f.Select(selection);

    QMenu* actions = f.Actions();
    QVERIFY(actions);
    // Taken before the menu opens; the checks after each close expect every entry enabled again.
    const QStringList all = Entries(actions, false);
    // Where the menu pops up does not matter here.
    actions->popup(f.form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(actions->isVisible());
    QCOMPARE(Entries(actions, true), menuEnabled);
    actions->close();
    // Closed, every entry is live again: its key answers whatever the selection.
    QCOMPARE(Entries(actions, true), all);

    QAbstractItemView* list = f.View(view);
    // The list takes focus first, as it would before a user's Shift+F10.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* context = nullptr;
    QTRY_VERIFY((context = OpenPopup()) != nullptr);
    QCOMPARE(Entries(context, true), contextEnabled);
    // The context menu holds the list's own actions, the ones its keys trigger.
    for (QAction* action : context->actions()) {
        QVERIFY(list->actions().contains(action));
        QVERIFY(actions->actions().contains(action));
    }
    context->close();
    // Waits until no popup is open before comparing, so the closed state is the one checked.
    QTRY_VERIFY(!OpenPopup());
    QCOMPARE(Entries(actions, true), all);
}

void tst_CommandMenus::chosenEntryActsOnSelection_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("from");  // where the focus is when the menu is chosen
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("question");

    // from is a control other than the list, so the command must act on the chosen record and not
    // on whatever holds focus. question is the exact text the command asks.
    QTest::newRow("remove recipe") << "recipes"
                                   << "lvRecipes:Plain"
                                   << "lvRecipes"
                                   << "txtInstructions"
                                   << "Remove Recipe"
                                   << "Remove recipe 'Plain' ?";
    QTest::newRow("remove line") << "recipes"
                                 << "lvRecipes:Mojito"
                                 << "lvRecipeIng"
                                 << "txtInstructions"
                                 << "Remove Ingredient Line"
                                 << "Remove ingredient 'Lime' ?";
    QTest::newRow("add recipe") << "recipes"
                                << "lvRecipes:Plain"
                                << "lvRecipes"
                                << "cboLevel"
                                << "Add Recipe"
                                << "Add a new recipe to the database ?";
    // Both Mojito and Plain are served in Highball, hence "2 recipes use it". An empty from makes
    // the test focus the form's first QPlainTextEdit instead.
    QTest::newRow("remove glass") << "glasses"
                                  << "LV:Highball"
                                  << "LV"
                                  << ""
                                  << "Remove Glass"
                                  << "Remove glass 'Highball' ?\n2 recipes "
                                     "use it.";
    // Only Mojito has a line naming Lime, hence "1 recipe uses it".
    QTest::newRow("remove ingredient") << "ingredients"
                                       << "TV:Lime"
                                       << "TV"
                                       << "txtDisplayText"
                                       << "Remove Ingredient"
                                       << "Remove ingredient 'Lime' ?\n1 recipe uses it.";
}

void tst_CommandMenus::chosenEntryActsOnSelection() {
    QFETCH(QString, editor);
    QFETCH(QString, selection);
    QFETCH(QString, view);
    QFETCH(QString, from);
    QFETCH(QString, entry);
    QFETCH(QString, question);

    // Each pass builds a new fixture, once through the Actions menu and once through the list's
    // context menu.
    for (const bool fromContextMenu : {false, true}) {
        Fixture f(editor);
        f.Select(selection);
        // The one question is answered No, so nothing is removed or added and the question is the
        // only message.
        f.fakes.messages.answers = {false};
        QAbstractItemView* list = f.View(view);
        QMenu* menu = f.Actions();
        if (fromContextMenu) {
            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
            QTRY_VERIFY((menu = OpenPopup()) != nullptr);
        } else {
            // The glasses editor names its controls only by their place.
            QWidget* start = from.isEmpty() ? f.form->findChild<QPlainTextEdit*>()
                                            : f.form->findChild<QWidget*>(from);
            QVERIFY(start);
            start->setFocus();
            QTRY_VERIFY(start->hasFocus());
            menu->popup(f.form->mapToGlobal(QPoint(0, 0)));
            QTRY_VERIFY(menu->isVisible());
        }
        // The user walks down to the entry and presses Enter.
        QAction* chosen = nullptr;
        // Picks the entry by its text with '&' removed; if several match, the last one wins.
        for (QAction* action : menu->actions())
            if (action->text().remove(u'&') == entry) chosen = action;
        QVERIFY(chosen);
        while (menu->activeAction() != chosen) QTest::keyClick(menu, Qt::Key_Down);
        // Return triggers the active entry, as a user's Enter would.
        QTest::keyClick(menu, Qt::Key_Return);

        // Exactly one message box must have been shown: the question.
        QTRY_COMPARE(f.fakes.messages.calls.size(), 1);
        QCOMPARE(f.fakes.messages.Last().style, Style::Question);
        QCOMPARE(f.fakes.messages.Last().text, question);
        // The command answered on its list, as its key would.
        QTRY_VERIFY(list->hasFocus());
    }
}

void tst_CommandMenus::keyboardOpensMenuAtCurrentItem_data() {
    QTest::addColumn<bool>("menuKey");
    // Shift+F10 goes in as a key press, and the Menu key as a keyboard context menu event.
    QTest::newRow("Shift+F10") << false;
    QTest::newRow("the Menu key") << true;
}

void tst_CommandMenus::keyboardOpensMenuAtCurrentItem() {
    QFETCH(bool, menuKey);
    Fixture f(QStringLiteral("recipes"));
    // Enough recipes that the one chosen is scrolled far from the list's top.
    for (int i = 0; i < 60; ++i)
        PutRecipe(f.db, QStringLiteral("Recipe %1").arg(i, 2, 10, QChar(u'0')),
                  QStringLiteral("Highball"), {});
    // Loaded again so the list holds the recipes just added.
    f.form->Load();
    auto* list = f.Child<KeyedListView>(QStringLiteral("lvRecipes"));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // Recipe 40 is chosen and the list then scrolled to its top, so the current item is out of
    // view when the menu is asked for.
    list->SelectKey(QStringLiteral("Recipe 40"));
    list->scrollToTop();

    // A point at (3, 3) inside the viewport stands for the mouse, a place the menu must not open
    // at.
    const QPoint mouse = list->viewport()->mapToGlobal(QPoint(3, 3));
    if (menuKey) {
        // The Menu key comes as a context menu event from the keyboard, carrying the mouse's
        // place.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, list->mapFromGlobal(mouse), mouse);
        QApplication::sendEvent(list, &event);
    } else {
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    }
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = OpenPopup()) != nullptr);
    const QRect item = list->visualRect(list->currentIndex());
    // After the menu opens, the current item is back inside the viewport, so the list scrolled it
    // into view.
    QVERIFY(list->viewport()->rect().contains(item));
    const QRect itemOnScreen(list->viewport()->mapToGlobal(item.topLeft()), item.size());
    // Just under the current item, not at the mouse.
    QVERIFY2(qAbs(menu->pos().y() - itemOnScreen.bottom()) <= 1,
             qPrintable(QStringLiteral("menu at %1, item bottom %2")
                            .arg(menu->pos().y())
                            .arg(itemOnScreen.bottom())));
    QVERIFY(menu->pos().x() >= itemOnScreen.left() && menu->pos().x() < itemOnScreen.right());
    menu->close();
}

void tst_CommandMenus::rightClickOpensMenuAtMouse() {
    Fixture f(QStringLiteral("recipes"));
    auto* list = f.Child<KeyedListView>(QStringLiteral("lvRecipes"));
    // Mojito is selected first so the right-click must move the selection to Plain.
    list->SelectKey(QStringLiteral("Mojito"));
    // Plain's row is found through IndexOfKey and its rectangle through the model's index, in
    // viewport coordinates.
    const QRect plain = list->visualRect(list->model()->index(list->IndexOfKey("Plain"), 0));
    const QPoint at = plain.center();
    // The click, then the context menu event the window system makes of it.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = OpenPopup()) != nullptr);
    // A mouse-opened menu appears exactly at the click point.
    QCOMPARE(menu->pos(), list->viewport()->mapToGlobal(at));
    // The click selected the entry it opened the menu on, which the commands then act on.
    QCOMPARE(list->SelectedKey(), QStringLiteral("Plain"));
    menu->close();
}

void tst_CommandMenus::keyWorksWithNothingSelected_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key");
    // An empty message means the key must show nothing at all.
    QTest::addColumn<QString>("message");
    QTest::newRow("Delete, no recipe")
        << "none"
        << "lvRecipes" << int(Qt::Key_Delete) << "No current recipe.";
    QTest::newRow("F2, no recipe") << "none"
                                   << "lvRecipes" << int(Qt::Key_F2) << "";
    // Plain has no lines, so Delete on the line list finds no current line.
    QTest::newRow("Delete, no line")
        << "lvRecipes:Plain"
        << "lvRecipeIng" << int(Qt::Key_Delete) << "No current ingredient.";
}

void tst_CommandMenus::keyWorksWithNothingSelected() {
    QFETCH(QString, selection);
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(QString, message);
    Fixture f(QStringLiteral("recipes"));
    f.Select(selection);
    QAbstractItemView* list = f.View(view);
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // Both menus showed the command disabled and closed again.
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = OpenPopup()) != nullptr);
    bool someDisabled = false;
    for (const QAction* action : menu->actions()) someDisabled |= !action->isEnabled();
    // At least one entry must be disabled while the menu is open.
    QVERIFY(someDisabled);
    menu->close();
    QTRY_VERIFY(!OpenPopup());
    f.Actions()->popup(f.form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(f.Actions()->isVisible());
    f.Actions()->close();
    QTRY_VERIFY(!OpenPopup());
    // Focus goes back to the list, since the menus took it.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());

    // The key goes to the list, where its shared action triggers the command.
    QTest::keyClick(list, static_cast<Qt::Key>(key));
    if (message.isEmpty()) {
        // F2 with nothing to rename does nothing, as before.
        QCOMPARE(f.fakes.messages.calls.size(), 0);
        return;
    }
    // The one message is an information box titled "INPUT ERROR" with the case's text.
    QCOMPARE(f.fakes.messages.calls.size(), 1);
    QCOMPARE(f.fakes.messages.Last().style, Style::Information);
    QCOMPARE(f.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
    QCOMPARE(f.fakes.messages.Last().text, message);
}

QTEST_MAIN(tst_CommandMenus)
#include "tst_CommandMenus.moc"
