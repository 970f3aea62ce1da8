#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Adds a glass under a name, with no hotspot; nothing when a glass of that name (any letter
// case) is already there.
class AddGlassCommand : public RecordCommand {
public:
    AddGlassCommand(Document& document, const QString& name)
        : RecordCommand(document, QStringLiteral("Add Glass"), name, File::Glasses) {}

    void redo() override {
        if (Data().colGlasses.Contains(Key())) return;
        auto glass = std::make_shared<Glass>();
        glass->Name = Key();
        glass->HotSpotID = 255;
        m_added = Data().colGlasses.Add(glass, glass->Name);
        if (m_added) Announce(DataChange::Kind::Added, DataChange::Record::Glass, {Key()});
    }
    void undo() override {
        if (m_added) {
            Data().colGlasses.Remove(Key());
            Announce(DataChange::Kind::Removed, DataChange::Record::Glass, {Key()});
        }
        m_added = false;
    }

private:
    bool m_added = false;  // false when a glass of the name was there already
};
