/*
 * Parses the editor's arguments and decides, in a fixed order, whether the program ends here: a
 * failed parse, then --help, then --version, then a second DATA_DIR, then an empty --recipes
 * value; only after all of these is the request filled. Help and version are tested before the
 * leftover checks, so "cellarix --help a b" still prints the help and returns 0. Each refusal
 * writes one reason and a hint to err and returns 2.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QTextStream>

#include "AppIdentity.h"

namespace {

// Used in every message and in the help in place of argv[0], so the name shown never depends on
// how the program was started.
const char* const kProgram = "cellarix";

}  // namespace

std::optional<int> CommandLine::Handle(const QStringList& arguments, Reading reading,
                                       QTextStream& out, QTextStream& err, Request* request) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the data files of the Quenchly bartending game: the glasses, the\n"
                       "ingredient tree and the recipes in a data folder.\n\n"
                       "The data folder is DATA_DIR when it is named; else the folder Data beside\n"
                       "the program, created when missing; where it cannot be created, the data\n"
                       "folder used last; else the editor asks for one."));
    // Not addHelpOption(): its --help-all lists Qt's options, which are not known before
    // QApplication exists.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version."));
    const QCommandLineOption recipes(
        QStringLiteral("recipes"),
        QStringLiteral("Opens FILE as the recipe database instead of Recipes.Dat in the data "
                       "folder."),
        QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(recipes);
    parser.addPositionalArgument(QStringLiteral("DATA_DIR"),
                                 QStringLiteral("The data folder to edit."),
                                 QStringLiteral("[DATA_DIR]"));

    // The parser takes the first entry of arguments as the program's name and skips it; an unknown
    // option, or --recipes with no value after it, makes this false.
    const bool parsed = parser.parse(arguments);
    // Before the display an option may still be Qt's own; the second reading tells.
    if (!parsed && reading == Reading::BeforeDisplay) return std::nullopt;
    if (!parsed) {
        err << kProgram << ": " << parser.errorText() << "\n"
            << "Try '" << kProgram << " --help' for more information.\n";
        return 2;
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        // helpText() writes this marker where the executable's name would go, so the usage line
        // reads "cellarix [options] [DATA_DIR]".
        text.replace(QLatin1String("<executable_name>"), QLatin1String(kProgram));
        out << text;
        return 0;
    }
    if (parser.isSet(version)) {
        out << kProgram << " " << AppIdentity::Version() << "\n";
        return 0;
    }
    const QStringList extra = parser.positionalArguments();
    // Parsed whole, nothing here can be Qt's: its options fail the parse.
    if (extra.size() > 1) {
        err << kProgram << ": unexpected argument \"" << extra.at(1) << "\"\n"
            << "Try '" << kProgram << " --help' for more information.\n";
        return 2;
    }
    // An explicitly empty value, as in --recipes= or --recipes "", passes the parse, so it is
    // refused here rather than read as not named.
    if (parser.isSet(recipes) && parser.value(recipes).isEmpty()) {
        err << kProgram << ": the option --recipes needs a file name\n"
            << "Try '" << kProgram << " --help' for more information.\n";
        return 2;
    }
    if (request) {
        // value(0) gives an empty string when no DATA_DIR was given, which is what Request takes
        // as not named.
        request->dataFolder = extra.value(0);
        request->recipes = parser.value(recipes);
    }
    return std::nullopt;
}
