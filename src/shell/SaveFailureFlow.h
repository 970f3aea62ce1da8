#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "RecordCommand.h"
#include "SaveResult.h"

class Database;
class MessageBoxes;
struct AppContext;

// What to do about files that could not be saved, asked until it is settled: try again (the
// default), save them in another folder under their own names, or go on without them,
// confirmed once more. Quitting and switching the recipe database both use it. Only files
// with edits the last save did not write are asked about, and Retry is offered only while a
// retry could succeed for one of them.
class SaveFailureFlow {
public:
    enum class Outcome { Saved, SavedElsewhere, Discarded, Cancelled };

    struct File {
        RecordCommand::File kind;                               // which of the data files
        QString fileName;                                       // its own name, kept elsewhere
        std::function<SaveResult()> save;                       // to its own place
        std::function<SaveResult(const QString& path)> saveAs;  // to another file
    };
    struct Texts {
        QString discardButton;  // "Quit without saving"; none when there is nothing to go on to
        QString confirmTitle;   // the question that confirms going on without the files
        QString confirmText;
    };

    SaveFailureFlow(const AppContext& context, Texts texts);

    // results holds the first attempt's result for each of files, in the same order; retries
    // replace them. Cancelled: the box was closed without a choice.
    Outcome Run(const QList<File>& files, QList<SaveResult>& results);
    // Whether a file of files that holds edits the last save did not write failed in results:
    // what going on without the files would lose.
    bool WouldLose(const QList<File>& files, const QList<SaveResult>& results) const;
    // The results of the copies written to another folder.
    const QList<SaveResult>& ElsewhereResults() const { return m_elsewhere; }

    // The glasses, ingredients and recipe files of db, in that order. The recipe file keeps its
    // own name elsewhere, unless it would take another's.
    static QList<File> DataFiles(Database& db);

    // Each failed file: the saver's line ("Error saving recipes."), then its path and why.
    static QString FailureText(const QList<SaveResult>& results);
    // Information messages naming where the versions that another program had written were
    // kept, and where the files that were already in the other folder of elsewhere were kept;
    // none when there were none.
    static void TellKeptVersions(MessageBoxes& messages, const QList<SaveResult>& results,
                                 const QList<SaveResult>& elsewhere = {});

private:
    bool SaveElsewhere(const QList<File>& files);
    // The results of the files that would be lost, in order.
    QList<SaveResult> Losses(const QList<File>& files, const QList<SaveResult>& results) const;

    const AppContext& m_context;
    Texts m_texts;
    QList<SaveResult> m_elsewhere;
};
