// The main window and the main block: start order, menus, closing rules, hints, full screen.
#include "TestSupport.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/CatWaterSourcesModule.h"
#include "valves/modules/CatPumpModulesModule.h"
#include "MessageCapture.h"

#include "app/AutoUpdate.h"
#include "app/ProgramEnvironment.h"
#include "app/SystemModule.h"
#include "app/UpdateWindowsSeam.h"
#include "app/gui/UpdateDialogs.h"
#include "app/gui/AboutBox.h"
#include "app/gui/Actions.h"
#include "app/gui/HtmlHelp.h"
#include "app/gui/MainBlock.h"
#include "app/gui/DM_Actions.h"
#include "app/gui/MainForm.h"
#include "app/gui/ProgramModules.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/edits/QXControls.h"
#include "controls/gui/hints/HelpWindow.h"
#include "lib/streams/ObjectStream.h"
#include "lib/settings/InternetSettings.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/items/LinesItem.h"
#include "lib/text/TextFunctions.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "project/document/DMDat.h"
#include "project/gui/ZRGForm.h"
#include "project/document/ProjectPartPlaces.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TableTestModel.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/producers/CatProducersModule.h"
#include "pipes/CatPipesModule.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "results/MatCat.h"
#include "results/ResMatSets.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Answers every message box with one button and counts them.
class TBoxAnswer {
public:
    // The runner captures this object's address to fill Numbers, which is why copying is deleted.
    // The previous runner is kept so that the destructor can put it back.
    explicit TBoxAnswer(int answer) : FShow(true)
    {
        FPreviousRunner = SetMessageWindowRunner([this, answer](const TMessageBoxRequest &request) {
            Numbers.append(request.Number);
            return answer;
        });
    }
    // Each scope restores the runner it found, so nested scopes must end in the reverse order of
    // their making.
    ~TBoxAnswer() { SetMessageWindowRunner(std::move(FPreviousRunner)); }
    TBoxAnswer(const TBoxAnswer &) = delete;
    TBoxAnswer &operator=(const TBoxAnswer &) = delete;
    QList<qint64> Numbers;

private:
    TShowMessagesScope FShow;
    TMessageWindowRunner FPreviousRunner;
};

// Closes every modal dialog that opens while the scope lives, remembering its class.
class TModalCloser {
public:
    // A modal dialog blocks the call that opened it, so the test cannot close it afterwards. The
    // timer keeps firing inside the dialog's own event loop and closes whatever is modal there,
    // within about 20 ms. The closer must therefore exist before the command is triggered.
    TModalCloser()
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                Closed.append(QString::fromLatin1(modal->metaObject()->className()));
                // Rejecting ends a dialog as the Cancel button would, so the caller gets a
                // refusal. Modal widgets that are not dialogs have no such result and are merely
                // closed.
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        FTimer.start();
    }
    QStringList Closed;

private:
    QTimer FTimer;
};

// Separators and hidden actions are skipped, so the lists compared in the tests hold what a user
// can read in the menu, in menu order.
QStringList Captions(const QList<QAction *> &actions)
{
    QStringList captions;
    for (const QAction *action : actions)
        if (!action->isSeparator() && action->isVisible())
            captions.append(action->text());
    return captions;
}

// The main block's options for a test: no update waits, no report run, no splash, no event loop.
TMainBlockOptions TestStartOptions()
{
    TMainBlockOptions options;
    options.PendingUpdate = [] { return false; };
    options.AppDataReport = [] { return false; };
    // Without the event loop RunMainBlock comes back while the main window still exists, so a test
    // can fetch it with F_Main and drive it.
    options.RunLoop = false;
    options.Splash = false;
    return options;
}

// The main window as the main block makes it, without the message loop; freed at the end.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TMainBlockOptions options = TestStartOptions();
        // The block catalogues missing beside the test report into the capture.
        TSilentMessageCapture boxes;
        // An ASSERT here ends only SetUp, leaving Main null.
        // ClosingFollowsTheStartStateAndTheTimedSaving also calls SetUp itself to get a new
        // window, and so checks Main again afterwards.
        ASSERT_EQ(RunMainBlock(*qApp, options), 0);
        Main = F_Main();
        ASSERT_NE(Main, nullptr);
    }
    // A test may already have deleted the window; the QPointer is then null, the close is skipped
    // and the delete does nothing. Otherwise the window is closed without questions first, so that
    // no message box can hold up the end of a test.
    void TearDown() override
    {
        if (Main)
            Main->CloseWithoutQuestions();
        delete Main.data();
    }
    QPointer<TF_Main> Main;
};

} // namespace

