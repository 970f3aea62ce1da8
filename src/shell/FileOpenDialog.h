#pragma once

#include <QString>

// What the file-open dialog is asked for.
struct FileOpenRequest {
    QString title;
    QString filter;       // Qt filter syntax, e.g. "All Files (*.*)"
    QString initialFile;  // full path: the dialog opens in its folder with it preselected
    bool mustExist = true;
    bool mustBeWritable = false;
    QString defaultSuffix;  // of a file to save, added to a name typed without one
};

class FileOpenDialog {
public:
    virtual ~FileOpenDialog() = default;
    // The chosen file's full path, or an empty text when the user cancelled.
    virtual QString GetOpenFileName(const FileOpenRequest& request) = 0;
    // The name of a file to write, asking before an existing file is replaced; the full path,
    // or an empty text when the user cancelled.
    virtual QString GetSaveFileName(const FileOpenRequest& request) = 0;
};
