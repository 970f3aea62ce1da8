// The ingredients editor, driven as the user drives it: keys in the tree, picks in the panel,
// answers to the questions through the fake message boxes.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "Database.h"
#include "FakeServices.h"
#include "FilterLine.h"
#include "IngredientTreeView.h"
#include "RecordCommand.h"
#include "RemoveRecipeLineCommand.h"
#include "RenameRecipeCommand.h"
#include "TreeDump.h"
#include "frmIngredients.h"

namespace {

using Style = FakeMessageBoxes::Style;

// The parent is stored as a name; an empty parent puts the ingredient straight under the tree's
// root. The collection key is the name exactly as given.
std::shared_ptr<Ingredient> AddIngredient(Database& db, const QString& name,
                                          const QString& parent = QString()) {
    auto ing = std::make_shared<Ingredient>();
    ing->SetName(name);
    ing->SetParentItem(parent);
    db.colIngredients.Add(ing, name);
    return ing;
}

// Line keys run K1, K2, ... within each recipe, so they are unique inside a recipe but repeat
// across recipes. Line names are free text that the form matches against ingredient names.
void AddRecipe(Database& db, const QString& name, const QStringList& lines) {
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = name;
    int n = 0;
    for (const QString& line : lines) {
        auto ri = std::make_shared<RecipeIngredient>();
        ri->Name = line;
        ri->ThisKey = QStringLiteral("K%1").arg(++n);
        recipe->RecipeIngredients.Add(ri, ri->ThisKey);
    }
    db.colRecipes.Add(recipe, name);
}

// Flattens recipe order, then line order, so renames carried into lines and lines kept after
// removals can be compared as one list.
QStringList LineNames(const Database& db) {
    QStringList names;
    for (const auto& recipe : db.colRecipes)
        for (const auto& line : recipe->RecipeIngredients) names << line->Name;
    return names;
}

// Iterator keys in collection order; the tests expect an added or renamed record to come last.
QStringList Keys(const Database& db) {
    QStringList keys;
    for (auto it = db.colIngredients.begin(); it != db.colIngredients.end(); ++it) keys << it.key();
    return keys;
}

// Everything a record holds, to prove that nothing changed.
QString Snapshot(const Database& db) {
    QString out;
    // Name and parent fill %1 and %2 in one call; each later arg fills the lowest placeholder
    // left, ending with display text and shadow in %8 and %9. A ';' closes each record.
    for (const auto& i : db.colIngredients)
        out += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9;")
                   .arg(i->Name(), i->ParentItem())
                   .arg(i->OuncesByte())
                   .arg(i->ActionByte())
                   .arg(i->Color())
                   .arg(i->Opacity())
                   .arg(i->HotSpotID())
                   .arg(i->DisplayText(), i->Shadow());
    return out;
}

}  // namespace

// The forward declaration lets the alias name the class, and Q_DECLARE_METATYPE lets data rows
// carry these lambdas through QTest::addColumn and QFETCH.
class tst_frmIngredients;
using IngredientsAction = std::function<void(tst_frmIngredients&)>;
Q_DECLARE_METATYPE(IngredientsAction)

class tst_frmIngredients : public QObject {
    Q_OBJECT

private:
    // The database, fakes and form are created per test by init and Open, and are released in
    // cleanup form first, so nothing outlives what it points into.
    std::unique_ptr<Database> db;
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<frmIngredients> form;

    // Spirits > (Gin, Rum > Dark Rum), Lime, Syrup; two recipes naming some of them.
    void SampleDatabase() {
        AddIngredient(*db, "Spirits");
        AddIngredient(*db, "Lime");
        auto syrup = AddIngredient(*db, "Syrup");
        syrup->SetDisplayText("Sugar\r\nand water");
        // 255 is the unassigned hotspot, shown as "(Unassigned)".
        syrup->SetHotSpotID(255);
        syrup->SetOpacity(150);  // above the list's range, as a file may hold it
        // Stored with red in the low byte: the panel shows this value as QColor(0x56, 0x34, 0x12).
        syrup->SetColor(0x123456);
        syrup->SetOunces(true);
        AddIngredient(*db, "Gin", "Spirits");
        AddIngredient(*db, "Rum", "Spirits");
        AddIngredient(*db, "Dark Rum", "Rum");
        // Gimlet names Lime twice, once as "lime", so a removal question counts that recipe once
        // and a rename must leave the lower-case line alone. With Daiquiri, Lime is used by 2
        // recipes and Rum by 1.
        AddRecipe(*db, "Gimlet", {"Gin", "Lime", "lime"});
        AddRecipe(*db, "Daiquiri", {"Rum", "Lime", "Syrup"});
    }

