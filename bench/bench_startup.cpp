// Start-up and exit on the large database, as the user waits for them.
//
// BM_StartupToUsableFrame: in this process, from creating the frame to the frame being usable
// (every file loaded, the toolbox enabled), with and without the progress reporting.
//
// BM_ProgramRoundTrip: the real program, launched from here with CELLARIX_TIMING=quit, timed
// from launch to its usable frame and from its quit to the end of its process, beside what
// the same files cost without the program around them, all in one run: the I/O floor
// (reading the four files whole into fresh memory and writing the three back with fsync,
// without parsing), the store's own load and save, and the program on an empty data folder,
// each in a fresh process as the program's are.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AppContext.h"
#include "BenchDatabase.h"
#include "Database.h"
#include "MessageBoxes.h"
#include "frmMain.h"

extern char** environ;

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

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisecondsSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

struct FrameTimes {
    double start = -1;     // Start() until the frame is shown, painted and usable
    double progress = -1;  // of that, inside the progress reporting, past its first call
    int yields = 0;
};

// One Start() of a new frame over the files in folder.
FrameTimes FrameStart(const QString& folder, int recipes) {
    FrameTimes times;
    SilentMessages messages;
    auto db = std::make_unique<Database>();
    AppContext context;
    context.db = db.get();
    context.messages = &messages;
    auto frame = std::make_unique<frmMain>(context, folder);
    // The frame's own progress reporting, timed. The calls until the window system has shown
    // the frame give it its first paint, which any start-up pays: they are left out.
    double progress = 0;
    int yields = 0;
    frmMain* shown = frame.get();
    db->Yield = [report = db->Yield, &progress, &yields, shown](const QString& file, qint64 done,
                                                                qint64 total) {
        const bool painted = yields++ > 0 && shown->windowHandle()->isExposed();
        QElapsedTimer timer;
        timer.start();
        report(file, done, total);
        if (painted) progress += MillisecondsSince(timer);
    };
    QElapsedTimer timer;
    timer.start();
    frame->Start();
    // Usable once the window system shows the frame and its first paint has run.
    QDeadlineTimer deadline(5000);
    while (!frame->windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    const double ms = MillisecondsSince(timer);
    const bool ok = frame->picToolbox->isEnabled() && db->colRecipes.Count() == recipes;
    frame.reset();  // destroyed without a save: the files stay as generated
    if (!ok) return times;
    times.start = ms;
    times.progress = progress;
    times.yields = yields;
    return times;
}

void BM_StartupToUsableFrame(benchmark::State& state) {
    QTemporaryDir app;
    BenchDatabase::Size size;
    size.recipes = static_cast<int>(state.range(0));
    const QString recipes = BenchDatabase::WriteFiles(app.path() + QStringLiteral("/Data"), size);
    std::vector<double> start, progress, share;
    int yields = 0;
    for (auto _ : state) {
        const FrameTimes times = FrameStart(app.path(), size.recipes);
        if (times.start < 0) {
            state.SkipWithError("the frame did not finish loading");
            break;
        }
        start.push_back(times.start);
        progress.push_back(times.progress);
        share.push_back(times.progress / times.start);
        yields = times.yields;
        state.SetIterationTime(times.start / 1e3);
    }
    state.counters["recipe_file_MB"] = QFileInfo(recipes).size() / 1e6;
    state.counters["yields"] = yields;
    state.counters["progress_ms"] = Median(progress);
    state.counters["progress_share"] = Median(share);
}
BENCHMARK(BM_StartupToUsableFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The files the program reads at start-up and the ones it writes back at exit.
const char* const kReadFiles[] = {"Glasses.Dat", "Ingredients.Dat", "Help.Dat", "Recipes.Dat"};
const char* const kWrittenFiles[] = {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat"};

// Where a floor's reads put the bytes.
enum class FloorMemory {
    // Each file read whole into memory of its own, fresh from the system, as a program that
    // holds a file's bytes from its start to its save must: the floor the trip is measured by.
    Fresh,
    // A piece at a time into memory touched before the clock starts: the reads and writes
    // alone, without what fresh memory costs. On a virtual machine the first touch of a fresh
    // page can cost ten microseconds or more and swings with the host, so this figure is
    // printed beside the other to show how much of the floor that is.
    Touched,
};

// Reads the four files and writes the three back as a careful saver does (a new file beside
// the old, fsync, renamed over it), without parsing anything. Milliseconds, or a negative
// value on a failure.
double IoFloor(const QString& dataFolder, FloorMemory memory) {
    constexpr qint64 kPiece = qint64(1) << 20;  // as the program's reader
    QByteArray bytes[4];
    if (memory == FloorMemory::Touched) {
        for (int i = 0; i < 4; ++i) {
            const qint64 size = QFileInfo(dataFolder + QLatin1String(kReadFiles[i])).size();
            bytes[i] = QByteArray(size, '\0');  // touched here, outside the timed part
        }
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 4; ++i) {
        QFile file(dataFolder + QLatin1String(kReadFiles[i]));
        if (!file.open(QIODevice::ReadOnly)) return -1;
        if (memory == FloorMemory::Fresh) {
            bytes[i] = file.readAll();
            if (bytes[i].size() != file.size()) return -1;
            continue;
        }
        qint64 done = 0;
        while (done < bytes[i].size()) {
            const qint64 n =
                file.read(bytes[i].data() + done, qMin(kPiece, bytes[i].size() - done));
            if (n <= 0) return -1;
            done += n;
        }
    }
    const int written[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        const QByteArray path = QFile::encodeName(dataFolder + QLatin1String(kWrittenFiles[i]));
        const QByteArray temporary = path + ".floor";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return -1;
        const QByteArray& data = bytes[written[i]];
        qint64 done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.constData() + done, data.size() - done);
            if (n <= 0) break;
            done += n;
        }
        const bool ok = done == data.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok || ::rename(temporary.constData(), path.constData()) != 0) return -1;
    }
    return MillisecondsSince(timer);
}

