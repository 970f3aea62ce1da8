/*
 * Runs each record command through an undo stack over the sample database and checks three things
 * for every step. The records change as the case's check expects. The bytes of the saved glasses,
 * ingredients and recipe files come back exactly on undo and again on redo. The Document's Changed
 * notices match a spelled-out table. Each case is a function that builds its command from the
 * Document, so the command sees the data only after the test has set it up. The other slots check
 * that undone removals restore the recipe order, that an ingredient's subtree is found whatever
 * the letter case or order of its records, and that display-text keystrokes sharing one number
 * merge into one step.
 */
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "AddGlassCommand.h"
#include "AddIngredientCommand.h"
#include "AddRecipeCommand.h"
#include "AddRecipeLineCommand.h"
#include "Database.h"
#include "Document.h"
#include "FileBytes.h"
#include "GlassFieldCommands.h"
#include "IngredientFieldCommands.h"
#include "RecipeFieldCommands.h"
#include "RemoveGlassCommand.h"
#include "RemoveIngredientCommand.h"
#include "RemoveRecipeCommand.h"
#include "RemoveRecipeLineCommand.h"
#include "RenameGlassCommand.h"
#include "RenameIngredientCommand.h"
#include "RenameRecipeCommand.h"
#include "SampleDatabase.h"

using MakeCommand = std::function<RecordCommand*(Document&)>;
using Check = std::function<bool(const Database&)>;
// Registering both function types lets them be used as QTest data columns.
Q_DECLARE_METATYPE(MakeCommand)
Q_DECLARE_METATYPE(Check)

namespace {

// The key of a recipe's line at a position: line keys are made up anew for every sample.
QString LineKey(const Database& db, const QString& recipe, int position) {
    // The recipe must exist. Positions start at zero, so position 2 is the third line.
    return db.colRecipes.Item(recipe)->RecipeIngredients.KeyAt(position);
}

// How many recipe lines name an ingredient.
int LinesNaming(const Database& db, const QString& ingredient) {
    int count = 0;
    for (const auto& recipe : db.colRecipes)
        for (const auto& line : recipe->RecipeIngredients) count += line->Name == ingredient;
    return count;
}

// A notice as the table below spells it: "Kind Record keys[ from old][ line key]".
QString Spelt(const DataChange& change) {
    // Both arrays are indexed by the enum's integer value, so their order must follow the
    // declaration order of change.kind and change.record. A rename spells as "Renamed Recipe
    // Brooklyn from Manhattan", and a line change adds " line " and the line's key.
    static const char* const kinds[] = {"Added",     "Removed",     "Renamed",    "Changed",
                                        "LineAdded", "LineRemoved", "LineChanged"};
    static const char* const records[] = {"Glass", "Ingredient", "Recipe"};
    QString text = QString::fromLatin1(kinds[int(change.kind)]) + ' ' +
                   QString::fromLatin1(records[int(change.record)]) + ' ' + change.keys.join(',');
    // oldKey and lineKey are added only when they are not empty.
    if (!change.oldKey.isEmpty()) text += " from " + change.oldKey;
    if (!change.lineKey.isEmpty()) text += " line " + change.lineKey;
    return text;
}

QStringList RecipeNames(const Database& db) {
    QStringList names;
    // Names are kept in the collection's order, which the removal test compares.
    for (const auto& recipe : db.colRecipes) names << recipe->Name;
    return names;
}

}  // namespace

// Every command of the recipe and glasses editors, done, undone and redone on the sample
// database, each time followed by a save of the three files: undo gives back the files of
// before the edit byte for byte, redo the files of after it.
class tst_EditCommands : public QObject {
    Q_OBJECT

private slots:
    void doUndoRedo_data();
    void doUndoRedo();
    void removalsGoBackToTheirPlaces();
    void removalTakesEveryIngredientBelow_data();
    void removalTakesEveryIngredientBelow();
    void displayTextTypingOfOneVisitIsOneStep();
};

