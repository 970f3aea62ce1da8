#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "AccessibleComboBox.h"
#include "AppContext.h"
#include "AppIdentity.h"
#include "CommandLine.h"
#include "Database.h"
#include "FolderLocks.h"
#include "FontSetup.h"
#include "LastResortSave.h"
#include "RealColorDialog.h"
#include "RealFileOpenDialog.h"
#include "RealFolderDialog.h"
#include "RealMessageBoxes.h"
#include "RealPrinter.h"
#include "SignalCloseBridge.h"
#include "TimingReport.h"
#include "frmMain.h"

namespace {

// The program's windows and services over db, until the frame has closed; all of them are
// destroyed on return.
int Run(Database& db, int argc, char* argv[], TimingReport* timing) {
    QApplication app(argc, argv);
    // Before any window: a screen reader may ask about a control as soon as it is made.
    AccessibleComboBox::Install();
    AppIdentity::Apply();
    CommandLine::Request request;
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status =
                CommandLine::Handle(QCoreApplication::arguments(),
                                    CommandLine::Reading::AfterDisplay, out, err, &request))
            return *status;
    }
    FontSetup::UseMetricCompatibleFonts();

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
    frame.processEndsOnClose = true;
    frame.remembersState = true;
    // Cancelled: the program ends having made and locked nothing.
    if (!frame.ChooseDataFolder(request.dataFolder, request.recipes)) return 0;
    // Told to end by the system: end as a close of the frame, saving what was edited.
    SignalCloseBridge systemSignals;
    QObject::connect(&systemSignals, &SignalCloseBridge::Received, context.session.get(),
                     &Session::CloseUnattended);
    // Ended by exit() with the frame still up (the X server gone): what was changed is saved
    // where the next start finds it.
    LastResortSave lastResort([&context] { context.session->EndAbruptly(); });
    frame.Start();
    if (timing) timing->Watch(frame);
    LastResortSave::Arm();
    const int status = QApplication::exec();
    return context.session->LockedOut() ? 1 : status;
}

}  // namespace

int main(int argc, char* argv[]) {
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status =
                CommandLine::Handle(arguments, CommandLine::Reading::BeforeDisplay, out, err))
            return *status;
    }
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
