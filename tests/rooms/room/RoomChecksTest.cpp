/*
 * Tests the checks of a room and its receivers, radiators and floor coils, before and after
 * calculation, with the field states that these checks set. The fixture puts a diagnostics writer
 * in place for the life of each test; a test changes the room, runs a check and searches the
 * writer by message id or field key. Tests that go through several cases reset the writer between
 * them where they look for messages. Many also confirm that the writer's context is back at its
 * defaults, since a leftover row or override would colour later diagnostics. The last test checks
 * a construction entry against the project's floor heating system.
 */
#include "RoomsTestProject.h"
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/fields/LookUpFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"
#include "lib/messages/CheckResult.h"
#include "records/values/FieldChecks.h"

#include <stdexcept>

namespace {

// Every project part as the layers hand them in, a storey E0 with room R1 (20 m2, heating system
// 3, manual coil design) and a writer that collects the diagnostics.
class RoomChecksTest : public ::testing::Test, protected TRoomsTestProject {
protected:
    // Members are built in the order of their declaration, so Writer exists before Scope takes its
    // address, and Scope is gone before Writer is destroyed. Keep Writer declared first.
    RoomChecksTest() : Scope(&Writer)
    {
        Storey = Add<TDatFloor>(QStringLiteral("E0"), 0);
        Room = Add<TDatRoomZRG>(QStringLiteral("R1"), 1);
        Room->SetD_RoomType(1);
        EnterArea(*Room, 20);
        Room->SetD_HeatingSystem(3);
        Room->SetD_AutoModeForCalcUFRad(false);
        // The setters above may have marked the room as changed; the tests start from an unmarked
        // one.
        Room->SetDirty(false);
        // Radiators left to the program take the settings' model.
        DM_DatRadiatorsCommon()->PF_DefDisplaySymbol->SetAsString(QStringLiteral("CZL600"));
    }
    // A quantity is held twice, as the text that was entered and as its number. Both are set so
    // that they agree: 20 gives the text "20" and the value 20.
    static void EnterArea(TDatRoomZRG &room, double area)
    {
        room.SetD_ForA(QString::number(area));
        room.SetD_A(area);
    }
    static void EnterShare(TDatAllReceiversCustom &receiver, double share)
    {
        receiver.SetD_ForQpr(QString::number(share));
        receiver.SetD_Qpr(share);
    }
    void EnterLoad(double load)
    {
        Room->SetD_ForQHLc(QString::number(load));
        Room->SetD_QHLc(load);
    }
    // Lists the ids in the order they were reported, so a test can compare both the set and the
    // sequence.
    QList<qint32> Messages() const
    {
        QList<qint32> ids;
        for (qint32 i = 0; i < Writer.Count(); ++i)
            ids << Writer.Item(i)->MsgId();
        return ids;
    }
    // The messages of the room's own checks (the receivers' field checks left out).
    QList<qint32> RoomMessages() const
    {
        static const QList<qint32> own{TDatRoomZRG::KMsgNoRadiatorData, TDatRoomZRG::KMsgRadiatorShares,
                                       TDatRoomZRG::KMsgNoCoilData,     TDatRoomZRG::KMsgCoilAreaShares,
                                       TDatRoomZRG::KMsgCoilAreas,      TDatRoomZRG::KMsgCoilShares,
                                       TDatRoomZRG::KMsgNotInStorey};
        QList<qint32> ids;
        for (qint32 id : Messages())
            if (own.contains(id))
                ids << id;
        return ids;
    }
    // Gives the first diagnostic with this id, or null when there is none, so callers test the
    // pointer before they read its parameters.
    const TErrorItem *Find(qint32 id) const
    {
        for (qint32 i = 0; i < Writer.Count(); ++i)
            if (Writer.Item(i)->MsgId() == id)
                return Writer.Item(i);
        return nullptr;
    }
    // The column of a receiver table a diagnostic points at, and the name of its field there.
    static qint32 Column(TCustomQXDBRecord *record, const TErrorItem &item)
    {
        return record->ShownIndexOfField(record->FindFieldByKey(item.FieldKey()));
    }
    // These are the writer's resting values. The checks set them while they work through receivers
    // and must put them back, also when a check throws.
    void ExpectContextReset() const
    {
        EXPECT_EQ(Writer.ErrNoOverride, 0);
        EXPECT_EQ(Writer.CurrentRow, -1);
        EXPECT_EQ(Writer.MsgIdOverride, -1);
        EXPECT_EQ(Writer.CurrentItemIdent, -1);
    }
    // The flag and counts are needed for the call only; the tests judge a check by the writer and
    // by the state of the room and its receivers.
    bool CheckData()
    {
        bool ok = false;
        TCheckCounts counts;
        return Room->CheckData(ok, counts);
    }
    bool CheckResults()
    {
        bool ok = false;
        TCheckCounts counts;
        return Room->CheckResults(ok, counts);
    }

