/*
 * Checks KeyedListView, a list whose rows carry a unique string key beside their text, sub-items
 * and tag, and are addressed by index. The tests check that lookups by key stay consistent through
 * insertion, removal, sorting, text changes, filtering and in-place label edits. They also check
 * keyboard movement, header clicks, key commands and the model itself. The helpers read keys and
 * texts in row order, check that every key maps back to its row, and measure the widest text
 * afresh. EditFixture gives a shown window with three rows and a button that can take the focus
 * away. Two tests run QAbstractItemModelTester over the view's model while rows change.
 */
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "KeyCommand.h"
#include "KeyedListView.h"
#include "Twips.h"
#include "modCellarix.h"

namespace {

QStringList Keys(const KeyedListView& lv) {
    QStringList keys;
    for (int i = 0; i < lv.Count(); ++i) keys << lv.KeyAt(i);
    return keys;
}

QStringList Texts(const KeyedListView& lv) {
    QStringList texts;
    for (int i = 0; i < lv.Count(); ++i) texts << lv.TextAt(i);
    return texts;
}

// Every key finds its own row.
bool IndexConsistent(const KeyedListView& lv) {
    for (int i = 0; i < lv.Count(); ++i)
        if (lv.IndexOfKey(lv.KeyAt(i)) != i) return false;
    return true;
}

// The reference for MaxTextWidth: it measures every row with the given font on each call, column 0
// through TextAt and other columns through SubItemAt, so it always reflects the current rows with
// no cache.
int Widest(const KeyedListView& lv, int column, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < lv.Count(); ++i) {
        const QString text = column == 0 ? lv.TextAt(i) : lv.SubItemAt(i, column);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

// A shown, active window holding a list and a button to take the focus away.
struct EditFixture {
    QWidget window;
    // The list and the button are created without parents; adding them to the layout installed on
    // window reparents them, so window deletes them.
    KeyedListView* lv = new KeyedListView;
    QPushButton* other = new QPushButton(QStringLiteral("other"));

    EditFixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(lv);
        layout->addWidget(other);
        lv->SetColumns({"Name", "Glass"});
        lv->AddRow("k1", "Mojito", {"Highball"});
        lv->AddRow("k2", "Negroni", {"Rocks"});
        lv->AddRow("k3", "Gimlet", {"Coupe"});
        window.show();
        window.activateWindow();
    }
    // The first QLineEdit child of the viewport, which is where the in-place editor lives while an
    // edit is open.
    QLineEdit* Editor() const { return lv->viewport()->findChild<QLineEdit*>(); }
};

}  // namespace

class tst_KeyedListView : public QObject {
    Q_OBJECT
private slots:
    void keyedRows();
    void rowsComeAndGoAtTheTop();
    void sortedAddRow_data();
    void sortedAddRow();
    void addRowsMergesIntoSortedList();
    void sortOrdersMixedTexts_data();
    void sortOrdersMixedTexts();
    void textChangeKeepsSortedOrderAndSelection();
    void textWidthCacheFollowsChanges();
    void labelEdit_data();
    void labelEdit();
    void labelEditHandlerMayReplaceRows();
    void keyCommandsIgnoreModifiers_data();
    void keyCommandsIgnoreModifiers();
    void modelPassesQtChecks();
    void headerClickDoesNotSort();
    void keysMoveWholeRows_data();
    void keysMoveWholeRows();
    void filterKeepsIndexesOfAllRows();
    void filteredModelPassesQtChecks();
};

