#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A drop-down list as a screen reader meets it: its name is the one it was given (its label's
// caption), its value the choice it shows, its child the list it opens. Qt's own interface on
// this platform names the list by its choice: the label's caption is never said, and a list
// with no choice has no name at all.
class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* comboBox);

    // Every drop-down list of the program made from now on gets this interface; installing it
    // again changes nothing.
    static void Install();

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* comboBox() const;
};
