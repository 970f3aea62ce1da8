// Which recipes name each glass and ingredient: the index answers as reading every recipe
// would, after any edit, its undo and its redo, and after a reload.
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "AddRecipeCommand.h"
#include "AddRecipeLineCommand.h"
#include "Database.h"
#include "Document.h"
#include "RecipeFieldCommands.h"
#include "RecipeUses.h"
#include "RecordFixtures.h"
#include "RemoveGlassCommand.h"
#include "RemoveIngredientCommand.h"
#include "RemoveRecipeCommand.h"
#include "RemoveRecipeLineCommand.h"
#include "RenameGlassCommand.h"
#include "RenameIngredientCommand.h"
#include "RenameRecipeCommand.h"

using Step = std::function<RecordCommand*(Document&)>;
using Steps = QList<Step>;
Q_DECLARE_METATYPE(Steps)

namespace {

using Record = DataChange::Record;

// Names in several letter cases, a line naming no ingredient, a recipe with no glass, an
// ingredient named twice in one recipe.
void Fill(Database& db) {
    for (const char* glass : {"Coupe", "Highball", "Rocks"}) {
        auto g = std::make_shared<Glass>();
        g->Name = QString::fromLatin1(glass);
        db.colGlasses.Add(g, g->Name);
    }
    PutIngredient(db, "Spirits");
    PutIngredient(db, "Rum", "Spirits");
    PutIngredient(db, "Dark Rum", "Rum");
    PutIngredient(db, "Gin", "Spirits");
    PutIngredient(db, "Lime");
    PutIngredient(db, "Mint");
    PutRecipe(db, "Daiquiri", "Coupe", {"Rum", "Lime", "Syrup"});
    PutRecipe(db, "Mojito", "highball", {"Dark Rum", "lime", "Mint", "MINT"});
    PutRecipe(db, "Gimlet", "COUPE", {"Gin", "Lime"});
    PutRecipe(db, "Neat", "", {"rum"});
    PutRecipe(db, "Old Fashioned", "Tumbler", {"Rum"});
}

QString LineKey(const Database& db, const QString& recipe, int position) {
    return db.colRecipes.Item(recipe)->RecipeIngredients.KeyAt(position);
}

// What reading every recipe finds: the recipes whose glass or a line's name equals name,
// ignoring letter case; or, with contains, holds it.
QStringList Scan(const Database& db, Record record, const QString& name, bool contains = false) {
    const auto named = [&](const QString& value) {
        if (value.isEmpty()) return false;
        return contains ? value.contains(name, Qt::CaseInsensitive)
                        : value.compare(name, Qt::CaseInsensitive) == 0;
    };
    QStringList keys;
    for (auto it = db.colRecipes.begin(); it != db.colRecipes.end(); ++it) {
        bool found = record == Record::Glass && named((*it)->Glass);
        if (record == Record::Ingredient)
            for (const auto& line : (*it)->RecipeIngredients) found = found || named(line->Name);
        if (found) keys << it.key();
    }
    keys.sort();
    return keys;
}

// Every name a recipe or a collection holds now, and some it held before the steps.
QStringList NamesToAsk(const Database& db) {
    QStringList names{"Tumbler", "Syrup", "Rum", "rum", "Coupe", "Gin", "Lime"};
    for (const auto& glass : db.colGlasses) names << glass->Name;
    for (const auto& ingredient : db.colIngredients) names << ingredient->Name();
    for (const auto& recipe : db.colRecipes) {
        names << recipe->Glass;
        for (const auto& line : recipe->RecipeIngredients) names << line->Name;
    }
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

// The index against a scan, for every name and a few parts of names; empty when they agree.
QString Disagreement(const Database& db, RecipeUses& uses, const QStringList& asked) {
    for (const Record record : {Record::Glass, Record::Ingredient}) {
        for (const QString& name : asked) {
            QStringList found = uses.Recipes(record, name);
            found.sort();
            const QStringList scanned = Scan(db, record, name);
            if (found != scanned || uses.Count(record, name) != scanned.size())
                return QStringLiteral("%1 %2: index %3, scan %4")
                    .arg(int(record))
                    .arg(name, found.join(','), scanned.join(','));
        }
        for (const QString& part : QStringList{"", "RUM", "m", "o", "lim", "Martini"}) {
            QStringList found = uses.Matching(record, part).values();
            found.sort();
            const QStringList scanned = Scan(db, record, part, true);
            if (found != scanned)
                return QStringLiteral("%1 containing %2: index %3, scan %4")
                    .arg(int(record))
                    .arg(part, found.join(','), scanned.join(','));
        }
    }
    return {};
}

}  // namespace

class tst_RecipeUses : public QObject {
    Q_OBJECT

private slots:
    // Each step is pushed, and then all are undone and redone, twice; after every one of
    // them the index, built before the first, answers as a scan does.
    void followsEditsUndoAndRedo_data() {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("add recipe, then lines and a glass") << Steps{
            [](Document& d) { return new AddRecipeCommand(d, "Julep"); },
            [](Document& d) { return new AddRecipeLineCommand(d, "Julep", "K9", "Mint"); },
            [](Document& d) { return new AddRecipeLineCommand(d, "Julep", "K8", "bourbon"); },
            [](Document& d) { return new SetRecipeGlassCommand(d, "Julep", "rocks"); },
        };
        QTest::newRow("remove recipes") << Steps{
            [](Document& d) { return new RemoveRecipeCommand(d, "Mojito"); },
            [](Document& d) { return new RemoveRecipeCommand(d, "Neat"); },
        };
        QTest::newRow("rename recipe, then edit it under the new name") << Steps{
            [](Document& d) { return new RenameRecipeCommand(d, "Daiquiri", "Hemingway"); },
            [](Document& d) { return new SetRecipeGlassCommand(d, "Hemingway", "Highball"); },
            [](Document& d) {
                return new RemoveRecipeLineCommand(d, "Hemingway", LineKey(*d.db, "Hemingway", 2));
            },
            [](Document& d) { return new RenameRecipeCommand(d, "Hemingway", "Daiquiri No. 2"); },
        };
        QTest::newRow("remove and change lines") << Steps{
            [](Document& d) {
                return new RemoveRecipeLineCommand(d, "Mojito", LineKey(*d.db, "Mojito", 3));
            },
            [](Document& d) {
                return new RemoveRecipeLineCommand(d, "Mojito", LineKey(*d.db, "Mojito", 3));
            },
            [](Document& d) {
                return new SetLineAmountCommand(d, "Gimlet", LineKey(*d.db, "Gimlet", 1), 8);
            },
            [](Document& d) { return new SetRecipeGlassCommand(d, "Gimlet", ""); },
        };
        // The rename reaches the recipes in any letter case; the new name is one a recipe
        // already names.
        QTest::newRow("rename glass, carried into recipes") << Steps{
            [](Document& d) { return new RenameGlassCommand(d, "Coupe", "Tumbler"); },
            [](Document& d) { return new RenameGlassCommand(d, "Highball", "Collins"); },
        };
        QTest::newRow("remove glass") << Steps{
            [](Document& d) { return new RemoveGlassCommand(d, "Highball"); },
        };
        // Lines in exactly its letter case follow the rename; "rum" stays.
        QTest::newRow("rename ingredient, carried into lines") << Steps{
            [](Document& d) { return new RenameIngredientCommand(d, "Rum", "White Rum"); },
            [](Document& d) { return new RenameIngredientCommand(d, "Lime", "Syrup"); },
        };
        QTest::newRow("remove ingredient and those below it") << Steps{
            [](Document& d) { return new RemoveIngredientCommand(d, "Spirits"); },
            [](Document& d) { return new AddRecipeLineCommand(d, "Neat", "K7", "Gin"); },
        };
    }
    void followsEditsUndoAndRedo() {
        QFETCH(Steps, steps);
        Database db;
        Fill(db);
        Document document;
        document.db = &db;
        RecipeUses& uses = document.Uses();
        const QStringList before = NamesToAsk(db);
        QCOMPARE(Disagreement(db, uses, before), QString());
        QVERIFY(uses.Built());

        QStringList asked = before;
        for (const Step& step : steps) {
            document.Push(step(document));
            asked = asked + NamesToAsk(db);
            QCOMPARE(Disagreement(db, uses, asked), QString());
        }
        asked.removeDuplicates();
        for (int round = 0; round < 2; ++round) {
            while (document.undoStack.canUndo()) {
                document.undoStack.undo();
                QCOMPARE(Disagreement(db, uses, asked), QString());
            }
            while (document.undoStack.canRedo()) {
                document.undoStack.redo();
                QCOMPARE(Disagreement(db, uses, asked), QString());
            }
        }
    }

