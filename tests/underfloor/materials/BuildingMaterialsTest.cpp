/*
 * Tests building materials from single values up to whole catalogues and the layers that use them.
 * The first groups check items alone: resistances, vapour values, air layers, gbXML data, stored
 * bytes and plausibility checks. The later fixtures build three modules, one for homogeneous
 * materials, one for inhomogeneous layers and one that searches both, write catalogue files and
 * load them again. Layers name their material by symbol, find it through the common module and
 * take their values from it. Undefined numbers are ordinary results here and have to be compared
 * as such.
 */
#include "MessageCapture.h"
#include "CatalogueTestFolders.h"
#include "OpenedLookUpLists.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/system/LibHooks.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"
#include "catalogue/modules/CatDlg.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/RootModuleSeam.h"
#include "records/fields/BooleanFields.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "tables/DBTabData.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUpItems.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/materials/CatBCAirLayers.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DatBCMatLayer.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>

namespace {

constexpr double U = UndefReal;

// The bytes serve as the yardstick of the round trips: store, read back, store again and compare,
// without naming the fields one by one.
template <class T> QByteArray StoredForm(T &item)
{
    TObjectStream stream;
    item.Store(stream);
    return stream.MemoryData();
}

// Load must use up exactly what Store wrote. A reader that stopped early could still get its
// values right and yet upset whatever follows in the same stream.
template <class T> std::unique_ptr<T> ReadBack(const QByteArray &bytes)
{
    auto item = std::make_unique<T>();
    auto stream = StreamOf(bytes);
    item->Load(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    return item;
}

// An undefined number is a marker, not a quantity, so it needs its own branch. In the tables of
// the tests U therefore means that the result has to be undefined.
void ExpectValue(double expected, double actual, const char *what)
{
    if (IsUndefinedReal(expected))
        EXPECT_TRUE(IsUndefinedReal(actual)) << what << ": " << actual;
    else
        EXPECT_NEAR(expected, actual, 1e-9) << what;
}

// Without deltaSW the permeability stays undefined, as with the "HOLZ" used below, and vapour
// results stay undefined with it.
std::unique_ptr<TCatBCMatLamItem> Homogeneous(const QString &symbol, double lamSW, double deltaSW = U)
{
    auto item = std::make_unique<TCatBCMatLamItem>();
    item->SetSymbol(symbol);
    item->SetLamSW(lamSW);
    item->SetDeltaSW(deltaSW);
    return item;
}

// The thickness d is the fixed one of the layer; U leaves it open.
std::unique_ptr<TCatBCMatRItem> Inhomogeneous(const QString &symbol, double rSW, double d)
{
    auto item = std::make_unique<TCatBCMatRItem>();
    item->SetSymbol(symbol);
    item->SetRSW(rSW);
    item->SetD(d);
    return item;
}

// A byte length and 8-bit characters.
void WriteShortText(TObjectStream &out, const QByteArray &text)
{
    // The length has to fit into one byte, so texts may have at most 255 characters.
    out.WriteByte(quint8(text.size()));
    for (char c : text)
        out.WriteByte(quint8(c));
}

// ------------------------------------------------------------------ material interface

TEST(HomogeneousMaterialTest, ResistanceFollowsTheHumidityConditionAndTheEnteredHumidValue)
{
    // The resistance is thickness over conductivity: 0.1 / 0.04 = 2.5. Condition 1 uses the
    // entered humid value, 0.1 / 0.05 = 2.0, and falls back to 0.04 when none is entered.
    // Condition 2, an undefined condition, an undefined thickness and a conductivity of 0 all give
    // an undefined result, not a division error.
    const struct {
        double LamSW, D_LamW, D;
        qint32 HumCond;
        double R;
    } cases[] = {
        {0.04, U, 0.1, 0, 2.5},   {0.04, U, 0.1, 1, 2.5},   {0.04, 0.05, 0.1, 1, 2.0},
        {0.04, 0.05, 0.1, 0, 2.5}, {0.04, U, 0.1, 2, U},    {0.04, U, U, 0, U},
        {0.0, U, 0.1, 0, U},       {0.04, U, 0.1, UndefInt, U},
    };
    for (const auto &c : cases) {
        auto item = Homogeneous(QStringLiteral("M"), c.LamSW);
        item->SetD_LamW(c.D_LamW);
        ExpectValue(c.R, item->GetR(8, c.HumCond, c.D, nullptr, -1), "GetR");
    }
}

TEST(HomogeneousMaterialTest, VapourResistanceAndEffectiveHumidValues)
{
    auto item = Homogeneous(QStringLiteral("M"), 0.04, 20);
    // Thickness over permeability, scaled by a million: 0.1 / 20 gives 5000. The entered humid
    // value of 10 doubles it to 10000 under condition 1.
    EXPECT_DOUBLE_EQ(item->GetRp(8, 0, 0.1, nullptr, -1), 5000);
    // With no humid value entered, the getter answers the medium-humid one.
    EXPECT_DOUBLE_EQ(item->GetDeltaW(), 20);
    item->SetD_DeltaW(10);
    EXPECT_DOUBLE_EQ(item->GetRp(8, 1, 0.1, nullptr, -1), 10000);
    // A later change of the medium-humid value leaves the entered humid one.
    item->SetDeltaSW(40);
    EXPECT_DOUBLE_EQ(item->GetDeltaW(), 10);
    EXPECT_TRUE(IsUndefinedReal(item->GetRp(8, 3, 0.1, nullptr, -1)));
}

TEST(InhomogeneousLayerTest, AnswersTheStoredResistanceWhateverTheThickness)
{
    auto item = Inhomogeneous(QStringLiteral("R1"), 0.5, U);
    item->SetD_RW(0.4);
    // Unlike a homogeneous material, this one has a fixed resistance, so the thickness argument
    // may be undefined. Condition 1 takes the humid value of 0.4, condition 5 answers like 0, and
    // an undefined condition gives an undefined result.
    const struct {
        qint32 HumCond;
        double R;
    } cases[] = {{0, 0.5}, {5, 0.5}, {1, 0.4}, {UndefInt, U}};
    for (const auto &c : cases)
        for (double d : {0.01, 1.0, U})
            ExpectValue(c.R, item->GetR(8, c.HumCond, d, nullptr, -1), "GetR");
}

TEST(InhomogeneousLayerTest, PermeabilityNeedsTheFixedThickness)
{
    auto item = Inhomogeneous(QStringLiteral("R1"), 0.5, U);
    item->SetRPSW(10);
    // Permeability is worked out backwards from the vapour resistance and needs a thickness: with
    // 0.02 and 10 it is 0.02 / 10 times a million, or 2000. A humid resistance of 20 halves it to
    // 1000.
    EXPECT_TRUE(IsUndefinedReal(item->GetDelta(0)));
    item->SetD(0.02);
    EXPECT_DOUBLE_EQ(item->GetDelta(0), 2000);
    item->SetD_RPW(20);
    EXPECT_DOUBLE_EQ(item->GetDelta(1), 1000);
    // The vapour resistance itself is stored, so it is answered although the thickness passed in
    // is undefined.
    EXPECT_DOUBLE_EQ(item->GetRp(8, 1, U, nullptr, -1), 20);
}

TEST(MaterialItemTest, MaterialsCarryNoPrices)
{
    TCatBCMatLamItem lam;
    TCatBCMatRItem r;
    TCatBCMatWPItem air;
    // The casts give three different classes one common base pointer, so a single loop can check
    // them.
    for (TCatBCMatItem0 *item : {static_cast<TCatBCMatItem0 *>(&lam), static_cast<TCatBCMatItem0 *>(&r),
                                 static_cast<TCatBCMatItem0 *>(&air)}) {
        EXPECT_EQ(item->GetPiecesInPackage(), 0);
        EXPECT_EQ(item->GetItemPrice(), 0);
        EXPECT_EQ(item->GetPriceCurrency(), 0);
    }
}

// ------------------------------------------------------------------ air layers

TEST(AirLayerTest, UnventilatedResistanceFromTheTableOfTheStandard)
{
    // The result depends on standard, partition type and thickness. A thickness of 0 or below
    // gives 0, whereas an undefined thickness, an undefined type and types without an entry, such
    // as 3 or 17, give an undefined result. A caller therefore has to tell "no layer" from "not
    // known".
    const struct {
        qint32 Norm, Type;
        double D, R;
    } cases[] = {
        {1, 8, 0.02, 0.16},    {1, 7, 0.025, 0.19},  {1, 7, 0.0375, 0.20}, {1, 14, 0.0085, 0.14},
        {101, 150, 0.3, 0.16}, {1, 152, 1.0, 0.23},  {0, 7, 0.25, 0.24},   {0, 7, 0.06, 0.22},
        {0, 8, 0.045, 0.15},   {6, 15, 0.015, 0.155}, {1, 8, 0, 0},        {1, 7, 0, 0},
        {0, 15, 0, 0},         {1, 7, -0.01, 0},     {0, 8, -1, 0},        {1, 3, 0.02, U},
        {1, 17, 0.02, U},      {1, 0, 0.02, U},      {1, UndefInt, 0.02, U}, {1, 8, U, U},
    };
    for (const auto &c : cases)
        ExpectValue(c.R, AirLayerResistanceFor(c.Norm, c.Type, c.D), "AirLayerResistanceFor");
}

class AirLayerStandardTest : public ::testing::Test {
protected:
    AirLayerStandardTest() { Module.SetStandardsModule(&Standards); }
    // Module is linked to Standards in the constructor. Standards is declared first, so it is
    // destroyed after the module that reads from it.
    TDM_DatStandards Standards;
    TDM_CatBCMat Module;
};

TEST_F(AirLayerStandardTest, ItemsFollowTheProjectStandard)
{
    TCatBCMatWPItem still;
    TCatBCMatWPSWItem slight;
    TCatBCMatWPDWItem well;
    Standards.PF_UNorm->SetAsInteger(1);
    // The item is not told the standard; it takes it from the module that is linked to the
    // standards.
    EXPECT_NEAR(still.GetR(8, 0, 0.02, nullptr, -1), 0.16, 1e-12);
    EXPECT_NEAR(Module.PF_UNorm->GetAsInteger(), 1, 0);
    // Changing the project's field is enough: the same items answer by the new standard at the
    // next call, without being made again.
    Standards.PF_UNorm->SetAsInteger(0);
    ASSERT_EQ(Module.UNorm(), 0);
    EXPECT_NEAR(slight.GetR(15, 0, 0.03, nullptr, -1), 0.085, 1e-12);
    EXPECT_TRUE(IsUndefinedReal(slight.GetR(15, 0, U, nullptr, -1)));
    EXPECT_TRUE(IsUndefinedReal(slight.GetR(2, 0, 0.03, nullptr, -1)));
    // A well-ventilated layer answers a tiny constant instead of 0, whatever the thickness, even
    // an undefined one.
    for (double d : {0.0, 0.05, U}) {
        EXPECT_DOUBLE_EQ(well.GetR(15, 0, d, nullptr, -1), 0.00001);
        EXPECT_DOUBLE_EQ(well.GetRp(15, 0, d, nullptr, -1), 0.00001);
    }
    // The still layer has a permeability of 720: 0.05 / 720 times a million is 69.444. It depends
    // on the thickness, so an undefined one gives an undefined result.
    EXPECT_NEAR(still.GetRp(8, 0, 0.05, nullptr, -1), 69.4444444, 1e-6);
    EXPECT_TRUE(IsUndefinedReal(still.GetRp(8, 0, U, nullptr, -1)));
}

TEST(AirLayerTest, ItemsArePredefinedAirLayersOfTheirType)
{
    TCatBCMatWPItem still;
    TCatBCMatWPSWItem slight;
    TCatBCMatWPDWItem well;
    const struct {
        TCatBCMatItem0 *Item;
        const char *Symbol;
        qint32 Typ;
        double Delta;
    } cases[] = {{&still, "LUFTSCH", 19, 720}, {&slight, "SB.LUFTSCH", 20, 10000}, {&well, "GB.LUFTSCH", 21, 10000}};
    for (const auto &c : cases) {
        EXPECT_EQ(c.Item->GetSymbol(), QString::fromLatin1(c.Symbol));
        EXPECT_EQ(c.Item->GetDisplaySymbol(), QString::fromLatin1(c.Symbol));
        EXPECT_EQ(c.Item->GetTyp(), c.Typ);
        EXPECT_TRUE(c.Item->GetPredefinied());
        EXPECT_FALSE(c.Item->CanEditInCatalogue());
        EXPECT_TRUE(c.Item->IsAirLayer());
        EXPECT_FALSE(c.Item->HasThickness());
        // With no fixed thickness of its own, the item hands back the 0.3 it was given.
        EXPECT_DOUBLE_EQ(c.Item->GetThickness(0.3), 0.3);
        EXPECT_DOUBLE_EQ(c.Item->GetDelta(0), c.Delta);
        EXPECT_TRUE(IsUndefinedReal(c.Item->GetLambda(0)));
    }
    EXPECT_EQ(still.GetDescription(), QStringLiteral("Unbelüftete Luftschicht"));
    // The type comes back after reading whatever was stored.
    still.SetTyp(3);
    // The bytes of a still layer with type 3 are read into a slightly ventilated one. The class
    // and not the stored number decides the type, so 20 comes out. The classes also share one
    // layout, since ReadBack accepts no bytes left over.
    auto copy = ReadBack<TCatBCMatWPSWItem>(StoredForm(still));
    EXPECT_EQ(copy->GetTyp(), 20);
}

// ------------------------------------------------------------------ gbXML data

TEST(GBXMLTest, SurfaceTypeNames)
{
    // Letter case does not matter, and two spellings of the slab lead to the same type 9. Unknown
    // and empty names give an undefined type and not a default such as 0, which is a real type.
    const struct {
        const char *Text;
        qint32 Type;
    } cases[] = {{"slabongrade", 9},  {"SLABONGRADGE", 9}, {"SlabOnGrade", 9}, {"exteriorwall", 0},
                 {"EXT_UNDEFINIEDFLOOR", 20}, {"wall", UndefInt}, {"", UndefInt}};
    for (const auto &c : cases)
        EXPECT_EQ(FindGBXMLSurfaceType(QString::fromLatin1(c.Text)), c.Type) << c.Text;
}

TEST(GBXMLTest, PartitionModelIsMadeOnDemandAndCopiedWithoutTheConstructionId)
{
    TCustomCatBCItem item;
    // Reading from an item without a model is allowed and gives empty or undefined answers.
    EXPECT_EQ(item.GetGBXMLTypeStr(), QString());
    EXPECT_EQ(item.GetGBXMLType(), UndefInt);
    // The first value written makes the model and switches it on, which the two assertions below
    // confirm.
    item.SetGBXMLSymbol(QStringLiteral("S1"));
    ASSERT_NE(item.BCModel(), nullptr);
    ASSERT_TRUE(item.GetModelActive());
    // The description joins family and symbol with a blank. With no family entered the blank
    // remains in front, so " S1" is expected and not "S1".
    EXPECT_EQ(item.GetGBXMLDescription(), QStringLiteral(" S1"));
    item.SetGBXMLTypeStr(QStringLiteral("slabongrade"));
    EXPECT_EQ(item.GetGBXMLType(), 9);
    // The type is kept as a number, so the text comes back in the table's own spelling and not as
    // it was entered.
    EXPECT_EQ(item.GetGBXMLTypeStr(), QStringLiteral("SLABONGRADGE"));
    item.SetGBXMLType(77);
    // A number without a name is accepted and reads as an empty text.
    EXPECT_EQ(item.GetGBXMLTypeStr(), QString());
    item.SetGBXMLFamilyStr(QStringLiteral("Decke"));
    item.SetGBXMLConstructionId(QStringLiteral("C-7"));
    EXPECT_EQ(item.GetGBXMLDescription(), QStringLiteral("Decke S1"));
    std::unique_ptr<TCustomCatBCItem> copy(CopyOf(item));
    EXPECT_EQ(copy->GetGBXMLFamilyStr(), QStringLiteral("Decke"));
    EXPECT_EQ(copy->GetGBXMLSymbol(), QStringLiteral("S1"));
    EXPECT_EQ(copy->GetGBXMLConstructionId(), QString());
    // The copy has a model of its own: a thickness set in it must not appear in the original.
    copy->SetModelD(0.3);
    EXPECT_DOUBLE_EQ(copy->GetModelD(), 0.3);
    EXPECT_TRUE(IsUndefinedReal(item.GetModelD()));
}

TEST(GBXMLTest, MaterialDescriptionAndDisplaySymbolFromTheModel)
{
    TCatBCMatLamItem item;
    item.SetModelSymbol(QStringLiteral("GB-1"));
    // The model's symbol is shown only while the item has no symbol of its own; the last lines set
    // one, and it takes over.
    EXPECT_EQ(item.GetDisplaySymbol(), QStringLiteral("GB-1"));
    item.SetModelActive(true);
    item.MatModel()->MatData()->MaterialName = QStringLiteral("Beton");
    // Without a description of its own the item builds one from the model: the name first, then
    // name and symbol, "Beton B25". A text entered by hand wins over both.
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Beton"));
    item.MatModel()->MatData()->MaterialSymbol = QStringLiteral("B25");
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Beton B25"));
    item.SetDescription(QStringLiteral("Eigener Text"));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Eigener Text"));
    item.SetSymbol(QStringLiteral("B"));
    EXPECT_EQ(item.GetDisplaySymbol(), QStringLiteral("B"));
}

// ------------------------------------------------------------------ stored forms

std::unique_ptr<TCatBCMatLamItem> FullHomogeneous()
{
    // Fills the optional values and the model part as well, so that a round trip passes through
    // the longer form of the record. The catalogue symbol has blanks at both ends on purpose; they
    // are gone when it is read.
    auto item = Homogeneous(QStringLiteral("BETON"), 1.7, 3.0);
    item->SetDescription(QStringLiteral("Beton"));
    item->SetD_LamW(1.9);
    item->SetD_DeltaW(4.5);
    item->SetTyp(2);
    item->SetRo(2400);
    item->SetCW(0.84);
    item->SetD(0.2);
    item->SetCatSymbol(QStringLiteral(" K-1 "));
    item->SetRoughness(3);
    item->SetAbsS(0.7);
    item->SetShadingFactor(0.5);
    item->SetDataSource(2);
    item->SetModelSymbol(QStringLiteral("GB-BETON"));
    item->SetModelActive(true);
    item->MatModel()->MatData()->MaterialName = QStringLiteral("Beton");
    item->MatModel()->SetD(0.2);
    return item;
}

TEST(MaterialFormatsTest, CurrentFormatsRoundTripByteForByte)
{
    auto lam = FullHomogeneous();
    const QByteArray lamBytes = StoredForm(*lam);
    auto lamBack = ReadBack<TCatBCMatLamItem>(lamBytes);
    // Equal bytes alone do not prove that the fields landed in their places, because a mix-up made
    // alike in Store and Load would cancel out. The getters below look at some of them directly.
    EXPECT_EQ(StoredForm(*lamBack), lamBytes);
    EXPECT_EQ(lamBack->GetCatSymbol(), QStringLiteral("K-1"));
    EXPECT_DOUBLE_EQ(lamBack->GetD_LamW(), 1.9);
    EXPECT_EQ(lamBack->GetRoughness(), 3);
    EXPECT_EQ(lamBack->GetDataSource(), 2);
    EXPECT_EQ(lamBack->GetModelSymbol(), QStringLiteral("GB-BETON"));
    EXPECT_EQ(lamBack->GetDescription(), QStringLiteral("Beton"));

    auto r = Inhomogeneous(QStringLiteral("HLZ"), 0.8, 0.25);
    r->SetD_RW(0.7);
    r->SetRPSW(12);
    r->SetRo(900);
    const QByteArray rBytes = StoredForm(*r);
    auto rBack = ReadBack<TCatBCMatRItem>(rBytes);
    EXPECT_EQ(StoredForm(*rBack), rBytes);
    EXPECT_DOUBLE_EQ(rBack->GetRW(), 0.7);
    // Values left out stay undefined through storing and reading; they do not turn into 0.
    EXPECT_TRUE(IsUndefinedReal(rBack->GetCW()));

    // Without model data only the flag byte follows the data source.
    TCatBCMatRItem plain;
    const QByteArray plainBytes = StoredForm(plain);
    auto plainBack = ReadBack<TCatBCMatRItem>(plainBytes);
    // Reading a record without model data must not make an empty model, or the item would be
    // stored differently next time.
    EXPECT_EQ(plainBack->GetModel(), nullptr);
    EXPECT_EQ(StoredForm(*plainBack), plainBytes);
}

TEST(MaterialFormatsTest, ReadingMakesAHomogeneousMaterialVisibleUnlessPredefined)
{
    // The material is stored as hidden both times. Reading shows an ordinary one again, while a
    // predefined one keeps its state; the inhomogeneous layer below stays hidden although it is
    // not predefined.
    for (bool predefined : {false, true}) {
        auto item = Homogeneous(QStringLiteral("M"), 0.04);
        item->SetVisible(false);
        item->SetPredefinied(predefined);
        auto back = ReadBack<TCatBCMatLamItem>(StoredForm(*item));
        EXPECT_EQ(back->GetVisible(), !predefined);
    }
    auto r = Inhomogeneous(QStringLiteral("R"), 1, U);
    r->SetVisible(false);
    EXPECT_FALSE(ReadBack<TCatBCMatRItem>(StoredForm(*r))->GetVisible());
}

TEST(MaterialFormatsTest, SixteenBitFormStoresEffectiveHumidValues)
{
    TObjectStream out;
    // The text width is a setting of the stream and is not taken from the data, so writer and
    // reader have to be set alike.
    out.SetTextWidth(false);
    auto lam = FullHomogeneous();
    // The entered humid conductivity is removed. The old form writes the effective one, so 1.7
    // comes back as if it had been entered; the layer's resistance of 0.8 behaves the same way.
    lam->SetD_LamW(U);
    lam->Store16(out);
    auto r = Inhomogeneous(QStringLiteral("HLZ"), 0.8, 0.25);
    r->Store16(out);
    auto in = StreamOf(out.MemoryData());
    in->SetTextWidth(false);
    TCatBCMatLamItem lamBack;
    // Values set before reading show what Load16 does to them: the density is overwritten by 2400,
    // and CW, which the old form does not hold, becomes undefined instead of staying 5.
    lamBack.SetRo(1);
    lamBack.SetCW(5);
    lamBack.Load16(*in);
    TCatBCMatRItem rBack;
    // Both items share one stream. The second reads correctly only if the first took exactly its
    // own bytes.
    rBack.Load16(*in);
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(lamBack.GetSymbol(), QStringLiteral("BETON"));
    EXPECT_NEAR(lamBack.GetLamSW(), 1.7, 1e-9);
    EXPECT_NEAR(lamBack.GetD_LamW(), 1.7, 1e-9);
    EXPECT_NEAR(lamBack.GetRo(), 2400, 1e-6);
    EXPECT_TRUE(lamBack.GetPredefinied());
    EXPECT_EQ(lamBack.GetTyp(), UndefInt);
    // The old format keeps neither the fixed thickness of a homogeneous material nor CW.
    EXPECT_TRUE(IsUndefinedReal(lamBack.GetD()));
    EXPECT_TRUE(IsUndefinedReal(lamBack.GetCW()));
    EXPECT_NEAR(rBack.GetD_RW(), 0.8, 1e-9);
    EXPECT_NEAR(rBack.GetD(), 0.25, 1e-9);
}

TEST(MaterialFormatsTest, PartitionItemForms)
{
    TCustomCatBCItem item;
    EXPECT_TRUE(item.IsEmpty());
    item.SetSymbol(QStringLiteral("DECKE"));
    item.SetHumCond(1);
    item.SetCatSymbol(QStringLiteral("  N-5 "));
    EXPECT_EQ(item.GetCatSymbol(), QStringLiteral("N-5"));
    const QByteArray bytes = StoredForm(item);
    auto back = ReadBack<TCustomCatBCItem>(bytes);
    EXPECT_EQ(back->GetHumCond(), 1);
    EXPECT_EQ(StoredForm(*back), bytes);
    // A negative condition is not stored as it is but becomes undefined.
    item.SetHumCond(-3);
    EXPECT_EQ(item.GetHumCond(), UndefInt);
    // The second argument decides where the text is looked for: with 8 the catalogue symbol is
    // included, with 0 it is not.
    EXPECT_TRUE(item.MatchesSearchText(QStringLiteral("N-5"), 8));
    EXPECT_FALSE(item.MatchesSearchText(QStringLiteral("N-5"), 0));
}

// ------------------------------------------------------------------ checks

TEST(MaterialChecksTest, HumidValueChecks)
{
    // The humid conductivity must not lie below the medium-humid one. 0.03 against 0.035 fails,
    // while 0.034995 is only 0.000005 lower and passes as rounding. If either value is undefined
    // there is nothing to compare, and the check passes.
    EXPECT_FALSE(CheckHomogeneousLambdas(0.035, 0.03, false));
    // The result of a check is kept in one shared place, so it has to be read before the next
    // check runs.
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().GetText().startsWith(QStringLiteral("Der Lambda-Koeffizient"))) << LastCheckResult().GetText().toStdString();
    EXPECT_TRUE(CheckHomogeneousLambdas(0.035, 0.034995, false));
    EXPECT_TRUE(CheckHomogeneousLambdas(0.035, U, false));
    EXPECT_TRUE(CheckHomogeneousLambdas(U, 0.01, false));
    // For resistances the rule is the other way round: humid may not exceed medium-humid. 0.6
    // against 0.5 fails, and 0.500005 is within the tolerance.
    EXPECT_FALSE(CheckInhomogeneousResistances(0.5, 0.6, false));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().GetText().startsWith(QStringLiteral("Schicht-Widerstand"))) << LastCheckResult().GetText().toStdString();
    EXPECT_TRUE(CheckInhomogeneousResistances(0.5, 0.500005, false));
    EXPECT_TRUE(CheckInhomogeneousResistances(0.5, 0.4, false));

