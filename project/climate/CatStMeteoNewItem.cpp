/*
 * Keeps one station's stored climate figures and works out the effective ones. The D_ getters and
 * the Stored... methods return what the station itself holds; their counterparts fill an undefined
 * value from the parent that ParentStation finds, reading the parent's stored value so that the
 * search stops after one step. The parent link is a cache of FParentSymbol, so code that changes
 * the symbol also calls DropParent. Load and Store share one fixed field order and must change
 * together, while LoadText gathers a text station in local copies before it touches the item.
 */
#include "project/climate/CatStMeteoNewItem.h"

#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/MeteoTextNumbers.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QScopeGuard>
#include <QTextStream>

ZRG_STREAM_CLASS(TCatStMeteoNewItem, TSDCatItem, 560)

namespace {
constexpr qint64 TextStation = 2187;        // "Wetterstation"
constexpr qint64 TextParentNotPredefined = 2188;
constexpr qint64 TextStationFieldHead = 2186; // "Katalog der Wetterstationen !B%S!b, Feld !B%S!b:"
constexpr qint64 TextMonthFieldHead = 2189;   // "Wetterstation !B%S!b, Tabelle ..., Spalte !B%S!b:"
// The message whose text is its first text parameter.
constexpr qint32 KTextMessage = 12;
// The pages the station's field and month-table diagnostics are filed under.
constexpr qint32 KStationPage = 250;
constexpr qint32 KMonthPage = 327;

// A head text with its first %S given the station's symbol (a "%" of it stays a character); the
// second %S is left for the field's caption.
QString MessageHead(qint64 text, const QString &symbol)
{
    // Doubling each % keeps the symbol's own signs from being taken as placeholders when the
    // caption is put in later. The symbol "A 5%" turns "Wetterstation !B%S!b, ... !B%S!b:" into
    // "Wetterstation !BA 5%%!b, ... !B%S!b:". A text without any %S is returned unchanged.
    QString escaped = symbol;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString head = LoadNumberedText(text);
    const qsizetype at = head.indexOf(QStringLiteral("%S"));
    if (at >= 0)
        head.replace(at, 2, escaped);
    return head;
}

// Shared by all stations of the process: Load sets it and nothing sets it back, so it tells that a
// station was read at some time, not that one exists now.
bool GStationRead = false;

constexpr std::array<qint32, 12> KDaysOfMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Own value, else the parent's stored value.
double Inherited(double own, const TCatStMeteoNewItem *parent, double (TCatStMeteoNewItem::*stored)() const)
{
    // The parent is asked through a D_ getter, which does no inheriting of its own. If the
    // parent's value is undefined too, the result is undefined.
    if (!IsUndefinedReal(own) || !parent)
        return own;
    return (parent->*stored)();
}

// Treats an undefined term as absent rather than as 0. Starting from an undefined sum, the terms
// undefined, 5, undefined, 3 give undefined, 5, 5, 8, so a sum without a single defined term stays
// undefined.
double AddDefined(double sum, double term)
{
    if (IsUndefinedReal(term))
        return sum;
    return IsUndefinedReal(sum) ? term : sum + term;
}
} // namespace

// Month 2 reads index 1 and gives 28; a month outside 1 to 12 gives 0 instead of reading past the
// table.
qint32 StMeteoDaysOfMonth(qint32 month)
{
    return month >= 1 && month <= 12 ? KDaysOfMonth[size_t(month - 1)] : 0;
}

// Climate figures start undefined, not 0: a 0 would count as an entered value and stop the
// parent's value from showing through. The month and tilt arrays have no initial values of their
// own, so they must be filled here before anything reads them.
TCatStMeteoNewItem::TCatStMeteoNewItem()
    : FGeoE(UndefReal)
    , FGeoN(UndefReal)
    , FMaxAverMDBT(UndefReal)
    , FMinAverMDBT(UndefReal)
    , FTotalDT(UndefReal)
    , FTotalDRH(UndefReal)
    , FYAmplMDBT(UndefReal)
    , FYearAverDBT(UndefReal)
    , FArchitecRegion(UndefInt)
{
    SetTyp(0);
    for (TMonth &month : FMonths) {
        month.Values.fill(UndefReal);
        month.Ldh = UndefInt;
    }
    for (TTiltTable &table : FTilt)
        for (auto &row : table)
            row.fill(UndefReal);
}