TEST(StartOrderTest, ModulesAreMadeInTheFixedOrderAndPartsRegisteredInTheirs)
{
    // The program's order of the data modules; those not built are left out in their places.
    const QStringList fixed = {
        "TDM_Printing", "TDM_Errors", "TDM_VisibilityFormat", "TDM_Graph", "TDM_GraphAppl", "TDM_dxBarPopUpMenus",
        "TDM_CatStyles", "TDM_CatVar", "TDM_DatVar", "TDM_SynchroCat", "TDM_CatStMeteoNew", "TDM_CatProducers",
        "TDM_CatRadiatorFamilies", "TDM_CatInsulations", "TDM_CatDzt", "TDM_CatFitt", "TDM_CatPipes",
        "TDM_CatHeatSourcesCO", "TDM_CatRadiators", "TDM_CatBCMatLam", "TDM_CatBCMatR", "TDM_CatBCMat",
        "TDM_CatUFPlates", "TDM_CatUFSystems", "TDM_CatUFSystemElements", "TDM_CatAutomationSystemsElements",
        "TDM_CatAutomationSystems", "TDM_CatUFRadiators", "TDM_DocItem", "TDM_CatDoc", "TDM_DatClimat",
        "TDM_DatStandards", "TDM_DatBuilding", "TDM_DatFloorsCommon", "TDM_DatRoomGroupsCommon", "TDM_DatDesigner",
        "TDM_DatCOCommon", "TDM_DatProject", "TDM_Dat", "TDM_DatDZTCommon", "TDM_DatPipesCommon",
        "TDM_DatHeatSourcesCOCommon", "TDM_DatRadiatorsCommon", "TDM_DatUFRadiatorsCommon", "TDM_DatZRG",
        "TDM_DatFloors", "TDM_DatRoomGroups", "TDM_DatRoomsZRG", "TDM_DatPipes", "TDM_DatRadiators",
        "TDM_DatUFRadiators", "TDM_Res", "TDM_ResProject", "TDM_ResMatSets", "TDM_ResMatSetProducers",
        "TDM_ResMatSetDzt", "TDM_ResMatSetFittings", "TDM_ResMatSetRadiators", "TDM_ResMatSetPipes",
        "TDM_ResMatSetUFRadiators", "TDM_PrnZRGResults", "TDM_PrnMaterials", "TDM_UFRadTsOpt"};
    // Two things are compared with the fixed list: first the table of entries, which must match it
    // completely, then the log of what was really created, which must match it after the names
    // that are not built are taken out.
    QStringList tableNames;
    for (const TModuleEntry &entry : ProgramModuleOrder())
        tableNames.append(QString::fromLatin1(entry.Name));
    EXPECT_EQ(tableNames, fixed);

    // The modules become children of this object and are deleted with it at the end of the test.
    QObject owner;
    {
        TSilentMessageCapture boxes;
        CreateProgramModules(&owner);
    }
    const TStartupOrderLog &log = StartupOrderLog();
    QStringList expected;
    // Filtering the fixed list, rather than the log, keeps the expected order independent of the
    // order in which the modules were made.
    for (const QString &name : fixed)
        if (BuiltModuleNames().contains(name))
            expected.append(name);
    EXPECT_EQ(log.Modules, expected);
    // The drawing modules stand in their places.
    for (const char *module : {"TDM_Graph", "TDM_GraphAppl"})
        EXPECT_TRUE(log.Modules.contains(QString::fromLatin1(module))) << module;
    // The loop above has to establish that both names are present. For a missing name indexOf
    // gives -1, and -1 + 1 would match a TDM_GraphAppl standing at position 0.
    EXPECT_EQ(log.Modules.indexOf(QStringLiteral("TDM_GraphAppl")), log.Modules.indexOf(QStringLiteral("TDM_Graph")) + 1);
    // Every project part is built: none of them may be left out.
    for (const char *part : {"TDM_DatVar", "TDM_DatClimat", "TDM_Dat", "TDM_DatUFRadiators", "TDM_PrnZRGResults"})
        EXPECT_TRUE(log.Modules.contains(QString::fromLatin1(part))) << part;
    EXPECT_EQ(log.Parts,
              (QStringList{"DM_DatStandards", "DM_DatClimat", "DM_DatVar", "DM_DatProject", "DM_DatBuilding",
                           "DM_DatDesigner", "DM_DatCOCommon", "DM_DatFloorsCommon", "DM_DatRoomGroupsCommon",
                           "DM_DatHeatSourcesCOCommon", "DM_DatDZTCommon", "DM_DatPipesCommon",
                           "DM_DatRadiatorsCommon", "DM_DatUFRadiatorsCommon", "DM_DatZRG", "DM_DatFloors",
                           "DM_DatRoomGroups", "DM_DatRoomsZRG", "DM_DatPipes", "DM_DatRadiators",
                           "DM_DatUFRadiators", "DM_PrnZRGResults"}));
    // The material sets in their order: producers, valves, fittings, radiators, pipes, underfloor.
    EXPECT_EQ(log.Sets, (QStringList{"DM_ResMatSetProducers", "DM_ResMatSetDzt", "DM_ResMatSetFittings",
                                     "DM_ResMatSetRadiators", "DM_ResMatSetPipes", "DM_ResMatSetUFRadiators"}));
    // The producers set stands for the producers catalogue; valve and fitting rows reach the pipes.
    TDM_ResMatSets *sets = ResMatSets();
    ASSERT_NE(sets, nullptr);
    ASSERT_NE(TDM_CatProducers::Existing(), nullptr);
    ASSERT_NE(DM_CatPipes(), nullptr);
    // The pointers are compared, not the contents: the set must read the very catalogue object of
    // the producers module, not a copy of it.
    EXPECT_EQ(sets->Producers()->Cat_Mat->GetSourceCat(), TDM_CatProducers::Existing()->Cat());
    for (TDM_CustomResMatSet *set : {static_cast<TDM_CustomResMatSet *>(sets->Valves()),
                                     static_cast<TDM_CustomResMatSet *>(sets->Fittings())})
        EXPECT_EQ(set->Cat_Mat->GetMatItemsHeaderMatCat(), DM_CatPipes()->Cat()) << set->objectName().toStdString();
    // The pump, pump-module and water-source catalogues come after the fixed order, owned alike.
    for (QObject *module : {static_cast<QObject *>(DM_CatPumps()), static_cast<QObject *>(DM_CatPumpModules()),
                            static_cast<QObject *>(DM_CatWaterSources())}) {
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->parent(), &owner) << module->objectName().toStdString();
    }
}

TEST(StartOrderTest, AnAcceptedUpdateEndsTheStartAfterTheUpdateModules)
{
    TMainBlockOptions options = TestStartOptions();
    options.PendingUpdate = [] { return true; };
    bool reportAsked = false;
    // The lambda both notes that it was asked and answers true. The flag staying false at the end
    // shows that the start stopped before it came to the question of the report run.
    options.AppDataReport = [&reportAsked] { return reportAsked = true; };
    EXPECT_EQ(RunMainBlock(*qApp, options), 0);
    // The list ends with the modules of the update. Neither the data modules nor TF_Main may
    // appear, since an accepted update ends the start before they are made.
    EXPECT_EQ(MainBlockSteps(),
              (QStringList{"TF_About", "TDM_Languages", "TDM_Firms", "TDM_Programs", "TDM_Styles", "TDM_Glyphs",
                           "TDM_UserGlyphs", "TDM_Actions", "TDM_System", "TDM_AutoUpdate", "TDM_AutoUpdate_LANG"}));
    EXPECT_EQ(F_Main(), nullptr);
    EXPECT_FALSE(reportAsked);
}

