/*
 * Checks that characters the data files' code page cannot hold are dropped, whether pasted into a
 * line edit with CodePageValidator, inserted or typed into a plain text box with
 * CodePageTextFilter attached, or typed into a KeyedListView's name editor. Each data function
 * supplies input rows and the text expected to remain, and the paired test feeds those rows
 * through the widget.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "CodePageTextFilter.h"
#include "CodePageValidator.h"
#include "KeyedListView.h"

namespace {

// Types text into widget a character at a time, as a keyboard with every character would.
void Type(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the Basic Plane is a high and low surrogate, so both go in one key
        // event: "😀" gives length 2, and i then steps past the low surrogate.
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        const QString typed = text.mid(i, length);
        // The key code is Key_unknown, so the widget can only act on the event's text and inserts
        // it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(widget, &release);
        i += length - 1;
    }
}

}  // namespace

// What the data files' code page cannot hold is dropped as it is typed or pasted, in names
// and in texts: two names that looked different once saved as one.
class tst_CodePageInput : public QObject {
    Q_OBJECT

private slots:
    void lineEditDropsWhatCannotBeSaved_data();
    void lineEditDropsWhatCannotBeSaved();
    void textBoxDropsWhatCannotBeSaved_data();
    void textBoxDropsWhatCannotBeSaved();
    void listNameEditorDropsWhatCannotBeSaved();
};

void tst_CodePageInput::lineEditDropsWhatCannotBeSaved_data() {
    QTest::addColumn<QString>("start");  // already in the box; the cursor after it
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");
    QTest::newRow("star") << "Mojito " << QString::fromUtf8("★") << "Mojito " << 7;
    // Only ā is dropped, so "X" and "2" close up and the cursor stands after them, at 2.
    QTest::newRow("inside a word") << "" << QString::fromUtf8("Xā2") << "X2" << 2;
    QTest::newRow("outside the Basic Plane") << "a" << QString::fromUtf8("😀b") << "ab" << 2;
    QTest::newRow("the code page's own")
        << "" << QString::fromUtf8("Crème € ?") << QString::fromUtf8("Crème € ?") << 9;
}

void tst_CodePageInput::lineEditDropsWhatCannotBeSaved() {
    QFETCH(QString, start);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, cursor);
    QLineEdit box;
    box.setValidator(new CodePageValidator(&box));
    box.setText(start);
    // The cursor sits at the end so the paste appends: in row "star" the box keeps "Mojito " and
    // the cursor stays at 7.
    box.setCursorPosition(static_cast<int>(start.size()));
    QApplication::clipboard()->setText(pasted);
    box.paste();
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.cursorPosition(), cursor);
}

void tst_CodePageInput::textBoxDropsWhatCannotBeSaved_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stars over lines")
        << QString::fromUtf8("Shake ★\nStrain ☆ well") << "Shake \nStrain  well";
    QTest::newRow("outside the Basic Plane") << QString::fromUtf8("a😀b") << "ab";
    QTest::newRow("the code page's own")
        << QString::fromUtf8("Crème € – ok") << QString::fromUtf8("Crème € – ok");
}

void tst_CodePageInput::textBoxDropsWhatCannotBeSaved() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QPlainTextEdit box;
    CodePageTextFilter::Attach(&box);
    // Inserting the whole string at once checks the filter on text that spans line breaks, as a
    // paste would bring it.
    box.insertPlainText(typed);
    QCOMPARE(box.toPlainText(), expected);
    // Typing, character by character.
    box.clear();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Type(&box, QString::fromUtf8("x★y😀"));
    QCOMPARE(box.toPlainText(), QString("xy"));
}

void tst_CodePageInput::listNameEditorDropsWhatCannotBeSaved() {
    KeyedListView list;
    list.SetColumns({"Name"});
    list.AddRow("k", "Mojito");
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.SelectKey("k");
    list.StartLabelEdit();
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Selecting all makes the typing replace "Mojito", so only the star can be missing from the
    // result.
    editor->selectAll();
    Type(editor, QString::fromUtf8("Mojito ★"));
    QCOMPARE(editor->text(), QString("Mojito "));
}

// Runs each private slot in turn, calling a test's _data slot first to supply its rows.
QTEST_MAIN(tst_CodePageInput)
#include "tst_CodePageInput.moc"
