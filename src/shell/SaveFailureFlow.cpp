/*
 * Settles the data files that a save could not write, by asking the user until nothing would be
 * lost or a choice ends it. Run asks, through Losses, only about failed files whose kind the undo
 * history marks as edited. Retry reruns each File's save closure and replaces its result in place.
 * Saving elsewhere writes every file through saveAs into a chosen folder and keeps those results
 * for ElsewhereResults. DataFiles builds the closures around a Database held by reference, so that
 * database must outlive the list.
 */
#include "SaveFailureFlow.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "AppContext.h"
#include "Database.h"
#include "EditedFiles.h"
#include "FolderDialog.h"
#include "MessageBoxes.h"

namespace {

const QString SaveErrorTitle = QStringLiteral("SAVE ERROR");

// True for an empty list, as std::all_of is.
bool AllSaved(const QList<SaveResult>& results) {
    return std::all_of(results.cbegin(), results.cend(),
                       [](const SaveResult& result) { return result.ok; });
}

}  // namespace

SaveFailureFlow::SaveFailureFlow(const AppContext& context, Texts texts)
    : m_context(context), m_texts(std::move(texts)) {}

QList<SaveFailureFlow::File> SaveFailureFlow::DataFiles(Database& db) {
    // Copies in another folder are written under these names, so a recipe file named like the
    // glasses or ingredients file, compared case-insensitively, is written as Recipes.Dat there to
    // avoid overwriting that copy.
    QString recipesName = QFileInfo(db.strRecipeDatabase).fileName();
    for (const QString& other : {db.GlassesFile(), db.IngredientsFile()})
        if (recipesName.compare(QFileInfo(other).fileName(), Qt::CaseInsensitive) == 0)
            recipesName = QStringLiteral("Recipes.Dat");
    // The order is glasses, ingredients, recipes; Losses and Retry pair files[i] with results[i],
    // so callers must list their results in this same order.
    return {
        {RecordCommand::File::Glasses, QFileInfo(db.GlassesFile()).fileName(),
         [&db] { return db.SaveGlasses(); },
         [&db](const QString& path) { return db.SaveGlasses(path); }},
        {RecordCommand::File::Ingredients, QFileInfo(db.IngredientsFile()).fileName(),
         [&db] { return db.SaveIngredients(); },
         [&db](const QString& path) { return db.SaveIngredients(path); }},
        {RecordCommand::File::Recipes, recipesName, [&db] { return db.SaveRecipes(); },
         [&db](const QString& path) { return db.SaveRecipes(path); }},
    };
}

