#include "frmBrowse.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QStandardPaths>
#include <algorithm>

#include "Database.h"
#include "FileOpenDialog.h"
#include "FocusHint.h"
#include "KeyedListView.h"
#include "MessageBoxes.h"
#include "PageLabel.h"
#include "PrintJob.h"
#include "Printer.h"
#include "Twips.h"
#include "modGeneralAmounts.h"

namespace {

// Design values in twips.
constexpr int ClientWidth = 8610;
constexpr int ClientHeight = 4635;
constexpr int ListLeft = 0, ListTop = 0, ListWidth = 2220, ListHeight = 4635;
constexpr int NameColumnWidth = 1900;
constexpr int NameLeft = 2400, NameTop = 120, NameWidth = 4695, NameHeight = 375;
constexpr int GlassLeft = 2520, GlassTop = 600, GlassWidth = 4695, GlassHeight = 375;
constexpr int IngsLeft = 2520, IngsTop = 960, IngsWidth = 720, IngsHeight = 270;
constexpr int AmtLeft = 6600, AmtTop = 960, AmtWidth = 1935, AmtHeight = 3255;
constexpr int PrintLeft = 7320, PrintTop = 4200, PrintWidth = 1215, PrintHeight = 375;
constexpr int IngsMinWidth = 2000, IngsMaxWidth = 5000;
constexpr int Gap = 500;

const QString LineBreak = QStringLiteral("\r\n");

QFont ArialFont(double points, bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* HeadingLabel(QWidget* parent, const char* name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);  // names are shown as typed
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

PageLabel* LinesLabel(QWidget* parent, const char* name, const QFont& font) {
    auto* label = new PageLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    return label;
}

}  // namespace

frmBrowse::frmBrowse(AppContext& context, QWidget* parent) : ChildForm(context, parent) {
    setObjectName(QStringLiteral("frmBrowse"));
    setWindowTitle(QStringLiteral("Recipe Browser"));
    setFont(Twips::WindowFont());
    // The page is paper: black on white whatever the desktop's colours, on screen and so in
    // print, which takes the screen's image.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    page.setColor(QPalette::WindowText, Qt::black);
    setPalette(page);

    lvRecipes = new KeyedListView(this);
    lvRecipes->setObjectName(QStringLiteral("lvRecipes"));
    lvRecipes->SetColumns({QStringLiteral("Name")});
    lvRecipes->setAccessibleName(QStringLiteral("Recipes"));
    lvRecipes->setColumnWidth(0, Twips::ToPixelsX(NameColumnWidth));

    const QFont pageFont = ArialFont(12, false, false);
    lblName = HeadingLabel(this, "lblName", ArialFont(14.25, true, false));
    lblGlass = HeadingLabel(this, "lblGlass", ArialFont(12, false, true));
    // Same font and top, and lines that never wrap: each amount stays beside its name.
    lblIngs = LinesLabel(this, "lblIngs", pageFont);
    lblAmt = LinesLabel(this, "lblAmt", pageFont);

    cmdPrint = new QPushButton(QStringLiteral("Print Recipe"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));

    lvRecipes->setGeometry(Twips::ToPixels(ListLeft, ListTop, ListWidth, ListHeight));
    lblName->setGeometry(Twips::ToPixels(NameLeft, NameTop, NameWidth, NameHeight));
    lblGlass->setGeometry(Twips::ToPixels(GlassLeft, GlassTop, GlassWidth, GlassHeight));
    lblIngs->setGeometry(Twips::ToPixels(IngsLeft, IngsTop, IngsWidth, IngsHeight));
    lblAmt->setGeometry(Twips::ToPixels(AmtLeft, AmtTop, AmtWidth, AmtHeight));
    cmdPrint->setGeometry(Twips::ToPixels(PrintLeft, PrintTop, PrintWidth, PrintHeight));

    MakeMenu();

    connect(lvRecipes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmBrowse::ShowRecipe);
    // A click on the entry already selected changes no selection, yet the user asks to see
    // that recipe as it is now (the editor may have changed it since).
    connect(lvRecipes, &QAbstractItemView::clicked, this, &frmBrowse::ShowRecipe);
    // Another recipe database makes this list stale: list the recipes now in memory.
    connect(m_context.document.get(), &Document::RecipesReloaded, this, &frmBrowse::Load);
    // Edits, their undo and redo: the list and the page follow at once.
    connect(m_context.document.get(), &Document::Changed, this, &frmBrowse::Follow);
    ShowHintOnFocus(lvRecipes, m_context, Hint, false);
    connect(cmdPrint, &QPushButton::clicked, this, &frmBrowse::PrintRecipe);

    resize(sizeHint());
}

frmBrowse::~frmBrowse() = default;

QSize frmBrowse::sizeHint() const {
    return QSize(Twips::ToPixelsX(ClientWidth), Twips::ToPixelsY(ClientHeight));
}

// The commands beyond the button live in the window's menu, which joins the frame's menu bar
// while the browser is active: the page's design keeps its places.
void frmBrowse::MakeMenu() {
    mnuPrint = std::make_unique<QMenu>(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    const auto add = [this](const char* name, const QString& text, void (frmBrowse::*slot)()) {
        QAction* action = mnuPrint->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("mnuPrintRecipe", QStringLiteral("&Print Recipe"), &frmBrowse::PrintRecipe);
    add("mnuPrintPreview", QStringLiteral("Print Pre&view..."), &frmBrowse::PrintPreview);
    add("mnuPrintDialog", QStringLiteral("Pri&nt..."), &frmBrowse::PrintWithDialog)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    add("mnuSaveAsPdf", QStringLiteral("Save as P&DF..."), &frmBrowse::SaveAsPdf);
    mnuPrint->addSeparator();
    add("mnuPrintAll", QStringLiteral("Print &All Recipes..."), &frmBrowse::PrintAllRecipes);
}

QList<QMenu*> frmBrowse::Menus() const { return {mnuPrint.get()}; }

void frmBrowse::Load() {
    const auto& colRecipes = m_context.db->colRecipes;
    QList<KeyedListView::Row> rows;
    rows.reserve(colRecipes.Count());
    for (const auto& recipe : colRecipes) rows.append({recipe->Name, recipe->Name, {}});
    lvRecipes->Clear();
    lvRecipes->AddRows(rows);
    // The tag keeps each entry's position in the collection as it was at loading.
    for (int i = 0; i < lvRecipes->Count(); ++i) lvRecipes->SetTagAt(i, i + 1);
    if (lvRecipes->Count() > 0) lvRecipes->SelectIndex(0);
    ShowRecipe();
}

std::shared_ptr<Recipe> frmBrowse::RecipeOfEntry(int index) const {
    if (index < 0) return nullptr;
    // While the entry's position (its tag) still holds its record, the name finds that same
    // record, in constant time; once positions have moved (records renamed, removed, another
    // file loaded) only the name still finds the record the entry stands for.
    return m_context.db->colRecipes.Item(lvRecipes->KeyAt(index));
}

void frmBrowse::Follow(const DataChange& change) {
    if (change.record != DataChange::Record::Recipe) return;
    switch (change.kind) {
        case DataChange::Kind::Added:
            // Where the recipe stands in the collection: a removal taken back returns to its
            // place, a new recipe goes last.
            for (const QString& key : change.keys) {
                if (lvRecipes->IndexOfKey(key) >= 0) continue;
                const int at = m_context.db->colRecipes.PositionOf(key) - 1;
                lvRecipes->AddRow(key, key, {}, std::clamp(at, 0, lvRecipes->Count()));
            }
            break;
        case DataChange::Kind::Removed:
            for (const QString& key : change.keys) lvRecipes->RemoveRow(key);
            break;
        case DataChange::Kind::Renamed:
            // The entry keeps its place and takes the new name, by which it finds its recipe.
            if (const int row = lvRecipes->IndexOfKey(change.oldKey); row >= 0) {
                lvRecipes->SetKeyAt(row, change.Key());
                lvRecipes->SetTextAt(row, change.Key());
            }
            break;
        default:
            break;
    }
    ShowRecipe();
}

void frmBrowse::ClearPage() {
    lblName->clear();
    lblGlass->clear();
    lblIngs->clear();
    lblAmt->clear();
}

void frmBrowse::ShowRecipe() { FillPage(RecipeOfEntry(lvRecipes->SelectedIndex()).get()); }

void frmBrowse::FillPage(const Recipe* r) {
    if (!r) {
        ClearPage();
        return;
    }
    lblName->setText(r->Name);
    lblGlass->setText(r->Glass);
    QString ings;
    QString amounts;
    for (const auto& line : r->RecipeIngredients) {
        ings += line->Name + LineBreak;
        // Garnishes and lines without an amount keep an empty line, so that the amounts
        // below stay beside their names.
        if (line->Amount > 0 && line->Priority != 9)
            amounts += modGeneralAmounts::AmountText(static_cast<quint8>(line->Amount));
        amounts += LineBreak;
    }
    ings += LineBreak + r->Instructions;
    // Only the instructions wrap; a long name is cut rather than pushing the names below it
    // away from their amounts.
    lblIngs->SetFirstWrappedLine(r->RecipeIngredients.Count() + 1);
    lblIngs->setText(ings);
    lblAmt->setText(amounts);
}

void frmBrowse::resizeEvent(QResizeEvent* event) {
    ChildForm::resizeEvent(event);
    const QSize outer = SubWindow()  ? SubWindow()->size()
                        : isWindow() ? frameGeometry().size()
                                     : size();
    ArrangeControls(Twips::FromPixelsX(outer.width()), Twips::FromPixelsY(outer.height()));
}

void frmBrowse::ArrangeControls(double W, double H) {
    // Sizes below zero (a tiny or minimized window) are kept at zero.
    const int listHeight = std::max(0, static_cast<int>(RoundHalfEven(H - 430)));
    const int ingsHeight = std::max(0, static_cast<int>(RoundHalfEven(H)));
    const int w = static_cast<int>(RoundHalfEven(W - IngsLeft - AmtWidth - Gap));
    const int ingsWidth = std::clamp(w, IngsMinWidth, IngsMaxWidth);
    const int amtLeft = IngsLeft + ingsWidth + Gap;
    int printLeft = static_cast<int>(RoundHalfEven(W - PrintWidth - 200));
    const int printTop = static_cast<int>(RoundHalfEven(H - PrintHeight - 500));
    // The button never covers the list.
    if (ListWidth + 200 > printLeft) printLeft = ListWidth + 200;
    // The amounts get the room a window taller than the design adds, as the names beside
    // them do, so that a long recipe's amounts stay beside their names.
    QRect amt = Twips::ToPixels(amtLeft, AmtTop, AmtWidth, AmtHeight);
    const int extraHeight = std::max(0, height() - Twips::ToPixelsY(ClientHeight));
    amt.setHeight(amt.height() + extraHeight);

    QRect list = Twips::ToPixels(ListLeft, ListTop, ListWidth, listHeight);
    // A window taller than the design (a maximized one has no title bar of its own to
    // allow for) gives the list the client area's whole height.
    if (extraHeight > 0) list.setHeight(height() - list.top());

    lvRecipes->setGeometry(list);
    lblIngs->setGeometry(Twips::ToPixels(IngsLeft, IngsTop, ingsWidth, ingsHeight));
    lblAmt->setGeometry(amt);
    cmdPrint->setGeometry(Twips::ToPixels(printLeft, printTop, PrintWidth, PrintHeight));
}

void frmBrowse::PrintRecipe() {
    Printer* printer = m_context.printer;
    if (!printer || !printer->IsAvailable()) {
        if (printer && m_context.messages->Question(
                           QStringLiteral("PRINT RECIPE"),
                           QStringLiteral("No printer is installed. Save the recipe as a PDF "
                                          "file instead?")))
            SaveAsPdf();
        return;
    }
    const QImage page = grab().toImage();
    const QString jobName = lblName->text().isEmpty() ? windowTitle() : lblName->text();
    if (!printer->PrintImage(page, jobName))
        m_context.messages->Information(QStringLiteral("PRINT ERROR"),
                                        QStringLiteral("The recipe could not be printed."));
}

void frmBrowse::DrawPage(PrintJob& job) const {
    const QList<QWidget*> parts{lblName, lblGlass, lblIngs, lblAmt};
    // The page as the window shows it: from its leftmost label to its rightmost, from the
    // window's top to its bottom, where the screen cuts the text off too.
    QRect area;
    for (const QWidget* part : parts) area |= part->geometry();
    area.setTop(0);
    area &= rect();
    if (area.isEmpty()) return;

    // As large on paper as on the screen (the design is in inches), smaller where the paper
    // is smaller.
    const QRect paper = job.PageRect();
    const double screenDpi = 1440.0 / Twips::PerPixelX();
    const double scale =
        std::min({job.Resolution() / screenDpi, paper.width() / double(area.width()),
                  paper.height() / double(area.height())});
    QPainter& painter = job.Painter();
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(scale, scale);
    for (QWidget* part : parts) {
        const QRect shown = part->rect() & QRect(area.topLeft() - part->pos(), area.size());
        part->render(&painter, part->pos() - area.topLeft() + shown.topLeft(), QRegion(shown),
                     QWidget::DrawChildren);
    }
    painter.restore();
}

QString frmBrowse::AskPdfFile(const QString& title, const QString& suggestedName) {
    if (m_pdfFolder.isEmpty()) {
        m_pdfFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (m_pdfFolder.isEmpty() || !QFileInfo(m_pdfFolder).isDir())
            m_pdfFolder = QDir::homePath();
    }
    // A recipe's name may hold characters that a file name cannot.
    QString name = suggestedName;
    for (const QChar bad : QStringLiteral("/\\:*?\"<>|")) name.replace(bad, QLatin1Char('-'));
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("Recipe"));

    FileOpenRequest request;
    request.title = title;
    request.filter = QStringLiteral("PDF Files (*.pdf)");
    request.initialFile = QDir(m_pdfFolder).filePath(name + QStringLiteral(".pdf"));
    request.mustExist = false;
    request.defaultSuffix = QStringLiteral("pdf");
    const QString file = m_context.fileOpen->GetSaveFileName(request);
    if (!file.isEmpty()) m_pdfFolder = QFileInfo(file).absolutePath();
    return file;
}

void frmBrowse::ReportPrintFailure(const QString& reason) {
    m_context.messages->Information(
        QStringLiteral("PRINT ERROR"),
        reason.isEmpty() ? QStringLiteral("The output could not be written.")
                         : QStringLiteral("The output could not be written: %1").arg(reason));
}

void frmBrowse::PrintPreview() {
    if (!m_context.printer) return;
    m_context.printer->Preview(lblName->text(), [this](PrintJob& job) { DrawPage(job); });
}

void frmBrowse::PrintWithDialog() {
    if (!m_context.printer) return;
    QString error;
    auto job = m_context.printer->StartWithDialog(lblName->text(), 1, error);
    if (!job) {
        if (!error.isEmpty()) ReportPrintFailure(error);
        return;
    }
    DrawPage(*job);
    if (!job->Finish()) ReportPrintFailure(job->ErrorString());
}

void frmBrowse::SaveAsPdf() {
    if (!m_context.printer || !m_context.fileOpen) return;
    const QString file = AskPdfFile(QStringLiteral("Save as PDF"), lblName->text());
    if (file.isEmpty()) return;
    QString error;
    auto job = m_context.printer->StartPdf(file, lblName->text(), error);
    if (!job) {
        ReportPrintFailure(error);
        return;
    }
    DrawPage(*job);
    if (!job->Finish()) ReportPrintFailure(job->ErrorString());
}

void frmBrowse::PrintAllRecipes() {
    Printer* printer = m_context.printer;
    if (!printer) return;
    // The recipes as they are now, kept alive to the last page whatever happens meanwhile.
    std::vector<std::shared_ptr<Recipe>> recipes;
    recipes.reserve(static_cast<size_t>(m_context.db->colRecipes.Count()));
    for (const auto& recipe : m_context.db->colRecipes) recipes.push_back(recipe);
    const int count = static_cast<int>(recipes.size());
    if (count == 0) {
        m_context.messages->Information(QStringLiteral("INVALID ACTION"),
                                        QStringLiteral("There are no recipes to print."));
        return;
    }
    const QString question = count == 1
                                 ? QStringLiteral("Print the one recipe, on 1 page?")
                                 : QStringLiteral("Print all %1 recipes, one page each: %1 pages?")
                                       .arg(QLocale().toString(count));
    if (!m_context.messages->Question(QStringLiteral("PRINT ALL RECIPES"), question)) return;

    // The printer dialog offers a PDF file too; without a printer, a PDF file it is.
    const QString jobName = QStringLiteral("Recipes");
    QString error;
    std::unique_ptr<PrintJob> job;
    if (printer->IsAvailable()) {
        job = printer->StartWithDialog(jobName, count, error);
    } else {
        if (!m_context.fileOpen) return;
        const QString file = AskPdfFile(QStringLiteral("Print All Recipes"), jobName);
        if (file.isEmpty()) return;
        job = printer->StartPdf(file, jobName, error);
    }
    if (!job) {
        if (!error.isEmpty()) ReportPrintFailure(error);
        return;
    }

    // Not the browser's child: the browser may go while the events run, the dialog not.
    QProgressDialog progress(QStringLiteral("Printing the recipes..."), QStringLiteral("Cancel"), 0,
                             count);
    progress.setWindowTitle(QStringLiteral("Print All Recipes"));
    progress.setWindowModality(Qt::ApplicationModal);
    // The pages are drawn on the browser's own labels; the screen keeps the shown recipe.
    setUpdatesEnabled(false);
    QPointer<frmBrowse> alive(this);
    bool written = true;
    bool cancelled = false;
    for (int i = 0; i < count && written; ++i) {
        if (i > 0) written = job->NewPage();
        if (!written) break;
        FillPage(recipes[static_cast<size_t>(i)].get());
        DrawPage(*job);
        progress.setValue(i + 1);  // lets the window events run, the Cancel button's too
        if (!alive) return;        // the program is closing: the job is aborted
        if (progress.wasCanceled()) {
            cancelled = true;
            break;
        }
    }
    ShowRecipe();
    setUpdatesEnabled(true);
    if (cancelled) {
        job->Abort();
        return;
    }
    if (!written || !job->Finish()) ReportPrintFailure(job->ErrorString());
}
