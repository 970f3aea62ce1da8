#pragma once

#include <QString>
#include <Qt>

class QAction;
class QWidget;

// A command on one key of one widget, with Shift, Ctrl and Alt in any combination giving the
// same command: the windows look at the key alone (and on X11 Shift+Insert and Ctrl+Insert
// would otherwise be paste and copy). The key works only while the widget itself has the
// focus, so an in-place editor inside it keeps its own keys. The same action goes into the
// menus, showing the key; chosen there, it gives the widget the focus first. The caller
// connects triggered after this.
QAction* AddKeyCommand(QWidget* widget, Qt::Key key, const QString& text);
