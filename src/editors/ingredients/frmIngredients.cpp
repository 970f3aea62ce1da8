#include "frmIngredients.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <vector>

#include "Database.h"
#include "FixedText.h"
#include "IngredientPropertyPanel.h"
#include "IngredientTreeView.h"
#include "MessageBoxes.h"
#include "RenameDelegate.h"
#include "Twips.h"
#include "modCellarix.h"

namespace {

constexpr int ClientWidth = 6960;
constexpr int ClientHeight = 7725;
constexpr int TreeHeight = 2295;

const QString TreeHint = QStringLiteral(
    "Press F2 to edit the name of the ingredient, INS to add a new ingredient, and DEL to "
    "delete the current ingredient ...");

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
    // Label editing starts through F2 only, which the window checks first.
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_renameDelegate = new RenameDelegate(TV);
    TV->setItemDelegate(m_renameDelegate);
    // Connected after the view's own handler, so the editor is gone when the rename runs.
    connect(m_renameDelegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        const auto text = m_renameDelegate->TakeEditedText();
        QTreeWidgetItem* node = TV->Node(m_editingKey);
        m_editingKey.clear();
        if (text && node) TV_AfterLabelEdit(node, *text);
    });
    connect(TV, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_reshaping) TV_NodeClick();
    });
    TV->installEventFilter(this);

    m_panel = new IngredientPropertyPanel(context, this);
    m_panel->setGeometry(Twips::ToPixels(0, TreeHeight, IngredientPropertyPanel::WidthTwips,
                                         IngredientPropertyPanel::HeightTwips));
    setTabOrder(TV, m_panel->FirstInTabOrder());
}

frmIngredients::~frmIngredients() {
    // The tree and the editor still signal while QWidget takes them down; this window is
    // gone by then.
    TV->disconnect(this);
    m_renameDelegate->disconnect(this);
    TV->removeEventFilter(this);
}

void frmIngredients::Load() {
    m_panel->FillValueLists();

    if (QMdiSubWindow* sub = SubWindow()) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->move(0, 0);
    }

    m_reshaping = true;
    modCellarix::FillIngredientTree(TV, m_context.db->colIngredients);
    m_reshaping = false;
    SelectNode(TV->Root());
    SetCaption();
}

void frmIngredients::Activated() {
    modCellarix::CheckEditorForm(this);
    if (QMdiSubWindow* sub = SubWindow())
        sub->raise();
    else
        raise();
}

void frmIngredients::closeEvent(QCloseEvent* event) {
    // Nothing typed may be lost: the window can close while a name or the display text is
    // still being edited.
    FinishLabelEdit();
    m_panel->CommitDisplayText();
    m_context.ShowHint(QString());
    event->accept();
}

void frmIngredients::SetCaption() {
    setWindowTitle(QStringLiteral("Ingredients - (") +
                   QString::number(m_context.db->colIngredients.Count()) +
                   QStringLiteral(" Entries)"));
}

void frmIngredients::SelectNode(QTreeWidgetItem* node) {
    m_reshaping = true;
    TV->setCurrentItem(node);
    m_reshaping = false;
    TV_NodeClick();
}

void frmIngredients::TV_NodeClick() {
    QTreeWidgetItem* node = TV->currentItem();
    if (!node || TV->IsRoot(node))
        objCurrentIngredient.reset();
    else
        objCurrentIngredient = m_context.db->colIngredients.Item(IngredientTreeView::KeyOf(node));
    m_panel->ShowIngredient(objCurrentIngredient);
}

bool frmIngredients::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TV) {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (TV_KeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
                break;
            case QEvent::FocusIn:
                m_context.ShowHint(TreeHint);
                break;
            case QEvent::FocusOut:
                m_context.ShowHint(QString());
                break;
            default:
                break;
        }
    }
    return ChildForm::eventFilter(watched, event);
}

bool frmIngredients::TV_KeyDown(int key) {
    switch (key) {
        case Qt::Key_Insert:
            AddIngredient();
            return true;
        case Qt::Key_Delete:
            RemoveIngredient();
            return true;
        case Qt::Key_F2:
            StartRename();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(TV, &tab);
            return true;
        }
        default:
            return false;
    }
}

void frmIngredients::StartRename() {
    QTreeWidgetItem* node = TV->currentItem();
    if (!objCurrentIngredient || !node) return;
    if (node->childCount() > 0) {
        m_context.messages->Information(QStringLiteral("INVALID ACTION"),
                                        QStringLiteral("Cannot edit a top-level ingredient."));
        TV->setFocus();
        return;
    }
    m_editingKey = IngredientTreeView::KeyOf(node);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    TV->editItem(node, 0);
}

