/*
 * Keeps the hourly weather rows of one place, read from an object stream or from a text, and
 * derives monthly figures and the day with the lowest mean DBT. Both readers gather the rows in a
 * local list, hand it over once the last row is read and then call Derive. The months hold plain
 * pointers to rows owned by FHours, so whoever replaces the rows has to run Derive again. Derived
 * figures are not stored but worked out anew after loading or copying.
 */
#include "project/climate/CatHourMeteoItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "project/climate/MeteoTextNumbers.h"

#include <QRegularExpression>
#include <QTextStream>

ZRG_STREAM_CLASS_INHERITED(THourDat, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TMonthDat, TLinesItem)
ZRG_STREAM_CLASS(TCatHourMeteoItem, TSDCatItem, 559)

namespace {
constexpr qint64 TextInvalidCount = 199660;

// The day is not matched to the length of the month, so 31 April passes; hour 24 does not, as
// hours run from 0 to 23. Undefined numbers fail as well.
bool IsDateOfYear(qint32 month, qint32 day, qint32 hour)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23;
}
} // namespace

// ------------------------------------------------------------------ THourDat

THourDat::THourDat()
    : M(UndefInt)
    , D(UndefInt)
    , H(UndefInt)
    , RH(UndefInt)
    , WD(UndefInt)
    , DBT(UndefReal)
    , HR(UndefReal)
    , WS(UndefReal)
    , ITH(UndefReal)
    , IDH(UndefReal)
    , ISH(UndefReal)
    , TSKY(UndefReal)
    , IH0(UndefReal)
{
    for (auto &tilt : Inclined)
        tilt.fill(UndefReal);
}

bool THourDat::IsEmpty() const
{
    return TLinesItem::IsEmpty() && IsUndefinedInt(M) && IsUndefinedInt(D) && IsUndefinedInt(H)
           && IsUndefinedReal(DBT) && IsUndefinedInt(RH) && IsUndefinedReal(HR) && IsUndefinedReal(WS)
           && IsUndefinedInt(WD) && IsUndefinedReal(ITH) && IsUndefinedReal(IDH) && IsUndefinedReal(ISH)
           && IsUndefinedReal(TSKY);
}

// Reads in the order in which Store writes. A field added to both also changes the bytes per row,
// on which the KStoredSize limit in TCatHourMeteoItem::Load rests.
void THourDat::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    M = stream.ReadInteger();
    D = stream.ReadInteger();
    H = stream.ReadInteger();
    DBT = stream.ReadDouble();
    RH = stream.ReadInteger();
    HR = stream.ReadDouble();
    WS = stream.ReadDouble();
    WD = stream.ReadInteger();
    for (double *value : {&ITH, &IDH, &ISH, &TSKY, &IH0})
        *value = stream.ReadDouble();
    for (auto &tilt : Inclined)
        for (double &value : tilt)
            value = stream.ReadDouble();
}

void THourDat::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(M);
    stream.WriteInteger(D);
    stream.WriteInteger(H);
    stream.WriteDouble(DBT);
    stream.WriteInteger(RH);
    stream.WriteDouble(HR);
    stream.WriteDouble(WS);
    stream.WriteInteger(WD);
    for (double value : {ITH, IDH, ISH, TSKY, IH0})
        stream.WriteDouble(value);
    for (const auto &tilt : Inclined)
        for (double value : tilt)
            stream.WriteDouble(value);
}

void THourDat::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &copy = static_cast<THourDat &>(target);
    copy.M = M;
    copy.D = D;
    copy.H = H;
    copy.RH = RH;
    copy.WD = WD;
    copy.DBT = DBT;
    copy.HR = HR;
    copy.WS = WS;
    copy.ITH = ITH;
    copy.IDH = IDH;
    copy.ISH = ISH;
    copy.TSKY = TSKY;
    copy.IH0 = IH0;
    copy.Inclined = Inclined;
}

TMonthDat::TMonthDat() : DRH(UndefReal) {}

// ------------------------------------------------------------------ TCatHourMeteoItem

TCatHourMeteoItem::TCatHourMeteoItem()
{
    Header.fill(UndefReal);
    for (int m = 0; m < 12; ++m)
        FMonths[size_t(m)].Id = m + 1;
}

TCatHourMeteoItem::~TCatHourMeteoItem() = default;

TFileVerInfo &TCatHourMeteoItem::FileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDHME1.60")}, true);
    return info;
}

