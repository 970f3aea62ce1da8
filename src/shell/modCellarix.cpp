#include "modCellarix.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSet>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "IngredientDepth.h"
#include "IngredientTreeView.h"
#include "KeyedListView.h"
#include "Twips.h"

namespace {

// Whole twips, halves to the even neighbour (the default rounding mode).
int RoundTwips(double twips) { return static_cast<int>(std::nearbyint(twips)); }

}  // namespace

namespace modCellarix {

void FillIngredientTree(IngredientTreeView* tree,
                        const KeyedCollection<Ingredient>& colIngredients) {
    if (!tree) return;
    // Top-level ingredients first, then the others in collection order, so a parent is in
    // the tree before its children (parents come first in the collection).
    // A chain too deep for the tree starts again under the root.
    QSet<QString> restarts;
    for (const QString& name : IngredientDepth::Restarts(colIngredients)) restarts.insert(name);
    QList<IngredientTreeView::NodeSpec> nodes;
    QList<IngredientTreeView::NodeSpec> children;
    nodes.reserve(colIngredients.Count());
    children.reserve(colIngredients.Count());
    for (const auto& ingredient : colIngredients) {
        if (!ingredient) continue;
        QString parent = ingredient->ParentItem();
        if (!parent.isEmpty() && restarts.contains(ingredient->Name()))
            children.append({ingredient->Name(), QString(), false});
        else if (parent.isEmpty())
            nodes.append({ingredient->Name(), QString(), true});
        else
            children.append({ingredient->Name(), std::move(parent), false});
    }
    nodes.append(std::move(children));
    tree->FillNodes(std::move(nodes));
}

void AutoSizeColumns(KeyedListView* lv) {
    if (!lv) return;
    const int n = lv->ColumnCount();
    if (n == 0) return;
    const QFont font = Twips::MeasureFont();
    const QFontMetrics metrics(font);
    const double perPixel = Twips::PerPixelX();
    const int padding = RoundTwips(20 * perPixel);
    const auto rowsWidth = [&](int column) {
        return lv->Count() == 0 ? 0 : RoundTwips(lv->MaxTextWidth(column, font) * perPixel);
    };

    int others = 0;
    for (int column = 1; column < n; ++column) {
        const int header = RoundTwips(metrics.horizontalAdvance(lv->HeaderText(column)) * perPixel);
        const int width = std::max(header, rowsWidth(column)) + padding;
        others += width;
        lv->setColumnWidth(column, Twips::ToPixelsX(width));
    }
    const int rest = RoundTwips(Twips::FromPixelsX(lv->width()) - 315) - others;
    // Column 1 takes the room the others leave; only when there is none is it fitted to its
    // row texts (its header is not measured). Measuring is costly on long lists, so it is
    // done only when the fitted width is used.
    lv->setColumnWidth(0, Twips::ToPixelsX(rest >= 1 ? rest : rowsWidth(0) + padding));
}

void SortListView(KeyedListView* lv, int column, bool Reset) {
    if (!lv || column < 0 || column >= lv->ColumnCount()) return;
    if (Reset) {
        for (int i = 0; i < lv->ColumnCount(); ++i) lv->SetHeaderTag(i, QString());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lv->SetSorted(false);
    const Qt::SortOrder order =
        lv->HeaderTag(column) == QLatin1String("ASC") ? Qt::DescendingOrder : Qt::AscendingOrder;
    for (int i = 0; i < lv->ColumnCount(); ++i) lv->SetHeaderTag(i, QString());
    lv->SetHeaderTag(column,
                     order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DSC"));
    lv->SetSortOrder(order);
    lv->SetSortColumn(column);
    lv->SetSorted(true);
    QApplication::restoreOverrideCursor();
}

void CheckEditorForm(QWidget* form) {
    const QString name = form ? form->objectName() : QString();
    if (name != QLatin1String("frmGlasses") && name != QLatin1String("frmIngredients") &&
        name != QLatin1String("frmRecipes"))
        std::_Exit(1);
}

}  // namespace modCellarix
