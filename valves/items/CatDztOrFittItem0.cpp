/*
 * Gives valve and fitting items their connection sizes, their kv and zeta values and the sizing of
 * placed valves. The connection type of an end selects a DN table; sizes are then handled as
 * indices into that table, and a bit set tells which indices the item offers. An item in a pipe's
 * embedded catalogue can use the pipe's own rows, and then also the pipe's conversions between kv
 * and zeta. SizeDatItem writes the required kv to the placed valve, and GetKvForDatItem prefers
 * that stored result to a fresh calculation. Failed size checks are reported through the shared
 * last check result.
 */
#include "valves/items/CatDztOrFittItem0.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipeEmbeddedCat.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "valves/items/AddFittItem.h"
#include "valves/items/KvLaw.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/items/ValveTypes.h"
#include "valves/placed/CustomDatDztItem.h"

#include <cmath>
#include <functional>

ZRG_STREAM_CLASS_INHERITED(TCatDztOrFittItem0, TSDPCatItem)

namespace {

constexpr qint64 KWrongDnText = 67741;
constexpr qint64 KNoFirstDnText = 67660;
constexpr qint64 KChooseDnText = 67754;
constexpr qint64 KStandardDnText = 67756;
constexpr qint64 KLitresPerMinuteText = 69212;

// Type codes whose sizes come from the pipe's rows when the item belongs to a pipe; an undefined
// type counts as one of them.
bool IsPipeSizeCode(qint32 code) { return code == 0 || code == 5 || code == 10 || code == 15 || IsUndefinedInt(code); }

// A size with at most 14 decimals, trailing zeros removed.
QString SizeText(double size)
{
    // Fixed notation gives 15 as "15.00000000000000", which is cut back to "15". The loop ends
    // once the point is gone, so the zero of "20" survives.
    QString text = QString::number(size, 'f', 14);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

// The sizes at a connection of the DNs of the set Set answers, after "choose" when asked; an error
// box, and the look-up untouched, without the DN the set follows (Given).
void FillSizeLookUp(const TCatDztOrFittItem0 &item, TLookUp &lookUp, quint8 given, bool withChoose,
                    const std::function<quint32()> &set, qint32 (TCatDztOrFittItem0::*size)(quint8) const)
{
    if (given == TCatDztOrFittItem0::KNoDn) {
        ErrorBoxFmt(KNoFirstDnText, {item.GetDisplaySymbol()});
        return;
    }
    lookUp.BeginUpdate();
    lookUp.Clear();
    if (withChoose)
        lookUp.AddNewItem(LoadNumberedText(KChooseDnText), QStringLiteral("0"), UndefInt);
    const quint32 dns = set();
    // Bit 31 of the set is not offered, and an index without a defined size is left out.
    for (int i = 0; i <= 30; ++i) {
        const qint32 value = DnSetHas(dns, i) ? (item.*size)(quint8(i)) : UndefInt;
        if (!IsUndefinedInt(value))
            lookUp.AddNewItem(QString::number(value), QString::number(value), value);
    }
    lookUp.EndUpdate();
}

} // namespace

// Looks from the index downwards and, when nothing is found there, upwards. With indices 3 and 6
// in the set, 5 gives 3, and 2 gives 3 as well. An empty set gives 255.
quint8 NearestDnDownInSet(quint32 set, int index)
{
    for (int i = qMin(index, 31); i >= 0; --i)
        if (DnSetHas(set, i))
            return quint8(i);
    // From 31 upwards the first loop has already tried all the bits.
    if (index > 30)
        return 255;
    for (int i = index + 1; i <= 31; ++i)
        if (DnSetHas(set, i))
            return quint8(i);
    return 255;
}

// Prefers the index itself or the next larger one, then the nearest smaller one. With indices 3
// and 6 in the set, 5 gives 6, and 7 gives 6 as well. An index above 31, such as 255, skips the
// upward search and gives the largest of the set.
quint8 NearestDnUpInSet(quint32 set, int index)
{
    if (index <= 31)
        for (int i = qMax(index, 0); i <= 31; ++i)
            if (DnSetHas(set, i))
                return quint8(i);
    for (int i = qMin(index - 1, 31); i >= 0; --i)
        if (DnSetHas(set, i))
            return quint8(i);
    return 255;
}

// The loss coefficient of the straight way through a tee for the ratio r: constant up to 0.6, a
// parabola up to 1, then a polynomial in 1 / r that settles at 0.5 from r = 2. For r = 0.8 the
// parabola gives 6.3 - 9.04 + 3.2 = 0.46, and at r = 1 it reaches 0.
double TeeStraightPassageZeta(double r)
{
    double zeta;
    if (r > 1) {
        const double e = 1 / r;
        zeta = e > 0.5 ? 15.74246 - 76.281614 * e + 140.354167 * e * e - 115.231481 * e * e * e +
                             35.416667 * e * e * e * e
                       : 0.5;
    } else if (r <= 0.6) {
        zeta = 1.3;
    } else {
        zeta = 6.3 - 11.3 * r + 5.0 * r * r;
    }
    // The polynomial dips slightly below zero just above r = 1 (about -0.003 at 1 / r = 0.99), and
    // a negative coefficient would act as a pressure gain.
    return qMax(zeta, 0.0);
}

TCatDztOrFittItem0::TCatDztOrFittItem0() = default;
TCatDztOrFittItem0::~TCatDztOrFittItem0() = default;

// ------------------------------------------------------------------ owner pipe

TCatPipeItem *TCatDztOrFittItem0::GetOwnerPipe() const
{
    // Null for an item whose catalogue does not belong to a pipe; the methods below then fall back
    // to the base class or the nominal table.
    auto *cat = dynamic_cast<TPipeEmbeddedCat *>(GetOwnerCat());
    return cat ? cat->GetOwnerPipe() : nullptr;
}

TCatItem *TCatDztOrFittItem0::GetOwnerItem() const { return GetOwnerPipe(); }

QString TCatDztOrFittItem0::GetPipeSymbol() const
{
    if (TCatPipeItem *pipe = GetOwnerPipe())
        return pipe->GetSymbol();
    return TSDPCatItem::GetPipeSymbol();
}

QString TCatDztOrFittItem0::GetSymbolPath() const
{
    if (TCatPipeItem *pipe = GetOwnerPipe())
        return pipe->GetSymbolPath() + QStringLiteral(" > ") + GetSymbol();
    return TSDPCatItem::GetSymbolPath();
}

// ------------------------------------------------------------------ own fields

void TCatDztOrFittItem0::SetD_ConstructionTyp(qint32 value)
{
    // A value that does not fit a byte becomes KNoDn, for which GetConstructionTyp derives an
    // answer from the type extension.
    FD_ConstructionTyp = value >= 0 && value <= 255 ? quint8(value) : KNoDn;
}

qint32 TCatDztOrFittItem0::GetConstructionTyp() const
{
    if (FD_ConstructionTyp != KNoDn)
        return FD_ConstructionTyp;
    const qint32 ext = GetTypExt();
    return ext == 3 || ext == 4 || ext == 112 || ext == 113 ? 1 : 0;
}

void TCatDztOrFittItem0::SetPictureSymbol(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed != FPictureSymbol)
        FPictureSymbol = trimmed;
}

