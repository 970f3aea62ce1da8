// Opening the browsers on large databases and stepping through their entries.
// Run with QT_QPA_PLATFORM=offscreen in the environment.
#include <benchmark/benchmark.h>

#include "AppContext.h"
#include "BenchDatabase.h"
#include "Database.h"
#include "KeyedListView.h"
#include "frmBrowse.h"
#include "frmHelp.h"

namespace {

void BM_BrowseLoad(benchmark::State& state) {
    Database db;
    BenchDatabase::Generate(db, {static_cast<int>(state.range(0)), 1000, 100});
    AppContext context;
    context.db = &db;
    for (auto _ : state) {
        frmBrowse form(context);
        form.Load();
        benchmark::DoNotOptimize(&form);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BrowseLoad)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Showing entries across the whole list: each finds its recipe by its loaded position.
void BM_BrowseShowRecipe(benchmark::State& state) {
    Database db;
    BenchDatabase::Generate(db, {static_cast<int>(state.range(0)), 1000, 100});
    AppContext context;
    context.db = &db;
    frmBrowse form(context);
    form.Load();
    auto* lv = form.findChild<KeyedListView*>(QStringLiteral("lvRecipes"));
    const int count = lv->Count();
    int index = 0;
    for (auto _ : state) {
        index = (index + 7919) % count;  // jump about, as clicks do
        lv->SelectIndex(index);
        form.ShowRecipe();
    }
}
BENCHMARK(BM_BrowseShowRecipe)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HelpLoad(benchmark::State& state) {
    Database db;
    for (int i = 0; i < state.range(0); ++i) {
        auto topic = std::make_shared<HelpTopic>();
        topic->Name = QStringLiteral("Topic %1").arg(i);
        topic->Data = QStringLiteral("Line one.\r\nLine two of topic %1.").arg(i);
        db.colHelpTopics.Add(topic, topic->Name);
    }
    AppContext context;
    context.db = &db;
    for (auto _ : state) {
        frmHelp form(context);
        form.Load();
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_HelpLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
