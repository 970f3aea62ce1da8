#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "AddGlassCommand.h"
#include "AddIngredientCommand.h"
#include "AddRecipeCommand.h"
#include "AddRecipeLineCommand.h"
#include "Database.h"
#include "FileBytes.h"
#include "RemoveGlassCommand.h"
#include "RemoveIngredientCommand.h"
#include "RemoveRecipeCommand.h"
#include "RemoveRecipeLineCommand.h"
#include "RenameGlassCommand.h"
#include "RenameIngredientCommand.h"
#include "RenameRecipeCommand.h"
#include "SampleDatabase.h"
#include "SetGlassDisplayTextCommand.h"
#include "SetGlassHotspotCommand.h"
#include "SetIngredientValueCommand.h"
#include "SetLineAmountCommand.h"
#include "SetLinePriorityCommand.h"
#include "SetRecipeGlassCommand.h"
#include "SetRecipeInstructionsCommand.h"
#include "SetRecipeLevelCommand.h"

using MakeCommand = std::function<RecordCommand*(Database&)>;
using Check = std::function<bool(const Database&)>;
Q_DECLARE_METATYPE(MakeCommand)
Q_DECLARE_METATYPE(Check)

namespace {

// The key of a recipe's line at a position: line keys are made up anew for every sample.
QString LineKey(const Database& db, const QString& recipe, int position) {
    return db.colRecipes.Item(recipe)->RecipeIngredients.KeyAt(position);
}

// How many recipe lines name an ingredient.
int LinesNaming(const Database& db, const QString& ingredient) {
    int count = 0;
    for (const auto& recipe : db.colRecipes)
        for (const auto& line : recipe->RecipeIngredients) count += line->Name == ingredient;
    return count;
}

RecordCommand* SetValue(Database& db, const QString& name, SetIngredientValueCommand::Value value,
                        const QVariant& to) {
    return new SetIngredientValueCommand(db, name, value, to);
}

QStringList RecipeNames(const Database& db) {
    QStringList names;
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
    void displayTextTypingOfOneVisitIsOneStep();
};

void tst_EditCommands::doUndoRedo_data() {
    QTest::addColumn<MakeCommand>("make");
    QTest::addColumn<QString>("stepName");
    QTest::addColumn<Check>("done");

    QTest::newRow("add recipe") << MakeCommand([](Database& db) {
        return new AddRecipeCommand(db, "Gimlet");
    }) << "Add Recipe" << Check([](const Database& db) {
        return db.colRecipes.Contains("Gimlet");
    });
    // The name is taken in another letter case: nothing is added, and undo must not take
    // the recipe that was there away.
    QTest::newRow("add recipe, name taken")
        << MakeCommand([](Database& db) { return new AddRecipeCommand(db, "MARTINI"); })
        << "Add Recipe" << Check([](const Database& db) {
               return db.colRecipes.Item("Martini")->Name == "Martini";
           });
    QTest::newRow("remove recipe")
        << MakeCommand([](Database& db) { return new RemoveRecipeCommand(db, "Manhattan"); })
        << "Remove Recipe"
        << Check([](const Database& db) { return !db.colRecipes.Contains("Manhattan"); });
    QTest::newRow("rename recipe") << MakeCommand([](Database& db) {
        return new RenameRecipeCommand(db, "Manhattan", "Brooklyn");
    }) << "Rename Recipe" << Check([](const Database& db) {
        return db.colRecipes.Contains("Brooklyn") && !db.colRecipes.Contains("Manhattan");
    });
    QTest::newRow("recipe glass") << MakeCommand([](Database& db) {
        return new SetRecipeGlassCommand(db, "Martini", "Coupe");
    }) << "Set Glass" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->Glass == "Coupe";
    });
    QTest::newRow("recipe level") << MakeCommand([](Database& db) {
        return new SetRecipeLevelCommand(db, "Martini", 7);
    }) << "Set Level" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->Level == 7;
    });
    QTest::newRow("instructions") << MakeCommand([](Database& db) {
        return new SetRecipeInstructionsCommand(db, "Martini", "Stir.\r\nStrain.");
    }) << "Edit Instructions" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->Instructions == "Stir.\r\nStrain.";
    });
    QTest::newRow("add line") << MakeCommand([](Database& db) {
        return new AddRecipeLineCommand(db, "Martini", "K0123456789ABCDEF", "Olive");
    }) << "Add Ingredient" << Check([](const Database& db) {
        return db.colRecipes.Item("Martini")->RecipeIngredients.Count() == 4;
    });
    QTest::newRow("remove line") << MakeCommand([](Database& db) {
        return new RemoveRecipeLineCommand(db, "Manhattan", LineKey(db, "Manhattan", 2));
    }) << "Remove Ingredient" << Check([](const Database& db) {
        return db.colRecipes.Item("Manhattan")->RecipeIngredients.Count() == 3;
    });
    QTest::newRow("line amount") << MakeCommand([](Database& db) {
        return new SetLineAmountCommand(db, "Manhattan", LineKey(db, "Manhattan", 2), 24);
    }) << "Set Amount" << Check([](const Database& db) {
        return db.colRecipes.Item("Manhattan")->RecipeIngredients.Item(2)->Amount == 24;
    });
    QTest::newRow("line priority") << MakeCommand([](Database& db) {
        return new SetLinePriorityCommand(db, "Manhattan", LineKey(db, "Manhattan", 2), 5);
    }) << "Set Priority" << Check([](const Database& db) {
        return db.colRecipes.Item("Manhattan")->RecipeIngredients.Item(2)->Priority == 5;
    });

    QTest::newRow("add glass") << MakeCommand([](Database& db) {
        return new AddGlassCommand(db, "Tiki Mug");
    }) << "Add Glass" << Check([](const Database& db) {
        return db.colGlasses.Contains("Tiki Mug");
    });
    QTest::newRow("add glass, name taken")
        << MakeCommand([](Database& db) { return new AddGlassCommand(db, "coupe"); }) << "Add Glass"
        << Check([](const Database& db) { return db.colGlasses.Item("Coupe")->Name == "Coupe"; });
    QTest::newRow("remove glass") << MakeCommand([](Database& db) {
        return new RemoveGlassCommand(db, "Collins Glass");
    }) << "Remove Glass" << Check([](const Database& db) {
        return !db.colGlasses.Contains("Collins Glass");
    });
    // The recipes served in the glass follow the new name; undo gives each its own spelling
    // back (the fixture spells the Manhattan's glass in small letters).
    QTest::newRow("rename glass") << MakeCommand([](Database& db) {
        return new RenameGlassCommand(db, "Cocktail Glass", "Martini Glass");
    }) << "Rename Glass" << Check([](const Database& db) {
        return db.colGlasses.Contains("Martini Glass") &&
               db.colRecipes.Item("Manhattan")->Glass == "Martini Glass";
    });
    QTest::newRow("hotspot") << MakeCommand([](Database& db) {
        return new SetGlassHotspotCommand(db, "Coupe", 42);
    }) << "Set Hotspot" << Check([](const Database& db) {
        return db.colGlasses.Item("Coupe")->HotSpotID == 42;
    });
    using V = SetIngredientValueCommand;
    QTest::newRow("add ingredient")
        << MakeCommand([](Database& db) { return new AddIngredientCommand(db, "Rum"); })
        << "Add Ingredient" << Check([](const Database& db) {
               return db.colIngredients.Item(AddIngredientCommand::NewName)->ParentItem() == "Rum";
           });
    QTest::newRow("remove ingredient with those below it")
        << MakeCommand([](Database& db) { return new RemoveIngredientCommand(db, "Rum"); })
        << "Remove Ingredient" << Check([](const Database& db) {
               return !db.colIngredients.Contains("Rum") && !db.colIngredients.Contains("Dark Rum");
           });
    QTest::newRow("rename ingredient, carried into the lines") << MakeCommand([](Database& db) {
        return new RenameIngredientCommand(db, "Lime Juice", "Fresh Lime Juice");
    }) << "Rename Ingredient" << Check([](const Database& db) {
        return LinesNaming(db, "Lime Juice") == 0 && LinesNaming(db, "Fresh Lime Juice") > 1;
    });
    QTest::newRow("rename ingredient, name field as the file had it")
        << MakeCommand([](Database& db) {
               return new RenameIngredientCommand(db, "Spirits", "Hard Liquor");
           })
        << "Rename Ingredient"
        << Check([](const Database& db) { return db.colIngredients.Contains("Hard Liquor"); });
    QTest::newRow("ingredient hotspot")
        << MakeCommand([](Database& db) { return SetValue(db, "Gin", V::HotSpotID, 17); })
        << "Set Hotspot ID" << Check([](const Database& db) {
               return db.colIngredients.Item("Gin")->HotSpotID() == 17;
           });
    QTest::newRow("ingredient colour")
        << MakeCommand([](Database& db) { return SetValue(db, "Gin", V::Color, 0x123456); })
        << "Set Color" << Check([](const Database& db) {
               return db.colIngredients.Item("Gin")->Color() == 0x123456;
           });
    QTest::newRow("ingredient opacity")
        << MakeCommand([](Database& db) { return SetValue(db, "Gin", V::Opacity, 40); })
        << "Set Opacity"
        << Check([](const Database& db) { return db.colIngredients.Item("Gin")->Opacity() == 40; });
    QTest::newRow("ingredient ounces, flag byte 2")
        << MakeCommand([](Database& db) { return SetValue(db, "Spirits", V::Ounces, false); })
        << "Set Ounces"
        << Check([](const Database& db) { return !db.colIngredients.Item("Spirits")->Ounces(); });
    QTest::newRow("ingredient action")
        << MakeCommand([](Database& db) { return SetValue(db, "Gin", V::Action, true); })
        << "Set Action"
        << Check([](const Database& db) { return db.colIngredients.Item("Gin")->Action(); });
    QTest::newRow("ingredient display text") << MakeCommand([](Database& db) {
        return SetValue(db, "Gin", V::DisplayText, QStringLiteral("Juniper."));
    }) << "Set Display Text" << Check([](const Database& db) {
        return db.colIngredients.Item("Gin")->DisplayText() == "Juniper.";
    });
    QTest::newRow("display text") << MakeCommand([](Database& db) {
        return new SetGlassDisplayTextCommand(db, "Coupe", "Broad and shallow.");
    }) << "Edit Display Text" << Check([](const Database& db) {
        return db.colGlasses.Item("Coupe")->DisplayText == "Broad and shallow.";
    });
}

