#pragma once

#include <QObject>

class QUndoCommand;
class QUndoStack;
class RecordCommand;

// News about the data in memory that concerns windows other than the one that caused it.
class DataEvents : public QObject {
    Q_OBJECT
public:
    // Pushes an edit onto the history. The window making it shows the result itself, so only
    // later undos and redos are announced as StepReplayed.
    void Push(QUndoStack& stack, QUndoCommand* command);
    // Follows the stack's index: called with every indexChanged of the one history.
    void Follow(const QUndoStack& stack, int index);

signals:
    // Another recipe database replaced the recipes in memory: lists of them are stale.
    void RecipesReloaded();
    // A step of the history was undone or redone: open windows show what it changed and
    // select the record it names.
    void StepReplayed(const RecordCommand* step, bool undone);
    // A step is about to be undone or redone, or the data saved: edits typed into a box and
    // not yet stored must be stored now.
    void CommitPendingEdits();

private:
    int m_index = 0;
    bool m_pushing = false;
};
