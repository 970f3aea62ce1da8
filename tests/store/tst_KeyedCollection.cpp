/*
 * Tests KeyedCollection as an ordered list with positions counted from 1, whose keys ignore letter
 * case by Unicode case folding. Helpers build collections whose item values equal their keys.
 * ByPosition and ByIteration read a collection back so that it can be compared with a plain
 * QStringList. Several tests run once with a few items and once with about fifty more, so that
 * small and large collections both get checked. The random test applies thousands of mixed adds,
 * inserts, removals and reads, and compares each step against a list model. The last test checks
 * records that hold their own key through a static KeyOf.
 */
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include "KeyedCollection.h"

namespace {

// Payload whose value is what the tests compare. The collection holds it through a shared_ptr.
struct Item {
    QString value;
};

using Collection = KeyedCollection<Item>;

std::shared_ptr<Item> Make(const QString& value) { return std::make_shared<Item>(Item{value}); }

// Each item's value equals its key, so a key list doubles as the expected value list.
void Fill(Collection& c, const QStringList& keys) {
    for (const QString& key : keys) QVERIFY(c.Add(Make(key), key));
}

// The items by position, as a caller walking 1..Count sees them.
QStringList ByPosition(const Collection& c) {
    // Item takes positions from 1, so the loop runs from 1 through Count inclusive.
    QStringList values;
    for (int i = 1; i <= c.Count(); ++i) values << c.Item(i)->value;
    return values;
}

// Uses begin and end. Tests compare this with ByPosition so that both ways of walking agree.
QStringList ByIteration(const Collection& c) {
    QStringList values;
    for (const auto& item : c) values << item->value;
    return values;
}

// A record filed under a key it holds itself, as a recipe's line is.
struct Keyed {
    // The key lives in the record itself. KeyOf exposes it to the collection, which then accepts
    // the record only under that key.
    QString key;
    static const QString& KeyOf(const Keyed& item) { return item.key; }
};

}  // namespace

class tst_KeyedCollection : public QObject {
    Q_OBJECT

private slots:
    void keysIgnoreLetterCase_data();
    void keysIgnoreLetterCase();
    void everyCharacterFoldsAsUnicodeFoldsIt();
    void positionsAreOneBasedInInsertionOrder();
    void removeFirstUntilEmpty();
    void removeByKey();
    void cursorStaysRightAfterMixedRemovals_data();
    void cursorStaysRightAfterMixedRemovals();
    void movedFromCollectionIsEmptyAndUsable();
    void randomChangesAgreeWithAPlainList_data();
    void randomChangesAgreeWithAPlainList();
    void recordsHoldingTheirKeyAreFiledOnlyUnderIt_data();
    void recordsHoldingTheirKeyAreFiledOnlyUnderIt();
};

void tst_KeyedCollection::keysIgnoreLetterCase_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("others");  // small collections search without an index
    for (int others : {0, 50}) {
        const QByteArray size = others ? " large" : " small";
        QTest::newRow("ascii" + size) << "Lime Juice"
                                      << "LIME juice" << others;
        QTest::newRow("latin-1" + size) << QString::fromUtf8("Crème de Cassis")
                                        << QString::fromUtf8("CRÈME DE CASSIS") << others;
        QTest::newRow("greek" + size)
            << QString::fromUtf8("Ουζο") << QString::fromUtf8("ΟΥΖΟ") << others;
        QTest::newRow("kelvin sign" + size)
            << QString::fromUtf8("\u212Aey") << QString::fromUtf8("key") << others;
    }
}

void tst_KeyedCollection::keysIgnoreLetterCase() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(int, others);
    Collection c;
    // The filler keys "0" to "49" are digits and cannot clash with the stored names.
    for (int i = 0; i < others; ++i) QVERIFY(c.Add(Make(QString::number(i)), QString::number(i)));
    QVERIFY(c.Add(Make(stored), stored));
    QVERIFY(c.Contains(asked));
    QCOMPARE(c.Item(asked)->value, stored);
    QVERIFY(!c.Add(Make(asked), asked));  // the same key in other letters is taken
    QCOMPARE(c.Count(), others + 1);
    // The stored key was added last, so with 50 fillers it sits at position 51.
    QCOMPARE(c.KeyAt(others + 1), stored);  // the key keeps the letters it was added with
    QVERIFY(c.Remove(asked));
    QCOMPARE(c.Count(), others);
    QVERIFY(!c.Contains(stored));
}

