/*
 * Qt Test suite for the byte-level save and load of the stored record types (glass, ingredient,
 * recipe with its lines, help topic, image), and for the code page, fixed-width text and
 * reader/writer streams beneath them. Most tests build the expected bytes with ByteBuilder, save a
 * record through Saved and compare, then read the bytes back through Load, which also demands that
 * the reader consumes all of them. Other tests feed damaged or cut input and check that the load
 * fails and that the reader's error text names the cause. Each data-driven slot pairs with a _data
 * slot whose rows it fetches by column name.
 */
#include <QBuffer>
#include <QSet>
#include <QTest>
#include <memory>
#include <vector>

#include "ByteBuilder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "Glass.h"
#include "HelpTopic.h"
#include "Image.h"
#include "Ingredient.h"
#include "LineOrder.h"
#include "NewUniqueKey.h"
#include "Recipe.h"
#include "RecipeIngredient.h"
#include "RecordLayout.h"

namespace {

// Writes one record through a DataWriter over a write-only QBuffer and returns what reached the
// byte array. SaveToFile's result goes to *ok only when ok is given, so a caller can tell a
// refused save from an empty one.
template <class T>
QByteArray Saved(const T& record, bool* ok = nullptr) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter writer(&buffer);
    const bool saved = record.SaveToFile(writer);
    if (ok) *ok = saved;
    return bytes;
}

// Loads one record from bytes; the whole input must be used.
template <class T>
bool Load(T& record, const QByteArray& bytes) {
    // Because of the AtEnd check, trailing bytes fail the load even when the record itself parsed.
    DataReader reader(bytes);
    return record.LoadFromFile(reader) && reader.AtEnd();
}

// Builds a recipe line with a fresh key, which collections use when the line is added. The
// priority is cast to quint8, so values above 255 would wrap.
std::shared_ptr<RecipeIngredient> Line(const QString& name, double amount, int priority) {
    auto line = std::make_shared<RecipeIngredient>();
    line->Name = name;
    line->Amount = amount;
    line->Priority = static_cast<quint8>(priority);
    line->ThisKey = NewUniqueKey();
    return line;
}

}  // namespace

// QTest runs the private slots in declaration order, and each name_data slot supplies the rows for
// the slot named name.
class tst_Records : public QObject {
    Q_OBJECT

private slots:
    void codePageRoundTripsEveryByte();
    void codePageMapsSpecialCharacters_data();
    void codePageMapsSpecialCharacters();

    void sharedFixedTextMatchesDecoding();
    void writerSharedFixedTextMatchesPut();
    void writerKnowsTextsByContent();
    void writerKnowsTextsItDoesNotOwn();
    void bufferedWriterHandsOverTheSameBytes_data();
    void bufferedWriterHandsOverTheSameBytes();
    void readerOverADeviceReadsInPieces();
    void storedFormIsWhatASaveKeeps_data();
    void storedFormIsWhatASaveKeeps();
    void dropUnheldKeepsWhatTheCodePageHolds_data();
    void dropUnheldKeepsWhatTheCodePageHolds();
    void glassByteLayout();
    void glassTextFields_data();
    void glassTextFields();
    void glassNegativeLengthFails();

    void ingredientByteLayout();
    void newIngredientFieldsAreZeros();
    void ingredientFlagByteTwoKept();
    void ingredientTextProperties_data();
    void ingredientTextProperties();

    void recipeByteLayout();
    void recipeLinesSortedByExchangeSort_data();
    void recipeLinesSortedByExchangeSort();
    void lineOrderIsTheExchangeSortsAtEverySize_data();
    void lineOrderIsTheExchangeSortsAtEverySize();
    void recipeDamageFails_data();
    void recipeDamageFails();
    void lineAmountRounding_data();
    void lineAmountRounding();
    void totalOunces();
    void blankLineNamesAfterSharedNames();

    void newUniqueKey();

    void helpTopicLayout();
    void imageDeletedRecordSkipsData();
    void imageByteLayout();
};

void tst_Records::codePageRoundTripsEveryByte() {
    QByteArray all;
    // The input holds every byte value from 0 to 255 once, in order.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = CodePage::Decode(all);
    QCOMPARE(text.size(), 256);
    // If two bytes decoded to the same character, Encode could not give both of them back, so this
    // count proves the mapping loses nothing.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);  // every byte its own char
    QCOMPARE(CodePage::Encode(text), all);
}

void tst_Records::codePageMapsSpecialCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The euro sign maps to byte 0x80, and the curly quotes map to 0x93 and 0x94. Characters the
    // code page lacks, such as the snowman or Cyrillic letters, become '?'.
    QTest::newRow("euro") << QString(QChar(0x20AC)) << QByteArray("\x80");
    QTest::newRow("curly quotes") << QString::fromUtf8("“x”") << QByteArray("\x93x\x94");
    QTest::newRow("latin-1") << QString::fromUtf8("é") << QByteArray("\xE9");
    QTest::newRow("snowman is ?") << QString::fromUtf8("a☃b") << QByteArray("a?b");
    QTest::newRow("cyrillic is ?") << QString::fromUtf8("Жx") << QByteArray("?x");
}

void tst_Records::codePageMapsSpecialCharacters() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage::Encode(text), bytes);
    // Rows with the snowman (U+2603) or Cyrillic Zhe (U+0416) are lossy: their '?' decodes to '?',
    // so only the encoding direction is checked for them.
    if (!text.contains(QChar(0x2603)) && !text.contains(QChar(0x0416)))
        QCOMPARE(CodePage::Decode(bytes), text);
}

