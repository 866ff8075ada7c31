/*
 * Builds the main window on top of its base class and ties it to the program's modules. The
 * constructor arranges menus and connects commands; FormCreate then registers the window, loads
 * the product catalogues and docks the design window, so both must run, in that order. The
 * destructor takes back what was registered outside the window and may start the updater. Modules
 * are reached through global accessors and mostly tested for null, so a part whose module is
 * absent is left out. The splash pointer is shared with the start and with the about command.
 */
#include "app/gui/MainForm.h"

#include "app/AutoUpdate.h"
#include "app/ProgramEnvironment.h"
#include "app/SystemModule.h"
#include "app/gui/AboutBox.h"
#include "app/gui/DM_Actions.h"
#include <QTimer>
#include "app/gui/Actions.h"
#include "rooms/room/DatRoomsZRG.h"
#include "project/building/FloorItems.h"
#include "app/gui/HtmlHelp.h"
#include "app/gui/ProjectDrawingWindows.h"
#include "app/gui/SilentModeLog.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CompanionCatalogues.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/hints/HelpWindow.h"
#include "graph/config/DrawConfig.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatPipesModule.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/CustomDat.h"
#include "project/document/DMDat.h"
#include "project/gui/ZRGForm.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <functional>

namespace {
// Set at the beginning of FormCreate and cleared at the beginning of the destructor, so F_Main()
// answers null outside that span, including during the constructor.
QPointer<TF_Main> GMain;
constexpr qint64 KTextCompanionsMissing = 519923;

// One catalogue step: a missing file or a failure is reported on standard error and leaves the
// module empty.
template <class F> void LoadStep(const char *file, F step)
{
    const char *what = file;
    // The file name is joined straight to the folder, which must therefore end with a separator. A
    // missing file ends the step here, before the module's loader is called.
    if (!QFileInfo::exists(CatalogueDataFolder() + QString::fromUtf8(file))) {
        QTextStream(stderr) << "Catalogue missing: " << file << '\n';
        return;
    }
    // Only Exception is held back, so that one bad catalogue does not stop the ones after it.
    // Anything else thrown passes on to the caller of LoadProductCatalogues.
    try {
        step();
    } catch (const Exception &e) {
        QTextStream(stderr) << "Catalogue " << what << ": " << e.Message() << '\n';
    }
}
} // namespace

// As a QPointer it turns null by itself when the window is deleted, so its users can test it or
// delete through it without knowing who closed the window.
QPointer<TF_About> &SplashWindow()
{
    static QPointer<TF_About> splash;
    return splash;
}

TF_Main *F_Main() { return GMain.data(); }

