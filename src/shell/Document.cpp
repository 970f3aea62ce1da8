#include "Document.h"

#include <QScopedValueRollback>

#include "RecordCommand.h"

Document::Document() {
    // Connected here, before anything else can connect: slots run in the order they were
    // connected, so every window that asks the index while it reacts finds it current.
    connect(this, &Document::Changed, this,
            [this](const DataChange& change) { m_uses.Follow(change); });
    connect(this, &Document::RecipesReloaded, this, [this] { m_uses.Reset(); });
    connect(this, &Document::DataReloaded, this, [this] { m_uses.Reset(); });
}

void Document::Push(RecordCommand* command, const QObject* origin) {
    const QScopedValueRollback pushing(m_pushing, true);
    const QScopedValueRollback from(m_origin, origin);
    undoStack.push(command);
}
