/*
 * Supplies the result reads, symbols, flags and stream forms of installation items. A read in
 * TDatInstItem answers from its own stored value first; while that is undefined, most reads go on
 * to TCustomDatInstItem, which asks the linked item under a recursion guard. Volume flows, mean
 * and return temperatures are not stored but worked out on each read. Each load method must read
 * fields in exactly the order its store method wrote them, base class first. InitCalcData drops
 * the source and the working values, so a source has to be set after it.
 */
#include "project/items/DatInstItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/Symbols.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/CustomDatItemWithLabelStyles.h"
#include "records/record/QXDBRecord.h"

ZRG_STREAM_CLASS_INHERITED(TDatProjectItemWithDataModule, TDatProjectGraphItem)
ZRG_STREAM_CLASS_INHERITED(TCustomDatInstItem, TDatProjectItemWithDataModule)
ZRG_STREAM_CLASS_INHERITED(TDatInstItem, TCustomDatInstItem)

namespace {
// Volume flow of a mass flow at a temperature: mass / density × factor; undefined when either is.
double VolumeFlow(double mass, double t, double factor)
{
    if (IsUndefinedReal(mass))
        return UndefReal;
    const double density = ProjectWaterDensity(t);
    // A density of zero or below counts as unknown, which also keeps the division below from
    // dividing by zero.
    if (IsUndefinedReal(density) || density <= 0)
        return UndefReal;
    return mass * factor / density;
}

// Supply minus the whole (return) or half (mean) difference; the supply alone without a difference.
double SupplyMinus(double supply, double difference, double share)
{
    if (IsUndefinedReal(supply))
        return UndefReal;
    if (IsUndefinedReal(difference))
        return supply;
    return supply - difference * share;
}

// Reads a value of the linked installation item, guarded against links that lead back here.
template <class F> double FromLinked(const TCustomDatInstItem &item, F &&read)
{
    TCustomDatInstItem *linked = item.GetLinkedInstItem();
    if (!linked)
        return UndefReal;
    // The guard marks the asking item, not the linked one, so a chain of links ends with an
    // undefined value once it returns to an item that is still asking. The cast is there because
    // the guard takes a non-const item while the reads are const.
    TRecursionGuard guard(const_cast<TCustomDatInstItem &>(item));
    return guard.Entered() ? read(*linked) : UndefReal;
}

bool ParsesAsBase36(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only plain ASCII digits and letters pass, so accented letters, signs and inner blanks fail:
    // " a7 " is accepted after trimming, "A 7" is not.
    for (QChar c : t)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}
} // namespace

// ------------------------------------------------------------------ TDatProjectItemWithDataModule

TDatProjectItemWithDataModule::TDatProjectItemWithDataModule() = default;

TDatProjectItemWithDataModule::~TDatProjectItemWithDataModule()
{
    if (auto *module = dynamic_cast<TDM_CustomDatItemWithLabelStyles *>(GetDataModule()))
        if (module->R_Item && module->R_Item->LinkedObject() == this)
            module->R_Item->LinkObjectSilently(nullptr);
}

TCustomCat *TDatProjectItemWithDataModule::GetLabelStyles() const
{
    // The cast gives null both without a module and for a module of another kind, so one test
    // covers both cases.
    auto *module = dynamic_cast<TDM_CustomDatItemWithLabelStyles *>(GetDataModule());
    return module ? module->Cat_LabelStyles : nullptr;
}

// ------------------------------------------------------------------ TCustomDatInstItem

TCustomDatInstItem::TCustomDatInstItem() : FAlive(std::make_shared<TCustomDatInstItem *>(this)) {}

// Destroying FAlive expires the weak references that other items hold. This works only while
// nobody keeps a copy of the shared pointer from AliveToken(), as a copy would let links still
// yield the dead item.
TCustomDatInstItem::~TCustomDatInstItem() = default;

TCustomDatInstItem *TCustomDatInstItem::GetLinkedInstItem() const
{
    // The lock holds only the token, not the item, so the returned pointer is valid just as long
    // as the item lives and should not be stored.
    const auto alive = FLinkedInst.lock();
    return alive ? *alive : nullptr;
}

