#pragma once

#include "FileOpenDialog.h"

// The file-open and file-save dialogs, with QFileDialog.
class RealFileOpenDialog : public FileOpenDialog {
public:
    QString GetOpenFileName(const FileOpenRequest& request) override;
    QString GetSaveFileName(const FileOpenRequest& request) override;
};
