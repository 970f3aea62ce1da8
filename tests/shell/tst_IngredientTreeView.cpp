/*
 * Checks IngredientTreeView, a tree whose nodes are found by unique key under one root that shows
 * as Ingredients. The first tests build trees with AddNode or FillNodes and compare Dump against
 * the expected nesting. FillNodes entries name a key, a parent key (empty for a top-level node)
 * and, for some, true. The filter tests share FilterFixture and compare ShownRows, whose strings
 * list the shown rows in order with one dot per level below the root and a star on the selected
 * row. They show the tree and wait for it to be exposed before checking.
 */
#include <QtTest>

#include "IngredientTreeView.h"
#include "TreeDump.h"

class tst_IngredientTreeView : public QObject {
    Q_OBJECT
private slots:
    void addNode();
    void removeNodeForgetsSubtree();
    void renameNode();
    void tabEndsAnEditWithoutOpeningAnother_data();
    void tabEndsAnEditWithoutOpeningAnother();
    void filter_data();
    void filter();
    void nodeSelectedWhileFilteringStaysInViewAfter();
    void nodesAddedOrRenamedWhileFilteringStayShown();
};

namespace {

// Spirits > (Gin, Rum > (Dark Rum > Navy Strength, Spiced)), Juices > (Lime Juice, Orange),
// Syrup; the user has opened Juices and selected Orange.
void FilterFixture(IngredientTreeView& tree) {
    tree.FillNodes({{"Spirits", "", true},
                    {"Juices", "", true},
                    {"Syrup", "", true},
                    {"Gin", "Spirits"},
                    {"Rum", "Spirits"},
                    {"Dark Rum", "Rum"},
                    {"Spiced", "Rum"},
                    {"Navy Strength", "Dark Rum"},
                    {"Lime Juice", "Juices"},
                    {"Orange", "Juices"}});
    // Only Juices is opened, so Unfiltered shows the children of Juices but none of Spirits; the
    // later tests use this to tell the nodes the user opened from those a filter opens.
    tree.Node("Juices")->setExpanded(true);
    tree.setCurrentItem(tree.Node("Orange"));
}

// Ten nodes are in the fixture, but only six rows show because Spirits stays closed; filter()
// expects this string back after clearing whenever Orange survived the filter.
const QString Unfiltered =
    QStringLiteral("Ingredients,.Juices,..Lime Juice,..Orange*,.Spirits,.Syrup");

}  // namespace

void tst_IngredientTreeView::addNode() {
    IngredientTreeView tree;
    QTreeWidgetItem* spirits = tree.AddNode(nullptr, "Spirits", true);  // makes the root
    QVERIFY(spirits);
    QVERIFY(tree.Root());
    QVERIFY(tree.Root()->isExpanded());
    QVERIFY(IngredientTreeView::IsSorted(tree.Root()));
    // Top-level nodes added with true sort without regard to case, so beer lands after Ale and
    // before Spirits in the Dump below.
    tree.AddNode(nullptr, "beer", true);
    tree.AddNode(nullptr, "Ale", true);
    tree.AddNode(spirits, "Vodka");
    QTreeWidgetItem* gin = tree.AddNode(spirits, "gin");
    // gin was added without true, so its children keep the order they came in, Sloe before London;
    // Spirits, added with true, sorts gin ahead of Vodka.
    tree.AddNode(gin, "Sloe");
    tree.AddNode(gin, "London");
    QVERIFY(!tree.AddNode(spirits, "Ale"));  // keys are unique
    // A child may take the key Ingredients even though the root shows that name, and Node then
    // finds the child, not the root.
    QTreeWidgetItem* ingredients = tree.AddNode(tree.Root(), "Ingredients", true);
    QVERIFY(ingredients);
    QVERIFY(!tree.IsRoot(ingredients));
    QCOMPARE(tree.Node("Ingredients"), ingredients);
    QCOMPARE(IngredientTreeView::KeyOf(tree.Root()), QStringLiteral("Ingredients"));
    QCOMPARE(Dump(tree.Root()),
             QStringLiteral("Ingredients(Ale,beer,Ingredients,Spirits(gin(Sloe,London),Vodka))"));
    // Eight nodes: Spirits, beer, Ale, Vodka, gin, Sloe, London and the child Ingredients; the
    // refused Ale and the root are not counted.
    QCOMPARE(tree.NodeCount(), 8);
}

