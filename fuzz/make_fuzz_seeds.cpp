// Writes seed inputs for the fuzz targets, made by the store's own savers:
//   make_fuzz_seeds <folder>
// gives <folder>/glasses, ingredients, recipes, helptopics and image, each holding whole
// valid files (the sample database and a few small databases of edge cases) and damaged
// copies of them (cut short, counts and lengths out of range), and <folder>/datafile, the
// same files with the data-file target's two leading bytes (which file, which backups).
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <memory>

#include "CodePage.h"
#include "DataWriter.h"
#include "Database.h"
#include "Image.h"
#include "NewUniqueKey.h"
#include "RecordLayout.h"
#include "SampleDatabase.h"

namespace {

// Returns an empty array when the file cannot be opened. The edge-case reads below treat empty as
// "not there", but the sample reads are used as they come.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Joins folder and name with '/', truncating any earlier seed of that name. True only when the
// file opened and every byte was written; most callers ignore the result.
bool WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Takes the bytes by value, so the caller's valid file stays untouched for the next variant.
// Writes little-endian only when all four bytes fit: for a 3-byte array and offset 0 it returns
// the bytes unchanged.
QByteArray WithInt32(QByteArray bytes, qsizetype offset, qint32 value) {
    if (offset + 4 <= bytes.size()) qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// A valid file and its damaged forms. lengthOffset: where the first record's free-length
// field sits (after the 4-byte count).
void WriteVariants(const QString& folder, const QString& stem, const QByteArray& valid,
                   qsizetype lengthOffset) {
    WriteSeed(folder, stem, valid);
    // For an odd size such as 9 bytes this keeps the first 4.
    WriteSeed(folder, stem + QStringLiteral("-half"), valid.left(valid.size() / 2));
    // The records stay in place while the count claims far more of them.
    WriteSeed(folder, stem + QStringLiteral("-count-high"), WithInt32(valid, 0, 1000000));
    WriteSeed(folder, stem + QStringLiteral("-count-negative"), WithInt32(valid, 0, -1));
    // A negative offset leaves out the two length variants.
    if (lengthOffset >= 0) {
        // The 4 skips the leading record count, so the offset is relative to the first record.
        WriteSeed(folder, stem + QStringLiteral("-length-negative"),
                  WithInt32(valid, 4 + lengthOffset, -5));
        WriteSeed(folder, stem + QStringLiteral("-length-huge"),
                  WithInt32(valid, 4 + lengthOffset, 0x7FFFFFFF));
    }
}

// Small databases of edge cases: names with spaces and 60 characters, empty and
// space-padded texts, every byte value, flag bytes, priorities out of order.
void FillEdgeCases(Database& db) {
    // 255 values, 1 through 255; the zero byte is left out.
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) bytes.append(static_cast<char>(b));
    const QString everyByte = CodePage::Decode(bytes);
    const QString longName(60, QLatin1Char('x'));

    auto glass = std::make_shared<Glass>();
    glass->Name = QStringLiteral("  Spaced  ");
    glass->DisplayText = QStringLiteral("  keeps its spaces\r\n");
    glass->HotSpotID = 255;
    // Keyed by a name without the padding, so the key and Name differ.
    db.colGlasses.Add(glass, QStringLiteral("Spaced"));
    auto longGlass = std::make_shared<Glass>();
    longGlass->Name = longName;
    longGlass->Animation = everyByte;
    // The key is the first 50 of the 60 characters.
    db.colGlasses.Add(longGlass, longName.left(50));

    auto root = std::make_shared<Ingredient>();
    root->SetName(QStringLiteral("Root"));
    root->SetOunces(true);
    root->SetColor(0xFFFFFF);
    db.colIngredients.Add(root, root->Name());
    auto child = std::make_shared<Ingredient>();
    child->SetName(longName);
    child->SetParentItem(QStringLiteral("Root"));
    child->SetDisplayText(everyByte);
    child->SetOpacity(100);
    db.colIngredients.Add(child, child->Name());
    // Added with no setters called, under its own key.
    auto bare = std::make_shared<Ingredient>();  // code-0 fields, as a new ingredient has
    db.colIngredients.Add(bare, QStringLiteral("bare"));

    auto empty = std::make_shared<Recipe>();
    empty->Name = QStringLiteral("Empty");
    db.colRecipes.Add(empty, empty->Name);
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = longName;
    recipe->Glass = QStringLiteral("  Spaced  ");
    recipe->Level = 19;
    recipe->Instructions = everyByte;
    // Amounts come out as 111, 37, 74, 77 and 0, for example 9 * 37 = 333, and 333 % 256 = 77.
    for (int priority : {3, 1, 2, 9, 0}) {
        auto line = std::make_shared<RecipeIngredient>();
        line->Name = QStringLiteral("Root");
        line->Amount = (priority * 37) % 256;
        line->Priority = static_cast<quint8>(priority);
        // Each line gets a fresh key, so the five lines never collide in the collection.
        line->ThisKey = NewUniqueKey();
        recipe->RecipeIngredients.Add(line, line->ThisKey);
    }
    db.colRecipes.Add(recipe, recipe->Name.left(50));
}

// Saves the fixed part, patches the length field at offset 69, then appends that many filler
// bytes. A zero or negative length appends nothing, so the record ends at the fixed part.
QByteArray ImageRecord(const Image& image, qint32 dataLength) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter out(&buffer);
    image.SaveToFile(out);
    buffer.close();
    // The saver writes the kept data length, which only a load sets: patch it in.
    bytes = WithInt32(bytes, 69, dataLength);
    if (dataLength > 0) bytes.append(QByteArray(dataLength, '\x5A'));
    return bytes;
}