    // A failed activation makes QVERIFY return from this helper only; the later key clicks would
    // then go unheard.
    void Open() {
        form = std::make_unique<frmIngredients>(fakes->context);
        form->Load();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // The tree is found by its object name "TV".
    IngredientTreeView* Tree() const { return form->findChild<IngredientTreeView*>("TV"); }
    template <class T>
    T* Control(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }

    // Sets the current item directly, with no key or mouse event, then gives the tree focus so the
    // next keys reach it.
    void Select(const QString& name) {
        QTreeWidgetItem* node = Tree()->Node(name);
        QVERIFY2(node, qPrintable(name));
        Tree()->setCurrentItem(node);
        Tree()->setFocus();
    }

    // Expands every ancestor so the node has a visible row, scrolls it into view, then clicks the
    // centre of its row.
    void ClickNode(const QString& name) {
        QTreeWidgetItem* node = Tree()->Node(name);
        QVERIFY(node);
        for (auto* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
        Tree()->scrollToItem(node);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          Tree()->visualItemRect(node).center());
    }

    // Only a visible QLineEdit counts as an open name editor.
    QLineEdit* Editor() const {
        for (auto* e : Tree()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }

    // F2, type the text, end with key.
    void Rename(const QString& name, const QString& text, Qt::Key end = Qt::Key_Return) {
        Select(name);
        QTest::keyClick(Tree(), Qt::Key_F2);
        QLineEdit* editor = Editor();
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, end);
        QTRY_VERIFY(!Editor());
    }

    FilterLine* Line() const { return form->findChild<FilterLine*>(); }
    // Ctrl+F reaches the window through the frame's Edit > Find.
    void Find(const QString& text) {
        // Find must be available, must show the line and must give its edit the focus before
        // anything is typed.
        QVERIFY(form->CanFind());
        form->Find();
        QVERIFY(Line()->isVisible());
        QVERIFY(Line()->Edit()->hasFocus());
        QTest::keyClicks(Line()->Edit(), text);
    }
    // Sorted, so tests can compare record sets whatever the collection order.
    QStringList SortedKeys() const {
        QStringList keys = Keys(*db);
        keys.sort();
        return keys;
    }

    QString Caption() const { return form->windowTitle(); }
    QString CaptionFor(int count) const {
        return QStringLiteral("Ingredients - (%1 Entries)").arg(count);
    }

    // The nine controls the panel enables for an ingredient.
    QList<QWidget*> EditableControls() const {
        QList<QWidget*> out;
        for (const char* name :
             {"lblHotspotID", "cboHotspotID", "chkOunces", "chkAction", "lblColor", "cmdColor",
              "lblOpacity", "cboOpacity", "txtDisplayText"})
            out << form->findChild<QWidget*>(QLatin1String(name));
        return out;
    }

    // A panel with no ingredient shows its check boxes half-checked, the colour button in the
    // application palette, no opacity entry and no text. The hotspot combo is left out because it
    // keeps its last entry.
    void VerifyPanelEmpty() {
        QVERIFY(!form->CurrentIngredient());
        for (QWidget* w : EditableControls())
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(Control<QCheckBox>("chkOunces")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(Control<QCheckBox>("chkAction")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(Control<QPushButton>("cmdColor")->palette().color(QPalette::Button),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(Combo("cboOpacity")->currentIndex(), -1);
        QCOMPARE(Control<QPlainTextEdit>("txtDisplayText")->toPlainText(), QString());
    }

    // What the window shows, and what the records hold.
    QString Shown() const {
        const QTreeWidgetItem* current = Tree()->currentItem();
        return QStringList{Dump(Tree()->Root()),
                           current ? current->text(0) : QString(),
                           Combo("cboHotspotID")->currentText(),
                           Combo("cboOpacity")->currentText(),
                           QString::number(Control<QCheckBox>("chkOunces")->checkState()),
                           QString::number(Control<QCheckBox>("chkAction")->checkState()),
                           Control<QPlainTextEdit>("txtDisplayText")->toPlainText(),
                           Caption(),
                           LineNames(*db).join(','),
                           Snapshot(*db)}
            .join(QStringLiteral(" | "));
    }

private slots:
    // Runs before each test function and each data row, so every row starts with an empty database
    // and fresh fakes.
    void init() {
        db = std::make_unique<Database>();
        fakes = std::make_unique<FakeServices>(db.get());
    }
    void cleanup() {
        form.reset();
        fakes.reset();
        db.reset();
    }

    // Undo and redo of every edit of the window: with another ingredient selected meanwhile,
    // the window shows exactly what it showed before the edit (the edited ingredient
    // selected, the tree and panel as they were) and, after redo, what it showed after it.
    void undoAndRedoShowWhatCameBack_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<IngredientsAction>("action");
        using Action = IngredientsAction;
        // Each lambda gets the test object so it can use the helpers. Every action is expected to
        // leave exactly one step on the stack.
        QTest::newRow("add") << "Rum" << Action([](tst_frmIngredients& t) {
            t.fakes->messages.answers = {true};
            QTest::keyClick(t.Tree(), Qt::Key_Insert);
        });
        QTest::newRow("remove with those below") << "Rum" << Action([](tst_frmIngredients& t) {
            t.fakes->messages.answers = {true};
            QTest::keyClick(t.Tree(), Qt::Key_Delete);
        });
        QTest::newRow("rename, carried into the lines")
            << "Gin" << Action([](tst_frmIngredients& t) { t.Rename("Gin", "Genever"); });
        QTest::newRow("hotspot") << "Syrup" << Action([](tst_frmIngredients& t) {
            t.Combo("cboHotspotID")->setFocus();
            QTest::keyClick(t.Combo("cboHotspotID"), Qt::Key_Home);
        });
        QTest::newRow("opacity") << "Syrup" << Action([](tst_frmIngredients& t) {
            t.Combo("cboOpacity")->setFocus();
            QTest::keyClick(t.Combo("cboOpacity"), Qt::Key_End);
        });
        QTest::newRow("ounces") << "Syrup" << Action([](tst_frmIngredients& t) {
            t.Control<QCheckBox>("chkOunces")->click();
        });
        QTest::newRow("display text") << "Syrup" << Action([](tst_frmIngredients& t) {
            auto* box = t.Control<QPlainTextEdit>("txtDisplayText");
            box->setFocus();
            QTest::keyClicks(box, "Rich ");
            t.Tree()->setFocus();
        });
    }
    // The node is selected first so that the start state shows it. Lime is then selected before
    // undo and before redo, so the window itself must move the selection back to the edited
    // ingredient.
    void undoAndRedoShowWhatCameBack() {
        QFETCH(QString, node);
        QFETCH(IngredientsAction, action);
        SampleDatabase();
        Open();
        Select(node);
        const QString start = Shown();
        action(*this);
        QCOMPARE(fakes->context.undoStack->count(), 1);
        const QString done = Shown();
        QVERIFY(done != start);

        Select("Lime");
        fakes->context.undoStack->undo();
        QCOMPARE(Shown(), start);
        Select("Lime");
        fakes->context.undoStack->redo();
        QCOMPARE(Shown(), done);
    }

    // --- Opening ---

    void emptyDatabaseShowsTheRootAlone() {
        // The root node exists even with no records; it is titled "Ingredients" and is current, so
        // the panel is empty.
        Open();
        QCOMPARE(Tree()->topLevelItemCount(), 1);
        QVERIFY(Tree()->IsRoot(Tree()->currentItem()));
        QCOMPARE(Tree()->Root()->childCount(), 0);
        QCOMPARE(Tree()->Root()->text(0), QStringLiteral("Ingredients"));
        QCOMPARE(Caption(), QStringLiteral("Ingredients - (0 Entries)"));
        VerifyPanelEmpty();
    }

    // The six records load into a tree whose top level is sorted: Lime, then Spirits, then Syrup.
    // Dark Rum sits under Rum.
    void openingShowsTreeEmptyPanelAndValueLists() {
        SampleDatabase();
        Open();
        QCOMPARE(Caption(), CaptionFor(6));
        QCOMPARE(form->objectName(), QStringLiteral("frmIngredients"));
        QTreeWidgetItem* root = Tree()->Root();
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("Lime"));
        QCOMPARE(root->child(1)->text(0), QStringLiteral("Spirits"));
        QCOMPARE(Tree()->Node("Dark Rum")->parent(), Tree()->Node("Rum"));
        VerifyPanelEmpty();
        QCOMPARE(Combo("cboHotspotID")->currentIndex(), -1);

        QComboBox* hotspot = Combo("cboHotspotID");
        // Hotspot entries are the numbers 0 to 254 and "(Unassigned)" at 255.
        QCOMPARE(hotspot->count(), 256);
        QCOMPARE(hotspot->itemText(0), QStringLiteral("0"));
        QCOMPARE(hotspot->itemText(254), QStringLiteral("254"));
        QCOMPARE(hotspot->itemText(255), QStringLiteral("(Unassigned)"));
        QComboBox* opacity = Combo("cboOpacity");
        // 101 opacity entries, "0 Percent" to "100 Percent", one for each whole percent.
        QCOMPARE(opacity->count(), 101);
        QCOMPARE(opacity->itemText(0), QStringLiteral("0 Percent"));
        QCOMPARE(opacity->itemText(100), QStringLiteral("100 Percent"));

        for (const char* name : {"cboCursor", "cboShadow", "cboHighlight", "cboAnimation",
                                 "cboHelpTopic", "cboZoom"}) {
            QVERIFY(!Combo(name)->isEnabled());
            QCOMPARE(Combo(name)->count(), 0);
        }
    }

    // --- Insert ---

    void insertAddsUnderTheSelectedNode_data() {
        QTest::addColumn<QString>("selected");  // empty: the root
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("expectedParent");
        QTest::newRow("on the root") << QString() << true << QString();
        QTest::newRow("on an ingredient") << "Gin" << true << "Gin";
        QTest::newRow("answered No") << "Gin" << false << QString();
    }
    // Shift is ignored and focus stays on the tree. An accepted insert creates the new ingredient
    // under the selected node, or at top level from the root. Its defaults are ounces on, action
    // off, colour 0xFFFFFF, opacity 0, hotspot 0 and no text, and it becomes current with a
    // caption count of 7.
    void insertAddsUnderTheSelectedNode() {
        QFETCH(QString, selected);
        QFETCH(bool, answer);
        QFETCH(QString, expectedParent);
        SampleDatabase();
        Open();
        if (!selected.isEmpty()) Select(selected);
        Tree()->setFocus();
        fakes->messages.answers = {answer};
        QTest::keyClick(Tree(), Qt::Key_Insert, Qt::ShiftModifier);

        QCOMPARE(fakes->messages.calls.size(), 1);
        QCOMPARE(fakes->messages.Last().style, Style::Question);
        QCOMPARE(fakes->messages.Last().title, QStringLiteral("ADD INGREDIENT"));
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral("Add a new ingredient to the database ?"));
        QVERIFY(Tree()->hasFocus());
        const QString name = QStringLiteral("New Ingredient (change this)");
        // After No, nothing is added and the count stays 6.
        if (!answer) {
            QVERIFY(!db->colIngredients.Contains(name));
            QCOMPARE(Caption(), CaptionFor(6));
            return;
        }
        auto added = db->colIngredients.Item(name);
        QVERIFY(added);
        QCOMPARE(Keys(*db).last(), name);
        QCOMPARE(added->ParentItem(), expectedParent);
        QVERIFY(added->Ounces());
        QVERIFY(!added->Action());
        QCOMPARE(added->Color(), 0xFFFFFF);
        QCOMPARE(added->Opacity(), quint8(0));
        QCOMPARE(added->HotSpotID(), quint8(0));
        QCOMPARE(added->DisplayText(), QString());
        QTreeWidgetItem* node = Tree()->Node(name);
        QVERIFY(node);
        QCOMPARE(node->parent(),
                 expectedParent.isEmpty() ? Tree()->Root() : Tree()->Node(expectedParent));
        QCOMPARE(Tree()->currentItem(), node);
        QCOMPARE(form->CurrentIngredient(), added);
        QCOMPARE(Caption(), CaptionFor(7));
    }

    // The first Insert puts the new ingredient under Lime. The second, from Spirits, asks again
    // but only finds that ingredient: it stays under Lime, becomes current, and Lime is expanded
    // so it can be seen.
    void insertTwiceKeepsOneNewIngredient() {
        SampleDatabase();
        Open();
        Select("Lime");
        QTest::keyClick(Tree(), Qt::Key_Insert);
        QUndoStack& stack = *fakes->context.undoStack;
        QCOMPARE(stack.count(), 1);
        stack.setClean();
        Select("Spirits");
        QTest::keyClick(Tree(), Qt::Key_Insert);
        QCOMPARE(fakes->messages.calls.size(), 2);
        // The second one changes nothing: no step in the history, no mark of a change.
        QCOMPARE(stack.count(), 1);
        QVERIFY(stack.isClean());
        QCOMPARE(Caption(), CaptionFor(7));
        const QString name = QStringLiteral("New Ingredient (change this)");
        QCOMPARE(db->colIngredients.Item(name)->ParentItem(), QStringLiteral("Lime"));
        QCOMPARE(Tree()->currentItem(), Tree()->Node(name));
        QVERIFY(Tree()->Node("Lime")->isExpanded());
    }

    // --- Rename ---

    void renameCarriedIntoRecipeLines_data() {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Lime"
                               << "Key Lime"
                               << "Key Lime";
        QTest::newRow("surrounding spaces") << "Lime"
                                            << "   Key Lime  "
                                            << "Key Lime";
        // "Lime " plus 45 x's is 50 characters and "  tail" makes 56; the stored name is the first
        // 50.
        const QString longName = QStringLiteral("Lime ") + QString(45, QChar('x')) + "  tail";
        QTest::newRow("51+ characters") << "Lime" << longName << longName.left(50);
        // 48 y's, three blanks and z make 52 characters. The first 50 end in two blanks, which
        // trimming removes, leaving the 48 y's.
        QTest::newRow("spaces at the cut")
            << "Lime" << QString(48, QChar('y')) + "   z" << QString(48, QChar('y'));
        QTest::newRow("second level") << "Gin"
                                      << "Old Tom Gin"
                                      << "Old Tom Gin";
        QTest::newRow("named like the root") << "Lime"
                                             << "Ingredients"
                                             << "Ingredients";
    }
    // The same record object is renamed and rekeyed last. Its node keeps its parent and stays
    // current, and the caption count does not change.
    void renameCarriedIntoRecipeLines() {
        QFETCH(QString, oldName);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        SampleDatabase();
        Open();
        const auto record = db->colIngredients.Item(oldName);
        QTreeWidgetItem* parent = Tree()->Node(oldName)->parent();
        QStringList expectedLines = LineNames(*db);
        // The anchored pattern replaces only lines equal to the old name in the same case, so
        // Gimlet's "lime" is expected to stay.
        expectedLines.replaceInStrings(QRegularExpression("^" + oldName + "$"), stored);

        Rename(oldName, typed);

        QVERIFY(fakes->messages.calls.isEmpty());
        QCOMPARE(record->Name(), stored);
        QVERIFY(!db->colIngredients.Contains(oldName));
        QCOMPARE(db->colIngredients.Item(stored), record);
        QCOMPARE(Keys(*db).last(), stored);
        QCOMPARE(LineNames(*db), expectedLines);
        QVERIFY(LineNames(*db).contains("lime"));  // other letter case: not the same name
        QVERIFY(!Tree()->Node(oldName));
        QTreeWidgetItem* node = Tree()->Node(stored);
        QVERIFY(node);
        QCOMPARE(node->text(0), stored);
        QCOMPARE(node->parent(), parent);
        QCOMPARE(Tree()->currentItem(), node);
        QCOMPARE(form->CurrentIngredient(), record);
        QCOMPARE(Caption(), CaptionFor(6));
    }

    void renameRefusedOrAbandoned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("endKey");
        QTest::addColumn<bool>("refused");  // with "Ingredient already in the database."
        // Typing Lime's own name, in any case, is refused, and so is "gin ", which trims to Gin's
        // name in other case. Escape, empty and blank names end without a message.
        QTest::newRow("same name") << "Lime" << int(Qt::Key_Return) << true;
        QTest::newRow("other letter case") << "LIME" << int(Qt::Key_Return) << true;
        QTest::newRow("another's name") << "gin " << int(Qt::Key_Return) << true;
        QTest::newRow("escape") << "Key Lime" << int(Qt::Key_Escape) << false;
        QTest::newRow("empty") << "" << int(Qt::Key_Return) << false;
        QTest::newRow("blanks") << "    " << int(Qt::Key_Return) << false;
    }
    // Whether refused or abandoned, no record, line or key position changes. Lime is still the
    // second key, as seeded, and is still current with the tree focused.
    void renameRefusedOrAbandoned() {
        QFETCH(QString, typed);
        QFETCH(int, endKey);
        QFETCH(bool, refused);
        SampleDatabase();
        Open();
        const QString before = Snapshot(*db);
        const QStringList lines = LineNames(*db);

        Rename("Lime", typed, Qt::Key(endKey));

        if (refused) {
            QCOMPARE(fakes->messages.calls.size(), 1);
            QCOMPARE(fakes->messages.Last().style, Style::Information);
            QCOMPARE(fakes->messages.Last().title, QStringLiteral("INPUT ERROR"));
            QCOMPARE(fakes->messages.Last().text,
                     QStringLiteral("Ingredient already in the database."));
        } else {
            QVERIFY(fakes->messages.calls.isEmpty());
        }
        QCOMPARE(Snapshot(*db), before);
        QCOMPARE(LineNames(*db), lines);
        QCOMPARE(Keys(*db).at(1), QStringLiteral("Lime"));
        QCOMPARE(Tree()->Node("Lime")->text(0), QStringLiteral("Lime"));
        QCOMPARE(Tree()->currentItem(), Tree()->Node("Lime"));
        QVERIFY(Tree()->hasFocus());
    }

