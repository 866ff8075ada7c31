#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "PipeTestItems.h"
#include "ValveTestItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/PipeDnItem.h"
#include "project/items/DatDnInstItem.h"
#include "results/InstallationMaterials.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSets.h"
#include "valves/runs/ConnectionSizing.h"
#include "valves/placed/DatDztOnPipe.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"
#include "valves/runs/PipeRunDrawing.h"

#include <QDir>

// Real pipe runs and the valves on them, offered through the installed material lists, reach the
// pipes set and the valve set of the program's container.

namespace {

// Drawings holding the given runs.
class TRunsDrawing : public TPipeRunDrawing {
public:
    double DrawnLengthCm(const TDatProjectGraphItem *) const override { return UndefReal; }
    std::vector<TDatProjectGraphItem *> DrawnItems() const override { return Items; }
    std::vector<TDatProjectGraphItem *> Items;
};

// A radiator with a mass flow.
class TFlowRadiator : public TDatDnInstItem {
public:
    double GetR_MPrim() const override { return 0.0; }
};

class PipeRunMaterialsTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterPipeTestClasses();
        ASSERT_TRUE(StoreSteelAndCopperCatalogue(Path(QStringLiteral("data/Rury.pipe"))));
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        Module->LoadCatalogues(false);
        Module->ClearProjectPipeTypes(true);
        Module->GetProjectPipeType(0)->SetDisplaySymbol(QStringLiteral("FE"));
        Module->GetProjectPipeType(1)->SetDisplaySymbol(QStringLiteral("CU"));
        Pipes.BindSourceCat(Module->Cat());
        Sets.SetSets(&Producers, &Valves, &Fittings, nullptr, &Pipes, nullptr);
        Sets.RegisterSets();
    }
    void TearDown() override
    {
        for (auto &run : Runs)
            run->FreeCalcData();
        Runs.clear();
        Module.reset();
        Insulations.reset();
    }
    // A run of a project pipe type at a diameter row, with its entered length.
    TDatPipe &Run(qint32 pipeType, quint8 row, const char *length, qint32 state = 0)
    {
        auto run = std::make_unique<TDatPipe>();
        run->SetD_PipeType(pipeType);
        run->SetTyp(4);
        run->InitCalcData();
        run->SetR_DnIndexPrim(row);
        run->SetD_ForL(QString::fromLatin1(length));
        run->SetD_State(state);
        Runs.push_back(std::move(run));
        return *Runs.back();
    }
    // A valve of the catalogue item on a run.
    TDatDztOnPipeCommon &Valve(TDatPipe &run, TCatDztOrFittItem0 &item, qint32 pieces = 1)
    {
        auto valve = std::make_unique<TDatDztOnPipeCommon>();
        valve->SetLinkedCatItem(&item);
        valve->SetD_DisplaySymbol(item.GetSymbol());
        valve->SetPipeRunItem(&run);
        valve->SetCount(pieces);
        ValveItems.push_back(std::move(valve));
        return *ValveItems.back();
    }
    // Every set of the container collects what the items offer.
    template <class F> void Collect(F &&offer)
    {
        for (TDM_CustomResItem *set : Sets.Sets())
            set->PrepareCollection();
        offer();
        for (TDM_CustomResItem *set : Sets.Sets())
            set->FinishCollection();
    }
    TCatPipeItem *Steel() const { return dynamic_cast<TCatPipeItem *>(Module->GetProjectPipeType(0)->GetCatPipe()); }

    TMaterialListsScope Lists{&ResultsMaterialLists()};
    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
    TDM_ResMatSetProducers Producers;
    TDM_ResMatSetDzt Valves;
    TDM_ResMatSetFittings Fittings;
    TDM_ResMatSetPipes Pipes;
    TDM_ResMatSets Sets;
    std::vector<std::unique_ptr<TDatPipe>> Runs;
    std::vector<std::unique_ptr<TDatDztOnPipeCommon>> ValveItems;
};

} // namespace

