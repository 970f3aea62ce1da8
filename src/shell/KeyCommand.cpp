/*
 * Creates one QAction per widget and key whose shortcut list covers every combination of Shift,
 * Ctrl and Alt with that key, scoped to that widget alone.
 */
#include "KeyCommand.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

QAction* AddKeyCommand(QWidget* widget, Qt::Key key, const QString& text) {
    auto* action = new QAction(text, widget);
    QList<QKeySequence> keys;
    // Three nested choices of two give eight sequences, from the bare key up to Shift+Ctrl+Alt
    // with it.
    for (const Qt::KeyboardModifiers shift : {Qt::NoModifier, Qt::ShiftModifier})
        for (const Qt::KeyboardModifiers control : {Qt::NoModifier, Qt::ControlModifier})
            for (const Qt::KeyboardModifiers alt : {Qt::NoModifier, Qt::AltModifier})
                keys.append(QKeySequence(QKeyCombination(shift | control | alt, key)));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    widget->addAction(action);
    // Chosen from a menu, the command acts where its key would: on the widget, with the focus.
    QObject::connect(action, &QAction::triggered, widget, [widget] { widget->setFocus(); });
    return action;
}