// ------------------------------------------------------------------ ends and sizes

TDnTableKind TCatDztOrFittItem0::GetEndTableKind(int end) const
{
    // End 4 is read with the connection type of end 1.
    const qint32 code = GetConnType(end == 4 ? 1 : end);
    if (code == 200 || code == 205)
        return TDnTableKind::Metric;
    if (code == 220 || code == 225)
        return TDnTableKind::Copper;
    // PipeRows is answered only when there is an owner pipe. Several callers use GetOwnerPipe()
    // unchecked after this answer, so the condition has to stay.
    if (IsPipeSizeCode(code) && GetOwnerPipe())
        return TDnTableKind::PipeRows;
    return TDnTableKind::Nominal;
}

int TCatDztOrFittItem0::GetConn1DnCount() const
{
    switch (GetEndTableKind(1)) {
    case TDnTableKind::PipeRows: return GetOwnerPipe()->GetDnCount();
    case TDnTableKind::Metric: return KMetricThreadCount;
    case TDnTableKind::Copper: return KCopperSizeCount;
    case TDnTableKind::Nominal: break;
    }
    return KNominalDnCount;
}

// True whenever end 1 is not read from the pipe's rows, so metric and copper ends count as well.
bool TCatDztOrFittItem0::Conn1UsesNominalDn() const { return !GetOwnerPipe() || !IsPipeSizeCode(GetConnType(1)); }

