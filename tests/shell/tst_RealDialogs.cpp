#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "FileOpenDialog.h"
#include "RealFileOpenDialog.h"
#include "RealMessageBoxes.h"

namespace {

// Runs look at the modal dialog once it is up, then closes it with close.
void WhenModal(const std::function<void(QWidget*)>& look) {
    QTimer::singleShot(0, [look] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        look(QApplication::activeModalWidget());
    });
}

}  // namespace

class tst_RealDialogs : public QObject {
    Q_OBJECT
private slots:
    void messageBoxesShowNamesAsTyped_data();
    void messageBoxesShowNamesAsTyped();
    void allFilesMatchesNamesWithoutExtension();
};

void tst_RealDialogs::messageBoxesShowNamesAsTyped_data() {
    QTest::addColumn<bool>("question");
    QTest::newRow("question") << true;
    QTest::newRow("information") << false;
}

// A name with markup in it is shown with its angle brackets, not in bold.
void tst_RealDialogs::messageBoxesShowNamesAsTyped() {
    QFETCH(bool, question);
    const QString text = QStringLiteral("Remove recipe 'A <b>Bold</b> Punch' ?");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        format = box->textFormat();
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == text) shown = label->text();
        box->done(QMessageBox::No);
    });
    RealMessageBoxes boxes;
    if (question)
        QVERIFY(!boxes.Question(QStringLiteral("REMOVE RECIPE"), text));
    else
        boxes.Information(QStringLiteral("INPUT ERROR"), text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

// "All Files (*.*)" lists a file without an extension too, and keeps its text.
void tst_RealDialogs::allFilesMatchesNamesWithoutExtension() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"Recipes", "Recipes.Dat"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    QStringList filters;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex folder = model->index(dir.path());
        QTRY_COMPARE(model->rowCount(folder) >= 1, true);
        // Filtered names stay in the model until the filter is applied to them: wait for both.
        QTest::qWait(200);
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex index = model->index(row, 0, folder);
            if (model->flags(index) & Qt::ItemIsEnabled) listed << index.data().toString();
        }
        dialog->reject();
    });
    FileOpenRequest request;
    request.title = QStringLiteral("Select the recipe database to edit ...");
    request.filter = QStringLiteral("All Files (*.*)");
    request.initialFile = dir.filePath(QStringLiteral("Recipes.Dat"));
    RealFileOpenDialog dialog;
    QCOMPARE(dialog.GetOpenFileName(request), QString());
    listed.sort();
    QCOMPARE(listed, (QStringList{"Recipes", "Recipes.Dat"}));
    QCOMPARE(filters, QStringList{"All Files (*.*)"});
}

QTEST_MAIN(tst_RealDialogs)
#include "tst_RealDialogs.moc"
