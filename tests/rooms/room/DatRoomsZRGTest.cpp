/*
 * Drives the rooms module through the entry points an editor uses: the catalogue's insert, copy,
 * paste and move handlers, the property fields bound to the current item, and the storing and
 * loading of the part. A fixture fills the module with a small tree of a storey, a group and two
 * rooms; tests of fields then make a room current, since the fields read and write the current
 * item. Effects are checked on the items themselves, on the catalogue's order and levels, or on
 * the bytes a part writes. Clipboard, message runner, style hook and last check result are shared
 * by the whole program, so a test sets them before it relies on them.
 */
#include "MessageCapture.h"
#include "RoomsTestProject.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/TreeListCore.h"
#include "controls/VisualServices.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/system/CustomClipboard.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/items/ProjectItemServices.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"

#include <QScopeGuard>
#include "underfloor/coils/DatUFRadiators.h"

namespace {

// Answers every message box with one button.
class TBoxAnswer {
public:
    // The installed runner captures this, so the object has to stay where it was built; that is
    // why copying is deleted. Keep it in a scope that covers just the calls whose boxes it should
    // answer.
    explicit TBoxAnswer(int answer) : FShow(true)
    {
        // The setter hands back the runner it replaces. Keeping that one lets several of these
        // objects follow or enclose each other, each putting back what it found.
        FPreviousRunner = SetMessageWindowRunner([this, answer](const TMessageBoxRequest &request) {
            Numbers.append(request.Number);
            Texts.append(request.Text);
            return answer;
        });
    }
    // The body runs before the members are destroyed, so the lambda is uninstalled while the two
    // lists it appends to still exist.
    ~TBoxAnswer() { SetMessageWindowRunner(std::move(FPreviousRunner)); }
    TBoxAnswer(const TBoxAnswer &) = delete;
    TBoxAnswer &operator=(const TBoxAnswer &) = delete;
    // One entry per box, in the order the boxes came up. An empty list therefore proves that
    // nothing was asked.
    QList<qint64> Numbers;
    QStringList Texts;

private:
    TShowMessagesScope FShow;
    TMessageWindowRunner FPreviousRunner;
};

// A tree editor's nodes over a catalogue: filled from the items' tree levels.
class TItemsTree : public QObject, public TTreeListCore {
public:
    // Calling the virtual method here reaches this class's own version, which needs FCat; FCat is
    // bound before the body runs. The catalogue has to outlive the tree.
    explicit TItemsTree(TCustomCat &cat) : FCat(cat) { RefillTree(); }
    // Turns the flat list with levels into nested nodes in one pass. parents[k] is the node that
    // takes an item of level k, with the root at 0. For E0/0, G1/1, R1/2, R2/2 the vector is root,
    // E0, G1, R1 when R2 arrives; its level 2 cuts it back to root, E0, G1, and R2 becomes a child
    // of G1. Nodes are made anew on each call, so ask NodeOf again after a refill.
    void RefillTree() override
    {
        ClearNodes();
        std::vector<TTreeListNode *> parents{&Root()};
        for (qint32 i = 0; i < FCat.GetCount(); ++i) {
            TCatItem *item = FCat.GetCatItem(i);
            // A level deeper than the list so far allows is clamped: the item becomes a child of
            // the item just before it. The index is thus never past the end.
            const size_t level = std::min<size_t>(item->GetTreeLevel(), parents.size() - 1);
            // Drops the nodes of finished deeper branches. Because of the clamp this can shrink
            // the vector or leave it, but never add null parents.
            parents.resize(level + 1);
            TTreeListNode *node = parents.back()->AddChild();
            node->SetData(item);
            // Links both ways: the handlers get from a selected node to its item, NodeOf gets from
            // an item to its node.
            item->SetTreeNode(node);
            parents.push_back(node);
        }
    }
    // The cast holds for items whose node was set by this tree's last refill; an item added to the
    // catalogue since then has no node here.
    TTreeListNode *NodeOf(const TCatItem *item) const { return static_cast<TTreeListNode *>(item->GetTreeNode()); }

private:
    TCustomCat &FCat;
};

// Every project part as the layers hand them in, with a tree of a storey, a group and rooms.
class DatRoomsZRGTest : public TempDirTest, protected TRoomsTestProject {
protected:
    // Storey E0 > group G1 > rooms R1, R2.
    void BuildTree()
    {
        // The number is the tree level. Structure comes from order plus level alone, so the
        // sequence of these calls matters, and the tests rely on the resulting indices 0 to 3.
        Storey = Add<TDatFloor>(QStringLiteral("E0"), 0);
        Group = Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
        Room = Add<TDatRoomZRG>(QStringLiteral("R1"), 2);
        // No pointer is kept for R2. It serves as the neighbour that pasted items are placed
        // before or after, and as a symbol already taken.
        Add<TDatRoomZRG>(QStringLiteral("R2"), 2);
    }

    // Null until BuildTree runs. Clearing the document empties the catalogue, so after that the
    // items must be fetched by index again instead of through these pointers.
    TDatFloor *Storey = nullptr;
    TDatRoomGroup *Group = nullptr;
    TDatRoomZRG *Room = nullptr;
};

} // namespace

