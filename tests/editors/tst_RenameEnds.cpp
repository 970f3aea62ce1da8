// How an in-place rename ends, in the glasses list and the ingredient tree alike: the keys
// that end it, a click beside the items, the focus going to another window, and a name that
// is taken. Both travel one path (the editor's text to the model, the window deciding), so
// one table holds both; where they differ on purpose (which item a click leaves selected),
// the table says so.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Database.h"
#include "FakeServices.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "frmGlasses.h"
#include "frmIngredients.h"

namespace {

using Style = FakeMessageBoxes::Style;

const QString TreeHint = QStringLiteral(
    "Press F2 to edit the name of the ingredient, INS to add a new ingredient, and DEL to "
    "delete the current ingredient ...");

enum class Ending { Return, Tab, Backtab, Escape, ClickBesideTheItems, ClickTextBox, OtherWindow };

// One database with the same two names as glasses and as ingredients, one of the two windows
// on screen, and another top-level window to take the focus away.
struct Fixture {
    Database db;
    FakeServices fakes{&db};
    std::unique_ptr<ChildForm> form;
    QAbstractItemView* view = nullptr;
    QPlainTextEdit* textBox = nullptr;  // the display text
    QString hint;                       // the view's focus hint
    QPushButton other{QStringLiteral("Elsewhere")};

    explicit Fixture(const QString& window) {
        for (const char* name : {"Coupe", "Flute"}) {
            auto glass = std::make_shared<Glass>();
            glass->Name = QString::fromLatin1(name);
            db.colGlasses.Add(glass, glass->Name);
            auto ingredient = std::make_shared<Ingredient>();
            ingredient->SetName(QString::fromLatin1(name));
            db.colIngredients.Add(ingredient, ingredient->Name());
        }
        if (window == "glasses") {
            auto* glasses = new frmGlasses(fakes.context);
            form.reset(glasses);
            view = glasses->LV;
            textBox = glasses->txtDisplayText;
            hint = frmGlasses::ListHint;
        } else {
            form = std::make_unique<frmIngredients>(fakes.context);
            view = form->findChild<IngredientTreeView*>(QStringLiteral("TV"));
            textBox = form->findChild<QPlainTextEdit*>(QStringLiteral("txtDisplayText"));
            hint = TreeHint;
        }
        form->Load();
        other.move(form->geometry().right() + 40, 0);
        other.show();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("window did not become active");
    }

