// cellarix-data: the data files of a Quenchly data folder as JSON that diffs well, and back,
// and a check of a folder for what the editor or the game would stumble over.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "DataCheck.h"
#include "DataExport.h"
#include "DataImport.h"

// Parses the command line and hands the folders to DataExport, DataImport or DataCheck; the Run
// function's return value becomes the exit status. Every misuse caught here returns 2 through
// usage.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cellarix-data"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CELLARIX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Exports, imports and checks the data files of a Quenchly data folder.\n"
        "\n"
        "  export DATA_DIR OUT_DIR   writes glasses.json, ingredients.json, recipes.json and\n"
        "                            (when Help.Dat exists) help.json into OUT_DIR\n"
        "  import IN_DIR DATA_DIR    writes the data files from those JSON files; Help.Dat\n"
        "                            only when IN_DIR holds help.json; nothing is written\n"
        "                            unless every file and value is valid\n"
        "  check DATA_DIR            lists damaged records, duplicate names, broken references\n"
        "                            and values the editor cannot show, one a line\n"
        "\n"
        "Exit status: 0 success (check: no problems); 1 check found problems, import refused\n"
        "its input, or export met a damaged data file; 2 a file could not be read or\n"
        "written, or the command line was wrong."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption recipes(
        QStringLiteral("recipes"),
        QStringLiteral("The recipe database to use instead of DATA_DIR/Recipes.Dat."),
        QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("check: write the problems as JSON."));
    parser.addOption(recipes);
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("export, import or check."));
    parser.addPositionalArgument(QStringLiteral("folders"),
                                 QStringLiteral("The folders the command works on."),
                                 QStringLiteral("FOLDER..."));
    // For --help, --version or an option it cannot parse, process writes its message and ends the
    // program, so the code below only runs otherwise.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // args[0] is the command and the rest are folders. value(0) gives an empty string when there
    // are no arguments, which leads to "no command given".
    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    // Empty when --recipes is absent; it is passed to every command.
    const QString recipesFile = parser.value(recipes);
    // Writes the problem and a pointer to --help on stderr, then gives 2, the status the help text
    // promises for a wrong command line.
    auto usage = [&](const QString& problem) {
        err << "cellarix-data: " << problem << "\n"
            << "Try 'cellarix-data --help' for more information.\n";
        return 2;
    };

    if (command == QLatin1String("export") || command == QLatin1String("import")) {
        // Exactly two folders: the command plus two makes three positional arguments.
        if (args.size() != 3) return usage(QStringLiteral("%1 needs two folders").arg(command));
        // --json only changes how check reports, so it is refused for the other commands rather
        // than ignored.
        if (parser.isSet(json)) return usage(QStringLiteral("--json is an option of check only"));
        // The folders go on in the order typed: DATA_DIR then OUT_DIR for export, IN_DIR then
        // DATA_DIR for import.
        return command == QLatin1String("export")
                   ? DataExport::Run(args[1], args[2], recipesFile, err)
                   : DataImport::Run(args[1], args[2], recipesFile, err);
    }
    if (command == QLatin1String("check")) {
        if (args.size() != 2) return usage(QStringLiteral("check needs one folder"));
        return DataCheck::Run(args[1], recipesFile, parser.isSet(json), out, err);
    }
    // An empty command and an unknown one get different messages, but both end with status 2.
    if (command.isEmpty()) return usage(QStringLiteral("no command given"));
    return usage(QStringLiteral("unknown command \"%1\"").arg(command));
}
