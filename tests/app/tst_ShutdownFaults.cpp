// Quitting with a disk that has run out of space: every file that could not be written is
// named in a "SAVE ERROR" message and keeps its old contents; the program ends once the user
// retries after making room, or confirms quitting without saving.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "AddRecipeCommand.h"
#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "GlassFieldCommands.h"
#include "RecipeFieldCommands.h"
#include "SampleDatabase.h"
#include "TmpfsMount.h"
#include "frmMain.h"

namespace {

const QStringList DataFiles = {QStringLiteral("Glasses.Dat"), QStringLiteral("Ingredients.Dat"),
                               QStringLiteral("Recipes.Dat"), QStringLiteral("Help.Dat")};

}  // namespace

class tst_ShutdownFaults : public QObject {
    Q_OBJECT

private slots:
    void quitOnFullDisk_data() {
        QTest::addColumn<int>("addedRecipes");  // recipes added before quitting
        QTest::addColumn<qint64>("leave");      // bytes left free on the disk
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("glassesSaved");
        QTest::addColumn<bool>("retryAfterFreeing");  // else: quit without saving
        // The ingredients are not edited: not writing them loses nothing, so they go unnamed.
        const QStringList all = {QStringLiteral("Error saving glasses."),
                                 QStringLiteral("Error saving recipes.")};

        QTest::newRow("disk full: nothing can be written")
            << 1 << qint64(0) << all << false << false;
        // Room for the small files only: the grown recipe file does not fit.
        QTest::newRow("room for all but the recipes")
            << 20000 << qint64(512 * 1024) << QStringList{QStringLiteral("Error saving recipes.")}
            << true << false;
        QTest::newRow("disk full, retried after making room")
            << 1 << qint64(0) << all << true << true;
    }

    void quitOnFullDisk() {
        QFETCH(int, addedRecipes);
        QFETCH(qint64, leave);
        QFETCH(QStringList, messages);
        QFETCH(bool, glassesSaved);
        QFETCH(bool, retryAfterFreeing);

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString app = temp.filePath(QStringLiteral("app"));
        TmpfsMount disk(app, 16 * 1024 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Error()));
        const QString data = app + QStringLiteral("/Data");
        QString error;
        QVERIFY2(SampleDatabase::Write(data, &error), qPrintable(error));
        QMap<QString, QByteArray> before;
        for (const QString& file : DataFiles)
            before[file] = ReadAll(data + QLatin1Char('/') + file);

