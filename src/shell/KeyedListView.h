#pragma once

#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>

class KeyedListModel;

// A report-style list: rows with a unique key (compared exactly), a text, sub-item texts
// and a tag; column headers with tags; a sorted mode that orders the rows by one column's
// text; in-place editing of a row's text (F2) with an end-of-edit handler that may cancel.
// Row indexes are 0-based positions in the current display order.
//
// Drawn and driven as a list: whole rows, no grid, no current column, and rows of one height
// that the view places by arithmetic. Only the column header of QTableView is used; its row
// header stays empty, because it keeps one record per row and walks them all whenever a row
// comes or goes. So a row inserted or removed anywhere costs the view the same whatever the
// row count (the rows' own vector aside). QTableView's row functions (rowAt, rowHeight, ...)
// do not apply; use visualRect and indexAt.
class KeyedListView : public QTableView {
    Q_OBJECT
public:
    explicit KeyedListView(QWidget* parent = nullptr);
    ~KeyedListView() override;

    // The column headers.
    QHeaderView* header() const { return horizontalHeader(); }

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Typing finds rows by their texts, whichever column was clicked last.
    void keyboardSearch(const QString& search) override;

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

    // Selection: one row or none.
    int SelectedIndex() const;  // -1 when none
    QString SelectedKey() const;
    void SelectIndex(int index);  // -1 clears
    void SelectKey(const QString& key);
    void EnsureRowVisible(int index);

    // Sorted mode: while on, rows are kept ordered by the sort column's text.
    void SetSorted(bool sorted);
    bool Sorted() const;
    void SetSortColumn(int column);  // 0 = the row texts, k = sub-item k
    int SortColumn() const;
    void SetSortOrder(Qt::SortOrder order);
    Qt::SortOrder SortOrder() const;

    // Starts the in-place edit of the selected row's text.
    void StartLabelEdit();
    bool IsEditing() const;
    // Ends an edit under way as Enter would and reports it before returning: for a window
    // that closes or saves right away.
    void EndLabelEdit();
    // The key of the row whose edit AfterLabelEdit is reporting; empty outside the signal.
    QString LabelEditKey() const { return m_reportingKey; }

    // Widest text of a column measured with a font, from per-row cached widths: after a
    // one-row change only that row is measured again. Column 0 = row texts.
    int MaxTextWidth(int column, const QFont& font) const;

signals:
    // A row was clicked or selected by the keyboard.
    void ItemClick(int index);
    void ColumnClick(int column);
    // The user ended an in-place edit with newText; set *cancel to keep the old text.
    // Escape abandons the edit without this signal. LabelEditKey() names the edited row:
    // a click that ended the edit may already have selected another one.
    void AfterLabelEdit(const QString& newText, bool* cancel);
    void KeyDown(QKeyEvent* event);
    void GotFocus();
    void LostFocus();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void UpdateRowHeight();
    void UpdateScrollBars();
    int FirstRow() const;
    int RowsPerPage() const;
    QRect RowRect(int row) const;
    void SetHoverRow(int row);
    void FinishLabelEdit(const QString& key, const QString& oldText, const QString& newText);
    bool HasFocusWithin() const;

    KeyedListModel* m_model;
    int m_rowHeight = 1;
    QPersistentModelIndex m_hover;  // a cell of the row under the mouse
    bool m_inGeometries = false;
    // The in-place edit under way: the row's key and text when it started, and the text
    // the user committed (set by commitData, acted on once the editor has closed).
    struct LabelEdit {
        bool active = false;
        bool committed = false;
        QString key;
        QString oldText;
        QString newText;
    } m_edit;
    QString m_reportingKey;
    // The focus went from the list into its own editor: not a loss of focus for the window.
    bool m_focusInEditor = false;
};
