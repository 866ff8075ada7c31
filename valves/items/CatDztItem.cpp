/*
 * Implements the valve catalogue item: its links to other items, its connection ends, the checks
 * of a placed valve and two record formats. Related items are stored as symbols and resolved to
 * pointers later: the SR item in SetOwnerCat, the material set in AfterAddToCat and the preferred
 * connection on first request. These pointers are not owned; each goes through SetLink, which
 * registers this item as a watcher, so that ObjectNotification can clear it when the target goes.
 * Load and Store handle the current record, Load16 and Store16 the older one, converting type
 * codes, options and connection kinds on the way.
 */
#include "valves/items/CatDztItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipeEmbeddedCat.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/items/ValveTypes.h"
#include "valves/placed/CustomDatDztItem.h"
#include "valves/placed/PlacedValveServices.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCatDztItem, TCatDztItemCommon)

namespace {

constexpr qint32 KMsgFlowTooHigh = 198702;
constexpr qint32 KMsgFlowTooLow = 198703;
constexpr qint32 KMsgNoise = 395303;
constexpr qint32 KMsgDpContrRange = 198704;
constexpr qint32 KMsgKvBelowPreset = 264252;
constexpr qint32 KMsgKvFarBelowPreset = 329790;
constexpr qint32 KMsgSignalHole = 198696;

// Both bounds belong to a range, so {87, 87} stands for the single type 87.
bool InRanges(qint32 typ, std::initializer_list<std::pair<qint32, qint32>> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [typ](const auto &r) { return typ >= r.first && typ <= r.second; });
}

// Valves that have one connection in the old catalogues.
bool SingleConnectionType(qint32 typ)
{
    return InRanges(typ, {{15, 18}, {40, 43}, {62, 70}, {87, 87}, {117, 117}});
}

// These are the types of SingleConnectionType plus 71, 85 and 86. NoiseLimitKPa uses the set to
// choose which limit applies, so a type added here changes the noise check.
bool RadiatorValveType(qint32 typ)
{
    return InRanges(typ, {{15, 18}, {40, 43}, {62, 71}, {85, 87}, {117, 117}});
}

// Regulating valves whose DN may go down to the smallest of their set.
bool RegulatingType(qint32 typ)
{
    return InRanges(typ, {{1, 6},
                          {15, 18},
                          {40, 43},
                          {56, 61},
                          {68, 69},
                          {85, 87},
                          {90, 91},
                          {110, 117},
                          {140, 142},
                          {150, 155}});
}

} // namespace

TCatDztItem::TCatDztItem()
    : FTRmax(UndefInt)
    , FTmax(UndefInt)
    , FTRmin(UndefInt)
    , FTmin(UndefInt)
    , FPRmax(UndefReal)
    , FPmax(UndefReal)
{
}

TCatDztItem::~TCatDztItem()
{
    // Clearing the links takes this item off the watcher lists of their targets, which would
    // otherwise notify a destroyed object.
    SetLink(FSRItem, nullptr);
    SetLink(FMatSetItem, nullptr);
    SetLink(FPrefConnItem, nullptr);
}

// Changes one of the three links and keeps the watcher registration in step. It is const because
// getters resolve links on demand, so the object must not be a truly constant one.
void TCatDztItem::SetLink(TCatItem *&field, TCatItem *item) const
{
    if (field == item)
        return;
    auto *self = const_cast<TCatDztItem *>(this);
    // Another link may still watch the old item.
    TCatItem *old = field;
    // The field gets its new value before the comparison below; otherwise the old item would
    // always be found in it and the watcher would never be removed. If FSRItem and FMatSetItem
    // share a target, clearing the first keeps the registration for the second.
    field = item;
    if (old && old != FSRItem && old != FMatSetItem && old != FPrefConnItem)
        old->RemoveWatcher(self);
    if (item)
        item->AddWatcher(self);
}

void TCatDztItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    // Several links may point to the same item, so each is tested. They are cleared directly,
    // since SetLink would call RemoveWatcher on an item that is being destroyed.
    if (operation == 1) {
        // The item is going and forgets its watchers itself.
        for (TCatItem **field : {&FSRItem, &FMatSetItem, &FPrefConnItem})
            if (*field && object == *field)
                *field = nullptr;
    }
    TCatDztItemCommon::ObjectNotification(object, operation);
}

// ------------------------------------------------------------------ ends

void TCatDztItem::SetConnItemsCount(quint8 count) { FEnds.SetCount(count); }

qint32 TCatDztItem::GetConnType(int end) const { return FEnds.Type(end); }

