/*
 * Removes a glass as an undoable step. Undo puts the same glass object back at its old position
 * under its stored name, and each direction announces the change. Recipes that name the glass are
 * not changed.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes a glass. Recipes keep naming it.
class RemoveGlassCommand : public RecordCommand {
public:
    RemoveGlassCommand(Document& document, const QString& name)
        : RecordCommand(document, QStringLiteral("Remove Glass"), name, File::Glasses) {}

    void redo() override {
        // The position is read before removal, because the glass has none afterwards.
        m_position = Data().colGlasses.PositionOf(Key());
        m_removed = Data().colGlasses.Remove(Key());
        if (m_removed) Announce(DataChange::Kind::Removed, DataChange::Record::Glass, {Key()});
    }
    void undo() override {
        if (m_removed) {
            // Insert at the recorded position puts the glass back in its old order, not at the
            // end.
            Data().colGlasses.Insert(m_position, m_removed, m_removed->Name);
            Announce(DataChange::Kind::Added, DataChange::Record::Glass, {m_removed->Name});
        }
        // Cleared so that a second undo puts nothing back; redo removes the glass and keeps it
        // again.
        m_removed.reset();
    }

private:
    std::shared_ptr<Glass> m_removed;  // kept for taking the removal back
    int m_position = 0;
};
