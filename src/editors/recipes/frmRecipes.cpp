#include "frmRecipes.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "AddRecipeCommand.h"
#include "AddRecipeLineCommand.h"
#include "CodePageTextFilter.h"
#include "Database.h"
#include "DialogIngredientPicker.h"
#include "Document.h"
#include "FileOpenDialog.h"
#include "FilterLine.h"
#include "FixedText.h"
#include "FocusHint.h"
#include "KeyCommand.h"
#include "KeyedListView.h"
#include "MessageBoxes.h"
#include "NewUniqueKey.h"
#include "RecipeFieldCommands.h"
#include "RecipeUses.h"
#include "RemoveRecipeCommand.h"
#include "RemoveRecipeLineCommand.h"
#include "RenameRecipeCommand.h"
#include "TextBoxUndo.h"
#include "Twips.h"
#include "TypingSteps.h"
#include "modCellarix.h"
#include "modGeneralAmounts.h"

namespace {

const QString NewRecipeName = QStringLiteral("New Recipe (change this)");

// Design values in twips.
constexpr int ClientWidth = 7380, ClientHeight = 5835;
constexpr int OuterWidth = 7500, OuterHeight = 6255;
const QString InputError = QStringLiteral("INPUT ERROR");

// Sorts the rows once, by a column's text. The list does not keep itself sorted afterwards:
// new rows go where the commands put them and changed texts stay where they are, until the
// next sort.
void SortRows(KeyedListView* lv, int column, bool reset) {
    modCellarix::SortListView(lv, column, reset);
    lv->SetSorted(false);
}

}  // namespace

