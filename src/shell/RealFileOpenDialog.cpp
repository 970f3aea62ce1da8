#include "RealFileOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

namespace {

// "*.*" stands for every file, as on the platform these filters come from, while Qt's own
// matching wants a dot in the name. The filter keeps its text; the list matches every file.
void MatchEveryFileForStarDotStar(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return;
    QStringList patterns = model->nameFilters();
    if (!patterns.contains(QStringLiteral("*.*"))) return;
    for (QString& pattern : patterns)
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    model->setNameFilters(patterns);
}

}  // namespace

QString RealFileOpenDialog::GetOpenFileName(const FileOpenRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's own dialog, whose list can be told what "*.*" means.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(request.filter);
    MatchEveryFileForStarDotStar(dialog);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog] { MatchEveryFileForStarDotStar(dialog); });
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
        QMessageBox warning(
            QMessageBox::Warning, request.title,
            QFileDialog::tr("%1\nThis file is write-protected.\nChoose another file.")
                .arg(info.fileName()),
            QMessageBox::Ok, &dialog);
        warning.setTextFormat(Qt::PlainText);  // the file's name as it is, markup or not
        warning.exec();
    }
}

QString RealFileOpenDialog::GetSaveFileName(const FileOpenRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // as the open dialog
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialFile.isEmpty()) {
        const QFileInfo initial(request.initialFile);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
