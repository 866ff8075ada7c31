/*
 * Drives the design window TF_ZRG over a root module made of real and fake project parts, and
 * checks how it reacts to tab changes. On the way to a results tab the window checks the data tabs
 * before it, calculates if that is due and offers the diagnostics; a blocking check or a failing
 * calculation brings it back to a data tab. The fixture replaces the calculation, the rooms check
 * and the diagnostics window with recording versions. A test sets a fault, calls SetTabIndex and
 * reads the landing tab, the questions asked and the counters.
 */
#include "ProjectCheckShell.h"
#include "TestSupport.h"
#include "MessageCapture.h"
#include "lib/gui/BoxAnswers.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatEditTreeForm.h"
#include "catalogue/gui/CatProducerForms.h"
#include "controls/ErrListData.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/Exceptions.h"
#include "project/DesignWindowSeam.h"
#include "project/building/DatFloors.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/DMDat.h"
#include "project/document/RootModuleSeam.h"
#include "project/gui/DatGlobalForm.h"
#include "project/gui/ItemPagePanels.h"
#include "project/gui/ZRGForm.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "lib/text/NumberedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QPointer>
#include <QStackedWidget>
#include <stdexcept>

namespace {

// Lists compared as vectors (two empty lists need not share a data pointer).
template <class T> std::vector<T> Vec(const QList<T> &list) { return std::vector<T>(list.begin(), list.end()); }

// Radiator and underfloor settings with one required symbol each.
class TFakeSettings : public TDM_CustomDatItem {
public:
    explicit TFakeSettings(const char *name)
    {
        setObjectName(QString::fromLatin1(name));
        R_DefData = NewPartRecord(this, "R_DefData");
        PF_DefDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefDisplaySymbol", "Symbol");
        // Being required at the fatal level is what makes an empty symbol block the way past the
        // settings tab. The value set here keeps the part sound until a test clears it.
        PF_DefDisplaySymbol->SetRequired(true);
        PF_DefDisplaySymbol->SetRequiredMsgLevel(TMsgLevel::msglFatalError);
        PF_DefDisplaySymbol->SetAsString(QStringLiteral("HK"));
        // Comes last, once the field has been added to the record and set up.
        FinishPartRecord(R_DefData);
    }
    TQXDBRecord *R_DefData = nullptr;
    TDataStringField *PF_DefDisplaySymbol = nullptr;
};

// The rooms module: a check that can report a fatal room error into the project's list.
class TFakeRooms : public TDM_CustomDatItem, public TRoomsModuleLink {
public:
    TFakeRooms() { setObjectName(QStringLiteral("DM_DatRoomsZRG")); }
    void DropTemporaryRoomGroups() override { ++Drops; }
    // The two levels are kept apart so that a test can let the data check pass and still have the
    // check after the calculation report something. A level of -1 adds no message, so only 0 and
    // above reach the cast to quint8.
    void CheckAllRooms(bool withResults) override
    {
        const int level = withResults ? ResultLevel : Level;
        if (level >= 0)
            RootModuleServices().Shell->ProjectErrorsWriter().AddTextMsg(190, QStringLiteral("Raum R1"), {},
                                                                         quint8(level));
    }
    TCustomCat *RoomsCat() const override { return nullptr; }
    int Drops = 0;
    int Level = -1;       // of the data check; none: no message
    int ResultLevel = -1; // of the check with results
};

// The root module with general data, settings and rooms, a diagnostics module, the design
// window's services counting calculations, and the design window itself.
class ZRGFormTest : public ::testing::Test {
public:
    ZRGFormTest() : Radiators("DM_DatRadiatorsCommon"), UFRadiators("DM_DatUFRadiatorsCommon")
    {
        // Every place first gets a plain part under its proper name, so that the root is complete.
        // The places that the tests need are then taken over by the parts with data, while the
        // plain ones stay alive in Plain.
        for (int i = 0; i < KProjectPartCount; ++i) {
            auto part = std::make_unique<TDM_CustomDatItem>();
            part->setObjectName(ProjectPartPlaceName(TProjectPartPlace(i)));
            Root.SetPart(TProjectPartPlace(i), part.get());
            Plain.push_back(std::move(part));
        }
        Root.SetPart(TProjectPartPlace::FloorsCommon, &Common);
        Root.SetPart(TProjectPartPlace::COCommon, &Settings);
        Root.SetPart(TProjectPartPlace::RadiatorsCommon, &Radiators);
        Root.SetPart(TProjectPartPlace::UFRadiatorsCommon, &UFRadiators);
        Root.SetPart(TProjectPartPlace::RoomsZRG, &Rooms);
        // Registering and resolving wait until all the places hold their final parts; a part set
        // later would not be included.
        Root.RegisterParts();
        Root.ResolveFieldGroups();
        Settings.PF_HeatingSystem->SetAsInteger(4);
        // A height of 3 is within the range of the field, so the general data is sound at the
        // start of each test.
        Common.PF_DefRoomHeight->SetAsString(QStringLiteral("3"));
        TDesignWindowServices services;
        // The run is counted and the panel's state noted before the exception is thrown, so a
        // failing calculation leaves the same traces as a good one.
        services.CalculateProject = [this] {
            ++Calculations;
            PanelShownDuringCalculation = Window->P_CalcInProgress->isVisible();
            if (RaiseInCalculation)
                throw std::runtime_error("calculation failed");
        };
        // The services are installed before the window is made, and the scope is held in a member
        // so that they last as long as the window needs them.
        ServicesScope = std::make_unique<TDesignWindowServicesScope>(services);
        // Only the tab number is kept; the lists and the three callbacks are ignored, so no real
        // diagnostics window opens.
        ErrListWindowHooks().ShowErrList = [this](QObject *, QObject *, TErrListData *, TErrListData *, int tab,
                                                  std::function<void()>, std::function<void()>,
                                                  std::function<void()>) { ShownDiagnosticsTabs.append(tab); };
        Window = std::make_unique<TF_ZRG>();
        Window->resize(900, 600);
        Window->show();
    }
    ~ZRGFormTest() override
    {
        // The window goes first, while the parts, the root and the services it uses still exist.
        // The hook is cleared afterwards because it captures this fixture.
        Window.reset();
        ErrListWindowHooks().ShowErrList = nullptr;
    }
    TRootModuleServices ShellServices()
    {
        TRootModuleServices services;
        services.Shell = &Shell;
        return services;
    }
    // A default room height out of its range blocks.
    void MakeGeneralDataFaulty() { Common.PF_DefRoomHeight->SetAsString(QStringLiteral("12")); }