// The parent holds this station as a watcher, so the link has to be undone before the station
// goes.
TCatStMeteoNewItem::~TCatStMeteoNewItem() { DropParent(); }

TFileVerInfo &TCatStMeteoNewItem::FileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDSMN1.70"), QStringLiteral("MERCDSMN1.60")}, true);
    return info;
}

bool TCatStMeteoNewItem::AnyStationRead() { return GStationRead; }

// ------------------------------------------------------------------ parent

void TCatStMeteoNewItem::DropParent() const
{
    // Unregistering comes before the pointer is cleared, as the pointer is the only way to the
    // parent. The symbol stays as it is, so the next ParentStation call searches again. The method
    // is const because the link is a mutable cache that const getters may build.
    if (FParent)
        FParent->RemoveWatcher(const_cast<TCatStMeteoNewItem *>(this));
    FParent = nullptr;
    FParentResolved = false;
}

TCatStMeteoNewItem *TCatStMeteoNewItem::ParentStation() const
{
    if (GetPredefinied())
        return nullptr;
    // A successful search is remembered, a failed one is not: as long as the symbol names no
    // station, each call looks again, and a parent added to the catalogue later is found without
    // further action.
    if (!FParentResolved) {
        if (FParentSymbol.isEmpty())
            return nullptr;
        TDM_CatStMeteoNew *module = DM_CatStMeteoNew();
        auto *parent = module ? dynamic_cast<TCatStMeteoNewItem *>(module->FindByDisplaySymbol(FParentSymbol)) : nullptr;
        // A station that names itself counts as having no parent.
        if (!parent || parent == this)
            return nullptr;
        FParent = parent;
        FParentResolved = true;
        // Watching the parent makes ObjectNotification run for it, which is what keeps FParent
        // from pointing to a freed station.
        parent->AddWatcher(const_cast<TCatStMeteoNewItem *>(this));
    }
    return FParent;
}

void TCatStMeteoNewItem::SetD_ParentCatStMeteoNewItemSymbol(const QString &value)
{
    const QString symbol = value.trimmed();
    // The old link belongs to the old symbol and must go with it. An unchanged symbol keeps its
    // link but still passes through the check below.
    if (symbol != FParentSymbol) {
        FParentSymbol = symbol;
        DropParent();
    }
    if (FParentSymbol.isEmpty())
        return;
    TDM_CatStMeteoNew *module = DM_CatStMeteoNew();
    auto *found = module ? dynamic_cast<TCatStMeteoNewItem *>(module->FindByDisplaySymbol(FParentSymbol)) : nullptr;
    // Only a station that is found and not predefined is refused. A symbol that matches nothing is
    // kept, and ParentStation tries it again later.
    if (found && !found->GetPredefinied()) {
        // Copied because the field is cleared before the message is shown, and the message still
        // has to name the refused symbol.
        const QString refused = FParentSymbol;
        FParentSymbol.clear();
        DropParent();
        ErrorBoxFmt(TextParentNotPredefined, {refused});
    }
}

// Reports no parent for a predefined station even if a symbol is stored, in line with
// ParentStation; Store applies the same rule.
QString TCatStMeteoNewItem::GetParentCatStMeteoNewItemSymbol() const
{
    return GetPredefinied() ? QString() : FParentSymbol;
}

void TCatStMeteoNewItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TSDCatItem::ObjectNotification(object, operation);
    // Runs for a watched object whatever the operation is. Just the link is cleared, without
    // RemoveWatcher, and FParentSymbol stays so that a later call can search for the parent again.
    if (object && object == FParent) {
        FParent = nullptr;
        FParentResolved = false;
    }
}

// ------------------------------------------------------------------ effective values

qint32 TCatStMeteoNewItem::GetArchitecRegion() const { return IsUndefinedInt(FArchitecRegion) ? 1 : FArchitecRegion; }

// A country made up of blanks counts as missing. Without a parent the stored text is returned as
// it is, blanks included.
QString TCatStMeteoNewItem::GetActiCountry() const
{
    if (FActiCountry.trimmed().isEmpty())
        if (const TCatStMeteoNewItem *parent = ParentStation())
            return parent->GetD_ActiCountry();
    return FActiCountry;
}

