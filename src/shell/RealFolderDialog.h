#pragma once

#include "FolderDialog.h"

// The folder dialog, with QFileDialog.
class RealFolderDialog : public FolderDialog {
public:
    QString GetExistingFolder(const QString& title, const QString& initialFolder) override;
};