void TCatDztItem::SetConnType(int end, qint32 code) { FEnds.SetType(end, code); }

qint32 TCatDztItem::GetNConn16() const
{
    // A count read from an old record wins; 255 means there is none, and the type decides: type 16
    // gives 1, type 20 gives 2.
    if (FD_NConn16 != 255)
        return FD_NConn16;
    return SingleConnectionType(GetTyp()) ? 1 : 2;
}

// ------------------------------------------------------------------ symbols

void TCatDztItem::SetSRSymbol(const QString &value)
{
    FSRSymbol = value;
    RebuildSRSymbols();
}

// Splits the symbol text at semicolons and drops blank parts: "A1; ;B2" gives A1 and B2. The text
// itself stays untouched, as Store writes it and not the list. Code that assigns FSRSymbol
// directly, as Load does, has to call this afterwards.
void TCatDztItem::RebuildSRSymbols()
{
    FSRSymbols.clear();
    const QStringList parts = FSRSymbol.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            FSRSymbols.append(trimmed);
    }
}

void TCatDztItem::SetPrefConnSymbol(const QString &value)
{
    FPrefConnSymbol = QLocale::system().toUpper(value.trimmed());
    // The old link belongs to the previous symbol; dropping it makes the getter search again.
    SetLink(FPrefConnItem, nullptr);
}

TCatItem *TCatDztItem::GetPrefConnDztCatItem() const
{
    // A failed search leaves the link null, so the next call tries once more.
    if (!FPrefConnItem)
        SetLink(FPrefConnItem, FindPrefConnItem(nullptr));
    return FPrefConnItem;
}

void TCatDztItem::SetPrefConnDztCatItem(TCatItem *item) { SetLink(FPrefConnItem, item); }

quint32 TCatDztItem::GetConnDnSet(quint8 dn1, quint8 dn2) const
{
    // Reads the link as it stands and does not start a search, so the result is 0 until the
    // preferred connection has been resolved. The comparison with this stops an item that names
    // itself from calling itself without end.
    auto *item = dynamic_cast<TCatDztOrFittItem0 *>(FPrefConnItem);
    return item && item != this ? item->GetConnDnSet(dn1, dn2) : 0;
}

quint8 TCatDztItem::SmallestDnIndex(quint8 dn, quint8 flag) const
{
    const qint32 typ = GetTyp();
    // The DN stays as given if flag is 1, if neither downward option is set, or if the type is not
    // a regulating one. Types 56 to 61 may go down without GetcoRegKv(), the other regulating
    // types need it: with a downward option and flag 0 but no GetcoRegKv(), type 58 takes the
    // smallest DN and type 2 keeps its own.
    if (flag == 1 || !(GetcoDNUpAndDown() || GetcoDNDown()) || !RegulatingType(typ) ||
        (!GetcoRegKv() && !(typ >= 56 && typ <= 61)))
        return dn;
    return NearestDnUpInSet(GetDnSet(), 0);
}

// ------------------------------------------------------------------ placed valves

TCatDztOrFittItem0 *TCatDztItem::GetSideVariant(int side, qint32 &code)
{
    // A side other than 1 or 2 gives a zero bit, which matches no member below, so such a call
    // ends with this item and code 0.
    const quint32 sideBit = side == 1 ? DztOpt::CHSupply : side == 2 ? DztOpt::CHReturn : 0;
    const quint32 otherBit = side == 1 ? DztOpt::CHReturn : DztOpt::CHSupply;
    // An item without the bit of the wanted side and without GetcoCHSupplyOrReturn() stands for
    // that side itself, and code passes the side number to the caller. In the remaining cases code
    // is 0.
    if (!(GetOptions() & sideBit) && !GetcoCHSupplyOrReturn()) {
        code = side == 1 ? 1 : side == 2 ? 2 : 0;
        return this;
    }
    code = 0;
    // Takes the first member that has the wanted side's bit without the other one. A member with
    // both bits is passed over, and if none fits the series item itself is returned.
    if (GetIsSeries() && GetcoCHSupplyAndReturn())
        for (int i = 0; i < GetSubItemCount(); ++i) {
            TCatDztOrFittItem0 *member = GetMember(i);
            if (member && member != this && (member->GetOptions() & sideBit) && !(member->GetOptions() & otherBit))
                return member;
        }
    return this;
}