// Runs in two halves, and the order counts: the first needs the building still empty, the second
// needs the tree. The type chosen in the catalogue decides which class the handler creates.
TEST_F(DatRoomsZRGTest, TheTreeEditorInsertsRoomsUnlessAStoreyOrAGroupIsChosen)
{
    TCustomCat *cat = Rooms->Cat();
    // In an empty building a room or a group asked for is its first storey: nothing may stand
    // outside one.
    for (const qint32 type : {3, 2}) {
        cat->NewCatItemClassTypeId = type;
        TCatItem *item = nullptr;
        cat->OnGetNewItem(nullptr, item);
        // The handler returns the new item through its reference argument without inserting it, so
        // the test has to delete it.
        std::unique_ptr<TCatItem> owned(item);
        EXPECT_NE(dynamic_cast<TDatFloor *>(item), nullptr) << type;
    }
    // The loop above left type 2 behind. Setting 3 again lets the later check show that building a
    // tree does not change the chosen type.
    cat->NewCatItemClassTypeId = 3;
    BuildTree();
    ASSERT_TRUE(cat->OnGetNewItem) << "without it the rooms tree inserts nothing";
    EXPECT_TRUE(cat->CanInsertItems());
    ASSERT_EQ(cat->ItemsClassTypeLookUp.size(), 3);
    EXPECT_EQ(cat->NewCatItemClassTypeId, 3);
    struct TCase {
        const char *Caption;
        qint32 Type;
        const char *Class;
    };
    // Types 3, 2 and 0 each need a caption in the list and an item of their class. Types 4 and 1
    // have neither, and asking for them must leave the item null.
    for (const TCase &c : {TCase{"Raum hinzufügen", 3, "TDatRoomZRG"}, TCase{"Gruppe hinzufügen", 2, "TDatRoomGroup"},
                           TCase{"Etage hinzufügen", 0, "TDatFloor"}, TCase{nullptr, 4, nullptr},
                           TCase{nullptr, 1, nullptr}}) {
        SCOPED_TRACE(c.Type);
        if (c.Caption) {
            bool listed = false;
            for (const TCustomCat::TItemClassEntry &entry : cat->ItemsClassTypeLookUp)
                listed = listed || (entry.ClassTypeId == c.Type && entry.Caption == QString::fromUtf8(c.Caption));
            EXPECT_TRUE(listed);
        }
        cat->NewCatItemClassTypeId = c.Type;
        TCatItem *item = nullptr;
        cat->OnGetNewItem(nullptr, item);
        // Taken over before the checks, because a failing ASSERT returns from the test at once.
        // For the types without a class it simply holds null.
        std::unique_ptr<TCatItem> owned(item);
        if (!c.Class) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        const bool kind = c.Type == 0   ? dynamic_cast<TDatFloor *>(item) != nullptr
                          : c.Type == 2 ? dynamic_cast<TDatRoomGroup *>(item) != nullptr
                                        : dynamic_cast<TDatRoomZRG *>(item) != nullptr;
        EXPECT_TRUE(kind) << c.Class;
    }
    // A new room comes with its radiator and its coil.
    cat->NewCatItemClassTypeId = 3;
    TCatItem *item = nullptr;
    cat->OnGetNewItem(nullptr, item);
    std::unique_ptr<TCatItem> room(item);
    auto *zrgRoom = dynamic_cast<TDatRoomZRG *>(item);
    ASSERT_NE(zrgRoom, nullptr);
    EXPECT_EQ(zrgRoom->RadiatorLinkCount(), 1);
    EXPECT_EQ(zrgRoom->CoilLinkCount(), 1);
}

// The radiator and coil tables get their rows through a service hook that looks at the module's
// current item. With nothing current, or with a storey current, the hook gives null; once a room
// is current, the rows are that room's own links, so inserting or deleting a row changes the room
// itself.
TEST_F(DatRoomsZRGTest, TheModuleServesTheRowsOfItsCurrentRoom)
{
    ASSERT_NE(Rooms, nullptr);
    BuildTree();
    const auto &entries = ProjectItemServices().CurrentRoomEntries;
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries(TRoomEntryKind::Radiators), nullptr);
    Rooms->SetCurrentItem(Storey);
    EXPECT_EQ(Rooms->GetCurrentRoom(), nullptr);
    EXPECT_EQ(entries(TRoomEntryKind::Coils), nullptr);

    Rooms->SetCurrentItem(Room);
    TDM_DatRadiators *radiators = DM_DatRadiators();
    ASSERT_NE(radiators, nullptr);
    EXPECT_EQ(radiators->TD_RadInRoom->GetRowCount(), 1);
    EXPECT_EQ(radiators->TD_RadInRoom->RowObject(0), Room->Radiator(0));
    // Row 1 is just past the single existing row 0, so this appends.
    ASSERT_TRUE(radiators->TD_RadInRoom->InsertRow(1));
    ASSERT_EQ(Room->RadiatorLinkCount(), 2);
    EXPECT_EQ(Room->Radiator(1)->GetRoom(), Room);
    // An added row is designed once it holds a radiator: its switch stays not entered.
    EXPECT_TRUE(IsUndefinedInt(Room->Radiator(1)->GetReceiverD_NeedSelectionExt()));
    EXPECT_FALSE(Room->Radiator(1)->GetNeedSelection());
    // Deletes the room's first radiator; the one left is the row added above.
    ASSERT_TRUE(radiators->TD_RadInRoom->DeleteRow(0));
    EXPECT_EQ(Room->RadiatorLinkCount(), 1);

    auto *coils = DM_DatUFRadiators();
    ASSERT_NE(coils, nullptr);
    EXPECT_EQ(coils->TD_RadInRoom->GetRowCount(), 1);
    EXPECT_EQ(coils->TD_RadInRoom->RowObject(0), Room->Coil(0));
}

