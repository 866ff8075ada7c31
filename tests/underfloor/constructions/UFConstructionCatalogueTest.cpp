#include "CatalogueTestFolders.h"
#include "OpenedLookUpLists.h"
#include "TestSupport.h"
#include "MessageCapture.h"
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextHelpers.h"
#include "project/document/CustomDat.h"
#include "records/fields/StringFields.h"
#include "records/values/FieldChecks.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/lookups/CatLookUp.h"
#include "records/groups/FieldGroups.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "lib/collections/ObjectCollection.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/constructions/UFConstructionPrint.h"
#include "underfloor/constructions/UFPrintBlocksSeam.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"
#include "tables/DBTabData.h"
#include "tables/PageLayOut.h"
#include "underfloor/constructions/UFConstructionPictureSeam.h"

#include <QDir>
#include <cmath>
#include <QMap>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The found flag is dropped: item starts as null, and the callers take null as "not there".
TCatUFRadiatorItem *Standard(TDM_CatUFRadiators &module)
{
    TCatUFRadiatorItem *item = nullptr;
    module.FindConstruction(QStringLiteral("STANDARD"), item);
    return item;
}

// Adds each comparison as 0 or 1. A search by name finds the first match only, so a second
// STANDARD would go unnoticed without this count.
qint32 StandardCount(TDM_CatUFRadiators &module)
{
    qint32 n = 0;
    for (qint32 i = 0; i < module.Cat()->GetCount(); ++i)
        n += module.Cat()->GetCatItem(i)->GetSymbol() == QStringLiteral("STANDARD");
    return n;
}

class UFConstructionCatalogueTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        // Not owned by the fixture, which is why several tests undo their links and values at the
        // end.
        Module = DM_CatUFRadiators();
        ASSERT_NE(Module, nullptr);
        // The systems catalogue holds the test floor's system "KEIN", whose screed and insulation
        // elements offer the floor's materials.
        Elements = std::make_unique<TDM_CatUFSystemElements>();
        // Created after the elements and released before them in TearDown.
        Systems = std::make_unique<TDM_CatUFSystems>();
        auto *screed = new TCatJastrychItem;
        screed->SetSymbol(QStringLiteral("EST"));
        // The material hangs on a size of the element, not on the element, so an element without a
        // size would offer none. The cast relies on both element classes creating sizes of this
        // type.
        static_cast<TCustomBCMatSystemElementItemSize *>(screed->InsertSize(0))->SetBCMatSymbol(QStringLiteral("ESTRICH"));
        Elements->Cat()->AddItem(screed, false);
        auto *insulation = new TCatIzolacjaDodatkowaItem;
        insulation->SetSymbol(QStringLiteral("DAE"));
        static_cast<TCustomBCMatSystemElementItemSize *>(insulation->InsertSize(0))->SetBCMatSymbol(QStringLiteral("DAEMM"));
        Elements->Cat()->AddItem(insulation, false);
        // A copy, because the slots added below must not change the floor's own system, which the
        // constructions keep using.
        std::unique_ptr<TCatUFSystemItem> system(CopyOf(*Floor.System));
        for (const char *element : {"EST", "DAE"})
            system->InsertSlot(system->GetSlotCount())->SetD_Symbol(QString::fromLatin1(element));
        // Kept before release gives up the pointer, to prove that the lookup finds this very
        // object and not another "KEIN".
        TCatUFSystemItem *kept = system.get();
        Systems->Cat()->AddItem(system.release(), false);
        ASSERT_EQ(UFSystemCatalogue()->FindSystem(QStringLiteral("KEIN")), kept);
    }
    void TearDown() override
    {
        // The last check result is global, so it would otherwise reach the next test.
        ClearCheckResult();
        Systems.reset();
        Elements.reset();
    }
    // A construction of the test floor, added to the catalogue under a symbol; its system names
    // the layers, so that they stay when the construction is refreshed.
    TCatUFRadiatorItem *AddConstruction(const QString &symbol)
    {
        auto item = Floor.NewConstruction();
        item->SetSymbol(symbol);
        TDatUFRadSystem &system = *item->GetUFRadSystem();
        system.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
        // A thickness exists twice, as the text entered and as a number. Both are set, so that
        // they agree.
        system.SetD_ForScreedD(QStringLiteral("0.061"));
        system.SetD_ScreedD(0.061);
        system.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM"));
        system.SetD_ForInsulationD(QStringLiteral("0.03"));
        system.SetD_InsulationD(0.03);
        // Brings the layers in line with the symbols and thicknesses just set; values changed
        // later are not taken over until the next refresh.
        item->UpdateLinks();
        // The catalogue takes the construction over, and the plain pointer returned is valid for
        // as long as the construction stays in it.
        TCatUFRadiatorItem *raw = item.release();
        Module->Cat()->AddItem(raw, false);
        return raw;
    }

    TBoxCapture Boxes;
    TUFCoilTestFloor Floor;
    TDM_CatUFRadiators *Module = nullptr;
    std::unique_ptr<TDM_CatUFSystemElements> Elements;
    std::unique_ptr<TDM_CatUFSystems> Systems;
};

TEST_F(UFConstructionCatalogueTest, StandardIsAlwaysThere)
{
    EXPECT_EQ(CatUFRadiatorsVerInfo().Signature(0), QByteArray("MERCDUFR1.00"));
    EXPECT_TRUE(CatUFRadiatorsVerInfo().Signature(1).trimmed().isEmpty()) << "the only signature";
    TCatUFRadiatorItem *standard = Standard(*Module);
    ASSERT_NE(standard, nullptr) << "at creation";
    EXPECT_TRUE(standard->GetPredefinied());
    EXPECT_EQ(standard->GetDescription(), QString::fromUtf8("Der Standard-Aufbau der Fußbodenheizung"));

    // A catalogue file without it.
    {
        // A catalogue of its own writes the file and is gone before the module reads it. It holds
        // just EIGEN, so a STANDARD found after loading cannot come from the file.
        TCat cat;
        cat.SetSorted(false);
        auto own = Floor.NewConstruction();
        own->SetSymbol(QStringLiteral("EIGEN"));
        cat.AddItem(own.release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Grzejniki_Podlogowe.ufr")), &CatUFRadiatorsVerInfo(),
                                    true));
    }
    // The file has to be there before the first load. This makes sure that no load has happened so
    // far.
    ASSERT_TRUE(Module->Cat()->GetNotLoaded());
    Module->LoadCatalogue(false);
    TCatUFRadiatorItem *own = nullptr;
    EXPECT_TRUE(Module->FindConstruction(QStringLiteral("EIGEN"), own));
    EXPECT_NE(Standard(*Module), nullptr) << "after loading";
    // Neither the entry made at creation nor the one ensured after loading may leave a second
    // STANDARD behind.
    EXPECT_EQ(StandardCount(*Module), 1);

    // Deleted, then a new project.
    Module->Cat()->DeleteItem(Standard(*Module));
    // Proves the deletion, so that finding STANDARD after ClearData means that it was made anew.
    ASSERT_EQ(Standard(*Module), nullptr);
    Module->ClearData(true);
    EXPECT_NE(Standard(*Module), nullptr) << "on a new project";
    EXPECT_FALSE(Module->FindConstruction(QStringLiteral("EIGEN"), own)) << "project items are released";
    EXPECT_EQ(StandardCount(*Module), 1);
}

TEST_F(UFConstructionCatalogueTest, CoolingListRunsOverTheProjectsRange)
{
    // Never handed to the module, which has to find the live settings by itself; they must
    // therefore exist before the list is shown.
    TDM_DatUFRadiatorsCommon settings;
    settings.PF_dTmin->SetAsFloat(5);
    settings.PF_dTmax->SetAsFloat(15);
    Module->ShowCoolingList(nullptr, false, QStringLiteral("B"));
    // Both ends of the range belong to the list: 15 − 5 + 1 = 11 entries, each with its
    // temperature difference as the id.
    ASSERT_EQ(Module->LUp_B->Count(), 11);
    for (qint32 i = 0; i < 11; ++i) {
        auto *entry = static_cast<TLookUpItem *>(Module->LUp_B->GetItem(i));
        EXPECT_EQ(entry->GetId(), 5 + i);
        EXPECT_EQ(entry->GetIdStr(), QString::number(5 + i));
    }
    auto *first = static_cast<TLookUpItem *>(Module->LUp_B->GetItem(0));
    EXPECT_TRUE(first->GetCaption().startsWith(QStringLiteral("B = 5"))) << first->GetCaption().toStdString();
    EXPECT_TRUE(first->GetCaption().endsWith(QStringLiteral(" K")));

    settings.PF_dTmax->SetAsFloat(8);
    Module->ShowCoolingList(nullptr, true, QStringLiteral("B"));
    // 8 − 5 + 1 = 4 values and the choice entry asked for by the second argument. Had the old 11
    // entries stayed, there would be 16.
    ASSERT_EQ(Module->LUp_B->Count(), 5) << "the choice entry and 5 ... 8 K, the old list gone";
    EXPECT_EQ(static_cast<TLookUpItem *>(Module->LUp_B->GetItem(0))->GetCaption(), QString::fromUtf8("Auswahl der Größe"));
}