qint32 TCatDztOrFittItem0::SizeOfKind(TDnTableKind kind, quint8 dn) const
{
    switch (kind) {
    case TDnTableKind::Nominal: return GetNominalDn(dn);
    case TDnTableKind::Metric: return GetMetricThreadSize(dn);
    case TDnTableKind::Copper: return GetCopperSize(dn);
    case TDnTableKind::PipeRows: {
        TCatPipeItem *pipe = GetOwnerPipe();
        // The DN set may hold indices for which the pipe has no row; those have no size.
        return pipe && dn < pipe->GetDnCount() ? pipe->GetDn(dn) : UndefInt;
    }
    }
    return UndefInt;
}

quint8 TCatDztOrFittItem0::IndexOfKind(TDnTableKind kind, qint32 size) const
{
    switch (kind) {
    case TDnTableKind::Nominal: return IndexOfNominalDn(size);
    case TDnTableKind::Metric: return IndexOfMetricThread(size);
    case TDnTableKind::Copper: return IndexOfCopperSize(size);
    case TDnTableKind::PipeRows: {
        TCatPipeItem *pipe = GetOwnerPipe();
        return pipe ? pipe->IndexOfDn(size) : KNoDn;
    }
    }
    return KNoDn;
}

qint32 TCatDztOrFittItem0::GetConn1Size(quint8 dn) const
{
    if (dn == KNoDn || !DnSetHas(GetDnSet(), dn))
        return UndefInt;
    return SizeOfKind(GetEndTableKind(1), dn);
}

qint32 TCatDztOrFittItem0::GetConn1SizeAny(quint8 dn) const
{
    if (!DnSetHas(GetDnSet(), dn))
        return UndefInt;
    return SizeOfKind(GetEndTableKind(1), dn);
}

qint32 TCatDztOrFittItem0::GetConn2Size(quint8 dn) const
{
    if (dn == KNoDn || !DnSetHas(GetDnSet(), dn))
        return UndefInt;
    return SizeOfKind(GetEndTableKind(2), dn);
}

qint32 TCatDztOrFittItem0::GetConn3Size(quint8 dn) const
{
    if (dn == KNoDn || !DnSetHas(GetDnSet(), dn))
        return UndefInt;
    return SizeOfKind(GetEndTableKind(3), dn);
}

// Does not ask the DN set, so a placed valve whose DN the item does not offer still shows its
// size. Size 22 reads "M22" at a metric end and "22" elsewhere.
QString TCatDztOrFittItem0::GetDnRangeText(quint8 dn) const
{
    const TDnTableKind kind = GetEndTableKind(1);
    const qint32 size = SizeOfKind(kind, dn);
    if (IsUndefinedInt(size))
        return {};
    return kind == TDnTableKind::Metric ? QStringLiteral("M%1").arg(size) : QString::number(size);
}

QString TCatDztOrFittItem0::GetDatDnText(const TCustomDatDztItem *item, bool) const
{
    return item ? GetDnRangeText(item->GetDnIndex()) : QString();
}

qint32 TCatDztOrFittItem0::GetConnDescriptor(int end, quint8 dn) const
{
    const qint32 type = GetConnType(end);
    if (IsUndefinedInt(type))
        return UndefInt;
    const qint32 size = end == 1 ? GetConn1SizeAny(dn) : GetConn2Size(dn);
    // The descriptor holds the size in 16 bits, so an undefined or negative size becomes the
    // no-size code instead of a cut-off number.
    const quint16 size16 = IsUndefinedInt(size) || size < 0 ? KNoConnSize : quint16(size & 0xFFFF);
    return MakeConnection(type, size16);
}

quint8 TCatDztOrFittItem0::DnIndexOfSize(int end, qint32 size) const
{
    return IndexOfKind(GetEndTableKind(end), size);
}

quint8 TCatDztOrFittItem0::DnIndexOfSizeText(int end, const QString &text) const
{
    bool ok = false;
    // Only a plain whole number is understood; "M22" gives KNoDn.
    const qint32 size = text.trimmed().toInt(&ok);
    return ok ? DnIndexOfSize(end, size) : KNoDn;
}

