/*
 * Exercises floor-heating constructions from the material, element and system catalogues up to the
 * stored bytes. The fixture swaps the project's pipe services for an in-memory pipe list and opens
 * small catalogues, so that a test only has to name a system and a pipe to get a DN and spacing
 * table, layers and resistances. Entries left empty fall back to a hidden default system owned by
 * the constructions module, and many tests change that default to watch others follow. The order
 * matters: the catalogues must exist before materials, elements or systems are added, and the
 * modules go before the project services are put back. Later tests store constructions, read them
 * back and check that the designer's choices survive rebuilt tables.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextChecksums.h"
#include "project/items/ProjectItemServices.h"
#include "records/record/QXDBRecord.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "tables/DBTabData.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/CatUFFixingElementItems.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <QtEndian>
#include <functional>

namespace {

// Shorthand for the undefined marker. The pipe below returns it for every figure it has no data
// for, and results are tested against it with IsUndefinedReal instead of being compared with zero.
constexpr double U = UndefReal;

// One DN row of a test pipe. Dout is in metres, so DN 16 goes with 0.016. LOPMax left undefined
// means that the pipe sets no length limit of its own and the system's figures apply; Removed
// takes effect only together with the pipe option NoSelRemoved.
struct TRow {
    qint32 Dn;
    double Dout;
    double LOPMax = UndefReal;
    bool Removed = false;
};

// A floor-heating pipe with the given rows.
class TUFPipe : public TProjectPipe {
public:
    // The producer defaults to "P", the one AddSystem gives its systems, so that a pipe and a
    // system belong together unless a test changes the producer.
    TUFPipe(const QString &symbol, std::vector<TRow> rows, const QString &producer = QStringLiteral("P"))
        : Symbol(symbol), Producer(producer), Rows(std::move(rows))
    {
    }
    int GetDnCount() const override { return int(Rows.size()); }
    // An index outside the rows gives the undefined marker. Has is asked before the cast to
    // size_t, because a negative index would otherwise turn into a huge one and read past the
    // vector.
    qint32 GetDn(int i) const override { return Has(i) ? Rows[size_t(i)].Dn : UndefInt; }
    double GetDout(int i) const override { return Has(i) ? Rows[size_t(i)].Dout : U; }
    // Builds the label from the DN, for example "20x2" for DN 20. The same text comes back from
    // GetDnStr of a table row and inside the warning about a DN without spacings, so a change here
    // breaks those expectations.
    QString GetDnText(int i, bool) const override { return Has(i) ? QStringLiteral("%1x2").arg(GetDn(i)) : QString(); }
    QString GetRowCatSymbol(int) const override { return {}; }
    quint8 GetDngInd(int) const override { return 0; }
    double WaterVolume(int, double) const override { return U; }
    double PipeMass(int, double) const override { return U; }
    double GetDins(int) const override { return U; }
    double GetRowLOPMax(int i) const override { return Has(i) ? Rows[size_t(i)].LOPMax : U; }
    bool GetRowNeedOrder(int) const override { return false; }
    bool GetRowRemoved(int i) const override { return Has(i) && Rows[size_t(i)].Removed; }
    bool GetRowNotRecommend(int) const override { return false; }
    // This is the DN asked for when the system has no default DN of its own. When the table has no
    // row for it, GetDefDn goes on to the first enabled row, as the test with clips for 20 mm
    // shows.
    qint32 GetDefaultUFDn() const override { return DefaultUFDn; }
    double GetLambda() const override { return U; }
    double GetK() const override { return U; }
    bool IsFloorPipe() const override { return true; }
    bool IsVelcroPipe() const override { return false; }
    QString PipeDisplaySymbol() const override { return Symbol; }
    QString PipeDisplayProducer() const override { return Producer; }
    QString PipeDescription() const override { return QStringLiteral("Rohr ") + Symbol; }
    double FlowVelocity(int, double, double) const override { return U; }
    double CalcPressureDrop(int, double, double, double, double, double, double) const override { return U; }

    bool Has(int i) const { return i >= 0 && i < int(Rows.size()); }
    // Symbol, Producer and Rows are public so that a test can change a pipe after the catalogue
    // handed it out: renaming it hides it from FindPipe, and setting LOPMax alters the length
    // limits without a rebuild of the table.
    QString Symbol, Producer;
    std::vector<TRow> Rows;
    qint32 DefaultUFDn = 16;
};

// Returns the spacings by value, so a list taken before a rebuild is not changed by it.
std::vector<double> Spacings(const TDatUFRadSystem &system) { return system.GetTItems(); }

// One state per spacing, in the order of Spacings. -128 means that nothing was chosen and the
// default decides, -127 that the spacing is not offered for this DN, 0 that it is switched off and
// 1 that it is switched on. A DN without a row gives an empty list, so a comparison fails instead
// of following a null pointer.
std::vector<qint8> States(const TDatUFRadSystem &system, qint32 dn)
{
    const TDatUFRadSystemDnItem *row = system.FindDnItem(dn);
    return row ? row->GetStates() : std::vector<qint8>{};
}

// The sizes are compared first because the loop indexes both lists. ASSERT_EQ leaves only this
// helper, so the calling test goes on after a mismatch. The tolerance is there because spacings
// computed from a start and a step, such as 0.05 + 2 * 0.05, need not equal the literal 0.15 bit
// for bit.
void ExpectSpacings(const TDatUFRadSystem &system, std::vector<double> expected)
{
    const std::vector<double> actual = Spacings(system);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

// Fixture with open catalogues and replaced project services. The three closures put into the
// services capture this object, so they must be gone from the global services before it is
// destroyed; TearDown sees to that.
class UFConstructionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMaterialClasses();
        // Takes a copy of the whole service table before any entry is replaced.
        // ProjectItemServices returns a reference to shared state, so without the copy the
        // closures below would stay in place for the tests that follow.
        FSavedServices = ProjectItemServices();
        TProjectItemServices &services = ProjectItemServices();
        // Looks the symbol up without regard to case and returns a pointer that Pipes goes on
        // owning. The first match wins when two pipes share a symbol, and an unknown symbol gives
        // null.
        services.FindPipe = [this](const QString &symbol) -> TProjectPipe * {
            for (auto &pipe : Pipes)
                if (pipe->Symbol.compare(symbol, Qt::CaseInsensitive) == 0)
                    return pipe.get();
            return nullptr;
        };
        // The list is made anew at each call, so pipes added after SetUp are found as well.
        services.IndexedPipes = [this]() {
            QList<TProjectPipe *> list;
            for (auto &pipe : Pipes)
                list.append(pipe.get());
            return list;
        };
        // Reads Options at the time of the call. A test can therefore set NoSelRemoved in the
        // middle and see the answer of an existing table row change.
        services.PipeOptions = [this]() { return Options; };
        // The material modules come before the AddMaterial calls, because these write into the
        // catalogue of Lam, and before the modules for constructions, elements and systems.
        Lam = std::make_unique<TDM_CatBCMatLam>();
        R = std::make_unique<TDM_CatBCMatR>();
        Mat = std::make_unique<TDM_CatBCMat>();
        // The second argument is the thermal conductivity, from which the expected resistances
        // follow: 0.03 m of "DAEMM" give 0.03 / 0.04 = 0.75, and 0.2 m of "BETON" give 0.2 / 2.0 =
        // 0.1.
        AddMaterial(QStringLiteral("ESTRICH"), 1.2, 22);
        AddMaterial(QStringLiteral("DAEMM"), 0.04, 1);
        AddMaterial(QStringLiteral("DAEMM2"), 0.035, 1);
        AddMaterial(QStringLiteral("BETON"), 2.0, 2);
        // Left without a type on purpose: for such a ceiling the system calculates with the
        // conductivity entered by the designer, not with the 1.0 given here.
        AddMaterial(QStringLiteral("DECKE"), 1.0, UndefInt);
        // The entry that stands for "no layer". Choosing it for the insulation leaves the
        // thickness undefined and the list of lower layers empty, so its conductivity plays no
        // part.
        AddMaterial(QStringLiteral("MANGEL"), 1.0, 0);
        Module = std::make_unique<TDM_CatUFRadiators>();
        Elements = std::make_unique<TDM_CatUFSystemElements>();
        Catalogue = std::make_unique<TDM_CatUFSystems>();
    }
    // Closes the modules in the reverse of the order in which SetUp opened them. The services are
    // restored last, so a module that still asks for a pipe while closing reaches the closures,
    // whose pipes are still alive.
    void TearDown() override
    {
        Catalogue.reset();
        Elements.reset();
        Module.reset();
        Mat.reset();
        R.reset();
        Lam.reset();
        ProjectItemServices() = FSavedServices;
    }
    // Release hands the item to the catalogue, which owns it from then on. Lam must be open, so
    // this cannot be called before SetUp has created it.
    void AddMaterial(const QString &symbol, double lambda, qint32 typ)
    {
        auto item = std::make_unique<TCatBCMatLamItem>();
        item->SetSymbol(symbol);
        item->SetLamSW(lambda);
        item->SetTyp(typ);
        Lam->Cat()->AddItem(item.release(), false);
    }
    // The pointer returned stays valid when further pipes are added: the vector may move its
    // unique_ptrs, but the pipes themselves stay where they are. Tests use it to change the
    // producer or a row afterwards.
    TUFPipe *AddPipe(const QString &symbol, std::vector<TRow> rows)
    {
        Pipes.push_back(std::make_unique<TUFPipe>(symbol, std::move(rows)));
        return Pipes.back().get();
    }
    // A system of the systems catalogue, of the producer of the pipes.
    TCatUFSystemItem *AddSystem(const QString &symbol, qint32 typ)
    {
        // The catalogue creates the item in its own class, hence the cast from the base class. The
        // system belongs to the catalogue after AddItem; the pointer returned is for setting
        // further slots.
        auto *system = static_cast<TCatUFSystemItem *>(Catalogue->CatGetNewItem());
        system->SetSymbol(symbol);
        system->SetTyp(typ);
        system->SetDisplayProducer(QStringLiteral("P"));
        Catalogue->Cat()->AddItem(system, false);
        return system;
    }
    // A tacker system whose clips "<symbol>-K" hold pipes of the outer diameters given (±0.5 mm),
    // two clips a metre.
    TCatUFSystemItem *AddTackerSystem(const QString &symbol, std::initializer_list<double> douts)
    {
        auto *clips = new TCatKlipsDoTakeraItem;
        clips->SetSymbol(symbol + QStringLiteral("-K"));
        for (double dout : douts) {
            // Inserting at the index equal to the count appends the row, so the rows stand in the
            // order of the diameters given.
            auto *row = static_cast<TKlipsDoTakeraSizeItem *>(clips->InsertSize(clips->GetSizeCount()));
            // Half a millimetre to each side keeps neighbouring pipes apart. For 0.016 the clip
            // takes 0.0155 to 0.0165, for 0.020 it takes 0.0195 to 0.0205, and a pipe of 0.014
            // fits neither.
            row->SetD_DnzMin(dout - 0.0005);
            row->SetD_DnzMax(dout + 0.0005);
            row->SetD_UsageUnitsCount(2);
        }
        Elements->Cat()->AddItem(clips, false);
        TCatUFSystemItem *system = AddSystem(symbol, 1);
        // The slot refers to the clips by symbol, not by pointer, so the element must be in the
        // elements catalogue under exactly this symbol. A system of type 1 already has a slot for
        // clips, which is why the result is used without a check for null.
        system->FindSlotByType(TCatKlipsDoTakeraItem::KTyp)->SetD_Symbol(clips->GetSymbol());
        return system;
    }
    // A layer element of the kind with one size row per material, in the system's slot of the kind.
    void AddLayerElement(TCatUFSystemItem *system, TCustomCatUFSystemElementSizesItem *element,
                         const QString &symbol, QStringList materials)
    {
        // Adds one size row for each material, puts the element into the catalogue, which takes it
        // over, and then links it through a slot. The materials of these rows become the system's
        // list for that layer, in the same order, so the first one is what an empty entry falls
        // back to.
        element->SetSymbol(symbol);
        for (const QString &material : materials)
            static_cast<TCustomBCMatSystemElementItemSize *>(element->InsertSize(element->GetSizeCount()))
                ->SetBCMatSymbol(material);
        Elements->Cat()->AddItem(element, false);
        // A slot of the element's kind is reused if the system type brings one; otherwise a new
        // slot is appended. Without the second way, elements that the type does not provide for
        // could not be linked.
        TUFSystemElementItem *slot = system->FindSlotByType(element->GetTyp());
        if (!slot)
            slot = system->InsertSlot(system->GetSlotCount());
        slot->SetD_Symbol(symbol);
    }
    // A tacker system for DN 16 and DN 20 (the clips allow 0.05 to 0.30 m), a cement screed
    // "ESTRICH" and an insulation of "DAEMM" or "DAEMM2".
    TCatUFSystemItem *AddTacker(const QString &symbol)
    {
        TCatUFSystemItem *system = AddTackerSystem(symbol, {0.016, 0.020});
        // The flag is what GetScreedNeedsPlasticiser later reports. The system reads it from the
        // element whose material is the chosen screed.
        auto *screed = new TCatJastrychItem;
        screed->SetNeedPlastyfikator(true);
        AddLayerElement(system, screed, symbol + QStringLiteral("-J"), {QStringLiteral("ESTRICH")});
        AddLayerElement(system, new TCatIzolacjaDodatkowaItem, symbol + QStringLiteral("-I"),
                        {QStringLiteral("DAEMM"), QStringLiteral("DAEMM2")});
        return system;
    }
    // The rail system "RAIL": rails "R1" for DN 16 at 0.10 to 0.20 and DN 20 at 0.15 to 0.20, a
    // screed "J1" of "ESTRICH" that needs a plasticiser and an insulation "I1" of "DAEMM" and
    // "DAEMM2". The rail is no fixed element of the type: it gets a slot of its own.
    TCatUFSystemItem *AddRail()
    {
        auto *rail = new TCatListwaItem;
        rail->SetSymbol(QStringLiteral("R1"));
        // Each tuple holds the smallest and largest outer diameter and the smallest spacing. With
        // a largest spacing of 0.20 and steps of 0.05 the first row gives 0.10, 0.15 and 0.20, the
        // second 0.15 and 0.20. The table lists the union of both, and the DN 20 row marks 0.10
        // with -127.
        for (const auto &[dnzMin, dnzMax, tMin] : {std::tuple{0.015, 0.017, 0.10}, std::tuple{0.019, 0.021, 0.15}}) {
            auto *row = static_cast<TListwaSizeItem *>(rail->InsertSize(rail->GetSizeCount()));
            row->SetD_L(2);
            row->SetD_DnzMin(dnzMin);
            row->SetD_DnzMax(dnzMax);
            row->SetD_TMin(tMin);
            row->SetD_TMax(0.20);
            row->SetD_TStep(0.05);
            // The rail owns the rows; these pointers are kept so that a test can change the
            // manufacturer's data later. They must not be used after Elements has been closed.
            RailRows.push_back(row);
        }
        Elements->Cat()->AddItem(rail, false);
        TCatUFSystemItem *system = AddSystem(QStringLiteral("RAIL"), 2);
        system->InsertSlot(system->GetSlotCount())->SetD_Symbol(QStringLiteral("R1"));
        auto *screed = new TCatJastrychItem;
        screed->SetNeedPlastyfikator(true);
        AddLayerElement(system, screed, QStringLiteral("J1"), {QStringLiteral("ESTRICH")});
        AddLayerElement(system, new TCatIzolacjaDodatkowaItem, QStringLiteral("I1"),
                        {QStringLiteral("DAEMM"), QStringLiteral("DAEMM2")});
        return system;
    }
    // The system to which others turn for empty entries. It belongs to the module's hidden
    // construction, so the reference is valid only while Module is open.
    TDatUFRadSystem &Default() { return *Module->DefaultSystem(); }

    TProjectItemServices FSavedServices;
    TPipeSelectionOptions Options;
    // Owns the pipes whose plain pointers the services hand out. It is emptied only with the
    // fixture, after the modules have been closed.
    std::vector<std::unique_ptr<TUFPipe>> Pipes;
    TBoxCapture Boxes;
    std::unique_ptr<TDM_CatBCMatLam> Lam;
    std::unique_ptr<TDM_CatBCMatR> R;
    std::unique_ptr<TDM_CatBCMat> Mat;
    std::unique_ptr<TDM_CatUFRadiators> Module;
    std::unique_ptr<TDM_CatUFSystemElements> Elements;
    std::unique_ptr<TDM_CatUFSystems> Catalogue;
    // The rows of the rail "R1": DN 16, DN 20.
    std::vector<TListwaSizeItem *> RailRows;
};

// ------------------------------------------------------------------ floor temperature limits

TEST(FloorTemperatureTest, LimitsOfTheOccupiedAndThePeripheralZone)
{
    // One room temperature with the variant and the limits expected for the occupied zone (Max)
    // and the peripheral zone (PMax).
    struct TCase {
        double Ti;
        qint32 Variant;
        double Max, PMax;
    };
    // The figures fit Ti + 9 for the occupied zone, held at 35 in variant 0: 20 gives 29, 24 gives
    // 33, and 28 gives 35 instead of 37. Variant 1 has no such cap, so 28 gives 37, and its
    // peripheral limit fits Ti + 15, which is 43 for 28. In variant 2 the occupied limit is
    // uncapped as well, while the peripheral one is 35.
    for (const TCase &c : {TCase{20, 0, 29, 35}, TCase{24, 0, 33, 35}, TCase{28, 0, 35, 35}, TCase{28, 1, 37, 43},
                           TCase{20, 1, 29, 35}, TCase{30, 2, 39, 35}}) {
        EXPECT_DOUBLE_EQ(CalcTFloorMax(c.Ti, c.Variant), c.Max) << c.Ti << " " << c.Variant;
        EXPECT_DOUBLE_EQ(CalcTFloorPMax(c.Ti, c.Variant), c.PMax) << c.Ti << " " << c.Variant;
    }
    // An undefined room temperature must give an undefined limit; a number here would mean that
    // the marker had been used in the sum.
    EXPECT_TRUE(IsUndefinedReal(CalcTFloorMax(U)));
    EXPECT_TRUE(IsUndefinedReal(CalcTFloorPMax(U, 1)));
}

// ------------------------------------------------------------------ resistances

class ResistanceTest : public UFConstructionTest {
protected:
    // Enters a layer in one of the two lists of the construction. Within the upper list the layer
    // added last lies next to the pipes, so the order of the calls decides which layer the pipe
    // eats into first.
    TDatBCMatLayer *Add(TObjectCollection *, bool top, const QString &symbol, double d)
    {
        TDatBCMatLayer *layer = top ? Item.AddLayerTop() : Item.AddLayerBottom();
        layer->SetD_DisplaySymbol(symbol);
        layer->SetD_D(d);
        return layer;
    }
    // The common case for the expected numbers: a 16 mm pipe, 65 mm of screed above, 30 mm of
    // insulation below and covering 0, which adds no row to the construction table. Only the
    // radiator type varies, since it decides on which side the pipe's diameter is taken away.
    void Build(qint32 type)
    {
        TDatUFRadSystem &system = *Item.GetUFRadSystem();
        system.SetD_ENRadiatorType(type);
        system.SetD_FloorCovering(0);
        Item.SetD_PipeDe(0.016);
        Add(nullptr, true, QStringLiteral("ESTRICH"), 0.065);
        Add(nullptr, false, QStringLiteral("DAEMM"), 0.03);
    }
    TCatUFRadiatorItem Item;
};

TEST_F(ResistanceTest, TypeALosesThePipeAboveTypeBBelow)
{
    Build(0);
    // In type 0 the pipe lies in the screed: 0.065 - 0.016 leaves 0.049 m at conductivity 1.2. The
    // insulation keeps its full 0.03 / 0.04 = 0.75.
    EXPECT_NEAR(Item.GetRTopWithoutFloorCovering(), 0.049 / 1.2, 1e-12);
    EXPECT_NEAR(Item.GetRBottom(), 0.75, 1e-12);
    // With the pipe in the screed the lower resistance does not depend on the spacing, so even a
    // spacing of 0 gives a value. After the change to type 1 the same call has to be undefined,
    // because the spacing then becomes a divisor.
    EXPECT_NEAR(Item.GetRBottomForSpacing(0), 0.75, 1e-12);
    EXPECT_EQ(Item.GetTyp(), 150);

    Item.GetUFRadSystem()->SetD_ENRadiatorType(1);
    EXPECT_NEAR(Item.GetRTopWithoutFloorCovering(), 0.065 / 1.2, 1e-12);
    EXPECT_NEAR(Item.GetRBottom0(), 0.75, 1e-12);
    // In type 1 the pipe lies in the insulation, which loses 16 of its 30 mm right below the pipe:
    // 0.014 / 0.04 = 0.35. GetRBottom0 still gives the value without that loss.
    EXPECT_NEAR(Item.GetRBottom(), 0.014 / 0.04, 1e-12);
    EXPECT_TRUE(IsUndefinedReal(Item.GetRBottomForSpacing(0)));
    // A mean weighted by width over one spacing of 0.1 m: 0.016 m lie under the pipe with 0.35 and
    // the other 0.084 m have the full 0.75. That is (0.063 + 0.0056) / 0.1 = 0.686.
    EXPECT_NEAR(Item.GetRBottomForSpacing(0.1), (0.084 * 0.75 + 0.016 * 0.35) / 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(Item.GetLambdaIns(), 0.04);
    EXPECT_EQ(Item.GetTyp(), 150);
}

TEST_F(ResistanceTest, ThickPipeGoesOnIntoTheNextLayerUpwards)
{
    Item.GetUFRadSystem()->SetD_ENRadiatorType(0);
    Item.GetUFRadSystem()->SetD_FloorCovering(0);
    Item.SetD_PipeDe(0.016);
    Add(nullptr, true, QStringLiteral("BETON"), 0.05);   // R 0.025
    Add(nullptr, true, QStringLiteral("ESTRICH"), 0.012); // R 0.01, all of it taken
    // The 16 mm pipe uses up the 12 mm screed, which was added last and so lies next to it, and
    // takes the remaining 4 mm from the concrete. Four of 50 mm are 8 percent of 0.025, so 0.025 -
    // 0.002 = 0.023 is left.
    EXPECT_NEAR(Item.GetRTopWithoutFloorCovering(), 0.025 + 0.01 - 0.01 - 0.004 / 0.05 * 0.025, 1e-12);
    // Less than 1e-5 m left stops the walk.
    Item.SetD_PipeDe(0.012 + 0.000005);
    // Here 0.000005 m reach beyond the screed. If the walk went on, the concrete would lose
    // 0.0000025, far more than the tolerance of 1e-12, so the test does tell the two results
    // apart.
    EXPECT_NEAR(Item.GetRTopWithoutFloorCovering(), 0.025, 1e-12);
}

TEST_F(ResistanceTest, ConstructionTableStartsWithTheCoveringWhenThereIsOne)
{
    Build(0);
    Add(nullptr, false, QStringLiteral("BETON"), U); // no thickness: no row
    EXPECT_EQ(Item.GetTabRowCount(), 2);
    EXPECT_EQ(Item.GetTabRowObject(0), Item.GetMatLayersTop()->At(0));
    EXPECT_EQ(Item.GetTabRowObject(1), Item.GetMatLayersBottom()->At(0));
    EXPECT_EQ(Item.GetTabRowObject(2), nullptr);
    // With a covering the system itself becomes row 0, since the covering is an entry of the
    // system and not a layer of the lists. The layers move down by one, and code that maps a row
    // to a layer has to allow for that.
    Item.GetUFRadSystem()->SetD_FloorCovering(5);
    EXPECT_EQ(Item.GetTabRowCount(), 3);
    EXPECT_EQ(Item.GetTabRowObject(0), Item.GetUFRadSystem());
    EXPECT_EQ(Item.GetTabRowObject(2), Item.GetMatLayersBottom()->At(0));
}

TEST_F(ResistanceTest, WithoutMaterialsOnlyTheCoveringCounts)
{
    Item.GetUFRadSystem()->SetD_FloorCovering(3);
    // Without any layer the two layer resistances are undefined, yet GetRTop still returns the
    // 0.012 of covering 3. A defined upper resistance therefore does not show that the
    // construction is complete; CanCalc does.
    EXPECT_TRUE(IsUndefinedReal(Item.GetRTopWithoutFloorCovering()));
    EXPECT_TRUE(IsUndefinedReal(Item.GetRBottom()));
    EXPECT_DOUBLE_EQ(Item.GetRTop(), 0.012);
    EXPECT_FALSE(Item.CanCalc());
}

// ------------------------------------------------------------------ DN and spacing table

TEST_F(UFConstructionTest, LinesOfTheManufacturersSystemMakeTheTable)
{
    // Clips hold DN 16 and DN 20, not DN 14; any DN they hold may be laid at 0.05 to 0.30 m.
    AddTacker(QStringLiteral("TACK"));
    AddPipe(QStringLiteral("PEX"), {{14, 0.014}, {16, 0.016}, {20, 0.020}});
    TDatUFRadSystem system;
    system.SetD_DisplaySymbol(QStringLiteral("TACK"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    ExpectSpacings(system, {0.05, 0.10, 0.15, 0.20, 0.25, 0.30});
    ASSERT_EQ(system.GetDnItemCount(), 2);
    EXPECT_EQ(States(system, 16), std::vector<qint8>(6, -128));
    EXPECT_EQ(States(system, 20), std::vector<qint8>(6, -128));
    EXPECT_EQ(system.FindDnItem(14), nullptr);
    // The row index counts the rows of the pipe, not those of the table. DN 14 is pipe row 0 and
    // has no table row, so the table's first entry, DN 16, points to pipe row 1.
    EXPECT_EQ(system.GetDnItem(0)->GetRowIndex(), 1);
    EXPECT_EQ(system.GetDnItem(1)->GetRowIndex(), 2);
    EXPECT_EQ(system.GetDnItem(1)->GetDnStr(), QStringLiteral("20x2"));
}

TEST_F(UFConstructionTest, SystemWithoutManufacturersElementsBuildsItsSpacingsFromItsRange)
{
    AddSystem(QStringLiteral("KEIN"), 6);
    AddPipe(QStringLiteral("PEX"), {{14, 0.014}, {16, 0.016}, {17, 0.017}, {20, 0.02}, {25, 0.025}});
    struct TCase {
        const char *Tmin, *Tmax, *Tstep;
        size_t Spacings;
        bool Fault;
    };
    // The number of spacings is (Tmax - Tmin) / Tstep + 1: 0.05 to 0.30 by 0.05 gives 6, and equal
    // limits give 1. A step of zero, a negative step and reversed limits are faults. So are too
    // many spacings: 0 to 0.995 by 0.005 gives 200 and passes, whereas 0.05 to 0.30 by 0.001 would
    // give 251 and is refused.
    for (const TCase &c : {TCase{"0.05", "0.30", "0.05", 6, false}, TCase{"0.1", "0.1", "0.01", 1, false},
                           TCase{"0.05", "0.30", "0", 0, true}, TCase{"0.05", "0.30", "0.001", 0, true},
                           TCase{"0.05", "0.30", "-0.05", 0, true}, TCase{"0.30", "0.05", "0.05", 0, true},
                           TCase{"0", "1.5", "0.005", 0, true}, TCase{"0", "0.995", "0.005", 200, false}}) {
        TDatUFRadSystem system;
        system.SetD_ForTmin(QString::fromLatin1(c.Tmin));
        system.SetD_ForTmax(QString::fromLatin1(c.Tmax));
        system.SetD_ForTstep(QString::fromLatin1(c.Tstep));
        // The DN limits include both ends. Of the pipe's 14, 16, 17, 20 and 25 the rows 16, 17 and
        // 20 remain, hence the three items expected below. A spacing fault leaves no rows at all,
        // even though these DNs would fit.
        system.SetD_ForDnMin(QStringLiteral("16"));
        system.SetD_ForDnMax(QStringLiteral("20"));
        system.SetD_DisplaySymbol(QStringLiteral("KEIN"));
        system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
        SCOPED_TRACE(c.Tstep);
        EXPECT_EQ(Spacings(system).size(), c.Spacings);
        EXPECT_EQ(system.GetDnTableFault() == TDatUFRadSystem::TDnTableFault::SpacingRange, c.Fault);
        EXPECT_EQ(system.GetDnItemCount(), c.Fault ? 0 : 3);
        if (c.Spacings == 6) {
            ExpectSpacings(system, {0.05, 0.10, 0.15, 0.20, 0.25, 0.30});
            EXPECT_EQ(system.GetDnItem(0)->GetDn(), 16);
            EXPECT_EQ(system.GetDnItem(2)->GetDn(), 20);
            // Below 0.06 m an undefined state is not available without a default row.
            EXPECT_EQ(system.GetDnItem(0)->GetTItemsState(),
                      (std::vector<bool>{false, true, true, true, true, true}));
        }
    }
}

TEST_F(UFConstructionTest, UnusableSpacingRangeFailsTheConstructionCheck)
{
    AddSystem(QStringLiteral("KEIN"), 6);
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}});
    TCatUFRadiatorItem item;
    item.SetSymbol(QStringLiteral("B2"));
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    system.SetD_ForTmin(QStringLiteral("0.05"));
    system.SetD_ForTmax(QStringLiteral("0.30"));
    system.SetD_ForTstep(QStringLiteral("0"));
    system.SetD_ForDnMin(QStringLiteral("16"));
    system.SetD_ForDnMax(QStringLiteral("16"));
    system.SetD_DisplaySymbol(QStringLiteral("KEIN"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    TErrorsWriter writer;
    // Errors reported while the scope lives go to this writer, so the test can read their text and
    // level instead of only counting them.
    TErrorsWriterScope scope(&writer);
    // Starts as true so that the check has to clear it: the failure must show both in the result
    // and in this flag.
    bool ok = true;
    TCheckCounts counts;
    EXPECT_FALSE(item.CheckData(ok, counts));
    EXPECT_FALSE(ok);
    EXPECT_EQ(counts.Errors, 1);
    // The fault has to be an error, with a level of at least 4. The warnings that other tests
    // expect have level 3 and leave CheckData successful.
    EXPECT_TRUE(std::any_of(writer.Items().begin(), writer.Items().end(), [](const auto &entry) {
        return entry->GetText().contains(QStringLiteral("Tabelle der Rohrabstände")) && entry->GetLevel() >= 4;
    }));
    EXPECT_EQ(system.GetDnItemCount(), 0);
}

TEST_F(UFConstructionTest, ChoicesSurviveARebuildAndDropOutWithTheirSpacing)
{
    AddRail();
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TDatUFRadSystem system;
    system.SetD_DisplaySymbol(QStringLiteral("RAIL"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    // Spacings 0.10, 0.15, 0.20; DN 20 is not offered 0.10.
    system.FindDnItem(16)->SetState(1, 0);
    system.FindDnItem(20)->SetState(0, 5); // not offered: stays so
    system.FindDnItem(20)->SetD_EnabledExt(0);
    system.RebuildDnTable();
    // The switched-off 0.15 of DN 16 is still 0 after the rebuild, and the state 5 offered to DN
    // 20 for 0.10 has left no trace beside the -127.
    EXPECT_EQ(States(system, 16), (std::vector<qint8>{-128, 0, -128}));
    EXPECT_EQ(States(system, 20), (std::vector<qint8>{-127, -128, -128}));
    EXPECT_FALSE(system.FindDnItem(20)->GetEnabled());
    // A DN that is switched off keeps its row and its states, but it is left out of the list of
    // DNs to choose from.
    EXPECT_EQ(system.GetDnList(), QList<qint32>{16});

    // The manufacturer's rails for DN 16 no longer hold 0.10 m.
    RailRows[0]->SetD_TMin(0.15);
    system.RebuildDnTable();
    // Raising the first rail row to 0.15 removes 0.10 from the table altogether, since DN 20 never
    // had it. The 0 of DN 16 moves from index 1 to index 0 with its spacing of 0.15: choices are
    // carried over by spacing, not by position.
    ExpectSpacings(system, {0.15, 0.20});
    EXPECT_EQ(States(system, 16), (std::vector<qint8>{0, -128}));
    EXPECT_EQ(system.FindDnItem(20)->GetD_EnabledExt(), 0);
}

TEST_F(UFConstructionTest, RowsFollowTheDefaultRowOfTheSameSystemAndPipe)
{
    AddSystem(QStringLiteral("KEIN"), 6);
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.02}});
    for (TDatUFRadSystem *system : {&Default(), static_cast<TDatUFRadSystem *>(nullptr)}) {
        if (!system)
            break;
        system->SetD_ForTmin(QStringLiteral("0.05"));
        system->SetD_ForTmax(QStringLiteral("0.15"));
        system->SetD_ForTstep(QStringLiteral("0.05"));
        system->SetD_ForDnMin(QStringLiteral("16"));
        system->SetD_ForDnMax(QStringLiteral("20"));
        system->SetD_DisplaySymbol(QStringLiteral("KEIN"));
        system->SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    }
    TCatUFRadiatorItem construction;
    TDatUFRadSystem &own = *construction.GetUFRadSystem();
    own.RebuildDnTable();
    ASSERT_EQ(own.GetDnItemCount(), 2);
    const TDatUFRadSystemDnItem &row = *own.FindDnItem(16);
    // The default has chosen nothing either, so the general rule applies and spacings under 0.06 m
    // are off. Of 0.05, 0.10 and 0.15 only the first is affected.
    EXPECT_EQ(row.GetTItemsState(), (std::vector<bool>{false, true, true}));
    // State 1 in the default makes even 0.05 available, and state 0 takes 0.15 away. The
    // construction's row shows both at once, without a rebuild, because its own states are still
    // -128 and the default is looked up at each question.
    Default().FindDnItem(16)->SetState(0, 1);
    Default().FindDnItem(16)->SetState(2, 0);
    EXPECT_EQ(row.GetTItemsState(), (std::vector<bool>{true, true, false}));
    Default().FindDnItem(20)->SetD_EnabledExt(0);
    // The Ext getter tells where an answer comes from: 2 and -2 stand for an inherited yes and no,
    // while the stored value is 0 or 1 when the designer has decided. Code that tests only for
    // zero would take -2 for a yes.
    EXPECT_EQ(own.FindDnItem(20)->GetEnabledExt(), -2);
    // Without a default row the pipe options decide.
    AddPipe(QStringLiteral("PEX2"), {{16, 0.016}, {20, 0.02}})->Rows[1].Removed = true;
    TDatUFRadSystem alone;
    alone.SetD_ForTmin(QStringLiteral("0.05"));
    alone.SetD_ForTmax(QStringLiteral("0.15"));
    alone.SetD_ForTstep(QStringLiteral("0.05"));
    alone.SetD_ForDnMin(QStringLiteral("16"));
    alone.SetD_ForDnMax(QStringLiteral("20"));
    alone.SetD_DisplaySymbol(QStringLiteral("KEIN"));
    alone.SetD_PipesDisplaySymbol(QStringLiteral("PEX2"));
    EXPECT_EQ(alone.FindDnItem(20)->GetEnabledExt(), 2);
    // No rebuild follows: the row asks for the pipe options each time. DN 20 is marked as removed,
    // so its answer turns from 2 to -2 as soon as removed rows may no longer be selected.
    Options.NoSelRemoved = true;
    EXPECT_EQ(alone.FindDnItem(20)->GetEnabledExt(), -2);
}

// A construction whose own DN and spacing ranges differ from the default system's (same system and
// pipe) follows the default row of its own DN and, per spacing, the default's state of that same
// spacing, not the row and entry at the same position.
TEST_F(UFConstructionTest, RowsFollowTheDefaultOfTheSameDnAndSpacing)
{
    AddSystem(QStringLiteral("KEIN"), 6);
    AddPipe(QStringLiteral("PEX"), {{14, 0.014}, {16, 0.016}, {20, 0.02}});
    // Gives both systems the same manufacturer's system and pipe, upper limits and step, and lets
    // only the lower ends differ. That shifts rows and spacings against each other, so looking up
    // by position would give wrong results.
    const auto range = [](TDatUFRadSystem &system, const char *tmin, const char *dnMin) {
        system.SetD_ForTmin(QString::fromLatin1(tmin));
        system.SetD_ForTmax(QStringLiteral("0.30"));
        system.SetD_ForTstep(QStringLiteral("0.05"));
        system.SetD_ForDnMin(QString::fromLatin1(dnMin));
        system.SetD_ForDnMax(QStringLiteral("20"));
        system.SetD_DisplaySymbol(QStringLiteral("KEIN"));
        system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    };
    // The default: DN 14, 16, 20 at 0.05 ... 0.30; the construction: DN 16, 20 at 0.10 ... 0.30.
    range(Default(), "0.05", "14");
    TCatUFRadiatorItem construction;
    TDatUFRadSystem &own = *construction.GetUFRadSystem();
    range(own, "0.10", "16");
    own.RebuildDnTable();
    ASSERT_EQ(own.GetDnItemCount(), 2);
    const TDatUFRadSystemDnItem &row16 = *own.FindDnItem(16);
    // 0.05 m of the default is off (below 0.06 m): 0.10 m stays on.
    EXPECT_EQ(row16.GetTItemsState(), std::vector<bool>(5, true));
    // Index 1 of the default is 0.10 m, which is index 0 in the construction. The false value must
    // therefore appear in the first place of the expected list and not in the second.
    Default().FindDnItem(16)->SetState(1, 0); // the default's 0.10 m
    EXPECT_EQ(row16.GetTItemsState(), (std::vector<bool>{false, true, true, true, true}));
    // DN 14 off in the default leaves DN 16; DN 16 off takes it.
    Default().FindDnItem(14)->SetD_EnabledExt(0);
    EXPECT_EQ(row16.GetEnabledExt(), 2);
    Default().FindDnItem(16)->SetD_EnabledExt(0);
    EXPECT_EQ(row16.GetEnabledExt(), -2);
    EXPECT_EQ(own.FindDnItem(20)->GetEnabledExt(), 2);
}

TEST_F(UFConstructionTest, SpacingQueriesOfTheConstruction)
{
    // DN 16 at 0.10 to 0.20, DN 20 at 0.15 and 0.20.
    AddRail();
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TCatUFRadiatorItem item;
    item.GetUFRadSystem()->SetD_DisplaySymbol(QStringLiteral("RAIL"));
    item.GetUFRadSystem()->SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    EXPECT_DOUBLE_EQ(item.GetMinSpacing(16), 0.10);
    EXPECT_DOUBLE_EQ(item.GetMaxSpacing(16), 0.20);
    EXPECT_DOUBLE_EQ(item.GetMinSpacing(20), 0.15);
    EXPECT_EQ(item.GetSpacingCount(20), 2);
    // The index counts only the spacings offered to the DN. In the whole list 0.20 has index 2,
    // but DN 20 starts at 0.15, so here it has index 1. An index is therefore of no use together
    // with another DN.
    EXPECT_EQ(item.GetSpacingIndex(20, 0.20), 1);
    EXPECT_EQ(item.GetSpacingIndex(20, 0.15), 0);
    // A DN without row: the whole list.
    EXPECT_DOUBLE_EQ(item.GetMaxSpacing(25), 0.20);
    EXPECT_EQ(item.GetSpacingCount(25), 3);
    EXPECT_EQ(item.GetSpacingIndex(UndefInt, 0.2), 2);
}

// ------------------------------------------------------------------ fall-backs

TEST_F(UFConstructionTest, EmptySystemFollowsTheDefaultOfTheSameManufacturersSystem)
{
    AddTacker(QStringLiteral("TACK"));
    AddTackerSystem(QStringLiteral("OTHER"), {0.016});
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    AddPipe(QStringLiteral("ALU"), {{20, 0.020}})->Producer = QStringLiteral("Q");
    TDatUFRadSystem &def = Default();
    def.SetD_DisplaySymbol(QStringLiteral("TACK"));
    def.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    def.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM2"));
    def.SetD_ForInsulationD(QStringLiteral("0.04"));
    def.SetD_ForScreedD(QStringLiteral("0.07"));
    def.SetD_ForLPipeMax(QStringLiteral("90"));
    def.SetD_ForTmin(QStringLiteral("0.12"));

    TCatUFRadiatorItem item;
    // Nothing is entered in this system. What the getters return below comes from the default or,
    // like the screed, from the manufacturer's system: the default names no screed, and "ESTRICH"
    // is the only one that "TACK" offers.
    TDatUFRadSystem &own = *item.GetUFRadSystem();
    EXPECT_EQ(own.GetDisplaySymbol(), QStringLiteral("TACK"));
    EXPECT_EQ(own.GetPipesDisplaySymbol(), QStringLiteral("PEX"));
    EXPECT_EQ(own.GetScreedDisplaySymbol(), QStringLiteral("ESTRICH"));
    EXPECT_DOUBLE_EQ(own.GetScreedD(), 0.07);
    EXPECT_EQ(own.GetInsulationDisplaySymbol(), QStringLiteral("DAEMM2"));
    EXPECT_DOUBLE_EQ(own.GetInsulationD(), 0.04);
    EXPECT_DOUBLE_EQ(own.GetLPipeMax(), 90);
    EXPECT_DOUBLE_EQ(own.GetTmin(), 0.12);
    item.UpdateLinks();
    EXPECT_EQ(item.GetMatLayersTop()->Count(), 1);
    EXPECT_EQ(item.GetMatLayersBottom()->Count(), 1);

    // Another manufacturer's system cuts the construction off.
    own.SetD_DisplaySymbol(QStringLiteral("OTHER"));
    EXPECT_EQ(own.GetPipesDisplaySymbol(), QString());
    // Its own insulation list offers only "no layer".
    EXPECT_EQ(own.GetInsulationDisplaySymbol(), QStringLiteral("MANGEL"));
    EXPECT_TRUE(IsUndefinedReal(own.GetInsulationD()));
    item.UpdateLinks();
    EXPECT_EQ(item.GetMatLayersBottom()->Count(), 0);
    EXPECT_DOUBLE_EQ(own.GetLPipeMax(), 120);
    // "ALU" is left out: it is of producer "Q" and its only row measures 20 mm, while the clips of
    // "OTHER" hold 16 mm.
    EXPECT_EQ(own.GetPipeList(), QStringList{QStringLiteral("PEX")});
}

TEST_F(UFConstructionTest, ChangingTheSystemKeepsOnlyAnAcceptedPipe)
{
    AddTacker(QStringLiteral("TACK"));
    // Its clips hold only 20 mm, so of the rows of "PEX" just DN 20 gets into the table. That row
    // is enough for the pipe to be accepted and kept.
    AddTackerSystem(QStringLiteral("ANY"), {0.020})->SetForAnyPipes(true);
    AddTackerSystem(QStringLiteral("NARROW"), {0.025});
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TDatUFRadSystem system;
    system.SetD_DisplaySymbol(QStringLiteral("TACK"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    system.SetD_DefDn(20);
    system.SetD_DisplaySymbol(QStringLiteral("ANY"));
    EXPECT_EQ(system.GetD_PipesDisplaySymbol(), QStringLiteral("PEX"));
    // The chosen DN is dropped on a change of system even though DN 20 exists in the new one.
    // GetDefDn has to find a DN by itself again.
    EXPECT_TRUE(IsUndefinedInt(system.GetD_DefDn()));
    EXPECT_EQ(system.GetDefDn(), 20); // the default DN 16 has no row here: the first enabled row
    system.SetD_DefDn(20);
    system.SetD_DisplaySymbol(QStringLiteral("NARROW"));
    // The clips of "NARROW" need 25 mm and no row of "PEX" has that, so the pipe entry is cleared.
    // Without a pipe there are no rows, and the default DN is undefined.
    EXPECT_EQ(system.GetD_PipesDisplaySymbol(), QString());
    EXPECT_TRUE(IsUndefinedInt(system.GetD_DefDn()));
    EXPECT_TRUE(IsUndefinedInt(system.GetDefDn()));
}

TEST_F(UFConstructionTest, LimitsCoveringAndCeilingFallBacks)
{
    AddTacker(QStringLiteral("TACK"));
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TDatUFRadSystem system;
    system.SetD_DisplaySymbol(QStringLiteral("TACK"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    // The default now names another system. The floor covering is still inherited from it further
    // down, so that fall-back, unlike the one for pipe and insulation, does not need the same
    // manufacturer's system.
    Default().SetD_DisplaySymbol(QStringLiteral("OTHER"));
    EXPECT_DOUBLE_EQ(system.GetLPipeMax(), 120);
    EXPECT_DOUBLE_EQ(system.GetLPipeMaxForDnRow(0), 100);
    // The pipe's own limits replace the general figures of 120 and 100 as soon as they are set.
    // Row 0 gets its 95, and the figure for the whole system is 80, the lower of the two.
    Pipes[0]->Rows[1].LOPMax = 80;
    Pipes[0]->Rows[0].LOPMax = 95;
    EXPECT_DOUBLE_EQ(system.GetLPipeMax(), 80);
    EXPECT_DOUBLE_EQ(system.GetLPipeMaxForDnRow(0), 95);

    // The own resistance of kind 254 comes from the default when neither has a text.
    Default().SetD_FloorCovering(254);
    Default().SetD_ForFloorCoveringResistance(QStringLiteral("0.13"));
    EXPECT_DOUBLE_EQ(system.GetFloorCoveringResistance(), 0.13); // kind follows the default too
    system.SetD_FloorCovering(254);
    // The number 0.2 does not count while the text beside it is empty: the default's text "0.13"
    // wins. Once the system has a text of its own, that one is used.
    system.SetD_FloorCoveringResistance(0.2);
    EXPECT_DOUBLE_EQ(system.GetFloorCoveringResistance(), 0.13);
    system.SetD_ForFloorCoveringResistance(QStringLiteral("0.05"));
    EXPECT_DOUBLE_EQ(system.GetFloorCoveringResistance(), 0.05);
    system.SetD_FloorCovering(3);
    EXPECT_DOUBLE_EQ(system.GetFloorCoveringResistance(), 0.012);
    // Leaving kind 254 for a listed covering also clears the resistance entered by hand, so it
    // cannot come back later with an old value.
    EXPECT_TRUE(IsUndefinedReal(system.GetD_FloorCoveringResistance()));

    // A ceiling material without type uses the entered thickness and conductivity.
    system.SetD_CeilingDisplaySymbol(QStringLiteral("DECKE"));
    system.SetD_ForCeilingD(QStringLiteral("0.2"));
    system.SetD_ForCeilingLambda(QStringLiteral("0.5"));
    // Thickness over conductivity as entered: 0.2 / 0.5 = 0.4. A conductivity of 0 must give an
    // undefined result, not a division by zero.
    EXPECT_DOUBLE_EQ(system.GetCeilingR(), 0.4);
    system.SetD_ForCeilingLambda(QStringLiteral("0"));
    EXPECT_TRUE(IsUndefinedReal(system.GetCeilingR()));
    system.SetD_CeilingDisplaySymbol(QStringLiteral("BETON"));
    // "BETON" has a type, so its catalogue conductivity of 2.0 counts and the "0" still entered is
    // ignored: 0.2 / 2.0 = 0.1.
    EXPECT_DOUBLE_EQ(system.GetCeilingR(), 0.1);
}

// ------------------------------------------------------------------ layer entries

TEST_F(UFConstructionTest, LayerEntriesAreJudgedOnlyWhenTheManufacturersSystemIsFound)
{
    AddTacker(QStringLiteral("TACK"));
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}});
    TCatUFRadiatorItem item;
    item.SetSymbol(QStringLiteral("A1"));
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    {
        // The systems catalogue is not there (yet): the entries stay and the check names them.
        TUFSystemCatalogueScope none(nullptr);
        system.SetD_DisplaySymbol(QStringLiteral("TACK"));
        system.SetD_InsulationDisplaySymbol(QStringLiteral("BETON"));
        system.SetD_ForInsulationD(QStringLiteral("0.05"));
        item.UpdateLinks();
        EXPECT_EQ(system.GetD_InsulationDisplaySymbol(), QStringLiteral("BETON"));
        EXPECT_EQ(system.GetD_ForInsulationD(), QStringLiteral("0.05"));
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        item.CheckData(ok, counts);
        ASSERT_FALSE(writer.Items().empty());
        EXPECT_TRUE(writer.Items().back()->GetText().contains(QStringLiteral("BETON")));
        EXPECT_EQ(writer.Items().back()->GetLevel(), 3);
    }
    // Found: an entry outside the list goes with its thickness.
    item.UpdateLinks();
    EXPECT_EQ(system.GetD_InsulationDisplaySymbol(), QString());
    EXPECT_EQ(system.GetD_ForInsulationD(), QString());
    EXPECT_EQ(system.GetInsulationDisplaySymbol(), QStringLiteral("DAEMM"));
    EXPECT_TRUE(system.UncheckedLayerSymbols().isEmpty());
}

// ------------------------------------------------------------------ the real systems catalogue

// The rail system "RAIL" of the systems catalogue built from the elements catalogue.
class UFConstructionOnCataloguesTest : public UFConstructionTest {
protected:
    void SetUp() override
    {
        // The base goes first, because AddRail writes into the element and system catalogues that
        // it opens.
        UFConstructionTest::SetUp();
        AddRail();
    }
};

TEST_F(UFConstructionOnCataloguesTest, ConstructionTakesTableAndLayersFromTheSystemsElements)
{
    AddPipe(QStringLiteral("PEX"), {{14, 0.014}, {16, 0.016}, {20, 0.020}});
    TDatUFRadSystem system;
    // Entered in small letters on purpose: the search ignores case, and UpdateLinks then replaces
    // the entry with the spelling of the catalogue.
    system.SetD_DisplaySymbol(QStringLiteral("rail"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    EXPECT_EQ(system.GetUFSystemItem(), Catalogue->FindSystem(QStringLiteral("RAIL")));
    system.UpdateLinks();
    EXPECT_EQ(system.GetTyp(), 2);
    EXPECT_EQ(system.GetD_DisplaySymbol(), QStringLiteral("RAIL"));
    // No rail holds DN 14.
    ExpectSpacings(system, {0.10, 0.15, 0.20});
    ASSERT_EQ(system.GetDnItemCount(), 2);
    EXPECT_EQ(States(system, 16), (std::vector<qint8>{-128, -128, -128}));
    EXPECT_EQ(States(system, 20), (std::vector<qint8>{-127, -128, -128}));
    EXPECT_EQ(system.ScreedList(), QStringList{QStringLiteral("ESTRICH")});
    // "MANGEL" is offered for the insulation and the damp-proof layer, but not for the screed,
    // which cannot be dropped. For a layer without an element in the system it is the only choice.
    EXPECT_EQ(system.InsulationList(),
              (QStringList{QStringLiteral("DAEMM"), QStringLiteral("DAEMM2"), QStringLiteral("MANGEL")}));
    EXPECT_EQ(system.DPCList(), QStringList{QStringLiteral("MANGEL")});
    system.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
    EXPECT_TRUE(system.GetScreedNeedsPlasticiser());
    EXPECT_FALSE(system.GetScreedIsAnhydrite());
    // Changes the element behind the system's back. The answers turn round at once, which shows
    // that the system asks the element each time and keeps no copy of the flag.
    dynamic_cast<TCatJastrychItem *>(Elements->FindElement(QStringLiteral("J1")))->SetNeedPlastyfikator(false);
    EXPECT_FALSE(system.GetScreedNeedsPlasticiser());
    EXPECT_TRUE(system.GetScreedIsAnhydrite());
}

TEST_F(UFConstructionOnCataloguesTest, EachLayerFindsTheSystemsElementOfItsMaterial)
{
    TDatUFRadSystem system;
    // Without a manufacturer's system no layer has an element.
    system.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
    EXPECT_EQ(system.GetScreedElement(), nullptr);
    system.SetD_DisplaySymbol(QStringLiteral("RAIL"));
    system.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
    system.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM2"));
    EXPECT_EQ(system.GetScreedElement(), Elements->FindElement(QStringLiteral("J1")));
    EXPECT_EQ(system.GetInsulationElement(), Elements->FindElement(QStringLiteral("I1")));
    // "MANGEL" drops the layer: no element supplies it; the system has no board or damp-proof element.
    system.SetD_DPCDisplaySymbol(QStringLiteral("MANGEL"));
    EXPECT_EQ(system.GetDPCElement(), nullptr);
    EXPECT_EQ(system.GetSystemBoardElement(), nullptr);
    // The published values the records and the printouts read by name.
    system.SetD_FloorCovering(3);
    EXPECT_EQ(system.ReadPublished(QStringLiteral("FloorCoveringDescription")).toString(),
              QStringLiteral("Keramikfliesen 0.012 m!+2!-·K/W"));
    EXPECT_EQ(system.ReadPublished(QStringLiteral("TsMax")).toDouble(), 55);
    EXPECT_EQ(system.ReadPublished(QStringLiteral("DetailedConstructionExt")).toInt(), -2);
    // No pipe has been chosen, so there are no DN rows, and the published index is 255 rather than
    // the position of a row.
    EXPECT_EQ(system.ReadPublished(QStringLiteral("DefDnIndex")).toInt(), 255);
}

// The pipe fields of a construction's system and of the default system drop down the pipes that
// suit the system, with their descriptions; without a system the list is empty.
TEST_F(UFConstructionOnCataloguesTest, ThePipeFieldsOfferThePipesOfTheSystem)
{
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    AddPipe(QStringLiteral("ALU"), {{14, 0.014}});
    TDatUFRadSystem system;
    system.SetD_DisplaySymbol(QStringLiteral("RAIL"));
    system.UpdateLinks();
    ASSERT_EQ(system.GetPipeList(), QStringList{QStringLiteral("PEX")}) << "no rail holds DN 14";
    for (const char *name : {"PF_UFSystemPipesDisplaySymbol", "PF_DefUFSystemPipesDisplaySymbol"}) {
        // The two field names differ in their prefix, and that decides which record must hold the
        // field. Each record has its own lookup, because the two systems can have different pipes
        // to offer.
        const bool own = QByteArray(name).startsWith("PF_UF");
        TCustomQXField *field = (own ? Module->R_DatSystem : Module->R_DefDatSystem)->FindFieldByName(QLatin1String(name));
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->LookUp(), own ? Module->LUp_DatSystemPipes : Module->LUp_DefDatSystemPipes);
    }
    TLookUp *pipes = Module->LUp_DatSystemPipes;
    // Filling replaces the former content, which is why the call with null further down leaves an
    // empty list and not the pipe from before. Caption and id are the symbol; the hint is the
    // pipe's description.
    TDM_CatUFRadiators::FillSystemPipes(pipes, &system);
    ASSERT_EQ(pipes->GetCount(), 1);
    EXPECT_EQ(pipes->GetItem(0)->GetCaption(), QStringLiteral("PEX"));
    EXPECT_EQ(pipes->GetItem(0)->GetIdStr(), QStringLiteral("PEX"));
    EXPECT_EQ(pipes->GetItem(0)->GetHint(), QStringLiteral("Rohr PEX"));
    TDM_CatUFRadiators::FillSystemPipes(pipes, nullptr);
    EXPECT_EQ(pipes->GetCount(), 0);
}

// ------------------------------------------------------------------ checks

TEST_F(UFConstructionTest, DnSpacingAndLayerChecks)
{
    AddTacker(QStringLiteral("TACK"));
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TCatUFRadiatorItem item;
    item.SetSymbol(QStringLiteral("A1"));
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    system.SetD_DisplaySymbol(QStringLiteral("TACK"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));

    EXPECT_TRUE(system.CheckDn(16, false));
    EXPECT_FALSE(system.CheckDn(25, false));
    EXPECT_EQ(LastCheckResult().Message,
              QStringLiteral("Es wurde ein falscher Nenndurchmesser DN = !B25!b [mm] angegeben."));

    // The last check result is shared and still holds the message about DN 25. It has to be
    // cleared first, or ckNone below would prove nothing.
    ClearCheckResult();
    // 0.15005 is 0.05 mm away from the offered 0.15 and counts as equal. 0.151 is 1 mm away and
    // gets a message, yet the result is still true: an unusual spacing is pointed out, not
    // refused.
    EXPECT_TRUE(system.CheckSpacing(false, 0.15005));
    EXPECT_EQ(LastCheckResult().Kind(), ckNone);
    EXPECT_TRUE(system.CheckSpacing(false, 0.151));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Rohrabstand")));
    EXPECT_FALSE(LastCheckResult().Message.contains(QStringLiteral("Nenndurchmesser")));

    EXPECT_TRUE(system.CheckScreedSymbol(QStringLiteral("estrich"), false));
    EXPECT_FALSE(system.CheckInsulationSymbol(QStringLiteral("beton"), false));
    EXPECT_EQ(LastCheckResult().Message,
              QStringLiteral("Das Element mit dem Symbol !BBETON!b darf nicht an dieser Stelle angewendet werden."));
    EXPECT_TRUE(system.CheckInsulationSymbol(QStringLiteral("MANGEL"), false));

    // Runs the whole check with a fresh writer and returns the row and text of each message. It
    // also insists that every one is warning 428 of level 3 and that the check succeeds, so a real
    // error cannot pass for a warning.
    const auto warnings = [&]() {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        EXPECT_TRUE(item.CheckData(ok, counts));
        std::vector<std::pair<qint32, QString>> found;
        for (const auto &entry : writer.Items()) {
            EXPECT_EQ(entry->ErrNo, 428) << entry->GetText().toStdString();
            EXPECT_EQ(entry->GetLevel(), 3);
            found.emplace_back(entry->Row(), entry->GetText());
        }
        return found;
    };
    EXPECT_TRUE(warnings().empty());
    // Every spacing of DN 20 switched off (the clips offer six).
    for (qint32 i = 0; i < 6; ++i)
        system.FindDnItem(20)->SetState(i, 0);
    auto found = warnings();
    ASSERT_EQ(found.size(), 1u);
    // The row number is the position in the DN table: DN 16 is row 0 and DN 20 is row 1.
    EXPECT_EQ(found[0].first, 1);
    EXPECT_TRUE(found[0].second.contains(QStringLiteral("DN= !B20x2!b mm"))) << found[0].second.toStdString();
    EXPECT_TRUE(found[0].second.contains(QStringLiteral("!BA1!b")));
    // With both DNs switched off, the warning about DN 20 must disappear, since a disabled row is
    // not examined for spacings. A single message about the whole construction takes its place.
    system.FindDnItem(16)->SetD_EnabledExt(0);
    system.FindDnItem(20)->SetD_EnabledExt(0);
    found = warnings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].second.contains(QStringLiteral("Es wurde kein verfügbarer Abstand")));
}

// ------------------------------------------------------------------ streams

TEST_F(UFConstructionTest, ConstructionRoundTripsAndReadingCarriesTheChoices)
{
    AddRail();
    AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TCatUFRadiatorItem item;
    item.SetSymbol(QStringLiteral("A1"));
    item.SetCatSymbol(QStringLiteral("K-77"));
    item.SetD_DefLocation(1);
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    system.SetD_DisplaySymbol(QStringLiteral("RAIL"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    system.SetD_DefDn(16);
    system.SetD_ForScreedD(QStringLiteral("0.07"));
    system.SetD_ForTmax(QStringLiteral("0.3"));
    system.SetD_FloorCovering(5);
    system.SetD_ENRadiatorType(1);
    system.FindDnItem(16)->SetState(1, 0);
    system.FindDnItem(20)->SetD_EnabledExt(0);
    // Builds the layers before storing, so that the stream contains layer lists with content and
    // not just the entries of the system.
    item.UpdateLinks();
    ASSERT_EQ(item.GetMatLayersTop()->Count(), 1);

    TObjectStream out;
    item.Store(out);
    const QByteArray bytes = out.MemoryData();
    TCatUFRadiatorItem back;
    auto in = StreamOf(bytes);
    back.Load(*in);
    EXPECT_EQ(in->BytesLeft(), 0);
    TObjectStream again;
    back.Store(again);
    // Storing the copy again must give the same bytes. This also covers stored data that no getter
    // below looks at, and the hex form makes a difference readable in the test output.
    EXPECT_EQ(ToHex(again.MemoryData()), ToHex(bytes));

    TDatUFRadSystem &read = *back.GetUFRadSystem();
    EXPECT_EQ(back.GetCatSymbol(), QStringLiteral("K-77"));
    EXPECT_EQ(read.GetD_DefDn(), 16);
    EXPECT_DOUBLE_EQ(read.GetScreedD(), 0.07);
    EXPECT_EQ(read.GetD_ForTmax(), QStringLiteral("0.3"));
    EXPECT_EQ(read.GetFloorCovering(), 5);
    EXPECT_EQ(read.GetENRadiatorType(), 1);
    EXPECT_EQ(States(read, 16), (std::vector<qint8>{-128, 0, -128}));
    EXPECT_EQ(read.FindDnItem(20)->GetD_EnabledExt(), 0);
    // The rows read must point to the system they were read into. A pointer to another system
    // would make them look up their states there.
    EXPECT_EQ(read.FindDnItem(16)->GetOwnerSystem(), &read);
    EXPECT_EQ(back.GetHumCond(), 0);
    EXPECT_EQ(back.GetMatLayersTop()->Count(), 1);
    EXPECT_TRUE(IsUndefinedReal(back.GetD_PipeDe()));

    // The manufacturer changed its rails meanwhile (DN 16 no longer at 0.10 m): the rows read only
    // carry the choices.
    RailRows[0]->SetD_TMin(0.15);
    TCatUFRadiatorItem rebuilt;
    auto in2 = StreamOf(bytes);
    rebuilt.Load(*in2);
    ExpectSpacings(*rebuilt.GetUFRadSystem(), {0.15, 0.20});
    // The stream still holds three states for DN 16 with the 0 at 0.15. The table is built from
    // the rail as it is now, and the choice is found again by its spacing.
    EXPECT_EQ(States(*rebuilt.GetUFRadSystem(), 16), (std::vector<qint8>{0, -128}));
}

// A construction read while its manufacturer's system or its pipe is not in the open catalogues
// keeps its DN rows and spacings as read: a check rebuilds nothing away, stored again it gives the
// same bytes, and once the catalogues hold both again the rebuilt table carries the choices.
TEST_F(UFConstructionTest, ReadingWithoutTheSystemOrThePipeKeepsTheChoices)
{
    AddRail();
    TUFPipe *pex = AddPipe(QStringLiteral("PEX"), {{16, 0.016}, {20, 0.020}});
    TCatUFRadiatorItem item;
    item.SetSymbol(QStringLiteral("A1"));
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    system.SetD_DisplaySymbol(QStringLiteral("RAIL"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    system.FindDnItem(16)->SetState(1, 0);
    system.FindDnItem(20)->SetD_EnabledExt(0);
    item.UpdateLinks();
    TObjectStream out;
    item.Store(out);
    const QByteArray bytes = out.MemoryData();

    // A later systems module with an empty catalogue stands for a project opened without the
    // manufacturer's catalogue; once it goes, the earlier catalogue is the one asked again.
    std::unique_ptr<TDM_CatUFSystems> emptySystems;
    const struct {
        const char *Missing;
        // Called with true it takes the system or the pipe away, with false it puts it back, so
        // the next case starts from complete catalogues again.
        std::function<void(bool)> Hide;
    } cases[] = {
        {"system", [&emptySystems](bool hide) { emptySystems = hide ? std::make_unique<TDM_CatUFSystems>() : nullptr; }},
        {"pipe", [pex](bool hide) { pex->Symbol = hide ? QStringLiteral("PEX-ALT") : QStringLiteral("PEX"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Missing);
        c.Hide(true);
        TCatUFRadiatorItem back;
        auto in = StreamOf(bytes);
        back.Load(*in);
        TDatUFRadSystem &read = *back.GetUFRadSystem();
        // These two calls would normally work the table out anew. With nothing to work it out from
        // they must leave the rows alone; an empty table here would lose the designer's choices at
        // the next save.
        read.UpdateLinks();
        read.RebuildDnTable();
        EXPECT_EQ(read.GetDnItemCount(), 2);
        ExpectSpacings(read, {0.10, 0.15, 0.20});
        TObjectStream again;
        back.Store(again);
        EXPECT_EQ(ToHex(again.MemoryData()), ToHex(bytes));

        c.Hide(false);
        read.UpdateLinks();
        // The rebuilt table equals the one kept, and the states confirm that the choices were
        // carried over and not replaced by fresh rows.
        ExpectSpacings(read, {0.10, 0.15, 0.20});
        EXPECT_EQ(States(read, 16), (std::vector<qint8>{-128, 0, -128}));
        ASSERT_NE(read.FindDnItem(20), nullptr);
        EXPECT_EQ(read.FindDnItem(20)->GetD_EnabledExt(), 0);
        EXPECT_EQ(read.GetDnList(), QList<qint32>{16});
    }

    // A system the designer names anew that no catalogue holds has no table.
    TCatUFRadiatorItem renamed;
    auto in = StreamOf(bytes);
    renamed.Load(*in);
    // Entering a new name is a decision and not a gap in the catalogues. The rows read belong to
    // "RAIL", so they are dropped.
    renamed.GetUFRadSystem()->SetD_DisplaySymbol(QStringLiteral("NIRGENDS"));
    EXPECT_EQ(renamed.GetUFRadSystem()->GetDnItemCount(), 0);
}

TEST_F(UFConstructionTest, SystemRecordsNameTheirFieldsByKind)
{
    TObjectStream own, def;
    TCatUFRadiatorItem item;
    item.GetUFRadSystem()->Store(own);
    Module->DefaultSystem()->Store(def);
    // Fields are stored under the checksum of their name, not under the name itself. The helper
    // therefore looks for the four checksum bytes, lowest byte first, anywhere in the stream.
    const auto contains = [](const QByteArray &bytes, const char *name) {
        const qint32 id = Crc32OfText(QString::fromLatin1(name));
        QByteArray le(4, 0);
        qToLittleEndian(id, le.data());
        return bytes.contains(le);
    };
    EXPECT_TRUE(contains(own.MemoryData(), "PF_UFSystemPipesDisplaySymbol"));
    EXPECT_TRUE(contains(own.MemoryData(), "PF_UFSystem_DetailedConstruction"));
    EXPECT_FALSE(contains(own.MemoryData(), "PF_DefUFSystemPipesDisplaySymbol"));
    EXPECT_TRUE(contains(def.MemoryData(), "PF_DefUFSystemPipesDisplaySymbol"));
    EXPECT_TRUE(contains(def.MemoryData(), "PF_DefUFSystem_Dnmax"));
    EXPECT_FALSE(contains(def.MemoryData(), "PF_DefUFSystem_DetailedConstruction"));
    // The stored fields, the manufacturer's system, which the system keeps in its own part, the
    // ceiling's resistance and (construction page only) the other layers' conductivities and
    // resistances and the DN rows' label, which are only shown.
    EXPECT_EQ(Module->R_DatSystem->GetFieldCount(), 39);
    EXPECT_FALSE(contains(own.MemoryData(), "PF_UFSystemDisplaySymbol"));
    for (const char *shown : {"PF_UFSystemCeilingR", "PF_UFSystemScreedLambda", "PF_UFSystemDPCR", "PFL_UFSystemDnItems"})
        EXPECT_FALSE(contains(own.MemoryData(), shown)) << shown;
    EXPECT_EQ(Module->R_DefDatSystem->GetFieldCount(), 29);
    EXPECT_FALSE(contains(def.MemoryData(), "PF_DefUFSystemDisplaySymbol"));
    EXPECT_FALSE(contains(def.MemoryData(), "PF_DefUFSystemCeilingR"));
}

TEST_F(UFConstructionTest, SixteenBitFormKeepsNoLayers)
{
    TObjectStream out;
    out.WriteInteger(0);
    TSDPCatItem base;
    base.SetSymbol(QStringLiteral("ALT"));
    base.Store16(out);
    out.WriteCompactInt(2);
    out.WriteByte(1);
    for (int i = 0; i < 5; ++i)
        out.WriteReal48(1);
    out.WriteCompactInt(0);
    out.WriteCompactInt(0);
    out.WriteReal48(0);
    // Writes a text as one length byte followed by its characters, so it can hold at most 255. An
    // empty text is just the byte 0.
    const auto shortText = [&out](const QByteArray &text) {
        out.WriteByte(quint8(text.size()));
        for (char c : text)
            out.WriteByte(quint8(c));
    };
    shortText("PEX");
    TObjectCollection layers;
    layers.Store16(out);
    out.WriteInt16(0);
    layers.Store16(out);
    out.WriteInt16(0);
    shortText("");
    // Smallest and largest spacing, step, smallest and largest DN, in this order; the checks at
    // the end read the step, the largest spacing and the largest DN back from it. The texts have
    // no names in this form, so only their position tells them apart.
    for (const char *text : {"0.1", "0.3", "0.05", "16", "20"})
        shortText(text);
    shortText("");
    shortText("85");
    TCatUFRadiatorItem item;
    // Layers are put in before reading, so that the empty lists expected below show that Load16
    // removed them and not merely that it added none.
    item.AddLayerTop()->SetD_DisplaySymbol(QStringLiteral("ESTRICH"));
    item.AddLayerBottom()->SetD_DisplaySymbol(QStringLiteral("DAEMM"));
    auto in = StreamOf(out.MemoryData());
    item.Load16(*in);
    // Nothing may be left over: a field read with the wrong length would shift everything after it
    // and show up here.
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(item.GetTyp(), 150);
    EXPECT_EQ(item.GetHumCond(), 0);
    EXPECT_EQ(item.GetD_DefLocation(), 2);
    EXPECT_EQ(item.GetMatLayersTop()->Count(), 0);
    EXPECT_EQ(item.GetMatLayersBottom()->Count(), 0);
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    EXPECT_EQ(system.GetD_PipesDisplaySymbol(), QStringLiteral("PEX"));
    EXPECT_EQ(system.GetD_ForTstep(), QStringLiteral("0.05"));
    EXPECT_DOUBLE_EQ(system.GetTmax(), 0.3);
    EXPECT_EQ(system.GetDnMax(), 20);
    EXPECT_DOUBLE_EQ(system.GetLPipeMax(), 85);
    EXPECT_EQ(system.GetD_DetailedConstructionExt(), 0);
}

TEST_F(UFConstructionTest, ModuleFindsConstructionsAndOwnsTheHiddenDefault)
{
    EXPECT_EQ(Module->DefaultConstruction()->GetSymbol(), QStringLiteral("DEFAULT"));
    EXPECT_FALSE(Module->DefaultConstruction()->GetVisible());
    EXPECT_TRUE(Module->DefaultSystem()->IsDefaultSystem());
    // The default has no default itself, which ends the chain of fall-backs. If it pointed to
    // itself, an empty entry would be looked up without end.
    EXPECT_EQ(Module->DefaultSystem()->GetDefSystem(), nullptr);
    TCatUFRadiatorItem other;
    EXPECT_EQ(other.GetUFRadSystem()->GetDefSystem(), Module->DefaultSystem());
    auto *item = new TCatUFRadiatorItem();
    item->SetSymbol(QStringLiteral("STANDARD"));
    Module->Cat()->AddItem(item, false);
    TCatUFRadiatorItem *found = nullptr;
    EXPECT_TRUE(Module->FindConstruction(QStringLiteral("standard"), found));
    EXPECT_EQ(found, item);
    EXPECT_FALSE(Module->FindConstruction(QStringLiteral("NONE"), found));
    EXPECT_EQ(item->GetInstanceCode(), 819u);
}

} // namespace

// ------------------------------------------------------------------ detailed constructions

namespace {

// A screed of the thickness over 3 cm of insulation.
void SetScreedOverInsulation(TDatUFRadSystem &system, const char *screedD)
{
    // Thickness is entered both as text and as number, so that the two agree. No manufacturer's
    // system is named, so these entries alone decide on the layers.
    system.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
    system.SetD_ForScreedD(QString::fromLatin1(screedD));
    system.SetD_ScreedD(QString::fromLatin1(screedD).toDouble());
    system.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM"));
    system.SetD_ForInsulationD(QStringLiteral("0.03"));
    system.SetD_InsulationD(0.03);
}

} // namespace

// The detailed-construction switch is stored and read back, but the construction is never
// detailed: setting another value rebuilds the layers from the system, and every UpdateLinks
// replaces layers entered directly in the lists, whatever the switch holds.
TEST_F(UFConstructionTest, TheSwitchIsStoredButTheLayersAlwaysComeFromTheSystem)
{
    TCatUFRadiatorItem item;
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    SetScreedOverInsulation(system, "0.07");
    item.UpdateLinks();
    ASSERT_EQ(item.GetMatLayersTop()->Count(), 1);
    ASSERT_EQ(item.GetMatLayersBottom()->Count(), 1);
    const auto top = [](TCatUFRadiatorItem &owner, qint32 i) {
        return static_cast<TDatBCMatLayer *>(owner.GetMatLayersTop()->At(i));
    };
    // Edits the lists directly: a thinner screed and an extra layer below the pipes.
    const auto editLayers = [&] {
        top(item, 0)->SetD_ForD(QStringLiteral("0.05"));
        TDatBCMatLayer *concrete = item.AddLayerBottom();
        concrete->SetD_DisplaySymbol(QStringLiteral("BETON"));
        concrete->SetD_ForD(QStringLiteral("0.1"));
        ASSERT_DOUBLE_EQ(top(item, 0)->GetD(), 0.05);
        ASSERT_EQ(item.GetMatLayersBottom()->Count(), 2);
    };
    const auto expectSystemLayers = [&](TCatUFRadiatorItem &owner, const char *when) {
        ASSERT_EQ(owner.GetMatLayersTop()->Count(), 1) << when;
        EXPECT_DOUBLE_EQ(top(owner, 0)->GetD(), 0.07) << when;
        EXPECT_EQ(owner.GetMatLayersBottom()->Count(), 1) << when;
    };

    // Each value differs from the one before, so setting it counts as a change every time. The row
    // ends with 1, which the checks after the loop rely on.
    for (const qint32 value : {1, 0, 2, -1, 1}) {
        SCOPED_TRACE(value);
        // Setting another value stores it and rebuilds at once.
        editLayers();
        system.SetD_DetailedConstructionExt(value);
        EXPECT_EQ(system.GetD_DetailedConstructionExt(), value);
        EXPECT_FALSE(system.GetDetailedConstruction());
        EXPECT_EQ(system.GetDetailedConstructionExt(), -2);
        expectSystemLayers(item, "after setting the switch");
        // The same value again changes nothing; the next UpdateLinks rebuilds anyway.
        editLayers();
        system.SetD_DetailedConstructionExt(value);
        // The edited 0.05 is still there because setting an equal value returns without a rebuild.
        // The same assignment with a new value would have brought back 0.07.
        EXPECT_DOUBLE_EQ(top(item, 0)->GetD(), 0.05) << "the same value does not rebuild";
        item.UpdateLinks();
        expectSystemLayers(item, "after UpdateLinks");
    }
    // The box's property changes nothing.
    system.SetDetailedConstruction(true);
    EXPECT_FALSE(system.GetDetailedConstruction());
    EXPECT_EQ(system.GetD_DetailedConstructionExt(), 1);

    // The switch travels with the construction; the layers read back give way to the system's.
    editLayers();
    TObjectStream out;
    item.Store(out);
    TCatUFRadiatorItem back;
    auto in = StreamOf(out.MemoryData());
    back.Load(*in);
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(back.GetUFRadSystem()->GetD_DetailedConstructionExt(), 1);
    EXPECT_FALSE(back.GetUFRadSystem()->GetDetailedConstruction());
    back.UpdateLinks();
    expectSystemLayers(back, "read back");
}

// Asked by the system, its construction drops layers entered in its lists for the system's.
TEST_F(UFConstructionTest, TheSystemHasItsConstructionRebuildItsLayers)
{
    TCatUFRadiatorItem item;
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    SetScreedOverInsulation(system, "0.07");
    item.UpdateLinks();
    ASSERT_EQ(item.GetMatLayersBottom()->Count(), 1);
    TDatBCMatLayer *concrete = item.AddLayerBottom();
    concrete->SetD_DisplaySymbol(QStringLiteral("BETON"));
    ASSERT_EQ(item.GetMatLayersBottom()->Count(), 2);
    // The extra concrete goes although no entry of the system has changed: the system reaches its
    // construction and has both lists made anew from the entries.
    system.RebuildOwnerLayers();
    EXPECT_EQ(item.GetMatLayersTop()->Count(), 1);
    EXPECT_EQ(item.GetMatLayersBottom()->Count(), 1);
}

// A new spacing or DN range, typed or set as a value, rebuilds the table at once and keeps the
// designer's choices; a construction of the catalogue that takes its range from the default
// system follows the default's change.
TEST_F(UFConstructionTest, ANewSpacingOrDnRangeRebuildsTheTableAtOnce)
{
    AddSystem(QStringLiteral("KEIN"), 6);
    AddPipe(QStringLiteral("PEX"), {{14, 0.014}, {16, 0.016}, {20, 0.02}});
    TDatUFRadSystem &def = Default();
    def.SetD_ForTmin(QStringLiteral("0.05"));
    def.SetD_ForTmax(QStringLiteral("0.15"));
    def.SetD_ForTstep(QStringLiteral("0.05"));
    def.SetD_ForDnMin(QStringLiteral("16"));
    def.SetD_ForDnMax(QStringLiteral("20"));
    def.SetD_DisplaySymbol(QStringLiteral("KEIN"));
    def.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    ExpectSpacings(def, {0.05, 0.10, 0.15});
    def.FindDnItem(16)->SetState(1, 0); // 0.10 m off for DN 16

    auto *construction = new TCatUFRadiatorItem;
    construction->SetSymbol(QStringLiteral("B1"));
    // The construction has to be in the module's catalogue, which takes it over, for a change of
    // the default to reach it. A free-standing one would not do for this test.
    Module->Cat()->AddItem(construction, false);
    TDatUFRadSystem &own = *construction->GetUFRadSystem();
    own.SetD_DisplaySymbol(QStringLiteral("KEIN"));
    own.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    ExpectSpacings(own, {0.05, 0.10, 0.15});

    const auto dns = [](const TDatUFRadSystem &system) {
        std::vector<qint32> list;
        for (int i = 0; i < system.GetDnItemCount(); ++i)
            list.push_back(system.GetDnItem(i)->GetDn());
        return list;
    };
    // The changes add up: each case starts from the state the one before has left. After Tmax 0.25
    // and Tmin 0.10, the step 0.075 gives 0.10, 0.175 and 0.25; DN 14 then joins, and a maximum of
    // 16 removes DN 20. Changing the order would change the expected lists.
    struct TCase {
        const char *Change;
        std::function<void()> Apply;
        std::vector<double> Spacings;
        std::vector<qint32> Dns;
    } cases[] = {
        {"Tmax typed", [&] { def.SetD_ForTmax(QStringLiteral("0.25")); }, {0.05, 0.10, 0.15, 0.20, 0.25}, {16, 20}},
        {"Tmin as a value", [&] { def.SetD_Tmin(0.10); }, {0.10, 0.15, 0.20, 0.25}, {16, 20}},
        {"Tstep typed", [&] { def.SetD_ForTstep(QStringLiteral("0.075")); }, {0.10, 0.175, 0.25}, {16, 20}},
        {"DN minimum typed", [&] { def.SetD_ForDnMin(QStringLiteral("14")); }, {0.10, 0.175, 0.25}, {14, 16, 20}},
        {"DN maximum as a value", [&] { def.SetD_DnMax(16); }, {0.10, 0.175, 0.25}, {14, 16}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Change);
        c.Apply();
        for (const TDatUFRadSystem *system : {&def, &own}) {
            ExpectSpacings(*system, c.Spacings);
            EXPECT_EQ(dns(*system), c.Dns);
        }
    }
    // The choice made for 0.10 m survived every rebuild that kept the spacing.
    ASSERT_NE(def.FindDnItem(16), nullptr);
    // 0.10 was at index 1 when it was switched off and is the first spacing now that Tmin is 0.10.
    // The 0 has moved along with it.
    EXPECT_EQ(def.FindDnItem(16)->GetStates().front(), 0);
}

// The module's two layer tables list the current construction's layers above and below the
// pipes; the layer record shows a layer and takes its thickness, which announces a new picture.
TEST_F(UFConstructionTest, LayerTablesListTheCurrentConstructionsLayers)
{
    TCatUFRadiatorItem item;
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    SetScreedOverInsulation(system, "0.05");
    // A second layer above the pipes, entered in the list itself.
    TDatBCMatLayer *concrete = item.AddLayerTop();
    concrete->SetD_DisplaySymbol(QStringLiteral("BETON"));
    concrete->SetD_ForD(QStringLiteral("0.02"));
    EXPECT_EQ(Module->TD_MatLayersTop->GetRowCount(), 0) << "no construction, no rows";
    // Linking updates the construction as well, so the concrete added by hand is gone before the
    // tables count their rows.
    Module->LinkConstruction(&item);
    EXPECT_EQ(item.GetMatLayersTop()->Count(), 1) << "the layer entered in the list gives way to the system's";
    ASSERT_EQ(Module->TD_MatLayersTop->GetRowCount(), item.GetMatLayersTop()->Count());
    ASSERT_EQ(Module->TD_MatLayersBottom->GetRowCount(), 1);
    ASSERT_EQ(item.GetMatLayersBottom()->Count(), 1);
    const qint32 topRows = Module->TD_MatLayersTop->GetRowCount();
    ASSERT_GE(topRows, 1);
    EXPECT_EQ(Module->TD_MatLayersTop->RowObject(topRows - 1), item.GetMatLayersTop()->At(topRows - 1));
    EXPECT_EQ(Module->TD_MatLayersBottom->RowObject(0), item.GetMatLayersBottom()->At(0));
    // An index past the last layer gives null rather than an error.
    EXPECT_EQ(Module->TD_MatLayersBottom->RowObject(1), nullptr);

    int pictures = 0;
    QObject::connect(Module.get(), &TDM_CatUFRadiators::ConstructionPictureChanged, [&pictures] { ++pictures; });
    auto *insulation = static_cast<TDatBCMatLayer *>(item.GetMatLayersBottom()->At(0));
    Module->R_MatLayer->LinkObject(insulation);
    TCustomQXField *d = Module->R_MatLayer->FindFieldByName(QStringLiteral("PF_MatLayerD"));
    TCustomQXField *r = Module->R_MatLayer->FindFieldByName(QStringLiteral("PF_MatLayerR"));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(r, nullptr);
    // The resistance is derived from the thickness, 0.03 / 0.04 = 0.75, and is therefore
    // read-only. Entering 0.06 below doubles it to 1.5.
    EXPECT_NEAR(r->GetAsFloat(), 0.03 / 0.04, 1e-9);
    EXPECT_TRUE(r->GetReadOnly());
    d->SetAsFloat(0.06);
    EXPECT_DOUBLE_EQ(insulation->GetD(), 0.06);
    EXPECT_NEAR(insulation->GetR(), 0.06 / 0.04, 1e-9);
    // Only the fact of an announcement is checked, not how many there are.
    EXPECT_GT(pictures, 0);
    // Layers rebuilt from the system free the old ones: the record no longer shows one of them.
    item.UpdateLinks();
    EXPECT_EQ(Module->R_MatLayer->LinkedObject(), nullptr);
    // The layer is fetched from the list again because the update has freed the one behind the
    // earlier pointer. It has 0.03 once more: the 0.06 was entered in the layer and not in the
    // system, so the rebuild does not know it.
    EXPECT_DOUBLE_EQ(static_cast<TDatBCMatLayer *>(item.GetMatLayersBottom()->At(0))->GetD(), 0.03);
    EXPECT_EQ(Module->TD_MatLayersBottom->RowObject(0), item.GetMatLayersBottom()->At(0));
    // The construction is a local object, so the module has to let go of it before the test ends;
    // Module itself lives until TearDown.
    Module->LinkConstruction(nullptr);
    EXPECT_EQ(Module->TD_MatLayersTop->GetRowCount(), 0);
}