// Each item gets an own supply temperature that differs from the settings' value (55 against 80,0
// and 35 against 45,0), so the displayed text tells which of the two the field took. The own entry
// must survive both the display and the attempts to type over it.
TEST_F(DatRoomsZRGTest, RoomTablesShowTheSupplyTemperatureTheDesignTakesAndRefuseEntries)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    TDatRadItemZRG *radiator = Room->Radiator(0);
    // The entered text and its number are held separately, and these setters do not derive one
    // from the other; a test has to set both to get a consistent entry.
    radiator->SetD_ForTsPrim(QStringLiteral("55"));
    radiator->SetD_TsPrim(55);
    TDM_DatRadiators *radiators = DM_DatRadiators();
    TRoomEntriesTable *table = radiators->TD_RadInRoom;
    // The fields read through the linked record, so the link has to be in place before any display
    // text is asked for.
    radiators->R_Item->LinkObject(radiator);
    EXPECT_EQ(radiators->PF_DTs->GetDisplayText(), QStringLiteral("80,0"));
    EXPECT_EQ(radiators->PF_DdT->GetDisplayText(), QStringLiteral("20,0"));

    // The cells of the two columns are read-only, whatever is typed or pasted into them.
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(radiators->PF_DTs), static_cast<TCustomQXField *>(radiators->PF_DdT)}) {
        ASSERT_TRUE(table->IsSettingsField(field));
        qint32 col = -1;
        // Looks for the field's column by probing the cells of row 0. When no column matches, col
        // stays -1 and the cell checks are skipped.
        for (qint32 c = 0; c < 64; ++c)
            if (table->CellField(0, c) == field)
                col = c;
        if (col < 0)
            continue; // a column the table's format does not show
        EXPECT_NE(table->GetCellEditStyle(0, col) & 0x100, 0);
        // This result alone does not tell whether 70 reached the radiator. The entry read after
        // the loop does: it must still be 55.
        EXPECT_TRUE(table->CheckCell(0, col, QStringLiteral("70"), QStringLiteral("70")));
    }
    EXPECT_EQ(radiator->GetD_ForTsPrim(), QStringLiteral("55"));
    EXPECT_FALSE(table->IsSettingsField(radiators->PF_RQr));

    auto *coils = DM_DatUFRadiators();
    TDatUFRadItemZRG *coil = Room->Coil(0);
    coil->SetD_ForTsPrim(QStringLiteral("35"));
    coil->SetD_TsPrim(35);
    coils->R_Item->LinkObject(coil);
    EXPECT_EQ(coils->PF_DTs->GetDisplayText(), QStringLiteral("45,0"));
    EXPECT_TRUE(coils->TD_RadInRoom->IsSettingsField(coils->PF_DTs));
    // Coils differ from radiators here: only their supply temperature comes from the settings,
    // while the second column, refused for radiators, stays open to entries.
    EXPECT_FALSE(coils->TD_RadInRoom->IsSettingsField(coils->PF_DdT));

    // A radiator outside a room does not show the settings' value.
    TDatRadiator plain;
    // The same 55 as the room's radiator had, so that belonging to no room is what makes the
    // display differ from 80,0.
    plain.SetD_NeedSelectionExt(1);
    plain.SetD_ForTsPrim(QStringLiteral("55"));
    plain.SetD_TsPrim(55);
    radiators->R_Item->LinkObject(&plain);
    EXPECT_NE(radiators->PF_DTs->GetDisplayText(), QStringLiteral("80,0"));
    // plain is a local object, so the record has to let go of it before the test ends.
    radiators->R_Item->LinkObject(nullptr);
    coils->R_Item->LinkObject(nullptr);
}

// The coil area may not exceed the room's. With 18 entered, lowering the room from 20 to 19 keeps
// it, since 18 still fits; lowering to 15 removes both its text and its number.
TEST_F(DatRoomsZRGTest, LoweringTheRoomAreaBelowTheCoilAreaClearsTheCoilArea)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    Rooms->PF_A->SetText(QStringLiteral("20"));
    Rooms->PF_AUFRad->SetText(QStringLiteral("18"));
    EXPECT_DOUBLE_EQ(Room->GetD_AUFRad(), 18);
    Rooms->PF_A->SetText(QStringLiteral("19"));
    EXPECT_EQ(Room->GetD_ForAUFRad(), QStringLiteral("18"));
    Rooms->PF_A->SetText(QStringLiteral("15"));
    EXPECT_TRUE(IsBlankText(Room->GetD_ForAUFRad()));
    EXPECT_TRUE(IsUndefinedReal(Room->GetD_AUFRad()));
    // Without an own entry the resolved coil area falls back to the whole room area, now 15.
    EXPECT_DOUBLE_EQ(Room->GetAUFRad(), 15);
}

// The value 0 means no windows and must hold in both fields or in neither. Setting one field to 0
// pulls the other to 0, and setting one to another value lifts the other from 0 to its default.
TEST_F(DatRoomsZRGTest, NoWindowsInGlazingOrWindowConditionsCarriesToTheOther)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    struct Step {
        TPropertyLookUpField *Field;
        qint32 Value;
        qint32 Glazing;
        qint32 WindowConditions;
    };
    // The steps run on one room and build on each other: the second and the fourth need the 0 that
    // the step before left in both fields. Changing the order changes what is tested.
    const Step steps[] = {
        {Rooms->PF_Glazing, 0, 0, 0},
        {Rooms->PF_Glazing, 2, 2, TDatCustomBuildingPart::KDefaultWindowConditions},
        {Rooms->PF_WindowConditions, 0, 0, 0},
        {Rooms->PF_WindowConditions, 1, TDatCustomBuildingPart::KDefaultGlazing, 1},
    };
    for (const Step &step : steps) {
        step.Field->SetAsInteger(step.Value);
        EXPECT_EQ(Room->GetGlazing(), step.Glazing) << step.Field->objectName().toStdString() << " " << step.Value;
        EXPECT_EQ(Room->GetWindowConditions(), step.WindowConditions);
    }
}

