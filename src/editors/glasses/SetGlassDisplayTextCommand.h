#pragma once

#include "Database.h"
#include "RecordCommand.h"

// Sets a glass's display text. The text is stored at every keystroke; the keystrokes of one
// visit to the text box (visit: a number the window changes whenever the box is entered
// anew or shows another glass) merge into one step.
class SetGlassDisplayTextCommand : public RecordCommand {
public:
    SetGlassDisplayTextCommand(Database& db, const QString& glass, const QString& text,
                               int visit = 0)
        : RecordCommand(QStringLiteral("Edit Display Text"), glass, File::Glasses),
          m_db(db),
          m_text(text),
          m_visit(visit) {}

    void redo() override {
        if (const auto glass = m_db.colGlasses.Item(Key())) {
            m_old = glass->DisplayText;
            glass->DisplayText = m_text;
        }
    }
    void undo() override {
        if (const auto glass = m_db.colGlasses.Item(Key())) glass->DisplayText = m_old;
    }
    int id() const override { return 0x474c4454; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const SetGlassDisplayTextCommand*>(other);
        if (next->Key() != Key() || next->m_visit != m_visit) return false;
        m_text = next->m_text;
        // Typing that ends where it began leaves no step behind.
        setObsolete(m_text == m_old);
        return true;
    }

private:
    Database& m_db;
    QString m_text;
    int m_visit;
    QString m_old;
};
