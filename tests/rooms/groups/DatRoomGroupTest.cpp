/*
 * Runs room groups inside a whole project: their defaults, receiver counts, checks, storage, input
 * fields and material take-off. The fixture first installs fake catalogues, then makes the project
 * parts, and last fetches the modules, so each stage finds what it depends on. Most tests build
 * one small tree and change project settings through the modules' fields, then ask the group,
 * which works out its answers from both. Diagnostics go to a writer installed for a scope, and the
 * take-off goes to a recorder instead of real pipe sizing. The last tests compare two ways of
 * finding an item's parent in the tree.
 */
#include "TestSupport.h"

#include "AutomationTestCatalogue.h"
#include "RoomsTestProject.h"
#include "SettingsTestCatalogues.h"
#include "UFCoilTestFloor.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/items/DatObject.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextChecksums.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldChecks.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/FloatFields.h"
#include "rooms/groups/ConnectionSizingSeam.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/groups/DatRoomGroups.h"
#include "rooms/groups/DatRoomGroupsCommon.h"
#include "rooms/groups/ManifoldOutletsSeam.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/automation/ConnectionBarMatSet.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <QtEndian>
#include <map>

namespace {

// Valves and cabinets by symbol with a producer and a type; the pipe PEX-A of producer ALFA.
class TGroupCatalogues : public TSettingsCatalogues {
public:
    TCatItem *FindPipe(const QString &symbol) override { return Find(FPipes, symbol); }
    TCatItem *FindValve(const QString &symbol) override { return Find(FValves, symbol); }
    TCatItem *FindManifoldCabinet(const QString &symbol) override { return Find(FCabinets, symbol); }
    bool HasVisibleManifoldCabinet(const QString &) override { return true; }
    TCatItem *AddPipe(const char *symbol, const char *producer) { return Add(FPipes, symbol, producer); }
    TCatItem *AddValve(const char *symbol, const char *producer, qint32 typ = 0)
    {
        TCatItem *item = Add(FValves, symbol, producer);
        item->SetTyp(typ);
        return item;
    }
    TCatItem *AddCabinet(const char *symbol, const char *producer) { return Add(FCabinets, symbol, producer); }

private:
    using TItems = std::map<QString, std::unique_ptr<TCatItem>>;
    // The wanted symbol is trimmed and capitalised but the stored keys are not, so symbols must be
    // added in capitals to be found.
    static TCatItem *Find(TItems &items, const QString &symbol)
    {
        auto found = items.find(symbol.trimmed().toUpper());
        return found == items.end() ? nullptr : found->second.get();
    }
    static TCatItem *Add(TItems &items, const char *symbol, const char *producer)
    {
        // Adding a symbol a second time replaces its item and destroys the earlier one, so a
        // pointer from the first call must not be used afterwards.
        auto &slot = items[QString::fromLatin1(symbol)];
        slot = TFakeSettingsCatalogues::Item(QString::fromLatin1(symbol), QString::fromLatin1(producer));
        return slot.get();
    }
    TItems FPipes, FValves, FCabinets;
};

// Counts the diagnostics with this message number; each comparison adds 0 or 1.
qint32 CountOf(const TErrorsWriter &writer, qint32 msgId)
{
    qint32 n = 0;
    for (int i = 0; i < writer.Count(); ++i)
        n += writer.Item(i)->MsgId() == msgId;
    return n;
}

// Counts diagnostics by a piece of their text, for messages the tests tell apart by wording and
// not by number.
qint32 CountText(const TErrorsWriter &writer, const QString &fragment)
{
    qint32 n = 0;
    for (int i = 0; i < writer.Count(); ++i)
        n += writer.Item(i)->GetText().contains(fragment);
    return n;
}

// These words show which producer test refused an item: the first belongs to the pipe system of
// the radiators, the second to the underfloor system.
const QString KPipeWords = QStringLiteral("Rohrsystem der Konvektionsheizung");
const QString KSystemWords = QString::fromUtf8("Fußbodenheizungssystem");

// The settings' catalogues, the construction module with its default control set and the
// automation catalogue: made before the project's parts, ended after them.
struct TGroupTestCatalogues {
    // Members are made in this order and destroyed in reverse, so the scope below never refers to
    // a catalogue that is already gone.
    TGroupCatalogues Catalogues;
    TSettingsCataloguesScope Scope{&Catalogues};
    TUFCoilTestFloor Floor;
    TAutomationTestCatalogue Automation;
};

// Every project part of the layers over those catalogues and a tree: storey E0 > group G1 >
// rooms R1, R2.
class DatRoomGroupTest : public TempDirTest, protected TGroupTestCatalogues, protected TRoomsTestProject {
protected:
    // The base classes are complete here, so the project parts exist and the accessors can answer.
    // The part at the COCommon place is cast, and a part of another type would leave CO null.
    DatRoomGroupTest()
    {
        Groups = DM_DatRoomGroups();
        Radiators = DM_DatRadiatorsCommon();
        Underfloor = DM_DatUFRadiatorsCommon();
        CO = dynamic_cast<TDM_DatCOCommon *>(Root.PartAt(TProjectPartPlace::COCommon));
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use these
        // pointers without testing them.
        ASSERT_NE(Rooms, nullptr);
        ASSERT_NE(Groups, nullptr);
        ASSERT_NE(Radiators, nullptr);
        ASSERT_NE(Underfloor, nullptr);
        ASSERT_NE(CO, nullptr);
        // TearDown sets the stamp back to 0, so that a test does not leave its stamp to the next
        // one.
        SetCalculationStamp(1);
    }
    void TearDown() override
    {
        // The check result is kept outside the fixture as well and would otherwise carry over.
        ClearCheckResult();
        SetCalculationStamp(0);
    }

    void BuildTree()
    {
        // Order and level together make the tree: the two rooms at level 2 belong to the group
        // because they follow it. The positions 0 to 3 are relied on where a reloaded project is
        // read by index.
        Storey = Add<TDatFloor>(QStringLiteral("E0"), 0);
        Group = Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
        Room = Add<TDatRoomZRG>(QStringLiteral("R1"), 2);
        Room2 = Add<TDatRoomZRG>(QStringLiteral("R2"), 2);
    }
    // The project's pipe of producer ALFA and underfloor system of producer P.
    void ChooseProducers()
    {
        // The two sides get different producers, ALFA through the default pipe and P through the
        // underfloor system, so a test can tell which of them a field has used.
        Catalogues.AddPipe("PEX-A", "ALFA");
        Radiators->PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-A"));
        Floor.System->SetDisplayProducer(QStringLiteral("P"));
        DM_CatUFRadiators()->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    }

