/*
 * Writes the four data files into a folder it creates. Each file is a record count followed by
 * records from ByteBuilder, seeded with names that clash only by case, parents and glasses that do
 * not exist, a self-parent, a negative text length and a recipe cut short. QVERIFY returns from
 * this function on failure, so a caller has to check QTest::currentTestFailed() afterwards.
 */
#pragma once

#include <QDir>
#include <QString>
#include <QtTest>

#include "ByteBuilder.h"
#include "FileBytes.h"

// The data files check finds one problem of each kind in.
inline void WriteCheckFixture(const QString& folder) {
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteAll(folder + QStringLiteral("/Glasses.Dat"),
                     ByteBuilder().Int32(3).Glass("Highball").Glass("Coupe").Glass("HIGHBALL")));
    // The seventh record is written field by field, in the order Ingredient() uses, because
    // Ingredient() takes the length from its text and cannot give -5. Nothing follows that length.
    QVERIFY(WriteAll(folder + QStringLiteral("/Ingredients.Dat"),
                     ByteBuilder()
                         .Int32(7)
                         .Ingredient("Spirits")
                         .Ingredient("Gin", "Spirits")
                         .Ingredient("Rum", "100% %2 Spirits")
                         .Ingredient("100% %2 Spirits", "Spirits")
                         .Ingredient("Lime", "Citrus")
                         .Ingredient("Loop", "Loop")
                         // A display text length below zero: read as empty.
                         .Fixed("Mint")
                         .U8(0)
                         .U8(0)
                         .Int32(0)
                         .U8(0)
                         .Fixed("")
                         .Fixed("")
                         .Fixed("")
                         .Fixed("")
                         .Fixed("")
                         .Fixed("")
                         .Fixed("")
                         .U8(0)
                         .Int32(-5)));
    // Five headers are declared, but Broken declares three lines and only one follows, so the file
    // ends inside that record. Hurricane is no glass, highball and martini differ from existing
    // names only by case, and Basil is no ingredient.
    QVERIFY(WriteAll(folder + QStringLiteral("/Recipes.Dat"),
                     ByteBuilder()
                         .Int32(5)
                         .Recipe("Martini", 1, "", "Highball", 19)
                         .Line("Gin", 40, 0)
                         .Recipe("Daiquiri", 1, "", "Hurricane")
                         .Line("Rum", 8, 0)
                         .Recipe("Mojito", 3, "", "highball", 20)
                         .Line("Gin", 8, 10)
                         .Line("Mint", 0, 0)
                         .Line("Basil", 4, 1)
                         .Recipe("martini")
                         .Recipe("Broken", 3)
                         .Line("Gin", 8, 0)));
    // The second topic repeats the first name in lower case and has no data.
    QVERIFY(WriteAll(folder + QStringLiteral("/Help.Dat"),
                     ByteBuilder().Int32(2).HelpTopic("Using", "Text").HelpTopic("using")));
}
