#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Removes a glass. Recipes keep naming it.
class RemoveGlassCommand : public RecordCommand {
public:
    RemoveGlassCommand(Database& db, const QString& name)
        : RecordCommand(QStringLiteral("Remove Glass"), name, File::Glasses), m_db(db) {}

    void redo() override {
        m_position = m_db.colGlasses.PositionOf(Key());
        m_removed = m_db.colGlasses.Remove(Key());
    }
    void undo() override {
        if (m_removed) m_db.colGlasses.Insert(m_position, m_removed, m_removed->Name);
        m_removed.reset();
    }

private:
    Database& m_db;
    std::shared_ptr<Glass> m_removed;  // kept for taking the removal back
    int m_position = 0;
};