void tst_EditCommands::doUndoRedo() {
    QFETCH(MakeCommand, make);
    QFETCH(QString, stepName);
    QFETCH(Check, done);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Database db;
    SampleDatabase::Fill(db);
    db.strDataPath = folder.path() + '/';
    db.strRecipeDatabase = db.DefaultRecipesFile();
    db.colRecipes.Item("Manhattan")->Glass = "cocktail glass";
    QVERIFY(db.SaveIngredients().ok);
    QByteArray ingredients = ReadAll(db.IngredientsFile());
    // The first record is "Spirits": a name field of " Spirits", an ounces byte of 2, which
    // only a file can give a record.
    QVERIFY(ingredients.mid(4, 7) == "Spirits");
    ingredients.replace(4, 8, " Spirits");
    ingredients[4 + 50] = 2;
    QVERIFY(WriteAll(db.IngredientsFile(), ingredients));
    QVERIFY(!db.LoadIngredients().HasProblems());
    QCOMPARE(db.colIngredients.Item("Spirits")->OuncesByte(), quint8(2));
    const auto save = [&db] {
        for (const SaveResult& result : {db.SaveGlasses(), db.SaveIngredients(), db.SaveRecipes()})
            if (!result.ok) return QByteArray();
        return ReadAll(db.GlassesFile()) + ReadAll(db.IngredientsFile()) +
               ReadAll(db.strRecipeDatabase);
    };
    const QByteArray before = save();
    QVERIFY(!before.isEmpty());

    QUndoStack stack;
    stack.push(make(db));
    QVERIFY(done(db));
    QCOMPARE(stack.undoText(), stepName);
    const QByteArray after = save();
    QVERIFY(!after.isEmpty());

    stack.undo();
    QVERIFY(save() == before);
    QCOMPARE(db.colRecipes.Item("Manhattan")->Glass, QStringLiteral("cocktail glass"));

    stack.redo();
    QVERIFY(done(db));
    QVERIFY(save() == after);

    // A second round goes the same way.
    stack.undo();
    QVERIFY(save() == before);
    stack.redo();
    QVERIFY(save() == after);
}

