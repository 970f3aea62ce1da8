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
};

void tst_IngredientTreeView::addNode() {
    IngredientTreeView tree;
    QTreeWidgetItem* spirits = tree.AddNode(nullptr, "Spirits", true);  // makes the root
    QVERIFY(spirits);
    QVERIFY(tree.Root());
    QVERIFY(tree.Root()->isExpanded());
    QVERIFY(IngredientTreeView::IsSorted(tree.Root()));
    tree.AddNode(nullptr, "beer", true);
    tree.AddNode(nullptr, "Ale", true);
    tree.AddNode(spirits, "Vodka");
    QTreeWidgetItem* gin = tree.AddNode(spirits, "gin");
    tree.AddNode(gin, "Sloe");
    tree.AddNode(gin, "London");
    QVERIFY(!tree.AddNode(spirits, "Ale"));  // keys are unique
    QTreeWidgetItem* ingredients = tree.AddNode(tree.Root(), "Ingredients", true);
    QVERIFY(ingredients);
    QVERIFY(!tree.IsRoot(ingredients));
    QCOMPARE(tree.Node("Ingredients"), ingredients);
    QCOMPARE(IngredientTreeView::KeyOf(tree.Root()), QStringLiteral("Ingredients"));
    QCOMPARE(Dump(tree.Root()),
             QStringLiteral("Ingredients(Ale,beer,Ingredients,Spirits(gin(Sloe,London),Vodka))"));
    QCOMPARE(tree.NodeCount(), 8);
}

void tst_IngredientTreeView::removeNodeForgetsSubtree() {
    IngredientTreeView tree;
    tree.FillNodes({{"Spirits", "", true},
                    {"Juice", "", true},
                    {"Rum", "Spirits"},
                    {"Dark", "Rum"},
                    {"Gin", "Spirits"}});
    tree.RemoveNode(tree.Node("Rum"));
    QCOMPARE(Dump(tree.Root()), QStringLiteral("Ingredients(Juice,Spirits(Gin))"));
    QCOMPARE(tree.NodeCount(), 3);
    QVERIFY(!tree.Node("Dark"));
    QVERIFY(tree.AddNode(tree.Node("Juice"), "Dark"));  // the key is free again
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
    QVERIFY(apple->isExpanded());
    QCOMPARE(tree.currentItem(), apple);
    QCOMPARE(tree.Node("Peach"), apple);
    QVERIFY(!tree.Node("Apple"));

    QVERIFY(tree.RenameNode(tree.Node("Pip"), "Zest"));  // unsorted parent: stays put
    QCOMPARE(Dump(tree.Node("Seed")), QStringLiteral("Seed(Zest,Core)"));
    QVERIFY(!tree.RenameNode(tree.Node("Zest"), "Mango"));  // taken
    QCOMPARE(tree.Node("Zest")->text(0), QStringLiteral("Zest"));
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
    tree.AbandonEdit();

    tree.setCurrentItem(tree.Node(edited));
    tree.EditNode(tree.Node(edited));
    QWidget* editor = tree.indexWidget(tree.currentIndex());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key(endKey));
    QTest::qWait(20);
    QCOMPARE(tree.currentItem(), tree.Node(edited));
    for (int i = 0; i < tree.Root()->childCount(); ++i) {
        QTreeWidgetItem* node = tree.Root()->child(i);
        QVERIFY2(!tree.indexWidget(tree.indexFromItem(node)), qPrintable(node->text(0)));
        QVERIFY2(!(node->flags() & Qt::ItemIsEditable), qPrintable(node->text(0)));
    }
}

QTEST_MAIN(tst_IngredientTreeView)
#include "tst_IngredientTreeView.moc"
