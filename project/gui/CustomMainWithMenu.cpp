/*
 * Builds the File and help menus and switches the main window to a borderless full-screen view and
 * back. The help commands call virtual steps that are empty at this level, so a derived window
 * gives them an effect by overriding, without new connections. FullScreenOn saves the window's
 * state, geometry, frame flag and menu-bar visibility in members, and FullScreenOff puts them
 * back. FFullScreen makes the two alternate: a repeated call of either one changes nothing.
 */
#include "project/gui/CustomMainWithMenu.h"

#include "lib/messages/MessageBoxes.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

namespace {

QAction *NewMenuAction(QObject *parent, const char *name, const QString &caption, int helpContext)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    // Zero stands for no help context, so such an action gets none of its own.
    if (helpContext)
        SetHelpContext(action, helpContext);
    return action;
}

} // namespace

TF_CustomMainWithMenu::TF_CustomMainWithMenu(QObject *owner) : TF_CustomMain(owner)
{
    M_File = MenuBar->addMenu(QStringLiteral("&Datei"));
    M_File->setObjectName(QStringLiteral("M_File"));
    act_FileClose = NewMenuAction(this, "act_FileClose", QStringLiteral("Schließen"), 1240);
    act_FileClose->setStatusTip(QStringLiteral("Schließt das Programm."));
    act_HelpIndex = NewMenuAction(this, "act_HelpIndex", QStringLiteral("Inhalt"), 3520);
    act_FloatingHelp = NewMenuAction(this, "act_FloatingHelp", QStringLiteral("Freischwebende Hilfe"), 0);
    act_HelpWWW = NewMenuAction(this, "act_HelpWWW", QStringLiteral("Internet..."), 3540);
    act_HelpMail = NewMenuAction(this, "act_HelpMail", QStringLiteral("Nachricht senden..."), 3550);
    M_AutoUpdate = NewMenuAction(this, "M_AutoUpdate", QStringLiteral("Aktualisierungen"), 3551);
    act_HelpAbout = NewMenuAction(this, "act_HelpAbout", QStringLiteral("Über das Programm..."), 3560);
    M_FullScreen = NewMenuAction(this, "M_FullScreen", QStringLiteral("Vollbild"), 0);
    M_CloseFullScreen = NewMenuAction(this, "M_CloseFullScreen", QStringLiteral("Vollbild beenden"), 0);
    // The two full-screen actions swap their visibility, so only one of them is offered at a time.
    M_CloseFullScreen->setVisible(false);
    act_PDFManualFile = NewMenuAction(this, "act_PDFManualFile", QStringLiteral("Anleitung in PDF."), 0);
    M_Help = new QMenu(QStringLiteral("Hilfe"), this);
    M_Help->setObjectName(QStringLiteral("M_Help"));
    SetHelpContext(M_Help, 3500);
    M_Help->addActions({act_HelpIndex, act_FloatingHelp});
    M_Help->addSeparator();
    M_Help->addActions({act_HelpWWW, act_HelpMail, M_AutoUpdate});
    M_Help->addSeparator();
    M_Help->addActions({act_HelpAbout, act_PDFManualFile});
    addActions({act_FileClose, M_FullScreen, M_CloseFullScreen});
    connect(act_FileClose, &QAction::triggered, this, [this] { close(); });
    connect(act_HelpIndex, &QAction::triggered, this, [this] { HelpIndex(); });
    connect(act_FloatingHelp, &QAction::triggered, this, [this] { ShowFloatingHelpWindow(); });
    connect(act_HelpWWW, &QAction::triggered, this, [this] { OpenMakerWebAddress(); });
    connect(act_HelpMail, &QAction::triggered, this, [this] { SendMessageToMaker(); });
    connect(M_AutoUpdate, &QAction::triggered, this, [this] { ShowUpdateOptions(); });
    connect(act_HelpAbout, &QAction::triggered, this, [this] { ShowAboutBox(); });
    connect(M_FullScreen, &QAction::triggered, this, [this] { FullScreenOn(); });
    connect(M_CloseFullScreen, &QAction::triggered, this, [this] { FullScreenOff(); });
}

TF_CustomMainWithMenu::~TF_CustomMainWithMenu() = default;

void TF_CustomMainWithMenu::FormCreate()
{
    TF_CustomMain::FormCreate();
    // GetManualFileName is virtual, and a call in the constructor would not reach an override, so
    // the decision waits until now. Deleting the action also takes it out of the help menu; the
    // pointer is cleared so that it can be tested later.
    if (act_PDFManualFile && GetManualFileName().isEmpty()) {
        delete act_PDFManualFile;
        act_PDFManualFile = nullptr;
    }
}

QRect TF_CustomMainWithMenu::FullScreenBounds(const QRect &window, const QList<QRect> &screens)
{
    // The centre decides because a window can span two screens. With left 1500 and width 1000 it
    // lies at x = 2000, on a second screen that starts at 1920. Dividing by 2.0 keeps the half of
    // an odd width for the rounding.
    const QPoint centre(int(std::lround(window.left() + window.width() / 2.0)),
                        int(std::lround(window.top() + window.height() / 2.0)));
    for (const QRect &screen : screens)
        if (screen.contains(centre))
            return screen;
    // A centre outside every screen selects the first one; with no screens at all the window's own
    // rectangle comes back.
    return screens.isEmpty() ? window : screens.first();
}

void TF_CustomMainWithMenu::HideMainMenuBar()
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // whole window is not shown.
    FMenuBarWasVisible = !MenuBar->isHidden();
    MenuBar->hide();
}

void TF_CustomMainWithMenu::RestoreMainMenuBar() { MenuBar->setVisible(FMenuBarWasVisible); }

void TF_CustomMainWithMenu::FullScreenOn()
{
    // A second call would save the full-screen values over the normal ones and so lose the way
    // back.
    if (FFullScreen)
        return;
    FFullScreen = true;
    FSavedState = windowState();
    // For a maximised window this is the rectangle it has when not maximised, not its present
    // size.
    FSavedGeometry = normalGeometry();
    FWasFrameless = windowFlags().testFlag(Qt::FramelessWindowHint);
    HideMainMenuBar();
    M_FullScreen->setVisible(false);
    M_CloseFullScreen->setVisible(true);
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const QRect bounds = FullScreenBounds(frameGeometry(), screens);
    // Changing a window flag hides the window in Qt, so its visibility is noted first and show()
    // is called at the end. A window that was hidden before stays hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, true);
    // A maximised state is dropped first, so that the bounds apply to a normal window.
    setWindowState(Qt::WindowNoState);
    setGeometry(bounds);
    if (shown)
        show();
}

void TF_CustomMainWithMenu::FullScreenOff()
{
    if (!FFullScreen)
        return;
    FFullScreen = false;
    const bool shown = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, FWasFrameless);
    // The normal rectangle is set before the state, so a window that was maximised becomes so
    // again and still has its former size to return to.
    if (FSavedGeometry.isValid())
        setGeometry(FSavedGeometry);
    setWindowState(FSavedState);
    if (shown)
        show();
    M_FullScreen->setVisible(true);
    M_CloseFullScreen->setVisible(false);
    RestoreMainMenuBar();
}
