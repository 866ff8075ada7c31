/*
 * Tests a floor coil as a project item, from its entries and derived values to its pressure drop,
 * pipe costs, stored forms and result messages. Small subclasses replace the room, construction or
 * pipe, so that a test states only the facts it needs. Calculations that need a pipe find it
 * through the global ProjectItemServices(), which those tests save, redirect to local objects and
 * put back at the end. The message tests go through Check(), which runs CheckResults with an error
 * writer in place and returns what was written. An undefined number means "no value" throughout
 * and must pass through calculations as undefined.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/coils/UFCoilMaterialsSeam.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>
#include <stdexcept>

namespace {

// Short form for the tables. The undefined value is an ordinary number that equals itself, so it
// can also be compared with EXPECT_EQ and ==.
constexpr double U = UndefReal;

// A coil the program designs.
class TDesignedCoil : public TDatUFRadiator {
public:
    // Without this mark a coil answers no room or project defaults and adds no connection length,
    // as the tests with a plain TDatUFRadiator show.
    TDesignedCoil() { SetD_NeedSelectionExt(1); }
};

// A coil whose construction facts, room and climate a test sets.
class TCheckCoil : public TDatUFRadiator {
public:
    // The output is given because a coil without one reports only that it is missing, and no other
    // message would ever be reached.
    TCheckCoil()
    {
        SetD_NeedSelectionExt(1);
        SetR_Qr(1000);
    }
    // The overrides answer from the public members below. Those start undefined, so a check whose
    // input a test leaves out stays silent and does not mix its message into the result.
    double GetRTopWithoutFloorCovering() const override { return RTop; }
    double GetRBottom() const override
    {
        // Raised from a value that CheckResults reads on its way, so the exception leaves the
        // check half done.
        if (Throw)
            throw std::runtime_error("broken construction");
        return RBottom;
    }
    double GetScreedCover() const override { return Cover; }
    bool GetScreedIsAnhydrite() const override { return Anhydrite; }
    qint32 GetENRadiatorType() const override { return Type; }
    double GetTiTop() const override { return Ti; }
    double GetDesignOutdoorTemperature() const override { return Te; }
    QString GetRoomDisplaySymbol() const override { return QStringLiteral("R1"); }

    double RTop = U, RBottom = U, Cover = U, Ti = U, Te = U;
    bool Anhydrite = false, Throw = false;
    qint32 Type = 0;
};

// The reduced form of a message: enough to tell which check spoke and which limit it applied.
struct TMessage {
    qint32 Id;
    double Shown; // the real the message shows last (the limit or the floor temperature limit)
};

// Runs the checks on one coil and returns their messages in the order written. The writer is in
// place only inside the inner block, and its scope ends even when the coil throws. The flag and
// the counts are needed for the call but are not looked at here.
std::vector<TMessage> Check(TDatUFRadiatorCustom &coil)
{
    TErrorsWriter writer;
    {
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        coil.CheckResults(ok, counts);
    }
    std::vector<TMessage> messages;
    for (const auto &item : writer.Items()) {
        int last = 0;
        // Moves on while the next real is defined, so it stops at the last one. With the reals
        // 0.17 and 0.15 and nothing after them, it ends at index 1 and gives 0.15.
        while (!IsUndefinedReal(item->GetReal(last + 1)))
            ++last;
        messages.push_back({item->MsgId(), item->GetReal(last)});
    }
    return messages;
}

// Leaves only the message numbers, so one comparison covers which messages came, how many and in
// what order.
std::vector<qint32> Ids(const std::vector<TMessage> &messages)
{
    std::vector<qint32> ids;
    for (const TMessage &m : messages)
        ids.push_back(m.Id);
    return ids;
}

class TMaterials : public TUFCoilMaterials {
public:
    // Notes the symbol only; the tests need to know whether the coil asked for material, not what
    // was collected.
    void AddInstItemBySymbol(const QString &symbol, TDatUFRadiatorCustom &) override { Symbols << symbol; }
    QStringList Symbols;
};

} // namespace

// ------------------------------------------------------------------ entries and values

TEST(UFCoilTest, SettersKeepAreasAndSharesInRange)
{
    TDesignedCoil coil;
    // The text gives the coil an area of 10, which is the upper bound for the automatic area set
    // below.
    coil.SetD_ForA(QStringLiteral("10"));
    struct TCase {
        double In, Out;
    };
    // 12 is cut to the area of 10 and -3 is raised to 0, while 4 stays. An undefined value is not
    // clamped, since "no value" must not turn into a number.
    for (const TCase &c : {TCase{12, 10}, TCase{-3, 0}, TCase{4, 4}, TCase{U, U}}) {
        coil.SetAuto_Ap(c.In);
        EXPECT_EQ(coil.GetAuto_Ap(), c.Out) << c.In;
    }
    // The share is a percentage held between 0 and 100, again with undefined let through.
    for (const TCase &c : {TCase{150, 100}, TCase{-1, 0}, TCase{42, 42}, TCase{U, U}}) {
        coil.SetR_Apr(c.In);
        EXPECT_EQ(coil.GetR_Apr(), c.Out) << c.In;
    }
    // An invalid choice becomes undefined instead of the nearest valid one, unlike the areas and
    // shares above.
    coil.SetD_Location(300);
    EXPECT_TRUE(IsUndefinedInt(coil.GetD_Location()));
    coil.SetD_Location(1);
    EXPECT_EQ(coil.GetLocation(), 1);
    coil.SetD_ACoverAll(-1);
    EXPECT_TRUE(IsUndefinedInt(coil.GetD_ACoverAll()));
}

TEST(UFCoilTest, PipeLengthsAndRealAreas)
{
    TDatUFRadiator coil;
    coil.SetR_LCoilPipe(80);
    coil.SetR_T(0.15);
    // Not designed: no connection length.
    EXPECT_DOUBLE_EQ(coil.GetR_LPipeTot(), 80);
    EXPECT_DOUBLE_EQ(coil.GetR_Apreal(), 0);
    // The length times the spacing: 80 x 0.15 = 12.
    EXPECT_DOUBLE_EQ(coil.GetR_Areal(), 12);

    coil.SetD_NeedSelectionExt(1);
    coil.SetD_ForLConnPipe(QStringLiteral("4.5"));
    EXPECT_DOUBLE_EQ(coil.GetR_LPipeTot(), 84.5);
    coil.SetR_LpCoilPipe(20);
    coil.SetR_Tp(0.1);
    EXPECT_DOUBLE_EQ(coil.GetR_Apreal(), 2);
    // The coil length includes the 20 m laid at the narrower spacing, so only 60 m count at 0.15:
    // 60 x 0.15 + 20 x 0.1 = 11.
    EXPECT_DOUBLE_EQ(coil.GetR_Areal(), 60 * 0.15 + 2);
    // A total without the coil's own length would be misleading, so it is undefined even though
    // the connection length is known.
    coil.SetR_LCoilPipe(U);
    EXPECT_TRUE(IsUndefinedReal(coil.GetR_LPipeTot()));
}

TEST(UFCoilTest, HeatToTheRoomLeavesOutTheDownwardFlow)
{
    TDatUFRadiator coil;
    // Without an output the result is undefined, but a missing downward flow counts as nothing:
    // 900 stays 900, and with 150 going down it is 750.
    EXPECT_TRUE(IsUndefinedReal(coil.GetR_QrToRoom()));
    coil.SetR_Qr(900);
    EXPECT_DOUBLE_EQ(coil.GetR_QrToRoom(), 900);
    coil.SetR_QrBottom(150);
    EXPECT_DOUBLE_EQ(coil.GetR_QrToRoom(), 750);
}

TEST(UFCoilTest, CoveringAndPipeSizeFallBackToTheConstruction)
{
    TCatUFRadiatorItem construction;
    TDatUFRadSystem &system = *construction.GetUFRadSystem();
    system.SetD_FloorCovering(254);
    system.SetD_ForFloorCoveringResistance(QStringLiteral("0.1"));
    system.SetD_FloorCoveringResistance(0.1);
    system.SetD_DefDn(20);

    TDesignedCoil coil;
    // Without a construction nothing is left to fall back on: the resistance is undefined and the
    // covering is -1.
    EXPECT_TRUE(IsUndefinedReal(coil.GetFloorCoveringResistance()));
    EXPECT_EQ(coil.GetFloorCovering(), -1);
    coil.SetLinkedCatItem(&construction);
    EXPECT_DOUBLE_EQ(coil.GetFloorCoveringResistance(), 0.1);
    EXPECT_EQ(coil.GetFloorCovering(), 254);

    // An own choice of covering ends the fallback. The construction's 0.1 no longer applies, and
    // the resistance is undefined until one is typed.
    coil.SetD_FloorCovering(254);
    EXPECT_TRUE(IsUndefinedReal(coil.GetFloorCoveringResistance()));
    coil.TypeFloorCoveringResistance(0.05);
    EXPECT_DOUBLE_EQ(coil.GetFloorCoveringResistance(), 0.05);
    // Choosing a covering from the list drops the typed resistance of 0.05, so the value that came
    // with the choice takes effect.
    coil.ChooseFloorCovering(3, 0.08);
    EXPECT_TRUE(IsUndefinedReal(coil.GetD_FloorCoveringResistance()));
    EXPECT_DOUBLE_EQ(coil.GetFloorCoveringResistance(), 0.08);

    EXPECT_EQ(coil.GetDnPrim(), 20);
    // The coil's own diameter takes precedence over the construction's default of 20.
    coil.SetD_ForDNPrim(QStringLiteral("25"));
    coil.SetD_DnPrim(25);
    EXPECT_EQ(coil.GetDnPrim(), 25);
    coil.SetLinkedCatItem(nullptr);
}

// The defaults come from the coil's own room; a coil without room takes the project's.
class TRoomCoil : public TDatUFRadiator {
public:
    QString GetRoomDefDisplaySymbol() const override { return QStringLiteral("OWN"); }
    qint32 GetRoomDefACoverAll() const override { return 0; }
};

TEST(UFCoilTest, DefaultsComeFromTheCoilsOwnRoomElseTheProject)
{
    // The coils are not given this object; they find the project's settings themselves. It
    // therefore has to exist before they are asked and for as long as they are.
    TDM_DatUFRadiatorsCommon settings;
    settings.PF_DefDisplaySymbol->SetAsString(QStringLiteral("PROJ"));
    settings.PF_DefACoverAll->SetAsInteger(1);

    TDesignedCoil plain;
    EXPECT_EQ(plain.GetDisplaySymbol(), QStringLiteral("PROJ"));
    EXPECT_EQ(plain.GetACoverAll(), 1);
    EXPECT_TRUE(plain.IsACoverAll());

    TRoomCoil inRoom;
    inRoom.SetD_NeedSelectionExt(1);
    EXPECT_EQ(inRoom.GetDisplaySymbol(), QStringLiteral("OWN"));
    EXPECT_EQ(inRoom.GetACoverAll(), 0);
    // The order of precedence is the coil's own entry, then its room, then the project. Here the
    // own 1 beats the room's 0.
    inRoom.SetD_ACoverAll(1);
    EXPECT_EQ(inRoom.GetACoverAll(), 1);
    inRoom.SetD_DisplaySymbol(QStringLiteral("MINE"));
    EXPECT_EQ(inRoom.GetDisplaySymbol(), QStringLiteral("MINE"));

    // A coil that is not designed answers no defaults.
    TDatUFRadiator shown;
    EXPECT_EQ(shown.GetACoverAll(), IntBelowRange);
    EXPECT_EQ(shown.GetLocation(), IntBelowRange);
}

// ------------------------------------------------------------------ pressure drop

// A coil pipe with a fixed velocity and friction loss.
class TCoilPipe : public TProjectPipe {
public:
    int GetDnCount() const override { return 1; }
    qint32 GetDn(int) const override { return 16; }
    double GetDout(int) const override { return 0.016; }
    QString GetDnText(int, bool) const override { return QStringLiteral("16x2"); }
    QString GetRowCatSymbol(int) const override { return {}; }
    quint8 GetDngInd(int) const override { return 0; }
    double WaterVolume(int, double) const override { return U; }
    double PipeMass(int, double) const override { return U; }
    double GetDins(int) const override { return 0.012; }
    double GetRowLOPMax(int) const override { return 100; }
    bool GetRowNeedOrder(int) const override { return false; }
    bool GetRowRemoved(int) const override { return false; }
    bool GetRowNotRecommend(int) const override { return false; }
    qint32 GetDefaultUFDn() const override { return 16; }
    double GetLambda() const override { return 0.35; }
    double GetK() const override { return 7e-6; }
    bool IsFloorPipe() const override { return true; }
    bool IsVelcroPipe() const override { return false; }
    QString PipeDisplaySymbol() const override { return QStringLiteral("PE"); }
    QString PipeDisplayProducer() const override { return {}; }
    QString PipeDescription() const override { return {}; }
    // Fixed, so that the loss per bend can be worked out by hand from the speed.
    double FlowVelocity(int, double, double) const override { return 0.5; }
    // Returns the same 1000 whatever the input, so anything above it in the total comes from the
    // bends. The length is noted to show which one the coil passes on.
    double CalcPressureDrop(int, double, double, double length, double, double, double) const override
    {
        Length = length;
        return 1000;
    }
    // Mutable because the pressure drop method that fills it is const.
    mutable double Length = U;
};

TEST(UFCoilTest, BendsAreEstimatedFromTheAreaAndTheMeanSpacing)
{
    TDatUFRadiator coil;
    coil.SetR_A(16);
    coil.SetR_T(0.2);
    // Half the area divided by the spacing: 8 / 0.2 = 40.
    EXPECT_EQ(coil.BendCount(), 40);
    coil.SetR_Ap(4);
    coil.SetR_Tp(0.1);
    // Mean spacing (0.2 x 12 + 4 x 0.1) / 16 = 0.175: 8 / 0.175 = 45.7.
    EXPECT_EQ(coil.BendCount(), 46);
    // A known number of bends replaces the estimate.
    coil.SetR_BendNo(12);
    EXPECT_EQ(coil.BendCount(), 12);
}

TEST(UFCoilTest, PressureDropAddsTheBendsToTheFrictionAndKeepsTheVelocity)
{
    TCoilPipe pipe;
    // The services are global and get functions that refer to the local pipe, so the old ones are
    // kept and must be put back before this test returns.
    TProjectItemServices saved = ProjectItemServices();
    // Answers with the same pipe for any symbol; the construction only needs a pipe symbol entered
    // to look one up.
    ProjectItemServices().FindPipe = [&pipe](const QString &) -> TProjectPipe * { return &pipe; };
    ProjectItemServices().WaterDensity = [](double) { return 1000.0; };
    TCatUFRadiatorItem construction;
    construction.GetUFRadSystem()->SetD_PipesDisplaySymbol(QStringLiteral("PE"));

    TDatUFRadiator coil;
    coil.SetLinkedCatItem(&construction);
    // Row 0 is the only diameter the test pipe has.
    coil.SetR_DnIndexPrim(0);
    coil.SetR_A(16);
    coil.SetR_T(0.2);
    coil.SetR_LCoilPipe(80);
    const double dp = coil.CalcCoilPressureDrop();
    if (construction.GetCatPipeItem()) {
        // 40 bends x 0.3 x 0.5² / 2 x 1000 = 1500 Pa, plus the friction.
        EXPECT_NEAR(dp, 2500, 1e-9);
        EXPECT_DOUBLE_EQ(coil.GetR_dPPrim(), dp);
        EXPECT_DOUBLE_EQ(coil.GetR_WPrim(), 0.5);
        // Friction is calculated for the plain 80 m. The bends come in as a separate loss and do
        // not lengthen the pipe.
        EXPECT_DOUBLE_EQ(pipe.Length, 80);
    } else {
        ADD_FAILURE() << "the construction found no pipe";
    }
    coil.SetLinkedCatItem(nullptr);
    ProjectItemServices() = saved;
}

// ------------------------------------------------------------------ the coil pipe in the bill of materials

// The coil pipe with a water volume and mass of its own per metre.
class TPricedCoilPipe : public TCoilPipe {
public:
    // With 80 m this gives a volume of 0.008 and, from the next method, a mass of 8, the figures
    // in the table of the price test.
    double WaterVolume(int, double length) const override { return 0.0001 * length; }
    double PipeMass(int, double length) const override { return 0.1 * length; }
};

// A project pipe type holding a pipe, with one priced row.
class TPricedPipeType : public TProjectPipeType {
public:
    explicit TPricedPipeType(const QString &pipe) : Pipe(pipe) {}
    // With no catalogue pipe to compare, the type can be matched only by its display symbol.
    TProjectPipe *GetCatPipe() const override { return nullptr; }
    QString GetDisplaySymbol() const override { return Pipe; }
    // Row 0 is the only row. Its numbers are the price per metre 1.25, the currency 3, the 200 in
    // a package and the value 90 expected as LOPMax.
    bool GetRowData(int index, TRowData &data) const override
    {
        if (index != 0)
            return false;
        data = {1.25, 3, 200, 90};
        return true;
    }
    QString Pipe;
};

TEST(UFCoilTest, CoilPipePriceMassAndVolumeFollowTheProjectPipeTypeAndTheCoilLength)
{
    TPricedCoilPipe pipe;
    // The blanks and the lower case are deliberate: " pe " still has to be matched with the coil's
    // pipe PE.
    TPricedPipeType other(QStringLiteral("CU")), holder(QStringLiteral(" pe "));
    TProjectItemServices saved = ProjectItemServices();
    ProjectItemServices().FindPipe = [&pipe](const QString &) -> TProjectPipe * { return &pipe; };
    // The type that holds the coil's pipe is the fourth; the first holds another pipe.
    ProjectItemServices().ProjectPipeType = [&](qint32 index) -> TProjectPipeType * {
        // Indexes 1 and 2 give null, so the search must go on past gaps to reach the fourth type.
        return index == 0 ? &other : index == 3 ? &holder : nullptr;
    };
    TCatUFRadiatorItem construction;
    construction.GetUFRadSystem()->SetD_PipesDisplaySymbol(QStringLiteral("PE"));
    TDatUFRadiator coil;
    coil.SetLinkedCatItem(&construction);
    ASSERT_EQ(coil.CoilCatPipeItem(), &pipe);

    // Expected values, with U for undefined. In the first row 80 m x 1.25 = 100. Without a length
    // the price per metre is still known, but the totals are not. When no type holds the pipe, the
    // price is unknown while the mass and volume remain, since they come from the pipe itself.
    struct Case {
        const char *Name;
        quint8 Row;
        double Length;
        bool PipeType;
        double ItemPrice, Price, Mass, Volume, LOPMax;
        qint32 Currency;
    } const cases[] = {
        {"priced row", 0, 80, true, 1.25, 100, 8, 0.008, 90, 3},
        {"no coil length", 0, U, true, 1.25, U, U, U, 90, 3},
        {"no DN", TDatDnInstItem::KNoDn, 80, true, U, U, U, U, U, UndefInt},
        {"no such row of the type", 1, 80, true, U, U, U, U, U, UndefInt},
        {"no type holds the pipe", 0, 80, false, U, U, 8, 0.008, U, UndefInt},
    };
    // Undefined matches only undefined. Taking a plain difference would treat the marker as an
    // ordinary number.
    const auto same = [](double expected, double actual) {
        return IsUndefinedReal(expected) ? IsUndefinedReal(actual) : std::abs(expected - actual) < 1e-12;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Renaming the type to PE-X leaves no type that holds the coil's pipe, without changing
        // the services.
        holder.Pipe = c.PipeType ? QStringLiteral(" pe ") : QStringLiteral("PE-X");
        coil.SetR_DnIndexPrim(c.Row);
        coil.SetR_LCoilPipe(c.Length);
        EXPECT_TRUE(same(c.ItemPrice, coil.GetR_PipeItemPrice())) << coil.GetR_PipeItemPrice();
        EXPECT_EQ(coil.GetR_PipePriceCurrency(), c.Currency);
        // The package size comes from the same row as the price, so it is 200 exactly when the
        // price is known and needs no column of its own.
        EXPECT_TRUE(same(c.ItemPrice == U ? U : 200, coil.GetR_PipePiecesInPackage()));
        EXPECT_TRUE(same(c.LOPMax, coil.GetR_PipeLOPMax()));
        EXPECT_TRUE(same(c.Price, coil.GetR_PipePrice())) << coil.GetR_PipePrice();
        EXPECT_TRUE(same(c.Mass, coil.GetR_PipeMass())) << coil.GetR_PipeMass();
        EXPECT_TRUE(same(c.Volume, coil.GetR_PipeVPrim()));
        // The coil's volume must agree with its pipe's, including where both are undefined.
        EXPECT_TRUE(same(c.Volume, coil.GetR_VPrim())) << "the coil's water volume is its pipe's";
        // The records read them by name.
        EXPECT_TRUE(same(c.Price, coil.ReadPublished(QStringLiteral("R_PipePrice")).toDouble()));
    }
    // Without construction there is no pipe and nothing to price.
    coil.SetR_DnIndexPrim(0);
    // A valid row and length are set again, so the missing construction is the only reason for the
    // undefined values that follow.
    coil.SetR_LCoilPipe(80);
    coil.SetLinkedCatItem(nullptr);
    EXPECT_EQ(coil.CoilCatPipeItem(), nullptr);
    EXPECT_TRUE(IsUndefinedReal(coil.GetR_PipePrice()));
    EXPECT_TRUE(IsUndefinedReal(coil.GetR_PipeMass()));
    EXPECT_TRUE(IsUndefinedReal(coil.GetR_VPrim()));
    // The services still refer to the local pipe and pipe types, so they must be put back before
    // those are destroyed.
    ProjectItemServices() = saved;
}

// ------------------------------------------------------------------ streams

TEST(UFCoilTest, StoredEntriesRoundTripAndGiveTheirValuesAgain)
{
    RegisterMaterialClasses();
    TDatUFRadiator coil;
    coil.SetD_Location(2);
    coil.SetD_ForApr(QStringLiteral("30"));
    coil.SetD_ForA(QStringLiteral("12.5"));
    coil.SetD_ForAp(QStringLiteral("2"));
    coil.SetD_ACoverAll(1);
    coil.SetD_ForT(QStringLiteral("0.15"));
    coil.SetD_ForTp(QStringLiteral("0.1"));
    coil.SetD_ForLConnPipe(QStringLiteral("3"));
    coil.SetD_FloorCovering(254);
    coil.SetD_FloorCoveringResistance(0.07);
    coil.SetFromLUp_FloorCoveringResistance(0.02);
    coil.SetD_RoomUnderDisplaySymbol(QStringLiteral("K01"));
    coil.SetAuto_A(20);
    // This automatic area and the result area below are given values only so that the end of the
    // test can show they were not stored.
    coil.SetAuto_Ap(1.5);
    coil.SetR_A(11);

    TObjectStream stream;
    coil.Store(stream);
    stream.SetPosition(0);
    TDatUFRadiator read;
    read.Load(stream);
    // Reading must end exactly at the end of the stream, which shows that storing and loading
    // agree on the layout.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());

    EXPECT_EQ(read.GetD_Location(), 2);
    EXPECT_EQ(read.GetD_ForApr(), QStringLiteral("30"));
    EXPECT_EQ(read.GetD_ForA(), QStringLiteral("12.5"));
    EXPECT_EQ(read.GetD_ForAp(), QStringLiteral("2"));
    EXPECT_EQ(read.GetD_ACoverAll(), 1);
    EXPECT_EQ(read.GetD_ForT(), QStringLiteral("0.15"));
    EXPECT_EQ(read.GetD_ForTp(), QStringLiteral("0.1"));
    EXPECT_EQ(read.GetD_ForLConnPipe(), QStringLiteral("3"));
    EXPECT_EQ(read.GetD_FloorCovering(), 254);
    EXPECT_DOUBLE_EQ(read.GetD_FloorCoveringResistance(), 0.07);
    EXPECT_DOUBLE_EQ(read.GetFromLUp_FloorCoveringResistance(), 0.02);
    EXPECT_EQ(read.GetD_RoomUnderDisplaySymbol(), QStringLiteral("K01"));
    // The values come from the texts; the automatic and result areas are not in the file.
    EXPECT_DOUBLE_EQ(read.GetD_A(), 12.5);
    // Only the text "0.15" was entered, so the number shows that loading works the values out
    // again from the texts.
    EXPECT_DOUBLE_EQ(read.GetD_T(), 0.15);
    EXPECT_DOUBLE_EQ(read.GetD_Apr(), 30);
    EXPECT_DOUBLE_EQ(read.GetD_LConnPipe(), 3);
    EXPECT_TRUE(IsUndefinedReal(read.GetAuto_Ap()));
    EXPECT_TRUE(IsUndefinedReal(read.GetR_A()));
}

TEST(UFCoilTest, AStoredCatalogueSymbolReadsAsItsConstructionsDisplaySymbol)
{
    RegisterMaterialClasses();
    TDM_CatUFRadiators module;
    auto construction = std::make_unique<TCatUFRadiatorItem>();
    construction->SetSymbol(QStringLiteral("CAT"));
    // Read before the construction is handed to the catalogue, because the local pointer is empty
    // after release().
    const QString shown = construction->GetDisplaySymbol();
    module.Cat()->AddItem(construction.release(), false);

    // An entry may hold a catalogue symbol, a tab and a display symbol. CAT is found, so its
    // construction's display symbol counts; NONE is not, so the text behind the tab does; a text
    // without a tab is taken as it stands.
    for (const auto &[stored, expected] : {std::pair{QStringLiteral("CAT\tDISP"), shown},
                                            std::pair{QStringLiteral("NONE\tDISP"), QStringLiteral("DISP")},
                                            std::pair{QStringLiteral("PLAIN"), QStringLiteral("PLAIN")}}) {
        TDatUFRadiator coil;
        coil.SetD_DisplaySymbol(stored);
        // The area is checked after loading to show that resolving the symbol leaves the rest of
        // the item correctly read.
        coil.SetD_ForA(QStringLiteral("9"));
        for (bool compressed : {false, true}) {
            // A project file is compressed: the symbol is read again from the item's start.
            TObjectStream out;
            out.SetCompression(compressed);
            coil.Store(out);
            // The stream is closed before its bytes are taken, so that compressed output is
            // complete.
            out.Close();
            TObjectStream in(std::make_unique<TMemoryStream>(out.MemoryData()), true);
            // The reading side must be set to match the writing side, or the bytes would be taken
            // for something else.
            in.SetDecompression(compressed);
            TDatUFRadiator read;
            read.Load(in);
            EXPECT_EQ(read.GetD_DisplaySymbol(), expected) << stored.toStdString() << compressed;
            EXPECT_DOUBLE_EQ(read.GetD_A(), 9) << compressed;
        }
    }
}

TEST(UFCoilTest, TheResultFormFollowsTheReceiversResults)
{
    TDatUFRadiator coil;
    coil.SetR_Location(1);
    coil.SetR_QrBottom(50);
    coil.SetR_A(16);
    coil.SetR_T(0.2);
    coil.SetR_AlfapBottom(6.5);
    TObjectStream base;
    // The qualified call stores just the part of the base class, which must come unchanged at the
    // front of the coil's own form.
    coil.TDatAllReceiversCustom::StoreAsResult(base);
    TObjectStream own;
    coil.StoreAsResult(own);
    ASSERT_TRUE(own.MemoryData().startsWith(base.MemoryData()));
    // The coil's part is written out by hand, value by value. The comparison is by bytes, so a
    // field that is added, moved or stored in another width fails here.
    TObjectStream expected;
    expected.WriteByte(1);
    expected.WriteDouble(50);
    expected.WriteInteger(coil.GetR_NeedSelectionExt());
    // Ten values in a row, of which only the second, the area of 16, was set; the others are
    // written as undefined and not left out.
    for (double value : {U, 16.0, U, U, U, U, U, U, U, U}) // R_Apr .. R_QgTopIntensity
        expected.WriteDouble(value);
    expected.WriteInteger(255);
    for (int i = 0; i < 3; ++i)
        expected.WriteDouble(U);
    for (int i = 0; i < 3; ++i)
        expected.WriteInteger(255);
    expected.WriteDouble(0.2);
    expected.WriteDouble(U);
    expected.WriteInteger(-1); // no construction: no covering
    expected.WriteDouble(U);
    for (int i = 0; i < 9; ++i)
        expected.WriteDouble(U);
    expected.WriteDouble(6.5); // R_AlfapBottom last
    EXPECT_EQ(own.MemoryData().mid(base.MemoryData().size()), expected.MemoryData());
}

TEST(UFCoilTest, OnlyCoilsWithAnAreaCollectMaterials)
{
    TMaterials materials;
    // CollectMaterials() takes no argument and finds its collector through this scope, so the
    // scope has to stay open for both calls.
    TUFCoilMaterialsScope scope(&materials);
    TDatUFRadiator coil;
    coil.CollectMaterials();
    EXPECT_TRUE(materials.Symbols.isEmpty());
    coil.SetR_A(12);
    coil.CollectMaterials();
    // The area alone decides: the coil has neither a construction nor a pipe entered and still
    // asks for one item.
    EXPECT_EQ(materials.Symbols.size(), 1);
}

// ------------------------------------------------------------------ result checks

TEST(UFCoilCheckTest, CoveringAndResistanceAboveThePipes)
{
    // The limits are 0.15 for the covering and 0.25 for the whole resistance above the pipes, and
    // a value on the limit passes. 0.1 + 0.17 = 0.27 is too much although the covering is allowed;
    // 0.17 + 0.05 = 0.22 is fine in total, but the covering is too high.
    struct TCase {
        double Covering, RTopWithoutCovering;
        std::vector<qint32> Ids;
        double Shown;
    };
    // The covering adds to the resistance above the pipes.
    for (const TCase &c : {TCase{0.15, 0.1, {}, U}, TCase{0.17, 0.05, {395039}, 0.15}, TCase{U, 0.25, {}, U},
                           TCase{U, 0.27, {460574}, 0.25}, TCase{0.1, 0.17, {460574}, 0.25}}) {
        TCheckCoil coil;
        coil.SetD_FloorCoveringResistance(c.Covering);
        coil.RTop = c.RTopWithoutCovering;
        const auto messages = Check(coil);
        EXPECT_EQ(Ids(messages), c.Ids) << c.Covering << " " << c.RTopWithoutCovering;
        if (!messages.empty())
            EXPECT_DOUBLE_EQ(messages.back().Shown, c.Shown);
    }
}

TEST(UFCoilCheckTest, ResistanceBelowThePipesByLocation)
{
    // Small shortfalls are let through: at location 0, 0.743 passes against 0.75 and 0.74 does
    // not; at location 2, 1.24 passes against 1.25. At location 1 the limit shown depends on the
    // outdoor temperature and the resistance: at -2 degrees, 1.4 gives 1.5 and 1.6 gives 2.0.
    // Without an outdoor temperature it is 2.0.
    struct TCase {
        qint32 Location;
        double Te, RBottom;
        double Shown; // undefined: no message
    };
    for (const TCase &c : {TCase{0, U, 0.743, U}, TCase{0, U, 0.74, 0.75}, TCase{1, -2, 1.6, 2.0},
                           TCase{1, -2, 1.4, 1.5}, TCase{1, 3, 1.3, 2.0}, TCase{1, U, 1.9, 2.0},
                           TCase{1, -8, 2.0, U}, TCase{2, U, 1.2, 1.25}, TCase{2, U, 1.24, U}}) {
        TCheckCoil coil;
        coil.SetD_Location(c.Location);
        coil.Te = c.Te;
        coil.RBottom = c.RBottom;
        const auto messages = Check(coil);
        if (IsUndefinedReal(c.Shown)) {
            EXPECT_TRUE(messages.empty()) << c.Location << " " << c.RBottom;
        } else {
            ASSERT_EQ(Ids(messages), std::vector<qint32>{460573}) << c.Location << " " << c.RBottom;
            EXPECT_DOUBLE_EQ(messages[0].Shown, c.Shown) << c.Location << " " << c.RBottom;
        }
    }
}

TEST(UFCoilCheckTest, TheInsulationMessageAsksForAtLeastTheMinimum)
{
    TCheckCoil coil;
    coil.SetD_Location(0);
    // Well below the 0.75 required at location 0, so exactly one message is expected.
    coil.RBottom = 0.5;
    // The writer is set up by hand here because Check() keeps only the number and one value of a
    // message, not its text.
    TErrorsWriter writer;
    {
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        coil.CheckResults(ok, counts);
    }
    ASSERT_EQ(writer.Count(), 1);
    const QString text = writer.Item(0)->GetText();
    EXPECT_TRUE(text.contains(QStringLiteral("sollte nicht kleiner sein als"))) << text.toStdString();
    // Guards against the opposite wording, which would ask for less insulation instead of more.
    EXPECT_FALSE(text.contains(QStringLiteral("sollte kleiner sein"))) << text.toStdString();
}

TEST(UFCoilCheckTest, ScreedCoverByScreedAndType)
{
    // The minimum cover is 0.045, or 0.04 with an anhydrite screed, so 0.043 fails the first and
    // passes the second. For type 1 even 0.01 brings no message with either screed.
    struct TCase {
        qint32 Type;
        bool Anhydrite;
        double Cover;
        std::vector<qint32> Ids;
        double Shown;
    };
    for (const TCase &c : {TCase{0, false, 0.045, {}, U}, TCase{0, false, 0.043, {395048}, 0.045},
                           TCase{2, true, 0.043, {}, U}, TCase{0, true, 0.035, {395049}, 0.04},
                           TCase{1, false, 0.01, {}, U}, TCase{1, true, 0.01, {}, U}}) {
        TCheckCoil coil;
        coil.Type = c.Type;
        coil.Anhydrite = c.Anhydrite;
        coil.Cover = c.Cover;
        const auto messages = Check(coil);
        EXPECT_EQ(Ids(messages), c.Ids) << c.Type << " " << c.Cover;
        if (!messages.empty())
            EXPECT_DOUBLE_EQ(messages[0].Shown, c.Shown);
    }
}

TEST(UFCoilCheckTest, AFailedCalculationReportsOnlyTheMissingOutput)
{
    TCheckCoil coil;
    // Takes away the output the constructor gave. The one message that follows must stand alone,
    // as the other checks would judge figures that were never worked out.
    coil.SetR_Qr(U);
    coil.Ti = 20;
    EXPECT_EQ(Ids(Check(coil)), std::vector<qint32>{395050});
}

TEST(UFCoilCheckTest, LengthFluxAndFloorTemperature)
{
    {
        TCheckCoil coil; // no maximum length: never too long
        coil.SetR_LCoilPipe(500);
        EXPECT_TRUE(Check(coil).empty());
    }
    // With a room at 20 degrees the limits are 9 K above it, or 15 K for the second temperature,
    // plus a small tolerance: 29.05 passes and 29.2 does not. A temperature drop below 15 selects
    // a different message for the same excess, so 14 gives 460579 where 15 or none gives 460578.
    struct TCase {
        double TExtr, TExtrP, Cooling;
        std::vector<qint32> Ids;
    };
    for (const TCase &c : {TCase{29.05, U, U, {}}, TCase{29.2, U, U, {460578}}, TCase{29.2, U, 15, {460578}},
                           TCase{29.2, U, 14, {460579}}, TCase{U, 35.05, U, {}}, TCase{U, 35.2, 15, {460580}},
                           TCase{U, 35.2, 14, {460581}}}) {
        TCheckCoil coil;
        coil.Ti = 20;
        coil.SetD_dTPrim(c.Cooling);
        coil.SetR_TfloorExtr(c.TExtr);
        coil.SetR_TfloorExtr_p(c.TExtrP);
        EXPECT_EQ(Ids(Check(coil)), c.Ids) << c.TExtr << " " << c.TExtrP << " " << c.Cooling;
    }
    TCheckCoil flux;
    // Exceeds the limit of 100 set below by only 0.2, which is already enough. The value of 150
    // brings the second message, and the order of the two is checked as well.
    flux.SetR_QrTopIntensity(100.2);
    flux.SetR_QgTopIntensity(100);
    flux.SetR_QrpTopIntensity(150);
    EXPECT_EQ(Ids(Check(flux)), (std::vector<qint32>{395052, 460582}));
}

TEST(UFCoilCheckTest, ThePipeDiameterOfTheCheckIsUndoneOnEveryWayOut)
{
    // Shared by both passes and by real coils of the same construction, so a diameter left behind
    // by one check would affect the next.
    TCatUFRadiatorItem construction;
    for (bool broken : {false, true}) {
        TCheckCoil coil;
        coil.SetLinkedCatItem(&construction);
        coil.Throw = broken;
        // Stands for a value present before the check. Afterwards it must be undefined and not
        // 0.02 again, both after a normal end and after the exception.
        construction.SetD_PipeDe(0.02);
        if (broken)
            EXPECT_THROW(Check(coil), std::runtime_error);
        else
            Check(coil);
        EXPECT_TRUE(IsUndefinedReal(construction.GetD_PipeDe())) << broken;
        coil.SetLinkedCatItem(nullptr);
    }
}
