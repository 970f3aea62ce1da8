#include "DataFindings.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "Database.h"
#include "NameSet.h"
#include "RecipeIngredient.h"
#include "RecipeUses.h"
#include "ReferenceCheck.h"

DataFindings::DataFindings(const Database& db, RecipeUses& uses, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_uses(uses) {}

void DataFindings::Check(const QList<LoadReport>& reports) {
    beginResetModel();
    for (QList<Finding>& part : m_parts) part.clear();
    m_parentAfterTold.clear();
    for (const LoadReport& report : reports) {
        Part part = RecipesLoad;
        if (report.fileName == m_db.GlassesFile() || report.fileName == m_db.IngredientsFile())
            part = GlassesAndIngredientsLoad;
        else if (report.fileName == m_db.HelpFile())
            part = HelpLoad;
        const bool ingredients = report.fileName == m_db.IngredientsFile();
        for (const LoadProblem& p : report.problems) {
            // A duplicate is found in memory under the name it was loaded as.
            if (p.OfOneRecord())
                m_parts[part].append({report.fileName,
                                      p.record,
                                      p.name,
                                      p.What(),
                                      {},
                                      p.kind == LoadProblem::Kind::Duplicate ? p.detail : p.name});
            else
                m_parts[part].append({report.fileName, 0, {}, p.What(), {}, {}});
            if (ingredients && p.kind == LoadProblem::Kind::ParentAfter)
                m_parentAfterTold.insert(p.name.toCaseFolded());
        }
    }
    // The glasses' report comes before the ingredients', as the files are read.
    std::stable_sort(m_parts[GlassesAndIngredientsLoad].begin(),
                     m_parts[GlassesAndIngredientsLoad].end(),
                     [this](const Finding& a, const Finding& b) {
                         return a.file == m_db.GlassesFile() && b.file != m_db.GlassesFile();
                     });
    endResetModel();
    CheckIngredients();
    QList<Finding> recipes;
    for (auto it = m_db.colRecipes.begin(); it != m_db.colRecipes.end(); ++it)
        recipes << CheckRecipe(it.key());
    Replace(RecipeReferences, 0, m_parts[RecipeReferences].size(), recipes);
}

void DataFindings::CheckIngredients() {
    // An ingredient's number is its place in memory, the one it is saved at. Names are looked
    // up in the collection, whose index folds them without making new strings.
    QHash<const Ingredient*, qint32> numberOf;
    numberOf.reserve(m_db.colIngredients.Count());
    qint32 number = 0;
    for (const auto& record : m_db.colIngredients) numberOf.insert(record.get(), ++number);
    QList<Finding> found;
    number = 0;
    for (auto it = m_db.colIngredients.begin(); it != m_db.colIngredients.end(); ++it) {
        const Ingredient& ingredient = **it;
        ++number;
        if (ingredient.ParentItem().isEmpty()) continue;
        const std::shared_ptr<Ingredient> parent =
            m_db.colIngredients.Item(ingredient.ParentItem());
        const qint32 parentNumber = parent ? numberOf.value(parent.get(), 0) : 0;
        const QString what = ParentProblem(ingredient, number, parentNumber);
        if (!what.isEmpty())
            found.append({m_db.IngredientsFile(), number, ingredient.Name(), what, it.key(), {}});
    }
    Replace(IngredientReferences, 0, m_parts[IngredientReferences].size(), found);
}

QString DataFindings::ParentProblem(const Ingredient& ingredient, qint32 number,
                                    qint32 parentNumber) const {
    const bool toldAfter =
        parentNumber > number && m_parentAfterTold.contains(ingredient.Name().toCaseFolded());
    return ReferenceCheck::CheckParent(ingredient, number, parentNumber, toldAfter);
}

void DataFindings::RecheckIngredients(const QStringList& names) {
    const KeyedCollection<Ingredient>& ingredients = m_db.colIngredients;
    // What an ingredient step can change: the parent check of the ingredients it names and of
    // their children, and the numbers in the findings listed, which follow the records'
    // places. All of those are checked again in one pass over the collection; the rest keep
    // what the last check found.
    struct Place {
        qint32 number = 0;
        bool recheck = false;
    };
    QHash<const Ingredient*, Place> places;
    const auto ask = [&](const QString& key, bool recheck) {
        const std::shared_ptr<Ingredient> record = ingredients.Item(key);
        if (!record) return;
        Place& place = places[record.get()];
        place.recheck = place.recheck || recheck;
        if (const auto parent = ingredients.Item(record->ParentItem())) places[parent.get()];
    };
    for (const Finding& finding : std::as_const(m_parts[IngredientReferences]))
        ask(finding.key, true);
    for (const QString& name : names) ask(name, true);
    // A child names its parent as it was typed, in any letter case.
    const NameSet named(names);
    struct Rechecked {
        const Ingredient* record;
        QString key;
        qint32 number;
    };
    QList<Rechecked> rechecked;
    qint32 number = 0;
    for (auto it = ingredients.begin(); it != ingredients.end(); ++it) {
        ++number;
        const Ingredient* record = it->get();
        auto place = places.find(record);
        const bool child = named.Contains(record->ParentItem());
        if (place == places.end()) {
            if (!child) continue;
            place = places.insert(record, {});
        }
        place->number = number;
        if (place->recheck || child) rechecked.append({record, it.key(), number});
    }
    QList<Finding> found;
    for (const Rechecked& r : std::as_const(rechecked)) {
        const std::shared_ptr<Ingredient> parent = ingredients.Item(r.record->ParentItem());
        qint32 parentNumber = 0;
        if (parent) {
            const auto place = places.constFind(parent.get());
            parentNumber =
                place != places.cend() ? place->number : ingredients.PositionOf(parent->Name());
        }
        const QString what = ParentProblem(*r.record, r.number, parentNumber);
        if (!what.isEmpty())
            found.append({m_db.IngredientsFile(), r.number, r.record->Name(), what, r.key, {}});
    }
    Merge(IngredientReferences, found);
}

void DataFindings::Merge(Part part, const QList<Finding>& found) {
    // A row stays a row while its record has a finding in the same order: its words are
    // updated where they changed (a number moved). The others are taken out and put in.
    QList<Finding>& listed = m_parts[part];
    QHash<QString, qsizetype> placeOf;
    for (qsizetype i = 0; i < found.size(); ++i) placeOf.insert(found[i].key.toCaseFolded(), i);
    qsizetype next = 0;
    for (qsizetype i = 0; i < listed.size();) {
        const qsizetype at = placeOf.value(listed[i].key.toCaseFolded(), -1);
        if (at < next) {
            Replace(part, i, 1, {});
            continue;
        }
        next = at + 1;
        ++i;
    }
    const int first = FirstRow(part);
    qsizetype i = 0;
    for (const Finding& finding : found) {
        if (i < listed.size() && KeyedCollection<Ingredient>::SameKey(listed[i].key, finding.key)) {
            Finding& row = listed[i];
            if (row.record != finding.record || row.name != finding.name ||
                row.what != finding.what || row.key != finding.key) {
                row = finding;
                emit dataChanged(index(first + static_cast<int>(i), 0),
                                 index(first + static_cast<int>(i), ColumnCount - 1));
            }
        } else {
            Replace(part, i, 0, {finding});
        }
        ++i;
    }
}

QList<DataFindings::Finding> DataFindings::CheckRecipe(const QString& key) const {
    QList<Finding> found;
    const std::shared_ptr<Recipe> recipe = m_db.colRecipes.Item(key);
    if (!recipe) return found;
    ReferenceCheck::CheckRecipe(
        *recipe, &m_db.colGlasses, &m_db.colIngredients, [&](const QString& what) {
            found.append({m_db.strRecipeDatabase, 0, recipe->Name, what, recipe->Name, {}});
        });
    return found;
}

void DataFindings::RecheckRecipes(const QStringList& keys) {
    QList<Finding>& findings = m_parts[RecipeReferences];
    for (const QString& key : keys) {
        // The recipe's findings go where its old ones were, or at the end for a recipe that
        // had none.
        qsizetype from = -1;
        qsizetype count = 0;
        for (qsizetype i = 0; i < findings.size(); ++i) {
            if (findings[i].key.compare(key, Qt::CaseInsensitive) != 0) continue;
            if (from < 0) from = i;
            ++count;
        }
        if (from < 0) from = findings.size();
        const QList<Finding> found = CheckRecipe(key);
        if (count > 0 || !found.isEmpty()) Replace(RecipeReferences, from, count, found);
    }
}

void DataFindings::Follow(const DataChange& change) {
    using Kind = DataChange::Kind;
    if (change.record == DataChange::Record::Recipe) {
        QStringList keys = change.keys;
        if (change.kind == Kind::Renamed) keys << change.oldKey;
        RecheckRecipes(keys);
        return;
    }
    if (change.record == DataChange::Record::Ingredient) {
        QStringList names = change.keys;
        if (!change.oldKey.isEmpty()) names << change.oldKey;
        RecheckIngredients(names);
    }
    // A glass or ingredient that comes or goes, or takes another name, is found or missed by
    // the recipes naming it: under the new name, and under the old one those a rename did not
    // carry it into.
    if (change.kind == Kind::Added || change.kind == Kind::Removed ||
        change.kind == Kind::Renamed) {
        QStringList names = change.keys;
        if (!change.oldKey.isEmpty()) names << change.oldKey;
        QSet<QString> users;
        for (const QString& name : std::as_const(names))
            for (const QString& key : m_uses.Recipes(change.record, name)) users.insert(key);
        // In one order whatever the index's: findings new to the list are added in it.
        QStringList keys = users.values();
        keys.sort(Qt::CaseInsensitive);
        RecheckRecipes(keys);
    }
}

void DataFindings::Replace(Part part, qsizetype from, qsizetype count, const QList<Finding>& with) {
    QList<Finding>& findings = m_parts[part];
    const int first = FirstRow(part) + static_cast<int>(from);
    if (count > 0) {
        beginRemoveRows({}, first, first + static_cast<int>(count) - 1);
        findings.remove(from, count);
        endRemoveRows();
    }
    if (!with.isEmpty()) {
        beginInsertRows({}, first, first + static_cast<int>(with.size()) - 1);
        for (qsizetype i = 0; i < with.size(); ++i) findings.insert(from + i, with[i]);
        endInsertRows();
    }
}

int DataFindings::FirstRow(Part part) const {
    qsizetype row = 0;
    for (int p = 0; p < part; ++p) row += m_parts[p].size();
    return static_cast<int>(row);
}

const DataFindings::Finding& DataFindings::At(int row, Part* part) const {
    int p = 0;
    while (row >= m_parts[p].size()) row -= static_cast<int>(m_parts[p++].size());
    if (part) *part = static_cast<Part>(p);
    return m_parts[p][row];
}

int DataFindings::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return FirstRow(PartCount);
}

