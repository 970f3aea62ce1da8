#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "AppContext.h"
#include "Database.h"
#include "FontSetup.h"
#include "RealColorDialog.h"
#include "RealFileOpenDialog.h"
#include "RealMessageBoxes.h"
#include "RealPrinter.h"
#include "TimingReport.h"
#include "frmMain.h"

namespace {

// The program's windows and services over db, until the frame has closed; all of them are
// destroyed on return.
int Run(Database& db, int argc, char* argv[], TimingReport* timing) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cellarix"));
    FontSetup::UseMetricCompatibleFonts();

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
    frame.processEndsOnClose = true;
    frame.Start();
    if (timing) timing->Watch(frame);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<TimingReport> timing = TimingReport::FromEnvironment();
    if (timing) TimingReport::Mark("main");
    Database db;
    const int code = Run(db, argc, argv, timing.get());
    if (timing) TimingReport::Mark("closed");
    // Everything is saved and every window is gone. The records are left to the end of the
    // process, which frees them at once: freeing them one by one makes a user wait.
    std::fflush(nullptr);
    std::_Exit(code);
}
