#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

#include "FileState.h"
#include "Glass.h"
#include "HelpTopic.h"
#include "Ingredient.h"
#include "KeyedCollection.h"
#include "LoadReport.h"
#include "Recipe.h"
#include "SaveResult.h"

// The whole game database in memory: the data folder, the recipe database in use and the
// four collections, with the loaders and savers of the data files. One object, made by main
// (or by a test) and handed to every window.
class Database {
public:
    // Called every 10 records while a file is read or written: the file's path, how many
    // records are done, and how many in all. The window layer drives its progress bar from
    // it; the store itself never processes events.
    using YieldFunction = std::function<void(const QString& file, qint64 done, qint64 total)>;

    QString strDataPath;        // the data folder, with a trailing separator
    QString strRecipeDatabase;  // full path of the recipe database in use
    KeyedCollection<Glass> colGlasses;
    KeyedCollection<Ingredient> colIngredients;
    KeyedCollection<Recipe> colRecipes;
    KeyedCollection<HelpTopic> colHelpTopics;

    YieldFunction Yield;

    // strDataPath = applicationFolder + "/Data/"; the folder is created when missing.
    // False when it could not be created.
    bool InitDataPath(const QString& applicationFolder);
    static bool PathExists(const QString& path);

    LoadReport LoadGlasses();
    LoadReport LoadIngredients();
    LoadReport LoadRecipes();
    LoadReport LoadHelpTopics();

    // Each writes its file, or with a path the same records to that file instead (a copy in
    // another folder; a file already there is kept as a backup first). A file that another
    // program changed since it was loaded is kept as a backup before it is replaced.
    //
    // After a save the editor remembers what the file now is, its bytes hashed as they are
    // written, so that the next save tells a file merely touched from one really changed.
    SaveResult SaveGlasses(const QString& path = QString());
    SaveResult SaveIngredients(const QString& path = QString());
    SaveResult SaveRecipes(const QString& path = QString());

    void ClearCollections();

    // A file of the editor's own that a recipe database must never be: the glasses,
    // ingredients or help file, a backup kept of any data file (the only original of a
    // damaged one), or the lock file of a folder (deleted when the editor ends). Saving
    // recipes over one would destroy it, so SaveRecipes refuses and the recipe editor
    // refuses to open it.
    struct OwnFile {
        enum class Kind { None, DataFile, Backup, LockFile };
        Kind kind = Kind::None;
        QString path;  // as the editor names it
    };
    // The own file that path is the same file as (links of both kinds resolved).
    OwnFile OwnFileAt(const QString& path) const;

    // Writes colHelpTopics to Help.Dat, safely as the other savers. The editor never calls it;
    // the data tool does when it is given help topics to import.
    SaveResult SaveHelpTopics();

    // Reads an existing data file whole, with the loaders' checks, but never creates a missing
    // one and never keeps a backup: for tools that only look at a data folder.
    static bool ReadDataFile(const QString& path, QByteArray& bytes, QString& problem);

    QString GlassesFile() const { return strDataPath + QStringLiteral("Glasses.Dat"); }
    QString IngredientsFile() const { return strDataPath + QStringLiteral("Ingredients.Dat"); }
    QString HelpFile() const { return strDataPath + QStringLiteral("Help.Dat"); }
    QString DefaultRecipesFile() const { return strDataPath + QStringLiteral("Recipes.Dat"); }

    // Parsers of whole file images, shared by the loaders, the fuzzers and the tests. They
    // fill the collection with every record that could be read and report the rest.
    static LoadReport ParseGlasses(const QByteArray& bytes, KeyedCollection<Glass>& into,
                                   const YieldFunction& yield = {});
    static LoadReport ParseIngredients(const QByteArray& bytes, KeyedCollection<Ingredient>& into,
                                       const YieldFunction& yield = {});
    static LoadReport ParseRecipes(const QByteArray& bytes, KeyedCollection<Recipe>& into,
                                   const YieldFunction& yield = {});
    static LoadReport ParseHelpTopics(const QByteArray& bytes, KeyedCollection<HelpTopic>& into,
                                      const YieldFunction& yield = {});

private:
    // Files that could not be read, or loaded with problems and whose original could not be
    // kept as a backup: replacing them would lose what could not be read, so their savers
    // refuse. Each with why, as the savers tell it.
    QHash<QString, QString> m_unprotected;
    // Those of them whose original could be read but not kept (a full disk): their savers try
    // to keep it again, and save once it is kept.
    QSet<QString> m_backupsOwed;
    // What each writable file was when it was loaded or last saved.
    QHash<QString, FileState> m_states;
};