void tst_Records::sharedFixedTextMatchesDecoding() {
    // Enough distinct fields to fill the reader's table past all it keeps, each read twice: a
    // field met again shares the first one's characters while the table had room for it, and
    // every field decodes as it does alone.
    ByteBuilder fields;
    // Each field is 50 bytes wide, so field i starts at byte i * 50 and the loop below reads
    // 140002 fields.
    const int distinct = 70000;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < distinct; ++i) fields.Fixed(QString("  Name %1  ").arg(i));
    }
    // The last two fields are blank and exactly 50 'x' characters, at indexes 140000 and 140001.
    fields.Fixed("").Fixed(QString("x").repeated(50));
    const QByteArray bytes = fields;
    DataReader reader(bytes);
    std::vector<QString> first;
    for (int i = 0; i < 2 * distinct + 2; ++i) {
        const char* field = bytes.constData() + qsizetype(i) * 50;
        const QString text = reader.SharedFixedText(field);
        QCOMPARE(text, FixedText::Decode(field));
        if (i < distinct) first.push_back(text);
        // Sharing is checked only for the first 1000 repeats, the ones read while the table still
        // had room; later repeats only have to decode the same.
        if (i >= distinct && i < distinct + 1000)
            QCOMPARE(text.constData(), first[static_cast<size_t>(i - distinct)].constData());
    }
    // A blank field gives a null QString, not just an empty one.
    QVERIFY(reader.SharedFixedText(bytes.constData() + qsizetype(2) * distinct * 50).isNull());
    // Field 0 holds "  Name 0  " padded to 50, and it still decodes trimmed after the table is
    // full.
    QCOMPARE(reader.SharedFixedText(bytes.constData()), QString("Name 0"));
}

void tst_Records::writerSharedFixedTextMatchesPut() {
    // Enough distinct texts to grow the writer's table several times, each written through
    // a copy that shares its characters; texts equal in content but stored apart; and texts
    // that need cutting, the code page's special characters, or nothing at all.
    QStringList texts;
    for (int i = 0; i < 5000; ++i) texts << QString("Name %1").arg(i);
    texts << QString("x").repeated(60) << QString::fromUtf8("Crème de cassis €") << QString()
          << QString("Name 7") << QString("Name 7");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter writer(&buffer);
    for (int round = 0; round < 2; ++round) {
        for (const QString& text : texts) {
            // The copy shares its characters with text through Qt's implicit sharing, so the
            // writer sees the same address on both rounds.
            const QString copy = text;
            char written[FixedText::Width];
            char expected[FixedText::Width];
            writer.PutSharedFixedText(copy, written);
            FixedText::Put(text, expected);
            // Whatever the writer's table holds, PutSharedFixedText must give byte for byte what
            // FixedText::Put gives. The second round meets every text again.
            QCOMPARE(QByteArray(written, FixedText::Width), QByteArray(expected, FixedText::Width));
        }
    }
}

void tst_Records::bufferedWriterHandsOverTheSameBytes_data() {
    QTest::addColumn<int>("bufferSize");
    // A size of 0 means the writer writes straight to the device.
    QTest::newRow("no buffer") << 0;
    QTest::newRow("smaller than most writes") << 3;
    QTest::newRow("a few writes") << 64;
    QTest::newRow("larger than everything") << 4096;
}

void tst_Records::bufferedWriterHandsOverTheSameBytes() {
    // Writes shorter than, as long as and longer than the buffer, in every order: the device
    // and the hasher get every byte once, in order, and nothing before Flush() is lost.
    QFETCH(int, bufferSize);
    QByteArray expected;
    // The 700 bytes follow a pattern (i * 7 + i / 5, truncated to a char), so any lost, doubled or
    // reordered byte shows in the compare.
    for (int i = 0; i < 700; ++i) expected += static_cast<char>(i * 7 + i / 5);
    // The sizes add up to 601, including a zero-length write and writes of 64, 65, 110 and 200
    // bytes that straddle the buffer sizes above.
    const int sizes[] = {1, 3, 2, 64, 0, 65, 110, 4, 3, 52, 200, 1, 96};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FileState::Hasher hasher;
    DataWriter writer(&buffer, &hasher, bufferSize);
    int at = 0;
    for (int size : sizes) {
        QVERIFY(writer.Write(expected.constData() + at, size));
        at += size;
    }
    // WriteInt32 stores the value little-endian, so 0x01020304 becomes 04 03 02 01 and the
    // expected stream is 605 bytes.
    QVERIFY(writer.WriteInt32(0x01020304));
    expected.truncate(at);
    expected += QByteArray("\x04\x03\x02\x01", 4);
    QVERIFY(writer.Flush());
    QCOMPARE(bytes, expected);
    // The hasher must have counted each of the 605 bytes once, and its result must equal a hash of
    // the whole stream at once.
    QCOMPARE(hasher.Count(), expected.size());
    QCOMPARE(hasher.Result(), FileState::Hash(expected));
    // A device that refuses the bytes fails the flush, and every write after it.
    buffer.close();
    // After the device closes, a one-byte write succeeds only when it can wait in a buffer of at
    // least one byte. With no buffer it goes straight to the closed device and fails.
    QVERIFY(writer.Write("x", 1) == (bufferSize >= 1));
    // The failed flush leaves the writer failed, so even a write that would fit in the buffer is
    // refused.
    QVERIFY(!writer.Flush());
    QVERIFY(!writer.Ok());
    QVERIFY(!writer.Write("y", 1));
}