    TErrorsWriter Writer;
    TErrorsWriterScope Scope;
    // Both items live in the rooms catalogue and these are plain pointers to them; one test
    // deletes the storey through the catalogue, after which Storey must not be used.
    TDatFloor *Storey = nullptr;
    TDatRoomZRG *Room = nullptr;
};

} // namespace

TEST_F(RoomChecksTest, ARoomWithoutSymbolOrAreaCannotBeCalculated)
{
    ASSERT_NE(Rooms, nullptr);
    struct Case {
        const char *Symbol;
        double Area;
        bool CanCalc;
    };
    // One valid room, then one without a symbol and one without an area. An undefined area also
    // gets an empty entry text, as if nothing had been typed.
    for (const Case &c : {Case{"R1", 20, true}, Case{"", 20, false}, Case{"R1", UndefReal, false}}) {
        Room->SetSymbol(QString::fromLatin1(c.Symbol));
        Room->SetD_ForA(IsUndefinedReal(c.Area) ? QString() : QString::number(c.Area));
        Room->SetD_A(c.Area);
        // Every receiver gets choice 2 again in each pass, so that a case doesn't start from what
        // the previous check left behind.
        for (qint32 i = 0; i < Room->RadiatorLinkCount(); ++i)
            Room->Radiator(i)->SetD_NeedSelectionExt(2);
        for (qint32 i = 0; i < Room->CoilLinkCount(); ++i)
            Room->Coil(i)->SetD_NeedSelectionExt(2);
        CheckData();
        EXPECT_EQ(Room->CanCalc(), c.CanCalc) << c.Symbol;
        for (TCustomQXField *field : {static_cast<TCustomQXField *>(Rooms->PF_DQFloorProc), static_cast<TCustomQXField *>(Rooms->PF_DQconvProc),
                                      static_cast<TCustomQXField *>(Rooms->PF_AUFRad), static_cast<TCustomQXField *>(Rooms->PF_ApUFRad)})
            EXPECT_EQ(field->GetRequired(), c.CanCalc) << c.Symbol << " " << field->objectName().toStdString();
        // A room that can't be calculated turns the receivers' choice negative, here from 2 to -2,
        // which keeps the number while marking it as not in force.
        EXPECT_EQ(Room->Radiator(0)->GetReceiverD_NeedSelectionExt(), c.CanCalc ? 2 : -2) << c.Symbol;
        EXPECT_EQ(Room->Coil(0)->GetReceiverD_NeedSelectionExt(), c.CanCalc ? 2 : -2) << c.Symbol;
        ExpectContextReset();
    }
}

