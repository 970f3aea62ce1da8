/*
 * Drives the glasses editor window with real key and mouse events against an in-memory Database
 * and FakeServices. After each step the tests check the records, the list, the panel controls, the
 * caption, the recorded message boxes, the hint text and the shared undo stack. PutGlass and
 * PutRecipe seed records, and the seeding must happen before Fixture::Open, because Load reads the
 * collections at that point. Select and Rename act through keystrokes so the form's own handlers
 * run. The fake message boxes log every question; tests that leave their answers unset see the
 * commands carried out, and an answer list of false declines them.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "Database.h"
#include "FakeServices.h"
#include "KeyedListView.h"
#include "RecordCommand.h"
#include "Twips.h"
#include "frmGlasses.h"

namespace {

using Style = FakeMessageBoxes::Style;

// The default hotspot 255 is the value the tests expect to be shown as "(Unassigned)". The glass
// is keyed by its name, and the shared pointer is returned so a test can inspect the very record
// the form later edits or renames.
std::shared_ptr<Glass> PutGlass(Database& db, const QString& name, quint8 hotspot = 255,
                                const QString& displayText = {}) {
    auto glass = std::make_shared<Glass>();
    glass->Name = name;
    glass->HotSpotID = hotspot;
    glass->DisplayText = displayText;
    db.colGlasses.Add(glass, name);
    return glass;
}

// A recipe refers to its glass only by name, so renames and removal questions have to find recipes
// by matching that text.
std::shared_ptr<Recipe> PutRecipe(Database& db, const QString& name, const QString& glass) {
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = name;
    recipe->Glass = glass;
    db.colRecipes.Add(recipe, name);
    return recipe;
}

// Reads the entries in display order, so a comparison also checks the sorting.
QStringList ListTexts(const KeyedListView* lv) {
    QStringList texts;
    for (int i = 0; i < lv->Count(); ++i) texts.append(lv->TextAt(i));
    return texts;
}

// Follows the collection's own order, not the list's; after a rename the tests expect the renamed
// glass to come last.
QStringList GlassNames(const Database& db) {
    QStringList names;
    for (const auto& glass : db.colGlasses) names.append(glass->Name);
    return names;
}

// A database, the fakes and a loaded glasses window on screen.
struct Fixture {
    Database db;
    // Built from &db, which relies on db being declared first so that it exists when the fakes are
    // constructed.
    FakeServices fakes{&db};
    // Declared last, so the form is destroyed before the fakes and the database it uses.
    std::unique_ptr<frmGlasses> form;

    // Seeds glasses with the default unassigned hotspot and empty display text.
    explicit Fixture(const QStringList& glasses = {}) {
        for (const QString& name : glasses) PutGlass(db, name);
    }

    // Load runs before show so the list is filled when the window appears. The wait for activation
    // lets later key clicks reach the list; failing to activate only logs a warning. Focus goes to
    // the list so its hint is shown and unaddressed keys land there.
    frmGlasses& Open() {
        form = std::make_unique<frmGlasses>(fakes.context);
        form->Load();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("window did not become active");
        form->LV->setFocus();
        return *form;
    }

    void Select(const QString& name) {
        // A missing key makes QVERIFY return from this helper only: the calling test goes on
        // without having moved.
        const int index = form->LV->IndexOfKey(name);
        QVERIFY(index >= 0);
        form->LV->setFocus();
        // Walk there with the keyboard, as a user would.
        QTest::keyClick(form->LV, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(form->LV, Qt::Key_Down);
    }

    // F2 on the selected entry, replace its text, then end the edit with the given key.
    void Rename(const QString& typed, Qt::Key endKey = Qt::Key_Return) {
        // The QTRY_ checks re-run the event loop until the condition holds or they time out,
        // because the editor opens and closes through queued events.
        QTest::keyClick(form->LV, Qt::Key_F2);
        QTRY_VERIFY(form->LV->IsEditing());
        QLineEdit* editor = nullptr;
        // The name editor is found as a QLineEdit child of the list.
        QTRY_VERIFY((editor = form->LV->findChild<QLineEdit*>()) != nullptr);
        // Selecting all and deleting first makes the typed text replace the name instead of
        // extending it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        // Return commits the edit; Escape abandons it, as renameAbandoned relies on.
        QTest::keyClick(editor, endKey);
        QTRY_VERIFY(!form->LV->IsEditing());
        QCoreApplication::processEvents();  // the list reports an ended edit one turn later
    }
};

}  // namespace

class tst_frmGlasses : public QObject {
    Q_OBJECT
private slots:
    void inFrameFixedAtTopLeft();
    void emptyDatabase();
    void loadListsSortedAndShowsFirst();
    void hotspotShown_data();
    void hotspotShown();
    void pickingHotspotStoresPosition();
    void insertTwiceAddsOne();
    void declinedCommandsChangeNothing_data();
    void declinedCommandsChangeNothing();
    void removeSelectsFirstEntry();
    void removingLastGlass();
    void captionFollowsCount();
    void renameRefused_data();
    void renameRefused();
    void renameAbandoned_data();
    void renameAbandoned();
    void renameStoresStoredForm_data();
    void renameStoresStoredForm();
    void renameCarriedIntoRecipes();
    void removalQuestionCountsRecipes_data();
    void removalQuestionCountsRecipes();
    void renameEndedByClickingAnotherGlass();
    void closingKeepsNameBeingTyped();
    void displayTextTypedGoesIntoGlass();
    void showingGlassLeavesItsTextAlone();
    void enterMovesFocusOn();
    void everyEditIsACommand();
    void hints();
};

// Builds the pieces by hand instead of using Fixture, because the form must sit inside a QMdiArea.
// The area is declared after the database and fakes, so it and the form it owns are destroyed
// first. The sub-window is moved to 40,30 before Load; the checks then expect it back at 0,0,
// fixed to the form's size with neither minimise nor maximise buttons.
void tst_frmGlasses::inFrameFixedAtTopLeft() {
    Database db;
    PutGlass(db, "Coupe");
    FakeServices fakes(&db);
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto* w = new frmGlasses(fakes.context);
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(40, 30);
    w->Load();
    sub->show();

    // The form size comes from twip values converted to pixels on each axis.
    QCOMPARE(w->size(), QSize(Twips::ToPixelsX(6960), Twips::ToPixelsY(6435)));
    QCOMPARE(sub->pos(), QPoint(0, 0));
    // Equal minimum and maximum sizes mean the frame cannot be resized.
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QCOMPARE(sub->contentsRect().size(), w->size());
    QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(sub->windowTitle(), QStringLiteral("Glasses - (1 Entries)"));
}

// With no glasses, every panel control is disabled and empty, and the commands that need a current
// glass do nothing.
void tst_frmGlasses::emptyDatabase() {
    Fixture f;
    frmGlasses& w = f.Open();

    QCOMPARE(w.objectName(), QStringLiteral("frmGlasses"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (0 Entries)"));
    QCOMPARE(w.LV->Count(), 0);
    QVERIFY(!w.CurrentGlass());
    QVERIFY(!w.lblHotspotID->isEnabled());
    QVERIFY(!w.cboHotspotID->isEnabled());
    QVERIFY(!w.txtDisplayText->isEnabled());
    QVERIFY(w.txtDisplayText->toPlainText().isEmpty());
    QCOMPARE(w.cboHotspotID->currentText(), QString());  // no number for no glass

    // Nothing to remove, nothing to rename: no question, no message.
    QTest::keyClick(w.LV, Qt::Key_Delete);
    QTest::keyClick(w.LV, Qt::Key_F2);
    QVERIFY(!w.LV->IsEditing());
    QVERIFY(f.fakes.messages.calls.isEmpty());
}

// Glasses are seeded out of order (Tumbler, Coupe, Flute), so a sorted list proves the form sorts.
// The first entry, Coupe, is selected and its hotspot 3 and text are shown.
void tst_frmGlasses::loadListsSortedAndShowsFirst() {
    Fixture f;
    PutGlass(f.db, "Tumbler", 7, "Short and wide");
    PutGlass(f.db, "Coupe", 3, "Stemmed bowl");
    PutGlass(f.db, "Flute", 255);
    frmGlasses& w = f.Open();

    QCOMPARE(ListTexts(w.LV), (QStringList{"Coupe", "Flute", "Tumbler"}));
    QCOMPARE(w.LV->SelectedKey(), QStringLiteral("Coupe"));
    QCOMPARE(w.CurrentGlass(), f.db.colGlasses.Item("Coupe"));
    QCOMPARE(w.cboHotspotID->currentText(), QStringLiteral("3"));
    QCOMPARE(w.txtDisplayText->toPlainText(), QStringLiteral("Stemmed bowl"));
    QVERIFY(w.cboHotspotID->isEnabled() && w.txtDisplayText->isEnabled());

    // The placeholders stay dead and empty.
    for (QComboBox* cbo : {w.cboCursor, w.cboOpacity, w.cboShadow, w.cboHighlight, w.cboAnimation,
                           w.cboHelpTopic, w.cboZoom}) {
        QVERIFY(!cbo->isEnabled());
        QCOMPARE(cbo->count(), 0);
    }

    // Another entry picked with the keyboard becomes the current glass.
    f.Select("Tumbler");
    QCOMPARE(w.CurrentGlass(), f.db.colGlasses.Item("Tumbler"));
    QCOMPARE(w.cboHotspotID->currentText(), QStringLiteral("7"));
    QCOMPARE(w.txtDisplayText->toPlainText(), QStringLiteral("Short and wide"));
}

// The combo position equals the stored hotspot: 0 shows "0", 254 shows "254", and 255 shows
// "(Unassigned)".
void tst_frmGlasses::hotspotShown_data() {
    QTest::addColumn<int>("hotspot");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unassigned") << 255 << "(Unassigned)";
    QTest::newRow("first") << 0 << "0";
    QTest::newRow("last number") << 254 << "254";
}

void tst_frmGlasses::hotspotShown() {
    QFETCH(int, hotspot);
    QFETCH(QString, shown);
    Fixture f;
    PutGlass(f.db, "Coupe", static_cast<quint8>(hotspot));
    frmGlasses& w = f.Open();

    // 256 entries: the numbers 0 to 254 and the unassigned entry at 255.
    QCOMPARE(w.cboHotspotID->count(), 256);
    QCOMPARE(w.cboHotspotID->currentIndex(), hotspot);
    QCOMPARE(w.cboHotspotID->currentText(), shown);
}

// Starting at 253, one Down selects position 254 and stores 254, and a second Down reaches
// position 255, "(Unassigned)", and stores 255: the stored value is the position.
void tst_frmGlasses::pickingHotspotStoresPosition() {
    Fixture f;
    auto glass = PutGlass(f.db, "Coupe", 253);
    frmGlasses& w = f.Open();

    QTest::keyClick(w.cboHotspotID, Qt::Key_Down);
    QCOMPARE(glass->HotSpotID, quint8(254));
    QTest::keyClick(w.cboHotspotID, Qt::Key_Down);
    QCOMPARE(w.cboHotspotID->currentText(), QStringLiteral("(Unassigned)"));
    QCOMPARE(glass->HotSpotID, quint8(255));
}

// No answers are queued, so the question is accepted. The new glass gets a fixed name, the
// unassigned hotspot and empty strings, becomes current, and raises the caption count to 2 with
// one undo step.
void tst_frmGlasses::insertTwiceAddsOne() {
    Fixture f({"Coupe"});
    frmGlasses& w = f.Open();

    QTest::keyClick(w.LV, Qt::Key_Insert);
    QCOMPARE(f.fakes.messages.calls.size(), 1);
    const auto ask = f.fakes.messages.Last();
    QCOMPARE(ask.style, Style::Question);
    QCOMPARE(ask.title, QStringLiteral("ADD GLASS"));
    QCOMPARE(ask.text, QStringLiteral("Add a new glass to the database ?"));

    const auto added = f.db.colGlasses.Item("New Glass (change this)");
    QVERIFY(added);
    QCOMPARE(added->HotSpotID, quint8(255));
    QVERIFY(added->DisplayText.isEmpty() && added->Cursor.isEmpty() && added->Zoom.isEmpty());
    QCOMPARE(w.CurrentGlass(), added);
    QCOMPARE(w.LV->SelectedKey(), QStringLiteral("New Glass (change this)"));
    QCOMPARE(w.cboHotspotID->currentText(), QStringLiteral("(Unassigned)"));
    QVERIFY(w.txtDisplayText->toPlainText().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (2 Entries)"));
    QUndoStack& stack = *f.fakes.context.undoStack;
    QCOMPARE(stack.count(), 1);
    // Marking the stack clean lets the second Insert prove it adds no step and no modified mark.
    stack.setClean();

    // Shift does not matter; the second one finds the first and adds nothing, not even a
    // step in the history or the mark of a change.
    f.Select("Coupe");
    // The second Insert, even with Shift held and Coupe selected, still asks but finds the glass
    // already named "New Glass (change this)" and only selects it again.
    QTest::keyClick(w.LV, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.fakes.messages.calls.size(), 2);
    QCOMPARE(stack.count(), 1);
    QVERIFY(stack.isClean());
    QCOMPARE(f.db.colGlasses.Count(), 2);
    QCOMPARE(w.LV->Count(), 2);
    QCOMPARE(w.CurrentGlass(), added);
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (2 Entries)"));
    QCOMPARE(QApplication::focusWidget(), w.LV);
}

// Key and modifiers are carried as ints and cast back in the test. Modifier rows show that Ctrl,
// Shift and Alt do not change what the key does. The remove text counts the recipes using the
// glass.
void tst_frmGlasses::declinedCommandsChangeNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const int none = Qt::NoModifier;
    QTest::newRow("insert") << int(Qt::Key_Insert) << none << "ADD GLASS"
                            << "Add a new glass to the database ?";
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "ADD GLASS"
                                 << "Add a new glass to the database ?";
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << "REMOVE GLASS"
                            << "Remove glass 'Coupe' ?\n0 recipes use it.";
    QTest::newRow("Shift+Alt+Delete")
        << int(Qt::Key_Delete) << int(Qt::ShiftModifier | Qt::AltModifier) << "REMOVE GLASS"
        << "Remove glass 'Coupe' ?\n0 recipes use it.";
}

// Answering No must leave records, list, selection and focus exactly as they were after the
// question.
void tst_frmGlasses::declinedCommandsChangeNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Fixture f({"Coupe", "Flute"});
    frmGlasses& w = f.Open();
    // A single false answer declines the one question asked.
    f.fakes.messages.answers = {false};

    QTest::keyClick(w.LV, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.fakes.messages.calls.size(), 1);
    QCOMPARE(f.fakes.messages.Last().style, Style::Question);
    QCOMPARE(f.fakes.messages.Last().title, title);
    QCOMPARE(f.fakes.messages.Last().text, text);
    QCOMPARE(GlassNames(f.db), (QStringList{"Coupe", "Flute"}));
    QCOMPARE(ListTexts(w.LV), (QStringList{"Coupe", "Flute"}));
    QCOMPARE(w.CurrentGlass(), f.db.colGlasses.Item("Coupe"));
    QCOMPARE(QApplication::focusWidget(), w.LV);
}

// Removing the middle entry Flute selects the first entry, Coupe, rather than the neighbouring
// Tumbler.
void tst_frmGlasses::removeSelectsFirstEntry() {
    Fixture f({"Coupe", "Flute", "Tumbler"});
    frmGlasses& w = f.Open();
    f.Select("Flute");

    QTest::keyClick(w.LV, Qt::Key_Delete);
    QCOMPARE(f.fakes.messages.Last().text,
             QStringLiteral("Remove glass 'Flute' ?\n0 recipes use it."));
    QCOMPARE(GlassNames(f.db), (QStringList{"Coupe", "Tumbler"}));
    QCOMPARE(ListTexts(w.LV), (QStringList{"Coupe", "Tumbler"}));
    QCOMPARE(w.LV->SelectedKey(), QStringLiteral("Coupe"));
    QCOMPARE(w.CurrentGlass(), f.db.colGlasses.Item("Coupe"));
}

// Removing the only glass empties the panel as on an empty database. The recipe keeps the removed
// glass's name.
void tst_frmGlasses::removingLastGlass() {
    Fixture f;
    PutGlass(f.db, "Coupe", 12, "Stemmed bowl");
    auto recipe = PutRecipe(f.db, "Daiquiri", "Coupe");
    frmGlasses& w = f.Open();

    QTest::keyClick(w.LV, Qt::Key_Delete);
    QCOMPARE(f.db.colGlasses.Count(), 0);
    QCOMPARE(w.LV->Count(), 0);
    QVERIFY(!w.CurrentGlass());
    QVERIFY(!w.cboHotspotID->isEnabled() && !w.txtDisplayText->isEnabled());
    QVERIFY(w.txtDisplayText->toPlainText().isEmpty());
    QCOMPARE(w.cboHotspotID->currentText(), QString());  // not the removed glass's 12
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (0 Entries)"));
    QCOMPARE(recipe->Glass, QStringLiteral("Coupe"));  // recipes keep the name

    // With nothing left, Delete asks nothing more.
    QTest::keyClick(w.LV, Qt::Key_Delete);
    QCOMPARE(f.fakes.messages.calls.size(), 1);
}

// The caption always says "Entries", even for one; a rename keeps the count, and Insert and Delete
// change it.
void tst_frmGlasses::captionFollowsCount() {
    Fixture f({"Coupe"});
    frmGlasses& w = f.Open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (1 Entries)"));

    QTest::keyClick(w.LV, Qt::Key_Insert);
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (2 Entries)"));
    f.Rename("Flute");
    QCOMPARE(f.db.colGlasses.Count(), 2);
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (2 Entries)"));
    QTest::keyClick(w.LV, Qt::Key_Delete);
    QCOMPARE(w.windowTitle(), QStringLiteral("Glasses - (1 Entries)"));
}

// Duplicate checks ignore letter case and surrounding blanks. The message quotes the trimmed text
// as typed: "  Flute  " becomes 'Flute'. The glass already holding the name ends up selected:
// Flute for "FLUTE", Coupe for "coupe" typed on Coupe itself.
void tst_frmGlasses::renameRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("another glass, other case") << "FLUTE"
                                               << "FLUTE"
                                               << "Flute";
    QTest::newRow("another glass, with blanks") << "  Flute  "
                                                << "Flute"
                                                << "Flute";
    QTest::newRow("its own name") << "Coupe"
                                  << "Coupe"
                                  << "Coupe";
    QTest::newRow("its own name, other case") << "coupe"
                                              << "coupe"
                                              << "Coupe";
}

// A refusal is an Information box titled INPUT ERROR; no record or entry changes and focus returns
// to the list.
void tst_frmGlasses::renameRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, quoted);
    QFETCH(QString, selectedAfter);
    Fixture f({"Coupe", "Flute"});
    frmGlasses& w = f.Open();

    f.Rename(typed);
    QCOMPARE(f.fakes.messages.calls.size(), 1);
    const auto message = f.fakes.messages.Last();
    QCOMPARE(message.style, Style::Information);
    QCOMPARE(message.title, QStringLiteral("INPUT ERROR"));
    QCOMPARE(message.text, QStringLiteral("Glass '%1' already in the database.").arg(quoted));
    QCOMPARE(GlassNames(f.db), (QStringList{"Coupe", "Flute"}));
    QCOMPARE(ListTexts(w.LV), (QStringList{"Coupe", "Flute"}));
    QCOMPARE(w.LV->SelectedKey(), selectedAfter);
    QCOMPARE(w.CurrentGlass(), f.db.colGlasses.Item(selectedAfter));
    QCOMPARE(QApplication::focusWidget(), w.LV);
}

// Escape, an empty name and a name of blanks all end the edit without any message or change.
void tst_frmGlasses::renameAbandoned_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("endKey");
    QTest::newRow("escape") << "Martini" << int(Qt::Key_Escape);
    QTest::newRow("empty") << "" << int(Qt::Key_Return);
    QTest::newRow("blanks") << "    " << int(Qt::Key_Return);
}

// The recipe checks that an abandoned rename is not carried into recipes either.
void tst_frmGlasses::renameAbandoned() {
    QFETCH(QString, typed);
    QFETCH(int, endKey);
    Fixture f({"Coupe", "Flute"});
    auto recipe = PutRecipe(f.db, "Daiquiri", "Coupe");
    frmGlasses& w = f.Open();

    f.Rename(typed, Qt::Key(endKey));
    QVERIFY(f.fakes.messages.calls.isEmpty());
    QCOMPARE(GlassNames(f.db), (QStringList{"Coupe", "Flute"}));
    QCOMPARE(ListTexts(w.LV), (QStringList{"Coupe", "Flute"}));
    QCOMPARE(w.CurrentGlass(), f.db.colGlasses.Item("Coupe"));
    QCOMPARE(recipe->Glass, QStringLiteral("Coupe"));
}

// Names are stored trimmed. In the long row, 60 typed characters (48 A's, two blanks, ten B's) are
// stored as the 48 A's alone: the tail is dropped and the blanks before it are not kept.
void tst_frmGlasses::renameStoresStoredForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "Highball"
                           << "Highball";
    QTest::newRow("surrounding blanks") << "  Wide Bowl  "
                                        << "Wide Bowl";
    QTest::newRow("longer than the field")
        << QString(48, 'A') + "  " + QString(10, 'B') << QString(48, 'A');
}

// The same record object is renamed and rekeyed: the old key is gone, the count stays 2, and the
// list entry gets the new key and text. Hotspot 9 and the text survive.
void tst_frmGlasses::renameStoresStoredForm() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f;
    auto coupe = PutGlass(f.db, "Coupe", 9, "Stemmed bowl");
    PutGlass(f.db, "Tumbler");
    frmGlasses& w = f.Open();

    f.Rename(typed);
    QVERIFY(f.fakes.messages.calls.isEmpty());
    QCOMPARE(coupe->Name, stored);
    QCOMPARE(f.db.colGlasses.Item(stored), coupe);
    QVERIFY(!f.db.colGlasses.Contains("Coupe"));
    QCOMPARE(f.db.colGlasses.Count(), 2);
    QCOMPARE(w.LV->IndexOfKey("Coupe"), -1);
    QCOMPARE(w.LV->SelectedKey(), stored);
    QCOMPARE(w.LV->TextAt(w.LV->SelectedIndex()), stored);
    QCOMPARE(w.CurrentGlass(), coupe);
    QCOMPARE(w.cboHotspotID->currentText(), QStringLiteral("9"));
    QCOMPARE(w.txtDisplayText->toPlainText(), QStringLiteral("Stemmed bowl"));
    QCOMPARE(w.LV->Count(), 2);
    QCOMPARE(QApplication::focusWidget(), w.LV);  // Enter ended the edit, it did not move on
}

// Sidecar names "coupe" in lower case and still follows the rename, while Mimosa's Flute stays.
void tst_frmGlasses::renameCarriedIntoRecipes() {
    Fixture f({"Coupe", "Flute"});
    auto daiquiri = PutRecipe(f.db, "Daiquiri", "Coupe");
    // Recipes find their glass ignoring letter case: this one is served in the renamed glass.
    auto sidecar = PutRecipe(f.db, "Sidecar", "coupe");
    auto mimosa = PutRecipe(f.db, "Mimosa", "Flute");
    frmGlasses& w = f.Open();

    f.Rename("Cocktail Glass");
    QCOMPARE(ListTexts(w.LV), (QStringList{"Cocktail Glass", "Flute"}));
    QCOMPARE(daiquiri->Glass, QStringLiteral("Cocktail Glass"));
    QCOMPARE(sidecar->Glass, QStringLiteral("Cocktail Glass"));
    QCOMPARE(mimosa->Glass, QStringLiteral("Flute"));
    // A rename asks nothing, however many recipes follow it.
    QCOMPARE(f.fakes.messages.calls.size(), 0);
}

// The question names how many recipes in memory are served in the glass, found as the rename
// finds them (ignoring letter case).
void tst_frmGlasses::removalQuestionCountsRecipes_data() {
    // Each string becomes one recipe's glass name, in list order.
    QTest::addColumn<QStringList>("served");  // each recipe's glass
    QTest::addColumn<QString>("second");
    QTest::newRow("none") << QStringList{"Flute"} << "0 recipes use it.";
    QTest::newRow("one") << QStringList{"Coupe", "Flute"} << "1 recipe uses it.";
    // Coupe, COUPE and coupe count, making 3; "Coupes" does not, because the whole name must
    // match.
    QTest::newRow("letter case ignored")
        << QStringList{"Coupe", "COUPE", "coupe", "Flute", "Coupes"} << "3 recipes use it.";
}

// Recipes get distinct keys "Recipe 0", "Recipe 1", and so on. The question is declined so that
// only its text is checked.
void tst_frmGlasses::removalQuestionCountsRecipes() {
    QFETCH(QStringList, served);
    QFETCH(QString, second);
    Fixture f({"Coupe", "Flute"});
    for (qsizetype i = 0; i < served.size(); ++i)
        PutRecipe(f.db, QStringLiteral("Recipe %1").arg(i), served[i]);
    frmGlasses& w = f.Open();
    f.fakes.messages.answers = {false};

    QTest::keyClick(w.LV, Qt::Key_Delete);
    QCOMPARE(f.fakes.messages.calls.size(), 1);
    QCOMPARE(f.fakes.messages.Last().title, QStringLiteral("REMOVE GLASS"));
    QCOMPARE(f.fakes.messages.Last().text, QStringLiteral("Remove glass 'Coupe' ?\n") + second);
}

// Clicking another glass ends the edit; the list reports it only after the click has shown
// the other glass. The new name still goes to the glass whose name was being edited.
void tst_frmGlasses::renameEndedByClickingAnotherGlass() {
    Fixture f({"Coupe", "Flute"});
    frmGlasses& w = f.Open();

    QTest::keyClick(w.LV, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    QTRY_VERIFY((editor = w.LV->findChild<QLineEdit*>()) != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Nick and Nora");
    // Clicks the centre of Flute's row so that the view's own mouse handling ends the edit.
    const QRect flute = w.LV->visualRect(w.LV->model()->index(w.LV->IndexOfKey("Flute"), 0));
    QTest::mouseClick(w.LV->viewport(), Qt::LeftButton, {}, flute.center());
    QTRY_VERIFY(!w.LV->IsEditing());
    // The new name must land on the former Coupe, and Flute must keep its own name.
    QTRY_COMPARE(GlassNames(f.db), (QStringList{"Flute", "Nick and Nora"}));
    QVERIFY(f.db.colGlasses.Contains("Flute"));
}

// Closing while the name editor is still open must keep the typed name and clear the hint.
void tst_frmGlasses::closingKeepsNameBeingTyped() {
    Fixture f({"Coupe"});
    frmGlasses& w = f.Open();

    QTest::keyClick(w.LV, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    QTRY_VERIFY((editor = w.LV->findChild<QLineEdit*>()) != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Nick and Nora");
    // The frame saves right after closing its children: no event loop turn in between.
    w.close();
    // Checked straight after close() with no event processing, so the name must be written during
    // the close itself.
    QCOMPARE(GlassNames(f.db), QStringList{"Nick and Nora"});
    QCOMPARE(f.fakes.hint, QString());
}

// Display text is written into the glass on every keystroke, not only when the box loses focus.
void tst_frmGlasses::displayTextTypedGoesIntoGlass() {
    Fixture f({"Coupe", "Flute"});
    auto flute = f.db.colGlasses.Item("Flute");
    frmGlasses& w = f.Open();
    f.Select("Flute");

    w.txtDisplayText->setFocus();
    QTest::keyClicks(w.txtDisplayText, "Tall");
    QCOMPARE(flute->DisplayText, QStringLiteral("Tall"));  // as typed, before leaving
    // Return inserts a line break, which is stored as "\r\n".
    QTest::keyClick(w.txtDisplayText, Qt::Key_Return);
    QTest::keyClicks(w.txtDisplayText, "thin");
    QCOMPARE(flute->DisplayText, QStringLiteral("Tall\r\nthin"));
    QCOMPARE(QApplication::focusWidget(), w.txtDisplayText);  // Enter is a new line here
    QVERIFY(f.db.colGlasses.Item("Coupe")->DisplayText.isEmpty());
}

// Only moving the selection must write nothing back: mixed line endings, trailing blanks and
// hotspots survive being shown.
void tst_frmGlasses::showingGlassLeavesItsTextAlone() {
    Fixture f;
    auto coupe = PutGlass(f.db, "Coupe", 1, "Line one\nline two\r\n  ");
    auto flute = PutGlass(f.db, "Flute", 2, "Bubbles\r\n");
    frmGlasses& w = f.Open();
    f.Select("Flute");
    f.Select("Coupe");

    QCOMPARE(coupe->DisplayText, QStringLiteral("Line one\nline two\r\n  "));
    QCOMPARE(flute->DisplayText, QStringLiteral("Bubbles\r\n"));
    QCOMPARE(coupe->HotSpotID, quint8(1));
    QCOMPARE(flute->HotSpotID, quint8(2));
    QCOMPARE(w.CurrentGlass(), coupe);
}

// Every edit is one command naming its glass, on the shared undo stack; a run of typing into
// one glass's display text is one step.
void tst_frmGlasses::everyEditIsACommand() {
    // Insert adds the new glass with hotspot 255. Rename makes it Flute, Up on the combo moves its
    // hotspot to 254, four typed letters form one text step, and Delete removes Flute, leaving
    // only Coupe.
    Fixture f({"Coupe"});
    frmGlasses& w = f.Open();
    QTest::keyClick(w.LV, Qt::Key_Insert);
    f.Rename("Flute");
    w.cboHotspotID->setFocus();
    QTest::keyClick(w.cboHotspotID, Qt::Key_Up);
    w.txtDisplayText->setFocus();
    QTest::keyClicks(w.txtDisplayText, "Tall");
    w.LV->setFocus();
    QTest::keyClick(w.LV, Qt::Key_Delete);
    const QUndoStack& stack = *f.fakes.context.undoStack;
    QStringList commands;
    // Each command is read as a RecordCommand to get the key of the record it names. The rename
    // step carries the key the glass had before the rename.
    for (int i = 0; i < stack.count(); ++i)
        commands << stack.text(i) + ':' +
                        static_cast<const RecordCommand*>(stack.command(i))->Key();
    QCOMPARE(commands, (QStringList{"Add Glass:New Glass (change this)",
                                    "Rename Glass:New Glass (change this)", "Set Hotspot:Flute",
                                    "Edit Display Text:Flute", "Remove Glass:Flute"}));
    QCOMPARE(GlassNames(f.db), QStringList{"Coupe"});
}

// Return in the list and Enter in the combo each move focus to the next control without changing
// any value.
void tst_frmGlasses::enterMovesFocusOn() {
    Fixture f({"Coupe"});
    frmGlasses& w = f.Open();
    QCOMPARE(QApplication::focusWidget(), w.LV);

    QTest::keyClick(w.LV, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cboHotspotID);
    QTest::keyClick(w.cboHotspotID, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w.txtDisplayText);
    QCOMPARE(w.cboHotspotID->currentText(), QStringLiteral("(Unassigned)"));
    QVERIFY(w.txtDisplayText->toPlainText().isEmpty());
}

// The list's hint appears while it has focus, is cleared when the combo takes focus, comes back
// with the list, and is cleared when the window closes.
void tst_frmGlasses::hints() {
    Fixture f({"Coupe"});
    frmGlasses& w = f.Open();
    const QString listHint = QStringLiteral(
        "Press F2 to edit the name of the glass, INS to add a new glass, and DEL to delete the "
        "current glass ...");
    QCOMPARE(f.fakes.hint, listHint);

    w.cboHotspotID->setFocus();
    QCOMPARE(f.fakes.hint, QString());
    w.LV->setFocus();
    QCOMPARE(f.fakes.hint, listHint);

    w.Activated();  // accepted as an editor: the program goes on
    w.close();
    QCOMPARE(f.fakes.hint, QString());
}

// QTEST_MAIN supplies main() and the application. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_frmGlasses)
#include "tst_frmGlasses.moc"