// Settings written while the start holds their saving reach the file once the main window has
// painted, and at once when the start ends before the window shows.
TEST(StartOrderTest, SettingsHeldByTheStartAreSavedOnceTheWindowHasPainted)
{
    const QString section = QStringLiteral("StartHold"), ident = QStringLiteral("Probe");
    // The file's own bytes: another QSettings of the file would share the store's unsaved values.
    const auto onDisk = [] {
        QFile file(SettingsStore(skUserEdition)->fileName());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.startsWith("Probe="))
                return line.mid(6).trimmed().toInt();
        return 0;
    };
    TMainBlockOptions options = TestStartOptions();
    TSilentMessageCapture boxes;

    // The hold must come before the write; otherwise the value could reach the file at once and
    // the check that it is not there yet would mean nothing.
    HoldSettingsSaving();
    WriteSettingInt(1, section, ident, skUserEdition);
    ASSERT_EQ(RunMainBlock(*qApp, options), 0);
    QPointer<TF_Main> main = F_Main();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(SettingsSavingHeld());
    EXPECT_NE(onDisk(), 1);
    // RunMainBlock ran without an event loop, so the window has not yet had its chance to paint.
    // Waiting here processes the events, and the hold has to be released within ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !SettingsSavingHeld(); }, 10000));
    EXPECT_EQ(onDisk(), 1);
    main->CloseWithoutQuestions();
    delete main.data();

    // The second half takes the other way out: the accepted update ends the start before a window
    // exists, so no paint can release the hold. The value 2 tells this save from the 1 that is
    // already in the file.
    options.PendingUpdate = [] { return true; };
    HoldSettingsSaving();
    WriteSettingInt(2, section, ident, skUserEdition);
    EXPECT_EQ(RunMainBlock(*qApp, options), 0);
    EXPECT_FALSE(SettingsSavingHeld());
    EXPECT_EQ(onDisk(), 2);
}

TEST(StartOrderTest, TheReportRunMakesTheWindowButNeverShowsIt)
{
    TMainBlockOptions options = TestStartOptions();
    options.AppDataReport = [] { return true; };
    TSilentMessageCapture boxes;
    EXPECT_EQ(RunMainBlock(*qApp, options), 0);
    // The steps reach TF_Main, so the window was made in this run, although nothing of it is left
    // when RunMainBlock returns.
    EXPECT_EQ(MainBlockSteps().last(), QStringLiteral("TF_Main"));
    // The report's window is gone again and was never shown.
    EXPECT_EQ(F_Main(), nullptr);
}

