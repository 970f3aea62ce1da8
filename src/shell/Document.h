#pragma once

#include <QObject>
#include <QSet>
#include <QUndoStack>

#include "DataChange.h"

class Database;
class RecordCommand;

// The open data and the one history of its edits. Every command changes records through it
// and announces what it changed from redo() and undo() alike, so that each window follows
// an edit, its undo and its redo one way, whichever window made it.
class Document : public QObject {
    Q_OBJECT
public:
    Database* db = nullptr;
    QUndoStack undoStack;

    // Makes an edit: the stack runs the command's redo() and keeps it. origin, the window
    // making it, is told apart in the notices (MadeBy) so that it can select what it made.
    void Push(RecordCommand* command, const QObject* origin = nullptr);
    // Called by the commands when they have changed records.
    void Announce(const DataChange& change) { emit Changed(change); }

    // Whether the running change is a step taken back or made again from the history: the
    // windows then select the record it names, as the user expects after Undo and Redo.
    bool Replaying() const { return !m_pushing; }
    // Whether the running change is an edit window has just pushed.
    bool MadeBy(const QObject* window) const { return m_pushing && window && m_origin == window; }

    // A window holds an edit that CommitPendingEdits would store (a choice or typing kept
    // until its control is left), or holds none any more. A window that goes away holds none.
    void SetEditPending(const QObject* holder, bool pending);
    bool EditPending() const { return !m_pendingHolders.isEmpty(); }

signals:
    // Records changed: sent while the change runs, from the command's redo() or undo().
    void Changed(const DataChange& change);
    // Another recipe database replaced the recipes in memory: lists of them are stale.
    void RecipesReloaded();
    // Another data folder replaced every record in memory: every window is stale.
    void DataReloaded();
    // A step is about to be undone or redone, or the data saved: edits typed into a box and
    // not yet stored must be stored now.
    void CommitPendingEdits();
    // Whether any window holds an edit not yet stored has changed.
    void EditPendingChanged(bool pending);

private:
    void HolderGone(QObject* holder);

    bool m_pushing = false;
    const QObject* m_origin = nullptr;
    QSet<const QObject*> m_pendingHolders;
};
