/*
 * Builds the ingredient property panel: a fixed twips layout of labels, lists, check boxes, a
 * colour button and a display-text box, in which the cursor, shadow, highlight, animation,
 * help-topic and zoom rows stay disabled. ShowIngredient sets the ingredient shown, then fills the
 * controls from it or greys them when there is none. The user's choices in the lists, check boxes
 * and colour button push field commands through the context with this panel as their maker. The
 * display text goes through TypingSteps. Follow redraws the panel on document changes that name
 * the shown ingredient. The list indexes are the stored values, so FillValueLists fills the lists
 * before any values show.
 */
#include "IngredientPropertyPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CodePageTextFilter.h"
#include "ColorDialog.h"
#include "Database.h"
#include "FocusHint.h"
#include "Ingredient.h"
#include "IngredientFieldCommands.h"
#include "TextBoxUndo.h"
#include "Twips.h"
#include "TypingSteps.h"

namespace {

// Rows of the panel, in twips from the panel's top.
constexpr int RowTop[5] = {45, 405, 765, 1125, 1485};
// The rows sit 360 twips apart (405 − 45), so a 315-twip row leaves a 45-twip gap before the next
// one.
constexpr int RowHeight = 315;
constexpr int LeftLabelX = 120;
constexpr int LeftFieldX = 1200;
constexpr int RightLabelX = 3600;
constexpr int RightFieldX = 4680;
constexpr int LabelWidth = 1020;
constexpr int FieldWidth = 2160;
constexpr int CheckWidth = 1140;
// Works out to 5760, so a check box spans 5760 to 6900 twips.
constexpr int CheckX = 6960 - CheckWidth - 60;
// 1845 = 1485 + 315 + 45: the text box starts one row gap below the last row.
constexpr int TextTop = 1845;
constexpr int TextHeight = 3585;

const QString HotspotHint =
    QStringLiteral("Click here to edit the hotspot of the current ingredient ...");
const QString OpacityHint =
    QStringLiteral("Click here to edit the opacity of the current ingredient ...");
const QString ActionHint = QStringLiteral(
    "Check this if the ingredient is considered to be an action, uncheck it otherwise ...");
const QString OuncesHint =
    QStringLiteral("Check this if the ingredient is measured in ounces, uncheck it otherwise ...");
const QString ColorHint =
    QStringLiteral("Click here to edit the color of the current ingredient ...");
const QString DisplayTextHint = QStringLiteral("Edit the display text of the ingredient here ...");

// Color values hold red in the lowest byte, then green, then blue.
QColor ToQColor(qint32 value) {
    // Example: 33023 gives red 33023 & 0xFF = 255, green (33023 >> 8) & 0xFF = 128, blue 0. Bits
    // above the lowest 24 are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 FromQColor(const QColor& color) {
    // The inverse of ToQColor for channels 0 to 255. The result never has bits above 24, so a
    // stored value with such bits never equals it.
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

// Every label has the same width and row height. The position is given in twips and converted to
// pixels.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(Twips::ToPixels(x, y, LabelWidth, RowHeight));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* MakeList(QWidget* parent, const char* name, int x, int y, int width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    // The list is not editable, so only its own entries can be chosen, and each index maps
    // straight to a value.
    list->setEditable(false);
    list->setGeometry(Twips::ToPixels(x, y, width, RowHeight));
    return list;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, int y) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    // Every check box sits in the same column at CheckX; only the row changes.
    check->setGeometry(Twips::ToPixels(CheckX, y, CheckWidth, RowHeight));
    return check;
}

}  // namespace