void frmIngredients::FinishLabelEdit() {
    if (m_editingKey.isEmpty()) return;
    // The edit always belongs to the selected node: F2 opens it there.
    if (QWidget* editor = TV->indexWidget(TV->currentIndex())) {
        emit m_renameDelegate->commitData(editor);
        emit m_renameDelegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

void frmIngredients::TV_AfterLabelEdit(QTreeWidgetItem* node, const QString& newText) {
    KeyedCollection<Ingredient>& ingredients = m_context.db->colIngredients;
    const std::shared_ptr<Ingredient> record = ingredients.Item(IngredientTreeView::KeyOf(node));
    if (!record) return;

    const QString candidate = FixedText::StoredForm(newText);
    // A name of nothing but blanks is taken as a change of mind.
    if (candidate.isEmpty()) {
        TV->setFocus();
        return;
    }
    if (ingredients.Contains(candidate)) {
        m_context.messages->Information(QStringLiteral("INPUT ERROR"),
                                        QStringLiteral("Ingredient already in the database."));
        TV->setFocus();
        return;
    }

    const QString old = record->Name();
    m_reshaping = true;
    ingredients.Remove(old);
    QTreeWidgetItem* parentNode = node->parent() ? node->parent() : TV->Root();
    TV->RemoveNode(node);
    for (const auto& recipe : m_context.db->colRecipes)
        for (const auto& line : recipe->RecipeIngredients)
            if (line->Name == old) line->Name = candidate;
    record->SetName(candidate);
    ingredients.Add(record, record->Name());
    // Top-level nodes order their children, as when the tree is built.
    QTreeWidgetItem* renamed = TV->AddNode(parentNode, record->Name(), TV->IsRoot(parentNode));
    m_reshaping = false;
    SelectNode(renamed);
}

void frmIngredients::AddIngredient() {
    const std::shared_ptr<Ingredient> parent = objCurrentIngredient;
    if (!m_context.messages->Question(QStringLiteral("ADD INGREDIENT"),
                                      QStringLiteral("Add a new ingredient to the database ?"))) {
        TV->setFocus();
        return;
    }
    TV->setFocus();

    KeyedCollection<Ingredient>& ingredients = m_context.db->colIngredients;
    if (!ingredients.Contains(NewIngredientName)) {
        auto record = std::make_shared<Ingredient>();
        record->SetName(NewIngredientName);
        record->SetOunces(true);
        record->SetAction(false);
        record->SetColor(255 + 256 * 255 + 65536 * 255);
        record->SetOpacity(0);
        record->SetParentItem(parent ? parent->Name() : QString());
        record->SetDisplayText(QString());
        ingredients.Add(record, record->Name());
        QTreeWidgetItem* parentNode = parent ? TV->Node(parent->Name()) : nullptr;
        if (!parentNode) parentNode = TV->Root();
        m_reshaping = true;
        TV->AddNode(parentNode, record->Name(), TV->IsRoot(parentNode));
        m_reshaping = false;
    }

    if (const auto existing = ingredients.Item(NewIngredientName)) {
        if (QTreeWidgetItem* node = TV->Node(existing->Name())) {
            for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
            SelectNode(node);
            TV->scrollToItem(node);
        }
    }
    SetCaption();
}

void frmIngredients::RemoveIngredient() {
    QTreeWidgetItem* node = TV->currentItem();
    if (!objCurrentIngredient || !node || TV->IsRoot(node)) return;

    const QString name = objCurrentIngredient->Name();
    const QString question =
        node->childCount() == 0
            ? QStringLiteral("Remove ingredient '") + name + QStringLiteral("' ?")
            : QStringLiteral("Remove ingredient '") + name +
                  QStringLiteral("' and all sub-ingredients ?");
    const bool yes = m_context.messages->Question(QStringLiteral("REMOVE INGREDIENT"), question);
    TV->setFocus();
    if (!yes) return;

    // Select the root first, so the tree does not move its selection through the removed
    // nodes; then drop the records of the whole subtree and the subtree itself in one go.
    m_reshaping = true;
    TV->setCurrentItem(TV->Root());
    KeyedCollection<Ingredient>& ingredients = m_context.db->colIngredients;
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
        ingredients.Remove(IngredientTreeView::KeyOf(item));
    }
    TV->RemoveNode(node);
    m_reshaping = false;

    SelectNode(TV->Root());
    SetCaption();
}