    TDM_DatRoomGroups *Groups = nullptr;
    TDM_DatRadiatorsCommon *Radiators = nullptr;
    TDM_DatUFRadiatorsCommon *Underfloor = nullptr;
    TDM_DatCOCommon *CO = nullptr;
    TDatFloor *Storey = nullptr;
    TDatRoomGroup *Group = nullptr;
    TDatRoomZRG *Room = nullptr;
    TDatRoomZRG *Room2 = nullptr;
};

TEST_F(DatRoomGroupTest, EntriesAreTrimmedAndAClearedEntryShowsTheProjectDefault)
{
    // The four defaults differ from one another and come from two modules, so a getter that reads
    // the wrong one shows up.
    Radiators->PF_DefManifofdDisplaySymbol->SetAsString(QStringLiteral("RV-STD"));
    Radiators->PF_DefManifofdBoxDisplaySymbol->SetAsString(QStringLiteral("RS-STD"));
    Underfloor->PF_DefManifofdDisplaySymbol->SetAsString(QStringLiteral("FV-STD"));
    Underfloor->PF_DefManifofdBoxDisplaySymbol->SetAsString(QStringLiteral("FS-STD"));
    TDatRoomGroup group;
    using TSet = void (TDatRoomGroup::*)(const QString &);
    using TGet = QString (TDatRoomGroup::*)() const;
    // Pointers to members let the four settings go through the same steps: the default, a trimmed
    // entry, and the default again.
    const struct {
        TSet Set;
        TGet Entered, Effective;
        const char *Default;
    } cases[] = {
        {&TDatRoomGroup::SetD_ManifofdDisplaySymbol, &TDatRoomGroup::GetD_ManifofdDisplaySymbol,
         &TDatRoomGroup::GetManifofdDisplaySymbol, "RV-STD"},
        {&TDatRoomGroup::SetD_ManifofdBoxDisplaySymbol, &TDatRoomGroup::GetD_ManifofdBoxDisplaySymbol,
         &TDatRoomGroup::GetManifofdBoxDisplaySymbol, "RS-STD"},
        {&TDatRoomGroup::SetD_UFManifofdDisplaySymbol, &TDatRoomGroup::GetD_UFManifofdDisplaySymbol,
         &TDatRoomGroup::GetUFManifofdDisplaySymbol, "FV-STD"},
        {&TDatRoomGroup::SetD_UFManifofdBoxDisplaySymbol, &TDatRoomGroup::GetD_UFManifofdBoxDisplaySymbol,
         &TDatRoomGroup::GetUFManifofdBoxDisplaySymbol, "FS-STD"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((group.*c.Effective)(), QString::fromLatin1(c.Default));
        (group.*c.Set)(QStringLiteral("  EIGEN 1 "));
        EXPECT_EQ((group.*c.Entered)(), QStringLiteral("EIGEN 1"));
        EXPECT_EQ((group.*c.Effective)(), QStringLiteral("EIGEN 1"));
        (group.*c.Set)(QStringLiteral("   "));
        // Blanks alone trim to an empty entry, and an empty entry means the project default and
        // not a manifold without a name.
        EXPECT_EQ((group.*c.Effective)(), QString::fromLatin1(c.Default));
    }
    EXPECT_FALSE(group.GetHasPumpModule());
}

TEST_F(DatRoomGroupTest, OnlyAManifoldPipeSystemCountsTheRadiatorOutlets)
{
    BuildTree();
    // New rooms come with one radiator and one coil each, which is where the counts of 2 below
    // come from.
    ASSERT_EQ(Group->GetRooms().size(), 2);
    ASSERT_EQ(Room->GetRoomGroup(), Group);
    const struct {
        qint32 Pipelines;
        // Only the value 1 counts the radiators. An undefined setting counts as little as 0 does,
        // though the group still has rooms with radiators in all three cases.
        qint32 Count;
    } cases[] = {{1, 2}, {0, 0}, {UndefInt, 0}};
    for (const auto &c : cases) {
        Radiators->PF_DefPipelinesSystem->SetAsInteger(c.Pipelines);
        EXPECT_TRUE(Group->HasRadiatorRooms());
        EXPECT_EQ(Group->GetManifoldRadiatorsCount(), c.Count) << c.Pipelines;
        EXPECT_EQ(Group->HasManifoldRadiators(), c.Count > 0) << c.Pipelines;
    }
    // The loop ended with an undefined pipe system, and the coils are still counted: their number
    // does not depend on that setting.
    EXPECT_EQ(Group->GetUFManifoldCoilsCount(), 2);
    EXPECT_TRUE(Group->HasUFRadiatorRooms());
    // A room outside the group's subtree does not count.
    Add<TDatRoomZRG>(QStringLiteral("R3"), 1);
    EXPECT_EQ(Group->GetRooms().size(), 2);
}

TEST_F(DatRoomGroupTest, TheProjectHeatingSystemDecidesTheGroupsSides)
{
    // The project's value is reduced for the group: 1 becomes 4, radiators only, and 2 becomes 5,
    // floor only. An undefined value is taken as 3, both sides, whereas 6 stays 6 and uses
    // neither.
    const struct {
        qint32 Project, Group;
        bool Radiators, Floor;
    } cases[] = {{1, 4, true, false}, {4, 4, true, false}, {2, 5, false, true}, {5, 5, false, true},
                 {3, 3, true, true},  {UndefInt, 3, true, true}, {6, 6, false, false}};
    TDatRoomGroup group;
    for (const auto &c : cases) {
        CO->PF_HeatingSystem->SetAsInteger(c.Project);
        EXPECT_EQ(group.GetGroupHeatingSystem(), c.Group) << c.Project;
        EXPECT_EQ(group.UsesRadiators(), c.Radiators) << c.Project;
        EXPECT_EQ(group.UsesUFRadiators(), c.Floor) << c.Project;
    }
}

TEST_F(DatRoomGroupTest, ManifoldsOfThreeTypesHaveAPumpModule)
{
    TDatRoomGroup group;
    // Without an entered manifold the answer is no, and looking for the missing item must not
    // fail.
    EXPECT_FALSE(group.UFManifoldHasPumpModule());
    for (const auto &[typ, pump] : {std::pair{187, true}, std::pair{195, true}, std::pair{196, true},
                                    std::pair{186, false}, std::pair{0, false}}) {
        // Each type gets a symbol of its own, such as FV-187, so no item is replaced while the
        // group may still refer to it.
        const QByteArray symbol = "FV-" + QByteArray::number(typ);
        Catalogues.AddValve(symbol.constData(), "P", typ);
        group.SetD_UFManifofdDisplaySymbol(QString::fromLatin1(symbol));
        EXPECT_EQ(group.UFManifoldHasPumpModule(), pump) << typ;
    }
}

TEST_F(DatRoomGroupTest, ACopySharesNothingWithItsSource)
{
    TDatRoomGroup source;
    source.SetSymbol(QStringLiteral("G"));
    source.SetD_ManifofdDisplaySymbol(QStringLiteral("RV"));
    source.SetD_UFManifofdDisplaySymbol(QStringLiteral("FV"));
    source.SetD_ManifofdBoxDisplaySymbol(QStringLiteral("RS"));
    source.SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("FS"));
    source.GetAutomationSystem()->SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    source.GetAutomationSystem()->SetD_SilownikDisplaySymbol(QStringLiteral("S1"));
    TStreamableObject *made = nullptr;
    // The copy comes back through the parameter and belongs to the caller; the unique_ptr takes it
    // over before anything can end the test.
    source.GetCopy(made);
    std::unique_ptr<TStreamableObject> owned(made);
    auto *copy = dynamic_cast<TDatRoomGroup *>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetD_ManifofdDisplaySymbol(), QStringLiteral("RV"));
    EXPECT_EQ(copy->GetD_UFManifofdDisplaySymbol(), QStringLiteral("FV"));
    EXPECT_EQ(copy->GetD_ManifofdBoxDisplaySymbol(), QStringLiteral("RS"));
    EXPECT_EQ(copy->GetD_UFManifofdBoxDisplaySymbol(), QStringLiteral("FS"));
    // Equal symbols would not reveal a shared control set, so the addresses are compared first.
    ASSERT_NE(copy->GetAutomationSystem(), source.GetAutomationSystem());
    EXPECT_EQ(copy->GetAutomationSystem()->GetD_SilownikDisplaySymbol(), QStringLiteral("S1"));
    // Changing the copy afterwards shows that the independence goes down to the control set's own
    // entries.
    copy->GetAutomationSystem()->SetD_SilownikDisplaySymbol(QStringLiteral("S2"));
    copy->GetAutomationSystem()->SetD_DisplaySymbol(QStringLiteral("SYS-B"));
    EXPECT_EQ(source.GetAutomationSystem()->GetD_SilownikDisplaySymbol(), QStringLiteral("S1"));
    EXPECT_EQ(source.GetAutomationSystem()->GetD_DisplaySymbol(), QStringLiteral("SYS-A"));
}

