#pragma once

#include <QStringList>
#include <QTreeWidgetItem>

// A tree as text, for comparing whole trees at once: "text(child,child(grandchild))".
inline QString Dump(const QTreeWidgetItem* item) {
    QString text = item->text(0);
    if (item->childCount() == 0) return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) children << Dump(item->child(i));
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}
