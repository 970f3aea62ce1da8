#pragma once

#include <memory>

#include "ChildForm.h"
#include "Recipe.h"

class KeyedListView;
class PageLabel;
class PrintJob;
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
    // Prints the client area as shown; tells the user when there is no printer or it failed,
    // and offers a PDF file instead of the printer that is not there.
    void PrintRecipe();
    // The shown recipe's page in the print preview.
    void PrintPreview();
    // The shown recipe's page on a printer chosen in the print dialog.
    void PrintWithDialog();
    // The shown recipe's page into a PDF file chosen in a file dialog.
    void SaveAsPdf();
    // Every recipe, one page each, into a PDF file or onto a printer, after a question that
    // names the number of pages; with progress, and a Cancel that leaves no partial file.
    void PrintAllRecipes();
    // Draws the page (name, glass, lines, instructions, as the window lays them out) onto
    // the job's current page, as drawings of the labels, so that its text stays text.
    void DrawPage(PrintJob& job) const;

    static inline const QString Hint = QStringLiteral(
        "Select a recipe from the list to display it on screen. Click the Print Recipe button "
        "to print a hardcopy of the currently selected recipe.");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The recipe an entry names; null when no recipe has that name any more.
    std::shared_ptr<Recipe> RecipeOfEntry(int index) const;
    void ClearPage();
    // Shows a recipe on the page; null empties it.
    void FillPage(const Recipe* r);
    void MakeMenu();
    // A PDF file name asked of the user, starting from suggestedName; empty when cancelled.
    QString AskPdfFile(const QString& title, const QString& suggestedName);
    // Tells the user that the output failed, and why.
    void ReportPrintFailure(const QString& reason);
    // Follows a change of the recipes: entries added, removed and renamed, and the page.
    void Follow(const DataChange& change);

    KeyedListView* lvRecipes;
    QLabel* lblName;
    QLabel* lblGlass;
    PageLabel* lblIngs;
    PageLabel* lblAmt;
    QPushButton* cmdPrint;
    std::unique_ptr<QMenu> mnuPrint;
    // Where the last PDF file went in this run, where the next one is suggested.
    QString m_pdfFolder;
};
