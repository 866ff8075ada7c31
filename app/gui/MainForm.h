#pragma once
// The program's main window "F_Main": the main menu bar of the File commands, the diagnostics and
// the help, the main panel with the docked design window, the product catalogues loaded at
// creation and the shell's part of the start-up (splash window, update check, silent run).
#include "app/gui/CustomMainWithData.h"

#include <QPointer>

class QFrame;
class QMenu;
class TF_About;
class TProjectDrawingWindows;

class TF_Main : public TF_CustomMainWithData {
    Q_OBJECT
public:
    explicit TF_Main(QObject *owner = nullptr);
    ~TF_Main() override;

    QFrame *QXShape1 = nullptr;
    // The picture windows' pop-up (the shared picture container shows it): copy as metafile,
    // save as EMF/WMF, save as DXF/DWG.
    QMenu *PM_Picture = nullptr;
    QAction *act_ResErrList = nullptr;
    TF_ZRG *F_ZRG = nullptr;
    // The project's drawing windows and the commands that open them.
    TProjectDrawingWindows *DrawingWindows = nullptr;

    // The creation of every level, the catalogues and the design window.
    void FormCreate() override;
    // Closing the main window ends the program.
    void FormClose() override;
    // The product catalogues from the catalogue data folder, in the program's order; a catalogue
    // that cannot be read leaves its module empty.
    static void LoadProductCatalogues();
    // The picture and block catalogues of the product catalogues, each loaded in full when its
    // file is there and it is not loaded yet; those whose file is missing are named in one warning
    // (519923) and answered.
    static QStringList LoadPictureAndBlockCatalogues();

    void FreeSplashWindow() override;
    void StartBackgroundUpdateCheck() override;
    bool SilentRunRequested() const override;
    void BeginSilentRun() override;
    void EndSilentRun() override;
    // The silent log's header line, markup included.
    static QString SilentRunHeader(const QString &programTitle, const QDateTime &now);
    void ShowHintInStatusLine(const QString &hint) override;

    void HelpIndex() override;
    void ShowFloatingHelpWindow() override;
    void OpenMakerWebAddress() override;
    void SendMessageToMaker() override;
    void ShowUpdateOptions() override;
    void ShowAboutBox() override;
    void act_ResErrListExecute();
    // The drawing windows close before their drawings go.
    void DocumentReset() override;
    void CloseChildWindows() override;
    // The window actions follow the drawing windows.
    void UpdateWindowActions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The window the start shows as splash window (and the about box while the about command shows it).
QPointer<TF_About> &SplashWindow();
// The main window of the run.
TF_Main *F_Main();