// One sample of each floor, in turn.
struct FloorSample {
    double fresh = -1;
    double touched = -1;
    bool Ok() const { return fresh >= 0 && touched >= 0; }
};

// Child mode: one sample of each floor of the files in dataFolder, in this fresh process as
// the program meets its files; prints the milliseconds of each.
int TimeFloors(const QString& dataFolder) {
    const double fresh = IoFloor(dataFolder, FloorMemory::Fresh);
    const double touched = IoFloor(dataFolder, FloorMemory::Touched);
    if (fresh < 0 || touched < 0) return 1;
    std::printf("%.3f %.3f\n", fresh, touched);
    return 0;
}

// Runs this benchmark in one of its child modes, in a fresh process, and reads the two
// figures it prints; false when it fails.
bool ChildFigures(const QStringList& arguments, double& first, double& second) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return false;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2) return false;
    first = words[0].toDouble();
    second = words[1].toDouble();
    return true;
}

// A floor sample taken in a fresh process of its own: this one has freed a floor's memory
// just before, and the system may hand the same pages back, already touched, which no fresh
// program gets.
FloorSample SampleFloors(const QString& dataFolder) {
    FloorSample sample;
    if (!ChildFigures({QStringLiteral("--time-floors"), dataFolder}, sample.fresh, sample.touched))
        return {};
    return sample;
}

struct StoreTimes {
    double load = -1;
    double save = -1;
};

// Child mode: the store's own start-up loads and exit saves of the files beside appFolder,
// with no window around them, in this fresh process as the program meets them; prints the
// milliseconds of each.
int TimeStore(const QString& appFolder) {
    Database db;
    QElapsedTimer timer;
    timer.start();
    if (!db.InitDataPath(appFolder)) return 1;
    const bool loaded = !db.LoadGlasses().HasProblems() && !db.LoadIngredients().HasProblems() &&
                        !db.LoadHelpTopics().HasProblems();
    db.strRecipeDatabase = db.DefaultRecipesFile();
    if (!loaded || db.LoadRecipes().HasProblems()) return 1;
    const double load = MillisecondsSince(timer);
    timer.restart();
    if (!db.SaveGlasses().ok || !db.SaveIngredients().ok || !db.SaveRecipes().ok) return 1;
    std::printf("%.3f %.3f\n", load, MillisecondsSince(timer));
    std::fflush(stdout);
    std::_Exit(0);  // the records' teardown is the program's business, timed in its quit
}

StoreTimes StoreLoadAndSave(const QString& appFolder) {
    StoreTimes times;
    if (!ChildFigures({QStringLiteral("--time-store"), appFolder}, times.load, times.save))
        return {};
    return times;
}

struct ProgramTimes {
    double start = -1;  // launch to usable frame
    double quit = -1;   // quit to the end of the process
};

qint64 Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Launches program with CELLARIX_TIMING=quit and reads its timing report.
ProgramTimes RunProgram(const QString& program, const QString& reportFile) {
    ProgramTimes times;
    std::vector<QByteArray> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (qstrncmp(*variable, "CELLARIX_TIMING=", 16) != 0 &&
            qstrncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0)
            variables.emplace_back(*variable);
    }
    variables.emplace_back("CELLARIX_TIMING=quit");
    // The program remembers its windows in a configuration folder of its own, beside it, never
    // the user's: a window some other run left open would be opened, and timed, at each start.
    variables.emplace_back("XDG_CONFIG_HOME=" +
                           QFile::encodeName(QFileInfo(program).absolutePath() + "/config"));
    std::vector<char*> envp;
    for (QByteArray& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    const QByteArray report = QFile::encodeName(reportFile);
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, report.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const qint64 launched = Now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return times;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return times;
    const qint64 ended = Now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return times;

    QFile file(reportFile);
    if (!file.open(QIODevice::ReadOnly)) return times;
    qint64 usable = 0, quit = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 3 || words[0] != "cellarix-timing") continue;
        if (words[1] == "usable") usable = words[2].toLongLong();
        if (words[1] == "quit") quit = words[2].toLongLong();
    }
    if (usable == 0 || quit == 0) return times;
    times.start = (usable - launched) / 1e6;
    times.quit = (ended - quit) / 1e6;
    return times;
}

