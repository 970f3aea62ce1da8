#include "TypingSteps.h"

#include <QFocusEvent>
#include <QTextDocument>

TypingSteps::TypingSteps(QWidget* control, AppContext& context, const QObject* origin,
                         TargetOf target)
    : QObject(control), m_context(context), m_origin(origin), m_target(std::move(target)) {
    control->installEventFilter(this);
    NewVisit();
}

void TypingSteps::ShowText(const QString& stored) {
    {
        const QScopedValueRollback filling(m_filling, true);
        m_box->setPlainText(TextBoxText::ForTextBox(stored));
    }
    NewVisit();
}

void TypingSteps::NewVisit() {
    m_visit = m_context.document->NewVisit();
    if (m_box) m_box->document()->clearUndoRedoStacks();
}

bool TypingSteps::eventFilter(QObject* watched, QEvent* event) {
    // A list's own drop-down takes the focus for a moment, and so does a menu: neither ends
    // the visit.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        NewVisit();
    return QObject::eventFilter(watched, event);
}
