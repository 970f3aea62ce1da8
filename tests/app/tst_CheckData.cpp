// Tools > Check Data: the data tool's findings over the data in memory, each a row that leads
// to its recipe, and a list that follows the edits while it is open.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>
#include <QtTest>

#include "AddIngredientCommand.h"
#include "CheckFixture.h"
#include "ChildForm.h"
#include "DataCheck.h"
#include "DataFindings.h"
#include "Database.h"
#include "FakeServices.h"
#include "KeyedListView.h"
#include "RecipeFieldCommands.h"
#include "RemoveGlassCommand.h"
#include "RemoveIngredientCommand.h"
#include "RemoveRecipeCommand.h"
#include "RenameGlassCommand.h"
#include "RenameIngredientCommand.h"
#include "RenameRecipeCommand.h"
#include "frmCheckData.h"
#include "frmMain.h"
#include "frmRecipes.h"

namespace {

// The frame started on the folder app/Data.
struct Frame {
    explicit Frame(const QString& app) : frame(fakes.context, app) { frame.Start(); }
    bool Active() {
        frame.activateWindow();
        return QTest::qWaitForWindowActive(&frame);
    }
    Database db;
    FakeServices fakes{&db};
    frmMain frame;
};

QStringList Rows(const DataFindings& findings) {
    QStringList rows;
    for (int row = 0; row < findings.rowCount(); ++row) rows << findings.Text(row);
    return rows;
}

// The data tool's check of folder, one finding a line.
QStringList ToolCheck(const QString& folder) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    DataCheck::Run(folder, QString(), false, outStream, errStream);
    outStream.flush();
    QStringList lines = out.split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

int RowOf(const DataFindings& findings, const QString& part) {
    for (int row = 0; row < findings.rowCount(); ++row)
        if (findings.Text(row).contains(part)) return row;
    return -1;
}

}  // namespace