// A folder holding a copy of the program, which reads the folder Data beside itself.
QString ProgramIn(const QString& folder) {
    const QString copy = folder + QStringLiteral("/cellarix");
    QFile::remove(copy);
    return QFile::copy(QStringLiteral(CELLARIX_PROGRAM), copy) ? copy : QString();
}

void BM_ProgramRoundTrip(benchmark::State& state) {
    QTemporaryDir app, empty;
    BenchDatabase::Size size;
    size.recipes = static_cast<int>(state.range(0));
    const QString data = app.path() + QStringLiteral("/Data/");
    const QString recipes = BenchDatabase::WriteFiles(data, size);
    QDir().mkpath(empty.path() + QStringLiteral("/Data"));
    const QString program = ProgramIn(app.path());
    const QString emptyProgram = ProgramIn(empty.path());
    if (program.isEmpty() || emptyProgram.isEmpty()) {
        state.SkipWithError("the program could not be copied");
        return;
    }
    const QString report = app.path() + QStringLiteral("/timing.txt");

    std::vector<double> floor, touchedFloor, load, save, emptyStart, emptyQuit, start, quit;
    for (auto _ : state) {
        // The floor is fresh memory and an fsync, on a machine and a disk that other work
        // shares: a sample before each of the three runs in the round, so that its median
        // follows that load as the program's figures meet it rather than one draw of it.
        const FloorSample io = SampleFloors(data);
        const StoreTimes store = StoreLoadAndSave(app.path());
        const FloorSample io2 = SampleFloors(data);
        const ProgramTimes bare = RunProgram(emptyProgram, report);
        const FloorSample io3 = SampleFloors(data);
        const ProgramTimes full = RunProgram(program, report);
        if (!io.Ok() || !io2.Ok() || !io3.Ok() || store.load < 0 || store.save < 0 ||
            bare.start < 0 || bare.quit < 0 || full.start < 0 || full.quit < 0) {
            state.SkipWithError("a step failed (see the program's timing report)");
            break;
        }
        floor.insert(floor.end(), {io.fresh, io2.fresh, io3.fresh});
        touchedFloor.insert(touchedFloor.end(), {io.touched, io2.touched, io3.touched});
        load.push_back(store.load);
        save.push_back(store.save);
        emptyStart.push_back(bare.start);
        emptyQuit.push_back(bare.quit);
        start.push_back(full.start);
        quit.push_back(full.quit);
        state.SetIterationTime((full.start + full.quit) / 1e3);
    }
    if (floor.empty()) return;
    auto& c = state.counters;
    c["recipe_file_MB"] = QFileInfo(recipes).size() / 1e6;
    c["io_floor_ms"] = Median(floor);
    c["io_floor_touched_ms"] = Median(touchedFloor);
    c["store_load_ms"] = Median(load);
    c["store_save_ms"] = Median(save);
    c["empty_start_ms"] = Median(emptyStart);
    c["empty_quit_ms"] = Median(emptyQuit);
    c["start_ms"] = Median(start);
    c["quit_ms"] = Median(quit);
    // The figures the user waits for, against what they could be: the round trip without
    // the program's fixed cost over the floor, and the start-up over its parts.
    const double trip = Median(start) + Median(quit) - Median(emptyStart) - Median(emptyQuit);
    c["trip_per_floor"] = trip / Median(floor);
    c["trip_per_touched_floor"] = trip / Median(touchedFloor);
    c["start_per_parts"] = Median(start) / (Median(emptyStart) + Median(load));
}
BENCHMARK(BM_ProgramRoundTrip)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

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

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--time-store") == 0)
        return TimeStore(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--time-floors") == 0)
        return TimeFloors(QString::fromLocal8Bit(argv[2]));
    // The generated database alone, for comparing two builds of the program on it
    // (bench/compare_programs.py).
    if (argc == 4 && qstrcmp(argv[1], "--write-database") == 0) {
        BenchDatabase::Size size;
        size.recipes = QByteArray(argv[3]).toInt();
        return BenchDatabase::WriteFiles(QString::fromLocal8Bit(argv[2]), size).isEmpty() ? 1 : 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