// The base class has already made the File actions, the menus and the bars; this constructor gives
// them new captions and rearranges them. Nothing here may rely on F_Main(), the catalogues or the
// design window, which arrive with FormCreate.
TF_Main::TF_Main(QObject *owner) : TF_CustomMainWithData(owner)
{
    setObjectName(QStringLiteral("F_Main"));
    setMinimumSize(1000, 737);
    // The File commands with the captions and hints of the main window.
    act_FileNewData->setText(QStringLiteral("Neue Daten"));
    act_FileNewData->setStatusTip(QStringLiteral("Erstellt neue leere Datendatei"));
    SetHelpContext(act_FileNewData, 1110);
    act_FileOpen->setText(QStringLiteral("Daten öffnen..."));
    act_FileOpen->setStatusTip(QStringLiteral("Öffnet vorhandene Datendatei."));
    SetHelpContext(act_FileOpen, 1120);
    act_FileSave->setText(QStringLiteral("Daten speichern"));
    SetHelpContext(act_FileSave, 1130);
    act_FileSaveAs->setText(QStringLiteral("Daten speichern unter..."));
    SetHelpContext(act_FileSaveAs, 1140);
    act_FilePrint->setText(QStringLiteral("Drucken"));
    act_FilePrintPrev->setText(QStringLiteral("Druckvorschau"));
    act_FilePrintFormat->setText(QStringLiteral("Druckformat..."));
    SetHelpContext(M_FileMRU, 1250);
    act_ResErrList = new QAction(QStringLiteral("Diagnose"), this);
    act_ResErrList->setObjectName(QStringLiteral("act_ResErrList"));
    act_ResErrList->setToolTip(QStringLiteral("Diagnose"));
    act_ResErrList->setStatusTip(QStringLiteral("Zeigt das Diagnosefenster mit einer Liste der bei den Berechnungen "
                                                "erkannten Warnungen und Fehler an."));
    connect(act_ResErrList, &QAction::triggered, this, [this] { act_ResErrListExecute(); });
    M_FileMRU->setTitle(QStringLiteral("Zuletzt verwendet"));

    // The main menu bar: New | Open, recent | Save, Save as | Diagnose | Hilfe, and Schließen on the right.
    MenuBar->clear();
    MenuBar->setObjectName(QStringLiteral("TB_Menu"));
    MenuBar->addAction(act_FileNewData);
    MenuBar->addSeparator();
    MenuBar->addAction(act_FileOpen);
    MenuBar->addMenu(M_FileMRU);
    MenuBar->addSeparator();
    MenuBar->addAction(act_FileSave);
    MenuBar->addAction(act_FileSaveAs);
    MenuBar->addSeparator();
    MenuBar->addAction(act_ResErrList);
    MenuBar->addSeparator();
    // The drawings: the riser diagram, the current storey's plan and the window menu.
    DrawingWindows = new TProjectDrawingWindows(this);
    MenuBar->addAction(DrawingWindows->act_DrawingRiserDiagram);
    MenuBar->addAction(DrawingWindows->act_DrawingStoreyPlan);
    MenuBar->addMenu(M_Window);
    MenuBar->addSeparator();
    MenuBar->addMenu(M_Help);
    // The button takes caption, enabled state and trigger from act_FileClose, so it follows that
    // action without a connection of its own.
    auto *close = new QToolButton(MenuBar);
    close->setObjectName(QStringLiteral("M_Close"));
    close->setDefaultAction(act_FileClose);
    close->setAutoRaise(true);
    MenuBar->setCornerWidget(close, Qt::TopRightCorner);
    ToolBar->hide();
    // A two-pixel line under the menu bar.
    QXShape1 = new QFrame(this);
    QXShape1->setObjectName(QStringLiteral("QXShape1"));
    QXShape1->setFixedHeight(2);
    QXShape1->setAutoFillBackground(true);
    QXShape1->setBackgroundRole(QPalette::Mid);
    // Only a box layout can take the line at its first position; with another kind of layout the
    // frame is still made but gets no place.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, QXShape1);
    PM_Picture = new QMenu(this);
    PM_Picture->setObjectName(QStringLiteral("PM_Picture"));
    // The actions belong to the actions module and are found by object name. A name that is not
    // found is passed over, so the pop-up can hold fewer entries or none.
    if (const TDM_Actions *actions = DM_Actions())
        for (const char *name : {"act_FileCopyEMFToClipboard", "act_FileSaveEMF", "act_FileSaveDXF"})
            if (auto *action = actions->findChild<QAction *>(QString::fromLatin1(name)))
                PM_Picture->addAction(action);
    if (TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus())
        menus->PMC_Picture->OrdinaryMenu = PM_Picture;
    setWindowTitle(ProgramEnvironment().ProgramCaption);
    // Installed on the application, so eventFilter sees the events of other windows' widgets as
    // well and has to sort out its own. The destructor removes it.
    qApp->installEventFilter(this);
    if (const TDM_Actions *actions = DM_Actions()) {
        // Each action goes in just before the entry of the window list, so the order of the calls
        // below is the order in the menu. The actions live in a module outside this window; naming
        // this window as the connection's context ends the connections when it goes.
        const auto bind = [this, actions](const char *name, const QString &caption, auto &&run) {
            if (TCustomAction *action = actions->Find(QString::fromLatin1(name))) {
                action->setText(caption);
                connect(action, &QAction::triggered, this, run);
                M_Window->insertAction(M_WindowMDIList->menuAction(), action);
            }
        };
        bind("act_WindowTile", QStringLiteral("Nebeneinander"), [this] { DrawingWindows->Tile(Qt::Horizontal); });
        bind("act_WindowTileVertical", QStringLiteral("Untereinander"), [this] { DrawingWindows->Tile(Qt::Vertical); });
        bind("act_WindowCascade", QStringLiteral("Überlappend"), [this] { DrawingWindows->Cascade(); });
        bind("act_WindowMinimizeAll", QStringLiteral("Alle minimieren"), [this] {
            for (TF_ProjectDrawing *window : DrawingWindows->Windows())
                window->showMinimized();
        });
        // This action only receives its caption and handler here; unlike the four above it is not
        // inserted into the menu.
        if (actions->act_WindowCloseAll) {
            actions->act_WindowCloseAll->setText(QStringLiteral("Alle schließen"));
            connect(actions->act_WindowCloseAll, &QAction::triggered, this, [this] { DrawingWindows->CloseAll(); });
        }
    }
    connect(DrawingWindows, &TProjectDrawingWindows::WindowsChanged, this, [this] { UpdateWindowActions(); });
    // A storey added or removed in the rooms tree changes the plan command too.
    if (TDM_Actions *actions = DM_Actions(); actions && actions->Dispatcher)
        connect(actions->Dispatcher->IdleTimer(), &QTimer::timeout, this, [this] { UpdateWindowActions(); });
    // No signal has come yet, so the first state of the actions is set by hand.
    UpdateWindowActions();
}