TEST_F(RoomChecksTest, TheRadiatorSharesMustMakeAHundredUnlessOneIsMissing)
{
    struct Case {
        QList<double> Shares; // undefined: a radiator without share
        bool Message;
    };
    // 40 and 50 with a third share left open give no message, because the open one can still fill
    // the rest. The same two alone make 90 and are reported. 60 and 40.05 make 100.05, which is
    // within the tolerance.
    const Case cases[] = {{{40, 50, UndefReal}, false}, {{40, 50}, true}, {{60, 40.05}, false}};
    for (const Case &c : cases) {
        // The room starts with a radiator of its own, and earlier cases leave theirs, so all links
        // are removed before the case's radiators are appended.
        while (Room->RadiatorLinkCount() > 0)
            Room->FreeRadiatorLink(0);
        for (double share : c.Shares) {
            TDatRadItemZRG *radiator = Room->InsertRadiatorLink(Room->RadiatorLinkCount())->Receiver();
            if (!IsUndefinedReal(share))
                EnterShare(*radiator, share);
        }
        Writer.Reset();
        Room->CheckRadiatorTable();
        const TErrorItem *message = Find(TDatRoomZRG::KMsgRadiatorShares);
        EXPECT_EQ(message != nullptr, c.Message) << c.Shares.size();
        EXPECT_EQ(Room->RadiatorDataOk(), !c.Message) << c.Shares.size();
        if (message) {
            EXPECT_EQ(message->ErrNo, TDatRoomZRG::KSourceRadiators);
            // The message carries the sum that was found, 40 + 50.
            EXPECT_NEAR(message->GetReal(0), 90, 1e-9);
            TDM_DatRadiators *radiators = DM_DatRadiators();
            // Guards the lookups by column below: they make sense only if the table shows that
            // many fields.
            ASSERT_GT(radiators->R_Data_Room->GetShownCount(), TDatRoomZRG::KColRadiatorShare);
            EXPECT_EQ(Column(radiators->R_Data_Room, *message), TDatRoomZRG::KColRadiatorShare);
            EXPECT_EQ(radiators->R_Data_Room->GetShownField(TDatRoomZRG::KColRadiatorShare), radiators->PF_DQpr);
        }
        ExpectContextReset();
    }
}

TEST_F(RoomChecksTest, CoilAreasBeyondTheCoilAreaOfTheRoomAreReportedAtTheirColumn)
{
    // The room already has a coil at index 0, so this adds the second. Their entries of 10 and 12
    // make 22 against the room's 20, and the message must name both numbers.
    Room->InsertCoilLink(1);
    Room->Coil(0)->SetD_ForA(QStringLiteral("10"));
    Room->Coil(1)->SetD_ForA(QStringLiteral("12"));
    Room->CheckCoilTable();
    EXPECT_FALSE(Room->CoilDataOk());
    EXPECT_EQ(RoomMessages(), QList<qint32>{TDatRoomZRG::KMsgCoilAreas});
    const TErrorItem *message = Find(TDatRoomZRG::KMsgCoilAreas);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->ErrNo, TDatRoomZRG::KSourceCoils);
    EXPECT_NEAR(message->GetReal(0), 22, 1e-9);
    EXPECT_NEAR(message->GetReal(1), 20, 1e-9);
    TCustomQXDBRecord *record = DM_DatUFRadiators()->R_Data_Room;
    EXPECT_EQ(Column(record, *message), TDatRoomZRG::KColCoilArea);
    EXPECT_EQ(record->FindFieldByKey(message->FieldKey())->objectName(), QStringLiteral("PF_DA"));
    ExpectContextReset();

    // Area shares and load shares point at their own columns.
    Writer.Reset();
    // The areas are emptied so that their sum can't be reported again. Two shares of 30 make 60 in
    // both columns, so the area shares and the load shares each miss 100 and give a message of
    // their own.
    for (qint32 i = 0; i < 2; ++i) {
        Room->Coil(i)->SetD_ForA(QString());
        Room->Coil(i)->SetD_ForApr(QStringLiteral("30"));
        EnterShare(*Room->Coil(i), 30);
    }
    Room->CheckCoilTable();
    const TErrorItem *areaShares = Find(TDatRoomZRG::KMsgCoilAreaShares);
    const TErrorItem *shares = Find(TDatRoomZRG::KMsgCoilShares);
    ASSERT_NE(areaShares, nullptr);
    ASSERT_NE(shares, nullptr);
    EXPECT_EQ(Column(record, *areaShares), TDatRoomZRG::KColCoilAreaShare);
    EXPECT_EQ(Column(record, *shares), TDatRoomZRG::KColCoilShare);

    // Automatic mode leaves the sums to the program.
    Writer.Reset();
    // The wrong shares stay entered; just the mode changes, so the silence comes from the mode and
    // not from corrected data.
    Room->SetD_AutoModeForCalcUFRad(true);
    Room->CheckCoilTable();
    EXPECT_TRUE(RoomMessages().isEmpty());
}

