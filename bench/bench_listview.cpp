// The keyed list view and the ingredient tree against plain QTreeWidget doing the same work.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QHash>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "Ingredient.h"
#include "IngredientTreeView.h"
#include "KeyedCollection.h"
#include "KeyedListView.h"
#include "Twips.h"
#include "modCellarix.h"

namespace {

// Row count for every list benchmark; TreeWidgetItems and the measuring pass also use it.
constexpr int ListRows = 100000;
// With 10000 nodes, TreeData puts indices 0 to 99 at the top level, gives 100 to 999 parents among
// 0 to 99, and gives 1000 to 9999 parents among 100 to 999.
constexpr int TreeNodes = 10000;

// A small deterministic generator of name-like texts.
class Names {
public:
    // The same seed always gives the same sequence, so every run builds identical data.
    explicit Names(quint32 seed) : m_state(seed) {}
    quint32 Next() {
        // Unsigned arithmetic wraps, so the state advances modulo 2^32 with no overflow checks.
        m_state = m_state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a value in 0 to 16777215.
        return m_state >> 8;
    }
    QString Word() {
        static const char* const syllables[] = {"ka",  "ro", "mi", "Zu",  "te", "Bel", "an",
                                                "Qui", "sa", "lo", "Ver", "di", "ne",  "Mar"};
        QString word;
        // Two to four syllables of two or three letters each, so a word has 4 to 12 characters.
        const int count = 2 + static_cast<int>(Next() % 3);
        for (int i = 0; i < count; ++i)
            word += QLatin1String(syllables[Next() % std::size(syllables)]);
        return word;
    }

private:
    quint32 m_state;
};

// Each row has the key "K<i>", a name of two words plus the index (the index keeps every name
// distinct), and one sub-item, a single word shown in the Glass column.
struct ListData {
    QList<KeyedListView::Row> rows;
    ListData() {
        Names names(7);
        rows.reserve(ListRows);
        for (int i = 0; i < ListRows; ++i) {
            const QString name = names.Word() + QLatin1Char(' ') + names.Word() + QLatin1Char(' ') +
                                 QString::number(i);
            rows.append({QStringLiteral("K%1").arg(i), name, {names.Word()}});
        }
    }
};

// The function-local static is built on the first call and then shared. Benchmarks call this
// before their loops so the 100000-row build is never timed.
const ListData& List() {
    static const ListData data;
    return data;
}

// An ingredient tree of three levels, listed parents first as the file keeps it.
struct TreeData {
    KeyedCollection<Ingredient> colIngredients;
    std::vector<int> parentOf;  // index into the list, -1 = top level
    QStringList names;
    // Parents always lie at lower indices than their children. That is why names.at(parent) is
    // already filled, and why a fill that reads the collection in order meets each parent first.
    // For example, i = 5000 gets the parent 100 + Next() % 900.
    TreeData() {
        Names words(11);
        const int top = TreeNodes / 100;
        const int second = TreeNodes / 10;
        for (int i = 0; i < TreeNodes; ++i) {
            const QString name = words.Word() + QLatin1Char(' ') + QString::number(i);
            int parent = -1;
            if (i >= second)
                parent = top + static_cast<int>(words.Next() % (second - top));
            else if (i >= top)
                parent = static_cast<int>(words.Next() % top);
            auto ingredient = std::make_shared<Ingredient>();
            ingredient->SetName(name);
            // An empty parent name marks a top-level ingredient.
            ingredient->SetParentItem(parent < 0 ? QString() : names.at(parent));
            // Keyed by name; the index suffix keeps all 10000 keys unique.
            colIngredients.Add(ingredient, name);
            parentOf.push_back(parent);
            names.append(name);
        }
    }
};

const TreeData& Tree() {
    static const TreeData data;
    return data;
}

// The row text fills the Name column and subItems[0] fills the Glass column.
void FillKeyedList(KeyedListView& lv) {
    lv.SetColumns({QStringLiteral("Name"), QStringLiteral("Glass")});
    lv.AddRows(List().rows);
}

// Builds 100000 fresh unparented items on every call. The caller owns them until they are inserted
// into a tree widget, which then deletes them with itself.
QList<QTreeWidgetItem*> TreeWidgetItems() {
    QList<QTreeWidgetItem*> items;
    items.reserve(ListRows);
    for (const KeyedListView::Row& row : List().rows)
        items.append(new QTreeWidgetItem(QStringList{row.text, row.subItems.at(0)}));
    return items;
}

// ---- fill and sort by name ----

void BM_KeyedList_FillAndSort(benchmark::State& state) {
    // Forces the shared rows to be built outside the timed loop.
    List();
    for (auto _ : state) {
        auto lv = std::make_unique<KeyedListView>();
        FillKeyedList(*lv);
        modCellarix::SortListView(lv.get(), 0, true);
        benchmark::DoNotOptimize(lv->KeyAt(0));
        // Destruction of the view and its rows is left out of the timing.
        state.PauseTiming();
        lv.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeyedList_FillAndSort)->Unit(benchmark::kMillisecond);

void BM_TreeWidget_FillAndSort(benchmark::State& state) {
    List();
    for (auto _ : state) {
        auto tw = std::make_unique<QTreeWidget>();
        tw->setColumnCount(2);
        // TreeWidgetItems runs inside the timed loop, so item creation is counted, just as AddRows
        // is for the keyed list.
        tw->insertTopLevelItems(0, TreeWidgetItems());
        tw->sortItems(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(tw->topLevelItem(0));
        state.PauseTiming();
        tw.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeWidget_FillAndSort)->Unit(benchmark::kMillisecond);

// ---- toggling the sort of a filled list ----

void BM_KeyedList_ToggleSort(benchmark::State& state) {
    // Filled and sorted once outside the loop; only the repeated SortListView call is timed.
    KeyedListView lv;
    FillKeyedList(lv);
    modCellarix::SortListView(&lv, 0, true);
    for (auto _ : state) modCellarix::SortListView(&lv, 0, false);
}
BENCHMARK(BM_KeyedList_ToggleSort)->Unit(benchmark::kMillisecond);

void BM_TreeWidget_ToggleSort(benchmark::State& state) {
    QTreeWidget tw;
    tw.setColumnCount(2);
    tw.insertTopLevelItems(0, TreeWidgetItems());
    tw.sortItems(0, Qt::AscendingOrder);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // The order flips every iteration, so each sortItems reverses the whole list rather than
        // finding it already in order.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        tw.sortItems(0, order);
    }
}
BENCHMARK(BM_TreeWidget_ToggleSort)->Unit(benchmark::kMillisecond);

// ---- fitting the columns ----

void BM_KeyedList_AutoSizeAfterOneRowChange(benchmark::State& state) {
    KeyedListView lv;
    lv.resize(600, 400);
    FillKeyedList(lv);
    // The first fit happens before the loop, so each iteration times a refit after one changed
    // row.
    modCellarix::AutoSizeColumns(&lv);
    int i = 0;
    for (auto _ : state) {
        // Rows jump by 7919 modulo 100000, spreading the edits over the list: i = 0 gives row 0, i
        // = 1 gives 7919, i = 13 gives 2947.
        const int row = (i * 7919) % ListRows;
        // Appending a character changes the row's width, so the refit always has a changed text;
        // each visit lengthens that row by one more character.
        lv.SetTextAt(row, lv.TextAt(row) + QLatin1Char(i % 2 ? 'x' : 'y'));
        modCellarix::AutoSizeColumns(&lv);
        ++i;
    }
}
BENCHMARK(BM_KeyedList_AutoSizeAfterOneRowChange)->Unit(benchmark::kMicrosecond);

// What fitting costs without the cache: every text of both columns measured.
void BM_FullMeasuringPass(benchmark::State& state) {
    List();
    // Each iteration makes 200000 horizontalAdvance calls, one for the name and one for the glass
    // of every row.
    const QFontMetrics metrics(Twips::MeasureFont());
    for (auto _ : state) {
        int widest[2] = {0, 0};
        for (const KeyedListView::Row& row : List().rows) {
            widest[0] = std::max(widest[0], metrics.horizontalAdvance(row.text));
            widest[1] = std::max(widest[1], metrics.horizontalAdvance(row.subItems.at(0)));
        }
        benchmark::DoNotOptimize(widest);
    }
}
BENCHMARK(BM_FullMeasuringPass)->Unit(benchmark::kMicrosecond);

// The first fit of a freshly filled list: measures everything once.
void BM_KeyedList_AutoSizeCold(benchmark::State& state) {
    List();
    for (auto _ : state) {
        // Construction and filling are paused, so only the first AutoSizeColumns on a fresh list
        // is timed.
        state.PauseTiming();
        auto lv = std::make_unique<KeyedListView>();
        lv->resize(600, 400);
        FillKeyedList(*lv);
        state.ResumeTiming();
        modCellarix::AutoSizeColumns(lv.get());
        state.PauseTiming();
        lv.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeyedList_AutoSizeCold)->Unit(benchmark::kMicrosecond);

// ---- the ingredient tree ----

void BM_FillIngredientTree(benchmark::State& state) {
    const TreeData& data = Tree();
    for (auto _ : state) {
        // Only FillIngredientTree is timed; creating and destroying the view are excluded.
        state.PauseTiming();
        auto tree = std::make_unique<IngredientTreeView>();
        state.ResumeTiming();
        modCellarix::FillIngredientTree(tree.get(), data.colIngredients);
        benchmark::DoNotOptimize(tree->Root());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillIngredientTree)->Unit(benchmark::kMillisecond);

// Only reading what the tree needs from the collection: the part of the fill that any
// tree built from the records pays.
void BM_ReadIngredients(benchmark::State& state) {
    const TreeData& data = Tree();
    for (auto _ : state) {
        qsizetype total = 0;
        // Reads both strings of every ingredient and sums their lengths, so the reads cannot be
        // optimized away.
        for (const auto& ingredient : data.colIngredients)
            total += ingredient->Name().size() + ingredient->ParentItem().size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadIngredients)->Unit(benchmark::kMillisecond);

// A bare QTreeWidget filled from the same records: names and parents read from the
// collection, parents found through a hash, children handed over in batches, parents first,
// the root added last. No sorting, no flags.
void BM_TreeWidget_FillInBatches(benchmark::State& state) {
    const TreeData& data = Tree();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        state.ResumeTiming();
        // The root sits at index 0 of both items and children, so parentIndex 0 attaches an item
        // under the root.
        auto* root = new QTreeWidgetItem;
        root->setText(0, QStringLiteral("Ingredients"));
        std::vector<QTreeWidgetItem*> items{root};
        std::vector<QList<QTreeWidgetItem*>> children(1);
        QHash<QString, int> index;
        index.reserve(TreeNodes);
        for (const auto& ingredient : data.colIngredients) {
            const QString parent = ingredient->ParentItem();
            auto* item = new QTreeWidgetItem;
            item->setText(0, ingredient->Name());
            // A parent always precedes its children in the collection, so the hash already holds
            // it. A name not in the hash falls back to 0 and goes under the root.
            const int parentIndex = parent.isEmpty() ? 0 : index.value(parent, 0);
            // items.size() before the push_back is this item's own index. The emplace_back below
            // keeps children the same length as items.
            index.insert(ingredient->Name(), static_cast<int>(items.size()));
            children[static_cast<size_t>(parentIndex)].append(item);
            items.push_back(item);
            children.emplace_back();
        }
        // Children are attached one parent at a time, in batches, while the whole tree is still
        // detached from the widget; the root joins the widget only afterwards.
        for (size_t i = 0; i < items.size(); ++i)
            if (!children[i].isEmpty()) items[i]->addChildren(children[i]);
        tree->addTopLevelItem(root);
        root->setExpanded(true);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeWidget_FillInBatches)->Unit(benchmark::kMillisecond);

// The same nodes from prepared lists (texts and parent positions known beforehand): the
// bare cost of making and attaching the items, nothing read from the records.
void BM_TreeWidget_FillInBatchesPrepared(benchmark::State& state) {
    const TreeData& data = Tree();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        state.ResumeTiming();
        auto* root = new QTreeWidgetItem;
        root->setText(0, QStringLiteral("Ingredients"));
        std::vector<QTreeWidgetItem*> items;
        // children is indexed by list position, known from parentOf. The 100 top-level nodes, with
        // parent -1, are gathered separately into topLevel.
        std::vector<QList<QTreeWidgetItem*>> children(static_cast<size_t>(TreeNodes));
        QList<QTreeWidgetItem*> topLevel;
        items.reserve(static_cast<size_t>(TreeNodes));
        for (int i = 0; i < TreeNodes; ++i) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, data.names.at(i));
            items.push_back(item);
            const int parent = data.parentOf[static_cast<size_t>(i)];
            if (parent < 0)
                topLevel.append(item);
            else
                children[static_cast<size_t>(parent)].append(item);
        }
        // The top-level nodes go under the root in one batch before the deeper levels are
        // attached.
        root->addChildren(topLevel);
        for (int i = 0; i < TreeNodes; ++i)
            if (!children[static_cast<size_t>(i)].isEmpty())
                items[static_cast<size_t>(i)]->addChildren(children[static_cast<size_t>(i)]);
        tree->addTopLevelItem(root);
        root->setExpanded(true);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeWidget_FillInBatchesPrepared)->Unit(benchmark::kMillisecond);

}  // namespace
