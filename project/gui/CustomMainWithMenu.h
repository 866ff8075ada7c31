#pragma once
// The main-window level that holds the menus: the File menu to which the next level adds its
// commands, the help menu with its actions, closing the program and the full-screen mode. The
// help commands' effects belong to the shell, which fills the steps below.
#include "project/gui/CustomMain.h"

#include <QList>
#include <QRect>

class QAction;
class QMenu;

class TF_CustomMainWithMenu : public TF_CustomMain {
    Q_OBJECT
public:
    explicit TF_CustomMainWithMenu(QObject *owner = nullptr);
    ~TF_CustomMainWithMenu() override;

    QMenu *M_File = nullptr;
    QMenu *M_Help = nullptr;
    QAction *act_FileClose = nullptr;
    QAction *act_HelpIndex = nullptr;
    QAction *act_FloatingHelp = nullptr;
    QAction *act_HelpWWW = nullptr;
    QAction *act_HelpMail = nullptr;
    QAction *M_AutoUpdate = nullptr;
    QAction *act_HelpAbout = nullptr;
    QAction *M_FullScreen = nullptr;
    QAction *M_CloseFullScreen = nullptr;
    // Only while a manual file is named (none in this program: the item is removed at creation).
    QAction *act_PDFManualFile = nullptr;

    void FormCreate() override;

    // ---- the help commands' effects
    virtual void HelpIndex() {}
    virtual void ShowFloatingHelpWindow() {}
    virtual void OpenMakerWebAddress() {}
    virtual void SendMessageToMaker() {}
    virtual void ShowUpdateOptions() {}
    virtual void ShowAboutBox() {}
    virtual QString GetManualFileName() const { return {}; }

    // ---- full screen: the first screen whose area holds the window's centre
    static QRect FullScreenBounds(const QRect &window, const QList<QRect> &screens);
    void FullScreenOn();
    void FullScreenOff();
    bool IsFullScreen() const { return FFullScreen; }
    void HideMainMenuBar();
    void RestoreMainMenuBar();

private:
    bool FFullScreen = false;
    bool FMenuBarWasVisible = true;
    bool FWasFrameless = false;
    Qt::WindowStates FSavedState;
    QRect FSavedGeometry;
};