TEST_F(DatRoomGroupTest, AGroupOutsideAStoreyIsReportedOncePerCheck)
{
    // The loose group is added before the tree, so no storey precedes it and it cannot fall under
    // E0.
    auto *loose = Add<TDatRoomGroup>(QStringLiteral("G0"), 0);
    BuildTree();
    // Without a storey above it the group answers the global floor and not a null pointer.
    EXPECT_NE(dynamic_cast<TGlobalFloor *>(loose->GetOwnerFloor()), nullptr);
    EXPECT_EQ(Group->GetOwnerFloor(), Storey);
    // A group inside a group answers the storey above both.
    auto *inner = Add<TDatRoomGroup>(QStringLiteral("G2"), 2);
    EXPECT_EQ(inner->GetOwnerFloor(), Storey);
    // The second pass has a fresh writer and must report again: a message is given once per check,
    // not once per group lifetime.
    for (int pass = 0; pass < 2; ++pass) {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        loose->CheckData(ok, counts);
        EXPECT_FALSE(ok);
        EXPECT_EQ(CountOf(writer, TDatRoomGroup::KMsgNotInStorey), 1);
        Group->CheckData(ok, counts);
        // The count stays at 1 after checking G1 with the same writer, so a group inside a storey
        // adds no such message.
        EXPECT_EQ(CountOf(writer, TDatRoomGroup::KMsgNotInStorey), 1);
        // The check has to put the writer's current item back, or later messages would be assigned
        // to this group.
        EXPECT_EQ(writer.CurrentItemIdent, -1);
    }
}

TEST_F(DatRoomGroupTest, AManifoldWithTooFewOutletsFailsTheResultCheck)
{
    BuildTree();
    Radiators->PF_DefPipelinesSystem->SetAsInteger(1);
    Catalogues.AddValve("RV", "ALFA");
    Catalogues.AddValve("FV", "P");
    Group->SetD_ManifofdDisplaySymbol(QStringLiteral("RV"));
    Group->SetD_UFManifofdDisplaySymbol(QStringLiteral("FV"));
    // The service below reads this variable by reference, so each case changes the manifold's
    // outlet number without installing a new service.
    qint32 outlets = 0;
    TManifoldOutletsScope services({[](TCatItem *valve) { return valve; },
                                    [&outlets](TCatItem *, quint8 dn1, quint8 dn2) {
                                        // The group asks with 255 for both diameters, whatever
                                        // manifold is set.
                                        EXPECT_EQ(dn1, 255);
                                        EXPECT_EQ(dn2, 255);
                                        return outlets;
                                    }});
    // Room R1 holds all receivers: 13 radiators and 13 coils, R2 none.
    Room2->FreeRadiatorLink(0);
    Room2->FreeCoilLink(0);
    for (int i = 1; i < 13; ++i) {
        Room->InsertRadiatorLink(i);
        // The new links are marked for selection before the counts are taken.
        Room->Radiator(i)->SetD_NeedSelectionExt(1);
        Room->InsertCoilLink(i);
        Room->Coil(i)->SetD_NeedSelectionExt(1);
    }
    ASSERT_EQ(Group->GetManifoldRadiatorsCount(), 13);
    ASSERT_EQ(Group->GetUFManifoldCoilsCount(), 13);
    // With 13 connections, 12 outlets are too few and 13 just suffice. An undefined outlet number
    // is reported too and does not pass as unlimited.
    const struct {
        qint32 Outlets;
        bool Reported;
    } cases[] = {{12, true}, {13, false}, {UndefInt, true}};
    for (const auto &c : cases) {
        outlets = c.Outlets;
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        Group->CheckResults(ok, counts);
        EXPECT_EQ(ok, !c.Reported) << c.Outlets;
        // The radiator manifold and the underfloor manifold are judged separately, so each case
        // expects one message for each or none at all.
        for (qint32 msg : {TDatRoomGroup::KMsgTooManyRadiators, TDatRoomGroup::KMsgTooManyCoils}) {
            ASSERT_EQ(CountOf(writer, msg), c.Reported ? 1 : 0) << c.Outlets;
            if (c.Reported && c.Outlets == 12)
                for (int i = 0; i < writer.Count(); ++i)
                    if (writer.Item(i)->MsgId() == msg) {
                        const QString text = writer.Item(i)->GetText();
                        // The text is examined for 12 outlets only, where it must name both
                        // numbers, 13 present and 12 possible.
                        EXPECT_TRUE(text.contains(QStringLiteral("sind !B13!b")) && text.contains(QStringLiteral("maximal !B12!b")))
                            << text.toStdString();
                    }
        }
    }
    // No manifold fitting behind the valve item: nothing to check.
    TManifoldOutletsScope none{TManifoldOutlets{}};
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    // The flag starts as false on purpose: the expectation reads the return value, which must be
    // true when there is nothing to check.
    bool ok = false;
    TCheckCounts counts;
    EXPECT_TRUE(Group->CheckResults(ok, counts));
}