// This getter and those below pass the stored getter of the same quantity; a mismatched pair would
// compile and silently inherit the wrong figure.
double TCatStMeteoNewItem::GetGeoE() const { return Inherited(FGeoE, ParentStation(), &TCatStMeteoNewItem::GetD_GeoE); }
double TCatStMeteoNewItem::GetGeoN() const { return Inherited(FGeoN, ParentStation(), &TCatStMeteoNewItem::GetD_GeoN); }
double TCatStMeteoNewItem::GetMaxAverMDBT() const
{
    return Inherited(FMaxAverMDBT, ParentStation(), &TCatStMeteoNewItem::GetD_MaxAverMDBT);
}
double TCatStMeteoNewItem::GetMinAverMDBT() const
{
    return Inherited(FMinAverMDBT, ParentStation(), &TCatStMeteoNewItem::GetD_MinAverMDBT);
}
double TCatStMeteoNewItem::GetTotalDT() const
{
    return Inherited(FTotalDT, ParentStation(), &TCatStMeteoNewItem::GetD_TotalDT);
}
double TCatStMeteoNewItem::GetTotalDRH() const
{
    return Inherited(FTotalDRH, ParentStation(), &TCatStMeteoNewItem::GetD_TotalDRH);
}
double TCatStMeteoNewItem::GetYearAverDBT() const
{
    return Inherited(FYearAverDBT, ParentStation(), &TCatStMeteoNewItem::GetD_YearAverDBT);
}

double TCatStMeteoNewItem::GetYAmplMDBT() const
{
    if (IsUndefinedReal(FYAmplMDBT))
        if (const TCatStMeteoNewItem *parent = ParentStation())
            return parent->GetD_YAmplMDBT();
    // Half a span needs both of its ends: one extreme alone is no amplitude.
    const double maximum = GetMaxAverMDBT();
    // Both extremes are effective values, so one may be the station's own and the other its
    // parent's. A maximum of 19 and a minimum of -3 give (19 + 3) / 2 = 11.
    const double minimum = GetMinAverMDBT();
    if (IsUndefinedReal(maximum) || IsUndefinedReal(minimum))
        return UndefReal;
    return (maximum - minimum) / 2;
}

double TCatStMeteoNewItem::GetD_d() const
{
    double sum = UndefReal;
    for (qint32 month = 1; month <= 12; ++month) {
        const double t = MDBT(month);
        const qint32 days = Ldh(month);
        // A month lacking its temperature or its days is left out of the sum. A month at 0 degrees
        // with 31 days adds (20 - 0) * 31 = 620, and one warmer than 20 with days entered lowers
        // the sum.
        if (IsUndefinedReal(t) || IsUndefinedInt(days))
            continue;
        sum = AddDefined(sum, (20 - t) * days);
    }
    return sum;
}

qint32 TCatStMeteoNewItem::GetTemperZone() const
{
    const QString symbol = GetSymbol();
    if (symbol == QString::fromUtf8("Чернівці") || symbol == QString::fromUtf8("Дніпропетровськ"))
        return 1;
    const double days = GetD_d();
    // The limit itself belongs to zone 2: 3501 gives 2 and 3501.5 gives 1. Undefined degree-days
    // also give 2.
    return !IsUndefinedReal(days) && days > 3501 ? 1 : 2;
}

double TCatStMeteoNewItem::StoredMonthValue(TMonthArray array, qint32 month) const
{
    // The array index is checked as well as the month, so maCount or a number cast to the enum
    // gives undefined instead of a read outside the row.
    if (month < 1 || month > 12 || array < 0 || array >= maCount)
        return UndefReal;
    return FMonths[size_t(month - 1)].Values[size_t(array)];
}

void TCatStMeteoNewItem::SetMonthValue(TMonthArray array, qint32 month, double value)
{
    // A month or array out of range is ignored without a message.
    if (month >= 1 && month <= 12 && array >= 0 && array < maCount)
        FMonths[size_t(month - 1)].Values[size_t(array)] = value;
}

double TCatStMeteoNewItem::MonthValue(TMonthArray array, qint32 month) const
{
    // For a month or array out of range this is undefined, and the parent's stored value is then
    // undefined by the same check.
    const double own = StoredMonthValue(array, month);
    if (!IsUndefinedReal(own))
        return own;
    const TCatStMeteoNewItem *parent = ParentStation();
    return parent ? parent->StoredMonthValue(array, month) : own;
}

qint32 TCatStMeteoNewItem::StoredLdh(qint32 month) const
{
    return month >= 1 && month <= 12 ? FMonths[size_t(month - 1)].Ldh : UndefInt;
}

