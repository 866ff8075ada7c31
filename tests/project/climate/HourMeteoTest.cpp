/*
 * Checks a catalogue item made of hourly weather rows: what it derives from them, how it passes
 * through the object stream and how it reads a text export. Hour and Year build the rows in
 * memory, and after Derive the tests compare the monthly mean humidity and the temperature and
 * humidity of the coldest day. HourlyText and ReadHourlyText feed LoadText under either decimal
 * separator, a program-wide setting that has to be unchanged after the reading. Tests that read
 * objects back from a stream call RegisterProjectClasses first.
 */
#include "TestSupport.h"

#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatHourMeteoItem.h"
#include "project/climate/MeteoTextNumbers.h"

#include <QDate>
#include <QTextStream>

namespace {

std::unique_ptr<THourDat> Hour(qint32 month, qint32 day, qint32 hour, double dbt, qint32 rh)
{
    auto row = std::make_unique<THourDat>();
    row->M = month;
    row->D = day;
    row->H = hour;
    row->DBT = dbt;
    row->RH = rh;
    return row;
}

// A whole year, 1 January 0:00 to 31 December 23:00: each month has the humidity 5 x month, each
// day the temperature of its day of the year; 3 February is the coldest day, at 60 %.
std::unique_ptr<TCatHourMeteoItem> Year()
{
    auto item = std::make_unique<TCatHourMeteoItem>();
    for (QDate date(2025, 1, 1); date.year() == 2025; date = date.addDays(1))
        for (int h = 0; h < 24; ++h) {
            // The 365 days of 2025 give 8760 rows. The coldest day alternates between -20 and -21,
            // so its mean is -20.5, while the other days lie between 0 and 29 and cannot compete
            // with it.
            const bool coldest = date == QDate(2025, 2, 3);
            item->AddHour(Hour(date.month(), date.day(), h, coldest ? -20 - (h % 2) : date.dayOfYear() % 30,
                               coldest ? 60 : 5 * date.month()));
        }
    item->Derive();
    return item;
}

QString HourlyText(const QString &firstRow)
{
    QString text = QStringLiteral("tmy   123     Warszawa Okecie 52.17 N 20.97 E 1234     5  678    9\n");
    text += QStringLiteral("M D H DBT RH HR WS WD\n");
    const auto second = [] {
        QStringList numbers;
        // The 37 values run from 0.5 to 36.5, so each value tells its own index and a shifted
        // column shows at once.
        for (int i = 0; i < 37; ++i)
            numbers.append(QStringLiteral("%1.5").arg(i));
        return numbers.join(QLatin1Char(' ')) + QStringLiteral(" rest\n");
    };
    text += firstRow + QLatin1Char('\n') + second();
    text += QStringLiteral("2 2 1 1 -3.5 70 2.5 1.5 180\n") + second();
    return text;
}

void ReadHourlyText(TCatHourMeteoItem &item, const QString &text)
{
    // QTextStream takes a pointer to a modifiable string, so the constant argument is copied, and
    // the copy lives until the reading is over.
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    item.LoadText(stream);
}

TEST(HourMeteoTest, YearGivesTwelveMonthlyHumidities)
{
    auto year = Year();
    ASSERT_EQ(year->HourCount(), 8760);
    for (int m = 1; m <= 12; ++m) {
        const TMonthDat *month = year->Month(m);
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->Id, m);
        EXPECT_EQ(qint64(month->Hours.size()), qint64(QDate(2025, m, 1).daysInMonth()) * 24);
        // February mixes 27 days at 10 % with one day at 60 %: (270 + 60) / 28, about 11.79.
        const double expected = m == 2 ? (5.0 * 2 * 27 + 60) / 28 : 5.0 * m;
        EXPECT_NEAR(month->DRH, expected, 1e-9) << m;
    }
    EXPECT_DOUBLE_EQ(year->GetTotalDT(), -20.5);
    EXPECT_DOUBLE_EQ(year->GetTotalDRH(), 60);
    EXPECT_EQ(year->Month(0), nullptr);
    EXPECT_EQ(year->Month(13), nullptr);
}