void tst_Records::writerKnowsTextsByContent() {
    // One string changed in place between two fields: the same characters' address, another
    // text.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter writer(&buffer);
    QString text = QString::fromLatin1("Gin");
    char first[FixedText::Width];
    writer.PutSharedFixedText(text, first);
    // The string is not shared, so it is changed in place and keeps its character address.
    text[0] = 'R';
    text[1] = 'u';
    text[2] = 'm';
    char second[FixedText::Width];
    // If the writer knew texts only by their address, this field would come out as "Gin".
    writer.PutSharedFixedText(text, second);
    QCOMPARE(FixedText::Decode(first), QString("Gin"));
    QCOMPARE(FixedText::Decode(second), QString("Rum"));
}

void tst_Records::writerKnowsTextsItDoesNotOwn() {
    // Texts over characters held elsewhere: a buffer that changes between two fields, and a
    // shorter view of the characters of a text written before.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter writer(&buffer);
    char16_t chars[] = u"Gin";
    char field[FixedText::Width];
    // fromRawData does not copy, so the QString reads chars directly, and the same address holds
    // other text after the three assignments below.
    writer.PutSharedFixedText(QString::fromRawData(reinterpret_cast<QChar*>(chars), 3), field);
    QCOMPARE(FixedText::Decode(field), QString("Gin"));
    chars[0] = u'R';
    chars[1] = u'u';
    chars[2] = u'm';
    writer.PutSharedFixedText(QString::fromRawData(reinterpret_cast<QChar*>(chars), 3), field);
    QCOMPARE(FixedText::Decode(field), QString("Rum"));

    const QString whole = QString::fromLatin1("Vermouth");
    writer.PutSharedFixedText(whole, field);
    QCOMPARE(FixedText::Decode(field), whole);
    // This view has the address of "Vermouth" but only four characters, so the writer must not
    // reuse the longer text it met at that address.
    writer.PutSharedFixedText(QString::fromRawData(whole.constData(), 4), field);
    QCOMPARE(FixedText::Decode(field), QString("Verm"));
}

void tst_Records::readerOverADeviceReadsInPieces() {
    // Records of every size, some longer than a piece of the file, across the pieces'
    // edges; then the same bytes from a device that ends early, as a file that shrank.
    ByteBuilder bytes;
    const int count = 400;
    for (int i = 0; i < count; ++i) {
        // Every seventh record (i % 7 == 0) carries 70000 characters of instructions; the others
        // carry i * 13 characters, for example 13 for i = 1 and 5187 for i = 399.
        const QString text = QString(QChar('a' + i % 26)).repeated(i % 7 == 0 ? 70000 : i * 13);
        bytes.Recipe(QString("R%1").arg(i), 2, text).Line("Gin", 8, 2).Line("Rum", 4, 1);
    }
    // A final recipe with 3 << 20 characters of instructions and no lines, larger than any single
    // piece the reader takes.
    bytes.Recipe("Huge", 0, QString("h").repeated(3 << 20));
    const QByteArray all = bytes.Bytes();
    QVERIFY(all.size() > (4 << 20));
    QBuffer device;
    device.setData(all);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // One reader pulls from the device and is told the total size; the other reads the same bytes
    // straight from memory as a reference.
    DataReader pieces(&device, all.size());
    DataReader whole(all);
    // Runs count + 1 times, to include the final "Huge" recipe.
    for (int i = 0; i <= count; ++i) {
        Recipe fromPieces;
        Recipe fromWhole;
        QVERIFY2(fromPieces.LoadFromFile(pieces), qPrintable(pieces.Error()));
        QVERIFY(fromWhole.LoadFromFile(whole));
        QCOMPARE(fromPieces.Name, fromWhole.Name);
        QCOMPARE(fromPieces.Instructions, fromWhole.Instructions);
        QCOMPARE(fromPieces.RecipeIngredients.Count(), fromWhole.RecipeIngredients.Count());
        for (int line = 1; line <= fromWhole.RecipeIngredients.Count(); ++line) {
            QCOMPARE(fromPieces.RecipeIngredients.Item(line)->Name,
                     fromWhole.RecipeIngredients.Item(line)->Name);
        }
        // Equal positions after each record show that the piece reader consumes exactly the bytes
        // the memory reader does.
        QCOMPARE(pieces.Position(), whole.Position());
    }
    QVERIFY(pieces.AtEnd());

    QBuffer shorter;
    // The device is 10 bytes shorter than the size given to the reader, as for a file that shrank
    // after its size was taken.
    shorter.setData(all.left(all.size() - 10));
    QVERIFY(shorter.open(QIODevice::ReadOnly));
    DataReader shrunk(&shorter, all.size());
    bool failed = false;
    // Stops at the first failure; some record must fail, because the last 10 bytes are missing.
    for (int i = 0; i <= count && !failed; ++i) {
        Recipe recipe;
        failed = !recipe.LoadFromFile(shrunk);
    }
    QVERIFY(failed);
    QVERIFY2(shrunk.Error().contains("could not be read on"), qPrintable(shrunk.Error()));
}

void tst_Records::storedFormIsWhatASaveKeeps_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The rows pair names whose stored forms should or should not come out equal.
    QTest::addColumn<bool>("same");  // whether the two are one name once saved
    QTest::newRow("outside the code page and a question mark")
        << QString::fromUtf8("Xā") << "X?" << true;
    QTest::newRow("two stars") << QString::fromUtf8("Mojito ★") << QString::fromUtf8("Mojito ☆")
                               << true;
    QTest::newRow("a star and a trailing space") << QString::fromUtf8("Sour ★") << "Sour ?" << true;
    QTest::newRow("beyond 50 characters")
        << QString("y").repeated(50) + "a" << QString("y").repeated(50) + "b" << true;
    QTest::newRow("surrounding spaces") << "  Lime "
                                        << "Lime" << true;
    // The code page holds 'è' and '€', so these stay distinct from the plain letters.
    QTest::newRow("code page characters") << QString::fromUtf8("Crème €") << "Creme E" << false;
    QTest::newRow("distinct") << "Gin"
                              << "Rum" << false;
}