    // A material item checks the same.
    auto item = Homogeneous(QStringLiteral("M"), 0.035);
    item->SetD_LamW(0.03);
    bool ok = true;
    TCheckCounts counts;
    EXPECT_FALSE(item->CheckData(ok, counts));
    // The same values pass once the material is predefined, because such materials are not
    // checked.
    item->SetPredefinied(true);
    EXPECT_TRUE(item->CheckData(ok, counts));
}

TEST(MaterialChecksTest, VapourFactorsOfTheItemRecord)
{
    // Factor and permeability multiply to 720: a factor of 36 gives 20, and 20 gives 36 again. A
    // factor of 0 would divide by zero, so it counts as the largest one, 9999999, and also reads
    // back as that.
    EXPECT_DOUBLE_EQ(DeltaOfVapourFactor(0), 720 / 9999999.0);
    EXPECT_DOUBLE_EQ(VapourFactorOfDelta(DeltaOfVapourFactor(0)), 9999999);
    EXPECT_DOUBLE_EQ(DeltaOfVapourFactor(9999999), 720 / 9999999.0);
    EXPECT_DOUBLE_EQ(DeltaOfVapourFactor(36), 20);
    EXPECT_DOUBLE_EQ(VapourFactorOfDelta(20), 36);
    EXPECT_TRUE(IsUndefinedReal(DeltaOfVapourFactor(U)));
    EXPECT_TRUE(IsUndefinedReal(VapourFactorOfDelta(U)));
}

