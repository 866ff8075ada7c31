/*
 * Checks the project's climate: zone and own temperatures, the temperature of adjacent spaces, the
 * values of a weather station, the published variables, and the map that turns a click into a
 * zone. The climate reads the norm from the standards part and writes TE and TG into the variables
 * part, so the fixture creates both before the climate module. Tests mostly set the climate
 * directly and use the module's fields where the field behaviour itself is the subject. The
 * decimal separator is global state and is put back after each test.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "platform/ImageList.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/climate/ClimatZoneMap.h"
#include "project/climate/DatClimat.h"
#include "project/parts/DatVar.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QRegularExpression>

namespace {

// The climate with the standards and variables parts it reads and writes.
class ClimatTest : public ::testing::Test {
protected:
    ClimatTest() : Previous(DecimalSeparator())
    {
        // The published formulas are compared as texts such as -20,0, so the separator must not
        // depend on the machine. The earlier one was saved in the initialiser list.
        SetDecimalSeparator(QLatin1Char(','));
        RegisterProjectClasses();
        // Norm 1 without the correction is the common starting point; tests that need another
        // setting change it themselves.
        Standards.PF_QNorm->SetAsInteger(1);
        Standards.PF_CorrectTg->SetAsBoolean(false);
    }
    ~ClimatTest() override { SetDecimalSeparator(Previous); }
    TDatClimat &Climat() { return *Module.Climat(); }
    TCatVarItem *Variable(const QString &symbol)
    {
        // The cast passes a null on, so a symbol that is not found comes back as nullptr.
        return dynamic_cast<TCatVarItem *>(Variables.VarTemp->FindBySymbolExact(symbol, false));
    }
    // Zone 5 with the designer's own temperatures (entered as the fields enter them: with their
    // formula texts, which a zone change evaluates again).
    void Other(double teh, double tme)
    {
        Climat().SetD_ForTeH(QString::number(teh));
        Climat().SetD_TeH(teh);
        Climat().SetD_ForTme(QString::number(tme));
        Climat().SetD_Tme(tme);
        // The zone comes last because its change evaluates the texts again; set earlier, it would
        // find them not yet entered.
        Climat().SetD_ClimatZoneH(KClimatZoneOther);
    }

    QChar Previous;
    // Standards and Variables are declared before Module, so they exist before the climate and are
    // destroyed after it.
    TDM_DatStandards Standards;
    TDM_DatVar Variables;
    TDM_DatClimat Module;
};

TEST_F(ClimatTest, ClearedClimateIsZoneIII)
{
    // Zones count from 0, so 2 is the third one. It is a fallback: the climate's own value on the
    // next line is still undefined.
    EXPECT_EQ(Climat().GetClimatZoneH(), 2);
    EXPECT_TRUE(IsUndefinedInt(Climat().GetD_ClimatZoneH()));
    EXPECT_DOUBLE_EQ(Climat().GetTeH(), -20);
    EXPECT_DOUBLE_EQ(Climat().GetTme(), 7.9);
    EXPECT_DOUBLE_EQ(Climat().GetTeC(), 30);
    EXPECT_DOUBLE_EQ(Climat().GetTgH(), 8);
    EXPECT_EQ(Climat().GetMeteoStationSymbol(), QString::fromUtf8("Warszawa Okęcie"));
    EXPECT_EQ(DatClimat(), &Climat());
    EXPECT_EQ(DM_DatClimat(), &Module);
    EXPECT_EQ(Module.WindConditions(), 1);
}

TEST_F(ClimatTest, DesignTemperatureIsTheOneTheZoneCaptionShows)
{
    // Takes the signed whole number between the equals sign and the degree sign, so a caption
    // ending in = -16°C gives -16.
    static const QRegularExpression figure(QStringLiteral("= (-?\\d+)°C"));
    for (qint32 zone : {0, 1, 2, 3}) {
        Climat().SetD_ClimatZoneH(zone);
        TCustomLookUpItem *item = Module.LUp_ClimatZoneH->FindItemById(zone);
        ASSERT_NE(item, nullptr);
        const QRegularExpressionMatch caption = figure.match(item->GetCaption());
        const QRegularExpressionMatch hint = figure.match(item->GetHint());
        ASSERT_TRUE(caption.hasMatch() && hint.hasMatch()) << item->GetCaption().toStdString();
        // Caption, hint and calculation must agree; changing a temperature in one place alone
        // fails here.
        EXPECT_DOUBLE_EQ(Climat().GetTeH(), caption.captured(1).toDouble()) << zone;
        EXPECT_DOUBLE_EQ(Climat().GetTeH(), hint.captured(1).toDouble()) << zone;
        EXPECT_DOUBLE_EQ(Climat().GetTme(), 7.9);
        EXPECT_DOUBLE_EQ(Module.DesignOutdoorTemperature(), Climat().GetTeH());
    }
    EXPECT_EQ(Module.LUp_ClimatZoneH->FindItemById(0)->GetCaption(), QString::fromUtf8("I    !^q!~!-e!= = -16°C"));
    EXPECT_EQ(Module.LUp_ClimatZoneH->FindItemById(3)->GetCaption(), QString::fromUtf8("IV  !^q!~!-e!= = -22°C"));
    // A zone without an entry gives nothing.
    Climat().SetD_ClimatZoneH(4);
    // The result is undefined, not the -22 of the zone selected before.
    EXPECT_TRUE(IsUndefinedReal(Climat().GetTeH()));
    EXPECT_TRUE(IsUndefinedReal(Climat().GetTme()));
}

TEST_F(ClimatTest, OwnTemperaturesFollowEveryEntryAndRepublishTE)
{
    Other(-25, 6.5);
    EXPECT_DOUBLE_EQ(Climat().GetTeH(), -25);
    EXPECT_DOUBLE_EQ(Climat().GetTme(), 6.5);
    // The first publication creates TE. From then on a new temperature updates the variable by
    // itself, as the checks below expect without a second call.
    Module.SetUserVariables();
    Climat().SetD_TeH(-28);
    Climat().SetD_Tme(6);
    EXPECT_DOUBLE_EQ(Climat().GetTeH(), -28);
    EXPECT_DOUBLE_EQ(Climat().GetTme(), 6);
    ASSERT_NE(Variable(QStringLiteral("TE")), nullptr);
    EXPECT_DOUBLE_EQ(Variable(QStringLiteral("TE"))->GetValue(), -28);
    // The formula is the value written out with one decimal place and the current separator.
    EXPECT_EQ(Variable(QStringLiteral("TE"))->GetFormula(), QStringLiteral("-28,0"));
    // Outside zone 5 an entry leaves the zone's values.
    Climat().SetD_ClimatZoneH(1);
    // The -30 is accepted as an entry, but zone 1 goes on giving its own -18.
    Climat().SetD_TeH(-30);
    EXPECT_DOUBLE_EQ(Climat().GetTeH(), -18);
}

TEST_F(ClimatTest, CoolingZoneChangeSetsTeC)
{
    TDatClimat fresh;
    // A climate made outside a module has 0 here; the 30 comes in with the choice of a cooling
    // zone.
    EXPECT_DOUBLE_EQ(fresh.GetTeC(), 0);
    fresh.SetD_ClimatZoneC(1);
    EXPECT_DOUBLE_EQ(fresh.GetTeC(), 30);
}

TEST_F(ClimatTest, AdjacentSpaceTemperature)
{
    // Outdoor -14 and mean 8 are the figures behind the expected column.
    Other(-14, 8);
    const struct {
        qint32 Norm;
        bool Correct;
        quint8 Kind;
        double Inner, Expected;
    } cases[] = {
        {1, false, 16, 20, 2.6},   {1, true, 16, 20, 2.6},  {1, false, 16, 0, 11.6},  {1, true, 16, 0, 8},
        {1, true, 5, 100, -14},    {1, false, 16, UndefReal, UndefReal},               {1, false, 1, 20, -14},
        {0, false, 16, 20, 8},     {0, false, 6, 20, 8},    {0, false, 5, 20, -14},   {0, false, 13, 20, -14},
        {0, false, 17, 20, -14},   {0, false, 2, 20, UndefReal},
    };
    for (const auto &c : cases) {
        // The norm and the correction are set anew for each case, so the order of the rows does
        // not matter.
        Standards.PF_QNorm->SetAsInteger(c.Norm);
        Standards.PF_CorrectTg->SetAsBoolean(c.Correct);
        EXPECT_NEAR(Climat().AdjacentSpaceTemperature(c.Kind, c.Inner), c.Expected, 1e-9)
            << int(c.Kind) << " norm " << c.Norm << " correct " << c.Correct << " inner " << c.Inner;
    }
}

TEST_F(ClimatTest, PublishesTEAndTGByTheNorm)
{
    // Norm 0 is the one that publishes the ground temperature TG beside TE.
    Standards.PF_QNorm->SetAsInteger(0);
    Module.SetUserVariables();
    TCatVarItem *te = Variable(QStringLiteral("TE"));
    ASSERT_NE(te, nullptr);
    EXPECT_TRUE(te->GetPredefinied());
    // The cleared climate is in its fallback zone, which gives -20.
    EXPECT_DOUBLE_EQ(te->GetValue(), -20);
    EXPECT_EQ(te->GetFormula(), QStringLiteral("-20,0"));
    EXPECT_EQ(te->GetDescription(), QString::fromUtf8("Angesetzte Außentemperatur."));
    TCatVarItem *tg = Variable(QStringLiteral("TG"));
    ASSERT_NE(tg, nullptr);
    EXPECT_DOUBLE_EQ(tg->GetValue(), 8);
    EXPECT_EQ(tg->GetFormula(), QStringLiteral("8,0"));
    EXPECT_EQ(tg->GetDescription(), QStringLiteral("Angesetzte Bodentemperatur."));
    // Published again: the same variables, no second copies.
    Module.SetUserVariables();
    // A second publication has to find the variables by symbol and reuse them, or the count would
    // grow to 4.
    EXPECT_EQ(Variables.VarTemp->GetCount(), 2);
    Standards.PF_QNorm->SetAsInteger(1);
    Module.SetUserVariables();
    // The change to norm 1 must also remove the TG that is already there, not just stop writing
    // it.
    EXPECT_EQ(Variable(QStringLiteral("TG")), nullptr);
    EXPECT_NE(Variable(QStringLiteral("TE")), nullptr);
}

TEST_F(ClimatTest, StationValuesComeFromTheNamedStation)
{
    // No station catalogue exists yet, and the climate answers with undefined values.
    EXPECT_TRUE(IsUndefinedReal(Climat().GetTotalDT()));
    TDM_CatStMeteoNew stations;
    stations.Cat()->SetSorted(false);
    auto *station = new TCatStMeteoNewItem();
    // This is the station name a cleared climate falls back to, so the climate finds the entry
    // without being told its name.
    station->SetSymbol(QString::fromUtf8("Warszawa Okęcie"));
    station->SetD_TotalDT(-17.5);
    station->SetD_TotalDRH(85);
    stations.Cat()->AddItem(station, true);
    // The list was filled by hand, so it is marked as loaded before the climate looks into it.
    stations.Cat()->SetNotLoaded(false);
    EXPECT_DOUBLE_EQ(Climat().GetTotalDT(), -17.5);
    EXPECT_DOUBLE_EQ(Climat().GetTotalDRH(), 85);
    // The catalogue frees the station: the climate forgets it.
    stations.Cat()->DeleteItem(station);
    // The station was found by the reads above, so this shows that the climate does not hold on to
    // the deleted item.
    EXPECT_EQ(Climat().Station(), nullptr);
    Climat().SetD_MeteoStationSymbol(QStringLiteral("Nirgendwo"));
    EXPECT_EQ(Climat().Station(), nullptr);
    // A name that is not in the catalogue is no error: the station is null and its values are
    // undefined.
    EXPECT_TRUE(IsUndefinedReal(Climat().GetTotalDT()));
    EXPECT_TRUE(IsUndefinedReal(Climat().GetTotalDRH()));
}

TEST_F(ClimatTest, PartValuesWrittenAndReadBack)
{
    Other(-23, 7);
    Climat().SetD_MeteoStationSymbol(QStringLiteral("Krakow"));
    Module.PF_WindCond->SetAsInteger(2);
    TObjectStream out;
    Module.StorePart(out);
    // Zone, station and wind condition are all changed after storing, so matching values below
    // must come from the stream.
    Climat().SetD_ClimatZoneH(1);
    Climat().SetD_MeteoStationSymbol(QStringLiteral("Other"));
    Module.PF_WindCond->SetAsInteger(0);
    auto in = StreamOf(out.MemoryData());
    Module.LoadPart(*in);
    EXPECT_EQ(Climat().GetD_ClimatZoneH(), KClimatZoneOther);
    EXPECT_EQ(Climat().GetD_MeteoStationSymbol(), QStringLiteral("Krakow"));
    // The own temperatures must come back together with the zone, for outside it they would not be
    // shown.
    EXPECT_DOUBLE_EQ(Climat().GetTeH(), -23);
    EXPECT_DOUBLE_EQ(Climat().GetTme(), 7);
    EXPECT_EQ(Module.WindConditions(), 2);
}

TEST_F(ClimatTest, ZoneChangeMakesTheTemperaturesEditableOnlyInZone5)
{
    Module.PF_ClimatZoneH->SetAsInteger(1);
    // In a listed zone the field shows the zone's temperature and refuses entry.
    EXPECT_TRUE(Module.PF_TeH->GetReadOnly());
    EXPECT_DOUBLE_EQ(Module.PF_TeH->GetAsFloat(), -18);
    Other(-25, 6);
    // Other writes to the climate and bypasses the field, so the field's change handler is called
    // by hand to bring the read-only and required states up to date.
    Module.PF_ClimatZoneHChange();
    EXPECT_FALSE(Module.PF_TeH->GetReadOnly());
    EXPECT_TRUE(Module.PF_Tem->GetRequired());
}

// ------------------------------------------------------------------ zone map

// The methodology norm lives in the standards part: undefined while that part has no such
// field, read and written through it once it has.
TEST_F(ClimatTest, MethodologyNormIsTheStandardsPartsField)
{
    TEventLookUpField *norm = Module.PF_ClimatMetodologyNorm;
    // While the standards part has no such field, there is nothing to show or read.
    EXPECT_FALSE(norm->GetVisible());
    EXPECT_TRUE(IsUndefinedInt(norm->GetOwnAsInteger()));

    // The field is added while the climate module already exists, so the connection has to be
    // looked up by name at the time of use.
    auto *standardsField =
        NewPartField<TDataIntegerField>(&Standards, Standards.R_Data, "PF_ClimatMetodologyNorm", QString());
    standardsField->SetAsInteger(1);
    EXPECT_EQ(norm->GetOwnAsInteger(), 1);
    // Writing goes the same way as reading: the value ends up in the standards part.
    norm->SetAsInteger(3);
    EXPECT_EQ(standardsField->GetAsInteger(), 3);
}

TEST_F(ClimatTest, EachWindConditionHasAGlyphOfItsOwn)
{
    TImageList *images = Module.IL_WindCond;
    ASSERT_EQ(Module.LUp_WindCond->GetImages(), images);
    QList<QImage> seen;
    for (qint32 id = 0; id < 3; ++id) {
        TCustomLookUpItem *item = Module.LUp_WindCond->FindItemById(id);
        ASSERT_NE(item, nullptr);
        // The glyph is reached through the image index of the entry, the way a list would draw it.
        const QImage glyph = images->Image(item->GetImageIndex());
        ASSERT_FALSE(glyph.isNull()) << id;
        // QImage compares the picture contents, so two entries with different indexes but equal
        // glyphs are caught as well.
        EXPECT_FALSE(seen.contains(glyph)) << id;
        seen.append(glyph);
    }
}

TEST(ClimatZoneMapTest, HitTestGivesTheZoneUnderThePoint)
{
    const QList<QPolygon> &map = ClimatZoneMapPolygons();
    // One polygon for each zone, the position in the list being the zone number.
    ASSERT_EQ(map.size(), 5);
    // Zone 4 is hit near two opposite corners of the map. Points outside the polygons, with a
    // negative coordinate or too far to the right, give UndefInt.
    const struct {
        QPoint Point;
        qint32 Zone;
    } cases[] = {{{70, 200}, 0}, {{150, 200}, 1}, {{230, 200}, 2}, {{330, 200}, 3},
                 {{5, 5}, 4},    {{385, 380}, 4}, {{395, 200}, UndefInt}, {{-3, 10}, UndefInt}};
    for (const auto &c : cases)
        EXPECT_EQ(ClimatZoneAt(map, c.Point), c.Zone) << c.Point.x() << "," << c.Point.y();
}

TEST(ClimatZoneMapTest, EvenOddRule)
{
    // Points on the left edge count as inside (the crossing lies right of them), beyond it not.
    const QPolygon square(QList<QPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The rule counts the edges crossed to the right of the point: (5, 5) crosses the one at x =
    // 10, an odd number, and is inside, while (15, 5) crosses none.
    EXPECT_TRUE(PolygonContainsPoint(square, {5, 5}));
    EXPECT_FALSE(PolygonContainsPoint(square, {15, 5}));
    EXPECT_FALSE(PolygonContainsPoint(square, {5, -1}));
    EXPECT_TRUE(PolygonContainsPoint(square, {0, 5}));
    // On the right edge no crossing lies further right, so the point is outside. Two polygons that
    // share such an edge therefore do not both claim its points.
    EXPECT_FALSE(PolygonContainsPoint(square, {10, 5}));
    // A polygon without points has no edges to cross and contains nothing.
    EXPECT_FALSE(PolygonContainsPoint(QPolygon(), {0, 0}));
}

} // namespace