void tst_Records::storedFormIsWhatASaveKeeps() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    for (const QString& name : {first, second}) {
        Glass glass;
        glass.Name = name;
        Glass back;
        QVERIFY(Load(back, Saved(glass)));
        // StoredForm must predict exactly the name a Glass gives back after a save and a load.
        QCOMPARE(FixedText::StoredForm(name), back.Name);
    }
    QCOMPARE(FixedText::StoredForm(first) == FixedText::StoredForm(second), same);
}

void tst_Records::dropUnheldKeepsWhatTheCodePageHolds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // DropUnheld removes characters the code page lacks instead of turning them into '?'; a '?'
    // that was typed stays.
    QTest::newRow("star") << QString::fromUtf8("Mojito ★") << "Mojito ";
    QTest::newRow("letter outside") << QString::fromUtf8("Xā?") << "X?";
    // The emoji takes two UTF-16 units, and both are removed.
    QTest::newRow("outside the Basic Plane") << QString::fromUtf8("a😀b") << "ab";
    // The euro row above shows that byte 0x80 holds U+20AC, and this row expects U+0080 itself to
    // be dropped.
    QTest::newRow("undefined byte's place in Unicode") << QString(QChar(0x80)) << "";
    const QString special = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ éÿ\t\n") + QChar(0x81) +
                            QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D);
    QTest::newRow("everything the code page has") << special << special;
}

void tst_Records::dropUnheldKeepsWhatTheCodePageHolds() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(CodePage::DropUnheld(typed), kept);
    // Every text that DropUnheld keeps must survive Encode and then Decode unchanged.
    QCOMPARE(CodePage::Decode(CodePage::Encode(kept)), kept);
}

void tst_Records::glassByteLayout() {
    Glass glass;
    glass.Name = "Flute";
    glass.Cursor = "cur";
    glass.OpacityMap = "opa";
    glass.Shadow = "sha";
    glass.Highlight = "hig";
    glass.Zoom = "zoo";
    glass.Animation = "ani";
    glass.HelpTopic = "hel";
    glass.HotSpotID = 255;
    // 15 characters: two spaces, "Tall", CR LF, "glass" and two spaces.
    glass.DisplayText = "  Tall\r\nglass  ";
    // The layout is eight 50-byte text fields, one byte for HotSpotID, a 4-byte length, then the
    // free text itself.
    const QByteArray expected = ByteBuilder()
                                    .Fixed("Flute")
                                    .Fixed("cur")
                                    .Fixed("opa")
                                    .Fixed("sha")
                                    .Fixed("hig")
                                    .Fixed("zoo")
                                    .Fixed("ani")
                                    .Fixed("hel")
                                    .U8(255)
                                    .Int32(15)
                                    .Text("  Tall\r\nglass  ");
    QCOMPARE(Saved(glass), expected);

    Glass back;
    QVERIFY(Load(back, expected));
    QCOMPARE(back.Name, glass.Name);
    QCOMPARE(back.Cursor, glass.Cursor);
    QCOMPARE(back.OpacityMap, glass.OpacityMap);
    QCOMPARE(back.Shadow, glass.Shadow);
    QCOMPARE(back.Highlight, glass.Highlight);
    QCOMPARE(back.Zoom, glass.Zoom);
    QCOMPARE(back.Animation, glass.Animation);
    QCOMPARE(back.HelpTopic, glass.HelpTopic);
    QCOMPARE(back.HotSpotID, quint8(255));
    QCOMPARE(back.DisplayText, glass.DisplayText);  // free text keeps its spaces

    // With no display text, nothing follows the fixed part.
    QCOMPARE(Saved(Glass()).size(), Glass::FixedSize);
}

void tst_Records::glassTextFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loaded");
    const QString sixty = QString("0123456789").repeated(6);
    // Fields are cut at 50 characters.
    QTest::newRow("60 characters cut to 50") << sixty << sixty.left(50);
    QTest::newRow("surrounding spaces trimmed") << "  Rocks  "
                                                << "Rocks";
    // Only spaces are trimmed; tabs stay.
    QTest::newRow("only spaces trimmed") << "\tRocks\t"
                                         << "\tRocks\t";
    QTest::newRow("inner spaces kept") << "Old  Fashioned"
                                       << "Old  Fashioned";
    // 49 'x', two spaces and 'y' make 52 characters; the cut to 50 ends in a space, which is then
    // trimmed, leaving 49 'x'.
    QTest::newRow("cut leaves trailing space") << QString(49, 'x') + "  y" << QString(49, 'x');
}

void tst_Records::glassTextFields() {
    QFETCH(QString, name);
    QFETCH(QString, loaded);
    Glass glass;
    glass.Name = name;
    // Zoom shows that the same cut and trim apply to the other fixed fields.
    glass.Zoom = name;
    Glass back;
    QVERIFY(Load(back, Saved(glass)));
    QCOMPARE(back.Name, loaded);
    QCOMPARE(back.Zoom, loaded);
}

