/*
 * Runs the modal editing of one variable catalogue and hands back the symbol picked in it. The
 * constructor lends the catalogue to the variables module, whose table the grid shows, and the
 * destructor gives the module its former catalogue back. Table rows and catalogue items share
 * their indexes, so the chosen symbol is read before empty variables are deleted. Accepting and
 * rejecting both end in done(), which takes over the edit, notes the symbol, cleans up and sets
 * FClosed.
 */
#include "catalogue/gui/CatVarWindow.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/CatVarModule.h"
#include "catalogue/variables/VarCat.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TF_CatVar::TF_CatVar(TVarCat &cat, qint32 mode, const QString &helpText, QWidget *parent, TTabPos startCell)
    : QDialog(parent)
    , FCat(&cat)
    , FStartCell(startCell)
{
    setObjectName(QStringLiteral("F_CatVar"));
    setWindowTitle(cat.GetCaption().isEmpty() ? QStringLiteral("Variablen - Allgemein") : cat.GetCaption());
    setProperty("HelpContext", KHelpContext);
    setMinimumSize(492, 296);
    // The program's module, else one of the window's own; a window opened from another one
    // gives the catalogue back when it ends.
    FModule = DM_CatVar();
    if (!FModule)
        FModule = new TDM_CatVar(this);
    // Has to be read before the next line replaces it; the destructor restores from here.
    FPreviousCat = FModule->VarCat();
    FModule->SetVarCat(&cat);

    auto *layout = new QVBoxLayout(this);
    FHelp = new QLabel(helpText, this);
    FHelp->setObjectName(QStringLiteral("P_Help"));
    FHelp->setWordWrap(true);
    FHelp->setVisible(!helpText.trimmed().isEmpty());
    layout->addWidget(FHelp);
    FTable = new TTab(this);
    FTable->setObjectName(QStringLiteral("Tab_Var"));
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    FTable->setFont(font);
    FTable->SetTabData(FModule->TD_Var);
    layout->addWidget(FTable, 1);
    auto *buttons = new QHBoxLayout;
    FApply = new QPushButton(QStringLiteral("Anwenden"), this);
    FApply->setObjectName(QStringLiteral("Btn_Apply"));
    FSelect = new QPushButton(QStringLiteral("Wählen"), this);
    FSelect->setObjectName(QStringLiteral("Btn_Select"));
    FSelect->setVisible(mode != 2);
    FCancel = new QPushButton(QStringLiteral("Schließen"), this);
    FCancel->setObjectName(QStringLiteral("Btn_Cancel"));
    FHelpButton = new QPushButton(QStringLiteral("Hilfe"), this);
    FHelpButton->setObjectName(QStringLiteral("Btn_Help"));
    buttons->addStretch();
    for (QPushButton *b : {FApply, FSelect, FCancel, FHelpButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(FApply, &QPushButton::clicked, this, &TF_CatVar::Apply);
    connect(FSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, [this] {
        DropEmptyVariables();
        reject();
    });
    LoadFormPlacement(this, skUserVersion);
    // Enter and Escape reach the window before the table and its editor (key preview).
    qApp->installEventFilter(this);
    RefreshTable();
}

TF_CatVar::~TF_CatVar()
{
    qApp->removeEventFilter(this);
    // The table lets go of the module's table first (a module of the window's own goes with it).
    FTable->SetTabData(nullptr);
    // FClosed is still false when the window is destroyed without passing through done(), so the
    // cleanup is made up for here.
    if (!FClosed)
        DropEmptyVariables();
    // A catalogue that somebody else has set in the module in the meantime stays there.
    if (FModule && FModule->VarCat() == FCat.data())
        FModule->SetVarCat(FPreviousCat);
}

void TF_CatVar::RefreshTable()
{
    FModule->TD_Var->ResetViews();
    FTable->update();
}

void TF_CatVar::Apply()
{
    // The pending edit goes first, so that the formulas are evaluated with the value just typed.
    FTable->CommitEdit();
    if (FCat)
        FCat->VariablesChanged();
    RefreshTable();
}

// The table row serves as the catalogue index. No catalogue, no current row or a row past the last
// item gives an empty string.
QString TF_CatVar::CurrentSymbol() const
{
    TVarCat *cat = FCat;
    const qint32 row = FTable->CurrentRow();
    const TCatItem *item = cat && row >= 0 && row < cat->GetCount() ? cat->GetCatItem(row) : nullptr;
    return item ? item->GetDisplaySymbol().trimmed() : QString();
}

// After the end the rows may have shifted, so the symbol noted by done() counts. It stays empty
// when the window was cancelled.
QString TF_CatVar::ChosenSymbol() const { return FClosed ? FChosen : CurrentSymbol(); }

void TF_CatVar::DropEmptyVariables()
{
    TVarCat *cat = FCat;
    if (!cat)
        return;
    // The module's record lets go of its item first, as that item may be among those deleted
    // below.
    FModule->R_CatItem->LinkObjectSilently(nullptr);
    // Runs from the back because a deletion moves the later items down: with items 1 and 2 of four
    // empty, deleting 2 leaves 1 in its place.
    for (qint32 i = cat->GetCount() - 1; i >= 0; --i)
        if (TCatItem *item = cat->GetCatItem(i); item && item->IsEmpty())
            cat->DeleteItem(item);
}

// A call after the window has ended goes straight to the base class, so the symbol and the cleanup
// are handled once.
void TF_CatVar::done(int result)
{
    if (FClosed) {
        QDialog::done(result);
        return;
    }
    TVarCat *cat = FCat;
    if (result != QDialog::Rejected) {
        // A pending cell edit is taken over first; a refused one keeps the window open.
        if (!FTable->CommitEdit()) {
            FEnter = false;
            return;
        }
        // Taken before DropEmptyVariables, which can move another item to the current row.
        FChosen = CurrentSymbol();
    }
    // This also runs on cancel: changes already taken into the table are not rolled back and mark
    // the catalogue as modified.
    if (cat && FModule->TD_Var->Changed())
        cat->SetModified(true);
    DropEmptyVariables();
    FClosed = true;
    SaveFormPlacement(this, skUserVersion);
    QDialog::done(result);
}

// The filter sits on the application and sees the key presses of all windows, so it lets through
// those whose widget does not belong to this window. Returning true keeps the key from the table
// and its editor.
bool TF_CatVar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FEnter = true;
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_CatVar::FitHeight()
{
    // Room for the help panel, the buttons and five rows of the table.
    const int rows = FTable->GetRowsBottom(5) + FTable->frameWidth() * 2 + 4;
    const int help = FHelp->isVisible() ? FHelp->heightForWidth(width() - 24) + 6 : 0;
    // With no help text, rows ending at 250 including the frame allowance and buttons 24 high,
    // this gives 0 + 250 + 24 + 36 = 310, which replaces the minimum of 296.
    const int needed = help + rows + FCancel->sizeHint().height() + 36;
    setMinimumHeight(std::max(296, needed));
    if (height() >= needed)
        return;
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    int w = width();
    if (needed > available.height() * 9 / 10 && w < available.width() * 9 / 10)
        w = w * 11 / 10;
    resize(w, needed);
}

// The height is fitted here because the help label counts as visible only once the window is
// shown.
void TF_CatVar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RefreshTable();
    FitHeight();
}

void TF_CatVar::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        FitHeight();
}

void TF_CatVar::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FStartCell.Row >= 0 &&
        FStartCell.Col >= 0) {
        FTable->SetCurrentCell(FStartCell.Row, FStartCell.Col);
        // Used up after the first activation, so that coming back to the window later keeps the
        // user's current cell.
        FStartCell = {-1, -1};
    }
}

void InstallVariablesWindow()
{
    TVarCat::SetVariablesWindowRunner([](TVarCat &cat, QWidget *control, qint32 mode, QString &symbol,
                                         const QString &caption, const QString &explanation) {
        TF_CatVar window(cat, mode, explanation, control);
        // The caller's caption is a fallback for a catalogue without a caption of its own.
        if (!caption.isEmpty() && cat.GetCaption().isEmpty())
            window.setWindowTitle(caption);
        const bool ok = window.exec() == QDialog::Accepted;
        symbol = ok ? window.ChosenSymbol() : QString();
        return ok;
    });
}
