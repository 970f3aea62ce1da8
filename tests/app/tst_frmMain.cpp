#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "AddRecipeCommand.h"
#include "ByteBuilder.h"
#include "ChildForm.h"
#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "FilterLine.h"
#include "GlassFieldCommands.h"
#include "KeyedListView.h"
#include "RealMessageBoxes.h"
#include "RecipeFieldCommands.h"
#include "RenameGlassCommand.h"
#include "SampleDatabase.h"
#include "TmpfsMount.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmRecipes.h"

namespace {

ino_t InodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A child window that counts its loads and closes.
class ProbeForm : public ChildForm {
public:
    using ChildForm::ChildForm;
    void Load() override { ++loads; }
    int loads = 0;
};

}  // namespace

class tst_frmMain : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_app = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid());
        m_data = m_app->path() + QStringLiteral("/Data");
        QString error;
        QVERIFY2(SampleDatabase::Write(m_data, &error), qPrintable(error));
    }

    void startupLoadsEverything() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        QStringList hintsWhileLoading;
        const auto yield = db.Yield;
        db.Yield = [&](const QString& file, qint64 done, qint64 total) {
            hintsWhileLoading << frame.txtHelp->toPlainText();
            yield(file, done, total);
        };
        frame.Start();
        QVERIFY(frame.isVisible());
        QCOMPARE(db.strDataPath, m_data + QLatin1Char('/'));
        QCOMPARE(db.strRecipeDatabase, m_data + QStringLiteral("/Recipes.Dat"));
        QVERIFY(db.colGlasses.Count() > 0);
        QVERIFY(db.colIngredients.Count() > 0);
        QVERIFY(db.colRecipes.Count() > 0);
        QVERIFY(db.colHelpTopics.Count() > 0);
        QVERIFY(fakes.messages.calls.isEmpty());
        QVERIFY(!hintsWhileLoading.isEmpty());
        QCOMPARE(hintsWhileLoading.first(),
                 QStringLiteral("Watch this space for helpful hints ..."));
        QVERIFY(frame.picToolbox->isEnabled());
    }

    // The first focus is "Edit Recipes" with its hint, also when the window became active
    // while the disabled toolbox could take no focus.
    void firstFocusIsEditRecipes_data() {
        QTest::addColumn<bool>("activatedWhileLoading");
        QTest::newRow("activated before the load") << false;
        QTest::newRow("activated while loading") << true;
    }
    void firstFocusIsEditRecipes() {
        QFETCH(bool, activatedWhileLoading);
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        if (!activatedWhileLoading) {
            frame.show();
            QVERIFY(QTest::qWaitForWindowActive(&frame));
        }
        const auto yield = db.Yield;
        bool active = false;
        db.Yield = [&](const QString& file, qint64 done, qint64 total) {
            yield(file, done, total);
            if (!active) active = QTest::qWaitForWindowActive(&frame, 1000);
        };
        frame.Start();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTRY_COMPARE(QApplication::focusWidget(), frame.cmdRecipes);
        QCOMPARE(frame.txtHelp->toPlainText(),
                 QStringLiteral("Edit and view the recipes in the database ..."));
    }

    // Tab runs through the toolbox in the designed order; hidden and disabled buttons, and
    // the controls that take no focus, are passed over.
    void tabOrderOfTheToolbox_data() {
        QTest::addColumn<bool>("editorButtonsShown");
        QTest::addColumn<bool>("placeholdersShown");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("as shipped")
            << false << false << QStringList{"cmdRecipes", "cmdBrowse", "cmdShowHelp"};
        QTest::newRow("editor buttons shown")
            << true << false
            << QStringList{"cmdGlasses", "cmdIngredients", "cmdRecipes", "cmdBrowse",
                           "cmdShowHelp"};
        QTest::newRow("every button shown and enabled")
            << true << true
            << QStringList{"cmdGlasses",   "cmdIngredients", "cmdRecipes", "cmdPictures",
                           "cmdSounds",    "cmdMusic",       "cmdHelp",    "cmdImageLoc",
                           "cmdImageMap",  "cmdAnimations",  "cmdTrivia",  "cmdDYK",
                           "cmdBarTricks", "cmdBrowse",      "cmdShowHelp"};
    }
    void tabOrderOfTheToolbox() {
        QFETCH(bool, editorButtonsShown);
        QFETCH(bool, placeholdersShown);
        QFETCH(QStringList, chain);
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        frame.cmdGlasses->setVisible(editorButtonsShown);
        frame.cmdIngredients->setVisible(editorButtonsShown);
        for (QPushButton* button : frame.placeholderButtons) {
            button->setVisible(placeholdersShown);
            button->setEnabled(placeholdersShown);
        }
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.findChild<QWidget*>(chain.first())->setFocus();
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), chain[i]);
        }
        for (qsizetype i = chain.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), chain[i]);
        }
    }

    // The active child's menu commands work wherever the focus is in the frame.
    void childMenuShortcutWorksFromTheToolbox() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.cmdRecipes_Click();
        QVERIFY(frame.Child(QStringLiteral("frmRecipes")));
        frame.cmdBrowse->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), frame.cmdBrowse);
        QCOMPARE(frame.mdiArea->activeSubWindow()->widget(), frame.Child("frmRecipes"));
        QTest::keyClick(frame.cmdBrowse, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fakes.fileOpen.requests.size(), 1);

        // Not while another child is the active one.
        frame.cmdShowHelp_Click();
        frame.cmdBrowse->setFocus();
        QTest::keyClick(frame.cmdBrowse, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fakes.fileOpen.requests.size(), 1);
    }

    // The glasses and ingredients editors are fixed-size children.
    void editorWindowsHaveAFixedSize_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("glasses") << "frmGlasses";
        QTest::newRow("ingredients") << "frmIngredients";
    }
    void editorWindowsHaveAFixedSize() {
        QFETCH(QString, name);
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        if (name == QLatin1String("frmGlasses"))
            frame.cmdGlasses_Click();
        else
            frame.cmdIngredients_Click();
        auto* sub = qobject_cast<QMdiSubWindow*>(frame.Child(name)->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->minimumSize(), sub->maximumSize());
        QCOMPARE(sub->contentsRect().size(), frame.Child(name)->size());
    }

    // A child window moved partly out of the frame's area can be scrolled to.
    void childOutsideTheAreaCanBeReached() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        frame.cmdGlasses_Click();
        auto* sub = frame.mdiArea->activeSubWindow();
        sub->move(frame.mdiArea->viewport()->width() - 40,
                  frame.mdiArea->viewport()->height() - 40);
        QTRY_VERIFY(frame.mdiArea->horizontalScrollBar()->isVisible());
        QVERIFY(frame.mdiArea->verticalScrollBar()->isVisible());
    }

    void missingDataFolderIsCreatedEmpty() {
        QTemporaryDir bare;
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, bare.path());
        frame.Start();
        QVERIFY(QFileInfo(bare.path() + QStringLiteral("/Data")).isDir());
        QCOMPARE(db.colRecipes.Count(), 0);
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    // A data folder that cannot be made: nothing loaded and nothing to save into, so no window
    // opens to take edits that would be lost, and Quit has nothing to ask.
    void dataFolderThatCannotBeMadeTakesNoEdits_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("program folder on a read-only file system") << true;
        QTest::newRow("program folder gone") << false;
    }
    void dataFolderThatCannotBeMadeTakesNoEdits() {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString app = dir.filePath(QStringLiteral("gone/app"));
        std::unique_ptr<TmpfsMount> mount;
        if (readOnly) {
            // Not writable even for root.
            app = dir.filePath(QStringLiteral("app"));
            mount = std::make_unique<TmpfsMount>(app, 64 * 1024);
            if (!mount->Mounted()) QSKIP(qPrintable(mount->Error()));
            QCOMPARE(::mount("tmpfs", QFile::encodeName(app).constData(), "tmpfs",
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        }
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, app);
        frame.Start();
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("LOAD ERROR"));
        QCOMPARE(fakes.messages.Last().text,
                 QStringLiteral("The data folder %1 could not be created. Nothing was loaded, and "
                                "nothing will be saved. No edits are accepted.")
                     .arg(QDir::toNativeSeparators(app + QStringLiteral("/Data/"))));
        for (QPushButton* button : {frame.cmdRecipes, frame.cmdBrowse, frame.cmdShowHelp,
                                    frame.cmdGlasses, frame.cmdIngredients}) {
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(frame.mdiArea->subWindowList().isEmpty());
        QVERIFY(!frame.mnuSave->isEnabled());
        QVERIFY(!frame.isWindowModified());
        frame.mnuQuit->trigger();
        QVERIFY(!frame.isVisible());
        QCOMPARE(fakes.messages.calls.size(), 1);
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/Data")));
    }

    void quitRewritesTheWritableFiles_data() {
        QTest::addColumn<bool>("processEndsOnClose");
        QTest::newRow("frame closes") << false;
        QTest::newRow("program ends with the frame") << true;
    }

    // Quitting without a change writes the three files as they were and leaves Help.Dat alone.
    // A rewritten file is a new file renamed over the old one, so it has a new inode: that
    // tells a rewrite from a file left alone, however fast the machine.
    // The collections are emptied, unless the process ends anyway and frees them at once.
    void quitRewritesTheWritableFiles() {
        QFETCH(bool, processEndsOnClose);
        const QStringList files = {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat", "Help.Dat"};
        QHash<QString, QByteArray> before;
        QHash<QString, ino_t> inodes;
        for (const QString& name : files) {
            before[name] = ReadAll(m_data + '/' + name);
            inodes[name] = InodeOf(m_data + '/' + name);
        }

        Database db;
        FakeServices fakes(&db);
        {
            frmMain frame(fakes.context, m_app->path());
            frame.processEndsOnClose = processEndsOnClose;
            frame.Start();
            frame.mnuQuit->trigger();
            QVERIFY(!frame.isVisible());
        }
        for (const QString& name : files) {
            QCOMPARE(ReadAll(m_data + '/' + name), before[name]);
            const bool rewritten = InodeOf(m_data + '/' + name) != inodes[name];
            QVERIFY2(rewritten == (name != "Help.Dat"), qPrintable(name));
        }
        const bool emptied = db.colGlasses.Count() == 0 && db.colIngredients.Count() == 0 &&
                             db.colRecipes.Count() == 0;
        QCOMPARE(emptied, !processEndsOnClose);
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    // A failed save at quitting is reported with the file's path and the reason, the other
    // files are still saved, and the user decides what happens to the edits: nothing is
    // thrown away unasked.
    void failedSaveAtQuitOffersChoices_data() {
        QTest::addColumn<QList<int>>("choices");   // 0 Retry, 1 another folder, 2 quit, -1 closed
        QTest::addColumn<QList<bool>>("answers");  // to "quit without saving?"
        QTest::addColumn<bool>("removeCause");     // the folder in the file's place goes meanwhile
        QTest::addColumn<QString>("otherFolder");  // answer of the folder dialog
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("glassesSaved");

        QTest::newRow("box closed: the frame stays open")
            << QList<int>{-1} << QList<bool>{} << false << QString() << false << false;
        QTest::newRow("retry after the cause is gone")
            << QList<int>{0} << QList<bool>{} << true << QString() << true << true;
        QTest::newRow("retry fails again, then quit without saving")
            << QList<int>{0, 2} << QList<bool>{true} << false << QString() << true << false;
        QTest::newRow("quit without saving, not confirmed")
            << QList<int>{2, -1} << QList<bool>{false} << false << QString() << false << false;
        QTest::newRow("another folder, dialog cancelled")
            << QList<int>{1, -1} << QList<bool>{} << false << QString() << false << false;
        QTest::newRow("another folder") << QList<int>{1} << QList<bool>{} << false
                                        << QStringLiteral("Elsewhere") << true << false;
    }

    void failedSaveAtQuitOffersChoices() {
        QFETCH(QList<int>, choices);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, removeCause);
        QFETCH(QString, otherFolder);
        QFETCH(bool, closes);
        QFETCH(bool, glassesSaved);

        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        // Glasses.Dat cannot be replaced while a folder stands in its place.
        const QString glasses = m_data + "/Glasses.Dat";
        QVERIFY(QFile::remove(glasses));
        QVERIFY(QDir().mkdir(glasses));
        fakes.context.Do(new SetRecipeInstructionsCommand(
            *fakes.context.document, db.colRecipes.Item(1)->Name, QStringLiteral("Changed.")));
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name,
                                                        QStringLiteral("Glass changed.")));
        fakes.messages.choices = choices;
        fakes.messages.answers = answers;
        const QString elsewhere = otherFolder.isEmpty() ? QString() : m_app->filePath(otherFolder);
        if (!elsewhere.isEmpty()) QVERIFY(QDir().mkdir(elsewhere));
        fakes.folderDialog.answers = {elsewhere};
        if (removeCause) {
            fakes.messages.whileShown = [&](const FakeMessageBoxes::Call&) {
                QDir().rmdir(glasses);
            };
        }

        QCOMPARE(frame.close(), closes);
        QCOMPARE(frame.isVisible(), !closes);
        QVERIFY(!fakes.messages.calls.isEmpty());
        const auto& first = fakes.messages.calls.constFirst();
        QCOMPARE(first.style, FakeMessageBoxes::Style::Choice);
        QCOMPARE(first.title, QStringLiteral("SAVE ERROR"));
        QCOMPARE(first.buttons,
                 (QStringList{"Retry", "Save to another folder", "Quit without saving"}));
        const QStringList lines = first.text.split('\n');
        QCOMPARE(lines.size(), 2);  // only the file that failed
        QCOMPARE(lines[0], QStringLiteral("Error saving glasses."));
        QVERIFY2(lines[1].startsWith(QDir::toNativeSeparators(glasses) + ": ") &&
                     lines[1].size() > glasses.size() + 2,
                 qPrintable(lines[1]));  // the path, then the system's reason
        int choicesShown = 0;
        for (const auto& call : fakes.messages.calls)
            choicesShown += call.style == FakeMessageBoxes::Style::Choice;
        QCOMPARE(choicesShown, choices.size());
        QCOMPARE(fakes.messages.calls.size(), choices.size() + answers.size());
        // The files that could be saved were saved at the first attempt.
        QVERIFY(ReadAll(m_data + "/Recipes.Dat").contains("Changed."));
        QCOMPARE(ReadAll(glasses).contains("Glass changed."), glassesSaved);
        if (!elsewhere.isEmpty()) {
            QCOMPARE(QDir(elsewhere).entryList(QDir::Files),
                     (QStringList{"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat"}));
            QVERIFY(ReadAll(elsewhere + "/Glasses.Dat").contains("Glass changed."));
            QCOMPARE(ReadAll(elsewhere + "/Recipes.Dat"), ReadAll(m_data + "/Recipes.Dat"));
        }
        // Still open: the edits are all still there, and quitting again can save them.
        if (!closes) {
            QCOMPARE(db.colGlasses.Item(1)->DisplayText, QStringLiteral("Glass changed."));
            QVERIFY(QDir().rmdir(glasses));
            QVERIFY(frame.close());
            QVERIFY(ReadAll(glasses).contains("Glass changed."));
        }
    }

    // A quit asks only about what it would lose: nothing when the file that cannot be written
    // holds no edit the last save missed, and no Retry for a file refused for what it was at
    // the load (a FIFO, a device, a file over the size limit), which no retry can change.
    void quitAsksOnlyAboutWhatWouldBeLost_data() {
        QTest::addColumn<QString>("blocker");  // in Recipes.Dat's place: at start-up, or "folder"
                                               // (after start-up)
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("buttons");  // of the question; none: no question
        const QStringList noRetry = {"Save to another folder", "Quit without saving"};
        const QStringList all = QStringList{"Retry"} + noRetry;
        QTest::newRow("FIFO, nothing edited") << "fifo"
                                              << "none" << QStringList();
        QTest::newRow("FIFO, a glass edited") << "fifo"
                                              << "glass" << QStringList();
        QTest::newRow("FIFO, a recipe edited") << "fifo"
                                               << "recipe" << noRetry;
        QTest::newRow("FIFO, a glass renamed") << "fifo"
                                               << "glass rename" << noRetry;
        QTest::newRow("FIFO, a recipe edit undone") << "fifo"
                                                    << "undone" << QStringList();
        QTest::newRow("device, a recipe edited") << "device"
                                                 << "recipe" << noRetry;
        QTest::newRow("over the size limit, a recipe edited") << "large"
                                                              << "recipe" << noRetry;
        QTest::newRow("folder, nothing edited") << "folder"
                                                << "none" << QStringList();
        QTest::newRow("folder, a recipe edited") << "folder"
                                                 << "recipe" << all;
        QTest::newRow("folder, a saved edit undone") << "folder"
                                                     << "undone past save" << all;
    }

    void quitAsksOnlyAboutWhatWouldBeLost() {
        QFETCH(QString, blocker);
        QFETCH(QString, edit);
        QFETCH(QStringList, buttons);
        const QString recipes = m_data + "/Recipes.Dat";
        if (blocker != "folder") QVERIFY(QFile::remove(recipes));
        if (blocker == "fifo") QVERIFY(::mkfifo(QFile::encodeName(recipes).constData(), 0644) == 0);
        if (blocker == "device") QVERIFY(QFile::link("/dev/zero", recipes));
        if (blocker == "large") {
            QFile large(recipes);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize((qint64(1) << 30) + 1));  // sparse: takes no room
        }

        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        fakes.messages.calls.clear();  // what the start-up said
        const QString glass = db.colGlasses.Item(1)->Name;
        const QString recipe = db.colRecipes.Count() ? db.colRecipes.Item(1)->Name : QString();
        QUndoStack& history = *fakes.context.undoStack;
        auto changeRecipe = [&] {
            // Nothing could be read from a FIFO: a recipe is added there.
            if (recipe.isEmpty())
                fakes.context.Do(new AddRecipeCommand(*fakes.context.document, "Shaken"));
            else
                fakes.context.Do(
                    new SetRecipeInstructionsCommand(*fakes.context.document, recipe, "Changed."));
        };
        if (edit == "glass")
            fakes.context.Do(
                new SetGlassDisplayTextCommand(*fakes.context.document, glass, "Glass changed."));
        if (edit == "recipe" || edit == "undone" || edit == "undone past save") changeRecipe();
        if (edit == "undone past save") QVERIFY(frame.Save());
        if (edit == "undone" || edit == "undone past save") history.undo();
        if (edit == "glass rename")
            fakes.context.Do(new RenameGlassCommand(*fakes.context.document, glass, "Tall"));
        if (blocker == "folder") {
            QVERIFY(QFile::remove(recipes));
            QVERIFY(QDir().mkdir(recipes));
        }

        fakes.messages.choices = {-1};  // the question, if any, is closed without a choice
        QCOMPARE(frame.close(), buttons.isEmpty());
        if (buttons.isEmpty()) {
            QVERIFY2(fakes.messages.calls.isEmpty(), qPrintable(fakes.messages.Last().text));
            QCOMPARE(ReadAll(m_data + "/Glasses.Dat").contains("Glass changed."), edit == "glass");
            return;
        }
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("SAVE ERROR"));
        QCOMPARE(fakes.messages.Last().buttons, buttons);
        QVERIFY2(fakes.messages.Last().text.startsWith("Error saving recipes.\n"),
                 qPrintable(fakes.messages.Last().text));
        if (blocker != "folder")
            QCOMPARE(QFileInfo(recipes).isFile(), blocker == "large");  // left as it was
    }

    // Saved to another folder that already holds files of the same names: they are kept, and
    // named as that folder's, not as versions another program wrote.
    void savedElsewhereOverFilesThereKeepsThem() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name,
                                                        QStringLiteral("Glass changed.")));
        const QString glasses = m_data + "/Glasses.Dat";
        QVERIFY(QFile::remove(glasses));
        QVERIFY(QDir().mkdir(glasses));
        const QString elsewhere = m_app->filePath("Elsewhere");
        QVERIFY(QDir().mkdir(elsewhere));
        for (const QString name : {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat"})
            QVERIFY(WriteAll(elsewhere + '/' + name, ReadAll(m_data + "/Help.Dat")));
        fakes.messages.choices = {1};
        fakes.folderDialog.answers = {elsewhere};
        QVERIFY(frame.close());
        QCOMPARE(fakes.messages.calls.size(), 2);
        const auto told = fakes.messages.Last();
        QCOMPARE(told.style, FakeMessageBoxes::Style::Information);
        QCOMPARE(told.title, QStringLiteral("SAVE TO ANOTHER FOLDER"));
        QVERIFY2(!told.text.contains("Another program"), qPrintable(told.text));
        for (const QString name : {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat"}) {
            const QString kept = elsewhere + '/' + name + ".bak";
            QVERIFY2(told.text.contains(QDir::toNativeSeparators(kept)), qPrintable(told.text));
            QCOMPARE(ReadAll(kept), ReadAll(m_data + "/Help.Dat"));
        }
        QVERIFY(ReadAll(elsewhere + "/Glasses.Dat").contains("Glass changed."));
    }

    // File > Save offers Retry and another folder, never going on without the files: the
    // edits stay in memory and the frame stays open whatever is chosen.
    void failedSaveNowOffersChoices_data() {
        QTest::addColumn<QList<int>>("choices");  // 0 Retry, 1 another folder, -1 closed
        QTest::addColumn<QString>("otherFolder");
        QTest::addColumn<bool>("saved");  // to the data folder, so the history is clean

        QTest::newRow("retry after the cause is gone") << QList<int>{0} << QString() << true;
        QTest::newRow("closed") << QList<int>{-1} << QString() << false;
        QTest::newRow("another folder") << QList<int>{1} << QStringLiteral("Elsewhere") << false;
    }

    void failedSaveNowOffersChoices() {
        QFETCH(QList<int>, choices);
        QFETCH(QString, otherFolder);
        QFETCH(bool, saved);

        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        const QString glasses = m_data + "/Glasses.Dat";
        QVERIFY(QFile::remove(glasses));
        QVERIFY(QDir().mkdir(glasses));
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name,
                                                        QStringLiteral("Glass changed.")));
        fakes.messages.choices = choices;
        const QString elsewhere = otherFolder.isEmpty() ? QString() : m_app->filePath(otherFolder);
        if (!elsewhere.isEmpty()) QVERIFY(QDir().mkdir(elsewhere));
        fakes.folderDialog.answers = {elsewhere};
        fakes.messages.whileShown = [&](const FakeMessageBoxes::Call&) {
            if (choices.constFirst() == 0) QDir().rmdir(glasses);
        };

        QCOMPARE(frame.Save(), saved);
        QVERIFY(frame.isVisible());
        QVERIFY(!fakes.messages.calls.isEmpty());
        const auto& first = fakes.messages.calls.constFirst();
        QCOMPARE(first.style, FakeMessageBoxes::Style::Choice);
        QCOMPARE(first.title, QStringLiteral("SAVE ERROR"));
        QCOMPARE(first.buttons, (QStringList{"Retry", "Save to another folder"}));
        QVERIFY(first.text.startsWith(QStringLiteral("Error saving glasses.\n")));
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(ReadAll(glasses).contains("Glass changed."), saved);
        if (!elsewhere.isEmpty())
            QVERIFY(ReadAll(elsewhere + "/Glasses.Dat").contains("Glass changed."));
        QCOMPARE(db.colGlasses.Item(1)->DisplayText, QStringLiteral("Glass changed."));
    }

    // A second copy on the same data folder says who holds it, loads and saves nothing, and
    // ends; the first one keeps the folder until it quits.
    void secondCopyOnTheFolderEnds() {
        QHash<QString, QByteArray> before;
        const QStringList files = {"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat", "Help.Dat"};
        for (const QString& name : files) before[name] = ReadAll(m_data + '/' + name);
        Database firstDb;
        FakeServices first(&firstDb);
        frmMain firstFrame(first.context, m_app->path());
        firstFrame.Start();
        QVERIFY(QFile::exists(m_data + "/Cellarix.lock"));

        Database db;
        FakeServices fakes(&db);  // a copy of its own: its own locks
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QVERIFY(fakes.context.session->LockedOut());
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("FOLDER IN USE"));
        QVERIFY2(fakes.messages.Last().text.contains(
                     QStringLiteral("process %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(fakes.messages.Last().text));
        QCOMPARE(db.colRecipes.Count(), 0);
        QTRY_VERIFY(!frame.isVisible());  // it ends by itself
        for (const QString& name : files) QCOMPARE(ReadAll(m_data + '/' + name), before[name]);

        QVERIFY(firstFrame.close());
        QVERIFY(!QFile::exists(m_data + "/Cellarix.lock"));
    }

    // Something in the lock file's place whose holder cannot be known (here a folder): the
    // copy changes nothing and ends, and its message says which file to remove and why.
    void unknownLockHolderNamesTheFileToRemove() {
        const QString lockFile = m_data + QStringLiteral("/Cellarix.lock");
        QVERIFY(QDir().mkdir(lockFile));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QVERIFY(fakes.context.session->LockedOut());
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("FOLDER IN USE"));
        const QString text = fakes.messages.Last().text;
        QVERIFY2(
            text.contains(QDir::toNativeSeparators(lockFile) + " is a folder, not a lock file"),
            qPrintable(text));
        QVERIFY2(text.contains("remove " + QDir::toNativeSeparators(lockFile)), qPrintable(text));
        QCOMPARE(db.colRecipes.Count(), 0);
        QTRY_VERIFY(!frame.isVisible());
        QVERIFY(QFileInfo(lockFile).isDir());
    }

    // Ended by the system (a signal, the session's end): the edits are saved without a
    // question; what cannot be saved in place goes to a recovery folder, and the next start
    // says where.
    // Files that were not edited lose nothing where they cannot be written: no recovery folder
    // is made for them.
    void unattendedCloseSavesOrRecovers_data() {
        QTest::addColumn<bool>("glassesBlocked");
        QTest::addColumn<bool>("edited");
        QTest::newRow("saved in place") << false << true;
        QTest::newRow("saved in a recovery folder") << true << true;
        QTest::newRow("nothing edited, nothing recovered") << true << false;
    }

    void unattendedCloseSavesOrRecovers() {
        QFETCH(bool, glassesBlocked);
        QFETCH(bool, edited);
        QTemporaryDir userData;
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        fakes.context.session->SetRecoveryBase(userData.path());
        frame.Start();
        frame.cmdRecipes_Click();
        const QByteArray recipes = ReadAll(m_data + "/Recipes.Dat");
        if (edited) {
            fakes.context.Do(new SetRecipeInstructionsCommand(
                *fakes.context.document, db.colRecipes.Item(1)->Name, QStringLiteral("Changed.")));
            fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                            db.colGlasses.Item(1)->Name,
                                                            QStringLiteral("Glass changed.")));
        }
        if (glassesBlocked) {
            QVERIFY(QFile::remove(m_data + "/Glasses.Dat"));
            QVERIFY(QDir().mkdir(m_data + "/Glasses.Dat"));
        }
        fakes.context.session->CloseUnattended();
        QTRY_VERIFY(!frame.isVisible());
        QVERIFY(fakes.messages.calls.isEmpty());  // nobody was asked anything
        QVERIFY(frame.mdiArea->subWindowList().isEmpty());
        if (edited)
            QVERIFY(ReadAll(m_data + "/Recipes.Dat").contains("Changed."));
        else
            QCOMPARE(ReadAll(m_data + "/Recipes.Dat"), recipes);
        const QStringList recovered =
            QDir(userData.filePath("Recovery")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(recovered.size(), glassesBlocked && edited ? 1 : 0);
        if (recovered.isEmpty()) return;
        const QString folder = userData.filePath("Recovery/" + recovered.constFirst());
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{"Glasses.Dat", "Ingredients.Dat", "Recipes.Dat"}));
        QCOMPARE(ReadAll(folder + "/Recipes.Dat"), ReadAll(m_data + "/Recipes.Dat"));

        QVERIFY(QDir().rmdir(m_data + "/Glasses.Dat"));
        Database next;
        FakeServices told(&next);
        {
            frmMain nextFrame(told.context, m_app->path());
            told.context.session->SetRecoveryBase(userData.path());
            nextFrame.Start();
        }
        QCOMPARE(told.messages.calls.size(), 1);
        QCOMPARE(told.messages.Last().title, QStringLiteral("SAVE ERROR"));
        QVERIFY2(told.messages.Last().text.contains(QDir::toNativeSeparators(folder)),
                 qPrintable(told.messages.Last().text));
    }

    // What cannot be saved in place goes to the first place that takes it: the user's data
    // location, else beside the data folder, else the temporary folder. The next start names
    // that folder; when nothing could be saved anywhere it claims nothing.
    void recoveryFallsBackToAFolderThatCanBeWritten_data() {
        QTest::addColumn<int>("blocked");  // how many places, in order, cannot be written
        QTest::newRow("the user's data location") << 0;
        QTest::newRow("beside the data folder") << 1;
        QTest::newRow("the temporary folder") << 2;
        QTest::newRow("nowhere") << 3;
    }

    void recoveryFallsBackToAFolderThatCanBeWritten() {
        QFETCH(int, blocked);
        QTemporaryDir places;
        const QString user = places.filePath("user");
        const QString temp = places.filePath("temp");
        QVERIFY(QDir().mkpath(temp));
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        const QString tempBase = temp + QStringLiteral("/Cellarix-%1").arg(::geteuid());
        const QStringList roots = {user + "/Recovery", m_app->path() + "/Recovery",
                                   tempBase + "/Recovery"};
        for (int i = 0; i < blocked; ++i) {  // a file where the folder would go
            QVERIFY(QDir().mkpath(QFileInfo(roots[i]).path()));
            QVERIFY(WriteAll(roots[i], "not a folder"));
        }
        QByteArray recipes;
        Database db;
        FakeServices fakes(&db);
        {
            frmMain frame(fakes.context, m_app->path());
            fakes.context.session->SetRecoveryBase(user);
            frame.Start();
            fakes.context.Do(new SetRecipeInstructionsCommand(
                *fakes.context.document, db.colRecipes.Item(1)->Name, QStringLiteral("Changed.")));
            recipes = ReadAll(m_data + "/Recipes.Dat");
            QVERIFY(QFile::remove(m_data + "/Recipes.Dat"));
            QVERIFY(QDir().mkdir(m_data + "/Recipes.Dat"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
            fakes.context.session->CloseUnattended();
            QTRY_VERIFY(!frame.isVisible());
        }
        QVERIFY(QDir().rmdir(m_data + "/Recipes.Dat"));
        QVERIFY(WriteAll(m_data + "/Recipes.Dat", recipes));
        QString folder;
        if (blocked < 3) {
            const QStringList made =
                QDir(roots[blocked]).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(made.size(), 1);
            folder = roots[blocked] + '/' + made.constFirst();
            QVERIFY(ReadAll(folder + "/Recipes.Dat").contains("Changed."));
        }
        Database next;
        FakeServices told(&next);
        frmMain nextFrame(told.context, m_app->path());
        told.context.session->SetRecoveryBase(user);
        nextFrame.Start();
        if (blocked == 3) {
            QVERIFY(told.messages.calls.isEmpty());
            return;
        }
        QCOMPARE(told.messages.calls.size(), 1);
        QCOMPARE(told.messages.Last().title, QStringLiteral("SAVE ERROR"));
        QVERIFY2(told.messages.Last().text.endsWith(QDir::toNativeSeparators(m_data) + " -> " +
                                                    QDir::toNativeSeparators(folder)),
                 qPrintable(told.messages.Last().text));
    }

    // With HOME unset or relative, Qt's data location lies under "/" (made there as root) or
    // under the working folder: the files go beside the data folder instead.
    void recoveryWithoutAHomeGoesBesideTheData_data() {
        QTest::addColumn<QByteArray>("home");
        QTest::newRow("HOME unset") << QByteArray();
        QTest::newRow("HOME relative") << QByteArray("relative/home");
    }

    void recoveryWithoutAHomeGoesBesideTheData() {
        QFETCH(QByteArray, home);
        QTemporaryDir work;
        const QString oldCurrent = QDir::currentPath();
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(oldCurrent);
            qputenv("HOME", oldHome);
            if (!oldXdg.isNull()) qputenv("XDG_DATA_HOME", oldXdg);
        });
        QVERIFY(QDir::setCurrent(work.path()));
        qunsetenv("XDG_DATA_HOME");
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        const QString rootRecovery =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Recovery";
        const QStringList before = QDir(rootRecovery).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        fakes.context.Do(new SetRecipeInstructionsCommand(
            *fakes.context.document, db.colRecipes.Item(1)->Name, QStringLiteral("Changed.")));
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name,
                                                        QStringLiteral("Glass changed.")));
        QVERIFY(QFile::remove(m_data + "/Glasses.Dat"));
        QVERIFY(QDir().mkdir(m_data + "/Glasses.Dat"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        fakes.context.session->CloseUnattended();
        QTRY_VERIFY(!frame.isVisible());
        const QStringList made =
            QDir(m_app->filePath("Recovery")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        QVERIFY(ReadAll(m_app->filePath("Recovery/" + made.constFirst() + "/Recipes.Dat"))
                    .contains("Changed."));
        QCOMPARE(QDir(rootRecovery).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Notes are kept per data folder: a copy on another folder neither shows nor takes them,
    // and a note stays until its message was seen (ended while it is open, the next start
    // says it again).
    void recoveryNotesStayUntilTheirCopyShowedThem() {
        QTemporaryDir user;
        QTemporaryDir otherApp;
        QString error;
        QVERIFY2(SampleDatabase::Write(otherApp.filePath("Data"), &error), qPrintable(error));
        const auto endWithBlockedGlasses = [&](const QString& app) {
            const QString glasses = app + "/Data/Glasses.Dat";
            const QByteArray bytes = ReadAll(glasses);
            Database db;
            FakeServices fakes(&db);
            frmMain frame(fakes.context, app);
            fakes.context.session->SetRecoveryBase(user.path());
            frame.Start();
            fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                            db.colGlasses.Item(1)->Name,
                                                            QStringLiteral("Glass changed.")));
            QVERIFY(QFile::remove(glasses));
            QVERIFY(QDir().mkdir(glasses));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
            fakes.context.session->CloseUnattended();
            QTRY_VERIFY(!frame.isVisible());
            QVERIFY(QDir().rmdir(glasses));
            QVERIFY(WriteAll(glasses, bytes));
        };
        endWithBlockedGlasses(m_app->path());
        endWithBlockedGlasses(otherApp.path());
        const QDir recovery(user.filePath("Recovery"));
        const auto noteFiles = [&] { return recovery.entryList(QDir::Files); };
        QCOMPARE(noteFiles().size(), 2);

        Database db;
        FakeServices fakes(&db);
        QStringList whileShown;
        fakes.messages.whileShown = [&](const FakeMessageBoxes::Call&) {
            whileShown = noteFiles();
        };
        {
            frmMain frame(fakes.context, m_app->path());
            fakes.context.session->SetRecoveryBase(user.path());
            frame.Start();
        }
        QCOMPARE(fakes.messages.calls.size(), 1);
        const QString text = fakes.messages.Last().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(m_data) + " -> "), qPrintable(text));
        QVERIFY2(!text.contains(QDir::toNativeSeparators(otherApp.path())), qPrintable(text));
        QCOMPARE(whileShown.size(), 2);   // its own note, kept while the message is open
        QCOMPARE(noteFiles().size(), 1);  // the other copy's, left for it
    }

    // Told to end while the start-up still loads: the load finishes first, then everything
    // is saved whole.
    void unattendedCloseWaitsForTheLoad() {
        const QByteArray recipes = ReadAll(m_data + "/Recipes.Dat");
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        fakes.context.session->SetRecoveryBase(m_app->filePath("user"));
        frame.show();
        fakes.context.session
            ->CloseUnattended();  // its turn comes in the first event round of the loaders
        frame.Start();
        QCOMPARE(db.colRecipes.Count() > 0, true);
        QTRY_VERIFY(!frame.isVisible());
        QCOMPARE(ReadAll(m_data + "/Recipes.Dat"), recipes);
        QVERIFY(fakes.messages.calls.isEmpty());
    }

    // The system ends the program while the user has a real message box open: it is closed
    // as if cancelled, and the files go where they can.
    void unattendedCloseAnswersAnOpenBox() {
        QTemporaryDir userData;
        Database db;
        FakeServices fakes(&db);
        RealMessageBoxes real;
        fakes.context.messages = &real;
        frmMain frame(fakes.context, m_app->path());
        fakes.context.session->SetRecoveryBase(userData.path());
        frame.Start();
        fakes.context.Do(new SetGlassDisplayTextCommand(*fakes.context.document,
                                                        db.colGlasses.Item(1)->Name,
                                                        QStringLiteral("Glass changed.")));
        QVERIFY(QFile::remove(m_data + "/Glasses.Dat"));
        QVERIFY(QDir().mkdir(m_data + "/Glasses.Dat"));
        bool boxSeen = false;
        QTimer::singleShot(200, &frame, [&] {
            boxSeen = QApplication::activeModalWidget() != nullptr;
            fakes.context.session->CloseUnattended();
        });
        QVERIFY(frame.close());  // the "SAVE ERROR" choice opens, and is closed from outside
        QVERIFY(boxSeen);
        QCOMPARE(
            QDir(userData.filePath("Recovery")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
            1);
    }

    // A recipe name still being typed that another recipe has, when the program is closed:
    // ended by the system, the refusal's box is answered (or never opens) and the program
    // ends; quit by hand, the refusal is shown and the quit goes on. Either way the name is
    // dropped, as Escape would drop it.
    void closeWithATakenNameStillTyped_data() {
        QTest::addColumn<bool>("unattended");
        QTest::newRow("ended by the system") << true;
        QTest::newRow("File, Quit") << false;
    }

    void closeWithATakenNameStillTyped() {
        QFETCH(bool, unattended);
        QTemporaryDir userData;
        const QByteArray recipes = ReadAll(m_data + "/Recipes.Dat");
        Database db;
        FakeServices fakes(&db);
        RealMessageBoxes real;
        fakes.context.messages = &real;
        frmMain frame(fakes.context, m_app->path());
        fakes.context.session->SetRecoveryBase(userData.path());
        frame.Start();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.cmdRecipes_Click();
        auto* w = qobject_cast<frmRecipes*>(frame.Child(QStringLiteral("frmRecipes")));
        QVERIFY(w && w->CurrentRecipe());
        const QString name = w->CurrentRecipe()->Name;
        const QString taken = name == "Martini" ? QStringLiteral("Manhattan") : "Martini";
        w->lvRecipes->setFocus();
        QTest::keyClick(w->lvRecipes, Qt::Key_F2);
        QTRY_VERIFY(w->lvRecipes->IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, taken);

        // The user presses OK on what a quit by hand shows; what is still open after a while
        // nobody answered.
        QStringList shown;
        bool leftOpen = false;
        QTimer user;
        connect(&user, &QTimer::timeout, &frame, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (!shown.contains(box->windowTitle())) shown << box->windowTitle();
            if (!unattended) box->button(QMessageBox::Ok)->click();
        });
        user.start(50);
        QTimer::singleShot(4000, &frame, [&] {
            if (QWidget* open = QApplication::activeModalWidget()) {
                leftOpen = true;
                open->close();
            }
        });
        if (unattended) {
            fakes.context.session->CloseUnattended();
        } else {
            // File, Quit from the keyboard: the menu opens over the edit.
            QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QVERIFY(shown.isEmpty());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Q);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isVisible(), 8000);
        QVERIFY(!leftOpen);
        if (!unattended) QCOMPARE(shown, QStringList{"INPUT ERROR"});
        // The name was dropped: the file holds what it held.
        QCOMPARE(ReadAll(m_data + "/Recipes.Dat"), recipes);
        QVERIFY(QDir(userData.filePath("Recovery")).isEmpty());
    }

    // At the end of the desktop session the files are saved before the call returns.
    void endOfSessionSavesAtOnce() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        fakes.context.Do(new SetRecipeInstructionsCommand(
            *fakes.context.document, db.colRecipes.Item(1)->Name, QStringLiteral("Changed.")));
        fakes.context.session->EndOfSession();
        QVERIFY(!frame.isVisible());
        QVERIFY(ReadAll(m_data + "/Recipes.Dat").contains("Changed."));
    }

    // A file that another program changed while the editor ran is kept before it is
    // replaced at quitting, and the user is told where, once.
    void fileChangedOnDiskIsKeptAtQuit() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        const QByteArray theirs = ReadAll(m_data + "/Recipes.Dat") + QByteArray(1, '\0');
        QVERIFY(WriteAll(m_data + "/Recipes.Dat", theirs));
        const QByteArray glasses = ReadAll(m_data + "/Glasses.Dat");
        QVERIFY(frame.close());
        QCOMPARE(fakes.messages.calls.size(), 1);
        QCOMPARE(fakes.messages.Last().style, FakeMessageBoxes::Style::Information);
        QCOMPARE(fakes.messages.Last().title, QStringLiteral("FILE CHANGED"));
        QVERIFY2(fakes.messages.Last().text.endsWith(
                     QDir::toNativeSeparators(m_data + "/Recipes.Dat.bak")),
                 qPrintable(fakes.messages.Last().text));
        QCOMPARE(ReadAll(m_data + "/Recipes.Dat.bak"), theirs);
        QCOMPARE(ReadAll(m_data + "/Recipes.Dat"), theirs.chopped(1));
        QCOMPARE(ReadAll(m_data + "/Glasses.Dat"), glasses);
        QVERIFY(!QFile::exists(m_data + "/Glasses.Dat.bak"));
    }

    // What will not be saveable is said at start-up, before any editing.
    void startupSaysWhatCannotBeSaved() {
        QVERIFY(QFile::remove(m_data + "/Ingredients.Dat"));
        QVERIFY(QDir().mkdir(m_data + "/Ingredients.Dat"));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        const auto found = std::find_if(
            fakes.messages.calls.cbegin(), fakes.messages.calls.cend(),
            [](const FakeMessageBoxes::Call& call) { return call.title == "SAVE ERROR"; });
        QVERIFY(found != fakes.messages.calls.cend());
        QVERIFY2(found->text.contains(QDir::toNativeSeparators(m_data)) &&
                     found->text.contains("\nIngredients.Dat: it is not a regular file"),
                 qPrintable(found->text));
        QVERIFY(!found->text.contains("Glasses.Dat"));
    }

    // A damaged file: the records that could be read are loaded, the user is told once, and
    // the original is kept beside it.
    void damagedFileIsReportedAndKept() {
        QByteArray recipes = ReadAll(m_data + "/Recipes.Dat");
        recipes.chop(30);  // the last recipe ends too early
        QVERIFY(WriteAll(m_data + "/Recipes.Dat", recipes));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QCOMPARE(fakes.messages.calls.size(), 1);
        const auto call = fakes.messages.Last();
        QCOMPARE(call.style, FakeMessageBoxes::Style::Information);
        QCOMPARE(call.title, QStringLiteral("LOAD ERROR"));
        QVERIFY(call.text.contains(QDir::toNativeSeparators(m_data + "/Recipes.Dat")));
        QVERIFY(call.text.contains(QStringLiteral(".bak")));
        // The whole list is behind the box's details, however long the message is cut.
        QVERIFY(call.details.contains(
            fakes.context.session->StartupProblems().first().problems.Texts().first()));
        QCOMPARE(fakes.context.session->StartupProblems().size(), 1);
        const QString backup = fakes.context.session->StartupProblems().first().backupPath;
        QCOMPARE(ReadAll(backup), recipes);
        QVERIFY(db.colRecipes.Count() > 0);
    }

    // A record that cannot be read is left out and the ones after it are loaded; the message
    // names it and says how many records each file kept, and the quit saves them all.
    void unreadableRecordsAreLeftOutAndTheRestLoaded() {
        const QByteArray glasses = ByteBuilder()
                                       .Int32(3)
                                       .Glass("G1", "one")
                                       .Fixed("G2")
                                       .Zeros(350)
                                       .U8(0)
                                       .Int32(-1)
                                       .Glass("G3", "three");
        const QByteArray recipes = ByteBuilder()
                                       .Int32(3)
                                       .Recipe("A", 1, "stir")
                                       .Line("Gin", 24)
                                       .Fixed("B")
                                       .Zeros(52)
                                       .Int32(-2)
                                       .Int32(0)
                                       .Recipe("C", 1, "shake")
                                       .Line("Rum", 16);
        QVERIFY(WriteAll(m_data + "/Glasses.Dat", glasses));
        QVERIFY(WriteAll(m_data + "/Recipes.Dat", recipes));
        Database db;
        FakeServices fakes(&db);
        {
            frmMain frame(fakes.context, m_app->path());
            frame.Start();
            QCOMPARE(db.colGlasses.Count(), 2);
            QCOMPARE(db.colGlasses.Item(2)->Name, QStringLiteral("G3"));
            QCOMPARE(db.colGlasses.Item(2)->DisplayText, QStringLiteral("three"));
            QCOMPARE(db.colRecipes.Count(), 2);
            QCOMPARE(db.colRecipes.Item(2)->Name, QStringLiteral("C"));
            QCOMPARE(db.colRecipes.Item(2)->Instructions, QStringLiteral("shake"));
            QCOMPARE(fakes.messages.calls.size(), 1);
            const auto call = fakes.messages.Last();
            QCOMPARE(call.title, QStringLiteral("LOAD ERROR"));
            const QString g = QDir::toNativeSeparators(m_data + "/Glasses.Dat");
            const QString r = QDir::toNativeSeparators(m_data + "/Recipes.Dat");
            const QString expected =
                g + ":\n  The original file was kept as " + g +
                ".bak.\n  - record 2 at offset 412: text length -1 is negative at offset 817; it "
                "was not loaded\n  2 records were loaded.\n\n" +
                r + ":\n  The original file was kept as " + r +
                ".bak.\n  - record 2 at offset 170: text length -2 is negative at offset 280; it "
                "was not loaded\n  2 records were loaded.";
            QCOMPARE(call.text, expected);
            frame.mnuQuit->trigger();
        }
        Database reloaded;
        reloaded.InitDataPath(m_app->path());
        reloaded.strRecipeDatabase = reloaded.DefaultRecipesFile();
        QVERIFY(!reloaded.LoadGlasses().HasProblems());
        QVERIFY(!reloaded.LoadRecipes().HasProblems());
        QCOMPARE(reloaded.colGlasses.Count(), 2);
        QCOMPARE(reloaded.colGlasses.Item(2)->Name, QStringLiteral("G3"));
        QCOMPARE(reloaded.colRecipes.Count(), 2);
        QCOMPARE(reloaded.colRecipes.Item(2)->Name, QStringLiteral("C"));
    }

    // A million problems once made "Show Details" lay out a million lines for minutes: the
    // details hold the first problems of each file and a count of the rest.
    void longProblemListIsCutInTheDetailsToo() {
        const int count = 5000;
        ByteBuilder recipes;
        recipes.Int32(count);
        for (int i = 0; i < count; ++i) recipes.Recipe("Sour");
        QVERIFY(WriteAll(m_data + "/Recipes.Dat", recipes));
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QCOMPARE(db.colRecipes.Count(), count);
        QCOMPARE(fakes.messages.calls.size(), 1);
        const auto call = fakes.messages.Last();
        const QStringList details = call.details.split('\n');
        QCOMPARE(details.size(), 1 + 1000 + 1);
        QCOMPARE(details.first(), QDir::toNativeSeparators(m_data + "/Recipes.Dat") + ':');
        QCOMPARE(details[1],
                 QStringLiteral("  - record 2 at offset 114: the name \"Sour\" is already used by "
                                "an earlier record; it was loaded as \"Sour (2)\""));
        QVERIFY2(details[1000].contains("record 1001 at offset"), qPrintable(details[1000]));
        QCOMPARE(details.last(), QStringLiteral("  - and 3999 more"));
        QVERIFY2(call.text.contains("\n  - and 4989 more\n  5000 records were loaded."),
                 qPrintable(call.text));
    }

    // Edit > Find is on only while the active window has a list to filter; Ctrl+F opens that
    // window's filter line, with the focus in it.
    void findBelongsToTheActiveWindow() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(frame.mnuFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        const auto enabledInMenu = [&] {
            frame.mnuEdit->popup(frame.mapToGlobal(QPoint(0, 0)));
            if (!QTest::qWaitFor([&] { return frame.mnuEdit->isVisible(); })) return false;
            const bool enabled = frame.mnuFind->isEnabled();
            frame.mnuEdit->close();
            return enabled;
        };
        QVERIFY(!enabledInMenu());
        QTest::keyClick(&frame, Qt::Key_F, Qt::ControlModifier);  // nothing to find in

        frame.ShowChild(QStringLiteral("probe"), [&] { return new ProbeForm(fakes.context); });
        QVERIFY(!enabledInMenu());

        frame.cmdRecipes_Click();
        auto* recipes = static_cast<frmRecipes*>(frame.Child(QStringLiteral("frmRecipes")));
        QVERIFY(recipes);
        QTRY_COMPARE(frame.ActiveChild(), recipes);
        QVERIFY(enabledInMenu());
        QVERIFY(frame.mnuFind->isEnabled());
        QVERIFY(!recipes->filterLine->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(recipes->filterLine->isVisible());
        QCOMPARE(QApplication::focusWidget(), recipes->filterLine->Edit());
    }

    void childWindowExistsOnce() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        ProbeForm* made = nullptr;
        const auto create = [&] { return made = new ProbeForm(fakes.context); };
        ChildForm* first = frame.ShowChild("probe", create);
        ChildForm* second = frame.ShowChild("probe", create);
        QCOMPARE(first, second);
        QCOMPARE(frame.mdiArea->subWindowList().size(), 1);
        QCOMPARE(made->loads, 1);
        QCOMPARE(frame.mdiArea->activeSubWindow()->widget(), first);
        // Closed, it is made anew on the next use.
        frame.mdiArea->activeSubWindow()->close();
        QTRY_VERIFY(frame.Child("probe") == nullptr);
        ChildForm* third = frame.ShowChild("probe", create);
        QVERIFY(third != nullptr);
        QCOMPARE(made->loads, 1);
    }

    void toolboxButtonsAndHints() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QVERIFY(frame.cmdRecipes->isVisible());
        QVERIFY(frame.cmdBrowse->isVisible());
        QVERIFY(frame.cmdShowHelp->isVisible());
        QVERIFY(!frame.cmdGlasses->isVisible());
        QVERIFY(!frame.cmdIngredients->isVisible());
        QCOMPARE(frame.placeholderButtons.size(), 10);
        for (QPushButton* button : frame.placeholderButtons) {
            QVERIFY(!button->isVisible());
            QVERIFY(!button->isEnabled());
        }
        frame.activateWindow();
        frame.cmdRecipes->setFocus();
        QTRY_COMPARE(frame.txtHelp->toPlainText(),
                     QStringLiteral("Edit and view the recipes in the database ..."));
        frame.cmdBrowse->setFocus();
        QTRY_COMPARE(frame.txtHelp->toPlainText(),
                     QStringLiteral("Browse the recipes in the database ..."));
        frame.cmdShowHelp
            ->setFocus();  // leaving Browse Recipes clears the hint; Show Help has none
        QTRY_COMPARE(frame.txtHelp->toPlainText(), QString());
    }

    // Where the frame's controls are, in twips from the window's design: every button 60
    // from the toolbox's left, 1455 x 375; the toolbox 1635 wide; the bar 315 high.
    void toolboxFollowsTheDesign_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("top");
        const QList<std::pair<const char*, int>> buttons = {
            {"cmdRecipes", 120},   {"cmdBrowse", 600},       {"cmdShowHelp", 1080},
            {"cmdGlasses", 2520},  {"cmdIngredients", 2940}, {"cmdPictures", 1380},
            {"cmdSounds", 1800},   {"cmdMusic", 2220},       {"cmdHelp", 2640},
            {"cmdImageMap", 3060}, {"cmdImageLoc", 3480},    {"cmdAnimations", 3900},
            {"cmdTrivia", 4320},   {"cmdDYK", 4740},         {"cmdBarTricks", 5160}};
        for (const auto& [name, top] : buttons) QTest::newRow(name) << QString(name) << top;
    }
    void toolboxFollowsTheDesign() {
        QFETCH(QString, name);
        QFETCH(int, top);
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        auto* button = frame.picToolbox->findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->geometry(), Twips::ToPixels(60, top, 1455, 375));
        QCOMPARE(frame.picToolbox->width(), Twips::ToPixelsX(1635));
        QCOMPARE(frame.prgCurrent->height(), Twips::ToPixelsY(315));
    }

    // The hint box stays glued to the toolbox: its top at 5580 twips, its width the toolbox's
    // 1635, never a negative height.
    void hintBoxFollowsTheToolbox() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        const int top = Twips::ToPixelsY(5580);
        for (const int height : {Twips::ToPixelsY(9000), Twips::ToPixelsY(6000), 100}) {
            frame.resize(frame.width(), height);
            QTRY_COMPARE(frame.txtHelp->geometry(),
                         QRect(0, top, Twips::ToPixelsX(1635),
                               std::max(0, frame.picToolbox->height() - top)));
        }
    }

    // A load reports every 10 records, thousands of times a second: the bar and the window
    // follow a few times a second, so that they cost the load nothing a user could notice,
    // and the window still gets its events (paints, timers) while the load runs.
    void progressFollowsAFewTimesASecond() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        QTest::qWait(60);  // the start-up's last report is long enough ago
        QSignalSpy moves(frame.prgCurrent, &QProgressBar::valueChanged);
        bool eventsRan = false;
        QTimer::singleShot(0, &frame, [&] { eventsRan = true; });
        const QString recipes = m_data + QStringLiteral("/Recipes.Dat");
        constexpr qint64 total = 100000000;
        QElapsedTimer timer;
        timer.start();
        qint64 done = 0;
        while (timer.elapsed() < 150 && done < total) db.Yield(recipes, done += 10, total);
        const qint64 ms = timer.elapsed();
        QVERIFY(eventsRan);
        QVERIFY(!moves.isEmpty());
        QCOMPARE(moves.first().first().toInt(), 10);  // the first report after a pause shows
        QVERIFY2(moves.count() <= ms / 20 + 2,
                 qPrintable(QStringLiteral("%1 moves in %2 ms").arg(moves.count()).arg(ms)));
        QCOMPARE(frame.prgCurrent->maximum(), total);
        QCOMPARE(frame.prgCurrent->format(), QStringLiteral("Recipes.Dat - %p%"));
    }

    // Each file shows its own name and record count; the bar empties once reports stop.
    void progressShowsEachFileThenEmpties() {
        Database db;
        FakeServices fakes(&db);
        frmMain frame(fakes.context, m_app->path());
        frame.Start();
        struct Report {
            const char* file;
            qint64 done, total;
        };
        const Report reports[] = {{"Glasses.Dat", 10, 40},
                                  {"Recipes.Dat", 20, 50},
                                  {"Recipes.Dat", 30, 300},  // the same file again, grown
                                  {"Glasses.Dat", 40, 40}};
        for (const Report& report : reports) {
            QTest::qWait(60);
            db.Yield(m_data + QLatin1Char('/') + QLatin1String(report.file), report.done,
                     report.total);
            QCOMPARE(frame.prgCurrent->format(),
                     QLatin1String(report.file) + QStringLiteral(" - %p%"));
            QCOMPARE(frame.prgCurrent->maximum(), report.total);
            QCOMPARE(frame.prgCurrent->value(), report.done);
        }
        QTRY_COMPARE(frame.prgCurrent->format(), QString());
        QCOMPARE(frame.prgCurrent->value(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_app;
    QString m_data;
};

QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
