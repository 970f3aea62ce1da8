#pragma once

#include <memory>

#include "ChildForm.h"
#include "Recipe.h"

class KeyedListView;
class PageLabel;
class QLabel;
class QMenu;
class QPushButton;

// The recipe browser: a list of the recipe names, and the selected recipe laid out as a small
// page (name, glass, ingredient lines with their amounts, instructions) that can be printed
// as the screen shows it. It only reads colRecipes, and follows every change of them.
class frmBrowse : public ChildForm {
    Q_OBJECT
public:
    explicit frmBrowse(AppContext& context, QWidget* parent = nullptr);
    ~frmBrowse() override;

    void Load() override;
    QList<QMenu*> Menus() const override;
    QSize sizeHint() const override;

    // Shows the recipe of the selected list entry.
    void ShowRecipe();
    // Places the controls for an outer window size in twips (frame and title bar included).
    void ArrangeControls(double W, double H);
    // Prints the client area as shown; tells the user when there is no printer or it failed.
    void PrintRecipe();

    static inline const QString Hint = QStringLiteral(
        "Select a recipe from the list to display it on screen. Click the Print Recipe button "
        "to print a hardcopy of the currently selected recipe.");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The recipe an entry names; null when no recipe has that name any more.
    std::shared_ptr<Recipe> RecipeOfEntry(int index) const;
    void ClearPage();
    // Follows a change of the recipes: entries added, removed and renamed, and the page.
    void Follow(const DataChange& change);

    KeyedListView* lvRecipes;
    QLabel* lblName;
    QLabel* lblGlass;
    PageLabel* lblIngs;
    PageLabel* lblAmt;
    QPushButton* cmdPrint;
    std::unique_ptr<QMenu> mnuPrint;
};