TEST_F(UFConstructionCatalogueTest, SupplyLimitFollowsTheDefaultSystemsType)
{
    const struct {
        qint32 Type;
        double Max;
    } cases[] = {{6, 70}, {0, 60}, {7, 70}, {3, 60}};
    for (const auto &c : cases) {
        Module->DefaultENTypeChanged(c.Type);
        EXPECT_EQ(Module->PF_Ts->MaxValue(), c.Max) << c.Type;
    }
}

TEST_F(UFConstructionCatalogueTest, StandAloneCalculationFillsTheRecords)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("PROBE"));
    // The test pipe has DN 16 and 20, so 25 cannot stay once the construction is linked.
    Module->PF_Dn->SetAsInteger(25);
    Module->MainDriving = TUFTrialDriving::Area;
    // Area and driving value are set first, so that linking the construction is what starts the
    // calculation with them.
    Module->PF_F->SetAsFloat(10);
    Module->LinkConstruction(item);
    EXPECT_EQ(Module->PF_Dn->GetAsInteger(), 16) << "a DN the pipe lacks gives way to its first";
    const double q = Module->PF_Qtop->GetAsFloat();
    ASSERT_GT(q, 0);
    // Ten square metres at a spacing of 0.15 m take 10 / 0.15 ≈ 66.7 m of pipe.
    EXPECT_NEAR(Module->PF_L->GetAsFloat(), 66.7, 0.05);
    EXPECT_NEAR(Module->PF_Qo->GetAsFloat(), 10 * q, 1e-9);
    EXPECT_GT(Module->PF_Qtopgb->GetAsFloat(), 0);
    // The total is the main zone's 10 · q plus 200 from the peripheral zone, which is the part
    // that disappears when the zone is switched off below.
    EXPECT_NEAR(Module->PF_Qoc->GetAsFloat(), 10 * q + 200, 1e-9);
    EXPECT_NEAR(Module->PF_RTop->GetAsFloat(), item->GetRTop(), 1e-12);

    // Switching the peripheral zone off leaves it out and hides its fields.
    const double lc = Module->PF_Lc->GetAsFloat();
    Module->PF_BorderZone->SetAsBoolean(false);
    EXPECT_NEAR(Module->PF_Qoc->GetAsFloat(), 10 * q, 1e-9);
    EXPECT_LT(Module->PF_Lc->GetAsFloat(), lc);
    EXPECT_FALSE(Module->PF_Qop->GetVisible());
    // Switched on again, the zone has to bring back the same total, so the values it uses must
    // survive being hidden.
    Module->PF_BorderZone->SetAsBoolean(true);
    EXPECT_TRUE(Module->PF_Qop->GetVisible());
    EXPECT_NEAR(Module->PF_Qoc->GetAsFloat(), 10 * q + 200, 1e-9);

    // An input change recalculates: a wider spacing gives less flux.
    Module->PF_T->SetAsFloat(0.25);
    EXPECT_LT(Module->PF_Qtop->GetAsFloat(), q);
    // The length follows the spacing as well: 10 / 0.25 = 40 m.
    EXPECT_NEAR(Module->PF_L->GetAsFloat(), 40, 1e-9);
}

TEST_F(UFConstructionCatalogueTest, LocationSetsTheTemperatureBelow)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("PROBE"));
    Module->LinkConstruction(item);
    // Locations 1 and 2 dictate the temperature and lock its field. Location 0 expects the same 8
    // as the row before, so what tells the two apart is the read-only flag, which has to be lifted
    // again.
    const struct {
        qint32 Location;
        double Below;
        bool ReadOnly;
    } cases[] = {{1, -20, true}, {2, 8, true}, {0, 8, false}};
    for (const auto &c : cases) {
        Module->PF_Location->SetAsInteger(c.Location);
        EXPECT_EQ(Module->PF_Tibottom->GetAsFloat(), c.Below) << c.Location;
        EXPECT_EQ(Module->PF_Tibottom->GetReadOnly(), c.ReadOnly) << c.Location;
    }
}

// Manifolds and cabinets of the producer of the test floor's system ("P") and of another.
class TProducerCatalogues : public TUFSettingsCatalogues {
public:
    TProducerCatalogues()
    {
        // The first letter of a symbol is its kind, M for a manifold and S for a cabinet, and the
        // last letter is its producer.
        for (const char *symbol : {"M-P", "M-X", "S-P", "S-X"}) {
            auto item = std::make_unique<TSDPCatItem>();
            item->SetSymbol(QString::fromLatin1(symbol));
            item->SetProducer(QString::fromLatin1(symbol).endsWith(QLatin1Char('P')) ? QStringLiteral("P")
                                                                                      : QStringLiteral("X"));
            FItems.push_back(std::move(item));
        }
    }
    TCatItem *FindValve(const QString &symbol) override { return Find(symbol, QLatin1Char('M')); }
    TCatItem *FindManifoldCabinet(const QString &symbol) override { return Find(symbol, QLatin1Char('S')); }
    // The remaining lookups give nothing, so the settings see manifolds and cabinets only.
    TCatItem *FindConstruction(const QString &) override { return nullptr; }
    TCatItem *DefaultSystem() override { return nullptr; }
    TDM_CustomDatCat *ConstructionModule() override { return nullptr; }
    TDM_CustomDatCat *PlatesModule() override { return nullptr; }
    void UpdateDefaultSystemLayerFields() override {}

private:
    // The first letter keeps the kinds apart: asking for the manifold "S-P" gives null although a
    // cabinet of that name exists. Blanks behind the symbol are ignored, an unknown symbol gives
    // null, and the item returned still belongs to this object.
    TCatItem *Find(const QString &symbol, QChar kind)
    {
        for (const auto &item : FItems)
            if (item->GetSymbol() == symbol.trimmed() && symbol.startsWith(kind))
                return item.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<TCatItem>> FItems;
};

TEST_F(UFConstructionCatalogueTest, DefaultSystemOfAProducerClearsOtherProducersManifoldAndCabinet)
{
    TProducerCatalogues catalogues;
    TUFSettingsCataloguesScope scope(&catalogues);
    TDM_DatUFRadiatorsCommon settings;
    const struct {
        const char *Manifold, *Cabinet;
        bool ManifoldKept, CabinetKept;
    } cases[] = {{"M-X", "S-P", false, true}, {"M-P", "S-X", true, false}, {"M-P", "S-P", true, true}};
    for (const auto &c : cases) {
        // Emptied first, so that entering KEIN below is a real change in each turn. Manifold and
        // cabinet are entered in between, because it is the choice of the system that has to clear
        // them.
        Module->PF_DefUFSystemDisplaySymbol->SetAsString(QString());
        settings.PF_DefManifofdDisplaySymbol->SetAsString(QString::fromLatin1(c.Manifold));
        settings.PF_DefManifofdBoxDisplaySymbol->SetAsString(QString::fromLatin1(c.Cabinet));
        Module->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
        EXPECT_EQ(Module->DefaultSystem()->GetDisplaySymbol(), QStringLiteral("KEIN"));
        EXPECT_EQ(settings.PF_DefManifofdDisplaySymbol->GetAsString(),
                  c.ManifoldKept ? QString::fromLatin1(c.Manifold) : QString())
            << c.Manifold;
        EXPECT_EQ(settings.PF_DefManifofdBoxDisplaySymbol->GetAsString(),
                  c.CabinetKept ? QString::fromLatin1(c.Cabinet) : QString())
            << c.Cabinet;
    }
}

TEST_F(UFConstructionCatalogueTest, PipeTheSystemDoesNotListIsRefused)
{
    Module->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    TCustomQXField *pipe = Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemPipesDisplaySymbol"));
    ASSERT_NE(pipe, nullptr);
    // Accepted in lower case although the pipe is called PEX, so the comparison with the system's
    // list ignores case.
    EXPECT_TRUE(IsAcceptedCheckResult(pipe->CheckText(QStringLiteral("pex"), true, false)));
    EXPECT_FALSE(IsAcceptedCheckResult(pipe->CheckText(QStringLiteral("ROHR-X"), true, false)));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    // The refusal has its own message, which names both the pipe entered and the system that does
    // not list it.
    EXPECT_TRUE(LastCheckResult().Message.startsWith(QStringLiteral("Rohre "))) << LastCheckResult().Message.toStdString();
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("ROHR-X")));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("KEIN")));

    // The same for a construction's own system.
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("PROBE"));
    Module->LinkConstruction(item);
    TCustomQXField *own = Module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemPipesDisplaySymbol"));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(IsAcceptedCheckResult(own->CheckText(QStringLiteral("PEX"), true, false)));
    EXPECT_FALSE(IsAcceptedCheckResult(own->CheckText(QStringLiteral("ROHR-X"), true, false)));
}

