/*
 * An MDI child window that lists the glasses, with a filter line, and shows the selected glass's
 * hotspot number and display text. Every edit goes to m_context.Do as an undoable command. The
 * document's Changed signal reaches Follow, which updates the list rows and what is shown, both
 * for this window's own edits and for edits made elsewhere. m_showing marks the time ShowEntry
 * spends filling the controls, so that this is not taken as typing. m_hotspotVisit counts visits
 * to the hotspot list and is passed to each hotspot command. Load must run before the window is
 * used: it fills the hotspot list and the glass rows.
 */
#include "frmGlasses.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include "AddGlassCommand.h"
#include "CodePageTextFilter.h"
#include "Database.h"
#include "FilterLine.h"
#include "FixedText.h"
#include "FocusHint.h"
#include "GlassFieldCommands.h"
#include "KeyCommand.h"
#include "KeyedListView.h"
#include "MessageBoxes.h"
#include "RecipesUseIt.h"
#include "RemoveGlassCommand.h"
#include "RenameGlassCommand.h"
#include "TextBoxUndo.h"
#include "Twips.h"
#include "TypingSteps.h"
#include "modCellarix.h"

namespace {

// Positions and sizes are in twips; each label is 285 twips high before conversion to pixels.
QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(Twips::ToPixels(left, top, width, 285));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QComboBox* MakeList(QWidget* parent, int left, int top, int width) {
    auto* list = new QComboBox(parent);
    // Not editable, so only the listed values can be chosen.
    list->setEditable(false);
    list->setGeometry(Twips::ToPixels(left, top, width, 315));
    return list;
}

}  // namespace

