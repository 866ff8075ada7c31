/*
 * Checks how pipe runs and the elements on them are calculated, stored and listed, and how shared
 * valve settings supply their defaults. Most cases use one fixture, which writes a small two-pipe
 * catalogue, loads it and hands over a steel run with its calculation data ready. What a run would
 * fetch from elsewhere (valve catalogue, drawing, material lists, error writer) comes from local
 * objects put in place by scope objects. Outcomes are then read from return values, message ids or
 * recorded text lines. Runs created inside a test get InitCalcData before elements are added to
 * them.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/ProgramFonts.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipeValveModules.h"
#include "pipes/PipesRegistration.h"
#include "PipeTestItems.h"
#include "project/document/DMDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/values/ErrorsWriter.h"
#include "valves/runs/ConnectionSizing.h"
#include "valves/placed/DatDZTCommon.h"
#include "valves/placed/DatDztOnPipe.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRun.h"
#include "valves/runs/PipeRunDrawing.h"
#include "valves/ValvesRegistration.h"
#include "ValveTestItems.h"

#include <QDir>
#include <cmath>

namespace {

// Keeps the low 16 bits of each message id, in the order the messages were written. Expected
// constants must go through Low() to match. Comparing with a one-element list also proves that
// nothing else was reported.
QList<qint32> Ids(const TErrorsWriter &writer)
{
    QList<qint32> ids;
    for (int i = 0; i < writer.Count(); ++i)
        ids.append(writer.Item(i)->MsgId() & 0xFFFF);
    return ids;
}

qint32 Low(qint32 id) { return id & 0xFFFF; }

// A message of the valve texts that the counting tests report with.
constexpr qint32 KMsgSample = TDatPipeCustom::KMsgUnknownSymbol;

// The valve catalogue above the pipe module: "KOLANO45" (an elbow 45°, type 23) and a ball valve.
class TFakeValveModules : public TPipeValveModules {
public:
    // Looks up by the upper-case symbol, so keys must be inserted in upper case or they are not
    // found. An unknown symbol gives nullptr, the default of a pointer map.
    TCatItem *FindValve(const QString &symbol) const override { return Items.value(symbol.toUpper()); }
    TCatItem *FindFitting(const QString &) const override { return nullptr; }
    TCustomLookUp *ValveTypes() const override { return nullptr; }
    TCustomLookUp *FittingTypes() const override { return nullptr; }
    QString ManifoldKindName() const override { return {}; }
    // Borrowed pointers: the items must outlive this map's use. In the fixture Elbow45 is declared
    // before Modules and is therefore destroyed after it.
    QMap<QString, TCatItem *> Items;
};

// A run with the reference number its drawing would give it.
class TNumberedRun : public TDatPipe {
public:
    // The default -1 is also what the result form writes where no run is linked, so a test that
    // wants to recognise a run must pass a number of its own.
    explicit TNumberedRun(qint32 ref = -1) : Ref(ref) {}
    qint32 GetRefNumber() const override { return Ref; }
    qint32 Ref;
};

// Stands in for the drawing: a test fills the containers and the run code reads them through the
// drawing scope. Items are identified by address alone and none is owned here.
class TFakeDrawing : public TPipeRunDrawing {
public:
    // In centimetres. An item without an entry gives UndefReal, which is how a run that was not
    // drawn appears to GetL.
    double DrawnLengthCm(const TDatProjectGraphItem *item) const override { return Lengths.value(item, UndefReal); }
    std::vector<TDatProjectGraphItem *> DrawnItems() const override { return Items; }
    bool DrawnEndOn(const TDatProjectGraphItem *run, const TDatProjectGraphItem *item) const override
    {
        // A run without an entry yields nullptr, which equals no real item, so it ends nowhere.
        // The map holds one end item for a run.
        return EndsOn.value(run) == item;
    }
    QMap<const TDatProjectGraphItem *, double> Lengths;
    std::vector<TDatProjectGraphItem *> Items;
    QMap<const TDatProjectGraphItem *, const TDatProjectGraphItem *> EndsOn;
};

// Pipe type A is the steel pipe FE (DN 15, 20, 25), type B the copper pipe CU whose valve catalogue
// holds only the bend "ŁUK45".
class PipeRunTest : public CatalogueFoldersTest {
protected:
    // Order matters: classes are registered first, then the catalogue file is written, and only
    // then do the modules exist and load it. The run comes last because it takes its pipe from the
    // loaded project types.
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterPipeTestClasses();
        RegisterValvesClasses();
        // The callback adds the bend to the copper pipe before the file is stored, so the tests
        // meet it as loaded data. ASSERT stops here if storing fails, as nothing after it could
        // work without the file.
        ASSERT_TRUE(StoreSteelAndCopperCatalogue(Path(QStringLiteral("data/Rury.pipe")), [](TCatPipeItem &copper) {
            copper.GetValveCat()->AddItem(new TFakeFittingItem(QStringLiteral("ŁUK45")), false);
        }));
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        Module->LoadCatalogues(false);
        Module->ClearProjectPipeTypes(true);
        // Ties project type 0 to the steel pipe and type 1 to the copper one. The tests rely on
        // these positions when they call SetD_PipeType(0) or SetD_PipeType(1).
        Module->GetProjectPipeType(0)->SetDisplaySymbol(QStringLiteral("FE"));
        Module->GetProjectPipeType(1)->SetDisplaySymbol(QStringLiteral("CU"));
        Elbow45.SetTyp(23);
        Modules.Items.insert(QStringLiteral("KOLANO45"), &Elbow45);
        // The pipe type is set before InitCalcData, so the calculation data is created for a run
        // whose pipe is known.
        Run.SetD_PipeType(0);
        Run.SetTyp(4);
        Run.InitCalcData();
        // Attaching the test pipes notes their missing reducers.
        Writer.Reset();
    }
    // Undoes SetUp in reverse: the run gives up its calculation data while the pipe module still
    // exists, and only then do the modules go. Run is a member and is destroyed later than both.
    void TearDown() override
    {
        Run.FreeCalcData();
        Module.reset();
        Insulations.reset();
    }
    // The very catalogue pipe that Run calculates with. Changing a row through this pointer
    // changes the run's results, which the price and tee tests use.
    TCatPipeItem *Steel() const { return Run.GetCalcCatPipe(); }
    // A run of DN 20 with a flow of 0.05 kg/s at 70/50 °C and 10 m.
    void Flowing()
    {
        // Rows count from 0 over DN 15, 20 and 25, so index 1 is DN 20.
        Run.SetR_DnIndexPrim(1);
        Run.SetR_MPrim(0.05);
        Run.SetR_TsPrim(70);
        // The temperature difference, not the return temperature: 70 - 20 gives the 50 °C return.
        Run.SetR_dTPrim(20);
        Run.SetD_ForL(QStringLiteral("10"));
    }

    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
    TTestValveItem Elbow45{QStringLiteral("KOLANO45")};
    TFakeValveModules Modules;
    // Declared after the object it points to, so it is destroyed first and the seam never refers
    // to a dead Modules. WriterScope follows Writer for the same reason.
    TPipeValveModulesScope ModulesScope{&Modules};
    TErrorsWriter Writer;
    TErrorsWriterScope WriterScope{&Writer};
    TDatPipe Run;

private:
    TScopedValue<TPipeCatalogueHooks> FPipeHooks{PipeCatalogueHooks()};
};

} // namespace

// ------------------------------------------------------------------ combined kv and pressure drop

TEST_F(PipeRunTest, CombinedKvOfTheElements)
{
    // Resistances in series add as 1/kv². For kv 2 and 4 that is 0.25 + 0.0625 = 0.3125, so the
    // combined kv is about 1.79. One element with count 2 must equal two separate ones: 4/√2,
    // about 2.83. With no elements the kv is 1000000, a value large enough to add practically no
    // loss.
    struct TCase {
        QStringList symbols;
        qint32 count;
        double kv;
    };
    const TCase cases[] = {
        {{}, 1, 1000000},
        {{QStringLiteral("KV=4"), QStringLiteral("KV=4")}, 1, 4 / std::sqrt(2.0)},
        {{QStringLiteral("KV=4")}, 2, 4 / std::sqrt(2.0)},
        {{QStringLiteral("KV=2"), QStringLiteral("KV=4")}, 1, 1 / std::sqrt(0.25 + 1.0 / 16)},
    };
    for (const TCase &c : cases) {
        // A new run for each case, as elements would otherwise pile up from one case to the next.
        TDatPipe run;
        run.SetD_PipeType(0);
        run.InitCalcData();
        for (const QString &symbol : c.symbols) {
            TDatDztOnPipeCommon *element = nullptr;
            ASSERT_TRUE(run.AddValveBySymbol(symbol, element));
            // Set after the element is already on the run, so the combined kv has to take the
            // count as it stands when it is asked for.
            element->SetCount(c.count);
        }
        EXPECT_NEAR(run.GetC_KvPrim(), c.kv, 1e-7) << c.symbols.join(QLatin1Char(',')).toStdString();
        run.FreeCalcData();
    }
    EXPECT_TRUE(Writer.Count() == 0) << Ids(Writer).size();
}

// The linked item has a kv of 0.5 but belongs to a material set. Were it counted, the result would
// be 1/√(4 + 1/16), about 0.5, instead of the 4 of the remaining element.
TEST_F(PipeRunTest, ElementsOfMaterialSetsDoNotCount)
{
    TTestValveItem setItem(QStringLiteral("SET"));
    setItem.SetcoUsedInMatSet(true);
    setItem.Kv.insert(1, 0.5);
    TDatDztOnPipeCommon element;
    element.SetLinkedCatItem(&setItem);
    Run.AddValve(&element);
    ASSERT_TRUE(Run.TryAddValveBySymbol(QStringLiteral("KV=4")));
    EXPECT_NEAR(Run.GetC_KvPrim(), 4, 1e-9);
}

TEST_F(PipeRunTest, AnElementWithoutUsableKvMakesTheRunKvUndefined)
{
    // Undefined, zero and negative values each have to spoil the whole sum, although the other
    // element has a valid kv of 4. Leaving the bad element out would give a result that looks
    // usable.
    for (double direct : {UndefReal, 0.0, -1.0}) {
        Writer.Reset();
        TDatPipe run;
        run.SetD_PipeType(0);
        run.InitCalcData();
        ASSERT_TRUE(run.TryAddValveBySymbol(QStringLiteral("KV=4")));
        TDatDztOnPipeCommon bad;
        // The element is built by hand because a symbol such as "KV=0" is already refused by
        // AddValveBySymbol and would not reach the kv sum.
        bad.SetTyp(TDatDztOnPipeCommon::KTypKv);
        bad.SetDirectValue(direct);
        ASSERT_TRUE(run.AddValve(&bad));
        EXPECT_TRUE(IsUndefinedReal(run.GetC_KvPrim())) << direct;
        EXPECT_EQ(Ids(Writer), QList<qint32>{Low(TDatPipeCustom::KMsgElementWithoutKv)}) << direct;
        run.FreeCalcData();
    }
}

TEST_F(PipeRunTest, PressureDropOfARunWithoutElementsIsTheFrictionAlone)
{
    Flowing();
    // With no elements the drop is friction per metre times length, hence 10 times ResultR for the
    // 10 m run.
    const double dp = Run.CalcPressureDrop();
    Run.CalcResults();
    ASSERT_GT(Run.GetResultR(), 0);
    EXPECT_NEAR(dp, 10 * Run.GetResultR(), 1e-6);
    // Compared exactly, since the stored value has to be the returned one and CalcResults must
    // leave it unchanged.
    EXPECT_EQ(Run.GetR_dPPrim(), dp);
    ASSERT_TRUE(Run.TryAddValveBySymbol(QStringLiteral("KV=1")));
    const double q = Run.GetR_QvhPrim();
    // An element adds (q/kv)² · 100000 Pa, with q in m³/h, because kv is the flow at a drop of 1
    // bar. For 0.05 kg/s q is about 0.18, so kv 1 adds somewhat over 3 kPa to the friction.
    EXPECT_NEAR(Run.CalcPressureDrop(), dp + q * q * 100000, 1e-6);
}

TEST_F(PipeRunTest, AFailedPressureDropIsUndefinedAndReportedNotStale)
{
    Flowing();
    ASSERT_FALSE(IsUndefinedReal(Run.CalcPressureDrop()));
    // The diameter is lost: the old value must not stay as if it were current.
    Run.SetR_DnIndexPrim(TDatPipeCustom::KNone);
    // SetUp gave a catalogue symbol to types 0 and 1 alone. With the row cleared and this type
    // set, the calculation has no bore to work with.
    Run.SetD_PipeType(5);
    EXPECT_TRUE(IsUndefinedReal(Run.CalcPressureDrop()));
    // The stored result is checked as well as the return value, because later readers take the
    // drop from the field.
    EXPECT_TRUE(IsUndefinedReal(Run.GetR_dPPrim()));
    EXPECT_EQ(Ids(Writer), QList<qint32>{Low(TDatPipeCustom::KMsgPressureDropFailed)});
}

// ------------------------------------------------------------------ length

TEST_F(PipeRunTest, LengthIsTheEnteredElseTheDrawnOne)
{
    TFakeDrawing drawing;
    TPipeRunDrawingScope scope(&drawing);
    // Neither an entered nor a drawn length: the result is undefined rather than 0, and the run
    // stays out of the materials.
    EXPECT_TRUE(IsUndefinedReal(Run.GetL()));
    EXPECT_FALSE(Run.IncludeInMaterials());
    // 250 cm from the drawing must come out as 2.5 m.
    drawing.Lengths.insert(&Run, 250);
    EXPECT_DOUBLE_EQ(Run.GetL(), 2.5); // not truncated to 2 m
    EXPECT_TRUE(Run.IncludeInMaterials());
    // The entered text wins over the drawing and may use a decimal comma. Clearing it brings the
    // drawn 2.5 m back, so the entry hides the drawn length without replacing it.
    Run.SetD_ForL(QStringLiteral("7,5"));
    EXPECT_DOUBLE_EQ(Run.GetL(), 7.5);
    Run.SetD_ForL(QString());
    EXPECT_DOUBLE_EQ(Run.GetL(), 2.5);
}

TEST_F(PipeRunTest, ARunWithoutAnyLengthIsReported)
{
    Flowing();
    // Removes the 10 m entered by Flowing. No drawing is installed in this test, so the second
    // source of a length is missing too.
    Run.SetD_ForL(QString());
    EXPECT_TRUE(IsUndefinedReal(Run.CalcPressureDrop()));
    EXPECT_EQ(Ids(Writer), QList<qint32>{Low(TDatPipeCustom::KMsgNoLength)});
    EXPECT_TRUE(IsUndefinedReal(Run.GetR_Mass()));
}

// ------------------------------------------------------------------ elements by symbol

TEST_F(PipeRunTest, ImposedFormsBecomeElementsOfTheirType)
{
    struct TCase {
        const char *symbol;
        qint32 typ;
        double value;
    };
    // The prefix picks the type and the number becomes the direct value. The last case shows that
    // spaces around the symbol, lower case and a decimal comma are all accepted: " kv=2,5 " gives
    // 2.5.
    const TCase cases[] = {{"KV=2", 106, 2}, {"dp=350", 121, 350}, {"DZT=5", 122, 5}, {" kv=2,5 ", 106, 2.5}};
    for (const TCase &c : cases) {
        TDatDztOnPipeCommon *element = nullptr;
        ASSERT_TRUE(Run.AddValveBySymbol(QString::fromUtf8(c.symbol), element)) << c.symbol;
        EXPECT_EQ(element->GetTyp(), c.typ) << c.symbol;
        EXPECT_DOUBLE_EQ(element->GetDirectValue(), c.value) << c.symbol;
        EXPECT_EQ(element->GetPipeRunItem(), &Run);
    }
    // The elements of all four cases gather on the same run in the order of adding, so position 0
    // still holds the first, "KV=2".
    EXPECT_DOUBLE_EQ(Run.GetValve(0)->GetElementKv(), 2);
    EXPECT_EQ(Writer.Count(), 0);
}

// An imposed kv must be above zero. "KV=0" has the right form but is handled like an unknown
// symbol: no element is created, the output pointer stays null and the message quotes the text.
TEST_F(PipeRunTest, AnUnknownSymbolIsReported)
{
    TDatDztOnPipeCommon *element = nullptr;
    EXPECT_FALSE(Run.AddValveBySymbol(QStringLiteral("KV=0"), element));
    EXPECT_EQ(element, nullptr);
    EXPECT_EQ(Run.GetValveCount(), 0);
    ASSERT_EQ(Ids(Writer), QList<qint32>{Low(TDatPipeCustom::KMsgUnknownSymbol)});
    EXPECT_TRUE(Writer.Item(0)->GetText().contains(QStringLiteral("KV=0")));
}

// "KOLANO45" comes from the valve modules as type 23. The copper pipe offers only a bend of the
// same angle, so the element becomes type 24 while it is being added. The pipe type the run has at
// that moment therefore decides the outcome.
TEST_F(PipeRunTest, ElbowsFollowWhatThePipeOffers)
{
    Run.SetD_PipeType(1);
    TDatDztOnPipeCommon *element = nullptr;
    ASSERT_TRUE(Run.AddValveBySymbol(QStringLiteral("KOLANO45"), element));
    EXPECT_EQ(element->GetTyp(), 24);
    // The steel pipe has neither: the elbow stays.
    Run.SetD_PipeType(0);
    element = nullptr;
    ASSERT_TRUE(Run.AddValveBySymbol(QStringLiteral("KOLANO45"), element));
    EXPECT_EQ(element->GetTyp(), 23);
    // The run already holds the element added on copper, so finding the new one at 0 proves it was
    // inserted ahead and not appended.
    EXPECT_EQ(Run.GetValve(0), element); // elbows go to the front
}

TEST_F(PipeRunTest, ADashLeavesAnEmptyPositionExceptOnKindsThatAlwaysHaveOne)
{
    TDatDztOnPipeCommon ball;
    ball.SetTyp(1);
    ball.SetD_DisplaySymbol(QStringLiteral("KUL-15"));
    // The dash hides the symbol entered before it but does not erase it: clearing the entry below
    // makes "KUL-15" appear again.
    ball.SetD_DisplaySymbol(QStringLiteral("-"));
    EXPECT_EQ(ball.GetDisplaySymbol(), QStringLiteral("-"));
    EXPECT_EQ(ball.GetD_DisplaySymbol(), QStringLiteral("-"));
    ball.SetD_DisplaySymbol(QString());
    EXPECT_EQ(ball.GetD_DisplaySymbol(), QStringLiteral("KUL-15"));

    TDatDztOnPipeCommon radiatorValve;
    // For type 16 a dash is not accepted as an empty position, so the symbol entered earlier
    // remains.
    radiatorValve.SetTyp(16);
    radiatorValve.SetD_DisplaySymbol(QStringLiteral("RV-15"));
    radiatorValve.SetD_DisplaySymbol(QStringLiteral("-"));
    EXPECT_EQ(radiatorValve.GetDisplaySymbol(), QStringLiteral("RV-15"));
}

// ------------------------------------------------------------------ diameter choice

TEST_F(PipeRunTest, ZeroFlowGetsTheSmallestAllowedEnabledRow)
{
    // Without flow there is nothing to size by, so the choice falls on the first permitted row,
    // here index 0. The catalogue symbol of that row must be filled in together with the index.
    Run.SetR_MPrim(0);
    Run.SelectDn();
    EXPECT_EQ(Run.GetR_DnIndexPrim(), 0);
    EXPECT_EQ(Run.GetR_DnCatSymbolPrim(), Steel()->GetDnCatSymbol(0));
}

TEST_F(PipeRunTest, KindsOutsideTheHeatingRunsGetNoDiameter)
{
    // Type 7 is not sized, although a flow is present. This is not an error, so no message may
    // appear.
    Run.SetTyp(7);
    Run.SetR_MPrim(0.05);
    Run.SelectDn();
    EXPECT_EQ(Run.GetR_DnIndexPrim(), TDatPipeCustom::KNone);
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(PipeRunTest, ValvesWithoutACommonDiameterAreReported)
{
    // The valve allows only the row of bit 20, while the steel pipe has rows 0 to 2. The
    // intersection is empty, so the mask is 0 and SelectDn has to report it instead of falling
    // back to some row.
    TTestValveItem valve(QStringLiteral("V-NONE"), 1u << 20);
    TDatDztOnPipeCommon element;
    element.SetLinkedCatItem(&valve);
    ASSERT_TRUE(Run.AddValve(&element));
    EXPECT_EQ(Run.GetAllowedDnMask(), 0);
    Run.SelectDn();
    EXPECT_EQ(Ids(Writer), QList<qint32>{Low(TDatPipeCustom::KMsgNoDnChoice)});
    EXPECT_TRUE(Run.GetR_DnCatSymbolPrim().isEmpty());
}

// ------------------------------------------------------------------ insulation

TEST_F(PipeRunTest, InsulationByPercentage)
{
    struct TCase {
        const char *symbol;
        bool insulated;
        double efficiency;
    };
    // The percentage itself is the efficiency. "0%" and "-" both mean no insulation but keep their
    // own text. As the cases share one run, the 15 of the first must be overwritten by the 0 of
    // the next.
    const TCase cases[] = {{"15%", true, 15}, {"0%", false, 0}, {"-", false, 0}};
    Run.SetD_ForL(QStringLiteral("3"));
    for (const TCase &c : cases) {
        Run.SetD_InsulationDisplaySymbol(QString::fromUtf8(c.symbol));
        EXPECT_EQ(Run.GetInsulationDisplaySymbol(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(Run.IsInsulated(), c.insulated) << c.symbol;
        Run.CalcInsulation();
        EXPECT_DOUBLE_EQ(Run.GetInsulationEfficiency(), c.efficiency) << c.symbol;
    }
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(PipeRunTest, ACatalogueInsulationLeavesTheEfficiencyUndefinedWithAWarning)
{
    Run.SetD_ForL(QStringLiteral("3"));
    // Not a percentage, so no efficiency can be read from the symbol. The result has to be
    // undefined, because 0 would look like a pipe without insulation.
    Run.SetD_InsulationDisplaySymbol(QStringLiteral(" ISO-20 "));
    EXPECT_NO_THROW(Run.CalcInsulation());
    EXPECT_TRUE(IsUndefinedReal(Run.GetInsulationEfficiency()));
    EXPECT_EQ(Ids(Writer), QList<qint32>{Low(TDatPipeCustom::KMsgInsulationNotComputable)});
}

// ------------------------------------------------------------------ files

TEST_F(PipeRunTest, ProjectFormFollowsTheDnItemPart)
{
    Run.SetD_ForDNPrim(QStringLiteral("20"));
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("15%"));
    Run.SetD_ForGInsmm(QStringLiteral("9"));
    Run.SetD_ForL(QStringLiteral("4.5"));
    Run.SetD_TypOdg(-1);
    Run.SetD_TypKol(3);
    TObjectStream stream;
    Run.Store(stream);
    // Repeats the type, kind and diameter of Run so that its stored form equals the first part of
    // the run's bytes. If the fixture changes these values, this item must change with them.
    TDatDnInstItem base;
    base.SetD_PipeType(0);
    base.SetTyp(4);
    base.SetD_ForDNPrim(QStringLiteral("20"));
    TObjectStream baseStream;
    base.Store(baseStream);
    const QByteArray bytes = stream.MemoryData();
    const QByteArray head = baseStream.MemoryData();
    ASSERT_TRUE(bytes.startsWith(head));
    auto tail = StreamOf(bytes.mid(head.size()));
    // After the shared part come three texts, exactly as entered, and then two single bytes. The
    // zero BytesLeft at the end guards against a field being added or lost.
    EXPECT_EQ(tail->ReadString(), QStringLiteral("15%"));
    EXPECT_EQ(tail->ReadString(), QStringLiteral("9"));
    EXPECT_EQ(tail->ReadString(), QStringLiteral("4.5"));
    EXPECT_EQ(tail->ReadByte(), 255);
    EXPECT_EQ(tail->ReadByte(), 3);
    EXPECT_EQ(tail->BytesLeft(), 0);

    TDatPipe loaded;
    auto in = StreamOf(bytes);
    loaded.Load(*in);
    EXPECT_EQ(in->BytesLeft(), 0);
    // A negative value does not come back as it went in: -1 is written as the byte 255 and is
    // loaded as 0x80000001, while 3 is loaded as 3.
    EXPECT_EQ(loaded.GetD_TypOdg(), qint32(0x80000001));
    EXPECT_EQ(loaded.GetD_TypKol(), 3);
    EXPECT_DOUBLE_EQ(loaded.GetD_L(), 4.5);
    EXPECT_DOUBLE_EQ(loaded.GetD_GInsmm(), 9);
}

TEST_F(PipeRunTest, ResultFormHoldsTheTwelveFieldsAndTheBypassLinks)
{
    Flowing();
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("15%"));
    ASSERT_TRUE(Run.TryAddValveBySymbol(QStringLiteral("KV=3")));
    Run.CalcResults();
    TDatOnePipeByPassPipe bypass;
    TNumberedRun l1(11), l4(14), l5(15), l6(16);
    const std::pair<int, TNumberedRun *> links[] = {{1, &l1}, {4, &l4}, {5, &l5}, {6, &l6}};
    // Links 2 and 3 are deliberately left unset, so that the way a missing link is written can be
    // checked too.
    for (const auto &[number, item] : links)
        bypass.SetLink(number, item);

    TObjectStream head;
    // The qualified call bypasses virtual dispatch and writes only the base class part. Its length
    // tells where the run's own twelve fields begin.
    static_cast<TCustomDatDnInstItem &>(Run).TCustomDatDnInstItem::StoreAsResult(head);
    TObjectStream stream;
    Run.StoreAsResult(stream);
    const QByteArray bytes = stream.MemoryData();
    ASSERT_TRUE(bytes.startsWith(head.MemoryData()));
    auto in = StreamOf(bytes.mid(head.MemoryData().size()));
    EXPECT_EQ(in->ReadString(), QString());
    EXPECT_EQ(in->ReadByte(), 1);
    EXPECT_EQ(in->ReadString(), QStringLiteral("15%"));
    EXPECT_DOUBLE_EQ(in->ReadDouble(), 0.027);
    // This value and the next are read without a check, only to move on to the right position.
    // Every read must match the written type, or the fields after it shift.
    in->ReadDouble();
    in->ReadDouble();
    EXPECT_EQ(in->ReadString(), QString());
    EXPECT_DOUBLE_EQ(in->ReadDouble(), -1e17);
    EXPECT_EQ(in->ReadInteger(), 1);
    EXPECT_DOUBLE_EQ(in->ReadDouble(), 10);
    EXPECT_DOUBLE_EQ(in->ReadDouble(), Run.GetResultR());
    EXPECT_DOUBLE_EQ(in->ReadDouble(), Run.GetResultZeta());
    EXPECT_EQ(in->BytesLeft(), 0);

    TObjectStream plain, withLinks;
    TDatPipe twin;
    // Only the length of this stream is used: cutting it off the bypass's form leaves what the
    // bypass adds to a plain pipe.
    twin.StoreAsResult(plain);
    bypass.StoreAsResult(withLinks);
    // Six reference numbers follow, not in the order of the link numbers: 16 from link 6 comes
    // before 11 from link 1. The two unset links give the -1 at either end.
    auto tail = StreamOf(withLinks.MemoryData().mid(plain.MemoryData().size()));
    // Links 2 and 3 are missing.
    for (qint32 expected : {-1, 16, 11, 14, 15, -1})
        EXPECT_EQ(tail->ReadInteger(), expected);
    EXPECT_EQ(tail->BytesLeft(), 0);
}

TEST_F(PipeRunTest, AnElementsResultFormEndsWithItsRun)
{
    TDatDztOnPipeCommon element;
    element.SetD_DisplaySymbol(QStringLiteral("KV=2"));
    element.SetDirectValue(2);
    TObjectStream alone;
    element.StoreAsResult(alone);
    // The run's reference number is the last field, so the final four bytes are enough to read it:
    // -1 while the element is on no run, 42 once it has been added to the numbered one.
    auto in = StreamOf(alone.MemoryData().right(4));
    EXPECT_EQ(in->ReadInteger(), -1);
    TNumberedRun run(42);
    run.InitCalcData();
    ASSERT_TRUE(run.AddValve(&element));
    TObjectStream onRun;
    element.StoreAsResult(onRun);
    EXPECT_EQ(StreamOf(onRun.MemoryData().right(4))->ReadInteger(), 42);
    EXPECT_DOUBLE_EQ(element.GetR_KvPrim(), 2);
}

TEST_F(PipeRunTest, RunsAndElementsSaveAndReopenEqual)
{
    Run.SetD_ForDNPrim(QStringLiteral("25"));
    Run.SetD_ForL(QStringLiteral("12"));
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("ISO"));
    Run.SetD_TypKol(2);
    TDatOnePipeByPassPipe bypass;
    bypass.SetD_ForL(QStringLiteral("1.5"));
    TDatDztOnPipeCommon element;
    element.SetD_DisplaySymbol(QStringLiteral("ZAWOR-X"));
    element.SetD_ForDNPrim(QStringLiteral("20"));
    element.SetCount(3);

    TObjectStream out;
    // Runs go through WriteObject and ReadObject, which restore the class, as the casts below
    // confirm. The element uses Store and Load, so the reader must already know what it is.
    // Reading has to follow the order of writing.
    out.WriteObject(&Run);
    out.WriteObject(&bypass);
    element.Store(out);
    auto in = StreamOf(out.MemoryData());
    // ReadObject hands over a new object, and the unique_ptr frees it.
    std::unique_ptr<TStreamableObject> run(in->ReadObject());
    std::unique_ptr<TStreamableObject> pass(in->ReadObject());
    TDatDztOnPipeCommon reread;
    reread.Load(*in);
    EXPECT_EQ(in->BytesLeft(), 0);
    auto *r = dynamic_cast<TDatPipe *>(run.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NE(dynamic_cast<TDatOnePipeByPassPipe *>(pass.get()), nullptr);
    EXPECT_EQ(r->GetD_ForDNPrim(), QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(r->GetD_L(), 12);
    EXPECT_EQ(r->GetD_InsulationDisplaySymbol(), QStringLiteral("ISO"));
    EXPECT_EQ(r->GetD_TypKol(), 2);
    EXPECT_EQ(r->GetD_PipeType(), 0);
    EXPECT_EQ(reread.GetD_DisplaySymbol(), QStringLiteral("ZAWOR-X"));
    EXPECT_EQ(reread.GetD_DnPrim(), 20);
    EXPECT_EQ(reread.GetCount(), 3);
}

// ------------------------------------------------------------------ pressure signals and counts

namespace {

// An element of a type with a kv of its own (type 39 carries no resistance).
std::unique_ptr<TDatDztOnPipeCommon> Element(qint32 typ, double kv, TCatDztOrFittItem0 *item = nullptr)
{
    // The caller keeps ownership; AddValve gets the bare pointer.
    auto element = std::make_unique<TDatDztOnPipeCommon>();
    if (item)
        element->SetLinkedCatItem(item);
    // Type and kv are set after linking, so the values passed in stand, whatever the linked item
    // may set.
    element->SetTyp(typ);
    element->SetR_KvPrim(kv);
    return element;
}

} // namespace

TEST_F(PipeRunTest, TheRegulatingValveSumsTheResistancesUpToIt)
{
    // Run 1 (10 m) carries kv 2; its single successor run 2 carries kv 4, then the signal.
    Flowing();
    // Fills ResultR, which the expected friction term below needs.
    Run.CalcResults();
    // Receives no flow and no length of its own. The expected sum uses the flow of the first run
    // for the elements of both runs, and friction for the first run only.
    TDatPipe next;
    next.SetD_PipeType(0);
    next.InitCalcData();
    Run.AddNextItem(&next);
    ASSERT_TRUE(Run.TryAddValveBySymbol(QStringLiteral("KV=2")));
    ASSERT_TRUE(next.TryAddValveBySymbol(QStringLiteral("KV=4")));
    // The signal element's kv of 1000000 adds 1/kv² = 1e-12, which is why that tiny term appears
    // in the expected sum.
    auto signal = Element(39, 1000000);
    ASSERT_TRUE(next.AddValve(signal.get()));
    // An impossible start value, so a search that leaves the output untouched would be noticed.
    double dP = -1;
    EXPECT_EQ(Run.FindRegulatingValve(nullptr, dP), signal.get());
    const double q = Run.GetR_QvhPrim();
    const double expected = q * q * 100000 * (0.25 + 1.0 / 16 + 1e-12) + 10 * Run.GetResultR();
    EXPECT_NEAR(dP, expected, 1e-6);
    next.FreeCalcData();
}

TEST_F(PipeRunTest, WithoutASignalElementTheOptionDecides)
{
    Flowing();
    TTestValveItem regulator(QStringLiteral("REG"));
    regulator.Options = DztOpt::RegdP;
    TTestValveItem sensor(QStringLiteral("SENSOR"));
    sensor.Options = DztOpt::PSignal;
    ASSERT_TRUE(Run.TryAddValveBySymbol(QStringLiteral("KV=2")));
    // The element stands behind kv 2, so its sum is 0.25 + 1/16 = 0.3125. Friction is not part of
    // the sums expected in this test.
    auto reg = Element(1, 4, &regulator);
    ASSERT_TRUE(Run.AddValve(reg.get()));
    double dP = -1;
    const double q = Run.GetR_QvhPrim();
    // The first element with the option; the resistances before it and its own count.
    EXPECT_EQ(Run.FindValveByOption(DztOpt::RegdP, dP), reg.get());
    EXPECT_NEAR(dP, q * q * 100000 * (0.25 + 1.0 / 16), 1e-6);
    // No item on the run carries RegQ, so the search ends with nullptr.
    EXPECT_EQ(Run.FindValveByOption(DztOpt::RegQ, dP), nullptr);
    // No type 39: the item with coPSignal is the regulating one.
    auto withSignal = Element(1, 8, &sensor);
    ASSERT_TRUE(Run.AddValve(withSignal.get()));
    // The element with RegdP comes earlier on the run but is not chosen, as PSignal is the option
    // that counts here. The sum runs on to the third element: 0.3125 + 1/64 = 0.328125.
    EXPECT_EQ(Run.FindRegulatingValve(nullptr, dP), withSignal.get());
    EXPECT_NEAR(dP, q * q * 100000 * (0.25 + 1.0 / 16 + 1.0 / 64), 1e-6);
}

// Of the four elements only two count: one is flagged as built into a manifold and one has another
// type. The counts 1 and 2 of the remaining ones make 3.
TEST_F(PipeRunTest, CountingValvesReportsThoseBeyondTheLimit)
{
    TTestValveItem thermostatic(QStringLiteral("TV"));
    thermostatic.SetTyp(17);
    TTestValveItem builtIn(QStringLiteral("TV-BUILT-IN"));
    builtIn.SetTyp(17);
    builtIn.SetcoBuildInManifold(true);
    TTestValveItem ball(QStringLiteral("BALL"));
    auto first = Element(17, 1, &thermostatic);
    auto inManifold = Element(17, 1, &builtIn);
    auto other = Element(1, 1, &ball);
    auto second = Element(17, 1, &thermostatic);
    second->SetCount(2);
    for (auto *element : {first.get(), inManifold.get(), other.get(), second.get()})
        ASSERT_TRUE(Run.AddValve(element));
    qint32 count = 0, lastRef = 0;
    // Limit 2: the first element brings the total to 1, the second to 3. The last element still
    // within the limit is returned, the full total is delivered all the same, and the excess is
    // reported once.
    EXPECT_EQ(Run.CountValvesOfTypes({17}, count, lastRef, KMsgSample, 2), first.get());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Ids(Writer), QList<qint32>{Low(KMsgSample)});
    count = 0;
    Writer.Reset();
    // With limit 5 the total of 3 fits, so the last matching element is returned and nothing is
    // reported.
    EXPECT_EQ(Run.CountValvesOfTypes({17}, count, lastRef, KMsgSample, 5), second.get());
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(PipeRunTest, ForEachValveSkipsMixingValvesAndMaterialSetItems)
{
    TTestValveItem plain(QStringLiteral("A"));
    plain.Options = DztOpt::RegdP;
    TTestValveItem other(QStringLiteral("B"));
    other.Options = DztOpt::RegQ;
    TTestValveItem mixing(QStringLiteral("MIX"));
    mixing.Options = DztOpt::RegdP;
    auto a = Element(1, 1, &plain);
    auto b = Element(1, 1, &other);
    auto m = Element(57, 1, &mixing);
    for (auto *element : {a.get(), b.get(), m.get()})
        ASSERT_TRUE(Run.AddValve(element));
    // Collects the elements in the order they are visited, so the comparisons check the sequence
    // as well as the selection.
    const auto visited = [this](quint32 mask) {
        QList<const TDatDztOnPipeCommon *> seen;
        Run.ForEachValve(mask, [&seen](TDatDztOnPipeCommon *element) { seen << element; });
        return seen;
    };
    // The mask is compared with the options of the linked item. The type 57 element has the same
    // option as the first and is still passed over, even with all bits set below.
    EXPECT_EQ(visited(DztOpt::RegdP), (QList<const TDatDztOnPipeCommon *>{a.get()}));
    EXPECT_EQ(visited(0xFFFFFFFFu), (QList<const TDatDztOnPipeCommon *>{a.get(), b.get()}));
}

// ------------------------------------------------------------------ remarks, prices, checks

TEST_F(PipeRunTest, RemarksAndPricesComeFromThePipeTypeRow)
{
    // Remarks are put on the project's pipe type, prices on the catalogue pipe; the run has to
    // read each from its own source.
    TDatPipeType *type = Module->GetProjectPipeType(0);
    type->GetDnItem(1)->SetRemarks(QStringLiteral("Reihe 20"));
    type->GetDnItem(2)->SetRemarks(QStringLiteral("Reihe 25"));
    Steel()->GetDnItem(1)->SetItemPrice(12.5);
    Steel()->GetDnItem(1)->SetPriceCurrency(3);
    // Outside a check the entered diameter selects the row: DN 20 is row 1.
    Run.SetD_DnPrim(20);
    EXPECT_EQ(Run.GetRemarks(), QStringLiteral("Reihe 20"));
    // While the project is checked, the result row counts.
    Run.SetR_DnIndexPrim(2);
    // A global value reached by reference, so it must be set back to 0 or later tests would run in
    // this mode. The check in between is an EXPECT, which goes on after a failure; an ASSERT would
    // skip the reset.
    ActivityMode() = 1;
    EXPECT_EQ(Run.GetRemarks(), QStringLiteral("Reihe 25"));
    ActivityMode() = 0;
    // A remark entered on the run itself takes precedence over the one from the pipe type.
    Run.SetD_Remarks(QStringLiteral("eigene"));
    EXPECT_EQ(Run.GetRemarks(), QStringLiteral("eigene"));

    Run.SetR_DnIndexPrim(1);
    EXPECT_DOUBLE_EQ(Run.GetR_ItemPrice(), 12.5);
    EXPECT_EQ(Run.GetR_PriceCurrency(), 3);
    // No diameter row is chosen on this run. Price and currency must then be undefined, as 0 would
    // look like a real price.
    TDatPipe none;
    none.SetD_PipeType(0);
    EXPECT_TRUE(IsUndefinedInt(none.GetR_PriceCurrency()));
    EXPECT_TRUE(IsUndefinedReal(none.GetR_ItemPrice()));
}

TEST_F(PipeRunTest, CheckDataDropsTheFixedPipeTypesAndTakesTheEnteredDn)
{
    TDatPipe copper;
    // This type does not survive the check: the run is put back to index 0.
    copper.SetD_PipeType(16);
    bool ok = false;
    TCheckCounts counts;
    copper.CheckData(ok, counts);
    EXPECT_EQ(copper.GetPipeTypeIndex(), 0);

    // The result row (DN 25) and the entered DN 20 disagree on purpose. The check takes the
    // entered one, which is row 1.
    Run.SetR_DnIndexPrim(2);
    Run.SetD_DnPrim(20);
    EXPECT_TRUE(Run.CheckData(ok, counts));
    EXPECT_EQ(Run.GetR_DnIndexPrim(), 1);
    // Without an entered diameter the result row is cleared, so an old choice cannot pass for an
    // entered one.
    Run.SetD_DnPrim(UndefInt);
    Run.CheckData(ok, counts);
    EXPECT_EQ(Run.GetR_DnIndexPrim(), TDatPipeCustom::KNone);
}

// ------------------------------------------------------------------ materials

namespace {

// Records what the material sets are offered.
class TRecordingLists : public TMaterialLists {
public:
    void AddInstItemBySymbol(TMaterialSetKind set, const QString &symbol, TCustomDatInstItem *item) override
    {
        auto *run = dynamic_cast<TDatPipeCustom *>(item);
        // Chained arg() calls fill the lowest marker left, so a recorded symbol must not contain a
        // percent sign directly followed by a digit. An item that is not a run shows -1 for both
        // length and row.
        Lines << QStringLiteral("%1 %2 L=%3 DN=%4")
                     .arg(int(set))
                     .arg(symbol)
                     .arg(run ? run->GetL() : -1)
                     .arg(run ? int(run->GetR_DnIndexPrim()) : -1);
    }
    void AddInstItemToGroup(TMaterialSetKind set, const QString &pipeSymbol, const QString &symbol,
                            TCustomDatInstItem *) override
    {
        Lines << QStringLiteral("%1 %2: %3").arg(int(set)).arg(pipeSymbol, symbol);
    }
    QStringList Lines;
};

// A receiver with a mass flow.
class TFlowReceiver : public TDatDnInstItem {
public:
    // Overridden so that a test can set the flow directly, without any calculation behind it.
    double GetR_MPrim() const override { return MassFlow; }
    QString GetDisplaySymbol() const override { return QStringLiteral("FBH-1"); }
    double MassFlow = 0;
};

// Puts the number of the pipe set in front, so the expected lines do not depend on the values of
// the enumeration.
QString Pipes(const QString &rest) { return QStringLiteral("%1 ").arg(int(TMaterialSetKind::Pipes)) + rest; }

} // namespace

TEST_F(PipeRunTest, ARunListsItselfAndItsInsulation)
{
    TRecordingLists lists;
    TMaterialListsScope scope(&lists);
    Run.SetR_DnIndexPrim(1);
    Run.SetD_ForL(QStringLiteral("4"));
    // Not insulated yet, so this call adds one line. The second call adds the pipe again and then
    // its insulation, which makes three lines in all.
    Run.CollectMaterials();
    Run.SetD_InsulationDisplaySymbol(QStringLiteral("20%"));
    Run.CollectMaterials();
    EXPECT_EQ(lists.Lines, (QStringList{Pipes(QStringLiteral("FE L=4 DN=1")), Pipes(QStringLiteral("FE L=4 DN=1")),
                                        QStringLiteral("%1 20% L=4 DN=1").arg(int(TMaterialSetKind::Insulations))}));
}

TEST_F(PipeRunTest, ARadiatorConnectionIsSizedAndListed)
{
    TRecordingLists lists;
    TMaterialListsScope scope(&lists);
    TFlowReceiver radiator;
    radiator.MassFlow = 0;
    TRadiatorConnection connection;
    connection.Radiator = &radiator;
    connection.PipeSymbol = QStringLiteral("FE");
    // Must be listed as "KV=3": the symbol is trimmed and put into upper case before it reaches
    // the lists.
    connection.ValveSymbols = {QStringLiteral("KV=2"), QStringLiteral(" kv=3")};
    connection.ListPipe = true;
    // Differs from PipeSymbol on purpose. The valves are grouped under "FE", while the pipe line
    // and the radiator's pipe type follow "CU", which is project type 1.
    connection.ListPipeSymbol = QStringLiteral("CU");
    connection.Length = 2.5;
    // The seam must already lead to the real sizing object, so the call below takes the same way
    // as the program.
    ASSERT_EQ(ConnectionSizing(), &PipeConnectionSizing());
    EXPECT_TRUE(ConnectionSizing()->SizeRadiatorConnection(connection));
    // Zero flow: the smallest row; the radiator takes pipe type 1 and the row.
    EXPECT_EQ(radiator.GetD_PipeType(), 1);
    EXPECT_EQ(radiator.GetR_DnIndexPrim(), 0);
    const QString valves = QString::number(int(TMaterialSetKind::Valves));
    EXPECT_EQ(lists.Lines, (QStringList{valves + QStringLiteral(" FE: KV=2"), valves + QStringLiteral(" FE: KV=3"),
                                        Pipes(QStringLiteral("CU L=2.5 DN=0"))}));
    EXPECT_EQ(Writer.Count(), 0);
}

// A room group lists a radiator's connection pipe only while no drawn run ends on the radiator:
// a drawn connection reaches the bill as the drawn runs, and is not counted a second time. The
// valves are listed either way.
TEST_F(PipeRunTest, ARadiatorWhoseConnectionIsDrawnListsItsValvesButNotItsPipe)
{
    TFlowReceiver radiator, other;
    TDatPipe drawnRun;
    TFakeDrawing drawing;
    drawing.Items = {&other, &drawnRun};
    TPipeRunDrawingScope drawingScope(&drawing);
    const QString valve = QString::number(int(TMaterialSetKind::Valves)) + QStringLiteral(" FE: KV=2");
    // Row 0, because the radiator's flow stays at its default of 0 and the smallest row is chosen.
    const QString pipe = Pipes(QStringLiteral("CU L=2.5 DN=0"));
    struct TCase {
        const char *Name;
        const TDatProjectGraphItem *RunEndsOn;
        QStringList Lines;
    };
    // The ends are compared with this radiator: a run ending on another item leaves the pipe in
    // the list. The null entry leaves EndsOn empty.
    const TCase cases[] = {{"a drawn run ends on the radiator", &radiator, {valve}},
                           {"the drawn run ends on another item", &other, {valve, pipe}},
                           {"no drawn run ends anywhere", nullptr, {valve, pipe}}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        drawing.EndsOn.clear();
        if (c.RunEndsOn)
            drawing.EndsOn.insert(&drawnRun, c.RunEndsOn);
        TRecordingLists lists;
        TMaterialListsScope scope(&lists);
        TRadiatorConnection connection;
        connection.Radiator = &radiator;
        connection.PipeSymbol = QStringLiteral("FE");
        connection.ValveSymbols = {QStringLiteral("KV=2")};
        connection.ListPipe = true;
        connection.ListPipeSymbol = QStringLiteral("CU");
        connection.Length = 2.5;
        // Begun after the drawing has been arranged for this case, and closed before the next one
        // changes the ends, so each case is sized in a take-off of its own.
        PipeConnectionSizing().BeginTakeOff();
        EXPECT_TRUE(PipeConnectionSizing().SizeRadiatorConnection(connection));
        PipeConnectionSizing().EndTakeOff();
        EXPECT_EQ(lists.Lines, c.Lines);
    }
}

TEST_F(PipeRunTest, ACoilConnectionNeedsTheCoilsPipeLength)
{
    TRecordingLists lists;
    TMaterialListsScope scope(&lists);
    TFlowReceiver coil;
    coil.SetD_PipeType(0);
    // The coil brings its own row, which is listed as it is. The pipe symbol comes from the
    // connection, although the coil itself has type 0.
    coil.SetR_DnIndexPrim(1);
    TCoilConnection connection{&coil, QStringLiteral("CU"), 85};
    PipeConnectionSizing().ListCoilConnection(connection);
    EXPECT_EQ(lists.Lines, QStringList{Pipes(QStringLiteral("CU L=85 DN=1"))});
    // No invented 99 m: nothing listed and the coil reported.
    lists.Lines.clear();
    // An unknown length must not be replaced by a guess. The message names the coil, so the text
    // has to contain its display symbol.
    connection.TotalLength = UndefReal;
    PipeConnectionSizing().ListCoilConnection(connection);
    EXPECT_TRUE(lists.Lines.isEmpty());
    ASSERT_EQ(Ids(Writer), QList<qint32>{Low(TPipeConnectionSizing::KMsgCoilWithoutLength)});
    EXPECT_TRUE(Writer.Item(0)->GetText().contains(QStringLiteral("FBH-1")));
}

// ------------------------------------------------------------------ valve settings

TEST(ValveSettings, DefaultsWithNothingEntered)
{
    TDM_DatDZTCommon settings;
    EXPECT_DOUBLE_EQ(settings.GetMinAuthorityTV(), 0.3);
    EXPECT_DOUBLE_EQ(settings.GetMinDpOnBalancingValves(), 3000);
    EXPECT_DOUBLE_EQ(settings.GetMinDpOnDpControllers(), 10000);
    EXPECT_TRUE(settings.GetSelectDnAsPipe());
    EXPECT_TRUE(IsUndefinedInt(settings.GetMaxDnReduction()));
    EXPECT_EQ(settings.GetDefaultState(), 0);
    // Unticking the authority check hides the value but does not change it.
    settings.PF_MinAuthorityTV->SetAsFloat(0.45);
    // Ticks the check before unticking it, so the value has to survive a real change of the field.
    settings.PF_CalcTVAuthority->SetAsBoolean(true);
    settings.PF_CalcTVAuthority->SetAsBoolean(false);
    EXPECT_DOUBLE_EQ(settings.GetMinAuthorityTV(), 0.45);
}

TEST(ValveSettings, SavedPartReopensAndClearDataComesBetween)
{
    TDM_DatDZTCommon settings;
    // Each value differs from its default, so a field that is not stored or not loaded shows up
    // after reopening.
    settings.PF_SelectDZTDnAsPipe->SetAsBoolean(false);
    settings.PF_MindpOnBalancingV->SetAsFloat(4500);
    settings.PF_DefState->SetAsInteger(1);
    settings.PF_MaxDZTDnReduction->SetAsInteger(4);
    TObjectStream out;
    settings.StorePart(out);
    // Puts the defaults back in between; otherwise the checks after LoadPart could pass on values
    // still in memory.
    settings.ClearData(1);
    EXPECT_TRUE(settings.GetSelectDnAsPipe());
    EXPECT_DOUBLE_EQ(settings.GetMinDpOnBalancingValves(), 3000);
    EXPECT_EQ(settings.GetDefaultState(), 0);
    auto in = StreamOf(out.MemoryData());
    settings.LoadPart(*in);
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_FALSE(settings.GetSelectDnAsPipe());
    EXPECT_DOUBLE_EQ(settings.GetMinDpOnBalancingValves(), 4500);
    EXPECT_EQ(settings.GetDefaultState(), 1);
    EXPECT_EQ(settings.GetMaxDnReduction(), 4);
}

TEST(ValveSettings, ElementsTakeTheDefaultStateOfTheVariant)
{
    TDM_Dat root;
    // The parts get the root as their parent and are not deleted here. The element below is handed
    // none of them and has to find the settings by itself.
    auto *co = new TDM_DatCOCommon(&root);
    root.SetPart(TProjectPartPlace::COCommon, co);
    auto *settings = new TDM_DatDZTCommon(&root);
    TDatDztOnPipeCommon element;
    EXPECT_EQ(element.GetState(), 0);
    // With no default state entered, the variant decides: 1 gives state 1. A default entered in
    // the settings overrides the variant, even if it is 0, and a state entered on the element
    // overrides both.
    co->PF_CalcVariant->SetAsInteger(1);
    EXPECT_EQ(element.GetState(), 1);
    settings->PF_DefState->SetAsInteger(0);
    EXPECT_EQ(element.GetState(), 0);
    element.SetD_State(1);
    EXPECT_EQ(element.GetState(), 1);
}

// The straight passage of a tee or cross on a large bore takes the loss of its share of the flow
// before the branch; the branch and small bores keep the item's own kv.
TEST_F(PipeRunTest, ATeeRunOnALargeBoreTakesTheLossOfItsFlowShare)
{
    Flowing();
    // The previous run feeds two successors, so its flow divides: Run takes 0.05 of 0.2 kg/s, a
    // share of 0.25.
    TDatPipe previous, other;
    for (TDatPipe *pipe : {&previous, &other}) {
        pipe->SetD_PipeType(0);
        pipe->InitCalcData();
        pipe->SetR_TsPrim(70);
        pipe->SetR_dTPrim(20);
    }
    previous.SetR_MPrim(0.2);
    // The link is made in both directions, so that Run can find the flow before the branch.
    Run.SetPredecessor(&previous);
    previous.AddNextItem(&Run);
    previous.AddNextItem(&other);
    TTestValveItem tee(QStringLiteral("T-STÜCK"));
    tee.Kv.insert(1, 40);
    TDatDztOnPipeCommon element;
    element.SetPipeRunItem(&Run);
    element.SetDnIndex(1);
    const double q = Run.GetR_QvhPrim();
    // Types 34 and 37 are the two straight passages and 35 is the branch. On the small bore even
    // the passages return the item's own kv of 40.
    for (const qint32 typ : {34, 37}) {
        element.SetTyp(typ);
        EXPECT_FALSE(element.GetPipeFlag());
        EXPECT_DOUBLE_EQ(tee.CalcKvForDatItem(&element, q), 40) << "small bore " << typ;
    }
    // Widens row 1 of the pipe that Run calculates with, in metres. This alone turns the pipe flag
    // on; flows and element stay as they were.
    Steel()->GetDnItem(1)->SetDins(0.105);
    Steel()->GetDnItem(1)->SetDout(0.1143);
    ASSERT_TRUE(element.GetPipeFlag());
    EXPECT_NEAR(element.GetFlowShare(), 0.25, 1e-12);
    // The expected kv is worked out from the loss coefficient for a quarter of the flow, converted
    // with the bore of row 1. The item's 40 plays no part in it.
    const double passage = Steel()->ZetaToKv(1, TeeStraightPassageZeta(0.25));
    for (const qint32 typ : {34, 37}) {
        element.SetTyp(typ);
        EXPECT_NEAR(tee.CalcKvForDatItem(&element, q), passage, 1e-9 * passage) << typ;
    }
    element.SetTyp(35);
    EXPECT_DOUBLE_EQ(tee.CalcKvForDatItem(&element, q), 40) << "the branch";
    // The fixture's Run outlives the local runs, so the links to them are cut before they are
    // destroyed.
    element.SetPipeRunItem(nullptr);
    Run.SetPredecessor(nullptr);
    for (TDatPipe *pipe : {&previous, &other})
        pipe->FreeCalcData();
}