TEST_F(UFConstructionCatalogueTest, DnRowGetsOneColumnPerSpacingRebuiltAfterAPipeOrRangeChange)
{
    // The range goes onto the system object before system and pipe are chosen, so the first build
    // of the columns already uses it: 0.10 to 0.30 in steps of 0.05 gives five spacings.
    TDatUFRadSystem &system = *Module->DefaultSystem();
    system.SetD_ForTmin(QStringLiteral("0.10"));
    system.SetD_ForTmax(QStringLiteral("0.30"));
    system.SetD_ForTstep(QStringLiteral("0.05"));
    system.SetD_ForDnMin(QStringLiteral("16"));
    system.SetD_ForDnMax(QStringLiteral("20"));
    Module->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    TCustomQXField *pipe = Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemPipesDisplaySymbol"));
    ASSERT_NE(pipe, nullptr);
    pipe->SetAsString(QStringLiteral("PEX"));

    // Writes each spacing column as name, caption and tag. The columns are created at run time and
    // recognised by their name prefix; the tag is the index of the spacing, and the first column
    // has no number in its name.
    const auto columns = [this]() {
        QStringList list;
        for (int i = 0; i < Module->R_DefDatSystemDn->GetFieldCount(); ++i) {
            TCustomQXField *field = Module->R_DefDatSystemDn->GetField(i);
            if (field->objectName().startsWith(QStringLiteral("PF_DefUFSystemT")))
                list << field->objectName() + QLatin1Char('|') + field->GetCaption() + QLatin1Char('|') +
                            field->property("Tag").toString();
        }
        return list;
    };
    EXPECT_EQ(columns(), QStringList({QStringLiteral("PF_DefUFSystemT|0.100|0"), QStringLiteral("PF_DefUFSystemT1|0.150|1"),
                                      QStringLiteral("PF_DefUFSystemT2|0.200|2"), QStringLiteral("PF_DefUFSystemT3|0.250|3"),
                                      QStringLiteral("PF_DefUFSystemT4|0.300|4")}));
    auto *row = dynamic_cast<TDatUFRadSystemDnItem *>(Module->R_DefDatSystemDn->LinkedObject());
    ASSERT_NE(row, nullptr) << "the first DN row";
    // The column with tag 1 stands for 0.150 m, and switching it has to reach entry 1 of the
    // linked row's states.
    TCustomQXField *second = Module->R_DefDatSystemDn->FindFieldByName(QStringLiteral("PF_DefUFSystemT1"));
    EXPECT_TRUE(second->GetAsBoolean());
    second->SetAsBoolean(false);
    EXPECT_FALSE(row->GetTItemsState()[1]);

    // Fewer spacings: the columns behind go with the next rebuild.
    system.SetD_ForTmax(QStringLiteral("0.20"));
    // (0.20 − 0.10) / 0.05 + 1 = 3 spacings.
    EXPECT_EQ(system.GetTItemsCount(), 3) << "a new range rebuilds the table at once";
    // The range was set past its field, so the table is new but the columns still show the old
    // range. Emptying the pipe and entering it again makes the module rebuild them.
    pipe->SetAsString(QString());
    pipe->SetAsString(QStringLiteral("PEX"));
    EXPECT_EQ(columns(), QStringList({QStringLiteral("PF_DefUFSystemT|0.100|0"), QStringLiteral("PF_DefUFSystemT1|0.150|1"),
                                      QStringLiteral("PF_DefUFSystemT2|0.200|2")}));

    // A range typed into its field rebuilds the table and its columns at once.
    TCustomQXField *tmax = Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystem_Tmax"));
    ASSERT_NE(tmax, nullptr);
    // Entered through the field this time, so no detour over the pipe is needed: 0.10 and 0.15
    // remain.
    tmax->SetText(QStringLiteral("0.15"));
    EXPECT_EQ(system.GetTItemsCount(), 2);
    EXPECT_EQ(columns(), QStringList({QStringLiteral("PF_DefUFSystemT|0.100|0"), QStringLiteral("PF_DefUFSystemT1|0.150|1")}));
}

// Blocks of the printout: sizes by name; a drawn block records the texts it asked for.
class TFakePrintBlocks : public TUFPrintBlocks {
public:
    // A name that is not in the map yields a default QSizeF, which Qt treats as invalid; this is
    // how a test leaves a block out.
    QMap<QString, QSizeF> Sizes;
    QStringList Drawn;
    QString QtopText;
    QSizeF BlockSize(const QString &name) override { return Sizes.value(name); }
    void DrawBlock(const QString &name, QPainter &, const QRect &,
                   const std::function<QString(const QString &)> &textOf) override
    {
        Drawn << name;
        // Asks for a single field, enough to show that the printout hands over a working text
        // source.
        QtopText = textOf(QStringLiteral("PF_Qtop"));
    }
};

TEST_F(UFConstructionCatalogueTest, PrintoutRowsFollowThePeripheralZone)
{
    TUFConstructionPrint &print = *Module->TD_Print;
    EXPECT_EQ(print.objectName(), QStringLiteral("TD_Print"));
    // The first row is the same in both states; the other two change to the blocks ending in _B
    // while the peripheral zone is on.
    const struct {
        bool Border;
        const char *Rows[3];
    } cases[] = {{true, {"GP_RES_ROOM", "GP_RES_B", "GP_RES_RZUT_B"}}, {false, {"GP_RES_ROOM", "GP_RES", "GP_RES_RZUT"}}};
    for (const auto &c : cases) {
        Module->PF_BorderZone->SetAsBoolean(c.Border);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(print.RowBlock(row), QString::fromLatin1(c.Rows[row])) << c.Border << row;
    }

    // A block's height at the body width in whole lines, one more when rounding cut it short.
    TFakePrintBlocks blocks;
    TUFPrintBlocksScope scope(&blocks);
    // The block is 100 wide and the body 1000, so heights grow tenfold. 31 becomes 310, which is
    // 10.33 lines of 30 and rounds to 10, yet 10 lines hold just 300, so it needs 11. 29 becomes
    // 290, rounds up to 10 lines and fits. 30 fills its 10 lines exactly.
    const struct {
        double Height;
        qint32 Lines;
    } heights[] = {{31, 11}, {29, 10}, {30, 10}};
    for (const auto &h : heights) {
        blocks.Sizes[QStringLiteral("GP_RES_ROOM")] = QSizeF(100, h.Height);
        EXPECT_EQ(print.RowLines(0, 1000, 30), h.Lines) << h.Height;
    }
    blocks.Sizes.clear();
    EXPECT_EQ(print.RowLines(0, 1000, 30), print.RowFields(0).size() + 1) << "a missing block: its text lines";
}

