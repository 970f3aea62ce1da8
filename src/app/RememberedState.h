#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// What the editor remembers from one run to the next, in the user's configuration folder
// (XDG_CONFIG_HOME): the frame's place and size, the child windows that were open and where,
// and the data folders and recipe databases opened last. A settings file that is missing,
// unreadable or damaged reads as nothing remembered; nothing here ever stops a start.
class RememberedState {
public:
    static constexpr qsizetype kRecentCount = 8;

    // The settings file under the configuration folder.
    static QString FilePath();

    // Reads the settings file; whatever cannot be read is left empty.
    void Read();
    // Writes everything back. False when the file could not be written (nothing else happens:
    // the next start just remembers less).
    bool Write() const;

    // The frame's place and size as last left (its normal geometry), and whether it was
    // maximized; an empty rectangle when none is known.
    QRect frame;
    bool maximized = false;
    // The child windows open at the last close, in their order from back to front, and where
    // every child window was last (its top-left corner inside the frame's area).
    QStringList openChildren;
    QHash<QString, QPoint> childPlaces;
    // Most recent first, at most kRecentCount each.
    QStringList recentFolders;
    QStringList recentRecipes;

    // Puts path first in list (once), keeping at most kRecentCount.
    static void AddRecent(QStringList& list, const QString& path);

    // rect moved onto the nearest of screens when no part of its title bar (its top strip)
    // is on any of them; made to fit that screen too. rect as it is otherwise.
    static QRect OnScreen(const QRect& rect, const QList<QRect>& screens);
};
