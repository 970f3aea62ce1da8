#pragma once

#include <QStyledItemDelegate>

// The item delegate of the lists and the tree: its in-place editor takes only characters
// the data files' code page can hold (CodePageValidator). The text it ends with goes to the
// model's setData, where the window decides on the rename. Opening a menu does not end an
// edit: the command chosen there ends it itself (quitting, saving), so that a name the edit
// refuses cannot take the place of the command.
class CodePageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What the editor does with the keys it has no use for (arrows, Insert, F2...): a list
    // lets them reach the list; the tree keeps them, so that they neither move its current
    // node nor reach the window behind it. Enter, Tab and Escape end the edit either way.
    enum class EditorKeys { PassOn, KeepAll };

    explicit CodePageDelegate(QObject* parent, EditorKeys keys = EditorKeys::PassOn)
        : QStyledItemDelegate(parent), m_keys(keys) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    EditorKeys m_keys;
};