TEST_F(DatRoomGroupTest, AProjectSavedAndReopenedKeepsManifoldsCabinetsAndTheControlSet)
{
    BuildTree();
    Group->SetD_ManifofdDisplaySymbol(QStringLiteral("RV"));
    Group->SetD_UFManifofdDisplaySymbol(QStringLiteral("FV"));
    Group->SetD_ManifofdBoxDisplaySymbol(QStringLiteral("RS"));
    Group->SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("FS"));
    Group->GetAutomationSystem()->SetD_DisplaySymbol(QStringLiteral("SYS-A"));
    Group->GetAutomationSystem()->SetD_TermostatPokojowyDisplaySymbol(QStringLiteral("T1"));
    Group->GetAutomationSystem()->SetD_RozModulPompowyDisplaySymbol(QStringLiteral("M1"));
    const QString file = Path(QStringLiteral("Gruppen.zrg"));
    // The name is set again after clearing and before loading, so that the load does not depend on
    // what clearing leaves of it.
    Root.SetFileName(file);
    ASSERT_TRUE(Root.SaveDocument());
    Root.ClearDocument();
    Root.SetFileName(file);
    ASSERT_TRUE(Root.LoadDocument(false));

    ASSERT_EQ(Rooms->Cat()->GetCount(), 4);
    // Group and the other pointers of the fixture belong to the tree from before the clearing, so
    // the reloaded items are fetched by position: 1 is the group, 2 the room R1.
    auto *group = dynamic_cast<TDatRoomGroup *>(Rooms->Cat()->GetCatItem(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetD_ManifofdDisplaySymbol(), QStringLiteral("RV"));
    EXPECT_EQ(group->GetD_UFManifofdDisplaySymbol(), QStringLiteral("FV"));
    EXPECT_EQ(group->GetD_ManifofdBoxDisplaySymbol(), QStringLiteral("RS"));
    EXPECT_EQ(group->GetD_UFManifofdBoxDisplaySymbol(), QStringLiteral("FS"));
    TDatUFRadAttomationSystem *set = group->GetAutomationSystem();
    EXPECT_EQ(set->GetD_DisplaySymbol(), QStringLiteral("SYS-A"));
    EXPECT_EQ(set->GetD_TermostatPokojowyDisplaySymbol(), QStringLiteral("T1"));
    EXPECT_EQ(set->GetD_RozModulPompowyDisplaySymbol(), QStringLiteral("M1"));
    auto *room = dynamic_cast<TDatRoomZRG *>(Rooms->Cat()->GetCatItem(2));
    ASSERT_NE(room, nullptr);
    // The room must find the very set of its reloaded group, not one with equal entries.
    EXPECT_EQ(room->GetAutomationSet(), set);
    EXPECT_EQ(room->GetRoomThermostatItem() ? room->GetRoomThermostatItem()->GetDisplaySymbol() : QString(),
              QStringLiteral("T1"));
    // A room outside every group takes the project's default set.
    auto *loose = Add<TDatRoomZRG>(QStringLiteral("R9"), 1);
    EXPECT_EQ(loose->GetAutomationSet(), DefaultControlSet());
}

TEST_F(DatRoomGroupTest, GroupsOfTheFormatWithoutCabinetsReadAsBeforeAndNewerOnesAreRefused)
{
    TDatRoomGroup source;
    source.SetSymbol(QStringLiteral("G"));
    source.GetAutomationSystem()->SetD_SilownikDisplaySymbol(QStringLiteral("S1"));
    // The earlier form: the building part, the two manifolds, the control set.
    const auto written = [&](const QString &mark) {
        TObjectStream out;
        // The qualified call writes the base part alone; the group's own Store would already add
        // the fields written by hand below.
        source.TDatCustomBuildingPartWithChildItems::Store(out);
        if (!mark.isNull())
            out.WriteString(mark);
        out.WriteString(QStringLiteral("RV"));
        out.WriteString(QStringLiteral("FV"));
        if (!mark.isNull()) {
            out.WriteString(QStringLiteral("FS"));
            out.WriteString(QStringLiteral("RS"));
        }
        source.GetAutomationSystem()->Store(out);
        out.SetPosition(0);
        return out.MemoryData();
    };
    const auto read = [](const QByteArray &bytes, TDatRoomGroup &group) {
        TObjectStream in;
        in.Write(bytes.constData(), bytes.size());
        in.SetPosition(0);
        group.Load(in);
        // The bytes left tell whether reading stopped at the right place; 0 means the whole group
        // was consumed.
        return in.BytesLeft();
    };
    TDatRoomGroup old;
    // The preset ALT must be gone after reading the early form, which has no cabinets: missing
    // values are cleared and not left standing.
    old.SetD_ManifofdBoxDisplaySymbol(QStringLiteral("ALT"));
    EXPECT_EQ(read(written(QString()), old), 0);
    EXPECT_EQ(old.GetD_ManifofdDisplaySymbol(), QStringLiteral("RV"));
    EXPECT_EQ(old.GetD_UFManifofdDisplaySymbol(), QStringLiteral("FV"));
    EXPECT_EQ(old.GetD_ManifofdBoxDisplaySymbol(), QString());
    EXPECT_EQ(old.GetAutomationSystem()->GetD_SilownikDisplaySymbol(), QStringLiteral("S1"));

    // The mark of version 1 is what the program writes.
    source.SetD_ManifofdDisplaySymbol(QStringLiteral("RV"));
    source.SetD_UFManifofdDisplaySymbol(QStringLiteral("FV"));
    source.SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("FS"));
    source.SetD_ManifofdBoxDisplaySymbol(QStringLiteral("RS"));
    TObjectStream own;
    source.Store(own);
    // Comparing all bytes fixes the order of the fields as well as the mark, which is character 1
    // followed by the digit 1.
    EXPECT_EQ(own.MemoryData(), written(QString(QChar(1)) + QStringLiteral("1")));
    TDatRoomGroup current;
    EXPECT_EQ(read(own.MemoryData(), current), 0);
    EXPECT_EQ(current.GetD_UFManifofdBoxDisplaySymbol(), QStringLiteral("FS"));
    EXPECT_EQ(current.GetD_ManifofdBoxDisplaySymbol(), QStringLiteral("RS"));

    // The control set is written with the default set's keys.
    QByteArray key(4, 0);
    // The key is the four-byte checksum of the field name, lowest byte first, and is looked for
    // anywhere in the stored bytes.
    qToLittleEndian(Crc32OfText(QStringLiteral("PF_DefUFSilownikDisplaySymbol")), key.data());
    EXPECT_TRUE(own.MemoryData().contains(key));

    TDatRoomGroup newer;
    // Both a higher version and a mark that is no number must be refused with an exception. The
    // message leaves out the first character, which cannot be printed.
    for (const QString &mark : {QString(QChar(1)) + QStringLiteral("2"), QString(QChar(1)) + QStringLiteral("x")})
        EXPECT_THROW(read(written(mark), newer), EObjectStream) << mark.mid(1).toStdString();
}