TEST_F(UFConstructionCatalogueTest, PrintoutHoldsTheCalculatedValues)
{
    // The text is read back with an external tool, so its absence skips the test instead of
    // failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("PROBE"));
    Module->MainDriving = TUFTrialDriving::Area;
    Module->PF_F->SetAsFloat(10);
    Module->PF_RoomSymbol->SetAsString(QStringLiteral("Bad 1.04"));
    Module->LinkConstruction(item);
    const QString qoc = Module->TD_Print->FieldText(QStringLiteral("PF_Qoc"));
    const QString lc = Module->TD_Print->FieldText(QStringLiteral("PF_Lc"));
    // Any text contains the empty string, so an empty value would make the search in the PDF below
    // succeed for nothing.
    ASSERT_FALSE(qoc.isEmpty());

    // Only the middle block is there: it gets the texts, the other rows print their fields.
    TFakePrintBlocks blocks;
    // GP_RES_B is the middle row's block while the peripheral zone is on. The other two rows get
    // no size and fall back to printing their fields as text.
    blocks.Sizes[QStringLiteral("GP_RES_B")] = QSizeF(100, 20);
    TUFPrintBlocksScope scope(&blocks);
    TPageLayOut layout;
    Module->TD_Print->SetPageLayOut(&layout);
    const QString file = Path(QStringLiteral("print.pdf"));
    {
        // The block ends the writer's life, so the file is complete before its text is read.
        QPdfWriter writer(file);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        Module->TD_Print->Print(writer, TPrintJobOptions());
    }
    // Taken back because the layout is a local object and the printout belongs to the module,
    // which lives on.
    Module->TD_Print->SetPageLayOut(nullptr);
    EXPECT_EQ(blocks.Drawn, QStringList{QStringLiteral("GP_RES_B")});
    EXPECT_EQ(blocks.QtopText, Module->TD_Print->FieldText(QStringLiteral("PF_Qtop")));
    const QString text = PdfLayoutText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Bad 1.04"))) << text.toStdString();
    EXPECT_TRUE(text.contains(qoc)) << text.toStdString();
    EXPECT_TRUE(text.contains(lc)) << text.toStdString();
    EXPECT_FALSE(text.contains(Module->TD_Print->FieldText(QStringLiteral("PF_Qtop")) + QStringLiteral(" W")))
        << "the main zone went into the block";
}

// The settings' catalogues: the two real modules.
class TModulesOnly : public TUFSettingsCatalogues {
public:
    TCatItem *FindValve(const QString &) override { return nullptr; }
    TCatItem *FindManifoldCabinet(const QString &) override { return nullptr; }
    TCatItem *FindConstruction(const QString &) override { return nullptr; }
    TCatItem *DefaultSystem() override { return nullptr; }
    // Lead the settings to the two modules, whose data is thereby stored, cleared and loaded along
    // with the settings' part of the project.
    TDM_CustomDatCat *ConstructionModule() override { return DM_CatUFRadiators(); }
    TDM_CustomDatCat *PlatesModule() override { return DM_CatUFPlates(); }
    void UpdateDefaultSystemLayerFields() override {}
};

TEST_F(UFConstructionCatalogueTest, ProjectKeepsDefaultSystemControlSetConstructionsAndPlates)
{
    RegisterMaterialClasses();
    TModulesOnly catalogues;
    TUFSettingsCataloguesScope scope(&catalogues);
    TDM_CatUFPlates plates;
    TDM_DatUFRadiatorsCommon settings;

    // The default system gets 0.12 and the construction's system 0.08, so values read back into
    // the wrong one of the two would show.
    Module->DefaultSystem()->SetD_ForExternalWallSpaceing(QStringLiteral("0.12"));
    Module->DefaultSystem()->SetD_ExternalWallSpaceing(0.12);
    Module->DefaultSystem()->SetD_ENRadiatorType(6);
    TDatUFRadSystem *own = AddConstruction(QStringLiteral("BAD"))->GetUFRadSystem();
    own->SetD_ForExternalWallSpaceing(QStringLiteral("0.08"));
    own->SetD_ExternalWallSpaceing(0.08);
    auto *plate = new TCatUFPlateItem;
    plate->SetSymbol(QStringLiteral("AL"));
    plate->SetsWL(0.0005);
    plate->InsertItemSize(0)->SetCatSymbol(QStringLiteral("AL-16"));
    plates.Cat()->AddItem(plate, false);
    // Remembered to check after loading that the control set is still the same object, filled
    // again in place; fields linked to it would otherwise point to an old one.
    TDefDatUFRadAttomationSystem *controls = Module->DefaultControlSet();
    ASSERT_NE(controls, nullptr);
    controls->SetD_DisplaySymbol(QStringLiteral("REGEL-A"));
    controls->SetD_ProgramatorDisplaySymbol(QStringLiteral("P2"));

    TObjectStream stream;
    settings.StorePart(stream);

    // Empties all that was set above. The four checks after it make sure that what is found later
    // comes from the stream and is not left over.
    settings.ClearData(0);
    ASSERT_TRUE(Module->DefaultSystem()->GetD_ForExternalWallSpaceing().isEmpty()) << "a new project";
    TCatUFRadiatorItem *found = nullptr;
    ASSERT_FALSE(Module->FindConstruction(QStringLiteral("BAD"), found));
    ASSERT_EQ(plates.Cat()->GetCount(), 0);
    ASSERT_TRUE(controls->IsEmpty());

    stream.SetPosition(0);
    settings.LoadPart(stream);
    // Loading has to take exactly the bytes that storing wrote; a rest would shift whatever a
    // project holds behind this part.
    EXPECT_EQ(stream.BytesLeft(), 0);
    EXPECT_DOUBLE_EQ(Module->DefaultSystem()->GetExternalWallSpaceing(), 0.12);
    EXPECT_EQ(Module->DefaultSystem()->GetD_ENRadiatorType(), 6);
    ASSERT_TRUE(Module->FindConstruction(QStringLiteral("BAD"), found));
    EXPECT_DOUBLE_EQ(found->GetUFRadSystem()->GetExternalWallSpaceing(), 0.08);
    // STANDARD was in the catalogue when it was stored and is there again after clearing, but
    // loading must not double it.
    EXPECT_EQ(StandardCount(*Module), 1);
    ASSERT_EQ(plates.Cat()->GetCount(), 1);
    auto *readPlate = dynamic_cast<TCatUFPlateItem *>(plates.Cat()->GetCatItem(0));
    ASSERT_NE(readPlate, nullptr);
    EXPECT_DOUBLE_EQ(readPlate->GetsWL(), 0.0005);
    ASSERT_EQ(readPlate->GetItemSizesCount(), 1);
    EXPECT_EQ(readPlate->GetItemSize(0)->GetCatSymbol(), QStringLiteral("AL-16"));
    EXPECT_EQ(Module->DefaultControlSet(), controls);
    EXPECT_EQ(controls->GetD_DisplaySymbol(), QStringLiteral("REGEL-A"));
    EXPECT_EQ(controls->GetD_ProgramatorDisplaySymbol(), QStringLiteral("P2"));
}

// ------------------------------------------------------------------ floor coverings