quint32 TCatDztOrFittItem0::GetAllowedDnSet() const
{
    // With this option the item's own set does not matter: indices 0 to 30 are allowed.
    if (GetcoDNUpAndDown())
        return 0x7FFFFFFF;
    const quint32 set = GetDnSet();
    if (GetcoDNUp()) {
        if (set == 0)
            return 0xFFFFFFFF;
        // Isolates the lowest bit of the set; one less than it has all the lower bits set. For the
        // binary set 11000 the lowest bit is 01000, the bits below it are 00111, and the answer is
        // 11111: the smaller DNs are allowed, while gaps above the lowest one stay closed.
        const quint32 lowest = set & (~set + 1);
        return set | (lowest - 1);
    }
    return set;
}

// ------------------------------------------------------------------ end checks

bool TCatDztOrFittItem0::FailEndCheck(const QString &sizeText, quint8 flags, bool show) const
{
    // The lowest flag bit asks for a report. A result already recorded is kept, and the error box
    // is then held back too, so the first finding stands. The answer is false in either case.
    if ((flags & 1) && LastCheckResult().Kind() == 0) {
        LastCheckResult().SetMessage(vkString, qint32(KWrongDnText), {sizeText});
        if (show)
            ErrorBoxFmt(KWrongDnText, {sizeText});
    }
    return false;
}

bool TCatDztOrFittItem0::CheckEnd(TDnTableKind kind, double size, quint32 set, quint8 flags, bool show) const
{
    // Sizes are compared as whole numbers, so 19.7 is looked up as 20. NaN, infinities and numbers
    // beyond the 32-bit range are sorted out first, because converting them to an integer is
    // undefined behaviour in C++.
    const qint32 rounded = std::isfinite(size) && std::fabs(size) < 2e9 ? qint32(std::nearbyint(size)) : UndefInt;
    const quint8 index = IndexOfKind(kind, rounded);
    // A size missing from the table arrives as KNoDn, so the check depends on DnSetHas answering
    // false for it.
    if (DnSetHas(set, index))
        return true;
    // The message shows the size as given, not the rounded one.
    return FailEndCheck(SizeText(size), flags, show);
}

bool TCatDztOrFittItem0::CheckConn1Dn(double size, quint8 flags, bool show) const
{
    return CheckEnd(GetEndTableKind(1), size, GetDnSetFor(KNoDn, KNoDn), flags, show);
}

bool TCatDztOrFittItem0::CheckConn2Dn(double size, quint8 dn1, quint8 flags, bool show) const
{
    return CheckEnd(GetEndTableKind(2), size, DnSetOf(dn1), flags, show);
}

bool TCatDztOrFittItem0::CheckConn3Dn(double size, quint8 dn1, quint8 flags, bool show) const
{
    const TDnTableKind kind = GetEndTableKind(3);
    const qint32 rounded = std::isfinite(size) && std::fabs(size) < 2e9 ? qint32(std::nearbyint(size)) : UndefInt;
    // The set of end 3 depends on the DN sought as well as on dn1, so the index is needed here
    // before CheckEnd works it out again.
    const quint8 dn3 = IndexOfKind(kind, rounded);
    return CheckEnd(kind, size, GetDnSet3(dn3, dn1), flags, show);
}

bool TCatDztOrFittItem0::CheckConn4Dn(double size, quint8 flags, bool show) const
{
    return CheckEnd(GetEndTableKind(4), size, GetDnSet(), flags, show);
}

bool TCatDztOrFittItem0::CheckSizeText(int end, const QString &text, bool show) const
{
    // A blank text counts as no entry and passes.
    if (IsBlankText(text))
        return true;
    bool valid = false;
    switch (GetEndTableKind(end)) {
    case TDnTableKind::Nominal: valid = IndexOfNominalDnText(text) != KNoDn; break;
    case TDnTableKind::Metric: valid = IndexOfMetricThreadText(text) != KNoDn; break;
    case TDnTableKind::Copper: valid = true; break;
    case TDnTableKind::PipeRows: valid = GetOwnerPipe()->HasDnText(text); break;
    }
    if (valid)
        return true;
    // Unlike FailEndCheck, this replaces a result recorded earlier.
    LastCheckResult().SetMessage(vkString, qint32(KWrongDnText), {text});
    if (show)
        ErrorBoxFmt(KWrongDnText, {text});
    return false;
}

// ------------------------------------------------------------------ DN look-ups

