#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "FileOpenDialog.h"
#include "RealFileOpenDialog.h"
#include "RealMessageBoxes.h"
#include "TmpfsMount.h"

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
    void writeProtectedFileNamedAsTyped();
    void saveDialogAddsTheSuffixAndAsksBeforeReplacing_data();
    void saveDialogAddsTheSuffixAndAsksBeforeReplacing();
};

void tst_RealDialogs::messageBoxesShowNamesAsTyped_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("question") << "question";
    QTest::newRow("information") << "information";
    QTest::newRow("with details") << "details";
    QTest::newRow("choice") << "choice";
}

// A name with markup in it is shown with its angle brackets, not in bold: in the message and
// in the details behind it.
void tst_RealDialogs::messageBoxesShowNamesAsTyped() {
    QFETCH(QString, kind);
    const QString text = QStringLiteral("Remove recipe 'A <b>Bold</b> Punch' ?");
    const QString details = QStringLiteral("/opt/<b>Bar</b>/Data/Recipes.Dat: <i>Tag</i>");
    QString shown;
    QString detailsShown;
    Qt::TextFormat format = Qt::AutoText;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        format = box->textFormat();
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == text) shown = label->text();
        for (const QTextEdit* edit : box->findChildren<QTextEdit*>()) {
            // Shown as plain text, the markup stays in the words; read as markup, it is gone.
            detailsShown = edit->toPlainText();
        }
        box->done(QMessageBox::No);
    });
    RealMessageBoxes boxes;
    if (kind == "question")
        QVERIFY(!boxes.Question(QStringLiteral("REMOVE RECIPE"), text));
    else if (kind == "information")
        boxes.Information(QStringLiteral("INPUT ERROR"), text);
    else if (kind == "details")
        boxes.InformationWithDetails(QStringLiteral("LOAD ERROR"), text, details);
    else
        boxes.Choose(QStringLiteral("SAVE ERROR"), text, {QStringLiteral("Retry")});
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
    if (kind == "details") QCOMPARE(detailsShown, details);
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
        // The model lists the folder in the background, and names stay in it until the filter
        // is applied to them: wait for both files, then for the filter (a loaded machine
        // takes a while for either).
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(folder) >= 2, 10000);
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

// The refusal of a write-protected file names it as it is, markup and all. (Root may write
// anywhere but on a read-only file system.)
void tst_RealDialogs::writeProtectedFileNamedAsTyped() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("ro"));
    TmpfsMount mount(folder, 64 * 1024);
    if (!mount.Mounted()) QSKIP(qPrintable(mount.Error()));
    const QString name = QStringLiteral("<b>Bold.Dat");  // no "/" in a name
    {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                     MS_REMOUNT | MS_RDONLY, nullptr),
             0);

    // The file is chosen, the refusal looked at and closed, and the dialog, up again for
    // another file, cancelled: each step once whatever it needs is up.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (step == 0 && dialog) {
            step = 1;  // accepting runs the refusal's own loop
            dialog->selectFile(folder + QLatin1Char('/') + name);
            static_cast<QDialog*>(dialog)->accept();  // as the Open button does
        } else if (step == 1 && box) {
            format = box->textFormat();
            shown = box->text();
            box->done(QMessageBox::Ok);
            step = 2;
        } else if (step == 2 && dialog) {
            dialog->reject();
            step = 3;
        }
    });
    driver.start(20);
    FileOpenRequest request;
    request.title = QStringLiteral("Select the recipe database to edit ...");
    request.filter = QStringLiteral("All Files (*.*)");
    request.initialFile = folder + QStringLiteral("/Recipes.Dat");
    request.mustExist = true;
    request.mustBeWritable = true;
    RealFileOpenDialog dialog;
    QCOMPARE(dialog.GetOpenFileName(request), QString());
    QCOMPARE(step, 3);
    QVERIFY2(shown.startsWith(name + QLatin1Char('\n')), qPrintable(shown));
    QCOMPARE(format, Qt::PlainText);
}

void tst_RealDialogs::saveDialogAddsTheSuffixAndAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");  // the answer to "replace it?", where asked
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a new name without its suffix") << "Zombie" << false << "Zombie.pdf";
    QTest::newRow("an existing file, replaced") << "Old" << true << "Old.pdf";
    QTest::newRow("an existing file, kept: cancelled") << "Old.pdf" << false << "";
}

void tst_RealDialogs::saveDialogAddsTheSuffixAndAsksBeforeReplacing() {
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile old(dir.filePath(QStringLiteral("Old.pdf")));
        QVERIFY(old.open(QIODevice::WriteOnly));
    }
    QString title;
    bool asked = false;
    int accepted = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            title = dialog->windowTitle();
            if (accepted++ == 0) {
                // As the Save button does, from a call of its own: the question it may ask runs a
                // loop, in which this driver must run again.
                QTimer::singleShot(0, dialog, [dialog, typed] {
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->setText(typed);  // as typed over the suggested name
                    static_cast<QDialog*>(dialog)->accept();
                });
            } else {
                dialog->reject();  // not replaced: the dialog is up again
            }
        }
    });
    driver.start(20);
    FileOpenRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.filter = QStringLiteral("PDF Files (*.pdf)");
    request.initialFile = dir.filePath(QStringLiteral("Recipe.pdf"));
    request.mustExist = false;
    request.defaultSuffix = QStringLiteral("pdf");
    RealFileOpenDialog dialog;
    const QString result = dialog.GetSaveFileName(request);
    QCOMPARE(result, chosen.isEmpty() ? QString() : dir.filePath(chosen));
    QCOMPARE(asked, typed.startsWith(QStringLiteral("Old")));
    QCOMPARE(title, QString("Save as PDF"));
}

QTEST_MAIN(tst_RealDialogs)
#include "tst_RealDialogs.moc"
