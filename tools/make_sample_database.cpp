// Writes the sample database into a folder: make_sample_database <folder>
#include <QCoreApplication>
#include <QTextStream>

#include "SampleDatabase.h"

// Arguments include the program name, so a size of 2 means exactly one folder was given. Exits
// with 2 on wrong usage, with 1 and the reason if writing fails, and with 0 otherwise.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: make_sample_database <data folder>\n";
        return 2;
    }
    QString error;
    if (!SampleDatabase::Write(args[1], &error)) {
        err << "make_sample_database: " << error << '\n';
        return 1;
    }
    return 0;
}
