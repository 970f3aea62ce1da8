#pragma once

#include <QList>
#include <QString>

class QTextStream;

// cellarix-data check: what in a data folder the editor or the game would stumble over,
// one problem a line as FILE: record N "Name": what.
class DataCheck {
public:
    struct Problem {
        QString file;
        int record = 0;  // 1-based; 0 for the file as a whole
        QString name;    // of the record, when it has one
        QString what;
        bool unreadable = false;  // the file could not be read at all
    };

    // Exit status: 0 clean, 1 problems found, 2 a file could not be read.
    static int Run(const QString& dataDir, const QString& recipesFile, bool json, QTextStream& out,
                   QTextStream& err);

    // The problems of the files of a folder.
    static QList<Problem> Check(const QString& glassesFile, const QString& ingredientsFile,
                                const QString& recipesFile, const QString& helpFile);
};