TEST(ExternalSurfaceTest, DecimalCommasReadWhateverTheLocale)
{
    // The default locale belongs to the whole process, so it is put back after the loop for the
    // tests that follow.
    const QLocale saved;
    for (const char *name : {"C", "de_DE", "pl_PL"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // Three parts are split at the bars: low emissivity, high emissivity, solar absorption. An
        // empty part is undefined, and Emis() then takes the one that is there, 0.1. With both
        // given it is their mean, (0.1 + 0.3) / 2 = 0.2, and comma and point may be mixed in one
        // text.
        const TExternalSurfaceValues aluminium = ParseExternalSurfaceMat(QStringLiteral("0,1||0,4"));
        EXPECT_DOUBLE_EQ(aluminium.EmisLow, 0.1) << name;
        EXPECT_TRUE(IsUndefinedReal(aluminium.EmisHigh));
        EXPECT_DOUBLE_EQ(aluminium.SolAbs, 0.4);
        EXPECT_DOUBLE_EQ(aluminium.Emis(), 0.1);
        EXPECT_DOUBLE_EQ(ParseExternalSurfaceMat(QStringLiteral("0,1|0.3|0,4")).Emis(), 0.2);
        EXPECT_TRUE(IsUndefinedReal(ParseExternalSurfaceMat(QString()).Emis()));
    }
    QLocale::setDefault(saved);
}

// ------------------------------------------------------------------ catalogues and layers

class MaterialCataloguesTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        // The classes have to be registered before a catalogue file can be read, as items are made
        // from the codes stored in it.
        RegisterMaterialClasses();
        Lam = std::make_unique<TDM_CatBCMatLam>();
        R = std::make_unique<TDM_CatBCMatR>();
        // The common module comes last and is the first to go in TearDown, because it works on the
        // catalogues of the other two.
        Mat = std::make_unique<TDM_CatBCMat>();
    }
    void TearDown() override
    {
        Mat.reset();
        R.reset();
        Lam.reset();
    }
    QString DataFile(const char *name) const { return Path(QStringLiteral("data/") + QString::fromLatin1(name)); }
    // Writes a catalogue file with five materials into the data folder. The index picks the
    // signature: 0 is the current one, 1 the older one. The info can be the shared object of the
    // format, so its write index goes back to 0 at the end; otherwise later stores would use the
    // old signature too.
    void WriteLam(TFileVerInfo &info, int index = 0)
    {
        TCat cat;
        // Without sorting, the items stand in the file in the order they are added, so "BETON"
        // comes first.
        cat.SetSorted(false);
        // The catalogue takes over the released items; the local catalogue ends with this
        // function, and only the file remains.
        cat.AddItem(FullHomogeneous().release(), false);
        cat.AddItem(Homogeneous(QStringLiteral("HOLZ"), 0.2).release(), false);
        // The vapour values of the two VAP materials are chosen for the layer tests: one lies far
        // beyond the largest factor, the other gives exactly 1.
        cat.AddItem(Homogeneous(QStringLiteral("VAP1"), 1, 0.00001).release(), false);
        cat.AddItem(Homogeneous(QStringLiteral("VAP720"), 1, 720).release(), false);
        auto mangel = Homogeneous(QStringLiteral("MANGEL"), 1);
        mangel->SetTyp(0);
        cat.AddItem(mangel.release(), false);
        info.SetWriteIndex(-index);
        ASSERT_TRUE(cat.StoreToFile(DataFile("Materialy_Lambda.mla"), &info, true));
        info.SetWriteIndex(0);
    }
    // The same for the inhomogeneous layers, with one item that has a fixed thickness and a model
    // symbol.
    void WriteR(TFileVerInfo &info, int index = 0)
    {
        TCat cat;
        cat.SetSorted(false);
        auto dry = Inhomogeneous(QStringLiteral("TROCKEN"), 0.5, 0.038);
        dry->SetModelSymbol(QStringLiteral("GB-TROCKEN"));
        cat.AddItem(dry.release(), false);
        info.SetWriteIndex(-index);
        ASSERT_TRUE(cat.StoreToFile(DataFile("Materialy_R.mr"), &info, true));
        info.SetWriteIndex(0);
    }
    void LoadBoth()
    {
        Lam->LoadCatalogue(true, true, true);
        R->LoadCatalogue(true, true, true);
    }
    // Counts in the homogeneous catalogue, where the air layers are kept. The cast guards against
    // items of other classes, for which it gives null.
    qint32 AirLayerCount() const
    {
        qint32 count = 0;
        for (qint32 i = 0; i < Lam->Cat()->GetCount(); ++i)
            if (auto *material = dynamic_cast<TCatBCMatItem0 *>(Lam->Cat()->GetCatItem(i)); material && material->IsAirLayer())
                ++count;
        return count;
    }

    // Catches message boxes, so that a test can check which numbers were shown, or that there were
    // none.
    TBoxCapture Boxes;
    std::unique_ptr<TDM_CatBCMatLam> Lam;
    std::unique_ptr<TDM_CatBCMatR> R;
    std::unique_ptr<TDM_CatBCMat> Mat;
};