void tst_KeyedListView::keyedRows() {
    KeyedListView lv;
    lv.SetColumns({"Name", "Glass"});
    QCOMPARE(lv.AddRow("b", "B"), 0);
    QCOMPARE(lv.AddRow("a", "A"), 1);
    QCOMPARE(lv.AddRow("A", "upper A", {"x"}), 2);  // keys compare exactly
    QCOMPARE(lv.AddRow("a", "again"), -1);          // taken: refused, nothing changes
    // Position 1 inserts before a, shifting a and A down by one.
    QCOMPARE(lv.AddRow("mid", "M", {}, 1), 1);
    // With four rows already present, 99 lies past the end, so the row is appended at index 4.
    QCOMPARE(lv.AddRow("far", "F", {}, 99), 4);
    QCOMPARE(Keys(lv), (QStringList{"b", "mid", "a", "A", "far"}));
    QCOMPARE(lv.TextAt(lv.IndexOfKey("a")), QStringLiteral("A"));
    QCOMPARE(lv.SubItemAt(3, 1), QStringLiteral("x"));
    QCOMPARE(lv.SubItemAt(0, 1), QString());
    QCOMPARE(lv.IndexOfKey("missing"), -1);

    // Removing mid shifts every later row up by one, so far goes from 4 to 3 and the key index has
    // to follow.
    QVERIFY(lv.RemoveRow("mid"));
    QVERIFY(!lv.RemoveRow("mid"));
    QVERIFY(IndexConsistent(lv));
    QCOMPARE(lv.IndexOfKey("far"), 3);

    lv.SetSubItemAt(0, 1, "sub");
    lv.SetTagAt(0, 42);
    QCOMPARE(lv.SubItemAt(0, 1), QStringLiteral("sub"));
    QCOMPARE(lv.TagAt(0).toInt(), 42);

    // A key held by another row is refused; a free key is taken and releases the old key b.
    QVERIFY(!lv.SetKeyAt(0, "a"));
    QVERIFY(lv.SetKeyAt(0, "renamed"));
    QCOMPARE(lv.IndexOfKey("renamed"), 0);
    QCOMPARE(lv.IndexOfKey("b"), -1);

    lv.Clear();
    QCOMPARE(lv.Count(), 0);
    QCOMPARE(lv.AddRow("a", "A"), 0);  // keys forgotten
}

void tst_KeyedListView::rowsComeAndGoAtTheTop() {
    // Rows added and removed at the top, in the middle and at the end, with a look-up after
    // each change, against a plain list of the keys.
    KeyedListView lv;
    lv.SetColumns({"Name"});
    QStringList expected;
    // A fixed seed makes every run take the same 600 steps; the shift drops the generator's low
    // bits, whose cycles are short.
    quint32 random = 1;
    const auto next = [&random](int below) {
        random = random * 1664525u + 1013904223u;
        return static_cast<int>((random >> 8) % static_cast<quint32>(below));
    };
    for (int step = 0; step < 600; ++step) {
        // Of the ten outcomes, 0 adds at a random place, 1 to 3 add at the top, 4 to 7 remove the
        // top row, and 8 or 9 remove a random row by key; an empty list always adds.
        const int what = next(10);
        if (what < 4 || expected.isEmpty()) {
            const QString key = QStringLiteral("k%1").arg(step);
            const int at = what == 0 ? next(expected.size() + 1) : 0;
            QCOMPARE(lv.AddRow(key, key, {}, at), at);
            expected.insert(at, key);
        } else if (what < 8) {
            lv.RemoveRowAt(0);
            expected.removeFirst();
        } else {
            const int at = next(static_cast<int>(expected.size()));
            QVERIFY(lv.RemoveRow(expected.at(at)));
            expected.removeAt(at);
        }
        if (expected.isEmpty()) continue;
        // After every step, a random key and the first key must resolve to their places in the
        // plain list, so insertions and removals at the top may not leave stale indexes.
        const int probe = next(static_cast<int>(expected.size()));
        QCOMPARE(lv.IndexOfKey(expected.at(probe)), probe);
        QCOMPARE(lv.IndexOfKey(expected.first()), 0);
    }
    QCOMPARE(Keys(lv), expected);
    QVERIFY(IndexConsistent(lv));
}

void tst_KeyedListView::sortedAddRow_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Rows before: apple, Banana, cherry (keys = texts).
    const int asc = Qt::AscendingOrder;
    const int desc = Qt::DescendingOrder;
    // Texts compare without regard to case, so Aardvark precedes apple and banana2 falls between
    // Banana and cherry.
    QTest::newRow("front") << asc << "Aardvark"
                           << QStringList{"Aardvark", "apple", "Banana", "cherry"};
    QTest::newRow("middle, case ignored")
        << asc << "banana2" << QStringList{"apple", "Banana", "banana2", "cherry"};
    // BANANA equals Banana when case is ignored and goes after the row already there; the
    // descending case below does the same.
    QTest::newRow("equal text goes after")
        << asc << "BANANA" << QStringList{"apple", "Banana", "BANANA", "cherry"};
    QTest::newRow("end") << asc << "zest" << QStringList{"apple", "Banana", "cherry", "zest"};
    // b is a prefix of Banana and sorts below it, so in descending order it lands between Banana
    // and apple.
    QTest::newRow("descending") << desc << "b" << QStringList{"cherry", "Banana", "b", "apple"};
    QTest::newRow("descending, equal text after")
        << desc << "banana" << QStringList{"cherry", "Banana", "banana", "apple"};
}