void TCatStMeteoNewItem::SetLdh(qint32 month, qint32 value)
{
    if (month >= 1 && month <= 12)
        FMonths[size_t(month - 1)].Ldh = value;
}

// Days follow the rule of MonthValue but need their own pair of methods, since they are integers
// with their own undefined value.
qint32 TCatStMeteoNewItem::Ldh(qint32 month) const
{
    const qint32 own = StoredLdh(month);
    if (!IsUndefinedInt(own))
        return own;
    const TCatStMeteoNewItem *parent = ParentStation();
    return parent ? parent->StoredLdh(month) : own;
}

// No cell-by-cell filling takes place: with a parent, the station's own table is not consulted
// even where it has values. The reference points into the parent or into this station, so it must
// not outlive its owner. The tilt is not checked and has to be 0 to 3.
const TCatStMeteoNewItem::TTiltTable &TCatStMeteoNewItem::TiltTable(int tilt) const
{
    if (const TCatStMeteoNewItem *parent = ParentStation())
        return parent->StoredTiltTable(tilt);
    return FTilt[size_t(tilt)];
}

QString TCatStMeteoNewItem::GetDescription() const
{
    return LoadNumberedText(TextStation) + QStringLiteral(": ") + GetDisplaySymbol() + QLatin1Char('.');
}

void TCatStMeteoNewItem::SetD_DisplaySymbol(const QString &value)
{
    if (GetPredefinied()) {
        SetSymbolExt(QString());
        return;
    }
    TSDCatItem::SetD_DisplaySymbol(value.toUpper());
}

// ------------------------------------------------------------------ checks

bool TCatStMeteoNewItem::CheckData(bool &ok, TCheckCounts &counts)
{
    // Returns before ok and counts are touched, so a predefined station leaves the caller's
    // tallies as they were.
    if (GetPredefinied())
        return true;
    TDM_CatStMeteoNew *module = DM_CatStMeteoNew();
    bool result = TSDCatItem::CheckData(ok, counts);
    if (!module)
        return result;
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    if (writer)
        writer->CurrentItemIdent = GetIdent();
    // The writer is shared with other checks. The guard sets ident and row back to -1 on each way
    // out, also when a check throws, so that later diagnostics are not filed under this station.
    const auto reset = qScopeGuard([writer] {
        if (writer) {
            writer->CurrentItemIdent = -1;
            writer->CurrentRow = -1;
        }
    });
    const QString symbol = GetDisplaySymbol();
    const TFieldChecks checks(TFieldCheck::fcIncludeReadOnly);
    // The call stands to the left of && so that it runs even when an earlier check has failed.
    // With the operands swapped, the first failure would hide the remaining diagnostics.
    result = module->R_CatItem()->CheckItemData(this, KTextMessage, KStationPage,
                                                MessageHead(TextStationFieldHead, symbol), checks)
             && result;
    const QString monthHead = MessageHead(TextMonthFieldHead, symbol);
    for (qint32 row = 0; row < module->MonthRowCount(); ++row) {
        // The row is set before the month is checked, since the writer's current row is what ties
        // a diagnostic to its month.
        if (writer)
            writer->CurrentRow = row;
        // R_Month is one record reused for all months, so it must be refilled from this station
        // before each check.
        module->FillMonthRecord(this, row);
        result = module->R_Month->CheckFieldData(KTextMessage, KMonthPage, monthHead, false, true) && result;
    }
    // Combined with the incoming value, so a failure found before this call is not overwritten.
    ok = ok && result;
    return result;
}

bool TCatStMeteoNewItem::LocateError(TErrorItem *errorItem)
{
    if (!errorItem)
        return true;
    TDM_CatStMeteoNew *module = DM_CatStMeteoNew();
    if (!module)
        return false;
    module->BeginUpdate();
    // Balances BeginUpdate on both returns below as well as on an exception. The station's own
    // fields are tried first, then the month table.
    const auto release = qScopeGuard([module] { module->EndUpdate(); });
    if (module->R_CatItem()->GoToErrorItem(errorItem))
        return true;
    return module->R_Month->GoToErrorItem(errorItem);
}

// ------------------------------------------------------------------ streams

