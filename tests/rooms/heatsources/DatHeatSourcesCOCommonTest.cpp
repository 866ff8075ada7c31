/*
 * Checks the project-wide defaults for heat sources: what the module answers while fields are
 * empty, how entered values override this, and what clearing and checking do. Cooling mode,
 * default cooling and the supply/return text follow from the supply temperature, and the default
 * state follows the project's calculation variant. The fixture gives each test a new module, so
 * the tests start with nothing entered.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/document/DMDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/heatsources/DatHeatSourcesCOCommon.h"

namespace {

class DatHeatSourcesCOCommonTest : public ::testing::Test {
protected:
    TDM_DatHeatSourcesCOCommon Module;
};

} // namespace

TEST_F(DatHeatSourcesCOCommonTest, WithNothingEnteredAReceiverReads80And20)
{
    EXPECT_DOUBLE_EQ(Module.DefSupplyTemperature(), 80);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 20);
    EXPECT_FALSE(Module.IsCoolingSource());
    // The return is derived, not stored: 80 - 20 = 60.
    EXPECT_EQ(Module.PF_DefTsr_TrrSec->GetText(), QStringLiteral("80/60"));
    EXPECT_DOUBLE_EQ(Module.DefPrimarySupplyTemperature(), 130);
    EXPECT_DOUBLE_EQ(Module.DefPrimaryCooling(), 50);
}

TEST_F(DatHeatSourcesCOCommonTest, ASupplyOfAtMost19DegreesIsCooling)
{
    // The limit is inclusive: 19 is cooling, 19.1 is not. A heating return lies below the supply,
    // 55 - 20 = 35, a cooling return above it, 16 + 5 = 21 and -10 + 5 = -5. The text shows whole
    // degrees, so 19.1 - 20 = -0.9 reads as -1.
    const struct {
        double Supply;
        bool Cooling;
        double DefaultCooling;
        const char *Text;
    } cases[] = {{16, true, 5, "16/21"}, {19, true, 5, "19/24"}, {19.1, false, 20, "19/-1"}, {-10, true, 5, "-10/-5"},
                 {55, false, 20, "55/35"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Supply);
        Module.PF_DefTsSec->SetAsFloat(c.Supply);
        EXPECT_EQ(Module.IsCoolingSource(), c.Cooling);
        EXPECT_DOUBLE_EQ(Module.DefCooling(), c.DefaultCooling);
        EXPECT_EQ(Module.PF_DefTsr_TrrSec->GetText(), QString::fromLatin1(c.Text));
    }
    // An entered cooling stays.
    Module.PF_DefdTSec->SetAsFloat(8);
    // The entered 8 replaces the default of 5 for a cooling source, and the return becomes 16 + 8
    // = 24.
    Module.PF_DefTsSec->SetAsFloat(16);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 8);
    EXPECT_EQ(Module.PF_DefTsr_TrrSec->GetText(), QStringLiteral("16/24"));
    // With the second value undefined the slash stays and nothing follows it.
    EXPECT_EQ(TDM_DatHeatSourcesCOCommon::SupplyReturnText(80, UndefReal, false), QStringLiteral("80/"));
}

TEST_F(DatHeatSourcesCOCommonTest, TheSupplyPressureTakesCalculateInAnyCase)
{
    // The value -1 stands for "calculate" and is displayed as a word. CheckText answers 0 for
    // accepted text; the word counts in either case, but only when complete, so "berechne" is
    // refused.
    EXPECT_DOUBLE_EQ(Module.PF_DefdPdispSec->GetAsFloat(), -1);
    EXPECT_EQ(Module.PF_DefdPdispSec->GetDisplayText(), QStringLiteral("Berechnen"));
    for (const char *text : {"berechnen", "BERECHNEN", "-1"})
        EXPECT_EQ(Module.PF_DefdPdispSec->CheckText(QString::fromLatin1(text), true, false), 0) << text;
    EXPECT_NE(Module.PF_DefdPdispSec->CheckText(QStringLiteral("berechne"), true, false), 0);
    Module.PF_DefdPdispSec->SetText(QStringLiteral("25000"));
    EXPECT_DOUBLE_EQ(Module.PF_DefdPdispSec->GetAsFloat(), 25000);
    Module.PF_DefdPdispSec->SetText(QStringLiteral("berechnen"));
    EXPECT_DOUBLE_EQ(Module.PF_DefdPdispSec->GetAsFloat(), -1);
}

TEST_F(DatHeatSourcesCOCommonTest, TheStateFollowsTheCalculationVariantUntilOneIsChosen)
{
    TDM_Dat root;
    // The module is not handed this project; it finds the common part by itself once SetPart has
    // placed it.
    auto *co = new TDM_DatCOCommon(&root);
    root.SetPart(TProjectPartPlace::COCommon, co);
    EXPECT_EQ(Module.GetDefHeatSourceState(), 0);
    co->PF_CalcVariant->SetAsInteger(1);
    EXPECT_EQ(Module.PF_DefState->GetAsInteger(), 1);
    // An entered 0 differs from an empty field: it wins although the variant is still 1.
    Module.PF_DefState->SetAsInteger(0);
    EXPECT_EQ(Module.GetDefHeatSourceState(), 0);
}

TEST_F(DatHeatSourcesCOCommonTest, ClearingRestoresTheDefaultsAndErrorsGoToPage405)
{
    Module.PF_DefTsSec->SetAsFloat(16);
    Module.PF_DefMaxdPSec->SetAsFloat(500);
    Module.PF_DefCheckMaxdPSec->SetAsBoolean(false);
    Module.PF_DefAgentTypSec->SetAsInteger(2);
    TErrorsWriter writer;
    // Starts at 1, so the 0 expected below proves that the callback ran and that CheckData refused
    // the values.
    qint32 passed = 1;
    writer.CheckBy(true, [&](void *, TCustomErrorsWriter &) { passed = Module.CheckData(); });
    EXPECT_EQ(passed, 0);
    ASSERT_EQ(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), TDM_DatHeatSourcesCOCommon::KCheckPrefix);
    EXPECT_EQ(writer.Item(0)->Number(), TDM_DatHeatSourcesCOCommon::KCheckPage);
    EXPECT_TRUE(writer.Item(0)->GetText().startsWith(QStringLiteral("Allgemeine Daten - Wärmequelle, Feld")));

    // Clearing brings back defaults rather than zeros: the pressure limit goes from 500 to 40000
    // and its check is switched on again. CheckData then passes.
    Module.ClearData(1);
    EXPECT_DOUBLE_EQ(Module.DefSupplyTemperature(), 80);
    EXPECT_DOUBLE_EQ(Module.DefCooling(), 20);
    EXPECT_DOUBLE_EQ(Module.PF_DefMaxdPSec->GetAsFloat(), 40000);
    EXPECT_TRUE(Module.PF_DefCheckMaxdPSec->GetAsBoolean());
    EXPECT_EQ(Module.PF_DefAgentTypSec->GetAsInteger(), 0);
    EXPECT_DOUBLE_EQ(Module.PF_DefAgentConcentrSec->GetAsFloat(), 40);
    EXPECT_DOUBLE_EQ(Module.PF_DefdPdispSec->GetAsFloat(), -1);
    EXPECT_NE(Module.CheckData(), 0);
}