void TCatDztOrFittItem0::FillDnLookUp(TLookUp &lookUp, bool withStandard, bool withChoose) const
{
    lookUp.BeginUpdate();
    lookUp.Clear();
    // The standard and "choose" entries both carry an undefined value; only their keys, empty and
    // "0", tell them apart.
    if (withStandard)
        lookUp.AddNewItem(LoadNumberedText(KStandardDnText), QString(), UndefInt);
    if (withChoose)
        lookUp.AddNewItem(LoadNumberedText(KChooseDnText), QStringLiteral("0"), UndefInt);
    const quint32 set = GetDnSet();
    for (int i = 0; i <= 30; ++i) {
        if (!DnSetHas(set, i))
            continue;
        const qint32 size = GetConn1Size(quint8(i));
        if (!IsUndefinedInt(size))
            lookUp.AddNewItem(GetDnRangeText(quint8(i)), QString::number(size), size);
    }
    lookUp.EndUpdate();
}

void TCatDztOrFittItem0::FillDn2LookUp(TLookUp &lookUp, quint8 dn1, bool withChoose) const
{
    // The set is passed as a function so that it is worked out only once dn1 is known to be given.
    FillSizeLookUp(
        *this, lookUp, dn1, withChoose, [this, dn1] { return DnSetOf(dn1); }, &TCatDztOrFittItem0::GetConn2Size);
}

void TCatDztOrFittItem0::FillDn3LookUp(TLookUp &lookUp, quint8 dn1, quint8 dn3, bool withChoose) const
{
    // Here the DN that must be given is dn3; dn1 goes to GetDnSet3 as it is, even when it is
    // KNoDn.
    FillSizeLookUp(
        *this, lookUp, dn3, withChoose, [this, dn1, dn3] { return GetDnSet3(dn3, dn1); },
        &TCatDztOrFittItem0::GetConn3Size);
}

// ------------------------------------------------------------------ additional fittings

int TCatDztOrFittItem0::GetAddFittCount() const
{
    TObjectCollection *list = GetAddFittItems();
    return list ? int(list->Count()) : 0;
}

TAddFittItem *TCatDztOrFittItem0::GetAddFittItem(int index) const
{
    TObjectCollection *list = GetAddFittItems();
    if (!list || index < 0 || index >= list->Count())
        return nullptr;
    // An entry of another class also answers null, so callers test the result even for a valid
    // index.
    return dynamic_cast<TAddFittItem *>(list->At(index));
}

void TCatDztOrFittItem0::LinkAddFittItems()
{
    for (int i = 0; i < GetAddFittCount(); ++i)
        if (TAddFittItem *item = GetAddFittItem(i))
            item->SetOwnerItem(this);
}

// Takes over the item, which must not be null: it goes into the list, or is deleted when there is
// no list. In the second case the caller's pointer is dead on return.
void TCatDztOrFittItem0::InsertAddFittItem(int index, TAddFittItem *item)
{
    TObjectCollection *list = GetAddFittItems();
    if (!list) {
        delete item;
        return;
    }
    item->SetOwnerItem(this);
    if (index < 0 || index >= list->Count())
        list->Insert(item);
    else
        list->InsertAt(index, item);
}

void TCatDztOrFittItem0::DeleteAddFittItem(int index)
{
    TObjectCollection *list = GetAddFittItems();
    if (list && index >= 0 && index < list->Count())
        list->FreeAt(index);
}

namespace {
// List order decides which head or actuator is the default: the first fitting whose linked item is
// of type 189 or 190. Fittings without a linked item are passed over.
TAddFittItem *FirstHeadOrActuator(const TCatDztOrFittItem0 &item)
{
    for (int i = 0; i < item.GetAddFittCount(); ++i) {
        TAddFittItem *fitting = item.GetAddFittItem(i);
        TCatItem *linked = fitting ? fitting->GetLinkedItem() : nullptr;
        if (linked && (linked->GetTyp() == 189 || linked->GetTyp() == 190))
            return fitting;
    }
    return nullptr;
}
} // namespace

QString TCatDztOrFittItem0::GetDefaultThermostaticHeadOrActuatorSymbol() const
{
    TAddFittItem *fitting = FirstHeadOrActuator(*this);
    return fitting ? fitting->GetSymbol() : QString();
}

QString TCatDztOrFittItem0::GetDefaultThermostaticHeadOrActuatorDisplaySymbol() const
{
    TAddFittItem *fitting = FirstHeadOrActuator(*this);
    return fitting ? fitting->GetDisplaySymbol() : QString();
}

