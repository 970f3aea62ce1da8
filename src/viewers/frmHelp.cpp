/*
 * Shows the help topics by name in a list, with the selected topic's name and text in two labels
 * beside it. Load fills the list from colHelpTopics, giving each row the topic's name and, as its
 * tag, its 1-based position in the collection. A click on an entry calls ShowHelpTopic, which
 * reaches the topic through TopicOfEntry. Each resize lays out the list and the text label again
 * from the outer window size in twips.
 */
#include "frmHelp.h"

#include "Database.h"
#include "KeyedListView.h"
#include "Twips.h"
#include "modGeneralAmounts.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Design values in twips.
constexpr int ClientWidth = 4680;
constexpr int ClientHeight = 3195;
// ListHeight is taller than ClientHeight; once resizes arrive, ArrangeControls sets the list's
// height from the window's height instead.
constexpr int ListLeft = 0, ListTop = 0, ListWidth = 2220, ListHeight = 4635;
constexpr int NameColumnWidth = 1900;
constexpr int NameLeft = 2400, NameTop = 120, NameWidth = 4695, NameHeight = 375;
constexpr int InstLeft = 2520, InstTop = 600, InstWidth = 720, InstHeight = 270;
// Bounds, in twips, for the text label's width as ArrangeControls derives it.
constexpr int InstMinWidth = 2000, InstMaxWidth = 10000;
constexpr int Gap = 500;

// Builds an Arial label at the given point size, aligned to the top left; only the topic text
// label wraps.
QLabel* TopicLabel(QWidget* parent, const char* name, double points, bool bold, bool wrap) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);  // topic texts are shown as written
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

frmHelp::frmHelp(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help Browser"));
    setFont(Twips::WindowFont());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    lvHelpTopics = new KeyedListView(this);
    lvHelpTopics->setObjectName(QStringLiteral("lvHelpTopics"));
    lvHelpTopics->SetColumns({QStringLiteral("Name")});
    lvHelpTopics->setColumnWidth(0, Twips::ToPixelsX(NameColumnWidth));

    lblName = TopicLabel(this, "lblName", 14.25, true, false);
    lblInst = TopicLabel(this, "lblInst", 12, false, true);

    lvHelpTopics->setGeometry(Twips::ToPixels(ListLeft, ListTop, ListWidth, ListHeight));
    lblName->setGeometry(Twips::ToPixels(NameLeft, NameTop, NameWidth, NameHeight));
    lblInst->setGeometry(Twips::ToPixels(InstLeft, InstTop, InstWidth, InstHeight));

    // The clicked index is ignored; ShowHelpTopic reads the selection itself.
    connect(lvHelpTopics, &KeyedListView::ItemClick, this, [this](int) { ShowHelpTopic(); });
    connect(lvHelpTopics, &KeyedListView::GotFocus, this, [this] { m_context.ShowHint(Hint); });

    resize(sizeHint());
}

QSize frmHelp::sizeHint() const {
    return QSize(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));
}

void frmHelp::Load() {
    const auto& colHelpTopics = m_context.db->colHelpTopics;
    QList<KeyedListView::Row> rows;
    rows.reserve(colHelpTopics.Count());
    for (const auto& topic : colHelpTopics) rows.append({topic->Name, topic->Name, {}});
    lvHelpTopics->Clear();
    lvHelpTopics->AddRows(rows);
    // Tags are 1-based to match Item(position) in TopicOfEntry: the third row gets tag 3.
    for (int i = 0; i < lvHelpTopics->Count(); ++i) lvHelpTopics->SetTagAt(i, i + 1);
    // With no topics nothing is selected, and ShowHelpTopic then empties both labels.
    if (lvHelpTopics->Count() > 0) lvHelpTopics->SelectIndex(0);
    ShowHelpTopic();
}

std::shared_ptr<HelpTopic> frmHelp::TopicOfEntry(int index) const {
    // A negative index means nothing is selected, so there is no topic.
    if (index < 0) return nullptr;
    const auto& colHelpTopics = m_context.db->colHelpTopics;
    const QString key = lvHelpTopics->KeyAt(index);
    const int position = lvHelpTopics->TagAt(index).toInt();
    // The help topics do not change while the program runs; checking the name anyway costs
    // nothing and never shows the wrong topic.
    if (position >= 1 && position <= colHelpTopics.Count() &&
        KeyedCollection<HelpTopic>::Fold(colHelpTopics.KeyAt(position)) ==
        KeyedCollection<HelpTopic>::Fold(key))
        return colHelpTopics.Item(position);
    // Reached when the tag is out of range or the folded names differ; the topic is then found by
    // its name.
    return colHelpTopics.Item(key);
}

void frmHelp::ShowHelpTopic() {
    const auto topic = TopicOfEntry(lvHelpTopics->SelectedIndex());
    lblName->setText(topic ? topic->Name : QString());
    lblInst->setText(topic ? topic->Data : QString());
}

void frmHelp::resizeEvent(QResizeEvent* event) {
    ChildForm::resizeEvent(event);
    // The outer size is the MDI subwindow's when there is one, the frame's for a top-level window,
    // and otherwise the widget's own size.
    const QSize outer = SubWindow() ? SubWindow()->size()
                        : isWindow() ? frameGeometry().size()
                                     : size();
    ArrangeControls(Twips::FromPixelsX(outer.width()), Twips::FromPixelsY(outer.height()));
}

void frmHelp::ArrangeControls(double W, double H) {
    // Sizes below zero (a tiny or minimized window) are kept at zero.
    const int listHeight = std::max(0, static_cast<int>(RoundHalfEven(H - 430)));
    const int instHeight = std::max(0, static_cast<int>(RoundHalfEven(H)));
    // W = 9000 gives 9000 - 2520 - 500 = 5980; W = 4000 gives 980, which the clamp raises to 2000.
    const int w = static_cast<int>(RoundHalfEven(W - InstLeft - Gap));
    const int instWidth = std::clamp(w, InstMinWidth, InstMaxWidth);

    // lblName keeps the geometry the constructor gave it.
    lvHelpTopics->setGeometry(Twips::ToPixels(ListLeft, ListTop, ListWidth, listHeight));
    lblInst->setGeometry(Twips::ToPixels(InstLeft, InstTop, instWidth, instHeight));
}