TEST_F(RoomChecksTest, ARoomOutsideAnyStoreyIsReported)
{
    // The room is raised to the top level first, so it doesn't hang under the storey when that is
    // deleted and the pointer can still be used.
    Room->SetTreeLevel(0);
    Rooms->Cat()->DeleteItem(Storey);
    CheckData();
    const TErrorItem *message = Find(TDatRoomZRG::KMsgNotInStorey);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->ErrNo, TDatRoomZRG::KSourceRoom);
}

TEST_F(RoomChecksTest, TheRoomReportsItsDeficitOrSurplusOnlyWithMoreThanOneReceiver)
{
    // System 4 heats by radiators alone, as the table in the test of the shown fields has it, so
    // no coil takes part in the balance.
    Room->SetD_HeatingSystem(4);
    EnterLoad(2000);
    struct Case {
        qint32 Radiators;
        double Delivered;
        qint32 Message; // 0: none
    };
    // Against a load of 2000, 1880 is short by 120 or 6 percent and 2250 is over by 250 or 12.5
    // percent. 1950 is short by 2.5 percent and stays silent. The last case repeats the first
    // deficit with one radiator, where the receiver reports it instead of the room.
    const Case cases[] = {{2, 1880, TDatRoomZRG::KMsgRoomDeficit},
                          {2, 2250, TDatRoomZRG::KMsgRoomSurplus},
                          {2, 1950, 0},
                          {1, 1880, 0}};
    for (const Case &c : cases) {
        while (Room->RadiatorLinkCount() > c.Radiators)
            Room->FreeRadiatorLink(0);
        while (Room->RadiatorLinkCount() < c.Radiators)
            Room->InsertRadiatorLink(0);
        for (qint32 i = 0; i < c.Radiators; ++i) {
            // CheckData isn't run here, so the flag that it would decide is set by hand, and so
            // are the results. Load and output are split evenly: for 1880 and two radiators each
            // has a load of 1000 and gives 940.
            Room->Radiator(i)->SetDataErrors(false);
            Room->Radiator(i)->SetR_Q(2000.0 / c.Radiators);
            Room->Radiator(i)->SetR_Qr(c.Delivered / c.Radiators);
        }
        // The room's own stored totals have to match the sum of its radiators; the floor part is
        // undefined because there is no floor heating.
        Room->SetStored(TDatRoomZRG::svQrconv, c.Delivered);
        Room->SetStored(TDatRoomZRG::svQrFloor, UndefReal);
        Room->SetDirty(false);
        Writer.Reset();
        CheckResults();
        const QList<qint32> ids = Messages();
        EXPECT_EQ(ids.contains(TDatRoomZRG::KMsgRoomDeficit), c.Message == TDatRoomZRG::KMsgRoomDeficit) << c.Delivered;
        EXPECT_EQ(ids.contains(TDatRoomZRG::KMsgRoomSurplus), c.Message == TDatRoomZRG::KMsgRoomSurplus) << c.Delivered;
        // The whole list is compared here, so an extra room message next to the receiver's would
        // fail too.
        if (c.Radiators == 1)
            EXPECT_EQ(ids, QList<qint32>{TDatRoomZRG::KMsgReceiverDeficit});
        if (c.Message == TDatRoomZRG::KMsgRoomDeficit) {
            const TErrorItem *message = Find(c.Message);
            EXPECT_NEAR(message->GetReal(0), 120, 1e-9);
            EXPECT_NEAR(message->GetReal(1), 6, 1e-9);
            EXPECT_NEAR(message->GetReal(2), 2000, 1e-9);
            EXPECT_EQ(message->ErrNo, TDatRoomZRG::KSourceRoom);
        }
        if (c.Message == TDatRoomZRG::KMsgRoomSurplus) {
            const TErrorItem *message = Find(c.Message);
            EXPECT_NEAR(message->GetReal(0), 250, 1e-9);
            EXPECT_NEAR(message->GetReal(1), 12.5, 1e-9);
        }
        ExpectContextReset();
    }
}