    QModelIndex Item(const QString& text) const {
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    QLineEdit* Editor() const {
        for (auto* editor : view->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    QStringList Names(const QString& window) const {
        QStringList names;
        if (window == "glasses")
            for (const auto& glass : db.colGlasses) names << glass->Name;
        else
            for (const auto& ingredient : db.colIngredients) names << ingredient->Name();
        names.sort();
        return names;
    }
};

}  // namespace

class tst_RenameEnds : public QObject {
    Q_OBJECT
private slots:
    void renameEnds_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");  // afterwards
        QTest::addColumn<QString>("message");    // "" when none shows
        QTest::addColumn<QString>("selected");   // "" when nothing is selected
        QTest::addColumn<QString>("focus");      // the view, the text box or the other window
        QTest::addColumn<QString>("hint");       // afterwards; "view" for the view's hint
        const QStringList renamed{"Flute", "Nick and Nora"};
        const QStringList kept{"Coupe", "Flute"};
        for (const char* w : {"glasses", "ingredients"}) {
            const QString window = QString::fromLatin1(w);
            const bool tree = window == "ingredients";
            const auto row = [&](const char* name) {
                return &QTest::newRow(qPrintable(window + ": " + QString::fromLatin1(name)));
            };
            const QString view = QStringLiteral("view");
            const QString text = QStringLiteral("txtDisplayText");
            const QString other = QStringLiteral("other window");
            // The tree's text box has a hint of its own; the glasses' has none.
            const QString textHint =
                tree ? QStringLiteral("Edit the display text of the ingredient here ...") : "";
            *row("Return") << window << int(Ending::Return) << "Nick and Nora" << renamed
                           << QString() << "Nick and Nora" << view << view;
            *row("Tab") << window << int(Ending::Tab) << "Nick and Nora" << renamed << QString()
                        << "Nick and Nora" << view << view;
            *row("Shift+Tab") << window << int(Ending::Backtab) << "Nick and Nora" << renamed
                              << QString() << "Nick and Nora" << view << view;
            *row("Escape") << window << int(Ending::Escape) << "Nick and Nora" << kept << QString()
                           << "Coupe" << view << view;
            // The list lets the click act after the rename; the tree keeps the renamed node.
            *row("click beside the items")
                << window << int(Ending::ClickBesideTheItems) << "Nick and Nora" << renamed
                << QString() << (tree ? "Nick and Nora" : "") << view << view;
            *row("click into the text box")
                << window << int(Ending::ClickTextBox) << "Nick and Nora" << renamed << QString()
                << "Nick and Nora" << text << textHint;
            *row("another window") << window << int(Ending::OtherWindow) << "Nick and Nora"
                                   << renamed << QString() << "Nick and Nora" << other << "";
            *row("a taken name") << window << int(Ending::Return) << "flute" << kept
                                 << (tree
                                         ? QStringLiteral("Ingredient already in the database.")
                                         : QStringLiteral("Glass 'flute' already in the database."))
                                 << (tree ? "Coupe" : "Flute") << view << view;
            *row("blanks") << window << int(Ending::Return) << "   " << kept << QString() << "Coupe"
                           << view << view;
        }
    }

    // However it ends, the rename leaves no editor open anywhere, the window's records and
    // view agree, the focus stays with the view unless it went elsewhere, and the view's hint
    // shows exactly while the view has the focus.
    void renameEnds() {
        QFETCH(QString, window);
        QFETCH(int, ending);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        QFETCH(QString, focus);
        QFETCH(QString, hint);
        Fixture f(window);
        QAbstractItemView* view = f.view;
        view->setFocus();
        view->setCurrentIndex(f.Item("Coupe"));
        QCOMPARE(f.fakes.hint, f.hint);

        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* editor = f.Editor();
        QVERIFY(editor);
        QCOMPARE(f.fakes.hint, f.hint);  // the view's own editor is no leaving
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        switch (Ending(ending)) {
            case Ending::Return:
                QTest::keyClick(editor, Qt::Key_Return);
                break;
            case Ending::Tab:
                QTest::keyClick(editor, Qt::Key_Tab);
                break;
            case Ending::Backtab:
                QTest::keyClick(editor, Qt::Key_Backtab);
                break;
            case Ending::Escape:
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
            case Ending::ClickBesideTheItems:
                QTest::mouseClick(
                    view->viewport(), Qt::LeftButton, {},
                    QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5));
                break;
            case Ending::ClickTextBox:
                QTest::mouseClick(f.textBox->viewport(), Qt::LeftButton);
                break;
            case Ending::OtherWindow:
                f.other.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&f.other));
                break;
        }
        QTRY_VERIFY(!f.Editor());
        QTest::qWait(20);
        QVERIFY(!f.Editor());  // and none opened on another item

        QCOMPARE(f.Names(window), names);
        QCOMPARE(f.fakes.messages.calls.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(f.fakes.messages.Last().style, Style::Information);
            QCOMPARE(f.fakes.messages.Last().title, QStringLiteral("INPUT ERROR"));
            QCOMPARE(f.fakes.messages.Last().text, message);
        }
        // Every item shows its record's name.
        for (const QString& name : names) QVERIFY2(f.Item(name).isValid(), qPrintable(name));
        QVERIFY(!f.Item(names.contains("Coupe") ? "Nick and Nora" : "Coupe").isValid());
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        QCOMPARE(rows.isEmpty() ? QString() : rows.first().data().toString(), selected);

        if (focus == "view")
            QCOMPARE(QApplication::focusWidget(), view);
        else if (focus == "other window")
            QCOMPARE(QApplication::focusWidget(), &f.other);
        else
            QCOMPARE(QApplication::focusWidget(), f.textBox);
        QCOMPARE(f.fakes.hint, hint == "view" ? f.hint : hint);
        // Typing into the view goes to the view, never into a name.
        if (focus == "view") {
            QTest::keyClicks(view, "x");
            QVERIFY(!f.Editor());
        }
    }
};

QTEST_MAIN(tst_RenameEnds)
#include "tst_RenameEnds.moc"