// For radiator valve types the setting wins while it is below 50000, even over the row's own
// maximum: setting 25 and row 30 give 25, setting 50000 and row 30 give 30. Other types use the
// row's maximum, or 70 kPa if it is undefined. Without an item the row's maximum counts as
// undefined.
double TCatDztItem::NoiseLimitKPa(const TCustomDatDztItem *item) const
{
    const double rowMax = item ? item->GetPresetDpmaxkPa() : UndefReal;
    const double setting = ValveCatalogueOptions().dPmaxRadValveNoiseErr;
    if (RadiatorValveType(GetTyp())) {
        if (IsUndefinedReal(rowMax) || setting < 50000)
            return setting;
        return rowMax;
    }
    return IsUndefinedReal(rowMax) ? 70.0 : rowMax;
}

bool TCatDztItem::CheckDatItem(TCustomDatDztItem *item, bool report)
{
    // The result is the base class's alone. The messages added below neither change it nor depend
    // on report.
    const bool result = TCatDztItemCommon::CheckDatItem(item, report);
    if (!item)
        return result;
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    TSymbolRec rec;
    item->GetRiserAndItemNo(rec);
    const TSymbolParam at{0, quint16(rec.Riser), rec.Number};
    const qint32 ref = item->GetIdent();
    const QString symbol = GetDisplaySymbol();
    const QString room = item->GetR_RoomDisplaySymbol();
    auto add = [&](qint32 msgId, const QVariantList &args) { writer->AddErrorAt(0, ref, msgId, at, args); };

    const double flow = item->GetR_QvhPrim();
    const double qmin = item->GetPresetQmin();
    const double qmax = item->GetPresetQmax();
    const qint32 typExt = item->GetTypExt();
    if (!IsUndefinedReal(flow)) {
        // Flows within 1 % of a limit are accepted: with qmin 100 the message starts below 99,
        // with qmax 100 above 101. Extended types 10009 and 11007 are exempt from the lower limit
        // only.
        if (!IsUndefinedReal(qmin) && flow < 0.99 * qmin && typExt != 10009 && typExt != 11007)
            add(KMsgFlowTooLow, {symbol, room, flow, qmin});
        if (!IsUndefinedReal(qmax) && flow > 1.01 * qmax)
            add(KMsgFlowTooHigh, {symbol, room, flow, qmax});
    }
    const double dp = item->GetR_dPkPaPrim();
    const double limit = NoiseLimitKPa(item);
    if (!IsUndefinedReal(dp) && dp > limit)
        add(KMsgNoise, {symbol, room, dp, limit});
    const double losses = item->GetDpContrBranchLosses();
    const double most = item->GetDpContrMaxDp();
    // The slack of 0.001 keeps values that differ just by rounding from being reported.
    if (!IsUndefinedReal(losses) && !IsUndefinedReal(most) && losses > most + 0.001)
        add(KMsgDpContrRange, {symbol, losses, most, room});
    if (item->GetResultFlags() & TCustomDatDztItem::KFlagKvOversized) {
        const double kv = item->GetR_KvPrim();
        const double catalogueKv = item->GetCatalogueKv();
        if (!IsUndefinedReal(kv) && !IsUndefinedReal(catalogueKv) && catalogueKv > 0) {
            // The share by which the kv lies below the catalogue value picks the message: 1.9
            // against 2.0 gives 0.05 and the milder one with 5 %, 1.5 against 2.0 gives 0.25 and
            // the stronger one with 25 %. The test above rules out a division by zero.
            const double reduction = 1 - kv / catalogueKv;
            add(reduction <= 0.1 ? KMsgKvBelowPreset : KMsgKvFarBelowPreset,
                {symbol, kv, catalogueKv, reduction * 100});
        }
    }
    if (GetcoPSignalHole() && !(item->GetResultFlags() & TCustomDatDztItem::KFlagHasDpController))
        add(KMsgSignalHole, {symbol});
    // Here the check alters the placed valve: for extended type 11007 its direct value and preset
    // text are cleared. This comes last, after the values have been checked.
    if (GetTypExt() == 11007) {
        item->SetDirectValue(UndefReal);
        item->SetPresetText(QString());
    }
    return result;
}

// ------------------------------------------------------------------ catalogue

void TCatDztItem::SetOwnerCat(TCustomCat *cat)
{
    // The first catalogue stays the owner; one passed in later serves just as a place to search.
    if (!GetOwnerCat())
        TCatDztItemCommon::SetOwnerCat(cat);
    SetLink(FSRItem, nullptr);
    // Only the first SR symbol is linked. A symbol starting with '>' is not looked up and leaves
    // the link empty.
    if (FSRSymbols.isEmpty() || FSRSymbols.first().startsWith(QLatin1Char('>')))
        return;
    TCustomCat *owner = GetOwnerCat();
    TCatItem *found = owner ? ResolveSeriesMember(owner, cat ? cat : owner, FSRSymbols.first()) : nullptr;
    if (!found && cat)
        found = cat->FindBySymbol(FSRSymbols.first(), true);
    SetLink(FSRItem, found);
}