TEST_F(RoomChecksTest, ARadiatorReportsASmallLoadItsLengthAndItsHeight)
{
    Room->SetD_HeatingSystem(4);
    TDatRadItemZRG &radiator = *Room->Radiator(0);
    radiator.SetDataErrors(false);
    radiator.SetD_ForLmax(QStringLiteral("1"));
    radiator.SetD_Lmax(1.0);
    radiator.SetD_ForHmax(QStringLiteral("0.5"));
    radiator.SetD_Hmax(0.5);
    // A load of 30 with no output must give the small load message, not a deficit. The length of
    // 1.2 exceeds its limit of 1.0 by 0.2, which is the message's third parameter, and the height
    // of 0.6 exceeds 0.5.
    radiator.SetR_Q(30);
    radiator.SetR_Qr(0);
    radiator.SetR_L(1.2);
    radiator.SetR_H(0.6);
    Room->SetDirty(false);
    CheckResults();
    EXPECT_EQ(Messages(), (QList<qint32>{TDatRoomZRG::KMsgSmallLoad, TDatRoomZRG::KMsgTooLong, TDatRoomZRG::KMsgTooHigh}));
    const TErrorItem *length = Find(TDatRoomZRG::KMsgTooLong);
    EXPECT_NEAR(length->GetReal(0), 1.2, 1e-9);
    EXPECT_NEAR(length->GetReal(1), 1.0, 1e-9);
    EXPECT_NEAR(length->GetReal(2), 0.2, 1e-9);
    TDM_DatRadiators *radiators = DM_DatRadiators();
    EXPECT_EQ(Find(TDatRoomZRG::KMsgTooLong)->FieldKey(), radiators->PF_RL->GetFieldKey());
    EXPECT_EQ(Find(TDatRoomZRG::KMsgSmallLoad)->ErrNo, TDatRoomZRG::KSourceRadiators);
    // The row counts from 0, so this is the room's first radiator.
    EXPECT_EQ(Find(TDatRoomZRG::KMsgSmallLoad)->Row(), 0);
}

TEST_F(RoomChecksTest, TheWritersContextIsResetAlsoWhenARadiatorCheckRaises)
{
    TDM_DatRadiators *radiators = DM_DatRadiators();
    // The handler throws in the middle of the field checks, when the writer's context is set for a
    // radiator row. Both that context and the record's link to the room must be released on the
    // way out.
    radiators->PF_DConn->OnCheckText = [](TCustomQXField *, bool, bool, const QString &, quint8 &, bool &) {
        throw std::runtime_error("check");
    };
    EXPECT_THROW(CheckData(), std::runtime_error);
    ExpectContextReset();
    EXPECT_EQ(Rooms->R_CatItem->LinkedObject(), nullptr);
}

