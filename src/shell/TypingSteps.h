#pragma once

#include <QComboBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <functional>

#include "AppContext.h"
#include "SetFieldCommand.h"
#include "TextBoxText.h"

// Turns what the user types into a text box, or picks in a list by key, into steps of the
// history as it happens: each change sets the field of the record the control shows, so
// every window follows the typing at once, and the changes of one visit to the control merge
// into one step (SetFieldCommand's visit). A visit begins when the focus enters the control
// and when the window shows a record in it.
//
// A text box's own undo (Ctrl+Z while it has typing to take back, see TextBoxUndo) reaches
// back to the start of the visit only: what it takes back leaves the visit's step, and past
// that the keys go to the history, whose last step is the previous visit whole. Were the
// box's undo to reach into earlier visits, it would make a new step that the next Ctrl+Z
// takes back again.
class TypingSteps : public QObject {
    Q_OBJECT
public:
    // The record the control shows: its key, and the line's key for a recipe line. No key (no
    // record, or the window filling its controls) stores nothing.
    struct Target {
        QString key;
        QString lineKey;
    };
    using TargetOf = std::function<Target()>;

    // Field is set to the box's whole text, as the record keeps it.
    template <typename Field>
    static TypingSteps* ForTextBox(QPlainTextEdit* box, AppContext& context, const QObject* origin,
                                   TargetOf target) {
        auto* steps = new TypingSteps(box, context, origin, std::move(target));
        steps->m_box = box;
        connect(box, &QPlainTextEdit::textChanged, steps, [steps, box] {
            // The raw text: a plain-text copy would turn no-break spaces into spaces.
            steps->Store<Field>(TextBoxText::ForRecord(box->document()->toRawText()));
        });
        return steps;
    }
    // Field is set to the position of the list's entry; no entry stores nothing.
    template <typename Field>
    static TypingSteps* ForList(QComboBox* list, AppContext& context, const QObject* origin,
                                TargetOf target) {
        auto* steps = new TypingSteps(list, context, origin, std::move(target));
        connect(list, &QComboBox::currentIndexChanged, steps, [steps](int index) {
            if (index >= 0) steps->Store<Field>(static_cast<typename Field::Value>(index));
        });
        return steps;
    }

    // Shows a record's stored text in the text box, as a new visit. Not an edit.
    void ShowText(const QString& stored);
    // The control shows another record, or the same one anew: the next change is a new step.
    void NewVisit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypingSteps(QWidget* control, AppContext& context, const QObject* origin, TargetOf target);

    template <typename Field>
    void Store(const typename Field::Value& value) {
        if (m_filling) return;
        const Target target = m_target();
        if (target.key.isEmpty()) return;
        const auto* record = Field::Find(*m_context.db, target.key, target.lineKey);
        // No step that changes nothing: a change the code-page filter took back at once, say.
        if (!record || Field::Get(*record) == value) return;
        Document& document = *m_context.document;
        if constexpr (Field::Line)
            m_context.Do(
                new SetFieldCommand<Field>(document, target.key, target.lineKey, value, m_visit),
                m_origin);
        else
            m_context.Do(new SetFieldCommand<Field>(document, target.key, value, m_visit),
                         m_origin);
    }

    AppContext& m_context;
    const QObject* m_origin;
    TargetOf m_target;
    QPlainTextEdit* m_box = nullptr;
    int m_visit = 0;
    bool m_filling = false;
};
