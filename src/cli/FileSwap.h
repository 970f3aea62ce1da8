#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Replaces several files as one. Every new file is written and synced beside its target
// first; then each original gets a second name (a hard link) beside it; only then are the new
// files renamed over their targets, one right after the other. A failure at any step puts
// every original back, so the targets are either all new or all as they were.
//
// Renames of several files cannot be made one atomic step: a process killed between two of
// them leaves some targets new and the rest old, with each replaced original still beside
// its target under its second name (".NAME.XXXXXX.old", or its ".bak" name).
class FileSwap {
public:
    enum class Step { Create, Write, Sync, Keep, Swap };
    // Lets a test fail a step: called before each step with the target it works on; a
    // non-empty answer fails the step with that reason.
    using Fault = std::function<QString(Step step, const QString& target)>;

    explicit FileSwap(Fault fault = {});
    // Removes every new file and second name that was not swapped in or kept.
    ~FileSwap();
    FileSwap(const FileSwap&) = delete;
    FileSwap& operator=(const FileSwap&) = delete;

    // The file that writing to path replaces: symbolic links followed to the end, as an
    // absolute path. Empty when the links lead in a loop.
    static QString FinalPath(const QString& path);

    // Writes bytes to a new file in the folder of target (given as FinalPath makes it).
    // keepOriginal: a file now at target is kept after the swap as target.bak (or .bak2 and
    // so on; a backup holding the same bytes already is reused). False, with the target and
    // why in problem, when the new file could not be written; nothing is swapped then.
    // shownAs: how messages name the target, when not by the path itself.
    bool Stage(const QString& target, const QByteArray& bytes, bool keepOriginal, QString& problem,
               const QString& shownAs = QString());

    // Swaps every staged file in, or on any failure none (problem says what failed and, should
    // an original not go back, where it is).
    bool Commit(QString& problem);

    // After a failed Commit: whether every target is as it was before.
    bool Restored() const;

    // The backups Commit kept of originals staged with keepOriginal: target (as shown) and
    // backup.
    QList<std::pair<QString, QString>> Kept() const;

private:
    struct Entry;
    QString Fail(Step step, const QString& target);
    bool Keep(Entry& entry, QString& problem);
    void Undo(QString& problem);

    Fault m_fault;
    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_restored = true;
};