TEST_F(DatRoomsZRGTest, AWindowSillAboveTheRoomHeightFailsWithBothValues)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    // The height comes first, because the sill check compares with it.
    Rooms->PF_Height->SetText(QStringLiteral("2.7"));
    TMessageCapture capture;
    // The handler's refusal comes back as its code plus 64.
    EXPECT_EQ(Rooms->PF_Hpar->CheckText(QStringLiteral("3.0"), false, false), quint8(ckCustomMessage) + 64);
    EXPECT_TRUE(LastCheckResult().Message.startsWith(QStringLiteral("Der Abstand vom Fußboden bis zum Fensterbrett")));
    // Value 0 is the sill height as typed, value 1 the room height it was compared with; the
    // message shows both with two decimals and a comma.
    EXPECT_DOUBLE_EQ(LastCheckResult().GetReal(0), 3.0);
    EXPECT_DOUBLE_EQ(LastCheckResult().GetReal(1), 2.7);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("3,00")));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("2,70")));
    // A refused sill height also marks the room as not to be calculated.
    EXPECT_FALSE(Room->CanCalc());
    // One centimetre above the height of 2.7 is still accepted, whereas 3.0 is not: the comparison
    // leaves some tolerance.
    EXPECT_EQ(Rooms->PF_Hpar->CheckText(QStringLiteral("2.71"), false, false), 0);
    EXPECT_EQ(Rooms->PF_Hpar->CheckText(QStringLiteral("2.4"), false, false), 0);
}

TEST_F(DatRoomsZRGTest, AutomaticModeOverOwnCoilEntriesAsksAndNoLeavesAllAsItWas)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    // The question needs something to lose: automatic mode off and an entry of the user's own in a
    // coil.
    Room->SetD_AutoModeForCalcUFRad(false);
    Room->Coil(0)->SetD_ForA(QStringLiteral("6"));
    // Stands in for the field getting the focus. Entering and leaving switch the question on and
    // off, as the last part of this test shows.
    Rooms->PF_AutoModeForCalcUFRadControlEnter();
    {
        // The inner scope ends before the next answer is installed, so each box object sees just
        // its own question.
        TBoxAnswer no(mrNo);
        Rooms->PF_AutoModeForCalcUFRad->SetAsBoolean(true);
        EXPECT_EQ(no.Numbers, QList<qint64>{TDM_DatRoomsZRG::KMsgAutoModeClearsEntries});
    }
    // The answer No has to undo the field's change as well as spare the entry; otherwise the room
    // would stay in automatic mode with an own area of 6.
    EXPECT_FALSE(Room->GetD_AutoModeForCalcUFRad());
    EXPECT_EQ(Room->Coil(0)->GetD_ForA(), QStringLiteral("6"));
    {
        TBoxAnswer yes(mrYes);
        Rooms->PF_AutoModeForCalcUFRad->SetAsBoolean(true);
        EXPECT_EQ(yes.Numbers.size(), 1) << yes.Texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(Room->GetD_AutoModeForCalcUFRad());

    // Switching it off makes the coils designed by default designed.
    Room->InsertCoilLink(1);
    Room->Coil(0)->SetD_NeedSelectionExt(0);
    Rooms->PF_AutoModeForCalcUFRad->SetAsBoolean(false);
    EXPECT_EQ(Room->Coil(0)->GetReceiverD_NeedSelectionExt(), 0);
    EXPECT_EQ(Room->Coil(1)->GetReceiverD_NeedSelectionExt(), 1);

    // Without the focus (set from code) nothing is asked.
    Rooms->PF_AutoModeForCalcUFRadControlExit();
    // Would answer No if asked. The mode being on afterwards shows, together with the empty list,
    // that the change went through unasked.
    TBoxAnswer none(mrNo);
    Rooms->PF_AutoModeForCalcUFRad->SetAsBoolean(true);
    EXPECT_TRUE(none.Numbers.isEmpty());
    EXPECT_TRUE(Room->GetD_AutoModeForCalcUFRad());
}

TEST_F(DatRoomsZRGTest, ACopiedStoreyPastesWithFreeSymbolsAndItsStructure)
{
    BuildTree();
    // With true the items below the storey are copied along, so one storey puts four items on the
    // clipboard. With no target, pasting appends them at the end.
    ASSERT_TRUE(Rooms->CopyItems({Storey}, true));
    ASSERT_TRUE(Rooms->PasteItems(nullptr));
    EXPECT_EQ(SymbolsAndLevels(), (QStringList{QStringLiteral("E0/0"), QStringLiteral("G1/1"), QStringLiteral("R1/2"),
                                               QStringLiteral("R2/2"), QStringLiteral("1_E0/0"), QStringLiteral("1_G1/1"),
                                               QStringLiteral("1_R1/2"), QStringLiteral("1_R2/2")}));
    // The copies keep the original order, so the storey is at index 4 and its first room at 6.
    auto *pastedRoom = dynamic_cast<TDatRoomZRG *>(Rooms->Cat()->GetCatItem(6));
    ASSERT_NE(pastedRoom, nullptr);
    // Owner and back links must lead to the copies. A pasted radiator still pointing at the
    // original room would show R1 here.
    EXPECT_EQ(pastedRoom->GetOwnerFloor(), Rooms->Cat()->GetCatItem(4));
    EXPECT_EQ(pastedRoom->Radiator(0)->GetRoom(), pastedRoom);
    EXPECT_EQ(pastedRoom->Radiator(0)->GetRoomDisplaySymbol(), QStringLiteral("1_R1"));

    // A second paste takes the next free numbers.
    ASSERT_TRUE(Rooms->PasteItems(nullptr));
    EXPECT_EQ(Rooms->Cat()->GetCatItem(8)->GetDisplaySymbol(), QStringLiteral("2_E0"));
}

