#include "FocusHint.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include "AccessibleComboBox.h"
#include "AppContext.h"

namespace {

// Watches a control's focus, or a window's closing.
class FocusHintFilter : public QObject {
public:
    enum class Watch { Focus, Close };

    FocusHintFilter(QWidget* watched, const AppContext& context, Watch watch, QString hint = {},
                    bool clearOnLeave = true)
        : QObject(watched),
          m_context(context),
          m_watch(watch),
          m_hint(std::move(hint)),
          m_clearOnLeave(clearOnLeave) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (m_watch == Watch::Close) {
            if (type == QEvent::Close) m_context.ShowHint(QString());
        } else if ((type == QEvent::FocusIn || type == QEvent::FocusOut) &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // The context's hint function is looked up now: the frame sets it after the
            // windows may have been made.
            auto* control = static_cast<QWidget*>(parent());
            if (type == QEvent::FocusIn) {
                if (watched == control) m_context.ShowHint(m_hint);
            } else if (m_clearOnLeave) {
                // The control's own in-place editor taking the focus is no leaving; the focus
                // going from that editor to anywhere else is, so the editor is watched too.
                QWidget* now = QApplication::focusWidget();
                if (!now || (now != control && !control->isAncestorOf(now)))
                    m_context.ShowHint(QString());
                else if (now != control)
                    now->installEventFilter(this);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const AppContext& m_context;
    Watch m_watch;
    QString m_hint;
    bool m_clearOnLeave;
};

}  // namespace

void ShowHintOnFocus(QWidget* control, const AppContext& context, const QString& hint,
                     bool clearOnLeave) {
    control->setToolTip(hint);
    control->setAccessibleDescription(hint);
    control->installEventFilter(
        new FocusHintFilter(control, context, FocusHintFilter::Watch::Focus, hint, clearOnLeave));
}

void ClearHintOnClose(QWidget* window, const AppContext& context) {
    window->installEventFilter(new FocusHintFilter(window, context, FocusHintFilter::Watch::Close));
}

void NameFieldsByTheirLabels(QWidget* window) {
    AccessibleComboBox::Install();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        if (!field || !field->accessibleName().isEmpty()) continue;
        // The caption as read aloud: no mnemonic mark ("&&" is a plain "&"), no closing colon.
        QString name = label->text();
        name.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        name.remove(QRegularExpression(QStringLiteral("\\s*:\\s*$")));
        field->setAccessibleName(name.trimmed());
    }
}
