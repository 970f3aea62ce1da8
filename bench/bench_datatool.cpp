// The data tool on the 100k-recipe database: export plus import against the store's own load
// and save of the same files, and the JSON alternatives the tool was chosen among (reading and
// writing recipes.json with Qt's JSON classes, with RapidJSON, and with the tool's own writer).
// After the timings the program prints export + import over load + save, from the same run.
#include <benchmark/benchmark.h>
// As the tool parses: strings scanned 16 bytes at a time, UTF-8 checked beforehand, nesting
// without recursion.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <string>

#include "BenchDatabase.h"
#include "DataExport.h"
#include "DataImport.h"
#include "Database.h"

namespace {

// The QTemporaryDir is declared before the paths, so it is constructed first and each member
// initializer can use dir.path().
struct Folders {
    QTemporaryDir dir;
    QString data = dir.path() + QStringLiteral("/data");
    QString storeOut = dir.path() + QStringLiteral("/store-out");
    QString json = dir.path() + QStringLiteral("/json");
    QString imported = dir.path() + QStringLiteral("/imported");

    // Writes a database of Size's default counts into data, then exports it once so recipes.json
    // exists for the parse benchmarks.
    Folders() {
        BenchDatabase::WriteFiles(data, BenchDatabase::Size{});
        QTextStream err(stderr);
        DataExport::Run(data, json, QString(), err);
    }
    // A function-local static, built on the first call. Each benchmark calls Get before its timed
    // loop, so generation is never measured. The temporary directory goes away at program exit.
    static Folders& Get() {
        static Folders folders;
        return folders;
    }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void StoreLoadSave(benchmark::State& state) {
    Folders& f = Folders::Get();
    // The output folder is created outside the loop, so its creation is not timed.
    QDir().mkpath(f.storeOut);
    for (auto _ : state) {
        Database db;
        db.strDataPath = f.data + QLatin1Char('/');
        db.strRecipeDatabase = db.DefaultRecipesFile();
        db.LoadGlasses();
        db.LoadIngredients();
        db.LoadHelpTopics();
        db.LoadRecipes();
        // Both paths are repointed before saving, so the files just loaded from data are never
        // overwritten.
        db.strDataPath = f.storeOut + QLatin1Char('/');
        db.strRecipeDatabase = db.DefaultRecipesFile();
        db.SaveGlasses();
        db.SaveIngredients();
        db.SaveRecipes();
        db.SaveHelpTopics();
    }
}
// Real time includes disk waits. The options fix the run name to
// "StoreLoadSave/iterations:5/real_time", which main looks up.
BENCHMARK(StoreLoadSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void ExportImport(benchmark::State& state) {
    Folders& f = Folders::Get();
    QTextStream err(stderr);
    for (auto _ : state) {
        // A nonzero return from either tool run marks the benchmark as failed.
        if (DataExport::Run(f.data, f.json, QString(), err) != 0 ||
            DataImport::Run(f.json, f.imported, QString(), err) != 0)
            state.SkipWithError("the tool failed");
    }
}
BENCHMARK(ExportImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void ParseRecipesWithQJsonDocument(benchmark::State& state) {
    // The file is read before the loop, so only parsing is measured; DoNotOptimize keeps the parse
    // from being dropped.
    const QByteArray json = ReadAll(Folders::Get().json + QStringLiteral("/recipes.json"));
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
}
BENCHMARK(ParseRecipesWithQJsonDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void ParseRecipesWithRapidJson(benchmark::State& state) {
    const QByteArray json = ReadAll(Folders::Get().json + QStringLiteral("/recipes.json"));
    for (auto _ : state) {
        rapidjson::Document document;
        // The length is passed explicitly, so parsing stops at the buffer's end and does not look
        // for a terminator.
        document.Parse<rapidjson::kParseIterativeFlag>(json.constData(),
                                                       static_cast<size_t>(json.size()));
        benchmark::DoNotOptimize(document.HasParseError());
    }
}
BENCHMARK(ParseRecipesWithRapidJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Parsing, every check and the records built: what import does before it saves.
void ImportRecipes(benchmark::State& state) {
    // Each iteration starts from an empty collection and problem list, so no records carry over
    // between rounds.
    const QByteArray json = ReadAll(Folders::Get().json + QStringLiteral("/recipes.json"));
    for (auto _ : state) {
        KeyedCollection<Recipe> recipes;
        ProblemList errors;
        DataImport::ParseRecipes(json, QStringLiteral("recipes.json"), recipes, errors);
    }
}
BENCHMARK(ImportRecipes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Parses Recipes.Dat with the store's own parser. Built before the timing loop, so the write
// benchmarks measure only writing.
struct LoadedRecipes {
    KeyedCollection<Recipe> recipes;
    LoadedRecipes() {
        Database::ParseRecipes(ReadAll(Folders::Get().data + QStringLiteral("/Recipes.Dat")),
                               recipes);
    }
};

// Builds one QJsonObject per line and per recipe with the same fields, then serialises the array.
void WriteRecipesWithQJsonDocument(benchmark::State& state) {
    const LoadedRecipes loaded;
    for (auto _ : state) {
        QJsonArray records;
        for (const auto& recipe : loaded.recipes) {
            QJsonArray lines;
            for (const auto& line : recipe->RecipeIngredients) {
                lines.append(QJsonObject{{QStringLiteral("Name"), line->Name},
                                         {QStringLiteral("Amount"), line->Amount},
                                         {QStringLiteral("Priority"), line->Priority}});
            }
            records.append(QJsonObject{{QStringLiteral("Name"), recipe->Name},
                                       {QStringLiteral("Category"), recipe->Category},
                                       {QStringLiteral("Glass"), recipe->Glass},
                                       {QStringLiteral("Level"), recipe->Level},
                                       {QStringLiteral("Instructions"), recipe->Instructions},
                                       {QStringLiteral("RecipeIngredients"), lines}});
        }
        // toJson with no argument produces indented output.
        benchmark::DoNotOptimize(QJsonDocument(records).toJson());
    }
}
BENCHMARK(WriteRecipesWithQJsonDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void WriteRecipesWithJsonWriter(benchmark::State& state) {
    const LoadedRecipes loaded;
    for (auto _ : state) benchmark::DoNotOptimize(DataExport::RecipesJson(loaded.recipes));
}
BENCHMARK(WriteRecipesWithJsonWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keeps each benchmark's real time per iteration, for the ratio printed at the end.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the full run name; a later run with the same name replaces the earlier value.
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1000.0;
        // Printing is still left to the console reporter.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Initialize removes the flags it knows. Any argument left over besides the program name ends
    // the program with status 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // If a filter leaves out either benchmark, its name is missing and the ratio line is skipped.
    const auto store = reporter.seconds.find("StoreLoadSave/iterations:5/real_time");
    const auto tool = reporter.seconds.find("ExportImport/iterations:5/real_time");
    if (store != reporter.seconds.end() && tool != reporter.seconds.end()) {
        // With the tool at 3.0 s and the store at 1.2 s this prints "3000 ms … 1200 ms: 2.50x".
        std::printf(
            "100k recipes: export + import %.0f ms, store load + save %.0f ms: %.2fx "
            "(at most 3x wanted)\n",
            tool->second * 1000, store->second * 1000, tool->second / store->second);
    }
    benchmark::Shutdown();
    return 0;
}
