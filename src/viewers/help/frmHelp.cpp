#include "frmHelp.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <algorithm>

#include "Database.h"
#include "FocusHint.h"
#include "KeyedListView.h"
#include "Twips.h"
#include "modGeneralAmounts.h"

namespace {

// Design values in twips.
constexpr int ClientWidth = 4680;
constexpr int ClientHeight = 3195;
constexpr int ListLeft = 0, ListTop = 0, ListWidth = 2220, ListHeight = 4635;
constexpr int NameColumnWidth = 1900;
constexpr int NameLeft = 2400, NameTop = 120, NameWidth = 4695, NameHeight = 375;
constexpr int InstLeft = 2520, InstTop = 600, InstWidth = 720, InstHeight = 270;
constexpr int InstMinWidth = 2000, InstMaxWidth = 10000;
constexpr int Gap = 500;

QFont ArialFont(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

frmHelp::frmHelp(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help Browser"));
    setFont(Twips::WindowFont());
    // The topic reads as a page: black on white whatever the desktop's colours.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    page.setColor(QPalette::WindowText, Qt::black);
    setPalette(page);

    lvHelpTopics = new KeyedListView(this);
    lvHelpTopics->setObjectName(QStringLiteral("lvHelpTopics"));
    lvHelpTopics->SetColumns({QStringLiteral("Name")});
    lvHelpTopics->setAccessibleName(QStringLiteral("Help topics"));
    lvHelpTopics->setColumnWidth(0, Twips::ToPixelsX(NameColumnWidth));

    // Topic texts are shown as written, never read as markup.
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFont(ArialFont(14.25, true));
    lblName->setTextFormat(Qt::PlainText);
    lblName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text reads like a page, and scrolls when it is longer than the window.
    lblInst = new QPlainTextEdit(this);
    lblInst->setObjectName(QStringLiteral("lblInst"));
    lblInst->setAccessibleName(QStringLiteral("Help text"));
    lblInst->setFont(ArialFont(12, false));
    lblInst->setReadOnly(true);
    lblInst->setFrameShape(QFrame::NoFrame);
    lblInst->setFocusPolicy(Qt::NoFocus);
    lblInst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblInst->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lblInst->document()->setDocumentMargin(0);
    QPalette text = lblInst->palette();
    text.setColor(QPalette::Base, Qt::white);
    text.setColor(QPalette::Text, Qt::black);
    lblInst->setPalette(text);

    lvHelpTopics->setGeometry(Twips::ToPixels(ListLeft, ListTop, ListWidth, ListHeight));
    lblName->setGeometry(Twips::ToPixels(NameLeft, NameTop, NameWidth, NameHeight));
    lblInst->setGeometry(Twips::ToPixels(InstLeft, InstTop, InstWidth, InstHeight));

    connect(lvHelpTopics->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmHelp::ShowHelpTopic);
    ShowHintOnFocus(lvHelpTopics, m_context, Hint, false);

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
    for (int i = 0; i < lvHelpTopics->Count(); ++i) lvHelpTopics->SetTagAt(i, i + 1);
    if (lvHelpTopics->Count() > 0) lvHelpTopics->SelectIndex(0);
    ShowHelpTopic();
}

std::shared_ptr<HelpTopic> frmHelp::TopicOfEntry(int index) const {
    if (index < 0) return nullptr;
    // The topics never change while the program runs, so the name finds the very topic the
    // entry's position (its tag) holds, in constant time.
    return m_context.db->colHelpTopics.Item(lvHelpTopics->KeyAt(index));
}

void frmHelp::ShowHelpTopic() {
    const auto topic = TopicOfEntry(lvHelpTopics->SelectedIndex());
    lblName->setText(topic ? topic->Name : QString());
    QString text = topic ? topic->Data : QString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    lblInst->setPlainText(text);
}

void frmHelp::resizeEvent(QResizeEvent* event) {
    ChildForm::resizeEvent(event);
    const QSize outer = SubWindow()  ? SubWindow()->size()
                        : isWindow() ? frameGeometry().size()
                                     : size();
    ArrangeControls(Twips::FromPixelsX(outer.width()), Twips::FromPixelsY(outer.height()));
}

void frmHelp::ArrangeControls(double W, double H) {
    // Sizes below zero (a tiny or minimized window) are kept at zero.
    const int listHeight = std::max(0, static_cast<int>(RoundHalfEven(H - 430)));
    // The text ends at the bottom of the window, where its scroll bar can reach the end.
    const int instHeight =
        std::max(0, static_cast<int>(RoundHalfEven(Twips::FromPixelsY(height()) - InstTop)));
    const int w = static_cast<int>(RoundHalfEven(W - InstLeft - Gap));
    const int instWidth = std::clamp(w, InstMinWidth, InstMaxWidth);

    QRect list = Twips::ToPixels(ListLeft, ListTop, ListWidth, listHeight);
    // A window taller than the design (a maximized one has no title bar of its own to
    // allow for) gives the list the client area's whole height.
    if (height() > Twips::ToPixelsY(ClientHeight)) list.setHeight(height() - list.top());

    lvHelpTopics->setGeometry(list);
    lblInst->setGeometry(Twips::ToPixels(InstLeft, InstTop, instWidth, instHeight));
}
