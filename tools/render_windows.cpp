// Renders the program's windows on the sample database to PNG files, for looking at them
// without a screen: QT_QPA_PLATFORM=offscreen render_windows <output folder>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>

#include "AppContext.h"
#include "ChildForm.h"
#include "Database.h"
#include "FontSetup.h"
#include "MessageBoxes.h"
#include "SampleDatabase.h"
#include "frmMain.h"

namespace {

// Nothing may block while rendering: messages go to standard error.
class PrintedMessages : public MessageBoxes {
public:
    bool Question(const QString& title, const QString& text) override {
        QTextStream(stderr) << title << ": " << text << '\n';
        return false;
    }
    void Information(const QString& title, const QString& text) override {
        QTextStream(stderr) << title << ": " << text << '\n';
    }
    int Choose(const QString& title, const QString& text, const QStringList&) override {
        QTextStream(stderr) << title << ": " << text << '\n';
        return -1;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FontSetup::UseMetricCompatibleFonts();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: render_windows <output folder>\n";
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());
    QTemporaryDir appFolder;
    QString error;
    if (!SampleDatabase::Write(appFolder.path() + QStringLiteral("/Data"), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }

    Database db;
    PrintedMessages messages;
    AppContext context;
    context.db = &db;
    context.messages = &messages;
    frmMain frame(context, appFolder.path());
    frame.Start();

    const auto save = [&](const QString& name) {
        QCoreApplication::processEvents();
        frame.grab().save(out.filePath(name + QStringLiteral(".png")));
    };
    save(QStringLiteral("frmMain"));

    struct Shot {
        const char* name;
        void (frmMain::*open)();
    };
    const Shot shots[] = {{"frmRecipes", &frmMain::cmdRecipes_Click},
                          {"frmBrowse", &frmMain::cmdBrowse_Click},
                          {"frmHelp", &frmMain::cmdShowHelp_Click},
                          {"frmGlasses", &frmMain::cmdGlasses_Click},
                          {"frmIngredients", &frmMain::cmdIngredients_Click}};
    for (const Shot& shot : shots) {
        (frame.*shot.open)();
        ChildForm* child = frame.Child(QString::fromLatin1(shot.name));
        if (!child) continue;
        // The frame itself with the recipe editor open, as a user first sees it.
        if (child->objectName() == QStringLiteral("frmRecipes"))
            save(QStringLiteral("frmMain-frmRecipes"));
        child->grab().save(out.filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png")));
        frame.mdiArea->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
    // Leave the sample files as they were: no save on the way out.
    frame.hide();
    return 0;
}