frmRecipes::frmRecipes(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmRecipes"));
    setFont(Twips::WindowFont());
    resize(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));

    m_ownPicker = std::make_unique<DialogIngredientPicker>(m_context);
    m_picker = m_ownPicker.get();

    auto label = [this](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    auto combo = [this](const QString& name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setMaxVisibleItems(16);
        c->installEventFilter(this);
        return c;
    };

    // The recipe list sits in an area of its own, laid out top to bottom, so that a line
    // above the list takes its room from the list alone.
    recipeListArea = new QWidget(this);
    recipeListArea->setObjectName(QStringLiteral("recipeListArea"));
    auto* listColumn = new QVBoxLayout(recipeListArea);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // The window decides the area's size, never the controls in it.
    listColumn->setSizeConstraint(QLayout::SetNoConstraint);
    // Hidden until Find opens it: the list has the whole area at the designed size.
    filterLine = new FilterLine(recipeListArea);
    filterLine->SetModes(
        {QStringLiteral("Name"), QStringLiteral("Ingredient"), QStringLiteral("Glass")});
    filterLine->Edit()->setAccessibleName(QStringLiteral("Find recipes"));
    // Which recipes use which name is indexed when first asked, once (0.2-0.35 s at 100,000
    // recipes): at the choice of the mode, not at the first keystroke.
    connect(filterLine->ModeBox(), &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (mode != ByName) m_context.document->Uses().Build();
    });
    listColumn->addWidget(filterLine);
    lvRecipes = new KeyedListView(recipeListArea);
    lvRecipes->setObjectName(QStringLiteral("lvRecipes"));
    lvRecipes->SetColumns({QStringLiteral("Name"), QStringLiteral("Total Ounces")});
    listColumn->addWidget(lvRecipes);
    lvRecipes->setAccessibleName(QStringLiteral("Recipes"));

    lblGlass = label(QStringLiteral("lblGlass"), QStringLiteral("&Glass :"));
    cboGlass = combo(QStringLiteral("cboGlass"));
    lblLevel = label(QStringLiteral("lblLevel"), QStringLiteral("&Level :"));
    cboLevel = combo(QStringLiteral("cboLevel"));
    for (int level = 1; level <= 20; ++level)
        cboLevel->addItem(QStringLiteral("Level ") + QString::number(level));
    cboLevel->setCurrentIndex(-1);

    lvRecipeIng = new KeyedListView(this);
    lvRecipeIng->setObjectName(QStringLiteral("lvRecipeIng"));
    lvRecipeIng->SetColumns({QStringLiteral("Name"), QStringLiteral("Priority")});
    lvRecipeIng->setAccessibleName(QStringLiteral("Ingredient lines"));
    // Line names come from the picker only.
    lvRecipeIng->setEditTriggers(QAbstractItemView::NoEditTriggers);

    lblAmount = label(QStringLiteral("lblAmount"), QStringLiteral("&Amount :"));
    cboAmount = combo(QStringLiteral("cboAmount"));
    lblPriority = label(QStringLiteral("lblPriority"), QStringLiteral("&Priority :"));
    cboPriority = combo(QStringLiteral("cboPriority"));

    txtInstructions = new QPlainTextEdit(this);
    CodePageTextFilter::Attach(txtInstructions);
    txtInstructions->setObjectName(QStringLiteral("txtInstructions"));
    txtInstructions->setAccessibleName(QStringLiteral("Instructions"));
    txtInstructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInstructions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtInstructions->setTabChangesFocus(true);
    txtInstructions->installEventFilter(this);
    TextBoxUndo::Install(txtInstructions);

    lblGlass->setBuddy(cboGlass);
    lblLevel->setBuddy(cboLevel);
    lblAmount->setBuddy(cboAmount);
    lblPriority->setBuddy(cboPriority);
    NameFieldsByTheirLabels(this);

    setTabOrder(filterLine->Edit(), filterLine->ModeBox());
    setTabOrder(filterLine->ModeBox(), lvRecipes);
    setTabOrder(lvRecipes, cboGlass);
    setTabOrder(cboGlass, cboLevel);
    setTabOrder(cboLevel, lvRecipeIng);
    setTabOrder(lvRecipeIng, cboPriority);
    setTabOrder(cboPriority, txtInstructions);
    setTabOrder(txtInstructions, cboAmount);

    mnuActions = new QMenu(QStringLiteral("&Actions"), this);
    mnuActions->setObjectName(QStringLiteral("mnuActions"));
    mnuOpenDatabase = mnuActions->addAction(QStringLiteral("&Open Database"));
    mnuOpenDatabase->setObjectName(QStringLiteral("mnuOpenDatabase"));
    mnuOpenDatabase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+O belongs to this window: it works while the focus is inside it, and not while
    // another child window is active.
    mnuOpenDatabase->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(mnuOpenDatabase);
    connect(mnuOpenDatabase, &QAction::triggered, this, &frmRecipes::LoadDatabase);

    // The panels show what the lists' selections say, however the selection came about.
    connect(lvRecipes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmRecipes::ShowCurrentRecipe);
    connect(lvRecipeIng->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmRecipes::ShowCurrentLine);

    lvRecipes->SetRenameHandler(
        [this](const QString& key, const QString& text) { return RenameRecipe(key, text); });
    mnuAddRecipe = AddKeyCommand(lvRecipes, Qt::Key_Insert, QStringLiteral("&Add Recipe"));
    connect(mnuAddRecipe, &QAction::triggered, this, &frmRecipes::AddRecipe);
    mnuRenameRecipe = AddKeyCommand(lvRecipes, Qt::Key_F2, QStringLiteral("&Rename Recipe"));
    connect(mnuRenameRecipe, &QAction::triggered, this, &frmRecipes::StartRename);
    mnuRemoveRecipe = AddKeyCommand(lvRecipes, Qt::Key_Delete, QStringLiteral("Re&move Recipe"));
    connect(mnuRemoveRecipe, &QAction::triggered, this, &frmRecipes::RemoveRecipe);
    connect(lvRecipes, &KeyedListView::ColumnClick, this,
            [this](int column) { SortRows(lvRecipes, column, false); });
    ShowHintOnFocus(lvRecipes, m_context,
                    QStringLiteral("Press F2 to edit the name of the recipe, INS to add a new "
                                   "recipe, and DEL to delete the current recipe ..."));

    mnuAddLine = AddKeyCommand(lvRecipeIng, Qt::Key_Insert, QStringLiteral("Add &Ingredient Line"));
    connect(mnuAddLine, &QAction::triggered, this, &frmRecipes::AddIngredient);
    mnuRemoveLine =
        AddKeyCommand(lvRecipeIng, Qt::Key_Delete, QStringLiteral("Remove Ingredient &Line"));
    connect(mnuRemoveLine, &QAction::triggered, this, &frmRecipes::RemoveIngredient);
    // Where an ingredient or a glass is used: from the line list and the Glass box.
    mnuShowUsingIngredient = new QAction(QStringLiteral("Show Recipes Using It"), lvRecipeIng);
    mnuShowUsingIngredient->setObjectName(QStringLiteral("mnuShowUsingIngredient"));
    // Like the key commands: disabled only while a menu shows that it cannot act.
    mnuShowUsingIngredient->setShortcutContext(Qt::WidgetShortcut);
    mnuShowUsingIngredient->setToolTip(
        QStringLiteral("Show the recipes that use the current line's ingredient"));
    lvRecipeIng->addAction(mnuShowUsingIngredient);
    connect(mnuShowUsingIngredient, &QAction::triggered, this, [this] {
        if (const auto line = CurrentIngredient()) ShowRecipesUsingIngredient(line->Name);
    });
    mnuShowUsingGlass = new QAction(QStringLiteral("Show Recipes Using It"), cboGlass);
    mnuShowUsingGlass->setObjectName(QStringLiteral("mnuShowUsingGlass"));
    mnuShowUsingGlass->setShortcutContext(Qt::WidgetShortcut);
    mnuShowUsingGlass->setToolTip(
        QStringLiteral("Show the recipes served in the current recipe's glass"));
    cboGlass->addAction(mnuShowUsingGlass);
    connect(mnuShowUsingGlass, &QAction::triggered, this, [this] {
        if (const auto glass = CurrentGlass(); glass && CurrentRecipe())
            ShowRecipesUsingGlass(glass->Name);
    });

    // Every command of the lists is also in the Actions menu and in the list's context menu;
    // each "Show Recipes Using It" goes with the commands of its own control.
    mnuActions->addSeparator();
    mnuActions->addActions({mnuAddRecipe, mnuRenameRecipe, mnuRemoveRecipe, mnuShowUsingGlass});
    mnuActions->addSeparator();
    mnuActions->addActions({mnuAddLine, mnuRemoveLine, mnuShowUsingIngredient});
    mnuActions->setToolTipsVisible(true);
    ShowCommandsIn(mnuActions);
    // The Glass box's context menu: a right click, the Menu key or Shift+F10.
    cboGlassMenu = new QMenu(cboGlass);
    cboGlassMenu->setObjectName(QStringLiteral("cboGlassContextMenu"));
    cboGlassMenu->addAction(mnuShowUsingGlass);
    ShowCommandsIn(cboGlassMenu);
    cboGlass->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cboGlass, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { cboGlassMenu->popup(cboGlass->mapToGlobal(at)); });
    auto* glassMenuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), cboGlass, nullptr,
                                       nullptr, Qt::WidgetShortcut);
    connect(glassMenuKey, &QShortcut::activated, this,
            [this] { cboGlassMenu->popup(cboGlass->mapToGlobal(cboGlass->rect().bottomLeft())); });
    AddContextMenu(lvRecipes);
    AddContextMenu(lvRecipeIng);
    connect(lvRecipeIng, &KeyedListView::ColumnClick, this,
            [this](int column) { SortRows(lvRecipeIng, column, false); });
    ShowHintOnFocus(lvRecipeIng, m_context,
                    QStringLiteral("Press INS to add a new ingredient to the recipe, and DEL to "
                                   "delete the current ingredient from the recipe ..."));

    connect(filterLine, &FilterLine::FilterChanged, this, &frmRecipes::ApplyFilter);
    lvRecipes->AttachFilterLine(filterLine);
    ShowHintOnFocus(filterLine->Edit(), m_context,
                    QStringLiteral("Type part of a name to show only the recipes that contain it; "
                                   "ENTER or DOWN goes to the first one, ESC shows all again ..."));
    ShowHintOnFocus(filterLine->ModeBox(), m_context,
                    QStringLiteral("Choose what the text is looked for in: the recipe's name, "
                                   "its ingredients or its glass ..."));
    // The title counts what the list shows, however the rows came and went.
    connect(lvRecipes, &KeyedListView::ShownCountChanged, this, &frmRecipes::SetTitle);

    ClearHintOnClose(this, m_context);
    // The amount list has no hint of its own.
    ShowHintOnFocus(cboGlass, m_context,
                    QStringLiteral("Select the glass used by the current recipe here ..."));
    ShowHintOnFocus(cboLevel, m_context,
                    QStringLiteral("Select the skill level for the current ingredient here ..."));
    ShowHintOnFocus(cboPriority, m_context,
                    QStringLiteral("Edit the priority of the current ingredient here ..."));
    ShowHintOnFocus(txtInstructions, m_context,
                    QStringLiteral("Edit the instructions for the current recipe here ..."));

    connect(cboGlass, &QComboBox::activated, this, &frmRecipes::cboGlass_Click);
    connect(cboLevel, &QComboBox::activated, this, &frmRecipes::cboLevel_Click);
    connect(cboPriority, &QComboBox::activated, this, &frmRecipes::cboPriority_Click);
    // The instructions and the amount go into the recipe and line shown as they are typed or
    // picked, one step per visit to the control.
    m_instructionsSteps = TypingSteps::ForTextBox<RecipeInstructionsField>(
        txtInstructions, m_context, this, [this]() -> TypingSteps::Target {
            if (m_showing || !m_shownRecipe) return {};
            return {m_shownRecipe->Name, {}};
        });
    m_amountSteps = TypingSteps::ForList<LineAmountField>(
        cboAmount, m_context, this, [this]() -> TypingSteps::Target {
            if (m_showing || !m_shownRecipe || !m_shownLine) return {};
            return {m_shownRecipe->Name, m_shownLine->ThisKey};
        });

    connect(m_context.document.get(), &Document::CommitPendingEdits, lvRecipes,
            &KeyedListView::EndLabelEdit);
    connect(m_context.document.get(), &Document::Changed, this, &frmRecipes::Follow);
    // Another recipe database was opened: the lists show its recipes.
    connect(m_context.document.get(), &Document::RecipesReloaded, this, &frmRecipes::Load);

    SetRecipeControlsEnabled(false);
    SetLineControlsEnabled(false);
    ArrangeControls();
}

