#pragma once

#include <QDialog>
#include <QString>

#include "AppContext.h"

class FilterLine;
class IngredientTreeView;
class QAction;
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
    // The ingredient whose recipes the user asked to see, once the dialog has closed (as Close
    // closes it); empty when the user did not ask.
    QString RecipesAskedFor() const { return m_recipesOf; }

    IngredientTreeView* TV = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdShowRecipes = nullptr;
    // The same request in the tree's context menu.
    QAction* mnuShowRecipes = nullptr;
    FilterLine* filterLine = nullptr;

public slots:
    void cmdOK_Click();
    void cmdClose_Click();
    void ShowRecipesUsingIt();

private:
    void TV_Collapse(QTreeWidgetItem* node);
    // Follows a change of the ingredients' names or tree, once the tree is built.
    void Follow(const DataChange& change);

    AppContext& m_context;
    // The selected ingredient's node; null (with the message) when none is.
    QTreeWidgetItem* ChosenNode();

    QString m_selected;
    QString m_recipesOf;
    bool m_loaded = false;
};