TEST_F(UFConstructionCatalogueTest, FloorCoveringEntriesCarryTheirResistance)
{
    // The id string carries the resistance as text and not the id: entry 4 gives "0.0114". An
    // undefined id has an entry of its own, whose string is the undefined number.
    const struct {
        qint32 Id;
        const char *Caption, *Resistance;
    } cases[] = {{UndefInt, "Standardwert", "-1e17"},
                 {0, "Keine", "0"},
                 {1, "Noch nicht festgelegt 0.1 m!+2!-·K/W", "0.1"},
                 {4, "Marmor mit Bindeschicht 0.0114 m!+2!-·K/W", "0.0114"},
                 {10, "PVC auf Filz 0.086 m!+2!-·K/W", "0.086"},
                 {13, "Eichenparkett 0.105 m!+2!-·K/W", "0.105"}};
    for (const auto &c : cases) {
        TCustomLookUpItem *entry = Module->LUp_FloorCovering->FindItemById(c.Id);
        ASSERT_NE(entry, nullptr) << c.Caption;
        EXPECT_EQ(entry->GetCaption(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(entry->GetIdStr(), QString::fromLatin1(c.Resistance)) << c.Caption;
    }
}

TEST_F(UFConstructionCatalogueTest, CoveringResistanceIsEditedOnlyForAnOwnResistance)
{
    TCatUFRadiatorItem *construction = AddConstruction(QStringLiteral("AUF"));
    Module->LinkConstruction(construction);
    // The construction's own system and the default system have the same fields in two records,
    // differing in the prefix of their names, and both have to follow the rule.
    for (const char *prefix : {"PF_UFSystem", "PF_DefUFSystem"}) {
        TQXDBRecord *record = QByteArray(prefix) == "PF_UFSystem" ? Module->R_DatSystem : Module->R_DefDatSystem;
        TCustomQXField *covering =
            record->FindFieldByName(QString::fromLatin1(prefix) + QStringLiteral("FloorCovering"));
        TCustomQXField *resistance =
            record->FindFieldByName(QString::fromLatin1(prefix) + QStringLiteral("FloorCoveringResistance"));
        ASSERT_NE(covering, nullptr);
        ASSERT_NE(resistance, nullptr);
        const struct {
            qint32 Id;
            bool Editable;
        } cases[] = {{TDM_CatUFRadiators::KOwnCovering, true}, {3, false}, {TDM_CatUFRadiators::KOwnCovering, true},
                     {0, false}};
        // No update method is called here, so setting the kind has to switch the resistance field
        // by itself. The own covering comes up twice, which tests the way back as well.
        for (const auto &c : cases) {
            covering->SetAsInteger(c.Id);
            EXPECT_EQ(resistance->GetReadOnly(), !c.Editable) << prefix << " covering " << c.Id;
        }
    }
}

// A covering kind outside the list is refused like any other entry not in it.
TEST_F(UFConstructionCatalogueTest, CoveringKindOutsideTheListGetsTheFieldsMessage)
{
    TCatUFRadiatorItem *construction = AddConstruction(QStringLiteral("BELAG"));
    Module->LinkConstruction(construction);
    for (const char *prefix : {"PF_UFSystem", "PF_DefUFSystem"}) {
        TQXDBRecord *record = QByteArray(prefix) == "PF_UFSystem" ? Module->R_DatSystem : Module->R_DefDatSystem;
        auto *system = dynamic_cast<TDatUFRadSystem *>(record->LinkedObject());
        ASSERT_NE(system, nullptr);
        TCustomQXField *covering =
            record->FindFieldByName(QString::fromLatin1(prefix) + QStringLiteral("FloorCovering"));
        ASSERT_NE(covering, nullptr);
        const struct {
            qint32 Kind;
            bool Accepted;
        } cases[] = {{3, true}, {0, true}, {TDM_CatUFRadiators::KOwnCovering, true}, {UndefInt, true},
                     {77, false}, {-5, false}, {253, false}};
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << prefix << " kind " << c.Kind);
            // Written to the system behind the record and not through the field, so an unknown
            // kind gets in and is met only when the field checks its current text.
            system->SetD_FloorCovering(c.Kind);
            EXPECT_EQ(IsAcceptedCheckResult(covering->CheckText(covering->GetText(), false, false)), c.Accepted);
            if (!c.Accepted) {
                EXPECT_EQ(LastCheckResult().Kind(), ckNotInList);
                EXPECT_TRUE(IsUndefinedReal(system->GetFloorCoveringResistance())) << "no resistance";
            }
        }
        // The default system belongs to the module and would carry the last, refused kind into
        // other tests.
        system->SetD_FloorCovering(UndefInt);
    }
}

// ------------------------------------------------------------------ settings recheck and picture

class TCountingDocument : public TDM_CustomDat {
public:
    // Counts instead of checking. The document is never passed to the module; creating it has to
    // be enough for the module's requests to arrive here.
    void CheckSettingsData() override { ++Rechecks; }
    int Rechecks = 0;
};

TEST_F(UFConstructionCatalogueTest, DefaultSystemChangesRecheckSettingsAndPictureUnlessSuspended)
{
    TCountingDocument document;
    int pictures = 0;
    const auto connection = QObject::connect(Module, &TDM_CatUFRadiators::ConstructionPictureChanged,
                                             [&pictures] { ++pictures; });
    TCustomQXField *screed = Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemScreedD"));
    ASSERT_NE(screed, nullptr);
    // Each step changes the suspensions, then a field: does the settings page and the picture follow?
    const struct {
        int RecheckSuspends, RecheckResumes, PictureSuspends, PictureResumes;
        bool Recheck, Picture;
    } steps[] = {
        {0, 0, 0, 0, true, true},  // nothing suspended
        {1, 0, 0, 0, false, true}, // recheck suspended once
        {1, 0, 1, 0, false, false},
        {0, 1, 0, 0, false, false}, // one of two recheck suspensions undone
        {0, 1, 0, 0, true, false},
        {0, 3, 0, 1, true, true}, // resuming more than suspended stops at 0
        {1, 0, 1, 0, false, false}, // so that one suspension is enough again
        {0, 1, 0, 1, true, true},
    };
    double thickness = 0.05;
    int step = 0;
    for (const auto &s : steps) {
        for (int i = 0; i < s.RecheckSuspends; ++i)
            Module->SuspendSettingsRecheck();
        for (int i = 0; i < s.RecheckResumes; ++i)
            Module->ResumeSettingsRecheck();
        for (int i = 0; i < s.PictureSuspends; ++i)
            Module->SuspendPictureRefresh();
        for (int i = 0; i < s.PictureResumes; ++i)
            Module->ResumePictureRefresh();
        // Reset after suspending and resuming, so that only the field change below is counted.
        document.Rechecks = 0;
        pictures = 0;
        // Grows in each step, because setting the same value again need not count as a change.
        thickness += 0.005;
        screed->SetAsFloat(thickness);
        // Asks whether a recheck came, not how many, since one change may lead to several.
        EXPECT_EQ(document.Rechecks > 0, s.Recheck) << "step " << step;
        EXPECT_EQ(pictures > 0, s.Picture) << "step " << step;
        ++step;
    }
    // The system symbol keeps its own handler (the pipe list) and reaches the settings page too.
    document.Rechecks = 0;
    Module->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    EXPECT_GT(document.Rechecks, 0);
    EXPECT_EQ(Module->DefaultSystem()->GetDisplaySymbol(), QStringLiteral("KEIN"));
    // The module outlives this test while the slot refers to the local counter, so the connection
    // must not stay.
    QObject::disconnect(connection);
}

// ------------------------------------------------------------------ refresh of the constructions

TEST_F(UFConstructionCatalogueTest, RecalculationRefreshesEveryConstruction)
{
    TModulesOnly catalogues;
    TUFSettingsCataloguesScope scope(&catalogues);
    TDM_DatUFRadiatorsCommon settings;
    // Changes text and number but does not refresh, so the construction keeps the layers of its
    // old thickness.
    const auto thicken = [](TCatUFRadiatorItem *item) {
        TDatUFRadSystem &system = *item->GetUFRadSystem();
        system.SetD_ForScreedD(QStringLiteral("0.09"));
        system.SetD_ScreedD(0.09);
    };
    // Refreshed by hand, this one supplies the resistance the others have to reach through the
    // recalculation.
    TCatUFRadiatorItem *reference = AddConstruction(QStringLiteral("REF"));
    thicken(reference);
    reference->UpdateLinks();
    const double expected = reference->GetRTopWithoutFloorCovering();
    std::vector<TCatUFRadiatorItem *> stale;
    for (const char *symbol : {"A1", "A2"}) {
        TCatUFRadiatorItem *item = AddConstruction(QString::fromLatin1(symbol));
        thicken(item);
        // Shows that the change has not arrived yet. The screed differs by 0.09 − 0.061 = 0.029 m,
        // with λ 1.2 about 0.024 m²K/W, far above the tolerance.
        ASSERT_GT(std::abs(item->GetRTopWithoutFloorCovering() - expected), 1e-6) << symbol << " not refreshed yet";
        stale.push_back(item);
    }
    // Called on the settings, which reach the constructions through the module that the catalogues
    // above return.
    settings.RecalculateFormulas();
    for (TCatUFRadiatorItem *item : stale)
        EXPECT_NEAR(item->GetRTopWithoutFloorCovering(), expected, 1e-9) << item->GetSymbol().toStdString();
}

} // namespace

