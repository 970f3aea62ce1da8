#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Adds a glass under a name, with no hotspot; nothing when a glass of that name (any letter
// case) is already there.
class AddGlassCommand : public RecordCommand {
public:
    AddGlassCommand(Database& db, const QString& name)
        : RecordCommand(QStringLiteral("Add Glass"), name, File::Glasses), m_db(db) {}

    void redo() override {
        if (m_db.colGlasses.Contains(Key())) return;
        auto glass = std::make_shared<Glass>();
        glass->Name = Key();
        glass->HotSpotID = 255;
        m_added = m_db.colGlasses.Add(glass, glass->Name);
    }
    void undo() override {
        if (m_added) m_db.colGlasses.Remove(Key());
        m_added = false;
    }

private:
    Database& m_db;
    bool m_added = false;  // false when a glass of the name was there already
};
