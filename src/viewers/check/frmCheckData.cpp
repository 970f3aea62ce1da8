#include "frmCheckData.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "DataFindings.h"
#include "Database.h"
#include "FocusHint.h"
#include "Twips.h"

namespace {

constexpr int ClientWidth = 9000, ClientHeight = 3600;  // twips

}  // namespace

frmCheckData::frmCheckData(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmCheckData"));
    setFont(Twips::WindowFont());
    m_findings = new DataFindings(*m_context.db, m_context.document->Uses(), this);

    lvFindings = new QTreeView(this);
    lvFindings->setObjectName(QStringLiteral("lvFindings"));
    lvFindings->setRootIsDecorated(false);
    lvFindings->setUniformRowHeights(true);  // a long list is laid out without measuring it
    lvFindings->setAllColumnsShowFocus(true);
    lvFindings->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFindings->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFindings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFindings->setModel(m_findings);
    lvFindings->header()->setStretchLastSection(true);
    lvFindings->setColumnWidth(DataFindings::FileColumn, Twips::ToPixelsX(1300));
    lvFindings->setColumnWidth(DataFindings::RecordColumn, Twips::ToPixelsX(700));
    lvFindings->setColumnWidth(DataFindings::NameColumn, Twips::ToPixelsX(2200));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvFindings);
    resize(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));

    // Enter and a double click both activate a row.
    connect(lvFindings, &QAbstractItemView::activated, this, &frmCheckData::Choose);
    connect(m_context.document.get(), &Document::Changed, m_findings, &DataFindings::Follow);
    connect(m_context.document.get(), &Document::RecipesReloaded, this, &frmCheckData::Load);
    connect(m_findings, &QAbstractItemModel::rowsInserted, this, &frmCheckData::SetTitle);
    connect(m_findings, &QAbstractItemModel::rowsRemoved, this, &frmCheckData::SetTitle);
    connect(m_findings, &QAbstractItemModel::modelReset, this, &frmCheckData::SetTitle);
    ShowHintOnFocus(lvFindings, m_context,
                    QStringLiteral("Press Enter on a recipe's problem to edit that recipe ..."));
}

void frmCheckData::Load() {
    // The list has no designed place. Qt's placing of a new window beside the others may put
    // it partly outside the frame's area; it opens whole in the area's far corner instead,
    // once, so that where the user moves it afterwards stays.
    if (QMdiSubWindow* sub = SubWindow(); sub && sub->mdiArea() && !m_placed) {
        const QSize room = sub->mdiArea()->viewport()->size();
        sub->move(std::max(0, room.width() - sub->width()),
                  std::max(0, room.height() - sub->height()));
        m_placed = true;
    }
    m_findings->Check(m_context.session->LoadReports());
    // Every glass or ingredient step with the list open asks which recipes name it: the
    // index is built here, within the check's own wait, not by the first such step.
    m_context.document->Uses().Build();
    if (m_findings->rowCount() > 0 && !lvFindings->currentIndex().isValid())
        lvFindings->setCurrentIndex(m_findings->index(0, 0));
    SetTitle();
}

void frmCheckData::SetTitle() {
    setWindowTitle(QStringLiteral("Check Data - (%1 Problems)").arg(m_findings->rowCount()));
}

void frmCheckData::Choose(const QModelIndex& index) {
    const QString key = m_findings->RecipeKey(index.row());
    if (!key.isEmpty()) emit RecipeChosen(key);
}