TEST_F(DatRoomGroupTest, TheModuleFollowsTheCurrentGroupAndItsControlSet)
{
    BuildTree();
    Rooms->SetCurrentItem(Group);
    EXPECT_EQ(Groups->GetCurrentGroup(), Group);
    EXPECT_EQ(Groups->GetCurrentAutomationSystem(), Group->GetAutomationSystem());
    Rooms->SetCurrentItem(Room);
    // A room inside the group is not the group: selecting it empties both answers instead of
    // leading up to its parent.
    EXPECT_EQ(Groups->GetCurrentGroup(), nullptr);
    EXPECT_EQ(Groups->GetCurrentAutomationSystem(), nullptr);

    // A diagnostic of a field finds its record.
    TErrorItem groupField(TDatRoomGroup::KCheckNumber, 0, -1, Groups->PF_UFManifofdDisplaySymbol->GetFieldKey(), 1);
    TErrorItem setField(TDatRoomGroup::KCheckNumber, 0, -1, Groups->PF_UFProgramatorDisplaySymbol->GetFieldKey(), 1);
    EXPECT_EQ(Groups->RecordOfError(&groupField), Groups->R_CatItem);
    EXPECT_EQ(Groups->RecordOfError(&setField), Groups->R_DatAtomationSystem);
}

TEST_F(DatRoomGroupTest, PullDownsOfferTheProducersItemsOrAllWhenItHasNone)
{
    Catalogues.AddValve("A1", "ALFA");
    Catalogues.AddValve("A2", "ALFA");
    Catalogues.AddValve("B1", "BETA");
    const QList<TCatItem *> all{Catalogues.FindValve(QStringLiteral("A1")), Catalogues.FindValve(QStringLiteral("B1")),
                                Catalogues.FindValve(QStringLiteral("A2"))};
    // The offered items keep the order of the full list: A1 and A2 stand at 0 and 2, and B1
    // between them is dropped.
    EXPECT_EQ(TDM_DatRoomGroups::OfferedItems(all, QStringLiteral("ALFA")), (QList<TCatItem *>{all[0], all[2]}));
    // A producer without any item gets the full list, so the pull-down does not come up empty.
    EXPECT_EQ(TDM_DatRoomGroups::OfferedItems(all, QStringLiteral("GAMMA")), all);

    ChooseProducers();
    QString producer;
    qint32 kind = -1;
    // Replaces the selection list by one that only notes its arguments. It refers to local
    // variables and may be called within this test only.
    Groups->ShowSelectList = [&](TCustomQXField *, qint32 k, const QString &p, QObject *,
                                 const std::function<void(const QString &)> &, const QString &) {
        kind = k;
        producer = p;
    };
    Groups->PF_UFManifofdDisplaySymbol->OnPullDown(nullptr, nullptr, QString(), 0, 0, 0, 0);
    // The underfloor manifold asks for kind 2 with the underfloor producer, and the radiator
    // cabinet below for kind 1 with the pipe producer.
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(producer, QStringLiteral("P"));
    Groups->PF_ManifofdBoxDisplaySymbol->OnPullDown(nullptr, nullptr, QString(), 0, 0, 0, 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(producer, QStringLiteral("ALFA"));
}

TEST_F(DatRoomGroupTest, ItemsOfAnotherProducerFailTheirFieldsAndTheGroupCheckKeepsThem)
{
    ChooseProducers();
    Catalogues.AddValve("RV-B", "BETA");
    // The empty producer is the point of this cabinet: the two sides judge a missing producer
    // differently.
    Catalogues.AddCabinet("RS-0", "");
    Catalogues.AddValve("FV-Q", "Q");
    // A null pointer in Words means that the text is accepted; otherwise Words gives the phrase
    // the refusal must contain.
    const struct {
        TCustomQXField *Field;
        const char *Text;
        const QString *Words;
    } cases[] = {
        {Groups->PF_ManifofdDisplaySymbol, "RV-B", &KPipeWords},
        // A cabinet without producer passes the radiator test and fails the underfloor one.
        {Groups->PF_ManifofdBoxDisplaySymbol, "RS-0", nullptr},
        {Groups->PF_UFManifofdBoxDisplaySymbol, "RS-0", &KSystemWords},
        {Groups->PF_UFManifofdDisplaySymbol, "FV-Q", &KSystemWords},
        {Groups->PF_UFAutomationSystemDisplaySymbol, "SYS-B", &KSystemWords},
        {Groups->PF_UFAutomationSystemDisplaySymbol, "SYS-C", nullptr},
        // Unknown items are not the producer test's business.
        {Groups->PF_UFManifofdDisplaySymbol, "UNBEKANNT", nullptr},
    };
    for (const auto &c : cases) {
        // The last result stays until it is cleared, so without this a refusal could be read again
        // in the next case.
        ClearCheckResult();
        EXPECT_EQ(IsAcceptedCheckResult(c.Field->CheckText(QString::fromLatin1(c.Text), true, false)), !c.Words)
            << c.Text;
        if (c.Words) {
            // The refusal must be one with its own message, naming both the system it conflicts
            // with and the entered symbol.
            EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage) << c.Text;
            EXPECT_TRUE(LastCheckResult().Message.contains(*c.Words)) << c.Text;
            EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("!B") + QString::fromLatin1(c.Text)))
                << c.Text;
        }
    }

    // The group's check reports the foreign entries and keeps them (the radiator fields show with
    // a manifold pipe system only).
    BuildTree();
    Radiators->PF_DefPipelinesSystem->SetAsInteger(1);
    Group->SetD_UFManifofdDisplaySymbol(QStringLiteral("FV-Q"));
    Group->SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("RS-0"));
    Group->GetAutomationSystem()->SetD_DisplaySymbol(QStringLiteral("SYS-B"));
    Group->SetD_ManifofdDisplaySymbol(QStringLiteral("RV-B"));
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    Group->CheckData(ok, counts);
    EXPECT_FALSE(ok);
    // The three are the underfloor manifold, the underfloor cabinet and the control system; the
    // one pipe message is for the radiator manifold RV-B.
    EXPECT_EQ(CountText(writer, KSystemWords), 3);
    EXPECT_EQ(CountText(writer, KPipeWords), 1);
    // A refused field value must not be written back as empty: the entry is reported and left for
    // the user to decide.
    EXPECT_EQ(Group->GetD_UFManifofdDisplaySymbol(), QStringLiteral("FV-Q"));
    EXPECT_EQ(Group->GetD_UFManifofdBoxDisplaySymbol(), QStringLiteral("RS-0"));
    EXPECT_EQ(Group->GetAutomationSystem()->GetD_DisplaySymbol(), QStringLiteral("SYS-B"));
    EXPECT_EQ(Group->GetD_ManifofdDisplaySymbol(), QStringLiteral("RV-B"));
}

