#include "frmIngredients.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopedValueRollback>

#include "AddIngredientCommand.h"
#include "Database.h"
#include "FilterLine.h"
#include "FixedText.h"
#include "FocusHint.h"
#include "IngredientPropertyPanel.h"
#include "IngredientTreeView.h"
#include "KeyCommand.h"
#include "MessageBoxes.h"
#include "RecipesUseIt.h"
#include "RemoveIngredientCommand.h"
#include "RenameIngredientCommand.h"
#include "Twips.h"
#include "modCellarix.h"

namespace {

constexpr int ClientWidth = 6960;
constexpr int ClientHeight = 7725;
constexpr int TreeHeight = 2295;

const QString TreeHint = QStringLiteral(
    "Press F2 to edit the name of the ingredient, INS to add a new ingredient, and DEL to "
    "delete the current ingredient ...");

const QString FilterHint = QStringLiteral(
    "Type part of a name to show only the ingredients containing it; ENTER or DOWN goes to the "
    "first one, ESC shows all again ...");

}  // namespace

frmIngredients::frmIngredients(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmIngredients"));
    setWindowTitle(QStringLiteral("Ingredients"));
    setFont(Twips::WindowFont());
    setFixedSize(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));

    TV = new IngredientTreeView(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setGeometry(Twips::ToPixels(0, 0, ClientWidth, TreeHeight));
    TV->setSelectionMode(QAbstractItemView::SingleSelection);
    TV->setAccessibleName(QStringLiteral("Ingredients"));
    // Label editing starts through F2 only (StartRename), which the window checks first.
    TV->SetRenameHandler(
        [this](const QString& key, const QString& text) { return TV_AfterLabelEdit(key, text); });
    // The panel and the commands follow the highlighted node: a click below the last node
    // takes the highlight away, and with it the current ingredient.
    connect(TV, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_reshaping) TV_NodeClick();
    });
    mnuAddIngredient = AddKeyCommand(TV, Qt::Key_Insert, QStringLiteral("&Add Ingredient"));
    connect(mnuAddIngredient, &QAction::triggered, this, &frmIngredients::AddIngredient);
    mnuRenameIngredient = AddKeyCommand(TV, Qt::Key_F2, QStringLiteral("&Rename Ingredient"));
    connect(mnuRenameIngredient, &QAction::triggered, this, &frmIngredients::StartRename);
    mnuRemoveIngredient = AddKeyCommand(TV, Qt::Key_Delete, QStringLiteral("Re&move Ingredient"));
    connect(mnuRemoveIngredient, &QAction::triggered, this, &frmIngredients::RemoveIngredient);
    mnuActions = new QMenu(QStringLiteral("&Actions"), this);
    mnuActions->setObjectName(QStringLiteral("mnuActions"));
    mnuActions->addActions({mnuAddIngredient, mnuRenameIngredient, mnuRemoveIngredient});
    ShowCommandsIn(mnuActions);
    AddContextMenu(TV);
    ShowHintOnFocus(TV, m_context, TreeHint);
    ClearHintOnClose(this, m_context);

    m_panel = new IngredientPropertyPanel(context, this);
    m_panel->setGeometry(Twips::ToPixels(0, TreeHeight, IngredientPropertyPanel::WidthTwips,
                                         IngredientPropertyPanel::HeightTwips));
    setTabOrder(TV, m_panel->FirstInTabOrder());
    EnterMovesFocus(QList<QWidget*>{TV} + m_panel->EnterMovesOn());

    // Made last, so that it comes just before the tree in the order of Tab.
    m_filter = new FilterLine(this);
    TV->AttachFilterLine(m_filter);
    ShowHintOnFocus(m_filter->Edit(), m_context, FilterHint);
    connect(m_filter, &FilterLine::FilterChanged, this, &frmIngredients::SetCaption);

    connect(m_context.document.get(), &Document::CommitPendingEdits, this,
            [this] { TV->FinishEdit(); });
    connect(m_context.document.get(), &Document::Changed, this, &frmIngredients::Follow);
}

frmIngredients::~frmIngredients() {
    // The tree still signals while QWidget takes it down, and an open name editor would
    // report its text on losing the focus; this window is gone by then.
    TV->AbandonEdit();
    TV->SetRenameHandler({});
    TV->disconnect(this);
}

