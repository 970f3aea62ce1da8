#pragma once

#include <QStringList>
#include <QWidget>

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

private:
    // Whether the line's controls take the focus: not while it is closed, since a window that
    // opens gives the focus to the first control of its chain without asking whether it shows.
    void SetFocusable(bool focusable);

    QLineEdit* m_edit;
    QComboBox* m_modes;
};
