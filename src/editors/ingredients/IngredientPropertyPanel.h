#pragma once

#include <QWidget>
#include <memory>

#include "AppContext.h"

class Ingredient;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TypingSteps;

// The middle and bottom bands of the ingredients editor: the properties of the current
// ingredient. Every change goes straight into that record; while there is none the panel is
// disabled and mostly empty.
class IngredientPropertyPanel : public QWidget {
    Q_OBJECT
public:
    // Size in twips; the window places the panel under its tree.
    static constexpr int WidthTwips = 6960;
    static constexpr int HeightTwips = 5430;

    explicit IngredientPropertyPanel(AppContext& context, QWidget* parent = nullptr);

    // Fills the hotspot and opacity lists; once, when the window opens.
    void FillValueLists();

    // Shows an ingredient, or none.
    void ShowIngredient(const std::shared_ptr<Ingredient>& ingredient);

    // The first and last panel controls in tab order, for the window's chain.
    QWidget* FirstInTabOrder() const;
    QWidget* LastInTabOrder() const;
    // The controls in which Enter moves the focus on as Tab does.
    QList<QWidget*> EnterMovesOn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshNone();
    void RefreshIngredient();
    // Every control but the display text box.
    void RefreshValues();
    // Shows a change of the ingredient shown.
    void Follow(const DataChange& change);
    void SetEditable(bool enabled);

    void cboHotspotID_Click(int index);
    void cboOpacity_Click(int index);
    void chkOunces_Click(bool checked);
    void chkAction_Click(bool checked);
    void cmdColor_Click();

    void SetButtonFace(const QColor& color);
    // Sets a field of the ingredient shown; the steps of one visit to a list merge.
    template <typename Command>
    void Push(typename Command::Value value, int visit = 0);

    AppContext& m_context;
    std::shared_ptr<Ingredient> m_ingredient;
    // Counts the visits to the hotspot and opacity lists.
    int m_listVisit = 1;
    // Turns the typing in the display text box into steps, one per visit.
    TypingSteps* m_displayTextSteps = nullptr;

    QLabel* lblCursor;
    QComboBox* cboCursor;
    QLabel* lblShadow;
    QComboBox* cboShadow;
    QLabel* lblHighlight;
    QComboBox* cboHighlight;
    QLabel* lblAnimation;
    QComboBox* cboAnimation;
    QLabel* lblHelpTopic;
    QComboBox* cboHelpTopic;
    QLabel* lblZoom;
    QComboBox* cboZoom;
    QLabel* lblHotspotID;
    QComboBox* cboHotspotID;
    QCheckBox* chkAction;
    QLabel* lblColor;
    QPushButton* cmdColor;
    QLabel* lblOpacity;
    QComboBox* cboOpacity;
    QCheckBox* chkOunces;
    QPlainTextEdit* txtDisplayText;
};