frmGlasses::frmGlasses(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmGlasses"));
    setWindowTitle(QStringLiteral("Glasses"));
    setFont(Twips::WindowFont());
    // Fixed in twips, converted to pixels per axis.
    setFixedSize(Twips::ToPixelsX(6960), Twips::ToPixelsY(6435));

    filterLine = new FilterLine(this);
    filterLine->Edit()->setAccessibleName(QStringLiteral("Find glasses"));
    LV = new KeyedListView(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setGeometry(Twips::ToPixels(0, 0, 6960, 1755));
    LV->SetColumns({QStringLiteral("Name")});
    LV->setAccessibleName(QStringLiteral("Glasses"));

    lblCursor = MakeLabel(this, QStringLiteral("Cursor :"), 120, 1860, 915);
    cboCursor = MakeList(this, 1080, 1800, 2295);
    lblOpacity = MakeLabel(this, QStringLiteral("Opacity Map :"), 3480, 1860, 1035);
    cboOpacity = MakeList(this, 4560, 1800, 2295);
    lblShadow = MakeLabel(this, QStringLiteral("Shadow :"), 120, 2220, 915);
    cboShadow = MakeList(this, 1080, 2160, 2295);
    lblHighlight = MakeLabel(this, QStringLiteral("Highlight :"), 3480, 2220, 1035);
    cboHighlight = MakeList(this, 4560, 2160, 2295);
    lblAnimation = MakeLabel(this, QStringLiteral("Animation :"), 120, 2580, 915);
    cboAnimation = MakeList(this, 1080, 2520, 2295);
    lblHelpTopic = MakeLabel(this, QStringLiteral("Help Topic :"), 3480, 2580, 1035);
    cboHelpTopic = MakeList(this, 4560, 2520, 2295);
    lblZoom = MakeLabel(this, QStringLiteral("Zoom :"), 120, 2940, 1035);
    cboZoom = MakeList(this, 1080, 2880, 2295);
    lblHotspotID = MakeLabel(this, QStringLiteral("Hotspot ID :"), 3480, 2940, 915);
    cboHotspotID = MakeList(this, 4560, 2880, 1335);

    txtDisplayText = new QPlainTextEdit(this);
    CodePageTextFilter::Attach(txtDisplayText);
    txtDisplayText->setGeometry(Twips::ToPixels(0, 3240, 6960, 3195));
    txtDisplayText->setAccessibleName(QStringLiteral("Display text"));
    txtDisplayText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab character.
    txtDisplayText->setTabChangesFocus(true);
    // Watched by eventFilter, which counts each new visit to the hotspot list.
    cboHotspotID->installEventFilter(this);
    TextBoxUndo::Install(txtDisplayText);

    // Each label names the list beside it, for screen readers too.
    lblCursor->setBuddy(cboCursor);
    lblOpacity->setBuddy(cboOpacity);
    lblShadow->setBuddy(cboShadow);
    lblHighlight->setBuddy(cboHighlight);
    lblAnimation->setBuddy(cboAnimation);
    lblHelpTopic->setBuddy(cboHelpTopic);
    lblZoom->setBuddy(cboZoom);
    lblHotspotID->setBuddy(cboHotspotID);
    NameFieldsByTheirLabels(this);

    // The seven fields this editor does not offer stay visible but dead.
    const QList<QWidget*> placeholders = {lblCursor,    cboCursor,    lblOpacity,   cboOpacity,
                                          lblShadow,    cboShadow,    lblHighlight, cboHighlight,
                                          lblAnimation, cboAnimation, lblHelpTopic, cboHelpTopic,
                                          lblZoom,      cboZoom};
    for (QWidget* w : placeholders) w->setEnabled(false);

    const QList<QWidget*> tabOrder = {
        filterLine->Edit(), LV,           cboCursor, cboOpacity,   cboShadow,     cboHighlight,
        cboAnimation,       cboHelpTopic, cboZoom,   cboHotspotID, txtDisplayText};
    // Chains the widgets two at a time, so Tab runs from the filter line through the list to the
    // display text.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Any change of selection shows the glass now selected.
    connect(LV->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowEntry(LV->SelectedIndex()); });
    LV->SetRenameHandler(
        [this](const QString& key, const QString& text) { return RenameGlass(key, text); });
    mnuAddGlass = AddKeyCommand(LV, Qt::Key_Insert, QStringLiteral("&Add Glass"));
    connect(mnuAddGlass, &QAction::triggered, this, &frmGlasses::AddGlass);
    mnuRenameGlass = AddKeyCommand(LV, Qt::Key_F2, QStringLiteral("&Rename Glass"));
    connect(mnuRenameGlass, &QAction::triggered, this, &frmGlasses::StartRename);
    mnuRemoveGlass = AddKeyCommand(LV, Qt::Key_Delete, QStringLiteral("Re&move Glass"));
    connect(mnuRemoveGlass, &QAction::triggered, this, &frmGlasses::RemoveGlass);
    mnuActions = new QMenu(QStringLiteral("&Actions"), this);
    mnuActions->setObjectName(QStringLiteral("mnuActions"));
    mnuActions->addActions({mnuAddGlass, mnuRenameGlass, mnuRemoveGlass});
    ShowCommandsIn(mnuActions);
    AddContextMenu(LV);
    ShowHintOnFocus(LV, m_context, ListHint);
    ClearHintOnClose(this, m_context);
    // Enter in the list or the hotspot list moves focus to the next field.
    EnterMovesFocus({LV, cboHotspotID});
    connect(cboHotspotID, &QComboBox::activated, this, &frmGlasses::cboHotspotID_Click);
    // The display text goes into the glass shown as it is typed, one step per visit.
    m_displayTextSteps = TypingSteps::ForTextBox<GlassDisplayTextField>(
        txtDisplayText, m_context, this, [this]() -> TypingSteps::Target {
            // No target while ShowEntry fills the box or when no glass is shown, so text set by
            // the window is not stored as an edit; otherwise the target is the glass shown, by
            // name.
            if (m_showing || !objCurrentGlass) return {};
            return {objCurrentGlass->Name, {}};
        });
    // A name still being edited in the list is taken before the document acts.
    connect(m_context.document.get(), &Document::CommitPendingEdits, LV,
            &KeyedListView::EndLabelEdit);
    connect(m_context.document.get(), &Document::Changed, this, &frmGlasses::Follow);

    filterLine->PlaceOver(LV);
    connect(filterLine, &FilterLine::FilterChanged, this, &frmGlasses::ApplyFilter);
    LV->AttachFilterLine(filterLine);
    ShowHintOnFocus(filterLine->Edit(), m_context,
                    QStringLiteral("Type part of a name to show only the glasses that contain it; "
                                   "ENTER or DOWN goes to the first one, ESC shows all again ..."));
    // The caption counts what the list shows, however the rows came and went.
    connect(LV, &KeyedListView::ShownCountChanged, this, &frmGlasses::SetCaption);
}

void frmGlasses::Find() { filterLine->Open(); }

// Empty text shows every glass; otherwise a name matches when it contains the text in any letter
// case, so "ball" keeps "Highball".
void frmGlasses::ApplyFilter() {
    const QString text = filterLine->Text();
    if (text.isEmpty())
        LV->ClearFilter();
    else
        LV->SetFilter([text](const QString&, const QString& name) {
            return name.contains(text, Qt::CaseInsensitive);
        });
    SetCaption();
}