        Database db;
        FakeServices fakes(&db);
        auto frame = std::make_unique<frmMain>(fakes.context, app);
        frame->Start();
        QVERIFY(fakes.messages.calls.isEmpty());
        const int recipes = db.colRecipes.Count();
        for (int i = 0; i < addedRecipes; ++i) {
            const QString name = QStringLiteral("Added %1").arg(i);
            fakes.context.Do(new AddRecipeCommand(*fakes.context.document, name));
            fakes.context.Do(new SetRecipeInstructionsCommand(*fakes.context.document, name,
                                                              QString(200, QLatin1Char('x'))));
        }
        QCOMPARE(db.colRecipes.Count(), recipes + addedRecipes);
        const QString changedText = QStringLiteral("Changed before quitting");
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name, changedText));
        QVERIFY(disk.FillUp(leave));

        if (retryAfterFreeing) {
            fakes.messages.choices = {0};
            fakes.messages.whileShown = [&](const FakeMessageBoxes::Call&) { disk.FreeUp(); };
        } else {
            fakes.messages.choices = {2};  // quit without saving, and Yes to "sure?"
        }
        QVERIFY(frame->close());  // File, Quit does the same
        QVERIFY(!fakes.messages.calls.isEmpty());
        const FakeMessageBoxes::Call box = fakes.messages.calls.constFirst();
        QCOMPARE(box.style, FakeMessageBoxes::Style::Choice);
        QCOMPARE(box.title, QStringLiteral("SAVE ERROR"));
        const QStringList blocks = box.text.split(QStringLiteral("\n\n"));
        QCOMPARE(blocks.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(blocks[i].startsWith(messages[i] + QLatin1Char('\n')), qPrintable(blocks[i]));
        QCOMPARE(fakes.messages.calls.size(), retryAfterFreeing ? 1 : 2);
        if (retryAfterFreeing) {
            // The edited files hold the edits now; the others are what they were.
            for (const QString& file : DataFiles) {
                const bool edited =
                    file == QLatin1String("Glasses.Dat") || file == QLatin1String("Recipes.Dat");
                QVERIFY2((ReadAll(data + QLatin1Char('/') + file) != before[file]) == edited,
                         qPrintable(file));
            }
            return;
        }
        // Every file is either the new one or byte for byte the old one.
        for (const QString& file : DataFiles) {
            const QByteArray now = ReadAll(data + QLatin1Char('/') + file);
            const bool changes = file == QLatin1String("Glasses.Dat") && glassesSaved;
            QVERIFY2((now == before[file]) != changes, qPrintable(file));
        }
        QStringList left = QDir(data).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = DataFiles;
        expected.sort();
        QCOMPARE(left, expected);

        // The next start reads the old database whole.
        frame.reset();
        QVERIFY(disk.FreeUp());
        Database again;
        FakeServices fakesAgain(&again);
        frmMain next(fakesAgain.context, app);
        next.Start();
        QVERIFY(fakesAgain.messages.calls.isEmpty());
        QCOMPARE(again.colRecipes.Count(), recipes);
        QCOMPARE(again.colGlasses.Item(1)->DisplayText == changedText, glassesSaved);
    }

    // Ended by the system with a disk too full for the recipe file, in place or in any
    // recovery folder: the next start says that those changes were lost, and names no folder
    // that lacks them.
    void recoveryOnAFullDiskSaysOnlyWhatWasSaved() {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString disk = temp.filePath(QStringLiteral("disk"));
        TmpfsMount mount(disk, 16 * 1024 * 1024);
        if (!mount.Mounted()) QSKIP(qPrintable(mount.Error()));
        const QString app = disk + QStringLiteral("/app");
        const QString user = disk + QStringLiteral("/user");
        QString error;
        QVERIFY2(SampleDatabase::Write(app + QStringLiteral("/Data"), &error), qPrintable(error));
        // The other places cannot be written: a file where their folder would go.
        QVERIFY(WriteAll(app + QStringLiteral("/Recovery"), "not a folder"));
        const QString tempDir = temp.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tempDir));
        QVERIFY(
            WriteAll(tempDir + QStringLiteral("/Cellarix-%1").arg(::geteuid()), "not a folder"));
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tempDir));
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        {
            Database db;
            FakeServices fakes(&db);
            frmMain frame(fakes.context, app);
            fakes.context.session->SetRecoveryBase(user);
            frame.Start();
            for (int i = 0; i < 20000; ++i) {
                const QString name = QStringLiteral("Added %1").arg(i);
                fakes.context.Do(new AddRecipeCommand(*fakes.context.document, name));
                fakes.context.Do(new SetRecipeInstructionsCommand(*fakes.context.document, name,
                                                                  QString(200, QLatin1Char('x'))));
            }
            QVERIFY(mount.FillUp(64 * 1024));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
            fakes.context.session->CloseUnattended();
            QTRY_VERIFY(!frame.isVisible());
            QVERIFY(fakes.messages.calls.isEmpty());
        }
        QVERIFY(mount.FreeUp());
        Database next;
        FakeServices told(&next);
        frmMain nextFrame(told.context, app);
        told.context.session->SetRecoveryBase(user);
        nextFrame.Start();
        QCOMPARE(told.messages.calls.size(), 1);
        const QString text = told.messages.Last().text;
        QVERIFY2(!text.contains(QStringLiteral("They were saved here instead")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(app + QStringLiteral("/Data")) +
                               QStringLiteral(": the changes to Recipes.Dat could not be saved "
                                              "anywhere and are lost")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QDir::toNativeSeparators(user)), qPrintable(text));
    }
};

QTEST_MAIN(tst_ShutdownFaults)
#include "tst_ShutdownFaults.moc"
