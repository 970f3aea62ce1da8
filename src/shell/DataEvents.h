#pragma once

#include <QObject>

// News about the data in memory that concerns windows other than the one that caused it.
class DataEvents : public QObject {
    Q_OBJECT
signals:
    // Another recipe database replaced the recipes in memory: lists of them are stale.
    void RecipesReloaded();
};
