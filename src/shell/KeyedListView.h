#pragma once

#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <functional>

class KeyedListFilter;
class FilterLine;
class KeyedListModel;

// A report-style list: rows with a unique key (compared exactly), a text, sub-item texts
// and a tag; column headers with tags; a sorted mode that orders the rows by one column's
// text; in-place editing of a row's text; a filter that shows only some rows. Row indexes are
// 0-based positions in the display order of all rows, shown or not: a window's indexes keep
// their meaning whatever the filter hides, and the view maps them to what it shows.
//
// A flat QTreeView over a KeyedListModel through a KeyedListFilter: whole rows, one selected
// row or none, rows of one height. The selection model is the truth about the selected row;
// windows follow its signals. The selected row is always a shown one. The column header
// reports clicks and never sorts by itself.
class KeyedListView : public QTreeView {
    Q_OBJECT
public:
    explicit KeyedListView(QWidget* parent = nullptr);
    ~KeyedListView() override;

    // Columns
    void SetColumns(const QStringList& headers);
    int ColumnCount() const;
    QString HeaderText(int column) const;
    QString HeaderTag(int column) const;
    void SetHeaderTag(int column, const QString& tag);

    // Rows. AddRow inserts at position (0-based; -1 appends) and returns the row's index
    // after the sorted mode placed it, or -1 when the key is already there.
    int AddRow(const QString& key, const QString& text, const QStringList& subItems = {},
               int position = -1);
    // Many rows at once, appended; much faster than one by one.
    struct Row {
        QString key;
        QString text;
        QStringList subItems;
    };
    void AddRows(const QList<Row>& rows);
    bool RemoveRow(const QString& key);
    void RemoveRowAt(int index);
    void Clear();
    int Count() const;
    int IndexOfKey(const QString& key) const;  // -1 when missing
    QString KeyAt(int index) const;
    // Gives a row another key; false (nothing changed) when the key is taken.
    bool SetKeyAt(int index, const QString& key);
    QString TextAt(int index) const;
    void SetTextAt(int index, const QString& text);
    // Sub-item texts; sub-item 1 is column 2.
    QString SubItemAt(int index, int subItem) const;
    void SetSubItemAt(int index, int subItem, const QString& text);
    QVariant TagAt(int index) const;
    void SetTagAt(int index, const QVariant& tag);

    // Selection: one row or none. Selecting a row the filter hides shows it (until the
    // filter changes): the window went to it, so the user sees it.
    int SelectedIndex() const;  // -1 when none
    QString SelectedKey() const;
    void SelectIndex(int index);  // -1 clears
    void SelectKey(const QString& key);
    void EnsureRowVisible(int index);  // nothing for a hidden row

    // Filter: shows only the rows accepted (given each row's key and text) when it is set;
    // rows added one by one or selected afterwards are shown too, until the next SetFilter,
    // and a changed text never hides a row. A selected row the filter hides is no longer
    // selected; one that stays shown stays selected and in view.
    using RowFilter = std::function<bool(const QString& key, const QString& text)>;
    void SetFilter(RowFilter accepts);
    void ClearFilter();
    bool IsFiltered() const;
    bool IsShown(int index) const;
    int ShownCount() const;
    // The index of the row shown at a position of the view (0 = the top), -1 past the end.
    int IndexAtShownRow(int shownRow) const;
    // The list a filter line filters: Enter or Down in the line selects the first shown row,
    // with the focus in the list. What the text matches is the window's (SetFilter).
    void AttachFilterLine(FilterLine* line);

    // Sorted mode: while on, rows are kept ordered by the sort column's text.
    void SetSorted(bool sorted);
    bool Sorted() const;
    void SetSortColumn(int column);  // 0 = the row texts, k = sub-item k
    int SortColumn() const;
    void SetSortOrder(Qt::SortOrder order);
    Qt::SortOrder SortOrder() const;

    // In-place editing of row texts. The text typed into the editor goes to the model, which
    // hands it to the rename handler: the handler renames the record and updates the row
    // (its key and text) and returns true, or refuses and returns false, leaving the row as
    // it was. Without a handler the row simply takes the text.
    using RenameHandler = std::function<bool(const QString& key, const QString& newText)>;
    void SetRenameHandler(RenameHandler handler);
    // Starts the in-place edit of the selected row's text.
    void StartLabelEdit();
    bool IsEditing() const;
    // Ends an edit under way as Enter would: for a window that closes or saves right away.
    void EndLabelEdit();

    // Widest text of a column measured with a font, from per-row cached widths: after a
    // one-row change only that row is measured again. Column 0 = row texts.
    int MaxTextWidth(int column, const QFont& font) const;

signals:
    void ColumnClick(int column);
    // Rows came or went, or the filter changed: ShownCount may be another.
    void ShownCountChanged();
    // The focus came into the list, or left it; its own in-place editor does not count.
    void GotFocus();
    void LostFocus();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool HasFocusWithin() const;
    // The view's index of a row, invalid when the filter hides it.
    QModelIndex ShownIndex(int index) const;

    KeyedListModel* m_model;
    KeyedListFilter* m_filter;
    QPersistentModelIndex m_editing;  // the row whose text the editor holds
    // The focus went from the list into its own editor: not a loss of focus for the window.
    bool m_focusInEditor = false;
};