int DataFindings::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DataFindings::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    Part part;
    const Finding& finding = At(index.row(), &part);
    switch (index.column()) {
        case FileColumn:
            return QFileInfo(finding.file).fileName();
        case RecordColumn: {
            // A recipe's place moves as recipes before it come and go: asked when shown.
            const qint32 number =
                part == RecipeReferences ? m_db.colRecipes.PositionOf(finding.key) : finding.record;
            return number > 0 ? QVariant(number) : QVariant();
        }
        case NameColumn:
            return finding.record > 0 || !finding.key.isEmpty() ? finding.name : QString();
        case ProblemColumn:
            return finding.what;
        default:
            return {};
    }
}

QVariant DataFindings::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case FileColumn:
            return QStringLiteral("File");
        case RecordColumn:
            return QStringLiteral("Record");
        case NameColumn:
            return QStringLiteral("Name");
        case ProblemColumn:
            return QStringLiteral("Problem");
        default:
            return {};
    }
}

QString DataFindings::RecipeKey(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    Part part;
    const Finding& finding = At(row, &part);
    if (part == RecipeReferences) return finding.key;
    if (part != RecipesLoad || finding.record <= 0) return {};
    // A record that could not be read is not in memory (another one may hold its name).
    const QString name = finding.target;
    return m_db.colRecipes.Contains(name) ? m_db.colRecipes.Item(name)->Name : QString();
}

QString DataFindings::Text(int row) const {
    const QModelIndex record = index(row, RecordColumn);
    QString text = At(row).file + QStringLiteral(": ");
    if (record.data().isValid())
        text += QStringLiteral("record %1 %2: ")
                    .arg(record.data().toInt())
                    .arg(ReferenceCheck::Quoted(At(row).name));
    return text + At(row).what;
}
