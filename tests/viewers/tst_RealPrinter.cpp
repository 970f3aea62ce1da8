/*
 * Runs RealPrinter against a file path, where it writes a PDF, and against the system default
 * printer. It also checks that the browser form's Print button goes through it. The PDF checks
 * read raw bytes, so no PDF tools are needed.
 */
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "Database.h"
#include "FakeServices.h"
#include "FileBytes.h"
#include "RealPrinter.h"
#include "frmBrowse.h"

class tst_RealPrinter : public QObject {
    Q_OBJECT
private slots:
    void writesOnePdfPageOfTheImage();
    void refusesWhatItCannotPrint();
    void theBrowserPrintsThroughIt();
};

void tst_RealPrinter::writesOnePdfPageOfTheImage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    RealPrinter printer(path);
    QVERIFY(printer.IsAvailable());

    QImage image(600, 320, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(printer.PrintImage(image, QStringLiteral("Mojito")));

    const QByteArray pdf = ReadAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    // The trailing newline or space matches page objects only, not the /Type /Pages node.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);  // one page
    QVERIFY(pdf.contains("/Subtype /Image"));
}

void tst_RealPrinter::refusesWhatItCannotPrint() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.pdf"));
    RealPrinter toFile(path);
    QVERIFY(!toFile.PrintImage(QImage(), QStringLiteral("nothing")));
    // A null image is refused before any file is created.
    QVERIFY(!QFile::exists(path));

    // Without a default printer the real printer says so and never claims success.
    RealPrinter system;
    // This check runs only when no default printer exists, so the test never sends a page to a
    // real printer.
    if (!system.IsAvailable()) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(!system.PrintImage(image, QStringLiteral("none")));
    }
}

void tst_RealPrinter::theBrowserPrintsThroughIt() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recipe.pdf"));
    RealPrinter printer(path);
    Database db;
    auto recipe = std::make_shared<Recipe>();
    recipe->Name = QStringLiteral("Mojito");
    db.colRecipes.Add(recipe, recipe->Name);
    FakeServices fakes(&db);
    // The fake printer is swapped for the real one; every other service stays fake.
    fakes.context.printer = &printer;

    frmBrowse form(fakes.context);
    form.Load();
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);

    // No message box means printing raised no error and asked no question.
    QVERIFY(fakes.messages.calls.isEmpty());
    QVERIFY(ReadAll(path).startsWith("%PDF"));
}

QTEST_MAIN(tst_RealPrinter)
#include "tst_RealPrinter.moc"
