#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <array>

#include "DataChange.h"
#include "LoadReport.h"

class Database;
class Ingredient;
class RecipeUses;

// The findings of the data check over the data in memory, one a row: the file, the record's
// number, its name, and what is wrong, in the data tool's words. Damaged records, duplicates
// and the files' own problems come from the load reports; what names no record, or holds a
// value the editor cannot show, comes from the records themselves and follows their edits:
// Follow rechecks only the records a notice names.
class DataFindings : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, RecordColumn, NameColumn, ProblemColumn, ColumnCount };

    // uses tells which recipes name a glass or an ingredient, as the records are now.
    DataFindings(const Database& db, RecipeUses& uses, QObject* parent = nullptr);

    // Everything found again: the reports of the files as they loaded, and every record.
    void Check(const QList<LoadReport>& reports);
    // The records a notice names, checked again.
    void Follow(const DataChange& change);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The recipe in memory a row is about; empty when it is about another file, or about a
    // record that could not be loaded.
    QString RecipeKey(int row) const;
    // A row in the data tool's words: FILE: record N "Name": what.
    QString Text(int row) const;

private:
    // Where a finding comes from, in the order the data tool lists them.
    enum Part {
        GlassesAndIngredientsLoad,
        IngredientReferences,
        RecipesLoad,
        RecipeReferences,
        HelpLoad,
        PartCount
    };
    struct Finding {
        QString file;
        qint32 record = 0;  // in the file; for a record in memory, its place there now
        QString name;
        QString what;
        QString key;     // the record in memory a reference finding is about
        QString target;  // the name a load finding's record is found by in memory
    };

    void CheckIngredients();
    // The parent check of one ingredient, at its place in memory.
    QString ParentProblem(const Ingredient& ingredient, qint32 number, qint32 parentNumber) const;
    // The ingredients named, their children, and the findings listed, checked again.
    void RecheckIngredients(const QStringList& names);
    // The findings of a part made what was found, the rows that stay kept as rows.
    void Merge(Part part, const QList<Finding>& found);
    QList<Finding> CheckRecipe(const QString& key) const;
    void RecheckRecipes(const QStringList& keys);
    void Replace(Part part, qsizetype from, qsizetype count, const QList<Finding>& with);
    int FirstRow(Part part) const;
    const Finding& At(int row, Part* part = nullptr) const;

    const Database& m_db;
    RecipeUses& m_uses;
    std::array<QList<Finding>, PartCount> m_parts;
    QSet<QString> m_parentAfterTold;  // ingredients (case-folded) the load said this of
};