void tst_Records::glassNegativeLengthFails() {
    // Keeps the glass bytes up to its length field and appends a length of -5; the load must fail
    // and name that value.
    const QByteArray bytes = ByteBuilder().Glass("G").Bytes().left(GlassLayout::DisplayTextLength) +
                             ByteBuilder().Int32(-5).Bytes();
    Glass glass;
    DataReader reader(bytes);
    QVERIFY(!glass.LoadFromFile(reader));
    QVERIFY(reader.Error().contains("-5"));
}

void tst_Records::ingredientByteLayout() {
    Ingredient ingredient;
    ingredient.SetName("Lime");
    ingredient.SetOunces(true);
    ingredient.SetAction(false);
    ingredient.SetColor(0xFFFFFF);
    ingredient.SetOpacity(80);
    ingredient.SetParentItem("Fruit");
    ingredient.SetShadow("s");
    ingredient.SetHighlight("h");
    ingredient.SetCursor("c");
    ingredient.SetZoom("z");
    ingredient.SetAnimation("a");
    ingredient.SetHelpTopic("t");
    ingredient.SetHotSpotID(255);
    ingredient.SetDisplayText("Green");
    // The layout is the name, the Ounces and Action bytes, the colour as four little-endian bytes
    // (0xFFFFFF becomes FF FF FF 00), opacity, the parent, six more 50-byte fields, the hot spot
    // byte, then the length and the text.
    const QByteArray expected = ByteBuilder()
                                    .Fixed("Lime")
                                    .U8(1)
                                    .U8(0)
                                    .Raw(QByteArray("\xFF\xFF\xFF\x00", 4))
                                    .U8(80)
                                    .Fixed("Fruit")
                                    .Fixed("s")
                                    .Fixed("h")
                                    .Fixed("c")
                                    .Fixed("z")
                                    .Fixed("a")
                                    .Fixed("t")
                                    .U8(255)
                                    .Int32(5)
                                    .Text("Green");
    QCOMPARE(Saved(ingredient), expected);

    Ingredient back;
    QVERIFY(Load(back, expected));
    QCOMPARE(back.Name(), QString("Lime"));
    QVERIFY(back.Ounces());
    QVERIFY(!back.Action());
    QCOMPARE(back.Color(), 0xFFFFFF);
    QCOMPARE(back.Opacity(), quint8(80));
    QCOMPARE(back.ParentItem(), QString("Fruit"));
    QCOMPARE(back.HelpTopic(), QString("t"));
    QCOMPARE(back.HotSpotID(), quint8(255));
    QCOMPARE(back.DisplayText(), QString("Green"));
    // Saving the loaded ingredient again must give the same bytes.
    QCOMPARE(Saved(back), expected);

    ingredient.SetDisplayText(QString());
    const QByteArray empty = Saved(ingredient);
    QCOMPARE(empty.size(), Ingredient::FixedSize);
    // With an empty display text, the length reads 0 and nothing follows it.
    QCOMPARE(empty.mid(IngredientLayout::DisplayTextLength, 4), QByteArray(4, '\0'));
}

void tst_Records::newIngredientFieldsAreZeros() {
    Ingredient ingredient;
    // A new ingredient's asset fields hold 50 code-0 characters.
    QCOMPARE(ingredient.Shadow(), QString(50, QChar(0)));  // the getter keeps code 0
    ingredient.SetName("New");
    ingredient.SetParentItem("");
    const QByteArray bytes = Saved(ingredient);
    QCOMPARE(bytes.size(), Ingredient::FixedSize);
    // Those code-0 characters save as zero bytes, 300 in all for the six fields after the parent.
    QCOMPARE(bytes.mid(IngredientLayout::ParentItem + FixedText::Width, 6 * FixedText::Width),
             QByteArray(300, '\0'));  // six asset names
    // A field set to "" is padded with spaces, not zeros, so blank and unset fields differ on
    // disk.
    QCOMPARE(bytes.mid(IngredientLayout::ParentItem, FixedText::Width),
             QByteArray(50, ' '));  // the parent was set empty
    Ingredient back;
    QVERIFY(Load(back, bytes));
    QCOMPARE(back.Shadow(), QString(50, QChar(0)));
    QCOMPARE(back.Zoom(), QString(50, QChar(0)));
    // A parent field of spaces loads as a null QString.
    QCOMPARE(back.ParentItem(), QString());
    // The zero-filled and space-filled fields both keep their bytes through a load and a save.
    QCOMPARE(Saved(back), bytes);
}

void tst_Records::ingredientFlagByteTwoKept() {
    QByteArray bytes = ByteBuilder().Ingredient("Odd");
    // A flag byte of 2 reads as false, but its raw value is kept for saving.
    bytes[IngredientLayout::Ounces] = 2;
    bytes[IngredientLayout::Action] = 2;
    Ingredient ingredient;
    QVERIFY(Load(ingredient, bytes));
    QVERIFY(!ingredient.Ounces());
    QVERIFY(!ingredient.Action());
    QCOMPARE(Saved(ingredient), bytes);
    ingredient.SetOunces(true);
    const QByteArray after = Saved(ingredient);
    // Setting Ounces writes 1 for that flag only.
    QCOMPARE(int(after[IngredientLayout::Ounces]), 1);
    QCOMPARE(int(after[IngredientLayout::Action]), 2);  // the flag not set keeps its byte
}

void tst_Records::ingredientTextProperties_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("got");
    const QString sixty = QString("abcdefghij").repeated(6);
    QTest::newRow("60 characters") << sixty << sixty.left(50);
    QTest::newRow("surrounding spaces") << "  Lemon  "
                                        << "Lemon";
    // The setters trim spaces only, so a leading tab and a trailing code 0 are kept.
    QTest::newRow("tabs and code 0 stay")
        << QString("\tLemon") + QChar(0) << QString("\tLemon") + QChar(0);
}