// Two new runs of FE DN 20 (3 m and 4.5 m) and an existing one: one row of the catalogue pipe, one
// sub-row with the lengths, the price per metre and the roll length of the diameter row.
TEST_F(PipeRunMaterialsTest, RunsOfOnePipeAndDiameterMakeOneSubRowFromTheirLengths)
{
    ASSERT_NE(Steel(), nullptr);
    Steel()->GetDnItem(1)->SetItemPrice(2.0);
    Steel()->GetDnItem(1)->SetD_LOPMax(6.0);
    TDatPipe &a = Run(0, 1, "3");
    TDatPipe &b = Run(0, 1, "4.5");
    TDatPipe &old = Run(0, 1, "2", 1);
    TDatPipe &wide = Run(0, 2, "1");
    Collect([&] {
        for (TDatPipe *run : {&a, &b, &old, &wide})
            run->CollectMaterials();
    });
    ASSERT_EQ(Pipes.GetRowCount(), 1);
    auto *row = dynamic_cast<TMatPipeItem *>(Pipes.GetRow(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetDisplaySymbol(), "FE");
    EXPECT_EQ(row->GetSourceItem(), Steel()) << "the row stands for the catalogue pipe";
    ASSERT_EQ(row->SubItems().Count(), 2);
    auto *sub = row->SubItems().ItemAs<TMatPipeSubItem>(0);
    EXPECT_EQ(sub->FDN, 20);
    EXPECT_EQ(sub->GetCountPro(), 2);
    EXPECT_DOUBLE_EQ(sub->FLPro, 7.5);
    EXPECT_DOUBLE_EQ(sub->GetPricePro(), 15.0);
    EXPECT_EQ(sub->GetCountExi(), 1);
    EXPECT_DOUBLE_EQ(sub->FLExi, 2.0);
    EXPECT_DOUBLE_EQ(sub->FLRoll, 6.0);
    EXPECT_GT(sub->FVPro, 0.0) << "the runs' water volume";
    EXPECT_EQ(row->SubItems().ItemAs<TMatPipeSubItem>(1)->FDN, 25);
    EXPECT_DOUBLE_EQ(row->FLPro, 8.5);
    EXPECT_DOUBLE_EQ(row->FLExi, 2.0);
}

// A run without length is not listed; a valve on it still is (it counts as long as its run
// counts in the materials, whatever the run's length).
TEST_F(PipeRunMaterialsTest, ARunWithoutLengthIsLeftOutButNotItsValve)
{
    TTestValveItem ball(QStringLiteral("KUGEL"));
    TDatPipe &empty = Run(0, 1, "");
    TDatDztOnPipeCommon &valve = Valve(empty, ball);
    Collect([&] {
        empty.CollectMaterials();
        valve.CollectMaterials();
    });
    EXPECT_EQ(Pipes.GetRowCount(), 0);
    ASSERT_EQ(Valves.GetRowCount(), 1);
    EXPECT_EQ(Valves.GetRow(0)->GetPipeSymbol(), "FE");
}

// One valve type on runs of two pipes gives a row per pipe in the valve set's own list; a valve
// standing for 3 pieces adds 3.
TEST_F(PipeRunMaterialsTest, ValvesOnRunsJoinTheValveSetsListPerPipe)
{
    TTestValveItem ball(QStringLiteral("KUGEL"));
    TDatPipe &steel = Run(0, 1, "3");
    TDatPipe &copper = Run(1, 0, "2");
    TDatDztOnPipeCommon &onSteel = Valve(steel, ball);
    TDatDztOnPipeCommon &triple = Valve(steel, ball, 3);
    TDatDztOnPipeCommon &onCopper = Valve(copper, ball);
    Collect([&] {
        for (TDatDztOnPipeCommon *valve : {&onSteel, &triple, &onCopper})
            valve->CollectMaterials();
    });
    ASSERT_EQ(Valves.GetRowCount(), 2);
    QMap<QString, qint32> counts;
    for (qint32 i = 0; i < Valves.GetRowCount(); ++i) {
        auto *row = dynamic_cast<TMatDZTItem *>(Valves.GetRow(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetDisplaySymbol(), "KUGEL");
        counts[row->GetPipeSymbol()] = row->GetCountPro();
    }
    EXPECT_EQ(counts, (QMap<QString, qint32>{{"CU", 1}, {"FE", 4}}));
    EXPECT_EQ(Pipes.GetRowCount(), 0) << "a valve lists only itself";
    EXPECT_EQ(Fittings.GetRowCount(), 0);
}

// Without the results' lists installed, a valve offers itself to nobody.
TEST_F(PipeRunMaterialsTest, WithoutInstalledListsNothingIsListed)
{
    TTestValveItem ball(QStringLiteral("KUGEL"));
    TDatPipe &steel = Run(0, 1, "3");
    TDatDztOnPipeCommon &valve = Valve(steel, ball);
    TMaterialListsScope none(nullptr);
    Collect([&] {
        steel.CollectMaterials();
        valve.CollectMaterials();
    });
    EXPECT_EQ(Valves.GetRowCount(), 0);
    EXPECT_EQ(Pipes.GetRowCount(), 0);
}

// A room group's radiator connection: the connection pipe, listed under the default pipe with the
// connection length, reaches the pipes set; the radiator valves go to the valve set's list of the
// connection pipe.
TEST_F(PipeRunMaterialsTest, ARadiatorConnectionListsItsPipeAndValves)
{
    TFlowRadiator radiator;
    TRadiatorConnection connection;
    connection.Radiator = &radiator;
    connection.PipeSymbol = QStringLiteral("FE");
    connection.ValveSymbols = {QStringLiteral("KV=2")};
    connection.ListPipe = true;
    connection.ListPipeSymbol = QStringLiteral("CU");
    connection.Length = 2.5;
    Collect([&] { EXPECT_TRUE(PipeConnectionSizing().SizeRadiatorConnection(connection)); });
    ASSERT_EQ(Pipes.GetRowCount(), 1);
    auto *row = dynamic_cast<TMatPipeItem *>(Pipes.GetRow(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetDisplaySymbol(), "CU");
    EXPECT_DOUBLE_EQ(row->FLPro, 2.5);
    EXPECT_EQ(row->GetCountPro(), 1);
    QStringList lists;
    for (qint32 i = 0; i < Valves.ResMatItemsArray->GetCount(); ++i) {
        TMatItems *list = Valves.ResMatItemsArray->GetItem(i);
        if (list->GetCount() > 0)
            lists << list->GetMatItemsHeaderItemDisplaySymbol() + QStringLiteral(": ")
                         + list->GetItem(0)->GetDisplaySymbol();
    }
    EXPECT_EQ(lists, QStringList{QStringLiteral("FE: KV=2")});
}

// The drawn runs hand over themselves and the valves they carry; collected again, they give the
// same rows.
TEST_F(PipeRunMaterialsTest, DrawnRunsHandOverThemselvesAndTheirValves)
{
    TTestValveItem ball(QStringLiteral("KUGEL"));
    TDatPipe &a = Run(0, 1, "3");
    TDatPipe &b = Run(0, 1, "4.5");
    TDatPipe &undrawn = Run(1, 0, "2");
    TDatDztOnPipeCommon &valve = Valve(a, ball, 2);
    ASSERT_TRUE(a.AddValve(&valve));
    TRunsDrawing drawing;
    drawing.Items = {&a, &b};
    TPipeRunDrawingScope scope(&drawing);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Collect([] { TDM_CustomDatPipes::CollectDrawnRunMaterials(); });
        ASSERT_EQ(Pipes.GetRowCount(), 1) << "the undrawn run " << undrawn.GetL() << " m is not listed";
        auto *row = dynamic_cast<TMatPipeItem *>(Pipes.GetRow(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetDisplaySymbol(), "FE");
        EXPECT_DOUBLE_EQ(row->FLPro, 7.5);
        EXPECT_EQ(row->GetCountPro(), 2);
        ASSERT_EQ(Valves.GetRowCount(), 1);
        EXPECT_EQ(Valves.GetRow(0)->GetPipeSymbol(), "FE");
        auto *valves = dynamic_cast<TMatDZTItem *>(Valves.GetRow(0));
        ASSERT_NE(valves, nullptr);
        EXPECT_EQ(valves->GetCountPro(), 2);
    }
}
