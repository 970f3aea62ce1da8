#include "EditedFiles.h"

#include <QUndoStack>

RecordCommand::Files EditedFiles::Of(const QUndoStack& history) {
    const int saved = history.cleanIndex();
    // The saved state left the history (steps undone past it were replaced): what those steps
    // changed is no longer known.
    if (saved < 0) return All;
    const int index = history.index();
    RecordCommand::Files files;
    for (int i = qMin(saved, index); i < qMax(saved, index); ++i) {
        const auto* step = dynamic_cast<const RecordCommand*>(history.command(i));
        files |= step ? step->Changes() : All;
    }
    return files;
}
