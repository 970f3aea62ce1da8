#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets a glass's display text. The text is stored at every keystroke; the keystrokes of one
// run of typing into one glass merge into one step.
class SetGlassDisplayTextCommand : public RecordCommand {
public:
    SetGlassDisplayTextCommand(Database& db, const QString& glass, const QString& text)
        : RecordCommand(QStringLiteral("Edit Display Text"), glass), m_db(db), m_text(text) {}

    void redo() override {
        if (const auto glass = m_db.colGlasses.Item(Key())) glass->DisplayText = m_text;
    }
    int id() const override { return 0x474c4454; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const SetGlassDisplayTextCommand*>(other);
        if (next->Key() != Key()) return false;
        m_text = next->m_text;
        return true;
    }

private:
    Database& m_db;
    QString m_text;
};