TEST_F(DatRoomGroupTest, TheProgrammerFieldIsEnabledAndRequiredOnlyWithAProgrammer)
{
    BuildTree();
    TDatUFRadAttomationSystem *set = Group->GetAutomationSystem();
    TCustomQXField *field = Groups->PF_UFProgramatorDisplaySymbol;
    // SYS-C works with a programmer and SYS-B without one, so the same field has to switch both
    // ways within one module.
    for (const auto &[system, uses] : {std::pair{"SYS-C", true}, std::pair{"SYS-B", false}}) {
        set->SetD_DisplaySymbol(QString::fromLatin1(system));
        set->SetD_ProgramatorDisplaySymbol(uses ? QStringLiteral("P2") : QStringLiteral("P9"));
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        Group->CheckData(ok, counts);
        EXPECT_EQ(field->GetEnabled(), uses) << system;
        EXPECT_EQ(field->GetRequired(), uses) << system;
        // P2 stays, while P9 is cleared by the check itself, since the system has no use for it.
        EXPECT_EQ(set->GetD_ProgramatorDisplaySymbol(), uses ? QStringLiteral("P2") : QString()) << system;
    }
    // The field groups follow the project's heating system.
    CO->PF_HeatingSystem->SetAsInteger(5);
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    Group->CheckData(ok, counts);
    EXPECT_FALSE(Groups->FG_Radiators->GetFVisible());
    EXPECT_TRUE(Groups->FG_UFRadiators->GetFVisible());
}

// The room groups write the storeys' layout: the base's list, the field values of R_CalcParams and
// the look-up group. A file written before held the base's list alone, the rooms part right
// behind it; it still opens with its tree, whether the tree is empty or not.
TEST_F(DatRoomGroupTest, TheGroupsPartHasTheStoreysLayoutAndOlderFilesStillOpen)
{
    // The groups part as written, or as files before the layout held it (the base's list alone),
    // then the rooms part in the same stream (its records keep positions in the file).
    const auto write = [this](bool own) {
        TObjectStream out;
        if (own)
            Groups->StorePart(out);
        else
            out.WriteInteger(0);
        const qint64 rooms = out.GetPosition();
        Rooms->StorePart(out);
        return std::pair{out.MemoryData(), rooms};
    };
    const auto [part, partEnd] = write(true);
    // The tag is stored as two-byte characters: 11 characters make the 22 bytes compared here.
    const QByteArray tag = QByteArray::fromRawData(reinterpret_cast<const char *>(u"LOOKUP_4.00"), 22);
    ASSERT_EQ(part.left(8), QByteArray(8, '\0')) << "the base's list and no field value";
    EXPECT_EQ(part.mid(8, 22), tag);
    // The sum is 36: eight bytes for two empty lists, 24 for the tag with the two bytes behind its
    // text, and four for the empty look-up list.
    EXPECT_EQ(partEnd, 8 + 24 + 4) << "the tag and no look-up";

    struct TCase {
        const char *Name;
        bool Own;
        bool Tree;
    };
    // The empty trees come first; the tree is built once for the third case, and the fourth goes
    // on with the one just loaded.
    for (const TCase &c : {TCase{"own layout, empty tree", true, false}, TCase{"older file, empty tree", false, false},
                           TCase{"own layout", true, true}, TCase{"older file", false, true}}) {
        SCOPED_TRACE(c.Name);
        if (c.Tree && Rooms->Cat()->GetCount() == 0)
            BuildTree();
        if (!c.Tree)
            Rooms->Cat()->Clear(false);
        const auto [bytes, rooms] = write(c.Own);
        TObjectStream in;
        in.Write(bytes.constData(), bytes.size());
        // Position 4 is right behind the base's list, where the two forms begin to differ: field
        // values in one, the rooms part in the other.
        in.SetPosition(4);
        EXPECT_EQ(TDM_DatRoomGroups::HoldsCalcParams(in), c.Own);
        // The test for the layout only looks ahead; had it moved the position, the load would
        // start reading in the wrong place.
        EXPECT_EQ(in.GetPosition(), 4);
        in.SetPosition(0);
        Groups->LoadPart(in);
        // Reading must stop exactly where the rooms part begins: one byte more or less would spoil
        // everything after it.
        EXPECT_EQ(in.GetPosition(), rooms);
        Rooms->LoadPart(in);
        EXPECT_EQ(in.BytesLeft(), 0);
        EXPECT_EQ(Rooms->Cat()->GetCount(), c.Tree ? 4 : 0);
        // The next save writes the own layout again.
        TObjectStream again;
        Groups->StorePart(again);
        // The expected bytes are the first 36 of the stream written at the start; they hold for a
        // part loaded from the early form too.
        EXPECT_EQ(again.MemoryData(), part.left(partEnd));
    }
}

