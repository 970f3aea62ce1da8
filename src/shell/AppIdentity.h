#pragma once

#include <QIcon>
#include <QString>

// Who the program is to the user and the desktop: its name, its version (set once, in
// CMakeLists.txt), its desktop entry and its icon.
class AppIdentity {
public:
    AppIdentity() = delete;

    static QString Version();
    // The names the settings file is kept under (the application object keeps no organisation:
    // its data folders, the recovery folder among them, stay where they were).
    static QString OrganizationName() { return QStringLiteral("Cellarix"); }
    static QString ApplicationName() { return QStringLiteral("Cellarix"); }
    // The desktop entry's and the AppStream component's id, and the icon's name in the theme.
    static QString DesktopId();
    // The program's icon, from the PNG sizes built into the program: no SVG plugin needed.
    static QIcon Icon();
    // Names the application and gives every window the icon. Call once QApplication exists.
    static void Apply();
};
