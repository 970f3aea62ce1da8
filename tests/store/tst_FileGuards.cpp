// What keeps a save from undoing someone else's work: a version of a file written by another
// program since the load is kept before it is replaced, a folder is claimed by one copy of
// the editor at a time, and files that cannot be saved are known before editing starts.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <new>
#include <thread>

#include "ByteBuilder.h"
#include "Database.h"
#include "FileBytes.h"
#include "FileState.h"
#include "FolderLocks.h"
#include "RecoveryFolder.h"
#include "Saveability.h"

using namespace std::chrono_literals;

namespace {

constexpr char kLockHelperVariable[] = "CELLARIX_LOCK_HELPER";
constexpr char kRecoveryHelperVariable[] = "CELLARIX_RECOVERY_HELPER";
constexpr int kRecoveryFolders = 100;

// Another copy ending: makes recovery folders in base as fast as it can, and puts a file with
// its process id in each. The status is the number it could not make.
int RunRecoveryHelper(const QString& base) {
    int failed = 0;
    for (int i = 0; i < kRecoveryFolders; ++i) {
        const QString folder = RecoveryFolder::Create(base);
        if (folder.isEmpty() || !WriteAll(folder + "/Recipes.Dat",
                                          QByteArray::number(QCoreApplication::applicationPid())))
            ++failed;
    }
    return failed;
}

QByteArray GlassFile(const QStringList& names) {
    ByteBuilder bytes;
    bytes.Int32(static_cast<qint32>(names.size()));
    for (const QString& name : names) bytes.Glass(name);
    return bytes;
}

// The other process: holds the lock of a folder until it is killed.
int RunLockHelper(const QString& folder) {
    DataFolderLock lock(folder);
    if (lock.TryLock() != DataFolderLock::Result::Locked) return 1;
    QTextStream(stdout) << "locked" << Qt::endl;
    for (;;) pause();
}

// Caps the address space of the process for its life, so that an attempt to hold a file of
// many gigabytes fails at once with bad_alloc on any machine.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(rlim_t extra) {
        m_ok = ::getrlimit(RLIMIT_AS, &m_old) == 0;
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!m_ok || !statm.open(QIODevice::ReadOnly)) return;
        const rlim_t used = statm.readLine().split(' ').value(0).toULongLong() *
                            static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        rlimit cap = m_old;
        cap.rlim_cur = used + extra;
        m_ok = ::setrlimit(RLIMIT_AS, &cap) == 0;
    }
    ~AddressSpaceCap() {
        if (m_ok) ::setrlimit(RLIMIT_AS, &m_old);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    rlimit m_old{};
    bool m_ok = false;
};

}  // namespace

class tst_FileGuards : public QObject {
    Q_OBJECT

private slots:
    // Another program's change after the load, or after a save by the editor: what the
    // editor wrote itself is never taken for a change made elsewhere.
    void changedFileIsKeptBeforeItIsReplaced_data() {
        QTest::addColumn<QString>("savedFirst");  // how the editor saved before the change
        QTest::addColumn<QString>("change");      // what another program does meanwhile
        QTest::addColumn<bool>("kept");

        const QList<std::pair<const char*, const char*>> changes = {
            {"nothing", "none"},
            {"same bytes, newer time", "touch"},
            {"same bytes, new file in its place", "replace-same"},
            {"other bytes, same size, time set back", "rewrite-same-time"},
            {"other bytes, same size, new file", "replace-other"},
            {"grown", "grow"},
            {"removed", "remove"},
        };
        const QSet<QString> keptChanges = {"rewrite-same-time", "replace-other", "grow"};
        const QList<std::pair<const char*, const char*>> firstSaves = {
            {"", "none"}, {"after a save: ", "editing"}};
        for (const auto& [prefix, savedFirst] : firstSaves) {
            for (const auto& [name, change] : changes) {
                QTest::addRow("%s%s", prefix, name)
                    << QString(savedFirst) << QString(change) << keptChanges.contains(change);
            }
        }
    }

