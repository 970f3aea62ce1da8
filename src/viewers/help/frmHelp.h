#pragma once

#include <memory>

#include "ChildForm.h"
#include "HelpTopic.h"

class KeyedListView;
class QLabel;
class QPlainTextEdit;

// The help browser: the help topics by name, and the name and text of the selected one.
// It only reads colHelpTopics.
class frmHelp : public ChildForm {
    Q_OBJECT
public:
    explicit frmHelp(AppContext& context, QWidget* parent = nullptr);

    void Load() override;
    QSize sizeHint() const override;

    // Shows the topic of the selected list entry.
    void ShowHelpTopic();
    // Places the controls for an outer window size in twips (frame and title bar included).
    void ArrangeControls(double W, double H);

    static inline const QString Hint =
        QStringLiteral("Select a Help Topic from the list to display it on screen.");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The topic an entry names; null when there is none.
    std::shared_ptr<HelpTopic> TopicOfEntry(int index) const;

    KeyedListView* lvHelpTopics;
    QLabel* lblName;
    QPlainTextEdit* lblInst;
};