// The place depends on the kind of the focused item compared with the pasted one. Each paste
// shifts later indices, so the positions checked here build on the pastes before.
TEST_F(DatRoomsZRGTest, APastedRoomLandsBelowAFocusedGroupOrBesideAFocusedRoom)
{
    BuildTree();
    // A storey after the rooms makes a wrong append at the end visible, and it is the one copied
    // later.
    auto *last = Add<TDatFloor>(QStringLiteral("E1"), 0);
    ASSERT_TRUE(Rooms->CopyItems({Room}, false));
    // Below a group the room goes in as the first child, ahead of R1, not after R2.
    ASSERT_TRUE(Rooms->PasteItems(Group));
    EXPECT_EQ(SymbolsAndLevels(), (QStringList{QStringLiteral("E0/0"), QStringLiteral("G1/1"), QStringLiteral("1_R1/2"),
                                               QStringLiteral("R1/2"), QStringLiteral("R2/2"), QStringLiteral("E1/0")}));
    // A room focused: the pasted room follows it at its level.
    ASSERT_TRUE(Rooms->PasteItems(Room));
    // R1 was moved to index 3 by the first paste, so the room following it is at 4.
    EXPECT_EQ(Rooms->Cat()->GetCatItem(4)->GetDisplaySymbol(), QStringLiteral("2_R1"));
    EXPECT_EQ(Rooms->Cat()->GetCatItem(4)->GetTreeLevel(), 2);
    // A storey pasted over a focused room goes after that room's storey.
    ASSERT_TRUE(Rooms->CopyItems({last}, true));
    ASSERT_TRUE(Rooms->PasteItems(Room));
    // The storey E0 now spans indices 0 to 5 with its group and four rooms. The pasted storey goes
    // to 6, behind that whole branch, and pushes E1 to 7.
    EXPECT_EQ(Rooms->Cat()->GetCatItem(6)->GetDisplaySymbol(), QStringLiteral("1_E1"));
    EXPECT_EQ(Rooms->Cat()->GetCatItem(6)->GetTreeLevel(), 0);
}

TEST_F(DatRoomsZRGTest, AClipboardOfOtherClassesOrDamagedBytesPastesNothing)
{
    BuildTree();
    const QStringList before = SymbolsAndLevels();
    // Puts arbitrary bytes on the clipboard under the module's own format, so that PasteItems
    // accepts the format and has to judge the content. The clipboard takes over the data object.
    const auto put = [](const std::function<void(TObjectStream &)> &write) {
        auto data = std::make_unique<TStreamClipboardData>(TDM_DatRoomsZRG::KClipboardFormat);
        write(data->Stream());
        ProgramClipboard().SetData(std::move(data));
    };
    // A radiator among rooms.
    put([](TObjectStream &stream) {
        TObjectCollection items(2);
        items.Insert(new TDatRoomZRG());
        items.Insert(new TDatRadiator());
        items.Store(stream);
    });
    EXPECT_FALSE(Rooms->PasteItems(nullptr));
    // Bytes that do not read: a count far beyond them, then a cut-off collection.
    put([](TObjectStream &stream) {
        stream.WriteInteger(1000000);
        stream.WriteInteger(1000000);
        stream.WriteInteger(10);
    });
    EXPECT_FALSE(Rooms->PasteItems(nullptr));
    put([](TObjectStream &stream) {
        TObjectCollection items(1);
        items.Insert(new TDatRoomZRG());
        // Stored whole in a second stream first, since half of the bytes can be taken only when
        // the full length is known.
        TObjectStream full;
        items.Store(full);
        const QByteArray bytes = full.MemoryData();
        stream.Write(bytes.constData(), bytes.size() / 2);
    });
    EXPECT_FALSE(Rooms->PasteItems(nullptr));
    // Compared once after all three attempts: a refused paste must leave no partial items, not
    // even the valid room that preceded the radiator.
    EXPECT_EQ(SymbolsAndLevels(), before);
    ProgramClipboard().Clear();
    EXPECT_FALSE(Rooms->PasteItems(nullptr));
}

// Checks the round trip in two ways: chosen values one by one, which names what was lost, and the
// complete bytes of the part, which catches values not listed here.
TEST_F(DatRoomsZRGTest, AProjectWithItsBuildingTreeSavesAndReopensWithEveryValue)
{
    BuildTree();
    // Entries are spread over the storey, the room, an added radiator and a coil, so each level of
    // the structure has something to lose.
    Storey->SetD_ForRoomHeight(QStringLiteral("3.0"));
    Room->SetD_RoomType(2);
    Room->SetD_ForA(QStringLiteral("14.5"));
    Room->SetD_ExternalWalls(2);
    Room->SetD_SelectUFRad(false);
    Room->SetD_HasUFSystemServomotorExt(0);
    Room->InsertRadiatorLink(1);
    Room->Radiator(1)->SetD_ForNL(QStringLiteral("900"));
    Room->Coil(0)->SetD_ForA(QStringLiteral("8"));
    TObjectStream first;
    // Stored before saving, while the original items still exist; clearing the document removes
    // them.
    Rooms->StorePart(first);

    const QString file = Path(QStringLiteral("Haus.zrg"));
    Root.SetFileName(file);
    ASSERT_TRUE(Root.SaveDocument());
    Root.ClearDocument();
    EXPECT_EQ(Rooms->Cat()->GetCount(), 0);
    // Loading takes no path of its own, so the document's name is set before it.
    Root.SetFileName(file);
    ASSERT_TRUE(Root.LoadDocument(false));

    ASSERT_EQ(Rooms->Cat()->GetCount(), 4);
    // Room points to an item the clear removed. R1 is found again by its place, index 2.
    auto *room = dynamic_cast<TDatRoomZRG *>(Rooms->Cat()->GetCatItem(2));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetD_RoomType(), 2);
    EXPECT_EQ(room->GetD_ForA(), QStringLiteral("14.5"));
    EXPECT_FALSE(room->GetD_SelectUFRad());
    EXPECT_EQ(room->GetD_HasUFSystemServomotorExt(), 0);
    ASSERT_EQ(room->RadiatorLinkCount(), 2);
    EXPECT_EQ(room->Radiator(1)->GetD_ForNL(), QStringLiteral("900"));
    // Loading must also restore the links between items, not just their values: the radiator to
    // its room, and the room to its storey.
    EXPECT_EQ(room->Radiator(1)->GetRoom(), room);
    EXPECT_EQ(room->GetOwnerFloor(), Rooms->Cat()->GetCatItem(0));
    EXPECT_NE(dynamic_cast<TDatRoomGroup *>(Rooms->Cat()->GetCatItem(1)), nullptr);

    // Every value: the part writes the same bytes again.
    TObjectStream second;
    Rooms->StorePart(second);
    // Compared as hex text, so a mismatch prints readably.
    EXPECT_EQ(ToHex(second.MemoryData()), ToHex(first.MemoryData()));
}