void frmGlasses::Load() {
    // Filled first, so that ShowEntry's setCurrentIndex has entries to pick.
    FillHotspotList();

    if (QMdiSubWindow* sub = SubWindow()) {
        // A fixed dialog frame: close box only, no resizing.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // The subwindow gets the form's size plus its own frame, meaning the difference between
        // its full size and its contents.
        sub->setFixedSize(size() + (sub->size() - sub->contentsRect().size()));
        sub->move(0, 0);
    }

    LV->Clear();
    QList<KeyedListView::Row> rows;
    rows.reserve(m_context.db->colGlasses.Count());
    // A row's key and its text are both the glass's stored name.
    for (const auto& glass : m_context.db->colGlasses) rows.append({glass->Name, glass->Name, {}});
    LV->AddRows(rows);
    modCellarix::SortListView(LV, 0, true);
    modCellarix::AutoSizeColumns(LV);

    LV->SelectIndex(-1);
    // The first row as shown, after sorting and any filter; ShowEntry then sets the fields to
    // match it.
    LV->SelectIndex(LV->IndexAtShownRow(0));
    ShowEntry(LV->SelectedIndex());
    SetCaption();
}

QList<QMenu*> frmGlasses::Menus() const { return {mnuActions}; }

// Add is always on; Rename and Remove need a glass to be shown.
void frmGlasses::EnableCommands() {
    const bool glass = objCurrentGlass != nullptr;
    mnuRenameGlass->setEnabled(glass);
    mnuRemoveGlass->setEnabled(glass);
}

void frmGlasses::Activated() {
    if (QMdiSubWindow* sub = SubWindow()) sub->raise();
}

// 256 entries, so a list index equals a hotspot number: 0 to 254 as numbers and 255 as
// "(Unassigned)". ShowEntry and cboHotspotID_Click rely on this to map between them without a
// lookup.
void frmGlasses::FillHotspotList() {
    cboHotspotID->clear();
    QStringList items;
    items.reserve(256);
    for (int i = 0; i <= 254; ++i) items.append(QString::number(i));
    items.append(QStringLiteral("(Unassigned)"));
    cboHotspotID->addItems(items);
}

// With a filter showing 3 of 12 glasses the title reads "Glasses - (3 of 12 Entries)"; without
// one, "Glasses - (12 Entries)".
void frmGlasses::SetCaption() {
    const qsizetype all = m_context.db->colGlasses.Count();
    if (LV->IsFiltered())
        setWindowTitle(
            QStringLiteral("Glasses - (%1 of %2 Entries)").arg(LV->ShownCount()).arg(all));
    else
        setWindowTitle(QStringLiteral("Glasses - (%1 Entries)").arg(all));
}

// An index outside the list, -1 included, shows no glass and disables the fields.
void frmGlasses::ShowEntry(int index) {
    std::shared_ptr<Glass> glass;
    if (index >= 0 && index < LV->Count()) glass = m_context.db->colGlasses.Item(LV->KeyAt(index));

    // m_showing is true until the function returns, so text put into the box here makes no step.
    const QScopedValueRollback showing(m_showing, true);
    // A new glass shown, or none, starts a new hotspot visit.
    ++m_hotspotVisit;
    if (!glass) {
        lblHotspotID->setEnabled(false);
        cboHotspotID->setEnabled(false);
        txtDisplayText->setEnabled(false);
        objCurrentGlass.reset();
        // No glass, no number: a filled list would otherwise show its first entry.
        cboHotspotID->setCurrentIndex(-1);
        m_displayTextSteps->ShowText(QString());
    } else {
        lblHotspotID->setEnabled(true);
        cboHotspotID->setEnabled(true);
        txtDisplayText->setEnabled(true);
        // It selects only when the selection differs, because selecting sends the signal that
        // calls ShowEntry again; the second call finds the index already selected and goes no
        // further.
        if (LV->SelectedIndex() != index) LV->SelectIndex(index);
        objCurrentGlass = glass;
        // The hotspot number is the list index; 255 picks "(Unassigned)".
        cboHotspotID->setCurrentIndex(glass->HotSpotID);
        m_displayTextSteps->ShowText(glass->DisplayText);
    }
}

// activated also fires when the same entry is picked again; only a different value makes a step.
// -1 means nothing was picked and is ignored.
void frmGlasses::cboHotspotID_Click(int index) {
    if (objCurrentGlass && index >= 0 && objCurrentGlass->HotSpotID != index)
        m_context.Do(new SetGlassHotspotCommand(*m_context.document, objCurrentGlass->Name,
                                                static_cast<quint8>(index), m_hotspotVisit),
                     this);
}

