/*
 * Tests the general radiator settings: how the entries on one settings page derive defaults from
 * each other, refuse values that do not fit, and reset or report themselves. The plain fixture
 * holds only the settings module, so a test that needs producers or a project document sets one up
 * locally. The second fixture first writes a small radiator catalogue to a file and loads it,
 * because the default model and its connection are judged against catalogue data. Text checks
 * return a code and leave their details in the shared LastCheckResult, which has to be read before
 * the next check runs.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/document/DMDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "RadiatorTestItems.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldChecks.h"
#include "records/lookups/LookUp.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "SettingsTestCatalogues.h"
#include "MessageCapture.h"

#include <QDir>

namespace {

class DatRadiatorsCommonTest : public ::testing::Test {
protected:
    TDM_DatRadiatorsCommon Module;
};

// A radiator catalogue with a sectional model (connection AB only) and a panel model (GH and HG).
class RadiatorSettingsWithCatalogueTest : public CatalogueFoldersTest {
protected:
    // The catalogue takes the way through a file: built in memory, stored, then loaded by the
    // catalogue module. The settings module comes last, so the models are there before a test
    // enters a symbol. If storing fails, the ASSERT ends SetUp and the test body is skipped, while
    // TearDown still runs on the empty pointers without harm.
    void SetUp() override
    {
        TCat cat;
        cat.SetSorted(false);
        cat.AddItem(SectionalRadiator().release(), false);
        cat.AddItem(PanelRadiator().release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Grzejniki.rad")), &RadiatorCatalogueVerInfo(), true));
        Catalogue = std::make_unique<TDM_CatRadiators>();
        Catalogue->LoadRadiatorCatalogues(true, true);
        Module = std::make_unique<TDM_DatRadiatorsCommon>();
    }
    // Releases the settings before the catalogue they look models up in, the reverse of SetUp.
    // TearDown runs before the members are destroyed, so a box raised while the modules go would
    // still meet the capture.
    void TearDown() override
    {
        Module.reset();
        Catalogue.reset();
    }

    std::unique_ptr<TDM_CatRadiators> Catalogue;
    std::unique_ptr<TDM_DatRadiatorsCommon> Module;
    QList<qint64> Boxes;
    // Records the numbers of message boxes instead of showing them. The lambda writes to Boxes,
    // which is declared first and therefore outlives the capture.
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &) {
        Boxes.append(number);
    }};
};

} // namespace

TEST_F(DatRadiatorsCommonTest, TheDefaultCoolingFollowsTheSupplyUntilOneIsEntered)
{
    // The supplies lie around the steps of the table: 80 gives 20 K but 77 already 15 K, so the
    // step between them is above 77 and at most 80.
    const struct {
        double Supply, Cooling;
    } cases[] = {{80, 20}, {77, 15}, {50, 10}, {42, 7}, {35, 5}};
    // Nothing entered: 80 °C and 20 K.
    EXPECT_DOUBLE_EQ(Module.DefSupplyTemperature(), 80);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 20);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Supply);
        Module.PF_ZRGDefTs->SetAsFloat(c.Supply);
        // The field itself returns the derived value although nobody entered one; GetOwnAsFloat
        // would tell the two apart.
        EXPECT_DOUBLE_EQ(Module.PF_ZRGDefdT->GetAsFloat(), c.Cooling);
        EXPECT_DOUBLE_EQ(Module.DefCooling(), c.Cooling);
    }
    // An entered cooling ends the coupling. The supply of 80 would derive 20 K, but 12 stays, and
    // the text shows the return as 80 - 12 = 68.
    Module.PF_ZRGDefdT->SetAsFloat(12);
    Module.PF_ZRGDefTs->SetAsFloat(80);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 12);
    EXPECT_EQ(Module.PF_ZRG_Tsr_Trr->GetText(), QStringLiteral("80/68"));
    // Below the table's steps.
    EXPECT_DOUBLE_EQ(TDM_DatRadiatorsCommon::DefaultCoolingOf(0), 20);
    // An undefined supply falls back to 20 K just like 0, not to the 5 K that the lowest supply in
    // the table above gives.
    EXPECT_DOUBLE_EQ(TDM_DatRadiatorsCommon::DefaultCoolingOf(UndefReal), 20);
}

TEST_F(DatRadiatorsCommonTest, TheSupplyReturnTextNeedsBothValuesForTheReturn)
{
    EXPECT_EQ(Module.PF_Tsr_Trr->GetText(), QStringLiteral("80/60"));
    // The slash stays when a part is unknown, and a cooling without a supply cannot give a return,
    // so the second case is a bare slash.
    EXPECT_EQ(TDM_DatRadiatorsCommon::SupplyReturnText(80, UndefReal), QStringLiteral("80/"));
    EXPECT_EQ(TDM_DatRadiatorsCommon::SupplyReturnText(UndefReal, 20), QStringLiteral("/"));
    // Both parts appear in whole degrees: 55.4 becomes 55, and 55.4 - 10 = 45.4 becomes 45.
    Module.PF_DefTs->SetAsFloat(55.4);
    Module.PF_DefdT->SetAsFloat(10);
    EXPECT_EQ(Module.PF_Tsr_Trr->GetText(), QStringLiteral("55/45"));
}

TEST_F(DatRadiatorsCommonTest, TheOnePipeFactorTakesCalculatedAsMinusOne)
{
    // Capitals and surrounding blanks do not matter, and -1 is the number behind the word. The
    // whole word must match, though: "berechnet" further down is refused.
    for (const char *text : {"ber.", "BER.", "-1", " Ber. "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Module.PF_DefBeta1Pipe->CheckText(QString::fromLatin1(text), true, false), 0);
    }
    EXPECT_NE(Module.PF_DefBeta1Pipe->CheckText(QStringLiteral("2"), true, false), 0);
    EXPECT_NE(Module.PF_DefBeta1Pipe->CheckText(QStringLiteral("berechnet"), true, false), 0);
    EXPECT_EQ(Module.PF_DefBeta1Pipe->CheckText(QStringLiteral("0,5"), true, false), 0);
    Module.PF_DefBeta1Pipe->SetText(QStringLiteral("0,5"));
    EXPECT_DOUBLE_EQ(Module.DefBeta1Pipe(), 0.5);
    // The word is stored as the number -1 and turned back into "Ber." for display, whatever its
    // spelling on entry. Code that reads the factor has to treat -1 as "calculate" and not as a
    // factor.
    Module.PF_DefBeta1Pipe->SetText(QStringLiteral("ber."));
    EXPECT_DOUBLE_EQ(Module.PF_DefBeta1Pipe->GetAsFloat(), -1);
    EXPECT_DOUBLE_EQ(Module.DefBeta1Pipe(), -1);
    EXPECT_EQ(Module.PF_DefBeta1Pipe->GetDisplayText(), QStringLiteral("Ber."));
}

TEST_F(DatRadiatorsCommonTest, TheStateFollowsTheCalculationVariantUntilOneIsChosen)
{
    TDM_Dat root;
    // The module is not handed the document or this part; it finds the calculation variant by
    // itself once the part has its place in the root.
    auto *co = new TDM_DatCOCommon(&root);
    root.SetPart(TProjectPartPlace::COCommon, co);
    EXPECT_EQ(Module.GetDefState(), 0);
    co->PF_CalcVariant->SetAsInteger(1);
    EXPECT_EQ(Module.GetDefState(), 1);
    EXPECT_EQ(Module.PF_DefState->GetAsInteger(), 1);
    // Variant 2 leads back to state 0, so the state is not simply a copy of the variant. The state
    // entered next wins over it: 1 is returned while the variant is still 2.
    co->PF_CalcVariant->SetAsInteger(2);
    EXPECT_EQ(Module.GetDefState(), 0);
    Module.PF_DefState->SetAsInteger(1);
    EXPECT_EQ(Module.GetDefState(), 1);
}

TEST_F(DatRadiatorsCommonTest, TheEnlargementListOffersNoEntryOne)
{
    // A negative index means that the list has no such id. The ids 0 and 2 exist without a 1
    // between them, so an id must not be used as a position in this list.
    EXPECT_LT(Module.LUP_RadTVIncF->IndexOfId(1), 0);
    EXPECT_GE(Module.LUP_RadTVIncF->IndexOfId(0), 0);
    EXPECT_GE(Module.LUP_RadTVIncF->IndexOfId(2), 0);
    EXPECT_EQ(Module.RadTVIncF(), 2);
}

TEST_F(DatRadiatorsCommonTest, ClearingRestoresEveryDefault)
{
    // Each value entered here differs from its default, for example 70 against 80 or 5000 against
    // 20000. A field that ClearData passed over would therefore show up below.
    Module.PF_DefTs->SetAsFloat(70);
    Module.PF_ZRGDefTs->SetAsFloat(55);
    Module.PF_ZRGDefdT->SetAsFloat(8);
    Module.PF_RadTVIncF->SetAsInteger(0);
    Module.PF_dPmax->SetAsFloat(5000);
    Module.PF_DefLmax->SetAsFloat(3);
    Module.PF_DefBeta1Pipe->SetAsFloat(0.4);
    Module.PF_DefConnectionSystem->SetAsInteger(1);
    Module.PF_DefHasTV->SetAsInteger(0);
    Module.PF_DefSVDisplaySymbol->SetAsString(QStringLiteral("V-A"));
    Module.ClearData(1);
    EXPECT_DOUBLE_EQ(Module.PF_DefTs->GetAsFloat(), 80);
    // Clearing leaves the entry undefined instead of writing 80 into it. The getter supplies the
    // 80, and the cooling can go on following the supply, which an own value of 20 would prevent.
    EXPECT_TRUE(IsUndefinedReal(Module.PF_ZRGDefTs->GetOwnAsFloat()));
    EXPECT_DOUBLE_EQ(Module.DefSupplyTemperature(), 80);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 20);
    EXPECT_EQ(Module.RadTVIncF(), 2);
    EXPECT_DOUBLE_EQ(Module.dPmax(), 20000);
    EXPECT_DOUBLE_EQ(Module.DefLmax(), 1.0);
    EXPECT_DOUBLE_EQ(Module.DefBeta1Pipe(), -1);
    EXPECT_EQ(Module.PF_DefConnectionSystem->GetAsInteger(), 0);
    EXPECT_EQ(Module.DefConnectionSystem(), 0);
    EXPECT_EQ(Module.DefHasTV(), 1);
    EXPECT_TRUE(Module.PF_DefSVDisplaySymbol->GetAsString().isEmpty());
}

TEST_F(DatRadiatorsCommonTest, TheCheckSetsTheReceiversCoolingLimits)
{
    // The limits are entered in the module but read through free functions. It is CheckData that
    // the test relies on to carry them over, and its nonzero result means the data passed.
    Module.PF_dTmin->SetAsFloat(8);
    Module.PF_dTmax->SetAsFloat(35);
    EXPECT_NE(Module.CheckData(), 0);
    EXPECT_DOUBLE_EQ(RadDTMin(), 8);
    EXPECT_DOUBLE_EQ(RadDTMax(), 35);
}

// ---- the default model and its connection

TEST_F(RadiatorSettingsWithCatalogueTest, AModelWithoutTheConnectionResetsItToTheModelsDefault)
{
    // The connection is entered before the model, because it is the change of model that examines
    // an existing connection.
    Module->PF_DefConn->SetAsInteger(7);
    Module->PF_DefDisplaySymbol->SetAsString(QStringLiteral("PLY22"));
    // The panel model offers GH (7): the connection stays.
    EXPECT_EQ(Module->PF_DefConn->GetOwnAsInteger(), 7);
    ASSERT_NE(Module->DefModel(), nullptr);
    EXPECT_EQ(Module->DefModelTyp(), 3);
    Module->PF_DefDisplaySymbol->SetAsString(QStringLiteral("CZL600"));
    // CZL600 has no variant 7, so entering the model rewrites the own value from 7 to 0. It is not
    // just hidden behind a default: GetOwnAsInteger reads the entry itself.
    EXPECT_EQ(Module->PF_DefConn->GetOwnAsInteger(), 0);
    EXPECT_EQ(Module->DefConn(), 0);
    EXPECT_EQ(Module->DefModelTyp(), 1);
    // A symbol the catalogue does not know is still stored. It yields no model, and the type is
    // then undefined instead of keeping the previous 1.
    Module->PF_DefDisplaySymbol->SetAsString(QStringLiteral("UNBEKANNT"));
    EXPECT_EQ(Module->DefModel(), nullptr);
    EXPECT_TRUE(IsUndefinedInt(Module->DefModelTyp()));
}

TEST_F(RadiatorSettingsWithCatalogueTest, AVariantTheModelLacksFailsWith461031)
{
    Module->PF_DefDisplaySymbol->SetAsString(QStringLiteral("CZL600"));
    EXPECT_TRUE(IsAcceptedCheckResult(Module->PF_DefConn->CheckText(QStringLiteral("AB"), true, false)));
    // GH exists, since the panel model offers it; it is refused because the model entered does not
    // have it. The message names that model.
    const quint8 result = Module->PF_DefConn->CheckText(QStringLiteral("GH"), true, false);
    EXPECT_FALSE(IsAcceptedCheckResult(result));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("falsche Anschlussvariante")));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("CZL600")));
    // The check only returns its message. Showing it is left to the caller, so no box may appear
    // here.
    EXPECT_TRUE(Boxes.isEmpty());
    // Without a model every variant passes.
    Module->PF_DefDisplaySymbol->SetAsString(QString());
    EXPECT_TRUE(IsAcceptedCheckResult(Module->PF_DefConn->CheckText(QStringLiteral("GH"), true, false)));
}

// ---- pipes, manifold and cabinet

TEST_F(DatRadiatorsCommonTest, AManifoldOfAnotherProducerThanThePipesFailsWith460549)
{
    // The fake catalogues supply the producers for as long as the scope lives. It is declared
    // after them and so ends before they are destroyed.
    TFakeSettingsCatalogues catalogues;
    TSettingsCataloguesScope scope(&catalogues);
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-A"));
    const struct {
        const char *Symbol;
        // Only a producer known to differ is refused. V-X has no producer and UNBEKANNT is in no
        // catalogue, so neither can contradict the pipes; V-B belongs to another producer than
        // PEX-A.
        bool Accepted;
    } manifolds[] = {{"V-A", true}, {"V-X", true}, {"UNBEKANNT", true}, {"V-B", false}};
    for (const auto &m : manifolds) {
        SCOPED_TRACE(m.Symbol);
        const quint8 result = Module.PF_DefManifofdDisplaySymbol->CheckText(QString::fromLatin1(m.Symbol), true, false);
        EXPECT_EQ(IsAcceptedCheckResult(result), m.Accepted);
    }
    // Checked once more outside the loop, so that LastCheckResult holds the message for V-B
    // whatever the order of the table.
    Module.PF_DefManifofdDisplaySymbol->CheckText(QStringLiteral("V-B"), true, false);
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Rohrsystem der Konvektionsheizung")));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("PEX-A")));
    EXPECT_FALSE(IsAcceptedCheckResult(Module.PF_DefManifofdBoxDisplaySymbol->CheckText(QStringLiteral("S-B"), true, false)));
    EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdBoxDisplaySymbol->CheckText(QStringLiteral("S-A"), true, false)));
    // A pipe whose producer has no cabinet does not judge cabinets.
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-G"));
    EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdBoxDisplaySymbol->CheckText(QStringLiteral("S-B"), true, false)));
}

TEST_F(DatRadiatorsCommonTest, PipesOfAnotherProducerWithACabinetClearManifoldAndCabinet)
{
    TFakeSettingsCatalogues catalogues;
    TSettingsCataloguesScope scope(&catalogues);
    // The pipes come first, since a change of pipes is what may clear the other two entries.
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-A"));
    Module.PF_DefManifofdDisplaySymbol->SetAsString(QStringLiteral("V-A"));
    Module.PF_DefManifofdBoxDisplaySymbol->SetAsString(QStringLiteral("S-A"));
    // GAMMA has no cabinet: nothing is cleared.
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-G"));
    EXPECT_EQ(Module.PF_DefManifofdDisplaySymbol->GetAsString(), QStringLiteral("V-A"));
    EXPECT_EQ(Module.PF_DefManifofdBoxDisplaySymbol->GetAsString(), QStringLiteral("S-A"));
    // BETA has a cabinet of its own and is not the producer of V-A and S-A, so both entries are
    // emptied together.
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-B"));
    EXPECT_TRUE(Module.PF_DefManifofdDisplaySymbol->GetAsString().isEmpty());
    EXPECT_TRUE(Module.PF_DefManifofdBoxDisplaySymbol->GetAsString().isEmpty());
    EXPECT_EQ(Module.GetDefPipeProducer(), QStringLiteral("BETA"));
    // A manifold without producer stays with any pipes.
    Module.PF_DefManifofdDisplaySymbol->SetAsString(QStringLiteral("V-X"));
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-A"));
    EXPECT_EQ(Module.PF_DefManifofdDisplaySymbol->GetAsString(), QStringLiteral("V-X"));
    ASSERT_NE(Module.GetDefManifold(), nullptr);
    EXPECT_EQ(Module.GetDefManifold()->GetSymbol(), QStringLiteral("V-X"));
}

TEST_F(DatRadiatorsCommonTest, WithoutCataloguesTheLookUpsFindNothing)
{
    // Without catalogues the symbols are kept as plain text, but no producer can be found for
    // them. The same V-B that fails beside PEX-A when the catalogues are present passes here.
    Module.PF_DefPipesDisplaySymbol->SetAsString(QStringLiteral("PEX-A"));
    Module.PF_DefManifofdDisplaySymbol->SetAsString(QStringLiteral("V-B"));
    EXPECT_EQ(Module.GetDefPipe(), nullptr);
    EXPECT_EQ(Module.GetDefManifold(), nullptr);
    EXPECT_EQ(Module.GetDefManifoldCabinet(), nullptr);
    EXPECT_TRUE(IsAcceptedCheckResult(Module.PF_DefManifofdDisplaySymbol->CheckText(QStringLiteral("V-B"), true, false)));
}

TEST_F(DatRadiatorsCommonTest, FieldErrorsGoToPage122UnderTheirPrefix)
{
    // The untouched defaults pass, so the two messages below can only stem from the two entries
    // that follow.
    EXPECT_NE(Module.CheckData(), 0);
    Module.PF_dPmax->SetAsFloat(500);
    Module.PF_DefLconnPipe->SetAsFloat(90);
    TErrorsWriter writer;
    qint32 passed = 1;
    // The lambda ignores the writer it is handed: CheckData has to find the current one itself.
    // The result starts at 1, so the 0 expected below also proves that the check ran.
    writer.CheckBy(true, [&](void *, TCustomErrorsWriter &) { passed = Module.CheckData(); });
    EXPECT_EQ(passed, 0);
    ASSERT_EQ(writer.Count(), 2);
    for (int i = 0; i < writer.Count(); ++i) {
        EXPECT_EQ(writer.Item(i)->MsgId(), TDM_DatRadiatorsCommon::KCheckPrefix);
        EXPECT_EQ(writer.Item(i)->Number(), TDM_DatRadiatorsCommon::KCheckPage);
    }
    EXPECT_TRUE(writer.Item(0)->GetText().startsWith(QStringLiteral("Allgemeine Daten - Heizkörper, Feld")));
}