TEST_F(UFConstructionCatalogueTest, CoveringsArePickedFromTheirListAndKeptAsTheirId)
{
    Module->LinkConstruction(AddConstruction(QStringLiteral("BELAG")));
    for (const char *prefix : {"PF_UFSystem", "PF_DefUFSystem"}) {
        SCOPED_TRACE(prefix);
        TQXDBRecord *record = QByteArray(prefix) == "PF_UFSystem" ? Module->R_DatSystem : Module->R_DefDatSystem;
        TCustomQXField *covering = record->FindFieldByName(QString::fromLatin1(prefix) + QStringLiteral("FloorCovering"));
        ASSERT_NE(covering, nullptr);
        const struct {
            const char *Picked;
            qint32 Id;
        } cases[] = {{"Keine", 0}, {"Eichenparkett 0.105 m!+2!-·K/W", 13}, {"PVC auf Filz 0.086 m!+2!-·K/W", 10}};
        for (const auto &c : cases) {
            // Both directions are tested: a caption entered as text has to become its id, and the
            // id set as a number has to show the caption again.
            covering->SetAsString(QString::fromUtf8(c.Picked));
            EXPECT_EQ(covering->GetAsInteger(), c.Id) << c.Picked;
            covering->SetAsInteger(c.Id);
            EXPECT_EQ(covering->GetDisplayText().trimmed(), QString::fromUtf8(c.Picked));
        }
        // The stored value is the entry's id, as before the list.
        covering->SetAsInteger(13);
        TObjectStream stream;
        record->StoreFieldValues(stream);
        // Overwrites the value between storing and loading, so the 13 at the end can only come
        // from the stream.
        covering->SetAsInteger(0);
        stream.SetPosition(0);
        record->LoadFieldValues(stream);
        EXPECT_EQ(covering->GetAsInteger(), 13);
    }
}

TEST_F(UFConstructionCatalogueTest, LayerValuesAreEditedOnlyForAnElementOfAManufacturersSystem)
{
    TQXDBRecord *record = Module->R_DefDatSystem;
    // Uses EXPECT because GoogleTest's ASSERT macros cannot leave a function that returns a value.
    // The message names the field before a null result is used.
    const auto field = [record](const char *name) {
        TCustomQXField *found = record->FindFieldByName(QStringLiteral("PF_DefUFSystem") + QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // Two separate rules: whether the values show depends on the system alone, whether they can be
    // edited depends on the layer's own element. The last row has elements but no system, so its
    // fields are editable and still hidden.
    const struct {
        const char *System, *Screed, *Ceiling;
        bool Shown, ScreedEdited, CeilingEdited;
    } cases[] = {{"", "", "", false, false, false},
                 {"KEIN", "", "", true, false, false},
                 {"KEIN", "ESTRICH", "", true, true, false},
                 {"KEIN", "ESTRICH", "BETON", true, true, true},
                 {"", "ESTRICH", "BETON", false, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.System << "' '" << c.Screed << "' '" << c.Ceiling << "'");
        field("DisplaySymbol")->SetAsString(QString::fromLatin1(c.System));
        field("ScreedDisplaySymbol")->SetAsString(QString::fromLatin1(c.Screed));
        field("CeilingDisplaySymbol")->SetAsString(QString::fromLatin1(c.Ceiling));
        for (const char *name : {"ScreedD", "InsulationD", "CeilingD", "CeilingLambda"})
            EXPECT_EQ(field(name)->GetVisible(), c.Shown) << name;
        EXPECT_EQ(field("ScreedD")->GetReadOnly(), !c.ScreedEdited);
        EXPECT_TRUE(field("InsulationD")->GetReadOnly()) << "no insulation chosen";
        EXPECT_EQ(field("CeilingD")->GetReadOnly(), !c.CeilingEdited);
        EXPECT_EQ(field("CeilingLambda")->GetReadOnly(), !c.CeilingEdited);
    }
}

TEST_F(UFConstructionCatalogueTest, ALayerTheSystemOffersNoMaterialForIsNotAskedFor)
{
    // Uses the default system's record, whose element lists come from the slots that the fixture
    // gave to KEIN.
    TQXDBRecord *record = Module->R_DefDatSystem;
    record->FindFieldByName(QStringLiteral("PF_DefUFSystemDisplaySymbol"))->SetAsString(QStringLiteral("KEIN"));
    Module->UpdateLayerFields(record);
    // "KEIN" offers a screed and an insulation (and always "no material" for the insulation and the
    // damp-proof layer), no system board.
    const struct {
        const char *Layer;
        bool Required;
    } cases[] = {{"Screed", true}, {"Board", false}, {"Insulation", true}, {"DPC", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Layer);
        TCustomQXField *symbol = record->FindFieldByName(QStringLiteral("PF_DefUFSystem") + QString::fromLatin1(c.Layer) +
                                                         QStringLiteral("DisplaySymbol"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->GetRequired(), c.Required);
    }
}

TEST_F(UFConstructionCatalogueTest, ConstructionPageShowsEachLayersConductivityAndResistance)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("ERSTE"));
    Module->LinkConstruction(item);
    TQXDBRecord *record = Module->R_DatSystem;
    // Screed 0.061 m of λ 1.2, insulation 0.03 m of λ 0.04, no system board.
    const struct {
        const char *Name;
        double Value; // undefined: empty
    } cases[] = {{"ScreedLambda", 1.2},      {"ScreedR", 0.061 / 1.2}, {"InsulationLambda", 0.04},
                 {"InsulationR", 0.03 / 0.04}, {"BoardLambda", UndefReal}, {"BoardR", UndefReal},
                 {"DPCLambda", UndefReal},     {"DPCR", UndefReal}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TCustomQXField *field = record->FindFieldByName(QStringLiteral("PF_UFSystem") + QString::fromLatin1(c.Name));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->GetVisible()) << "the system names a manufacturer's system";
        EXPECT_TRUE(field->GetReadOnly());
        EXPECT_FALSE(field->GetRequired());
        EXPECT_FALSE(field->GetStoreEnabled()) << "derived values are not stored";
        if (IsUndefinedReal(c.Value))
            EXPECT_TRUE(field->IsEmpty());
        else
            EXPECT_NEAR(field->GetAsFloat(), c.Value, 1e-9);
    }
    // Without a manufacturer's system the values are hidden like the thicknesses.
    item->GetUFRadSystem()->SetD_DisplaySymbol(QString());
    Module->UpdateLayerFields(record);
    for (const char *name : {"ScreedLambda", "ScreedR", "CeilingR", "ScreedD"})
        EXPECT_FALSE(record->FindFieldByName(QStringLiteral("PF_UFSystem") + QString::fromLatin1(name))->GetVisible())
            << name;
    // Unlinks the construction, so that the module's records do not show it in later tests.
    Module->LinkConstruction(nullptr);
}

TEST_F(UFConstructionCatalogueTest, DnTableListsTheDnRowsOfTheCurrentConstructionsSystem)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("ERSTE"));
    TDBTabData *table = Module->TD_DatSystemDn;
    ASSERT_NE(table, nullptr);
    TCustomQXField *dn = Module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemDn"));
    TCustomQXField *label = Module->R_DatSystem->FindFieldByName(QStringLiteral("PFL_UFSystemDnItems"));
    ASSERT_NE(dn, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetCaption(), QString::fromUtf8("Verfügbare Durchmesser [mm] und Rohrleitungsabstände [m]"));

    Module->LinkConstruction(item);
    TDatUFRadSystem *system = item->GetUFRadSystem();
    // The rows come first, then the columns, as these show the spacings of the table just built.
    system->RebuildDnTable();
    Module->RebuildSpacingColumns(false);
    // With no rows the loop below would check nothing.
    ASSERT_GT(system->GetDnItemCount(), 0) << "the pipe PEX offers DN 16 and 20";
    EXPECT_EQ(table->GetRowCount(), system->GetDnItemCount());
    QStringList dns;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        // The table has to hand out the system's own row objects, in their order, and not copies:
        // what is edited in the table must reach the system.
        auto *object = dynamic_cast<TDatUFRadSystemDnItem *>(table->RowObject(row));
        ASSERT_NE(object, nullptr) << row;
        EXPECT_EQ(object, system->GetDnItem(row));
        dns << object->GetDnStr();
    }
    EXPECT_EQ(dns, QStringList({QStringLiteral("16x2"), QStringLiteral("20x2")}));
    // "Verfügbar" shows whether the DN is available, also while it follows the default, and
    // switches it.
    TCustomQXField *enabled = Module->R_DatSystemDn->FindFieldByName(QStringLiteral("PF_UFSystemDnEnabled"));
    ASSERT_NE(enabled, nullptr);
    TDatUFRadSystemDnItem *second = system->GetDnItem(1);
    // Linked by hand, as a row chosen in the table would be; the field then works on DN 20.
    Module->R_DatSystemDn->LinkObject(second);
    EXPECT_TRUE(enabled->GetAsBoolean());
    EXPECT_EQ(enabled->GetAsString(), enabled->GetAsString().trimmed());
    EXPECT_FALSE(enabled->GetAsString().contains(QLatin1Char('-'))) << "no raw tri-state value";
    // Read back from the row object as well as from the field, so a switch that changes only the
    // display fails.
    enabled->SetAsBoolean(false);
    EXPECT_FALSE(second->GetEnabled());
    EXPECT_FALSE(enabled->GetAsBoolean());
    enabled->SetAsBoolean(true);
    EXPECT_TRUE(second->GetEnabled());
    EXPECT_TRUE(dn->GetVisible());
    EXPECT_TRUE(label->GetVisible());
    // The default system's table is another one: it lists the default system's rows.
    EXPECT_EQ(Module->TD_DefDatSystemDn->GetRowCount(), Module->DefaultSystem()->GetDnItemCount());

    // No construction: no rows, and the DN and the rows' label are not shown.
    Module->LinkConstruction(nullptr);
    EXPECT_EQ(table->GetRowCount(), 0);
    // Asking for a row the table does not have gives null.
    EXPECT_EQ(table->RowObject(0), nullptr);
    EXPECT_FALSE(dn->GetVisible());
    EXPECT_FALSE(label->GetVisible());
}