void tst_IngredientTreeView::removeNodeForgetsSubtree() {
    IngredientTreeView tree;
    tree.FillNodes({{"Spirits", "", true},
                    {"Juice", "", true},
                    {"Rum", "Spirits"},
                    {"Dark", "Rum"},
                    {"Gin", "Spirits"}});
    // Removing Rum takes Dark with it, leaving Spirits, Juice and Gin, hence the count of three.
    tree.RemoveNode(tree.Node("Rum"));
    QCOMPARE(Dump(tree.Root()), QStringLiteral("Ingredients(Juice,Spirits(Gin))"));
    QCOMPARE(tree.NodeCount(), 3);
    QVERIFY(!tree.Node("Dark"));
    QVERIFY(tree.AddNode(tree.Node("Juice"), "Dark"));  // the key is free again
    // Removing the root empties the widget and the key index together, so Node and NodeCount find
    // nothing afterwards.
    tree.RemoveNode(tree.Root());
    QCOMPARE(tree.topLevelItemCount(), 0);
    QCOMPARE(tree.NodeCount(), 0);
    QVERIFY(!tree.Root());
}

void tst_IngredientTreeView::renameNode() {
    IngredientTreeView tree;
    tree.FillNodes({{"Apple", "", true},
                    {"Cherry", "", true},
                    {"Mango", "", true},
                    {"Seed", "Apple"},
                    {"Pip", "Seed"},
                    {"Core", "Seed"}});
    QTreeWidgetItem* apple = tree.Node("Apple");
    apple->setExpanded(true);
    tree.setCurrentItem(apple);

    QVERIFY(tree.RenameNode(apple, "Peach"));  // re-placed under its sorted parent
    QCOMPARE(Dump(tree.Root()), QStringLiteral("Ingredients(Cherry,Mango,Peach(Seed(Pip,Core)))"));
    // The same item pointer stays expanded, current and findable under its new key, so the rename
    // moves the item and does not rebuild it.
    QVERIFY(apple->isExpanded());
    QCOMPARE(tree.currentItem(), apple);
    QCOMPARE(tree.Node("Peach"), apple);
    QVERIFY(!tree.Node("Apple"));

    QVERIFY(tree.RenameNode(tree.Node("Pip"), "Zest"));  // unsorted parent: stays put
    QCOMPARE(Dump(tree.Node("Seed")), QStringLiteral("Seed(Zest,Core)"));
    QVERIFY(!tree.RenameNode(tree.Node("Zest"), "Mango"));  // taken
    QCOMPARE(tree.Node("Zest")->text(0), QStringLiteral("Zest"));
    // The root's name is not a key, so a node may be renamed to it, while the root itself refuses
    // any rename.
    QVERIFY(tree.RenameNode(tree.Node("Zest"), "Ingredients"));
    QVERIFY(!tree.RenameNode(tree.Root(), "Other"));
}

void tst_IngredientTreeView::tabEndsAnEditWithoutOpeningAnother_data() {
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("endKey");
    QTest::newRow("Tab") << "Apple" << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << "Mango" << int(Qt::Key_Backtab);
    QTest::newRow("Enter") << "Apple" << int(Qt::Key_Return);
}