void tst_Records::ingredientTextProperties() {
    QFETCH(QString, value);
    QFETCH(QString, got);
    Ingredient ingredient;
    ingredient.SetName(value);
    ingredient.SetParentItem(value);
    ingredient.SetAnimation(value);
    // The setters already cut and trim, so the getters give the stored form before any save.
    QCOMPARE(ingredient.Name(), got);
    QCOMPARE(ingredient.ParentItem(), got);
    QCOMPARE(ingredient.Animation(), got);
    Ingredient back;
    QVERIFY(Load(back, Saved(ingredient)));
    QCOMPARE(back.Name(), got);
    QCOMPARE(back.Animation(), got);
}

void tst_Records::recipeByteLayout() {
    Recipe recipe;
    recipe.Name = "Mojito";
    recipe.Category = 7;
    recipe.Glass = "Highball";
    recipe.Level = 19;
    recipe.Instructions = " Muddle.\r\n";
    auto mint = Line("Mint", 6, 0);
    auto rum = Line("Rum", 24, 1);
    QVERIFY(recipe.RecipeIngredients.Add(mint, mint->ThisKey));
    QVERIFY(recipe.RecipeIngredients.Add(rum, rum->ThisKey));
    // Built with the same values as the recipe above and the same two lines.
    const QByteArray expected = ByteBuilder()
                                    .Recipe("Mojito", 2, " Muddle.\r\n", "Highball", 19, 7)
                                    .Line("Mint", 6, 0)
                                    .Line("Rum", 24, 1);
    QCOMPARE(Saved(recipe), expected);
    // A 110-byte fixed part, the 10 bytes of " Muddle.\r\n", and two 52-byte lines (a 50-byte name
    // plus an amount byte and a priority byte).
    QCOMPARE(expected.size(), 110 + 10 + 2 * 52);

    Recipe back;
    QVERIFY(Load(back, expected));
    QCOMPARE(back.Name, QString("Mojito"));
    QCOMPARE(back.Category, quint8(7));  // survives load and save
    QCOMPARE(back.Glass, QString("Highball"));
    QCOMPARE(back.Level, quint8(19));
    QCOMPARE(back.Instructions, recipe.Instructions);
    QCOMPARE(back.RecipeIngredients.Count(), 2);
    // Items are numbered from 1.
    QCOMPARE(back.RecipeIngredients.Item(2)->Name, QString("Rum"));
    QCOMPARE(back.RecipeIngredients.Item(2)->Amount, 24.0);
    QCOMPARE(Saved(back), expected);

    const QByteArray empty = Saved(Recipe());
    QCOMPARE(empty.size(), Recipe::FixedSize);
    // A recipe with no lines saves a line count of four zero bytes.
    QCOMPARE(empty.mid(RecipeLayout::LineCount, 4), QByteArray(4, '\0'));
}

void tst_Records::recipeLinesSortedByExchangeSort_data() {
    QTest::addColumn<QList<int>>("priorities");
    QTest::addColumn<QString>("order");  // line names in the loaded order
    // Tracing the exchange sort: with j = 0, A(2) is swapped with C(1), giving C B A, and no later
    // pair is out of order. The sort is not stable, so the equal-priority A and B end up reversed.
    QTest::newRow("2 2 1 gives C B A") << QList<int>{2, 2, 1} << "CBA";
    // With j = 0, A(3) and B(1) swap, giving B A C; with j = 1, A(3) and C(2) swap, giving B C A.
    QTest::newRow("3 1 2") << QList<int>{3, 1, 2} << "BCA";
    QTest::newRow("sorted stays") << QList<int>{0, 1, 9} << "ABC";
    QTest::newRow("equal stays") << QList<int>{5, 5, 5, 5} << "ABCD";
    QTest::newRow("one line") << QList<int>{4} << "A";
}

void tst_Records::recipeLinesSortedByExchangeSort() {
    QFETCH(QList<int>, priorities);
    QFETCH(QString, order);
    ByteBuilder bytes;
    bytes.Recipe("R", static_cast<int>(priorities.size()));
    for (int i = 0; i < priorities.size(); ++i)
        bytes.Line(QString(QChar('A' + i)), 1, priorities[i]);
    Recipe recipe;
    QVERIFY(Load(recipe, bytes));
    QString loaded;
    QSet<QString> keys;
    for (const auto& line : recipe.RecipeIngredients) {
        loaded += line->Name;
        // Each loaded line gets its own 17-character key.
        QCOMPARE(line->ThisKey.size(), 17);
        keys.insert(KeyedCollection<RecipeIngredient>::Fold(line->ThisKey));
    }
    QCOMPARE(loaded, order);
    // The keys must stay distinct even after Fold.
    QCOMPARE(keys.size(), priorities.size());
}

void tst_Records::lineOrderIsTheExchangeSortsAtEverySize_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("pattern");  // priorities, repeated; empty: random 0 to 9
    QTest::newRow("2 2 1 over the former limit") << 1025 << QList<int>{2, 2, 1};
    QTest::newRow("falling, then rising") << 700 << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    QTest::newRow("all equal") << 100 << QList<int>{4};
    QTest::newRow("every priority") << 3000 << QList<int>{255, 0, 128, 17, 254, 1, 3};
    // Random rows around 32 and 64 lines and at larger sizes, to cover sizes where a sort might
    // change how it works.
    for (const int count : {2, 31, 32, 33, 64, 500, 2000})
        QTest::addRow("random %d", count) << count << QList<int>{};
}

