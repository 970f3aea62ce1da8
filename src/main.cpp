#include <QApplication>

#include "AppContext.h"
#include "Database.h"
#include "FolderLocks.h"
#include "FontSetup.h"
#include "RealColorDialog.h"
#include "RealFileOpenDialog.h"
#include "RealFolderDialog.h"
#include "RealMessageBoxes.h"
#include "RealPrinter.h"
#include "SignalCloseBridge.h"
#include "frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cellarix"));
    FontSetup::UseMetricCompatibleFonts();

    Database db;
    RealMessageBoxes messages;
    RealFileOpenDialog fileOpen;
    RealFolderDialog folderDialog;
    RealColorDialog colorDialog;
    FolderLocks locks;
    AppContext context;
    context.db = &db;
    context.messages = &messages;
    context.fileOpen = &fileOpen;
    context.folderDialog = &folderDialog;
    context.locks = &locks;
    context.colorDialog = &colorDialog;
    RealPrinter printer;
    context.printer = &printer;

    frmMain frame(context, QCoreApplication::applicationDirPath());
    // Told to end by the system: end as a close of the frame, saving what was edited.
    SignalCloseBridge systemSignals;
    QObject::connect(&systemSignals, &SignalCloseBridge::Received, &frame,
                     &frmMain::CloseUnattended);
    frame.Start();
    const int status = QApplication::exec();
    return frame.LockedOut() ? 1 : status;
}