    void f2OnlyEditsIngredientsWithoutChildren_data() {
        QTest::addColumn<QString>("selected");  // empty: the root
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("edits");
        // Rum has sub-ingredients, so F2 shows the message quoted below and opens no editor. The
        // root gets neither a message nor an editor. Leaves open an editor at any depth.
        QTest::newRow("has children") << "Rum" << true << false;
        QTest::newRow("root") << QString() << false << false;
        QTest::newRow("leaf under the root") << "Lime" << false << true;
        QTest::newRow("leaf at depth") << "Dark Rum" << false << true;
    }
    void f2OnlyEditsIngredientsWithoutChildren() {
        QFETCH(QString, selected);
        QFETCH(bool, refused);
        QFETCH(bool, edits);
        SampleDatabase();
        Open();
        if (!selected.isEmpty()) Select(selected);
        Tree()->setFocus();
        QTest::keyClick(Tree(), Qt::Key_F2);
        if (refused) {
            QCOMPARE(fakes->messages.calls.size(), 1);
            QCOMPARE(fakes->messages.Last().style, Style::Information);
            QCOMPARE(fakes->messages.Last().title, QStringLiteral("INVALID ACTION"));
            QCOMPARE(fakes->messages.Last().text,
                     QStringLiteral("Cannot edit a top-level ingredient."));
            QVERIFY(Tree()->hasFocus());
        } else {
            QVERIFY(fakes->messages.calls.isEmpty());
        }
        QCOMPARE(Editor() != nullptr, edits);
        // A click on the selected node never starts an edit by itself, not even on a node
        // that has just been renamed. A view that edits on such a click does so once the
        // double-click interval has passed without a second click, and not on the first click
        // after an edit ended: click twice, each time waiting past that interval.
        if (edits) {
            // Any open editor is closed with Escape first, so the clicks start from a node whose
            // edit has just ended.
            QTest::keyClick(Editor(), Qt::Key_Escape);
            QTRY_VERIFY(!Editor());
        }
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                              Tree()->visualItemRect(Tree()->currentItem()).center());
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            QVERIFY(!Editor());
        }
    }

    // Closing with the editor open commits "Key Lime" to the record, to the recipe lines and to
    // the key.
    void closingWhileRenamingKeepsTheName() {
        SampleDatabase();
        Open();
        Select("Lime");
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(Editor());
        Editor()->setText("Key Lime");
        form->close();
        QCOMPARE(db->colIngredients.Item("Key Lime"), form->CurrentIngredient());
        QVERIFY(LineNames(*db).contains("Key Lime"));
        form.reset();  // and an edit open while the window is destroyed is harmless
        QVERIFY(!db->colIngredients.Contains("Lime"));
    }

    // Keys typed while renaming belong to the name: they neither reach the tree (no command,
    // no other node) nor, after Enter, the panel. Enter leaves the focus on the tree.
    void keysTypedInTheNameEditorStayThere_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("a letter, then Enter") << int(Qt::Key_S);
        QTest::newRow("Insert") << int(Qt::Key_Insert);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
        QTest::newRow("F2") << int(Qt::Key_F2);
    }
    // qWait(1) lets any queued handling of the key run. The QPointer proves the same editor
    // survived, and resetting the text undoes what the key may have typed into it.
    void keysTypedInTheNameEditorStayThere() {
        QFETCH(int, key);
        SampleDatabase();
        Open();
        Select("Lime");
        QTest::keyClick(Tree(), Qt::Key_F2);
        const QPointer<QLineEdit> editor = Editor();
        QVERIFY(editor);
        editor->setText("Key Lime");
        QTest::keyClick(editor, Qt::Key(key));
        QTest::qWait(1);
        QVERIFY(editor && Editor() == editor);
        editor->setText("Key Lime");
        QVERIFY(fakes->messages.calls.isEmpty());
        QCOMPARE(Tree()->currentItem(), Tree()->Node("Lime"));

        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!Editor());
        QCOMPARE(QApplication::focusWidget(), Tree());
        // The next keys act on the tree, never on the renamed ingredient's values.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(fakes->messages.calls.isEmpty());
        const auto renamed = db->colIngredients.Item("Key Lime");
        QVERIFY(renamed);
        QCOMPARE(renamed->HotSpotID(), quint8(0));
        QCOMPARE(renamed->Opacity(), quint8(0));
        QCOMPARE(db->colIngredients.Count(), 6);
    }

    // Collapsing a branch that holds the current node makes the collapsed node current, so
    // F2 and Delete act on what the user sees.
    void collapsingMovesTheCurrentNodeOutOfTheBranch_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("collapse");
        QTest::addColumn<QString>("expected");
        QTest::newRow("child of the collapsed") << "Gin"
                                                << "Spirits"
                                                << "Spirits";
        QTest::newRow("grandchild of the collapsed") << "Dark Rum"
                                                     << "Spirits"
                                                     << "Spirits";
        QTest::newRow("outside the collapsed") << "Lime"
                                               << "Spirits"
                                               << "Lime";
    }
    // Spirits and Rum are expanded so Dark Rum can be clicked. After the collapse, Delete is
    // answered No, but its question must name the node that became current.
    void collapsingMovesTheCurrentNodeOutOfTheBranch() {
        QFETCH(QString, current);
        QFETCH(QString, collapse);
        QFETCH(QString, expected);
        SampleDatabase();
        Open();
        for (const char* name : {"Spirits", "Rum"}) Tree()->Node(name)->setExpanded(true);
        ClickNode(current);
        QCOMPARE(form->CurrentIngredient()->Name(), current);
        Tree()->collapseItem(Tree()->Node(collapse));
        QCOMPARE(Tree()->currentItem(), Tree()->Node(expected));
        QCOMPARE(form->CurrentIngredient()->Name(), expected);

        fakes->messages.answers = {false};
        QTest::keyClick(Tree(), Qt::Key_Delete);
        QCOMPARE(fakes->messages.calls.size(), 1);
        QVERIFY(fakes->messages.Last().text.startsWith(
            QStringLiteral("Remove ingredient '%1'").arg(expected)));
    }

    // A rename ended by a click on another node leaves the renamed node selected and shown;
    // the click after that, or after one elsewhere, selects as usual.
    void renameEndedByAClickSelectsTheRenamedNode_data() {
        QTest::addColumn<QString>("clickOn");
        QTest::newRow("another node") << "Syrup";
        QTest::newRow("the display text") << "txtDisplayText";
    }
    // Clicking the display text's viewport ends the edit as a click on Syrup does. Either way the
    // renamed node is current and the only one selected. The short wait lets pending events
    // finish, so the next click on Syrup selects as usual.
    void renameEndedByAClickSelectsTheRenamedNode() {
        QFETCH(QString, clickOn);
        SampleDatabase();
        Open();
        ClickNode("Lime");
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(Editor());
        Editor()->setText("Key Lime");
        if (clickOn == "txtDisplayText")
            QTest::mouseClick(Control<QPlainTextEdit>("txtDisplayText")->viewport(),
                              Qt::LeftButton);
        else
            ClickNode(clickOn);
        QTRY_VERIFY(!Editor());
        QVERIFY(db->colIngredients.Contains("Key Lime"));
        QCOMPARE(Tree()->currentItem(), Tree()->Node("Key Lime"));
        QCOMPARE(Tree()->selectedItems(), QList<QTreeWidgetItem*>{Tree()->Node("Key Lime")});
        QCOMPARE(form->CurrentIngredient(), db->colIngredients.Item("Key Lime"));
        QTest::qWait(1);
        ClickNode("Syrup");
        QCOMPARE(Tree()->currentItem(), Tree()->Node("Syrup"));
        QCOMPARE(form->CurrentIngredient()->Name(), QStringLiteral("Syrup"));
    }

    // Parents are found ignoring letter case, as every key: the tree shows a child under its
    // parent however the parent is spelt, and removing the parent takes the child along.
    void parentsAreFoundIgnoringLetterCase_data() {
        QTest::addColumn<QString>("spelt");
        QTest::newRow("lower case") << "olive";
        QTest::newRow("upper case") << "OLIVE";
        QTest::newRow("same case") << "Olive";
    }
    // Stuffed Olive's parent is spelt in three ways. Deleting Olive asks with the sub-ingredient
    // wording and removes Stuffed Olive too, leaving Garnish. NodeCount counts ingredient nodes
    // without the root.
    void parentsAreFoundIgnoringLetterCase() {
        QFETCH(QString, spelt);
        AddIngredient(*db, "Garnish");
        AddIngredient(*db, "Olive", "Garnish");
        AddIngredient(*db, "Stuffed Olive", spelt);
        Open();
        QCOMPARE(Tree()->Node("Stuffed Olive")->parent(), Tree()->Node("Olive"));
        Select("Olive");
        QTest::keyClick(Tree(), Qt::Key_Delete);
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral(
                     "Remove ingredient 'Olive' and all sub-ingredients ?\n0 recipes use it."));
        QCOMPARE(Keys(*db), QStringList{"Garnish"});
        QCOMPARE(Tree()->NodeCount(), 1);
    }

    // Every edit is one command on the context's stack, naming its record by key.
    void everyEditIsOneCommand_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("key");
        // Every row edits Syrup except "add", whose command names the new record it creates.
        for (const char* edit : {"add", "remove", "rename", "hotspot", "opacity", "ounces",
                                 "action", "colour", "display text"})
            QTest::newRow(edit) << edit
                                << (QString(edit) == "add" ? "New Ingredient (change this)"
                                                           : "Syrup");
    }
    // Syrup is clicked first so it is current. No answers are queued, so add and remove are
    // accepted. Each branch must change the snapshot and push exactly one RecordCommand naming the
    // expected key.
    void everyEditIsOneCommand() {
        QFETCH(QString, edit);
        QFETCH(QString, key);
        SampleDatabase();
        Open();
        ClickNode("Syrup");
        const QString before = Snapshot(*db);
        QUndoStack& stack = *fakes->context.undoStack;
        const int count = stack.count();
        if (edit == "add") {
            QTest::keyClick(Tree(), Qt::Key_Insert);
        } else if (edit == "remove") {
            QTest::keyClick(Tree(), Qt::Key_Delete);
        } else if (edit == "rename") {
            Rename("Syrup", "Gomme");
        } else if (edit == "hotspot" || edit == "opacity") {
            QComboBox* combo = Combo(edit == "hotspot" ? "cboHotspotID" : "cboOpacity");
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Home);
        } else if (edit == "ounces" || edit == "action") {
            QTest::mouseClick(Control<QCheckBox>(edit == "ounces" ? "chkOunces" : "chkAction"),
                              Qt::LeftButton);
        } else if (edit == "colour") {
            // The fake dialog returns this colour when the button is clicked.
            fakes->colorDialog.answers = {QColor(1, 2, 3)};
            QTest::mouseClick(Control<QPushButton>("cmdColor"), Qt::LeftButton);
        } else {
            auto* text = Control<QPlainTextEdit>("txtDisplayText");
            text->setFocus();
            QTRY_VERIFY(text->hasFocus());
            QTest::keyClicks(text, "x");
            Tree()->setFocus();
        }
        QVERIFY(Snapshot(*db) != before);
        QCOMPARE(stack.count(), count + 1);
        const auto* command = dynamic_cast<const RecordCommand*>(stack.command(count));
        QVERIFY(command);
        QCOMPARE(command->Key(), key);
    }

    // Tab and Shift+Tab end a rename as Enter does: the renamed node stays selected, the focus
    // on the tree, and no editor opens on the next or previous node, not even on one that was
    // once edited and has since got sub-ingredients (renaming it would orphan them).
    void tabEndsARenameAsEnterDoes_data() {
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<int>("endKey");
        QTest::newRow("Tab, before the node with sub-ingredients") << "Brandy" << int(Qt::Key_Tab);
        QTest::newRow("Shift+Tab, after it") << "Genever" << int(Qt::Key_Backtab);
    }
    // Gin is first opened for editing and left with Escape. Insert then gives it a child, renamed
    // Genever, so Gin now has sub-ingredients. Brandy comes before Gin and Genever after it, so
    // Tab and Shift+Tab would reach Gin next.
    void tabEndsARenameAsEnterDoes() {
        QFETCH(QString, renamed);
        QFETCH(int, endKey);
        AddIngredient(*db, "Spirits");
        AddIngredient(*db, "Brandy", "Spirits");
        AddIngredient(*db, "Gin", "Spirits");
        Open();
        Tree()->Node("Spirits")->setExpanded(true);
        Select("Gin");
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(Editor());
        QTest::keyClick(Editor(), Qt::Key_Escape);
        QTRY_VERIFY(!Editor());
        fakes->messages.answers = {true};
        QTest::keyClick(Tree(), Qt::Key_Insert);
        Rename("New Ingredient (change this)", "Genever");
        QCOMPARE(Dump(Tree()->Root()), QStringLiteral("Ingredients(Spirits(Brandy,Gin(Genever)))"));

        Select(renamed);
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(Editor());
        Editor()->setText("Dry Gin");
        QTest::keyClick(Editor(), Qt::Key(endKey));
        // A fixed wait instead of a polled check, so a queued editor that opened late would still
        // be seen by the next line.
        QTest::qWait(50);
        QVERIFY(!Editor());
        QCOMPARE(Tree()->currentItem(), Tree()->Node("Dry Gin"));
        QCOMPARE(QApplication::focusWidget(), Tree());
        QVERIFY(!db->colIngredients.Contains(renamed));
        QCOMPARE(db->colIngredients.Item("Gin")->ParentItem(), QStringLiteral("Spirits"));
        QCOMPARE(Tree()->Node("Gin")->text(0), QStringLiteral("Gin"));
        for (const char* name : {"Spirits", "Gin", "Dry Gin"})
            QVERIFY2(!(Tree()->Node(name)->flags() & Qt::ItemIsEditable), qPrintable(name));
        // Typing goes to the tree, never into a name.
        QTest::keyClicks(Tree(), "x");
        QVERIFY(!Editor());
        QVERIFY(fakes->messages.calls.size() == 1);  // the Insert question only
    }

    // A file may list a sub-ingredient before its parent: the tree, the remove question and
    // the rename rule still follow what the records say.
    void treeFollowsParentsListedLater_data() {
        QTest::addColumn<QStringList>("records");  // name:parent, in collection order
        QTest::addColumn<QString>("tree");
        QTest::newRow("child before its parent")
            << QStringList{"Garnish:", "Cherry:Fruit", "Fruit:Garnish", "Olive:"}
            << "Ingredients(Garnish(Fruit(Cherry)),Olive)";
        QTest::newRow("a chain listed backwards")
            << QStringList{"Cherry:Fruit", "Fruit:Garnish", "Garnish:"}
            << "Ingredients(Garnish(Fruit(Cherry)))";
        QTest::newRow("children wait in their order")
            << QStringList{"Garnish:", "Cherry:Fruit", "Lemon:Fruit", "Fruit:Garnish",
                           "Apple:Fruit"}
            << "Ingredients(Garnish(Fruit(Cherry,Lemon,Apple)))";
        QTest::newRow("a loop of parents starts at the root")
            << QStringList{"Cherry:Fruit", "Fruit:Garnish", "Garnish:Fruit"}
            << "Ingredients(Fruit(Cherry,Garnish))";
        QTest::newRow("its own parent, and a parent that is missing")
            << QStringList{"Fruit:Fruit", "Cherry:Fruit", "Lemon:Citrus"}
            << "Ingredients(Fruit(Cherry),Lemon)";
    }
    // The part before ':' is the name and the part after it the parent; "Garnish:" gives an empty
    // parent, so Garnish goes to the top level. Fruit has sub-ingredients in every row, so F2 is
    // refused and Delete asks with the sub-ingredient wording.
    void treeFollowsParentsListedLater() {
        QFETCH(QStringList, records);
        QFETCH(QString, tree);
        for (const QString& record : records)
            AddIngredient(*db, record.section(':', 0, 0), record.section(':', 1));
        Open();
        QCOMPARE(Dump(Tree()->Root()), tree);
        QCOMPARE(Tree()->NodeCount(), records.size());

        Select("Fruit");
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(!Editor());
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral("Cannot edit a top-level ingredient."));
        fakes->messages.answers = {false};
        QTest::keyClick(Tree(), Qt::Key_Delete);
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral(
                     "Remove ingredient 'Fruit' and all sub-ingredients ?\n0 recipes use it."));
    }

    // The panel and the commands act on the highlighted node only: a click below the last
    // node takes the highlight and the current ingredient away.
    void clickBelowTheNodesLeavesNoCurrentIngredient() {
        // The click lands 8 pixels below the last top-level row, after checking there is room for
        // it in the viewport. With nothing highlighted, Delete and F2 do nothing, while Insert
        // still adds at the top level.
        SampleDatabase();
        Open();
        ClickNode("Lime");
        QCOMPARE(form->CurrentIngredient()->Name(), QStringLiteral("Lime"));
        const QRect last = Tree()->visualItemRect(Tree()->Root()->child(2));
        QVERIFY(last.bottom() + 10 < Tree()->viewport()->height());
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          QPoint(last.center().x(), last.bottom() + 8));
        QVERIFY(Tree()->selectedItems().isEmpty());
        VerifyPanelEmpty();

        QTest::keyClick(Tree(), Qt::Key_Delete);
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(!Editor());
        QVERIFY(fakes->messages.calls.isEmpty());
        QTest::keyClick(Tree(), Qt::Key_Insert);
        const auto added = db->colIngredients.Item("New Ingredient (change this)");
        QVERIFY(added);
        QCOMPARE(added->ParentItem(), QString());
        QCOMPARE(db->colIngredients.Count(), 7);
    }

    // A refused name: the message box takes the focus while it is open, as a real one does,
    // and the name editor closes meanwhile. The focus comes back to the tree, not to whatever
    // the frame around the window puts first (its toolbox).
    void focusReturnsToTheTreeAfterARefusedName() {
        // The form is parented into a frame that has a toolbox button before it in focus order.
        // The scope guard, declared after the frame, destroys the form first; that takes it out of
        // the frame's children, so the frame does not delete it a second time.
        SampleDatabase();
        QWidget frame;
        auto* toolbox = new QPushButton(QStringLiteral("Toolbox"), &frame);
        form = std::make_unique<frmIngredients>(fakes->context);
        const auto unparent = qScopeGuard([this] { form.reset(); });  // before the frame goes
        form->setParent(&frame);
        form->move(0, toolbox->height());
        form->Load();
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // Each recorded box runs a real modal dialog for about 100 ms whose OK button takes the
        // focus, as a real message box would.
        fakes->messages.whileShown = [](const FakeMessageBoxes::Call&) {
            QDialog box;
            auto* ok = new QPushButton(QStringLiteral("OK"), &box);
            QTimer::singleShot(0, ok, [ok] { ok->setFocus(); });
            QTimer::singleShot(100, &box, &QDialog::accept);
            box.exec();
        };
        Select("Lime");
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(Editor());
        Editor()->setText("Syrup");
        QTest::keyClick(Editor(), Qt::Key_Return);
        QTRY_VERIFY(!Editor());
        QTest::qWait(10);
        QCOMPARE(fakes->messages.calls.size(), 1);
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral("Ingredient already in the database."));
        // The frame is active again, as when the box has closed.
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(QApplication::focusWidget(), Tree());
        QCOMPARE(Tree()->currentItem(), Tree()->Node("Lime"));
        QCOMPARE(Tree()->Node("Lime")->text(0), QStringLiteral("Lime"));
    }

    // F2 on a node scrolled out of view brings it into view before the name editor opens.
    void f2ScrollsTheNodeIntoView() {
        // Zero-padded names, "Item 01" to "Item 60", keep the sorted order equal to the numeric
        // order, so Item 60 is last and out of view after scrolling to the top.
        for (int i = 1; i <= 60; ++i)
            AddIngredient(*db, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')));
        Open();
        Select("Item 60");
        Tree()->scrollToTop();
        QVERIFY(!Tree()->viewport()->rect().intersects(
            Tree()->visualItemRect(Tree()->Node("Item 60"))));
        QTest::keyClick(Tree(), Qt::Key_F2);
        QVERIFY(Editor());
        QVERIFY(Tree()->viewport()->rect().contains(Editor()->geometry()));
        QCOMPARE(Editor()->text(), QStringLiteral("Item 60"));
    }

    // --- Remove ---

    void removeTakesTheSubtree_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("prompt");
        // Lime: Gimlet and Daiquiri make 2 recipes, with Gimlet counted once. Spirits: 0, because
        // only the node's own name is counted, not its sub-ingredients'. Rum: Daiquiri makes 1.
        QTest::newRow("leaf") << "Lime" << QStringList{"Lime"} << true
                              << "Remove ingredient 'Lime' ?\n2 recipes use it.";
        QTest::newRow("with children")
            << "Spirits" << QStringList{"Spirits", "Gin", "Rum", "Dark Rum"} << true
            << "Remove ingredient 'Spirits' and all sub-ingredients ?\n0 recipes use it.";
        QTest::newRow("answered No")
            << "Rum" << QStringList{} << false
            << "Remove ingredient 'Rum' and all sub-ingredients ?\n1 recipe uses it.";
    }
    // The count names every recipe whose lines name the ingredient in any letter case (each
    // names nothing once it is gone), and follows the edits made since the window opened.
    void removalCountsLinesInAnyLetterCase() {
        // Mojito's "LIME" raises Lime's count to 3. Ctrl is held to show that it does not change
        // what Delete does.
        SampleDatabase();
        AddRecipe(*db, "Mojito", {"LIME", "Rum"});
        Open();
        Select("Lime");
        fakes->messages.answers = {false};
        QTest::keyClick(Tree(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral("Remove ingredient 'Lime' ?\n3 recipes use it."));

        // A line removal and a recipe rename run through the context, outside this window. After
        // them the question says 2, and two undos bring back 3.
        fakes->context.Do(
            new RemoveRecipeLineCommand(*fakes->context.document, "Mojito",
                                        db->colRecipes.Item("Mojito")->RecipeIngredients.KeyAt(1)));
        fakes->context.Do(new RenameRecipeCommand(*fakes->context.document, "Gimlet", "Gimlet 2"));
        fakes->messages.answers = {false};
        Select("Lime");
        QTest::keyClick(Tree(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral("Remove ingredient 'Lime' ?\n2 recipes use it."));
        fakes->context.undoStack->undo();
        fakes->context.undoStack->undo();
        fakes->messages.answers = {false};
        Select("Lime");
        QTest::keyClick(Tree(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(fakes->messages.Last().text,
                 QStringLiteral("Remove ingredient 'Lime' ?\n3 recipes use it."));
    }
    // The caption and record count drop by the number of records removed, and tree nodes still
    // match records. After a removal the root is current with an empty panel; after No the node
    // stays current.
    void removeTakesTheSubtree() {
        QFETCH(QString, name);
        QFETCH(QStringList, gone);
        QFETCH(bool, answer);
        QFETCH(QString, prompt);
        SampleDatabase();
        Open();
        const QStringList lines = LineNames(*db);
        Select(name);
        fakes->messages.answers = {answer};
        QTest::keyClick(Tree(), Qt::Key_Delete, Qt::ControlModifier);

        QCOMPARE(fakes->messages.calls.size(), 1);
        QCOMPARE(fakes->messages.Last().style, Style::Question);
        QCOMPARE(fakes->messages.Last().title, QStringLiteral("REMOVE INGREDIENT"));
        QCOMPARE(fakes->messages.Last().text, prompt);
        QVERIFY(Tree()->hasFocus());
        QCOMPARE(Caption(), CaptionFor(6 - int(gone.size())));
        QCOMPARE(db->colIngredients.Count(), 6 - int(gone.size()));
        for (const QString& g : gone) {
            QVERIFY(!db->colIngredients.Contains(g));
            QVERIFY(!Tree()->Node(g));
        }
        QCOMPARE(Tree()->NodeCount(), db->colIngredients.Count());
        QCOMPARE(LineNames(*db), lines);  // recipe lines keep removed names
        if (answer) {
            QVERIFY(Tree()->IsRoot(Tree()->currentItem()));
            VerifyPanelEmpty();
        } else {
            QCOMPARE(Tree()->currentItem(), Tree()->Node(name));
        }
    }

    // Delete on the root asks nothing and removes nothing.
    void deleteOnTheRootDoesNothing() {
        SampleDatabase();
        Open();
        Tree()->setFocus();
        QTest::keyClick(Tree(), Qt::Key_Delete);
        QVERIFY(fakes->messages.calls.isEmpty());
        QCOMPARE(db->colIngredients.Count(), 6);
    }

    // --- Property panel ---

    void panelShowsTheIngredient() {
        // Syrup's 0x123456 shows as red 0x56, green 0x34, blue 0x12. Its opacity 150 has no list
        // entry, and its "\r\n" shows as a plain line break.
        SampleDatabase();
        Open();
        Select("Syrup");
        for (QWidget* w : EditableControls()) QVERIFY(w->isEnabled());
        QCOMPARE(Combo("cboHotspotID")->currentText(), QStringLiteral("(Unassigned)"));
        QCOMPARE(Combo("cboOpacity")->currentIndex(), -1);  // 150 has no entry
        QCOMPARE(Control<QCheckBox>("chkOunces")->checkState(), Qt::Checked);
        QCOMPARE(Control<QCheckBox>("chkAction")->checkState(), Qt::Unchecked);
        QCOMPARE(Control<QPushButton>("cmdColor")->palette().color(QPalette::Button),
                 QColor(0x56, 0x34, 0x12));
        QCOMPARE(Control<QPlainTextEdit>("txtDisplayText")->toPlainText(),
                 QStringLiteral("Sugar\nand water"));

        Select("Lime");
        QCOMPARE(Combo("cboHotspotID")->currentText(), QStringLiteral("0"));
        QCOMPARE(Combo("cboOpacity")->currentText(), QStringLiteral("0 Percent"));

        // Back to the root: the hotspot list stays greyed on its last entry.
        Select("Syrup");
        Tree()->setCurrentItem(Tree()->Root());
        VerifyPanelEmpty();
        QCOMPARE(Combo("cboHotspotID")->currentText(), QStringLiteral("(Unassigned)"));
    }

    // Clicking through every node and closing must write nothing. Opacity 150, which the list
    // cannot show, and the "\r\n" line break both survive.
    void selectingNodesChangesNoRecord() {
        SampleDatabase();
        Open();
        const QString before = Snapshot(*db);
        for (const char* name : {"Syrup", "Lime", "Spirits", "Gin", "Rum", "Dark Rum", "Syrup"})
            ClickNode(name);
        Tree()->setCurrentItem(Tree()->Root());
        form->close();
        QCOMPARE(Snapshot(*db), before);
        QCOMPARE(db->colIngredients.Item("Syrup")->Opacity(), quint8(150));
        QCOMPARE(db->colIngredients.Item("Syrup")->DisplayText(),
                 QStringLiteral("Sugar\r\nand water"));
    }

    void picksStoreTheirPosition_data() {
        QTest::addColumn<QString>("ingredient");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("stored");
        // End selects the last position, 255 for the hotspot and 100 for opacity; Home selects
        // position 0. The stored value is the position.
        QTest::newRow("(Unassigned)") << "Lime"
                                      << "cboHotspotID" << int(Qt::Key_End) << 255;
        QTest::newRow("hotspot 0") << "Syrup"
                                   << "cboHotspotID" << int(Qt::Key_Home) << 0;
        QTest::newRow("100 Percent") << "Lime"
                                     << "cboOpacity" << int(Qt::Key_End) << 100;
        QTest::newRow("0 Percent") << "Syrup"
                                   << "cboOpacity" << int(Qt::Key_Home) << 0;
    }
    void picksStoreTheirPosition() {
        QFETCH(QString, ingredient);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, stored);
        SampleDatabase();
        Open();
        const auto record = db->colIngredients.Item(ingredient);
        // Keeps the value of the other combo, hotspot when opacity is edited and opacity
        // otherwise, to prove that it stays untouched.
        const int otherBefore = control == "cboOpacity" ? record->HotSpotID() : record->Opacity();
        Select(ingredient);
        QComboBox* combo = Combo(qPrintable(control));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key(key));
        const bool opacity = control == "cboOpacity";
        QCOMPARE(int(opacity ? record->Opacity() : record->HotSpotID()), stored);
        QCOMPARE(int(opacity ? record->HotSpotID() : record->Opacity()), otherBefore);
    }

    // Choosing again what the panel shows, or OK in the colour dialog on the colour it
    // showed, changes nothing: no step in the history, no mark of a change.
    void repickingTheShownValueLeavesNoStep_data() {
        QTest::addColumn<QString>("ingredient");
        QTest::addColumn<QString>("control");
        QTest::newRow("hotspot (Unassigned)") << "Syrup"
                                              << "cboHotspotID";
        QTest::newRow("hotspot 0") << "Lime"
                                   << "cboHotspotID";
        QTest::newRow("0 Percent") << "Lime"
                                   << "cboOpacity";
        QTest::newRow("colour") << "Syrup"
                                << "cmdColor";
    }
    // Combos: the popup is opened on the shown entry and Return re-picks it. Colour: the fake
    // dialog is given the shown colour and returns it. Either way there is no record change, no
    // step and no modified mark.
    void repickingTheShownValueLeavesNoStep() {
        QFETCH(QString, ingredient);
        QFETCH(QString, control);
        SampleDatabase();
        Open();
        ClickNode(ingredient);
        const QString before = Snapshot(*db);
        const QUndoStack& stack = *fakes->context.undoStack;
        if (control == "cmdColor") {
            fakes->colorDialog.answers = {QColor(0x56, 0x34, 0x12)};
            QTest::mouseClick(Control<QPushButton>("cmdColor"), Qt::LeftButton);
            QCOMPARE(fakes->colorDialog.initials, QList<QColor>{QColor(0x56, 0x34, 0x12)});
        } else {
            QComboBox* combo = Combo(qPrintable(control));
            const QString shown = combo->currentText();
            QVERIFY(!shown.isEmpty());
            combo->setFocus();
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            QCOMPARE(combo->view()->currentIndex().data().toString(), shown);
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QTRY_VERIFY(!combo->view()->isVisible());
            QCOMPARE(combo->currentText(), shown);
        }
        QCOMPARE(Snapshot(*db), before);
        QCOMPARE(stack.count(), 0);
        QVERIFY(stack.isClean());
    }

    // Each click writes at once. Syrup's ounces starts on, so the first click turns it off; action
    // goes on and then back off.
    void checkBoxesWriteOnClick() {
        SampleDatabase();
        Open();
        Select("Syrup");
        const auto syrup = db->colIngredients.Item("Syrup");
        QTest::mouseClick(Control<QCheckBox>("chkOunces"), Qt::LeftButton);
        QVERIFY(!syrup->Ounces());
        QTest::mouseClick(Control<QCheckBox>("chkAction"), Qt::LeftButton);
        QVERIFY(syrup->Action());
        QCOMPARE(Control<QCheckBox>("chkAction")->checkState(), Qt::Checked);
        QTest::mouseClick(Control<QCheckBox>("chkAction"), Qt::LeftButton);
        QVERIFY(!syrup->Action());
    }

    void colourDialog_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("chosen") << false;
    }
    void colourDialog() {
        QFETCH(bool, cancel);
        SampleDatabase();
        Open();
        Select("Syrup");
        const auto syrup = db->colIngredients.Item("Syrup");
        const QColor chosen(1, 2, 3);
        // A nullopt answer stands for Cancel.
        fakes->colorDialog.answers = {cancel ? std::nullopt : std::optional<QColor>(chosen)};
        QTest::mouseClick(Control<QPushButton>("cmdColor"), Qt::LeftButton);
        QCOMPARE(fakes->colorDialog.initials, QList<QColor>{QColor(0x56, 0x34, 0x12)});
        // QColor(1, 2, 3) is stored with red in the low byte: 1 + 2·256 + 3·65536 = 197121. Cancel
        // keeps 0x123456.
        QCOMPARE(syrup->Color(), cancel ? 0x123456 : 1 + 256 * 2 + 65536 * 3);
        QCOMPARE(Control<QPushButton>("cmdColor")->palette().color(QPalette::Button),
                 cancel ? QColor(0x56, 0x34, 0x12) : chosen);
        QVERIFY(fakes->messages.calls.isEmpty());
    }

    // Text typed for one ingredient reaches that ingredient, whichever way it is left.
    void displayTextGoesToTheIngredientItWasTypedFor_data() {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("clicking another node") << "click";
        QTest::newRow("closing the window") << "close";
        QTest::newRow("activating another window") << "other window";
    }
    // The cursor is moved to the end, and " now", Return and "ice" are typed. The record then
    // holds the text with "\r\n" line breaks, whichever way the box is left afterwards.
    void displayTextGoesToTheIngredientItWasTypedFor() {
        QFETCH(QString, leaveBy);
        SampleDatabase();
        Open();
        ClickNode("Syrup");
        auto* text = Control<QPlainTextEdit>("txtDisplayText");
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, " now");
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "ice");
        const auto syrup = db->colIngredients.Item("Syrup");
        // Stored as it is typed, so that the other windows follow.
        QCOMPARE(syrup->DisplayText(), QStringLiteral("Sugar\r\nand water now\r\nice"));

        // Declared outside the branches so the other window stays alive until the final check.
        QWidget other;
        if (leaveBy == "click") {
            ClickNode("Lime");
            // After the click, the box shows Lime's empty text and Lime's record stays empty.
            QCOMPARE(text->toPlainText(), QString());
            QCOMPARE(db->colIngredients.Item("Lime")->DisplayText(), QString());
        } else if (leaveBy == "close") {
            form->close();
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QCOMPARE(syrup->DisplayText(), QStringLiteral("Sugar\r\nand water now\r\nice"));
    }

    // --- Keys and hints ---

    void enterMovesOnAsTab_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Enter moves focus along a fixed chain: tree to hotspot, hotspot to colour button,
        // opacity to ounces, ounces to display text, and action back to the tree.
        QTest::newRow("tree") << "TV"
                              << "cboHotspotID";
        QTest::newRow("hotspot") << "cboHotspotID"
                                 << "cmdColor";
        QTest::newRow("opacity") << "cboOpacity"
                                 << "chkOunces";
        QTest::newRow("ounces") << "chkOunces"
                                << "txtDisplayText";
        QTest::newRow("action") << "chkAction"
                                << "TV";
    }
    // The snapshot check shows that Enter moves on without toggling a check box or picking a
    // value.
    void enterMovesOnAsTab() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        SampleDatabase();
        Open();
        Select("Syrup");
        const QString before = Snapshot(*db);
        auto* start = form->findChild<QWidget*>(from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
        QCOMPARE(Snapshot(*db), before);
    }

    void hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("tree") << "TV"
                              << "Press F2 to edit the name of the ingredient, INS to add a new "
                                 "ingredient, and DEL to delete the current ingredient ...";
        QTest::newRow("hotspot") << "cboHotspotID"
                                 << "Click here to edit the hotspot of the current ingredient ...";
        QTest::newRow("opacity") << "cboOpacity"
                                 << "Click here to edit the opacity of the current ingredient ...";
        QTest::newRow("action") << "chkAction"
                                << "Check this if the ingredient is considered to be an action, "
                                   "uncheck it otherwise ...";
        QTest::newRow("ounces") << "chkOunces"
                                << "Check this if the ingredient is measured in ounces, uncheck "
                                   "it otherwise ...";
        QTest::newRow("colour") << "cmdColor"
                                << "Click here to edit the color of the current ingredient ...";
        QTest::newRow("display text") << "txtDisplayText"
                                      << "Edit the display text of the ingredient here ...";
    }
    // These three tests are declared here and defined after the class.
    void findLineKeys_data();
    void findLineKeys();
    void commandsActOnTheNodeTheUserSees_data();
    void commandsActOnTheNodeTheUserSees();
    void undoWhileFilteringShowsWhatCameBack();

    // Focus is cleared and the hint emptied first, so the hint seen must come from this control
    // taking focus. Losing focus and closing both clear it.
    void hints() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        SampleDatabase();
        Open();
        Select("Lime");
        auto* widget = form->findChild<QWidget*>(control);
        widget->clearFocus();
        fakes->hint.clear();
        widget->setFocus();
        QTRY_COMPARE(fakes->hint, hint);
        widget->clearFocus();
        QCOMPARE(fakes->hint, QString());
        widget->setFocus();
        QTRY_COMPARE(fakes->hint, hint);
        form->close();
        QCOMPARE(fakes->hint, QString());
    }
};

