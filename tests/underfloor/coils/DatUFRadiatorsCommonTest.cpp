/*
 * Checks the project-wide default settings for underfloor heating: which values they start with,
 * which are derived from others, and how entries are validated and cleared. Each test gets its own
 * Module from the fixture, enters values through its PF_ fields and reads them back through
 * getters or the text of other fields. Tests that need manifolds, cabinets or constructions put a
 * fake catalogue in place first, so lookups depend only on the few items created here. Validation
 * is tried both on single fields and as a whole page, where an error writer collects what
 * CheckData reports.
 */
#include "TestSupport.h"

#include "catalogue/items/CatItemLayers.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/document/DMDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldChecks.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"

#include <QMap>

namespace {

// Manifolds M-A (producer ALFA) and M-B (BETA), cabinets S-A and S-B, constructions with a type,
// and a default system that a test may set.
class TFakeUFCatalogues : public TUFSettingsCatalogues {
public:
    TFakeUFCatalogues()
    {
        Add(FValves, QStringLiteral("M-A"), QStringLiteral("ALFA"), 0);
        Add(FValves, QStringLiteral("M-B"), QStringLiteral("BETA"), 0);
        Add(FCabinets, QStringLiteral("S-A"), QStringLiteral("ALFA"), 0);
        Add(FCabinets, QStringLiteral("S-B"), QStringLiteral("BETA"), 0);
        Add(FConstructions, QStringLiteral("SYS-A"), QStringLiteral("ALFA"), 3);
    }
    // An unknown symbol yields a null pointer, because QMap::value returns a default-constructed
    // value for a missing key. Surrounding blanks in the symbol are ignored.
    TCatItem *FindValve(const QString &symbol) override { return FValves.value(symbol.trimmed()); }
    TCatItem *FindManifoldCabinet(const QString &symbol) override { return FCabinets.value(symbol.trimmed()); }
    TCatItem *FindConstruction(const QString &symbol) override { return FConstructions.value(symbol.trimmed()); }
    TCatItem *DefaultSystem() override { return System; }
    TDM_CustomDatCat *ConstructionModule() override { return nullptr; }
    TDM_CustomDatCat *PlatesModule() override { return nullptr; }
    // Only counts the calls, so that a test can tell how often the refresh was requested.
    void UpdateDefaultSystemLayerFields() override { ++LayerUpdates; }

    // Borrowed, not owned: tests point it at an item of this fake. Null means that there is no
    // default system.
    TCatItem *System = nullptr;
    int LayerUpdates = 0;
    TCatItem *Construction(const QString &symbol) { return FConstructions.value(symbol); }

private:
    // The map keeps a bare pointer while FItems owns the item. The pointer has to be taken before
    // the move, and it stays valid when the vector grows, since only the unique_ptrs are
    // relocated.
    void Add(QMap<QString, TCatItem *> &items, const QString &symbol, const QString &producer, qint32 typ)
    {
        auto item = std::make_unique<TSDPCatItem>();
        item->SetSymbol(symbol);
        item->SetProducer(producer);
        item->SetTyp(typ);
        items.insert(symbol, item.get());
        FItems.push_back(std::move(item));
    }
    std::vector<std::unique_ptr<TCatItem>> FItems;
    QMap<QString, TCatItem *> FValves, FCabinets, FConstructions;
};

class DatUFRadiatorsCommonTest : public ::testing::Test {
protected:
    TDM_DatUFRadiatorsCommon Module;
};

} // namespace