void tst_KeyedListView::sortedAddRow() {
    QFETCH(int, order);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    KeyedListView lv;
    lv.SetColumns({"Name"});
    lv.AddRow("cherry", "cherry");
    lv.AddRow("apple", "apple");
    lv.AddRow("Banana", "Banana");
    // The three rows were added unsorted; switching sorting on orders them before the new row
    // arrives.
    lv.SetSortOrder(static_cast<Qt::SortOrder>(order));
    lv.SetSorted(true);
    const int at = lv.AddRow(text, text, {}, 0);  // the position is ignored when sorted
    QCOMPARE(Texts(lv), expected);
    // AddRow returns the row's place after sorting, not the position it was given.
    QCOMPARE(at, static_cast<int>(expected.indexOf(text)));
    QVERIFY(IndexConsistent(lv));
}

void tst_KeyedListView::addRowsMergesIntoSortedList() {
    KeyedListView lv;
    lv.SetColumns({"Name", "Number"});
    lv.SetSortColumn(1);
    lv.SetSorted(true);
    // The values in column 1 compare as text: 100 before 2, 2 before 30 and 35, then 4. The second
    // row keyed a and the later b are dropped, so each key keeps one row.
    lv.AddRows({{"a", "A", {"30"}}, {"b", "B", {"100"}}, {"a", "dup", {"0"}}});
    lv.AddRow("c", "C", {"4"});
    lv.SelectKey("c");
    lv.AddRows({{"d", "D", {"2"}}, {"b", "dup", {"1"}}, {"e", "E", {"35"}}});
    QCOMPARE(Keys(lv), (QStringList{"b", "d", "a", "e", "c"}));
    // c moves from index 2 to 4 as the merge places d and e before it, yet the selection stays on
    // c.
    QCOMPARE(lv.SelectedKey(), QStringLiteral("c"));
    QVERIFY(IndexConsistent(lv));

    KeyedListView unsorted;
    unsorted.SetColumns({"Name"});
    // Without sorting, AddRows appends in the order given.
    unsorted.AddRows({{"z", "Z", {}}, {"y", "Y", {}}});
    QCOMPARE(Keys(unsorted), (QStringList{"z", "y"}));
}

void tst_KeyedListView::sortOrdersMixedTexts_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");  // keys
    // Texts sharing long beginnings, one the beginning of another, equal apart from case
    // (kept in the order of addition), accented letters and a text with a NUL.
    QTest::newRow("ascending") << int(Qt::AscendingOrder)
                               << QStringList{"e", "b", "a", "g", "k", "c",
                                              "d", "j", "h", "f", "i"};
    QTest::newRow("descending") << int(Qt::DescendingOrder)
                                << QStringList{"i", "f", "h", "j", "c", "d",
                                               "a", "g", "k", "b", "e"};
}

void tst_KeyedListView::sortOrdersMixedTexts() {
    QFETCH(int, order);
    QFETCH(QStringList, expected);

    KeyedListView lv;
    lv.SetColumns({"Name"});
    lv.AddRows({{"a", "Amber Dry Recipe 12", {}},
                {"b", "amber dry recipe 10", {}},
                {"c", "Amber Dry Recipe 2", {}},
                {"d", "AMBER DRY RECIPE 2", {}},
                {"e", "Amb", {}},
                {"f", QStringLiteral(u"\u00C9clair"), {}},
                {"g", "amber dry recipe 12", {}},
                {"h", "Zest", {}},
                {"i", QStringLiteral(u"\u00E9clair Z"), {}},
                {"j", QStringLiteral("Amber Dry Recipe 2") + QChar(0) + "x", {}},
                {"k", "Amber Dry Recipe 12", {}}});
    // Descending reverses the text order; equal texts stay in the order of addition.
    lv.SetSortOrder(static_cast<Qt::SortOrder>(order));
    lv.SetSorted(true);
    QCOMPARE(Keys(lv), expected);
    QVERIFY(IndexConsistent(lv));
}

