// The recipe editor on large recipe databases: opening it against a plain QTreeWidget filled
// and sorted with the same two columns, and the single commands a user gives.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_recipes
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <map>
#include <memory>

#include "BenchDatabase.h"
#include "Database.h"
#include "FilterLine.h"
#include "IngredientPicker.h"
#include "IngredientTreeView.h"
#include "ItemContextMenu.h"
#include "KeyedListView.h"
#include "MessageBoxes.h"
#include "RecipeFieldCommands.h"
#include "RemoveRecipeCommand.h"
#include "RenameGlassCommand.h"
#include "RenameRecipeCommand.h"
#include "frmBrowse.h"
#include "frmGlasses.h"
#include "frmIngredients.h"
#include "frmRecipes.h"
#include "modGeneralAmounts.h"

namespace {

class YesMessages : public MessageBoxes {
public:
    bool Question(const QString&, const QString&) override { return answer; }
    bool answer = true;
    void Information(const QString& title, const QString& text) override {
        qWarning("unexpected message %s: %s", qPrintable(title), qPrintable(text));
    }
    int Choose(const QString& title, const QString& text, const QStringList&) override {
        qWarning("unexpected message %s: %s", qPrintable(title), qPrintable(text));
        return -1;
    }
};

class FixedPicker : public IngredientPicker {
public:
    Choice PickIngredient(QWidget*) override { return {name}; }
    QString name;
};

struct Setup {
    Database db;
    YesMessages messages;
    FixedPicker picker;
    AppContext context;
    std::unique_ptr<frmRecipes> form;
    // The other windows that follow the recipes and glasses, opened on demand.
    std::unique_ptr<frmBrowse> browser;
    std::unique_ptr<frmGlasses> glasses;
    std::unique_ptr<frmIngredients> ingredients;

    explicit Setup(int recipes, int ingredients) {
        BenchDatabase::Generate(db, {recipes, ingredients, 1000});
        context.db = &db;
        context.messages = &messages;
        picker.name = (*db.colIngredients.begin())->Name();
    }

    frmRecipes& Form() {
        if (!form) {
            form = std::make_unique<frmRecipes>(context);
            form->SetIngredientPicker(&picker);
            form->Load();
        }
        return *form;
    }
};

// One setup per database size, made on first use and kept for the run; they are dropped
// while the application object still exists (their windows must not outlive it).
std::map<std::pair<int, int>, std::unique_ptr<Setup>>& Setups() {
    static std::map<std::pair<int, int>, std::unique_ptr<Setup>> setups;
    return setups;
}

Setup& SetupFor(int recipes, int ingredients = 10000) {
    if (Setups().empty()) qAddPostRoutine([] { Setups().clear(); });
    auto& setup = Setups()[{recipes, ingredients}];
    if (!setup) setup = std::make_unique<Setup>(recipes, ingredients);
    return *setup;
}

double Seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

// Hands out the events that a running application would have handled by now: no event loop
// runs here, and a long queue slows down whatever sends posted events itself.
void DrainEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opening the editor (construct and load) and, in the same iteration, filling and sorting a
// QTreeWidget with the same rows; the time reported is the editor's.
void BM_OpenEditorVsTreeWidget(benchmark::State& state) {
    Setup& setup = SetupFor(static_cast<int>(state.range(0)));
    QStringList names;
    QStringList totals;
    for (const auto& recipe : setup.db.colRecipes) {
        names << recipe->Name;
        totals << FractionText(
            static_cast<qint32>(RoundHalfEven(recipe->TotalOunces(setup.db.colIngredients))));
    }
    double editor = 0;
    double tree = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<frmRecipes>(setup.context);
        form->Load();
        const double editorSeconds = Seconds(timer);
        state.SetIterationTime(editorSeconds);
        editor += editorSeconds;
        benchmark::DoNotOptimize(form->lvRecipes->Count());
        form.reset();

        timer.restart();
        QTreeWidget widget;
        widget.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Total Ounces")});
        QList<QTreeWidgetItem*> items;
        items.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            items.append(new QTreeWidgetItem(QStringList{names[i], totals[i]}));
        widget.addTopLevelItems(items);
        widget.sortItems(0, Qt::AscendingOrder);
        tree += Seconds(timer);
        benchmark::DoNotOptimize(widget.topLevelItemCount());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["editor_ms"] = editor / n * 1e3;
    state.counters["qtreewidget_ms"] = tree / n * 1e3;
    state.counters["ratio"] = editor / tree;
}
BENCHMARK(BM_OpenEditorVsTreeWidget)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Runs a command timed and its undoing untimed, so every iteration starts from the same state.
template <class Command, class Undo>
void TimeCommand(benchmark::State& state, Command command, Undo undo) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        command();
        state.SetIterationTime(Seconds(timer));
        undo();
    }
}

