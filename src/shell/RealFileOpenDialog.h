#pragma once

#include "FileOpenDialog.h"

// The file-open dialog, with QFileDialog.
class RealFileOpenDialog : public FileOpenDialog {
public:
    QString GetOpenFileName(const FileOpenRequest& request) override;
};