TEST_F(DatUFRadiatorsCommonTest, TheDefaultCoolingFollowsTheSupplyUntilOneIsEntered)
{
    EXPECT_DOUBLE_EQ(Module.DefSupplyTemperature(), 45);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 10);
    EXPECT_EQ(Module.PF_ZRG_Tsr_Trr->GetText(), QStringLiteral("45/35"));
    // The derived cooling has steps: 10 from a supply of 45 upwards, 7 from 40 to below 45, and 5
    // below 40. The values 44.9 and 39.9 further down pin the two edges.
    const struct {
        const char *Text;
        double Cooling;
    } cases[] = {{"40", 7}, {"35", 5}, {"50", 10}, {"45", 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        Module.PF_ZRGDefTs->SetAsString(QString::fromLatin1(c.Text));
        EXPECT_DOUBLE_EQ(Module.PF_ZRGDefdT->GetAsFloat(), c.Cooling);
        EXPECT_DOUBLE_EQ(Module.DefCooling(), c.Cooling);
    }
    // Once entered, the cooling no longer follows the supply: 40 would derive 7, but 6 stays, and
    // the return becomes 40 - 6 = 34.
    Module.PF_ZRGDefdT->SetAsFloat(6);
    Module.PF_ZRGDefTs->SetAsFloat(40);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 6);
    EXPECT_EQ(Module.PF_ZRG_Tsr_Trr->GetText(), QStringLiteral("40/34"));
    // An undefined supply ends in the lowest step instead of giving an undefined cooling.
    EXPECT_DOUBLE_EQ(TDM_DatUFRadiatorsCommon::DefaultCoolingOf(UndefReal), 5);
    EXPECT_DOUBLE_EQ(TDM_DatUFRadiatorsCommon::DefaultCoolingOf(44.9), 7);
    EXPECT_DOUBLE_EQ(TDM_DatUFRadiatorsCommon::DefaultCoolingOf(39.9), 5);
    EXPECT_EQ(TDM_DatUFRadiatorsCommon::SupplyReturnText(45, UndefReal), QStringLiteral("45/"));
    // This pair is separate from the one edited above and still shows its starting values.
    EXPECT_EQ(Module.PF_Tsr_Trr->GetText(), QStringLiteral("45/35"));
}

TEST_F(DatUFRadiatorsCommonTest, TheSpacingsAndTheConstructionAreMirrored)
{
    TFakeUFCatalogues catalogues;
    // Declared after the catalogues, so it is destroyed before them and never outlives the object
    // it points to.
    TUFSettingsCataloguesScope scope(&catalogues);
    EXPECT_DOUBLE_EQ(Module.DefTmin(), 0.05);
    EXPECT_DOUBLE_EQ(Module.DefTmax(), 0.3);
    EXPECT_DOUBLE_EQ(Module.DefTstep(), 0.05);
    Module.PF_DefTmax->SetAsFloat(0.25);
    Module.PF_DefTstep->SetAsFloat(0.025);
    EXPECT_DOUBLE_EQ(Module.DefTmax(), 0.25);
    EXPECT_DOUBLE_EQ(Module.DefTstep(), 0.025);
    EXPECT_EQ(Module.PF_DefDisplaySymbol->GetAsString(), QStringLiteral("STANDARD"));
    Module.PF_DefDisplaySymbol->SetAsString(QStringLiteral("SYS-A"));
    EXPECT_EQ(Module.DefConstruction(), catalogues.Construction(QStringLiteral("SYS-A")));
    EXPECT_EQ(Module.DefConstructionTyp(), 3);
    // No construction has this symbol, so the type becomes undefined; neither 0 nor the 3 of the
    // previous choice may remain.
    Module.PF_DefDisplaySymbol->SetAsString(QStringLiteral("NIX"));
    EXPECT_TRUE(IsUndefinedInt(Module.DefConstructionTyp()));
}

