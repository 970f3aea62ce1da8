// Loading and saving a large database, against a baseline that only reads the recipe file
// and decodes its texts. Each case runs at full size and at a tenth of it, to show the cost
// grows linearly. After the timings the program reports the peak memory of a process that
// loads the full recipe database, measured in a fresh copy of itself, and the load against
// the baseline, and 40,000 equal names against 40,000 distinct ones, each timed in fresh
// copies of itself, as a start-up meets them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QtEndian>
#include <memory>

#include "BenchDatabase.h"
#include "CodePage.h"
#include "Database.h"
#include "LineOrder.h"

namespace {

// Sizes: 0 = a tenth, 1 = full.
BenchDatabase::Size SizeOf(int which) {
    BenchDatabase::Size size;
    if (which == 0) size = {size.recipes / 10, size.ingredients / 10, size.glasses / 10};
    return size;
}

// One generated database per size, kept for the whole run. A child process generates it,
// so that the generator's freed records do not leave this process's heap fragmented, which
// would slow every later allocation and make the timings say nothing about a real start-up.
class Files {
public:
    static Files& Get() {
        static Files files;
        return files;
    }
    static void SetProgram(const QString& program) { Program() = program; }
    QString Folder(int which) {
        auto& folder = m_folders[which];
        if (folder.isEmpty()) {
            folder = m_dir.path() + QStringLiteral("/db%1").arg(which);
            QProcess::execute(Program(),
                              {QStringLiteral("--generate"), folder, QString::number(which)});
        }
        return folder;
    }

private:
    static QString& Program() {
        static QString program;
        return program;
    }
    QTemporaryDir m_dir;
    std::map<int, QString> m_folders;
};

void Prepare(Database& db, int which) {
    db.strDataPath = Files::Get().Folder(which) + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
}

// Gives freed memory back to the system, as a process starting up has none to reuse. The
// program loads its files once per run, so every timed load should start from that state;
// otherwise the smaller database would run in the pages its previous iteration left behind
// while the larger one, past what the allocator keeps, pays for fresh pages every time.
void ColdStart(benchmark::State& state) {
    state.PauseTiming();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    state.ResumeTiming();
}

void SetBytes(benchmark::State& state, const QString& path) {
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The baseline's work: read the recipe file whole and decode each of its text fields.
void ReadAndDecode(const QString& recipeFile) {
    QFile file(recipeFile);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    const qint32 count = qFromLittleEndian<qint32>(p);
    p += 4;
    for (qint32 r = 0; r < count && p + 110 <= end; ++r) {
        const qint32 n = qFromLittleEndian<qint32>(p + 102);
        const qint32 m = qFromLittleEndian<qint32>(p + 106);
        benchmark::DoNotOptimize(CodePage::Decode(p, 50));
        benchmark::DoNotOptimize(CodePage::Decode(p + 51, 50));
        benchmark::DoNotOptimize(CodePage::Decode(p + 110, n));
        p += 110 + n;
        for (qint32 l = 0; l < m; ++l, p += 52) benchmark::DoNotOptimize(CodePage::Decode(p, 50));
    }
}

void BM_BaselineRecipes(benchmark::State& state) {
    Database db;
    Prepare(db, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ColdStart(state);
        ReadAndDecode(db.strRecipeDatabase);
    }
    SetBytes(state, db.strRecipeDatabase);
}

void BM_LoadRecipes(benchmark::State& state) {
    Database db;
    Prepare(db, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Time the load as at start-up, into an empty collection.
        state.PauseTiming();
        db.colRecipes.Clear();
        state.ResumeTiming();
        ColdStart(state);
        const LoadReport report = db.LoadRecipes();
        if (report.HasProblems()) state.SkipWithError("the recipe file has problems");
    }
    state.counters["recipes"] = db.colRecipes.Count();
    SetBytes(state, db.strRecipeDatabase);
}

void BM_SaveRecipes(benchmark::State& state) {
    Database db;
    Prepare(db, static_cast<int>(state.range(0)));
    db.LoadRecipes();
    for (auto _ : state) {
        if (!db.SaveRecipes().ok) state.SkipWithError("save failed");
    }
    SetBytes(state, db.strRecipeDatabase);
}

void BM_LoadIngredients(benchmark::State& state) {
    Database db;
    Prepare(db, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        db.colIngredients.Clear();
        state.ResumeTiming();
        ColdStart(state);
        if (db.LoadIngredients().HasProblems()) state.SkipWithError("the file has problems");
    }
    state.counters["ingredients"] = db.colIngredients.Count();
    SetBytes(state, db.IngredientsFile());
}

void BM_SaveIngredients(benchmark::State& state) {
    Database db;
    Prepare(db, static_cast<int>(state.range(0)));
    db.LoadIngredients();
    for (auto _ : state) {
        if (!db.SaveIngredients().ok) state.SkipWithError("save failed");
    }
    SetBytes(state, db.IngredientsFile());
}

// A recipe file of count recipes without lines, all named alike or each its own.
QByteArray NamesFile(int count, bool equal) {
    QByteArray bytes(4 + qsizetype(count) * 110, '\0');
    qToLittleEndian<qint32>(count, bytes.data());
    for (int i = 0; i < count; ++i) {
        char* record = bytes.data() + 4 + qsizetype(i) * 110;
        const QByteArray name = equal ? QByteArray("Sour") : "Sour " + QByteArray::number(i);
        std::memset(record, ' ', 50);
        std::memcpy(record, name.constData(), static_cast<size_t>(name.size()));
        std::memset(record + 51, ' ', 50);
    }
    return bytes;
}

constexpr int kNames = 40000;

// Arg 0: distinct names; 1: all equal, as a zero-filled tail after a crash leaves them.
void BM_ParseNames(benchmark::State& state) {
    const QByteArray bytes = NamesFile(kNames, state.range(0) == 1);
    for (auto _ : state) {
        KeyedCollection<Recipe> recipes;
        Database::ParseRecipes(bytes, recipes);
        benchmark::DoNotOptimize(recipes.Count());
    }
}

constexpr int kLines = 100000;

std::vector<std::shared_ptr<RecipeIngredient>> ManyLines() {
    std::vector<std::shared_ptr<RecipeIngredient>> lines;
    quint32 state = 1;
    for (int i = 0; i < kLines; ++i) {
        auto line = std::make_shared<RecipeIngredient>();
        state = state * 1664525u + 1013904223u;
        line->Priority = static_cast<quint8>((state >> 16) % 10);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Arg 0: the exchange sort's order; 1: std::stable_sort, for comparison.
void BM_SortLines(benchmark::State& state) {
    const auto lines = ManyLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = lines;
        state.ResumeTiming();
        if (state.range(0) == 0) {
            SortLinesByPriority(copy.data(), copy.size());
        } else {
            std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) {
                return a->Priority < b->Priority;
            });
        }
        benchmark::DoNotOptimize(copy.data());
    }
}

BENCHMARK(BM_ParseNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRecipes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecipes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRecipes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIngredients)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveIngredients)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