void tst_EditCommands::doUndoRedo_data() {
    // make builds the command from the Document, stepName is the undo text the stack must show,
    // and done checks the database after the step is done or redone.
    QTest::addColumn<MakeCommand>("make");
    QTest::addColumn<QString>("stepName");
    QTest::addColumn<Check>("done");

    // "MARTINI" matches Martini in another letter case. The check expects Martini's spelling kept,
    // and the notice table expects no notice at all.
    QTest::newRow("add recipe") << MakeCommand([](Document& doc) {
        return new AddRecipeCommand(doc, "Gimlet");
    }) << "Add Recipe" << Check([](const Database& db) {
        return db.colRecipes.Contains("Gimlet");
    });
    // The name is taken in another letter case: nothing is added, and undo must not take
    // the recipe that was there away.
    QTest::newRow("add recipe, name taken")
        << MakeCommand([](Document& doc) { return new AddRecipeCommand(doc, "MARTINI"); })
        << "Add Recipe" << Check([](const Database& db) {
               return db.colRecipes.Item("Martini")->Name == "Martini";
           });
    QTest::newRow("remove recipe")
        << MakeCommand([](Document& doc) { return new RemoveRecipeCommand(doc, "Manhattan"); })
        << "Remove Recipe"
        << Check([](const Database& db) { return !db.colRecipes.Contains("Manhattan"); });
    QTest::newRow("rename recipe") << MakeCommand([](Document& doc) {
        return new RenameRecipeCommand(doc, "Manhattan", "Brooklyn");
    }) << "Rename Recipe" << Check([](const Database& db) {
        return db.colRecipes.Contains("Brooklyn") && !db.colRecipes.Contains("Manhattan");
    });
    QTest::newRow("recipe glass") << MakeCommand([](Document& doc) {
        return new SetRecipeGlassCommand(doc, "Martini", "Coupe");
    }) << "Set Glass" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->Glass == "Coupe";
    });
    QTest::newRow("recipe level") << MakeCommand([](Document& doc) {
        return new SetRecipeLevelCommand(doc, "Martini", 7);
    }) << "Set Level" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->Level == 7;
    });
    QTest::newRow("instructions") << MakeCommand([](Document& doc) {
        return new SetRecipeInstructionsCommand(doc, "Martini", "Stir.\r\nStrain.");
    }) << "Edit Instructions" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->Instructions == "Stir.\r\nStrain.";
    });
    // The test supplies the new line's key itself. The check expects four lines afterwards, so the
    // sample's Martini starts with three.
    QTest::newRow("add line") << MakeCommand([](Document& doc) {
        return new AddRecipeLineCommand(doc, "Martini", "K0123456789ABCDEF", "Olive");
    }) << "Add Ingredient" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->RecipeIngredients.Count() == 4;
    });
    // Takes out the third line; the check expects three left, so the sample's Manhattan starts
    // with four.
    QTest::newRow("remove line") << MakeCommand([](Document& doc) {
        return new RemoveRecipeLineCommand(doc, "Manhattan", LineKey(*doc.db, "Manhattan", 2));
    }) << "Remove Ingredient" << Check([](const Database& db) {
        return db.colRecipes.Item("Manhattan")->RecipeIngredients.Count() == 3;
    });
    QTest::newRow("line amount") << MakeCommand([](Document& doc) {
        return new SetLineAmountCommand(doc, "Manhattan", LineKey(*doc.db, "Manhattan", 2), 24);
    }) << "Set Amount" << Check([](const Database& db) {
        // Item(2) looks the line up by position, the same third line that LineKey named.
        return db.colRecipes.Item("Manhattan")->RecipeIngredients.Item(2)->Amount == 24;
    });
    QTest::newRow("line priority") << MakeCommand([](Document& doc) {
        return new SetLinePriorityCommand(doc, "Manhattan", LineKey(*doc.db, "Manhattan", 2), 5);
    }) << "Set Priority" << Check([](const Database& db) {
        return db.colRecipes.Item("Manhattan")->RecipeIngredients.Item(2)->Priority == 5;
    });

    // "coupe" below matches the Coupe glass in another letter case, so nothing is added and no
    // notice is sent.
    QTest::newRow("add glass") << MakeCommand([](Document& doc) {
        return new AddGlassCommand(doc, "Tiki Mug");
    }) << "Add Glass" << Check([](const Database& db) {
        return db.colGlasses.Contains("Tiki Mug");
    });
    QTest::newRow("add glass, name taken")
        << MakeCommand([](Document& doc) { return new AddGlassCommand(doc, "coupe"); })
        << "Add Glass"
        << Check([](const Database& db) { return db.colGlasses.Item("Coupe")->Name == "Coupe"; });
    QTest::newRow("remove glass") << MakeCommand([](Document& doc) {
        return new RemoveGlassCommand(doc, "Collins Glass");
    }) << "Remove Glass" << Check([](const Database& db) {
        return !db.colGlasses.Contains("Collins Glass");
    });
    // The recipes served in the glass follow the new name; undo gives each its own spelling
    // back (the fixture spells the Manhattan's glass in small letters).
    QTest::newRow("rename glass") << MakeCommand([](Document& doc) {
        // doUndoRedo stores Manhattan's glass as "cocktail glass". The rename carries the new name
        // into that recipe, and undo must give back the lower-case spelling, as checked after the
        // first undo.
        return new RenameGlassCommand(doc, "Cocktail Glass", "Martini Glass");
    }) << "Rename Glass" << Check([](const Database& db) {
        return db.colGlasses.Contains("Martini Glass") &&
               db.colRecipes.Item("Manhattan")->Glass == "Martini Glass";
    });
    QTest::newRow("hotspot") << MakeCommand([](Document& doc) {
        return new SetGlassHotspotCommand(doc, "Coupe", 42);
    }) << "Set Hotspot" << Check([](const Database& db) {
        return db.colGlasses.Item("Coupe")->HotSpotID == 42;
    });
    // The argument is the new ingredient's parent; the new record takes
    // AddIngredientCommand::NewName, which the notice table spells as "New Ingredient (change
    // this)".
    QTest::newRow("add ingredient")
        << MakeCommand([](Document& doc) { return new AddIngredientCommand(doc, "Rum"); })
        << "Add Ingredient" << Check([](const Database& db) {
               return db.colIngredients.Item(AddIngredientCommand::NewName)->ParentItem() == "Rum";
           });
    // Rum's removal also takes the ingredients below it; the notice table expects Rum, White Rum,
    // Dark Rum and Spiced Rum.
    QTest::newRow("remove ingredient with those below it")
        << MakeCommand([](Document& doc) { return new RemoveIngredientCommand(doc, "Rum"); })
        << "Remove Ingredient" << Check([](const Database& db) {
               return !db.colIngredients.Contains("Rum") && !db.colIngredients.Contains("Dark Rum");
           });
    QTest::newRow("rename ingredient, carried into the lines") << MakeCommand([](Document& doc) {
        return new RenameIngredientCommand(doc, "Lime Juice", "Fresh Lime Juice");
    }) << "Rename Ingredient" << Check([](const Database& db) {
        // More than one line must carry the new name, so the sample names Lime Juice in several
        // recipes.
        return LinesNaming(db, "Lime Juice") == 0 && LinesNaming(db, "Fresh Lime Juice") > 1;
    });
    QTest::newRow("rename ingredient, name field as the file had it")
        << MakeCommand([](Document& doc) {
               // doUndoRedo patches the Spirits record's stored name to " Spirits" first. Undo
               // must write that field back byte for byte, not only the name it loads as.
               return new RenameIngredientCommand(doc, "Spirits", "Hard Liquor");
           })
        << "Rename Ingredient"
        << Check([](const Database& db) { return db.colIngredients.Contains("Hard Liquor"); });
    QTest::newRow("ingredient hotspot") << MakeCommand([](Document& doc) {
        return new SetIngredientHotSpotIDCommand(doc, "Gin", 17);
    }) << "Set Hotspot ID" << Check([](const Database& db) {
        return db.colIngredients.Item("Gin")->HotSpotID() == 17;
    });
    QTest::newRow("ingredient colour") << MakeCommand([](Document& doc) {
        return new SetIngredientColorCommand(doc, "Gin", 0x123456);
    }) << "Set Color" << Check([](const Database& db) {
        return db.colIngredients.Item("Gin")->Color() == 0x123456;
    });
    QTest::newRow("ingredient opacity") << MakeCommand([](Document& doc) {
        return new SetIngredientOpacityCommand(doc, "Gin", 40);
    }) << "Set Opacity" << Check([](const Database& db) {
        return db.colIngredients.Item("Gin")->Opacity() == 40;
    });
    QTest::newRow("ingredient ounces, flag byte 2") << MakeCommand([](Document& doc) {
        // The Spirits record's ounces byte is patched to 2. After setting it to false, undo must
        // restore 2 itself, which the byte comparison of the saved files checks.
        return new SetIngredientOuncesCommand(doc, "Spirits", false);
    }) << "Set Ounces" << Check([](const Database& db) {
        return !db.colIngredients.Item("Spirits")->Ounces();
    });
    QTest::newRow("ingredient action") << MakeCommand([](Document& doc) {
        return new SetIngredientActionCommand(doc, "Gin", true);
    }) << "Set Action" << Check([](const Database& db) {
        return db.colIngredients.Item("Gin")->Action();
    });
    QTest::newRow("ingredient display text") << MakeCommand([](Document& doc) {
        // Ingredient display text is a "Set Display Text" step, while a glass's below is an "Edit
        // Display Text" step.
        return new SetIngredientDisplayTextCommand(doc, "Gin", QStringLiteral("Juniper."));
    }) << "Set Display Text" << Check([](const Database& db) {
        return db.colIngredients.Item("Gin")->DisplayText() == "Juniper.";
    });
    QTest::newRow("display text") << MakeCommand([](Document& doc) {
        return new SetGlassDisplayTextCommand(doc, "Coupe", "Broad and shallow.");
    }) << "Edit Display Text" << Check([](const Database& db) {
        return db.colGlasses.Item("Coupe")->DisplayText == "Broad and shallow.";
    });
}

