#include "RenameDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "CodePageValidator.h"

namespace {

// A line edit that keeps the keys it has no use for instead of passing them to its parent.
// The delegate has already seen Enter, Tab and Escape as the edit's end by then.
class NameEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }
};

}  // namespace

QWidget* RenameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* editor = new NameEditor(parent);
    editor->setFrame(false);
    // Like every name editor: only what the code page holds.
    editor->setValidator(new CodePageValidator(editor));
    return editor;
}

void RenameDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                  const QModelIndex& index) const {
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) m_rename(index, line->text());
}
