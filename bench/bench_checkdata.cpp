// Tools > Check Data on a large database: the whole check as the window opens, and the
// commands a user gives while its list is open, which recheck only the records they name.
//
// Also the index of which recipes name each glass and ingredient: its build, and the count a
// removal question asks of it against reading every recipe.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_checkdata
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <map>
#include <memory>

#include "BenchDatabase.h"
#include "DataFindings.h"
#include "Database.h"
#include "RecipeFieldCommands.h"
#include "RecipeUses.h"
#include "RemoveGlassCommand.h"
#include "RemoveIngredientCommand.h"
#include "RemoveRecipeCommand.h"
#include "RenameGlassCommand.h"
#include "RenameRecipeCommand.h"
#include "frmCheckData.h"

namespace {

constexpr int kRecipes = 100000;
constexpr int kIngredients = 20000;

struct Setup {
    Database db;
    AppContext context;
    std::unique_ptr<frmCheckData> form;

    Setup() {
        BenchDatabase::Generate(db, {kRecipes, kIngredients, 1000});
        context.db = &db;
        // Every hundredth recipe served in a glass that is not there: a thousand findings.
        int i = 0;
        for (const auto& recipe : db.colRecipes)
            if (++i % 100 == 0) recipe->Glass = QStringLiteral("Missing Glass");
    }
};

Setup& TheSetup() {
    static std::unique_ptr<Setup> setup;
    if (!setup) {
        setup = std::make_unique<Setup>();
        qAddPostRoutine([] { setup.reset(); });
    }
    return *setup;
}

double Seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

void DrainEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window made and loaded: every record checked.
void BM_CheckData(benchmark::State& state) {
    Setup& setup = TheSetup();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto form = std::make_unique<frmCheckData>(setup.context);
        form->Load();
        state.SetIterationTime(Seconds(timer));
        state.counters["findings"] = form->Findings()->rowCount();
        form.reset();
        DrainEvents();
    }
}
BENCHMARK(BM_CheckData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

enum class Step {
    Level,
    Glass,
    RenameRecipe,
    RemoveRecipe,
    RenameGlass,
    RemoveGlass,
    RemoveIngredient
};

// A step made, undone and redone with the list open; the slowest of the three is reported.
void BM_CommandWithListOpen(benchmark::State& state) {
    Setup& setup = TheSetup();
    // list = 0: the same step with no list open, what the step costs by itself.
    if (state.range(1) == 0) {
        setup.form.reset();
    } else if (!setup.form) {
        setup.form = std::make_unique<frmCheckData>(setup.context);
        setup.form->Load();
    }
    Database& db = setup.db;
    Document& document = *setup.context.document;
    const auto step = static_cast<Step>(state.range(0));
    const QString recipe = db.colRecipes.KeyAt(db.colRecipes.Count() / 2);
    const QString glass = db.colGlasses.KeyAt(1);
    // A leaf ingredient that recipes name: its removal leaves their lines naming nothing.
    const QString ingredient = (*db.colRecipes.Item(recipe)->RecipeIngredients.begin())->Name;
    static int round = 0;
    double made = 0, undone = 0, redone = 0, worst = 0;
    for (auto _ : state) {
        ++round;
        RecordCommand* command = nullptr;
        switch (step) {
            case Step::Level:
                command =
                    new SetRecipeLevelCommand(document, recipe, static_cast<quint8>(round % 20));
                break;
            case Step::Glass:
                command = new SetRecipeGlassCommand(
                    document, recipe, round % 2 ? QStringLiteral("Missing Glass") : glass);
                break;
            case Step::RenameRecipe:
                command = new RenameRecipeCommand(document, recipe,
                                                  QStringLiteral("Renamed %1").arg(round));
                break;
            case Step::RemoveRecipe:
                command = new RemoveRecipeCommand(document, recipe);
                break;
            case Step::RenameGlass:
                command =
                    new RenameGlassCommand(document, glass, QStringLiteral("Glass %1").arg(round));
                break;
            case Step::RemoveGlass:
                command = new RemoveGlassCommand(document, glass);
                break;
            case Step::RemoveIngredient:
                command = new RemoveIngredientCommand(document, ingredient);
                break;
        }
        QElapsedTimer timer;
        timer.start();
        setup.context.Do(command);
        const double doSeconds = Seconds(timer);
        timer.restart();
        setup.context.undoStack->undo();
        const double undoSeconds = Seconds(timer);
        timer.restart();
        setup.context.undoStack->redo();
        const double redoSeconds = Seconds(timer);
        setup.context.undoStack->undo();
        setup.context.undoStack->clear();
        DrainEvents();
        made += doSeconds;
        undone += undoSeconds;
        redone += redoSeconds;
        const double slowest = std::max({doSeconds, undoSeconds, redoSeconds});
        worst = std::max(worst, slowest);
        state.SetIterationTime(slowest);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["do_ms"] = made / n * 1e3;
    state.counters["undo_ms"] = undone / n * 1e3;
    state.counters["redo_ms"] = redone / n * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_CommandWithListOpen)
    ->ArgNames({"step", "list"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(Step::RemoveIngredient), 1),
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The index of which recipes name each glass and ingredient, built from every recipe: what the
// first question about it costs.
void BM_RecipeUsesBuild(benchmark::State& state) {
    Setup& setup = TheSetup();
    RecipeUses& uses = setup.context.document->Uses();
    for (auto _ : state) {
        uses.Reset();
        QElapsedTimer timer;
        timer.start();
        uses.Build();
        state.SetIterationTime(Seconds(timer));
    }
}
BENCHMARK(BM_RecipeUsesBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The count in a removal question: how many recipes name a glass or an ingredient. scan = 1:
// every recipe read, as the question did before the index.
void BM_RemovalCount(benchmark::State& state) {
    Setup& setup = TheSetup();
    const Database& db = setup.db;
    RecipeUses& uses = setup.context.document->Uses();
    uses.Build();
    const bool glass = state.range(0) == 0;
    const QString recipe = db.colRecipes.KeyAt(db.colRecipes.Count() / 2);
    const QString name = glass ? db.colGlasses.KeyAt(1)
                               : (*db.colRecipes.Item(recipe)->RecipeIngredients.begin())->Name;
    const auto record = glass ? DataChange::Record::Glass : DataChange::Record::Ingredient;
    qsizetype users = 0;
    for (auto _ : state) {
        if (state.range(1) == 0) {
            users = uses.Count(record, name);
            continue;
        }
        users = 0;
        for (const auto& r : db.colRecipes) {
            if (glass) {
                users += KeyedCollection<Glass>::SameKey(r->Glass, name);
                continue;
            }
            for (const auto& line : r->RecipeIngredients) {
                if (line->Name != name) continue;
                ++users;
                break;
            }
        }
    }
    state.counters["users"] = static_cast<double>(users);
}
BENCHMARK(BM_RemovalCount)
    ->ArgNames({"ingredient", "scan"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