// Called from the constructor, on every change of the drawing windows and on the idle timer's
// ticks, so it has to stay cheap and only sets enabled states.
void TF_Main::UpdateWindowActions()
{
    const TDM_Actions *actions = DM_Actions();
    if (!actions || !DrawingWindows)
        return;
    const bool any = !DrawingWindows->Windows().isEmpty();
    for (const char *name : {"act_WindowTile", "act_WindowTileVertical", "act_WindowCascade", "act_WindowMinimizeAll",
                             "act_WindowCloseAll"})
        if (TCustomAction *action = actions->Find(QString::fromLatin1(name)))
            action->setEnabled(any);
    // The plan needs a storey; storeys come first in the rooms tree, so its first item tells.
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    // The tests below run from left to right, so the first item is fetched only from a list that
    // has one. With no rooms module, with 0 items, or with a first item that is not a TDatFloor,
    // the plan command is disabled.
    const TCustomCat *cat = rooms ? rooms->RoomsCat() : nullptr;
    DrawingWindows->act_DrawingStoreyPlan->setEnabled(cat && cat->GetCount() > 0
                                                      && dynamic_cast<const TDatFloor *>(cat->GetCatItem(0)));
}

// Closes the same windows as CloseChildWindows; neither of the two calls the base class's version.
void TF_Main::DocumentReset()
{
    if (DrawingWindows)
        DrawingWindows->CloseAll();
}

void TF_Main::CloseChildWindows()
{
    if (DrawingWindows)
        DrawingWindows->CloseAll();
}

TF_Main::~TF_Main()
{
    // The lower levels' destructors must not reach this window through F_Main.
    GMain = nullptr;
    // Taken off early, so that events sent while the window is being torn down no longer reach its
    // filter.
    qApp->removeEventFilter(this);
    // The updater starts only now, when the window is going. A failure is printed and not passed
    // on, because an exception must not leave a destructor.
    if (TDM_AutoUpdate *update = DM_AutoUpdate(); update && update->RunUpdaterAtExit) {
        try {
            update->StartUpdater();
        } catch (const Exception &e) {
            QTextStream(stderr) << e.Message() << '\n';
        }
    }
    if (TDM_Errors *errors = DM_Errors())
        errors->CloseErrList();
    // FormCreate gave the document root a pointer to the design window, which goes with this
    // window. The pointer is taken back here, or the root would keep one to a deleted form.
    if (TDM_Dat *root = DM_Dat()) {
        if (F_ZRG && root->DesignWindow())
            root->SetDesignWindow(nullptr);
    }
}

void TF_Main::FormCreate()
{
    // Comes first so that the base class's creation and the catalogue loaders can already reach
    // the window through F_Main().
    GMain = this;
    TF_CustomMainWithData::FormCreate();
    // The catalogues are loaded before the design window is made, so the form is built with the
    // modules already filled.
    LoadProductCatalogues();
    F_ZRG = new TF_ZRG(this);
    F_ZRG->EmbedInto(P_Main);
    SetDesignWindow(F_ZRG);
    // The design window is made known twice, to this window's base class and to the document root;
    // the destructor undoes the second.
    if (TDM_Dat *root = DM_Dat())
        root->SetDesignWindow(F_ZRG);
    GlobalDrawConfig().SetMinSimpleScale(0);
    GlobalDrawConfig().SetMinScreenTextHeigh_cm(0);
}