TEST_F(RoomChecksTest, EntriesLeftToTheProgramPassTheReceiverRowChecksAndWrongOnesStillFail)
{
    EnterLoad(1000);
    TDatRadItemZRG &radiator = *Room->Radiator(0);
    TDatUFRadItemZRG &coil = *Room->Coil(0);
    for (TDatAllReceiversCustom *receiver : {static_cast<TDatAllReceiversCustom *>(&radiator),
                                             static_cast<TDatAllReceiversCustom *>(&coil)}) {
        // Both kinds of receiver start as designed by the program with the full share, so neither
        // share sum can cause a message.
        receiver->SetD_NeedSelectionExt(1);
        EnterShare(*receiver, 100);
    }
    TDM_DatRadiators *radiators = DM_DatRadiators();
    TDM_CustomDatUFRadiators *coils = DM_DatUFRadiators();
    // T.V. not entered (the radiator's default applies), the design choice 2 whose edit text is
    // empty, no area, area share, peripheral area or remarks.
    coil.SetD_NeedSelectionExt(2);
    // -128 stands for an entry that wasn't made; the assertion makes sure the check below really
    // meets that state.
    ASSERT_EQ(radiator.GetD_HasTV(), -128);
    const QList<TCustomQXField *> optional{radiators->PF_DHasTV, coils->PF_NeedSelection_EXT, coils->PF_DA,
                                           coils->PF_DApr, coils->PF_DAp, coils->PF_DRemarks};
    // Searches by field key, since the question is whether the field was complained about at all,
    // whatever the message.
    const auto reported = [&](TCustomQXField *field) -> const TErrorItem * {
        for (qint32 i = 0; i < Writer.Count(); ++i)
            if (Writer.Item(i)->FieldKey() == field->GetFieldKey())
                return Writer.Item(i);
        return nullptr;
    };
    CheckData();
    // In a room that can't be calculated the receivers' choices turn negative, and missing
    // messages would then say little about these fields.
    ASSERT_TRUE(Room->CanCalc());
    for (TCustomQXField *field : optional)
        EXPECT_EQ(reported(field), nullptr) << field->objectName().toStdString();
    EXPECT_FALSE(radiator.HasDataErrors());
    EXPECT_FALSE(coil.HasDataErrors());

    // An area beyond its limit is still refused, under the coil's header: position key, room,
    // column.
    Writer.Reset();
    // Same coil, one changed entry: the error flag that was off above must now be on, and the
    // message must name the room as its first text.
    coil.SetD_ForA(QStringLiteral("500"));
    coil.SetD_A(500);
    CheckData();
    const TErrorItem *area = reported(coils->PF_DA);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->MsgId(), 460556);
    EXPECT_EQ(area->GetStr(0), QStringLiteral("R1"));
    EXPECT_TRUE(area->GetText().startsWith(QStringLiteral("Fußbodenheizfläche !B[/]!b im Raum !BR1!b, Spalte !BA!_!b")))
        << area->GetText().toStdString();
    EXPECT_TRUE(coil.HasDataErrors());
}

// A radiator left to the program takes the settings' model; with none there the row reports its
// symbol column.
TEST_F(RoomChecksTest, ADesignedRadiatorWithoutAnyModelIsReportedAtItsSymbolColumn)
{
    TDM_DatRadiators *radiators = DM_DatRadiators();
    TDatRadItemZRG &radiator = *Room->Radiator(0);
    radiator.SetD_NeedSelectionExt(1);
    EnterShare(radiator, 100);
    // Either source of a model is enough: the settings' default alone or the radiator's own symbol
    // alone. The row fails when both are empty.
    const struct {
        const char *Default, *Own;
        bool Reported;
    } cases[] = {{"CZL600", "", false}, {"", "PLY22", false}, {"", "", true}};
    for (const auto &c : cases) {
        DM_DatRadiatorsCommon()->PF_DefDisplaySymbol->SetAsString(QString::fromLatin1(c.Default));
        radiator.SetD_DisplaySymbol(QString::fromLatin1(c.Own));
        Writer.Reset();
        // Runs the radiator table's check by itself, so messages from other parts of the room
        // can't mix in.
        Room->CheckRadiatorTable();
        const TErrorItem *symbol = nullptr;
        for (qint32 i = 0; i < Writer.Count(); ++i)
            if (Writer.Item(i)->FieldKey() == radiators->PF_DSymbol->GetFieldKey())
                symbol = Writer.Item(i);
        EXPECT_EQ(symbol != nullptr, c.Reported) << c.Default << "/" << c.Own;
        EXPECT_EQ(radiator.HasDataErrors(), c.Reported) << c.Default << "/" << c.Own;
        if (symbol)
            EXPECT_EQ(Column(radiators->R_Data_Room, *symbol), 2);
        ExpectContextReset();
    }
}