void BM_SelectRecipe(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    const int rows = w.lvRecipes->Count();
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.lvRecipes->SelectIndex(next);
        state.SetIterationTime(Seconds(timer));
        next = (next + 7919) % rows;
    }
}

void BM_AddLine(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    w.lvRecipes->SelectIndex(w.lvRecipes->Count() / 2);
    TimeCommand(
        state, [&] { w.AddIngredient(); }, [&] { w.RemoveIngredient(); });
}

void BM_RemoveLine(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    w.lvRecipes->SelectIndex(w.lvRecipes->Count() / 2);
    TimeCommand(
        state, [&] { w.RemoveIngredient(); }, [&] { w.AddIngredient(); });
}

void BM_AddRecipe(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    TimeCommand(
        state, [&] { w.AddRecipe(); }, [&] { w.RemoveRecipe(); });
}

void BM_RemoveRecipe(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    w.AddRecipe();
    TimeCommand(
        state, [&] { w.RemoveRecipe(); }, [&] { w.AddRecipe(); });
    w.RemoveRecipe();
}

// A rename as the user gives it: F2, the new name typed into the row's editor, Enter.
void BM_RenameRecipe(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    const int row = w.lvRecipes->Count() / 3;
    w.lvRecipes->SelectIndex(row);
    DrainEvents();
    // Names never repeat, however often the benchmark library runs this function.
    static int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("Renamed Recipe %1").arg(++round);
        QElapsedTimer timer;
        timer.start();
        w.lvRecipes->StartLabelEdit();
        auto* editor = w.lvRecipes->viewport()->findChild<QLineEdit*>();
        if (!editor) {
            state.SkipWithError("no editor");
            break;
        }
        editor->setText(name);
        w.lvRecipes->EndLabelEdit();
        state.SetIterationTime(Seconds(timer));
        if (w.lvRecipes->KeyAt(row) != name) {
            state.SkipWithError("not renamed");
            break;
        }
        DrainEvents();  // the closed editor, among others
    }
}

// A step made, undone and redone through the one history with the editor open, which shows
// what came back after each undo and redo. The step's own time is that of the command with
// the window's own update, as the user's key press gives it.
enum class Step { Level, RenameRecipe, RemoveRecipe, RenameGlass };

