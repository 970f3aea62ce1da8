#include <QApplication>

#include "AppContext.h"
#include "Database.h"
#include "FontSetup.h"
#include "RealColorDialog.h"
#include "RealFileOpenDialog.h"
#include "RealMessageBoxes.h"
#include "RealPrinter.h"
#include "TimingReport.h"
#include "frmMain.h"

int main(int argc, char* argv[]) {
    const std::unique_ptr<TimingReport> timing = TimingReport::FromEnvironment();
    if (timing) TimingReport::Mark("main");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cellarix"));
    FontSetup::UseMetricCompatibleFonts();

    Database db;
    RealMessageBoxes messages;
    RealFileOpenDialog fileOpen;
    RealColorDialog colorDialog;
    AppContext context;
    context.db = &db;
    context.messages = &messages;
    context.fileOpen = &fileOpen;
    context.colorDialog = &colorDialog;
    RealPrinter printer;
    context.printer = &printer;

    frmMain frame(context, QCoreApplication::applicationDirPath());
    frame.Start();
    if (timing) timing->Watch(frame);
    const int code = QApplication::exec();
    if (timing) TimingReport::Mark("closed");
    return code;
}