// Hour 23 of 1 January is missing, so a day has to end where the date changes. Joined to 2 January
// it would have the mean -230 / 47, about -4.9, instead of -10. The monthly humidity is the mean
// of all 47 rows, about 69.57, and not the mean of the two daily means, which is 70.
TEST(HourMeteoTest, DayMissingItsLastHourIsNotMergedIntoTheNext)
{
    TCatHourMeteoItem item;
    for (int h = 0; h < 23; ++h)
        item.AddHour(Hour(1, 1, h, -10, 90));
    for (int h = 0; h < 24; ++h)
        item.AddHour(Hour(1, 2, h, 0, 50));
    item.Derive();
    EXPECT_DOUBLE_EQ(item.GetTotalDT(), -10);
    EXPECT_DOUBLE_EQ(item.GetTotalDRH(), 90);
    EXPECT_NEAR(item.Month(1)->DRH, (23 * 90.0 + 24 * 50.0) / 47, 1e-9);
}

// The only day has the mean 120, above the start value 100, so it is not taken as the coldest day
// and the humidity stays at 100 as well instead of becoming 10.
TEST(HourMeteoTest, WarmYearKeepsTheStartValues)
{
    TCatHourMeteoItem item;
    for (int h = 0; h < 24; ++h)
        item.AddHour(Hour(7, 1, h, 120, 10));
    item.Derive();
    EXPECT_DOUBLE_EQ(item.GetTotalDT(), 100);
    EXPECT_DOUBLE_EQ(item.GetTotalDRH(), 100);
}

TEST(HourMeteoTest, WrittenAndReadBackKeepsItsHours)
{
    RegisterProjectClasses();
    auto year = Year();
    year->SetSymbol(QStringLiteral("Station"));
    year->Header = {2, 123, 52.17, 20.97, 1234, 5, 678, 9};
    TObjectStream out;
    out.WriteObject(year.get());
    const QByteArray bytes = out.MemoryData();
    auto in = StreamOf(bytes);
    auto read = in->ReadObjectOf<TCatHourMeteoItem>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->HourCount(), 8760);
    EXPECT_EQ(read->Header, year->Header);
    EXPECT_DOUBLE_EQ(read->GetTotalDT(), -20.5);
    // Writing the item again and comparing the bytes also covers stored values that the checks
    // above do not look at.
    TObjectStream again;
    again.WriteObject(read.get());
    EXPECT_EQ(again.MemoryData(), bytes);
    std::unique_ptr<TCatHourMeteoItem> copy(CopyOf(*read));
    EXPECT_EQ(copy->HourCount(), 8760);
    EXPECT_DOUBLE_EQ(copy->Month(5)->DRH, 25);
    EXPECT_EQ(TCatHourMeteoItem::FileVerInfo().Signature(0), QByteArray("MERCDHME1.60"));
}

TEST(HourMeteoTest, CodeZeroReadsAsHourlyItem)
{
    RegisterProjectClasses();
    TCatHourMeteoItem item;
    item.AddHour(Hour(1, 1, 0, 1, 2));
    TObjectStream out;
    out.WriteObject(&item);
    QByteArray bytes = out.MemoryData();
    ASSERT_EQ(bytes.left(4), QByteArray::fromHex("2f020000"));
    // Only the four leading bytes, the class code, change; the rest of the record stays as written
    // and still has to give the item with its one row.
    bytes.replace(0, 4, QByteArray(4, '\0'));
    auto in = StreamOf(bytes);
    auto read = in->ReadObjectOf<TCatHourMeteoItem>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->HourCount(), 1);
}

TEST(HourMeteoTest, LyingHourCountFailsBeforeAllocating)
{
    RegisterProjectClasses();
    TCatHourMeteoItem item;
    item.AddHour(Hour(1, 1, 0, 1, 2));
    TObjectStream out;
    out.WriteObject(&item);
    QByteArray bytes = out.MemoryData();
    // The count sits right before the one stored row.
    const qsizetype countAt = bytes.size() - THourDat::KStoredSize - 4;
    bytes.replace(countAt, 4, QByteArray::fromHex("ffffff7f"));
    // Created before the stream and the reading, so that it sees their allocations. Staying below
    // 65536 bytes shows that no memory was reserved for the claimed number of rows.
    TLargestAllocation largest;
    auto in = StreamOf(bytes);
    EXPECT_THROW(in->ReadObjectOf<TCatHourMeteoItem>(), EStreamError);
    EXPECT_LT(largest.Largest(), size_t(64 * 1024));
}