// Characters U+0000 to U+04FF make 1280 keys. The double loop checks all 1,638,400 ordered pairs
// against QString::toCaseFolded.
void tst_KeyedCollection::everyCharacterFoldsAsUnicodeFoldsIt() {
    // Every pair of characters up to the Greek and Cyrillic blocks, Latin-1 among them: two
    // one-character keys are the same key exactly when Qt's case folding says so, and the same
    // keys hash alike.
    constexpr char16_t kLast = 0x4FF;
    QStringList keys;
    QStringList folded;
    std::vector<size_t> hashes;
    // kLast is far below the top of char16_t, so c++ cannot wrap around and the loop ends.
    for (char16_t c = 0; c <= kLast; ++c) {
        keys << QString(QChar(c));
        folded << keys.last().toCaseFolded();
        // Each hash is computed once per character, so the inner loop only compares stored
        // numbers.
        hashes.push_back(Collection::FoldedKey(keys.last()).hash);
    }
    for (qsizetype a = 0; a < keys.size(); ++a) {
        for (qsizetype b = 0; b < keys.size(); ++b) {
            const bool same = folded[a] == folded[b];
            if (Collection::SameKey(keys[a], keys[b]) != same)
                QFAIL(qPrintable(QStringLiteral("U+%1 and U+%2 are %3 key")
                                     .arg(a, 4, 16, QLatin1Char('0'))
                                     .arg(b, 4, 16, QLatin1Char('0'))
                                     .arg(same ? "the same" : "not the same")));
            // Only keys that fold alike must hash alike. Different keys are allowed to share a
            // hash.
            if (same) QCOMPARE(hashes[static_cast<size_t>(a)], hashes[static_cast<size_t>(b)]);
        }
    }
}

void tst_KeyedCollection::positionsAreOneBasedInInsertionOrder() {
    Collection c;
    Fill(c, {"c", "a", "b"});
    QCOMPARE(ByPosition(c), QStringList({"c", "a", "b"}));
    QCOMPARE(ByIteration(c), QStringList({"c", "a", "b"}));
    // Positions 0 and Count+1 lie outside the range and give null. A missing key, a position-0
    // removal and a null item are all refused.
    QVERIFY(!c.Item(0));
    QVERIFY(!c.Item(4));
    QVERIFY(!c.Item(QStringLiteral("missing")));
    QVERIFY(!c.Remove(QStringLiteral("missing")));
    QVERIFY(!c.Remove(0));
    QVERIFY(!c.Add(nullptr, QStringLiteral("null")));
    // The lookup ignores case: "B" finds "b" at position 3. A result of 0 means the key is absent.
    QCOMPARE(c.PositionOf(QStringLiteral("B")), 3);
    QCOMPARE(c.PositionOf(QStringLiteral("x")), 0);
    // Backwards and jumping access agree with forward access.
    QCOMPARE(c.Item(3)->value, QStringLiteral("b"));
    // Reading 3, then 1, then 2 moves backwards and then jumps forward.
    QCOMPARE(c.Item(1)->value, QStringLiteral("c"));
    QCOMPARE(c.Item(2)->value, QStringLiteral("a"));
}

void tst_KeyedCollection::removeFirstUntilEmpty() {
    Collection c;
    QStringList keys;
    for (int i = 0; i < 20000; ++i) keys << QString::number(i);
    Fill(c, keys);
    // Walk to the end first so that a stale cursor would show.
    QCOMPARE(c.Item(c.Count())->value, QStringLiteral("19999"));
    int expected = 0;
    while (c.Count() > 0) {
        // Remove(position) hands back the removed item, and every later item moves down one place.
        // So the first item is always the next number.
        const auto removed = c.Remove(1);
        QVERIFY(removed);
        QCOMPARE(removed->value, QString::number(expected++));
        if (c.Count() > 0) QCOMPARE(c.Item(1)->value, QString::number(expected));
    }
    QCOMPARE(expected, 20000);
    QVERIFY(!c.Contains(QStringLiteral("0")));
    // A collection emptied by removals still accepts new items.
    Fill(c, {"again"});
    QCOMPARE(ByPosition(c), QStringList({"again"}));
}

void tst_KeyedCollection::removeByKey() {
    Collection c;
    Fill(c, {"a", "b", "c", "d"});
    // The key "C" finds "c", and the removed item is returned.
    QCOMPARE(c.Remove(QStringLiteral("C"))->value, QStringLiteral("c"));
    QCOMPARE(ByPosition(c), QStringList({"a", "b", "d"}));
    // The freed key can be reused. The new item goes at the end, not at the old position.
    QVERIFY(c.Add(Make("c2"), QStringLiteral("c")));  // the key is free again
    QCOMPARE(ByPosition(c), QStringList({"a", "b", "d", "c2"}));
}