void TCatDztItem::AfterAddToCat(TCustomCat *cat)
{
    TCatDztItemCommon::AfterAddToCat(cat);
    // Links found in earlier surroundings are dropped, as the same symbol may lead to another item
    // here.
    SetLink(FMatSetItem, nullptr);
    SetLink(FPrefConnItem, nullptr);
    TCatPipeItem *pipe = GetOwnerPipe();
    // An item embedded in a pipe takes over the pipe's water and glycol properties, replacing its
    // own. The circulation option follows the pipe's hot water property.
    if (pipe) {
        SetcoWaterSupplyCW(pipe->GetppWaterSupplyCWInst());
        SetcoWaterSupplyHW(pipe->GetppWaterSupplyHWInst());
        SetcoWaterSupplyCyr(pipe->GetppWaterSupplyHWInst());
        SetcoGlicolEtyl(pipe->GetppGlicolEtyl());
        SetcoGlicolProp(pipe->GetppGlicolPop());
    }
    if (IsBlankText(FMatSetSymbol))
        return;
    // The valves embedded in the pipe come before the general catalogue; if neither has the
    // symbol, the link stays null.
    TCatItem *found = pipe && pipe->GetValveCat() ? pipe->GetValveCat()->FindBySymbol(FMatSetSymbol, true) : nullptr;
    if (!found)
        if (TPlacedValveServices *services = PlacedValveServices())
            found = services->FindDztCatItem(FMatSetSymbol);
    SetLink(FMatSetItem, found);
}

// ------------------------------------------------------------------ streams

void TCatDztItem::Load(TObjectStream &stream)
{
    // The fields have no tags in the stream, so their order and types must match Store exactly. A
    // field added to one has to be added at the same place in the other.
    TCatDztItemCommon::Load(stream);
    SetPictureSymbol(stream.ReadString());
    SetBlockForDiagramSymbol(stream.ReadString());
    SetBlockForPlanSymbol(stream.ReadString());
    FSRSymbol = stream.ReadString();
    FMatSetSymbol = stream.ReadString();
    SetOptions(stream.ReadCardinal());
    SetOptions2(stream.ReadCardinal());
    FDnSet = stream.ReadCardinal();
    FEnds.Load(stream);
    FPrefConnSymbol = stream.ReadString();
    FMaterial = stream.ReadString();
    FTRmax = stream.ReadInteger();
    FTmax = stream.ReadInteger();
    FTRmin = stream.ReadInteger();
    FTmin = stream.ReadInteger();
    FPRmax = stream.ReadDouble();
    FPmax = stream.ReadDouble();
    SetLink(FPrefConnItem, nullptr);
    // FSRSymbol was assigned directly above, so its split list has to be rebuilt here.
    RebuildSRSymbols();
}

void TCatDztItem::Store(TObjectStream &stream)
{
    TCatDztItemCommon::Store(stream);
    stream.WriteString(GetPictureSymbol());
    stream.WriteString(GetBlockForDiagramSymbol());
    stream.WriteString(GetBlockForPlanSymbol());
    stream.WriteString(FSRSymbol);
    stream.WriteString(FMatSetSymbol);
    stream.WriteCardinal(GetOptions());
    stream.WriteCardinal(GetOptions2());
    stream.WriteCardinal(FDnSet);
    FEnds.Store(stream);
    stream.WriteString(FPrefConnSymbol);
    stream.WriteString(FMaterial);
    stream.WriteInteger(FTRmax);
    stream.WriteInteger(FTmax);
    stream.WriteInteger(FTRmin);
    stream.WriteInteger(FTmin);
    stream.WriteDouble(FPRmax);
    stream.WriteDouble(FPmax);
}