void frmGlasses::AddGlass() {
    const bool yes = m_context.messages->Question(
        QStringLiteral("ADD GLASS"), QStringLiteral("Add a new glass to the database ?"));
    // Focus goes back to the list whatever the answer.
    LV->setFocus();
    if (!yes) return;

    // A glass of that name already there is selected instead, without a word and without a
    // step in the history.
    const auto glass = m_context.db->colGlasses.Item(NewGlassName);
    if (!glass) {
        // The new row and selection come from Follow when the add is announced.
        m_context.Do(new AddGlassCommand(*m_context.document, NewGlassName), this);
        return;
    }
    // The list's keys are exact names; the existing glass may differ in letter case.
    // Shown first: selecting the entry brings it back into a filtered list.
    const int index = LV->IndexOfKey(glass->Name);
    ShowEntry(index);
    LV->EnsureRowVisible(index);
}

void frmGlasses::RemoveGlass() {
    if (!objCurrentGlass) return;
    const QString name = objCurrentGlass->Name;
    // Recipes name their glass in any letter case, as the rename finds them.
    const qsizetype users = m_context.document->Uses().Count(DataChange::Record::Glass, name);
    const bool yes = m_context.messages->Question(
        QStringLiteral("REMOVE GLASS"),
        QStringLiteral("Remove glass '%1' ?").arg(name) + u'\n' + RecipesUseIt(users));
    LV->setFocus();
    if (!yes) return;

    m_context.Do(new RemoveGlassCommand(*m_context.document, name), this);
}

// Called by the list when an edited name is entered. It answers false when the name is blank, the
// edited glass is gone or the name is taken, and true once the rename step has been made.
bool frmGlasses::RenameGlass(const QString& key, const QString& newText) {
    // The name as the glasses file will keep it, so that what is tested is what is saved.
    const QString newName = FixedText::StoredForm(newText);
    KeyedCollection<Glass>& colGlasses = m_context.db->colGlasses;
    // The glass whose name was edited, even when the click that ended the edit is about to
    // make another glass the current one.
    const auto glass = colGlasses.Item(key);
    // A name of spaces only counts as blank.
    if (newName.trimmed().isEmpty() || !glass) return false;

    if (const auto holder = colGlasses.Item(newName)) {
        m_context.messages->Information(
            QStringLiteral("INPUT ERROR"),
            QStringLiteral("Glass '%1' already in the database.").arg(newName));
        LV->setFocus();
        // The glass that holds the name is selected, so the user sees the clash.
        LV->SelectKey(holder->Name);
        return false;
    }

    m_context.Do(new RenameGlassCommand(*m_context.document, glass->Name, newName), this);
    return true;
}

// Adds a row for a glass that has none and removes the row of a glass that is gone; when both are
// there, or neither is, it does nothing.
void frmGlasses::SyncEntry(const QString& key) {
    const auto glass = m_context.db->colGlasses.Item(key);
    const int index = LV->IndexOfKey(key);
    if (glass && index < 0)
        LV->AddRow(glass->Name, glass->Name);
    else if (!glass && index >= 0)
        LV->RemoveRowAt(index);
}

void frmGlasses::Follow(const DataChange& change) {
    if (change.record != DataChange::Record::Glass) return;
    const Document& document = *m_context.document;
    // This window's own choice of a value already shows in its controls.
    if (change.kind == DataChange::Kind::Changed && document.MadeBy(this)) return;
    const QString key = change.Key();
    if (change.kind == DataChange::Kind::Renamed) {
        // The entry takes the new key and name; the sorted list puts it in its place.
        const int index = LV->IndexOfKey(change.oldKey);
        if (index >= 0) {
            // Key and text both take the new name, as Load sets them.
            LV->SetKeyAt(index, key);
            LV->SetTextAt(index, key);
        }
    } else if (change.kind != DataChange::Kind::Changed) {
        for (const QString& glass : change.keys) SyncEntry(glass);
        SetCaption();
    }
    modCellarix::AutoSizeColumns(LV);
    // Undo and redo, and this window's own edits, show the glass the step changed.
    if (!document.Replaying() && !document.MadeBy(this)) {
        ShowEntry(LV->SelectedIndex());
        return;
    }
    const int index = LV->IndexOfKey(key);
    if (index >= 0) {
        LV->EnsureRowVisible(index);
        ShowEntry(index);
    } else {
        // When that glass has no row, as after undoing an add, the first shown row is shown.
        ShowEntry(LV->IndexAtShownRow(0));
    }
}

void frmGlasses::StartRename() {
    if (LV->SelectedIndex() >= 0 && !LV->IsEditing()) LV->StartLabelEdit();
}

// Focus arriving at the hotspot list starts a new visit, unless it comes back from the list's own
// drop-down, so opening the drop-down does not split a visit.
bool frmGlasses::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboHotspotID && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        ++m_hotspotVisit;
    return ChildForm::eventFilter(watched, event);
}

void frmGlasses::closeEvent(QCloseEvent* event) {
    // A name still being typed is taken as if the user had pressed Enter.
    LV->EndLabelEdit();
    ChildForm::closeEvent(event);
}
