#include "ChildForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "ItemContextMenu.h"
#include "WindowKeys.h"

class ChildForm::EnterAsTab : public QObject {
public:
    explicit EnterAsTab(ChildForm* form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && QApplication::focusWidget() == watched) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_form->focusNextChild();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ChildForm* m_form;
};

QMdiSubWindow* ChildForm::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void ChildForm::EnterMovesFocus(const QList<QWidget*>& controls) {
    if (!m_enterAsTab) m_enterAsTab = new EnterAsTab(this);
    for (QWidget* control : controls) control->installEventFilter(m_enterAsTab);
}

void ChildForm::ShowCommandsIn(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &ChildForm::EnableCommands);
    // EnableCommands may touch commands of other lists than the menu's. QMenu hides itself
    // before it triggers the chosen entry, which is enabled by then anyway.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : findChildren<QAction*>())
            if (action->shortcutContext() == Qt::WidgetShortcut) action->setEnabled(true);
    });
}

void ChildForm::AddContextMenu(QAbstractItemView* view) {
    ShowCommandsIn(new ItemContextMenu(view));
}

void ChildForm::showEvent(QShowEvent* event) {
    ApplyWindowKeys(this);
    QWidget::showEvent(event);
}

ChildForm::~ChildForm() {
    // The base QWidget still moves the focus and hides the controls while it tears them down;
    // their signals must no longer reach a window that is mostly gone.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}
