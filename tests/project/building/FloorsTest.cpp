/*
 * Checks storeys that take room height, window sill height and type from the project defaults
 * until they have values of their own. Values enter through the fields of the storeys record,
 * linked to one storey at a time, while the defaults sit in a separate module that the storeys
 * consult on reading. Heights are kept as the typed text together with the number evaluated from
 * it, and only the text is stored. The tests also follow a refused sill height into the error
 * writer and the flags that allow calculation, and compare the result fields of building and
 * storeys.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"
#include "project/building/DatBuilding.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

namespace {

// The storey defaults and the storeys module over a rooms catalogue with the storeys E1 and E2.
class FloorsTest : public ::testing::Test {
protected:
    FloorsTest()
    {
        E1 = AddFloor("E1");
        E2 = AddFloor("E2");
    }
    // Rooms is declared after Floors and is destroyed before it, along with its storeys. The
    // record must let go of its storey first, or it would be left pointing at a freed object.
    ~FloorsTest() override { Floors.R_CatItem()->LinkObjectSilently(nullptr); }

    TDatFloor *AddFloor(const QString &symbol)
    {
        auto *floor = new TDatFloor;
        floor->SetSymbol(symbol);
        Rooms.AddItem(floor, true);
        return floor;
    }

    // The storey's heights entered as the designer types them into the storeys record.
    void Enter(TDatFloor *floor, const QString &roomHeight, const QString &hpar)
    {
        // The link stays in place after the call, so later reads of and checks on the Floors
        // fields concern this storey. An empty text leaves the field untouched, and the storey
        // goes on using the default.
        Floors.R_CatItem()->LinkObject(floor);
        if (!roomHeight.isEmpty())
            Floors.PF_DefRoomHeight->SetAsString(roomHeight);
        if (!hpar.isEmpty())
            Floors.PF_DefHpar->SetAsString(hpar);
    }

    // The storey's data check into a writer of its own.
    std::unique_ptr<TErrorsWriter> Check(TDatFloor *floor)
    {
        auto writer = std::make_unique<TErrorsWriter>();
        // CheckBy makes the new writer the current one while the callback runs, so the storey's
        // messages land there. The result and the counts are dropped: the tests judge by the
        // writer and by the storey's own flags.
        writer->CheckBy(true, [floor](void *, TCustomErrorsWriter &) {
            bool ok = false;
            TCheckCounts counts;
            floor->CheckData(ok, counts);
        });
        return writer;
    }

    // The defaults are declared first, so they exist for as long as the storeys module and the
    // catalogue that depend on them.
    TDM_DatFloorsCommon Common;
    TDM_DatFloors Floors;
    TCat Rooms;
    TDatFloor *E1 = nullptr;
    TDatFloor *E2 = nullptr;
};

// Joins the messages in the order they were written, so a test with startsWith looks at the first
// one.
QString Texts(const TErrorsWriter &writer)
{
    QStringList texts;
    for (int i = 0; i < writer.Count(); ++i)
        texts.append(writer.Item(i)->GetText());
    return texts.join(QLatin1Char('\n'));
}

} // namespace

TEST_F(FloorsTest, AStoreyTakesTheProjectDefaultsUntilItHasItsOwn)
{
    // 2.8 and 0.9 are the defaults of a newly made module.
    EXPECT_DOUBLE_EQ(E1->GetRoomHeight(), 2.8);
    EXPECT_DOUBLE_EQ(E1->GetHpar(), 0.9);

    // Only the room height is entered. The sill height of E1 stays open and must keep following
    // the default.
    Enter(E1, QStringLiteral("3.0"), {});
    // The text is kept exactly as typed, including the trailing zero that the number 3 would lose.
    EXPECT_EQ(E1->GetD_ForRoomHeight(), QStringLiteral("3.0"));
    EXPECT_DOUBLE_EQ(E1->GetRoomHeight(), 3.0);
    EXPECT_DOUBLE_EQ(E1->GetHpar(), 0.9);
    EXPECT_DOUBLE_EQ(E2->GetRoomHeight(), 2.8) << "the other storeys keep the default";

    // A changed project default reaches the storeys without their own value only.
    Common.PF_DefRoomHeight->SetAsString(QStringLiteral("2.6"));
    Common.PF_DefHpar->SetAsString(QStringLiteral("1.1"));
    EXPECT_DOUBLE_EQ(E2->GetRoomHeight(), 2.6);
    EXPECT_DOUBLE_EQ(E2->GetHpar(), 1.1);
    EXPECT_DOUBLE_EQ(E1->GetRoomHeight(), 3.0);
    // Each height falls back by itself: E1 has its own room height of 3.0 but takes the new sill
    // default of 1.1.
    EXPECT_DOUBLE_EQ(E1->GetHpar(), 1.1);
    EXPECT_DOUBLE_EQ(Floors.DefaultFloor()->GetRoomHeight(), 2.6);
    TDatCustomBuildingPart part;
    EXPECT_EQ(part.GetFloor(), Floors.DefaultFloor()) << "a part outside any storey has the default storey";
}

TEST_F(FloorsTest, AStoreyTypeComesFromTheStoreyTheDefaultsOrStandard)
{
    // Returns an empty text for an id without an entry, so a missing type fails the comparison
    // instead of crashing the test.
    const auto caption = [this](qint32 id) {
        const TCustomLookUpItem *item = Common.LUp_StoreyTypes->FindItemById(id);
        return item ? item->GetCaption() : QString();
    };
    EXPECT_EQ(E1->GetD_StoreyTyp(), UndefInt);
    // Neither the storey nor the defaults have a type, and the list has an entry for just this
    // undefined id.
    EXPECT_EQ(E1->GetStoreyTyp(), UndefInt);
    EXPECT_EQ(caption(E1->GetStoreyTyp()), QStringLiteral("Standard"));

    Common.PF_DefStoreyTyp->SetAsInteger(2);
    EXPECT_EQ(E1->GetStoreyTyp(), 2);
    EXPECT_EQ(caption(E1->GetStoreyTyp()), QStringLiteral("Mittlere Etage"));

    E2->SetD_StoreyTyp(3);
    EXPECT_EQ(E2->GetStoreyTyp(), 3);
    // The type is held in a byte. 300 does not fit, so it does not merely fail to replace the 3
    // but clears it, and the default 2 shows again.
    E2->SetD_StoreyTyp(300);
    EXPECT_EQ(E2->GetD_StoreyTyp(), UndefInt) << "a value outside the byte stores as not set";
    EXPECT_EQ(E2->GetStoreyTyp(), 2);
}

TEST_F(FloorsTest, AStoreyWithoutDescriptionIsNamedByItsTypeAndSymbol)
{
    EXPECT_EQ(E1->GetTyp(), 0);
    // The name is put together on reading, from the caption of type 0 and the symbol. An entered
    // description takes its place.
    EXPECT_EQ(E1->GetDescription(), QStringLiteral("Etage E1"));
    E1->SetDescription(QStringLiteral("Dachgeschoss"));
    EXPECT_EQ(E1->GetDescription(), QStringLiteral("Dachgeschoss"));
    E2->SetTyp(7);
    EXPECT_EQ(E2->GetDescription(), QStringLiteral("E2")) << "a type without caption leaves the symbol alone";
}

TEST_F(FloorsTest, AWindowSillAboveTheRoomHeightStopsTheStorey)
{
    struct TCase {
        const char *Hpar;
        bool Refused;
    };
    // A small excess over the room height of 2.5 is accepted: 0.005 passes and 0.1 is refused, so
    // the tolerance lies somewhere between the two.
    for (const TCase &c : {TCase{"2.505", false}, TCase{"2.6", true}}) {
        SCOPED_TRACE(c.Hpar);
        Enter(E1, QStringLiteral("2.5"), QString::fromLatin1(c.Hpar));
        // CheckText returns 0 for an accepted text. It checks the field of the record, which Enter
        // has just linked to E1.
        EXPECT_EQ(Floors.PF_DefHpar->CheckText(QString::fromLatin1(c.Hpar), false, false) != 0, c.Refused);
        if (c.Refused) {
            EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
            // The message shows both heights with a decimal comma and two places.
            EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("2,60")));
            EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("2,50")));
            EXPECT_LT(LastCheckResult().Message.indexOf(QStringLiteral("2,60")),
                      LastCheckResult().Message.indexOf(QStringLiteral("2,50")))
                << "the window sill comes first";
        }

        // The storey's own check, run apart from the record, must reach the same verdict as the
        // field.
        const std::unique_ptr<TErrorsWriter> checked = Check(E1);
        const TErrorsWriter &writer = *checked;
        const QString texts = Texts(writer);
        EXPECT_EQ(writer.Count(), c.Refused ? 1 : 0) << texts.toStdString();
        // A single refusal is enough to leave the storey unchecked and to bar it from calculation.
        EXPECT_EQ(E1->Checked(), !c.Refused);
        EXPECT_EQ(E1->CanCalc(), !c.Refused);
        if (c.Refused) {
            const TErrorItem *item = writer.Item(0);
            // The error carries the storey's identity, which ties the message to the item it
            // concerns.
            EXPECT_EQ(item->ItemIdent(), E1->GetIdent());
            EXPECT_TRUE(texts.startsWith(QStringLiteral("Etage !BE1!b, Feld "))) << texts.toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("Standardabstand vom Boden bis zum Fensterbrett")))
                << texts.toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("2,60"))) << texts.toStdString();
        }
        EXPECT_EQ(GetCurrentErrorsWriter()->CurrentItemIdent, -1) << "the check context is left";
    }
    // A storey is calculated only while the project defaults allow it as well.
    Enter(E2, QStringLiteral("2.5"), QStringLiteral("1.0"));
    Check(E2);
    EXPECT_TRUE(E2->CanCalc());
    // E2 has passed its own check, so the refusal on the next line comes from the defaults alone.
    Common.SetCanCalc(false);
    EXPECT_FALSE(E2->CanCalc());
}

TEST_F(FloorsTest, AWindowSillAboveTheDefaultRoomHeightStopsTheCalculation)
{
    Common.PF_DefRoomHeight->SetAsString(QStringLiteral("2.5"));
    EXPECT_TRUE(Common.GetCanCalc());
    // The same tolerance holds for the defaults: 2.505 against 2.5 is accepted and leaves the flag
    // as it was.
    EXPECT_EQ(Common.PF_DefHpar->CheckText(QStringLiteral("2.505"), false, false), 0);
    EXPECT_TRUE(Common.GetCanCalc());
    // Besides returning its verdict, the check clears the module's calculation flag when it
    // refuses.
    EXPECT_NE(Common.PF_DefHpar->CheckText(QStringLiteral("2.6"), false, false), 0);
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("2,60")));
    EXPECT_FALSE(Common.GetCanCalc());
    // Any change of a default sets the flag again; a room height that is no number clears it.
    Common.PF_DefHpar->SetAsString(QStringLiteral("1.0"));
    EXPECT_TRUE(Common.GetCanCalc());
    // The room height field works the same way: the refusal of 12 clears the flag again.
    EXPECT_NE(Common.PF_DefRoomHeight->CheckText(QStringLiteral("12"), false, false), 0);
    EXPECT_FALSE(Common.GetCanCalc());
}

TEST_F(FloorsTest, AStoreyStoresItsTypeAndFormulaTextsButNoHeights)
{
    E1->SetDescription(QStringLiteral("Erdgeschoss"));
    E1->SetTreeLevel(0);
    E1->SetD_StoreyTyp(1);
    Enter(E1, QStringLiteral("2.7"), QStringLiteral("0.85"));
    // Makes sure the number exists before storing, so that its absence after loading is due to the
    // stream.
    ASSERT_DOUBLE_EQ(E1->GetD_RoomHeight(), 2.7);
    TObjectStream stream;
    stream.WriteObject(E1);
    const QByteArray bytes = stream.MemoryData();

    // The base part gets the same type, symbol and description as E1, so its own Store can supply
    // the shared first section of the expected bytes.
    TDatCustomBuildingPart base;
    base.SetTyp(0);
    base.SetSymbol(QStringLiteral("E1"));
    base.SetDescription(QStringLiteral("Erdgeschoss"));
    TObjectStream expected;
    // WriteObject puts the registration code ahead of the data. ReadObject needs it to create an
    // object of the right class.
    expected.WriteInteger(TDatFloor::KRegistrationCode);
    base.Store(expected);
    // The storey adds its type as one byte and then the two texts, room height before sill height.
    expected.WriteByte(1);
    expected.WriteString(QStringLiteral("2.7"));
    expected.WriteString(QStringLiteral("0.85"));
    EXPECT_EQ(ToHex(bytes), ToHex(expected.MemoryData()));

    auto reader = StreamOf(bytes);
    std::unique_ptr<TStreamableObject> object(reader->ReadObject());
    auto *loaded = dynamic_cast<TDatFloor *>(object.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(reader->GetPosition(), bytes.size());
    EXPECT_EQ(loaded->GetD_ForRoomHeight(), QStringLiteral("2.7"));
    EXPECT_EQ(loaded->GetD_RoomHeight(), UndefReal) << "the number is not stored";
    // Evaluates the loaded texts. Until this call the storey has the text 2.7 but no number to go
    // with it.
    loaded->UpdateLinks();
    EXPECT_DOUBLE_EQ(loaded->GetRoomHeight(), 2.7);
    EXPECT_DOUBLE_EQ(loaded->GetHpar(), 0.85);
    EXPECT_EQ(loaded->GetD_StoreyTyp(), 1);

    TObjectStream again;
    again.WriteObject(loaded);
    EXPECT_EQ(again.MemoryData(), bytes);

    TDatFloor copy;
    TStreamableObject *target = &copy;
    loaded->GetCopy(target);
    // Unlike a stored storey, a copy takes the numbers along and needs no UpdateLinks.
    EXPECT_DOUBLE_EQ(copy.GetD_RoomHeight(), 2.7) << "a copy keeps the entered heights";
    EXPECT_EQ(copy.GetD_ForHpar(), QStringLiteral("0.85"));
    EXPECT_FALSE(copy.IsEmpty());
    TDatFloor blank;
    EXPECT_TRUE(blank.IsEmpty());
    // A single entered text is enough for a storey to count as not empty.
    blank.SetD_ForHpar(QStringLiteral("1"));
    EXPECT_FALSE(blank.IsEmpty());
}

TEST_F(FloorsTest, TheDefaultsPartStoresItsThreeRecords)
{
    // All three values differ from the cleared state, so the read-back below cannot succeed on
    // leftovers.
    Common.PF_DefRoomHeight->SetAsString(QStringLiteral("3.2"));
    Common.PF_DefStoreyTyp->SetAsInteger(1);
    Common.PF_DefState->SetAsInteger(1);
    TObjectStream stream;
    Common.StorePart(stream);
    const QByteArray bytes = stream.MemoryData();

    Common.ClearData(1);
    EXPECT_DOUBLE_EQ(Common.DefRoomHeight(), 2.8);
    EXPECT_EQ(Common.DefStoreyTyp(), UndefInt);

    auto reader = StreamOf(bytes);
    Common.LoadPart(*reader);
    EXPECT_EQ(reader->GetPosition(), bytes.size());
    EXPECT_DOUBLE_EQ(Common.DefRoomHeight(), 3.2);
    EXPECT_EQ(Common.DefStoreyTyp(), 1);
    EXPECT_EQ(Common.PF_DefState->GetAsInteger(), 1);
    // E1 has no height of its own and so sees the loaded default at once.
    EXPECT_DOUBLE_EQ(E1->GetRoomHeight(), 3.2);
}

// The building and the storey show the same heat-load results: read-only, calculated from the
// item's result property and never stored, in the same order on their records.
TEST_F(FloorsTest, BuildingAndStoreyShowTheSameResultFields)
{
    TDM_DatBuilding building;
    // Both modules are reached through their common base, so one table of fields serves for the
    // two of them.
    const QList<std::pair<const char *, THeatLoadResultFields *>> modules = {{"building", &building},
                                                                               {"storeys", &Floors}};
    for (const auto &[name, f] : modules) {
        SCOPED_TRACE(name);
        // The rows stand in the order the fields must have on the record. A new result field has
        // to be placed here at its matching position.
        const struct {
            TPropertyFloatField *Field;
            const char *Name, *Property;
        } results[] = {
            {f->PF_R_A, "PF_R_A", "R_A"},
            {f->PF_R_V, "PF_R_V", "R_V"},
            {f->PF_R_QHLc, "PF_R_QHLc", "R_QHLc"},
            {f->PF_R_QconvProc, "PF_R_QconvProc", "R_QconvProc"},
            {f->PF_R_Qpconv, "PF_R_Qpconv", "R_Qpconv"},
            {f->PF_R_Qrconv, "PF_R_Qrconv", "R_Qrconv"},
            {f->PF_R_Qdefconv, "PF_R_Qdefconv", "R_Qdefconv"},
            {f->PF_R_QFloorProc, "PF_R_QFloorProc", "R_QFloorProc"},
            {f->PF_R_Qpfloor, "PF_R_Qpfloor", "R_QpFloor"},
            {f->PF_R_Qrfloor, "PF_R_Qrfloor", "R_QrFloor"},
            {f->PF_R_Qdeffloor, "PF_R_Qdeffloor", "R_QdefFloor"},
            {f->PF_R_QrHEAddQ, "PF_R_QrHEAddQ", "R_QrHEAddQ"},
            {f->PF_R_QHEAddQProc, "PF_R_QHEAddQProc", "R_QHEAddQProc"},
            {f->PF_R_QrallHE, "PF_R_QrallHE", "R_QrallHE"},
            {f->PF_R_Qalldef, "PF_R_Qalldef", "R_Qalldef"},
            {f->PF_R_QA, "PF_R_QA", "R_QA"},
            {f->PF_R_QV, "PF_R_QV", "R_QV"},
        };
        // ASSERT is used where the next step dereferences the pointer; a null would otherwise end
        // the whole test run.
        ASSERT_NE(f->PF_R_A, nullptr);
        TCustomQXDBRecord *record = f->PF_R_A->Record();
        ASSERT_NE(record, nullptr);
        // Starts below the first valid index, so a field at position 0 still counts as ascending.
        int previous = -1;
        for (const auto &r : results) {
            SCOPED_TRACE(r.Name);
            ASSERT_NE(r.Field, nullptr);
            EXPECT_EQ(r.Field->objectName(), QLatin1String(r.Name));
            EXPECT_EQ(r.Field->ValueProperty(), QLatin1String(r.Property));
            EXPECT_TRUE(r.Field->GetReadOnly());
            EXPECT_TRUE(r.Field->GetCalculated());
            EXPECT_FALSE(r.Field->GetStoreEnabled());
            EXPECT_EQ(r.Field->Record(), record);
            // A field that is not on the record keeps -1, which is never greater than the previous
            // index, so the order check catches it as well. Other fields may stand between two
            // results.
            int index = -1;
            for (int i = 0; i < record->GetFieldCount(); ++i)
                if (record->GetField(i) == r.Field)
                    index = i;
            EXPECT_GT(index, previous);
            previous = index;
        }
    }
}