IngredientPropertyPanel::IngredientPropertyPanel(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("IngredientPropertyPanel"));
    // The panel's size also comes from twips, through the same conversion as its children.
    resize(Twips::ToPixelsX(WidthTwips), Twips::ToPixelsY(HeightTwips));

    lblCursor = MakeLabel(this, "lblCursor", QStringLiteral("Cursor :"), LeftLabelX, RowTop[0]);
    cboCursor = MakeList(this, "cboCursor", LeftFieldX, RowTop[0], FieldWidth);
    lblShadow = MakeLabel(this, "lblShadow", QStringLiteral("Shadow :"), RightLabelX, RowTop[0]);
    cboShadow = MakeList(this, "cboShadow", RightFieldX, RowTop[0], FieldWidth);
    lblHighlight =
        MakeLabel(this, "lblHighlight", QStringLiteral("Highlight :"), LeftLabelX, RowTop[1]);
    cboHighlight = MakeList(this, "cboHighlight", LeftFieldX, RowTop[1], FieldWidth);
    lblAnimation =
        MakeLabel(this, "lblAnimation", QStringLiteral("Animation :"), RightLabelX, RowTop[1]);
    cboAnimation = MakeList(this, "cboAnimation", RightFieldX, RowTop[1], FieldWidth);
    lblHelpTopic =
        MakeLabel(this, "lblHelpTopic", QStringLiteral("Help Topic :"), LeftLabelX, RowTop[2]);
    cboHelpTopic = MakeList(this, "cboHelpTopic", LeftFieldX, RowTop[2], FieldWidth);
    lblZoom = MakeLabel(this, "lblZoom", QStringLiteral("Zoom :"), RightLabelX, RowTop[2]);
    cboZoom = MakeList(this, "cboZoom", RightFieldX, RowTop[2], FieldWidth);

    lblHotspotID =
        MakeLabel(this, "lblHotspotID", QStringLiteral("Hotspot ID :"), LeftLabelX, RowTop[3]);
    cboHotspotID = MakeList(this, "cboHotspotID", LeftFieldX, RowTop[3], FieldWidth);
    // Action shares row 3 with the hotspot list, at the right-hand check column.
    chkAction = MakeCheck(this, "chkAction", QStringLiteral("Action ?"), RowTop[3]);

    lblColor = MakeLabel(this, "lblColor", QStringLiteral("&Color :"), LeftLabelX, RowTop[4]);
    cmdColor = new QPushButton(this);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    // The colour button is 840 twips wide, narrower than the 2160-twip lists.
    cmdColor->setGeometry(Twips::ToPixels(LeftFieldX, RowTop[4], 840, RowHeight));
    // This lets the Window colour that SetButtonFace sets fill the button's background.
    cmdColor->setAutoFillBackground(true);
    lblColor->setBuddy(cmdColor);
    // The opacity pair sits off the two-column grid. The label is at 2160, and the list runs from
    // 3060 to 4680.
    lblOpacity = MakeLabel(this, "lblOpacity", QStringLiteral("&Opacity :"), 2160, RowTop[4]);
    cboOpacity = MakeList(this, "cboOpacity", 3060, RowTop[4], 1620);
    lblOpacity->setBuddy(cboOpacity);
    chkOunces = MakeCheck(this, "chkOunces", QStringLiteral("&Ounces ?"), RowTop[4]);

    txtDisplayText = new QPlainTextEdit(this);
    CodePageTextFilter::Attach(txtDisplayText);
    txtDisplayText->setObjectName(QStringLiteral("txtDisplayText"));
    txtDisplayText->setAccessibleName(QStringLiteral("Display text"));
    // The text box spans the full panel width below the five rows.
    txtDisplayText->setGeometry(Twips::ToPixels(0, TextTop, WidthTwips, TextHeight));
    txtDisplayText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDisplayText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on, as in the other fields; Enter makes a line break.
    txtDisplayText->setTabChangesFocus(true);

    // Each label names the field beside it, for screen readers too.
    lblCursor->setBuddy(cboCursor);
    lblShadow->setBuddy(cboShadow);
    lblHighlight->setBuddy(cboHighlight);
    lblAnimation->setBuddy(cboAnimation);
    lblHelpTopic->setBuddy(cboHelpTopic);
    lblZoom->setBuddy(cboZoom);
    lblHotspotID->setBuddy(cboHotspotID);
    NameFieldsByTheirLabels(this);

    // Placeholders: nothing fills, enables or reads them.
    for (QWidget* w : {static_cast<QWidget*>(lblCursor), static_cast<QWidget*>(cboCursor),
                       static_cast<QWidget*>(lblShadow), static_cast<QWidget*>(cboShadow),
                       static_cast<QWidget*>(lblHighlight), static_cast<QWidget*>(cboHighlight),
                       static_cast<QWidget*>(lblAnimation), static_cast<QWidget*>(cboAnimation),
                       static_cast<QWidget*>(lblHelpTopic), static_cast<QWidget*>(cboHelpTopic),
                       static_cast<QWidget*>(lblZoom), static_cast<QWidget*>(cboZoom)})
        w->setEnabled(false);

    // The chain runs from cboCursor to chkAction, the two controls that FirstInTabOrder and
    // LastInTabOrder report. Disabled placeholders in it take no focus.
    setTabOrder(cboCursor, cboShadow);
    setTabOrder(cboShadow, cboHighlight);
    setTabOrder(cboHighlight, cboAnimation);
    setTabOrder(cboAnimation, cboHelpTopic);
    setTabOrder(cboHelpTopic, cboZoom);
    setTabOrder(cboZoom, cboHotspotID);
    setTabOrder(cboHotspotID, cmdColor);
    setTabOrder(cmdColor, cboOpacity);
    setTabOrder(cboOpacity, chkOunces);
    setTabOrder(chkOunces, txtDisplayText);
    setTabOrder(txtDisplayText, chkAction);

    // activated and clicked come from the user only: a refresh never writes to the record.
    connect(cboHotspotID, &QComboBox::activated, this,
            &IngredientPropertyPanel::cboHotspotID_Click);
    // activated also fires when the user picks the entry already shown, which is why the slots
    // compare the index with the stored value.
    connect(cboOpacity, &QComboBox::activated, this, &IngredientPropertyPanel::cboOpacity_Click);
    // clicked passes the box's new state, and it fires only on the user's click, not on
    // setCheckState.
    connect(chkOunces, &QCheckBox::clicked, this, &IngredientPropertyPanel::chkOunces_Click);
    connect(chkAction, &QCheckBox::clicked, this, &IngredientPropertyPanel::chkAction_Click);
    connect(cmdColor, &QPushButton::clicked, this, &IngredientPropertyPanel::cmdColor_Click);

    ShowHintOnFocus(cboHotspotID, m_context, HotspotHint);
    ShowHintOnFocus(cboOpacity, m_context, OpacityHint);
    ShowHintOnFocus(chkAction, m_context, ActionHint);
    ShowHintOnFocus(chkOunces, m_context, OuncesHint);
    ShowHintOnFocus(cmdColor, m_context, ColorHint);
    ShowHintOnFocus(txtDisplayText, m_context, DisplayTextHint);
    // Both lists report to eventFilter, which counts each visit to them.
    cboHotspotID->installEventFilter(this);
    cboOpacity->installEventFilter(this);
    // Every document change reaches Follow, which keeps only those that concern the shown
    // ingredient.
    connect(m_context.document.get(), &Document::Changed, this, &IngredientPropertyPanel::Follow);
    TextBoxUndo::Install(txtDisplayText);
    // The display text goes into the ingredient shown as it is typed, one step per visit.
    m_displayTextSteps = TypingSteps::ForTextBox<IngredientDisplayTextField>(
        txtDisplayText, m_context, this, [this]() -> TypingSteps::Target {
            // The lambda reads m_ingredient each time it is called, so the target follows
            // ShowIngredient. It gives an empty target while no ingredient is shown.
            if (!m_ingredient) return {};
            return {m_ingredient->Name(), {}};
        });

    // This must come after m_displayTextSteps is created, because RefreshNone calls ShowText on
    // it.
    RefreshNone();
}