void BM_UndoRedo(benchmark::State& state) {
    Setup& setup = SetupFor(100000);
    if (state.range(1) != 0 && !setup.browser) {
        setup.browser = std::make_unique<frmBrowse>(setup.context);
        setup.browser->Load();
        setup.glasses = std::make_unique<frmGlasses>(setup.context);
        setup.glasses->Load();
        setup.ingredients = std::make_unique<frmIngredients>(setup.context);
        setup.ingredients->Load();
    }
    frmRecipes& w = setup.Form();
    Database& db = setup.db;
    const auto step = static_cast<Step>(state.range(0));
    const QString recipe = w.lvRecipes->KeyAt(w.lvRecipes->Count() / 2);
    w.lvRecipes->SelectIndex(0);
    // The browser shows the recipe the steps change: its page follows each of them.
    if (setup.browser)
        setup.browser->findChild<KeyedListView*>(QStringLiteral("lvRecipes"))->SelectKey(recipe);
    // The glass most recipes are served in.
    QHash<QString, int> served;
    for (const auto& r : db.colRecipes) ++served[r->Glass];
    QString glass;
    for (auto it = served.cbegin(); it != served.cend(); ++it)
        if (glass.isEmpty() || it.value() > served.value(glass)) glass = it.key();
    static int round = 0;
    double made = 0;
    double undone = 0;
    double redone = 0;
    for (auto _ : state) {
        ++round;
        RecordCommand* command = nullptr;
        switch (step) {
            case Step::Level:
                command = new SetRecipeLevelCommand(*setup.context.document, recipe,
                                                    static_cast<quint8>(round % 20));
                break;
            case Step::RenameRecipe:
                command = new RenameRecipeCommand(*setup.context.document, recipe,
                                                  QStringLiteral("Renamed %1").arg(round));
                break;
            case Step::RemoveRecipe:
                command = new RemoveRecipeCommand(*setup.context.document, recipe);
                break;
            case Step::RenameGlass:
                command = new RenameGlassCommand(*setup.context.document, glass,
                                                 QStringLiteral("Glass %1").arg(round));
                break;
        }
        QElapsedTimer timer;
        timer.start();
        setup.context.Do(command);
        made += Seconds(timer);
        timer.restart();
        setup.context.undoStack->undo();
        const double undoSeconds = Seconds(timer);
        undone += undoSeconds;
        state.SetIterationTime(undoSeconds);
        timer.restart();
        setup.context.undoStack->redo();
        redone += Seconds(timer);
        setup.context.undoStack->undo();
        setup.context.undoStack->clear();
        DrainEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["do_ms"] = made / n * 1e3;
    state.counters["undo_ms"] = undone / n * 1e3;
    state.counters["redo_ms"] = redone / n * 1e3;
    if (step == Step::RenameGlass) state.counters["recipes_changed"] = served.value(glass);
}
// windows = 1: the browser, the glasses and the ingredients editors open as well.
BENCHMARK(BM_UndoRedo)
    ->ArgNames({"step", "windows"})
    ->ArgsProduct({{static_cast<int>(Step::Level), static_cast<int>(Step::RenameRecipe),
                    static_cast<int>(Step::RemoveRecipe), static_cast<int>(Step::RenameGlass)},
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One step of dragging the editor's corner: the window a few pixels larger or smaller, laid
// out and painted, with the recipe list's columns fitted again at every step.
void BM_ResizeEditor(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    w.show();
    DrainEvents();
    const QSize designed = w.size();
    int step = 0;
    for (auto _ : state) {
        // Out to 200 pixels larger in steps of 8, and back, in both directions at once.
        const int grow = 8 * (step < 25 ? step : 50 - step);
        step = (step + 1) % 50;
        QElapsedTimer timer;
        timer.start();
        w.resize(designed + QSize(grow, grow));
        w.repaint();
        state.SetIterationTime(Seconds(timer));
        if (!w.isVisible() || w.lvRecipes->width() != designed.width() + grow)
            state.SkipWithError("the list did not follow the window");
    }
    w.resize(designed);
    w.hide();
}
BENCHMARK(BM_ResizeEditor)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// A keystroke into the instructions of a recipe, as the user types: the text box takes the
// key, the recipe takes the text as one step per visit (each key after the first merges into
// that step), and the open windows follow. windows = 1: the browser shows the recipe too.
void BM_TypeInstructions(benchmark::State& state) {
    Setup& setup = SetupFor(static_cast<int>(state.range(0)));
    if (state.range(1) != 0 && !setup.browser) {
        setup.browser = std::make_unique<frmBrowse>(setup.context);
        setup.browser->Load();
    }
    frmRecipes& w = setup.Form();
    w.lvRecipes->SelectIndex(w.lvRecipes->Count() / 2);
    const QString recipe = w.lvRecipes->SelectedKey();
    if (setup.browser)
        setup.browser->findChild<KeyedListView*>(QStringLiteral("lvRecipes"))->SelectKey(recipe);
    w.txtInstructions->moveCursor(QTextCursor::End);
    const int before = setup.context.undoStack->count();
    const QString letters = QStringLiteral("stir well and serve ");
    int typed = 0;
    for (auto _ : state) {
        const QChar letter = letters.at(typed++ % letters.size());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(letter));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(letter));
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(w.txtInstructions, &press);
        QCoreApplication::sendEvent(w.txtInstructions, &release);
        state.SetIterationTime(Seconds(timer));
    }
    if (setup.context.undoStack->count() != before + 1)
        state.SkipWithError("the typing is not one step");
    // The next run starts from the recipe as it was.
    setup.context.undoStack->undo();
    setup.context.undoStack->clear();
    DrainEvents();
}
BENCHMARK(BM_TypeInstructions)
    ->ArgNames({"recipes", "windows"})
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// A list's context menu opened from the keyboard at the current recipe, until it is on screen.
void BM_ContextMenu(benchmark::State& state) {
    frmRecipes& w = SetupFor(static_cast<int>(state.range(0))).Form();
    w.lvRecipes->SelectIndex(w.lvRecipes->Count() / 2);
    auto* menu = w.lvRecipes->findChild<ItemContextMenu*>();
    if (!menu) {
        state.SkipWithError("no context menu");
        return;
    }
    DrainEvents();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        menu->PopupAtCurrentItem();
        QCoreApplication::processEvents();
        state.SetIterationTime(Seconds(timer));
        if (!menu->isVisible()) {
            state.SkipWithError("menu not shown");
            break;
        }
        menu->close();
        DrainEvents();
    }
}

