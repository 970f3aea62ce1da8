// Start-up of the program on the large database: from creating the frame to the frame being
// usable (every file loaded, the toolbox enabled).
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "AppContext.h"
#include "BenchDatabase.h"
#include "Database.h"
#include "MessageBoxes.h"
#include "frmMain.h"

namespace {

class SilentMessages : public MessageBoxes {
public:
    bool Question(const QString&, const QString&) override { return false; }
    void Information(const QString&, const QString& text) override { last = text; }
    int Choose(const QString&, const QString& text, const QStringList&) override {
        last = text;
        return -1;
    }
    QString last;
};

void BM_StartupToUsableFrame(benchmark::State& state) {
    QTemporaryDir app;
    BenchDatabase::Size size;
    size.recipes = static_cast<int>(state.range(0));
    const QString recipes = BenchDatabase::WriteFiles(app.path() + QStringLiteral("/Data"), size);
    SilentMessages messages;
    for (auto _ : state) {
        auto db = std::make_unique<Database>();
        AppContext context;
        context.db = db.get();
        context.messages = &messages;
        auto frame = std::make_unique<frmMain>(context, app.path());
        frame->Start();
        state.PauseTiming();
        if (!frame->picToolbox->isEnabled() || db->colRecipes.Count() != size.recipes)
            state.SkipWithError("the frame did not finish loading");
        frame.reset();  // destroyed without a save: the files stay as generated
        db.reset();
        state.ResumeTiming();
    }
    state.counters["recipe_file_MB"] = QFileInfo(recipes).size() / 1e6;
}
BENCHMARK(BM_StartupToUsableFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Quitting on the large database: from closing the frame to every file written back.
void BM_QuitSavesEverything(benchmark::State& state) {
    QTemporaryDir app;
    BenchDatabase::Size size;
    size.recipes = static_cast<int>(state.range(0));
    BenchDatabase::WriteFiles(app.path() + QStringLiteral("/Data"), size);
    SilentMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        AppContext context;
        context.db = db.get();
        context.messages = &messages;
        auto frame = std::make_unique<frmMain>(context, app.path());
        frame->Start();
        state.ResumeTiming();
        if (!frame->close()) state.SkipWithError("the frame did not close");
        state.PauseTiming();
        frame.reset();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuitSavesEverything)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
