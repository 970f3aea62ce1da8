#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "RecipeFieldCommands.h"
#include "SampleDatabase.h"
#include "frmBrowse.h"
#include "frmGlasses.h"
#include "frmIngredients.h"
#include "frmMain.h"
#include "frmRecipes.h"

namespace {

// The frame on the sample database in a temporary program folder, started and active.
struct Frame {
    QTemporaryDir app;
    Database db;
    FakeServices fakes{&db};
    std::unique_ptr<frmMain> frame;

    Frame() {
        QString error;
        if (!SampleDatabase::Write(app.path() + QStringLiteral("/Data"), &error))
            qWarning("%s", qPrintable(error));
        frame = std::make_unique<frmMain>(fakes.context, app.path());
        frame->Start();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get())) qWarning("frame not active");
    }

    QUndoStack& Stack() { return *fakes.context.undoStack; }

    frmRecipes& Recipes() {
        frame->cmdRecipes_Click();
        return *static_cast<frmRecipes*>(frame->Child(QStringLiteral("frmRecipes")));
    }

    QByteArray Files() const {
        return ReadAll(db.GlassesFile()) + ReadAll(db.IngredientsFile()) +
               ReadAll(db.strRecipeDatabase);
    }

    void Level(const QString& recipe, int level) {
        fakes.context.Do(
            new SetRecipeLevelCommand(*fakes.context.document, recipe, static_cast<quint8>(level)));
    }
};

// A field the user types into (or picks by key) in one of the windows, open in the frame.
struct TypedField {
    QWidget* control = nullptr;       // where the user types
    QWidget* elsewhere = nullptr;     // another control of the same window
    std::function<QString()> stored;  // the field as the record holds it
    std::function<void()> type;       // a few keys
};
using OpenField = std::function<TypedField(Frame&)>;

void TypeAtEnd(QPlainTextEdit* box, const char* text) {
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, text);
}

}  // namespace

Q_DECLARE_METATYPE(OpenField)

namespace {

QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions()) titles << action->text();
    return titles;
}

}  // namespace

