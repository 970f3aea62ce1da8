#include "FocusHint.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include "AppContext.h"

namespace {

class FocusHintFilter : public QObject {
public:
    FocusHintFilter(QWidget* control, const AppContext& context, QString hint, bool clearOnLeave)
        : QObject(control),
          m_context(context),
          m_hint(std::move(hint)),
          m_clearOnLeave(clearOnLeave) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::FocusIn || type == QEvent::FocusOut) &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // The context's hint function is looked up now: the frame sets it after the
            // windows may have been made.
            if (type == QEvent::FocusIn) {
                m_context.ShowHint(m_hint);
            } else if (m_clearOnLeave) {
                // The control's own in-place editor taking the focus is no leaving.
                const QWidget* now = QApplication::focusWidget();
                if (!now || !static_cast<QWidget*>(watched)->isAncestorOf(now))
                    m_context.ShowHint(QString());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const AppContext& m_context;
    QString m_hint;
    bool m_clearOnLeave;
};

}  // namespace

void ShowHintOnFocus(QWidget* control, const AppContext& context, const QString& hint,
                     bool clearOnLeave) {
    control->installEventFilter(new FocusHintFilter(control, context, hint, clearOnLeave));
}