void TCustomDatInstItem::SetLinkedInstItem(TCustomDatInstItem *item)
{
    // Null and the item itself both clear the link, so an item can never be linked directly to
    // itself; longer cycles remain possible and are left to the guards.
    FLinkedInst = item && item != this ? std::weak_ptr<TCustomDatInstItem *>(item->FAlive)
                                       : std::weak_ptr<TCustomDatInstItem *>();
}

TCustomDatInstItem *TCustomDatInstItem::GetSource() const
{
    // A source that has been destroyed counts as not set, and the search goes on to the linked
    // item.
    if (const auto alive = FSource.lock())
        return *alive;
    TCustomDatInstItem *linked = GetLinkedInstItem();
    if (!linked)
        return nullptr;
    TRecursionGuard guard(const_cast<TCustomDatInstItem &>(*this));
    return guard.Entered() ? linked->GetSource() : nullptr;
}

void TCustomDatInstItem::SetSource(TCustomDatInstItem *source)
{
    // Unlike the link setter this accepts the item itself as its source, which is why IsCooling
    // compares the two.
    FSource = source ? std::weak_ptr<TCustomDatInstItem *>(source->FAlive) : std::weak_ptr<TCustomDatInstItem *>();
}

// Climbs the chain of owners as long as they are installation items. This version finds no room by
// itself: it returns null or the owner's answer, so a room can come only from an override further
// up.
TLinesItem *TCustomDatInstItem::GetRoom() const
{
    TDatProjectItem *owner = GetOwnerItem();
    auto *ownerInst = dynamic_cast<TCustomDatInstItem *>(owner);
    if (!ownerInst || ownerInst == this)
        return nullptr;
    TRecursionGuard guard(const_cast<TCustomDatInstItem &>(*this));
    return guard.Entered() ? ownerInst->GetRoom() : nullptr;
}

void TCustomDatInstItem::SetNoElement(bool value)
{
    FFlags = value ? (FFlags | KFlagNoElement) : (FFlags & ~KFlagNoElement);
}

void TCustomDatInstItem::SetNoDirectGraphItem(bool value)
{
    FFlags = value ? (FFlags | KFlagNoDirectGraphItem) : (FFlags & ~KFlagNoDirectGraphItem);
}

// The flag keeps only whether the value is positive, so 2 reads back as 1. With the flag set, 0 or
// -1 just clears it, while -2 clears it and resets the results. With the flag already clear, -2
// returns early and the results stay.
void TCustomDatInstItem::SetD_NeedSelectionExt(qint32 value)
{
    const bool set = FFlags & KFlagNeedSelection;
    if (set == (value > 0))
        return;
    FFlags = value > 0 ? (FFlags | KFlagNeedSelection) : (FFlags & ~KFlagNeedSelection);
    if (value < -1)
        ResetResults();
}

QString TCustomDatInstItem::GetDisplaySourceSymbol() const
{
    TCustomDatInstItem *source = GetSource();
    return source ? source->GetDisplaySymbol() : QString();
}

void TCustomDatInstItem::GetRiserAndItemNo(TSymbolRec &rec) const
{
    // Cleared first, so that without a link, or on a cycle, the caller gets a default record and
    // not whatever was passed in.
    rec = TSymbolRec();
    TCustomDatInstItem *linked = GetLinkedInstItem();
    if (!linked)
        return;
    TRecursionGuard guard(const_cast<TCustomDatInstItem &>(*this));
    if (guard.Entered())
        linked->GetRiserAndItemNo(rec);
}

qint16 TCustomDatInstItem::GetRiser() const
{
    TSymbolRec rec;
    GetRiserAndItemNo(rec);
    // SetRiser of TDatInstItem casts the opposite way, so a negative riser set there reads back
    // unchanged.
    return qint16(rec.Riser);
}

qint32 TCustomDatInstItem::GetItemNo() const
{
    TSymbolRec rec;
    GetRiserAndItemNo(rec);
    return rec.Number;
}

QString TCustomDatInstItem::GetRiserStr() const
{
    TSymbolRec rec;
    GetRiserAndItemNo(rec);
    // The riser and the item number have different markers for undefined: UndefWord here, the
    // undefined integer in GetItemNoStr.
    return rec.Riser == UndefWord ? QString() : ShortSymbol36ToText(rec);
}

QString TCustomDatInstItem::GetItemNoStr() const
{
    TSymbolRec rec;
    GetRiserAndItemNo(rec);
    return IsUndefinedInt(rec.Number) ? QString() : Symbol36ToText(rec);
}

