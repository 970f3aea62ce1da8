/*
 * Applies the shared control rules to a window once: drop-down lists ignore the wheel unless
 * focused, and push buttons become auto-default so Enter presses a focused one.
 */
#include "WindowKeys.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>

namespace {

class WheelNeedsFocus : public QObject {
public:
    using QObject::QObject;

    // An ignored wheel event that the filter consumes never reaches the list and passes on to its
    // parent widgets.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            auto* combo = static_cast<QWidget*>(watched);
            if (!combo->hasFocus()) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ApplyWindowKeys(QWidget* window) {
    // The property marks a window already done, so a second call adds no second filter.
    if (!window || window->property("cellarixWindowKeys").toBool()) return;
    window->setProperty("cellarixWindowKeys", true);
    // One filter, parented to the window, serves every list found now; lists added later get none.
    auto* wheel = new WheelNeedsFocus(window);
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        // The wheel no longer gives the focus either: it would take the wheel at once.
        if (combo->focusPolicy() == Qt::WheelFocus) combo->setFocusPolicy(Qt::StrongFocus);
        combo->installEventFilter(wheel);
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) button->setAutoDefault(true);
}
