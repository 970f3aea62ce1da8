// Stand-in generator for local benchmarking only (not for the recipes branch).
#include "BenchDatabase.h"
#include "Database.h"
#include "NewUniqueKey.h"
#include <QRandomGenerator>

namespace BenchDatabase {
void Generate(Database& db, const Size& size, quint32 seed) {
    QRandomGenerator rng(seed);
    db.colGlasses.Clear(); db.colIngredients.Clear(); db.colRecipes.Clear();
    for (int i = 0; i < size.glasses; ++i) {
        auto g = std::make_shared<Glass>(); g->Name = QStringLiteral("Glass %1").arg(i);
        db.colGlasses.Add(g, g->Name);
    }
    QStringList names;
    for (int i = 0; i < size.ingredients; ++i) {
        auto in = std::make_shared<Ingredient>();
        const QString name = QStringLiteral("Ingredient %1").arg(i);
        in->SetName(name);
        if (i >= 20) in->SetParentItem(names[rng.bounded(i)]);
        in->SetOunces(rng.bounded(3) != 0);
        names << name;
        db.colIngredients.Add(in, name);
    }
    for (int i = 0; i < size.recipes; ++i) {
        auto r = std::make_shared<Recipe>();
        r->Name = QStringLiteral("Recipe %1 %2").arg(rng.generate() % 100000).arg(i);
        r->Glass = QStringLiteral("Glass %1").arg(rng.bounded(size.glasses));
        r->Level = rng.bounded(20);
        r->Instructions = QStringLiteral("Shake well with ice. Strain into the glass. Garnish and serve.");
        const int lines = 2 + rng.bounded(9);
        for (int k = 0; k < lines; ++k) {
            auto l = std::make_shared<RecipeIngredient>();
            l->Name = names[rng.bounded(names.size())];
            l->Amount = rng.bounded(256); l->Priority = rng.bounded(10);
            l->ThisKey = NewUniqueKey();
            r->RecipeIngredients.Add(l, l->ThisKey);
        }
        db.colRecipes.Add(r, r->Name);
    }
}
QString WriteFiles(const QString&, const Size&, quint32) { return {}; }
}