void tst_KeyedCollection::cursorStaysRightAfterMixedRemovals_data() {
    // Operations: "pN" reads position N, "rN" removes position N, "kX" removes key X.
    QTest::addColumn<QStringList>("operations");
    // Worked example: p5 reads "5" and r2 removes "2". Position 5 then holds "6" and position 4
    // holds "5".
    QTest::newRow("remove before cursor") << QStringList{"p5", "r2", "p5", "p4"};
    QTest::newRow("remove first before cursor") << QStringList{"p6", "r1", "p5", "p6"};
    QTest::newRow("remove at cursor") << QStringList{"p4", "r4", "p4", "p3"};
    QTest::newRow("remove last at cursor") << QStringList{"p10", "r10", "p9", "p1"};
    QTest::newRow("remove key before cursor") << QStringList{"p7", "k3", "p7", "p6"};
    QTest::newRow("remove key at cursor") << QStringList{"p7", "k7", "p7", "p6"};
    QTest::newRow("remove key after cursor") << QStringList{"p3", "k8", "p8", "p3"};
    QTest::newRow("walk while removing")
        << QStringList{"p1", "r1", "p2", "r2", "p3", "k10", "p5", "r5", "p1", "p6"};
}

// The model list takes every operation alongside the collection, and the whole order is compared
// after each step.
void tst_KeyedCollection::cursorStaysRightAfterMixedRemovals() {
    QFETCH(QStringList, operations);
    Collection c;
    QStringList model;
    for (int i = 1; i <= 10; ++i) model << QString::number(i);
    Fill(c, model);
    for (const QString& op : operations) {
        const QString arg = op.mid(1);
        if (op.startsWith('p')) {
            const int position = arg.toInt();
            QCOMPARE(c.Item(position)->value, model.at(position - 1));
        } else if (op.startsWith('r')) {
            const int position = arg.toInt();
            // takeAt(position - 1) turns the collection's 1-based position into the list's 0-based
            // index.
            QCOMPARE(c.Remove(position)->value, model.takeAt(position - 1));
        } else {
            // Values equal keys, so "kX" removes the item whose value is X.
            QCOMPARE(c.Remove(arg)->value, arg);
            model.removeOne(arg);
        }
        QCOMPARE(ByPosition(c), model);
    }
}

void tst_KeyedCollection::movedFromCollectionIsEmptyAndUsable() {
    Collection a;
    Fill(a, {"x", "y", "z"});
    QCOMPARE(a.Item(3)->value, QStringLiteral("z"));  // leaves the cursor on the last node
    Collection b(std::move(a));
    QCOMPARE(ByPosition(b), QStringList({"x", "y", "z"}));
    QCOMPARE(b.Item(QStringLiteral("Y"))->value, QStringLiteral("y"));
    Fill(a, {"p", "q", "r", "s"});  // NOLINT(bugprone-use-after-move): must be usable
    QCOMPARE(ByPosition(a), QStringList({"p", "q", "r", "s"}));
    b = std::move(a);
    QCOMPARE(ByPosition(b), QStringList({"p", "q", "r", "s"}));
    // After move assignment, the source has to report itself empty.
    QVERIFY(a.IsEmpty());
}

void tst_KeyedCollection::randomChangesAgreeWithAPlainList_data() {
    QTest::addColumn<int>("size");  // items to start with
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("inserts");  // removed keys also go back in at any position
    QTest::newRow("small") << 10 << 1u << false;
    QTest::newRow("around the index threshold") << 17 << 2u << false;
    QTest::newRow("large") << 300 << 3u << false;
    QTest::newRow("small, inserts") << 10 << 4u << true;
    QTest::newRow("around the index threshold, inserts") << 17 << 5u << true;
    QTest::newRow("large, inserts") << 300 << 6u << true;
}

