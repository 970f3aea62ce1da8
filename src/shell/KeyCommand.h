#pragma once

#include <QString>
#include <Qt>

class QAction;
class QWidget;

// A command on one key of one widget, with Shift, Ctrl and Alt in any combination giving the
// same command: the windows look at the key alone (and on X11 Shift+Insert and Ctrl+Insert
// would otherwise be paste and copy). The command works only while the widget itself has the
// focus, so an in-place editor inside it keeps its own keys. The caller connects triggered.
QAction* AddKeyCommand(QWidget* widget, Qt::Key key, const QString& text);
