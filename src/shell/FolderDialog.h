#pragma once

#include <QString>

// The dialog that asks for a folder.
class FolderDialog {
public:
    virtual ~FolderDialog() = default;
    // The chosen folder's full path, or an empty text when the user cancelled.
    virtual QString GetExistingFolder(const QString& title, const QString& initialFolder) = 0;
};