TEST_F(UFConstructionCatalogueTest, ResultFormEndsWithThePictureTheDrawingsWrite)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("ERSTE"));
    // Stores the construction in its result form, goes back to the start of the stream and returns
    // all its bytes for comparison.
    const auto resultForm = [item]() {
        TObjectStream stream;
        item->StoreAsResult(stream);
        stream.SetPosition(0);
        return stream.ReadBytes(qint32(stream.BytesLeft()));
    };
    TCatUFRadiatorItem *asked = nullptr;
    {
        // Empties the hook for this block and puts the former one back at its end, also when an
        // assertion leaves the test early.
        TScopedValue<std::function<void(TCatUFRadiatorItem *, TObjectStream &)>> hook(
            UFConstructionPictureHooks().StorePictureAsResult, {});
        const QByteArray bare = resultForm();
        // The picture the drawings write follows everything else.
        UFConstructionPictureHooks().StorePictureAsResult = [&asked](TCatUFRadiatorItem *construction,
                                                                     TObjectStream &stream) {
            asked = construction;
            // Four equal bytes, so the comparison below does not depend on the order in which an
            // integer is written.
            stream.WriteInteger(0x5A5A5A5A);
        };
        const QByteArray full = resultForm();
        EXPECT_EQ(asked, item);
        // The integer adds 4 bytes. As the longer form starts with the whole bare one, the picture
        // can only stand at the very end.
        ASSERT_EQ(full.size(), bare.size() + 4);
        EXPECT_TRUE(full.startsWith(bare));
        EXPECT_EQ(full.right(4), QByteArray(4, '\x5A'));
    }
}

// ------------------------------------------------------------------ DN and spacing pick lists

namespace {
// Writes each entry as caption and id string. The two differ for entries that leave the choice to
// the program, whose id string is empty.
QStringList Entries(const TLookUp *lookUp)
{
    QStringList list;
    for (int i = 0; i < lookUp->GetCount(); ++i)
        list << lookUp->GetItem(i)->GetCaption() + QLatin1Char('|') + lookUp->GetItem(i)->GetIdStr();
    return list;
}
} // namespace

TEST_F(UFConstructionCatalogueTest, DnAndSpacingListsOfferWhatTheTableMakesAvailable)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("LISTE"));
    TDatUFRadSystem *system = item->GetUFRadSystem();
    system->RebuildDnTable();
    ASSERT_NE(system->FindDnItem(16), nullptr);
    ASSERT_NE(system->FindDnItem(20), nullptr);
    // Records the lists the module asks to open. Count and Last are bound as references, so they
    // follow each new request without being fetched again.
    TOpenedLookUpLists lists;
    int &opened = lists.Count;
    TLookUpListRequest &seen = lists.Last;
    QObject control;
    QString chosen;
    const auto choose = [&chosen](const QString &text) { chosen = text; };

    system->PullDownDn(&control, false, 0, 0, QString(), choose);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(seen.LookUp, Module->LUp_Dn);
    EXPECT_EQ(seen.Control, &control);
    EXPECT_EQ(Entries(Module->LUp_Dn), QStringList({QStringLiteral("16|16"), QStringLiteral("20|20")}));
    ASSERT_TRUE(bool(seen.OnSetText));
    // Plays the user's choice: the text passed here has to arrive in the callback that was given
    // to PullDownDn.
    seen.OnSetText(&control, QStringLiteral("20"), QString());
    EXPECT_EQ(chosen, QStringLiteral("20"));

    // "Standard dn" first; a DN switched off leaves the list.
    system->FindDnItem(20)->SetD_EnabledExt(0);
    system->PullDownDn(&control, true, 0, 0, QString(), choose);
    EXPECT_EQ(Entries(Module->LUp_Dn), QStringList({QStringLiteral("Standard dn|"), QStringLiteral("16|16")}));
    const TCustomLookUpItem *first = Module->LUp_Dn->GetItem(0);
    EXPECT_EQ(first->GetHint(), QString::fromUtf8("Die Auswahl dieser Option bewirkt, dass der Standarddurchmesser "
                                                  "vom Programm gewählt wird."));
    EXPECT_EQ(first->GetImageIndex(), 27);
    // On again, because the spacing cases below need DN 20 as an available row.
    system->FindDnItem(20)->SetD_EnabledExt(1);

    // Spacings 0.05 to 0.30: 0.05 lies below 0.06 and is off for a DN row that follows no default.
    system->FindDnItem(20)->SetState(3, 0); // 0.20 switched off for DN 20
    // The entry with index 3 is 0.05 + 3 · 0.05 = 0.20, the one switched off for DN 20 above.
    const QStringList all = {QStringLiteral("0.050|0.050"), QStringLiteral("0.100|0.100"), QStringLiteral("0.150|0.150"),
                             QStringLiteral("0.200|0.200"), QStringLiteral("0.250|0.250"), QStringLiteral("0.300|0.300")};
    // DN 16 loses just 0.050, DN 20 also 0.200. An undefined DN and DN 25 have no row that could
    // filter, so they get all six spacings, 0.050 included.
    const struct {
        qint32 Dn;
        bool WithDefault;
        QStringList Expected;
    } cases[] = {
        {16, true, {QStringLiteral("Berechnen|"), all[1], all[2], all[3], all[4], all[5]}},
        {20, false, {all[1], all[2], all[4], all[5]}},
        {UndefInt, false, all},
        {25, false, all}, // no row: the whole list
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Dn);
        opened = 0;
        system->PullDownSpacings(&control, c.Dn, 0, 0, QString(), c.WithDefault, choose);
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(seen.LookUp, Module->LUp_T);
        EXPECT_EQ(Entries(Module->LUp_T), c.Expected);
    }
    // Looks at the list of the last case, which has no "Berechnen" entry and therefore starts with
    // the first spacing.
    EXPECT_EQ(Module->LUp_T->GetItem(0)->GetHint(), QStringLiteral("0.050"));
    seen.OnSetText(&control, QStringLiteral("0.250"), QString());
    EXPECT_EQ(chosen, QStringLiteral("0.250"));
}

