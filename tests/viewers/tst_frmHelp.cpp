/*
 * Tests the help browser window by filling a Database with chosen topics, handing it to the form
 * through FakeServices, and then reading back the widgets the form creates, looked up by object
 * name. HelpBrowser does this setup in its constructor, so each test starts with a form that has
 * already loaded. Shown() flattens the title label and the text box into one string for
 * comparison. The tests cover the topic list and clicks on it, an empty database, a table of
 * layout sizes in twips, the status hint on focus, scrolling of long text, and colours under a
 * dark desktop scheme.
 */
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <memory>

#include "DarkScheme.h"
#include "Database.h"
#include "FakeServices.h"
#include "KeyedListView.h"
#include "Twips.h"
#include "frmHelp.h"

namespace {

// A help browser over its own topics (name, text pairs), loaded.
struct HelpBrowser {
    // Declared before fakes and form, so it is built first and destroyed last; fakes keeps its
    // address for as long as the fixture lives.
    Database db;
    FakeServices fakes{&db};
    std::unique_ptr<frmHelp> form;

    // Topics are added before the form exists and Load() runs last, so the list the form fills at
    // load time sees every topic, keyed by name in the given order.
    explicit HelpBrowser(const QList<QPair<QString, QString>>& topics) {
        for (const auto& [name, data] : topics) {
            auto topic = std::make_shared<HelpTopic>();
            topic->Name = name;
            topic->Data = data;
            db.colHelpTopics.Add(topic, name);
        }
        form = std::make_unique<frmHelp>(fakes.context);
        form->Load();
    }
    KeyedListView* List() const {
        return form->findChild<KeyedListView*>(QStringLiteral("lvHelpTopics"));
    }
    QLabel* Label(const char* name) const { return form->findChild<QLabel*>(QLatin1String(name)); }
    QPlainTextEdit* Text() const {
        return form->findChild<QPlainTextEdit*>(QStringLiteral("lblInst"));
    }
    // Joins title and text with '#', so a form showing nothing reads "#" and a topic with empty
    // text reads "Name#".
    QString Shown() const { return Label("lblName")->text() + '#' + Text()->toPlainText(); }
};

// The last topic has empty text, and the first mixes CRLF breaks with a blank line, so both empty
// and multi-line text get checked.
const QList<QPair<QString, QString>> SampleTopics = {
    {"Getting Started", "Pick a glass.\r\nAdd the ingredients.\r\n\r\nServe."},
    {"Glasses", "Each drink has its glass."},
    {"Scoring", ""},
};

}  // namespace

class tst_frmHelp : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFirstTopicAndFollowsClicks();
    void opensEmptyWithoutTopics();
    void placesTheTextForTheWindowSize_data();
    void placesTheTextForTheWindowSize();
    void hintsOnFocusAndNeverClears();
    void longTextScrollsInsideTheWindow();
    void theTitleAndTextAreBlackOnWhiteUnderADarkScheme();
};

void tst_frmHelp::opensOnTheFirstTopicAndFollowsClicks() {
    HelpBrowser help(SampleTopics);
    help.form->show();
    KeyedListView* lv = help.List();
    QCOMPARE(help.form->windowTitle(), QString("Help Browser"));
    QCOMPARE(lv->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lv->KeyAt(i), SampleTopics.at(i).first);
        // Tags are 1-based: the first topic carries 1 and the third carries 3.
        QCOMPARE(lv->TagAt(i).toInt(), i + 1);
    }
    QCOMPARE(lv->SelectedIndex(), 0);
    // Several lines of text stay several lines (shown with plain line breaks).
    QCOMPARE(help.Shown(),
             QString("Getting Started#Pick a glass.\nAdd the ingredients.\n\nServe."));

    // Clicks the empty Scoring topic first and Glasses second, so each click must replace what the
    // previous topic showed, even when the new text is empty.
    for (int i : {2, 1}) {
        const QRect cell = lv->visualRect(lv->model()->index(i, 0));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(help.Shown(), SampleTopics.at(i).first + '#' + SampleTopics.at(i).second);
    }
}

void tst_frmHelp::opensEmptyWithoutTopics() {
    // With no topics, both the title and the text must stay empty.
    HelpBrowser help({});
    QCOMPARE(help.List()->Count(), 0);
    QCOMPARE(help.Shown(), QString("#"));
}