TCatItem *TCatDztOrFittItem0::FindPrefConnItem(TCatPipeItem *pipe) const
{
    const QString symbol = GetPrefConnSymbol();
    if (IsBlankText(symbol))
        return nullptr;
    // Only one place is searched: the given pipe, else the owner pipe, and the hook only when
    // there is neither. A symbol that the pipe does not know is not looked for elsewhere.
    if (!pipe)
        pipe = GetOwnerPipe();
    if (pipe)
        return pipe->FindConnItem(symbol);
    return PipeCatalogueHooks().FindConn ? PipeCatalogueHooks().FindConn(symbol) : nullptr;
}

// ------------------------------------------------------------------ kv and zeta

double TCatDztOrFittItem0::BoreOfDn(quint8 dn) const
{
    return GetEndTableKind(1) == TDnTableKind::Copper ? GetCopperInnerDiameter(dn) : GetNominalDnInnerDiameter(dn);
}

double TCatDztOrFittItem0::KvToZeta(quint8 dn, double kv) const
{
    // With pipe rows the index counts the pipe's own DNs, so the bore has to come from the pipe
    // and not from the tables here.
    if (GetEndTableKind(1) == TDnTableKind::PipeRows)
        return GetOwnerPipe()->KvToZeta(dn, kv);
    if (IsUndefinedReal(kv) || kv <= 0)
        return UndefReal;
    // Counterpart of ZetaToKv, which gives 1e6 for a zeta of 0, so "no resistance" survives the
    // conversion both ways.
    if (kv >= 1e6)
        return 0;
    const double d = BoreOfDn(dn);
    if (IsUndefinedReal(d))
        return UndefReal;
    // The constant is the square of the one in ZetaToKv, so the two must change together. The bore
    // is in metres: 0.016 with a kv of 2.5 gives 104.78 / 6.25 = 16.77, and ZetaToKv leads back to
    // 2.5.
    return 1598875913.0 * d * d * d * d / (kv * kv);
}

double TCatDztOrFittItem0::ZetaToKv(quint8 dn, double zeta) const
{
    if (GetEndTableKind(1) == TDnTableKind::PipeRows)
        return GetOwnerPipe()->ZetaToKv(dn, zeta);
    if (IsUndefinedReal(zeta))
        return UndefReal;
    // Also keeps zero and negative values away from the division and the root below.
    if (zeta <= 0)
        return 1e6;
    const double d = BoreOfDn(dn);
    if (IsUndefinedReal(d))
        return UndefReal;
    return 39985.94644 * d * d / std::sqrt(zeta);
}

double TCatDztOrFittItem0::ZetaForDn(quint8 dn) const { return dn == KNoDn ? UndefReal : KvToZeta(dn, GetKv(dn)); }

// ------------------------------------------------------------------ sizing

double TCatDztOrFittItem0::PressureDropForFlow(quint8 dn, quint8, TCustomDatDztItem *, double q) const
{
    // A DN the item does not offer is replaced by the one NearestDnDown answers, so that the kv is
    // asked for an offered DN.
    if (!DnSetHas(GetDnSet(), dn))
        dn = NearestDnDown(dn);
    return KvDrop(q, GetKv(dn, q));
}

double TCatDztOrFittItem0::PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item,
                                          quint8 second, double q) const
{
    // A drop this large makes position 2 of a type 92 valve act as a blocked path.
    if (item && item->GetTyp() == 92 && position == 2)
        return 1e10;
    return PressureDropForFlow(dn, second, item, q);
}

double TCatDztOrFittItem0::ExtraPressureDrop(quint8 dn, qint32 position, TCustomDatDztItem *item, quint8 second,
                                             double q) const
{
    if (item && (item->GetResultFlags() & TCustomDatDztItem::KFlagPartnerIsPM))
        return 0;
    // What the position costs beyond the plain drop at the same flow. With the methods of this
    // class that is 0, except for type 92 at position 2. If either drop is undefined, so is the
    // difference.
    const double at = PressureDropAt(dn, position, 0, item, second, q);
    const double open = PressureDropForFlow(dn, second, item, q);
    if (IsUndefinedReal(at) || IsUndefinedReal(open))
        return UndefReal;
    return at - open;
}

double TCatDztOrFittItem0::GetKvForDatItem(TCustomDatDztItem *item, double q) const
{
    // A result stored on the placed valve, such as the required kv from SizeDatItem, goes before
    // the catalogue value.
    const double kv = item ? item->GetR_KvPrim() : UndefReal;
    return IsUndefinedReal(kv) ? CalcKvForDatItem(item, q) : kv;
}