void TCatStMeteoNewItem::Load(TObjectStream &stream)
{
    // The base class part comes first, and every read below has to match the write at the same
    // place in Store. The stream carries plain values without names, so a swapped or skipped read
    // would shift all that follow.
    TSDCatItem::Load(stream);
    FStNum = stream.ReadDouble();
    FActiCountry = stream.ReadString();
    FGeoN = stream.ReadDouble();
    FGeoE = stream.ReadDouble();
    FMeteoFileVer = stream.ReadDouble();
    FDisplayTextType = stream.ReadInteger();
    const QString parent = stream.ReadString();
    // The link may still point to the parent of the station held before the load. It is dropped
    // only if the symbol differs.
    if (parent != FParentSymbol) {
        FParentSymbol = parent;
        DropParent();
    }
    for (TMonth &month : FMonths) {
        // The order is that of the stream, not of the enum: maI_N_0 follows Ldh, and maAverMDRH
        // comes after the tilt tables. One month takes 9 + 1 + 4 * 8 + 1 = 43 reals and one
        // integer.
        for (TMonthArray a : {maMDBT, maMDBTh, maMINDBT, maMAXDBT, maMSKYT, maMDRainAmount, maITH, maIDH, maISH})
            month.Values[size_t(a)] = stream.ReadDouble();
        month.Ldh = stream.ReadInteger();
        month.Values[maI_N_0] = stream.ReadDouble();
        // FTilt is indexed by tilt first and month second, so the month's index is taken from its
        // position in FMonths.
        const size_t m = size_t(&month - FMonths.data());
        for (TTiltTable &table : FTilt)
            for (double &value : table[m])
                value = stream.ReadDouble();
        month.Values[maAverMDRH] = stream.ReadDouble();
    }
    FYearAverDBT = stream.ReadDouble();
    FMinAverMDBT = stream.ReadDouble();
    FMaxAverMDBT = stream.ReadDouble();
    FYAmplMDBT = stream.ReadDouble();
    FTotalDT = stream.ReadDouble();
    FTotalDRH = stream.ReadDouble();
    FArchitecRegion = stream.ReadInteger();
    // Not part of the stream, so a value left from before the load is reset.
    FMeteoStation = UndefInt;
    GStationRead = true;
}

void TCatStMeteoNewItem::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    stream.WriteDouble(FStNum);
    stream.WriteString(FActiCountry);
    stream.WriteDouble(FGeoN);
    stream.WriteDouble(FGeoE);
    stream.WriteDouble(FMeteoFileVer);
    stream.WriteInteger(FDisplayTextType);
    // A predefined station is written without a parent, whatever symbol it still holds.
    stream.WriteString(GetPredefinied() ? QString() : FParentSymbol);
    for (size_t m = 0; m < FMonths.size(); ++m) {
        const TMonth &month = FMonths[m];
        for (TMonthArray a : {maMDBT, maMDBTh, maMINDBT, maMAXDBT, maMSKYT, maMDRainAmount, maITH, maIDH, maISH})
            stream.WriteDouble(month.Values[size_t(a)]);
        stream.WriteInteger(month.Ldh);
        stream.WriteDouble(month.Values[maI_N_0]);
        for (const TTiltTable &table : FTilt)
            for (double value : table[m])
                stream.WriteDouble(value);
        stream.WriteDouble(month.Values[maAverMDRH]);
    }
    stream.WriteDouble(FYearAverDBT);
    stream.WriteDouble(FMinAverMDBT);
    stream.WriteDouble(FMaxAverMDBT);
    stream.WriteDouble(FYAmplMDBT);
    stream.WriteDouble(FTotalDT);
    stream.WriteDouble(FTotalDRH);
    stream.WriteInteger(FArchitecRegion);
}

void TCatStMeteoNewItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    // The cast is unchecked: target must be a TCatStMeteoNewItem.
    auto &copy = static_cast<TCatStMeteoNewItem &>(target);
    copy.FStNum = FStNum;
    copy.FActiCountry = FActiCountry;
    copy.FGeoN = FGeoN;
    copy.FGeoE = FGeoE;
    copy.FMeteoFileVer = FMeteoFileVer;
    copy.FDisplayTextType = FDisplayTextType;
    // The symbol is copied but never the FParent pointer, because the copy is not registered as a
    // watcher of that parent. The copy finds and watches the parent itself on first use.
    if (copy.FParentSymbol != FParentSymbol) {
        copy.FParentSymbol = FParentSymbol;
        copy.DropParent();
    }
    copy.FMonths = FMonths;
    copy.FTilt = FTilt;
    copy.FYearAverDBT = FYearAverDBT;
    copy.FMinAverMDBT = FMinAverMDBT;
    copy.FMaxAverMDBT = FMaxAverMDBT;
    copy.FYAmplMDBT = FYAmplMDBT;
    copy.FTotalDT = FTotalDT;
    copy.FTotalDRH = FTotalDRH;
    copy.FArchitecRegion = FArchitecRegion;
    copy.FMeteoStation = FMeteoStation;
}