void tst_EditCommands::doUndoRedo() {
    QFETCH(MakeCommand, make);
    QFETCH(QString, stepName);
    QFETCH(Check, done);

    // The saved files go to a temporary folder that is removed when the test ends.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Database db;
    SampleDatabase::Fill(db);
    // The data path needs its trailing slash, since the file names are appended to it.
    db.strDataPath = folder.path() + '/';
    db.strRecipeDatabase = db.DefaultRecipesFile();
    // A lower-case glass name that the rename-glass row must carry over and give back.
    db.colRecipes.Item("Manhattan")->Glass = "cocktail glass";
    // The ingredients file is saved once so there are bytes to patch.
    QVERIFY(db.SaveIngredients().ok);
    QByteArray ingredients = ReadAll(db.IngredientsFile());
    // The first record is "Spirits": a name field of " Spirits", an ounces byte of 2, which
    // only a file can give a record.
    QVERIFY(ingredients.mid(4, 7) == "Spirits");
    ingredients.replace(4, 8, " Spirits");
    ingredients[4 + 50] = 2;
    QVERIFY(WriteAll(db.IngredientsFile(), ingredients));
    // Loading the patched file puts " Spirits" and the ounces byte of 2 into the record.
    QVERIFY(!db.LoadIngredients().HasProblems());
    QCOMPARE(db.colIngredients.Item("Spirits")->OuncesByte(), quint8(2));
    const auto save = [&db] {
        // All three files are saved, and an empty array is returned if any save fails. Otherwise
        // the three files' bytes are joined so one comparison covers them all.
        for (const SaveResult& result : {db.SaveGlasses(), db.SaveIngredients(), db.SaveRecipes()})
            if (!result.ok) return QByteArray();
        return ReadAll(db.GlassesFile()) + ReadAll(db.IngredientsFile()) +
               ReadAll(db.strRecipeDatabase);
    };
    const QByteArray before = save();
    QVERIFY(!before.isEmpty());

    // The notices each step sends when done or redone, and when undone: all that the
    // windows follow. %L stands for the line key of the Manhattan's third line.
    const QHash<QString, QPair<QString, QString>> notices = {
        {"add recipe", {"Added Recipe Gimlet", "Removed Recipe Gimlet"}},
        {"add recipe, name taken", {"", ""}},
        {"remove recipe", {"Removed Recipe Manhattan", "Added Recipe Manhattan"}},
        {"rename recipe",
         {"Renamed Recipe Brooklyn from Manhattan", "Renamed Recipe Manhattan from Brooklyn"}},
        {"recipe glass", {"Changed Recipe Martini", "Changed Recipe Martini"}},
        {"recipe level", {"Changed Recipe Martini", "Changed Recipe Martini"}},
        {"instructions", {"Changed Recipe Martini", "Changed Recipe Martini"}},
        {"add line",
         {"LineAdded Recipe Martini line K0123456789ABCDEF",
          "LineRemoved Recipe Martini line K0123456789ABCDEF"}},
        {"remove line",
         {"LineRemoved Recipe Manhattan line %L", "LineAdded Recipe Manhattan line %L"}},
        {"line amount",
         {"LineChanged Recipe Manhattan line %L", "LineChanged Recipe Manhattan line %L"}},
        {"line priority",
         {"LineChanged Recipe Manhattan line %L", "LineChanged Recipe Manhattan line %L"}},
        {"add glass", {"Added Glass Tiki Mug", "Removed Glass Tiki Mug"}},
        {"add glass, name taken", {"", ""}},
        {"remove glass", {"Removed Glass Collins Glass", "Added Glass Collins Glass"}},
        {"rename glass",
         {"Renamed Glass Martini Glass from Cocktail Glass | Changed Recipe RECIPES",
          "Renamed Glass Cocktail Glass from Martini Glass | Changed Recipe RECIPES"}},
        {"hotspot", {"Changed Glass Coupe", "Changed Glass Coupe"}},
        {"add ingredient",
         {"Added Ingredient New Ingredient (change this)",
          "Removed Ingredient New Ingredient (change this)"}},
        {"remove ingredient with those below it",
         {"Removed Ingredient SUBTREE", "Added Ingredient SUBTREE"}},
        {"rename ingredient, carried into the lines",
         {"Renamed Ingredient Fresh Lime Juice from Lime Juice | Changed Recipe LIMES",
          "Renamed Ingredient Lime Juice from Fresh Lime Juice | Changed Recipe LIMES"}},
        {"rename ingredient, name field as the file had it",
         {"Renamed Ingredient Hard Liquor from Spirits",
          "Renamed Ingredient Spirits from Hard Liquor"}},
        {"ingredient hotspot", {"Changed Ingredient Gin", "Changed Ingredient Gin"}},
        {"ingredient colour", {"Changed Ingredient Gin", "Changed Ingredient Gin"}},
        {"ingredient opacity", {"Changed Ingredient Gin", "Changed Ingredient Gin"}},
        {"ingredient ounces, flag byte 2",
         {"Changed Ingredient Spirits", "Changed Ingredient Spirits"}},
        {"ingredient action", {"Changed Ingredient Gin", "Changed Ingredient Gin"}},
        {"ingredient display text", {"Changed Ingredient Gin", "Changed Ingredient Gin"}},
        {"display text", {"Changed Glass Coupe", "Changed Glass Coupe"}},
    };
    // A new data row must also get an entry here, or it fails.
    QVERIFY2(notices.contains(QTest::currentDataTag()), "every command has its notices");
    // Read before the command runs, since a removal moves the lines after it.
    const QString line = LineKey(db, "Manhattan", 2);
    const auto expected = [&](bool undone) {
        QString text = undone ? notices[QTest::currentDataTag()].second
                              : notices[QTest::currentDataTag()].first;
        // Steps carried into many records name them all in one notice.
        QStringList served, limes;
        // Recomputed from the database at each call. The glass test ignores letter case, so
        // Manhattan's "cocktail glass" counts, and break names a recipe once however many lime
        // lines it has.
        for (const auto& recipe : db.colRecipes) {
            if (recipe->Glass.compare("Cocktail Glass", Qt::CaseInsensitive) == 0 ||
                recipe->Glass == "Martini Glass")
                served << recipe->Name;
            for (const auto& named : recipe->RecipeIngredients)
                if (named->Name == "Lime Juice" || named->Name == "Fresh Lime Juice") {
                    limes << recipe->Name;
                    break;
                }
        }
        return text.replace("%L", line)
            .replace("RECIPES", served.join(','))
            .replace("LIMES", limes.join(','))
            .replace("SUBTREE", "Rum,White Rum,Dark Rum,Spiced Rum");
    };

    Document document;
    document.db = &db;
    QStringList heard;
    connect(&document, &Document::Changed, this,
            [&heard](const DataChange& change) { heard << Spelt(change); });
    // Takes and clears what was heard, so each phase is compared on its own notices only.
    const auto heardOnce = [&heard] { return std::exchange(heard, {}).join(" | "); };
    QUndoStack& stack = document.undoStack;
    // Pushed through the Document, whose own undo stack the checks below then drive.
    document.Push(make(document));
    QVERIFY(done(db));
    QCOMPARE(stack.undoText(), stepName);
    const QByteArray after = save();
    QVERIFY(!after.isEmpty());
    QCOMPARE(heardOnce(), expected(false));

    // Undo must restore the files byte for byte and send its own notices.
    stack.undo();
    QVERIFY(save() == before);
    QCOMPARE(db.colRecipes.Item("Manhattan")->Glass, QStringLiteral("cocktail glass"));
    QCOMPARE(heardOnce(), expected(true));

    // Redo must reproduce the exact bytes of the first do.
    stack.redo();
    QVERIFY(done(db));
    QVERIFY(save() == after);
    QCOMPARE(heardOnce(), expected(false));

    // A second round goes the same way.
    stack.undo();
    QVERIFY(save() == before);
    QCOMPARE(heardOnce(), expected(true));
    stack.redo();
    QVERIFY(save() == after);
    QCOMPARE(heardOnce(), expected(false));
}

