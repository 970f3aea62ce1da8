// Checks a data folder an end-to-end run left behind against the folder it started from:
//   check_saved_database <data folder> <original folder> [--recipes FILE] [new recipe...]
//                        [--removed RECIPE...]
// The recipe file (Recipes.Dat, or FILE in the data folder) must load cleanly and hold every
// original recipe unchanged, but for the removed ones, plus the new ones, and nothing else; the
// glasses, ingredients and help files must be byte for byte what they were.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "Database.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LoadReport LoadRecipes(Database& db, const QString& folder, const QString& file = {}) {
    db.strDataPath = folder + QLatin1Char('/');
    db.strRecipeDatabase = file.isEmpty() ? db.DefaultRecipesFile() : db.strDataPath + file;
    return db.LoadRecipes();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    if (args.size() < 3 ||
        (args.size() > 3 && args[3] == QLatin1String("--recipes") && args.size() < 5)) {
        err << "usage: check_saved_database <data folder> <original folder> [--recipes FILE] "
               "[new recipe...] [--removed RECIPE...]\n";
        return 2;
    }
    const QString saved = args[1], original = args[2];
    QString recipesFile;
    if (args.size() > 3 && args[3] == QLatin1String("--recipes")) {
        recipesFile = args[4];
        args.remove(3, 2);
    }
    QStringList names = args.mid(3);
    QStringList removed;
    if (const qsizetype mark = names.indexOf(QStringLiteral("--removed")); mark >= 0) {
        removed = names.mid(mark + 1);
        names = names.mid(0, mark);
    }
    int failures = 0;
    const auto fail = [&](const QString& what) {
        err << "FAIL: " << what << '\n';
        ++failures;
    };

    for (const char* file : {"Glasses.Dat", "Ingredients.Dat", "Help.Dat"}) {
        const QString relative = QLatin1Char('/') + QLatin1String(file);
        const QByteArray before = ReadAll(original + relative);
        if (before.isEmpty())
            fail(QStringLiteral("%1 is missing from the original folder").arg(file));
        if (ReadAll(saved + relative) != before) fail(QStringLiteral("%1 changed").arg(file));
    }

    Database before;
    Database after;
    if (LoadRecipes(before, original).HasProblems())
        fail(QStringLiteral("the original recipes do not load"));
    const LoadReport report = LoadRecipes(after, saved, recipesFile);
    for (const QString& problem : report.problems.Texts())
        fail(QFileInfo(after.strRecipeDatabase).fileName() + QStringLiteral(": ") + problem);
    const qsizetype expected = before.colRecipes.Count() + names.size() - removed.size();
    if (after.colRecipes.Count() != expected)
        fail(QStringLiteral("%1 recipes saved, %2 expected")
                 .arg(after.colRecipes.Count())
                 .arg(expected));
    for (const QString& name : removed) {
        if (!before.colRecipes.Contains(name))
            fail(QStringLiteral("the removed recipe \"%1\" was not in the original").arg(name));
        if (after.colRecipes.Contains(name))
            fail(QStringLiteral("the removed recipe \"%1\" is still saved").arg(name));
    }
    for (const auto& recipe : before.colRecipes) {
        const auto kept = after.colRecipes.Item(recipe->Name);
        if (removed.contains(recipe->Name)) continue;
        if (!kept) {
            fail(QStringLiteral("recipe \"%1\" is gone").arg(recipe->Name));
        } else if (kept->Instructions != recipe->Instructions ||
                   kept->RecipeIngredients.Count() != recipe->RecipeIngredients.Count()) {
            fail(QStringLiteral("recipe \"%1\" changed").arg(recipe->Name));
        }
    }
    for (const QString& name : names) {
        const auto added = after.colRecipes.Item(name);
        if (!added)
            fail(QStringLiteral("the new recipe \"%1\" is not in the recipe file").arg(name));
        else if (added->RecipeIngredients.Count() != 0)
            fail(QStringLiteral("the new recipe \"%1\" has ingredient lines").arg(name));
    }
    // Unless the run meant to keep the placeholder, a saved one is a rename that was lost.
    const QString placeholder = QStringLiteral("New Recipe (change this)");
    if (!names.contains(placeholder) && after.colRecipes.Contains(placeholder))
        fail(QStringLiteral("the placeholder name was saved: the rename did not reach the file"));

    if (failures == 0)
        QTextStream(stdout) << QFileInfo(after.strRecipeDatabase).fileName() << " holds "
                            << after.colRecipes.Count()
                            << " recipes, the new ones: " << names.join(QStringLiteral(", "))
                            << "\n";
    return failures == 0 ? 0 : 1;
}
