#pragma once

#include <memory>

#include "ChildForm.h"

class FilterLine;
class Ingredient;
class IngredientPropertyPanel;
class IngredientTreeView;
class QAction;
class QMenu;
class QTreeWidgetItem;

// The ingredients editor: the ingredient tree with add, rename (carried into the recipe
// lines) and remove (with the sub-ingredients), and the property panel of the selected one.
class frmIngredients : public ChildForm {
    Q_OBJECT
public:
    explicit frmIngredients(AppContext& context, QWidget* parent = nullptr);
    ~frmIngredients() override;

    void Load() override;
    QList<QMenu*> Menus() const override;
    void Activated() override;
    // Find opens the filter line over the tree.
    bool CanFind() const override { return true; }
    void Find() override;

    void AddIngredient();
    void RemoveIngredient();

    // The record of the selected node; null while the root (or nothing) is selected.
    const std::shared_ptr<Ingredient>& CurrentIngredient() const { return objCurrentIngredient; }

    // The tree's key commands, also in the window's Actions menu and the tree's context menu.
    QMenu* mnuActions;
    QAction* mnuAddIngredient;
    QAction* mnuRenameIngredient;
    QAction* mnuRemoveIngredient;

protected:
    void EnableCommands() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TV_NodeClick();
    QTreeWidgetItem* SelectedNode() const;  // the highlighted node, or null
    // The name typed for the node keyed old: renames, or refuses and returns false.
    bool TV_AfterLabelEdit(const QString& old, const QString& newText);
    void StartRename();
    void SelectNode(QTreeWidgetItem* node);
    void SetCaption();
    // Shows what a change of the ingredients changed; after undo and redo, and after this
    // window's own edits, selects the ingredient it names.
    void Follow(const DataChange& change);
    // Selects an ingredient's node (none: the root), opening the nodes above it and showing
    // it whatever the filter.
    void ShowNode(const QString& key);
    // Puts the node of a newly added ingredient under its parent's node.
    QTreeWidgetItem* AddNodeFor(const Ingredient& record);

    IngredientTreeView* TV;
    IngredientPropertyPanel* m_panel;
    FilterLine* m_filter;
    std::shared_ptr<Ingredient> objCurrentIngredient;
    // Commands set this while they reshape the tree, so the tree's own selection signals do
    // not run the selection step halfway; the command runs it once at the end.
    bool m_reshaping = false;
};
