#include "RecoveryFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString RecoveryFolder::NoteFile(const QString& base) {
    return base + QStringLiteral("/Recovery/saved-here.txt");
}

QString RecoveryFolder::Create(const QString& base) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QDir root(base + QStringLiteral("/Recovery"));
    if (!root.mkpath(QStringLiteral("."))) return QString();
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stamp : QStringLiteral("%1_%2").arg(stamp).arg(n);
        if (root.exists(name)) continue;
        if (!root.mkdir(name)) return QString();
        return root.absoluteFilePath(name);
    }
    return QString();
}

bool RecoveryFolder::Remember(const QString& base, const QString& originalFolder,
                              const QString& recovered) {
    QFile note(NoteFile(base));
    if (!note.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    const QByteArray line = (QDir::toNativeSeparators(originalFolder) + QStringLiteral(" -> ") +
                             QDir::toNativeSeparators(recovered) + QLatin1Char('\n'))
                                .toUtf8();
    return note.write(line) == line.size() && note.flush();
}

QStringList RecoveryFolder::TakeNotes(const QString& base) {
    QFile note(NoteFile(base));
    if (!note.exists() || !note.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString text = QString::fromUtf8(note.readAll());
    note.close();
    note.remove();
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