namespace {
// Asks the linked installation item for the asking item, guarded against links that lead back.
template <class T, class F> T *AskLinked(const TCustomDatInstItem &item, F &&ask)
{
    TCustomDatInstItem *linked = item.GetLinkedInstItem();
    if (!linked)
        return nullptr;
    TRecursionGuard guard(const_cast<TCustomDatInstItem &>(item));
    return guard.Entered() ? ask(*linked) : nullptr;
}
} // namespace

TCustomLookUp *TCustomDatInstItem::GetSelectionLookUp() const
{
    // The link is followed one step only. The linked item's hook decides, and the passed pointer
    // tells it which item is asking, so one owner can answer differently for each of its
    // sub-elements.
    return AskLinked<TCustomLookUp>(*this, [this](const TCustomDatInstItem &l) { return l.SelectionLookUpFor(this); });
}

const TIntSet *TCustomDatInstItem::GetSelectionTypes() const
{
    return AskLinked<const TIntSet>(*this, [this](const TCustomDatInstItem &l) { return l.SelectionTypesFor(this); });
}

QObject *TCustomDatInstItem::GetSelectionObject() const
{
    return AskLinked<QObject>(*this, [this](const TCustomDatInstItem &l) { return l.SelectionObjectFor(this); });
}

bool TCustomDatInstItem::IsCooling() const
{
    TCustomDatInstItem *source = GetSource();
    // An item without a source, or one that is its own source, ends the search as not cooling.
    if (!source || source == this)
        return false;
    TRecursionGuard guard(const_cast<TCustomDatInstItem &>(*this));
    return guard.Entered() && source->IsCooling();
}

double TCustomDatInstItem::GetR_WPrim() const
{
    // The getter called on the linked item is virtual, so a linked TDatInstItem answers with its
    // stored value before following its own link.
    return FromLinked(*this, [](const TCustomDatInstItem &l) { return l.GetR_WPrim(); });
}

double TCustomDatInstItem::GetR_MPrim() const
{
    return FromLinked(*this, [](const TCustomDatInstItem &l) { return l.GetR_MPrim(); });
}

double TCustomDatInstItem::GetR_MCHPrim() const
{
    return FromLinked(*this, [](const TCustomDatInstItem &l) { return l.GetR_MCHPrim(); });
}

// The factors turn m3/s into the wanted unit: 3600 s per hour, 1, and 60 s × 1000 l = 60000. For
// 0.5 kg/s at 1000 kg/m3 the three reads give 1.8 m3/h, 0.0005 m3/s and 30 l/min.
double TCustomDatInstItem::GetR_QvhPrim() const { return VolumeFlow(GetR_MPrim(), GetR_TmPrim(), 3600); }
double TCustomDatInstItem::GetR_QvsPrim() const { return VolumeFlow(GetR_MPrim(), GetR_TmPrim(), 1); }
double TCustomDatInstItem::GetR_QlvminPrim() const { return VolumeFlow(GetR_MPrim(), GetR_TmPrim(), 60000); }
double TCustomDatInstItem::GetR_QvsPrimForDnSelection() const
{
    // Takes the density at the selection temperature and not at the item's mean, so the result can
    // differ from GetR_QvsPrim for the same mass flow.
    return VolumeFlow(GetR_MPrim(), DnSelectionTemperature(), 1);
}

double TCustomDatInstItem::GetR_dPkPaPrim() const
{
    const double dp = GetR_dPPrim();
    // Tested before scaling, because a scaled marker need not read as undefined any more. 15000 Pa
    // gives 15 kPa.
    return IsUndefinedReal(dp) ? UndefReal : dp * 0.001;
}

double TCustomDatInstItem::GetR_TmPrim() const
{
    // Supply 70 and difference 20 give 60. With the difference missing the mean is the supply, 70,
    // so the linked item is asked only when the supply itself is undefined.
    const double mean = SupplyMinus(GetR_TsPrim(), GetR_dTPrim(), 0.5);
    if (!IsUndefinedReal(mean))
        return mean;
    return FromLinked(*this, [](const TCustomDatInstItem &l) { return l.GetR_TmPrim(); });
}

