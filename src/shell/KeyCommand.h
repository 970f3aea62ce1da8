#pragma once

#include <QKeySequence>
#include <QList>
#include <functional>

class QAction;
class QWidget;

// The key with every combination of Shift, Ctrl and Alt: the editors' command keys act the
// same whatever modifier is held.
QList<QKeySequence> EveryModifierOf(Qt::Key key);

// A command of a list or tree on a key (with every modifier): an action on the control that
// fires only while the control itself has the focus, so an open in-place editor keeps its
// keys.
QAction* AddKeyCommand(QWidget* control, Qt::Key key, std::function<void()> run);