qint64 StatusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Child mode: load the recipe database and print the memory figures.
int MeasureLoad(const QString& recipeFile) {
    const qint64 before = StatusKiB("VmRSS:");
    Database db;
    db.strRecipeDatabase = recipeFile;
    const LoadReport report = db.LoadRecipes();
    std::printf("%d %lld %lld %lld\n", db.colRecipes.Count(), before, StatusKiB("VmRSS:"),
                StatusKiB("VmHWM:"));
    return report.HasProblems() ? 1 : 0;
}

void ReportMemory(const char* self) {
    const QString recipeFile = Files::Get().Folder(1) + QStringLiteral("/Recipes.Dat");
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--measure-load"), recipeFile});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::printf("memory: the measuring process failed\n");
        return;
    }
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    const double fileMiB = QFileInfo(recipeFile).size() / 1048576.0;
    const double startMiB = f[1].toLongLong() / 1024.0;
    const double rssMiB = f[2].toLongLong() / 1024.0;
    const double peakMiB = f[3].toLongLong() / 1024.0;
    std::printf(
        "memory: %s recipes, file %.1f MiB; process before load %.1f MiB, after load %.1f MiB "
        "(%.2fx file), peak VmHWM %.1f MiB (%.2fx file; %.2fx counting only the load)\n",
        f[0].constData(), fileMiB, startMiB, rssMiB, rssMiB / fileMiB, peakMiB, peakMiB / fileMiB,
        (peakMiB - startMiB) / fileMiB);
}

// Child mode: time one load of the recipe database, or the baseline's work on it, in this
// fresh process, and print the milliseconds.
int TimeOnce(const QString& recipeFile, bool load) {
    QElapsedTimer timer;
    timer.start();
    if (load) {
        Database db;
        db.strRecipeDatabase = recipeFile;
        if (db.LoadRecipes().HasProblems()) return 1;
        std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        std::_Exit(0);  // the records' teardown is not part of a start-up
    }
    ReadAndDecode(recipeFile);
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}

