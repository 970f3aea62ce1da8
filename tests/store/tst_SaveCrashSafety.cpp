// A save killed at any moment leaves every data file whole: the old version or the new one,
// byte for byte, never a mix, a truncation or an empty file.
#include <sys/types.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

#include "Database.h"
#include "FileBytes.h"

namespace {

const QStringList DataFiles = {QStringLiteral("Glasses.Dat"), QStringLiteral("Ingredients.Dat"),
                               QStringLiteral("Recipes.Dat")};

constexpr int MaxKills = 1000;
constexpr qint64 TimeBudgetMs = 30000;
constexpr int MinKills = 100;  // tried even when a loaded machine or a sanitizer build is slow
constexpr qint64 HardLimitMs = 150000;

bool RunSaver(const QStringList& arguments, QString* output) {
    QProcess saver;
    saver.start(QStringLiteral(CELLARIX_STORE_SAVER), arguments);
    const bool finished = saver.waitForFinished(120000);
    *output = QString::fromLocal8Bit(saver.readAllStandardOutput() + saver.readAllStandardError());
    return finished && saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == 0;
}

// Kills a saving child left running when a check fails half-way.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid > 0) ::kill(pid, SIGKILL);
    }
};

}  // namespace

class tst_SaveCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewFile() {
        // In memory when possible: a save's time is then the program's own, not the disk's
        // flushes, and the kills spread evenly over it.
        const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
        QTemporaryDir temp((shm ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                           QStringLiteral("/tst_SaveCrashSafety-XXXXXX"));
        QVERIFY(temp.isValid());
        const QString data = temp.filePath(QStringLiteral("Data"));
        // The two versions the saver alternates between, written once as references.
        QMap<QString, QByteArray> versionA, versionB;
        for (const QString& version : {QStringLiteral("A"), QStringLiteral("B")}) {
            const QString folder = temp.filePath(version);
            QString output;
            QVERIFY2(RunSaver({QStringLiteral("write"), folder, version}, &output),
                     qPrintable(output));
            for (const QString& file : DataFiles)
                (version == QLatin1String("A") ? versionA : versionB)[file] =
                    ReadAll(folder + QLatin1Char('/') + file);
        }
        for (const QString& file : DataFiles) {
            QVERIFY(versionA[file].size() > 100000);
            QVERIFY(versionA[file].size() != versionB[file].size());
        }
        QVERIFY(QDir().mkpath(data));
        for (const QString& file : DataFiles) {
            QFile out(data + QLatin1Char('/') + file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(versionA[file]);
        }

        QProcess saver;
        saver.start(QStringLiteral(CELLARIX_STORE_SAVER), {QStringLiteral("fork"), data});
        QVERIFY(saver.waitForStarted());
        const QByteArray ready = ReadLine(saver);
        QVERIFY2(ready.startsWith("ready "), ready.constData());
        const qint64 cycleMs = ready.mid(6).toLongLong();
        QVERIFY(cycleMs > 0);
        // Kill points spread over a whole cycle of the three saves and a little beyond.
        const int maxDelayUs = static_cast<int>(cycleMs * 1100);
        QString error;

        QElapsedTimer budget;
        budget.start();
        int kills = 0;
        int mixed = 0;   // kills that left some files new and some old
        int strays = 0;  // files other than the data files left behind
        QMap<QString, int> states;
        ChildGuard child;
        QString state = QStringLiteral("AAA");
        while (kills < MaxKills && budget.elapsed() < HardLimitMs &&
               (kills < MinKills || budget.elapsed() < TimeBudgetMs)) {
            // The child first saves the version most files do not hold yet, so that every
            // kill point in its first cycle leaves a state of its own.
            saver.write(state.count(QLatin1Char('A')) >= 2 ? "fork B\n" : "fork A\n");
            const QByteArray pid = ReadLine(saver);
            QVERIFY2(pid.startsWith("pid ") && pid.mid(4).toLong() > 0, pid.constData());
            child.pid = static_cast<pid_t>(pid.mid(4).toLong());
            QThread::usleep(QRandomGenerator::global()->bounded(maxDelayUs));
            QCOMPARE(::kill(child.pid, SIGKILL), 0);
            child.pid = -1;
            saver.write("reap\n");
            QCOMPARE(ReadLine(saver), QByteArray("reaped"));
            ++kills;

            state = Classify(data, versionA, versionB, &error);
            QVERIFY2(error.isEmpty(),
                     qPrintable(QStringLiteral("kill %1: %2").arg(kills).arg(error)));
            ++states[state];
            if (state != QLatin1String("AAA") && state != QLatin1String("BBB")) ++mixed;
            const QStringList entries = QDir(data).entryList(QDir::Files | QDir::Hidden);
            for (const QString& entry : entries) {
                if (DataFiles.contains(entry)) continue;
                // Only the saver's own temporary files may be left beside the data files.
                QVERIFY2(DataFiles.contains(entry.section(QLatin1Char('.'), 0, 1)),
                         qPrintable(entry));
                if (strays++ == 0) qInfo("left behind by a kill: %s", qPrintable(entry));
                QFile::remove(data + QLatin1Char('/') + entry);
            }
        }
        saver.closeWriteChannel();
        QVERIFY(saver.waitForFinished());

        QStringList summary;
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            summary << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
        qInfo(
            "in %s: %d kills in %lld ms (save cycle %lld ms); states (glasses, ingredients, "
            "recipes): %s; "
            "%d mixed; %d temporary files left behind",
            qPrintable(temp.path()), kills, budget.elapsed(), cycleMs,
            qPrintable(summary.join(QStringLiteral(", "))), mixed, strays);
        QVERIFY2(kills >= MinKills, "too few kills in the time given");
        // The kills must have landed between the files of a cycle too, not only around it.
        QVERIFY(mixed > 0);

        // Whatever the last kill left loads without a problem.
        Database db;
        db.strDataPath = data + QLatin1Char('/');
        db.strRecipeDatabase = db.DefaultRecipesFile();
        QVERIFY(!db.LoadGlasses().HasProblems());
        QVERIFY(!db.LoadIngredients().HasProblems());
        QVERIFY(!db.LoadRecipes().HasProblems());
        QVERIFY(db.colRecipes.Count() > 1000);
    }

private:
    // Which version each data file holds ("ABA": glasses A, ingredients B, recipes A); sets
    // error when a file is neither.
    static QString Classify(const QString& data, const QMap<QString, QByteArray>& versionA,
                            const QMap<QString, QByteArray>& versionB, QString* error) {
        QString state;
        for (const QString& file : DataFiles) {
            const QByteArray bytes = ReadAll(data + QLatin1Char('/') + file);
            if (bytes == versionA[file]) {
                state += QLatin1Char('A');
            } else if (bytes == versionB[file]) {
                state += QLatin1Char('B');
            } else {
                *error = QStringLiteral("%1 is neither the old nor the new version (%2 bytes)")
                             .arg(file)
                             .arg(bytes.size());
                return QString();
            }
        }
        return state;
    }

    static QByteArray ReadLine(QProcess& process) {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(60000)) return QByteArray("(no answer)");
        return process.readLine().trimmed();
    }
};

QTEST_GUILESS_MAIN(tst_SaveCrashSafety)
#include "tst_SaveCrashSafety.moc"
