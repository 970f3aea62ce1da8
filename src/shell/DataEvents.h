#pragma once

#include <QObject>
#include <QSet>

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
    // A window holds an edit that CommitPendingEdits would store (a choice or typing kept
    // until its control is left), or holds none any more. A window that goes away holds none.
    void SetEditPending(const QObject* holder, bool pending);
    bool EditPending() const { return !m_pendingHolders.isEmpty(); }

signals:
    // Another recipe database replaced the recipes in memory: lists of them are stale.
    void RecipesReloaded();
    // A step of the history was undone or redone: open windows show what it changed and
    // select the record it names.
    void StepReplayed(const RecordCommand* step, bool undone);
    // A step is about to be undone or redone, or the data saved: edits typed into a box and
    // not yet stored must be stored now.
    void CommitPendingEdits();
    // Whether any window holds an edit not yet stored has changed.
    void EditPendingChanged(bool pending);

private:
    void HolderGone(QObject* holder);

    int m_index = 0;
    bool m_pushing = false;
    QSet<const QObject*> m_pendingHolders;
};
