#include "Document.h"

#include <QScopedValueRollback>

#include "RecordCommand.h"

void Document::Push(RecordCommand* command, const QObject* origin) {
    const QScopedValueRollback pushing(m_pushing, true);
    const QScopedValueRollback from(m_origin, origin);
    undoStack.push(command);
}
