#include "ChildForm.h"

#include <QMdiSubWindow>

QMdiSubWindow* ChildForm::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}