frmRecipes::~frmRecipes() = default;

void frmRecipes::SetIngredientPicker(IngredientPicker* picker) {
    m_picker = picker ? picker : m_ownPicker.get();
}

QList<QMenu*> frmRecipes::Menus() const { return {mnuActions}; }

void frmRecipes::EnableCommands() {
    const bool recipe = CurrentRecipe() != nullptr;
    mnuRenameRecipe->setEnabled(recipe);
    mnuRemoveRecipe->setEnabled(recipe);
    mnuAddLine->setEnabled(recipe);
    mnuRemoveLine->setEnabled(recipe && CurrentIngredient());
    mnuShowUsingIngredient->setEnabled(recipe && CurrentIngredient());
    mnuShowUsingGlass->setEnabled(recipe && CurrentGlass());
}

void frmRecipes::Find() { filterLine->Open(); }

void frmRecipes::Activated() {
    if (QMdiSubWindow* sub = SubWindow()) sub->raise();
}

// ---------------------------------------------------------------------------------------------
// Loading

void frmRecipes::Load() {
    FillChoiceLists();
    m_removedRows.clear();

    lvRecipes->Clear();
    // An open filter goes on showing what it matches among these recipes.
    ApplyFilter();
    const KeyedCollection<Recipe>& recipes = m_context.db->colRecipes;
    QList<KeyedListView::Row> rows;
    rows.reserve(recipes.Count());
    // Whether a line's ingredient is measured in ounces, by the name the line uses: a
    // large database names the same few thousand ingredients hundreds of thousands of times.
    QHash<QString, bool> ounces;
    QHash<qint32, QString> texts;  // few distinct totals: share their texts
    const auto total = [&](const Recipe& recipe) {
        double sixteenths = 0;
        for (const auto& line : recipe.RecipeIngredients) {
            auto known = ounces.constFind(line->Name);
            if (known == ounces.constEnd()) {
                const auto ingredient = m_context.db->colIngredients.Item(line->Name);
                known = ounces.insert(line->Name, ingredient && ingredient->Ounces());
            }
            if (*known) sixteenths += line->Amount;
        }
        const auto whole = static_cast<qint32>(RoundHalfEven(sixteenths));
        auto text = texts.constFind(whole);
        if (text == texts.constEnd()) text = texts.insert(whole, FractionText(whole));
        return *text;
    };
    for (const auto& recipe : recipes) rows.append({recipe->Name, recipe->Name, {total(*recipe)}});
    lvRecipes->AddRows(rows);

    // The window is placed when it is created; opening another recipe database later leaves
    // it where and as large as the user put it.
    QMdiSubWindow* sub = SubWindow();
    if (sub && !m_placed) {
        m_placed = true;
        if (!(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
            sub->move(0, 0);
            // The designed outer size, but never less than the frame around the designed
            // client area needs, so no control is cut off under a larger title bar.
            const QMargins frame = sub->contentsMargins();
            const QSize client(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));
            const QSize outer(Twips::ToPixelsX(OuterWidth), Twips::ToPixelsY(OuterHeight));
            sub->resize(outer.expandedTo(
                client + QSize(frame.left() + frame.right(), frame.top() + frame.bottom())));
        }
    }

    SortRows(lvRecipes, 0, true);
    modCellarix::AutoSizeColumns(lvRecipes);
    lvRecipes->SelectIndex(lvRecipes->IndexAtShownRow(0));
    ShowCurrentRecipe();
    SetTitle();
}

