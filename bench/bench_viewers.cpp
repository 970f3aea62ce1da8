// Opening the browsers on large databases and stepping through their entries.
// Run with QT_QPA_PLATFORM=offscreen in the environment.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include "AppContext.h"
#include "BenchDatabase.h"
#include "Database.h"
#include "FileOpenDialog.h"
#include "KeyedListView.h"
#include "MessageBoxes.h"
#include "RealPrinter.h"
#include "frmBrowse.h"
#include "frmHelp.h"

namespace {

// The user of Print All Recipes: Yes to the question, a PDF file in the dialog.
class SayYes : public MessageBoxes {
public:
    bool Question(const QString&, const QString&) override { return true; }
    void Information(const QString&, const QString& text) override { failures.append(text); }
    int Choose(const QString&, const QString&, const QStringList&) override { return -1; }
    QStringList failures;
};

class ChooseFile : public FileOpenDialog {
public:
    QString GetOpenFileName(const FileOpenRequest&) override { return file; }
    QString GetSaveFileName(const FileOpenRequest&) override { return file; }
    QString file;
};

// The real PDF output, as on a machine without a printer, whatever this one has.
class NoPrinterButPdf : public RealPrinter {
public:
    bool IsAvailable() const override { return false; }
};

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

// Print All Recipes into a PDF file, from the menu to the file in place: every page filled,
// drawn as text and written, with the progress dialog's event turns.
void BM_PrintAllToPdf(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Database db;
    BenchDatabase::Generate(db, {count, 1000, 100});
    QTemporaryDir dir;
    SayYes messages;
    ChooseFile fileDialog;
    fileDialog.file = dir.filePath(QStringLiteral("All.pdf"));
    NoPrinterButPdf printer;
    AppContext context;
    context.db = &db;
    context.messages = &messages;
    context.fileOpen = &fileDialog;
    context.printer = &printer;
    frmBrowse form(context);
    form.Load();
    form.show();
    QAction* printAll = form.Menus().at(0)->findChild<QAction*>(QStringLiteral("mnuPrintAll"));
    for (auto _ : state) printAll->trigger();
    if (!messages.failures.isEmpty()) state.SkipWithError(qPrintable(messages.failures.at(0)));
    state.counters["pages_per_s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(QFileInfo(fileDialog.file).size()) / 1e6;
}
BENCHMARK(BM_PrintAllToPdf)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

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