void tst_KeyedCollection::randomChangesAgreeWithAPlainList() {
    // Removals by key and by position, appends (of new keys and of keys removed before) and
    // reads in any order, checked step by step against a plain list: holes, their squeezing
    // out, the cursor and the index's removed slots must never show.
    QFETCH(int, size);
    QFETCH(quint32, seed);
    QFETCH(bool, inserts);
    // A fixed seed per row makes every run replay the same sequence of operations.
    QRandomGenerator random(seed);
    Collection c;
    QStringList model;
    QStringList removed;
    int next = 0;
    // Each key goes in upper case. The same key in lower case must then be refused, and KeyAt
    // later expects the upper-case form.
    auto add = [&](const QString& key) {
        QVERIFY(c.Add(Make(key), key.toUpper()));
        QVERIFY(!c.Add(Make(key), key.toLower()));
        model << key;
    };
    // Runs after an item is taken out. It checks the key is gone and saves it so that a later step
    // can put it back.
    auto remove = [&](const QString& key) {
        QVERIFY(!c.Contains(key));
        removed << key;
    };
    for (int i = 0; i < size; ++i) add(QStringLiteral("Key%1").arg(next++));
    for (int step = 0; step < 4000; ++step) {
        // Ops 0 to 11 add, remove or read. With inserts, ops 12 to 14 insert, which is 3 chances
        // in 15.
        const int op = random.bounded(inserts ? 15 : 12);
        if (op >= 12) {
            // Into a hole, before one, at the front or at the end: as undo puts items back.
            const QString key = removed.isEmpty() ? QStringLiteral("Key%1").arg(next++)
                                                  : removed.takeAt(random.bounded(removed.size()));
            // Positions run from 1 to size + 1, and size + 1 means appending at the end.
            const int position = random.bounded(model.size() + 1) + 1;
            QVERIFY(c.Insert(position, Make(key), key.toUpper()));
            QVERIFY(!c.Insert(position, Make(key), key.toLower()));
            // The collection now holds model.size() + 1 items, so position model.size() + 3 is
            // past one-beyond-the-end and must be refused.
            QVERIFY(!c.Insert(model.size() + 3, Make(QStringLiteral("x")), QStringLiteral("x")));
            model.insert(position - 1, key);
            QCOMPARE(c.Item(position)->value, key);
            QCOMPARE(c.PositionOf(key), position);
        } else if (model.isEmpty() || op < 2) {
            add(QStringLiteral("Key%1").arg(next++));
        } else if (op < 4 && !removed.isEmpty()) {
            add(removed.takeAt(random.bounded(removed.size())));
        } else if (op < 6) {
            const int position = random.bounded(model.size()) + 1;
            const QString key = model.takeAt(position - 1);
            QCOMPARE(c.Remove(position)->value, key);
            remove(key);
        } else if (op < 8) {
            const QString key = model.takeAt(random.bounded(model.size()));
            // Removal by lower-case key finds the upper-case entry.
            QCOMPARE(c.Remove(key.toLower())->value, key);
            remove(key);
        } else {
            const int position = random.bounded(model.size()) + 1;
            QCOMPARE(c.Item(position)->value, model.at(position - 1));
            // KeyAt returns the letters the key was added with, which is always upper case here.
            QCOMPARE(c.KeyAt(position), model.at(position - 1).toUpper());
            QCOMPARE(c.PositionOf(model.at(position - 1)), position);
        }
        QCOMPARE(c.Count(), model.size());
        // The full walks cost time in proportion to the size, so they run only on every 97th step,
        // starting with step 0.
        if (step % 97 == 0) {
            QCOMPARE(ByPosition(c), model);
            QCOMPARE(ByIteration(c), model);
            for (const QString& key : model) QCOMPARE(c.Item(key)->value, key);
            for (const QString& key : removed) QVERIFY(!c.Contains(key));
        }
    }
    QCOMPARE(ByPosition(c), model);
}

// Defines main to run the slots without a GUI application. The definitions after it still belong
// to the class declared above.
QTEST_GUILESS_MAIN(tst_KeyedCollection)
void tst_KeyedCollection::recordsHoldingTheirKeyAreFiledOnlyUnderIt_data() {
    QTest::addColumn<int>("others");  // small collections search without an index
    QTest::newRow("small") << 0;
    QTest::newRow("large") << 50;
}

void tst_KeyedCollection::recordsHoldingTheirKeyAreFiledOnlyUnderIt() {
    QFETCH(int, others);
    KeyedCollection<Keyed> c;
    for (int i = 0; i < others; ++i)
        QVERIFY(
            c.Add(std::make_shared<Keyed>(Keyed{QString("k%1").arg(i)}), QString("k%1").arg(i)));
    // The record holds the key "Line-A", so it may only be filed under that key.
    const auto line = std::make_shared<Keyed>(Keyed{"Line-A"});
    // Another key is refused, and nothing is filed under either.
    QVERIFY(!c.Add(line, "Line-B"));
    QVERIFY(!c.Insert(1, line, "Line-B"));
    QCOMPARE(c.Count(), others);
    QVERIFY(!c.Contains("Line-B"));
    QVERIFY(!c.Contains("Line-A"));
    // Its own key, in any letter case, files it under the key it holds.
    QVERIFY(c.Insert(1, line, "LINE-a"));
    QCOMPARE(c.Item("line-a"), line);
    // The stored key comes from the record, "Line-A", and not from the "LINE-a" given to Insert.
    QCOMPARE(c.KeyAt(1), QString("Line-A"));
    // The iterator's key() also reports the record's own key.
    QCOMPARE(c.begin().key(), QString("Line-A"));
    QCOMPARE(c.Remove("Line-A"), line);
    QCOMPARE(c.Count(), others);
}

#include "tst_KeyedCollection.moc"