TEST_F(MainWindowTest, TheWindowIsMaximisedWithTheDesignWindowDockedAndTheStatusBar)
{
    EXPECT_TRUE(Main->isVisible());
    EXPECT_TRUE(Main->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(Main->minimumSize(), QSize(1000, 737));
    ASSERT_NE(Main->F_ZRG, nullptr);
    // It is not enough that the design window exists: it has to lie somewhere inside the main
    // panel, at whatever depth.
    EXPECT_TRUE(Main->P_Main->isAncestorOf(Main->F_ZRG));
    EXPECT_EQ(Main->DesignWindow(), Main->F_ZRG);
    EXPECT_EQ(Main->P_Status->height(), 22);
    EXPECT_FALSE(Main->P_Progress->isVisible());
    EXPECT_TRUE(Main->P_StatusBar->isVisible());
    // When ZRG_SHOTS names a folder, a picture of the window is saved there. The result of the
    // test does not depend on it.
    const QString shots = qEnvironmentVariable("ZRG_SHOTS");
    if (!shots.isEmpty())
        Main->grab().save(shots + QStringLiteral("/main_window.png"));
}

TEST_F(MainWindowTest, CurrencyAndUnitTextsComeFromTheSystemModuleAfterTheStart)
{
    // The start installs the currency and unit names of the system module's look-ups; nothing else
    // does (the library's defaults know "PLN", "m" and "Stck." only).
    const struct {
        // An unknown unit such as 99 gives an empty text, not a default. The expected texts go
        // through UTF-8 because of the raised 2 and 3.
        qint32 Unit;
        const char *Text;
    } units[] = {{2, "m"}, {6, "mm"}, {10, "m²"}, {20, "m³"}, {30, "kg"}, {35, "Stck."}, {99, ""}};
    for (const auto &u : units)
        EXPECT_EQ(TLinesItem::UnitTextHook()(u.Unit), QString::fromUtf8(u.Text)) << u.Unit;
    ASSERT_TRUE(HasCurrencyTextHook());
    ASSERT_NE(DM_System(), nullptr);
    // The euro is looked up by its letters and its number taken from the item found, so the table
    // below does not fix which code the look-up gives it.
    const TCustomLookUpItem *euro = DM_System()->LUp_Currency->FindItemByIdStr(QStringLiteral("EUR"));
    ASSERT_NE(euro, nullptr);
    const struct {
        // Codes that the look-up does not know, here 99999 and -1, fall back to "PLN", the same
        // text as code 0.
        qint32 Code;
        const char *Text;
    } cases[] = {{0, "PLN"}, {1, "THB"}, {2, "USD"}, {euro->GetId(), "EUR"}, {99999, "PLN"}, {-1, "PLN"}};
    for (const auto &c : cases)
        EXPECT_EQ(CurrencyText(c.Code), QString::fromLatin1(c.Text)) << c.Code;
}

TEST_F(MainWindowTest, TheMenusCarryTheCommandsInTheirOrder)
{
    EXPECT_EQ(Captions(Main->MenuBar->actions()),
              (QStringList{"Neue Daten", "Daten öffnen...", "Zuletzt verwendet", "Daten speichern",
                           "Daten speichern unter...", "Diagnose", "Strangschema", "Grundriss", "Fenster", "Hilfe"}));
    // The close command sits in the corner of the menu bar and not among its actions, so the list
    // above does not contain it and it is fetched through the corner widget.
    auto *close = qobject_cast<QToolButton *>(Main->MenuBar->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->defaultAction()->text(), QStringLiteral("Schließen"));
    // No manual is named: its command is gone.
    EXPECT_EQ(Captions(Main->M_Help->actions()),
              (QStringList{"Inhalt", "Freischwebende Hilfe", "Internet...", "Nachricht senden...", "Aktualisierungen",
                           "Über das Programm..."}));
    EXPECT_EQ(Main->act_PDFManualFile, nullptr);
    EXPECT_EQ(Main->act_FileOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Main->act_FileSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Main->act_FileSaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The older key combinations for cut and undo hang on menu items of their own.
    EXPECT_EQ(Main->M_EditCutOldShortCut->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    EXPECT_EQ(Main->M_EditExUndoOldShortCut->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    EXPECT_EQ(Main->PM_EDIT->title(), QStringLiteral("Bearbeitung"));
    EXPECT_EQ(Main->PM_ErrList->title(), QStringLiteral("Fehlerliste"));
}

TEST_F(MainWindowTest, EditsCombosTablesPreviewsAndDiagnosticsShowTheMainWindowsPopUps)
{
    TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus();
    ASSERT_NE(menus, nullptr);
    // The containers belong to the shared pop-up module and the menus to the main window. Each
    // pair must be the same object, because a control shows whatever menu its container points to.
    const std::pair<TdxBarPopupMenuContainer *, QMenu *> pairs[] = {{menus->PMC_Edit, Main->PM_EDIT},
                                                                    {menus->PMC_ComboBox, Main->PM_ComboBox},
                                                                    {menus->PMC_Tab, Main->PM_Tab},
                                                                    {menus->PMC_PrnPrev, Main->PM_PrnPrev},
                                                                    {menus->PMC_ErrList, Main->PM_ErrList}};
    for (const auto &[container, menu] : pairs)
        EXPECT_EQ(container->OrdinaryMenu.data(), menu) << container->objectName().toStdString();
    EXPECT_TRUE(Main->PM_ComboBox->actions().contains(Main->M_DropDownList));
    EXPECT_TRUE(Main->PM_EDIT->actions().contains(Main->M_DropDownList));

    // A right click on a combo box shows its pop-up; "Liste aufklappen" opens that box's list.
    QWidget host;
    auto *combo = new TQXComboBox(&host);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(ShowSharedPopup(combo, host.mapToGlobal(QPoint(5, 5))));
    EXPECT_EQ(menus->PMC_ComboBox->ShownMenu(), Main->PM_ComboBox);
    Main->PM_ComboBox->close();
    // The command acts on the control that has the focus, so the combo box must hold it once the
    // pop-up has closed. Otherwise the item below would have no list to open.
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // The update is asked for directly, so that the enabled state already reflects the focused
    // combo box when it is checked.
    DM_Actions()->Dispatcher->UpdateActions();
    EXPECT_TRUE(Main->M_DropDownList->isEnabled());
    EXPECT_FALSE(combo->view()->isVisible());
    Main->M_DropDownList->trigger();
    EXPECT_TRUE(combo->view()->isVisible());
    // The list is closed while the box still lives; host and combo box go at the end of the test.
    combo->hidePopup();
}

TEST_F(MainWindowTest, EveryMenuCommandReachesItsWindow)
{
    QStringList opened;
    // The hooks for addresses and help links only collect what they are given, so no browser or
    // mail program starts. All three commands write to the same list, in the order they are
    // triggered.
    TScopedValue addresses(TF_CustomAbout::OpenAddress(),
                           std::function<void(const QString &)>([&opened](const QString &a) { opened.append(a); }));
    TScopedValue help(HelpUrlOpener(), std::function<bool(const QUrl &)>([&opened](const QUrl &url) {
                          opened.append(url.toString());
                          return true;
                      }));
    QTemporaryDir helpFolder;
    ASSERT_TRUE(helpFolder.isValid());
    // The page may be empty but must exist: for a missing help file the program reports an error
    // and opens nothing, and the first entry of the list would be lacking.
    QFile page(helpFolder.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const QString previousHelp = HelpFolder();
    SetHelpFolder(helpFolder.path());
    // The guard puts the help folder back on every way out, also when an ASSERT below leaves the
    // test early.
    const auto restoreHelp = qScopeGuard([&previousHelp] { SetHelpFolder(previousHelp); });
    // The program's update windows, as the start installs them.
    TUpdateWindowsScope updateWindows(UpdateWindows());
    InstallUpdateWindowsGui();
    TBoxAnswer boxes(mrNo);
    // The closer has to be running before the about box and the update options are triggered,
    // since both are modal and would otherwise never return.
    TModalCloser closer;
    Main->act_HelpIndex->trigger();
    Main->act_HelpWWW->trigger();
    Main->act_HelpMail->trigger();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].contains(QStringLiteral("index.html"))) << opened[0].toStdString();
    EXPECT_EQ(opened[1], LoadNumberedText(1028));
    // The address to open is built from the mail address text, then the program's name and version
    // as the subject.
    EXPECT_EQ(opened[2], QStringLiteral("mailto:") + LoadNumberedText(1030) + QStringLiteral("?subject=")
                             + ProgramEnvironment().ProgramNameWithVersion);

    Main->act_FloatingHelp->trigger();
    ASSERT_NE(FloatingHelp(), nullptr);
    EXPECT_TRUE(FloatingHelp()->isVisible());
    delete FloatingHelp();

    Main->act_HelpAbout->trigger();
    Main->M_AutoUpdate->trigger();
    EXPECT_EQ(closer.Closed, (QStringList{"TF_About", "TF_ActuOptions"}));

    Main->act_ResErrList->trigger();
    QWidget *diagnostics = nullptr;
    // The diagnostics window is recognised by its title among the visible top-level windows. The
    // main window is left out so that a matching title of its own cannot satisfy the check.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != Main && window->windowTitle().contains(QStringLiteral("Diagnose")))
            diagnostics = window;
    EXPECT_NE(diagnostics, nullptr);

    // Full screen and back.
    Main->M_FullScreen->trigger();
    EXPECT_TRUE(Main->IsFullScreen());
    // The menu bar is asked for isHidden because that tells of the bar's own state. The two
    // commands take turns: in full screen the one for leaving it is visible, afterwards the one
    // for entering it.
    EXPECT_TRUE(Main->MenuBar->isHidden());
    EXPECT_TRUE(Main->M_CloseFullScreen->isVisible());
    const QString shots = qEnvironmentVariable("ZRG_SHOTS");
    if (!shots.isEmpty())
        Main->grab().save(shots + QStringLiteral("/main_window_full_screen.png"));
    Main->M_CloseFullScreen->trigger();
    EXPECT_FALSE(Main->IsFullScreen());
    EXPECT_FALSE(Main->MenuBar->isHidden());
    EXPECT_TRUE(Main->M_FullScreen->isVisible());

    // Every tab of the design window opens its page.
    for (int tab = 0; tab < TF_ZRG::KTabCount; ++tab) {
        Main->F_ZRG->SetTabIndex(tab);
        QApplication::processEvents();
        EXPECT_GE(Main->F_ZRG->TabIndex(), 0) << tab;
    }
}

// The four scroll actions carry the plain arrow keys, yet an arrow typed into an edit or into a
// table of the main window reaches that control and scrolls nothing.
TEST_F(MainWindowTest, ArrowKeysReachTheFocusedEditOrTable)
{
    const TDM_Actions *actions = DM_Actions();
    ASSERT_NE(actions, nullptr);
    const struct {
        const char *Name;
        Qt::Key Key;
    } scrolls[] = {{"act_ViewScrollLeft", Qt::Key_Left},
                   {"act_ViewScrollRight", Qt::Key_Right},
                   {"act_ViewScrollUp", Qt::Key_Up},
                   {"act_ViewScrollDown", Qt::Key_Down}};
    // Counts every triggering of the four actions. It is read once at the end, so a single key
    // going astray anywhere in the test is enough to fail it.
    int scrolled = 0;
    for (const auto &scroll : scrolls) {
        TCustomAction *action = actions->Find(QString::fromLatin1(scroll.Name));
        ASSERT_NE(action, nullptr) << scroll.Name;
        EXPECT_EQ(action->shortcut(), QKeySequence(scroll.Key)) << scroll.Name;
        // Main is the context of the connection, so the connection ends when the window is deleted
        // and does not stay behind on the action.
        QObject::connect(action, &QAction::triggered, Main, [&scrolled] { ++scrolled; });
    }

    // The model is declared before the guard that deletes the probe. Locals go in reverse order,
    // so the table is gone before the data it shows.
    TableModel model;
    for (int i = 0; i < 30; ++i)
        model.rows << Line({QString::number(i + 1).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
    auto *probe = new QWidget(Main->P_Main);
    const auto freeProbe = qScopeGuard([probe] { delete probe; });
    auto *layout = new QVBoxLayout(probe);
    auto *edit = new QLineEdit(probe);
    auto *table = new TTab(probe);
    layout->addWidget(edit);
    layout->addWidget(table, 1);
    table->SetTabData(&model.table);
    probe->setGeometry(0, 0, 420, 320);
    probe->show();
    // The probe shares the main panel with the design window and is raised to lie on top of it.
    probe->raise();
    QApplication::setActiveWindow(Main);
    QApplication::processEvents();

    edit->setText(QStringLiteral("abcd"));
    edit->setFocus();
    // The cursor starts between the letters so that it can move both ways: from 2 one step left
    // gives 1, then two steps right give 3.
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 3);
    // Up and Down have no cursor position to check in a single-line edit. They are typed only to
    // see that they do not trigger a scroll action either.
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);

    table->setFocus();
    // From row 4 one step down gives 5, then two steps up give 3. Starting away from the edges of
    // the 30 rows leaves room for each step.
    table->SetCurrentCell(4, 1);
    QApplication::processEvents();
    // The key goes to whatever widget holds the focus at that moment, as a real key press would,
    // and not to the table directly. The ASSERT ends only this lambda, so a lost focus shows as a
    // failure while the test goes on.
    const auto type = [](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    };
    type(Qt::Key_Down);
    EXPECT_EQ(table->CurrentRow(), 5);
    type(Qt::Key_Up);
    type(Qt::Key_Up);
    EXPECT_EQ(table->CurrentRow(), 3);
    type(Qt::Key_Left);
    type(Qt::Key_Right);
    EXPECT_EQ(scrolled, 0) << "no arrow key went to a scroll action";
}

TEST_F(MainWindowTest, TheStartUpTimerRunsOnceAndStartsANewProject)
{
    // The flag is still set because SetUp runs no event loop, so the start-up timer has not fired.
    ASSERT_TRUE(Main->FirstStart());
    TSilentMessageCapture boxes;
    Main->AfterMainFormShown();
    EXPECT_FALSE(Main->FirstStart());
    TDM_CustomDat *document = ProjectDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->Untitled());
    const QString first = document->GetFileName();
    // The second call must leave the project alone: the file name of the untitled document would
    // show a new one being started.
    Main->AfterMainFormShown();
    EXPECT_EQ(document->GetFileName(), first);
}

// A bare X server activates no window: being shown is enough to go on with the start.
TEST_F(MainWindowTest, BeingShownStartsTheStartUpTimerWithoutActivation)
{
    auto *timer = Main->findChild<QTimer *>(QStringLiteral("Timer_Init"));
    ASSERT_NE(timer, nullptr);
    // Showing the window in SetUp may already have started the timer. It is stopped so that only
    // the show event sent here can be what starts it.
    timer->stop();
    QEvent shown(QEvent::Show);
    QCoreApplication::sendEvent(Main.data(), &shown);
    EXPECT_TRUE(timer->isActive());
    // Once the start has run, showing the window again starts nothing.
    timer->stop();
    TSilentMessageCapture boxes;
    Main->AfterMainFormShown();
    QCoreApplication::sendEvent(Main.data(), &shown);
    // The timer is searched for again, because it may have been deleted by the start. Both
    // outcomes are accepted: no timer at all, or one that is not running.
    const QTimer *left = Main->findChild<QTimer *>(QStringLiteral("Timer_Init"));
    EXPECT_TRUE(!left || !left->isActive());
}

TEST_F(MainWindowTest, ClosingFollowsTheStartStateAndTheTimedSaving)
{
    // Answer is what every message box returns. Closes is the expected result of close(), and
    // Questions the number of boxes expected on the way.
    struct TCase {
        const char *Name;
        bool Started;
        bool TimedSaving;
        int Answer;
        bool Closes;
        int Questions;
    };
    // The first two rows answer Cancel to show that no question is asked: a box would keep the
    // window open. The third row really is asked and stays open; the fourth is asked as well, and
    // No lets the window close without saving.
    const TCase cases[] = {
        {"before the start-up timer", false, false, mrCancel, true, 0},
        {"timed saving on", true, true, mrCancel, true, 0},
        {"asked, cancelled", true, false, mrCancel, false, 1},
        {"asked, not saved", true, false, mrNo, true, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A window that closed was deleted at the end of its row, so the next row needs a new one.
        // After the cancelled row the window is still there, and the last row goes on with it.
        if (!Main) {
            SetUp();
            ASSERT_NE(Main, nullptr);
        }
        // The hooks stand in for the user's settings, the saving of the options and the file
        // dialog. Each lasts for one row only.
        TScopedValue timed(ProjectHooks().TimerDataAutoSave, std::function<bool()>([&c] { return c.TimedSaving; }));
        int optionSaves = 0;
        TScopedValue settings(ProjectHooks().SaveProgramSettings, std::function<void()>([&optionSaves] { ++optionSaves; }));
        TScopedValue config(ProjectHooks().ConfigAutoSave, std::function<bool()>([] { return true; }));
        {
            // Messages of the start are captured in a scope of their own. It has to end before
            // TBoxAnswer is installed, so that only boxes of the closing are counted.
            TSilentMessageCapture quiet;
            if (c.Started)
                Main->AfterMainFormShown();
        }
        TBoxAnswer boxes(c.Answer);
        int fileDialogs = 0;
        TScopedValue dialogs(ProjectHooks().ExecuteFileDialog,
                             std::function<bool(bool, QString &, const QString &, const QString &, const QString &, qint32)>(
                                 [&fileDialogs](bool, QString &, const QString &, const QString &, const QString &, qint32) {
                                     ++fileDialogs;
                                     // The save-as dialog is answered as cancelled. With timed
                                     // saving on, the window closes all the same, as the second
                                     // row expects.
                                     return false;
                                 }));
        const bool closed = Main->close();
        EXPECT_EQ(closed, c.Closes);
        EXPECT_EQ(boxes.Numbers.size(), c.Questions);
        // Only the low 16 bits are compared with the text number; anything carried in the higher
        // bits is ignored here.
        if (c.Questions)
            EXPECT_EQ(boxes.Numbers.first() & 0xFFFF, 3208);
        // Timed saving saves the untitled project through the save-as dialog without asking.
        EXPECT_EQ(fileDialogs, c.TimedSaving ? 1 : 0);
        // The options are saved once, and only when a started window really closes: rows two and
        // four give 1. The row before the start-up timer and the cancelled row give 0.
        EXPECT_EQ(optionSaves, c.Started && c.Closes ? 1 : 0);
        if (closed) {
            // Closing only hides the window. Deleting it clears the QPointer, which is what makes
            // the next row set up a new one.
            delete Main.data();
        }
    }
}

TEST(MainWindowBusyTest, ClosingIsRefusedWhileTheProjectIsBusy)
{
    class TBusyMain : public TF_CustomMain {
    public:
        // The override makes the busy state a switch of the test, so no real calculation or
        // project is needed. The same window is refused while the switch is on and closes once it
        // is off.
        bool ProjectBusy() const override { return Busy; }
        bool Busy = true;
    };
    TBusyMain window;
    window.FormCreate();
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    window.Busy = false;
    EXPECT_TRUE(window.close());
}

TEST(MainWindowHintTest, StatusLineAndHintTime)
{
    // The line is the text behind the first bar, with a blank in front. Without a bar the whole
    // hint is taken, and further bars stay in the text. A carriage return and a line feed each
    // become one blank, so "Erste\r\nZeile" has two between its words.
    const struct {
        const char *Hint;
        const char *Line;
    } lines[] = {
        {"Diagnose|Zeigt das Diagnosefenster", " Zeigt das Diagnosefenster"},
        {"Kurz", " Kurz"},
        {"Erste\r\nZeile", " Erste  Zeile"},
        {"Lang|mit|Strich", " mit|Strich"},
    };
    for (const auto &l : lines)
        EXPECT_EQ(TF_CustomMain::StatusLineText(QString::fromUtf8(l.Hint)), QString::fromUtf8(l.Line)) << l.Hint;
    // The time is the length divided by the reading speed, but never less than the minimal time.
    // With 201 characters at 40 per second it is 201 * 1000 / 40 = 5025 ms; with 3 characters and
    // no minimum, 75 ms. A speed of 0 must not be divided by.
    const struct {
        int Length;
        int MinimalMs;
        int Speed;
        int Expected;
    } times[] = {
        {10, 5000, 40, 5000},   // reading is quicker than the minimal time
        {400, 5000, 40, 10000}, // 400 characters at 40 per second
        {201, 5000, 40, 5025},
        {3, 0, 40, 75},
        {10, 5000, 0, 5000}, // no reading speed: the minimal time
    };
    for (const auto &t : times)
        EXPECT_EQ(TF_CustomMain::HintHideTimeout(QString(t.Length, QLatin1Char('a')), t.MinimalMs, t.Speed), t.Expected)
            << t.Length;
}

TEST(MainWindowFullScreenTest, TheScreenHoldingTheCentreIsCovered)
{
    // The screens meet at x = 1920 and differ in size, so taking the wrong one shows in the
    // bounds. A window lying across the edge goes to the screen that holds its centre, not to the
    // one that holds its left corner.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        QRect Window;
        QRect Screen;
    } cases[] = {
        {QRect(100, 100, 800, 600), screens[0]},
        {QRect(1500, 100, 1000, 600), screens[1]}, // centre at 2000: the second screen
        {QRect(1400, 100, 1000, 600), screens[0]}, // centre at 1900: the first screen
        {QRect(5000, 5000, 100, 100), screens[0]}, // on no screen: the first one
    };
    for (const auto &c : cases)
        EXPECT_EQ(TF_CustomMainWithMenu::FullScreenBounds(c.Window, screens), c.Screen);
}

TEST(MainWindowBorderTest, ConfigIniSwitchesTheBorderOff)
{
    for (const bool noBorder : {false, true}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile ini(folder.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(noBorder ? "[global]\nnoborder=true\n" : "[global]\nnoborder=false\n");
        ini.close();
        // The folder must be set before the window is made, because the border is decided from
        // config.ini while the window is created. The scope puts the old folder back after each
        // round.
        TScopedValue configFolder(InternetConfigFolder(), folder.path());
        TF_CustomMain window;
        window.FormCreate();
        EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), noBorder);
    }
}

TEST(MainWindowSilentTest, TheHeaderLineCarriesTitleDateAndTime)
{
    // Every part of the date and time is below ten, so the expected text also checks the leading
    // zeros: 5, 6, 7 becomes 05:06:07. The title is taken as it is, and its closing blank gives
    // the two blanks before DOZ.
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(TF_Main::SilentRunHeader(QStringLiteral("Tov ZRG 2.0 "), now),
              QStringLiteral("!G16755285¤******** Tov ZRG 2.0  DOZ  2026-03-04 05:06:07 ********!g"));
}

TEST_F(MainWindowTest, PictureWindowsOpenThePicturePopUpOfTheMainWindow)
{
    ASSERT_NE(Main->PM_Picture, nullptr);
    EXPECT_EQ(Captions(Main->PM_Picture->actions()),
              (QStringList{"Als Metadatei kopieren", "Als EMF/WMF speichern...", "Als DXF/DWG speichern..."}));
    ASSERT_NE(DM_dxBarPopUpMenus(), nullptr);
    // The same menu object must hang in the shared container, since that is where a picture window
    // gets its pop-up from.
    EXPECT_EQ(DM_dxBarPopUpMenus()->PMC_Picture->OrdinaryMenu.data(), Main->PM_Picture);
}

TEST(StartOrderTest, TheUnderfloorSettingsKeepTheProjectsConstructionsAndPlates)
{
    QObject owner;
    {
        TSilentMessageCapture boxes;
        CreateProgramModules(&owner);
    }
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    ASSERT_NE(catalogues, nullptr);
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    TDM_CatUFPlates *plates = DM_CatUFPlates();
    ASSERT_NE(constructions, nullptr);
    ASSERT_NE(plates, nullptr);
    EXPECT_EQ(catalogues->ConstructionModule(), constructions);
    EXPECT_EQ(catalogues->PlatesModule(), plates);
    // The blanks around the symbol do not prevent the match, so the search cannot be a plain
    // comparison of the text given.
    EXPECT_NE(catalogues->FindConstruction(QStringLiteral(" standard ")), nullptr);
    EXPECT_EQ(catalogues->DefaultSystem(), nullptr) << "no manufacturer's system chosen";

    // A project's own construction and plate go into the project file with the settings.
    auto *own = new TCatUFRadiatorItem;
    own->SetSymbol(QStringLiteral("BAD"));
    constructions->Cat()->AddItem(own, false);
    auto *plate = new TCatUFPlateItem;
    plate->SetSymbol(QStringLiteral("AL"));
    plate->SetsWL(0.0005);
    plate->InsertItemSize(0)->SetCatSymbol(QStringLiteral("AL-16"));
    plates->Cat()->AddItem(plate, false);
    // The part is fetched by its place in the project and then checked for its type; a different
    // part at that place gives null and ends the test here.
    auto *settings = dynamic_cast<TDM_DatUFRadiatorsCommon *>(DM_Dat()->PartAt(TProjectPartPlace::UFRadiatorsCommon));
    ASSERT_NE(settings, nullptr);
    TObjectStream stream;
    settings->StorePart(stream);
    // Clearing stands for a new project. The two checks that follow matter for the rest: only
    // because both items are gone can finding them again after the load show that they came from
    // the stream.
    settings->ClearData(0);
    ASSERT_EQ(catalogues->FindConstruction(QStringLiteral("BAD")), nullptr) << "a new project";
    ASSERT_EQ(plates->FindBySymbol(QStringLiteral("AL")), nullptr);
    // Writing has left the position at the end of the stream, so loading must start again from the
    // beginning.
    stream.SetPosition(0);
    settings->LoadPart(stream);
    // Loading must use up exactly what storing wrote. A remainder would mean that the two no
    // longer agree on the layout, and a part read after this one would start at the wrong place.
    EXPECT_EQ(stream.BytesLeft(), 0);
    EXPECT_NE(catalogues->FindConstruction(QStringLiteral("BAD")), nullptr);
    EXPECT_NE(plates->FindBySymbol(QStringLiteral("AL")), nullptr);
}

// After the product catalogues, the start-up loads every picture and block catalogue whose file
// is there; the missing ones are named together in one warning, not in a box each.
TEST_F(MainWindowTest, PictureAndBlockCataloguesLoadAndTheMissingAreNamedInOneWarning)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previousData = CatalogueDataFolder(), previousUser = UserCatalogueFolder();
    SetCatalogueDataFolder(folder.path());
    SetUserCatalogueFolder(folder.filePath(QStringLiteral("user")));
    // Both folders are program-wide settings, so the guard puts them back even when an ASSERT
    // leaves the test early. Otherwise later tests would look for catalogues in a deleted folder.
    const auto restore = qScopeGuard([&] {
        SetCatalogueDataFolder(previousData);
        SetUserCatalogueFolder(previousUser);
    });
    // Two of them are there, empty catalogues in the block format.
    const auto &format = CatBlockServices().BlockCatalogueFormat;
    ASSERT_TRUE(format);
    for (const char *name : {"Rury_Obrazki.sbl", "Grzejniki.sbl"}) {
        TCat empty;
        ASSERT_TRUE(empty.StoreToFile(folder.filePath(QString::fromUtf8(name)), format(), true)) << name;
    }
    TDM_CatPipes *pipes = DM_CatPipes();
    TDM_CatRadiators *radiators = DM_CatRadiators();
    ASSERT_NE(pipes, nullptr);
    ASSERT_NE(radiators, nullptr);
    // Both catalogues are emptied first, so that they count as not loaded and the call below has
    // to read the files just written.
    pipes->CatPictures->Clear(false);
    radiators->CatBlocks->Clear(false);
    ASSERT_TRUE(pipes->CatPictures->NeedsLoading());

    TSilentMessageCapture boxes;
    const QStringList missing = TF_Main::LoadPictureAndBlockCatalogues();
    EXPECT_FALSE(pipes->CatPictures->NeedsLoading());
    EXPECT_FALSE(radiators->CatBlocks->NeedsLoading());
    const QStringList expected{
        "Producenci.sbl", "Ksztaltki.sbl", "Armatura.sbl", "Grzejniki_Obrazki.sbl",
        "Elementy systemow ogrzewania podlogowego_Obrazki.sbl", "Elementy systemow ogrzewania podlogowego.sbl",
        "Systemy ogrzewania podlogowego_Obrazki.sbl", "Systemy ogrzewania podlogowego.sbl",
        "Systemy automatyki ogrzewania podlogowego_Obrazki.sbl", "Systemy automatyki ogrzewania podlogowego.sbl",
        "Elementy systemow automatyki ogrzewania podlogowego_Obrazki.sbl",
        "Elementy systemow automatyki ogrzewania podlogowego.sbl", "Materialy_Obrazki.sbl", "Plytki UF_Obrazki.sbl"};
    // The names are compared as sets, so the order in which the missing catalogues are reported is
    // left open.
    EXPECT_EQ(QSet<QString>(missing.begin(), missing.end()), QSet<QString>(expected.begin(), expected.end()))
        << missing.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(boxes.Capture.Requests.size(), 1);
    const TMessageBoxRequest &box = boxes.Capture.Requests[0];
    EXPECT_EQ(box.Number, 519923);
    for (const QString &name : expected)
        EXPECT_TRUE(box.Text.contains(name)) << name.toStdString();
    // A catalogue that was found must not be named, and the text must not carry the system's own
    // wording for a missing file.
    EXPECT_FALSE(box.Text.contains(QStringLiteral("Rury_Obrazki"))) << box.Text.toStdString();
    EXPECT_FALSE(box.Text.contains(QStringLiteral("such file"))) << box.Text.toStdString();

    // With every file there nothing is said.
    for (const QString &name : expected) {
        TCat empty;
        ASSERT_TRUE(empty.StoreToFile(folder.filePath(name), format(), true)) << name.toStdString();
    }
    // A new capture is used because the first one still holds the warning from above; this one
    // counts only the messages of the second call.
    TSilentMessageCapture quiet;
    EXPECT_TRUE(TF_Main::LoadPictureAndBlockCatalogues().isEmpty());
    EXPECT_TRUE(quiet.Capture.Requests.isEmpty());
}

