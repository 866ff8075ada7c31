/*
 * Exercises TDM_Dat, the root module that holds a project's parts in fixed places, streams them
 * and runs the checks over them. The fakes stand in for the shell, the rooms, the underfloor
 * catalogue and the design window, and note the calls they get in counters and lists that the
 * tests read back. The RootModuleTest fixture installs the fake shell and underfloor link through
 * a services scope, fills the places, registers the parts and then resolves the field groups. Its
 * tests set a field or a heating system, run a check and look at the page, field key and level of
 * what was reported. The plain RootModule tests build a TDM_Dat of their own without those
 * services.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/DatFloors.h"
#include "project/document/DMDat.h"
#include "project/document/RootModuleSeam.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The shell's diagnostics as the root module sees them, with what was done to them.
class TFakeShell : public TProjectCheckShell {
public:
    TCustomErrorsWriter &ItemErrorsWriter() override { return Item; }
    void ClearItemErrors() override
    {
        ++ItemClears;
        Item.Reset();
    }
    void RefreshItemErrors() override { ++ItemRefreshes; }
    TCustomErrorsWriter &ProjectErrorsWriter() override { return Project; }
    void ClearProjectErrors() override { Project.Reset(); }
    void RefreshProjectErrors() override { ++ProjectRefreshes; }
    void SuspendErrorListRefresh() override { ++Suspended; }
    void ResumeErrorListRefresh() override
    {
        // Holding the count at 0 keeps a stray resume from hiding a later suspension: from -1, one
        // suspend left open would read as 0.
        if (Suspended > 0)
            --Suspended;
    }
    // Takes the level at the moment of the call, so it equals the final worst level only if
    // nothing worse is reported afterwards.
    void ShowWorstItemErrorLevel() override { ShownLevel = Item.GetWorstLevel(); }
    qint32 CheckMode() const override { return Mode; }
    void SetCheckMode(qint32 mode) override { Mode = mode; }

    // The pages (Ref4) of a writer's diagnostics.
    static QList<qint32> Pages(const TErrorsWriter &writer)
    {
        // Each number is kept once and the result is sorted, so a comparison depends neither on
        // the order of the messages nor on how many a page has: 7, 5, 7 gives 5, 7.
        QList<qint32> pages;
        for (int i = 0; i < writer.Count(); ++i)
            if (!pages.contains(writer.Item(i)->Number()))
                pages.append(writer.Item(i)->Number());
        std::sort(pages.begin(), pages.end());
        return pages;
    }

    // Two separate writers let a test tell a page check, which reports here, from the
    // whole-project check, which reports into Project.
    TErrorsWriter Item;
    TErrorsWriter Project;
    int ItemClears = 0;
    int ItemRefreshes = 0;
    int ProjectRefreshes = 0;
    int Suspended = 0;
    // -1 stands until a level has been shown.
    int ShownLevel = -1;
    qint32 Mode = 0;
};

// A part that writes its place number in every pass and notes what it reads.
class TNumberedPart : public TDM_CustomDatItem {
public:
    // The log is borrowed and shared by the parts of one test, so the order of the numbers in it
    // is the order in which the root module reached the parts.
    TNumberedPart(qint32 number, std::array<QList<qint32>, 4> *log) : Number(number), Log(log) {}
    void StorePart(TObjectStream &stream) override { stream.WriteInteger(Number); }
    void StorePart2(TObjectStream &stream) override { stream.WriteInteger(Number); }
    void StorePart3(TObjectStream &stream) override { stream.WriteInteger(Number); }
    void StorePart4(TObjectStream &stream) override { stream.WriteInteger(Number); }
    // Each pass appends to its own list, at the pass number less one, so a part missed or repeated
    // in one pass shows up in that pass alone.
    void LoadPart(TObjectStream &stream) override { (*Log)[0].append(stream.ReadInteger()); }
    void LoadPart2(TObjectStream &stream) override { (*Log)[1].append(stream.ReadInteger()); }
    void LoadPart3(TObjectStream &stream) override { (*Log)[2].append(stream.ReadInteger()); }
    void LoadPart4(TObjectStream &stream) override { (*Log)[3].append(stream.ReadInteger()); }
    qint32 Number;
    std::array<QList<qint32>, 4> *Log;
};

// Settings parts with a pipeline-system field and required symbol fields.
class TFakeSettings : public TDM_CustomDatItem {
public:
    // Builds a settings part that has something to report from the start: both symbol fields are
    // required and are left empty. The level decides how serious those messages are.
    TFakeSettings(const char *name, TMsgLevel level)
    {
        setObjectName(QString::fromLatin1(name));
        R_DefData = NewPartRecord(this, "R_DefData");
        PF_DefPipelinesSystem = NewPartField<TDataIntegerField>(this, R_DefData, "PF_DefPipelinesSystem", "System");
        // With 1 the manifold symbol is part of the check; the manifold test switches to 2 to take
        // it out.
        PF_DefPipelinesSystem->SetAsInteger(1);
        PF_DefDisplaySymbol = Required("PF_DefDisplaySymbol", level);
        PF_DefManifofdDisplaySymbol = Required("PF_DefManifofdDisplaySymbol", level);
        // Closes the record, so it comes after the last field has been added.
        FinishPartRecord(R_DefData);
    }
    TDataStringField *Required(const char *name, TMsgLevel level)
    {
        auto *field = NewPartField<TDataStringField>(this, R_DefData, name, QString::fromLatin1(name));
        field->SetRequired(true);
        field->SetRequiredMsgLevel(level);
        return field;
    }
    TQXDBRecord *R_DefData = nullptr;
    TDataIntegerField *PF_DefPipelinesSystem = nullptr;
    TDataStringField *PF_DefDisplaySymbol = nullptr;
    TDataStringField *PF_DefManifofdDisplaySymbol = nullptr;
};

// The underfloor catalogue module's programmer field and its answers.
class TFakeUFCatalogue : public QObject, public TUnderfloorSettingsLink {
public:
    TFakeUFCatalogue()
    {
        setObjectName(QStringLiteral("DM_CatUFRadiators"));
        R_DefDatSystem = NewPartRecord(this, "R_DefDatSystem");
        PF_DefUFProgramatorDisplaySymbol =
            NewPartField<TDataStringField>(this, R_DefDatSystem, "PF_DefUFProgramatorDisplaySymbol", "Programmierer");
        FinishPartRecord(R_DefDatSystem);
        // Comes last, when the name is set and the record is finished. The destructor takes the
        // registration back, so the entry does not outlive the object.
        RegisterGlobalComponent(this);
    }
    ~TFakeUFCatalogue() override { UnregisterGlobalComponent(this); }
    bool AutomationNeedsProgrammer() const override { return NeedsProgrammer; }
    void CheckDefaultSystem(TCustomErrorsWriter &) override { ++SystemChecks; }
    TQXDBRecord *R_DefDatSystem = nullptr;
    TDataStringField *PF_DefUFProgramatorDisplaySymbol = nullptr;
    bool NeedsProgrammer = false;
    int SystemChecks = 0;
};

// Plays two roles: it is the part in the RoomsZRG place and the link through which the room checks
// run. The fixture hands it over only as that part, not among the services.
class TFakeRooms : public TDM_CustomDatItem, public TRoomsModuleLink {
public:
    TFakeRooms() { setObjectName(QStringLiteral("DM_DatRoomsZRG")); }
    void DropTemporaryRoomGroups() override { ++Drops; }
    void CheckAllRooms(bool withResults) override
    {
        Checks.append(withResults);
        // Read while the check is running, because the root module has set the mode back to 0 by
        // the time a test can look.
        ModeDuringCheck = RootModuleServices().Shell->CheckMode();
        // Thrown from inside the check, while the mode and the suspensions are still in force, to
        // show that they are undone on failure too.
        if (Raise)
            throw std::runtime_error("room check failed");
    }
    TCustomCat *RoomsCat() const override { return nullptr; }
    int Drops = 0;
    QList<bool> Checks;
    qint32 ModeDuringCheck = -1;
    bool Raise = false;
};

// Derives from QObject because the root module has to notice when the window is destroyed; its
// DesignWindow() is then expected to be null.
class TFakeDesignWindow : public QObject, public TDesignWindowLink {
public:
    // Keeps the address alone, so tests compare by identity and the item must still exist when
    // they do.
    void SelectErrorItem(const TErrorItem *item) override { Selected = item; }
    void ShowFirstTab(bool freeRoomsPage) override { FirstTab.append(freeRoomsPage); }
    void RefreshRoomsWindows() override { ++RoomsRefreshes; }
    const TErrorItem *Selected = nullptr;
    QList<bool> FirstTab;
    int RoomsRefreshes = 0;
};

// The root module with the storey defaults, the central-heating settings, the radiator and
// underfloor settings and a rooms module in their places, the other places numbered parts.
class RootModuleTest : public ::testing::Test {
protected:
    // The level goes to both fake settings parts. The default, a warning, yields messages without
    // keeping the rooms from being checked.
    explicit RootModuleTest(TMsgLevel settingsLevel = TMsgLevel::msglWarning)
        : Radiators("DM_DatRadiatorsCommon", settingsLevel)
        , UFRadiators("DM_DatUFRadiatorsCommon", settingsLevel)
    {
        // Installed before the parts are set and checked, since the checks and TFakeRooms get the
        // shell from these services.
        Shell = std::make_unique<TRootModuleServicesScope>(Services());
        for (int i = 0; i < KProjectPartCount; ++i) {
            // Every place is filled first, because RegisterParts refuses to work with an empty
            // one. Place index 0 gets number 1.
            auto part = std::make_unique<TNumberedPart>(i + 1, &Log);
            part->setObjectName(ProjectPartPlaceName(TProjectPartPlace(i)));
            Root.SetPart(TProjectPartPlace(i), part.get());
            Numbered.push_back(std::move(part));
        }
        // These five replace numbered parts and must be set before RegisterParts. The replaced
        // parts stay alive in Numbered but the root module no longer holds them in its places.
        Root.SetPart(TProjectPartPlace::FloorsCommon, &Common);
        Root.SetPart(TProjectPartPlace::COCommon, &Settings);
        Root.SetPart(TProjectPartPlace::RadiatorsCommon, &Radiators);
        Root.SetPart(TProjectPartPlace::UFRadiatorsCommon, &UFRadiators);
        Root.SetPart(TProjectPartPlace::RoomsZRG, &Rooms);
        Root.RegisterParts();
        Root.ResolveFieldGroups();
    }
    TRootModuleServices Services()
    {
        TRootModuleServices services;
        services.Shell = &FakeShell;
        services.Underfloor = &UFCatalogue;
        return services;
    }
    // The heating system chosen in the central-heating settings.
    void ChooseHeatingSystem(qint32 system) { Settings.PF_HeatingSystem->SetAsInteger(system); }

    // The order of these members matters, as they are destroyed from the bottom up: Root goes
    // before the parts it points to, and the services scope goes before the shell and the
    // catalogue whose addresses it was given.
    TFakeShell FakeShell;
    TFakeUFCatalogue UFCatalogue;
    std::unique_ptr<TRootModuleServicesScope> Shell;
    std::array<QList<qint32>, 4> Log;
    std::vector<std::unique_ptr<TNumberedPart>> Numbered;
    TDM_DatFloorsCommon Common;
    TDM_DatCOCommon Settings;
    TFakeSettings Radiators;
    TFakeSettings UFRadiators;
    TFakeRooms Rooms;
    TDM_Dat Root;
};

// The same fixture with the empty required settings reported as fatal errors, a level that
// IsBlockingLevel accepts.
class BlockingSettingsTest : public RootModuleTest {
protected:
    BlockingSettingsTest() : RootModuleTest(TMsgLevel::msglFatalError) {}
};

// The numbers the parts carry in the order of their places; the end follows KProjectPartCount.
QList<qint32> OneToTwentyTwo()
{
    QList<qint32> numbers;
    for (qint32 i = 1; i <= KProjectPartCount; ++i)
        numbers.append(i);
    return numbers;
}

} // namespace

TEST(RootModule, ThePartsStandInTheirPlacesInEveryPass)
{
    std::array<QList<qint32>, 4> log;
    std::vector<std::unique_ptr<TNumberedPart>> parts;
    TDM_Dat root;
    // Handed in out of order: the places decide.
    for (int i = KProjectPartCount - 1; i >= 0; --i) {
        // The number comes from the place and not from the turn, so the part handed in first
        // carries the highest number. A log running upwards from 1 therefore proves the order of
        // the places.
        parts.push_back(std::make_unique<TNumberedPart>(i + 1, &log));
        root.SetPart(TProjectPartPlace(i), parts.back().get());
    }
    root.RegisterParts();
    // The second call must add nothing, otherwise each part would be stored twice in a pass.
    root.RegisterParts();
    ASSERT_EQ(root.PartCount(), KProjectPartCount) << "registered once";

    TObjectStream stream;
    root.StoreParts1(stream);
    root.StoreParts2(stream);
    root.StoreParts3(stream);
    root.StoreParts4(stream);
    // Four passes, each with one integer of 4 bytes per part and nothing in between: 22 parts
    // would give 4 * 4 * 22 = 352 bytes.
    EXPECT_EQ(stream.MemoryData().size(), 4 * 4 * KProjectPartCount);
    // Loading starts again at the first byte and runs the passes in the order they were stored,
    // because the numbers carry no mark of their pass.
    stream.SetPosition(0);
    root.LoadParts1(stream);
    root.LoadParts2(stream);
    root.LoadParts3(stream);
    root.LoadParts4(stream);
    for (int pass = 0; pass < 4; ++pass)
        EXPECT_EQ(log[size_t(pass)], OneToTwentyTwo()) << "pass " << pass + 1;
    EXPECT_EQ(ProjectPartPlaceName(TProjectPartPlace::Standards), QStringLiteral("DM_DatStandards"));
    EXPECT_EQ(ProjectPartPlaceName(TProjectPartPlace::Floors), QStringLiteral("DM_DatFloors"));
    EXPECT_EQ(ProjectPartPlaceName(TProjectPartPlace::PrnZRGResults), QStringLiteral("DM_PrnZRGResults"));
}

TEST(RootModule, AnEmptyPlaceStopsTheRegistration)
{
    std::array<QList<qint32>, 4> log;
    std::vector<std::unique_ptr<TNumberedPart>> parts;
    TDM_Dat root;
    for (int i = 0; i < KProjectPartCount; ++i) {
        if (TProjectPartPlace(i) == TProjectPartPlace::Pipes)
            continue;
        parts.push_back(std::make_unique<TNumberedPart>(i + 1, &log));
        root.SetPart(TProjectPartPlace(i), parts.back().get());
    }
    // The error has to name the empty place, so that the missing part can be found from the
    // message.
    const QString message = MessageOf<Exception>([&] { root.RegisterParts(); });
    EXPECT_TRUE(message.contains(QStringLiteral("DM_DatPipes"))) << message.toStdString();
    // The other places are filled, so a count of 0 shows that a failed registration leaves no
    // partial list behind.
    EXPECT_EQ(root.PartCount(), 0) << "nothing registered";
}

TEST(RootModule, CreatesThePartsOfEmptyPlacesFromTheirFactories)
{
    // Passed to CreateParts as the owner of the new parts. Declared before root, it is destroyed
    // after it.
    QObject owner;
    TDM_Dat root;
    TDM_CustomDatItem given;
    // Fills one place beforehand; CreateParts may fill only the empty ones and must not replace
    // this part.
    root.SetPart(TProjectPartPlace::Standards, &given);
    root.CreateParts(&owner);
    EXPECT_EQ(root.PartAt(TProjectPartPlace::Standards), &given) << "a part handed in stays";
    auto *floors = root.PartAt(TProjectPartPlace::Floors);
    ASSERT_NE(floors, nullptr);
    EXPECT_EQ(floors->objectName(), QStringLiteral("DM_DatFloors"));
    ASSERT_NE(root.PartAt(TProjectPartPlace::FloorsCommon), nullptr);
    EXPECT_EQ(root.PartAt(TProjectPartPlace::FloorsCommon)->objectName(), QStringLiteral("DM_DatFloorsCommon"));
}

TEST_F(RootModuleTest, AFailingGeneralFieldIsReportedUnderItsPage)
{
    // 12 is a height the field's check rejects, while the 3 set further down passes.
    Common.PF_DefRoomHeight->SetAsString(QStringLiteral("12"));
    // Setting the field is an edit and may already have run the page check, so the counter starts
    // afresh and counts the explicit call alone.
    FakeShell.ItemClears = 0;
    Root.CheckGeneralData();
    EXPECT_EQ(FakeShell.ItemClears, 1);
    ASSERT_EQ(FakeShell.Item.Count(), 1);
    const TErrorItem *item = FakeShell.Item.Item(0);
    EXPECT_EQ(item->MsgId(), TDM_Dat::KGeneralDataMessage);
    EXPECT_EQ(item->Number(), TDM_Dat::KGeneralDataPage);
    EXPECT_EQ(item->FieldKey(), Common.PF_DefRoomHeight->GetFieldKey());
    EXPECT_TRUE(item->GetText().startsWith(QStringLiteral("Allgemeine Daten, Feld "))) << item->GetText().toStdString();
    EXPECT_TRUE(item->GetText().contains(QStringLiteral("Standard-Raumhöhe"))) << item->GetText().toStdString();
    // The level was noted when it was shown, so equality means no worse message came after that.
    EXPECT_EQ(FakeShell.ShownLevel, FakeShell.Item.GetWorstLevel()) << "the level is shown afterwards";
    EXPECT_EQ(FakeShell.Suspended, 0);
    EXPECT_EQ(Root.UpdateCount(), 0);

    Common.PF_DefRoomHeight->SetAsString(QStringLiteral("3"));
    // The check empties the list before it reports, so the message about the old value is gone
    // once the value is right.
    Root.CheckGeneralData();
    EXPECT_EQ(FakeShell.Item.Count(), 0);
}

TEST_F(RootModuleTest, EditingADefaultChecksOnlyWhenTheDocumentIsNotUpdating)
{
    // The number of clears serves as the sign of a page check, since CheckGeneralData clears the
    // item list once per run.
    FakeShell.ItemClears = 0;
    Root.BeginUpdate();
    Common.PF_DefHpar->SetAsString(QStringLiteral("1.0"));
    EXPECT_EQ(FakeShell.ItemClears, 0) << "no check while the document updates";
    Root.EndUpdate();
    // A value different from the 1.0 above, so that this is a real change.
    Common.PF_DefHpar->SetAsString(QStringLiteral("1.1"));
    EXPECT_EQ(FakeShell.ItemClears, 1) << "an edit runs the page check";
}

// Both settings parts have empty required fields, so a page is in the list exactly when its
// settings were checked.
TEST_F(RootModuleTest, TheHeatingSystemDecidesWhichSettingsAreChecked)
{
    struct TCase {
        qint32 System;
        QList<qint32> Pages;
    };
    const QList<qint32> radiators{TDM_Dat::KRadiatorSettingsPage};
    const QList<qint32> underfloor{TDM_Dat::KUFSettingsPage};
    // Pages returns its numbers sorted, so this list must be in ascending order to match.
    const QList<qint32> both{TDM_Dat::KRadiatorSettingsPage, TDM_Dat::KUFSettingsPage};
    for (const TCase &c : {TCase{1, both}, TCase{3, both}, TCase{4, radiators}, TCase{5, underfloor}, TCase{6, {}},
                           TCase{UndefInt, {}}}) {
        SCOPED_TRACE(c.System);
        ChooseHeatingSystem(c.System);
        // The cases share one fixture, so each run must also drop the messages of the system
        // before: after 4, system 5 may no longer show the radiator page.
        Root.CheckSettingsData();
        EXPECT_EQ(TFakeShell::Pages(FakeShell.Item), c.Pages);
    }
}

TEST_F(RootModuleTest, ManifoldFieldsCountOnlyForTheManifoldPipelineSystem)
{
    // System 4 leaves the underfloor settings out, so the messages come from the radiator
    // settings.
    ChooseHeatingSystem(4);
    const qint32 manifold = Radiators.PF_DefManifofdDisplaySymbol->GetFieldKey();
    const auto reported = [&] {
        for (int i = 0; i < FakeShell.Item.Count(); ++i)
            if (FakeShell.Item.Item(i)->FieldKey() == manifold)
                return true;
        return false;
    };
    Radiators.PF_DefPipelinesSystem->SetAsInteger(2);
    Root.CheckSettingsData();
    EXPECT_FALSE(reported());
    // The check hides the field as well as passing over it, although it is still empty and
    // required.
    EXPECT_FALSE(Radiators.PF_DefManifofdDisplaySymbol->GetVisible());
    EXPECT_GT(FakeShell.Item.Count(), 0) << "the other radiator settings are still checked";
    // Going back on the same part shows that the exclusion is worked out anew in each check and
    // does not stick.
    Radiators.PF_DefPipelinesSystem->SetAsInteger(1);
    Root.CheckSettingsData();
    EXPECT_TRUE(reported());
}

TEST_F(RootModuleTest, TheProgrammerIsAskedForOnlyWhenTheAutomationNeedsOne)
{
    ChooseHeatingSystem(5);
    TDataStringField *programmer = UFCatalogue.PF_DefUFProgramatorDisplaySymbol;
    const qint32 key = programmer->GetFieldKey();
    const auto reported = [&] {
        for (int i = 0; i < FakeShell.Item.Count(); ++i)
            if (FakeShell.Item.Item(i)->FieldKey() == key)
                return true;
        return false;
    };
    // Filled on purpose, as only a field with content can show that the check empties it.
    programmer->SetAsString(QStringLiteral("PRG-1"));
    Root.CheckSettingsData();
    EXPECT_TRUE(programmer->GetAsString().isEmpty()) << "a programmer not needed is emptied";
    EXPECT_FALSE(programmer->GetRequired());
    EXPECT_FALSE(reported());
    // The settings report only warnings here, so the check goes on to the default system; with
    // blocking messages it would stop before that.
    EXPECT_EQ(UFCatalogue.SystemChecks, 1) << "the default system's own check follows";

    // The field is still empty from the check above, so making it required is enough to have it
    // reported.
    UFCatalogue.NeedsProgrammer = true;
    Root.CheckSettingsData();
    EXPECT_TRUE(programmer->GetRequired());
    EXPECT_TRUE(reported());
}

TEST_F(RootModuleTest, TheWholeProjectCheckReachesTheRooms)
{
    ChooseHeatingSystem(4);
    Root.CheckAllDataWithResults();
    EXPECT_EQ(Rooms.Checks, QList<bool>{true});
    // The mode is 1 only while the check runs and must be 0 again afterwards.
    EXPECT_EQ(Rooms.ModeDuringCheck, 1);
    EXPECT_EQ(FakeShell.Mode, 0);
    EXPECT_EQ(TFakeShell::Pages(FakeShell.Project), QList<qint32>{TDM_Dat::KRadiatorSettingsPage});
    EXPECT_EQ(FakeShell.Item.Count(), 0) << "the whole-project check writes into the project's list";
    // The argument is passed on to the rooms: the call with results above logged true, this one
    // adds false.
    Root.CheckAllData(false);
    EXPECT_EQ(Rooms.Checks, (QList<bool>{true, false}));
}

TEST_F(BlockingSettingsTest, ABlockingSettingSkipsTheRooms)
{
    ChooseHeatingSystem(4);
    Root.CheckAllData(true);
    EXPECT_TRUE(IsBlockingLevel(FakeShell.Project.GetWorstLevel()));
    // An empty log means CheckAllRooms was not called at all, since the fake logs a call before
    // doing anything else.
    EXPECT_TRUE(Rooms.Checks.isEmpty());
    EXPECT_EQ(FakeShell.Mode, 0);

    // The underfloor settings block as well; the default system is then not checked.
    ChooseHeatingSystem(5);
    // This check reports into the item list, unlike CheckAllData above, which is why the level is
    // read from Item.
    Root.CheckSettingsData();
    EXPECT_TRUE(IsBlockingLevel(FakeShell.Item.GetWorstLevel()));
    EXPECT_EQ(UFCatalogue.SystemChecks, 0);
}

TEST_F(RootModuleTest, AFailingCheckStillEndsEverySuspension)
{
    // This count is not kept by the fixture, so the test compares it with its starting value
    // instead of expecting 0.
    const int records = RecordRefreshSuspendCount();
    Rooms.Raise = true;
    // The exception must reach the caller; the cleanup may not swallow it.
    EXPECT_THROW(Root.CheckAllData(false), std::runtime_error);
    EXPECT_EQ(FakeShell.Mode, 0);
    EXPECT_EQ(RecordRefreshSuspendCount(), records);
    EXPECT_EQ(FakeShell.Suspended, 0);
    EXPECT_EQ(Root.UpdateCount(), 0);
    // The project's list is refreshed once even after a failure, so that what was reported up to
    // then is shown.
    EXPECT_EQ(FakeShell.ProjectRefreshes, 1);
}

TEST_F(RootModuleTest, AChosenMessageGoesToTheDesignWindowWhenThereIsOne)
{
    const TErrorItem item(1, -1, -1, 0, TDM_Dat::KGeneralDataMessage);
    auto window = std::make_unique<TFakeDesignWindow>();
    // Without a design window the call must simply return.
    Root.GoToErrorItem(nullptr, &item);
    EXPECT_EQ(window->Selected, nullptr);
    Root.SetDesignWindow(window.get());
    Root.GoToErrorItem(nullptr, &item);
    EXPECT_EQ(window->Selected, &item);
    // The window is destroyed without telling the root module, which does not own it and must drop
    // its pointer by itself.
    window.reset();
    EXPECT_EQ(Root.DesignWindow(), nullptr) << "a window that is gone is not reached";
    Root.GoToErrorItem(nullptr, &item);
}

TEST_F(RootModuleTest, ClearingTheDocumentDropsTheCatalogueReferences)
{
    TCat materials;
    auto *a = new TSDCatItem;
    a->SetSymbol(QStringLiteral("A"));
    auto *b = new TSDCatItem;
    b->SetSymbol(QStringLiteral("B"));
    materials.AddItem(a, true);
    materials.AddItem(b, true);
    TSDCatItem user1, user2;
    a->AddReference(&user1);
    a->AddReference(&user2);
    // A count with no user behind it. Clearing withdraws the two named users only, so a goes from
    // 3 to 1.
    a->AddRef();
    b->AddReference(&user1);
    b->AddReference(&user2);
    // Lowers the count without withdrawing the users by name: b stands at 0 while both were
    // entered as users. Clearing must then not take it to -2.
    b->Release();
    b->Release();
    ASSERT_EQ(a->GetRefCount(), 3);
    ASSERT_EQ(b->GetRefCount(), 0);
    // Makes the catalogue known as one that holds references, so that ClearDocument reaches its
    // items.
    RootModuleServices().SetReferringCatalogue(TReferringCatalogue::BCLayers, &materials);
    TFakeDesignWindow window;
    Root.SetDesignWindow(&window);

    Root.ClearDocument();
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 0) << "never below 0";
    EXPECT_FALSE(a->IsReferencedBy(&user1));
    EXPECT_EQ(Rooms.Drops, 1) << "the rooms drop their temporary groups first";
    EXPECT_EQ(window.FirstTab, QList<bool>{true});
    EXPECT_EQ(window.RoomsRefreshes, 1);
}

TEST(RootModule, KeepsTheExtendedSelectionOfTheRadiatorCatalogue)
{
    const QString section = QStringLiteral("ZRG");
    const QString name = QStringLiteral("CatRadSelectEx");
    // Stored before the root module is built, so that the true read below comes from the settings.
    WriteSettingBool(true, section, name, skUserVersion);
    {
        // The block ends the root module's life before the setting is read back, so the value is
        // found whether it is written at once or on destruction.
        TDM_Dat root;
        EXPECT_TRUE(root.CatRadSelectEx());
        root.SetCatRadSelectEx(false);
    }
    // The default passed here is true, so false can only come from a stored value.
    EXPECT_FALSE(ReadSettingBool(section, name, skUserVersion, true));
}
