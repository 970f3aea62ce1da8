#pragma once

#include <QFlags>
#include <QString>
#include <QUndoCommand>

#include "DataChange.h"
#include "Document.h"

class Database;

// One edit of the data in memory, made by a window. It names its record by key (never by a
// pointer or a row, which may stand for another record by the time it runs) and makes the
// whole change in redo(). Every change a window makes to a record goes through one of these,
// pushed on the document's history with AppContext::Do, so that undo, redo and the modified
// mark come from one place. redo() and undo() each end by announcing what they changed.
class RecordCommand : public QUndoCommand {
public:
    // The data files whose records a step changes: what a save must write for it.
    enum class File { Glasses = 0x1, Ingredients = 0x2, Recipes = 0x4 };
    Q_DECLARE_FLAGS(Files, File)

    // text names the step for the user ("Rename Recipe"); changes names the files it changes.
    RecordCommand(Document& document, const QString& text, const QString& key, Files changes)
        : QUndoCommand(text), m_document(document), m_key(key), m_changes(changes) {}

    const QString& Key() const { return m_key; }
    Files Changes() const { return m_changes; }

protected:
    Database& Data() const { return *m_document.db; }
    void Announce(DataChange::Kind kind, DataChange::Record record, const QStringList& keys,
                  const QString& oldKey = {}, const QString& lineKey = {}) const {
        m_document.Announce({kind, record, keys, oldKey, lineKey});
    }

private:
    Document& m_document;
    QString m_key;
    Files m_changes;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RecordCommand::Files)