void tst_KeyedListView::textChangeKeepsSortedOrderAndSelection() {
    KeyedListView lv;
    lv.SetColumns({"Name"});
    QList<KeyedListView::Row> rows;
    for (const char* name : {"d", "b", "a", "c", "e"}) rows.append({name, name, {}});
    lv.AddRows(rows);
    // Switching sorting on orders the existing rows a to e at once.
    lv.SetSorted(true);
    lv.SelectKey("b");
    // Changing the selected row's text to z moves it to the end; the selection follows the key,
    // not the index.
    lv.SetTextAt(lv.IndexOfKey("b"), "z");
    QCOMPARE(Texts(lv), (QStringList{"a", "c", "d", "e", "z"}));
    QCOMPARE(lv.SelectedKey(), QStringLiteral("b"));
    lv.SetTextAt(lv.IndexOfKey("b"), "0");
    QCOMPARE(Texts(lv), (QStringList{"0", "a", "c", "d", "e"}));
    QVERIFY(IndexConsistent(lv));

    // A new order re-sorts at once, so b, now 0, moves from the top to index 4 and stays selected.
    lv.SetSortOrder(Qt::DescendingOrder);
    QCOMPARE(Texts(lv), (QStringList{"e", "d", "c", "a", "0"}));
    QCOMPARE(lv.SelectedKey(), QStringLiteral("b"));
    QCOMPARE(lv.SelectedIndex(), 4);

    lv.SetSorted(false);
    lv.SetTextAt(0, "zz");  // unsorted: stays where it is
    QCOMPARE(lv.KeyAt(0), QStringLiteral("e"));
}

void tst_KeyedListView::textWidthCacheFollowsChanges() {
    KeyedListView lv;
    lv.SetColumns({"Name", "Glass"});
    // Column 0 gets 1 to 7 m's and column 1 up to 4 i's, so many rows share the widest width, and
    // a removal or a shrink may or may not change it.
    for (int i = 0; i < 50; ++i)
        lv.AddRow(QString::number(i), QString(i % 7 + 1, QLatin1Char('m')), {QString(i % 5, 'i')});
    const QFont font = Twips::MeasureFont();
    QFont other = font;
    other.setPointSize(20);

    // Each change is followed by a check of both columns against a fresh measure, so a cached
    // width that missed a growth, a shrink, a removal, an addition or a clear shows up at once.
    const std::function<void()> changes[] = {
        [] {},
        [&] { lv.SetTextAt(3, "a much wider text than all"); },  // one grows
        [&] { lv.SetTextAt(3, "x"); },                           // the widest shrinks
        [&] { lv.SetTextAt(4, "another wide text, widest"); },
        [&] { lv.RemoveRowAt(4); },  // the widest goes
        [&] { lv.AddRow("new", "WWWWWWWWWW", {"w"}); },
        [&] { lv.SetSubItemAt(0, 1, "a long glass name"); },
        [&] { lv.Clear(); },
        [&] {
            lv.AddRows({{"p", "pp", {"q"}}, {"r", "r", {}}});
        },
    };
    for (const auto& change : changes) {
        change();
        for (int column = 0; column < 2; ++column)
            QCOMPARE(lv.MaxTextWidth(column, font), Widest(lv, column, font));
    }
    // Another font measures afresh.
    QCOMPARE(lv.MaxTextWidth(0, other), Widest(lv, 0, other));
    // The other font was measured just above, and a row changed since then must still be picked up
    // for that font.
    lv.SetTextAt(0, "p");
    QCOMPARE(lv.MaxTextWidth(0, other), Widest(lv, 0, other));
}