TEST(DatRoomGroupsCommonTest, WritesThreeEmptyFieldValueListsAndReadsThemBack)
{
    TDM_DatRoomGroupsCommon common;
    TObjectStream out;
    common.StorePart(out);
    // Three lists with a count of zero take four bytes each, twelve in all.
    EXPECT_EQ(out.MemoryData(), QByteArray(12, '\0'));
    out.SetPosition(0);
    common.LoadPart(out);
    EXPECT_EQ(out.BytesLeft(), 0);
    // The look-up exists even though nothing was read into it.
    ASSERT_NE(common.LUp_ItemState, nullptr);
}

} // namespace

namespace {

// Notes what the take-off asks of the pipe runs: one line per connection, the manifold starts and
// bodies, and the design mean water temperature at each connection.
class TRecordingSizing : public TConnectionSizing {
public:
    bool SizeRadiatorConnection(const TRadiatorConnection &c) override
    {
        // Turns a connection into one readable line: valves joined by a plus sign, then the pipe,
        // then a word for each flag that is set, as in "SV+RT CU pipe".
        Radiators << QStringLiteral("%1 %2%3%4%5")
                         .arg(c.ValveSymbols.join(QLatin1Char('+')), c.PipeSymbol, c.ListPipe ? QStringLiteral(" pipe") : QString(),
                              c.JoinValves ? QStringLiteral(" valve-joints") : QString(),
                              c.JoinManifold ? QStringLiteral(" manifold") : QString());
        // The temperature is read during the call, because the take-off changes it between the
        // radiators and the coils.
        Temperatures << DesignMeanWaterTemperature();
        return true;
    }
    void ListCoilConnection(const TCoilConnection &c) override
    {
        Coils << QStringLiteral("dn%1%2").arg(c.Coil->GetR_DnIndexPrim()).arg(c.JoinManifold ? QStringLiteral(" manifold") : QString());
        Temperatures << DesignMeanWaterTemperature();
    }
    void BeginTakeOff() override { ++Begun; }
    void EndTakeOff() override { ++Ended; }
    bool StartManifold(const TManifoldStart &start, qint32 &smallest, qint32 &largest) override
    {
        // The item is noted even when it is null; the false returned in that case says that no
        // manifold can be started.
        Starts << start.Item;
        // Bodies of 2 to 12 outlets are on offer, and the splits expected in the tests follow from
        // these two limits.
        smallest = 2;
        largest = 12;
        return start.Item != nullptr;
    }
    QString CloseManifoldBody(qint32 outlets, quint32) override
    {
        Bodies << outlets;
        // The outlet number goes into the name, so the symbol stored in the group tells which body
        // was closed last.
        return QStringLiteral("M-%1").arg(outlets);
    }
    QStringList Radiators, Coils;
    QList<double> Temperatures;
    QList<TCatItem *> Starts;
    QList<qint32> Bodies;
    int Begun = 0, Ended = 0;
};

} // namespace

// Room R1 holds n designed radiators and n designed coils, R2 none; the group has the manifolds
// RV and FV, each its own manifold fitting.
class GroupTakeOffTest : public DatRoomGroupTest {
protected:
    void Build(int n)
    {
        BuildTree();
        Catalogues.AddValve("RV", "ALFA");
        Catalogues.AddValve("FV", "P");
        Group->SetD_ManifofdDisplaySymbol(QStringLiteral("RV"));
        Group->SetD_UFManifofdDisplaySymbol(QStringLiteral("FV"));
        // Each kind of valve has its own short symbol, so the noted lines show which ones were
        // chosen for a radiator.
        Radiators->PF_DefSVDisplaySymbol->SetAsString(QStringLiteral("SV"));
        Radiators->PF_DefRVDisplaySymbol->SetAsString(QStringLiteral("RT"));
        Radiators->PF_DefVKVDisplaySymbol->SetAsString(QStringLiteral("VK"));
        Radiators->PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("CU"));
        Room2->FreeRadiatorLink(0);
        Room2->FreeCoilLink(0);
        for (int i = 0; i < n; ++i) {
            // R1 already has its first radiator and coil, so links are inserted from the second
            // one on and n receivers result.
            if (i > 0) {
                Room->InsertRadiatorLink(i);
                Room->InsertCoilLink(i);
            }
            Room->Radiator(i)->SetD_NeedSelectionExt(1);
            Room->Coil(i)->SetD_NeedSelectionExt(1);
        }
    }
    // The recorder is declared before its scope and is therefore destroyed after it, so the
    // installed pointer stays valid. The manifold service returns the valve itself as fitting and
    // has no outlet function.
    TRecordingSizing Sizing;
    TConnectionSizingScope SizingScope{&Sizing};
    TManifoldOutletsScope Manifolds{{[](TCatItem *valve) { return valve; }, {}}};
};

TEST_F(GroupTakeOffTest, ThirteenRadiatorsAndCoilsOnManifoldsMakeBodiesOfElevenAndTwo)
{
    Build(13);
    Radiators->PF_DefPipelinesSystem->SetAsInteger(1);
    // Starting from 0 makes sure that the temperatures checked below were set by the take-off.
    DesignMeanWaterTemperature() = 0;
    Group->CollectMaterials();
    // One pair of begin and end encloses both sides; the coils do not open a second one.
    EXPECT_EQ(Sizing.Begun, 1);
    EXPECT_EQ(Sizing.Ended, 1);
    ASSERT_EQ(Sizing.Radiators.size(), 13);
    EXPECT_EQ(Sizing.Radiators.first(), QStringLiteral("SV+RT CU pipe valve-joints manifold"));
    ASSERT_EQ(Sizing.Coils.size(), 13);
    EXPECT_TRUE(Sizing.Coils.first().endsWith(QStringLiteral(" manifold")));
    // Every coil connects with one DN.
    EXPECT_EQ(Sizing.Coils.count(Sizing.Coils.first()), 13);
    EXPECT_EQ(Sizing.Starts, (QList<TCatItem *>{Group->GetManifoldItem(), Group->GetUFManifoldItem()}));
    // Twelve outlets at most would leave a rest of 1, below the smallest body of 2, so 13 is split
    // into 11 and 2. The radiators' bodies come before the coils'.
    EXPECT_EQ(Sizing.Bodies, (QList<qint32>{11, 2, 11, 2}));
    // The group keeps the symbol of the body closed last, the one with 2 outlets, not that of the
    // larger one.
    EXPECT_EQ(Group->GetManifoldCatSymbol(), QStringLiteral("M-2"));
    EXPECT_EQ(Group->GetUFManifoldCatSymbol(), QStringLiteral("M-2"));
    // 80/20 before the radiators, 45/10 before the coils; the coil value stays.
    EXPECT_EQ(Sizing.Temperatures.first(), 70.0);
    EXPECT_EQ(Sizing.Temperatures.last(), 40.0);
    EXPECT_EQ(DesignMeanWaterTemperature(), 40.0);
}

