#include "RenameDelegate.h"

#include <QLineEdit>

void RenameDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) m_text = line->text();
}

std::optional<QString> RenameDelegate::TakeEditedText() {
    auto text = std::move(m_text);
    m_text.reset();
    return text;
}