void tst_KeyedListView::labelEdit_data() {
    QTest::addColumn<int>("ending");  // 0 Return, 1 focus leaves, 2 Escape, 3 EndLabelEdit
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("text");

    QTest::newRow("Return commits") << 0 << true << QStringList{"k2:Sour"} << "Sour";
    QTest::newRow("focus out commits") << 1 << true << QStringList{"k2:Sour"} << "Sour";
    QTest::newRow("EndLabelEdit commits") << 3 << true << QStringList{"k2:Sour"} << "Sour";
    // The handler returns false and sets nothing, so Negroni remains.
    QTest::newRow("handler refuses") << 0 << false << QStringList{"k2:Sour"} << "Negroni";
    // Escape never calls the handler.
    QTest::newRow("Escape abandons") << 2 << true << QStringList{} << "Negroni";
}

// The typed text reaches the rename handler once, with the edited row's key; the row takes
// the text only when the handler accepts.
void tst_KeyedListView::labelEdit() {
    QFETCH(int, ending);
    QFETCH(bool, accept);
    QFETCH(QStringList, asked);
    QFETCH(QString, text);

    EditFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // The button takes the focus first so that the list's setFocus is a real gain, counted once by
    // GotFocus.
    f.other->setFocus();
    QSignalSpy got(f.lv, &KeyedListView::GotFocus);
    f.lv->setFocus();
    QCOMPARE(got.count(), 1);
    f.lv->SelectKey("k2");
    QStringList received;
    f.lv->SetRenameHandler([&](const QString& key, const QString& newText) {
        received << key + ':' + newText;
        if (accept) f.lv->SetTextAt(f.lv->IndexOfKey(key), newText);
        return accept;
    });
    QSignalSpy lost(f.lv, &KeyedListView::LostFocus);
    f.lv->StartLabelEdit();
    QVERIFY(f.lv->IsEditing());
    QLineEdit* editor = f.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Negroni"));
    QCOMPARE(lost.count(), 0);  // the list's own editor is not a loss of focus
    // Selecting everything makes the typed Sour replace Negroni instead of joining it.
    editor->selectAll();
    QTest::keyClicks(editor, "Sour");
    if (ending == 0) QTest::keyClick(editor, Qt::Key_Return);
    if (ending == 1) f.other->setFocus();
    if (ending == 2) QTest::keyClick(editor, Qt::Key_Escape);
    if (ending == 3) f.lv->EndLabelEdit();

    QTRY_VERIFY(!f.lv->IsEditing());  // Return commits through the event queue
    QCOMPARE(received, asked);
    // The wait lets late focus or commit events run, and any of them could call the handler a
    // second time.
    QTest::qWait(20);
    QCOMPARE(received, asked);  // once
    QCOMPARE(f.lv->TextAt(f.lv->IndexOfKey("k2")), text);
    // Only the focus-out ending hands the focus to the button; Return, Escape and EndLabelEdit
    // leave it with the list.
    QCOMPARE(lost.count(), ending == 1 ? 1 : 0);
    QCOMPARE(got.count(), 1);  // coming back from its own editor is not a new focus
}

void tst_KeyedListView::labelEditHandlerMayReplaceRows() {
    EditFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.lv->setFocus();
    f.lv->SelectKey("k1");
    int calls = 0;
    // The handler removes the very row being edited, yet the edit must still close and leave the
    // new row selected.
    f.lv->SetRenameHandler([&](const QString& key, const QString& newText) {
        ++calls;
        // The handler files the row under a new key, as a window may on renames.
        f.lv->RemoveRow(key);
        f.lv->AddRow(newText, newText, {"Highball"});
        f.lv->SelectKey(newText);
        return true;
    });
    f.lv->StartLabelEdit();
    QLineEdit* editor = f.Editor();
    QVERIFY(editor);
    editor->setText("Caipirinha");
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits through the event queue, so the count is awaited.
    QTRY_COMPARE(calls, 1);
    QVERIFY(!f.lv->IsEditing());
    QCOMPARE(f.lv->IndexOfKey("k1"), -1);
    QCOMPARE(f.lv->TextAt(f.lv->IndexOfKey("Caipirinha")), QStringLiteral("Caipirinha"));
    QCOMPARE(f.lv->SelectedKey(), QStringLiteral("Caipirinha"));
}

