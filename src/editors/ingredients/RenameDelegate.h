#pragma once

#include <optional>

#include "CodePageDelegate.h"

// In-place editing of a tree node's text that never writes into the tree: the text the user
// ended the edit with is kept for the window, which decides whether and how the node is
// renamed once the editor has closed. Escape ends the edit without a text. Like every name
// editor, it takes only what the code page holds.
class RenameDelegate : public CodePageDelegate {
    Q_OBJECT
public:
    using CodePageDelegate::CodePageDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The text of the edit that ended, once; nothing after an abandoned edit.
    std::optional<QString> TakeEditedText();

private:
    mutable std::optional<QString> m_text;
};
