/*
 * Lets the user pick a folder in a folders-only file dialog over the active window, starting in
 * initialFolder; cancelling returns an empty string.
 */
#include "RealFolderDialog.h"

#include <QApplication>
#include <QFileDialog>

QString RealFolderDialog::GetExistingFolder(const QString& title, const QString& initialFolder) {
    QFileDialog dialog(QApplication::activeWindow(), title, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