// F1 on any window or command of the main window reaches a section of the shipped help page.
TEST_F(MainWindowTest, EveryHelpContextOfTheWindowLandsOnAnAnchorOfTheHelpPage)
{
    QFile file(QFileInfo(QStringLiteral(ZRG_PROGRAM_FILE)).dir().filePath(QStringLiteral("Hilfe/index.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // Many objects may share one context. The map keeps one entry for each, with the name of the
    // last object seen, which serves only to make a failure readable.
    QMap<int, QString> contexts; // context -> the object that sets it
    const auto collect = [&contexts](QObject *object) {
        int context = HelpContextOf(object);
        // An action can carry its context itself, so the larger of the two values is taken. Values
        // of 0 or less mean that the object sets none, and they are not collected.
        if (const auto *action = qobject_cast<TCustomAction *>(object))
            context = qMax(context, action->HelpContext());
        if (context > 0)
            contexts.insert(context, object->objectName());
    };
    // The search starts from the application and from every top-level window, as windows without a
    // parent are not among the children of the application. findChildren then goes down through
    // all levels.
    QObjectList roots{qApp};
    for (QWidget *window : QApplication::topLevelWidgets())
        roots.append(window);
    for (QObject *root : roots) {
        collect(root);
        for (QObject *child : root->findChildren<QObject *>())
            collect(child);
    }
    // Without a lower limit a collection that found nothing would pass, since the loop below would
    // have nothing to check.
    ASSERT_GE(contexts.size(), 10);
    for (auto it = contexts.cbegin(); it != contexts.cend(); ++it) {
        const QString topic = HelpContextUrl(it.key()).fragment();
        // A context of no known topic still opens the help, but at the top of the page and without
        // a fragment. The empty fragment is therefore the sign of a context that leads nowhere.
        EXPECT_FALSE(topic.isEmpty()) << it.key() << " " << it.value().toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(topic))) << it.key() << " " << topic.toStdString();
    }
}