void tst_frmIngredients::findLineKeys_data() {
    QTest::addColumn<QList<int>>("keys");  // in the line; 0 stands for Down in the tree
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("open");
    // In the rows, each leading dot is one level of depth and '*' marks the current node. "RUM"
    // matches Rum and Dark Rum in any case, and Spirits shows as their ancestor.
    QTest::newRow("Down: the first match")
        << QList<int>{Qt::Key_Down} << "Ingredients,.Spirits,..Rum*,...Dark Rum"
        << "Rum" << true;
    QTest::newRow("Enter: the first match")
        << QList<int>{Qt::Key_Return} << "Ingredients,.Spirits,..Rum*,...Dark Rum"
        << "Rum" << true;
    // Escape shows all nodes again and drops Lime, which the filter had hidden, so nothing is
    // current.
    QTest::newRow("Escape: all again, the hidden selection gone")
        << QList<int>{Qt::Key_Escape} << "Ingredients,.Lime,.Spirits,.Syrup"
        << "" << false;
    // Down selects Rum, Down in the tree moves to Dark Rum, then Escape keeps Dark Rum current
    // with its branch still expanded.
    QTest::newRow("Escape keeps what was chosen while filtering")
        << QList<int>{Qt::Key_Down, 0, Qt::Key_Escape}
        << "Ingredients,.Lime,.Spirits,..Gin,..Rum,...Dark Rum*,.Syrup"
        << "Dark Rum" << false;
}

