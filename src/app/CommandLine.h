#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// The editor's command line. It is read twice: before QApplication exists, so that --help and
// --version answer without a display, and again once QApplication has taken out the options
// that are Qt's own (-platform, -style, ...), when whatever is left over is refused.
class CommandLine {
public:
    CommandLine() = delete;

    enum class Reading { BeforeDisplay, AfterDisplay };

    // What the user named: the data folder and the recipe database, each empty when not named.
    struct Request {
        QString dataFolder;
        QString recipes;
    };

    // arguments: the program's name first, as in argv. The exit status when the program is to
    // end here: 0 after the help or the version (written to out), 2 for a command line it
    // does not take (the reason on err). Nothing when the program goes on; before the display
    // also when an option is not ours, as it may be Qt's.
    // request, when given, receives what was named.
    static std::optional<int> Handle(const QStringList& arguments, Reading reading,
                                     QTextStream& out, QTextStream& err,
                                     Request* request = nullptr);
};
