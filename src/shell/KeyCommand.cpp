#include "KeyCommand.h"

#include <QAction>
#include <QWidget>

QList<QKeySequence> EveryModifierOf(Qt::Key key) {
    QList<QKeySequence> keys;
    for (int mask = 0; mask < 8; ++mask) {
        Qt::KeyboardModifiers modifiers;
        if (mask & 1) modifiers |= Qt::ShiftModifier;
        if (mask & 2) modifiers |= Qt::ControlModifier;
        if (mask & 4) modifiers |= Qt::AltModifier;
        keys.append(QKeySequence(QKeyCombination(modifiers, key)));
    }
    return keys;
}

QAction* AddKeyCommand(QWidget* control, Qt::Key key, std::function<void()> run) {
    auto* action = new QAction(control);
    action->setShortcuts(EveryModifierOf(key));
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, control, [run = std::move(run)] { run(); });
    control->addAction(action);
    return action;
}
