#pragma once

#include <QHash>
#include <QSet>
#include <memory>

#include "ChildForm.h"
#include "Glass.h"
#include "Recipe.h"
#include "RecipeIngredient.h"

class FilterLine;
class IngredientPicker;
class KeyedListView;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TypingSteps;

// The recipe editor: the recipe list above, the panel of the current recipe below (glass,
// level, ingredient lines with amount and priority, instructions), and the switch to another
// recipe database. Every edit goes into the records of the database in memory as a command
// on the context's undo stack. The panel follows the selection of the lists.
class frmRecipes : public ChildForm {
    Q_OBJECT
public:
    explicit frmRecipes(AppContext& context, QWidget* parent = nullptr);
    ~frmRecipes() override;

    void Load() override;
    QList<QMenu*> Menus() const override;
    void Activated() override;
    bool CanFind() const override { return true; }
    void Find() override;

    // Tests put a scripted picker here; the window does not own it.
    void SetIngredientPicker(IngredientPicker* picker);

    std::shared_ptr<Recipe> CurrentRecipe() const;
    std::shared_ptr<Glass> CurrentGlass() const;
    std::shared_ptr<RecipeIngredient> CurrentIngredient() const;

    // Selects the recipe keyed key, in view, with the focus on the recipe list.
    void ShowRecipe(const QString& key);
    // Shows only the recipes that use the ingredient (one of their lines names it) or the
    // glass, the filter line open on it.
    void ShowRecipesUsingIngredient(const QString& name);
    void ShowRecipesUsingGlass(const QString& name);

    void AddRecipe();
    void RemoveRecipe();
    void AddIngredient();
    void RemoveIngredient();
    void LoadDatabase();

    static QString PriorityText(int priority);

    // Holds lvRecipes, laid out top to bottom: what goes above the list goes in here too.
    QWidget* recipeListArea = nullptr;
    // Over the recipe list while open; finds by the recipe's name, an ingredient or the glass.
    FilterLine* filterLine = nullptr;
    enum FilterMode { ByName, ByIngredient, ByGlass };
    KeyedListView* lvRecipes = nullptr;
    QLabel* lblGlass = nullptr;
    QComboBox* cboGlass = nullptr;
    QLabel* lblLevel = nullptr;
    QComboBox* cboLevel = nullptr;
    KeyedListView* lvRecipeIng = nullptr;
    QLabel* lblAmount = nullptr;
    QComboBox* cboAmount = nullptr;
    QLabel* lblPriority = nullptr;
    QComboBox* cboPriority = nullptr;
    QPlainTextEdit* txtInstructions = nullptr;
    QMenu* mnuActions = nullptr;
    QAction* mnuOpenDatabase = nullptr;
    // The lists' key commands, also in mnuActions and in the lists' context menus.
    QAction* mnuAddRecipe = nullptr;
    QAction* mnuRenameRecipe = nullptr;
    QAction* mnuRemoveRecipe = nullptr;
    QAction* mnuAddLine = nullptr;
    QAction* mnuRemoveLine = nullptr;
    // "Show Recipes Using It": the current line's ingredient, and the glass the Glass box shows.
    QAction* mnuShowUsingIngredient = nullptr;
    QAction* mnuShowUsingGlass = nullptr;
    QMenu* cboGlassMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EnableCommands() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Places the controls for the window's size: the designed places at the designed size.
    void ArrangeControls();
    void FillAmountList();
    void FillChoiceLists();
    void ShowCurrentRecipe();
    void ShowCurrentLine();
    void SetRecipeControlsEnabled(bool enabled);
    void SetLineControlsEnabled(bool enabled);
    void SetTitle();
    // Shows the recipes the filter line's text and mode match, or all of them.
    void ApplyFilter();
    // The recipes that use an ingredient (one of their lines names it) or a glass whose name
    // contains text, ignoring case.
    QSet<QString> RecipesUsing(FilterMode mode, const QString& text) const;
    QString TotalOuncesText(const Recipe& recipe) const;
    void SelectGlass(const QString& name);

    // The rename path of lvRecipes: renames the recipe and its row, or refuses.
    bool RenameRecipe(const QString& key, const QString& newText);
    void StartRename();
    // The recipe's "Total Ounces" cell, after its lines or amounts changed.
    void RefreshTotal(const QString& recipeKey);
    // Shows what a change of the data changed. After undo and redo, and after this window's
    // own edits, it selects the record the change names.
    void Follow(const DataChange& change);
    void FollowOwnLineEdit(const DataChange& change);
    void SelectRecipe(const QString& key);
    void SelectLine(const QString& recipe, const QString& lineKey);
    // A line's priority cell, after its priority changed.
    void RefreshLine(const QString& lineKey);
    // Brings the recipe list's row of a recipe in line with the collection: added back where
    // it was when the recipe returned (atTop: a new recipe at the top), removed when it went.
    void SyncRecipeRow(const QString& key, bool atTop = false);
    // Where a recipe's row goes in the list when it has no remembered place.
    int PlaceByName(const QString& name) const;
    void cboGlass_Click();
    void cboLevel_Click();
    void cboPriority_Click();

    std::unique_ptr<IngredientPicker> m_ownPicker;
    IngredientPicker* m_picker = nullptr;

    // The glass entries by folded name, for the look-up when a recipe is shown.
    QHash<QString, int> m_glassIndex;

    // The records the panel shows: typing goes into these, whatever is selected now.
    std::shared_ptr<Recipe> m_shownRecipe;
    std::shared_ptr<RecipeIngredient> m_shownLine;
    TypingSteps* m_instructionsSteps = nullptr;
    TypingSteps* m_amountSteps = nullptr;
    // Rows of recipes removed from the list, by name, so that taking a removal back puts
    // the row where it was.
    QHash<QString, int> m_removedRows;
    // Counts the visits to the Glass, Level and Priority lists: the choices of one visit
    // (arrowing through a list) are one step.
    int m_listVisit = 1;
    // Set while the panel fills its controls, so that those changes are not taken as edits.
    bool m_showing = false;
    // Set once the first load has placed the window in the frame.
    bool m_placed = false;
};
