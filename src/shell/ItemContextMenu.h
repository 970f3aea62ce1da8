#pragma once

#include <QMenu>

class QAbstractItemView;

// The context menu of a list or tree: the key commands the view holds (its actions, the same
// QActions its keys trigger). A right click opens it at the mouse; the Menu key and Shift+F10
// open it at the current item, where the keyboard user is looking.
class ItemContextMenu : public QMenu {
    Q_OBJECT
public:
    explicit ItemContextMenu(QAbstractItemView* view);

    // Opens the menu at the view's current item, or at its top left corner with none.
    void PopupAtCurrentItem();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PopupAt(const QPoint& global);

    QAbstractItemView* m_view;
};
