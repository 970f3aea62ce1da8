/*
 * Builds the modal Select Ingredient dialog: a tree of every ingredient, with OK, Close and Show
 * Recipes Using It. Load fills the tree, and only after it runs does Follow rebuild the tree when
 * ingredients are added, removed or renamed, keeping the selection. OK stores the selected node's
 * key and accepts. Show Recipes Using It stores the key as the ingredient asked about, then closes
 * the way Close does, clearing the chosen ingredient and rejecting. Both buttons go through
 * ChosenNode, which refuses the root or an empty selection with a message.
 */
#include "frmAddIngredient.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "Database.h"
#include "FilterLine.h"
#include "FocusHint.h"
#include "IngredientTreeView.h"
#include "ItemContextMenu.h"
#include "MessageBoxes.h"
#include "Twips.h"
#include "modCellarix.h"

frmAddIngredient::frmAddIngredient(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("frmAddIngredient"));
    setWindowTitle(QStringLiteral("Select Ingredient"));
    setFont(Twips::WindowFont());
    setModal(true);
    // A fixed tool dialog: title bar with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // This is the designed size in twips: the tree fills the top 5535 and the button row starts at
    // 5640.
    setFixedSize(Twips::ToPixelsX(4680), Twips::ToPixelsY(6075));

    TV = new IngredientTreeView(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setGeometry(Twips::ToPixels(0, 0, 4680, 5535));
    TV->setAccessibleName(QStringLiteral("Ingredients"));

    // Left of OK, where the design leaves the row empty.
    cmdShowRecipes = new QPushButton(QStringLiteral("Show Recipes Using It"), this);
    cmdShowRecipes->setObjectName(QStringLiteral("cmdShowRecipes"));
    cmdShowRecipes->setGeometry(Twips::ToPixels(45, 5640, 2670, 375));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips::ToPixels(2760, 5640, 915, 375));
    cmdOK->setDefault(true);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(Twips::ToPixels(3720, 5640, 915, 375));

    mnuShowRecipes = new QAction(QStringLiteral("Show Recipes Using It"), TV);
    mnuShowRecipes->setObjectName(QStringLiteral("mnuShowRecipes"));
    TV->addAction(mnuShowRecipes);
    auto* menu = new ItemContextMenu(TV);
    // The context-menu entry is checked each time the menu opens, and it is enabled only when a
    // node other than the root is selected.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const QList<QTreeWidgetItem*> selected = TV->selectedItems();
        mnuShowRecipes->setEnabled(!selected.isEmpty() && !TV->IsRoot(selected.first()));
    });

    // The frame's Edit > Find does not reach a modal dialog: it has its own.
    filterLine = new FilterLine(this);
    TV->AttachFilterLine(filterLine);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, filterLine, &FilterLine::Open);

    // Tab goes from the tree to OK and Close, and only then to Show Recipes, although that button
    // sits left of OK.
    setTabOrder(TV, cmdOK);
    setTabOrder(cmdOK, cmdClose);
    setTabOrder(cmdClose, cmdShowRecipes);

    connect(cmdOK, &QPushButton::clicked, this, &frmAddIngredient::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAddIngredient::cmdClose_Click);
    connect(cmdShowRecipes, &QPushButton::clicked, this, &frmAddIngredient::ShowRecipesUsingIt);
    connect(mnuShowRecipes, &QAction::triggered, this, &frmAddIngredient::ShowRecipesUsingIt);
    connect(TV, &QTreeWidget::itemCollapsed, this, &frmAddIngredient::TV_Collapse);
    // While the dialog is open, the tree follows ingredient changes made elsewhere.
    connect(m_context.document.get(), &Document::Changed, this, &frmAddIngredient::Follow);
    ShowHintOnFocus(TV, m_context, QStringLiteral("Select the ingredient to add here ..."));
    ShowHintOnFocus(cmdOK, m_context,
                    QStringLiteral("Click here to add the selected ingredient ..."));
    ShowHintOnFocus(cmdClose, m_context,
                    QStringLiteral("Click here to cancel adding an ingredient ..."));
    ShowHintOnFocus(
        cmdShowRecipes, m_context,
        QStringLiteral("Click here to see the recipes that use the selected ingredient ..."));
    ShowHintOnFocus(filterLine->Edit(), m_context,
                    QStringLiteral("Type part of a name to show only the ingredients containing "
                                   "it; ENTER or DOWN goes to the first one, ESC shows all "
                                   "again ..."));
}

void frmAddIngredient::Load() {
    modCellarix::FillIngredientTree(TV, m_context.db->colIngredients);
    // Follow ignores changes until this flag is set, because before Load there is no tree to keep
    // in step.
    m_loaded = true;
    TV->setFocus();
}

void frmAddIngredient::Follow(const DataChange& change) {
    // Values of an ingredient do not show here; names and the tree's shape do.
    if (!m_loaded || change.record != DataChange::Record::Ingredient ||
        change.kind == DataChange::Kind::Changed)
        return;
    const QList<QTreeWidgetItem*> selected = TV->selectedItems();
    QString key = selected.isEmpty() || TV->IsRoot(selected.first())
                      ? QString()
                      : IngredientTreeView::KeyOf(selected.first());
    // A rename keeps the selection on the renamed node. For example, with "Rum" selected and
    // renamed to "Dark Rum", the key becomes "Dark Rum" and that node is selected again after the
    // refill.
    if (change.kind == DataChange::Kind::Renamed && key == change.oldKey) key = change.Key();
    modCellarix::FillIngredientTree(TV, m_context.db->colIngredients);
    // An empty key (the root or nothing was selected) or a removed ingredient gives no node, and
    // then this step sets no current item.
    if (QTreeWidgetItem* node = key.isEmpty() ? nullptr : TV->Node(key)) TV->setCurrentItem(node);
}

void frmAddIngredient::TV_Collapse(QTreeWidgetItem* node) {
    // The root stays open: without it the user could hide every ingredient.
    if (TV->IsRoot(node)) TV->expandItem(node);
}

QTreeWidgetItem* frmAddIngredient::ChosenNode() {
    const QList<QTreeWidgetItem*> selected = TV->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? nullptr : selected.first();
    // The root is not an ingredient, so selecting it counts as selecting none.
    if (node && !TV->IsRoot(node)) return node;
    m_context.messages->Information(QStringLiteral("INPUT ERROR"),
                                    QStringLiteral("No ingredient selected."));
    return nullptr;
}

void frmAddIngredient::cmdOK_Click() {
    QTreeWidgetItem* node = ChosenNode();
    if (!node) return;
    // This key is what SelectedIngredient hands to the caller as the ingredient's name.
    m_selected = IngredientTreeView::KeyOf(node);
    accept();
}

void frmAddIngredient::cmdClose_Click() {
    // The chosen ingredient is cleared, so a dialog closed this way never reports one.
    m_selected.clear();
    reject();
}

void frmAddIngredient::ShowRecipesUsingIt() {
    QTreeWidgetItem* node = ChosenNode();
    if (!node) return;
    // The dialog closes as Close closes it; the recipe editor then shows the recipes.
    m_recipesOf = IngredientTreeView::KeyOf(node);
    // Closing through Close also clears the chosen ingredient, so the caller sees only the
    // ingredient whose recipes were asked for.
    cmdClose_Click();
}
