#pragma once

#include <QString>
#include <QUndoCommand>

// One edit of the data in memory, made by a window. It names its record by key (never by a
// pointer or a row, which may stand for another record by the time it runs) and makes the
// whole change in redo(). Every change a window makes to a record goes through one of these,
// pushed on the context's undo stack with AppContext::Do, so that undo, redo and the modified
// mark come from one place.
class RecordCommand : public QUndoCommand {
public:
    // text names the step for the user ("Rename Recipe").
    RecordCommand(const QString& text, const QString& key) : QUndoCommand(text), m_key(key) {}

    const QString& Key() const { return m_key; }

private:
    QString m_key;
};
