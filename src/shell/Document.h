#pragma once

#include <QObject>
#include <QUndoStack>

#include "DataChange.h"
#include "RecipeUses.h"

class Database;
class RecordCommand;

// The open data and the one history of its edits. Every command changes records through it
// and announces what it changed from redo() and undo() alike, so that each window follows
// an edit, its undo and its redo one way, whichever window made it.
class Document : public QObject {
    Q_OBJECT
public:
    Document();

    Database* db = nullptr;
    QUndoStack undoStack;

    // Which recipes name each glass and ingredient, current with every notice: it hears each
    // one before any window does.
    RecipeUses& Uses() { return m_uses; }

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

    // A number for a new visit to a control (see SetFieldCommand), unique in this history: a
    // window opened anew must not merge its typing into a step of its closed predecessor.
    int NewVisit() { return ++m_visits; }

signals:
    // Records changed: sent while the change runs, from the command's redo() or undo().
    void Changed(const DataChange& change);
    // Another recipe database replaced the recipes in memory: lists of them are stale.
    void RecipesReloaded();
    // Another data folder replaced every record in memory: every window is stale.
    void DataReloaded();
    // A step is about to be undone or redone, or the data saved: a name still being typed in a
    // list's or tree's editor must be stored now. (Typed text and list choices are steps as
    // they are made.)
    void CommitPendingEdits();

private:
    bool m_pushing = false;
    const QObject* m_origin = nullptr;
    int m_visits = 0;
    RecipeUses m_uses{*this};
};
