/*
 * Builds the side column of a building item page and routes its clicks to the page's diagnostics
 * list and help. The constructor makes the error row, the buttons row and the help frame under one
 * column widget, hooks the clicks of the error panel and fills both displays once. Afterwards the
 * object watches the page's show events, because the buttons row depends on where the page sits at
 * that moment and the error level may have changed while the page was hidden.
 */
#include "project/gui/ItemPagePanels.h"

#include "controls/gui/forms/BarForm.h"
#include "controls/gui/hints/HelpWindow.h"
#include "lib/messages/MessageBoxes.h"
#include "project/gui/PageErrorPanel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Starts at the parent, so a page that is itself a sub-window does not count; running out of
// parents gives false.
bool InsideMdiChild(const QWidget *page)
{
    for (const QWidget *w = page->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(w))
            return true;
    return false;
}
} // namespace

TItemPagePanels::TItemPagePanels(QWidget *page) : QObject(page), FPage(page)
{
    Column = new QWidget(page);
    Column->setObjectName(QStringLiteral("P_SidePanels"));
    auto *column = new QVBoxLayout(Column);
    column->setContentsMargins(0, 0, 0, 0);

    P_Error = new QWidget(Column);
    P_Error->setObjectName(QStringLiteral("P_Error"));
    auto *errorRow = new QHBoxLayout(P_Error);
    errorRow->setContentsMargins(0, 0, 0, 0);
    S_Error = new QLabel(P_Error);
    S_Error->setObjectName(QStringLiteral("S_Error"));
    S_Error->setMinimumWidth(40);
    QXSpeedButton1 = new QToolButton(P_Error);
    QXSpeedButton1->setObjectName(QStringLiteral("QXSpeedButton1"));
    QXSpeedButton1->setText(QStringLiteral("..."));
    QXSpeedButton1->setToolTip(QStringLiteral("Diagnose der aktuellen Daten"));
    connect(QXSpeedButton1, &QToolButton::clicked, this, [this] { P_ErrorClick(); });
    errorRow->addWidget(S_Error, 1);
    errorRow->addWidget(QXSpeedButton1);

    P_Help = new QWidget(Column);
    P_Help->setObjectName(QStringLiteral("P_Help"));
    auto *helpRow = new QHBoxLayout(P_Help);
    helpRow->setContentsMargins(0, 0, 0, 0);
    Sbtn_ErrList = new QToolButton(P_Help);
    Sbtn_ErrList->setObjectName(QStringLiteral("Sbtn_ErrList"));
    Sbtn_ErrList->setText(QStringLiteral("Diagnose"));
    Sbtn_ErrList->setToolTip(QStringLiteral("Diagnose der aktuellen Daten"));
    // Qt flips the checked state before it emits clicked, so the handler already reads the new
    // state: down opens the list, up closes it.
    Sbtn_ErrList->setCheckable(true);
    connect(Sbtn_ErrList, &QToolButton::clicked, this, [this] { Sbtn_ErrListClick(); });
    SB_Help = new QToolButton(P_Help);
    SB_Help->setObjectName(QStringLiteral("SB_Help"));
    SB_Help->setText(QStringLiteral("?"));
    SB_Help->setToolTip(QStringLiteral("Hilfe zu den aktuell eingegebenen Daten."));
    connect(SB_Help, &QToolButton::clicked, this, [this] { SB_HelpClick(); });
    helpRow->addStretch(1);
    helpRow->addWidget(Sbtn_ErrList);
    helpRow->addWidget(SB_Help);
    // Stays hidden until a show event decides, because the page may not have its final parent yet
    // while it is being built.
    P_Help->hide();

    auto *help = new QFrame(Column);
    help->setFrameShape(QFrame::StyledPanel);
    P_Help1 = help;
    P_Help1->setObjectName(QStringLiteral("P_Help1"));
    P_Help1->setMinimumWidth(130);
    auto *helpLayout = new QVBoxLayout(P_Help1);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    PaintHelpPanel(P_Help1);

    column->addWidget(P_Error);
    column->addWidget(P_Help);
    column->addWidget(P_Help1, 1);

    InstallPageErrorClicks(page, P_Error, S_Error);
    page->installEventFilter(this);
    ShowErrorLevel();
    ShowHelp();
}

TItemPagePanels::~TItemPagePanels() = default;

void TItemPagePanels::Sbtn_ErrListClick() { TogglePageErrorList(FPage, Sbtn_ErrList); }

void TItemPagePanels::SB_HelpClick()
{
    // The handler is optional; without one the button does nothing.
    if (ContextHelpHandler)
        ContextHelpHandler(HelpContextOf(FPage));
}

void TItemPagePanels::P_ErrorClick() { ShowPageErrorList(FPage, P_Error); }

void TItemPagePanels::ShowErrorLevel() { ShowPageErrorLevel(S_Error); }

void TItemPagePanels::ShowHelp() { ShowHelpInPanel(FPage, P_Help1); }

bool TItemPagePanels::eventFilter(QObject *watched, QEvent *event)
{
    // The show event is only observed: the base call below answers false, so the page still
    // receives it.
    if (watched == FPage && event->type() == QEvent::Show) {
        P_Help->setVisible(InsideMdiChild(FPage));
        ShowErrorLevel();
    }
    return QObject::eventFilter(watched, event);
}