void frmIngredients::Load() {
    m_panel->FillValueLists();

    if (QMdiSubWindow* sub = SubWindow()) {
        // A fixed dialog frame: close box only, no resizing.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->setFixedSize(size() + (sub->size() - sub->contentsRect().size()));
        sub->move(0, 0);
    }

    m_reshaping = true;
    modCellarix::FillIngredientTree(TV, m_context.db->colIngredients);
    m_reshaping = false;
    SelectNode(TV->Root());
    SetCaption();
}

QList<QMenu*> frmIngredients::Menus() const { return {mnuActions}; }

void frmIngredients::EnableCommands() {
    const QTreeWidgetItem* node = SelectedNode();
    const bool ingredient = objCurrentIngredient && node;
    // F2 on an ingredient with sub-ingredients only says why it cannot be renamed.
    mnuRenameIngredient->setEnabled(ingredient && node->childCount() == 0);
    mnuRemoveIngredient->setEnabled(ingredient);
}

void frmIngredients::Activated() {
    if (QMdiSubWindow* sub = SubWindow())
        sub->raise();
    else
        raise();
}

void frmIngredients::Find() { m_filter->Open(); }

void frmIngredients::closeEvent(QCloseEvent* event) {
    // Nothing typed may be lost: the window can close while a name is still being edited.
    TV->FinishEdit();
    event->accept();
}

void frmIngredients::SetCaption() {
    const QString all = QString::number(m_context.db->colIngredients.Count());
    const QString shown =
        TV->IsFiltering() ? QString::number(TV->MatchCount()) + QStringLiteral(" of ") : QString();
    setWindowTitle(QStringLiteral("Ingredients - (") + shown + all + QStringLiteral(" Entries)"));
}

void frmIngredients::SelectNode(QTreeWidgetItem* node) {
    m_reshaping = true;
    TV->setCurrentItem(node);
    m_reshaping = false;
    TV_NodeClick();
}