// Ctrl+F's line: over the tree only while open, so that nothing moves at the design size;
// typing filters and the caption counts the matches.
void tst_frmIngredients::findLineKeys() {
    // The tree's design geometry starts at the origin and the line is hidden until Find. While
    // open, the line takes the top of the tree's area and the tree shrinks below it down to the
    // same bottom; the caption reads "2 of 6".
    QFETCH(QList<int>, keys);
    QFETCH(QString, rows);
    QFETCH(QString, current);
    QFETCH(bool, open);
    SampleDatabase();
    Open();
    Select("Lime");
    const QRect design = Tree()->geometry();
    QCOMPARE(design.topLeft(), QPoint(0, 0));
    QVERIFY(!Line()->isVisible());

    Find(QStringLiteral("RUM"));
    QCOMPARE(fakes->hint, QStringLiteral("Type part of a name to show only the ingredients "
                                         "containing it; ENTER or DOWN goes to the first one, "
                                         "ESC shows all again ..."));
    QCOMPARE(Line()->geometry().top(), design.top());
    QCOMPARE(Line()->width(), design.width());
    QCOMPARE(Tree()->geometry().top(), Line()->geometry().bottom() + 1);
    QCOMPARE(Tree()->geometry().bottom(), design.bottom());
    QCOMPARE(Caption(), QStringLiteral("Ingredients - (2 of 6 Entries)"));
    QCOMPARE(ShownRows(Tree()), QStringLiteral("Ingredients,.Spirits,..Rum,...Dark Rum"));
    // Lime no longer shows, so it is no longer the ingredient the panel and commands act on.
    VerifyPanelEmpty();

    for (int key : keys) {
        if (key == 0) {
            QTest::keyClick(Tree(), Qt::Key_Down);
            // Find returns to the line with its text kept, so the next key goes there.
            form->Find();  // back into the line, the text kept
            QCOMPARE(Line()->Edit()->text(), QStringLiteral("RUM"));
        } else {
            QTest::keyClick(Line()->Edit(), Qt::Key(key));
        }
    }
    QCOMPARE(ShownRows(Tree()), rows);
    QVERIFY(Tree()->hasFocus());
    QCOMPARE(Line()->isVisible(), open);
    QCOMPARE(form->CurrentIngredient() ? form->CurrentIngredient()->Name() : QString(), current);
    // The current node must be scrolled into view.
    if (!current.isEmpty()) {
        QTreeWidgetItem* node = Tree()->Node(current);
        QVERIFY(Tree()->viewport()->rect().contains(Tree()->visualItemRect(node)));
    }
    // Once the line closes, the tree's geometry and the caption return to their design values.
    if (!open) {
        QCOMPARE(Tree()->geometry(), design);
        QCOMPARE(Caption(), CaptionFor(6));
    }
}