// Matches the first control in the setTabOrder chain above.
QWidget* IngredientPropertyPanel::FirstInTabOrder() const { return cboCursor; }
// Matches the last control in the setTabOrder chain above.
QWidget* IngredientPropertyPanel::LastInTabOrder() const { return chkAction; }

QList<QWidget*> IngredientPropertyPanel::EnterMovesOn() const {
    // The display text box is left out, because Enter makes a line break there.
    return {cboHotspotID, cboOpacity, chkOunces, chkAction};
}

void IngredientPropertyPanel::FillValueLists() {
    cboHotspotID->clear();
    QStringList hotspots;
    hotspots.reserve(256);
    // This gives 256 entries. Index n is hotspot n for 0 to 254, and index 255 is "(Unassigned)",
    // so every quint8 value has an entry.
    for (int n = 0; n <= 254; ++n) hotspots << QString::number(n);
    hotspots << QStringLiteral("(Unassigned)");
    cboHotspotID->addItems(hotspots);
    // No entry is selected until an ingredient is shown.
    cboHotspotID->setCurrentIndex(-1);

    cboOpacity->clear();
    QStringList opacities;
    opacities.reserve(101);
    // This gives 101 entries, with index n meaning n percent.
    for (int n = 0; n <= 100; ++n) opacities << QString::number(n) + QStringLiteral(" Percent");
    cboOpacity->addItems(opacities);
    cboOpacity->setCurrentIndex(-1);
}

