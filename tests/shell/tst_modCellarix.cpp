/*
 * Tests the modCellarix helpers that fill an ingredient tree, size list-view columns and sort list
 * views, and checks that an editor's activation never ends the program. FillCollection builds a
 * KeyedCollection from "name<parent" strings. The tree tests compare a Dump of the root with an
 * expected nested form and look up each ingredient's node. The expected column widths are
 * recomputed here in twips from the measuring font and compared after conversion back to pixels.
 * The activation check runs in a forked child, so a call that ends the program ends only that
 * child, and its exit status tells whether the call returned.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QtTest>
#include <cmath>
#include <memory>

#include "ChildForm.h"
#include "Database.h"
#include "FakeServices.h"
#include "Ingredient.h"
#include "IngredientTreeView.h"
#include "KeyedCollection.h"
#include "KeyedListView.h"
#include "TreeDump.h"
#include "Twips.h"
#include "frmGlasses.h"
#include "frmIngredients.h"
#include "frmRecipes.h"
#include "modCellarix.h"

namespace {

// "name" or "name<parent" per ingredient, in collection order.
void FillCollection(KeyedCollection<Ingredient>& col, const QStringList& entries, int& serial) {
    // parts.value(1) is empty when an entry has no '<', which leaves the ingredient with no
    // parent.
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('<'));
        auto ingredient = std::make_shared<Ingredient>();
        ingredient->SetName(parts.at(0));
        ingredient->SetParentItem(parts.value(1));
        // Collection keys are unique regardless of case; a second record with a taken
        // name still gets in under another key.
        QString key = parts.at(0);
        // The serial number is shared across the whole fill. In "Rum", "Rum<Rum" with serial 0,
        // the second record goes in under the key "Rum1".
        if (col.Contains(key)) key += QString::number(++serial);
        col.Add(ingredient, key);
    }
}

// std::nearbyint follows the current rounding mode, by default to nearest with ties to even, so
// 2.5 gives 2 and 3.5 gives 4.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

// The row keys in display order, which sortListView compares with each expected order.
QStringList Keys(const KeyedListView& lv) {
    QStringList keys;
    for (int i = 0; i < lv.Count(); ++i) keys << lv.KeyAt(i);
    return keys;
}

}  // namespace

class tst_modCellarix : public QObject {
    Q_OBJECT
private slots:
    void fillIngredientTree_data();
    void fillIngredientTree();
    void fillIngredientTreeReplacesOldNodes();
    void deepChainStartsAgainUnderTheRoot();
    void autoSizeColumns_data();
    void autoSizeColumns();
    void sortListView_data();
    void sortListView();
    void editorActivatedUnderAnotherNameGoesOn_data();
    void editorActivatedUnderAnotherNameGoesOn();
};

void tst_modCellarix::fillIngredientTree_data() {
    QTest::addColumn<QStringList>("ingredients");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("nodes");

    // Even with no ingredients, the root exists and dumps as its name alone, with a node count of
    // 0.
    QTest::newRow("empty") << QStringList{} << "Ingredients" << 0;
    QTest::newRow("top level sorted without regard to case")
        << QStringList{"Vodka", "gin", "Brandy"} << "Ingredients(Brandy,gin,Vodka)" << 3;
    // Spirits' children are sorted (Rum before Whisky), but Rum's children stay in insertion order
    // (White before Dark).
    QTest::newRow("nested: second level sorted, deeper levels in insertion order")
        << QStringList{"Spirits", "Whisky<Spirits", "Rum<Spirits", "White<Rum", "Dark<Rum", "Juice"}
        << "Ingredients(Juice,Spirits(Rum(White,Dark),Whisky))" << 6;
    QTest::newRow("child listed before its top-level parent")
        << QStringList{"Lime<Fruit", "Fruit"} << "Ingredients(Fruit(Lime))" << 2;
    // Parents are matched without regard to case: Kir names CRÈME and still lands under crème.
    QTest::newRow("parent named in other letters")
        << QStringList{"Kir<CRÈME", "Lime<fruit", "crème", "Fruit"}
        << "Ingredients(crème(Kir),Fruit(Lime))" << 4;
    QTest::newRow("unknown parent shows under the root")
        << QStringList{"Zest", "Lost<Nowhere", "Apple"} << "Ingredients(Apple,Lost,Zest)" << 3;
    QTest::newRow("parent listed after its child: shown under it all the same")
        << QStringList{"Mixers", "Tonic<Soda", "Soda<Mixers"} << "Ingredients(Mixers(Soda(Tonic)))"
        << 3;
    // An ingredient named Ingredients gets a node of its own beside the root's other children; it
    // is not merged with the root.
    QTest::newRow("an ingredient called Ingredients")
        << QStringList{"Ingredients", "Sub<Ingredients", "Ale"}
        << "Ingredients(Ale,Ingredients(Sub))" << 3;
    // Rum<Rum is stored under the key Rum1 but gets no second node, so the count is 2.
    QTest::newRow("duplicate name is shown once")
        << QStringList{"Rum", "Rum<Rum", "Cola"} << "Ingredients(Cola,Rum)" << 2;
}

void tst_modCellarix::fillIngredientTree() {
    QFETCH(QStringList, ingredients);
    QFETCH(QString, tree);
    QFETCH(int, nodes);

    KeyedCollection<Ingredient> col;
    int serial = 0;
    FillCollection(col, ingredients, serial);
    IngredientTreeView view;
    modCellarix::FillIngredientTree(&view, col);

    // There is exactly one top-level item, the root, in every row, including the empty one.
    QCOMPARE(view.topLevelItemCount(), 1);
    QTreeWidgetItem* root = view.topLevelItem(0);
    QVERIFY(view.IsRoot(root));
    QVERIFY(root->isExpanded());
    QCOMPARE(IngredientTreeView::KeyOf(root), QStringLiteral("Ingredients"));
    QCOMPARE(Dump(root), tree);
    QCOMPARE(view.NodeCount(), nodes);
    // Every record finds a node by its name. In the duplicate row, both Rum records find the same
    // node.
    for (const auto& ingredient : col) {
        QTreeWidgetItem* node = view.Node(ingredient->Name());
        QVERIFY2(node, qPrintable(ingredient->Name()));
        QVERIFY(!view.IsRoot(node));
        QCOMPARE(node->text(0), ingredient->Name());
    }
}

// A second fill over the same view must drop the first fill's nodes and leave a single root.
void tst_modCellarix::fillIngredientTreeReplacesOldNodes() {
    KeyedCollection<Ingredient> col;
    int serial = 0;
    FillCollection(col, {"Gin", "Tonic"}, serial);
    IngredientTreeView view;
    modCellarix::FillIngredientTree(&view, col);
    col.Remove(QStringLiteral("Gin"));
    modCellarix::FillIngredientTree(&view, col);
    QCOMPARE(Dump(view.topLevelItem(0)), QStringLiteral("Ingredients(Tonic)"));
    QCOMPARE(view.topLevelItemCount(), 1);
    QVERIFY(!view.Node(QStringLiteral("Gin")));
}

void tst_modCellarix::deepChainStartsAgainUnderTheRoot() {
    // Each the parent of the next, 2,500 deep: levels 1001 and 2001 start again at the root.
    QStringList chain{"I0"};
    for (int i = 1; i < 2500; ++i) chain << QString("I%1<I%2").arg(i).arg(i - 1);
    KeyedCollection<Ingredient> col;
    int serial = 0;
    FillCollection(col, chain, serial);
    IngredientTreeView view;
    modCellarix::FillIngredientTree(&view, col);
    QTreeWidgetItem* root = view.topLevelItem(0);
    QCOMPARE(view.NodeCount(), 2500);
    // The root's three children are I0, I1000 and I2000. I0 has depth 1, so I999 reaches depth
    // 1000, the deepest level.
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(view.Node("I1000")->parent(), root);
    QCOMPARE(view.Node("I2000")->parent(), root);
    QCOMPARE(view.Node("I1001")->parent(), view.Node("I1000"));
    int deepest = 0;
    for (int i = 0; i < 2500; ++i) {
        int depth = 0;
        for (QTreeWidgetItem* item = view.Node(QString("I%1").arg(i)); item != root;
             item = item->parent())
            ++depth;
        deepest = qMax(deepest, depth);
    }
    QCOMPARE(deepest, 1000);
    // Only the tree placement starts again; the record still names I999 as its parent.
    QCOMPARE(col.Item("I1000")->ParentItem(), QString("I999"));
}

void tst_modCellarix::autoSizeColumns_data() {
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");  // text, then sub-items
    QTest::addColumn<int>("viewWidth");

    const QStringList headers{"Name", "Glass", "A rather long header"};
    const QList<QStringList> rows{{"Mojito", "Highball", "x"},
                                  {"Long Island Iced Tea", "Collins", "y"},
                                  {"Gimlet", "Cocktail glass with a long name", "z"}};
    // At 900 pixels there is width left after the other columns, so the first column takes it.
    QTest::newRow("first column takes the rest") << headers << rows << 900;
    QTest::newRow("others too wide: first column fitted") << headers << rows << 150;
    QTest::newRow("empty list") << headers << QList<QStringList>{} << 400;
    QTest::newRow("one column") << QStringList{"Name"} << rows << 300;
}

void tst_modCellarix::autoSizeColumns() {
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, viewWidth);

    KeyedListView lv;
    lv.resize(viewWidth, 200);
    lv.SetColumns(headers);
    for (const QStringList& row : rows) lv.AddRow(row.at(0), row.at(0), row.mid(1));
    modCellarix::AutoSizeColumns(&lv);

    // Each column after the first is as wide as its widest header or cell in twips, plus 20 pixels
    // of padding converted to twips.
    const QFontMetrics metrics(Twips::MeasureFont());
    const double tpp = Twips::PerPixelX();
    const auto twips = [&](const QString& text) {
        return Round(metrics.horizontalAdvance(text) * tpp);
    };
    const int padding = Round(20 * tpp);

    int others = 0;
    for (int column = 1; column < headers.size(); ++column) {
        int width = twips(headers.at(column));
        for (const QStringList& row : rows) width = std::max(width, twips(row.value(column)));
        width += padding;
        others += width;
        QCOMPARE(lv.columnWidth(column), Twips::ToPixelsX(width));
    }
    int first = 0;  // the first column's header is not measured
    for (const QStringList& row : rows) first = std::max(first, twips(row.at(0)));
    first += padding;
    // rest is the view width in twips, less 315, less the other columns. For example, with 15
    // twips per pixel, a 150-pixel view gives 2250 - 315 = 1935 twips before the others are taken
    // off. Below 1, the first column is fitted to its widest cell instead.
    const int rest = Round(viewWidth * tpp - 315) - others;
    QCOMPARE(lv.columnWidth(0), Twips::ToPixelsX(rest < 1 ? first : rest));
    // Each branch is reached by one of the rows above.
    if (QByteArray(QTest::currentDataTag()).startsWith("others"))
        QVERIFY(rest < 1);
    else
        QVERIFY(rest >= 1);
}

void tst_modCellarix::sortListView_data() {
    // For example, -1 is column 0 sorted with Reset.
    QTest::addColumn<QList<int>>("clicks");  // column, negative = -(column + 1) with Reset
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("tags");

    // Rows (key: text, number): k1: b 9, k2: 10 1, k3: B 10, k4: a 2, k5: 9 1
    QTest::newRow("ascending, text order, equal texts in order of addition")
        << QList<int>{0} << QStringList{"k2", "k5", "k4", "k1", "k3"} << QStringList{"ASC", ""};
    // Descending keeps equal texts in the order of addition too: k1 is still before k3.
    QTest::newRow("second click descending")
        << QList<int>{0, 0} << QStringList{"k1", "k3", "k4", "k5", "k2"} << QStringList{"DSC", ""};
    QTest::newRow("third click ascending again")
        << QList<int>{0, 0, 0} << QStringList{"k2", "k5", "k4", "k1", "k3"}
        << QStringList{"ASC", ""};
    // As text, "10" sorts between "1" and "2".
    QTest::newRow("numbers sort as text")
        << QList<int>{1} << QStringList{"k2", "k5", "k3", "k4", "k1"} << QStringList{"", "ASC"};
    QTest::newRow("another header starts ascending")
        << QList<int>{0, 1} << QStringList{"k2", "k5", "k3", "k4", "k1"} << QStringList{"", "ASC"};
    // Two clicks leave column 1 descending; a click on column 0 then starts ascending and clears
    // column 1's tag.
    QTest::newRow("another header after a descending one")
        << QList<int>{1, 1, 0} << QStringList{"k2", "k5", "k4", "k1", "k3"}
        << QStringList{"ASC", ""};
    // With Reset, repeated clicks on the same column stay ascending instead of flipping.
    QTest::newRow("reset always ascending")
        << QList<int>{0, -1, -1} << QStringList{"k2", "k5", "k4", "k1", "k3"}
        << QStringList{"ASC", ""};
}

void tst_modCellarix::sortListView() {
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);
    QFETCH(QStringList, tags);

    KeyedListView lv;
    lv.SetColumns({"Name", "Number"});
    lv.AddRow("k1", "b", {"9"});
    lv.AddRow("k2", "10", {"1"});
    lv.AddRow("k3", "B", {"10"});
    lv.AddRow("k4", "a", {"2"});
    lv.AddRow("k5", "9", {"1"});
    for (int click : clicks) {
        const bool reset = click < 0;
        modCellarix::SortListView(&lv, reset ? -click - 1 : click, reset);
        // No sort leaves a wait cursor set on the application.
        QVERIFY(!QApplication::overrideCursor());
    }
    QCOMPARE(Keys(lv), order);
    QCOMPARE((QStringList{lv.HeaderTag(0), lv.HeaderTag(1)}), tags);
    QVERIFY(lv.Sorted());

    // Rows added later go to their sorted place.
    const int at = lv.AddRow("k6", "0", {"0"});
    QCOMPARE(lv.KeyAt(at), QStringLiteral("k6"));
    QVERIFY(at == 0 || at == lv.Count() - 1);
}

void tst_modCellarix::editorActivatedUnderAnotherNameGoesOn_data() {
    QTest::addColumn<QString>("editor");
    QTest::newRow("frmGlasses") << "frmGlasses";
    QTest::newRow("frmIngredients") << "frmIngredients";
    QTest::newRow("frmRecipes") << "frmRecipes";
}

// An editor's activation never ends the program, whatever the window is called: ending it
// there would lose every edit not yet saved.
void tst_modCellarix::editorActivatedUnderAnotherNameGoesOn() {
    QFETCH(QString, editor);
    Database db;
    FakeServices fakes(&db);
    std::unique_ptr<ChildForm> form;
    if (editor == QLatin1String("frmGlasses"))
        form = std::make_unique<frmGlasses>(fakes.context);
    else if (editor == QLatin1String("frmIngredients"))
        form = std::make_unique<frmIngredients>(fakes.context);
    else
        form = std::make_unique<frmRecipes>(fakes.context);
    // Each editor starts out named after its own class; the test then renames it to frmBrowse.
    QCOMPARE(form->objectName(), editor);
    form->setObjectName(QStringLiteral("frmBrowse"));
    // Were the program to end, it would end the test with it: the activation runs in a child.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        form->Activated();
        // _exit leaves the child without running exit handlers or static destructors; the status
        // 77 marks that Activated returned.
        _exit(77);  // still running
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // WIFEXITED is false when the child was killed by a signal, which also counts as the program
    // ending.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 77);
}

QTEST_MAIN(tst_modCellarix)
#include "tst_modCellarix.moc"