TEST_F(UFConstructionCatalogueTest, TheSystemsDnFieldPicksAndChecksTheEnabledDns)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("DNFELD"));
    Module->LinkConstruction(item);
    TDatUFRadSystem *system = item->GetUFRadSystem();
    system->RebuildDnTable();
    TCustomQXField *dn = Module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemDn"));
    ASSERT_NE(dn, nullptr);
    // The field opens its list through the module, and the request is recorded here, so the test
    // needs no window.
    TOpenedLookUpLists lists;
    int &opened = lists.Count;
    TLookUpListRequest &seen = lists.Last;
    QString chosen;
    ASSERT_TRUE(dn->PullDown(nullptr, QString(), 0, 0, 0, 0, [&chosen](const QString &text) { chosen = text; },
                             nullptr));
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(seen.LookUp, Module->LUp_Dn);
    EXPECT_EQ(Entries(Module->LUp_Dn), QStringList({QStringLiteral("16|16"), QStringLiteral("20|20")}));
    seen.OnSetText(nullptr, QStringLiteral("20"), QString());
    EXPECT_EQ(chosen, QStringLiteral("20"));
    // Help opens the same list.
    dn->ShowHelp(nullptr, QString(), {}, nullptr);
    // The counter was not reset: one request from the pull-down and one from the help.
    EXPECT_EQ(opened, 2);

    // An empty DN is accepted. 25 is a number but has no row in the table, and "abc" is no number
    // at all.
    const struct {
        const char *Text;
        bool Accepted;
    } cases[] = {{"16", true}, {"20", true}, {"", true}, {"25", false}, {"abc", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        ClearCheckResult();
        EXPECT_EQ(IsAcceptedCheckResult(dn->CheckText(QString::fromLatin1(c.Text), true, false)), c.Accepted);
    }
    // Checked once more because the loop ended with another text, and the last result keeps only
    // the latest message.
    dn->CheckText(QStringLiteral("25"), true, false);
    EXPECT_EQ(LastCheckResult().Message,
              QStringLiteral("Es wurde ein falscher Nenndurchmesser DN = !B25!b [mm] angegeben."));
    // A DN switched off is refused too.
    system->FindDnItem(20)->SetD_EnabledExt(0);
    EXPECT_FALSE(IsAcceptedCheckResult(dn->CheckText(QStringLiteral("20"), true, false)));

    // The default system's field works on the default system.
    TCustomQXField *defaultDn = Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemDn"));
    ASSERT_NE(defaultDn, nullptr);
    // System and pipe are chosen first, then the range narrows the table to DN 20. The pipe also
    // has DN 16, which must now be refused: the table decides, not the pipe.
    Module->PF_DefUFSystemDisplaySymbol->SetAsString(QStringLiteral("KEIN"));
    Module->R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemPipesDisplaySymbol"))
        ->SetAsString(QStringLiteral("PEX"));
    Module->DefaultSystem()->SetD_ForTmin(QStringLiteral("0.10"));
    Module->DefaultSystem()->SetD_ForTmax(QStringLiteral("0.20"));
    Module->DefaultSystem()->SetD_ForTstep(QStringLiteral("0.05"));
    Module->DefaultSystem()->SetD_ForDnMin(QStringLiteral("20"));
    Module->DefaultSystem()->SetD_ForDnMax(QStringLiteral("20"));
    EXPECT_TRUE(IsAcceptedCheckResult(defaultDn->CheckText(QStringLiteral("20"), true, false)));
    EXPECT_FALSE(IsAcceptedCheckResult(defaultDn->CheckText(QStringLiteral("16"), true, false)));
    // Set back so that the request of the default system's field is counted alone.
    opened = 0;
    defaultDn->PullDown(nullptr, QString(), 0, 0, 0, 0, {}, nullptr);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(Entries(Module->LUp_Dn), QStringList({QStringLiteral("20|20")}));
    Module->LinkConstruction(nullptr);
}

// ------------------------------------------------------------------ the construction's check

TEST_F(UFConstructionCatalogueTest, ConstructionCheckRunsItsItemAndSystemFieldsUnderItsNumber)
{
    TCatUFRadiatorItem *other = AddConstruction(QStringLiteral("ANDERE"));
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("PRUEF"));
    item->UpdateLinks();
    // The construction under check is deliberately not the one shown, so the check has to borrow
    // the system record and give it back.
    Module->LinkConstruction(other);
    // Runs the check with a writer of its own. 77 is an arbitrary number that the check has to
    // replace by the construction's and then restore. The errors are copied because the writer
    // dies with this call.
    const auto check = [&](std::vector<std::unique_ptr<TErrorItem>> &found) {
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        writer.CurrentItemIdent = 77;
        bool ok = true;
        TCheckCounts counts;
        const bool result = item->CheckData(ok, counts);
        EXPECT_EQ(result, ok);
        EXPECT_EQ(writer.CurrentItemIdent, 77) << "the writer's item comes back";
        for (const auto &entry : writer.Items())
            found.push_back(entry->Copy());
        return result;
    };
    std::vector<std::unique_ptr<TErrorItem>> found;
    // The untouched construction has to pass first, otherwise the errors counted below could have
    // other causes.
    const bool clean = check(found);
    for (const auto &entry : found)
        ADD_FAILURE() << entry->GetText().toStdString();
    EXPECT_TRUE(clean);

    // A default DN the table does not offer is a field error of the system, under 299 and named
    // after the construction.
    item->GetUFRadSystem()->SetD_DefDn(25);
    found.clear();
    EXPECT_FALSE(check(found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Number(), TCatUFRadiatorItem::KCheckNumber);
    EXPECT_EQ(found[0]->ItemIdent(), item->GetIdent());
    const QString text = found[0]->GetText();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Der Aufbau der Fußbodenheizfläche !BPRUEF!b, Feld !B"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DN = !B25!b"))) << text.toStdString();
    // The check works through the module's fields and links the system under check to them for a
    // while; afterwards the form has to show the other one again.
    EXPECT_EQ(Module->R_DatSystem->LinkedObject(), other->GetUFRadSystem()) << "the shown system comes back";

    // An empty symbol is an error of the construction's own fields.
    item->GetUFRadSystem()->SetD_DefDn(16);
    item->SetSymbol(QString());
    found.clear();
    EXPECT_FALSE(check(found));
    // More than one error may come up here; the text is checked on the first only.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0]->Number(), TCatUFRadiatorItem::KCheckNumber);
    EXPECT_TRUE(found[0]->GetText().contains(QStringLiteral("Feld !BSymbol"))) << found[0]->GetText().toStdString();
    Module->LinkConstruction(nullptr);
}

TEST_F(UFConstructionCatalogueTest, LayersOnlyShowAndAreCheckedWhileTheSystemNamesAManufacturersSystem)
{
    TCatUFRadiatorItem *item = AddConstruction(QStringLiteral("OHNE"));
    Module->LinkConstruction(item);
    ASSERT_NE(Module->FG_SystemVisible, nullptr);
    ASSERT_NE(Module->FG_SystemBasicData, nullptr);
    TCustomQXField *screed = Module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemScreedDisplaySymbol"));
    ASSERT_NE(screed, nullptr);
    // An index of 0 or more means that the field belongs to the group.
    EXPECT_GE(Module->FG_SystemVisible->IndexOfMember(screed), 0);
    EXPECT_GE(Module->FG_SystemBasicData->IndexOfMember(
                  Module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemDn"))),
              0);
    EXPECT_TRUE(screed->GetVisible());
    // Without a manufacturer's system the layers go, and a required layer is not asked for.
    Module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemDisplaySymbol"))->SetAsString(QString());
    // Called explicitly after the change, so that visibility and required state are up to date
    // before the check.
    Module->UpdateLayerFields(Module->R_DatSystem);
    EXPECT_FALSE(screed->GetVisible());
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    // The result is not used: other fields may well report errors, and the test only wants none
    // that mentions the screed.
    item->CheckData(ok, counts);
    for (const auto &entry : writer.Items())
        EXPECT_FALSE(entry->GetText().contains(QStringLiteral("Estrich"))) << entry->GetText().toStdString();
    Module->LinkConstruction(nullptr);
}

TEST_F(UFConstructionCatalogueTest, AConstructionJoiningACatalogueRegistersItsLayersMaterials)
{
    TDM_CatBCMat *materials = DM_CatBCMat();
    ASSERT_NE(materials, nullptr);
    // The selection belongs to the materials module and may hold symbols from before, so it is
    // emptied to make the comparison exact.
    materials->LUp_UsedMat->ClearSelection();
    auto item = Floor.NewConstruction();
    item->SetSymbol(QStringLiteral("MATERIAL"));
    item->UpdateLinks();
    // A construction without layers would have nothing to register, and the test would mean
    // nothing.
    ASSERT_GT(item->GetMatLayersTop()->Count() + item->GetMatLayersBottom()->Count(), 0);
    // Building the layers must not register their materials yet; that is left to joining the
    // catalogue.
    EXPECT_TRUE(materials->LUp_UsedMat->Selection().isEmpty());
    // Passes true as the second argument, unlike AddConstruction, and expects both materials in
    // the selection afterwards.
    Module->Cat()->AddItem(item.release(), true);
    EXPECT_EQ(materials->LUp_UsedMat->Selection(), QStringList({QStringLiteral("DAEMM"), QStringLiteral("ESTRICH")}));
    // Once each.
    auto again = Floor.NewConstruction();
    again->SetSymbol(QStringLiteral("MATERIAL2"));
    again->UpdateLinks();
    Module->Cat()->AddItem(again.release(), true);
    EXPECT_EQ(materials->LUp_UsedMat->Selection().size(), 2);
}