// A removed or renamed record comes back in its old place, after several removals too.
void tst_EditCommands::removalsGoBackToTheirPlaces() {
    Database db;
    SampleDatabase::Fill(db);
    // At least six recipes are needed so names[0], [1], [2] and [4] all exist.
    const QStringList names = RecipeNames(db);
    QVERIFY(names.size() >= 6);
    Document doc;
    doc.db = &db;
    QUndoStack stack;
    // Removals at positions 1, 4 and 0 around a rename at 2: three fewer recipes, since the rename
    // keeps the count.
    stack.push(new RemoveRecipeCommand(doc, names[1]));
    stack.push(new RenameRecipeCommand(doc, names[2], "Renamed"));
    stack.push(new RemoveRecipeCommand(doc, names[4]));
    stack.push(new RemoveRecipeCommand(doc, names[0]));
    QCOMPARE(db.colRecipes.Count(), names.size() - 3);
    // setIndex(0) undoes all four in reverse order, and each recipe must come back at its old
    // position.
    stack.setIndex(0);
    QCOMPARE(RecipeNames(db), names);
    // Redone and undone once more, the order must still come back.
    stack.setIndex(4);
    stack.setIndex(0);
    QCOMPARE(RecipeNames(db), names);
}

// Keystrokes into one glass's display text during one visit make one step; another visit or
// another glass starts a new one; typing back to the old text leaves no step.
// An ingredient's removal takes every ingredient below it, however its children spell the
// parent's name and wherever they stand: "name>parent" a record in the collection's order.
void tst_EditCommands::removalTakesEveryIngredientBelow_data() {
    // Each record is "name>parent" in collection order; without '>' the parent is empty.
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("below");
    // Gin names SPIRITS and Sloe Gin names gin, so both count. Spirit is its own parent and Rum
    // names Spirits2, so neither is below Spirits.
    QTest::newRow("parent in other letters")
        << QStringList{"Spirits", "Gin>SPIRITS", "Sloe Gin>gin", "Spirit>Spirit", "Rum>Spirits2"}
        << "Spirits" << QStringList{"Gin", "Sloe Gin"};
    // Each child comes before its parent, yet Citrus, Lime and Key Lime (under "LIME") are all
    // found below Fruit.
    QTest::newRow("children before their parents")
        << QStringList{"Lime>Citrus", "Key Lime>LIME", "Citrus>Fruit", "Fruit", "Apple"} << "Fruit"
        << QStringList{"Citrus", "Key Lime", "Lime"};
    // A and B name each other and C names "a". Removing A finds B and C once each; D, its own
    // parent, is left out.
    QTest::newRow("a loop of parents")
        << QStringList{"A>B", "B>A", "C>a", "D>D"} << "A" << QStringList{"B", "C"};
    // Many names below: the same answers from the names folded once.
    QStringList many{"Top", "Other"};
    QStringList manyBelow;
    for (int i = 1; i <= 40; ++i) {
        // Odd children name "Top", even ones "TOP". Each grandchild names "child i", and Early i
        // names GRANDCHILD 41−i; for example, Early 1 hangs below Grandchild 40, a record not yet
        // added when Early 1 is. That makes 120 names below Top.
        many << QStringLiteral("Child %1>%2").arg(i).arg(i % 2 ? "Top" : "TOP");
        many << QStringLiteral("Grandchild %1>child %1").arg(i);
        many << QStringLiteral("Early %1>GRANDCHILD %2").arg(i).arg(41 - i);
        manyBelow << QStringLiteral("Child %1").arg(i) << QStringLiteral("Grandchild %1").arg(i)
                  << QStringLiteral("Early %1").arg(i);
    }
    // Stranger hangs below Other, and Orphan names Child 41, which does not exist, so neither is
    // below Top.
    many << "Stranger>Other"
         << "Orphan>Child 41";
    QTest::newRow("many below") << many << "Top" << manyBelow;
}