    // Shell stands before ShellScope because members are built in this order and the scope's
    // services hold its address.
    TCollectingCheckShell Shell;
    TRootModuleServicesScope ShellScope{ShellServices()};
    TDM_Errors Errors;
    std::vector<std::unique_ptr<TDM_CustomDatItem>> Plain;
    TDM_DatFloorsCommon Common;
    TDM_DatCOCommon Settings;
    TFakeSettings Radiators;
    TFakeSettings UFRadiators;
    TFakeRooms Rooms;
    // Declared after the parts whose addresses it holds, so it is destroyed before them.
    TDM_Dat Root;
    std::unique_ptr<TDesignWindowServicesScope> ServicesScope;
    std::unique_ptr<TF_ZRG> Window;
    QList<int> ShownDiagnosticsTabs;
    int Calculations = 0;
    bool PanelShownDuringCalculation = false;
    bool RaiseInCalculation = false;
};

TEST_F(ZRGFormTest, HasTheElevenTabsInOrderAndStartsOnTheGeneralData)
{
    const QStringList expected{QStringLiteral("Allgemeine Daten"), QStringLiteral("Heizkörper"),
                               QStringLiteral("Räumlichkeiten"),   QStringLiteral("Auslegungsergebnisse"),
                               QStringLiteral("Material"),         QStringLiteral("Heizkörper"),
                               QStringLiteral("Rohre"),            QStringLiteral("FH-Systeme"),
                               QStringLiteral("FH-Regelsysteme"),  QStringLiteral("Armaturen"),
                               QStringLiteral("Hersteller")};
    QStringList captions;
    for (int i = 0; i < Window->QXTabSetExt->Tabs().Count(); ++i)
        captions.append(Window->QXTabSetExt->CaptionAt(i));
    EXPECT_EQ(captions, expected);
    // Tabs 1 and 5 carry the same caption, so the hint is what proves that tab 1 is the one with
    // the design parameters.
    EXPECT_EQ(Window->QXTabSetExt->HintAt(1), QStringLiteral("Parameter der Heizkörperauslegung"));
    EXPECT_EQ(Window->QXTabSetExt->HintAt(8), QStringLiteral("Katalogdaten - Fußbodenheizung Regelungssystem"));
    EXPECT_EQ(Window->Notebook->count(), TF_ZRG::KTabCount);
    EXPECT_EQ(Window->TabIndex(), 0);
    EXPECT_EQ(Window->PageIndex(), 0);
    EXPECT_TRUE(Window->F_DatGlobal->isVisible());
    EXPECT_FALSE(Window->P_CalcInProgress->isVisible());
}

TEST_F(ZRGFormTest, ABlockingCheckKeepsTheDesignerOnTheFirstFailingTab)
{
    struct TCase {
        const char *Name;
        std::function<void(ZRGFormTest &)> Fault;
        int Target;
        qint64 Message;
        int Landing;
        std::function<QString(ZRGFormTest &)> Names; // what the refusal names
    };
    // Each fault lies on a tab before the target, and the window must land on the faulty tab: with
    // faulty settings, a move from 0 to 2 ends on 1. The rooms appear twice, since level 4 has to
    // block just as level 8 does.
    const QList<TCase> cases{
        {"general data", [](ZRGFormTest &t) { t.MakeGeneralDataFaulty(); }, 3, TF_ZRG::KMsgGeneralDataBlock, 0,
         [](ZRGFormTest &t) { return t.Common.PF_DefRoomHeight->GetCaption(); }},
        {"settings", [](ZRGFormTest &t) { t.Radiators.PF_DefDisplaySymbol->Clear(); }, 2, TF_ZRG::KMsgSettingsBlock, 1,
         [](ZRGFormTest &t) { return t.Radiators.PF_DefDisplaySymbol->GetCaption(); }},
        {"rooms", [](ZRGFormTest &t) { t.Rooms.Level = 8; }, 4, TF_ZRG::KMsgRoomsBlock, 2,
         [](ZRGFormTest &) { return QStringLiteral("Raum R1"); }},
        {"rooms, serious", [](ZRGFormTest &t) { t.Rooms.Level = 4; }, 3, TF_ZRG::KMsgRoomsBlock, 2,
         [](ZRGFormTest &) { return QStringLiteral("Raum R1"); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Fault(*this);
        TMessageCapture capture(true);
        // No answer is prepared, because the refusal only informs.
        TBoxAnswers answers({});
        Window->SetTabIndex(c.Target);
        // The recorder is compared on the low 16 bits of the message number, so the constant is
        // cut to the same width.
        EXPECT_EQ(Vec(answers.Asked), std::vector<qint64>{c.Message & 0xFFFF});
        EXPECT_EQ(Window->TabIndex(), c.Landing);
        EXPECT_EQ(Window->PageIndex(), c.Landing);
        EXPECT_EQ(Calculations, 0) << "nothing is calculated past a blocking check";
        ASSERT_FALSE(capture.Requests.isEmpty());
        // The text names the tab that was asked for, not the one the window lands on.
        EXPECT_TRUE(capture.LastText().contains(TF_ZRG::TabCaption(c.Target))) << capture.LastText().toStdString();
        // The refusal names the field or item at fault, not only the tab.
        const QString named = c.Names(*this);
        ASSERT_FALSE(named.isEmpty());
        EXPECT_TRUE(capture.LastText().contains(named)) << capture.LastText().toStdString();
        // Back to sound data on the first tab.
        Common.PF_DefRoomHeight->SetAsString(QStringLiteral("3"));
        Radiators.PF_DefDisplaySymbol->SetAsString(QStringLiteral("HK"));
        Rooms.Level = -1;
        Window->SetTabIndex(0);
    }
}

TEST_F(ZRGFormTest, CalculatesOnlyAfterChangesOnTheDataTabs)
{
    TBoxAnswers answers({});
    // Nothing was edited here: leaving the general data tab is enough to make a calculation due.
    Window->SetTabIndex(3);
    EXPECT_EQ(Window->TabIndex(), 3);
    EXPECT_EQ(Calculations, 1) << "a change on tab 0, then tab 3";
    EXPECT_TRUE(PanelShownDuringCalculation);
    EXPECT_FALSE(Window->P_CalcInProgress->isVisible());
    Window->SetTabIndex(4);
    EXPECT_EQ(Window->TabIndex(), 4);
    EXPECT_EQ(Calculations, 1) << "leaving tab 3 sets nothing to recalculate";
    // The way from 4 to 1 and back passes a data tab, so the second visit to tab 4 calculates
    // again and the count goes from 1 to 2.
    Window->SetTabIndex(1);
    Window->SetTabIndex(4);
    EXPECT_EQ(Calculations, 2) << "leaving tab 1 does";
    EXPECT_TRUE(answers.Asked.isEmpty()) << "no diagnostics, no question";
    EXPECT_GT(Rooms.Drops, 0) << "the temporary room groups go before a calculation";
}

TEST_F(ZRGFormTest, TheCatalogueTabsAreNeverGuarded)
{
    // The move to the rooms is made while the data is still sound. The checks it causes are
    // counted first, so that only those of the next move could change the number.
    Window->SetTabIndex(2);
    const int checks = Shell.ProjectChecks;
    MakeGeneralDataFaulty();
    TBoxAnswers answers({});
    Window->SetTabIndex(9);
    EXPECT_EQ(Window->TabIndex(), 9);
    EXPECT_EQ(Window->PageIndex(), 9);
    EXPECT_EQ(Shell.ProjectChecks, checks) << "no check runs";
    EXPECT_EQ(Calculations, 0);
    EXPECT_TRUE(answers.Asked.isEmpty());
}

TEST_F(ZRGFormTest, DiagnosticsAfterTheCalculationAreOfferedByTheirWorstLevel)
{
    struct TCase {
        int ResultLevel;
        int Answer;
        QList<qint64> Asked;
        QList<int> Shown;
    };
    const qint64 critical = TF_ZRG::KMsgCriticalDiagnostics & 0xFFFF;
    const qint64 plain = TF_ZRG::KMsgDiagnostics & 0xFFFF;
    // Level 2 brings the plain question, while 4 and 8 bring the critical one. At -1 nothing is
    // asked, so the prepared Yes is not used and no list opens.
    for (const TCase &c : {TCase{-1, mrYes, {}, {}}, TCase{2, mrNo, {plain}, {}}, TCase{2, mrYes, {plain}, {1}},
                           TCase{4, mrYes, {critical}, {1}}, TCase{8, mrNo, {critical}, {}}}) {
        SCOPED_TRACE(c.ResultLevel);
        // Leaving tab 0 is what makes the next calculation due. Without this step the window would
        // still be on tab 3 from the round before.
        Window->SetTabIndex(0);
        ShownDiagnosticsTabs.clear();
        // Only the check with results reports this level; the data check stays silent, so even
        // level 8 does not stop the move to tab 3.
        Rooms.ResultLevel = c.ResultLevel;
        TBoxAnswers answers({c.Answer});
        Window->SetTabIndex(3);
        EXPECT_EQ(Window->TabIndex(), 3);
        EXPECT_EQ(Vec(answers.Asked), Vec(c.Asked));
        EXPECT_EQ(Vec(ShownDiagnosticsTabs), Vec(c.Shown)) << "Yes opens the project's tab of the diagnostics";
    }
}

TEST_F(ZRGFormTest, AFailingCalculationHidesThePanelAndKeepsTheTab)
{
    RaiseInCalculation = true;
    TBoxAnswers answers({});
    // The target lies behind the calculation, so the exception arrives in the middle of the change
    // and the window has to go back to where it began.
    Window->SetTabIndex(4);
    EXPECT_EQ(Calculations, 1);
    EXPECT_FALSE(Window->P_CalcInProgress->isVisible());
    EXPECT_FALSE(Window->RecalculationNeeded()) << "the flag is cleared in every case";
    EXPECT_EQ(Window->TabIndex(), 0);
    EXPECT_EQ(Window->PageIndex(), 0) << "the notebook follows the tab row back";
    EXPECT_EQ(answers.Asked.size(), 1) << "the failure is reported";
}

TEST_F(ZRGFormTest, ADiagnosticSelectsTheTabItConcerns)
{
    struct TCase {
        qint32 Page;
        int Tab;
    };
    // Several pages share one tab, for example 175, 180, 190, 210 and 213 for the rooms. Page 301
    // expects tab 9, where each round starts, so in that case the window has to stay.
    const QList<TCase> cases{{121, 0}, {122, 1}, {124, 1}, {299, 1}, {302, 1}, {428, 1}, {175, 2},
                             {180, 2}, {190, 2}, {210, 2}, {213, 2}, {301, 9}};
    TBoxAnswers answers({});
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Page);
        Window->SetTabIndex(9);
        TErrorItem item(0xFFFF, 1, 0, 0, 0);
        // The page number travels in Ref4, and that is what the choice of tab depends on here.
        item.Ref4 = c.Page;
        Root.GoToErrorItem(nullptr, &item);
        EXPECT_EQ(Window->TabIndex(), c.Tab);
        EXPECT_EQ(Window->PageIndex(), c.Tab);
    }
}

TEST_F(ZRGFormTest, AGeneralDataDiagnosticFocusesItsField)
{
    Common.PF_DefRoomHeight->SetAsString(QStringLiteral("12"));
    // The check turns the height of 12 into a diagnostic in the shell's list. The test then jumps
    // with this real item and not with one made by hand.
    Root.CheckGeneralData();
    ASSERT_GT(Shell.Item.Count(), 0);
    const TErrorItem *item = Shell.Item.Item(0);
    ASSERT_EQ(item->Number(), TDM_Dat::KGeneralDataPage);
    TBoxAnswers answers({});
    // Starting from a catalogue tab means the jump must change the tab before it can focus the
    // field.
    Window->SetTabIndex(9);
    // QApplication reports a focus widget only within the active window, so the window is
    // activated before the jump.
    QApplication::setActiveWindow(Window.get());
    Root.GoToErrorItem(nullptr, item);
    EXPECT_EQ(Window->TabIndex(), 0);
    QWidget *edit = Window->F_DatGlobal->EditOf(QStringLiteral("PF_DefRoomHeight"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(ZRGFormTest, TheErrorPanelsOpenTheDiagnosticsUnderTheirAnchor)
{
    QList<QObject *> anchors;
    int closed = 0;
    ErrListWindowHooks().ShowErrList = [&](QObject *, QObject *anchor, TErrListData *, TErrListData *, int,
                                           std::function<void()>, std::function<void()>,
                                           std::function<void()>) { anchors.append(anchor); };
    // This hook captures a local variable, so it is set back to null at the end of the test.
    ErrListWindowHooks().CloseErrList = [&] { ++closed; };
    QWidget page;
    auto *panels = new TItemPagePanels(&page);
    page.resize(300, 300);
    page.show();
    struct TCase {
        const char *Name;
        QWidget *Error, *Shape;
        QToolButton *List;
    };
    // The general data page and the separate item page have the same three controls, so one loop
    // tests both.
    for (const TCase &c : {TCase{"general data", Window->F_DatGlobal->P_Error, Window->F_DatGlobal->S_Error,
                                 Window->F_DatGlobal->Sbtn_ErrList},
                           TCase{"item page", panels->P_Error, panels->S_Error, panels->Sbtn_ErrList}}) {
        SCOPED_TRACE(c.Name);
        anchors.clear();
        closed = 0;
        // A left press on the level shape or on the panel; a right press does nothing.
        QTest::mousePress(c.Shape, Qt::LeftButton);
        QTest::mouseRelease(c.Shape, Qt::LeftButton);
        QTest::mousePress(c.Shape, Qt::RightButton);
        QTest::mouseRelease(c.Shape, Qt::RightButton);
        QTest::mousePress(c.Error, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(c.Error, Qt::LeftButton, {}, QPoint(1, 1));
        // Two entries for four presses: the right button adds none, and a press on the shape
        // reports the panel as the anchor and not the shape itself.
        EXPECT_EQ(anchors, (QList<QObject *>{c.Error, c.Error}));
        // The list button opens the list while down and closes it when up.
        anchors.clear();
        c.List->click();
        EXPECT_EQ(anchors, QList<QObject *>{c.List});
        c.List->click();
        EXPECT_EQ(closed, 1);
    }
    // The list still holds the entry of the list button from the last round, so this click adds
    // the second one, anchored to the panel.
    panels->QXSpeedButton1->click();
    EXPECT_EQ(anchors.size(), 2);
    EXPECT_EQ(anchors.value(1), panels->P_Error);
    ErrListWindowHooks().CloseErrList = nullptr;
}

TEST_F(ZRGFormTest, ResetToFirstTabSelectsTheGeneralData)
{
    TBoxAnswers answers({});
    // This passes with sound data, so the window is really away from tab 0 before the document is
    // cleared.
    Window->SetTabIndex(2);
    ASSERT_EQ(Window->TabIndex(), 2);
    Root.ClearDocument();
    EXPECT_EQ(Window->TabIndex(), 0);
    EXPECT_EQ(Window->PageIndex(), 0);
}

// A catalogue module whose index opening is counted (the index is then loaded).
class TCountingCatModule : public TDM_CustomDatCat {
public:
    TFileVerInfo &GetFileVerInfo() const override
    {
        // Static because the method returns a reference, which must stay valid after the call.
        static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
        return info;
    }
    void OpenIndexedCatalogue(bool) override
    {
        ++Openings;
        // Marks the index as loaded, so a second visit to the page finds nothing left to open.
        IndCat()->SetNotLoaded(false);
    }
    int Openings = 0;
};

TEST_F(ZRGFormTest, ACataloguePageShowsItsIndexOnceInViewMode)
{
    // Without a function that creates the tree form there is no page window to test, so the test
    // is skipped and does not fail.
    if (!CatWindowRunners().CreateTreeForm)
        GTEST_SKIP() << "no tree window in this build";
    TCountingCatModule module;
    module.IndCat()->SetNotLoaded(true);
    // The information button starts out the wrong way round, missing on the catalogue's own dialog
    // and present on the index dialog. The checks below then prove that the page changes both.
    module.CatDlg()->SetOptions(module.CatDlg()->GetOptions() & ~CatOption(voInfoItemBtn));
    module.IndCatDlg()->SetOptions(module.IndCatDlg()->GetOptions() | CatOption(voInfoItemBtn));
    // A copy of the current services with only the module look-up replaced, so the fixture's
    // calculation stays in place. The scope keeps it installed for this test.
    TDesignWindowServices services = DesignWindowServices();
    services.CatalogueModule = [&module](int tab) -> TDM_CustomDatCat * { return tab == 6 ? &module : nullptr; };
    TDesignWindowServicesScope scope(services);
    TBoxAnswers answers({});
    // The second round shows that the tree is built anew on each visit while the index is not:
    // Openings stays at 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Window->SetTabIndex(6);
        // The QPointer turns null when the tree is deleted, which is how the test sees that
        // leaving the tab frees it.
        QPointer<QWidget> tree = Window->PageWindow(6);
        ASSERT_NE(tree, nullptr);
        EXPECT_NE(qobject_cast<TF_CatTreeEx *>(tree.data()), nullptr);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_TRUE(Window->Notebook->widget(6)->isAncestorOf(tree)) << "the tree is docked into its page";
        EXPECT_EQ(module.Openings, 1) << "the index is loaded once";
        EXPECT_EQ(module.IndCat()->GetDisplayMode(), cdmViewItems);
        EXPECT_FALSE(module.IndCatDlg()->HasOption(voInfoItemBtn)) << "the embedded tree has no information button";
        EXPECT_TRUE(module.CatDlg()->HasOption(voInfoItemBtn)) << "the catalogue's own dialog gets it";
        Window->SetTabIndex(7);
        EXPECT_TRUE(tree.isNull()) << "the tree lives only on its tab";
        EXPECT_EQ(Window->PageWindow(7), nullptr) << "a tab without a module stays empty";
    }
}

TEST_F(ZRGFormTest, TheProducerPageShowsTheProgramsProducerOrTheProducersTree)
{
    if (!CatWindowRunners().CreateTreeForm)
        GTEST_SKIP() << "no tree window in this build";
    TDM_CatProducers producers;
    TBoxAnswers answers({});
    Window->SetTabIndex(TF_ZRG::tabProducer);
    EXPECT_NE(qobject_cast<TF_CatTreeEx *>(Window->PageWindow(TF_ZRG::tabProducer)), nullptr)
        << "without the producer the producers' tree is shown";
    // The page has to be left and entered again, because the choice between tree and card is made
    // on entering it.
    Window->SetTabIndex(9);
    auto *producer = new TCatProdItem;
    producer->SetTyp(1);
    // The symbol is the program's own numbered text, the same one by which the page looks for its
    // producer.
    producer->SetSymbol(LoadNumberedText(TF_ZRG::KTextProducer));
    producers.Cat()->AddItem(producer, true);
    Window->SetTabIndex(TF_ZRG::tabProducer);
    auto *card = qobject_cast<TF_CatProducerItem *>(Window->PageWindow(TF_ZRG::tabProducer));
    ASSERT_NE(card, nullptr) << "the producer named by the program is shown on its card";
    EXPECT_TRUE(card->isVisible());
    // The card reads its data through this record, so the record must be linked to the very item
    // added above.
    EXPECT_EQ(producers.R_CatItem()->LinkedObject(), static_cast<TStreamableObject *>(producer));
}

} // namespace

TEST_F(ZRGFormTest, TheUnderfloorStepsAndTheSharedPictureFollowTheTabChanges)
{
    QStringList steps;
    // A reference, not a copy: the callbacks are added to the services already installed, beside
    // the fixture's calculation.
    TDesignWindowServices &services = DesignWindowServices();
    services.SettingsPageLeft = [&steps] { steps << QStringLiteral("settings left"); };
    services.SettingsPageEntered = [&steps] { steps << QStringLiteral("settings entered"); };
    services.RoomsPageEntered = [&steps] { steps << QStringLiteral("rooms entered"); };
    services.FreeSharedPicture = [&steps] { steps << QStringLiteral("picture freed"); };
    TBoxAnswers answers({});
    struct TCase {
        const char *Name;
        std::function<void(ZRGFormTest &)> Before;
        int Target;
        QStringList Steps;
    };
    // The cases build on each other, each starting from the tab where the one before ended: 0 to
    // 1, 1 to 2, 2 to 0, then two attempts from 0 to 3. Their order must therefore be kept. The
    // lists also fix the order within a change: a page is left before the next is entered, and the
    // picture is freed last.
    const QList<TCase> cases{
        {"to the settings", {}, 1, {"settings entered", "picture freed"}},
        {"on to the rooms", {}, 2, {"settings left", "rooms entered", "picture freed"}},
        {"back to the general data", {}, 0, {"picture freed"}},
        // The refused change and the change back to the general data.
        {"refused", [](ZRGFormTest &t) { t.MakeGeneralDataFaulty(); }, 3, {"picture freed", "picture freed"}},
        {"failing calculation",
         [](ZRGFormTest &t) {
             // The height spoiled by the case before is repaired first; otherwise the check would
             // refuse the change and the calculation would never start.
             t.Common.PF_DefRoomHeight->SetAsString(QStringLiteral("3"));
             t.RaiseInCalculation = true;
         },
         3, {"picture freed"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Before)
            c.Before(*this);
        // Cleared after the preparation, so only steps caused by the change of tab are compared.
        steps.clear();
        try {
            Window->SetTabIndex(c.Target);
        } catch (const std::exception &) {
            // The failing calculation goes on to the caller after its report.
        }
        EXPECT_EQ(steps, c.Steps);
    }
}
