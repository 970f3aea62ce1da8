#include "frmAddIngredient.h"

#include <QPushButton>

#include "Database.h"
#include "FocusHint.h"
#include "IngredientTreeView.h"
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
    setFixedSize(Twips::ToPixelsX(4680), Twips::ToPixelsY(6075));

    TV = new IngredientTreeView(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setGeometry(Twips::ToPixels(0, 0, 4680, 5535));
    TV->setAccessibleName(QStringLiteral("Ingredients"));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips::ToPixels(2760, 5640, 915, 375));
    cmdOK->setDefault(true);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(Twips::ToPixels(3720, 5640, 915, 375));

    setTabOrder(TV, cmdOK);
    setTabOrder(cmdOK, cmdClose);

    connect(cmdOK, &QPushButton::clicked, this, &frmAddIngredient::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAddIngredient::cmdClose_Click);
    connect(TV, &QTreeWidget::itemCollapsed, this, &frmAddIngredient::TV_Collapse);
    connect(m_context.document.get(), &Document::Changed, this, &frmAddIngredient::Follow);
    ShowHintOnFocus(TV, m_context, QStringLiteral("Select the ingredient to add here ..."));
    ShowHintOnFocus(cmdOK, m_context,
                    QStringLiteral("Click here to add the selected ingredient ..."));
    ShowHintOnFocus(cmdClose, m_context,
                    QStringLiteral("Click here to cancel adding an ingredient ..."));
}

void frmAddIngredient::Load() {
    modCellarix::FillIngredientTree(TV, m_context.db->colIngredients);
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
    if (change.kind == DataChange::Kind::Renamed && key == change.oldKey) key = change.Key();
    modCellarix::FillIngredientTree(TV, m_context.db->colIngredients);
    if (QTreeWidgetItem* node = key.isEmpty() ? nullptr : TV->Node(key)) TV->setCurrentItem(node);
}

void frmAddIngredient::TV_Collapse(QTreeWidgetItem* node) {
    // The root stays open: without it the user could hide every ingredient.
    if (TV->IsRoot(node)) TV->expandItem(node);
}

void frmAddIngredient::cmdOK_Click() {
    const QList<QTreeWidgetItem*> selected = TV->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? nullptr : selected.first();
    if (!node || TV->IsRoot(node)) {
        m_context.messages->Information(QStringLiteral("INPUT ERROR"),
                                        QStringLiteral("No ingredient selected."));
        return;
    }
    m_selected = IngredientTreeView::KeyOf(node);
    accept();
}

void frmAddIngredient::cmdClose_Click() {
    m_selected.clear();
    reject();
}