void tst_Records::lineOrderIsTheExchangeSortsAtEverySize() {
    QFETCH(int, count);
    QFETCH(QList<int>, pattern);
    // A linear congruential generator seeded with count (state * 1664525 + 1013904223, modulo
    // 2^32), so each row always gets the same priorities.
    quint32 state = static_cast<quint32>(count);
    std::vector<std::shared_ptr<RecipeIngredient>> lines;
    for (int i = 0; i < count; ++i) {
        auto line = std::make_shared<RecipeIngredient>();
        state = state * 1664525u + 1013904223u;
        line->Priority = static_cast<quint8>(pattern.isEmpty() ? (state >> 16) % 10
                                                               : pattern[i % pattern.size()]);
        // Amount records each line's original index, which the load check below uses to name the
        // expected line.
        line->Amount = i;
        lines.push_back(line);
    }
    auto expected = lines;
    // This is the reference exchange sort: for each j, any later line with a lower priority is
    // swapped into place j.
    for (size_t j = 0; j < expected.size(); ++j) {
        for (size_t i = j; i < expected.size(); ++i) {
            if (expected[j]->Priority > expected[i]->Priority) std::swap(expected[j], expected[i]);
        }
    }
    SortLinesByPriority(lines.data(), lines.size());
    // The lines are compared as pointers, so SortLinesByPriority must put the same objects in the
    // same places, including the order among equal priorities.
    QVERIFY(lines == expected);

    // And through a recipe's load.
    if (pattern.isEmpty()) return;
    ByteBuilder bytes;
    bytes.Recipe("R", count);
    for (int i = 0; i < count; ++i) bytes.Line(QString::number(i), 1, pattern[i % pattern.size()]);
    Recipe recipe;
    QVERIFY(Load(recipe, bytes));
    QCOMPARE(recipe.RecipeIngredients.Count(), count);
    for (int i = 0; i < count; ++i) {
        // The collection counts from 1, so item i + 1 must be the line that came i-th out of the
        // reference sort.
        QCOMPARE(recipe.RecipeIngredients.Item(i + 1)->Name,
                 QString::number(static_cast<int>(expected[static_cast<size_t>(i)]->Amount)));
    }
}

void tst_Records::recipeDamageFails_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // Every byte of a recipe up to its instructions length, to which each row below adds its own
    // length and line count.
    const QByteArray head =
        ByteBuilder().Recipe("R", 0).Bytes().left(RecipeLayout::InstructionsLength);
    QTest::newRow("negative instructions")
        << (head + ByteBuilder().Int32(-1).Int32(0).Bytes()) << "-1";
    QTest::newRow("instructions past the end")
        << (head + ByteBuilder().Int32(1000).Int32(0).Text("abc").Bytes()) << "1000";
    QTest::newRow("negative line count")
        << (head + ByteBuilder().Int32(0).Int32(-3).Bytes()) << "-3";
    QTest::newRow("huge line count")
        << (head + ByteBuilder().Int32(0).Int32(0x7FFFFFFF).Line("x", 1).Bytes()) << "2147483647";
    QTest::newRow("line cut short")
        << ByteBuilder().Recipe("R", 2).Line("a", 1).Fixed("b").Bytes() << "need 104 bytes";
    // The bytes end before the length fields.
    QTest::newRow("fixed part cut short") << head << "ends inside";
}

void tst_Records::recipeDamageFails() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    Recipe recipe;
    DataReader reader(bytes);
    QVERIFY(!recipe.LoadFromFile(reader));
    QVERIFY2(reader.Error().contains(why), qPrintable(reader.Error()));
}

void tst_Records::lineAmountRounding_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("stored");  // -1: the line cannot be saved
    // Halves round to even: 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << 4;
    QTest::newRow("2.6") << 2.6 << 3;
    // -0.5 rounds to zero, which stores as 0.
    QTest::newRow("-0.5 is 0") << -0.5 << 0;
    QTest::newRow("255.4") << 255.4 << 255;
    // 255.5 rounds to 256, which does not fit in the amount byte, so the save is refused, as for
    // 256, -1 and NaN.
    QTest::newRow("255.5 is 256") << 255.5 << -1;
    QTest::newRow("256") << 256.0 << -1;
    QTest::newRow("-1") << -1.0 << -1;
    QTest::newRow("nan") << qQNaN() << -1;
}

void tst_Records::lineAmountRounding() {
    QFETCH(double, amount);
    QFETCH(int, stored);
    bool ok = false;
    const QByteArray bytes = Saved(*Line("Gin", amount, 3), &ok);
    if (stored < 0) {
        QVERIFY(!ok);
        // A refused line leaves the buffer empty.
        QVERIFY(bytes.isEmpty());  // nothing of the line is written
        return;
    }
    QVERIFY(ok);
    QCOMPARE(bytes, ByteBuilder().Line("Gin", stored, 3).Bytes());
}

void tst_Records::blankLineNamesAfterSharedNames() {
    // A blank field has no text to share; the reader must not take the table's free slots
    // for it once the table holds names.
    const QByteArray bytes = ByteBuilder()
                                 .Recipe("Gimlet", 2)
                                 .Line("Gin", 32, 0)
                                 .Line("Lime Juice", 12, 1)
                                 .Recipe("Mystery", 3)
                                 .Line("", 1, 0)
                                 .Line("Gin", 2, 1)
                                 .Fixed("", 50, '\0')
                                 .U8(3)
                                 .U8(2);
    DataReader reader(bytes);
    Recipe gimlet;
    Recipe mystery;
    QVERIFY(gimlet.LoadFromFile(reader));
    QVERIFY(mystery.LoadFromFile(reader));
    QVERIFY(reader.AtEnd());
    // A field of spaces loads as a null QString, even after "Gin" and "Lime Juice" are in the
    // table.
    QCOMPARE(mystery.RecipeIngredients.Item(1)->Name, QString());
    QCOMPARE(mystery.RecipeIngredients.Item(2)->Name, QString("Gin"));
    // A zero-filled name is not trimmed and loads as 50 code-0 characters.
    QCOMPARE(mystery.RecipeIngredients.Item(3)->Name, QString(50, QChar(0)));
}

