// Saves databases through the store's savers, for the tests that break saving from outside
// (killing the process, running it as a user without rights):
//   store_saver write <folder> <version>   save the three files of a version once
//   store_saver fork <folder>              prepare the versions A and B, time one save of
//                                          each, print "ready <ms per cycle of three saves>";
//                                          then per "fork A" or "fork B" line read: start a
//                                          child process that saves that version, then the
//                                          other, and so on for ever; print "pid <pid>";
//                                          per "reap" line: wait for that child (which the
//                                          caller has killed), print "reaped"
//   store_saver load <file> <MiB>          load file as the recipe database with the address
//                                          space limited to MiB, print each problem on a line
//                                          of its own, and exit 0 if the load returned
// Versions: A and B (large, every file different in size and content), a and b (small).
// write prints one line per file, "<file> ok" or "<file> failed <message>|<detail>", and
// exits 1 when a save failed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Database.h"
#include "NewUniqueKey.h"

namespace {

struct Size {
    int glasses;
    int ingredients;
    int recipes;
};

QString Word(quint32& state) {
    static const char* const Words[] = {"lime",   "rum",   "shaken", "stirred", "ice",   "twist",
                                        "bitter", "sweet", "sour",   "strain",  "chill", "pour"};
    state = state * 1664525u + 1013904223u;
    return QString::fromLatin1(Words[(state >> 16) % std::size(Words)]);
}

QString Sentence(quint32& state, int words) {
    QStringList parts;
    for (int i = 0; i < words; ++i) parts << Word(state);
    return parts.join(QLatin1Char(' '));
}

// The same version always gives the same bytes; the versions differ in every file.
void Fill(Database& db, QChar version) {
    const bool large = version.isUpper();
    const bool second = version.toUpper() == QLatin1Char('B');
    const Size size = large ? Size{300, 1000, 2500} : Size{5, 8, 10};
    const QString tag = QString(version) + QLatin1Char(' ');
    quint32 state = second ? 7 : 3;
    const int extra = second ? 1 : 0;  // B holds one more record of each kind

    db.colGlasses.Clear();
    for (int i = 0; i < size.glasses + extra; ++i) {
        auto glass = std::make_shared<Glass>();
        glass->Name = tag + QStringLiteral("Glass %1").arg(i);
        glass->Cursor = Word(state);
        glass->HotSpotID = static_cast<quint8>(i % 256);
        glass->DisplayText = Sentence(state, 3 + i % 7);
        db.colGlasses.Add(glass, glass->Name);
    }
    db.colIngredients.Clear();
    for (int i = 0; i < size.ingredients + extra; ++i) {
        auto ingredient = std::make_shared<Ingredient>();
        ingredient->SetName(tag + QStringLiteral("Ingredient %1").arg(i));
        if (i >= 10) ingredient->SetParentItem(tag + QStringLiteral("Ingredient %1").arg(i % 10));
        ingredient->SetOunces(i % 3 != 0);
        ingredient->SetColor(static_cast<qint32>(state & 0xFFFFFF));
        ingredient->SetOpacity(static_cast<quint8>(i % 101));
        ingredient->SetDisplayText(Sentence(state, 2 + i % 5));
        db.colIngredients.Add(ingredient, ingredient->Name());
    }
    db.colRecipes.Clear();
    for (int i = 0; i < size.recipes + extra; ++i) {
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = tag + QStringLiteral("Recipe %1").arg(i);
        recipe->Glass = tag + QStringLiteral("Glass %1").arg(i % size.glasses);
        recipe->Level = static_cast<quint8>(i % 20);
        recipe->Instructions = Sentence(state, 5 + i % 20);
        for (int j = 0; j < 2 + i % 6; ++j) {
            auto line = std::make_shared<RecipeIngredient>();
            line->Name = tag + QStringLiteral("Ingredient %1").arg((i + j) % size.ingredients);
            line->Amount = (i * 7 + j) % 256;
            line->Priority = static_cast<quint8>(j);  // already in order: saved as loaded
            line->ThisKey = NewUniqueKey();
            recipe->RecipeIngredients.Add(line, line->ThisKey);
        }
        db.colRecipes.Add(recipe, recipe->Name);
    }
}

void Prepare(Database& db, const QString& folder) {
    QDir().mkpath(folder);
    db.strDataPath = QDir(folder).absolutePath() + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
}

int Write(const QString& folder, QChar version) {
    Database db;
    Prepare(db, folder);
    Fill(db, version);
    QTextStream out(stdout);
    int status = 0;
    const QString files[] = {db.GlassesFile(), db.IngredientsFile(), db.DefaultRecipesFile()};
    const SaveResult results[] = {db.SaveGlasses(), db.SaveIngredients(), db.SaveRecipes()};
    for (int i = 0; i < 3; ++i) {
        out << QFileInfo(files[i]).fileName();
        if (results[i].ok) {
            out << " ok\n";
        } else {
            out << " failed " << results[i].message << '|' << results[i].detail << '\n';
            status = 1;
        }
    }
    return status;
}

void SaveAll(Database& db) {
    db.SaveGlasses();
    db.SaveIngredients();
    db.SaveRecipes();
}

// The versions are made once; each child is a copy of this process with them ready, so the
// caller can kill hundreds of saves in little time.
int Fork(const QString& folder) {
    Database a;
    Database b;
    Prepare(a, folder);
    Prepare(b, folder);
    Fill(a, QLatin1Char('A'));
    Fill(b, QLatin1Char('B'));
    // Timed in a child as the killed saves run: a fresh copy of this process.
    QElapsedTimer timer;
    timer.start();
    const pid_t timed = fork();
    if (timed == 0) {
        SaveAll(b);
        SaveAll(a);
        _exit(0);
    }
    waitpid(timed, nullptr, 0);
    std::printf("ready %lld\n", static_cast<long long>(std::max<qint64>(1, timer.elapsed() / 2)));
    std::fflush(stdout);

    pid_t child = -1;
    char command[64];
    while (std::fgets(command, sizeof command, stdin)) {
        if (std::strncmp(command, "fork ", 5) == 0) {
            const bool aFirst = command[5] == 'A';
            child = fork();
            if (child == 0) {
                for (long n = 0;; ++n) SaveAll((n % 2 == 0) == aFirst ? a : b);
            }
            std::printf("pid %ld\n", static_cast<long>(child));
        } else if (std::strncmp(command, "reap", 4) == 0) {
            int status = 0;
            if (child > 0) waitpid(child, &status, 0);
            child = -1;
            std::printf("reaped\n");
        }
        std::fflush(stdout);
    }
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 0;
}

int Load(const QString& file, const QString& mebibytes) {
    const rlim_t limit = static_cast<rlim_t>(mebibytes.toLongLong()) << 20;
    const rlimit space{limit, limit};
    if (setrlimit(RLIMIT_AS, &space) != 0) return 3;
    Database db;
    db.strRecipeDatabase = file;
    const LoadReport report = db.LoadRecipes();
    for (const QString& problem : report.problems.Texts()) std::printf("%s\n", qPrintable(problem));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("write") && args[3].size() == 1)
        return Write(args[2], args[3][0]);
    if (args.size() == 3 && args[1] == QLatin1String("fork")) return Fork(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("load")) return Load(args[2], args[3]);
    std::fprintf(
        stderr,
        "usage: store_saver write <folder> <A|B|a|b> | fork <folder> | load <file> <MiB>\n");
    return 2;
}