void tst_IngredientTreeView::tabEndsAnEditWithoutOpeningAnother() {
    QFETCH(QString, edited);
    QFETCH(int, endKey);
    IngredientTreeView tree;
    tree.FillNodes({{"Apple", "", true}, {"Cherry", "", true}, {"Mango", "", true}});
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // Cherry was edited once: its editor is long closed.
    tree.setCurrentItem(tree.Node("Cherry"));
    tree.EditNode(tree.Node("Cherry"));
    QVERIFY(tree.indexWidget(tree.currentIndex()));
    // Cherry is the row that Tab from Apple or Shift+Tab from Mango would move to, so an editor
    // left from this first edit is what the checks below would catch on it.
    tree.AbandonEdit();

    tree.setCurrentItem(tree.Node(edited));
    tree.EditNode(tree.Node(edited));
    QWidget* editor = tree.indexWidget(tree.currentIndex());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key(endKey));
    // Gives any queued edit request time to run before the rows are checked; without the wait, a
    // deferred reopening would go unseen.
    QTest::qWait(20);
    QCOMPARE(tree.currentItem(), tree.Node(edited));
    // No child of the root may keep an editor open or the editable flag once the edit has ended.
    for (int i = 0; i < tree.Root()->childCount(); ++i) {
        QTreeWidgetItem* node = tree.Root()->child(i);
        QVERIFY2(!tree.indexWidget(tree.indexFromItem(node)), qPrintable(node->text(0)));
        QVERIFY2(!(node->flags() & Qt::ItemIsEditable), qPrintable(node->text(0)));
    }
}

void tst_IngredientTreeView::filter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("matches");
    QTest::addColumn<QString>("firstMatch");
    // rum matches Rum and Dark Rum, so the count is 2; Spiced and Navy Strength do not contain it
    // and stay out, and Spirits shows only as their parent.
    QTest::newRow("substring, parents kept and opened")
        << "rum"
        << "Ingredients,.Spirits,..Rum,...Dark Rum" << 2 << "Rum";
    // The text is matched as one substring, space included, with letter case ignored.
    QTest::newRow("letter case ignored") << "LIME j"
                                         << "Ingredients,.Juices,..Lime Juice" << 1 << "Lime Juice";
    // Juices and Lime Juice both match, and FirstMatch is the parent, the first met from the top;
    // Orange stays out although its parent matches.
    QTest::newRow("a parent matching itself")
        << "juice"
        << "Ingredients,.Juices,..Lime Juice" << 2 << "Juices";
    QTest::newRow("deep match opens every parent")
        << "navy"
        << "Ingredients,.Spirits,..Rum,...Dark Rum,....Navy Strength" << 1 << "Navy Strength";
    // Orange is the only node containing an, and because it is shown it keeps its selection star.
    QTest::newRow("selection kept while it matches")
        << "an"
        << "Ingredients,.Juices,..Orange*" << 1 << "Orange";
    QTest::newRow("no match: the root alone") << "xyz"
                                              << "Ingredients" << 0 << "";
    // The root is always shown and never counted, even when the text is its own name.
    QTest::newRow("the root's own name is no match") << "ingredients"
                                                     << "Ingredients" << 0 << "";
}

void tst_IngredientTreeView::filter() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, matches);
    QFETCH(QString, firstMatch);
    IngredientTreeView tree;
    FilterFixture(tree);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QCOMPARE(ShownRows(&tree), Unfiltered);

    tree.SetFilterText(text);
    // IsFiltering holds for any non-empty text, including one that matches nothing.
    QVERIFY(tree.IsFiltering());
    QCOMPARE(ShownRows(&tree), shown);
    QCOMPARE(tree.MatchCount(), matches);
    QCOMPARE(IngredientTreeView::KeyOf(tree.FirstMatch()), firstMatch);
    // A node the filter hid is no longer selected: nothing acts on what the user cannot see.
    const bool orangeShown = shown.contains(QStringLiteral("Orange"));
    QCOMPARE(tree.Node("Orange")->isSelected(), orangeShown);
    QCOMPARE(tree.selectedItems().size(), orangeShown ? 1 : 0);

    // Clearing brings back the tree as it was, a selection the filter kept included.
    tree.SetFilterText(QString());
    QVERIFY(!tree.IsFiltering());
    // When the filter hid Orange it also dropped the selection, so clearing cannot bring the star
    // back.
    QCOMPARE(ShownRows(&tree), orangeShown ? Unfiltered : QString(Unfiltered).remove(u'*'));
    // Each keystroke filters the whole tree again, whatever the last one hid.
    tree.SetFilterText(text);
    // Adding q makes every case match nothing, which shows that the next call filters the whole
    // tree again instead of narrowing what is left.
    tree.SetFilterText(text + QStringLiteral("q"));
    QCOMPARE(ShownRows(&tree), QStringLiteral("Ingredients"));
    tree.SetFilterText(text);
    // The star is gone for good here, because the no-match filter hid Orange and deselected it.
    QCOMPARE(ShownRows(&tree), QString(shown).remove(u'*'));
    tree.SetFilterText(QString());
    QCOMPARE(ShownRows(&tree), QString(Unfiltered).remove(u'*'));
    // With no filter, every node counts as a match: 10 in the fixture.
    QCOMPARE(tree.MatchCount(), tree.NodeCount());
}

