/*
 * Makes a screen reader interface for each QComboBox through a factory Qt consults: Create answers
 * only for the class name QComboBox and returns null otherwise. The interface gives the accessible
 * name, or else the current text, as its name, the current text as its value, the popup view as
 * its only child, and a show-menu action that opens the popup.
 */
#include "AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

QAccessibleInterface* Create(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox"))
        if (auto* comboBox = qobject_cast<QComboBox*>(object))
            return new AccessibleComboBox(comboBox);
    return nullptr;
}

}  // namespace

AccessibleComboBox::AccessibleComboBox(QComboBox* comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox) {}

void AccessibleComboBox::Install() {
    // The factory installed last is asked first, before the widgets' own.
    QAccessible::removeFactory(&Create);
    QAccessible::installFactory(&Create);
}

QComboBox* AccessibleComboBox::comboBox() const { return static_cast<QComboBox*>(widget()); }

QString AccessibleComboBox::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: {
            // Unnamed, it is called what it shows, as before.
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? comboBox()->currentText() : name;
        }
        case QAccessible::Value:
            return comboBox()->currentText();
        default:
            return QAccessibleWidget::text(t);
    }
}

// The popup view, when there is one, is child 0; child and indexOfChild answer null and -1 for
// anything else.
int AccessibleComboBox::childCount() const { return comboBox()->view() ? 1 : 0; }

QAccessibleInterface* AccessibleComboBox::child(int index) const {
    if (index != 0 || !comboBox()->view()) return nullptr;
    return QAccessible::queryAccessibleInterface(comboBox()->view());
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface* child) const {
    return child && comboBox()->view() && child->object() == comboBox()->view() ? 0 : -1;
}

QStringList AccessibleComboBox::actionNames() const {
    return QAccessibleWidget::actionNames() << showMenuAction();
}

void AccessibleComboBox::doAction(const QString& actionName) {
    if (actionName == showMenuAction())
        comboBox()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}