// Months count from 1, so 12 gives the entry at index 11. The pointer leads into this item and
// must not outlive it.
const TMonthDat *TCatHourMeteoItem::Month(qint32 month) const
{
    return month >= 1 && month <= 12 ? &FMonths[size_t(month - 1)] : nullptr;
}

// Takes ownership of the row but derives nothing: the months and totals do not know it until
// Derive runs.
void TCatHourMeteoItem::AddHour(std::unique_ptr<THourDat> hour) { FHours.push_back(std::move(hour)); }

void TCatHourMeteoItem::Derive()
{
    // Start value for the search of the lowest mean: the first day mean below 100 replaces it. If
    // no day has a DBT, both totals stay at 100.
    FTotalDT = 100;
    FTotalDRH = 100;
    for (TMonthDat &month : FMonths) {
        month.DRH = UndefReal;
        month.Hours.clear();
    }
    // The open day and month; a day closes when its date changes, with means over the hours counted.
    qint32 dayMonth = 0, dayOfMonth = 0;
    double daySumT = 0, daySumRH = 0;
    qint32 dayCountT = 0, dayCountRH = 0;
    double monthSumRH = 0;
    qint32 monthCountRH = 0;
    // A day with DBT values -4 and -6 has the mean -5 and replaces the starting 100. A later day
    // of exactly -5 changes nothing, so the earliest of equal days stays. The RH mean is taken
    // from the same day, so the two totals belong together.
    const auto closeDay = [&] {
        if (dayCountT > 0) {
            const double mean = daySumT / dayCountT;
            if (mean < FTotalDT) {
                FTotalDT = mean;
                FTotalDRH = dayCountRH > 0 ? daySumRH / dayCountRH : UndefReal;
            }
        }
        // The month adds up hours, not day means: 24 hours of 80 and 12 hours of 50 give 2520 / 36
        // = 70, not 65.
        monthSumRH += daySumRH;
        monthCountRH += dayCountRH;
        daySumT = daySumRH = 0;
        dayCountT = dayCountRH = 0;
    };
    // Works on dayMonth, so it must run before that moves on; at the starting 0 it writes nothing.
    // Rows need to come in month blocks, since a month that turns up again later overwrites its
    // DRH with the mean of the later block.
    const auto closeMonth = [&] {
        if (dayMonth >= 1 && dayMonth <= 12 && monthCountRH > 0)
            FMonths[size_t(dayMonth - 1)].DRH = monthSumRH / monthCountRH;
        monthSumRH = 0;
        monthCountRH = 0;
    };
    for (const auto &hour : FHours) {
        // Rows of no date of the year belong to no day.
        if (!IsDateOfYear(hour->M, hour->D, hour->H))
            continue;
        if (hour->M != dayMonth || hour->D != dayOfMonth) {
            // The day closes first, because closeDay adds its sums to the month that closeMonth
            // then averages.
            closeDay();
            if (hour->M != dayMonth)
                closeMonth();
            dayMonth = hour->M;
            dayOfMonth = hour->D;
        }
        // An undefined value enters neither sum nor count, so gaps do not distort the mean.
        if (!IsUndefinedReal(hour->DBT)) {
            daySumT += hour->DBT;
            ++dayCountT;
        }
        if (!IsUndefinedInt(hour->RH)) {
            daySumRH += hour->RH;
            ++dayCountRH;
        }
        FMonths[size_t(hour->M - 1)].Hours.push_back(hour.get());
    }
    // The last day and month have no following row to close them.
    closeDay();
    closeMonth();
}

void TCatHourMeteoItem::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    for (double &value : Header)
        value = stream.ReadDouble();
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // A count is believed only as far as the remaining bytes can hold: with room for 10 rows, 11
    // is refused. A negative BytesLeft gives no such limit, so the reserve below is skipped then
    // and the list grows row by row.
    const qint64 most = left >= 0 ? left / THourDat::KStoredSize : qint64(INT32_MAX);
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(TextInvalidCount, {count, GetClassNameText(), most}));
    std::vector<std::unique_ptr<THourDat>> hours;
    if (left >= 0)
        hours.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        auto hour = std::make_unique<THourDat>();
        hour->Load(stream);
        hours.push_back(std::move(hour));
    }
    // Taken over only now, so a failure while reading a row leaves the former rows and the month
    // pointers to them intact.
    FHours = std::move(hours);
    Derive();
}

void TCatHourMeteoItem::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    for (double value : Header)
        stream.WriteDouble(value);
    stream.WriteInteger(qint32(FHours.size()));
    for (const auto &hour : FHours)
        hour->Store(stream);
}

void TCatHourMeteoItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatHourMeteoItem &>(target);
    copy.Header = Header;
    copy.FHours.clear();
    for (const auto &hour : FHours)
        copy.FHours.push_back(std::unique_ptr<THourDat>(CopyOf(*hour)));
    // Gives the copy months that point to its own rows; clearing its list above has freed the rows
    // they pointed to before.
    copy.Derive();
}

void TCatHourMeteoItem::LoadText(QTextStream &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    TMeteoTextReader reader(text);
    // Header, symbol and rows are gathered in locals, so a text that breaks off midway leaves the
    // item as it was.
    std::array<double, 8> header;
    const QString head = reader.NextLine();
    header[0] = MeteoDataType(head.left(3));
    header[1] = reader.Integer(head.mid(6, 3));
    // "<name> <latitude> N <longitude> E ..." after the first 14 characters.
    const QString rest = head.mid(14);
    const qsizetype north = rest.indexOf(QLatin1String(" N "));
    if (north < 0)
        reader.Fail();
    const QString nameAndLatitude = rest.left(north).trimmed();
    // The name may contain blanks itself, so the last blank separates it: "Neu Stadt 50.1" gives
    // "Neu Stadt" and 50.1.
    const qsizetype lastBlank = nameAndLatitude.lastIndexOf(QLatin1Char(' '));
    if (lastBlank < 0)
        reader.Fail();
    const QString symbol = nameAndLatitude.left(lastBlank).trimmed();
    header[2] = reader.Real(nameAndLatitude.mid(lastBlank + 1));
    QString east = rest.mid(north + 3);
    const qsizetype blank = east.indexOf(QLatin1Char(' '));
    header[3] = reader.Real(blank < 0 ? east : east.left(blank));
    // Steps over the blank, the "E" and the blank after it. From here on the widths are fixed: 4
    // characters read, 5 skipped, 1 read, 2 skipped, 3 read, 4 skipped, 1 read.
    east = blank < 0 ? QString() : east.mid(blank + 1 + 2);
    header[4] = reader.Integer(east.left(4));
    east = east.mid(4 + 5);
    header[5] = reader.Integer(east.left(1));
    east = east.mid(1 + 2);
    header[6] = reader.Integer(east.left(3));
    east = east.mid(3 + 4);
    header[7] = reader.Integer(east.left(1));
    // The second line is read and dropped; the rows start on the third.
    reader.NextLine();

    std::vector<std::unique_ptr<THourDat>> hours;
    while (!reader.AtEnd()) {
        QString first = reader.NextLine();
        // A blank line is accepted only at the very end; elsewhere it has too few parts and fails
        // below.
        if (first.trimmed().isEmpty() && reader.AtEnd())
            break;
        const QStringList a = first.split(blanks, Qt::SkipEmptyParts);
        if (a.size() < 9)
            reader.Fail();
        auto hour = std::make_unique<THourDat>();
        hour->M = reader.Integer(a[1]);
        hour->D = reader.Integer(a[2]);
        hour->H = reader.Integer(a[3]);
        // Stricter than Derive, which merely passes over rows with such a date: here one of them
        // rejects the whole text.
        if (!IsDateOfYear(hour->M, hour->D, hour->H))
            reader.Fail(TMeteoTextReader::KBadDateText);
        hour->DBT = reader.Real(a[4]);
        hour->RH = reader.Integer(a[5]);
        hour->HR = reader.Real(a[6]);
        hour->WS = reader.Real(a[7]);
        // Joins everything from the ninth part on, so surplus parts reach the number check instead
        // of being dropped unseen.
        hour->WD = reader.Integer(a.mid(8).join(QLatin1Char(' ')));
        // Each hour takes a second line of 37 numbers: b[0] to b[4] fill the single values, b[5]
        // to b[36] the Inclined table, tilt by tilt.
        const QStringList b = reader.NumbersOfLine(5 + 32);
        int i = 0;
        for (double *value : {&hour->ITH, &hour->IDH, &hour->ISH, &hour->TSKY, &hour->IH0})
            *value = reader.Real(b[i++]);
        for (auto &tilt : hour->Inclined)
            for (double &value : tilt)
                value = reader.Real(b[i++]);
        hours.push_back(std::move(hour));
    }

    // Everything read: take it over.
    SetVisible(true);
    SetPredefinied(true);
    Header = header;
    SetSymbol(symbol);
    FHours = std::move(hours);
    Derive();
}
