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
    while (m_index > index) {
        --m_index;
        emit StepReplayed(static_cast<const RecordCommand*>(stack.command(m_index)), true);
    }
    while (m_index < index) {
        emit StepReplayed(static_cast<const RecordCommand*>(stack.command(m_index)), false);
        ++m_index;
    }
}