double TCatDztOrFittItem0::CalcKvForDatItem(TCustomDatDztItem *item, double q) const
{
    if (!item)
        return UndefReal;
    const qint32 typ = item->GetTyp();
    // These types take their resistance from the flow share on the pipe: a share of 0.8 means a
    // zeta of 0.46, converted at the pipe. Without a share the catalogue kv applies.
    if ((typ == 34 || typ == 37) && item->GetPipeFlag()) {
        const double share = item->GetFlowShare();
        if (!IsUndefinedReal(share))
            return item->ZetaToKvOnPipe(TeeStraightPassageZeta(share));
    }
    return GetKv(item->GetDnIndexPrim(), q);
}

// Makes the placed valve take up the excess pressure at flow q, and sets the excess to 0 once it
// has done so. Type 92 without a preset kv gets a flow setting as its preset text; types 60 and 61
// in mode 2 may change their DN and are marked when oversized. Both get the required kv as their
// result. In other cases valve and excess stay as they were.
TCatDztOrFittItem0 *TCatDztOrFittItem0::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                                    bool direction)
{
    if (!item)
        return this;
    // A missing, zero or negative flow becomes a tiny positive one, so that a kv can still be
    // worked out.
    if (IsUndefinedReal(q) || q < 0.001)
        q = 0.001;
    // The kv at which the item also takes up the excess.
    auto requiredKv = [&]() {
        const double kv0 = item->GetC_KvPrim();
        const double dp0 = KvDrop(q, kv0);
        // A negative excess may cancel the valve's own drop completely, and no kv gives a drop of
        // zero or less.
        if (IsUndefinedReal(dp0) || IsUndefinedReal(excess) || dp0 + excess <= 0)
            return UndefReal;
        // Example with q = 1: a kv of 3.16 drops 10,000 Pa, and taking up another 30,000 Pa needs
        // 1 / sqrt(0.4) = 1.58.
        return KvForDrop(q, dp0 + excess);
    };
    const qint32 typ = item->GetTyp();
    if (typ == 92 && !IsPresetKvValve()) {
        // Uses the unlimited flow q; the limits below affect only the setting.
        const double kvReq = requiredKv();
        double flow = q;
        const double qmin = item->GetPresetQmin();
        if (!IsUndefinedReal(qmin) && qmin > flow)
            flow = qmin;
        // Applied last, so the upper limit wins if the two contradict each other.
        const double qmax = item->GetPresetQmax();
        if (!IsUndefinedReal(qmax) && qmax < flow)
            flow = qmax;
        // From m3/h to litres per minute, rounded up to half litres: 0.5 m3/h is 8.33 and becomes
        // 8.5.
        const double litres = RoundUpToStep(flow * 1000.0 / 60.0, 0.5);
        item->SetPresetText(QString::number(litres, 'f', 1) + QLatin1Char(' ') +
                            LoadNumberedText(KLitresPerMinuteText));
        item->SetR_KvPrim(kvReq);
        excess = 0;
        return this;
    }
    if (mode != 2 || IsUndefinedReal(excess) || excess <= 0 || (typ != 60 && typ != 61))
        return this;
    // Has to be taken before the DN search, because it starts from the kv of the DN the valve has
    // now.
    const double kvReq = requiredKv();
    if (!IsUndefinedReal(kvReq) && !item->IsDnFixed() && item->GetDnIndexPrim() != 0) {
        const quint32 set = GetDnSet();
        if (direction) {
            for (int r = 0; r <= 31 && r <= item->GetDnIndexPrim(); ++r) {
                if (!DnSetHas(set, r))
                    continue;
                // The valve reports its kv for the DN it has, so a DN is tried by setting it and
                // put back when it does not fit.
                const quint8 previous = item->GetDnIndex();
                item->SetDnIndex(quint8(r));
                if (!(item->GetC_KvPrim() <= 0.99 * kvReq))
                    item->SetDnIndex(previous);
            }
        } else {
            // Walks down from the next smaller DN and keeps those whose kv still reaches 99 % of
            // the required one. For a required kv of 2 the limit is 1.98: a DN with 2.5 is kept,
            // the next with 1.6 is put back, and 2.5 remains.
            for (int r = qMin(int(item->GetDnIndexPrim()), 32) - 1; r >= 0; --r) {
                if (!DnSetHas(set, r))
                    continue;
                const quint8 previous = item->GetDnIndex();
                item->SetDnIndex(quint8(r));
                if (item->GetC_KvPrim() < 0.99 * kvReq)
                    item->SetDnIndex(previous);
            }
        }
    }
    // Read after the search, so it belongs to the DN finally chosen.
    const double catalogueKv = item->GetC_KvPrim();
    item->SetCatalogueKv(catalogueKv);
    // Oversized means that the required kv lies more than 10 % below the catalogue one. Required 2
    // against 2.5 gives 0.2 and sets the flag; against 2.1 it gives 0.048 and clears it. An
    // undefined kv clears it too.
    const bool oversized = !IsUndefinedReal(kvReq) && !IsUndefinedReal(catalogueKv) && catalogueKv > 0 &&
                           1 - kvReq / catalogueKv > 0.1;
    item->SetResultFlag(TCustomDatDztItem::KFlagKvOversized, oversized);
    item->SetR_KvPrim(kvReq);
    excess = 0;
    return this;
}

