// The ingredients editor on large databases: opening, selecting, renaming a leaf (rewriting
// the recipe lines), removing subtrees of different sizes from trees of different sizes, and
// filtering the tree by name in the editor and in the picker.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_ingredients

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "AppContext.h"
#include "BenchDatabase.h"
#include "Database.h"
#include "FilterLine.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "MessageBoxes.h"
#include "frmAddIngredient.h"
#include "frmBrowse.h"
#include "frmIngredients.h"
#include "frmRecipes.h"

namespace {

class YesMessages : public MessageBoxes {
public:
    bool Question(const QString&, const QString&) override { return true; }
    void Information(const QString&, const QString&) override {}
    int Choose(const QString&, const QString&, const QStringList&) override { return -1; }
};

// A leaf of the generated tree: an ingredient no other one names as its parent.
QString SomeLeaf(const Database& db) {
    QSet<QString> parents;
    for (const auto& i : db.colIngredients) parents.insert(i->ParentItem());
    QString leaf;
    for (const auto& i : db.colIngredients)
        if (!parents.contains(i->Name()) && !i->ParentItem().isEmpty()) leaf = i->Name();
    return leaf;
}

struct Editor {
    Database db;
    YesMessages messages;
    AppContext context;
    std::unique_ptr<frmIngredients> form;
    // The recipe editor and the browser, which follow renames carried into recipe lines.
    std::unique_ptr<frmRecipes> recipes;
    std::unique_ptr<frmBrowse> browser;
    // The leaf the rename benchmarks rename back and forth, chosen before any of them ran:
    // a renamed ingredient moves to the end of the collection, where SomeLeaf would find it.
    QString leaf;