void TF_Main::FormClose()
{
    TF_CustomMainWithData::FormClose();
    // Ends the message loop in RunMainBlock, which then deletes the window; the window does not
    // delete itself here.
    QCoreApplication::quit();
}

// Every catalogue is a step of its own, so a missing or damaged file costs only that catalogue. A
// step whose module does not exist does nothing and reports nothing. The picture and block
// catalogues come last, as they are gathered from the modules handled before.
void TF_Main::LoadProductCatalogues()
{
    LoadStep("Producenci.pro", [] { TDM_CatProducers::Instance().OpenCatalogues(CatalogueDataFolder(), true); });
    LoadStep("Rury.pipe", [] {
        if (DM_CatPipes())
            DM_CatPipes()->LoadCatalogues(true);
    });
    LoadStep("Ksztaltki.fit", [] {
        if (DM_CatFitt())
            DM_CatFitt()->LoadCatalogues(true);
    });
    LoadStep("Armatura.dzt", [] {
        if (DM_CatDzt())
            DM_CatDzt()->LoadCatalogues(true);
    });
    LoadStep("Grzejniki.rad", [] {
        if (DM_CatRadiators())
            DM_CatRadiators()->LoadRadiatorCatalogues(true, true);
    });
    LoadStep("Materialy_Lambda.mla", [] {
        if (DM_CatBCMatLam())
            DM_CatBCMatLam()->LoadCatalogue(true, true, true);
    });
    LoadStep("Materialy_R.mr", [] {
        if (DM_CatBCMatR())
            DM_CatBCMatR()->LoadCatalogue(true, true, false);
    });
    LoadStep("Plytki UF.ufp", [] {
        if (DM_CatUFPlates())
            DM_CatUFPlates()->OpenIndexedCatalogue(true, false, true, false);
    });
    LoadStep("Elementy systemow ogrzewania podlogowego.ufse", [] {
        if (DM_CatUFSystemElements())
            DM_CatUFSystemElements()->OpenIndexedCatalogue(true, false, true, true);
    });
    LoadStep("Systemy ogrzewania podlogowego.ufs", [] {
        if (DM_CatUFSystems())
            DM_CatUFSystems()->OpenIndexedCatalogue(true, false, true, true);
    });
    LoadStep("Systemy automatyki ogrzewania podlogowego.ufas", [] {
        if (DM_CatAutomationSystems())
            DM_CatAutomationSystems()->OpenIndexedCatalogue(true, false, true, true);
    });
    LoadStep("Elementy systemow automatyki ogrzewania podlogowego.ufase", [] {
        if (DM_CatAutomationSystemsElements())
            DM_CatAutomationSystemsElements()->OpenIndexedCatalogue(true, false, true, true);
    });
    LoadPictureAndBlockCatalogues();
}