// A removed or renamed record comes back in its old place, after several removals too.
void tst_EditCommands::removalsGoBackToTheirPlaces() {
    Database db;
    SampleDatabase::Fill(db);
    const QStringList names = RecipeNames(db);
    QVERIFY(names.size() >= 6);
    QUndoStack stack;
    stack.push(new RemoveRecipeCommand(db, names[1]));
    stack.push(new RenameRecipeCommand(db, names[2], "Renamed"));
    stack.push(new RemoveRecipeCommand(db, names[4]));
    stack.push(new RemoveRecipeCommand(db, names[0]));
    QCOMPARE(db.colRecipes.Count(), names.size() - 3);
    stack.setIndex(0);
    QCOMPARE(RecipeNames(db), names);
    stack.setIndex(4);
    stack.setIndex(0);
    QCOMPARE(RecipeNames(db), names);
}

// Keystrokes into one glass's display text during one visit make one step; another visit or
// another glass starts a new one; typing back to the old text leaves no step.
void tst_EditCommands::displayTextTypingOfOneVisitIsOneStep() {
    Database db;
    SampleDatabase::Fill(db);
    const QString old = db.colGlasses.Item("Coupe")->DisplayText;
    QUndoStack stack;
    for (const char* text : {"B", "Br", "Bro"})
        stack.push(new SetGlassDisplayTextCommand(db, "Coupe", text, 1));
    QCOMPARE(stack.count(), 1);
    stack.push(new SetGlassDisplayTextCommand(db, "Coupe", "Broa", 2));
    stack.push(new SetGlassDisplayTextCommand(db, "Shot Glass", "Small", 2));
    QCOMPARE(stack.count(), 3);
    stack.undo();
    stack.undo();
    QCOMPARE(db.colGlasses.Item("Coupe")->DisplayText, QStringLiteral("Bro"));
    stack.undo();
    QCOMPARE(db.colGlasses.Item("Coupe")->DisplayText, old);

    QUndoStack back;
    back.push(new SetGlassDisplayTextCommand(db, "Coupe", "X", 3));
    back.push(new SetGlassDisplayTextCommand(db, "Coupe", old, 3));
    QCOMPARE(back.count(), 0);
    QCOMPARE(db.colGlasses.Item("Coupe")->DisplayText, old);
}

QTEST_GUILESS_MAIN(tst_EditCommands)
#include "tst_EditCommands.moc"