void tst_Records::totalOunces() {
    KeyedCollection<Ingredient> ingredients;
    auto add = [&](const QString& name, bool ounces) {
        auto ingredient = std::make_shared<Ingredient>();
        ingredient->SetName(name);
        ingredient->SetOunces(ounces);
        // Each ingredient is keyed by its name.
        ingredients.Add(ingredient, name);
    };
    add("Gin", true);
    add("Tonic", true);
    add("Bitters", false);
    Recipe recipe;
    for (auto line :
         {Line("gin", 8, 0), Line("Tonic", 16, 0), Line("Bitters", 6, 0), Line("Removed", 40, 0)}) {
        recipe.RecipeIngredients.Add(line, line->ThisKey);
    }
    // 24 is 8 for "gin", which matches "Gin" despite the case, plus 16 for Tonic. Bitters is not
    // measured in ounces, and "Removed" has no ingredient, so neither counts.
    QCOMPARE(recipe.TotalOunces(ingredients), 24.0);
}

void tst_Records::newUniqueKey() {
    QSet<QString> keys;
    for (int i = 0; i < 2000; ++i) {
        const QString key = NewUniqueKey();
        QCOMPARE(key.size(), 17);
        QCOMPARE(key.at(0), QChar('K'));
        // After the 'K', the 16 characters encode to the 16 bytes of a random GUID.
        const QByteArray guid = CodePage::Encode(key.mid(1));
        QCOMPARE(guid.size(), 16);
        // The high nibble of byte 7 holds the GUID version.
        QCOMPARE((quint8(guid[7]) >> 4), 4);  // version 4
        QCOMPARE((quint8(guid[8]) >> 6), 2);  // RFC 4122 variant
        keys.insert(KeyedCollection<RecipeIngredient>::Fold(key));
    }
    // 2000 keys, each distinct even after Fold.
    QCOMPARE(keys.size(), 2000);
}

void tst_Records::helpTopicLayout() {
    HelpTopic topic;
    // The name is trimmed, but the data keeps its spaces and its CR LF.
    QVERIFY(Load(topic, ByteBuilder().HelpTopic("  Start  ", " Line one\r\nLine two ")));
    QCOMPARE(topic.Name, QString("Start"));
    QCOMPARE(topic.Data, QString(" Line one\r\nLine two "));
    const QByteArray empty = ByteBuilder().HelpTopic("Empty");
    // A topic with no data is exactly the fixed part long, and its data loads as a null QString.
    QCOMPARE(empty.size(), HelpTopic::FixedSize);
    QVERIFY(Load(topic, empty));
    QCOMPARE(topic.Data, QString());
    // A data length of -2 fails the load.
    DataReader negative(ByteBuilder().Fixed("Bad").Int32(-2));
    QVERIFY(!topic.LoadFromFile(negative));
}

void tst_Records::imageDeletedRecordSkipsData() {
    // The record is a deleted flag of 1, the name, four Int32 values, the cursor and transparent
    // bytes, a data length of 10, then 10 data bytes.
    const QByteArray bytes = ByteBuilder()
                                 .Text("xyz")  // the record starts at offset 3
                                 .U8(1)
                                 .Fixed("Pic")
                                 .Int32(1)
                                 .Int32(2)
                                 .Int32(3)
                                 .Int32(4)
                                 .U8(1)
                                 .U8(0)
                                 .Int32(10)
                                 .Zeros(10)
                                 .Text("next");
    DataReader reader(bytes);
    QVERIFY(reader.Skip(3));
    Image image;
    QVERIFY(!image.LoadFromFile(reader));
    // The fixed part is 1 + 50 + 16 + 2 + 4 = 73 bytes; with the 10 skipped data bytes, the reader
    // ends 83 bytes after the record's start, where "next" begins.
    QCOMPARE(reader.Position(), 3 + 83);
    // RecordStart and DataLength are kept even though the load returns false.
    QCOMPARE(image.RecordStart(), 3);
    QCOMPARE(image.DataLength(), 10);
    QCOMPARE(image.Name, QString("Pic"));
    QVERIFY(image.IsCursor);
    QVERIFY(!image.IsTransparent);
    QCOMPARE(image.Deleted, quint8(0));  // the member is not assigned from the record
}

void tst_Records::imageByteLayout() {
    const QByteArray bytes = ByteBuilder()
                                 .U8(0)
                                 .Fixed("Pic")
                                 .Int32(-1)
                                 .Int32(2)
                                 .Int32(300)
                                 .Int32(40)
                                 .U8(0)
                                 .U8(1)
                                 .Int32(5)
                                 .Text("abcde");
    Image image;
    QVERIFY(Load(image, bytes));
    QCOMPARE(image.Left, -1);
    QCOMPARE(image.Width, 300);
    QCOMPARE(image.Height, 40);
    QVERIFY(image.IsTransparent);
    // A save writes only the fixed part, up to and including the length field.
    QCOMPARE(Saved(image), bytes.left(Image::FixedSize));  // picture data is not written
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application object, and the moc include is
// needed because Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Records)
#include "tst_Records.moc"