// Works in two passes: first it gathers the companions of the modules that exist, then it loads or
// looks up each one. The warning thus comes once, after the last file, with the names in the order
// of gathering.
QStringList TF_Main::LoadPictureAndBlockCatalogues()
{
    struct TCompanion {
        TCat *Cat;
        TIndCat *Index;
        bool Load; // false: opened with its module; only a missing file is named
        std::function<bool()> Loader; // the module's own loading, when it has one
    };
    std::vector<TCompanion> companions;
    // A null catalogue is dropped here, so the second pass can use Cat without a test.
    const auto add = [&companions](TCat *cat, TIndCat *index, bool load, std::function<bool()> loader = {}) {
        if (cat)
            companions.push_back({cat, index, load, std::move(loader)});
    };
    TDM_CatProducers &producers = TDM_CatProducers::Instance();
    add(producers.CatPictures(), producers.IndCatPictures(), true);
    if (TDM_CatPipes *pipes = DM_CatPipes())
        add(pipes->CatPictures, pipes->IndCatPictures, true);
    if (TDM_CatDzt *valves = DM_CatDzt()) {
        add(valves->CatPictures(), valves->IndCatPictures(), true);
        // With false the file is only looked up and never loaded here, so no index is needed.
        add(valves->CatBlocks(), nullptr, false);
    }
    if (TDM_CatRadiators *radiators = DM_CatRadiators()) {
        // A loader of the module's own takes precedence; the index and the load flag given beside
        // it are then not used.
        add(radiators->CatPictures, radiators->IndCatPictures, true, [radiators] { return radiators->LoadRadiatorPictures(); });
        add(radiators->CatBlocks, radiators->IndCatBlocks, true, [radiators] { return radiators->LoadRadiatorBlocks(); });
    }
    // The casts bring four module types to their common base so that one loop serves them. A null
    // module stays null through the cast and is tested inside.
    for (TDM_CatCustomWithBloAndPic *module :
         {static_cast<TDM_CatCustomWithBloAndPic *>(DM_CatUFSystemElements()),
          static_cast<TDM_CatCustomWithBloAndPic *>(DM_CatUFSystems()),
          static_cast<TDM_CatCustomWithBloAndPic *>(DM_CatAutomationSystems()),
          static_cast<TDM_CatCustomWithBloAndPic *>(DM_CatAutomationSystemsElements())})
        if (module) {
            add(module->CatPictures(), module->IndCatPictures(), true);
            add(module->CatBlocks(), nullptr, false);
        }
    if (TDM_CatBCMatLam *materials = DM_CatBCMatLam())
        add(materials->CatPictures, materials->IndCatPictures, true);
    if (TDM_CatUFPlates *constructions = DM_CatUFPlates())
        add(constructions->CatPictures(), constructions->IndCatPictures(), true);

    QStringList missing;
    for (const TCompanion &companion : companions) {
        const QString name = companion.Cat->GetFileName().trimmed();
        // An empty name means there is no file to look for. A name already reported is skipped, so
        // two modules sharing one missing file lead to a single entry in the warning.
        if (name.isEmpty() || missing.contains(name))
            continue;
        try {
            // Three cases in this order: the module's own loader, the general loading with the
            // index, or a mere search for the file. In each of them false counts as a missing
            // file.
            const bool found = companion.Loader ? companion.Loader()
                               : companion.Load ? LoadBlockCatalogue(companion.Cat, companion.Index)
                                                : !FindCatalogueFile(name).isEmpty();
            if (!found)
                missing.append(name);
        } catch (const Exception &e) {
            // A file that is there but fails to load is printed here and does not enter the list,
            // so neither the warning nor the answer mentions it.
            QTextStream(stderr) << "Catalogue " << name << ": " << e.Message() << '\n';
        }
    }
    // The names travel as one parameter: a.pic and b.blo become "a.pic|b.blo".
    if (!missing.isEmpty())
        MessageBoxById(MessageCaption(mcWarning), KTextCompanionsMissing, 0x30,
                       {QDir::toNativeSeparators(CatalogueDataFolder()), missing.join(QLatin1Char('|'))});
    return missing;
}

