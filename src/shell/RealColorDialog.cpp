/*
 * Shows the colour dialog over the active window; a cancelled dialog's invalid colour becomes no
 * value.
 */
#include "RealColorDialog.h"

#include <QApplication>
#include <QColorDialog>

std::optional<QColor> RealColorDialog::GetColor(const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}