TEST_F(DatRoomsZRGTest, ABuildingTreeHoldingAnotherKindOfItemFailsToLoad)
{
    TObjectStream stream;
    TCat other;
    // Unsorted, so the room stays ahead of the radiator. The load then meets a valid item before
    // the wrong one, and the empty catalogue at the end shows that the valid one is not kept
    // either.
    other.SetSorted(false);
    other.AddItem(new TDatRoomZRG(), true);
    other.AddItem(new TCatRadiatorItem(), true);
    other.StoreToStream(stream);
    // Storing left the position at the end, and loading reads from the current position.
    stream.SetPosition(0);
    EXPECT_THROW(Rooms->LoadPart(stream), EObjectStream);
    EXPECT_EQ(Rooms->Cat()->GetCount(), 0);
}

TEST_F(DatRoomsZRGTest, APlannedLoadAboveTheHeatLoadFailsTheLoadCheck)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    // The heat load the check compares with is the room's resolved one.
    Room->SetD_ForQHLc(QStringLiteral("1000"));
    Room->SetD_QHLc(1000);
    // The comparison takes place only for a room that can be calculated.
    Room->SetCanCalc(true);
    struct Case {
        bool Floor;
        double Load;
        bool Fails;
    };
    // Against a heat load of 1000 W, 1200 and 1002 fail, but 1000.5 passes, so a small excess is
    // tolerated. The last case shows that the two loads are judged singly: the room still holds
    // 1000.5 for convection, and 900 for the floor passes although the sum is far above 1000.
    const Case cases[] = {{false, 1200, true}, {false, 1000.5, false}, {true, 1002, true}, {true, 900, false}};
    for (const Case &c : cases) {
        TPropertyFloatField *field = c.Floor ? Rooms->PF_DQpFloor : Rooms->PF_DQpConv;
        c.Floor ? Room->SetD_QpFloor(c.Load) : Room->SetD_QpConv(c.Load);
        const QString text = QString::number(c.Load);
        const quint8 result = field->CheckText(text, false, false);
        EXPECT_EQ(result != 0, c.Fails) << c.Floor << " " << c.Load;
        if (c.Fails) {
            // Value 0 is the planned load, value 1 the heat load. The message names the kind of
            // heating surface, so a check wired to the wrong field shows up here.
            EXPECT_DOUBLE_EQ(LastCheckResult().GetReal(0), c.Load);
            EXPECT_DOUBLE_EQ(LastCheckResult().GetReal(1), 1000);
            EXPECT_TRUE(LastCheckResult().Message.contains(c.Floor ? QStringLiteral("Fußbodenheizflächen")
                                                                   : QStringLiteral("Konvektionsheizkörper")));
            EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("(!B1000!b W)")));
        }
    }
    // A room that cannot be calculated is not compared.
    Room->SetCanCalc(false);
    // Five times the heat load, which would fail by a wide margin if it were compared.
    Room->SetD_QpConv(5000);
    EXPECT_EQ(Rooms->PF_DQpConv->CheckText(QStringLiteral("5000"), false, false), 0);
}

TEST_F(DatRoomsZRGTest, TheActuatorFieldIsHiddenAndTheThermostatFieldBindsTheRoom)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    EXPECT_FALSE(Rooms->PF_HasUFSystemServomotorExt->GetVisible());
    Rooms->PF_HasUFSystemThermostatExt->SetAsBooleanExt(0);
    EXPECT_EQ(Room->GetD_HasUFSystemThermostatExt(), 0);
    // Hidden does not mean detached: the field still writes to the current room.
    Rooms->PF_HasUFSystemServomotorExt->SetAsBooleanExt(1);
    EXPECT_EQ(Room->GetD_HasUFSystemServomotorExt(), 1);
}