void tst_frmIngredients::commandsActOnTheNodeTheUserSees_data() {
    QTest::addColumn<bool>("firstMatch");  // Down from the line, else Gin chosen before
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("renameTo");  // the match below the first, renamed
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("rowsAfterRefilter");  // "ru"
    const QString all = QStringLiteral("Dark Rum,Gin,Lime,Rum,Spirits,Syrup");
    const QString withAdded =
        QStringLiteral("Dark Rum,Gin,Lime,New Ingredient (change this),Rum,Spirits,Syrup");
    const QString refiltered = QStringLiteral("Ingredients,.Spirits,..Rum,...Dark Rum,.Syrup");
    const QString addQuestion = QStringLiteral("Add a new ingredient to the database ?");
    // With Gin chosen and hidden by "rum", Insert adds at the top level, while Delete and F2 do
    // nothing. After Down from the line, Rum is current: Insert adds under it and Delete takes Rum
    // and Dark Rum.
    QTest::newRow("Insert, the chosen node hidden: at the top")
        << false << int(Qt::Key_Insert) << "" << addQuestion << withAdded
        << "Ingredients,.New Ingredient (change this)*,.Spirits,..Rum,...Dark Rum" << refiltered;
    QTest::newRow("Insert under the first match")
        << true << int(Qt::Key_Insert) << "" << addQuestion << withAdded
        << "Ingredients,.Spirits,..Rum,...Dark Rum,...New Ingredient (change this)*" << refiltered;
    QTest::newRow("Delete, the chosen node hidden: nothing")
        << false << int(Qt::Key_Delete) << ""
        << "" << all << "Ingredients,.Spirits,..Rum,...Dark Rum" << refiltered;
    QTest::newRow("Delete the first match")
        << true << int(Qt::Key_Delete) << ""
        << "Remove ingredient 'Rum' and all sub-ingredients ?\n1 recipe uses it."
        << "Gin,Lime,Spirits,Syrup"
        << "Ingredients*,.Spirits"
        << "Ingredients*,.Syrup";
    QTest::newRow("F2, the chosen node hidden: nothing")
        << false << int(Qt::Key_F2) << ""
        << "" << all << "Ingredients,.Spirits,..Rum,...Dark Rum" << refiltered;
    // Down from Rum reaches Dark Rum, which is renamed Black Strap. It stays shown although it
    // does not match "rum", until Backspace leaves "ru", which also matches Syrup.
    QTest::newRow("F2 on a shown match") << true << int(Qt::Key_F2) << "Black Strap"
                                         << ""
                                         << "Black Strap,Gin,Lime,Rum,Spirits,Syrup"
                                         << "Ingredients,.Spirits,..Rum,...Black Strap*"
                                         << "Ingredients,.Spirits,..Rum,.Syrup";
}