TEST_F(MaterialCataloguesTest, FileNamesAndSignatures)
{
    EXPECT_EQ(Lam->Cat()->GetFileName(), QStringLiteral("Materialy_Lambda.mla"));
    EXPECT_EQ(R->Cat()->GetFileName(), QStringLiteral("Materialy_R.mr"));
    // Both formats use signatures of twelve characters; the shorter name is filled up with a
    // blank, which belongs to the signature.
    EXPECT_EQ(CatBCMatLamVerInfo().Signature(0), QByteArray("MERCDMLA1.61"));
    EXPECT_EQ(CatBCMatLamVerInfo().Signature(1), QByteArray("MERCDMLA1.60"));
    EXPECT_EQ(CatBCMatRVerInfo().Signature(0), QByteArray("MERCDMR1.61 "));
    EXPECT_EQ(CatBCMatRVerInfo().Signature(1), QByteArray("MERCDMR1.60 "));
    EXPECT_EQ(Lam->GetClipboardFormatCode(), 10001);
    EXPECT_EQ(R->GetClipboardFormatCode(), 10000);
    // The homogeneous catalogue is chained to the inhomogeneous one.
    EXPECT_EQ(Lam->Cat()->GetNextCat(), R->Cat());
    EXPECT_EQ(Mat->LUp_MatTypes->FindItemById(255), nullptr);
    EXPECT_NE(Mat->LUp_MatTypes->FindItemById(19), nullptr);
    EXPECT_EQ(Mat->LUp_BCTypes->FindItemById(17), nullptr);
    ASSERT_NE(Mat->LUp_BCTypes->FindItemById(16), nullptr);
    // Type 16 is listed but cannot be chosen, while 17 is not listed at all.
    EXPECT_FALSE(Mat->LUp_BCTypes->FindItemById(16)->GetEnabled());
}

// The materials' pictures are read in the block catalogues' format (they are drawings), quietly.
TEST_F(MaterialCataloguesTest, PicturesLoadInTheBlockCataloguesFormat)
{
    TFileVerInfo blocks(QStringList{QStringLiteral("TESTBLK1.00")});
    // The scoped value puts the old handler back when the test ends. It is declared after blocks
    // and so goes first, which keeps the lambda from referring to a dead object.
    TScopedValue<std::function<TFileVerInfo *()>> format{CatBlockServices().BlockCatalogueFormat,
                                                         [&blocks] { return &blocks; }};
    {
        TCat pictures;
        pictures.SetSorted(false);
        pictures.AddItem(Homogeneous(QStringLiteral("BETON"), 2.0).release(), false);
        ASSERT_TRUE(pictures.StoreToFile(DataFile("Materialy_Obrazki.sbl"), &blocks, true));
    }
    Lam->LoadPictureCatalogue();
    EXPECT_EQ(Lam->CatPictures->GetCount(), 1);
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
}

TEST_F(MaterialCataloguesTest, AirLayersAreThereWithoutAFileAndAddedOnce)
{
    LoadBoth();
    // No file has been written, so the three items can only be the predefined air layers. The
    // search below uses small letters to show that case does not matter.
    EXPECT_EQ(AirLayerCount(), 3);
    for (const char *symbol : {"LUFTSCH", "SB.LUFTSCH", "GB.LUFTSCH"}) {
        TCatBCMatItem0 *found = Mat->FindMaterial(QString::fromLatin1(symbol).toLower());
        ASSERT_NE(found, nullptr) << symbol;
        EXPECT_TRUE(found->GetPredefinied());
        EXPECT_FALSE(found->CanEditInCatalogue());
    }
    // Loading again and asking for loaded catalogues are the two ways in which the layers could be
    // added twice.
    Lam->LoadCatalogue(true, true, true);
    Mat->EnsureMaterialCataloguesLoaded(true);
    EXPECT_EQ(AirLayerCount(), 3);
}

TEST_F(MaterialCataloguesTest, CataloguesLoadBothSignaturesAndStoreByteForByte)
{
    // The older signature comes first, so the files left behind for the second half carry the
    // current one.
    for (int index : {1, 0}) {
        WriteLam(CatBCMatLamVerInfo(), index);
        WriteR(CatBCMatRVerInfo(), index);
        // Fresh modules start with nothing loaded, so each pass really reads the files just
        // written.
        Lam = std::make_unique<TDM_CatBCMatLam>();
        R = std::make_unique<TDM_CatBCMatR>();
        Mat = std::make_unique<TDM_CatBCMat>();
        LoadBoth();
        EXPECT_TRUE(Boxes.Numbers.isEmpty()) << index;
        // Five materials from the file and three air layers make eight.
        EXPECT_EQ(Lam->Cat()->GetCount(), 8) << index;
        EXPECT_EQ(AirLayerCount(), 3);
        EXPECT_EQ(R->Cat()->GetCount(), 1);
        TCatBCMatItem0 *mangel = Mat->FindMaterial(QStringLiteral("MANGEL"));
        ASSERT_NE(mangel, nullptr);
        EXPECT_EQ(mangel->GetTyp(), 0);
    }
    // Stored, read back and stored again: the same bytes (the air layers give way to fresh ones).
    ASSERT_TRUE(Lam->StoreCatalogue());
    ASSERT_TRUE(R->StoreCatalogue());
    // Stored catalogues go to the user folder, while WriteLam and WriteR put theirs into the data
    // folder.
    QFile first(Path(QStringLiteral("user/Materialy_Lambda.mla")));
    QFile firstR(Path(QStringLiteral("user/Materialy_R.mr")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && firstR.open(QIODevice::ReadOnly));
    const QByteArray lamBytes = first.readAll(), rBytes = firstR.readAll();
    first.close();
    firstR.close();
    // The common module is dropped before the two it works with are replaced.
    Mat.reset();
    Lam = std::make_unique<TDM_CatBCMatLam>();
    R = std::make_unique<TDM_CatBCMatR>();
    Mat = std::make_unique<TDM_CatBCMat>();
    LoadBoth();
    EXPECT_EQ(AirLayerCount(), 3);
    ASSERT_TRUE(Lam->StoreCatalogue());
    ASSERT_TRUE(R->StoreCatalogue());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && firstR.open(QIODevice::ReadOnly));
    // The first 64 bytes are left out; the contents after them have to be identical, including the
    // order of the items.
    EXPECT_EQ(first.readAll().mid(64), lamBytes.mid(64));
    EXPECT_EQ(firstR.readAll().mid(64), rBytes.mid(64));
}

TEST_F(MaterialCataloguesTest, WrongSignatureIsReported)
{
    // The homogeneous file is written with the signature of the inhomogeneous format. Loading it
    // reports a message, and the air layers are there all the same.
    WriteLam(CatBCMatRVerInfo());
    Lam->LoadCatalogue(true, true, false);
    ASSERT_FALSE(Boxes.Numbers.isEmpty());
    EXPECT_EQ(Boxes.Numbers.first(), 68753);
    EXPECT_EQ(AirLayerCount(), 3);
}