// Supply 70 and difference 20 give 50; without a difference the return equals the supply. Unlike
// the mean, this has no fallback of its own to the linked item.
double TCustomDatInstItem::GetR_TrPrim() const { return SupplyMinus(GetR_TsPrim(), GetR_dTPrim(), 1); }

QString TCustomDatInstItem::GetR_RoomDisplaySymbol() const
{
    // A room that is not a TDatObject gives an empty text, just like no room.
    auto *room = dynamic_cast<TDatObject *>(GetRoom());
    return room ? room->GetDisplaySymbol() : QString();
}

double TCustomDatInstItem::GetR_QvhSec() const { return VolumeFlow(GetR_MSec(), GetR_TmSec(), 3600); }
double TCustomDatInstItem::GetR_QvsSec() const { return VolumeFlow(GetR_MSec(), GetR_TmSec(), 1); }

double TCustomDatInstItem::GetR_TmSec() const
{
    const double mean = SupplyMinus(GetR_TsSec(), GetR_dTSec(), 0.5);
    if (!IsUndefinedReal(mean))
        return mean;
    return FromLinked(*this, [](const TCustomDatInstItem &l) { return l.GetR_TmSec(); });
}

double TCustomDatInstItem::GetR_dTSec() const
{
    // Here the difference comes from supply and return, the reverse of the primary side. Supply 45
    // and return 35 give 10, and from that a mean of 40; without the return GetR_TmSec takes the
    // supply, 45.
    const double ts = GetR_TsSec(), tr = GetR_TrSec();
    return IsUndefinedReal(ts) || IsUndefinedReal(tr) ? UndefReal : ts - tr;
}

void TCustomDatInstItem::SetD_DisplaySymbol(const QString &value)
{
    // The old type bit and the old symbol must be read before the base setter runs, as both are
    // needed for the steps after it.
    const qint32 oldTyp = GetTyp();
    const bool bit14 = !IsUndefinedInt(oldTyp) && (oldTyp & 0x4000);
    const bool hadSymbol = !GetD_DisplaySymbol().isEmpty();
    TDatProjectItemWithDataModule::SetD_DisplaySymbol(value);
    // Only the change from no symbol to a symbol asks for a selection; renaming an item leaves the
    // flag alone.
    if (!hadSymbol && !GetD_DisplaySymbol().isEmpty())
        SetD_NeedSelectionExt(2);
    const qint32 typ = GetTypExt();
    // The type is taken anew from GetTypExt, but bit 0x4000 is carried over from the old type: old
    // 0x4003 and new 0x0005 give 0x4005, old 0x0003 and new 0x4005 give 0x0005. An undefined old
    // type counts as having the bit clear.
    if (!IsUndefinedInt(typ))
        SetTyp(bit14 ? (typ | 0x4000) : (typ & ~0x4000));
}

QString TCustomDatInstItem::GetKindText() const
{
    const auto &caption = ProjectItemServices().DrawnKindCaption;
    const qint32 code = GetObjClass();
    // The service may be unset and class code 0 is not looked up; both cases, like an empty
    // caption, end in the base text.
    const QString text = caption && code != 0 ? caption(code) : QString();
    return text.isEmpty() ? TDatProjectItemWithDataModule::GetKindText() : text;
}

void TCustomDatInstItem::Store(TObjectStream &stream)
{
    TDatProjectItemWithDataModule::Store(stream);
    stream.WriteInteger(FFlags);
}

void TCustomDatInstItem::Load(TObjectStream &stream)
{
    TDatProjectItemWithDataModule::Load(stream);
    FFlags = stream.ReadInteger();
}

void TCustomDatInstItem::StoreAsResult(TObjectStream &stream)
{
    TDatProjectItemWithDataModule::StoreAsResult(stream);
    stream.WriteInteger(FFlags);
    TCustomDatInstItem *source = GetSource();
    const qint32 ref = source ? source->GetRefNumber() : -1;
    // No source and a source without a reference number are both written as -1.
    stream.WriteInteger(IsUndefinedInt(ref) ? -1 : ref);
    stream.WriteString(GetDisplaySourceSymbol());
    stream.WriteString(GetR_RoomDisplaySymbol());
    stream.WriteByte(quint8(GetSideCode()));
    stream.WriteDouble(GetR_Mass());
    stream.WriteDouble(GetR_VPrim());
}