    void changedFileIsKeptBeforeItIsReplaced() {
        QFETCH(QString, savedFirst);
        QFETCH(QString, change);
        QFETCH(bool, kept);

        QTemporaryDir dir;
        const QString path = dir.filePath("Glasses.Dat");
        QByteArray ours = GlassFile({"Ours"});
        QByteArray theirs = GlassFile({"Them"});  // same size as ours
        QByteArray grown = GlassFile({"Them", "More"});
        QVERIFY(WriteAll(path, ours));
        Database db;
        db.strDataPath = dir.path() + '/';
        QVERIFY(!db.LoadGlasses().HasProblems());
        if (savedFirst != "none") {
            db.colGlasses.Item(1)->DisplayText = "saved first";
            const SaveResult first = db.SaveGlasses();
            QVERIFY2(first.ok, qPrintable(first.detail));
            QVERIFY(first.keptChangedAs.isEmpty());
            ours = ReadAll(path);
            theirs = ours;
            theirs[theirs.size() - 1] = char(theirs.at(theirs.size() - 1) ^ 1);
            grown = ours + ours;
        }
        db.colGlasses.Item(1)->DisplayText = "edited";
        const QByteArray saved = [&] {
            Database copy;
            copy.strDataPath = db.strDataPath;
            auto glass = std::make_shared<Glass>(*db.colGlasses.Item(1));
            copy.colGlasses.Add(glass, glass->Name);
            QTemporaryDir elsewhere;
            copy.strDataPath = elsewhere.path() + '/';
            copy.SaveGlasses();
            return ReadAll(copy.GlassesFile());
        }();

        QByteArray onDisk = ours;
        if (change == "touch") {
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0);
        } else if (change == "replace-same" || change == "replace-other") {
            onDisk = change == "replace-same" ? ours : theirs;
            QVERIFY(WriteAll(path + ".new", onDisk));
            QVERIFY(::rename(QFile::encodeName(path + ".new").constData(),
                             QFile::encodeName(path).constData()) == 0);
        } else if (change == "rewrite-same-time") {
            struct stat before {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
            onDisk = theirs;
            QVERIFY(WriteAll(path, onDisk));
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
        } else if (change == "grow") {
            onDisk = grown;
            QVERIFY(WriteAll(path, onDisk));
        } else if (change == "remove") {
            QVERIFY(QFile::remove(path));
        }

        const SaveResult result = db.SaveGlasses();
        QVERIFY2(result.ok, qPrintable(result.detail));
        QCOMPARE(ReadAll(path), saved);
        QCOMPARE(result.keptChangedAs.isEmpty(), !kept);
        QCOMPARE(QFile::exists(path + ".bak"), kept);
        if (kept) {
            QCOMPARE(result.keptChangedAs, path + ".bak");
            QCOMPARE(ReadAll(path + ".bak"), onDisk);
        }
    }

    // A file is hashed a piece at a time as it is read or written; however it is cut, the
    // hash is that of the whole.
    void hashInPiecesIsTheHashOfTheWhole_data() {
        QTest::addColumn<int>("piece");
        for (const int piece : {1, 3, 7, 8, 9, 31, 32, 33, 64, 1000, 1023, 1024, 1025, 3000})
            QTest::addRow("%d bytes at a time", piece) << piece;
    }

    void hashInPiecesIsTheHashOfTheWhole() {
        QFETCH(int, piece);
        QByteArray bytes(3203, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 37 + 11);
        FileState::Hasher hasher;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            hasher.Add(bytes.constData() + at, qMin<qsizetype>(piece, bytes.size() - at));
        QCOMPARE(hasher.Count(), bytes.size());
        QCOMPARE(hasher.Result(), FileState::Hash(bytes));
        QVERIFY(FileState::Hash(bytes) != FileState::Hash(bytes.left(3202)));
        // Words that trade places are another file.
        QByteArray swapped = bytes;
        for (int i = 0; i < 8; ++i) std::swap(swapped[i], swapped[8 + i]);
        QVERIFY(FileState::Hash(swapped) != FileState::Hash(bytes));
    }