TEST_F(MaterialCataloguesTest, DamagedItemIsSkipped)
{
    WriteLam(CatBCMatLamVerInfo());
    QFile file(DataFile("Materialy_Lambda.mla"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The registration code of the second homogeneous material becomes one that no class has.
    const QByteArray code("\x58\x02\x00\x00", 4);
    // The inner search finds the first occurrence, and the outer one starts one byte after it. If
    // the code occurred only once, the result would be -1 and the assertion would stop the test.
    const qsizetype at = bytes.indexOf(code, bytes.indexOf(code) + 1);
    ASSERT_GT(at, 0);
    // One byte is changed in place, so the file keeps its length and the items behind it stay
    // where the reader expects them.
    bytes[at + 1] = char(0x7F);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    Lam->LoadCatalogue(true, true, false);
    // Of the eight items, five stored and three air layers, one is left out and the rest are kept.
    EXPECT_EQ(Lam->Cat()->GetCount(), 7);
    EXPECT_NE(Mat->FindMaterial(QStringLiteral("BETON")), nullptr);
}

TEST_F(MaterialCataloguesTest, FindsSpanBothCatalogues)
{
    WriteLam(CatBCMatLamVerInfo());
    WriteR(CatBCMatRVerInfo());
    LoadBoth();
    TCatBCMatItem0 *dry = Mat->FindMaterial(QStringLiteral("trocken"));
    ASSERT_NE(dry, nullptr);
    EXPECT_NE(dynamic_cast<TCatBCMatRItem *>(dry), nullptr);
    EXPECT_EQ(Mat->FindMaterialItemBySymbol(QStringLiteral("TROCKEN")), dry);
    // This search answers null for an air layer, though FindMaterial finds the same symbol.
    EXPECT_EQ(Mat->FindMaterialItem(QStringLiteral("LUFTSCH")), nullptr);
    EXPECT_EQ(Mat->FindMaterialByModelSymbol(QStringLiteral("GB-TROCKEN")), dry);
    // Model symbols are compared with their letter case, unlike the ordinary symbols above. Blank
    // and empty texts find nothing; otherwise they would match the materials that have no model
    // symbol.
    EXPECT_EQ(Mat->FindMaterialByModelSymbol(QStringLiteral("gb-trocken")), nullptr);
    EXPECT_NE(Mat->FindMaterialByModelSymbol(QStringLiteral("GB-BETON")), nullptr);
    EXPECT_EQ(Mat->FindMaterialByModelSymbol(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(Mat->FindMaterialByModelSymbol(QString()), nullptr);
    EXPECT_EQ(Mat->FindMaterial(QStringLiteral("NICHTDA")), nullptr);
}

TEST_F(MaterialCataloguesTest, ItemRecordChecksTheHumidValues)
{
    auto owned = Homogeneous(QStringLiteral("M"), 0.035);
    // The raw pointer is taken before release() hands the material to the catalogue; the test goes
    // on using it but no longer owns it.
    TCatBCMatLamItem *item = owned.get();
    ASSERT_GE(Lam->Cat()->AddItem(owned.release(), false), 0);
    Lam->LinkCatItem(item);
    // The field shows the effective value, so it reads 0.035 although no humid one was entered.
    EXPECT_DOUBLE_EQ(Lam->PF_LamW->GetAsFloat(), 0.035);
    // CheckText answers 0 for an accepted text. The field applies the rule of the item check: 0,03
    // is too low and 0,034995 is within the tolerance.
    EXPECT_NE(Lam->PF_LamW->CheckText(QStringLiteral("0,03"), true, false), 0);
    EXPECT_TRUE(LastCheckResult().GetText().startsWith(QStringLiteral("Der Lambda-Koeffizient")));
    EXPECT_EQ(Lam->PF_LamW->CheckText(QStringLiteral("0,034995"), true, false), 0);
    EXPECT_EQ(Lam->PF_LamW->CheckText(QStringLiteral("0,5"), true, false), 0);

    // A humid vapour factor of 0 stores the permeability of the largest factor.
    Lam->PF_MiW->SetAsFloat(0);
    EXPECT_DOUBLE_EQ(item->GetD_DeltaW(), 720 / 9999999.0);
    EXPECT_DOUBLE_EQ(Lam->PF_MiW->GetAsFloat(), 9999999);
    // The factor is not stored itself: writing 36 sets the permeability to 720 / 36 = 20. Emptying
    // the field makes the permeability undefined.
    Lam->PF_MiSW->SetAsFloat(36);
    EXPECT_DOUBLE_EQ(item->GetDeltaSW(), 20);
    Lam->PF_MiSW->SetAsFloat(U);
    EXPECT_TRUE(IsUndefinedReal(item->GetDeltaSW()));
    EXPECT_TRUE(IsUndefinedReal(Lam->PF_MiSW->GetAsFloat()));

    auto ownedR = Inhomogeneous(QStringLiteral("R"), 0.5, U);
    TCatBCMatRItem *layer = ownedR.get();
    ASSERT_GE(R->Cat()->AddItem(ownedR.release(), false), 0);
    R->LinkCatItem(layer);
    EXPECT_NE(R->PF_RW->CheckText(QStringLiteral("0,6"), true, false), 0);
    EXPECT_TRUE(LastCheckResult().GetText().startsWith(QStringLiteral("Schicht-Widerstand")));
    EXPECT_EQ(R->PF_RW->CheckText(QStringLiteral("0,4"), true, false), 0);
}

TEST_F(MaterialCataloguesTest, LayerSymbolCheck)
{
    LoadBoth();
    EXPECT_FALSE(Mat->CheckLayerSymbol(QStringLiteral("XYZ"), true, false));
    EXPECT_EQ(LastCheckResult().Kind(), ckNoCatalogueItem);
    EXPECT_EQ(LastCheckResult().CatalogueName, QStringLiteral("Baumaterialienkatalog"));
    EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("Baumaterialienkatalog")));
    // The second argument says whether a symbol is required: a blank one is an error with true and
    // passes with false.
    EXPECT_FALSE(Mat->CheckLayerSymbol(QStringLiteral(" "), true, false));
    EXPECT_EQ(LastCheckResult().Kind(), ckMissing);
    EXPECT_TRUE(Mat->CheckLayerSymbol(QStringLiteral(" "), false, false));
    EXPECT_TRUE(Mat->CheckLayerSymbol(QStringLiteral("luftsch"), true, false));
    // The layer record's symbol field checks the same way.
    EXPECT_NE(Mat->PF_LayerSymbol->CheckText(QStringLiteral("XYZ"), true, false), 0);
    EXPECT_EQ(LastCheckResult().Kind(), ckNoCatalogueItem);
    EXPECT_EQ(Mat->PF_LayerSymbol->CheckText(QStringLiteral("SB.LUFTSCH"), true, false), 0);
}

// ------------------------------------------------------------------ item records and module operations

QStringList FieldNames(TQXDBRecord *record)
{
    // The names are listed in the order of the record, so the comparison below also fails when
    // fields are only rearranged.
    QStringList names;
    for (int i = 0; i < record->GetFieldCount(); ++i)
        names << record->GetField(i)->objectName();
    return names;
}

TEST_F(MaterialCataloguesTest, ItemRecordsKeepTheCommonFieldsAroundTheValues)
{
    // Both modules share the fields at the beginning and at the end; only the values in between
    // differ. The list expected for a module is therefore head, its values and tail.
    const QStringList head = {"PF_Symbol",     "PF_Description", "PF_AddDescription", "PF_Producer",
                              "PF_Typ",        "PF_NeedOrder",   "PF_Removed",        "PF_Visible",
                              "PF_Predefinied", "PF_UFRadSuitable"};
    const QStringList tail = {"PF_CatSymbol", "PF_Roughness", "PF_AbsS",          "PF_AbsT",
                              "PF_Trans",     "PF_TransS",    "PF_Ref",           "PF_RefFactor",
                              "PF_ShadingFactor", "PF_DataSource", "PF_PictureSymbol", "PF_NotUpdated"};
    const struct {
        TDM_CustomCatBCMat *Module;
        QStringList Values;
    } cases[] = {
        {Lam.get(), {"PF_LamSW", "PF_LamW", "PF_Ro", "PF_CW", "PF_DeltaSW", "PF_DeltaW", "PF_MiSW", "PF_MiW", "PF_D"}},
        {R.get(), {"PF_RSW", "PF_RW", "PF_RpSW", "PF_RpW", "PF_Ro", "PF_CW", "PF_D"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FieldNames(c.Module->R_CatItem()), head + c.Values + tail) << c.Module->objectName().toStdString();
        for (TCustomQXField *hidden : {static_cast<TCustomQXField *>(c.Module->PF_UFRadSuitable),
                                       static_cast<TCustomQXField *>(c.Module->PF_AddDescription),
                                       static_cast<TCustomQXField *>(c.Module->PF_PictureSymbol),
                                       static_cast<TCustomQXField *>(c.Module->PF_Visible),
                                       static_cast<TCustomQXField *>(c.Module->PF_DataSource)})
            EXPECT_FALSE(hidden->GetVisible()) << hidden->objectName().toStdString();
        EXPECT_TRUE(c.Module->PF_Predefinied->GetReadOnly());
        EXPECT_EQ(c.Module->PF_Symbol->MaxLength(), 10);
        // The pick lists belong to the common module and the pictures to the homogeneous one, so
        // the two item records share them instead of holding copies.
        EXPECT_EQ(c.Module->PF_Typ->LookUp(), Mat->LUp_MatTypes);
        EXPECT_EQ(c.Module->PF_Roughness->LookUp(), Mat->LUp_Roughness);
        EXPECT_EQ(c.Module->PF_DataSource->LookUp(), Mat->LUp_DataSource);
        EXPECT_EQ(c.Module->Cat()->GetPicturesCat(), Lam->CatPictures);
        EXPECT_TRUE(c.Module->PF_NotUpdated->Hint().startsWith(LoadNumberedText(2243)));
        EXPECT_TRUE(c.Module->CatDlg()->HasOption(voNoHideNotUpdated));
    }
}

TEST_F(MaterialCataloguesTest, SymbolMayNotBeTakenByAnotherItemOfTheCatalogue)
{
    WriteLam(CatBCMatLamVerInfo());
    LoadBoth();
    TCatBCMatItem0 *holz = Mat->FindMaterial(QStringLiteral("HOLZ"));
    ASSERT_NE(holz, nullptr);
    // The check needs a current item, because that item's own symbol must not count as taken.
    Lam->LinkCatItem(holz);
    // "HOLZ" passes as the item's own symbol and "NEU" as a free one. "beton" clashes with "BETON"
    // despite the small letters, and a predefined air layer blocks its symbol as well.
    const struct {
        const char *Text;
        quint8 Result;
    } cases[] = {{"HOLZ", 0}, {"NEU", 0}, {"beton", 11}, {"LUFTSCH", 11}};
    for (const auto &c : cases) {
        EXPECT_EQ(Lam->PF_Symbol->CheckText(QString::fromLatin1(c.Text), true, false) != 0, c.Result != 0) << c.Text;
        if (c.Result != 0)
            EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("gibt es bereits"))) << c.Text;
    }
    // The symbol's hint: symbol, description and both conductivities.
    EXPECT_EQ(Lam->SymbolValueHint(),
              QStringLiteral("!BHOLZ!b\r\n\r\n\r\n") + Lam->PF_LamSW->GetTabCaption() +
                  QStringLiteral(": 0,200 W/(m·K)\r\n") + Lam->PF_LamW->GetTabCaption() +
                  QStringLiteral(": 0,200 W/(m·K)\r\n"));
    // The producer is always accepted.
    EXPECT_EQ(Lam->PF_Producer->CheckText(QStringLiteral("UNBEKANNT"), true, false), 0);
}

TEST_F(MaterialCataloguesTest, CheckDataRunsTheItemRecordUnderTheMaterialsHeading)
{
    auto lamOwned = Homogeneous(QStringLiteral("M"), 0.035);
    TCatBCMatLamItem *lam = lamOwned.get();
    lam->SetD_LamW(0.03);
    ASSERT_GE(Lam->Cat()->AddItem(lamOwned.release(), true), 0);
    auto rOwned = Inhomogeneous(QStringLiteral("R"), 0.5, U);
    TCatBCMatRItem *r = rOwned.get();
    r->SetD_RW(0.6);
    ASSERT_GE(R->Cat()->AddItem(rOwned.release(), true), 0);
    // The humid values break the rule in both directions: 0.03 lies below 0.035 and 0.6 above 0.5.
    // Each kind reports under its own message id and number.
    const struct {
        TCatBCMatItem *Item;
        TDM_CustomCatBCMat *Module;
        qint32 Heading, Context;
        const char *Start;
    } cases[] = {{lam, Lam.get(), 460693, 145, "Homogenes Material"}, {r, R.get(), 460694, 150, "Inhomogene Schicht"}};
    for (const auto &c : cases) {
        TErrorsWriter writer;
        // While the scope lives, checks report to this writer. Both are made anew in each pass, so
        // one entry is expected each time.
        const TErrorsWriterScope scope(&writer);
        bool ok = true;
        TCheckCounts counts;
        EXPECT_FALSE(c.Item->CheckData(ok, counts)) << c.Start;
        EXPECT_FALSE(ok);
        ASSERT_EQ(writer.Count(), 1) << c.Start;
        EXPECT_EQ(writer.Item(0)->MsgId(), c.Heading);
        EXPECT_EQ(writer.Item(0)->Number(), c.Context);
        EXPECT_TRUE(writer.Item(0)->GetText().startsWith(QString::fromLatin1(c.Start))) << writer.Item(0)->GetText().toStdString();
        // The mark of the item being checked is cleared again once the check is over.
        EXPECT_EQ(writer.CurrentItemIdent, -1);
        // Without a window no field takes the focus; the module is not left updating.
        EXPECT_FALSE(c.Item->LocateError(writer.Item(0)));
        EXPECT_FALSE(c.Module->IsUpdating());
        EXPECT_TRUE(c.Item->LocateError(nullptr));
        // A predefined material passes as it is.
        c.Item->SetPredefinied(true);
        // The failed check left the flag false, so it is set again to see that the next one does
        // not clear it. The writer still holds its single old entry.
        ok = true;
        EXPECT_TRUE(c.Item->CheckData(ok, counts));
        EXPECT_EQ(writer.Count(), 1);
    }
    // A value out of its field's range fails too.
    lam->SetPredefinied(false);
    // The humid value is removed first, so that the failure can only come from the 500 and not
    // from comparing the two conductivities.
    lam->SetD_LamW(U);
    lam->SetLamSW(500);
    TErrorsWriter writer;
    const TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    EXPECT_FALSE(lam->CheckData(ok, counts));
    lam->SetLamSW(0.5);
    // The entries of the failed check are cleared, so the count of 0 speaks for the corrected
    // value alone.
    writer.Clear();
    ok = true;
    EXPECT_TRUE(lam->CheckData(ok, counts));
    EXPECT_EQ(writer.Count(), 0);
}

class MaterialDiagnosticsTest : public MaterialCataloguesTest {
protected:
    void SetUp() override
    {
        MaterialCataloguesTest::SetUp();
        // The catalogue owns the material; Item is kept for the test to change it directly.
        auto owned = Homogeneous(QStringLiteral("M"), 0.035);
        Item = owned.get();
        ASSERT_GE(Lam->Cat()->AddItem(owned.release(), true), 0);
    }
    // A member of the fixture exists before SetUp makes the material modules and until after
    // TearDown has removed them, so they can report to it throughout.
    TDM_Errors Errors;
    TCatBCMatLamItem *Item = nullptr;
};

TEST_F(MaterialDiagnosticsTest, ChosenAndChangedItemsAreCheckedAtOnce)
{
    Item->SetD_AddDescription(QStringLiteral("Zusatz"));
    // Choosing an item runs its check at once: the list is empty, but the checked item is
    // recorded.
    Lam->Cat()->ItemSelChange(Item, false);
    EXPECT_EQ(Lam->GetCurrentCatItem(), Item);
    EXPECT_EQ(Errors.ItemErrData->Count(), 0);
    EXPECT_EQ(Errors.ItemErrData->CheckedItem, Item);
    EXPECT_TRUE(Lam->PF_AddDescription->GetVisible());
    // An entered humid λ below the medium-humid one shows up in the edited item's list.
    const quint8 refresh = TableRefreshMode();
    // 0.03 is below 0.035, so writing the field alone, without an explicit check, must bring up
    // one entry. The refresh mode of the tables has to be the same afterwards as before.
    Lam->PF_LamW->SetAsFloat(0.03);
    EXPECT_EQ(TableRefreshMode(), refresh);
    ASSERT_EQ(Errors.ItemErrData->Count(), 1);
    EXPECT_EQ(Errors.ItemErrData->ItemAt(0)->MsgId(), 460693);
    EXPECT_TRUE(Errors.ErrorLevelVisible());

    // Nothing is checked while the module updates or the whole project is checked.
    Errors.ItemErrData->Clear();
    // The faulty value is still there, so an empty list proves that the check was held back and
    // not that it passed.
    Lam->BeginUpdate();
    Lam->CalcCurrentItem();
    Lam->EndUpdate();
    EXPECT_EQ(Errors.ItemErrData->Count(), 0);
    {
        // The scoped value returns the mode to what it was at the end of the block; the next call
        // checks again and finds the same entry.
        TScopedValue mode(ActivityMode(), quint8(1));
        Lam->RecalcCurrentItem();
        Lam->CalcCurrentItem();
    }
    EXPECT_EQ(Errors.ItemErrData->Count(), 0);
    Lam->RecalcCurrentItem();
    EXPECT_EQ(Errors.ItemErrData->Count(), 1);

    // No item unlinks the record; an item without additional description hides the field.
    Lam->Cat()->ItemSelChange(nullptr, false);
    EXPECT_EQ(Lam->GetCurrentCatItem(), nullptr);
    Item->SetD_AddDescription(QString());
    Lam->Cat()->ItemSelChange(Item, false);
    EXPECT_FALSE(Lam->PF_AddDescription->GetVisible());
    // The inhomogeneous module does not calculate a homogeneous material.
    Errors.ItemErrData->Clear();
    // The item is of the wrong class for this module. After Clear no item is recorded, and the
    // calculation must leave it so.
    R->LinkCatItem(Item);
    R->CalcCurrentItem();
    EXPECT_EQ(Errors.ItemErrData->CheckedItem, nullptr);
    R->UnlinkCatItem();
}

TEST_F(MaterialCataloguesTest, TablesOfItemsAndOfSizes)
{
    // The sizes table stays empty and refuses rows, since materials come in no sizes. The items
    // table works on the catalogue itself, so inserting and deleting rows changes the number of
    // items.
    for (TDM_CustomCatBCMat *module : {static_cast<TDM_CustomCatBCMat *>(Lam.get()), static_cast<TDM_CustomCatBCMat *>(R.get())}) {
        EXPECT_EQ(module->TD_BCMatItemSizes->GetRowCount(), 0);
        EXPECT_FALSE(module->TD_BCMatItemSizes->InsertRow(0));
        EXPECT_FALSE(module->TD_BCMatItemSizes->DeleteRow(0));
        EXPECT_EQ(module->TD_BCMatItemSizes->GetRowCount(), 0);

        const qint32 before = module->Cat()->GetCount();
        EXPECT_EQ(module->TD_CatItems->GetRowCount(), before);
        ASSERT_TRUE(module->TD_CatItems->InsertRow(0));
        ASSERT_EQ(module->Cat()->GetCount(), before + 1);
        EXPECT_TRUE(module->IsOwnMaterial(module->Cat()->GetCatItem(0)));
        EXPECT_EQ(module->TD_CatItems->RowObject(0), module->Cat()->GetCatItem(0));
        // The row lies behind the end, so nothing may be deleted; row 0 is the new item and can
        // go.
        EXPECT_FALSE(module->TD_CatItems->DeleteRow(before + 1));
        EXPECT_TRUE(module->TD_CatItems->DeleteRow(0));
        EXPECT_EQ(module->Cat()->GetCount(), before);
    }
    // The new item is not in the catalogue yet, so the temporary unique_ptr frees it at the end of
    // the statement.
    EXPECT_NE(dynamic_cast<TCatBCMatLamItem *>(std::unique_ptr<TCatItem>(Lam->CatGetNewItem()).get()), nullptr);
    EXPECT_NE(dynamic_cast<TCatBCMatRItem *>(std::unique_ptr<TCatItem>(R->CatGetNewItem()).get()), nullptr);
}

TEST_F(MaterialCataloguesTest, EditAndSelectDialogsLoadBothCataloguesFirst)
{
    WriteLam(CatBCMatLamVerInfo());
    WriteR(CatBCMatRVerInfo());
    TCatDisplayMode seenMode = cdmViewItems;
    QStringList seenSymbols;
    int runs = 0;
    // Runs in place of the dialog window and notes what the dialog was given. That both catalogues
    // are loaded is checked here, at the moment the window would open, because afterwards it would
    // prove nothing about the order.
    auto runner = [&](TCatDlg &dlg, const QString &symbol) {
        ++runs;
        seenMode = dlg.GetCat() ? dlg.GetCat()->GetDisplayMode() : cdmViewItems;
        seenSymbols = dlg.SymbolList ? *dlg.SymbolList : QStringList();
        EXPECT_FALSE(Lam->Cat()->NeedsLoading());
        EXPECT_FALSE(R->Cat()->NeedsLoading());
        TCatWindowRun run;
        // The symbol passed in steers the answer: "ABBRUCH" cancels, others are confirmed with
        // "HOLZ".
        run.ModalResult = symbol == QStringLiteral("ABBRUCH") ? KCatCancel : KCatOk;
        run.Symbol = QStringLiteral("HOLZ");
        return run;
    };
    // The lambda is converted to the type of the runner, and the scoped values restore the
    // program's runners afterwards, as it refers to locals of this test.
    TScopedValue extended(CatWindowRunners().Extended, decltype(TCatWindowRunners::Extended)(runner));
    TScopedValue simple(CatWindowRunners().Simple, decltype(TCatWindowRunners::Extended)(runner));

    EXPECT_EQ(Mat->EditMaterialCatalogue(QStringLiteral("BETON")), QStringLiteral("HOLZ"));
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(seenMode, cdmEditandSelectItems);
    EXPECT_TRUE(R->Cat()->IsEditMode());
    EXPECT_EQ(AirLayerCount(), 3);
    // After a cancel the symbol passed in comes back, not the one the window held.
    EXPECT_EQ(Mat->EditMaterialCatalogue(QStringLiteral("ABBRUCH")), QStringLiteral("ABBRUCH"));

    // F1 on a layer's symbol edits the catalogue and takes the chosen symbol.
    QString helped;
    EXPECT_TRUE(Mat->PF_LayerSymbol->ShowHelp(nullptr, QStringLiteral("BETON"),
                                              [&](const QString &symbol) { helped = symbol; }, nullptr));
    EXPECT_EQ(helped, QStringLiteral("HOLZ"));

    QString chosen;
    const QStringList allowed = {QStringLiteral("HOLZ"), QStringLiteral("TROCKEN")};
    Mat->SelectMaterialFromList(QStringLiteral("BETON"), allowed, [&](const QString &symbol) { chosen = symbol; });
    // The runner has been called for two edits, the help key and this selection.
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(seenMode, cdmSelectItem);
    EXPECT_EQ(seenSymbols, allowed);
    EXPECT_EQ(chosen, QStringLiteral("HOLZ"));
}

TEST_F(MaterialCataloguesTest, PullDownListHoldsExactlyTheGivenMaterials)
{
    WriteLam(CatBCMatLamVerInfo());
    WriteR(CatBCMatRVerInfo());
    LoadBoth();
    TOpenedLookUpLists lists;
    // References, so count and last request stay up to date after each opening.
    int &opened = lists.Count;
    TLookUpListRequest &seen = lists.Last;
    QObject control;
    QString chosen;
    // Of the three symbols two exist, one in each catalogue and one of them in small letters; the
    // unknown one is left out.
    Mat->PopupMaterialSelectList(&control, {QStringLiteral("holz"), QStringLiteral("TROCKEN"), QStringLiteral("NICHTDA")},
                                 [&](const QString &symbol) { chosen = symbol; }, QStringLiteral("HOLZ"));
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(seen.LookUp, Mat->LUp_SelectPullDown);
    EXPECT_EQ(Mat->LUp_SelectPullDown->Count(), 2);
    ASSERT_TRUE(bool(seen.OnSetText));
    // Calls the list's handler as a pick by the user would; the chosen symbol has to reach the
    // callback given above.
    seen.OnSetText(&control, QStringLiteral("TROCKEN"), QString());
    EXPECT_EQ(chosen, QStringLiteral("TROCKEN"));
    // No known symbol: an empty list, not the whole catalogue.
    Mat->PopupMaterialSelectList(&control, {QStringLiteral("NICHTDA")}, {}, QString());
    EXPECT_EQ(Mat->LUp_SelectPullDown->Count(), 0);
}

TEST(MaterialModulesStartTest, ModulesAreMadeOnceAndKeepTheLayersReferences)
{
    RegisterMaterialClasses();
    // Making the modules writes into the shared services, which the scope restores. The owner is
    // declared after it, so the modules are gone before that happens.
    const TRootModuleServicesScope services(RootModuleServices());
    QObject owner;
    CreateMaterialModules(&owner);
    TDM_CatBCMatLam *lam = DM_CatBCMatLam();
    TDM_CatBCMatR *r = DM_CatBCMatR();
    TDM_CatBCMat *mat = DM_CatBCMat();
    ASSERT_TRUE(lam && r && mat);
    EXPECT_EQ(lam->parent(), &owner);
    EXPECT_EQ(lam->Cat()->GetNextCat(), r->Cat());
    // A second call must keep the modules already made, since other code may hold pointers to
    // them.
    CreateMaterialModules(&owner);
    EXPECT_EQ(DM_CatBCMatLam(), lam);
    EXPECT_EQ(DM_CatBCMat(), mat);
    EXPECT_EQ(owner.findChildren<TDM_CatBCMatLam *>().size(), 1);
    const auto &referring = RootModuleServices().ReferringCatalogues;
    EXPECT_EQ(referring[size_t(TReferringCatalogue::BCMaterials)], lam->Cat());
    EXPECT_EQ(referring[size_t(TReferringCatalogue::BCLayers)], r->Cat());
}

// A material that records what a layer asks it.
class TSpyMaterial : public TCatBCMatLamItem {
public:
    // Gives the thickness back as the resistance, so a test can also see which thickness the layer
    // passed on.
    double GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *, qint32) const override
    {
        AskedType = partitionType;
        AskedHumCond = humCond;
        return d;
    }
    // Mutable because GetR is const; -1 means that nothing has been asked yet.
    mutable qint32 AskedType = -1;
    mutable qint32 AskedHumCond = -1;
};

