/*
 * Checks the weather station item and the module that manages its catalogue. Station values come
 * from three sources: the stored record, a station text file and, for user stations, a predefined
 * parent that fills the gaps. The tests follow these values through stream layout, inheritance,
 * derived figures, the fields of the item and month records, and the error check. The module
 * fixture works in a temporary folder, and its stations have to be linked or filled into a record
 * before the fields show them. Station texts are read under either decimal separator, which has to
 * stay as it was.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/climate/MeteoTextNumbers.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/values/ErrorsWriter.h"
#include "tables/DBTabData.h"

#include <QDir>
#include <QTextStream>

#include <cmath>

namespace {

using TStation = TCatStMeteoNewItem;

// A station with a value in every stored slot, so that a slip of the layout shows.
std::unique_ptr<TStation> FilledStation(const QString &symbol)
{
    // The numbers name their own place. Array a of month m holds m x 100 + a, so a value that
    // lands in a neighbouring slot is noticed when the station is read back.
    auto station = std::make_unique<TStation>();
    station->SetSymbol(symbol);
    station->SetStNum(12375);
    station->SetD_ActiCountry(QStringLiteral("PL"));
    station->SetD_GeoN(52.17);
    station->SetD_GeoE(20.97);
    station->SetMeteoFileVer(1.5);
    station->SetDisplayTextType(3);
    station->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("ELTERN"));
    for (qint32 m = 1; m <= 12; ++m) {
        for (int a = 0; a < TStation::maCount; ++a)
            station->SetMonthValue(TStation::TMonthArray(a), m, m * 100 + a);
        station->SetLdh(m, m + 10);
        // Tilt values hold m x 1000 + t x 10 + o: month 12, tilt 3 and orientation 7 give 12037.
        // The tables count months from 0, while SetMonthValue and SetLdh count them from 1, hence
        // the m - 1.
        for (int t = 0; t < TStation::KTilts; ++t)
            for (int o = 0; o < TStation::KOrientations; ++o)
                station->TiltTableRef(t)[size_t(m - 1)][size_t(o)] = m * 1000 + t * 10 + o;
    }
    station->SetD_YearAverDBT(7.9);
    station->SetD_MinAverMDBT(-3.5);
    station->SetD_MaxAverMDBT(18.2);
    station->SetD_YAmplMDBT(10.85);
    station->SetD_TotalDT(-17.1);
    station->SetD_TotalDRH(88);
    station->SetD_ArchitecRegion(4);
    return station;
}

// Calls Store directly and so gives the bare record, without the class code that WriteObject puts
// in front. It serves to compare sizes and contents, not to read an object back.
QByteArray Stored(TStreamableObject &object)
{
    TObjectStream stream;
    object.Store(stream);
    return stream.MemoryData();
}

// Goes through WriteObject, so the bytes name their class and ReadObjectOf can build the station
// from them.
QByteArray StoredObject(TStreamableObject &object)
{
    TObjectStream stream;
    stream.WriteObject(&object);
    return stream.MemoryData();
}

// A station text file as the station files lay it out: header, a blank line, twelve month rows,
// a caption line and the four annual figures.
QString StationText(const QString &malformedAt = {})
{
    QString text = QStringLiteral("tmy   123  PL Warszawa Okecie 1,6\n");
    text += QStringLiteral("M  MDBT MINDBT MAXDBT RH x y SKY ITH IDH ISH I0 ...\n");
    for (int m = 1; m <= 12; ++m) {
        QStringList numbers = {QString::number(m), QStringLiteral("%1.5").arg(m - 5), QStringLiteral("-%1.25").arg(m),
                               QStringLiteral("%1.75").arg(m + 10), QStringLiteral("80.5"), QStringLiteral("1.1"),
                               QStringLiteral("2.2"), QStringLiteral("-12.5"), QString::number(m * 10000 + 1000.5),
                               QStringLiteral("500.25"), QStringLiteral("400.75"), QString::number(m * 10000 + 1111)};
        // These 32 values are four tilt tables of eight orientations, one table after the other.
        // For March they run from 300.5 to 331.5.
        for (int i = 0; i < 32; ++i)
            numbers.append(QStringLiteral("%1.5").arg(m * 100 + i));
        numbers.append(QStringLiteral("rest of the line"));
        text += numbers.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    text += QStringLiteral("Jahreswerte\n");
    text += QStringLiteral("Mittel: 7.85\nMinimum: -3.25\nMaximum: 18.5\nAmplitude: 10.875\n");
    // Replaces every occurrence of the given number, not only the first. For a number found in all
    // twelve month rows the reader is expected to report the earliest line.
    if (!malformedAt.isEmpty())
        text.replace(malformedAt, QStringLiteral("1.2.3"));
    return text;
}

void ReadStationText(TStation &station, const QString &text)
{
    // The stream needs a modifiable string that stays alive during the reading, so it works on a
    // local copy.
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    station.LoadText(stream);
}

// The station module with its catalogue in a temporary folder.
class StationModuleTest : public TempDirTest {
protected:
    // Both folders are program-wide settings. They point into the temporary folder before the
    // module is created, so the tests do not touch real catalogues.
    StationModuleTest()
    {
        RegisterProjectClasses();
        SetCatalogueDataFolder(Dir.path());
        SetUserCatalogueFolder(Dir.filePath(QStringLiteral("user")));
        Module = std::make_unique<TDM_CatStMeteoNew>();
    }
    ~StationModuleTest() override
    {
        // The module goes first, while the folders it was created with are still set; only then
        // are the settings cleared for the tests that follow.
        Module.reset();
        SetCatalogueDataFolder(QString());
        SetUserCatalogueFolder(QString());
    }
    // Coordinates are undefined unless given, so a user station takes them from its parent. The
    // catalogue owns the new station, and the returned pointer is valid until the station is
    // deleted there.
    TStation *Add(const QString &symbol, bool predefined, double north = UndefReal, double east = UndefReal)
    {
        auto *station = new TStation();
        station->SetSymbol(symbol);
        station->SetPredefinied(predefined);
        station->SetD_GeoN(north);
        station->SetD_GeoE(east);
        Module->Cat()->SetSorted(false);
        EXPECT_GE(Module->Cat()->AddItem(station, true), 0);
        Module->Cat()->SetNotLoaded(false);
        return station;
    }
    std::unique_ptr<TDM_CatStMeteoNew> Module;
};

// ------------------------------------------------------------------ stream record

TEST(WeatherStationStreamTest, RecordLayoutAfterTheDescriptionLayer)
{
    // Parent symbol and country are emptied because strings vary in length. The size of an empty
    // string is measured below instead of being assumed.
    auto station = FilledStation(QStringLiteral("A"));
    station->SetD_ParentCatStMeteoNewItemSymbol(QString());
    station->SetD_ActiCountry(QString());
    TObjectStream base;
    // The qualified call stores only the base layer, so its size can be subtracted from that of
    // the whole record.
    station->TSDCatItem::Store(base);
    TObjectStream emptyString;
    emptyString.WriteString(QString());
    const qint64 strings = 2 * emptyString.MemoryData().size();
    // StNum, GeoN, GeoE, version, label placement, twelve 348-byte months, six reals, region.
    const qint64 expected = 8 + 3 * 8 + 4 + 12 * (43 * 8 + 4) + 6 * 8 + 4 + strings;
    EXPECT_EQ(12 * (43 * 8 + 4), 12 * 348);
    EXPECT_EQ(Stored(*station).size() - base.MemoryData().size(), expected);
}

TEST(WeatherStationStreamTest, WrittenAndReadBackGivesTheSameBytes)
{
    RegisterProjectClasses();
    auto station = FilledStation(QStringLiteral("Warszawa"));
    const QByteArray first = StoredObject(*station);
    auto stream = StreamOf(first);
    std::unique_ptr<TStation> read = stream->ReadObjectOf<TStation>();
    ASSERT_TRUE(read);
    // Equal bytes after a second writing show that every stored slot was read and written in the
    // same order. The single checks below rule out that reading and writing merely repeat the same
    // slip.
    EXPECT_EQ(StoredObject(*read), first);
    EXPECT_EQ(read->StoredLdh(7), 17);
    EXPECT_DOUBLE_EQ(read->StoredTiltTable(3)[11][7], 12037);
    EXPECT_EQ(read->GetD_ParentCatStMeteoNewItemSymbol(), QStringLiteral("ELTERN"));
    EXPECT_TRUE(IsUndefinedInt(read->GetMeteoStation()));
    // The flag belongs to the class and not to this object: it tells that some station has been
    // read from a stream.
    EXPECT_TRUE(TStation::AnyStationRead());
}

// The record of the copy equals the original although the data type falls back from 3 to 0, so the
// data type is not part of the stored record. The meteo station number is copied.
TEST(WeatherStationStreamTest, CopyKeepsTheRecordButNotTheDataType)
{
    auto station = FilledStation(QStringLiteral("Kopie"));
    station->SetDatType(3);
    station->SetMeteoStation(7);
    std::unique_ptr<TStation> copy(CopyOf(*station));
    EXPECT_EQ(Stored(*copy), Stored(*station));
    EXPECT_EQ(copy->GetMeteoStation(), 7);
    EXPECT_DOUBLE_EQ(copy->GetDatType(), 0);
}

// The parent symbol is left out at the moment of writing. The object in memory keeps it, as the
// getter shows, but its bytes equal those of a station that has no parent symbol.
TEST(WeatherStationStreamTest, PredefinedStationWritesAnEmptyParentSymbol)
{
    auto named = FilledStation(QStringLiteral("A"));
    named->SetPredefinied(true);
    auto unnamed = FilledStation(QStringLiteral("A"));
    unnamed->SetD_ParentCatStMeteoNewItemSymbol(QString());
    unnamed->SetPredefinied(true);
    EXPECT_EQ(named->GetD_ParentCatStMeteoNewItemSymbol(), QStringLiteral("ELTERN"));
    EXPECT_EQ(Stored(*named), Stored(*unnamed));
}

TEST(WeatherStationStreamTest, CutRecordsRaiseStreamErrorsOnly)
{
    RegisterProjectClasses();
    auto station = FilledStation(QStringLiteral("Cut"));
    const QByteArray whole = StoredObject(*station);
    // Starts with an empty stream. The odd step of 29 bytes makes the cuts fall at varying
    // positions inside the 4-byte and 8-byte values. Each cut has to end in a stream error,
    // without a large allocation on the way.
    for (qsizetype length = 0; length < whole.size(); length += 29) {
        TLargestAllocation largest;
        auto stream = StreamOf(whole.left(length));
        EXPECT_THROW(stream->ReadObjectOf<TStation>(), EStreamError) << length;
        EXPECT_LT(largest.Largest(), size_t(64 * 1024)) << length;
    }
}

TEST_F(StationModuleTest, CatalogueFileSignatures)
{
    EXPECT_EQ(TStation::FileVerInfo().Signature(0), QByteArray("MERCDSMN1.70"));
    EXPECT_EQ(TStation::FileVerInfo().Signature(1), QByteArray("MERCDSMN1.60"));
    EXPECT_EQ(Module->GetClipboardFormatCode(), 10020);
    EXPECT_EQ(Module->Cat()->GetFileName(), QStringLiteral("StacjeMeteorologiczneNowe.smn"));

    // A catalogue written with the older signature still reads.
    TCat cat;
    cat.SetSorted(false);
    cat.AddItem(FilledStation(QStringLiteral("Alt")).release(), true);
    // Carries the older signature alone, so the catalogue is written under it and not under the
    // current one.
    TFileVerInfo older({QStringLiteral("MERCDSMN1.60")}, true);
    const QString file = Path(QStringLiteral("StacjeMeteorologiczneNowe.smn"));
    ASSERT_TRUE(cat.StoreToFile(file, &older, true));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Makes sure that the file really carries the older signature; otherwise the loading below
    // would prove nothing about old files.
    EXPECT_TRUE(raw.readAll().contains("MERCDSMN1.60"));
    raw.close();
    Module->LoadCatalogue(false);
    ASSERT_EQ(Module->Cat()->GetCount(), 1);
    EXPECT_EQ(Module->Cat()->GetCatItem(0)->GetSymbol(), QStringLiteral("Alt"));
}

TEST_F(StationModuleTest, MissingCatalogueFileLeavesItEmptyWithTheLoadMessage)
{
    // Catches the message boxes, so it has to exist before the loading. One box with the text
    // number 68753 is expected, and the empty catalogue then has no nearest station either.
    TBoxCapture boxes;
    Module->LoadCatalogue(false);
    EXPECT_EQ(Module->Cat()->GetCount(), 0);
    EXPECT_EQ(Module->StationCount(), 0);
    EXPECT_EQ(boxes.Numbers, QList<qint64>{68753});
    EXPECT_EQ(Module->NearestStMeteo(52, 21), nullptr);
}

// ------------------------------------------------------------------ parents

TEST_F(StationModuleTest, UserStationFillsItsGapsFromItsPredefinedParent)
{
    TStation *parent = Add(QStringLiteral("P"), true);
    parent->SetMonthValue(TStation::maMDBT, 3, 2.5);
    parent->SetMonthValue(TStation::maMDBT, 4, 9.0);
    parent->TiltTableRef(0)[5][4] = 4321;
    parent->SetD_ActiCountry(QStringLiteral("PL"));
    TStation *user = Add(QStringLiteral("U"), false);
    user->SetMonthValue(TStation::maMDBT, 4, 8.25);
    user->TiltTableRef(0)[5][4] = 1111;
    user->TiltTableRef(0)[6][4] = 2222;
    // The blanks around the symbol are removed when it is set; the getter gives P and the parent
    // is found.
    user->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("  P "));

    EXPECT_EQ(user->GetD_ParentCatStMeteoNewItemSymbol(), QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(user->MDBT(3), 2.5);
    EXPECT_DOUBLE_EQ(user->MDBT(4), 8.25);
    EXPECT_EQ(user->GetActiCountry(), QStringLiteral("PL"));
    // The whole 30-degree table is the parent's, even where the station holds values.
    EXPECT_DOUBLE_EQ(user->TiltTable(0)[5][4], 4321);
    // The station's own 2222 is not shown here: the parent has no value in this cell, and the
    // table is not mixed cell by cell.
    EXPECT_TRUE(IsUndefinedReal(user->TiltTable(0)[6][4]));
}

// The parent symbol is set but not followed, so March stays undefined although P holds 2.5. As
// only predefined stations can be parents, inheritance is one step deep and cannot run in a
// circle.
TEST_F(StationModuleTest, PredefinedStationNeverInherits)
{
    TStation *parent = Add(QStringLiteral("P"), true);
    parent->SetMonthValue(TStation::maMDBT, 3, 2.5);
    TStation *other = Add(QStringLiteral("Q"), true);
    other->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("P"));
    EXPECT_TRUE(IsUndefinedReal(other->MDBT(3)));
    EXPECT_EQ(other->ParentStation(), nullptr);
}

// Only a predefined station may be a parent. A refused symbol is named in message 2188 and
// cleared, so the station does not keep a link that can never be followed.
TEST_F(StationModuleTest, UserStationAsParentIsRefusedAndCleared)
{
    TBoxCapture boxes;
    Add(QStringLiteral("U1"), false);
    TStation *user = Add(QStringLiteral("U2"), false);
    user->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("U1"));
    EXPECT_EQ(boxes.Numbers, QList<qint64>{2188});
    ASSERT_EQ(boxes.Args.size(), 1);
    EXPECT_EQ(boxes.Args[0].value(0).toString(), QStringLiteral("U1"));
    EXPECT_TRUE(user->GetD_ParentCatStMeteoNewItemSymbol().isEmpty());
    EXPECT_EQ(user->ParentStation(), nullptr);
}

TEST_F(StationModuleTest, FreeingTheParentDropsTheLink)
{
    TStation *parent = Add(QStringLiteral("P"), true);
    parent->SetMonthValue(TStation::maMDBT, 3, 2.5);
    TStation *user = Add(QStringLiteral("U"), false);
    user->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("P"));
    ASSERT_EQ(user->ParentStation(), parent);
    // The station behind the parent pointer is gone after this call. The user station has to
    // forget it by itself, and the inherited value becomes undefined again.
    Module->Cat()->DeleteItem(parent);
    EXPECT_EQ(user->ParentStation(), nullptr);
    EXPECT_TRUE(IsUndefinedReal(user->MDBT(3)));
}

// ------------------------------------------------------------------ values

TEST(WeatherStationValuesTest, AnnualAmplitudeNeedsBothExtremes)
{
    const struct {
        double Max, Min, Stored, Expected;
    } cases[] = {
        {18, -4, 7, 11},                     // the stored amplitude is not used
        {18, UndefReal, UndefReal, UndefReal}, // one extreme alone is no amplitude
        {UndefReal, -4, UndefReal, UndefReal},
        {UndefReal, UndefReal, 7, UndefReal},
    };
    for (const auto &c : cases) {
        TStation station;
        station.SetD_MaxAverMDBT(c.Max);
        station.SetD_MinAverMDBT(c.Min);
        station.SetD_YAmplMDBT(c.Stored);
        EXPECT_DOUBLE_EQ(station.GetYAmplMDBT(), c.Expected) << c.Max << " " << c.Min;
    }
}

TEST(WeatherStationValuesTest, DegreeDaysAndTemperatureZone)
{
    TStation station;
    EXPECT_TRUE(IsUndefinedReal(station.GetD_d()));
    // Without degree-days the zone is 2, the same as below the limit.
    EXPECT_EQ(station.GetTemperZone(), 2);
    // 3501 degree-days exactly: (20 - (-15)) x 100 + (20 - 19) x 1; a month without Ldh adds nothing.
    station.SetMonthValue(TStation::maMDBT, 1, -15);
    station.SetLdh(1, 100);
    station.SetMonthValue(TStation::maMDBT, 2, 19);
    station.SetLdh(2, 1);
    // The -40 of March has no heating days beside it. If it counted, the sum would move away from
    // 3501.
    station.SetMonthValue(TStation::maMDBT, 3, -40);
    EXPECT_DOUBLE_EQ(station.GetD_d(), 3501);
    EXPECT_EQ(station.GetTemperZone(), 2);
    // A second heating day in February adds 20 - 19 = 1 and gives 3502. The limit therefore lies
    // directly above 3501, which itself still belongs to zone 2.
    station.SetLdh(2, 2);
    EXPECT_EQ(station.GetTemperZone(), 1);
    // This station has no temperatures at all; its symbol alone puts it into zone 1.
    TStation named;
    named.SetSymbol(QString::fromUtf8("Чернівці"));
    EXPECT_EQ(named.GetTemperZone(), 1);
}

TEST(WeatherStationValuesTest, DescriptionDisplaySymbolAndDays)
{
    TStation user;
    // The display symbol is turned into capitals, accented letters included, and the description
    // is built from that form. A predefined station ignores a display symbol set on it and shows
    // its own symbol as it is.
    user.SetD_DisplaySymbol(QString::fromUtf8("kraków"));
    EXPECT_EQ(user.GetDisplaySymbol(), QString::fromUtf8("KRAKÓW"));
    EXPECT_EQ(user.GetDescription(), QString::fromUtf8("Wetterstation: KRAKÓW."));
    TStation predefined;
    predefined.SetSymbol(QStringLiteral("Gdansk"));
    predefined.SetPredefinied(true);
    predefined.SetD_DisplaySymbol(QStringLiteral("anders"));
    EXPECT_EQ(predefined.GetDisplaySymbol(), QStringLiteral("Gdansk"));
    // February has 28 days here, without leap years, and a month beyond 12 gives 0.
    EXPECT_EQ(StMeteoDaysOfMonth(2), 28);
    EXPECT_EQ(StMeteoDaysOfMonth(12), 31);
    EXPECT_EQ(StMeteoDaysOfMonth(13), 0);
}

TEST_F(StationModuleTest, NearestStationWithinTheLimit)
{
    // Fifteen degrees of latitude away is too far, so there is no result rather than a distant
    // station. Asked at its own place further down, the same station is found.
    Add(QStringLiteral("Far"), true, 52 + 15, 21);
    EXPECT_EQ(Module->NearestStMeteo(52, 21), nullptr);
    // One missing coordinate is enough to leave a station out of the search.
    Add(QStringLiteral("NoPlace"), true, UndefReal, 21);
    EXPECT_EQ(Module->NearestStMeteo(67, 21), Module->FindStationByDisplaySymbol(QStringLiteral("Far")));
    TStation *west = Add(QStringLiteral("West"), true, 52, 20);
    Add(QStringLiteral("East"), true, 52, 22);
    // Both stations are one degree of longitude away. West, which was added first, is returned;
    // half a degree further east the choice turns to East.
    EXPECT_EQ(Module->NearestStMeteo(52, 21), west);
    EXPECT_EQ(Module->NearestStMeteo(52, 21.5)->GetSymbol(), QStringLiteral("East"));
}

TEST_F(StationModuleTest, ItemRecordShowsTheCurrentStation)
{
    TStation *parent = Add(QStringLiteral("P"), true, 52.25, 21);
    TStation *user = Add(QStringLiteral("U"), false);
    user->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("P"));
    user->SetD_MaxAverMDBT(18);
    user->SetD_MinAverMDBT(-4);
    parent->SetD_MaxAverMDBT(16);
    parent->SetD_MinAverMDBT(-6);
    // Linking makes the station current and fills the item record, so the fields below are read
    // only after it.
    Module->LinkCatItem(user);
    EXPECT_EQ(Module->CurrentStation(), user);
    EXPECT_DOUBLE_EQ(Module->PF_GeoN->GetAsFloat(), 52.25);
    // GetAsFloat shows the value in force, here the parent's 52.25, while GetOwnAsFloat shows that
    // the station itself has none.
    EXPECT_TRUE(IsUndefinedReal(Module->PF_GeoN->GetOwnAsFloat()));
    // A user station without its own amplitude takes its parent's stored one, here none.
    EXPECT_TRUE(IsUndefinedReal(Module->PF_YAmplMDBT->GetAsFloat()));
    EXPECT_TRUE(Module->PF_TotalDT->GetReadOnly());
    EXPECT_FALSE(Module->PF_DisplayTextType->GetVisible());
    Module->LinkCatItem(parent);
    EXPECT_DOUBLE_EQ(Module->PF_GeoE->GetAsFloat(), 21);
    // For the predefined station the amplitude is computed from its extremes: (16 - (-6)) / 2 =
    // 11, although none is stored.
    EXPECT_DOUBLE_EQ(Module->PF_YAmplMDBT->GetAsFloat(), 11);
    Module->UnlinkCatItem();
}

TEST_F(StationModuleTest, MonthRecordShowsOwnValuesWithInheritedDefaults)
{
    TStation *parent = Add(QStringLiteral("P"), true);
    parent->SetMonthValue(TStation::maMDBT, 2, -1.5);
    parent->SetLdh(2, 28);
    TStation *user = Add(QStringLiteral("U"), false);
    user->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("P"));
    user->SetMonthValue(TStation::maITH, 2, 300);
    // Rows count from 0, so row 1 is February. The record takes the station's own numbers as
    // values and the parent's as defaults, which keeps an inherited number from being mistaken for
    // an entered one.
    Module->FillMonthRecord(user, 1);
    EXPECT_EQ(Module->PF_M->GetAsInteger(), 2);
    EXPECT_EQ(Module->PF_Ld->GetAsInteger(), 28);
    EXPECT_EQ(Module->MonthRowCount(), 12);
    TDataFloatField *mdbt = Module->MonthFields[TStation::maMDBT];
    EXPECT_TRUE(IsUndefinedReal(mdbt->GetOwnAsFloat()));
    EXPECT_DOUBLE_EQ(mdbt->DefaultValue(), -1.5);
    EXPECT_DOUBLE_EQ(Module->MonthFields[TStation::maITH]->GetOwnAsFloat(), 300);
    // This 28 is the number of heating days set on the parent. It only happens to equal the 28
    // days of February checked above.
    EXPECT_EQ(Module->PF_Ldh->DefaultValue(), 28);
}

TEST_F(StationModuleTest, MonthTableRowsFillTheMonthRecordOfTheCurrentStation)
{
    TStation *station = Add(QStringLiteral("U"), false);
    station->SetMonthValue(TStation::maMDBT, 4, 8.25);
    Module->LinkCatItem(station);
    TDBTabData *table = Module->TD_Month;
    EXPECT_EQ(table->GetRowCount(), 12);
    ASSERT_TRUE(table->LinkRowRecord(3));
    EXPECT_EQ(Module->CurrentMonthRow(), 3);
    EXPECT_EQ(Module->PF_M->GetAsInteger(), 4);
    EXPECT_DOUBLE_EQ(Module->MonthFields[TStation::maMDBT]->GetAsFloat(), 8.25);
    // The same record serves all rows. January has no temperature, so the 8.25 of the row linked
    // before must not remain in the field.
    ASSERT_TRUE(table->LinkRowRecord(0));
    EXPECT_EQ(Module->PF_M->GetAsInteger(), 1);
    EXPECT_TRUE(IsUndefinedReal(Module->MonthFields[TStation::maMDBT]->GetAsFloat()));
    Module->UnlinkCatItem();
}

// A user station's check files a bad month value under the station and its month row and leaves
// the check context; a predefined station passes as it is.
TEST_F(StationModuleTest, CheckFilesMonthErrorsUnderTheStationAndRow)
{
    // The same bad value goes into both stations; only the predefined flag decides whether it is
    // reported.
    struct TCase {
        bool Predefined;
        int Diagnostics;
    };
    for (const TCase c : {TCase{false, 1}, TCase{true, 0}}) {
        SCOPED_TRACE(c.Predefined);
        TStation *station = Add(c.Predefined ? QStringLiteral("P") : QStringLiteral("U"), c.Predefined);
        station->SetLdh(3, 40); // beyond the 31 days a month's heating days may count
        bool result = true;
        TErrorsWriter writer;
        // CheckBy makes the writer the receiver of the errors while the function runs. The result
        // is carried out through the captured variable, because ok and counts end with the call.
        writer.CheckBy(true, [&](void *, TCustomErrorsWriter &) {
            bool ok = true;
            TCheckCounts counts;
            result = station->CheckData(ok, counts);
        });
        // The station's other values are undefined and are filed too: look at March's heating days.
        std::vector<const TErrorItem *> ldh;
        // Picks out one field and one row: row 2 is March, counted from 0.
        for (int i = 0; i < writer.Count(); ++i)
            if (writer.Item(i)->FieldKey() == Module->PF_Ldh->GetFieldKey() && writer.Item(i)->Row() == 2)
                ldh.push_back(writer.Item(i));
        ASSERT_EQ(int(ldh.size()), c.Diagnostics);
        // CheckData returns true exactly when nothing was filed, so the result and the list must
        // agree in both cases.
        EXPECT_EQ(result, writer.Count() == 0);
        if (c.Predefined)
            EXPECT_EQ(writer.Count(), 0);
        if (c.Diagnostics) {
            const TErrorItem *item = ldh.front();
            EXPECT_EQ(item->ItemIdent(), station->GetIdent());
            EXPECT_EQ(item->Row(), 2);
            // The message names the station first, with its symbol U between the marks !B and !b,
            // and then the month table and the column.
            EXPECT_TRUE(item->GetText().startsWith(
                QStringLiteral("Wetterstation !BU!b, Tabelle mit Angaben für Monate, Spalte")))
                << item->GetText().toStdString();
        }
        // A leftover station or row would file later errors in the wrong place, so both have to be
        // back at -1.
        EXPECT_EQ(GetCurrentErrorsWriter()->CurrentItemIdent, -1);
        EXPECT_EQ(GetCurrentErrorsWriter()->CurrentRow, -1);
    }
}

// ------------------------------------------------------------------ station text

class StationTextTest : public ::testing::TestWithParam<QChar> {
protected:
    // Saves the program-wide separator before switching to the one under test; the destructor
    // restores it even if a check has failed.
    StationTextTest() : Previous(DecimalSeparator()) { SetDecimalSeparator(GetParam()); }
    ~StationTextTest() override { SetDecimalSeparator(Previous); }
    QChar Previous;
};

TEST_P(StationTextTest, ReadsPointNumbersWhateverTheProgramShows)
{
    TStation station;
    ReadStationText(station, StationText());
    EXPECT_EQ(DecimalSeparator(), GetParam());
    EXPECT_DOUBLE_EQ(station.GetDatType(), 2);
    EXPECT_DOUBLE_EQ(station.GetStNum(), 123);
    EXPECT_EQ(station.GetD_ActiCountry(), QStringLiteral("PL"));
    EXPECT_EQ(station.GetSymbol(), QStringLiteral("Warszawa Okecie"));
    // The header writes this number as 1,6 with a comma while the tables use points. Both have to
    // be read under either separator.
    EXPECT_DOUBLE_EQ(station.GetMeteoFileVer(), 1.6);
    EXPECT_DOUBLE_EQ(station.MDBT(1), -4.5);
    EXPECT_DOUBLE_EQ(station.MonthValue(TStation::maMINDBT, 12), -12.25);
    EXPECT_DOUBLE_EQ(station.MonthValue(TStation::maMAXDBT, 3), 13.75);
    EXPECT_DOUBLE_EQ(station.MonthValue(TStation::maAverMDRH, 3), 80.5);
    EXPECT_DOUBLE_EQ(station.MonthValue(TStation::maMSKYT, 3), -12.5);
    EXPECT_DOUBLE_EQ(station.MonthValue(TStation::maITH, 3), 31000.5);
    EXPECT_DOUBLE_EQ(station.MonthValue(TStation::maI_N_0, 3), 31111);
    EXPECT_DOUBLE_EQ(station.StoredTiltTable(0)[2][0], 300.5);
    // The last of the 32 tilt values of March: 300 + 3 x 8 + 7, with .5 behind it.
    EXPECT_DOUBLE_EQ(station.StoredTiltTable(3)[2][7], 331.5);
    // The text has no column for these two, so they stay undefined instead of becoming zero.
    EXPECT_TRUE(IsUndefinedReal(station.MonthValue(TStation::maMDBTh, 3)));
    EXPECT_TRUE(IsUndefinedInt(station.Ldh(3)));
    EXPECT_DOUBLE_EQ(station.GetD_YearAverDBT(), 7.85);
    EXPECT_DOUBLE_EQ(station.GetD_MinAverMDBT(), -3.25);
    EXPECT_DOUBLE_EQ(station.GetD_MaxAverMDBT(), 18.5);
    EXPECT_DOUBLE_EQ(station.GetD_YAmplMDBT(), 10.875);
}

TEST_P(StationTextTest, MalformedNumberReadsNothingAndKeepsTheSeparator)
{
    const struct {
        const char *Replace;
        int Line;
    } cases[] = {{"7.85", 16}, {"80.5", 3}, {"1,6", 1}};
    for (const auto &c : cases) {
        TStation station;
        station.SetSymbol(QStringLiteral("Unverändert"));
        const QString message = MessageOf<EConvertError>(
            [&] { ReadStationText(station, StationText(QString::fromLatin1(c.Replace))); });
        EXPECT_EQ(message, LoadNumberedTextFmt(TMeteoTextReader::KBadNumberText, {c.Line})) << c.Replace;
        EXPECT_EQ(DecimalSeparator(), GetParam());
        EXPECT_EQ(station.GetSymbol(), QStringLiteral("Unverändert"));
        EXPECT_TRUE(IsUndefinedReal(station.MDBT(1)));
    }
    // The first 400 characters end inside the second month row, so January is complete in the text
    // and still must not reach the station.
    TStation cut;
    EXPECT_THROW(ReadStationText(cut, StationText().left(400)), EConvertError);
    EXPECT_TRUE(IsUndefinedReal(cut.MDBT(1)));
}

INSTANTIATE_TEST_SUITE_P(Separators, StationTextTest, ::testing::Values(QLatin1Char(','), QLatin1Char('.')));

} // namespace