    // A window hearing a rename asks the index while it reacts: the recipes now naming the
    // new name are known then, before the notice naming those recipes comes.
    void currentWhileWindowsReact_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("glass") << int(Record::Glass) << "Coupe"
                               << "Tumbler";
        QTest::newRow("ingredient") << int(Record::Ingredient) << "Lime"
                                    << "Key Lime";
    }
    void currentWhileWindowsReact() {
        QFETCH(int, record);
        QFETCH(QString, from);
        QFETCH(QString, to);
        Database db;
        Fill(db);
        Document document;
        document.db = &db;
        document.Uses().Build();
        QStringList heard;
        connect(&document, &Document::Changed, this, [&](const DataChange& change) {
            if (change.record != Record(record)) return;
            for (const QString& name : {change.Key(), change.oldKey}) {
                QStringList found = document.Uses().Recipes(Record(record), name);
                found.sort();
                heard << name + ": " + found.join(',');
                QCOMPARE(found, Scan(db, Record(record), name));
            }
        });
        if (Record(record) == Record::Glass)
            document.Push(new RenameGlassCommand(document, from, to));
        else
            document.Push(new RenameIngredientCommand(document, from, to));
        document.undoStack.undo();
        QCOMPARE(heard.size(), 4);
    }

    // A reload replaces the records without notices for them: the index is built again.
    void reloadsBuildAgain_data() {
        QTest::addColumn<bool>("everything");
        QTest::newRow("recipes") << false;
        QTest::newRow("data folder") << true;
    }
    void reloadsBuildAgain() {
        QFETCH(bool, everything);
        Database db;
        Fill(db);
        Document document;
        document.db = &db;
        RecipeUses& uses = document.Uses();
        QCOMPARE(uses.Count(Record::Glass, "Coupe"), 2);
        db.colRecipes.Clear();
        PutRecipe(db, "Sidecar", "Coupe", {"Cognac", "lime"});
        if (everything)
            emit document.DataReloaded();
        else
            emit document.RecipesReloaded();
        QVERIFY(!uses.Built());
        QCOMPARE(Disagreement(db, uses, NamesToAsk(db) << "Rum"), QString());
        QCOMPARE(uses.Count(Record::Ingredient, "LIME"), 1);
    }
};

QTEST_GUILESS_MAIN(tst_RecipeUses)
#include "tst_RecipeUses.moc"