void IngredientPropertyPanel::ShowIngredient(const std::shared_ptr<Ingredient>& ingredient) {
    m_ingredient = ingredient;
    // The new visit number keeps list choices made for this ingredient apart from those made for
    // the one shown before.
    ++m_listVisit;
    if (m_ingredient)
        RefreshIngredient();
    else
        RefreshNone();
}

void IngredientPropertyPanel::SetEditable(bool enabled) {
    // Only the live fields are switched; the placeholder rows stay disabled whatever enabled is.
    for (QWidget* w : {static_cast<QWidget*>(lblHotspotID), static_cast<QWidget*>(cboHotspotID),
                       static_cast<QWidget*>(chkOunces), static_cast<QWidget*>(chkAction),
                       static_cast<QWidget*>(lblColor), static_cast<QWidget*>(cmdColor),
                       static_cast<QWidget*>(lblOpacity), static_cast<QWidget*>(cboOpacity),
                       static_cast<QWidget*>(txtDisplayText)})
        w->setEnabled(enabled);
}

void IngredientPropertyPanel::RefreshNone() {
    SetEditable(false);
    // PartiallyChecked shows "no value". RefreshValues clears the tristate again before it shows
    // real values.
    chkOunces->setCheckState(Qt::PartiallyChecked);
    chkAction->setCheckState(Qt::PartiallyChecked);
    // With no ingredient, the button takes the application's normal button colour.
    SetButtonFace(QApplication::palette().color(QPalette::Button));
    cboOpacity->setCurrentIndex(-1);
    m_displayTextSteps->ShowText(QString());
    // cboHotspotID keeps its last entry, greyed.
}

void IngredientPropertyPanel::RefreshIngredient() {
    RefreshValues();
    // The values and the text together. Follow uses RefreshValues alone for the panel's own edits.
    m_displayTextSteps->ShowText(m_ingredient->DisplayText());
}

void IngredientPropertyPanel::Follow(const DataChange& change) {
    // Added and Removed changes, changes to other records, and changes to other ingredients are
    // ignored here.
    if (change.record != DataChange::Record::Ingredient ||
        change.kind != DataChange::Kind::Changed || !m_ingredient ||
        !change.keys.contains(m_ingredient->Name()))
        return;
    // What is typed in the box stays while the panel's own edits show.
    if (m_context.document->MadeBy(this))
        RefreshValues();
    else
        RefreshIngredient();
}

