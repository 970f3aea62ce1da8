#include "ChildForm.h"

#include <QMdiSubWindow>

QMdiSubWindow* ChildForm::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

ChildForm::~ChildForm() {
    // QWidget deletes the controls only after this, and they may still signal while they go
    // (a list losing the focus): no handler of this half-destroyed window may run then.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}