// Keeps only the flags. The remaining fields are read to move the stream on, since leaving one out
// would shift everything TDatInstItem reads after this.
void TCustomDatInstItem::LoadAsResult(TObjectStream &stream)
{
    TDatProjectItemWithDataModule::LoadAsResult(stream);
    FFlags = stream.ReadInteger();
    stream.ReadInteger();       // the source by reference number: results do not link sources
    stream.ReadString();        // its symbol
    stream.ReadString();        // the room's symbol
    stream.ReadByte();          // the variant
    stream.ReadDouble();        // mass
    stream.ReadDouble();        // water volume
}

// Any set flag, for instance a pending selection, makes the item count as not empty.
bool TCustomDatInstItem::IsEmpty() const { return TDatProjectItemWithDataModule::IsEmpty() && FFlags == 0; }

void TCustomDatInstItem::FreeCalcData()
{
    TDatProjectItemWithDataModule::FreeCalcData();
    FSource.reset();
}

void TCustomDatInstItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatProjectItemWithDataModule::CopyFieldsTo(target);
    // Only the flag word is copied in this step; the link and the source are not, so the code
    // making the copy has to set them. The target must be of this class or a descendant, as the
    // cast is unchecked.
    static_cast<TCustomDatInstItem &>(target).FFlags = FFlags;
}

// ------------------------------------------------------------------ TDatInstItem

TDatInstItem::TDatInstItem() = default;

TDatInstItem::~TDatInstItem() = default;

void TDatInstItem::SetRiserStr(const QString &text)
{
    if (!ParsesAsBase36(text))
        return;
    // Parsing works on a copy and only the riser is taken over, so a text that yields no riser
    // leaves FRec, including its item number, as it was.
    TSymbolRec rec = FRec;
    SetShortSymbol36Text(rec, text.trimmed().toUpper());
    if (rec.Riser != UndefWord)
        FRec.Riser = rec.Riser;
}

void TDatInstItem::SetItemNoStr(const QString &text)
{
    if (!ParsesAsBase36(text))
        return;
    TSymbolRec rec = FRec;
    SetSymbol36Text(rec, text.trimmed().toUpper());
    if (!IsUndefinedInt(rec.Number))
        FRec.Number = rec.Number;
}

void TDatInstItem::SetD_RoomDisplaySymbol(const QString &value)
{
    const QString trimmed = value.trimmed();
    // The full stop is part of the keyword: " auto. " is stored as empty, while "Auto" is kept as
    // a room symbol.
    FD_RoomDisplaySymbol = trimmed.toUpper() == QStringLiteral("AUTO.") ? QString() : trimmed;
}

QString TDatInstItem::GetRoomDisplaySymbol() const
{
    TLinesItem *room = GetRoom();
    // The room actually found wins over the entered text here, whereas GetR_RoomDisplaySymbol
    // prefers the entered one. With "101" entered for an item in room "205", this gives "205" and
    // the other "101".
    return room ? room->GetDisplaySymbol() : FD_RoomDisplaySymbol;
}

QString TDatInstItem::GetR_RoomDisplaySymbol() const
{
    return IsBlankText(FD_RoomDisplaySymbol) ? TCustomDatInstItem::GetR_RoomDisplaySymbol() : FD_RoomDisplaySymbol;
}

double TDatInstItem::GetR_WPrim() const
{
    // Only the undefined marker leads to the linked item; a stored 0 is a real result and is
    // returned.
    return IsUndefinedReal(FR_WPrim) ? TCustomDatInstItem::GetR_WPrim() : FR_WPrim;
}

double TDatInstItem::GetR_MPrim() const
{
    return IsUndefinedReal(FR_MPrim) ? TCustomDatInstItem::GetR_MPrim() : FR_MPrim;
}

double TDatInstItem::GetR_MCHPrim() const
{
    return IsUndefinedReal(FR_MCHPrim) ? TCustomDatInstItem::GetR_MCHPrim() : FR_MCHPrim;
}

// Temperatures fall back to the item's own GetTsPrim and GetdTPrim, not to the linked item as the
// mass flows do.
double TDatInstItem::GetR_TsPrim() const { return IsUndefinedReal(FR_TsPrim) ? GetTsPrim() : FR_TsPrim; }