TEST_F(RoomChecksTest, TheCheckShowsTheFieldsOfTheHeatingKindsAndZonesTheRoomHas)
{
    auto *coils = DM_DatUFRadiators();
    ASSERT_NE(coils, nullptr);
    // The field is fetched by its object name, so renaming the object in the coils module makes
    // the next assertion fail.
    auto *coilPeripheral = coils->findChild<TCustomQXField *>(QStringLiteral("PF_RTp"));
    ASSERT_NE(coilPeripheral, nullptr);
    // System 3 has both kinds of heating, 4 radiators, 5 the floor, 6 neither. The last column is
    // true when at least one of the two kinds is there.
    const struct {
        qint32 System;
        bool Conv, Floor, Any;
    } cases[] = {{3, true, true, true}, {4, true, false, true}, {5, false, true, true}, {6, false, false, false}};
    for (const auto &c : cases) {
        Room->SetD_HeatingSystem(c.System);
        CheckData();
        EXPECT_EQ(Rooms->PF_DQpConv->GetVisible(), c.Conv) << c.System;
        EXPECT_EQ(Rooms->PF_Qrconv->GetVisible(), c.Conv) << c.System;
        EXPECT_EQ(Rooms->PF_DQpFloor->GetVisible(), c.Floor) << c.System;
        EXPECT_EQ(Rooms->PF_Qrfloor->GetVisible(), c.Floor) << c.System;
        EXPECT_EQ(Rooms->PF_Qalldef->GetVisible(), c.Any) << c.System;
    }

    // Back to the system with floor heating, since the loop above ended with one that has none.
    Room->SetD_HeatingSystem(3);
    for (qint32 peripheral : {0, 1}) {
        Room->SetD_DefUFRadiatorEnablePeripheralArea(peripheral);
        CheckData();
        EXPECT_EQ(Rooms->PF_ApUFRad->GetVisible(), peripheral > 0);
        EXPECT_EQ(coilPeripheral->GetVisible(), peripheral > 0) << "the coils module's peripheral fields follow";
    }
}

TEST_F(RoomChecksTest, SelectingAnItemKeepsTheCalculatedFieldsReadOnly)
{
    // The specific loads show the room's heat load per area and per volume.
    EnterLoad(1000);
    Rooms->SetCurrentItem(Room);
    EXPECT_DOUBLE_EQ(Rooms->PF_QA->GetAsFloat(), Room->GetR_QA());
    // 1000 spread over 20 m2 gives 50; the number is written out so that the field and the getter
    // can't be wrong together.
    EXPECT_DOUBLE_EQ(Rooms->PF_QA->GetAsFloat(), 1000.0 / 20);
    EXPECT_DOUBLE_EQ(Rooms->PF_QV->GetAsFloat(), Room->GetR_QV());
    // The fields are unlocked by hand, and then the same item is selected once more. Selecting
    // must lock them again even though the item hasn't changed.
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Rooms->PF_V), static_cast<TCustomQXField *>(Rooms->PF_Qrconv),
                                  static_cast<TCustomQXField *>(Rooms->PF_QrallHE), static_cast<TCustomQXField *>(Rooms->PF_QA)})
        field->SetReadOnly(false);
    Rooms->SetCurrentItem(Room);
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(Rooms->PF_V), static_cast<TCustomQXField *>(Rooms->PF_Qrconv),
                                  static_cast<TCustomQXField *>(Rooms->PF_QrallHE), static_cast<TCustomQXField *>(Rooms->PF_QA)})
        EXPECT_TRUE(field->GetReadOnly()) << field->objectName().toStdString();
}