class LayerTest : public MaterialCataloguesTest {
protected:
    void SetUp() override
    {
        MaterialCataloguesTest::SetUp();
        WriteLam(CatBCMatLamVerInfo());
        WriteR(CatBCMatRVerInfo());
        LoadBoth();
        // The layers take partition type and humidity condition from their owner, so these are the
        // values used unless a test changes them.
        Owner.SetTyp(8);
        Owner.SetHumCond(0);
    }
    // Makes a layer that knows its material by symbol only; the material is found when a value is
    // asked for. The symbol need not exist, which several tests use.
    std::unique_ptr<TDatBCMatLayer> Layer(const QString &symbol, const QString &thickness)
    {
        auto layer = std::make_unique<TDatBCMatLayer>();
        layer->SetOwnerItem(&Owner);
        layer->SetD_ForD(thickness);
        layer->SetD_DisplaySymbol(symbol);
        return layer;
    }
    // Layers keep a pointer to the owner. They are locals of the tests and so end before this
    // member does.
    TCustomCatBCItem Owner;
};

TEST_F(LayerTest, HomogeneousLayerValues)
{
    auto layer = Layer(QStringLiteral("holz"), QStringLiteral("0.05"));
    EXPECT_DOUBLE_EQ(layer->GetD(), 0.05);
    // 0.05 / 0.2 = 0.25, and the equivalent conductivity leads back from there to 0.2. The integer
    // thickness is 0.05 times 100000.
    EXPECT_DOUBLE_EQ(layer->GetR(), 0.25);
    EXPECT_DOUBLE_EQ(layer->GetLambdaEq(), 0.2);
    EXPECT_EQ(layer->GetDInt(), 5000);
    EXPECT_EQ(layer->GetDisplaySymbol(), QStringLiteral("HOLZ"));
    // Without a corrected resistance a very large number is answered, not an undefined one. With
    // 0.5 entered it becomes 0.05 / 0.5 = 0.1.
    EXPECT_DOUBLE_EQ(layer->GetLambdacor(), 1000000);
    EXPECT_TRUE(IsUndefinedReal(layer->GetRcor()));
    EXPECT_TRUE(IsUndefinedReal(layer->GetRpcor()));
    EXPECT_TRUE(IsUndefinedReal(layer->GetSdcor()));
    layer->SetRcor(0.5);
    EXPECT_DOUBLE_EQ(layer->GetLambdacor(), 0.1);
    // The humid condition of the owner selects the humid value set.
    Owner.SetHumCond(2);
    EXPECT_TRUE(IsUndefinedReal(layer->GetR()));
    EXPECT_TRUE(IsUndefinedReal(layer->GetLambdaEq()));
}