void frmRecipes::FillAmountList() {
    QScopedValueRollback<bool> showing(m_showing, true);
    QStringList texts;
    texts.reserve(256);
    texts.append(QStringLiteral("(NONE)"));
    for (int code = 1; code <= 255; ++code)
        texts.append(modGeneralAmounts::AmountText(static_cast<quint8>(code)));
    cboAmount->clear();
    cboAmount->addItems(texts);
}

void frmRecipes::FillChoiceLists() {
    QScopedValueRollback<bool> showing(m_showing, true);
    FillAmountList();

    cboPriority->clear();
    for (int i = 1; i <= 9; ++i)
        cboPriority->addItem(QStringLiteral("Priority ") + QString::number(i));
    cboPriority->addItem(QStringLiteral("Garnish"));
    // Nothing is chosen until a line is shown.
    cboPriority->setCurrentIndex(-1);

    cboGlass->clear();
    m_glassIndex.clear();
    for (const auto& glass : m_context.db->colGlasses) {
        m_glassIndex.insert(KeyedCollection<Glass>::Fold(glass->Name), cboGlass->count());
        cboGlass->addItem(glass->Name, glass->Name);
    }
    cboGlass->setCurrentIndex(-1);
}

void frmRecipes::SetTitle() {
    const QString all = QString::number(m_context.db->colRecipes.Count());
    setWindowTitle(QStringLiteral("Recipes - (") +
                   (lvRecipes->IsFiltered()
                        ? QString::number(lvRecipes->ShownCount()) + QStringLiteral(" of ") + all
                        : all) +
                   QStringLiteral(" Entries)"));
}

void frmRecipes::ApplyFilter() {
    const QString text = filterLine->Text();
    if (text.isEmpty()) {
        lvRecipes->ClearFilter();
    } else if (filterLine->Mode() == ByName) {
        lvRecipes->SetFilter([text](const QString&, const QString& name) {
            return name.contains(text, Qt::CaseInsensitive);
        });
    } else {
        lvRecipes->SetFilter(
            [users = RecipesUsing(static_cast<FilterMode>(filterLine->Mode()), text)](
                const QString& key, const QString&) { return users.contains(key); });
    }
    SetTitle();
}

QSet<QString> frmRecipes::RecipesUsing(FilterMode mode, const QString& text) const {
    return m_context.document->Uses().Matching(
        mode == ByGlass ? DataChange::Record::Glass : DataChange::Record::Ingredient, text);
}