bool WriteImageSeeds(const QString& folder) {
    Image plain;
    plain.Name = QStringLiteral("Bar Counter");
    plain.Left = 10;
    plain.Top = 20;
    plain.Width = 640;
    plain.Height = 480;
    Image cursor = plain;
    cursor.Name = QStringLiteral("  Hand  ");
    cursor.IsCursor = true;
    cursor.IsTransparent = true;
    Image deleted = plain;
    deleted.Deleted = 1;

    // The &= keeps going after a failed write, so every seed is attempted and one false result is
    // reported.
    bool ok = WriteSeed(folder, QStringLiteral("one"), ImageRecord(plain, 16));
    ok &= WriteSeed(folder, QStringLiteral("deleted"), ImageRecord(deleted, 10));
    // Three records back to back, with data lengths 0, 10 and 3.
    ok &= WriteSeed(folder, QStringLiteral("three"),
                    ImageRecord(plain, 0) + ImageRecord(deleted, 10) + ImageRecord(cursor, 3));
    ok &= WriteSeed(folder, QStringLiteral("length-negative"), ImageRecord(plain, -1));
    // The fixed part is cut at the length field and followed by a length with no picture data
    // after it.
    ok &= WriteSeed(folder, QStringLiteral("length-past-end"),
                    ImageRecord(plain, 0).left(69) + QByteArray("\xFF\xFF\x00\x00", 4));
    // Only the first 40 bytes of a record.
    ok &= WriteSeed(folder, QStringLiteral("short"), ImageRecord(plain, 0).left(40));
    return ok;
}

}  // namespace

