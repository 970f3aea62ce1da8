#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

class QAbstractItemView;
class QComboBox;
class QLineEdit;

// The line over a list or tree that shows only the entries matching what is typed. Hidden
// until the window's Find opens it; Escape clears and closes it; Enter or Down hands the
// focus back to the list (FocusList), which then selects its first shown entry.
//
// A window may give it modes (what the text is matched against), chosen beside the line.
// Every change of the text or the mode is reported at once: the lists filter fast enough to
// follow each keystroke.
class FilterLine : public QWidget {
    Q_OBJECT
public:
    explicit FilterLine(QWidget* parent = nullptr);

    // The names of the modes, the first being the default; none or one shows no choice.
    void SetModes(const QStringList& modes);
    int Mode() const;
    QString Text() const;
    // Open and something typed: the list shows only what matches.
    bool IsFiltering() const;

    // Shows the line and puts the focus into it, its text selected for typing over.
    void Open();
    // Filters by this text and mode at once, the line open to show it.
    void Filter(const QString& text, int mode = 0);
    // Clears and hides the line, as Escape does.
    void Close();

    // The list or tree the line filters. Escape in it while the line is open closes the line
    // as Escape in the line does; once closed, the view has the focus and its current entry in
    // view.
    void Serve(QAbstractItemView* view);
    // For a window whose controls keep fixed places: while open, the line takes the top of the
    // view's place and the view the rest; closed, the view has its whole place back.
    void PlaceOver(QAbstractItemView* view);

    QLineEdit* Edit() const { return m_edit; }
    QComboBox* ModeBox() const { return m_modes; }

signals:
    // The text or the mode changed, or the line closed.
    void FilterChanged();
    // Enter or Down in the line: the list takes the focus at its first shown entry.
    void FocusList();
    // Escape closed the line; the list keeps its selection in view and takes the focus.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether the line's controls take the focus: not while it is closed, since a window that
    // opens gives the focus to the first control of its chain without asking whether it shows.
    void SetFocusable(bool focusable);

    QLineEdit* m_edit;
    QComboBox* m_modes;
    QAbstractItemView* m_view = nullptr;
    QAbstractItemView* m_placedOver = nullptr;
    QRect m_viewPlace;  // the view's own place, given back when the line closes
};