// The project file keeps the radiators' default items per kind beside the rooms' own radiators.
TEST_F(DatRoomsZRGTest, DefaultRadiatorsAndRoomRadiatorsSaveAndReopenWithTheProject)
{
    TDM_DatRadiators *radiators = DM_DatRadiators();
    ASSERT_NE(radiators, nullptr);
    // The kinds are the radiator catalogue's types, found once it is there.
    TDM_CatRadiators catalogue;
    radiators->SyncDefaultItems();
    ASSERT_EQ(radiators->DefaultItemCount(), TDM_CustomDatRadiators::DefaultItemKinds().size());
    auto *sectional = dynamic_cast<TDatRadiator *>(radiators->FindDefaultItem(1));
    auto *bathroom = dynamic_cast<TDatRadiator *>(radiators->FindDefaultItem(6));
    ASSERT_NE(sectional, nullptr);
    ASSERT_NE(bathroom, nullptr);
    sectional->SetD_ForLmax(QStringLiteral("MANGEL"));
    sectional->SetD_Conn(2);
    bathroom->SetD_ForHmax(QStringLiteral("1,8"));
    bathroom->SetD_HasTV(0);
    BuildTree();
    Room->InsertRadiatorLink(1);
    Room->Radiator(1)->SetD_ForNL(QStringLiteral("900"));
    Room->Radiator(1)->SetD_ForQpr(QStringLiteral("40"));
    // Joins both parts in one stream, radiators first. It is called before saving and after
    // reloading, so one comparison covers the default items and the rooms' own radiators.
    const auto parts = [&] {
        TObjectStream stream;
        radiators->StorePart(stream);
        Rooms->StorePart(stream);
        return stream.MemoryData();
    };
    const QByteArray before = parts();

    const QString file = Path(QStringLiteral("Heizkoerper.zrg"));
    Root.SetFileName(file);
    ASSERT_TRUE(Root.SaveDocument());
    Root.ClearDocument();
    ASSERT_EQ(Rooms->Cat()->GetCount(), 0);
    // Asked for anew instead of using sectional: clearing may have replaced the object. An item
    // without entries here also proves that MANGEL, read later, came from the file.
    auto *cleared = dynamic_cast<TDatRadiator *>(radiators->FindDefaultItem(1));
    ASSERT_NE(cleared, nullptr) << "a new project keeps a default item per kind";
    ASSERT_TRUE(cleared->GetD_ForLmax().isEmpty()) << "but not the last project's entries";
    Root.SetFileName(file);
    ASSERT_TRUE(Root.LoadDocument(false));

    auto *loaded = dynamic_cast<TDatRadiator *>(radiators->FindDefaultItem(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetD_ForLmax(), QStringLiteral("MANGEL"));
    EXPECT_EQ(loaded->GetD_Conn(), 2);
    auto *room = dynamic_cast<TDatRoomZRG *>(Rooms->Cat()->GetCatItem(2));
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->RadiatorLinkCount(), 2);
    EXPECT_EQ(room->Radiator(1)->GetD_ForNL(), QStringLiteral("900"));
    EXPECT_EQ(room->Radiator(1)->GetD_ForQpr(), QStringLiteral("40"));
    EXPECT_EQ(ToHex(parts()), ToHex(before));
}

// Calls the catalogue's copy and paste handlers as the tree editor does. What is copied depends on
// the selection and on whether the node is expanded; where it lands depends on the focused node.
TEST_F(DatRoomsZRGTest, TheTreeEditorCopiesACollapsedStoreyWholeAndPastesItAtTheFocusedNode)
{
    BuildTree();
    TItemsTree tree(*Rooms->Cat());
    // The storey is collapsed: its group and rooms go with it.
    tree.NodeOf(Storey)->Selected = true;
    tree.NodeOf(Storey)->Expanded = false;
    // Starts as true, so false afterwards shows that the handler did the job itself and the editor
    // must not run its own.
    bool useDefault = true;
    Rooms->Cat()->OnCopyItems(Rooms->Cat(), &tree, useDefault);
    EXPECT_FALSE(useDefault);
    ASSERT_TRUE(ProgramClipboard().HasFormat(TDM_DatRoomsZRG::KClipboardFormat));

    tree.NodeOf(Storey)->Selected = false;
    // The storey lands behind the focused room's storey, which in this tree is the end of the
    // list.
    tree.SetFocusedNode(tree.NodeOf(Room));
    useDefault = true;
    Rooms->Cat()->OnPasteItems(Rooms->Cat(), &tree, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(SymbolsAndLevels(), (QStringList{"E0/0", "G1/1", "R1/2", "R2/2", "1_E0/0", "1_G1/1", "1_R1/2", "1_R2/2"}));
    // The tree shows the pasted items, the last focused and its parents open.
    TTreeListNode *focused = tree.FocusedNode();
    ASSERT_NE(focused, nullptr);
    auto *last = dynamic_cast<TCatItem *>(focused->Item());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetDisplaySymbol(), QStringLiteral("1_R2"));
    EXPECT_EQ(focused->Level(), 2);
    EXPECT_TRUE(focused->Parent()->Expanded);
    EXPECT_TRUE(focused->Parent()->Parent()->Expanded);

    // An expanded selected node is copied alone; without a selection the focused node is.
    tree.NodeOf(Group)->Expanded = true;
    tree.NodeOf(Group)->Selected = true;
    Rooms->Cat()->OnCopyItems(Rooms->Cat(), &tree, useDefault);
    tree.NodeOf(Group)->Selected = false;
    tree.SetFocusedNode(tree.NodeOf(Group));
    Rooms->Cat()->OnPasteItems(Rooms->Cat(), &tree, useDefault);
    EXPECT_EQ(Rooms->Cat()->GetCount(), 9);
    // The group goes beside the focused one, behind its rooms at 2 and 3, and so to index 4 ahead
    // of the storey 1_E0. It is called 2_G1 because 1_G1 is already in use.
    EXPECT_EQ(Rooms->Cat()->GetCatItem(4)->GetDisplaySymbol(), QStringLiteral("2_G1"));
    EXPECT_EQ(Rooms->Cat()->GetCatItem(4)->GetTreeLevel(), 1);
}