// The removal questions of the glasses and ingredients editors, answered No: the count of the
// recipes that use the record is the work.
void BM_RemoveQuestion(benchmark::State& state) {
    Setup& setup = SetupFor(static_cast<int>(state.range(0)));
    const bool glass = state.range(1) == 0;
    if (!setup.glasses) {
        setup.glasses = std::make_unique<frmGlasses>(setup.context);
        setup.glasses->Load();
    }
    if (!setup.ingredients) {
        setup.ingredients = std::make_unique<frmIngredients>(setup.context);
        setup.ingredients->Load();
    }
    if (!glass) {
        auto* tree = setup.ingredients->findChild<IngredientTreeView*>(QStringLiteral("TV"));
        tree->setCurrentItem(tree->Node(setup.picker.name));
    }
    setup.messages.answer = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (glass)
            setup.glasses->RemoveGlass();
        else
            setup.ingredients->RemoveIngredient();
        state.SetIterationTime(Seconds(timer));
    }
    setup.messages.answer = true;
}
BENCHMARK(BM_RemoveQuestion)
    ->ArgNames({"recipes", "ingredient"})
    ->ArgsProduct({{100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The recipe list's filter until the list shows the result: the key into the filter line, the
// rows filtered, the events handled and the list painted. Over 100,000 recipes and 20,000
// ingredients, the window shown.
frmRecipes& FilterWindow() {
    frmRecipes& w = SetupFor(100000, 20000).Form();
    if (!w.isVisible()) {
        w.show();
        DrainEvents();
    }
    return w;
}

double ShowResult(frmRecipes& w, const QElapsedTimer& timer) {
    QCoreApplication::processEvents();
    w.lvRecipes->viewport()->repaint();
    return Seconds(timer);
}

void Key(QWidget* to, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::sendEvent(to, &release);
}

// One keystroke in a mode (0 name, 1 ingredient, 2 glass): a name typed letter by letter
// ("mint recipe 99": from most recipes down to a few), then taken back letter by letter; the
// last Backspace, which empties the line, is a clearing.
void BM_FilterKeystroke(benchmark::State& state) {
    frmRecipes& w = FilterWindow();
    const int mode = static_cast<int>(state.range(0));
    w.Find();
    w.filterLine->ModeBox()->setCurrentIndex(mode);
    QLineEdit* line = w.filterLine->Edit();
    const QString word = mode == frmRecipes::ByName         ? QStringLiteral("mint recipe 99")
                         : mode == frmRecipes::ByIngredient ? QStringLiteral("mint ingredient 9")
                                                            : QStringLiteral("mint glass 9");
    const int cycle = 2 * static_cast<int>(word.size());
    int step = 0;
    double slowest = 0;
    for (auto _ : state) {
        const int at = step++ % cycle;
        QElapsedTimer timer;
        timer.start();
        if (at < word.size())
            Key(line, Qt::Key_A, word.mid(at, 1));
        else
            Key(line, Qt::Key_Backspace);
        const double seconds = ShowResult(w, timer);
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    Key(line, Qt::Key_Escape);
    DrainEvents();
}

// Escape in the line: every recipe shown again, the one selected meanwhile kept in view.
void BM_FilterClear(benchmark::State& state) {
    frmRecipes& w = FilterWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.Find();
        w.filterLine->Edit()->setText(QStringLiteral("mint recipe 9"));
        Key(w.filterLine->Edit(), Qt::Key_Down);
        w.filterLine->Edit()->setFocus();
        DrainEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        Key(w.filterLine->Edit(), Qt::Key_Escape);
        state.SetIterationTime(ShowResult(w, timer));
        if (w.lvRecipes->ShownCount() != w.lvRecipes->Count()) {
            state.SkipWithError("not every recipe shown");
            break;
        }
    }
}

// Show Recipes Using It for a line's ingredient, two ingredients in turn.
void BM_ShowRecipesUsingIngredient(benchmark::State& state) {
    frmRecipes& w = FilterWindow();
    const QString first = SetupFor(100000, 20000).picker.name;
    const QString second =
        (*std::next(SetupFor(100000, 20000).db.colIngredients.begin(), 7))->Name();
    int round = 0;
    double shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.ShowRecipesUsingIngredient(round++ % 2 == 0 ? first : second);
        state.SetIterationTime(ShowResult(w, timer));
        shown += w.lvRecipes->ShownCount();
    }
    state.counters["shown"] = shown / static_cast<double>(state.iterations());
    w.filterLine->Close();
    DrainEvents();
}
BENCHMARK(BM_FilterKeystroke)
    ->ArgName("mode")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(68);
BENCHMARK(BM_FilterClear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ShowRecipesUsingIngredient)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

#define COMMAND_BENCHMARK(name) \
    BENCHMARK(name)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)

COMMAND_BENCHMARK(BM_SelectRecipe);
COMMAND_BENCHMARK(BM_AddLine);
COMMAND_BENCHMARK(BM_RemoveLine);
COMMAND_BENCHMARK(BM_AddRecipe);
COMMAND_BENCHMARK(BM_RemoveRecipe);
COMMAND_BENCHMARK(BM_RenameRecipe);
COMMAND_BENCHMARK(BM_ContextMenu);

}  // namespace