QString frmRecipes::TotalOuncesText(const Recipe& recipe) const {
    return FractionText(
        static_cast<qint32>(RoundHalfEven(recipe.TotalOunces(m_context.db->colIngredients))));
}

QString frmRecipes::PriorityText(int priority) {
    if (priority + 1 == 10) return QStringLiteral("Garnish");
    return QStringLiteral("Priority ") + QString::number(priority + 1);
}

// ---------------------------------------------------------------------------------------------
// Current records

std::shared_ptr<Recipe> frmRecipes::CurrentRecipe() const {
    if (lvRecipes->SelectedIndex() < 0) return {};
    return m_context.db->colRecipes.Item(lvRecipes->SelectedKey());
}

std::shared_ptr<Glass> frmRecipes::CurrentGlass() const {
    const int index = cboGlass->currentIndex();
    if (index < 0) return {};
    return m_context.db->colGlasses.Item(cboGlass->itemData(index).toString());
}

std::shared_ptr<RecipeIngredient> frmRecipes::CurrentIngredient() const {
    const auto recipe = CurrentRecipe();
    if (!recipe || lvRecipeIng->SelectedIndex() < 0) return {};
    return recipe->RecipeIngredients.Item(lvRecipeIng->SelectedKey());
}

// ---------------------------------------------------------------------------------------------
// The panel

void frmRecipes::SetRecipeControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblGlass, cboGlass, lblLevel, cboLevel,
                                                      lvRecipeIng, txtInstructions})
        w->setEnabled(enabled);
}

void frmRecipes::SetLineControlsEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblAmount, cboAmount, lblPriority, cboPriority})
        w->setEnabled(enabled);
}

void frmRecipes::SelectGlass(const QString& name) {
    // A glass that is not in the list (renamed, removed, or from another file) shows as no
    // selection; the recipe keeps its value until the user chooses a glass.
    const int index =
        name.isEmpty() ? -1 : m_glassIndex.value(KeyedCollection<Glass>::Fold(name), -1);
    cboGlass->setCurrentIndex(index);
}

void frmRecipes::ShowCurrentRecipe() {
    const auto recipe = CurrentRecipe();
    QScopedValueRollback<bool> showing(m_showing, true);
    m_shownRecipe = recipe;
    ++m_listVisit;

    if (!recipe) {
        SetRecipeControlsEnabled(false);
        cboGlass->setCurrentIndex(-1);
        cboLevel->setCurrentIndex(-1);
        lvRecipeIng->Clear();
        m_instructionsSteps->ShowText(QString());
        // No line either: the line controls are cleared too, so that nothing stale shows.
        ShowCurrentLine();
        return;
    }

    SetRecipeControlsEnabled(true);
    SetLineControlsEnabled(true);
    SelectGlass(recipe->Glass);
    // A level outside the list shows as no selection and is kept until the user chooses.
    cboLevel->setCurrentIndex(recipe->Level < cboLevel->count() ? recipe->Level : -1);

    lvRecipeIng->Clear();
    QList<KeyedListView::Row> rows;
    rows.reserve(recipe->RecipeIngredients.Count());
    for (const auto& line : recipe->RecipeIngredients)
        rows.append({line->ThisKey, line->Name, {PriorityText(line->Priority)}});
    lvRecipeIng->AddRows(rows);
    SortRows(lvRecipeIng, 1, true);
    modCellarix::AutoSizeColumns(lvRecipeIng);
    if (lvRecipeIng->Count() > 0) lvRecipeIng->SelectIndex(0);
    ShowCurrentLine();

    m_instructionsSteps->ShowText(recipe->Instructions);
}

void frmRecipes::ShowCurrentLine() {
    const auto line = CurrentIngredient();
    QScopedValueRollback<bool> showing(m_showing, true);
    m_shownLine = line;
    ++m_listVisit;
    m_amountSteps->NewVisit();
    if (!line) {
        SetLineControlsEnabled(false);
        cboAmount->setCurrentIndex(0);
        cboPriority->setCurrentIndex(-1);
    } else {
        SetLineControlsEnabled(true);
        const qint64 amount = RoundHalfEven(line->Amount);
        cboAmount->setCurrentIndex(
            amount >= 0 && amount < cboAmount->count() ? static_cast<int>(amount) : -1);
        // A priority outside the list shows as no selection and is kept until changed.
        cboPriority->setCurrentIndex(line->Priority < cboPriority->count() ? line->Priority : -1);
    }
}

void frmRecipes::RefreshTotal(const QString& recipeKey) {
    const auto recipe = m_context.db->colRecipes.Item(recipeKey);
    const int row = lvRecipes->IndexOfKey(recipeKey);
    if (!recipe || row < 0) return;
    lvRecipes->SetSubItemAt(row, 1, TotalOuncesText(*recipe));
    modCellarix::AutoSizeColumns(lvRecipes);
}

