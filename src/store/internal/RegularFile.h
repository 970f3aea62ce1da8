#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The only way the store reads a data file or a backup: regular files only, never more than
// the size seen when opened and never more than a limit. A FIFO, a device or a folder in a
// file's place is refused before it is opened, so nothing can block or read without end.
class RegularFile {
public:
    enum class Kind { Missing, Regular, Other };

    // What is at path, following symbolic links; a link to nothing counts as Other.
    static Kind KindOf(const QString& path);

    // Opens the regular file at path for reading into file, with its size seen on opening.
    // False, with the reason in problem, for anything else and for a file larger than limit
    // bytes.
    static bool Open(const QString& path, qint64 limit, QFile& file, qint64& size,
                     QString& problem);

    // Reads the whole regular file at path into bytes. False, with the reason in problem,
    // for anything else, for a file larger than limit bytes and when memory runs out.
    static bool Read(const QString& path, qint64 limit, QByteArray& bytes, QString& problem);

    // What is at path, in words ("a pipe", "a folder"), for a file that is not a regular one.
    static QString Describe(const QString& path);

    // Gives the open file descriptor the permissions of the file at original, so that a copy
    // is no easier to read than what it copies. False when that cannot be done.
    static bool TakeMode(const QString& original, int descriptor);
    // Gives the open file descriptor the owner and group of the file at original, where the
    // process may: as root, or the group alone as the owner of both. False when it could not;
    // a copy that stays the process's own is a copy all the same.
    static bool TakeOwner(const QString& original, int descriptor);

    // Whether a and b name one and the same file, links of both kinds resolved. Paths of
    // files that do not exist are compared by their folders and names.
    static bool Same(const QString& a, const QString& b);
};