// Exits with 2 unless exactly one folder is given.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: make_fuzz_seeds <folder>\n";
        return 2;
    }
    const QDir out(args[1]);
    const QStringList targets = {QStringLiteral("glasses"), QStringLiteral("ingredients"),
                                 QStringLiteral("recipes"), QStringLiteral("helptopics"),
                                 QStringLiteral("image"),   QStringLiteral("datafile")};
    // Every target folder must exist before any seed is written; a failure here stops with 1.
    for (const QString& target : targets) {
        if (!out.mkpath(target)) {
            err << "cannot create " << out.filePath(target) << '\n';
            return 1;
        }
    }

    // The sample and edge databases live here and go away when main returns.
    QTemporaryDir work;
    const QString sample = work.path() + QStringLiteral("/sample");
    const QString edge = work.path() + QStringLiteral("/edge");
    QString error;
    if (!SampleDatabase::Write(sample, &error)) {
        err << "make_fuzz_seeds: " << error << '\n';
        return 1;
    }
    Database db;
    // The trailing '/' is kept, and the folder is made before the saves below write into it.
    db.strDataPath = edge + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
    QDir().mkpath(edge);
    FillEdgeCases(db);
    // All three saves run, in order, as the list is built, before any result is checked. A failed
    // glasses save does not stop the other two.
    for (const SaveResult& result : {db.SaveGlasses(), db.SaveIngredients(), db.SaveRecipes()}) {
        if (!result.ok) {
            err << "make_fuzz_seeds: " << result.message << ' ' << result.detail << '\n';
            return 1;
        }
    }

    struct FileSeed {
        QString target;
        QString file;
        qsizetype lengthOffset;  // of the first record's free-length field
    };
    // Help topics have no saver, so the edge folder never holds a help file.
    const FileSeed files[] = {
        {QStringLiteral("glasses"), QStringLiteral("Glasses.Dat"), GlassLayout::DisplayTextLength},
        {QStringLiteral("ingredients"), QStringLiteral("Ingredients.Dat"),
         IngredientLayout::DisplayTextLength},
        {QStringLiteral("recipes"), QStringLiteral("Recipes.Dat"),
         RecipeLayout::InstructionsLength},
        {QStringLiteral("helptopics"), QStringLiteral("Help.Dat"), HelpTopicLayout::DataLength},
    };
    // The data-file target's first byte: 0 glasses, 1 ingredients, 2 recipes.
    const QStringList dataFileKinds = {QStringLiteral("glasses"), QStringLiteral("ingredients"),
                                       QStringLiteral("recipes")};
    for (const FileSeed& seed : files) {
        const QString folder = out.filePath(seed.target);
        WriteVariants(folder, QStringLiteral("sample"), ReadAll(sample + '/' + seed.file),
                      seed.lengthOffset);
        const QByteArray edgeFile = ReadAll(edge + '/' + seed.file);
        // The edge folder holds only what the three saves wrote. A file missing there reads empty
        // and gets no edge variants.
        if (!edgeFile.isEmpty())
            WriteVariants(folder, QStringLiteral("edge"), edgeFile, seed.lengthOffset);
        // Empty input and a zero count with no records are seeded for every target.
        WriteSeed(folder, QStringLiteral("empty"), QByteArray());
        WriteSeed(folder, QStringLiteral("count-zero"), QByteArray(4, '\0'));

        // The position in dataFileKinds is the data-file target's first byte. Help topics are not
        // in the list and get no data-file seeds.
        const qsizetype kind = dataFileKinds.indexOf(seed.target);
        if (kind < 0) continue;
        const QByteArray valid = ReadAll(sample + '/' + seed.file);
        const QByteArray half = valid.left(valid.size() / 2);
        // All four combinations of the two backup bits. For example, stem recipes3 carries kind 2
        // with both backups.
        for (char backups : {0, 1, 2, 3}) {
            const QByteArray prefix{static_cast<char>(kind), backups};
            const QString stem = seed.target + QString::number(backups);
            WriteSeed(out.filePath(QStringLiteral("datafile")), stem, prefix + valid);
            WriteSeed(out.filePath(QStringLiteral("datafile")), stem + QStringLiteral("-half"),
                      prefix + half);
        }
    }
    // Recipes: the first line count of the sample out of range too.
    const QByteArray recipes = ReadAll(sample + QStringLiteral("/Recipes.Dat"));
    // The 4 skips the record count; 106 is the field's place inside the first recipe.
    WriteSeed(out.filePath(QStringLiteral("recipes")), QStringLiteral("sample-lines-negative"),
              WithInt32(recipes, 4 + 106, -1));
    WriteSeed(out.filePath(QStringLiteral("recipes")), QStringLiteral("sample-lines-huge"),
              WithInt32(recipes, 4 + 106, 0x7FFFFFFF));

    // Only the image seeds' failure ends the run with an error. The other seed writes above are
    // not checked.
    if (!WriteImageSeeds(out.filePath(QStringLiteral("image")))) {
        err << "make_fuzz_seeds: cannot write the image seeds\n";
        return 1;
    }
    return 0;
}