void frmRecipes::cboGlass_Click() {
    const auto glass = CurrentGlass();
    if (!glass) {
        // The glass was removed since the list was filled: the recipe keeps its glass.
        cboGlass->setCurrentIndex(-1);
        return;
    }
    const auto recipe = CurrentRecipe();
    if (recipe && recipe->Glass != glass->Name)
        m_context.Do(
            new SetRecipeGlassCommand(*m_context.document, recipe->Name, glass->Name, m_listVisit),
            this);
}

void frmRecipes::cboLevel_Click() {
    const int index = cboLevel->currentIndex();
    if (index < 0) return;
    const auto recipe = CurrentRecipe();
    if (!recipe) {
        cboLevel->setCurrentIndex(-1);
        return;
    }
    if (recipe->Level != index)
        m_context.Do(new SetRecipeLevelCommand(*m_context.document, recipe->Name,
                                               static_cast<quint8>(index), m_listVisit),
                     this);
}

void frmRecipes::cboPriority_Click() {
    const int index = cboPriority->currentIndex();
    const auto recipe = CurrentRecipe();
    const auto line = CurrentIngredient();
    if (index < 0 || !line) return;
    if (line->Priority != index)
        m_context.Do(new SetLinePriorityCommand(*m_context.document, recipe->Name, line->ThisKey,
                                                static_cast<quint8>(index), m_listVisit),
                     this);
}

// ---------------------------------------------------------------------------------------------
// Recipe commands

void frmRecipes::AddRecipe() {
    const bool yes = m_context.messages->Question(
        QStringLiteral("ADD RECIPE"), QStringLiteral("Add a new recipe to the database ?"));
    lvRecipes->setFocus();
    if (!yes) return;

    // A recipe of that name that was there already (in any letter case) is selected instead,
    // and the history gets no step that changes nothing.
    if (!m_context.db->colRecipes.Contains(NewRecipeName)) {
        m_context.Do(new AddRecipeCommand(*m_context.document, NewRecipeName), this);
        return;
    }
    SelectRecipe(m_context.db->colRecipes.Item(NewRecipeName)->Name);
}

void frmRecipes::RemoveRecipe() {
    const auto recipe = CurrentRecipe();
    if (!recipe) {
        m_context.messages->Information(InputError, QStringLiteral("No current recipe."));
        lvRecipes->setFocus();
        return;
    }
    const bool yes = m_context.messages->Question(
        QStringLiteral("REMOVE RECIPE"),
        QStringLiteral("Remove recipe '") + recipe->Name + QStringLiteral("' ?"));
    lvRecipes->setFocus();
    if (!yes) return;

    m_context.Do(new RemoveRecipeCommand(*m_context.document, recipe->Name), this);
}

bool frmRecipes::RenameRecipe(const QString& key, const QString& newText) {
    // Names are kept in the form the file gives them back, so that no two names can
    // collide after the next load.
    const QString name = FixedText::StoredForm(newText);
    if (name.isEmpty()) return false;

    KeyedCollection<Recipe>& recipes = m_context.db->colRecipes;
    if (recipes.Contains(name)) {
        m_context.messages->Information(
            InputError,
            QStringLiteral("Recipe '") + name + QStringLiteral("' already in the database."));
        lvRecipes->setFocus();
        return false;
    }
    // The edited row names the recipe, whichever row is selected by now.
    if (lvRecipes->IndexOfKey(key) < 0 || !recipes.Contains(key)) return false;
    m_context.Do(new RenameRecipeCommand(*m_context.document, key, name), this);
    return true;
}

void frmRecipes::StartRename() {
    if (CurrentRecipe() && !lvRecipes->IsEditing()) lvRecipes->StartLabelEdit();
}

void frmRecipes::SyncRecipeRow(const QString& key, bool atTop) {
    const auto recipe = m_context.db->colRecipes.Item(key);
    const int row = lvRecipes->IndexOfKey(key);
    if (recipe && row < 0) {
        const auto removed = m_removedRows.constFind(key);
        const int at = removed != m_removedRows.constEnd()
                           ? std::clamp(*removed, 0, lvRecipes->Count())
                           : (atTop ? 0 : PlaceByName(recipe->Name));
        m_removedRows.remove(key);
        lvRecipes->AddRow(recipe->Name, recipe->Name, {TotalOuncesText(*recipe)}, at);
    } else if (!recipe && row >= 0) {
        m_removedRows.insert(key, row);
        lvRecipes->RemoveRowAt(row);
    }
}

int frmRecipes::PlaceByName(const QString& name) const {
    // The list was filled sorted by name (either way round); rows added or renamed since stay
    // where they were put. So the row goes after the one that comes just before it by name,
    // or else before the one that comes just after it.
    const bool descending = lvRecipes->HeaderTag(0) == QLatin1String("DSC");
    const auto before = [descending](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    };
    int previous = -1;
    int next = -1;
    for (int i = 0; i < lvRecipes->Count(); ++i) {
        const QString text = lvRecipes->TextAt(i);
        if (before(text, name)) {
            if (previous < 0 || before(lvRecipes->TextAt(previous), text)) previous = i;
        } else if (next < 0 || before(text, lvRecipes->TextAt(next))) {
            next = i;
        }
    }
    if (previous >= 0) return previous + 1;
    return next >= 0 ? next : 0;
}

