#include "RememberedState.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <climits>

#include "AppIdentity.h"

namespace {

// Only what is a list of non-empty paths: a damaged file may hold anything under the key.
QStringList Paths(const QVariant& value) {
    QStringList paths;
    for (const QString& path : value.toStringList())
        if (!path.isEmpty() && paths.size() < RememberedState::kRecentCount &&
            !paths.contains(path))
            paths << path;
    return paths;
}

}  // namespace

QString RememberedState::FilePath() {
    // Looked up at every use, not cached by QSettings' own organisation lookup: a test (or a
    // user) changing XDG_CONFIG_HOME is followed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/%1/%2.conf")
               .arg(AppIdentity::OrganizationName(), AppIdentity::ApplicationName());
}

void RememberedState::Read() {
    const QSettings settings(FilePath(), QSettings::IniFormat);
    // A file that cannot be read or parsed gives what it could; every value is checked below.
    const QRect rect = settings.value(QStringLiteral("frame/geometry")).toRect();
    frame = rect.isValid() && rect.width() < 100000 && rect.height() < 100000 ? rect : QRect();
    maximized =
        settings.value(QStringLiteral("frame/maximized")).toString() == QLatin1String("true");
    openChildren = Paths(settings.value(QStringLiteral("windows/open")));
    childPlaces.clear();
    const QVariant places = settings.value(QStringLiteral("windows/places"));
    const QStringList entries = places.toStringList();
    for (const QString& entry : entries) {
        // name x y
        const QStringList parts = entry.split(QLatin1Char(' '));
        bool okX = false;
        bool okY = false;
        if (parts.size() != 3) continue;
        const int x = parts[1].toInt(&okX);
        const int y = parts[2].toInt(&okY);
        if (okX && okY && !parts[0].isEmpty()) childPlaces.insert(parts[0], QPoint(x, y));
    }
    recentFolders = Paths(settings.value(QStringLiteral("recent/folders")));
    recentRecipes = Paths(settings.value(QStringLiteral("recent/recipes")));
}

bool RememberedState::Write() const {
    QSettings settings(FilePath(), QSettings::IniFormat);
    // A damaged file is replaced, not merged with.
    settings.clear();
    if (frame.isValid()) settings.setValue(QStringLiteral("frame/geometry"), frame);
    settings.setValue(QStringLiteral("frame/maximized"), maximized);
    settings.setValue(QStringLiteral("windows/open"), openChildren);
    QStringList places;
    for (auto it = childPlaces.cbegin(); it != childPlaces.cend(); ++it)
        places << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it->x()).arg(it->y());
    places.sort();
    settings.setValue(QStringLiteral("windows/places"), places);
    settings.setValue(QStringLiteral("recent/folders"), recentFolders);
    settings.setValue(QStringLiteral("recent/recipes"), recentRecipes);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void RememberedState::AddRecent(QStringList& list, const QString& path) {
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentCount) list.removeLast();
}

QRect RememberedState::OnScreen(const QRect& rect, const QList<QRect>& screens) {
    if (screens.isEmpty() || !rect.isValid()) return rect;
    // The title bar is what the user drags the window by: some of it must be on a screen.
    const QRect titleBar(rect.topLeft(), QSize(rect.width(), std::min(rect.height(), 30)));
    for (const QRect& screen : screens)
        if (screen.intersects(titleBar)) return rect;
    const QRect* nearest = &screens.first();
    qint64 best = LLONG_MAX;
    for (const QRect& screen : screens) {
        const QPoint d = screen.center() - rect.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    QRect placed(rect.topLeft(), rect.size().boundedTo(nearest->size()));
    placed.moveLeft(
        std::clamp(placed.left(), nearest->left(), nearest->right() - placed.width() + 1));
    placed.moveTop(
        std::clamp(placed.top(), nearest->top(), nearest->bottom() - placed.height() + 1));
    return placed;
}
