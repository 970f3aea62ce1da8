#pragma once

#include <QDialog>
#include <QString>

#include "AppContext.h"

class IngredientTreeView;
class QPushButton;
class QTreeWidgetItem;

// "Select Ingredient": the modal dialog in which the user picks the ingredient of a new
// recipe line from the whole ingredient tree. It changes no record.
class frmAddIngredient : public QDialog {
    Q_OBJECT
public:
    explicit frmAddIngredient(AppContext& context, QWidget* parent = nullptr);

    // Builds the tree from the ingredients as they are now.
    void Load();

    // The chosen ingredient's name once the dialog has closed; empty when none was chosen.
    QString SelectedIngredient() const { return m_selected; }

    IngredientTreeView* TV = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdOK_Click();
    void cmdClose_Click();

private:
    void TV_Collapse(QTreeWidgetItem* node);
    // Follows a change of the ingredients' names or tree, once the tree is built.
    void Follow(const DataChange& change);

    AppContext& m_context;
    QString m_selected;
    bool m_loaded = false;
};