TEST_F(GroupTakeOffTest, TwelveRadiatorsCloseOneBodyInsideTheBookkeepingAndNameIt)
{
    Build(12);
    Radiators->PF_DefPipelinesSystem->SetAsInteger(1);
    Group->CollectMaterials();
    // Twelve just fit into the largest body, so each side closes one and nothing is left over.
    EXPECT_EQ(Sizing.Bodies, (QList<qint32>{12, 12}));
    EXPECT_EQ(Group->GetManifoldCatSymbol(), QStringLiteral("M-12"));
    EXPECT_EQ(Group->GetUFManifoldCatSymbol(), QStringLiteral("M-12"));
    // A later take-off without manifold keeps no symbol of this one.
    Group->SetD_ManifofdDisplaySymbol(QStringLiteral("NONE"));
    Group->SetD_UFManifofdDisplaySymbol(QStringLiteral("NONE"));
    // The group is the same one as before, so the symbols must be cleared when a take-off begins
    // and not merely overwritten when a body closes.
    Group->CollectMaterials();
    EXPECT_TRUE(Group->GetManifoldCatSymbol().isEmpty());
    EXPECT_TRUE(Group->GetUFManifoldCatSymbol().isEmpty());
}

TEST_F(GroupTakeOffTest, TeePipingSizesEachRadiatorWithItsValvesButAddsNoPipeJointOrManifold)
{
    Build(3);
    // With 0 the radiators have no manifold, so the noted lines lack the words for pipe, valve
    // joints and manifold, yet each radiator is still sized.
    Radiators->PF_DefPipelinesSystem->SetAsInteger(0);
    // Types 3 and 23 take the VK valve in place of the pair SV and RT that radiator 0 keeps.
    Room->Radiator(1)->SetTyp(3);
    Room->Radiator(2)->SetTyp(23);
    Radiators->PF_DefZSPVDisplaySymbol->SetAsString(QString());
    Group->CollectMaterials();
    EXPECT_EQ(Sizing.Radiators, (QStringList{"SV+RT FE", "VK FE", "VK FE"}));
    // Only the coils' manifold is started.
    EXPECT_EQ(Sizing.Starts, QList<TCatItem *>{Group->GetUFManifoldItem()});

    // The recorder gathers over all take-offs, so the first three lines are removed before the
    // second run.
    Sizing.Radiators.clear();
    Radiators->PF_DefZSPVDisplaySymbol->SetAsString(QStringLiteral("ZS"));
    Group->CollectMaterials();
    // Once entered, the ZSPV symbol replaces VK for both of these types and leaves the first
    // radiator alone.
    EXPECT_EQ(Sizing.Radiators, (QStringList{"SV+RT FE", "ZS FE", "ZS FE"}));
}

TEST_F(GroupTakeOffTest, AManifoldWithoutCatalogueItemEndsItsPart)
{
    Build(2);
    Radiators->PF_DefPipelinesSystem->SetAsInteger(1);
    // NONE is in no catalogue, so the radiator side has a symbol but no item.
    Group->SetD_ManifofdDisplaySymbol(QStringLiteral("NONE"));
    Group->CollectMaterials();
    EXPECT_TRUE(Sizing.Radiators.isEmpty());
    // The failure stays on the radiator side: no radiator is sized, while both coils are taken off
    // and closed in a body of 2.
    EXPECT_EQ(Sizing.Coils.size(), 2);
    EXPECT_EQ(Sizing.Bodies, QList<qint32>{2});
}

TEST_F(GroupTakeOffTest, AThermostatRoomWithoutConnectionStripLeavesTheBarSetEmpty)
{
    Build(1);
    Room->SetD_HasUFSystemThermostatExt(1);
    ASSERT_TRUE(Room->HasUFSystemThermostat());
    // Makes sure of the starting point: the room has a thermostat, but there is no strip to lay
    // bars for.
    ASSERT_EQ(Group->GetAutomationSystem()->GetConnectionStripItem(), nullptr);
    Group->CollectMaterials();
    // The bar set is made all the same, so its readers get an empty set and not a null pointer.
    ASSERT_NE(Group->GetConnectionBars(), nullptr);
    EXPECT_EQ(Group->GetConnectionBars()->GetBarCount(), 0);
}

TEST_F(DatRoomGroupTest, ParentsFromOneWalkOfTheTreeEqualThoseFoundByWalkingBack)
{
    // Storeys, groups, rooms straight under a storey, a group in a group and a part before any storey.
    Add<TDatRoomZRG>(QStringLiteral("R0"), 2);
    // P1 is a storey directly after the stray room; P9 and P10 give a room straight under a
    // storey, and P16 to P19 end with an empty group before the last one.
    const quint16 levels[] = {0, 1, 2, 2, 1, 2, 2, 2, 0, 2, 1, 2, 2, 1, 2, 0, 1, 1, 2};
    int n = 0;
    for (quint16 level : levels) {
        const QString symbol = QStringLiteral("P%1").arg(++n);
        if (level == 0)
            Add<TDatFloor>(symbol, level);
        else if (level == 1)
            Add<TDatRoomGroup>(symbol, level);
        else
            Add<TDatRoomZRG>(symbol, level);
    }
    TCat *cat = Rooms->Cat();
    std::vector<TCatItem *> walkedBack;
    // The parents are collected before the scope exists, since inside it the same call is answered
    // from the walk.
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        walkedBack.push_back(dynamic_cast<TDatCustomSimpleBuildingPart *>(cat->GetCatItem(i))->GetTreeParentItem());
    // R0 comes before any storey and has no parent, so a null answer is among the cases compared.
    ASSERT_EQ(walkedBack.front(), nullptr);
    const TTreeParentsScope scope(cat);
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        EXPECT_EQ(dynamic_cast<TDatCustomSimpleBuildingPart *>(cat->GetCatItem(i))->GetTreeParentItem(),
                  walkedBack[size_t(i)])
            << "part " << i;
    // A part the walk never saw is looked up as before.
    auto *later = new TDatRoomZRG();
    later->SetTreeLevel(2);
    // The item joins after the walk was made, so the scope cannot know it and has to fall back to
    // the search backwards.
    cat->AddItem(later, true);
    // It follows a room, so it shares that room's group.
    EXPECT_EQ(later->GetTreeParentItem(), walkedBack.back());
    // Rules out that the match above was merely two null pointers: the parent is P18, the group in
    // front of the last room.
    EXPECT_NE(walkedBack.back(), nullptr);
}