class tst_CheckData : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_app = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid());
        m_data = m_app->path() + QStringLiteral("/Data");
        WriteCheckFixture(m_data);
    }
    void cleanup() { m_app.reset(); }

    // One planted problem of each kind: the list says what the data tool says, in its order,
    // and is one window however often it is asked for.
    void listsWhatTheDataToolFinds() {
        const QStringList tool = ToolCheck(m_data);
        QCOMPARE(tool.size(), 13);
        Frame f(m_app->path());
        f.frame.mnuCheckData->trigger();
        auto* form = qobject_cast<frmCheckData*>(f.frame.Child(QStringLiteral("frmCheckData")));
        QVERIFY(form);
        QCOMPARE(Rows(*form->Findings()), tool);
        QCOMPARE(form->windowTitle(), QStringLiteral("Check Data - (13 Problems)"));
        f.frame.mnuCheckData->trigger();
        QCOMPARE(f.frame.mdiArea->subWindowList().size(), 1);
        QCOMPARE(f.frame.mdiArea->activeSubWindow()->widget(), form);
    }

    // Opened beside the editor, the list shows whole inside the frame's area, where Qt's own
    // placing of a new window may put it partly outside.
    void opensWholeInsideTheArea() {
        Frame f(m_app->path());
        f.frame.cmdRecipes_Click();
        f.frame.mnuCheckData->trigger();
        QMdiSubWindow* sub = f.frame.mdiArea->activeSubWindow();
        QVERIFY(sub && qobject_cast<frmCheckData*>(sub->widget()));
        QVERIFY2(f.frame.mdiArea->viewport()->rect().contains(sub->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(sub->x())
                                .arg(sub->y())
                                .arg(sub->width())
                                .arg(sub->height())));
    }

    // Enter (or a double click) on a finding selects its recipe in the recipe editor, opened
    // for it; a finding of the glasses, the ingredients, the help or a record not in memory
    // opens nothing.
    void jumpsToTheRecord_data() {
        QTest::addColumn<QString>("finding");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("recipe");  // empty: no editor opens
        QTest::newRow("glass names nothing") << R"("Daiquiri": its glass)" << false << "Daiquiri";
        QTest::newRow("line names nothing") << R"(line 2 "Basil")" << false << "Mojito";
        QTest::newRow("level too high, double click") << "level 20 is outside" << true << "Mojito";
        QTest::newRow("duplicate: as loaded") << R"(record 4 "martini")" << false << "martini (2)";
        QTest::newRow("record not loaded") << R"("Broken")" << false << "";
        QTest::newRow("glasses file") << "HIGHBALL (2)" << false << "";
        QTest::newRow("ingredients file") << R"("Lime")" << false << "";
        QTest::newRow("help file") << "using (2)" << false << "";
    }
    void jumpsToTheRecord() {
        QFETCH(QString, finding);
        QFETCH(bool, doubleClick);
        QFETCH(QString, recipe);
        Frame f(m_app->path());
        QVERIFY(f.Active());
        f.frame.mnuCheckData->trigger();
        auto* form = qobject_cast<frmCheckData*>(f.frame.Child(QStringLiteral("frmCheckData")));
        QVERIFY(form);
        const int row = RowOf(*form->Findings(), finding);
        QVERIFY2(row >= 0, qPrintable(finding));
        QTreeView* list = form->lvFindings;
        list->setFocus();
        list->setCurrentIndex(form->Findings()->index(row, 0));
        if (doubleClick) {
            const QRect rect = list->visualRect(list->currentIndex());
            QVERIFY(rect.isValid());
            // A double click as the window system gives it: a click, then the second press.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            QTest::keyClick(list, Qt::Key_Return);
        }
        auto* recipes = qobject_cast<frmRecipes*>(f.frame.Child(QStringLiteral("frmRecipes")));
        if (recipe.isEmpty()) {
            QVERIFY(!recipes);
            QCOMPARE(f.frame.mdiArea->subWindowList().size(), 1);
            return;
        }
        QVERIFY(recipes);
        QVERIFY(recipes->CurrentRecipe());
        QCOMPARE(recipes->CurrentRecipe()->Name, recipe);
        QCOMPARE(f.frame.mdiArea->activeSubWindow()->widget(), recipes);
        QCOMPARE(QApplication::focusWidget(), recipes->lvRecipes);
    }

    // With the editor already open on another recipe, the jump selects the one found.
    void jumpsWithTheEditorOpen() {
        Frame f(m_app->path());
        f.frame.cmdRecipes_Click();
        auto* recipes = qobject_cast<frmRecipes*>(f.frame.Child(QStringLiteral("frmRecipes")));
        QVERIFY(recipes && recipes->CurrentRecipe());
        QVERIFY(recipes->CurrentRecipe()->Name != QStringLiteral("Mojito"));
        f.frame.mnuCheckData->trigger();
        auto* form = qobject_cast<frmCheckData*>(f.frame.Child(QStringLiteral("frmCheckData")));
        const int row = RowOf(*form->Findings(), QStringLiteral(R"(line 2 "Basil")"));
        form->lvFindings->setCurrentIndex(form->Findings()->index(row, 0));
        QTest::keyClick(form->lvFindings, Qt::Key_Enter);
        QCOMPARE(recipes->CurrentRecipe()->Name, QStringLiteral("Mojito"));
        QCOMPARE(f.frame.mdiArea->subWindowList().size(), 2);
    }

    // The list follows an edit and its undo and redo, whichever record the edit names: a
    // recipe's glass set, a recipe renamed or removed, a glass removed that recipes name.
    void followsEditsAndUndo_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("glass set")
            << "glass" << QStringList{R"("Daiquiri": its glass "Hurricane")"} << QStringList{};
        QTest::newRow("recipe renamed")
            << "rename"
            << QStringList{R"("Mojito": line 2)", R"("Mojito": level)", R"("Mojito": line 3)"}
            << QStringList{R"(record 4 "Julep": level 20)", R"(record 4 "Julep": line 2 "Basil")",
                           R"(record 4 "Julep": line 3 "Gin")"};
        QTest::newRow("recipe removed")
            << "remove"
            << QStringList{R"("Mojito": line 2)", R"("Mojito": level)", R"("Mojito": line 3)"}
            << QStringList{};
        QTest::newRow("glass removed")
            << "remove glass" << QStringList{}
            << QStringList{R"(record 1 "Martini": its glass "Highball" names no glass)",
                           R"(record 3 "Mojito": its glass "highball" names no glass)"};
    }
    void followsEditsAndUndo() {
        QFETCH(QString, edit);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, added);
        Frame f(m_app->path());
        f.frame.mnuCheckData->trigger();
        auto* form = qobject_cast<frmCheckData*>(f.frame.Child(QStringLiteral("frmCheckData")));
        QVERIFY(form);
        const DataFindings& findings = *form->Findings();
        const QStringList before = Rows(findings);
        Document& document = *f.fakes.context.document;
        if (edit == QLatin1String("glass"))
            f.fakes.context.Do(new SetRecipeGlassCommand(document, QStringLiteral("Daiquiri"),
                                                         QStringLiteral("Coupe")));
        else if (edit == QLatin1String("rename"))
            f.fakes.context.Do(new RenameRecipeCommand(document, QStringLiteral("Mojito"),
                                                       QStringLiteral("Julep")));
        else if (edit == QLatin1String("remove"))
            f.fakes.context.Do(new RemoveRecipeCommand(document, QStringLiteral("Mojito")));
        else
            f.fakes.context.Do(new RemoveGlassCommand(document, QStringLiteral("Highball")));
        const QStringList after = Rows(findings);
        for (const QString& part : gone)
            QVERIFY2(!after.join('\n').contains(part), qPrintable(part));
        for (const QString& part : added)
            QVERIFY2(after.join(QLatin1Char('\n')).contains(part), qPrintable(part));
        QCOMPARE(after.size(), before.size() - gone.size() + added.size());
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Check Data - (%1 Problems)").arg(after.size()));
        f.fakes.context.undoStack->undo();
        QCOMPARE(Rows(findings).size(), before.size());
        for (const QString& row : before) QVERIFY2(Rows(findings).contains(row), qPrintable(row));
        f.fakes.context.undoStack->redo();
        QCOMPARE(Rows(findings), after);
    }

    // A glass or ingredient step rechecks the recipes naming it, under its old name and its
    // new one, and an ingredient step the parents of the ingredients it names and of their
    // children, and the numbers of the findings listed, which follow the records' places: the
    // list then holds what a check made afresh finds, after the undo and the redo too, the
    // ingredients' findings in the same order. A step given first is followed the same way.
    void followsGlassAndIngredientSteps_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("added");
        // Martini and Mojito (in other letter case) follow; Daiquiri's glass is found now.
        QTest::newRow("glass renamed to the name a recipe gives")
            << ""
            << "rename glass:Highball:Hurricane"
            << R"("Daiquiri": its glass "Hurricane")"
            << "";
        QTest::newRow("glass removed") << ""
                                       << "remove glass:Highball"
                                       << ""
                                       << R"("Mojito": its glass "highball" names no glass)";
        // Mojito's line naming no ingredient names the renamed one.
        QTest::newRow("ingredient renamed to the name a line gives")
            << ""
            << "rename ingredient:Mint:Basil"
            << R"("Basil")"
            << "";
        // Lime and Loop move up a place; the undo puts Gin back before them.
        QTest::newRow("ingredient removed") << ""
                                            << "remove ingredient:Gin"
                                            << ""
                                            << R"("Martini": line 1 "Gin")";
        // Its children go with it; the ones after them move up three places.
        QTest::newRow("parent removed with its children")
            << ""
            << "remove ingredient:Spirits"
            << R"(record 5 "Lime")"
            << R"(record 1 "Lime": its parent "Citrus" names no ingredient)";
        // The renamed parent goes last: its children name nothing, the others move up.
        QTest::newRow("parent renamed")
            << ""
            << "rename ingredient:Spirits:Liquor"
            << R"(record 6 "Loop")"
            << R"(record 3 "100% %2 Spirits": its parent "Spirits" names no ingredient)";
        // The child listed before its parent, which the load told, is told again once the
        // parent is renamed away.
        QTest::newRow("parent the load told of renamed")
            << ""
            << "rename ingredient:100% %2 Spirits:Cane"
            << ""
            << R"(record 3 "Rum": its parent "100% %2 Spirits" names no ingredient)";
        // Lime's parent comes to be, after it.
        QTest::newRow("parent named after its child")
            << ""
            << "rename ingredient:Mint:Citrus"
            << R"("Citrus" names no ingredient)"
            << R"(record 5 "Lime": its parent "Citrus" comes after it, as record 7)";
        // A record between a child and its later parent goes: the parent's number moves.
        QTest::newRow("record between a child and its later parent removed")
            << "rename ingredient:Mint:Citrus"
            << "remove ingredient:Loop"
            << R"(comes after it, as record 7)"
            << R"(comes after it, as record 6)";
        QTest::newRow("record before a child and its later parent removed")
            << "rename ingredient:Mint:Citrus"
            << "remove ingredient:Gin"
            << R"(record 5 "Lime")"
            << R"(record 4 "Lime": its parent "Citrus" comes after it, as record 6)";
        // Its finding's row moves past Loop's, the record being last now.
        QTest::newRow("child renamed in other letters goes last")
            << ""
            << "rename ingredient:Lime:LIME"
            << R"(record 5 "Lime")"
            << R"(record 7 "LIME": its parent "Citrus" names no ingredient)";
        QTest::newRow("ingredient added under a missing parent")
            << ""
            << "add ingredient:Citrus"
            << ""
            << R"x(record 8 "New Ingredient (change this)": its parent "Citrus" names no)x";
    }
    void followsGlassAndIngredientSteps() {
        QFETCH(QString, first);
        QFETCH(QString, edit);
        QFETCH(QString, gone);
        QFETCH(QString, added);
        Frame f(m_app->path());
        f.frame.mnuCheckData->trigger();
        auto* form = qobject_cast<frmCheckData*>(f.frame.Child(QStringLiteral("frmCheckData")));
        QVERIFY(form);
        const DataFindings& findings = *form->Findings();
        const auto fresh = [&f] {
            frmCheckData again(f.fakes.context);
            again.Load();
            return Rows(*again.Findings());
        };
        // The recipes' findings new to the list are added at its end: compared in any order.
        const auto sorted = [](QStringList rows) {
            rows.sort();
            return rows;
        };
        const auto ingredients = [](const QStringList& rows) {
            return rows.filter(QStringLiteral("Ingredients.Dat: "));
        };
        const auto same = [&] {
            const QStringList shown = Rows(findings), again = fresh();
            return sorted(shown) == sorted(again) && ingredients(shown) == ingredients(again);
        };
        const auto shown = [&] { return sorted(Rows(findings)); };
        Document& document = *f.fakes.context.document;
        const auto make = [&document](const QString& step) -> RecordCommand* {
            const QStringList part = step.split(QLatin1Char(':'));
            if (part[0] == QLatin1String("rename glass"))
                return new RenameGlassCommand(document, part[1], part[2]);
            if (part[0] == QLatin1String("remove glass"))
                return new RemoveGlassCommand(document, part[1]);
            if (part[0] == QLatin1String("rename ingredient"))
                return new RenameIngredientCommand(document, part[1], part[2]);
            if (part[0] == QLatin1String("remove ingredient"))
                return new RemoveIngredientCommand(document, part[1]);
            if (part[0] == QLatin1String("add ingredient"))
                return new AddIngredientCommand(document, part[1]);
            return nullptr;
        };
        if (!first.isEmpty()) {
            f.fakes.context.Do(make(first));
            QVERIFY(same());
        }
        const QStringList before = shown();
        QVERIFY(same());
        RecordCommand* command = make(edit);
        QVERIFY2(command, qPrintable(edit));
        f.fakes.context.Do(command);
        const QStringList after = shown();
        QVERIFY2(same(), qPrintable(Rows(findings).join('\n') + "\n--\n" + fresh().join('\n')));
        if (!gone.isEmpty()) {
            QVERIFY2(before.join('\n').contains(gone), qPrintable(gone));
            QVERIFY2(!after.join('\n').contains(gone), qPrintable(gone));
        }
        if (!added.isEmpty()) {
            QVERIFY2(!before.join('\n').contains(added), qPrintable(added));
            QVERIFY2(after.join('\n').contains(added), qPrintable(added));
        }
        f.fakes.context.undoStack->undo();
        QCOMPARE(shown(), before);
        QVERIFY(same());
        f.fakes.context.undoStack->redo();
        QCOMPARE(shown(), after);
        QVERIFY(same());
        f.fakes.context.undoStack->undo();
        QCOMPARE(shown(), before);
        QVERIFY(same());
    }

    // A recipe removed before a finding's recipe moves that finding's record number up.
    void numbersFollowThePlaceInMemory() {
        Frame f(m_app->path());
        f.frame.mnuCheckData->trigger();
        auto* form = qobject_cast<frmCheckData*>(f.frame.Child(QStringLiteral("frmCheckData")));
        f.fakes.context.Do(
            new RemoveRecipeCommand(*f.fakes.context.document, QStringLiteral("Martini")));
        QVERIFY(RowOf(*form->Findings(), QStringLiteral(R"(record 1 "Daiquiri": its glass)")) >= 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_app;
    QString m_data;
};

QTEST_MAIN(tst_CheckData)
#include "tst_CheckData.moc"