// While filtering, a command acts on the node the user sees selected or on none; a node it
// adds or renames stays shown until the filter changes.
void tst_frmIngredients::commandsActOnTheNodeTheUserSees() {
    // Gin is selected before filtering so that the hidden selection is in play in every row.
    QFETCH(bool, firstMatch);
    QFETCH(int, key);
    QFETCH(QString, renameTo);
    QFETCH(QString, question);
    QFETCH(QString, records);
    QFETCH(QString, rows);
    QFETCH(QString, rowsAfterRefilter);
    SampleDatabase();
    Open();
    Select("Gin");
    Find(QStringLiteral("rum"));
    if (firstMatch) QTest::keyClick(Line()->Edit(), Qt::Key_Down);
    Tree()->setFocus();
    if (!renameTo.isEmpty()) {
        QTest::keyClick(Tree(), Qt::Key_Down);
        QTest::keyClick(Tree(), Qt::Key_F2);
        QLineEdit* editor = Editor();
        QVERIFY(editor);
        editor->setText(renameTo);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!Editor());
    } else {
        QTest::keyClick(Tree(), Qt::Key(key));
    }
    QVERIFY(!Editor());
    QCOMPARE(fakes->messages.calls.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) QCOMPARE(fakes->messages.Last().text, question);
    QCOMPARE(SortedKeys().join(','), records);
    QCOMPARE(ShownRows(Tree()), rows);
    // Gin is never touched, so it must still exist under Spirits.
    QCOMPARE(db->colIngredients.Item(QStringLiteral("Gin"))
                 ? db->colIngredients.Item(QStringLiteral("Gin"))->ParentItem()
                 : QString(),
             QStringLiteral("Spirits"));

    Line()->Edit()->setFocus();
    // Backspace turns "rum" into "ru" and forces the filter to run again.
    QTest::keyClick(Line()->Edit(), Qt::Key_Backspace);
    QCOMPARE(ShownRows(Tree()), rowsAfterRefilter);
}

// An undo brings a node back under nodes the filter hides now: it shows, with them.
void tst_frmIngredients::undoWhileFilteringShowsWhatCameBack() {
    // Filters on "dark", selects Dark Rum with Down and deletes it, as no answers are queued.
    // Typing "er" makes the filter "darker", which matches nothing but the root. Undo must then
    // show Dark Rum with its ancestors and make it current.
    SampleDatabase();
    Open();
    Find(QStringLiteral("dark"));
    QTest::keyClick(Line()->Edit(), Qt::Key_Down);
    QTest::keyClick(Tree(), Qt::Key_Delete);
    QVERIFY(!db->colIngredients.Contains(QStringLiteral("Dark Rum")));
    form->Find();
    QTest::keyClicks(Line()->Edit(), QStringLiteral("er"));
    QCOMPARE(ShownRows(Tree()), QStringLiteral("Ingredients*"));
    fakes->context.undoStack->undo();
    QCOMPARE(ShownRows(Tree()), QStringLiteral("Ingredients,.Spirits,..Rum,...Dark Rum*"));
    QCOMPARE(form->CurrentIngredient()->Name(), QStringLiteral("Dark Rum"));
}

QTEST_MAIN(tst_frmIngredients)
#include "tst_frmIngredients.moc"