    Editor(int ingredients, int recipes) {
        BenchDatabase::Generate(db, {recipes, ingredients, 10});
        leaf = SomeLeaf(db);
        context.db = &db;
        context.messages = &messages;
    }
    void Open() {
        form = std::make_unique<frmIngredients>(context);
        form->Load();
        form->show();
        QCoreApplication::processEvents();
    }
    IngredientTreeView* Tree() const { return form->findChild<IngredientTreeView*>("TV"); }
    // The tree's keys work only while it has the focus in the active window, and every editor
    // opened later became the active window.
    void FocusTree() {
        form->activateWindow();
        Tree()->setFocus();
        QCoreApplication::processEvents();
    }
    void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
};

// One editor per database size, made on first use and kept for the run; they are dropped
// while the application object still exists.
std::map<std::pair<int, int>, std::unique_ptr<Editor>>& Editors() {
    static std::map<std::pair<int, int>, std::unique_ptr<Editor>> editors;
    return editors;
}

Editor& EditorFor(int ingredients, int recipes) {
    if (Editors().empty()) qAddPostRoutine([] { Editors().clear(); });
    auto& editor = Editors()[{ingredients, recipes}];
    if (!editor) {
        editor = std::make_unique<Editor>(ingredients, recipes);
        editor->Open();
    }
    return *editor;
}

void BM_OpenEditor(benchmark::State& state) {
    Editor editor(int(state.range(0)), 1000);
    for (auto _ : state) {
        editor.Open();
        editor.form.reset();
    }
    state.counters["ingredients"] = double(state.range(0));
}
BENCHMARK(BM_OpenEditor)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SelectNode(benchmark::State& state) {
    Editor& editor = EditorFor(10000, 1000);
    IngredientTreeView* tree = editor.Tree();
    QTreeWidgetItem* nodes[2] = {tree->Node(editor.db.colIngredients.Item(5000)->Name()),
                                 tree->Node(editor.db.colIngredients.Item(9000)->Name())};
    int n = 0;
    for (auto _ : state) tree->setCurrentItem(nodes[n++ & 1]);
    benchmark::DoNotOptimize(editor.form->CurrentIngredient());
}
BENCHMARK(BM_SelectNode)->Unit(benchmark::kMicrosecond);

// F2, type, Enter: the user's rename, with 100,000 recipes whose lines are looked through.
void BM_RenameLeaf(benchmark::State& state) {
    Editor& editor = EditorFor(10000, 100000);
    IngredientTreeView* tree = editor.Tree();
    // The benchmark library calls this several times on the same editor: go on from the
    // name the leaf has now.
    const QString names[2] = {editor.leaf, QStringLiteral("Renamed Leaf")};
    int n = tree->Node(names[0]) ? 0 : 1;
    int lines = 0;
    for (const auto& recipe : editor.db.colRecipes)
        for (const auto& line : recipe->RecipeIngredients) lines += line->Name == names[n];
    editor.FocusTree();
    for (auto _ : state) {
        tree->setCurrentItem(tree->Node(names[n & 1]));
        editor.Key(tree, Qt::Key_F2);
        QLineEdit* edit = nullptr;
        for (QLineEdit* e : tree->findChildren<QLineEdit*>())
            if (e->isVisible()) edit = e;
        if (!edit) {
            state.SkipWithError("no editor");
            break;
        }
        edit->setText(names[(n + 1) & 1]);
        editor.Key(edit, Qt::Key_Return);
        ++n;
        // The view hands the name over one turn of the event loop later.
        for (int turn = 0; turn < 3 && !tree->Node(names[n & 1]); ++turn)
            QCoreApplication::processEvents();
        state.PauseTiming();
        if (!tree->Node(names[n & 1])) {
            state.SkipWithError("rename did not happen");
            break;
        }
        QCoreApplication::processEvents();  // what the closed editor left queued
        state.ResumeTiming();
    }
    state.counters["lines rewritten"] = lines;
}
BENCHMARK(BM_RenameLeaf)->Unit(benchmark::kMillisecond);

// A subtree of `size` nodes under one top-level ingredient: ten children, the rest spread
// one level further down.
void AddSubtree(Editor& editor, int size) {
    Database& db = editor.db;
    IngredientTreeView* tree = editor.Tree();
    const QString top = QStringLiteral("Subtree");
    const auto add = [&](const QString& name, const QString& parent) {
        auto ing = std::make_shared<Ingredient>();
        ing->SetName(name);
        ing->SetParentItem(parent);
        db.colIngredients.Add(ing, name);
        tree->AddNode(parent.isEmpty() ? tree->Root() : tree->Node(parent), name, parent.isEmpty());
    };
    add(top, QString());
    for (int i = 1; i < size; ++i) {
        const QString parent = i <= 10 ? top : QStringLiteral("Subtree %1").arg(1 + i % 10);
        add(QStringLiteral("Subtree %1").arg(i), parent);
    }
    tree->setCurrentItem(tree->Node(top));
}

// range(2) = 1: the removal plus the relayout and repaint a shown window does next.
void BM_RemoveSubtree(benchmark::State& state) {
    const int size = int(state.range(0));
    const bool repaint = state.range(2) != 0;
    Editor& editor = EditorFor(int(state.range(1)), 1000);
    const int before = editor.db.colIngredients.Count();
    for (auto _ : state) {
        state.PauseTiming();
        AddSubtree(editor, size);
        state.ResumeTiming();
        editor.form->RemoveIngredient();
        if (repaint) {
            editor.form->repaint();
            QCoreApplication::processEvents();
        }
    }
    if (editor.db.colIngredients.Count() != before) state.SkipWithError("subtree left records");
    state.counters["subtree"] = size;
    state.counters["tree"] = double(state.range(1));
    state.counters["per node"] = benchmark::Counter(
        double(size), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveSubtree)
    ->ArgNames({"subtree", "tree", "repaint"})
    ->Args({100, 10000, 0})
    ->Args({1000, 10000, 0})
    ->Args({10000, 10000, 0})
    ->Args({100, 20000, 0})
    ->Args({1000, 20000, 0})
    ->Args({1000, 10000, 1})
    ->Args({1000, 20000, 1})
    ->Unit(benchmark::kMicrosecond);

// A rename carried into the recipe lines and a subtree removal, each made as the user makes
// it, then undone and redone through the history with the editor open (it shows what came
// back). The time reported is the undo's; do_ms, undo_ms and redo_ms are all given.
void BM_UndoRedo(benchmark::State& state) {
    const bool rename = state.range(0) == 0;
    Editor& editor = EditorFor(10000, 100000);
    if (state.range(1) != 0 && !editor.recipes) {
        editor.recipes = std::make_unique<frmRecipes>(editor.context);
        editor.recipes->Load();
        editor.browser = std::make_unique<frmBrowse>(editor.context);
        editor.browser->Load();
    }
    IngredientTreeView* tree = editor.Tree();
    QUndoStack& stack = *editor.context.undoStack;
    const QString& leaf = editor.leaf;
    const QString renamed = QStringLiteral("Renamed Leaf");
    const QString from = tree->Node(leaf) ? leaf : renamed;
    int lines = 0;
    for (const auto& recipe : editor.db.colRecipes)
        for (const auto& line : recipe->RecipeIngredients) lines += line->Name == from;
    double made = 0;
    double undone = 0;
    double redone = 0;
    stack.clear();
    editor.FocusTree();
    for (auto _ : state) {
        state.PauseTiming();
        if (!rename) AddSubtree(editor, 1000);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (rename) {
            tree->setCurrentItem(tree->Node(from));
            editor.Key(tree, Qt::Key_F2);
            QLineEdit* edit = nullptr;
            for (QLineEdit* e : tree->findChildren<QLineEdit*>())
                if (e->isVisible()) edit = e;
            if (!edit) {
                state.SkipWithError("no editor");
                break;
            }
            edit->setText(from == leaf ? renamed : leaf);
            editor.Key(edit, Qt::Key_Return);
            // The view hands the name over one turn of the event loop later.
            for (int turn = 0; turn < 3 && stack.count() == 0; ++turn)
                QCoreApplication::processEvents();
        } else {
            editor.form->RemoveIngredient();
        }
        made += timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (stack.count() != 1) {
            state.SkipWithError("no step made");
            break;
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        timer.restart();
        stack.undo();
        const double undoMs = timer.nsecsElapsed() / 1e6;
        undone += undoMs;
        timer.restart();
        stack.redo();
        redone += timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        // Back to where the round began: the rename taken back, the subtree gone for good.
        if (rename) stack.undo();
        stack.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["do_ms"] = made / n;
    state.counters["undo_ms"] = undone / n;
    state.counters["redo_ms"] = redone / n;
    if (rename) state.counters["lines"] = lines;
}
// windows = 1: the recipe editor and the browser open as well.
BENCHMARK(BM_UndoRedo)
    ->ArgNames({"subtree", "windows"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Types text into a shown window's filter line key by key, each keystroke timed until the
// window has shown its result, then Escape clears the line; the times go to the counters.
void TypeAndClear(benchmark::State& state, QWidget* window, FilterLine* line, const QString& text) {
    double slowest = 0;
    double total = 0;
    double clearing = 0;
    int keys = 0;
    for (auto _ : state) {
        line->Open();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        for (const QChar c : text) {
            timer.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line->Edit(), &press);
            window->repaint();
            QCoreApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            slowest = std::max(slowest, ms);
            total += ms;
            ++keys;
        }
        const auto* tree = window->findChild<IngredientTreeView*>(QStringLiteral("TV"));
        if (tree->MatchCount() != 1 || tree->FirstMatch()->text(0).toLower() != text) {
            state.SkipWithError("the typed name was not found");
            break;
        }
        timer.start();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(line->Edit(), &escape);
        window->repaint();
        QCoreApplication::processEvents();
        clearing += timer.nsecsElapsed() / 1e6;
    }
    state.counters["key_max_ms"] = slowest;
    state.counters["key_mean_ms"] = total / std::max(1, keys);
    state.counters["clear_ms"] = clearing / double(state.iterations());
}

// A name deep in the tree, typed in full: the first letters match every node.
QString DeepName(const Database& db) { return db.colIngredients.Item(19999)->Name().toLower(); }

void BM_FilterEditor(benchmark::State& state) {
    Editor& editor = EditorFor(20000, 1000);
    auto* line = editor.form->findChild<FilterLine*>();
    TypeAndClear(state, editor.form.get(), line, DeepName(editor.db));
    state.counters["ingredients"] = editor.db.colIngredients.Count();
}
BENCHMARK(BM_FilterEditor)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FilterPicker(benchmark::State& state) {
    Editor& editor = EditorFor(20000, 1000);
    frmAddIngredient picker(editor.context);
    picker.Load();
    picker.show();
    QCoreApplication::processEvents();
    TypeAndClear(state, &picker, picker.filterLine, DeepName(editor.db));
    state.counters["ingredients"] = editor.db.colIngredients.Count();
}
BENCHMARK(BM_FilterPicker)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
