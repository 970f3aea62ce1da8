/*
 * Builds a fixed sample database from static tables and writes it to disk. Fill clears and refills
 * a Database's glass, ingredient, recipe and help-topic collections from these tables. Recipes
 * refer to glasses, and recipe lines to ingredients, only through name strings. Write points a
 * fresh Database at a folder, calls Fill, and has the Database save its glasses, ingredients and
 * recipes. It then writes the help file itself through WriteHelpFile, from the same HelpTopics
 * table that Fill uses.
 */
#include "SampleDatabase.h"

#include <QDir>
#include <QSaveFile>
#include <memory>

#include "CodePage.h"
#include "DataWriter.h"
#include "Database.h"
#include "FixedText.h"
#include "NewUniqueKey.h"

namespace {

// One glass row: its name, the number stored in HotSpotID, and the text copied into DisplayText.
struct GlassSpec {
    const char* name;
    quint8 hotspot;
    const char* text;
};

// Glass names become collection keys and are what each recipe's glass field names, so renaming an
// entry here means renaming it in Recipes as well.
const GlassSpec Glasses[] = {
    {"Cocktail Glass", 1, "A stemmed glass with a cone-shaped bowl."},
    {"Highball Glass", 2, "A tall, straight glass for mixed drinks over ice."},
    {"Old Fashioned Glass", 3, "A short, heavy tumbler."},
    {"Collins Glass", 4, "Taller and narrower than a highball glass."},
    {"Champagne Flute", 5, "A tall, narrow stemmed glass that keeps the bubbles."},
    {"Margarita Glass", 6, "A wide, stepped bowl on a stem."},
    {"Hurricane Glass", 7, "A tall, curved glass for tropical drinks."},
    {"Shot Glass", 8, "A small glass for one measure."},
    {"Wine Glass", 9, "A stemmed glass with a rounded bowl."},
    {"Irish Coffee Mug", 10, "A heat-proof glass mug with a handle."},
    {"Copper Mug", 11, "A copper mug that keeps the drink cold."},
    {"Coupe", 255, "A shallow, broad-bowled stemmed glass."},
};

// One ingredient row. parent is either the name of another entry in this table or empty for a
// top-level group. ounces also sets the opacity in Fill. rgb is written as 0xRRGGBB and reordered
// when stored.
struct IngredientSpec {
    const char* name;
    const char* parent;
    bool ounces;
    quint32 rgb;
};

// Parents come before their children.
const IngredientSpec Ingredients[] = {
    {"Spirits", "", true, 0xE0D8C0},
    {"Liqueurs", "", true, 0xC08040},
    {"Mixers", "", true, 0xF0F0F0},
    {"Juices", "", true, 0xF0C020},
    {"Garnishes", "", false, 0x40A040},
    {"Other", "", true, 0xFFFFFF},
    {"Gin", "Spirits", true, 0xF8F8F8},
    {"Vodka", "Spirits", true, 0xFAFAFA},
    {"Rum", "Spirits", true, 0xE8D8B0},
    {"Tequila", "Spirits", true, 0xF0E8C8},
    {"Whiskey", "Spirits", true, 0xC07830},
    {"Brandy", "Spirits", true, 0xA85820},
    {"White Rum", "Rum", true, 0xF8F8F0},
    {"Dark Rum", "Rum", true, 0x704010},
    {"Spiced Rum", "Rum", true, 0xA06020},
    {"Bourbon", "Whiskey", true, 0xB87028},
    {"Rye Whiskey", "Whiskey", true, 0xB06828},
    {"Scotch", "Whiskey", true, 0xC88838},
    {"Irish Whiskey", "Whiskey", true, 0xD09040},
    {"Triple Sec", "Liqueurs", true, 0xF8F8F8},
    {"Coffee Liqueur", "Liqueurs", true, 0x301808},
    {"Amaretto", "Liqueurs", true, 0xA05018},
    {"Sweet Vermouth", "Liqueurs", true, 0x802010},
    {"Dry Vermouth", "Liqueurs", true, 0xF0F0D8},
    {"Campari", "Liqueurs", true, 0xD01818},
    {"Club Soda", "Mixers", true, 0xF8F8F8},
    {"Tonic Water", "Mixers", true, 0xF8F8F8},
    {"Cola", "Mixers", true, 0x301000},
    {"Ginger Beer", "Mixers", true, 0xE8D8A0},
    {"Simple Syrup", "Mixers", true, 0xF8F8F0},
    {"Grenadine", "Mixers", true, 0xC00020},
    {"Angostura Bitters", "Mixers", false, 0x602010},
    {"Lime Juice", "Juices", true, 0xD0F0A0},
    {"Lemon Juice", "Juices", true, 0xF8F0A0},
    {"Orange Juice", "Juices", true, 0xF8A020},
    {"Cranberry Juice", "Juices", true, 0xC01030},
    {"Pineapple Juice", "Juices", true, 0xF8E060},
    {"Tomato Juice", "Juices", true, 0xD02010},
    {"Lime Wedge", "Garnishes", false, 0x60C030},
    {"Lemon Twist", "Garnishes", false, 0xF8E020},
    {"Orange Slice", "Garnishes", false, 0xF89020},
    {"Maraschino Cherry", "Garnishes", false, 0xC00010},
    {"Olive", "Garnishes", false, 0x608020},
    {"Mint Leaves", "Garnishes", false, 0x30A030},
    {"Celery Stalk", "Garnishes", false, 0x90D060},
    {"Sugar Cube", "Other", false, 0xFFFFFF},
    {"Cream", "Other", true, 0xFFF8E8},
    {"Coffee", "Other", true, 0x402010},
    {"Coconut Cream", "Other", true, 0xFFFFF0},
    {"Worcestershire Sauce", "Other", false, 0x401808},
};

// ingredient must match a name in Ingredients exactly, because a line holds only the name.
struct LineSpec {
    const char* ingredient;
    int amount;  // amount code
    int priority;
};

// glass must match a name in Glasses exactly. The entries in lines are added to the recipe in the
// order written, each with its own key.
struct RecipeSpec {
    const char* name;
    const char* glass;
    int level;
    const char* instructions;
    std::initializer_list<LineSpec> lines;
};

// Amount codes: 16 = 1 oz, 24 = 1 1/2 oz, 32 = 2 oz, 12 = 3/4 oz, 8 = 1/2 oz,
// 6 = Dash, 7 = Splash, 17 = Top, 65 = Fill.
const RecipeSpec Recipes[] = {
    {"Martini",
     "Cocktail Glass",
     2,
     "Stir gin and vermouth with ice. Strain into a chilled glass and garnish with an olive.",
     {{"Gin", 40, 0}, {"Dry Vermouth", 8, 1}, {"Olive", 0, 9}}},
    {"Manhattan",
     "Cocktail Glass",
     3,
     "Stir with ice and strain into a chilled glass. Garnish with a cherry.",
     {{"Rye Whiskey", 32, 0},
      {"Sweet Vermouth", 16, 1},
      {"Angostura Bitters", 6, 2},
      {"Maraschino Cherry", 0, 9}}},
    {"Old Fashioned",
     "Old Fashioned Glass",
     3,
     "Muddle the sugar with the bitters, add the bourbon and ice, and stir.",
     {{"Sugar Cube", 0, 0},
      {"Angostura Bitters", 6, 1},
      {"Bourbon", 32, 2},
      {"Orange Slice", 0, 9}}},
    {"Margarita",
     "Margarita Glass",
     2,
     "Shake with ice and strain into a salt-rimmed glass.",
     {{"Tequila", 32, 0}, {"Triple Sec", 16, 1}, {"Lime Juice", 16, 2}, {"Lime Wedge", 0, 9}}},
    {"Daiquiri",
     "Coupe",
     1,
     "Shake hard with ice and strain into a chilled coupe.",
     {{"White Rum", 32, 0}, {"Lime Juice", 16, 1}, {"Simple Syrup", 12, 2}}},
    {"Mojito",
     "Highball Glass",
     4,
     "Muddle the mint with lime juice and syrup, add rum and ice, top with soda.",
     {{"Mint Leaves", 0, 0},
      {"Lime Juice", 16, 1},
      {"Simple Syrup", 8, 2},
      {"White Rum", 32, 3},
      {"Club Soda", 17, 4},
      {"Lime Wedge", 0, 9}}},
    {"Cosmopolitan",
     "Cocktail Glass",
     3,
     "Shake with ice and strain into a chilled glass.",
     {{"Vodka", 24, 0},
      {"Triple Sec", 16, 1},
      {"Cranberry Juice", 16, 2},
      {"Lime Juice", 8, 3},
      {"Lemon Twist", 0, 9}}},
    {"Negroni",
     "Old Fashioned Glass",
     2,
     "Stir over ice and garnish with an orange slice.",
     {{"Gin", 16, 0}, {"Campari", 16, 1}, {"Sweet Vermouth", 16, 2}, {"Orange Slice", 0, 9}}},
    {"Moscow Mule",
     "Copper Mug",
     1,
     "Build over ice in the mug and stir gently.",
     {{"Vodka", 32, 0}, {"Lime Juice", 8, 1}, {"Ginger Beer", 65, 2}, {"Lime Wedge", 0, 9}}},
    {"Whiskey Sour",
     "Old Fashioned Glass",
     3,
     "Shake without ice, then with ice, and strain over fresh ice.",
     {{"Bourbon", 32, 0},
      {"Lemon Juice", 16, 1},
      {"Simple Syrup", 12, 2},
      {"Maraschino Cherry", 0, 9}}},
    {"Tom Collins",
     "Collins Glass",
     2,
     "Shake gin, lemon and syrup with ice, strain over ice and top with soda.",
     {{"Gin", 32, 0},
      {"Lemon Juice", 16, 1},
      {"Simple Syrup", 8, 2},
      {"Club Soda", 65, 3},
      {"Lemon Twist", 0, 9}}},
    {"Gin and Tonic",
     "Highball Glass",
     0,
     "Pour the gin over ice and fill with tonic water.",
     {{"Gin", 32, 0}, {"Tonic Water", 65, 1}, {"Lime Wedge", 0, 9}}},
    {"Cuba Libre",
     "Highball Glass",
     0,
     "Pour the rum over ice, add the lime juice and fill with cola.",
     {{"White Rum", 32, 0}, {"Lime Juice", 8, 1}, {"Cola", 65, 2}, {"Lime Wedge", 0, 9}}},
    {"Pina Colada",
     "Hurricane Glass",
     4,
     "Blend with crushed ice until smooth.",
     {{"White Rum", 32, 0},
      {"Coconut Cream", 16, 1},
      {"Pineapple Juice", 48, 2},
      {"Maraschino Cherry", 0, 9}}},
    {"Mai Tai",
     "Old Fashioned Glass",
     5,
     "Shake with crushed ice and pour unstrained. Float the dark rum on top.",
     {{"White Rum", 24, 0},
      {"Amaretto", 8, 1},
      {"Triple Sec", 8, 2},
      {"Lime Juice", 12, 3},
      {"Dark Rum", 8, 4},
      {"Mint Leaves", 0, 9}}},
    {"Bloody Mary",
     "Highball Glass",
     4,
     "Stir gently with ice and garnish with a celery stalk.",
     {{"Vodka", 24, 0},
      {"Tomato Juice", 48, 1},
      {"Lemon Juice", 8, 2},
      {"Worcestershire Sauce", 6, 3},
      {"Celery Stalk", 0, 9}}},
    {"White Russian",
     "Old Fashioned Glass",
     1,
     "Pour vodka and coffee liqueur over ice and float the cream.",
     {{"Vodka", 32, 0}, {"Coffee Liqueur", 16, 1}, {"Cream", 16, 2}}},
    {"Sidecar",
     "Coupe",
     3,
     "Shake with ice and strain into a sugar-rimmed coupe.",
     {{"Brandy", 32, 0}, {"Triple Sec", 12, 1}, {"Lemon Juice", 12, 2}}},
    {"Screwdriver",
     "Highball Glass",
     0,
     "Pour vodka over ice and fill with orange juice.",
     {{"Vodka", 32, 0}, {"Orange Juice", 65, 1}, {"Orange Slice", 0, 9}}},
    {"Irish Coffee",
     "Irish Coffee Mug",
     2,
     "Stir whiskey and sugar into hot coffee and float lightly whipped cream on top.",
     {{"Irish Whiskey", 24, 0}, {"Sugar Cube", 0, 1}, {"Coffee", 65, 2}, {"Cream", 17, 3}}},
    {"Tequila Sunrise",
     "Highball Glass",
     1,
     "Pour tequila and orange juice over ice, then let the grenadine sink.",
     {{"Tequila", 32, 0}, {"Orange Juice", 64, 1}, {"Grenadine", 7, 2}, {"Orange Slice", 0, 9}}},
    {"Dark 'n' Stormy",
     "Highball Glass",
     1,
     "Fill the glass with ice and ginger beer and float the dark rum.",
     {{"Ginger Beer", 65, 0}, {"Dark Rum", 32, 1}, {"Lime Wedge", 0, 9}}},
};

// One help topic. name becomes both the collection key and the fixed-width name in the help file.
// text keeps its CRLF line breaks as written.
struct HelpSpec {
    const char* name;
    const char* text;
};

// Both Fill and WriteHelpFile read this one table, so the in-memory topics and the written help
// file list the same topics in the same order.
const HelpSpec HelpTopics[] = {
    {"Getting Started",
     "The toolbox on the left opens the windows of the editor.\r\n\r\n"
     "Edit Recipes opens the recipe editor, Browse Recipes shows one recipe at a time as a "
     "printable page, and Show Help opens this help.\r\n\r\n"
     "Everything you change is kept in memory and written to the data files when you quit."},
    {"Editing Recipes",
     "Select a recipe in the upper list to show it below.\r\n\r\n"
     "Press INS in the list to add a recipe, DEL to remove the selected one, and F2 to rename it. "
     "Choose the glass and the level from their lists; type the instructions in the box at the "
     "bottom."},
    {"Ingredient Lines",
     "Press INS in the ingredient list of a recipe to pick a new ingredient from the tree, and DEL "
     "to remove the selected line.\r\n\r\n"
     "Choose the amount and the priority of the selected line from their lists. Lines are "
     "ordered by priority the next time the database is loaded; Garnish comes last."},
    {"Browsing and Printing",
     "The recipe browser lists every recipe. Click a name to show the recipe with its glass, "
     "ingredients, amounts and instructions.\r\n\r\nClick Print Recipe to print the page as "
     "shown."},
    {"Opening Another Database",
     "In the recipe editor, choose Actions, Open Database (Ctrl+O) to edit another recipe file. "
     "The recipes you edited so far are saved first."},
};

// Every table string goes through Latin-1, so each byte becomes exactly one character.
QString Text(const char* latin1) { return QString::fromLatin1(latin1); }

// Writes through QSaveFile, so the target is replaced only when commit succeeds; on any failure
// the partial temporary file is dropped and any earlier file is left untouched. The layout is a
// 32-bit topic count, then for each topic a name of FixedText::Width bytes, a 32-bit byte length,
// and that many bytes of code-page text.
bool WriteHelpFile(const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    DataWriter out(&file);
    // The count comes from the table's size, which matches the number of records the loop below
    // writes.
    out.WriteInt32(static_cast<qint32>(std::size(HelpTopics)));
    for (const HelpSpec& topic : HelpTopics) {
        // A fixed-size buffer, so every name takes the same number of bytes in the file whatever
        // its length.
        char name[FixedText::Width];
        FixedText::Put(Text(topic.name), name);
        out.Write(name, FixedText::Width);
        // The stored length is the size of the encoded bytes, not the QString length, so it tells
        // exactly how many bytes the topic text takes.
        const QByteArray data = CodePage::Encode(Text(topic.text));
        out.WriteInt32(static_cast<qint32>(data.size()));
        out.Write(data);
    }
    // A failure in the writer, the flush or the commit is reported the same way, with the file's
    // error string, and nothing is left in place of the target.
    if (!out.Ok() || !file.flush() || !file.commit()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace

// Each collection is cleared before it is filled, so calling Fill on a loaded Database replaces
// its contents instead of adding to them. The order is glasses, ingredients, recipes, help topics,
// with no lookups between them.
void SampleDatabase::Fill(Database& db) {
    db.colGlasses.Clear();
    for (const GlassSpec& entry : Glasses) {
        auto glass = std::make_shared<Glass>();
        glass->Name = Text(entry.name);
        glass->HotSpotID = entry.hotspot;
        glass->DisplayText = Text(entry.text);
        db.colGlasses.Add(glass, glass->Name);
    }
    db.colIngredients.Clear();
    // Ingredient hot spots are numbered from 0 in table order, one per entry, so moving a row in
    // the table changes the numbers of the rows after it.
    int hotspot = 0;
    for (const IngredientSpec& entry : Ingredients) {
        auto ingredient = std::make_shared<Ingredient>();
        ingredient->SetName(Text(entry.name));
        ingredient->SetParentItem(Text(entry.parent));
        ingredient->SetOunces(entry.ounces);
        ingredient->SetAction(false);
        // Stored as red + 256 * green + 65536 * blue.
        const qint32 red = (entry.rgb >> 16) & 0xFF, green = (entry.rgb >> 8) & 0xFF,
                     blue = entry.rgb & 0xFF;
        // For example, Grenadine 0xC00020 splits into red 192, green 0 and blue 32, and is stored
        // as 192 + 65536 * 32 = 2097344.
        ingredient->SetColor(red + 256 * green + 65536 * blue);
        // Ingredients measured in ounces get opacity 80; the others get 100.
        ingredient->SetOpacity(entry.ounces ? 80 : 100);
        ingredient->SetHotSpotID(static_cast<quint8>(hotspot++));
        ingredient->SetDisplayText(Text(entry.name));
        // Keyed by the name that SetName was given, which is the same name that recipe lines and
        // child ingredients' parent fields use.
        db.colIngredients.Add(ingredient, ingredient->Name());
    }
    db.colRecipes.Clear();
    for (const RecipeSpec& entry : Recipes) {
        auto recipe = std::make_shared<Recipe>();
        recipe->Name = Text(entry.name);
        recipe->Glass = Text(entry.glass);
        recipe->Level = static_cast<quint8>(entry.level);
        recipe->Instructions = Text(entry.instructions);
        for (const LineSpec& lineSpec : entry.lines) {
            auto line = std::make_shared<RecipeIngredient>();
            line->Name = Text(lineSpec.ingredient);
            line->Amount = lineSpec.amount;
            line->Priority = static_cast<quint8>(lineSpec.priority);
            // Lines are keyed by the NewUniqueKey value kept in ThisKey, while glasses,
            // ingredients, recipes and topics are keyed by their names.
            line->ThisKey = NewUniqueKey();
            recipe->RecipeIngredients.Add(line, line->ThisKey);
        }
        db.colRecipes.Add(recipe, recipe->Name);
    }
    db.colHelpTopics.Clear();
    for (const HelpSpec& entry : HelpTopics) {
        auto topic = std::make_shared<HelpTopic>();
        topic->Name = Text(entry.name);
        topic->Data = Text(entry.text);
        db.colHelpTopics.Add(topic, topic->Name);
    }
}

// Order matters: the paths are set before Fill and the saves, and the help file is written only
// after all three Database saves succeed.
bool SampleDatabase::Write(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    Database db;
    // strDataPath keeps a trailing slash and an absolute path. The recipe file name is taken from
    // DefaultRecipesFile only after that path is set.
    db.strDataPath = QDir(folder).absolutePath() + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
    Fill(db);
    // All three saves in the braced list run before the loop starts, so every save is attempted
    // even if an earlier one fails. Only the first failure, in glasses, ingredients, recipes
    // order, is reported, as its message and detail joined by a space.
    for (const SaveResult& result : {db.SaveGlasses(), db.SaveIngredients(), db.SaveRecipes()}) {
        if (!result.ok) {
            if (error) *error = result.message + QLatin1Char(' ') + result.detail;
            return false;
        }
    }
    // The help file's path comes from the Database, and WriteHelpFile's result becomes the result
    // of Write.
    return WriteHelpFile(db.HelpFile(), error);
}