QTreeWidgetItem* frmIngredients::SelectedNode() const {
    const QList<QTreeWidgetItem*> selected = TV->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmIngredients::TV_NodeClick() {
    QTreeWidgetItem* node = SelectedNode();
    if (!node || TV->IsRoot(node))
        objCurrentIngredient.reset();
    else
        objCurrentIngredient = m_context.db->colIngredients.Item(IngredientTreeView::KeyOf(node));
    m_panel->ShowIngredient(objCurrentIngredient);
}

void frmIngredients::StartRename() {
    QTreeWidgetItem* node = SelectedNode();
    if (!objCurrentIngredient || !node) return;
    if (node->childCount() > 0) {
        m_context.messages->Information(QStringLiteral("INVALID ACTION"),
                                        QStringLiteral("Cannot edit a top-level ingredient."));
        TV->setFocus();
        return;
    }
    TV->EditNode(node);
}

bool frmIngredients::TV_AfterLabelEdit(const QString& old, const QString& newText) {
    KeyedCollection<Ingredient>& ingredients = m_context.db->colIngredients;
    QTreeWidgetItem* node = TV->Node(old);
    if (!node || !ingredients.Contains(old)) return false;

    const QString candidate = FixedText::StoredForm(newText);
    // A name of nothing but blanks is taken as a change of mind.
    if (candidate.isEmpty()) return false;
    if (ingredients.Contains(candidate)) {
        m_context.messages->Information(QStringLiteral("INPUT ERROR"),
                                        QStringLiteral("Ingredient already in the database."));
        // A message box takes the focus from the name editor, which may close meanwhile:
        // without this the window would give the focus to whatever follows the editor.
        TV->setFocus();
        return false;
    }

    m_context.Do(new RenameIngredientCommand(*m_context.document, old, candidate), this);
    return true;
}

void frmIngredients::AddIngredient() {
    const std::shared_ptr<Ingredient> parent = objCurrentIngredient;
    if (!m_context.messages->Question(QStringLiteral("ADD INGREDIENT"),
                                      QStringLiteral("Add a new ingredient to the database ?"))) {
        TV->setFocus();
        return;
    }
    TV->setFocus();

    // The placeholder still there is selected instead, without a step in the history.
    if (const auto record = m_context.db->colIngredients.Item(AddIngredientCommand::NewName))
        ShowNode(record->Name());
    else
        m_context.Do(
            new AddIngredientCommand(*m_context.document, parent ? parent->Name() : QString()),
            this);
}

QTreeWidgetItem* frmIngredients::AddNodeFor(const Ingredient& record) {
    QTreeWidgetItem* parentNode = TV->Node(record.ParentItem());
    if (record.ParentItem().isEmpty() || !parentNode) parentNode = TV->Root();
    const QScopedValueRollback reshaping(m_reshaping, true);
    // Top-level nodes order their children, as when the tree is built.
    return TV->AddNode(parentNode, record.Name(), TV->IsRoot(parentNode));
}

void frmIngredients::Follow(const DataChange& change) {
    if (change.record != DataChange::Record::Ingredient) return;
    const Document& document = *m_context.document;
    const bool mine = document.MadeBy(this);
    // The panel shows its own changes of the values.
    if (change.kind == DataChange::Kind::Changed && !document.Replaying()) return;
    // A name editor left open would write its text over the record the step brought back;
    // the one that reported this window's own rename is still closing.
    if (!mine) TV->AbandonEdit();
    const KeyedCollection<Ingredient>& ingredients = m_context.db->colIngredients;
    QString key = change.Key();
    if (change.kind == DataChange::Kind::Renamed) {
        // Renamed in place: the node keeps its parent and the tree its selection.
        if (QTreeWidgetItem* node = TV->Node(change.oldKey)) {
            const QScopedValueRollback reshaping(m_reshaping, true);
            TV->RenameNode(node, key);
        }
    } else if (change.kind == DataChange::Kind::Added) {
        const QScopedValueRollback reshaping(m_reshaping, true);
        if (change.keys.size() == 1) {
            if (const auto record = ingredients.Item(key); record && !TV->Node(key))
                AddNodeFor(*record);
        } else {
            // A subtree comes back in the places a fresh tree gives its nodes; its top, named
            // first, is shown.
            modCellarix::FillIngredientTree(TV, ingredients);
            key = change.keys.first();
        }
        SetCaption();
    } else if (change.kind == DataChange::Kind::Removed) {
        // One record taken back shows the ingredient it was under; a removal the root.
        QTreeWidgetItem* gone = TV->Node(change.keys.value(0));
        QTreeWidgetItem* parent = gone ? gone->parent() : nullptr;
        key = document.Replaying() && change.keys.size() == 1 && parent && !TV->IsRoot(parent)
                  ? IngredientTreeView::KeyOf(parent)
                  : QString();
        // The root first, so the tree does not move its selection through the removed nodes.
        const QScopedValueRollback reshaping(m_reshaping, true);
        TV->setCurrentItem(TV->Root());
        for (const QString& name : change.keys) TV->RemoveNode(TV->Node(name));
        SetCaption();
    }
    if (!document.Replaying() && !mine) return;
    ShowNode(key);
}

void frmIngredients::ShowNode(const QString& key) {
    QTreeWidgetItem* node = key.isEmpty() ? nullptr : TV->Node(key);
    if (!node) node = TV->Root();
    TV->RevealNode(node);
    SelectNode(node);
    TV->scrollToItem(node);
}

void frmIngredients::RemoveIngredient() {
    QTreeWidgetItem* node = SelectedNode();
    if (!objCurrentIngredient || !node || TV->IsRoot(node)) return;

    const QString name = objCurrentIngredient->Name();
    const QString question =
        node->childCount() == 0
            ? QStringLiteral("Remove ingredient '") + name + QStringLiteral("' ?")
            : QStringLiteral("Remove ingredient '") + name +
                  QStringLiteral("' and all sub-ingredients ?");
    // The recipes whose lines name the ingredient itself, in any letter case: each of them
    // names nothing once it is gone.
    const qsizetype users = m_context.document->Uses().Count(DataChange::Record::Ingredient, name);
    const bool yes = m_context.messages->Question(QStringLiteral("REMOVE INGREDIENT"),
                                                  question + u'\n' + RecipesUseIt(users));
    TV->setFocus();
    if (!yes) return;

    m_context.Do(new RemoveIngredientCommand(*m_context.document, name), this);
}