template <class Work>
double MedianMs(Work work, int rounds = 7) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Child mode: time one parse of the names file, all alike or each its own, in this fresh
// process, and print the milliseconds.
int TimeNames(bool equal) {
    const QByteArray bytes = NamesFile(kNames, equal);
    QElapsedTimer timer;
    timer.start();
    KeyedCollection<Recipe> recipes;
    Database::ParseRecipes(bytes, recipes);
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    std::_Exit(0);  // as a load at start-up, without the records' teardown
}

// Median milliseconds of each child mode, run in fresh processes taking turns, so that
// neither finds memory the other left behind; empty when a child failed.
std::vector<double> FreshMedians(const char* self, const std::vector<QStringList>& modes,
                                 int rounds = 7) {
    std::vector<std::vector<double>> times(modes.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t m = 0; m < modes.size(); ++m) {
            QProcess child;
            child.start(QString::fromLocal8Bit(self), modes[m]);
            if (!child.waitForFinished(600000) || child.exitCode() != 0) return {};
            times[m].push_back(child.readAllStandardOutput().trimmed().toDouble());
        }
    }
    std::vector<double> medians;
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

// The ratios the benchmarks above stand for, timed side by side in this run.
void ReportRatios(const char* self) {
    // Parsed in fresh processes, as a start-up meets a file: in this process the heap keeps
    // what earlier benchmarks freed, which one case would find and the other not.
    const auto names =
        FreshMedians(self, {{QStringLiteral("--time-names"), QStringLiteral("distinct")},
                            {QStringLiteral("--time-names"), QStringLiteral("equal")}});
    if (names.empty()) {
        std::printf("names: a timing process failed\n");
    } else {
        std::printf(
            "names, fresh processes, median of 7 each: 40,000 distinct %.1f ms, 40,000 equal "
            "%.1f ms (%.2fx)\n",
            names[0], names[1], names[1] / names[0]);
    }

    const auto lines = ManyLines();
    auto sorted = [&lines](bool exchange) {
        return [&lines, exchange] {
            auto copy = lines;
            if (exchange) {
                SortLinesByPriority(copy.data(), copy.size());
            } else {
                std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) {
                    return a->Priority < b->Priority;
                });
            }
        };
    };
    const double copyMs = MedianMs([&lines] { auto copy = lines; });
    const double exchangeMs = MedianMs(sorted(true)) - copyMs;
    const double stableMs = MedianMs(sorted(false)) - copyMs;
    std::printf(
        "lines: 100,000 in one recipe, exchange order %.1f ms, std::stable_sort %.1f ms "
        "(%.2fx)\n",
        exchangeMs, stableMs, exchangeMs / stableMs);
}

// The load against the baseline as a start-up meets them: each in a process of its own,
// taking turns, so that neither finds memory the other left behind.
void ReportFreshProcesses(const char* self) {
    const QString recipeFile = Files::Get().Folder(1) + QStringLiteral("/Recipes.Dat");
    const auto times =
        FreshMedians(self, {{QStringLiteral("--time-once"), recipeFile, QStringLiteral("baseline")},
                            {QStringLiteral("--time-once"), recipeFile, QStringLiteral("load")}});
    if (times.empty()) {
        std::printf("fresh processes: a timing process failed\n");
        return;
    }
    std::printf(
        "fresh processes, 100k recipes, median of 7 each: baseline %.1f ms, LoadRecipes %.1f "
        "ms (%.2fx)\n",
        times[0], times[1], times[1] / times[0]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--measure-load") == 0)
        return MeasureLoad(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--time-once") == 0)
        return TimeOnce(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "load") == 0);
    if (argc == 3 && qstrcmp(argv[1], "--time-names") == 0)
        return TimeNames(qstrcmp(argv[2], "equal") == 0);
    if (argc == 4 && qstrcmp(argv[1], "--generate") == 0) {
        BenchDatabase::WriteFiles(QString::fromLocal8Bit(argv[2]), SizeOf(atoi(argv[3])));
        return 0;
    }
    Files::SetProgram(QString::fromLocal8Bit(argv[0]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    ReportRatios(argv[0]);
    ReportMemory(argv[0]);
    ReportFreshProcesses(argv[0]);
    benchmark::Shutdown();
    return 0;
}