double TDatInstItem::GetR_dTPrim() const { return IsUndefinedReal(FR_dTPrim) ? GetdTPrim() : FR_dTPrim; }

void TDatInstItem::RenumberItem()
{
    if (IsUndefinedInt(FRec.Number))
        return;
    QString next;
    // The step is made on the text form, and a text that cannot be advanced leaves the number
    // unchanged.
    if (!NextNumberedSymbol(Symbol36ToText(FRec), 5, next))
        return;
    TSymbolRec rec = FRec;
    SetSymbol36Text(rec, next.toUpper());
    if (!IsUndefinedInt(rec.Number))
        FRec.Number = rec.Number;
}

void TDatInstItem::IncItemNumber(qint32 part, qint32 n) { IncSymbolNumber(FRec, part, n); }

void TDatInstItem::DecItemNumber(qint32 part, qint32 n) { DecSymbolNumber(FRec, part, n); }

void TDatInstItem::Store(TObjectStream &stream)
{
    TCustomDatInstItem::Store(stream);
    WriteSymbolRec(stream, FRec);
    stream.WriteString(FD_RoomDisplaySymbol);
}

void TDatInstItem::Load(TObjectStream &stream)
{
    TCustomDatInstItem::Load(stream);
    ReadSymbolRec(stream, FRec);
    FD_RoomDisplaySymbol = stream.ReadString();
}

void TDatInstItem::StoreAsResult(TObjectStream &stream)
{
    TCustomDatInstItem::StoreAsResult(stream);
    WriteSymbolRec(stream, FRec);
    // Written through the getters, so values borrowed from the linked item are stored as well and
    // become the item's own after LoadAsResult. The order differs from that of the fields in the
    // class, and LoadAsResult depends on it.
    stream.WriteDouble(GetR_WPrim());
    stream.WriteDouble(GetR_MPrim());
    stream.WriteDouble(GetR_MCHPrim());
    stream.WriteDouble(GetR_dTPrim());
    stream.WriteDouble(GetR_TsPrim());
}

void TDatInstItem::LoadAsResult(TObjectStream &stream)
{
    TCustomDatInstItem::LoadAsResult(stream);
    ReadSymbolRec(stream, FRec);
    FR_WPrim = stream.ReadDouble();
    FR_MPrim = stream.ReadDouble();
    FR_MCHPrim = stream.ReadDouble();
    FR_dTPrim = stream.ReadDouble();
    FR_TsPrim = stream.ReadDouble();
}

// The riser and item number are not looked at, so numbering alone does not make an item count as
// filled.
bool TDatInstItem::IsEmpty() const { return TCustomDatInstItem::IsEmpty() && IsBlankText(FD_RoomDisplaySymbol); }

void TDatInstItem::ResetResults()
{
    TCustomDatInstItem::ResetResults();
    // From here on the getters answer from their fallbacks until new results are set; the position
    // and the entered room symbol are kept.
    FR_TsPrim = FR_dTPrim = FR_MPrim = FR_MCHPrim = FR_WPrim = UndefReal;
}

void TDatInstItem::ResetWorkingValues()
{
    FWorkInt = UndefInt;
    for (double &v : FWorkReal)
        v = UndefReal;
    FCachedValue = UndefReal;
}

void TDatInstItem::InitCalcData()
{
    TCustomDatInstItem::InitCalcData();
    // Drops the source of an earlier calculation, so that GetSource falls back to the linked item
    // until a new one is set.
    SetSource(nullptr);
    ResetWorkingValues();
}

void TDatInstItem::FreeCalcData()
{
    TCustomDatInstItem::FreeCalcData();
    // Clears only the working values and the cached value here; the FR_ results are not touched by
    // this step.
    ResetWorkingValues();
}

void TDatInstItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomDatInstItem::CopyFieldsTo(target);
    auto &t = static_cast<TDatInstItem &>(target);
    // Position, entered room symbol and results go to the copy; the working values and the cached
    // value do not, as they belong to a running calculation.
    t.FRec = FRec;
    t.FD_RoomDisplaySymbol = FD_RoomDisplaySymbol;
    t.FR_TsPrim = FR_TsPrim;
    t.FR_dTPrim = FR_dTPrim;
    t.FR_MPrim = FR_MPrim;
    t.FR_MCHPrim = FR_MCHPrim;
    t.FR_WPrim = FR_WPrim;
}
