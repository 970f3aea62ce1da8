#include "modCellarix.h"

#include <QApplication>
#include <QFontMetrics>
#include <cmath>
#include <utility>
#include <vector>

#include "IngredientTreeOrder.h"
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
    // Top-level ingredients first, then the others, each after its parent, whatever the
    // collection's order; a chain too deep for the tree starts again under the root.
    const std::vector<IngredientTreeOrder::Place> order =
        IngredientTreeOrder::Build(colIngredients);
    QList<IngredientTreeView::NodeSpec> nodes;
    nodes.reserve(static_cast<qsizetype>(order.size()));
    for (const IngredientTreeOrder::Place& place : order) {
        const QString under = place.shownUnder < 0
                                  ? QString()
                                  : order[static_cast<size_t>(place.shownUnder)].record->Name();
        nodes.append({place.record->Name(), under, place.record->ParentItem().isEmpty()});
    }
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

}  // namespace modCellarix