QString SaveFailureFlow::FailureText(const QList<SaveResult>& results) {
    QStringList blocks;
    for (const SaveResult& result : results) {
        if (result.ok) continue;
        // Successful results add nothing, so an all-successful list gives an empty string; blocks
        // are separated by a blank line.
        blocks << result.message + QLatin1Char('\n') + QDir::toNativeSeparators(result.detail);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

void SaveFailureFlow::TellKeptVersions(MessageBoxes& messages, const QList<SaveResult>& results,
                                       const QList<SaveResult>& elsewhere) {
    auto kept = [](const QList<SaveResult>& of) {
        QStringList paths;
        for (const SaveResult& result : of) {
            // Only a file that was written can have had its changed version set aside; failed
            // results are skipped.
            if (!result.ok || result.keptChangedAs.isEmpty()) continue;
            paths << QStringLiteral("  %1").arg(QDir::toNativeSeparators(result.keptChangedAs));
        }
        return paths;
    };
    if (const QStringList changed = kept(results); !changed.isEmpty()) {
        messages.Information(
            QStringLiteral("FILE CHANGED"),
            QStringLiteral("Another program changed these files after they were loaded. The "
                           "editor's data replaced them; the changed versions were kept as:\n") +
                changed.join(QLatin1Char('\n')));
    }
    // A copy in another folder replaces no file of the editor's: what it found there is
    // simply what that folder held.
    if (const QStringList there = kept(elsewhere); !there.isEmpty()) {
        messages.Information(
            QStringLiteral("SAVE TO ANOTHER FOLDER"),
            QStringLiteral("The folder already held files of these names. The editor's data "
                           "replaced them; the files that were there were kept as:\n") +
                there.join(QLatin1Char('\n')));
    }
}

QList<SaveResult> SaveFailureFlow::Losses(const QList<File>& files,
                                          const QList<SaveResult>& results) const {
    // With no undo history to consult, every kind counts as edited, so every failure counts as a
    // loss.
    const RecordCommand::Files edited =
        m_context.undoStack ? EditedFiles::Of(*m_context.undoStack) : EditedFiles::All;
    QList<SaveResult> lost;
    // A result beyond the end of files has no kind to test, so its failure always counts.
    for (qsizetype i = 0; i < results.size(); ++i) {
        // A file whose records were not edited loses nothing when it is not written.
        if (!results[i].ok && (i >= files.size() || edited.testFlag(files[i].kind)))
            lost << results[i];
    }
    return lost;
}

bool SaveFailureFlow::WouldLose(const QList<File>& files, const QList<SaveResult>& results) const {
    return !Losses(files, results).isEmpty();
}

SaveFailureFlow::Outcome SaveFailureFlow::Run(const QList<File>& files,
                                              QList<SaveResult>& results) {
    enum class Action { Retry, Elsewhere, Discard };
    // Losses are recomputed after each round; the loop ends with Saved once none remain, including
    // when unedited files still failed.
    for (QList<SaveResult> lost = Losses(files, results); !lost.isEmpty();
         lost = Losses(files, results)) {
        // Retry is offered while trying again could succeed for one of the files.
        QList<Action> actions;
        QStringList buttons;
        // The Retry button appears only if at least one lost file reports canRetry.
        if (std::any_of(lost.cbegin(), lost.cend(),
                        [](const SaveResult& result) { return result.canRetry; })) {
            actions << Action::Retry;
            buttons << QStringLiteral("Retry");
        }
        actions << Action::Elsewhere;
        buttons << QStringLiteral("Save to another folder");
        // Discard is offered only when the caller supplied button text.
        if (!m_texts.discardButton.isEmpty()) {
            actions << Action::Discard;
            buttons << m_texts.discardButton;
        }
        // actions and buttons were filled in step, so the chosen index selects both; with no Retry
        // and a discard button, choice 1 means Discard.
        const int chosen = m_context.messages->Choose(SaveErrorTitle, FailureText(lost), buttons);
        // A negative or out-of-range answer means the box was closed without a choice.
        if (chosen < 0 || chosen >= actions.size()) return Outcome::Cancelled;
        switch (actions[chosen]) {
            case Action::Retry:
                // Only failed, retryable files are saved again; a failure that cannot be retried
                // stays, so the question repeats.
                for (qsizetype i = 0; i < files.size() && i < results.size(); ++i)
                    if (!results[i].ok && results[i].canRetry) results[i] = files[i].save();
                break;
            case Action::Elsewhere:
                // A cancelled folder choice or a failed copy falls back to asking again.
                if (SaveElsewhere(files)) return Outcome::SavedElsewhere;
                break;
            case Action::Discard:
                // Declining the confirmation returns to the question.
                if (m_context.messages->Question(m_texts.confirmTitle, m_texts.confirmText))
                    return Outcome::Discarded;
                break;
        }
    }
    return Outcome::Saved;
}

bool SaveFailureFlow::SaveElsewhere(const QList<File>& files) {
    if (!m_context.folderDialog) return false;
    const QString folder = m_context.folderDialog->GetExistingFolder(
        QStringLiteral("Select the folder to save the files in ..."), QDir::homePath());
    if (folder.isEmpty()) return false;
    QList<SaveResult> results;
    // Every file is written, not only the lost ones.
    for (const File& file : files)
        results.append(file.saveAs(QDir(folder).absoluteFilePath(file.fileName)));
    // A partial failure keeps the previous m_elsewhere and reports why.
    if (!AllSaved(results)) {
        m_context.messages->Information(SaveErrorTitle, FailureText(results));
        return false;
    }
    m_elsewhere = results;
    return true;
}