TEST_F(DatUFRadiatorsCommonTest, AManifoldOfAnotherProducerThanTheDefaultSystemIsFatal)
{
    TFakeUFCatalogues catalogues;
    TUFSettingsCataloguesScope scope(&catalogues);
    // Without a default system every manifold passes.
    for (const char *symbol : {"M-A", "M-B"})
        EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdDisplaySymbol->CheckText(QString::fromLatin1(symbol), true, false)));
    // From here on the producer counts: SYS-A is from ALFA, so M-A and S-A match while M-B and S-B
    // do not.
    catalogues.System = catalogues.Construction(QStringLiteral("SYS-A"));
    EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdDisplaySymbol->CheckText(QStringLiteral("M-A"), true, false)));
    // An unknown symbol finds no item and so has no producer to compare; this check lets it pass.
    EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdDisplaySymbol->CheckText(QStringLiteral("UNBEKANNT"), true, false)));
    EXPECT_FALSE(IsAcceptedCheckResult(Module.PF_DefManifofdDisplaySymbol->CheckText(QStringLiteral("M-B"), true, false)));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_EQ(LastCheckResult().Level, 8);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Fußbodenheizungssystem")));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("SYS-A")));
    EXPECT_FALSE(IsAcceptedCheckResult(Module.PF_DefManifofdBoxDisplaySymbol->CheckText(QStringLiteral("S-B"), true, false)));
    EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdBoxDisplaySymbol->CheckText(QStringLiteral("S-A"), true, false)));

    // In the page check the refusal is a fatal diagnostic.
    Module.PF_DefManifofdDisplaySymbol->SetAsString(QStringLiteral("M-B"));
    TErrorsWriter writer;
    // CheckData has to run inside CheckBy for its diagnostics to reach this writer. It returns 0
    // when something is wrong.
    writer.CheckBy(true, [&](void *, TCustomErrorsWriter &) { EXPECT_EQ(Module.CheckData(), 0); });
    ASSERT_EQ(writer.Count(), 1);
    EXPECT_TRUE(IsBlockingLevel(writer.GetWorstLevel()));
    // The single refresh is counted over the whole test, including the field checks before
    // CheckData.
    EXPECT_EQ(catalogues.LayerUpdates, 1);
    ASSERT_NE(Module.GetDefManifold(), nullptr);
    EXPECT_EQ(Module.GetDefManifold()->GetSymbol(), QStringLiteral("M-B"));
}

TEST_F(DatUFRadiatorsCommonTest, FieldErrorsGoToPage124AndClearingRestoresTheDefaults)
{
    // Both values are refused, and each must produce its own entry in the writer.
    Module.PF_Wmax->SetAsFloat(2);
    Module.PF_DefDnMin->SetAsInteger(5);
    TErrorsWriter writer;
    writer.CheckBy(true, [&](void *, TCustomErrorsWriter &) { EXPECT_EQ(Module.CheckData(), 0); });
    ASSERT_EQ(writer.Count(), 2);
    for (int i = 0; i < writer.Count(); ++i) {
        EXPECT_EQ(writer.Item(i)->MsgId(), TDM_DatUFRadiatorsCommon::KCheckPrefix);
        EXPECT_EQ(writer.Item(i)->Number(), TDM_DatUFRadiatorsCommon::KCheckPage);
    }
    EXPECT_TRUE(writer.Item(0)->GetText().startsWith(QStringLiteral("Allgemeine Daten - Fußbodenheizflächen, Feld")));

    // Gives ClearData valid but changed values to reset as well, besides the two refused ones.
    Module.PF_ZRGDefTs->SetAsFloat(35);
    Module.PF_DefTmin->SetAsFloat(0.1);
    Module.PF_DefACoverAll->SetAsInteger(0);
    Module.ClearData(1);
    EXPECT_DOUBLE_EQ(Module.Wmax(), 0.5);
    EXPECT_EQ(Module.DefDnMin(), 10);
    EXPECT_EQ(Module.DefDnMax(), 30);
    EXPECT_DOUBLE_EQ(Module.DefSupplyTemperature(), 45);
    // Follows from the restored supply of 45; a supply left at 35 would give 5 here.
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 10);
    EXPECT_DOUBLE_EQ(Module.DefTmin(), 0.05);
    EXPECT_EQ(Module.DefACoverAll(), 1);
    EXPECT_DOUBLE_EQ(Module.DefLconnPipe(), 5);
    EXPECT_DOUBLE_EQ(Module.DefPeripheralAreaW(), 1.0);
    EXPECT_NE(Module.CheckData(), 0);
}

TEST_F(DatUFRadiatorsCommonTest, TheStateFollowsTheCalculationVariantUntilOneIsChosen)
{
    TDM_Dat root;
    auto *co = new TDM_DatCOCommon(&root);
    root.SetPart(TProjectPartPlace::COCommon, co);
    // Module was built before this project root existed, so it cannot have captured the variant at
    // construction. With no state of its own it follows the changes from 1 to 0.
    co->PF_CalcVariant->SetAsInteger(1);
    EXPECT_EQ(Module.GetDefState(), 1);
    co->PF_CalcVariant->SetAsInteger(0);
    EXPECT_EQ(Module.PF_DefState->GetAsInteger(), 0);
    // An entered state wins over the variant, which is still 0.
    Module.PF_DefState->SetAsInteger(1);
    EXPECT_EQ(Module.GetDefState(), 1);
}