void TCatDztItem::Load16(TObjectStream &stream)
{
    TCatDztItemCommon::Load16(stream);
    // The extended type is saved before the type is converted. Its thousands are kept and the rest
    // is replaced by the new type: 11007 with new type 9 becomes 11009.
    const qint32 typExt = GetD_TypExt();
    SetTyp(MapTypeFrom16(GetTyp()));
    if (!IsUndefinedInt(typExt))
        SetD_TypExt(typExt - typExt % 1000 + GetTyp());
    stream.ReadPChar(); // a text the old records kept there
    SetSRSymbol(stream.ReadString());
    FMatSetSymbol = stream.ReadString();
    quint32 options = stream.ReadCardinal();
    // Store16 writes an item that has both DN options with DNDown alone, so DNDown read here
    // brings DNUp back.
    if (options & DztOpt::DNDown)
        options |= DztOpt::DNUp;
    SetOptions(options);
    FDnSet = stream.ReadCardinal();
    const quint8 end1 = stream.ReadByte();
    const quint8 end2 = stream.ReadByte();
    FD_NConn16 = stream.ReadByte();
    // The old record has one byte for the second option word, so the word is replaced as a whole
    // and its other bits become 0.
    SetOptions2(stream.ReadByte() == 1 ? DztOpt2::OnCUPipeConn : 0);
    FPrefConnSymbol16 = stream.ReadString();
    FEnds = TConnEnds();
    SetConnItemsCount(2);
    SetConnType(1, OldConnKindToConnType(end1));
    SetConnType(2, OldConnKindToConnType(end2));
    const QString description = GetD_Description();
    // The mark "#CU" at the start of the description overrides the converted type of end 1 with
    // 225, so this must follow SetConnType. The mark's three characters are then removed from the
    // text.
    if (description.startsWith(QLatin1String("#CU"))) {
        SetConnType(1, 225);
        SetDescriptionRaw(description.mid(3));
    }
}

void TCatDztItem::Store16(TObjectStream &stream)
{
    const qint32 typ = GetTyp();
    const qint32 typExt = GetD_TypExt();
    // The type codes are changed in the item itself so that the base class's Store16 sees the old
    // ones. Until this function returns, GetTyp() gives the converted type, which is why the tests
    // below use the saved typ.
    SetTyp(MapTypeTo16(typ));
    if (!IsUndefinedInt(typExt))
        SetD_TypExt(MapTypExtTo16(typExt));
    // The destructor puts the original codes back on every way out, including an exception from
    // the stream.
    struct TRestore {
        TCatDztItem &Item;
        qint32 Typ, TypExt;
        ~TRestore()
        {
            Item.SetD_TypExt(TypExt);
            Item.SetTyp(Typ);
        }
    } restore{*this, typ, typExt};
    TCatDztItemCommon::Store16(stream);
    stream.WritePChar(QString());
    stream.WriteString(FSRSymbol);
    stream.WriteString(FMatSetSymbol);
    quint32 options = GetOptions();
    // With both DN options set DNDown alone is written, the form from which Load16 restores both.
    // The work is done on a local copy, so the item's options stay as they are.
    if ((options & DztOpt::DNDown) && (options & DztOpt::DNUp))
        options &= ~DztOpt::DNUp;
    else
        options &= ~DztOpt::DNDown;
    // These bits are not taken over from the item. The highest one is set again below according to
    // the type: for 65 to 71 and 86.
    options &= ~(0x08000000u | 0x10000000u | 0x80000000u);
    if (typ != 7 && typ != 8)
        options &= ~0x200000u;
    if (typ == 7 || typ == 8 || typ == 11)
        options |= 0x2000u;
    if ((typ >= 65 && typ <= 71) || typ == 86)
        options |= 0x80000000u;
    stream.WriteCardinal(options);
    stream.WriteCardinal(FDnSet);
    // The old format has room for exactly two ends; an undefined type is written as 255.
    for (int end = 1; end <= 2; ++end) {
        const qint32 type = GetConnType(end);
        stream.WriteByte(IsUndefinedInt(type) ? 255 : quint8(ConnTypeToOldConnKind(type)));
    }
    stream.WriteByte(quint8(GetNConn16()));
    stream.WriteByte(GetcoOnCUPipeConn() ? 1 : 0);
    stream.WriteString(FPrefConnSymbol16);
}

void TCatDztItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztItemCommon::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztItem &>(target);
    // The three item links are left out on purpose of ownership: a copied pointer would have no
    // watcher registration and could outlive its target. The copy has the symbols and resolves its
    // own links from them.
    copy.FSRSymbol = FSRSymbol;
    copy.FSRSymbols = FSRSymbols;
    copy.FMatSetSymbol = FMatSetSymbol;
    copy.FMaterial = FMaterial;
    copy.FPrefConnSymbol = FPrefConnSymbol;
    copy.FPrefConnSymbol16 = FPrefConnSymbol16;
    copy.FTRmax = FTRmax;
    copy.FTmax = FTmax;
    copy.FTRmin = FTRmin;
    copy.FTmin = FTmin;
    copy.FPRmax = FPRmax;
    copy.FPmax = FPmax;
    copy.FDnSet = FDnSet;
    copy.FEnds = FEnds;
    copy.FD_NConn16 = FD_NConn16;
}