void tst_frmHelp::placesTheTextForTheWindowSize_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("instWidth");

    // The expected sizes follow listHeight = H - 430 and instWidth = W - 3020, held between 2000
    // and 10000. For example, W 9000 gives 5980, and W 4000 would give 980, which is raised to
    // 2000. H 300 would give a negative height, and the list height stays 0.
    QTest::newRow("narrow: text keeps 2000") << 4000 << 3000 << 2570 << 2000;
    QTest::newRow("lower bound exactly") << 5020 << 3000 << 2570 << 2000;
    QTest::newRow("normal") << 9000 << 4000 << 3570 << 5980;
    QTest::newRow("upper bound exactly") << 13020 << 6000 << 5570 << 10000;
    QTest::newRow("very wide: text stops at 10000") << 30000 << 9000 << 8570 << 10000;
    QTest::newRow("minimized: sizes stay at zero") << 200 << 300 << 0 << 2000;
}

void tst_frmHelp::placesTheTextForTheWindowSize() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, listHeight);
    QFETCH(int, instWidth);

    HelpBrowser help(SampleTopics);
    // Calls the layout directly with sizes in twips, so only the text height below depends on the
    // window's real size.
    help.form->ArrangeControls(W, H);

    QCOMPARE(help.List()->geometry(), Twips::ToPixels(0, 0, 2220, listHeight));
    // The text reaches down to the bottom of the window, whatever its outer size.
    const int clientHeight = static_cast<int>(Twips::FromPixelsY(help.form->height()) + 0.5);
    // The text box starts 600 twips down, so its height is the client height in twips, rounded to
    // the nearest twip, less 600.
    QCOMPARE(help.Text()->geometry(), Twips::ToPixels(2520, 600, instWidth, clientHeight - 600));
    QCOMPARE(help.Label("lblName")->geometry(), Twips::ToPixels(2400, 120, 4695, 375));
}

void tst_frmHelp::hintsOnFocusAndNeverClears() {
    HelpBrowser help(SampleTopics);
    help.form->show();
    // Focus events reach the list only once the window is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(help.form.get()));
    // Clearing focus first makes setFocus send a fresh focus-in, even if the list already had
    // focus when the window was shown.
    help.List()->clearFocus();
    help.List()->setFocus();
    QCOMPARE(help.fakes.hint,
             QString("Select a Help Topic from the list to display it on screen."));
    // Losing focus and then closing the form must both leave the last hint in place.
    help.List()->clearFocus();
    help.form->close();
    QCOMPARE(help.fakes.hint,
             QString("Select a Help Topic from the list to display it on screen."));
}

// A text longer than the window is all there to read: it ends inside the window and scrolls,
// in the page's font, and cannot be changed.
void tst_frmHelp::longTextScrollsInsideTheWindow() {
    QStringList lines;
    // 80 CRLF-separated lines are far more than the window can show at once, so the text must
    // scroll.
    for (int i = 1; i <= 80; ++i) lines << QStringLiteral("Line %1 of the long topic.").arg(i);
    HelpBrowser help({{"Long", lines.join("\r\n")}});
    help.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(help.form.get()));
    QPlainTextEdit* text = help.Text();
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->font().family(), QStringLiteral("Arial"));
    QCOMPARE(text->font().pointSizeF(), 12.0);
    QVERIFY(text->geometry().bottom() < help.form->height());
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    // Two pixels above the viewport's bottom edge lies the last visible line; after scrolling to
    // the end, it must be the 80th line.
    QCOMPARE(text->cursorForPosition(QPoint(1, text->viewport()->height() - 2)).block().text(),
             QStringLiteral("Line 80 of the long topic."));
}

// The topic reads black on white whatever the desktop's colours.
void tst_frmHelp::theTitleAndTextAreBlackOnWhiteUnderADarkScheme() {
    // The scheme object stays alive for the whole test, so the form is created and painted under
    // it.
    DarkScheme dark;
    HelpBrowser help(QList<QPair<QString, QString>>{
        {"Getting Started", "Pick a glass.\r\nAdd the ingredients."}});
    // A fixed size gives both widgets enough painted area to sample.
    help.form->resize(600, 300);
    help.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(help.form.get()));
    const QImage page = help.form->grab().toImage();

    for (const QWidget* widget :
         {static_cast<QWidget*>(help.Label("lblName")), static_cast<QWidget*>(help.Text())}) {
        // Each widget must show some dark ink and more than half white over its rectangle of the
        // grabbed image.
        const Ink ink = InkIn(page, widget->geometry());
        QVERIFY2(ink.dark, qPrintable(widget->objectName()));
        QVERIFY2(ink.white > 0.5, qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(tst_frmHelp)
#include "tst_frmHelp.moc"