void frmRecipes::ShowRecipe(const QString& key) {
    SelectRecipe(key);
    lvRecipes->setFocus(Qt::OtherFocusReason);
}

void frmRecipes::SelectRecipe(const QString& key) {
    const int row = lvRecipes->IndexOfKey(key);
    if (row < 0) return;
    if (lvRecipes->SelectedIndex() == row)
        ShowCurrentRecipe();
    else
        lvRecipes->SelectIndex(row);
    lvRecipes->EnsureRowVisible(row);
}

void frmRecipes::Follow(const DataChange& change) {
    using Kind = DataChange::Kind;
    const Document& document = *m_context.document;
    // Undo and redo, and this window's own edits, select the record the step changed.
    const bool select = document.Replaying() || document.MadeBy(this);
    if (change.record != DataChange::Record::Recipe) {
        // A glass or an ingredient changed: the choice lists and the panel show them.
        if (change.record == DataChange::Record::Glass) FillChoiceLists();
        ShowCurrentRecipe();
        return;
    }

    const QString key = change.Key();
    switch (change.kind) {
        case Kind::Added:
        case Kind::Removed:
            // A recipe this window adds goes at the top, where the user sees it.
            for (const QString& recipe : change.keys) SyncRecipeRow(recipe, document.MadeBy(this));
            SetTitle();
            if (select && change.kind == Kind::Added && !key.isEmpty())
                SelectRecipe(key);
            else
                ShowCurrentRecipe();
            break;
        case Kind::Renamed: {
            // The row keeps its place and takes the new key and name (the list is not kept
            // sorted).
            const int row = lvRecipes->IndexOfKey(change.oldKey);
            if (row >= 0) {
                lvRecipes->SetKeyAt(row, key);
                lvRecipes->SetTextAt(row, key);
            }
            RefreshTotal(key);
            if (select) SelectRecipe(key);
            break;
        }
        case Kind::Changed:
            // This window's own choice of a value already shows in its controls.
            if (document.MadeBy(this)) break;
            if (select && !key.isEmpty())
                SelectRecipe(key);
            else if (m_shownRecipe && change.keys.contains(m_shownRecipe->Name))
                ShowCurrentRecipe();
            break;
        case Kind::LineAdded:
        case Kind::LineRemoved:
        case Kind::LineChanged:
            RefreshTotal(key);
            if (document.MadeBy(this) && m_shownRecipe && m_shownRecipe->Name == key)
                FollowOwnLineEdit(change);
            else if (document.Replaying())
                SelectLine(key, change.lineKey);
            else if (m_shownRecipe && m_shownRecipe->Name == key)
                ShowCurrentRecipe();
            break;
    }
    modCellarix::AutoSizeColumns(lvRecipes);
}

void frmRecipes::FollowOwnLineEdit(const DataChange& change) {
    // The line list keeps its order: a new line goes at the top, selected.
    if (change.kind == DataChange::Kind::LineAdded) {
        const auto line = m_shownRecipe->RecipeIngredients.Item(change.lineKey);
        if (!line) return;
        lvRecipeIng->SelectIndex(
            lvRecipeIng->AddRow(line->ThisKey, line->Name, {PriorityText(line->Priority)}, 0));
        modCellarix::AutoSizeColumns(lvRecipeIng);
        ShowCurrentLine();
    } else if (change.kind == DataChange::Kind::LineRemoved) {
        lvRecipeIng->RemoveRow(change.lineKey);
        modCellarix::AutoSizeColumns(lvRecipeIng);
        ShowCurrentLine();
    } else {
        RefreshLine(change.lineKey);
    }
}

void frmRecipes::SelectLine(const QString& recipe, const QString& lineKey) {
    SelectRecipe(recipe);
    if (lvRecipeIng->IndexOfKey(lineKey) < 0) return;
    lvRecipeIng->SelectKey(lineKey);
    ShowCurrentLine();
}

void frmRecipes::RefreshLine(const QString& lineKey) {
    const auto line = m_shownRecipe ? m_shownRecipe->RecipeIngredients.Item(lineKey) : nullptr;
    const int row = lvRecipeIng->IndexOfKey(lineKey);
    if (line && row >= 0) lvRecipeIng->SetSubItemAt(row, 1, PriorityText(line->Priority));
}

// ---------------------------------------------------------------------------------------------
// Line commands

void frmRecipes::ShowRecipesUsingIngredient(const QString& name) {
    filterLine->Filter(name, ByIngredient);
    lvRecipes->setFocus(Qt::OtherFocusReason);
}

void frmRecipes::ShowRecipesUsingGlass(const QString& name) {
    filterLine->Filter(name, ByGlass);
    lvRecipes->setFocus(Qt::OtherFocusReason);
}

