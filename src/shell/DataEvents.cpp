/*
 * Follows the undo stack's index so that a window's own pushes pass silently while undo and redo
 * are announced step by step. It also tracks the windows holding unstored edits and signals only
 * when that set turns empty or non-empty.
 */
#include "DataEvents.h"

#include <QScopedValueRollback>
#include <QUndoStack>

#include "RecordCommand.h"

void DataEvents::Push(QUndoStack& stack, QUndoCommand* command) {
    {
        const QScopedValueRollback pushing(m_pushing, true);
        stack.push(command);
    }
    m_index = stack.index();
}

void DataEvents::Follow(const QUndoStack& stack, int index) {
    // A push (merged, obsolete or new) or a clear: nothing to show again.
    if (m_pushing || index > stack.count()) {
        m_index = index;
        return;
    }
    if (stack.count() == 0) {
        m_index = 0;
        return;
    }
    // Each step is named by its command: going from 5 to 3 announces command 4 then 3 as undone;
    // going from 3 to 5 announces command 3 then 4 as redone.
    while (m_index > index) {
        --m_index;
        emit StepReplayed(static_cast<const RecordCommand*>(stack.command(m_index)), true);
    }
    while (m_index < index) {
        emit StepReplayed(static_cast<const RecordCommand*>(stack.command(m_index)), false);
        ++m_index;
    }
}

void DataEvents::SetEditPending(const QObject* holder, bool pending) {
    const bool before = EditPending();
    if (pending && !m_pendingHolders.contains(holder)) {
        m_pendingHolders.insert(holder);
        connect(holder, &QObject::destroyed, this, &DataEvents::HolderGone, Qt::UniqueConnection);
    } else if (!pending) {
        m_pendingHolders.remove(holder);
    }
    if (EditPending() != before) emit EditPendingChanged(EditPending());
}

void DataEvents::HolderGone(QObject* holder) { SetEditPending(holder, false); }
