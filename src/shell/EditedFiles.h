#pragma once

#include "RecordCommand.h"

class QUndoStack;

// Which data files hold edits that the last save did not write: the files changed by the steps
// between the history's saved state and where it stands now. A step undone past the save
// changed its files as much as one done since.
class EditedFiles {
public:
    static RecordCommand::Files Of(const QUndoStack& history);

    static constexpr RecordCommand::Files All = RecordCommand::Files(RecordCommand::File::Glasses) |
                                                RecordCommand::File::Ingredients |
                                                RecordCommand::File::Recipes;
};
