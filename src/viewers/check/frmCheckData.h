#pragma once

#include "ChildForm.h"

class DataFindings;
class QTreeView;

// The data check inside the editor: what `cellarix-data check` finds, over the data in memory,
// one finding a row. Enter or a double click on a recipe's finding asks for that recipe in the
// recipe editor. The list follows the edits while it is open.
class frmCheckData : public ChildForm {
    Q_OBJECT
public:
    explicit frmCheckData(AppContext& context, QWidget* parent = nullptr);

    void Load() override;

    DataFindings* Findings() const { return m_findings; }
    QTreeView* lvFindings = nullptr;

signals:
    // The user chose the finding of a recipe in memory: key is the recipe's.
    void RecipeChosen(const QString& key);

private:
    void Choose(const QModelIndex& index);
    void SetTitle();

    DataFindings* m_findings = nullptr;
    bool m_placed = false;
};