void IngredientPropertyPanel::RefreshValues() {
    const Ingredient& ing = *m_ingredient;
    SetEditable(true);
    // HotSpotID 0 to 255 is the list index itself; 255 selects "(Unassigned)".
    cboHotspotID->setCurrentIndex(ing.HotSpotID());
    // Greyed was only for "no ingredient"; a user's click must not cycle through it.
    chkOunces->setTristate(false);
    chkAction->setTristate(false);
    chkOunces->setCheckState(ing.Ounces() ? Qt::Checked : Qt::Unchecked);
    chkAction->setCheckState(ing.Action() ? Qt::Checked : Qt::Unchecked);
    SetButtonFace(ToQColor(ing.Color()));
    // An opacity above 100 (possible in a file) has no entry: show none, keep the value.
    cboOpacity->setCurrentIndex(ing.Opacity() <= 100 ? ing.Opacity() : -1);
}

void IngredientPropertyPanel::SetButtonFace(const QColor& color) {
    // Both roles are set, so the colour shows whether the style paints the Button role or the
    // auto-filled Window role.
    QPalette palette = cmdColor->palette();
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Window, color);
    cmdColor->setPalette(palette);
}

template <typename Command>
void IngredientPropertyPanel::Push(typename Command::Value value, int visit) {
    // The command gets the ingredient's name, the new value and the visit. Passing this as the
    // maker is what MadeBy in Follow checks. The check boxes and colour button pass no visit and
    // take Push's declared default.
    m_context.Do(new Command(*m_context.document, m_ingredient->Name(), value, visit), this);
}

void IngredientPropertyPanel::cboHotspotID_Click(int index) {
    // An index of −1 means no entry is selected. Choosing the entry already stored, for example 7
    // when HotSpotID is 7, pushes no step.
    if (!m_ingredient || index < 0 || index == m_ingredient->HotSpotID()) return;
    // The index is at most 255, so the cast to quint8 keeps it unchanged.
    Push<SetIngredientHotSpotIDCommand>(static_cast<quint8>(index), m_listVisit);
}

void IngredientPropertyPanel::cboOpacity_Click(int index) {
    // The index is 0 to 100 here, within quint8.
    if (!m_ingredient || index < 0 || index == m_ingredient->Opacity()) return;
    Push<SetIngredientOpacityCommand>(static_cast<quint8>(index), m_listVisit);
}

void IngredientPropertyPanel::chkOunces_Click(bool checked) {
    // There is no equality check: each click pushes a step with the box's new state.
    if (m_ingredient) Push<SetIngredientOuncesCommand>(checked);
}

void IngredientPropertyPanel::chkAction_Click(bool checked) {
    if (m_ingredient) Push<SetIngredientActionCommand>(checked);
}

void IngredientPropertyPanel::cmdColor_Click() {
    // Without a colour dialog in the context, the button does nothing.
    if (!m_ingredient || !m_context.colorDialog) return;
    const auto chosen = m_context.colorDialog->GetColor(ToQColor(m_ingredient->Color()));
    // An empty result or an invalid colour leaves the ingredient unchanged.
    if (!chosen || !chosen->isValid()) return;
    // OK on the colour shown already changes nothing, and leaves no step.
    if (FromQColor(*chosen) != m_ingredient->Color())
        Push<SetIngredientColorCommand>(FromQColor(*chosen));
}

// Focus that comes back from the list's own drop-down (PopupFocusReason) belongs to the same visit
// and is not counted.
bool IngredientPropertyPanel::eventFilter(QObject* watched, QEvent* event) {
    // Each time a list is entered, arrowing through it starts a new step.
    if ((watched == cboHotspotID || watched == cboOpacity) && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        ++m_listVisit;
    // Every event, counted or not, is passed on to the base filter.
    return QWidget::eventFilter(watched, event);
}
