#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// A tree as text, for comparing whole trees at once: "text(child,child(grandchild))".
inline QString Dump(const QTreeWidgetItem* item) {
    QString text = item->text(0);
    if (item->childCount() == 0) return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) children << Dump(item->child(i));
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The rows a tree shows, in order: hidden nodes and those under a closed node left out, each
// row indented by one dot per level, the selected one marked "*".
inline QString ShownRows(const QTreeWidget* tree) {
    QStringList rows;
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item)) {
        QString row = item->text(0);
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            row.prepend(QLatin1Char('.'));
        if (item->isSelected()) row += QLatin1Char('*');
        rows << row;
    }
    return rows.join(QLatin1Char(','));
}