    // A backup already there is never replaced: the next number is taken.
    void anExistingBackupIsNotReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Glasses.Dat");
        QVERIFY(WriteAll(path, GlassFile({"Ours"})));
        QVERIFY(WriteAll(path + ".bak", "older backup"));
        Database db;
        db.strDataPath = dir.path() + '/';
        db.LoadGlasses();
        QVERIFY(WriteAll(path, GlassFile({"Them", "More"})));
        const SaveResult result = db.SaveGlasses();
        QVERIFY(result.ok);
        QCOMPARE(result.keptChangedAs, path + ".bak2");
        QCOMPARE(ReadAll(path + ".bak"), QByteArray("older backup"));
        QCOMPARE(ReadAll(path + ".bak2"), GlassFile({"Them", "More"}));
    }

    // Saved into another folder: a file already there is kept, not overwritten.
    void savingElsewhereKeepsWhatIsThere() {
        QTemporaryDir dir;
        Database db;
        db.strDataPath = dir.path() + '/';
        auto glass = std::make_shared<Glass>();
        glass->Name = "Ours";
        db.colGlasses.Add(glass, glass->Name);
        const QString target = dir.filePath("Other/Glasses.Dat");
        QVERIFY(QDir().mkpath(dir.filePath("Other")));
        QVERIFY(db.SaveGlasses(target).ok);  // nothing there yet: nothing to keep
        QVERIFY(!QFile::exists(target + ".bak"));
        const QByteArray first = ReadAll(target);
        glass->DisplayText = "second";
        const SaveResult second = db.SaveGlasses(target);
        QVERIFY(second.ok);
        QCOMPARE(second.keptChangedAs, target + ".bak");
        QCOMPARE(ReadAll(target + ".bak"), first);
        QVERIFY(!QFile::exists(db.GlassesFile()));  // its own file was not touched
    }

    // Another program makes the file huge after the load (a sparse file takes no room): the
    // save neither reads it whole nor replaces it, and says why.
    void hugeFileIsNeitherReadNorReplaced_data() {
        QTest::addColumn<bool>("elsewhere");  // saved to another folder, where it already is
        QTest::newRow("grown after the load") << false;
        QTest::newRow("in the other folder") << true;
    }

    void hugeFileIsNeitherReadNorReplaced() {
        QFETCH(bool, elsewhere);
        QTemporaryDir dir;
        const QString path = dir.filePath("Glasses.Dat");
        QVERIFY(WriteAll(path, GlassFile({"Ours"})));
        Database db;
        db.strDataPath = dir.path() + '/';
        QVERIFY(!db.LoadGlasses().HasProblems());
        db.colGlasses.Item(1)->DisplayText = "edited";
        const QString target = elsewhere ? dir.filePath("Other/Glasses.Dat") : path;
        QVERIFY(QDir().mkpath(dir.filePath("Other")));
        constexpr qint64 huge = qint64(40) << 30;
        if (elsewhere) QVERIFY(WriteAll(target, QByteArray()));
        QVERIFY(::truncate(QFile::encodeName(target).constData(), huge) == 0);

        SaveResult result;
        try {
            const AddressSpaceCap cap(rlim_t(4) << 30);
            result = elsewhere ? db.SaveGlasses(target) : db.SaveGlasses();
        } catch (const std::bad_alloc&) {
            QFAIL("the save tried to hold the whole file");
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QString("Error saving glasses."));
        QVERIFY2(result.detail.contains("too large to keep as a backup"),
                 qPrintable(result.detail));
        QCOMPARE(QFileInfo(target).size(), huge);
        QVERIFY(!QFile::exists(target + ".bak"));
    }

    // Something other than a regular file put in the file's place after the load is never
    // opened (opening a pipe waits for a writer) nor replaced. A watchdog plays the writer
    // should the save wait, so that the test fails instead of hanging.
    void pipeInTheFilesPlaceIsNotOpened_data() {
        QTest::addColumn<bool>("emptyAtLoad");  // same size as the pipe: only the bytes tell
        QTest::newRow("empty file at the load") << true;
        QTest::newRow("records at the load") << false;
    }

    void pipeInTheFilesPlaceIsNotOpened() {
        QFETCH(bool, emptyAtLoad);
        QTemporaryDir dir;
        const QString path = dir.filePath("Glasses.Dat");
        QVERIFY(WriteAll(path, emptyAtLoad ? QByteArray() : GlassFile({"Ours"})));
        Database db;
        db.strDataPath = dir.path() + '/';
        QVERIFY(!db.LoadGlasses().HasProblems());
        auto glass = std::make_shared<Glass>();
        glass->Name = "Added";
        db.colGlasses.Add(glass, glass->Name);
        QVERIFY(QFile::remove(path));
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);

        std::atomic<bool> done = false;
        SaveResult result;
        std::thread saver([&] {
            result = db.SaveGlasses();
            done = true;
        });
        const bool hung = !QTest::qWaitFor([&] { return done.load(); }, 5000);
        while (!done) {
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            QTest::qWait(50);
        }
        saver.join();
        QVERIFY2(!hung, "the save opened the pipe and waited for a writer");
        QVERIFY(!result.ok);
        QVERIFY2(result.detail.contains("a pipe"), qPrintable(result.detail));
        struct stat info {};
        QVERIFY(::lstat(name.constData(), &info) == 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // A backup is as private as its original and, where the process may, has its owner; the
    // saved file keeps both too.
    void backupKeepsModeAndOwner_data() {
        QTest::addColumn<bool>("damaged");  // kept at the load; else changed after it
        QTest::newRow("damaged at the load") << true;
        QTest::newRow("changed after the load") << false;
    }

    void backupKeepsModeAndOwner() {
        QFETCH(bool, damaged);
        QTemporaryDir dir;
        const QString path = dir.filePath("Glasses.Dat");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(WriteAll(path, damaged ? GlassFile({"Ours"}) + "junk" : GlassFile({"Ours"})));
        // Root gives the file to another user; anyone else keeps it.
        const bool root = ::geteuid() == 0;
        const uid_t owner = root ? 65534 : ::geteuid();
        const gid_t group = root ? 65534 : ::getegid();
        QVERIFY(::chown(name.constData(), owner, group) == 0);
        QVERIFY(::chmod(name.constData(), 0600) == 0);
        Database db;
        db.strDataPath = dir.path() + '/';
        const LoadReport report = db.LoadGlasses();
        QCOMPARE(report.HasProblems(), damaged);
        QString backup = report.backupPath;
        if (!damaged) QVERIFY(WriteAll(path, GlassFile({"Them", "More"})));
        db.colGlasses.Item(1)->DisplayText = "edited";
        const SaveResult result = db.SaveGlasses();
        QVERIFY2(result.ok, qPrintable(result.detail));
        if (!damaged) backup = result.keptChangedAs;
        QCOMPARE(backup, path + ".bak");
        for (const QString& file : {backup, path}) {
            struct stat info {};
            QVERIFY(::stat(QFile::encodeName(file).constData(), &info) == 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0600));
            QCOMPARE(info.st_uid, owner);
            QCOMPARE(info.st_gid, group);
        }
    }

    void secondCopyFindsTheFolderInUse() {
        QTemporaryDir dir;
        FolderLocks first;
        FolderLocks second;
        QCOMPARE(first.Lock(dir.path()), DataFolderLock::Result::Locked);
        QString holder;
        QCOMPARE(second.Lock(dir.path() + "/", &holder), DataFolderLock::Result::InUse);
        QVERIFY2(holder.startsWith(QStringLiteral("process %1").arg(getpid())), qPrintable(holder));
        QVERIFY(!second.Holds(dir.path()));
        first.UnlockAll();
        QVERIFY(!QFile::exists(dir.filePath(DataFolderLock::LockFileName())));
        QCOMPARE(second.Lock(dir.path()), DataFolderLock::Result::Locked);
    }

    // Another process holds the lock; once it is killed, its lock is taken over.
    void lockOfAKilledProcessIsTakenOver() {
        QTemporaryDir dir;
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kLockHelperVariable, dir.path());
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(helper.waitForReadyRead(10000));
        QCOMPARE(helper.readLine().trimmed(), QByteArray("locked"));

        DataFolderLock lock(dir.path());
        QCOMPARE(lock.TryLock(), DataFolderLock::Result::InUse);
        QVERIFY2(lock.Holder().startsWith(QStringLiteral("process %1").arg(helper.processId())),
                 qPrintable(lock.Holder()));
        ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
        QVERIFY(helper.waitForFinished(10000));
        QVERIFY(QFile::exists(lock.LockFilePath()));  // left behind
        QCOMPARE(lock.TryLock(), DataFolderLock::Result::Locked);
    }

    // What may be found in the lock file's place. One that names no live process of this
    // computer is taken over; for anything else the holder cannot be known, and the answer
    // names the file. Nothing is ever read from a pipe, so none of this waits.
    void damagedOrForeignLock_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("says");  // part of Error() after Unknown
        const int locked = static_cast<int>(DataFolderLock::Result::Locked);
        const int unknown = static_cast<int>(DataFolderLock::Result::Unknown);
        QTest::newRow("empty: a crash while it was written") << "empty" << locked << "";
        QTest::newRow("garbage") << "garbage" << locked << "";
        QTest::newRow("left by a process of this computer that is gone") << "dead" << locked << "";
        QTest::newRow("made on another computer")
            << "foreign" << unknown << "was made by process 4242 (Cellarix) on host elsewhere";
        QTest::newRow("a folder") << "folder" << unknown << "is a folder, not a lock file";
        QTest::newRow("a link to nothing") << "dangling" << unknown << "is a symbolic link";
        QTest::newRow("a link to a pipe") << "link-to-fifo" << unknown << "is a symbolic link";
        QTest::newRow("a named pipe") << "fifo" << unknown << "is a named pipe";
        QTest::newRow("damaged and held open by a running program")
            << "held" << unknown << "names no process (it is empty or damaged), yet";
    }

    void damagedOrForeignLock() {
        QFETCH(QString, setup);
        QFETCH(int, result);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(DataFolderLock::LockFileName());
        const QString fifo = dir.filePath("pipe");
        const QByteArray hostLines = QSysInfo::machineHostName().toUtf8() + '\n' +
                                     QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
                                     '\n';
        int heldFd = -1;
        if (setup == "empty") QVERIFY(WriteAll(path, {}));
        if (setup == "garbage") QVERIFY(WriteAll(path, QByteArray("\x01\xffnot a lock\n", 13)));
        if (setup == "dead") {
            QProcess gone;
            gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
            QVERIFY(gone.waitForStarted(10000));
            const auto pid = static_cast<pid_t>(gone.processId());
            QVERIFY(gone.waitForFinished(10000));
            QTRY_VERIFY(::kill(pid, 0) != 0 && errno == ESRCH);  // reaped, not a zombie
            QVERIFY(WriteAll(path, QByteArray::number(pid) + "\ncellarix\n" + hostLines));
        }
        if (setup == "foreign")
            QVERIFY(WriteAll(path, "4242\nCellarix\nelsewhere\n0123456789abcdef\nboot\n"));
        if (setup == "folder") QVERIFY(QDir().mkdir(path));
        if (setup == "dangling") QVERIFY(QFile::link(dir.filePath("nothing"), path));
        if (setup == "fifo" || setup == "link-to-fifo")
            QVERIFY(::mkfifo(QFile::encodeName(setup == "fifo" ? path : fifo).constData(), 0644) ==
                    0);
        if (setup == "link-to-fifo") QVERIFY(QFile::link(fifo, path));
        if (setup == "held") {
            QVERIFY(WriteAll(path, {}));
            heldFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(heldFd >= 0 && ::flock(heldFd, LOCK_EX | LOCK_NB) == 0);
        }
        // A read of a pipe would wait for a writer: the watchdog becomes one after a while,
        // so that the test fails instead of hanging.
        std::atomic<bool> done = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(10ms);
            for (const QString& pipe : {path, fifo}) {
                const int fd =
                    ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
            }
        });
        QElapsedTimer timer;
        timer.start();
        DataFolderLock lock(dir.path());
        const DataFolderLock::Result found = lock.TryLock();
        const qint64 took = timer.elapsed();
        done = true;
        watchdog.join();
        if (heldFd >= 0) ::close(heldFd);
        QCOMPARE(static_cast<int>(found), result);
        QVERIFY2(took < 2500, qPrintable(QString::number(took)));
        if (found == DataFolderLock::Result::Locked) {
            QVERIFY(ReadAll(path).startsWith(QByteArray::number(getpid()) + '\n'));
            lock.Unlock();
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QVERIFY2(lock.Error().contains(QDir::toNativeSeparators(path)), qPrintable(lock.Error()));
        QVERIFY2(lock.Error().contains(says), qPrintable(lock.Error()));
        QVERIFY(QFileInfo(path).isSymLink() || QFileInfo::exists(path));  // left alone
    }

    // Copies ending at the same moment each get recovery folders of their own, and none is
    // refused one for a name another copy took meanwhile.
    void copiesEndingTogetherGetFoldersOfTheirOwn() {
        QTemporaryDir base;
        QList<std::shared_ptr<QProcess>> copies;
        for (int i = 0; i < 4; ++i) {
            auto copy = std::make_shared<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kRecoveryHelperVariable, base.path());
            copy->setProcessEnvironment(env);
            copies << copy;
        }
        for (const auto& copy : copies) copy->start(QCoreApplication::applicationFilePath(), {});
        QSet<QByteArray> pids;
        for (const auto& copy : copies) {
            QVERIFY(copy->waitForStarted(10000));
            pids.insert(QByteArray::number(copy->processId()));
        }
        for (const auto& copy : copies) {
            QVERIFY(copy->waitForFinished(60000));
            QCOMPARE(copy->exitCode(), 0);  // every folder was made
        }
        const QDir recovery(base.filePath("Recovery"));
        const QStringList folders = recovery.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 4 * kRecoveryFolders);
        for (const QString& folder : folders)  // each holds what its own copy put there
            QVERIFY(pids.contains(ReadAll(recovery.filePath(folder + "/Recipes.Dat"))));
    }

    void lockInAFolderThatIsNotThereFails() {
        QTemporaryDir dir;
        DataFolderLock lock(dir.filePath("missing"));
        QCOMPARE(lock.TryLock(), DataFolderLock::Result::Failed);
        QVERIFY(!lock.Error().isEmpty());
    }

    void saveabilityIsKnownBeforeEditing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("problem");  // the start of the reason; empty: saveable

        QTest::newRow("a file") << "file"
                                << "";
        QTest::newRow("no file yet") << "none"
                                     << "";
        QTest::newRow("a folder in its place") << "folder"
                                               << "it is not a regular file";
        QTest::newRow("a pipe in its place") << "fifo"
                                             << "it is not a regular file";
        QTest::newRow("no folder") << "no-folder"
                                   << "the folder ";
    }

    void saveabilityIsKnownBeforeEditing() {
        QFETCH(QString, setup);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QString path = dir.filePath("Glasses.Dat");
        if (setup == "file") QVERIFY(WriteAll(path, GlassFile({"One"})));
        if (setup == "folder") QVERIFY(QDir().mkdir(path));
        if (setup == "fifo") QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        if (setup == "no-folder") path = dir.filePath("missing/Glasses.Dat");
        const QString found = Saveability::Problem(path);
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.startsWith(problem),
                 qPrintable(found));
    }
};

int main(int argc, char* argv[]) {
    const QByteArray recoveryBase = qgetenv(kRecoveryHelperVariable);
    if (!recoveryBase.isEmpty()) {
        QCoreApplication app(argc, argv);
        return RunRecoveryHelper(QString::fromLocal8Bit(recoveryBase));
    }
    const QByteArray folder = qgetenv(kLockHelperVariable);
    if (!folder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return RunLockHelper(QString::fromLocal8Bit(folder));
    }
    QCoreApplication app(argc, argv);
    tst_FileGuards test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FileGuards.moc"