TEST_F(LayerTest, FixedThicknessOfTheMaterialWins)
{
    auto layer = Layer(QStringLiteral("TROCKEN"), QStringLiteral("0.1"));
    // The 0.1 entered gives way to the 0.038 fixed in the material, and the text follows. The
    // conductivity comes from the same thickness: 0.038 / 0.5 = 0.076.
    EXPECT_DOUBLE_EQ(layer->GetD_D(), 0.038);
    EXPECT_EQ(layer->GetD_ForD(), FormatReal(0, 4, 0.038).trimmed());
    // Written by the real formatter, with its decimal comma.
    EXPECT_EQ(layer->GetD_ForD(), QStringLiteral("0,0380"));
    EXPECT_DOUBLE_EQ(layer->GetR(), 0.5);
    EXPECT_NEAR(layer->GetLambdaEq(), 0.076, 1e-12);
}

TEST_F(LayerTest, LayerWithoutOwnerAsksForAnOuterWall)
{
    TSpyMaterial spy;
    TDatBCMatLayer layer;
    // The material is set directly, with no search by symbol. It is declared before the layer and
    // so outlives the link.
    layer.SetMaterial(&spy);
    layer.SetD_ForD(QStringLiteral("0,02"));
    EXPECT_DOUBLE_EQ(layer.GetR(), 0.02);
    // Without an owner the layer asks with type 15 and condition 0. Once an owner is set, its own
    // 8 and 1 are passed on at the next call.
    EXPECT_EQ(spy.AskedType, 15);
    EXPECT_EQ(spy.AskedHumCond, 0);
    layer.SetOwnerItem(&Owner);
    Owner.SetHumCond(1);
    layer.GetR();
    EXPECT_EQ(spy.AskedType, 8);
    EXPECT_EQ(spy.AskedHumCond, 1);
}

TEST_F(LayerTest, CheckNeedsAKnownMaterialUnlessTheLayerIsEmpty)
{
    bool ok = false;
    TCheckCounts counts;
    // The flag starts as false, so a passing check of a filled layer has to set it to true.
    EXPECT_TRUE(Layer(QStringLiteral("HOLZ"), QStringLiteral("0.05"))->CheckData(ok, counts));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Layer(QStringLiteral("NICHTDA"), QStringLiteral("0.05"))->CheckData(ok, counts));
    EXPECT_EQ(LastCheckResult().Kind(), ckNoCatalogueItem);
    TDatBCMatLayer empty;
    EXPECT_TRUE(empty.CheckData(ok, counts));
    // An empty layer passes without touching the flag, which is still false from the unknown
    // material before it.
    EXPECT_FALSE(ok);
}

