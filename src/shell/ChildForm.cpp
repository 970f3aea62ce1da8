#include "ChildForm.h"

#include <QMdiSubWindow>

QMdiSubWindow* ChildForm::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

ChildForm::~ChildForm() {
    // The base QWidget still moves the focus and hides the controls while it tears them down;
    // their signals must no longer reach a window that is mostly gone.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}
