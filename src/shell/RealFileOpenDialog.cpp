#include "RealFileOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString RealFileOpenDialog::GetOpenFileName(const FileOpenRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    // A link is returned as itself, not as its target.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (!request.initialFile.isEmpty()) {
        const QFileInfo initial(request.initialFile);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        if (!request.mustBeWritable) return chosen;
        const QFileInfo info(chosen);
        if (info.isWritable() && QFileInfo(info.absolutePath()).isWritable()) return chosen;
        // Like the platform dialogs, refuse a write-protected file and let the user choose again.
        QMessageBox::warning(
            &dialog, request.title,
            QFileDialog::tr("%1\nThis file is write-protected.\nChoose another file.")
                .arg(info.fileName()));
    }
}
