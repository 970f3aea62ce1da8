#include "AppIdentity.h"

#include <QApplication>

QString AppIdentity::Version() { return QStringLiteral(CELLARIX_VERSION); }

QString AppIdentity::DesktopId() { return QStringLiteral(CELLARIX_DESKTOP_ID); }

QIcon AppIdentity::Icon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/cellarix-%1.png").arg(size), QSize(size, size));
    return icon;
}

void AppIdentity::Apply() {
    QApplication::setApplicationName(ApplicationName());
    QApplication::setApplicationVersion(Version());
    // Lets a Wayland compositor find the desktop entry, and with it the icon.
    QGuiApplication::setDesktopFileName(DesktopId());
    QApplication::setWindowIcon(Icon());
}