void frmRecipes::AddIngredient() {
    const auto recipe = CurrentRecipe();
    if (!recipe) {
        m_context.messages->Information(InputError, QStringLiteral("No current recipe."));
        lvRecipeIng->setFocus();
        return;
    }
    const IngredientPicker::Choice choice = m_picker->PickIngredient(this);
    lvRecipeIng->setFocus();
    if (choice.ingredient.isEmpty()) return;
    if (choice.showRecipes) {
        ShowRecipesUsingIngredient(choice.ingredient);
        return;
    }
    const QString& chosen = choice.ingredient;

    const QString lineKey = NewUniqueKey();
    if (lineKey.isEmpty()) return;
    m_context.Do(new AddRecipeLineCommand(*m_context.document, recipe->Name, lineKey, chosen),
                 this);
}

void frmRecipes::RemoveIngredient() {
    const auto recipe = CurrentRecipe();
    if (!recipe) {
        m_context.messages->Information(InputError, QStringLiteral("No current recipe."));
        lvRecipeIng->setFocus();
        return;
    }
    const auto line = CurrentIngredient();
    if (!line) {
        m_context.messages->Information(InputError, QStringLiteral("No current ingredient."));
        lvRecipeIng->setFocus();
        return;
    }
    const bool yes = m_context.messages->Question(
        QStringLiteral("REMOVE INGREDIENT"),
        QStringLiteral("Remove ingredient '") + line->Name + QStringLiteral("' ?"));
    lvRecipeIng->setFocus();
    if (!yes) return;

    m_context.Do(new RemoveRecipeLineCommand(*m_context.document, recipe->Name, line->ThisKey),
                 this);
}

// ---------------------------------------------------------------------------------------------
// Another recipe database

void frmRecipes::LoadDatabase() {
    FileOpenRequest request;
    request.title = QStringLiteral("Select the recipe database to edit ...");
    request.filter = QStringLiteral("All Files (*.*)");
    request.initialFile = m_context.db->strRecipeDatabase;
    request.mustExist = true;
    request.mustBeWritable = true;
    const QString chosen = m_context.fileOpen->GetOpenFileName(request);
    // The list follows the new recipes as they are announced.
    if (!chosen.isEmpty()) m_context.session->SwitchRecipeDatabase(chosen);
    lvRecipes->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Window events

bool frmRecipes::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A combo box's own drop-down takes the focus for a moment; that does not leave it.
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Each time a list is entered, its choices start a new step.
        if (type == QEvent::FocusIn &&
            (watched == cboGlass || watched == cboLevel || watched == cboPriority))
            ++m_listVisit;
    }
    return ChildForm::eventFilter(watched, event);
}

void frmRecipes::resizeEvent(QResizeEvent* event) {
    ChildForm::resizeEvent(event);
    ArrangeControls();
    modCellarix::AutoSizeColumns(lvRecipeIng);
    modCellarix::AutoSizeColumns(lvRecipes);
}

void frmRecipes::closeEvent(QCloseEvent* event) {
    // A name still being typed is taken as if the user had pressed Enter.
    lvRecipes->EndLabelEdit();
    ChildForm::closeEvent(event);
}

void frmRecipes::ArrangeControls() {
    // The designed places, in pixels. Room beyond the designed client area goes to the lists
    // and the instructions, full width; the recipe list takes most of the height. A window
    // smaller than the design keeps the designed places (the area scrolls to the rest).
    const QSize design(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));
    const int dw = std::max(0, width() - design.width());
    const int dh = std::max(0, height() - design.height());
    const int linesGrow = dh / 5;
    const int instructionsGrow = dh / 5;
    const int recipesGrow = dh - linesGrow - instructionsGrow;
    const int panelTop = recipesGrow;             // the glass and level row, and below
    const int lineRowTop = panelTop + linesGrow;  // the amount and priority row, and below

    const auto place = [](QWidget* control, QRect design, int down, int wider, int taller) {
        control->setGeometry(design.adjusted(0, down, wider, down + taller));
    };
    place(recipeListArea, Twips::ToPixels(0, 0, ClientWidth, 1395), 0, dw, recipesGrow);
    // At once, not when the area next gets its resize event: a hidden window gets none, and
    // the columns are fitted to the list's width right after this.
    recipeListArea->layout()->setGeometry(recipeListArea->rect());
    place(lblGlass, Twips::ToPixels(120, 1500, 675, 255), panelTop, 0, 0);
    place(cboGlass, Twips::ToPixels(840, 1440, 2280, 330), panelTop, 0, 0);
    place(lblLevel, Twips::ToPixels(3420, 1500, 675, 255), panelTop, 0, 0);
    place(cboLevel, Twips::ToPixels(3960, 1440, 2475, 315), panelTop, 0, 0);
    place(lvRecipeIng, Twips::ToPixels(0, 1800, ClientWidth, 1635), panelTop, dw, linesGrow);
    place(lblAmount, Twips::ToPixels(120, 3540, 675, 255), lineRowTop, 0, 0);
    place(cboAmount, Twips::ToPixels(840, 3480, 1695, 315), lineRowTop, 0, 0);
    place(lblPriority, Twips::ToPixels(2640, 3540, 675, 255), lineRowTop, 0, 0);
    place(cboPriority, Twips::ToPixels(3360, 3480, 4020, 315), lineRowTop, 0, 0);
    place(txtInstructions, Twips::ToPixels(0, 3840, ClientWidth, 1995), lineRowTop, dw,
          instructionsGrow);
}