class HourlyTextTest : public ::testing::TestWithParam<QChar> {
protected:
    // The separator is shared by the whole program. The old one is saved in the initializer,
    // before the body changes it, and the destructor puts it back for the tests that follow.
    HourlyTextTest() : Previous(DecimalSeparator()) { SetDecimalSeparator(GetParam()); }
    ~HourlyTextTest() override { SetDecimalSeparator(Previous); }
    QChar Previous;
};

TEST_P(HourlyTextTest, ReadsHeaderAndHours)
{
    TCatHourMeteoItem item;
    ReadHourlyText(item, HourlyText(QStringLiteral("1 1 1 0 -5.5 80 2.25 3.5 270")));
    EXPECT_EQ(DecimalSeparator(), GetParam());
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("Warszawa Okecie"));
    EXPECT_TRUE(item.GetPredefinied());
    // The leading word tmy becomes the number 2; the station name between 123 and 52.17 goes to
    // the symbol instead.
    const std::array<double, 8> header = {2, 123, 52.17, 20.97, 1234, 5, 678, 9};
    EXPECT_EQ(item.Header, header);
    ASSERT_EQ(item.HourCount(), 2);
    const THourDat &first = item.Hour(0);
    EXPECT_EQ(first.M, 1);
    EXPECT_EQ(first.H, 0);
    EXPECT_DOUBLE_EQ(first.DBT, -5.5);
    EXPECT_EQ(first.RH, 80);
    EXPECT_DOUBLE_EQ(first.HR, 2.25);
    EXPECT_EQ(first.WD, 270);
    EXPECT_DOUBLE_EQ(first.ITH, 0.5);
    EXPECT_DOUBLE_EQ(first.IH0, 4.5);
    // Five single values precede the inclined ones, so [3][7] is at index 5 + 3 x 8 + 7 = 36 and
    // reads 36.5.
    EXPECT_DOUBLE_EQ(first.Inclined[3][7], 36.5);
    EXPECT_EQ(item.Month(2)->Hours.size(), size_t(1));
}

TEST_P(HourlyTextTest, RefusesDatesOutOfRangeAndMalformedNumbers)
{
    // Each row breaks one value: month 13 or 0, day 32, hour 24 or -1, or a comma inside a number.
    // The comma is refused even when the program itself shows commas.
    const struct {
        const char *Row;
        qint64 Text;
    } cases[] = {{"1 13 1 0 -5.5 80 2.25 3.5 270", TMeteoTextReader::KBadDateText},
                 {"1 0 1 0 -5.5 80 2.25 3.5 270", TMeteoTextReader::KBadDateText},
                 {"1 1 32 0 -5.5 80 2.25 3.5 270", TMeteoTextReader::KBadDateText},
                 {"1 1 1 24 -5.5 80 2.25 3.5 270", TMeteoTextReader::KBadDateText},
                 {"1 1 1 -1 -5.5 80 2.25 3.5 270", TMeteoTextReader::KBadDateText},
                 {"1 1 1 0 -5,5 80 2.25 3.5 270", TMeteoTextReader::KBadNumberText}};
    for (const auto &c : cases) {
        TCatHourMeteoItem item;
        // This hour has to survive the failed load, which shows that the item is not touched
        // before the text has been read without error.
        item.AddHour(Hour(1, 1, 0, 1, 2));
        const QString message =
            MessageOf<EConvertError>([&] { ReadHourlyText(item, HourlyText(QString::fromLatin1(c.Row))); });
        EXPECT_EQ(message, LoadNumberedTextFmt(c.Text, {3})) << c.Row;
        EXPECT_EQ(item.HourCount(), 1);
        EXPECT_FALSE(item.GetPredefinied());
        EXPECT_EQ(DecimalSeparator(), GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, HourlyTextTest, ::testing::Values(QLatin1Char(','), QLatin1Char('.')));

} // namespace
