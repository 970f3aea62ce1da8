#include "Document.h"

#include <QScopedValueRollback>

#include "RecordCommand.h"

void Document::Push(RecordCommand* command, const QObject* origin) {
    const QScopedValueRollback pushing(m_pushing, true);
    const QScopedValueRollback from(m_origin, origin);
    undoStack.push(command);
}

void Document::SetEditPending(const QObject* holder, bool pending) {
    const bool before = EditPending();
    if (pending && !m_pendingHolders.contains(holder)) {
        m_pendingHolders.insert(holder);
        connect(holder, &QObject::destroyed, this, &Document::HolderGone, Qt::UniqueConnection);
    } else if (!pending) {
        m_pendingHolders.remove(holder);
    }
    if (EditPending() != before) emit EditPendingChanged(EditPending());
}

void Document::HolderGone(QObject* holder) { SetEditPending(holder, false); }
