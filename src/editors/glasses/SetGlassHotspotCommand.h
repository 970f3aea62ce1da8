/*
 * Sets one glass's hotspot number as an undoable step. Redo first records the value being
 * replaced, and undo writes it back. Both look the glass up by key and do nothing when no glass
 * has that key.
 */
#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets a glass's hotspot number (255 stands for "(Unassigned)").
class SetGlassHotspotCommand : public RecordCommand {
public:
    SetGlassHotspotCommand(Database& db, const QString& glass, quint8 hotspot)
        : RecordCommand(QStringLiteral("Set Hotspot"), glass, File::Glasses),
          m_db(db),
          m_hotspot(hotspot) {}

    void redo() override {
        if (const auto glass = m_db.colGlasses.Item(Key())) {
            // The old value is taken at each redo, so undo restores whatever was there just before
            // it.
            m_old = glass->HotSpotID;
            glass->HotSpotID = m_hotspot;
        }
    }
    void undo() override {
        if (const auto glass = m_db.colGlasses.Item(Key())) glass->HotSpotID = m_old;
    }

private:
    Database& m_db;
    quint8 m_hotspot;
    quint8 m_old = 0;
};