// ------------------------------------------------------------------ what the pipe run asks

qint32 TCatDztOrFittItem0::ChooseDnIndexForFlow(qint32 index, double flowM3h) const
{
    // The bound comes before the cast, which would otherwise turn 300 into 44.
    return ChooseDn(nullptr, quint8(qBound(0, index, 255)), flowM3h);
}

qint32 TCatDztOrFittItem0::DnIndexFor(qint32 index) const { return AdjustDn(quint8(qBound(0, index, 255))); }

qint32 TCatDztOrFittItem0::IndexOfSizeGroup(qint32 sizeGroupIndex) const
{
    // The given index counts the nominal table; the answer counts the table that end 1 uses.
    const quint8 index = quint8(qBound(0, sizeGroupIndex, 255));
    switch (GetEndTableKind(1)) {
    case TDnTableKind::Nominal: return index;
    case TDnTableKind::Metric: return NominalToMetricIndex(index);
    case TDnTableKind::Copper: return NominalToCopperIndex(index);
    case TDnTableKind::PipeRows: return GetOwnerPipe()->NominalToRowIndex(index);
    }
    return index;
}

// ------------------------------------------------------------------ catalogue item behaviour

bool TCatDztOrFittItem0::GetcoGlobal() const { return HasOption(DztOpt::Global) && !GetOwnerPipe(); }

bool TCatDztOrFittItem0::IsSelectable() const
{
    const TValveCatalogueOptions &options = ValveCatalogueOptions();
    // The mark on the item excludes it only while the matching catalogue option is on.
    if (GetNeedOrder() && options.NoSelNeedOrder)
        return false;
    if (GetRemoved() && options.NoSelRemoved)
        return false;
    return true;
}

bool TCatDztOrFittItem0::GetAddToMat() const
{
    if (GetcoDontPutToMatSet())
        return false;
    const qint32 typ = GetTyp();
    // These types stay off the material list whatever the item's options say.
    return !((typ >= 33 && typ <= 39) || typ == 106);
}

void TCatDztOrFittItem0::Compact()
{
    TSDPCatItem::Compact();
    // Rewrites the stored bit from the actual owner; GetcoGlobal likewise denies it to an item of
    // a pipe.
    SetOptionBit(DztOpt::Global, !GetOwnerPipe());
    if (IsPresetKvValve())
        SetOptionBit(DztOpt::RegKv, true);
    int count = GetConnItemsCount();
    // Only undefined ends at the tail are dropped, since removing one in the middle would renumber
    // those after it. Types 15, undefined, 200, undefined leave three ends.
    while (count > 0 && IsUndefinedInt(GetConnType(count)))
        --count;
    if (count != GetConnItemsCount())
        SetConnItemsCount(quint8(count));
}

void TCatDztOrFittItem0::Load(TObjectStream &stream)
{
    // Cleared before reading, because a file without the construction byte would otherwise leave
    // the value of an object loaded before.
    FD_ConstructionTyp = KNoDn;
    TSDPCatItem::Load(stream);
    ClearUnknownTypExt(*this);
}

void TCatDztOrFittItem0::CopyFieldsTo(TStreamableObject &target)
{
    TSDPCatItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztOrFittItem0 &>(target);
    copy.FPictureSymbol = FPictureSymbol;
    copy.FD_ConstructionTyp = FD_ConstructionTyp;
}