namespace {
// The test floor's system "KEIN" of producer "P" and a system "ANDERS" of producer "X".
class TTwoProducersSystems : public TUFSystemCatalogue {
public:
    explicit TTwoProducersSystems(TCatUFSystemItem *own) : Own(own)
    {
        Other.SetSymbol(QStringLiteral("ANDERS"));
        Other.SetTyp(6);
        Other.SetDisplayProducer(QStringLiteral("X"));
    }
    // Surrounding blanks and letter case don't count, so " kein" finds "KEIN". An unknown symbol
    // gives null.
    TCatUFSystemItem *FindSystem(const QString &symbol) override
    {
        for (TCatUFSystemItem *system : {Own, &Other})
            if (system->GetDisplaySymbol().compare(symbol.trimmed(), Qt::CaseInsensitive) == 0)
                return system;
        return nullptr;
    }
    // Borrowed from the test floor, which must outlive this catalogue; the second system is held
    // by value.
    TCatUFSystemItem *Own;
    TCatUFSystemItem Other;
};
} // namespace

TEST_F(RoomChecksTest, AConstructionOfAnotherProducersSystemThanTheProjectsFails)
{
    // The order matters: the catalogue borrows the floor's system and the scope points at the
    // catalogue, so they must be destroyed in reverse.
    TUFCoilTestFloor floor;
    TTwoProducersSystems systems(floor.System.get());
    TUFSystemCatalogueScope scope(&systems);
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    ASSERT_NE(constructions, nullptr);
    // Creates a construction that names its floor heating system by symbol, then releases it to
    // the constructions catalogue.
    const auto add = [&](const char *symbol, const char *system) {
        auto item = floor.NewConstruction();
        item->SetSymbol(QString::fromLatin1(symbol));
        item->GetUFRadSystem()->SetD_DisplaySymbol(QString::fromLatin1(system));
        constructions->Cat()->AddItem(item.release(), false);
    };
    add("EIGEN", "KEIN");
    add("FREMD", "ANDERS");
    TCustomQXField *field = Rooms->PF_DefUFRadiatorDisplaySymbol;

    // Without a manufacturer's system in the general data nothing is compared.
    constructions->PF_DefUFSystemDisplaySymbol->SetAsString(QString());
    EXPECT_TRUE(IsAcceptedCheckResult(field->CheckText(QStringLiteral("FREMD"), false, false)));

    constructions->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    // The project's system is KEIN of producer P. EIGEN uses it and passes; FREMD uses ANDERS of
    // producer X and fails, also when typed in lower case with a trailing blank. An unknown
    // construction and an empty text have no producer to compare and are accepted.
    const struct {
        const char *Text;
        bool Accepted;
    } cases[] = {{"EIGEN", true}, {"FREMD", false}, {"fremd ", false}, {"UNBEKANNT", true}, {"", true}};
    for (const auto &c : cases) {
        // The last check result is shared, so it is emptied before each case to keep one refusal
        // from reaching the next.
        ClearCheckResult();
        EXPECT_EQ(IsAcceptedCheckResult(field->CheckText(QString::fromLatin1(c.Text), false, false)), c.Accepted)
            << c.Text;
    }
    // Checked again because the loop ended with an accepted empty text, and the details of the
    // refusal are needed now.
    field->CheckText(QStringLiteral("FREMD"), false, false);
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_EQ(LastCheckResult().Level, 7);
    QStringList params;
    for (int i = 0; i < LastCheckResult().StrCount(); ++i)
        params << LastCheckResult().GetStr(i);
    // The message's parameters (the checked text may follow them).
    EXPECT_EQ(params.mid(0, 5), (QStringList{"FREMD", "ANDERS", "X", "KEIN", "P"}));
    EXPECT_TRUE(LastCheckResult().Message.startsWith(QStringLiteral("Die Fußbodenheizfläche")))
        << LastCheckResult().Message.toStdString();
    // Leaves no refusal behind in the shared result for whatever test runs next.
    ClearCheckResult();
}