// The handlers find the selection and the target through the control passed in. With an object
// that is no tree they do nothing, yet still switch off the default handling.
TEST_F(DatRoomsZRGTest, CopyAndPasteOutsideATreeDoNothing)
{
    BuildTree();
    ProgramClipboard().Clear();
    QObject notATree;
    bool useDefault = true;
    Rooms->Cat()->OnCopyItems(Rooms->Cat(), &notATree, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_FALSE(ProgramClipboard().HasFormat(TDM_DatRoomsZRG::KClipboardFormat));
    // Fills the clipboard, so that the paste has something it could insert; with an empty one the
    // unchanged count would prove nothing.
    ASSERT_TRUE(Rooms->CopyItems({Room}, false));
    Rooms->Cat()->OnPasteItems(Rooms->Cat(), &notATree, useDefault);
    EXPECT_EQ(Rooms->Cat()->GetCount(), 4);
}

TEST_F(DatRoomsZRGTest, TheDeficitShowsItsShareUnlessThatRoundsToNothing)
{
    struct TCase {
        double Deficit;
        double Percent;
        const char *Text;
    };
    // The share is left out when it rounds to 0, as 0.4 does, or is undefined; an undefined
    // deficit gives an empty text. The halves go to the even neighbour: -20.5 becomes -20 and -1.5
    // becomes -2.
    for (const TCase &c : {TCase{150.4, 10.2, "150 (10%)"}, TCase{150, 0.4, "150"}, TCase{-20.5, -1.5, "-20 (-2%)"},
                           TCase{0, UndefReal, "0"}, TCase{UndefReal, UndefReal, ""}})
        EXPECT_EQ(TDM_DatRoomsZRG::QalldefAndDefProcText(c.Deficit, c.Percent), QString::fromUtf8(c.Text))
            << c.Deficit << " " << c.Percent;

    BuildTree();
    Room->SetD_ForQHLc(QStringLiteral("1000"));
    Room->SetD_QHLc(1000);
    // Calculated once, so that reading does not calculate the stored output away.
    Room->CalcItem();
    // Replaces the calculated output by 850. Against the heat load of 1000 that leaves 150, which
    // is 15 percent.
    Room->SetStored(TDatRoomZRG::svQrconv, 850);
    Rooms->SetCurrentItem(Room);
    EXPECT_EQ(Rooms->PF_QalldefAndDefProc->GetText(), QStringLiteral("150 (15%)"));
}

TEST_F(DatRoomsZRGTest, TheTotalOutputRatingShowsUnderOrOverHeating)
{
    // Two styles told apart from the window colour.
    auto previous = VisualServices().StyleColor;
    // Puts the program-wide style hook back on every way out of the test, so later tests do not
    // see these colours.
    const auto restore = qScopeGuard([&previous] { VisualServices().StyleColor = previous; });
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        return style == QLatin1String("St_QTooLow") ? 0x00FFCF9F : style == QLatin1String("St_QTooHi") ? 0x009F9FFF : 0;
    };
    BuildTree();
    Room->SetD_ForQHLc(QStringLiteral("1000"));
    Room->SetD_QHLc(1000);
    Room->CalcItem();
    Rooms->SetCurrentItem(Room);
    // The colour without a rating, read before any output is set, to compare with when neither
    // mark applies.
    const qint32 normal = Rooms->PF_QrallHE->BackGroundColor();
    struct TCase {
        double Output;
        bool Under;
        bool Over;
        const char *Style;
    };
    // With a heat load of 1000, 500 is too low, 1700 too high and 1000 fits. The fitting case
    // comes last on purpose of the check: it must also take back the mark and colour left by the
    // case before.
    for (const TCase &c : {TCase{500, true, false, "St_QTooLow"}, TCase{1700, false, true, "St_QTooHi"},
                           TCase{1000, false, false, nullptr}}) {
        Room->SetStored(TDatRoomZRG::svQrconv, c.Output);
        // Read for its effect, not its text: the two marks and the background colours are looked
        // at after it.
        Rooms->PF_QrallHE->GetText();
        EXPECT_EQ(Rooms->PF_UnderHeating->GetVisible(), c.Under) << c.Output;
        EXPECT_EQ(Rooms->PF_OverHeating->GetVisible(), c.Over) << c.Output;
        const qint32 colour = c.Style ? qint32(StyleColor(QString::fromLatin1(c.Style))) : normal;
        EXPECT_EQ(Rooms->PF_QrallHE->BackGroundColor(), colour) << c.Output;
        EXPECT_EQ(Rooms->PF_QalldefAndDefProc->BackGroundColor(), colour) << c.Output;
    }
}

TEST_F(DatRoomsZRGTest, MovingItemsInTheTreeRecalculatesTheCurrentRoom)
{
    BuildTree();
    Room->SetD_RoomType(RoomTypeEntries().first().Code);
    Rooms->SetCurrentItem(Room);
    // A marker value put in by hand. Any fresh calculation overwrites it, so its absence after the
    // move is the sign looked for.
    Room->SetStored(TDatRoomZRG::svQrconv, 777);
    Rooms->Cat()->OnMovedItems(Rooms->Cat());
    EXPECT_NE(Room->GetStored(TDatRoomZRG::svQrconv), 777) << "the room's outputs were calculated again";
}

TEST_F(DatRoomsZRGTest, TheAreaFieldsOfferRoomAreasFromTwoToTwentyFiveSquareMetres)
{
    TNumLookUp *areas = Rooms->LUp_A;
    // One entry per whole square metre: index i stands for the area i + 2, so 0 gives 2 and 23
    // gives 25. Both area fields share this one list.
    ASSERT_EQ(areas->GetCount(), 24);
    EXPECT_EQ(areas->GetItem(0)->GetCaption(), QStringLiteral("F = 2 m2"));
    EXPECT_EQ(areas->GetItem(23)->GetCaption(), QStringLiteral("F = 25 m2"));
    EXPECT_EQ(Rooms->PF_A->LookUp(), areas);
    EXPECT_EQ(Rooms->PF_AUFRad->LookUp(), areas);
}

TEST_F(DatRoomsZRGTest, ATakenOrEmptySymbolStopsTheRoomsCalculation)
{
    BuildTree();
    Rooms->SetCurrentItem(Room);
    struct TCase {
        const char *Text;
        quint8 Result;
        bool CanCalc;
    };
    // R9 is free. R1 is the current room's own symbol and does not count as taken. R2 belongs to
    // the neighbour, so it is refused and the room is barred from calculation.
    for (const TCase &c : {TCase{"R9", 0, true}, TCase{"R1", 0, true}, TCase{"R2", 75, false}}) {
        // Set again for each case, because a refusal clears it and would carry over to the next.
        Room->SetCanCalc(true);
        EXPECT_EQ(Rooms->PF_Symbol->CheckText(QString::fromLatin1(c.Text), false, false), c.Result) << c.Text;
        EXPECT_EQ(Room->CanCalc(), c.CanCalc) << c.Text;
    }
}
