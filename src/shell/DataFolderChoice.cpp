#include "DataFolderChoice.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "FolderDialog.h"
#include "MessageBoxes.h"

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QString DataFolderChoice::Problem(const QString& folder) {
    if (folder.isEmpty()) return SystemReason(ENOENT);
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return SystemReason(errno);
    if (!S_ISDIR(info.st_mode)) return SystemReason(ENOTDIR);
    // Only listing it tells whether its files can be read (permissions, ACLs, mounts).
    DIR* dir = ::opendir(path.constData());
    if (!dir) return SystemReason(errno);
    ::closedir(dir);
    return {};
}

QString DataFolderChoice::Resolve(const QString& named, const QString& applicationFolder,
                                  const QString& remembered) {
    if (!named.isEmpty()) return UsableOrAsk(QFileInfo(named).absoluteFilePath());
    const QString beside = QDir(applicationFolder).filePath(QStringLiteral("Data"));
    if (QFileInfo::exists(beside) || QDir().mkdir(beside)) {
        if (Problem(beside).isEmpty()) return beside;
        // There, but not a folder that can be read: the one used last, if any, else ask.
        if (remembered.isEmpty() || !Problem(remembered).isEmpty()) return UsableOrAsk(beside);
    }
    // The program's folder is not the user's to write (an installed copy): the folder used
    // last, and the chooser when there is none.
    if (remembered.isEmpty()) return Ask(QDir::homePath());
    return UsableOrAsk(remembered);
}

QString DataFolderChoice::UsableOrAsk(const QString& folder) {
    const QString problem = Problem(folder);
    if (problem.isEmpty()) return QDir::cleanPath(folder);
    Tell(folder, problem);
    const QString parent = QFileInfo(folder).absolutePath();
    return Ask(QFileInfo(parent).isDir() ? parent : QDir::homePath());
}

QString DataFolderChoice::Ask(const QString& initialFolder) {
    QString initial = initialFolder;
    for (;;) {
        const QString chosen = m_dialog.GetExistingFolder(
            QStringLiteral("Select the data folder to edit ..."), initial);
        if (chosen.isEmpty()) return {};
        const QString problem = Problem(chosen);
        if (problem.isEmpty()) return QDir::cleanPath(chosen);
        Tell(chosen, problem);
        initial = chosen;
    }
}

void DataFolderChoice::Tell(const QString& folder, const QString& problem) {
    m_messages.Information(QStringLiteral("DATA FOLDER"),
                           QStringLiteral("The data folder %1 cannot be opened: %2.")
                               .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), problem));
}