void tst_KeyedListView::keyCommandsIgnoreModifiers_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Three keys times eight combinations of Shift (bit 1), Ctrl (bit 2) and Alt (bit 4) give 24
    // rows, with m = 0 meaning no modifier.
    for (const int key : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_F2)}) {
        for (int m = 0; m < 8; ++m) {
            const int modifiers = (m & 1 ? int(Qt::ShiftModifier) : 0) |
                                  (m & 2 ? int(Qt::ControlModifier) : 0) |
                                  (m & 4 ? int(Qt::AltModifier) : 0);
            // Each row is named by the key's text and m.
            QTest::addRow("%s+%d", qPrintable(QKeySequence(key).toString()), m) << key << modifiers;
        }
    }
}

// A key command on the list runs with any of Shift, Ctrl and Alt held, and never while its
// in-place editor has the key: there the key edits the text.
void tst_KeyedListView::keyCommandsIgnoreModifiers() {
    QFETCH(int, key);
    QFETCH(int, modifiers);

    EditFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    int runs = 0;
    connect(AddKeyCommand(f.lv, Qt::Key(key), QStringLiteral("Command")), &QAction::triggered, this,
            [&] { ++runs; });
    f.lv->setFocus();
    // A row is selected so that a command that moved or cleared the selection would show in the
    // check below.
    f.lv->SelectIndex(1);
    QTest::keyClick(f.lv, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(runs, 1);
    QVERIFY(!f.lv->IsEditing());  // F2 edits only when the window says so
    QCOMPARE(f.lv->SelectedIndex(), 1);

    f.lv->StartLabelEdit();
    QLineEdit* editor = f.Editor();
    QVERIFY(editor);
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The count is still one, because the key went to the editor and not to the command.
    QCOMPARE(runs, 1);
    // F2 in the editor may end the edit; any other key leaves it open.
    QVERIFY(f.lv->IsEditing() || key == Qt::Key_F2);
    f.lv->EndLabelEdit();
}

// The list under Qt's model checks while rows come, go, move and change.
void tst_KeyedListView::modelPassesQtChecks() {
    KeyedListView lv;
    // The tester watches the model's signals and fails the test through QtTest when a change
    // breaks the model's rules.
    QAbstractItemModelTester tester(lv.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    lv.SetColumns({"Name", "Glass"});
    lv.AddRows({{"c", "Cherry", {"x"}}, {"a", "Apple", {}}, {"b", "Banana", {"y"}}});
    lv.AddRow("d", "Date", {"z"}, 1);
    lv.SelectKey("b");
    modCellarix::SortListView(&lv, 0, true);
    lv.SetTextAt(lv.IndexOfKey("a"), "Zucchini");  // moves in the sorted list
    // Reversing the order moves every row at once.
    modCellarix::SortListView(&lv, 0, false);
    lv.SetSubItemAt(0, 1, "w");
    // A direct setData on the model is checked as well.
    QVERIFY(lv.model()->setData(lv.model()->index(0, 0), "Elder"));
    lv.RemoveRow("c");
    // Dropping one column and then adding two exercise column removal and insertion.
    lv.SetColumns({"Name"});
    lv.SetColumns({"Name", "Glass", "More"});
    lv.Clear();
    lv.AddRow("e", "Elder");
    // A row added after Clear is not selected, even though b was selected before.
    QCOMPARE(lv.SelectedKey(), QString());
}

void tst_KeyedListView::headerClickDoesNotSort() {
    EditFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy columns(f.lv, &KeyedListView::ColumnClick);
    QHeaderView* header = f.lv->header();
    // The x position is the middle of the second header section.
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(columns.count(), 1);
    // ColumnClick reports the clicked column, and the rows stay in the order they were added.
    QCOMPARE(columns.first().first().toInt(), 1);
    QCOMPARE(Keys(*f.lv), (QStringList{"k1", "k2", "k3"}));
}

void tst_KeyedListView::keysMoveWholeRows_data() {
    QTest::addColumn<QList<int>>("keys");  // 0 stands for a click in the second column of row 7
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("sideways");  // the columns scrolled sideways

    // Every case starts on row 5 of 40.
    QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 6 << false;
    QTest::newRow("Up") << QList<int>{Qt::Key_Up} << 4 << false;
    QTest::newRow("Home") << QList<int>{Qt::Key_Home} << 0 << false;
    // End goes to 39, the last row, where Down has nowhere to go.
    QTest::newRow("End, Down stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << 39 << false;
    QTest::newRow("Home, Up stays") << QList<int>{Qt::Key_Home, Qt::Key_Up} << 0 << false;
    // Columns of 100, 150 and 150 pixels are wider than the 220-pixel list, so Right scrolls
    // sideways instead of moving to another cell.
    QTest::newRow("Right scrolls") << QList<int>{Qt::Key_Right} << 5 << true;
    // Left scrolls back, so the scroll bar ends where it started.
    QTest::newRow("Right, Left") << QList<int>{Qt::Key_Right, Qt::Key_Left} << 5 << false;
    QTest::newRow("Tab leaves") << QList<int>{Qt::Key_Tab} << 5 << false;
    QTest::newRow("click in a column, Down") << QList<int>{0, Qt::Key_Down} << 8 << false;
    // Every text begins with R, so typing R moves from row 7 to the next row that starts with it,
    // row 8.
    QTest::newRow("click in a column, type") << QList<int>{0, Qt::Key_R} << 8 << false;
}

// The keys of a list: rows, never cells; the selected row always in view.
void tst_KeyedListView::keysMoveWholeRows() {
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QFETCH(bool, sideways);

    QWidget window;
    window.resize(220, 200);
    auto* lv = new KeyedListView(&window);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    lv->setGeometry(0, 0, 220, 150);
    other->setGeometry(0, 160, 220, 30);
    lv->SetColumns({"Name", "Glass", "Notes"});
    for (int i = 0; i < 40; ++i) lv->AddRow(QString::number(i), QStringLiteral("Recipe %1").arg(i));
    for (int column = 0; column < 3; ++column) lv->setColumnWidth(column, column == 0 ? 100 : 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    lv->setFocus();
    lv->SelectIndex(5);
    // The sideways scroll position before any key, used to tell whether a key scrolled.
    const int scrolled = lv->horizontalScrollBar()->value();

    for (const int key : keys) {
        if (key == 0) {
            const QRect cell = lv->visualRect(lv->model()->index(7, 1));
            QVERIFY(lv->viewport()->rect().contains(cell.center()));
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            // Keys go to whichever widget has the focus, so after Tab they reach the button.
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        }
    }
    QCOMPARE(lv->SelectedIndex(), row);
    QCOMPARE(lv->horizontalScrollBar()->value() != scrolled, sideways);
    QCOMPARE(QApplication::focusWidget() == other, keys.contains(Qt::Key_Tab));
    // Any key brings the current cell back to column 0, even after a click in column 1; only a
    // click as the last step is left unchecked.
    if (keys.last() != 0) QCOMPARE(lv->currentIndex().column(), 0);
    const QModelIndex selected = lv->model()->index(row, 0);
    const QRect rect = lv->visualRect(selected);
    // A strip one pixel wide at the left edge, spanning the row's full height, must lie in the
    // viewport, so the row is in view vertically whatever the sideways scroll.
    QVERIFY(lv->viewport()->rect().contains(QRect(0, rect.top(), 1, rect.height())));
    QCOMPARE(lv->indexAt(rect.center()), selected);
}

// Filtered, the window's indexes still count every row; what is shown maps to them, and a row
// the window goes to, adds or renames stays shown until the next filter.
void tst_KeyedListView::filterKeepsIndexesOfAllRows() {
    KeyedListView lv;
    lv.SetColumns({"Name"});
    lv.AddRows({{"1", "Mojito", {}},
                {"2", "Negroni", {}},
                {"3", "Gimlet", {}},
                {"4", "Martini", {}},
                {"5", "Daiquiri", {}}});
    // Maps each shown row to its index among all rows and reads the text there.
    const auto shown = [&lv] {
        QStringList texts;
        for (int row = 0; row < lv.ShownCount(); ++row) texts << lv.TextAt(lv.IndexAtShownRow(row));
        return texts;
    };
    QSignalSpy selection(lv.selectionModel(), &QItemSelectionModel::selectionChanged);
    lv.SelectKey("4");
    QCOMPARE(selection.size(), 1);

    // The filter receives each row's key and text; all five names contain i, so all five show.
    lv.SetFilter([](const QString&, const QString& text) { return text.contains(u'i'); });
    QVERIFY(lv.IsFiltered());
    QCOMPARE(shown(), (QStringList{"Mojito", "Negroni", "Gimlet", "Martini", "Daiquiri"}));
    lv.SetFilter([](const QString&, const QString& text) { return text.startsWith(u'M'); });
    QCOMPARE(shown(), (QStringList{"Mojito", "Martini"}));
    QCOMPARE(lv.Count(), 5);
    // Martini is shown row 1 but row 3 of all rows; shown row 2 lies past the two shown rows.
    QCOMPARE(lv.IndexAtShownRow(1), 3);
    QCOMPARE(lv.IndexAtShownRow(2), -1);
    QVERIFY(!lv.IsShown(1));
    // Still selected, by the index of all rows.
    QCOMPARE(lv.SelectedIndex(), 3);
    QCOMPARE(lv.SelectedKey(), QStringLiteral("4"));

    // Hidden by the next filter: let go, and the selection model says so.
    selection.clear();
    lv.SetFilter([](const QString&, const QString& text) { return text.startsWith(u"Mo"); });
    QCOMPARE(lv.SelectedIndex(), -1);
    QCOMPARE(selection.size(), 1);

    // Going to a hidden row shows it.
    lv.SelectIndex(2);
    QCOMPARE(lv.SelectedKey(), QStringLiteral("3"));
    QCOMPARE(shown(), (QStringList{"Mojito", "Gimlet"}));
    // A row added, or a shown row's text changed, stays in view.
    QCOMPARE(lv.AddRow("6", "Zombie", {}, 1), 1);
    lv.SetTextAt(0, "Caipirinha");
    QCOMPARE(shown(), (QStringList{"Caipirinha", "Zombie", "Gimlet"}));
    QCOMPARE(lv.SelectedKey(), QStringLiteral("3"));
    // Removing a hidden row changes nothing shown.
    QVERIFY(lv.RemoveRow("5"));
    QCOMPARE(lv.ShownCount(), 3);
    // Rows filled in bulk meet the filter.
    lv.AddRows({{"7", "Mojito Royal", {}}, {"8", "Sidecar", {}}});
    QCOMPARE(shown(), (QStringList{"Caipirinha", "Zombie", "Gimlet", "Mojito Royal"}));

    lv.ClearFilter();
    QVERIFY(!lv.IsFiltered());
    QCOMPARE(lv.ShownCount(), lv.Count());
    QCOMPARE(lv.SelectedKey(), QStringLiteral("3"));
    // The rows are now Caipirinha, Zombie, Negroni, Gimlet, Martini, Mojito Royal and Sidecar;
    // with no filter, shown row 2 is row 2, Negroni.
    QCOMPARE(lv.IndexAtShownRow(2), 2);
}

void tst_KeyedListView::filteredModelPassesQtChecks() {
    KeyedListView lv;
    QAbstractItemModelTester tester(lv.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    lv.SetColumns({"Name", "Glass"});
    lv.AddRows({{"c", "Cherry", {"x"}}, {"a", "Apple", {}}, {"b", "Banana", {"y"}}});
    // contains is case-sensitive, so Cherry and Apple are hidden and only Banana shows.
    lv.SetFilter([](const QString&, const QString& text) { return text.contains(u'a'); });
    lv.SelectKey("b");
    lv.AddRow("d", "Date", {"z"}, 1);
    modCellarix::SortListView(&lv, 0, true);
    // Selecting the hidden Cherry brings it back among the shown rows while the tester watches.
    lv.SelectKey("c");
    // Apple is hidden here, so its text changes while it is out of the shown rows.
    lv.SetTextAt(lv.IndexOfKey("a"), "Zucchini");
    modCellarix::SortListView(&lv, 0, false);
    lv.RemoveRow("b");
    // The new filter keeps Cherry and Date and hides Zucchini, and clearing it then shows every
    // row again.
    lv.SetFilter([](const QString&, const QString& text) { return text.contains(u'e'); });
    lv.ClearFilter();
    lv.Clear();
    lv.AddRow("e", "Elder");
}

QTEST_MAIN(tst_KeyedListView)
#include "tst_KeyedListView.moc"