void tst_EditCommands::removalTakesEveryIngredientBelow() {
    QFETCH(QStringList, records);
    QFETCH(QString, name);
    QFETCH(QStringList, below);
    Database db;
    for (const QString& record : std::as_const(records)) {
        auto ingredient = std::make_shared<Ingredient>();
        ingredient->SetName(record.section(QLatin1Char('>'), 0, 0));
        ingredient->SetParentItem(record.section(QLatin1Char('>'), 1));
        // Each name must be new to the collection.
        QVERIFY(db.colIngredients.Add(ingredient, ingredient->Name()));
    }
    // The removed name comes first and the rest may come in any order, hence the sort before
    // comparing.
    QStringList found = RemoveIngredientCommand::Subtree(db, name);
    QVERIFY(!found.isEmpty());
    QCOMPARE(found.takeFirst(), name);
    found.sort();
    below.sort();
    QCOMPARE(found, below);
}

void tst_EditCommands::displayTextTypingOfOneVisitIsOneStep() {
    Database db;
    SampleDatabase::Fill(db);
    const QString old = db.colGlasses.Item("Coupe")->DisplayText;
    Document doc;
    doc.db = &db;
    QUndoStack stack;
    // Three keystrokes with visit 1 merge into one step.
    for (const char* text : {"B", "Br", "Bro"})
        stack.push(new SetGlassDisplayTextCommand(doc, "Coupe", text, 1));
    QCOMPARE(stack.count(), 1);
    // Visit 2 starts a new step, and another glass with the same visit starts a third.
    stack.push(new SetGlassDisplayTextCommand(doc, "Coupe", "Broa", 2));
    stack.push(new SetGlassDisplayTextCommand(doc, "Shot Glass", "Small", 2));
    QCOMPARE(stack.count(), 3);
    // The first two undos take back Shot Glass and "Broa", leaving "Bro"; the third takes back the
    // whole of visit 1.
    stack.undo();
    stack.undo();
    QCOMPARE(db.colGlasses.Item("Coupe")->DisplayText, QStringLiteral("Bro"));
    stack.undo();
    QCOMPARE(db.colGlasses.Item("Coupe")->DisplayText, old);

    QUndoStack back;
    back.push(new SetGlassDisplayTextCommand(doc, "Coupe", "X", 3));
    // Typing back to the old text within visit 3 leaves the stack empty and the text as it was.
    back.push(new SetGlassDisplayTextCommand(doc, "Coupe", old, 3));
    QCOMPARE(back.count(), 0);
    QCOMPARE(db.colGlasses.Item("Coupe")->DisplayText, old);
}

QTEST_GUILESS_MAIN(tst_EditCommands)
#include "tst_EditCommands.moc"