// Waits by processing events, since the splash window's timer can only fire while they are
// handled. User input is not held back, so other code of the program may run before this returns.
void TF_Main::FreeSplashWindow()
{
    QPointer<TF_About> &splash = SplashWindow();
    // The about box shown from the menu stands in the same place while it is open: it is the
    // command's own window and is not freed here.
    if (!splash || !splash->ShownAsSplash())
        return;
    // The splash window stays at least its two seconds.
    while (splash && !splash->WaitTimerFired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The events handled while waiting may have destroyed the window already; the pointer is then
    // null and the delete does nothing.
    delete splash.data();
    splash = nullptr;
}

void TF_Main::StartBackgroundUpdateCheck()
{
    if (TDM_AutoUpdate *update = DM_AutoUpdate())
        update->StartBackgroundUpdateCheck();
}

bool TF_Main::SilentRunRequested() const { return ProgramEnvironment().SilentMode; }

// The time is passed in, so the caller decides which moment the header names. The date follows the
// program's short format, the time always has the form 14:07:09.
QString TF_Main::SilentRunHeader(const QString &programTitle, const QDateTime &now)
{
    return QStringLiteral("!G16755285¤******** ") + programTitle + QStringLiteral(" DOZ  ")
           + now.toString(ProgramEnvironment().ShortDateFormat) + QLatin1Char(' ') + now.toString(QStringLiteral("hh:mm:ss"))
           + QStringLiteral(" ********!g");
}

void TF_Main::BeginSilentRun()
{
    const QString logFile = ProgramEnvironment().SilentLogFileName;
    // The log window is not stored here: this window owns it and EndSilentRun finds it again
    // through SilentModeLog(). One that is already open is used further.
    if (!SilentModeLog())
        (new TF_SilentModeLog(logFile, this))->show();
    StartTestLog(logFile, true, true);
    // Three empty lines set the new run apart from what stands before it in the log; the header
    // and one more empty line follow.
    for (int i = 0; i < 3; ++i)
        WriteTestLog(QString());
    WriteTestLog(SilentRunHeader(ProgramEnvironment().ApplicationTitle, QDateTime::currentDateTime()));
    WriteTestLog(QString());
}

void TF_Main::EndSilentRun()
{
    // The log window goes before the log is stopped, the reverse of the order in BeginSilentRun.
    // Without a window the delete does nothing.
    delete SilentModeLog();
    StopTestLog();
    // Closed once the timer's handler has returned; a silent run asks nothing.
    QMetaObject::invokeMethod(this, [this] { CloseWithoutQuestions(); }, Qt::QueuedConnection);
}

void TF_Main::ShowHintInStatusLine(const QString &hint)
{
    TF_CustomMainWithData::ShowHintInStatusLine(hint);
    if (TF_Help *help = FloatingHelp()) {
        // The base class gets the whole hint, the floating help only the part after the first bar:
        // "Save|Writes the file" shows "Writes the file" there. A hint without a bar is shown in
        // full.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        help->SetHelpText(bar >= 0 ? hint.mid(bar + 1) : hint);
    }
}

void TF_Main::HelpIndex() { ShowHelpContext(0); }

void TF_Main::ShowFloatingHelpWindow() { ShowFloatingHelp(this); }

void TF_Main::OpenMakerWebAddress() { TF_CustomAbout::OpenAddress()(LoadNumberedText(1028)); }

void TF_Main::SendMessageToMaker()
{
    TF_CustomAbout::OpenAddress()(QStringLiteral("mailto:") + LoadNumberedText(1030) + QStringLiteral("?subject=")
                                  + ProgramEnvironment().ProgramNameWithVersion);
}

void TF_Main::ShowUpdateOptions()
{
    TDM_AutoUpdate *update = DM_AutoUpdate();
    if (!update)
        return;
    update->ShowUpdateOptions();
    // The updater is not started here: closing leads to the destructor, which reads the same flag
    // and starts it.
    if (update->RunUpdaterAtExit)
        close();
}

void TF_Main::ShowAboutBox()
{
    // The box lives on the stack, so nobody may delete it through the shared pointer.
    // FreeSplashWindow keeps to this by asking ShownAsSplash, and the pointer is cleared before
    // the box goes out of scope.
    TF_About about(this);
    SplashWindow() = &about;
    about.ShowAbout();
    SplashWindow() = nullptr;
}

void TF_Main::act_ResErrListExecute()
{
    // The data are checked before the list opens, so that it shows the present state and not that
    // of an earlier check.
    if (TDM_Dat *root = DM_Dat())
        root->CheckAllData(false);
    if (TDM_Errors *errors = DM_Errors())
        errors->ShowGlobalErrList(this, nullptr);
}

bool TF_Main::eventFilter(QObject *watched, QEvent *event)
{
    // A hint stays as long as its text takes to read, at least the minimal time.
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const QString tip = widget->toolTip();
        // Only widgets of this window with a tip of their own are handled; dialogs and drawing
        // windows fall through to the base class.
        if (!tip.isEmpty() && widget->window() == this) {
            const THintOptions &options = HintOptions();
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, widget, QRect(),
                               HintHideTimeout(tip, options.MinHintHidePause, options.ReadHintCharPS));
            // Stops the event, otherwise the widget would show the tip again with Qt's own display
            // time.
            return true;
        }
    }
    return TF_CustomMainWithData::eventFilter(watched, event);
}
