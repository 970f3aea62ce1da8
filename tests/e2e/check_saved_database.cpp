// Checks the data folder an end-to-end run left behind against the folder it started from:
//   check_saved_database <data folder> <original folder> <expected new recipe>
// The recipe file must load cleanly and hold every original recipe plus the new one; the
// glasses, ingredients and help files must be byte for byte what they were.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "Database.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LoadReport LoadRecipes(Database& db, const QString& folder) {
    db.strDataPath = folder + QLatin1Char('/');
    db.strRecipeDatabase = db.DefaultRecipesFile();
    return db.LoadRecipes();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        err << "usage: check_saved_database <data folder> <original folder> <new recipe>\n";
        return 2;
    }
    const QString saved = args[1], original = args[2], name = args[3];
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
    const LoadReport report = LoadRecipes(after, saved);
    for (const QString& problem : report.problems) fail(QStringLiteral("Recipes.Dat: ") + problem);
    if (after.colRecipes.Count() != before.colRecipes.Count() + 1)
        fail(QStringLiteral("%1 recipes saved, %2 expected")
                 .arg(after.colRecipes.Count())
                 .arg(before.colRecipes.Count() + 1));
    for (const auto& recipe : before.colRecipes) {
        const auto kept = after.colRecipes.Item(recipe->Name);
        if (!kept) {
            fail(QStringLiteral("recipe \"%1\" is gone").arg(recipe->Name));
        } else if (kept->Instructions != recipe->Instructions ||
                   kept->RecipeIngredients.Count() != recipe->RecipeIngredients.Count()) {
            fail(QStringLiteral("recipe \"%1\" changed").arg(recipe->Name));
        }
    }
    const auto added = after.colRecipes.Item(name);
    if (!added)
        fail(QStringLiteral("the new recipe \"%1\" is not in Recipes.Dat").arg(name));
    else if (added->RecipeIngredients.Count() != 0)
        fail(QStringLiteral("the new recipe has ingredient lines"));
    // Unless the run meant to keep the placeholder, it must have been renamed.
    const QString placeholder = QStringLiteral("New Recipe (change this)");
    if (name != placeholder && after.colRecipes.Contains(placeholder))
        fail(QStringLiteral("the placeholder name was saved: the rename did not reach the file"));

    if (failures == 0)
        QTextStream(stdout) << "Recipes.Dat holds " << after.colRecipes.Count()
                            << " recipes, among them \"" << name << "\"\n";
    return failures == 0 ? 0 : 1;
}