// ------------------------------------------------------------------ station text

void TCatStMeteoNewItem::LoadText(QTextStream &text)
{
    TMeteoTextReader reader(text);
    // The first line: kind, station number, country, name and file version.
    const QString head = reader.NextLine();
    const double datType = MeteoDataType(head.left(3));
    // The first line has fixed columns up to the country: the kind in columns 0 to 2, the number
    // in 6 to 8, the rest from 11. "XXX   123  Polska Warszawa Okecie 1.5" gives 123, then country
    // "Polska", name "Warszawa Okecie" and version 1.5.
    const double stNum = reader.Integer(head.mid(6, 3));
    const QString rest = head.mid(11).trimmed();
    const qsizetype firstBlank = rest.indexOf(QLatin1Char(' '));
    const qsizetype lastBlank = rest.lastIndexOf(QLatin1Char(' '));
    // The first blank ends the country and the last one starts the version, so the name may
    // contain blanks but the country may not. Fewer than two blanks leave no room for a name, and
    // the text is rejected.
    if (firstBlank < 0 || lastBlank <= firstBlank)
        reader.Fail();
    const QString country = rest.left(firstBlank);
    const QString name = rest.mid(firstBlank + 1, lastBlank - firstBlank - 1).trimmed();
    const double version = reader.Real(rest.mid(lastBlank + 1), true);
    reader.NextLine();

    // The copies start from the present values because the text does not carry everything:
    // maMDBTh, maMDRainAmount and Ldh keep what the station had. A failure further down throws
    // away the copies, not the station's data.
    std::array<TMonth, 12> months = FMonths;
    std::array<TTiltTable, KTilts> tilt = FTilt;
    for (size_t m = 0; m < 12; ++m) {
        // Twelve leading numbers and 4 * 8 = 32 tilt values make 44 per line. Index 0 is the
        // month, 1 to 11 are the single figures and 12 to 43 the tilt values.
        const QStringList numbers = reader.NumbersOfLine(12 + KTilts * KOrientations);
        TMonth &month = months[m];
        int i = 1; // the month number is dropped
        month.Values[maMDBT] = reader.Real(numbers[i++]);
        month.Values[maMINDBT] = reader.Real(numbers[i++]);
        month.Values[maMAXDBT] = reader.Real(numbers[i++]);
        month.Values[maAverMDRH] = reader.Real(numbers[i++]);
        // These two numbers are not kept, but they are still parsed, so the index moves past them
        // and a malformed one is not let through.
        reader.Real(numbers[i++]);
        reader.Real(numbers[i++]);
        month.Values[maMSKYT] = reader.Real(numbers[i++]);
        month.Values[maITH] = reader.Real(numbers[i++]);
        month.Values[maIDH] = reader.Real(numbers[i++]);
        month.Values[maISH] = reader.Real(numbers[i++]);
        month.Values[maI_N_0] = reader.Real(numbers[i++]);
        for (TTiltTable &table : tilt)
            for (double &value : table[m])
                value = reader.Real(numbers[i++]);
    }
    reader.NextLine();
    // Four figures, each read after a colon, in the order yearly average, lowest and highest
    // monthly mean, amplitude. The assignments at the end rely on this order.
    std::array<double, 4> annual{};
    for (double &value : annual)
        value = reader.Real(reader.ValueAfterColon());

    // Everything read: take it over.
    FDatType = datType;
    // From here on nothing is parsed any more, so the station cannot end up half filled by a bad
    // number.
    FStNum = stNum;
    FActiCountry = country;
    SetSymbol(name);
    FMeteoFileVer = version;
    FMonths = months;
    FTilt = tilt;
    FYearAverDBT = annual[0];
    FMinAverMDBT = annual[1];
    FMaxAverMDBT = annual[2];
    FYAmplMDBT = annual[3];
}