void tst_IngredientTreeView::nodeSelectedWhileFilteringStaysInViewAfter() {
    IngredientTreeView tree;
    FilterFixture(tree);
    // Sixty extra top-level rows make the tree far taller than the 120-pixel window, so the
    // selected row is in view only if the tree scrolls to it.
    for (int i = 0; i < 60; ++i) tree.AddNode(tree.Root(), QStringLiteral("Zest %1").arg(i));
    tree.resize(200, 120);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.SetFilterText("navy");
    tree.setCurrentItem(tree.Node("Navy Strength"));
    tree.SetFilterText(QString());
    // The tree as the user had it, with the way to the selected node opened.
    QCOMPARE(ShownRows(&tree).section(u',', 0, 8),
             QStringLiteral("Ingredients,.Juices,..Lime Juice,..Orange,.Spirits,..Gin,..Rum,"
                            "...Dark Rum,....Navy Strength*"));
    // Nodes the filter hid come back as well: Spiced under the opened Rum, and the last Zest row.
    QVERIFY(!tree.Node("Spiced")->isHidden());
    QVERIFY(!tree.Node("Zest 59")->isHidden());
    const QRect row = tree.visualItemRect(tree.Node("Navy Strength"));
    QVERIFY(tree.viewport()->rect().contains(row));
}

void tst_IngredientTreeView::nodesAddedOrRenamedWhileFilteringStayShown() {
    IngredientTreeView tree;
    FilterFixture(tree);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.SetFilterText("rum");
    QTreeWidgetItem* added = tree.AddNode(tree.Node("Rum"), "Cachaca");
    tree.RevealNode(added);
    // Cachaca was revealed and Black Strap is a shown row that was renamed; both stay shown
    // although neither contains rum.
    tree.RenameNode(tree.Node("Dark Rum"), "Black Strap");
    QCOMPARE(ShownRows(&tree),
             QStringLiteral("Ingredients,.Spirits,..Rum,...Black Strap,...Cachaca"));
    // Only Rum still contains rum once Dark Rum is renamed, down from the fixture's 2 for this
    // text.
    QCOMPARE(tree.MatchCount(), 1);
    // A node brought back below hidden ones shows, with the nodes above it.
    tree.RevealNode(tree.Node("Orange"));
    QCOMPARE(ShownRows(&tree), QStringLiteral("Ingredients,.Juices,..Orange,.Spirits,..Rum,"
                                              "...Black Strap,...Cachaca"));
    // Until the text changes.
    tree.SetFilterText("ru");
    // Syrup contains ru, so it joins; Orange, Black Strap and Cachaca drop out because the new
    // text filters the whole tree again.
    QCOMPARE(ShownRows(&tree), QStringLiteral("Ingredients,.Spirits,..Rum,.Syrup"));
    // A rebuild filters by the same text.
    tree.FillNodes({{"Spirits", "", true}, {"Rum", "Spirits"}, {"Gin", "Spirits"}});
    QCOMPARE(ShownRows(&tree), QStringLiteral("Ingredients,.Spirits,..Rum"));
    tree.SetFilterText(QString());
    // Clearing restores the nodes the user had opened, and none were opened in the rebuilt tree,
    // so Spirits shows closed.
    QCOMPARE(ShownRows(&tree), QStringLiteral("Ingredients,.Spirits"));
}

QTEST_MAIN(tst_IngredientTreeView)
#include "tst_IngredientTreeView.moc"
