#include "SaveFailureFlow.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "AppContext.h"
#include "Database.h"
#include "FolderDialog.h"
#include "MessageBoxes.h"

namespace {

const QString SaveErrorTitle = QStringLiteral("SAVE ERROR");

bool AllSaved(const QList<SaveResult>& results) {
    return std::all_of(results.cbegin(), results.cend(),
                       [](const SaveResult& result) { return result.ok; });
}

}  // namespace

SaveFailureFlow::SaveFailureFlow(const AppContext& context, Texts texts)
    : m_context(context), m_texts(std::move(texts)) {}

QList<SaveFailureFlow::File> SaveFailureFlow::DataFiles(Database& db) {
    QString recipesName = QFileInfo(db.strRecipeDatabase).fileName();
    for (const QString& other : {db.GlassesFile(), db.IngredientsFile()})
        if (recipesName.compare(QFileInfo(other).fileName(), Qt::CaseInsensitive) == 0)
            recipesName = QStringLiteral("Recipes.Dat");
    return {
        {QFileInfo(db.GlassesFile()).fileName(), [&db] { return db.SaveGlasses(); },
         [&db](const QString& path) { return db.SaveGlasses(path); }},
        {QFileInfo(db.IngredientsFile()).fileName(), [&db] { return db.SaveIngredients(); },
         [&db](const QString& path) { return db.SaveIngredients(path); }},
        {recipesName, [&db] { return db.SaveRecipes(); },
         [&db](const QString& path) { return db.SaveRecipes(path); }},
    };
}

QString SaveFailureFlow::FailureText(const QList<SaveResult>& results) {
    QStringList blocks;
    for (const SaveResult& result : results) {
        if (result.ok) continue;
        blocks << result.message + QLatin1Char('\n') + QDir::toNativeSeparators(result.detail);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

void SaveFailureFlow::TellKeptVersions(MessageBoxes& messages, const QList<SaveResult>& results) {
    QStringList kept;
    for (const SaveResult& result : results) {
        if (!result.ok || result.keptChangedAs.isEmpty()) continue;
        kept << QStringLiteral("  %1").arg(QDir::toNativeSeparators(result.keptChangedAs));
    }
    if (kept.isEmpty()) return;
    messages.Information(
        QStringLiteral("FILE CHANGED"),
        QStringLiteral("Another program changed these files after they were loaded. The "
                       "editor's data replaced them; the changed versions were kept as:\n") +
            kept.join(QLatin1Char('\n')));
}

SaveFailureFlow::Outcome SaveFailureFlow::Run(const QList<File>& files,
                                              QList<SaveResult>& results) {
    QStringList buttons = {QStringLiteral("Retry"), QStringLiteral("Save to another folder")};
    if (!m_texts.discardButton.isEmpty()) buttons << m_texts.discardButton;
    while (!AllSaved(results)) {
        switch (m_context.messages->Choose(SaveErrorTitle, FailureText(results), buttons)) {
            case 0:
                for (qsizetype i = 0; i < files.size() && i < results.size(); ++i)
                    if (!results[i].ok) results[i] = files[i].save();
                break;
            case 1:
                if (SaveElsewhere(files)) return Outcome::SavedElsewhere;
                break;
            case 2:
                if (buttons.size() > 2 &&
                    m_context.messages->Question(m_texts.confirmTitle, m_texts.confirmText))
                    return Outcome::Discarded;
                break;
            default:
                return Outcome::Cancelled;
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
    for (const File& file : files)
        results.append(file.saveAs(QDir(folder).absoluteFilePath(file.fileName)));
    if (!AllSaved(results)) {
        m_context.messages->Information(SaveErrorTitle, FailureText(results));
        return false;
    }
    m_elsewhere = results;
    return true;
}