// Whole-project passes remember the finds of materials by symbol: inside the scope (nested too)
// every find answers as it does outside, whatever the letter case and the catalogue.
TEST_F(LayerTest, FindsInsideAMaterialFindsScopeAnswerAsOutside)
{
    const QStringList symbols = {QStringLiteral("HOLZ"), QStringLiteral("holz"), QStringLiteral(" Holz "),
                                 QStringLiteral("trocken"), QStringLiteral("NICHTDA"), QString()};
    // The answers found without a scope are the reference; two of them are required to be real, so
    // that the comparison is not between nulls alone.
    QList<TCatBCMatItem0 *> outside;
    for (const QString &symbol : symbols)
        outside << Mat->FindMaterial(symbol);
    ASSERT_NE(outside[0], nullptr);
    ASSERT_NE(outside[3], nullptr);
    // The number 0 means that no scope is open.
    EXPECT_EQ(TMaterialFindsScope::Current(), 0u);
    const TMaterialFindsScope scope;
    const quint64 number = TMaterialFindsScope::Current();
    EXPECT_NE(number, 0u);
    // The first round can fill the memory and the second answer from it; both have to agree with
    // the finds outside.
    for (int round = 0; round < 2; ++round) {
        // An inner scope ends without taking the outer one's finds along.
        const TMaterialFindsScope inner;
        EXPECT_EQ(TMaterialFindsScope::Current(), number);
        for (qsizetype i = 0; i < symbols.size(); ++i)
            EXPECT_EQ(Mat->FindMaterial(symbols[i]), outside[i]) << symbols[i].toStdString() << " round " << round;
    }
    // The inner scopes have ended by now, while the outer one is still open.
    for (qsizetype i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(Mat->FindMaterial(symbols[i]), outside[i]) << symbols[i].toStdString();
}

// A layer without a material looks for it once per scope and symbol: a new symbol is looked for
// at once, and after the scope a material added meanwhile is found.
TEST_F(LayerTest, MissingMaterialIsLookedForAgainUnderAnotherSymbolOrAfterTheScope)
{
    auto layer = Layer(QStringLiteral("NEU"), QStringLiteral("0.05"));
    auto other = Layer(QStringLiteral("NICHTDA"), QStringLiteral("0.05"));
    {
        const TMaterialFindsScope scope;
        // The failed search is remembered for this scope under this symbol.
        EXPECT_TRUE(IsUndefinedReal(layer->GetR()));
        EXPECT_TRUE(IsUndefinedReal(other->GetR()));
        // The new symbol makes the earlier failure void, so the layer finds its material within
        // the same scope: 0.05 / 0.2 = 0.25.
        other->SetD_DisplaySymbol(QStringLiteral("holz"));
        EXPECT_DOUBLE_EQ(other->GetR(), 0.25);
        ASSERT_GE(Lam->Cat()->AddItem(Homogeneous(QStringLiteral("NEU"), 0.5).release(), false), 0);
    }
    // The material was added while the scope was open. After its end the layer searches again and
    // gets 0.05 / 0.5 = 0.1.
    EXPECT_DOUBLE_EQ(layer->GetR(), 0.1);
    EXPECT_EQ(layer->GetDisplaySymbol(), QStringLiteral("NEU"));
    // A new scope asks again as well.
    auto late = Layer(QStringLiteral("SPAET"), QStringLiteral("0.05"));
    {
        const TMaterialFindsScope scope;
        EXPECT_TRUE(IsUndefinedReal(late->GetR()));
    }
    ASSERT_GE(Lam->Cat()->AddItem(Homogeneous(QStringLiteral("SPAET"), 0.25).release(), false), 0);
    const TMaterialFindsScope scope;
    // A later scope does not inherit the failure of the one before: 0.05 / 0.25 = 0.2.
    EXPECT_DOUBLE_EQ(late->GetR(), 0.2);
}

TEST_F(LayerTest, HintEndsWithTheCorrectedResistanceUnlessThereAreRemarks)
{
    auto layer = Layer(QStringLiteral("HOLZ"), QStringLiteral("0.05"));
    TDatBCMatLayer other;
    // Another layer is linked first, to see that building the hint gives the record back to it.
    Mat->R_MatLayer->LinkObject(&other);
    const QString hint = Mat->GetLayerHint(layer.get());
    EXPECT_EQ(Mat->GetCurrentLayer(), &other);
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Symbol!_: !BHOLZ!b!_\r\nMaterialbeschreibung!_: !B"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("\r\n\r\nD!_: 0,0500 m!_\r\n"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("R!_: 0,250 m!+2!=·K/W!_"))) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("!_"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("R!-cor!_: "))) << hint.toStdString();
    // Remarks change the end of the hint: without them the corrected resistance stands last, with
    // them the remarks do.
    layer->SetD_Remarks(QStringLiteral("Parkett"));
    EXPECT_TRUE(Mat->GetLayerHint(layer.get()).endsWith(QStringLiteral("!_\r\nBemerkungen!_: Parkett")));
    // The linked layer is local, so the record has to let go of it before the test ends.
    Mat->R_MatLayer->LinkObject(nullptr);
    EXPECT_EQ(layer->GetLineRecord(), Mat->R_MatLayer);
}

TEST_F(LayerTest, VapourValues)
{
    // The factor is 720 over the permeability. "VAP1" would give 72,000,000 and is held at
    // 9999999, while "VAP720" and the air layer give 1. A material without permeability and an
    // unknown one give an undefined factor.
    const struct {
        const char *Symbol;
        double Mi;
    } cases[] = {{"VAP1", 9999999}, {"VAP720", 1}, {"LUFTSCH", 1}, {"HOLZ", U}, {"NICHTDA", U}};
    for (const auto &c : cases)
        ExpectValue(c.Mi, Layer(QString::fromLatin1(c.Symbol), QStringLiteral("0.05"))->GetMi(), c.Symbol);
    auto air = Layer(QStringLiteral("LUFTSCH"), QStringLiteral("0.05"));
    EXPECT_NEAR(air->GetRp(), 69.44, 0.005);
    // The equivalent air layer thickness is factor times thickness, 1 * 0.05. The resistance comes
    // from the air layer table for the owner's type 8.
    EXPECT_NEAR(air->GetSd(), 0.05, 1e-12);
    EXPECT_NEAR(air->GetR(), 0.16, 1e-12);
}

TEST_F(LayerTest, CopyLinksAgainBySymbolAndDropsCorrectedValues)
{
    auto layer = Layer(QStringLiteral("HOLZ"), QStringLiteral("0.05"));
    layer->SetRcor(1);
    layer->SetRpcor(2);
    TCatBCMatItem0 *holz = layer->GetMaterial();
    // Asking for the material makes the link, and the material then knows that this layer refers
    // to it.
    ASSERT_NE(holz, nullptr);
    EXPECT_TRUE(holz->IsReferencedBy(layer.get()));
    std::unique_ptr<TDatBCMatLayer> copy(CopyOf(*layer));
    EXPECT_TRUE(IsUndefinedReal(copy->GetRcor()));
    EXPECT_TRUE(IsUndefinedReal(copy->GetRpcor()));
    // The copy has only the symbol so far. This has to be checked before GetMaterial below,
    // because that call makes the link.
    EXPECT_FALSE(holz->IsReferencedBy(copy.get()));
    EXPECT_EQ(copy->GetOwnerItem(), nullptr);
    EXPECT_EQ(copy->GetD_ForD(), QStringLiteral("0.05"));
    EXPECT_EQ(copy->GetMaterial(), holz);
    EXPECT_TRUE(holz->IsReferencedBy(copy.get()));
}

TEST_F(LayerTest, MaterialThatGoesLeavesNoDanglingLink)
{
    auto layer = Layer(QStringLiteral("HOLZ"), QStringLiteral("0.05"));
    auto air = Layer(QStringLiteral("LUFTSCH"), QStringLiteral("0.05"));
    // Both links have to exist before the materials go, or the test would show only a search that
    // fails.
    ASSERT_NE(layer->GetMaterial(), nullptr);
    ASSERT_NE(air->GetMaterial(), nullptr);
    Lam->Cat()->DeleteItem(layer->GetMaterial());
    Lam->Cat()->DeleteItem(air->GetMaterial());
    // The link is cleared when the material is deleted, and the new search by symbol finds nothing
    // either, so the answer is null and not an old pointer.
    EXPECT_EQ(layer->GetMaterial(), nullptr);
    EXPECT_EQ(air->GetMaterial(), nullptr);
    EXPECT_TRUE(IsUndefinedReal(layer->GetR()));
}

TEST_F(LayerTest, StoredFormsRoundTrip)
{
    auto layer = Layer(QStringLiteral("HOLZ"), QStringLiteral("0.05"));
    layer->SetD_Remarks(QStringLiteral("Estrich"));
    const QByteArray bytes = StoredForm(*layer);
    // Storing the layer also leaves a mark on the material it uses.
    EXPECT_TRUE(layer->GetMaterial()->GetOption(9));
    auto back = ReadBack<TDatBCMatLayer>(bytes);
    EXPECT_EQ(back->GetD_DisplaySymbol(), QStringLiteral("HOLZ"));
    EXPECT_EQ(back->GetD_ForD(), QStringLiteral("0.05"));
    EXPECT_EQ(back->GetRemarks(), QStringLiteral("Estrich"));
    EXPECT_EQ(StoredForm(*back), bytes);
    // Reading restores the texts; the link to the material is made afterwards, and the thickness
    // is then worked out from the text.
    back->UpdateLinks();
    EXPECT_DOUBLE_EQ(back->GetD(), 0.05);
    // A symbol entered in other letters reads back as the material's display symbol.
    auto lower = Layer(QStringLiteral("holz"), QStringLiteral("0.05"));
    EXPECT_EQ(ReadBack<TDatBCMatLayer>(StoredForm(*lower))->GetD_DisplaySymbol(), QStringLiteral("HOLZ"));
}

TEST_F(LayerTest, SixteenBitLayerGetsItsThicknessText)
{
    // Empty and blank thickness texts are replaced by the stored number, written with four
    // decimals; a text that is there is kept.
    for (const char *text : {"", "  ", "0,15"}) {
        TObjectStream out;
        // Narrow text on both streams, and the fields in the order in which Load16 takes them:
        // number, thickness, symbol, then two short texts.
        out.SetTextWidth(false);
        out.WriteInteger(7);
        out.WriteReal48(0.12);
        out.WriteString(QStringLiteral("HOLZ"));
        WriteShortText(out, QByteArray(text));
        WriteShortText(out, QByteArray("Alt"));
        auto in = StreamOf(out.MemoryData());
        in->SetTextWidth(false);
        TDatBCMatLayer layer;
        layer.Load16(*in);
        EXPECT_EQ(in->BytesLeft(), 0);
        const QString expected = QString::fromLatin1(text).trimmed().isEmpty() ? FormatReal(0, 4, 0.12).trimmed() : QStringLiteral("0,15");
        EXPECT_EQ(layer.GetD_ForD(), expected);
        EXPECT_EQ(layer.GetD_DisplaySymbol(), QStringLiteral("HOLZ"));
        EXPECT_EQ(layer.GetRemarks(), QStringLiteral("Alt"));
        // The numeric thickness is the stored 0.12 in all three cases, even where the text says
        // 0,15.
        EXPECT_NEAR(layer.GetD_D(), 0.12, 1e-9);
    }
}

} // namespace