class tst_EditMenu : public QObject {
    Q_OBJECT

private slots:
    // The Edit menu sits beside File; Undo and Redo name their step and are enabled only
    // with one; a child window's menu still joins after them, before Help.
    void theMenuNamesItsSteps() {
        Frame f;
        frmMain& w = *f.frame;
        QCOMPARE(MenuTitles(w.menuBar()),
                 (QStringList{"&File", "&Edit", "&Tools", "&Window", "&Help"}));
        QVERIFY(w.mnuFile->actions().contains(w.mnuSave));
        QCOMPARE(w.mnuSave->text(), QStringLiteral("&Save"));
        QCOMPARE(w.mnuSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(w.mnuUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(w.mnuRedo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        QVERIFY(!w.mnuUndo->isEnabled());
        QVERIFY(!w.mnuRedo->isEnabled());

        f.Recipes();
        QCOMPARE(MenuTitles(w.menuBar()),
                 (QStringList{"&File", "&Edit", "&Actions", "&Tools", "&Window", "&Help"}));
        const quint8 level = f.db.colRecipes.Item(QStringLiteral("Martini"))->Level;
        f.Level(QStringLiteral("Martini"), 5);
        QVERIFY(w.mnuUndo->isEnabled());
        QCOMPARE(w.mnuUndo->text(), QStringLiteral("Undo Set Level"));
        QVERIFY(!w.mnuRedo->isEnabled());
        w.mnuUndo->trigger();
        QVERIFY(!w.mnuUndo->isEnabled());
        QCOMPARE(w.mnuRedo->text(), QStringLiteral("Redo Set Level"));
        QCOMPARE(f.db.colRecipes.Item(QStringLiteral("Martini"))->Level, level);
    }

    // The mark shows from the first edit until a save, or until the history is back at the
    // saved state; Save writes the files at once.
    void theModifiedMarkAndSave() {
        Frame f;
        frmMain& w = *f.frame;
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Quenchly Database Editor")));
        QVERIFY(!w.isWindowModified());
        const QByteArray start = f.Files();

        f.Level(QStringLiteral("Martini"), 5);
        QVERIFY(w.isWindowModified());
        w.mnuUndo->trigger();
        QVERIFY(!w.isWindowModified());
        w.mnuRedo->trigger();
        QVERIFY(w.isWindowModified());
        QCOMPARE(f.Files(), start);  // nothing written yet

        w.mnuSave->trigger();
        QVERIFY(!w.isWindowModified());
        QVERIFY(f.fakes.messages.calls.isEmpty());
        const QByteArray saved = f.Files();
        QVERIFY(saved != start);
        Database reader;
        reader.strRecipeDatabase = f.db.strRecipeDatabase;
        reader.LoadRecipes();
        QCOMPARE(reader.colRecipes.Item(QStringLiteral("Martini"))->Level, quint8(5));

        // Undo past the save is a change again; redo comes back to what was saved.
        w.mnuUndo->trigger();
        QVERIFY(w.isWindowModified());
        w.mnuRedo->trigger();
        QVERIFY(!w.isWindowModified());
        QCOMPARE(f.Files(), saved);
    }

    // The window takes no input while the files are written; afterwards the keyboard is
    // where it was: the recipe list's keys still work.
    void saveLeavesTheFocusWhereItWas() {
        Frame f;
        frmMain& w = *f.frame;
        frmRecipes& recipes = f.Recipes();
        recipes.lvRecipes->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), recipes.lvRecipes);
        w.mnuSave->trigger();
        QCOMPARE(QApplication::focusWidget(), recipes.lvRecipes);
        f.fakes.messages.answers = {false};
        QTest::keyClick(recipes.lvRecipes, Qt::Key_Delete);
        QCOMPARE(f.fakes.messages.calls.size(), 1);
        QCOMPARE(f.fakes.messages.calls.first().title, QStringLiteral("REMOVE RECIPE"));
    }

    // A maximized child puts its name into the frame's caption and, closed, hands the caption
    // back: the mark of unsaved edits stays with it.
    void theMarkOutlivesAMaximizedChild() {
        Frame f;
        frmMain& w = *f.frame;
        f.Level(QStringLiteral("Martini"), 5);
        QVERIFY(w.isWindowModified());
        f.Recipes();
        QMdiSubWindow* sub = w.mdiArea->activeSubWindow();
        QVERIFY(sub);
        sub->showMaximized();
        QVERIFY(w.isWindowModified());
        sub->close();
        QTRY_VERIFY(w.mdiArea->subWindowList().isEmpty());
        QVERIFY(w.isWindowModified());
        QVERIFY(!w.windowTitle().contains(QStringLiteral("Recipes")));
    }

    // Edit > Undo right after typing into the instructions takes back that typing as one
    // step: redo brings the typing back.
    void undoTakesAPendingTypedEditFirst() {
        Frame f;
        frmRecipes& r = f.Recipes();
        const auto recipe = r.CurrentRecipe();
        QVERIFY(recipe);
        const QString before = recipe->Instructions;
        f.Level(recipe->Name, 7);
        r.txtInstructions->setFocus();
        r.txtInstructions->moveCursor(QTextCursor::End);
        QTest::keyClicks(r.txtInstructions, " Serve.");

        f.frame->mnuUndo->trigger();
        QCOMPARE(f.Stack().count(), 2);
        QCOMPARE(f.Stack().index(), 1);
        QCOMPARE(f.Stack().text(1), QStringLiteral("Edit Instructions"));
        QCOMPARE(recipe->Instructions, before);
        QCOMPARE(recipe->Level, quint8(7));
        QCOMPARE(r.txtInstructions->toPlainText(), before);
        f.frame->mnuRedo->trigger();
        QCOMPARE(recipe->Instructions, before + QStringLiteral(" Serve."));
        QCOMPARE(r.txtInstructions->toPlainText(), before + QStringLiteral(" Serve."));
    }

    // An amount chosen with an empty history: it is a step at once (the frame marks the data
    // modified), and Ctrl+Z in the list takes it back; Ctrl+Y brings it again.
    void ctrlZTakesBackAPendingAmountWithAnEmptyHistory() {
        Frame f;
        frmMain& w = *f.frame;
        frmRecipes& r = f.Recipes();
        const auto line = r.CurrentIngredient();
        QVERIFY(line);
        const double before = line->Amount;
        const QString shown = r.cboAmount->currentText();
        QCOMPARE(f.Stack().count(), 0);
        QVERIFY(!w.mnuUndo->isEnabled());
        r.cboAmount->setFocus();
        QTRY_VERIFY(r.cboAmount->hasFocus());
        QTest::keyClick(r.cboAmount, Qt::Key_Down);
        const QString chosen = r.cboAmount->currentText();
        QVERIFY(chosen != shown);
        QVERIFY(line->Amount != before);  // stored as it is chosen
        QCOMPARE(f.Stack().count(), 1);
        QVERIFY(w.mnuUndo->isEnabled());
        QVERIFY(w.isWindowModified());

        QTest::keyClick(r.cboAmount, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.Stack().count(), 1);
        QCOMPARE(f.Stack().index(), 0);
        QCOMPARE(f.Stack().text(0), QStringLiteral("Set Amount"));
        QCOMPARE(line->Amount, before);
        QCOMPARE(r.cboAmount->currentText(), shown);
        QVERIFY(!w.mnuUndo->isEnabled());
        QVERIFY(!w.isWindowModified());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(line->Amount != before);
        QCOMPARE(r.cboAmount->currentText(), chosen);
        QVERIFY(w.mnuUndo->isEnabled());
    }

    // Ctrl+Z in a text box undoes the box's own typing first, then the last step; the redo
    // keys likewise.
    void ctrlZInATextBox() {
        Frame f;
        frmRecipes& r = f.Recipes();
        const auto recipe = r.CurrentRecipe();
        const QString before = recipe->Instructions;
        const quint8 level = recipe->Level;
        f.Level(recipe->Name, 7);
        r.txtInstructions->setFocus();
        r.txtInstructions->moveCursor(QTextCursor::End);
        QTest::keyClicks(r.txtInstructions, " Serve.");

        QTest::keyClick(r.txtInstructions, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(r.txtInstructions->toPlainText(), before);
        QCOMPARE(recipe->Level, quint8(7));
        QTest::keyClick(r.txtInstructions, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(recipe->Level, level);
        QCOMPARE(recipe->Instructions, before);
        QCOMPARE(f.Stack().index(), 0);
        QCOMPARE(QApplication::focusWidget(), r.txtInstructions);

        QTest::keyClick(r.txtInstructions, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(recipe->Level, quint8(7));
    }

    // The glasses editor: the keystrokes of one visit to the display text are one step,
    // undone with the glass selected again.
    void displayTextTypingIsOneStepPerVisit() {
        Frame f;
        f.frame->cmdGlasses_Click();
        auto& g = *static_cast<frmGlasses*>(f.frame->Child(QStringLiteral("frmGlasses")));
        const auto glass = g.CurrentGlass();
        const QString before = glass->DisplayText;
        g.txtDisplayText->setFocus();
        g.txtDisplayText->moveCursor(QTextCursor::End);
        QTest::keyClicks(g.txtDisplayText, " Chill");
        g.LV->setFocus();
        g.txtDisplayText->setFocus();
        QTest::keyClicks(g.txtDisplayText, " it");
        QCOMPARE(f.Stack().count(), 2);
        QCOMPARE(glass->DisplayText, before + QStringLiteral(" Chill it"));

        g.LV->setFocus();
        QTest::keyClick(g.LV, Qt::Key_Down);
        QVERIFY(g.CurrentGlass() != glass);
        f.frame->mnuUndo->trigger();
        QCOMPARE(glass->DisplayText, before + QStringLiteral(" Chill"));
        QCOMPARE(g.CurrentGlass(), glass);
        QCOMPARE(g.txtDisplayText->toPlainText(), before + QStringLiteral(" Chill"));
        f.frame->mnuUndo->trigger();
        QCOMPARE(glass->DisplayText, before);
        QVERIFY(!f.frame->isWindowModified());
    }
    // Every typed field: the typing of one visit is one step, so Undo right after typing takes
    // back the whole visit, and the next Undo the visit before. Ctrl+Z pressed in the control
    // itself does the same: a text box's own undo does not reach into the visit before (it
    // would make a step that the next Ctrl+Z takes back again).
    void typingIsOneStepPerVisit_data() {
        QTest::addColumn<OpenField>("open");
        QTest::addColumn<bool>("keysInControl");
        const OpenField instructions = [](Frame& f) {
            frmRecipes& r = f.Recipes();
            const auto recipe = r.CurrentRecipe();
            auto* box = r.txtInstructions;
            return TypedField{box, r.lvRecipes, [recipe] { return recipe->Instructions; },
                              [box] { TypeAtEnd(box, " Stir"); }};
        };
        const OpenField amount = [](Frame& f) {
            frmRecipes& r = f.Recipes();
            const auto line = r.CurrentIngredient();
            auto* list = r.cboAmount;
            return TypedField{list, r.lvRecipeIng, [line] { return QString::number(line->Amount); },
                              [list] {
                                  QTest::keyClick(list, Qt::Key_Down);
                                  QTest::keyClick(list, Qt::Key_Down);
                              }};
        };
        const OpenField glass = [](Frame& f) {
            f.frame->cmdGlasses_Click();
            auto& g = *static_cast<frmGlasses*>(f.frame->Child(QStringLiteral("frmGlasses")));
            const auto record = g.CurrentGlass();
            auto* box = g.txtDisplayText;
            return TypedField{box, g.LV, [record] { return record->DisplayText; },
                              [box] { TypeAtEnd(box, " Chill"); }};
        };
        const OpenField ingredient = [](Frame& f) {
            f.frame->cmdIngredients_Click();
            auto& w =
                *static_cast<frmIngredients*>(f.frame->Child(QStringLiteral("frmIngredients")));
            auto* tree = w.findChild<IngredientTreeView*>();
            const auto record = *f.db.colIngredients.begin();
            tree->setCurrentItem(tree->Node(record->Name()));
            if (w.CurrentIngredient() != record) qWarning("ingredient not shown");
            auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("txtDisplayText"));
            return TypedField{box, tree, [record] { return record->DisplayText(); },
                              [box] { TypeAtEnd(box, " Shake"); }};
        };
        for (const bool keys : {false, true}) {
            const char* how = keys ? " (Ctrl+Z in the control)" : " (Edit > Undo)";
            QTest::addRow("recipe instructions%s", how) << instructions << keys;
            QTest::addRow("line amount%s", how) << amount << keys;
            QTest::addRow("glass display text%s", how) << glass << keys;
            QTest::addRow("ingredient display text%s", how) << ingredient << keys;
        }
    }
    void typingIsOneStepPerVisit() {
        QFETCH(OpenField, open);
        QFETCH(bool, keysInControl);
        Frame f;
        const TypedField field = open(f);
        QVERIFY(field.control->isEnabled());
        const QString start = field.stored();
        field.control->setFocus();
        QTRY_VERIFY(field.control->hasFocus());
        field.type();
        const QString first = field.stored();
        QVERIFY(first != start);
        QCOMPARE(f.Stack().count(), 1);
        QVERIFY(f.frame->isWindowModified());

        field.elsewhere->setFocus();
        field.control->setFocus();
        QTRY_VERIFY(field.control->hasFocus());
        field.type();
        const QString second = field.stored();
        QVERIFY(second != first);
        QCOMPARE(f.Stack().count(), 2);

        const auto undo = [&] {
            if (keysInControl)
                QTest::keyClick(field.control, Qt::Key_Z, Qt::ControlModifier);
            else
                f.frame->mnuUndo->trigger();
        };
        undo();
        QCOMPARE(field.stored(), first);
        undo();
        QCOMPARE(field.stored(), start);
        QCOMPARE(f.Stack().index(), 0);
        QVERIFY(!f.frame->isWindowModified());
        undo();
        QCOMPARE(field.stored(), start);
        QCOMPARE(f.Stack().index(), 0);
        QVERIFY(f.Stack().canRedo());
    }

    // The recipe browser shows the instructions as they are typed in the recipe editor, and
    // shows them again without the typing after Undo.
    void theBrowserFollowsTheTyping() {
        Frame f;
        frmRecipes& r = f.Recipes();
        const auto recipe = r.CurrentRecipe();
        f.frame->cmdBrowse_Click();
        auto* browser = f.frame->Child(QStringLiteral("frmBrowse"));
        QVERIFY(browser);
        browser->findChild<KeyedListView*>(QStringLiteral("lvRecipes"))->SelectKey(recipe->Name);
        auto* page = browser->findChild<QLabel*>(QStringLiteral("lblIngs"));
        QVERIFY(page->text().contains(recipe->Instructions));
        QVERIFY(!page->text().contains(QStringLiteral("Zest well")));

        f.Recipes();
        r.txtInstructions->setFocus();
        QTRY_VERIFY(r.txtInstructions->hasFocus());
        TypeAtEnd(r.txtInstructions, " Zest");
        QVERIFY(page->text().contains(recipe->Instructions));
        QVERIFY(page->text().contains(QStringLiteral(" Zest")));
        QTest::keyClicks(r.txtInstructions, " well");
        QVERIFY(page->text().contains(QStringLiteral("Zest well")));
        QCOMPARE(f.Stack().count(), 1);

        f.frame->mnuUndo->trigger();
        QVERIFY(!page->text().contains(QStringLiteral("Zest")));
        QVERIFY(page->text().contains(recipe->Instructions));
    }
};

QTEST_MAIN(tst_EditMenu)
#include "tst_EditMenu.moc"
