/*
 * Implements the common part of a valve or fitting placed in a project, which answers prices,
 * connection types, limits and pressure drops with the help of its catalogue item. GetCatItem is
 * the centre: it searches by display symbol, keeps the hit in FCatItem and registers this item as
 * watcher, so that ObjectNotification can drop the link when the catalogue item goes. Links to the
 * owner, partner and connection fitting are weak and resolved at each read. A missing catalogue
 * item shows up as a null or undefined answer, and ResetResults cuts the catalogue, partner and
 * fitting links before a new calculation.
 */
#include "valves/placed/CustomDatDztItem.h"

#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "project/items/DatDnInstItem.h"
#include "project/items/ProjectItemServices.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/items/DztRows.h"
#include "valves/items/KvLaw.h"
#include "valves/items/ValveTypes.h"
#include "valves/placed/PlacedValveServices.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TCustomDatDztItem, TCustomDatInstItem)

bool TCustomDatDztItem::AlwaysHasElement(qint32 typ)
{
    static constexpr std::pair<qint32, qint32> KRanges[] = {{15, 18},   {31, 33},   {40, 43},   {62, 71},
                                                            {85, 87},   {117, 117}, {181, 183}, {185, 188},
                                                            {195, 196}};
    // Both ends belong to a range: 31 and 33 pass, 34 does not.
    return std::any_of(std::begin(KRanges), std::end(KRanges),
                       [typ](const auto &range) { return typ >= range.first && typ <= range.second; });
}

TCustomDatDztItem::TCustomDatDztItem() = default;

TCustomDatDztItem::TCustomDatDztItem(TCustomDatDztItem *owner)
{
    // Only the token is kept, so the link does not keep the owner alive.
    if (owner)
        FOwner = owner->AliveToken();
}

// Leaves the watcher list, or the catalogue item could later notify a destroyed object.
TCustomDatDztItem::~TCustomDatDztItem() { SetCatLink(nullptr); }

TCustomDatDztItem *TCustomDatDztItem::Resolve(const TLink &link)
{
    // An expired token gives null, and so does an item of another class.
    const auto alive = link.lock();
    return alive ? dynamic_cast<TCustomDatDztItem *>(*alive) : nullptr;
}

TCustomDatDztItem *TCustomDatDztItem::GetOwnerDztItem() const { return Resolve(FOwner); }
TCustomDatDztItem *TCustomDatDztItem::GetPartner() const { return Resolve(FPartner); }
TCustomDatDztItem *TCustomDatDztItem::GetConnectionFitting() const { return Resolve(FConnFitting); }

void TCustomDatDztItem::SetConnectionFitting(TCustomDatDztItem *fitting)
{
    FConnFitting = fitting ? TLink(fitting->AliveToken()) : TLink();
}

// ------------------------------------------------------------------ catalogue item

void TCustomDatDztItem::SetCatLink(TCatDztOrFittItem0 *item) const
{
    // Setting the same item again must not register a second watcher.
    if (item == FCatItem)
        return;
    // The link is a cache filled from const reads, while the watcher list takes a non-const
    // pointer.
    auto *self = const_cast<TCustomDatDztItem *>(this);
    if (FCatItem)
        FCatItem->RemoveWatcher(self);
    FCatItem = item;
    if (item)
        item->AddWatcher(self);
}

void TCustomDatDztItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    if (operation == 1 && FCatItem && object == FCatItem)
        FCatItem = nullptr; // the item is going and forgets its watchers itself
    TCustomDatInstItem::ObjectNotification(object, operation);
}

TCatDztOrFittItem0 *TCustomDatDztItem::GetCatItem() const
{
    if (FCatItem)
        return FCatItem;
    const QString symbol = GetR_DisplaySymbol();
    // Reading the display symbol may have found the item already (the nested look-up under the
    // recursion lock uses the own symbol).
    if (FCatItem)
        return FCatItem;
    // A failed search is not remembered and runs again at the next call. The fallback item is
    // answered without being linked here.
    if (!IsBlankText(symbol))
        if (TPlacedValveServices *services = PlacedValveServices())
            SetCatLink(dynamic_cast<TCatDztOrFittItem0 *>(services->FindDztCatItem(symbol)));
    return FCatItem ? FCatItem : FindCatItemFallback();
}

TCatItem *TCustomDatDztItem::GetLinkedCatItem() const { return FindCatItemFallback(); }

TLinesItem *TCustomDatDztItem::GetSymbolSourceItem() const { return GetCatItem(); }

TCatPipeItem *TCustomDatDztItem::GetOwnerCatItem() const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? dynamic_cast<TCatPipeItem *>(item->GetOwnerItem()) : nullptr;
}

QString TCustomDatDztItem::GetOwnerCatSymbol() const
{
    TCatPipeItem *pipe = GetOwnerCatItem();
    return pipe ? pipe->GetDisplaySymbol() : QString();
}

// ------------------------------------------------------------------ published values

QString TCustomDatDztItem::GetR_DisplaySymbol() const
{
    const qint32 typ = GetTyp();
    if (typ == 39 || typ == 106)
        return GetDisplaySymbol();
    return TCustomDatInstItem::GetR_DisplaySymbol();
}

QString TCustomDatDztItem::GetR_CatSymbol() const
{
    const QString stored = TCustomDatInstItem::GetR_CatSymbol();
    // A stored symbol wins. Without a dn index there is no size to ask the catalogue for, so the
    // empty text is answered.
    if (!stored.isEmpty() || GetDnIndex() == KNoDn)
        return stored;
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetCatSymbolForDn(GetDnIndex(), GetDn2Index(), GetDn3Index()) : stored;
}

double TCustomDatDztItem::GetR_ItemPrice() const
{
    if (!IsUndefinedReal(FR_ItemPrice))
        return FR_ItemPrice;
    // A failing catalogue read becomes an undefined price, so callers have one kind of missing
    // value to handle.
    try {
        TCatDztOrFittItem0 *item = GetCatItem();
        return item ? item->GetPriceForDn(GetDnIndex(), GetDn2Index(), GetDn3Index()) : UndefReal;
    } catch (const Exception &) {
        return UndefReal;
    }
}

qint32 TCustomDatDztItem::GetR_PriceCurrency() const
{
    if (!IsUndefinedInt(FR_PriceCurrency))
        return FR_PriceCurrency;
    try {
        TCatDztOrFittItem0 *item = GetCatItem();
        return item ? item->GetPriceCurrencyForDn(GetDn1Index(), GetDn2Index(), GetDn3Index()) : UndefInt;
    } catch (const Exception &) {
        return UndefInt;
    }
}

double TCustomDatDztItem::GetR_PiecesInPackage() const
{
    if (!IsUndefinedReal(FR_PiecesInPackage))
        return FR_PiecesInPackage;
    try {
        TCatDztOrFittItem0 *item = GetCatItem();
        return item ? item->GetPiecesInPackageForDn(GetDn1Index(), GetDn2Index(), GetDn3Index()) : UndefReal;
    } catch (const Exception &) {
        return UndefReal;
    }
}

double TCustomDatDztItem::GetR_dPPrim() const
{
    // With a pipe the drop comes from the pipe's flow and this item's kv; the base class answers
    // for an item without a pipe.
    if (TCustomDatInstItem *pipe = GetPipe())
        return KvDrop(pipe->GetR_QvhPrim(), GetC_KvPrim());
    return TCustomDatInstItem::GetR_dPPrim();
}

double TCustomDatDztItem::GetR_dPoPrim() const
{
    // An undefined kv gives an undefined drop, as for R_dPPrim, not about 0 Pa.
    if (TCustomDatInstItem *pipe = GetPipe())
        return KvDrop(pipe->GetR_QvhPrim(), GetC_KvoPrim());
    return TCustomDatInstItem::GetR_dPoPrim();
}

void TCustomDatDztItem::SetNoElement(bool value)
{
    // Leaving the element out is turned down for types that must have one: type 32 with true
    // passes on false, type 20 passes on true.
    TCustomDatInstItem::SetNoElement(value && !AlwaysHasElement(GetTyp()));
}

bool TCustomDatDztItem::IncludeInMaterials() const
{
    // The force flag comes first and overrides the base class as well as the exclusions below.
    if (GetFlags() & KFlagForceMaterials)
        return true;
    if (!TCustomDatInstItem::IncludeInMaterials())
        return false;
    const qint32 typ = GetTyp();
    if (typ == 39 || typ == 83 || typ == 84 || typ == 119)
        return false;
    TCatDztOrFittItem0 *item = GetCatItem();
    // Without a catalogue item the valve is included; only a found one can exclude it.
    return !(item && item->GetcoValveInRad());
}

TCustomLookUp *TCustomDatDztItem::GetDztSelectionLookUp() const
{
    if (TCustomLookUp *lookUp = GetSelectionLookUp())
        return lookUp;
    TPlacedValveServices *services = PlacedValveServices();
    TCatDztOrFittItem0 *item = GetCatItem();
    // The catalogue item's type code is preferred; the placed item's own serves when no catalogue
    // item is found.
    const qint32 typExt = item ? item->GetTypExt() : GetTyp();
    return services ? services->SelectionLookUpOfType(typExt) : nullptr;
}

// ------------------------------------------------------------------ operations of the derived classes

quint8 TCustomDatDztItem::GetDnIndexPrim() const
{
    const quint8 dn = GetDnIndex();
    return dn != KNoDn ? dn : GetResultDnIndex();
}

bool TCustomDatDztItem::IsFittingKind() const
{
    const TValveTypeFamily *family = FindValveTypeFamily(QStringLiteral("SLUp_Ksztaltki"));
    return family && family->Contains(GetTyp());
}

TCatItem *TCustomDatDztItem::FindConnFitting(TCatPipeItem *pipe, const QString &symbol) const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    if (!item)
        return nullptr;
    auto lookUp = [&](const QString &text) -> TCatItem * {
        if (IsBlankText(text))
            return nullptr;
        // A given pipe replaces the owner pipe: after a miss there the search goes on to the hook,
        // not to the owner.
        TCatPipeItem *where = pipe ? pipe : dynamic_cast<TCatPipeItem *>(item->GetOwnerItem());
        TCatItem *found = where ? where->FindConnItem(text) : nullptr;
        if (!found && PipeCatalogueHooks().FindConn)
            found = PipeCatalogueHooks().FindConn(text);
        return found;
    };
    // An empty symbol asks the catalogue item for its connection at indexes 0, 0, 0. If the text
    // is blank or not found, the preferred symbol goes through the same steps.
    const QString text = symbol.isEmpty() ? item->GetConnSymbolForDn(0, 0, 0) : symbol;
    if (TCatItem *found = lookUp(text))
        return found;
    return lookUp(item->GetPrefConnSymbol());
}

void TCustomDatDztItem::LinkPartner(TCustomDatDztItem *other)
{
    if (!other)
        return;
    // Both items point at each other, but the flags go one way: this item, when it is the
    // controller, marks the other. To get them set, the call has to be made on the controller.
    FPartner = other->AliveToken();
    other->FPartner = AliveToken();
    TCatDztOrFittItem0 *item = GetCatItem();
    if (item && item->IsDpController()) {
        other->SetResultFlag(KFlagHasDpController, true);
        other->SetResultFlag(KFlagPartnerIsPM, item->GetcoIsPM());
    }
}

// ------------------------------------------------------------------ reads through the catalogue item

qint32 TCustomDatDztItem::GetConn1Type() const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetConnType(1) : UndefInt;
}

qint32 TCustomDatDztItem::GetConn2Type() const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetConnType(2) : UndefInt;
}

qint32 TCustomDatDztItem::GetConn3Type() const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetConnType(3) : UndefInt;
}

TDztDNItem0 *TCustomDatDztItem::GetDnRow() const
{
    // Falls back on the result's dn index, so a row can be found while no dn is chosen.
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetDnRowAt(GetDnIndexPrim()) : nullptr;
}

double TCustomDatDztItem::PresetValue(double (*value)(const TDztDNOrPresetItem0 &)) const
{
    TDztDNOrPresetItem0 *row = GetPresetRow();
    if (!row)
        return UndefReal;
    double result;
    TDztDNOrPresetItem0 *row2 = GetPresetRow2();
    const double fraction = GetPresetFraction();
    if (!row2 || IsUndefinedReal(fraction)) {
        result = value(*row);
    } else {
        const double v = value(*row), v2 = value(*row2);
        // The fraction is the weight of the first row: values 10 and 20 with 0.25 give 20 + (10 -
        // 20) * 0.25 = 17.5, while 1 gives 10 and 0 gives 20. One undefined end makes the result
        // undefined.
        result = IsUndefinedReal(v) || IsUndefinedReal(v2) ? UndefReal : v2 + (v - v2) * fraction;
    }
    return result;
}

double TCustomDatDztItem::GetPresetDpmax() const
{
    // The preset rows decide first; an undefined result falls back to the row of the dn.
    const double value = PresetValue([](const TDztDNOrPresetItem0 &r) { return r.GetdPmax(); });
    if (!IsUndefinedReal(value))
        return value;
    TDztDNItem0 *dnRow = GetDnRow();
    return dnRow ? dnRow->GetdPmax() : UndefReal;
}

double TCustomDatDztItem::GetPresetQmin() const
{
    const double value = PresetValue([](const TDztDNOrPresetItem0 &r) { return r.GetC_Qmin(); });
    if (!IsUndefinedReal(value))
        return value;
    TDztDNItem0 *dnRow = GetDnRow();
    return dnRow ? dnRow->GetC_Qmin() : UndefReal;
}

double TCustomDatDztItem::GetPresetQmax() const
{
    const double value = PresetValue([](const TDztDNOrPresetItem0 &r) { return r.GetC_Qmax(); });
    // Without a dn row the undefined preset value is the answer. With one, the limit comes from
    // the catalogue item, which is also given this placed item, and not from the row as for Qmin.
    if (!IsUndefinedReal(value) || !GetDnRow())
        return value;
    TCatDztOrFittItem0 *item = GetCatItem();
    const quint8 dn = GetDnIndex() != KNoDn ? GetDnIndex() : GetDnIndexPrim();
    return item ? item->GetQmax(dn, this) : UndefReal;
}

double TCustomDatDztItem::GetPresetDpmaxkPa() const
{
    const double value = GetPresetDpmax();
    // 25000 becomes 25; undefined is passed on without being divided.
    return IsUndefinedReal(value) ? UndefReal : value / 1000.0;
}

bool TCustomDatDztItem::IsDrawnOnSpecialSymbol() const
{
    const TProjectItemServices &services = ProjectItemServices();
    // The service is optional; without it, or when the owner is no graph item, the answer is
    // false.
    TDatProjectItem *owner = services.DrawnOwnerItem ? services.DrawnOwnerItem(this) : nullptr;
    auto *drawn = dynamic_cast<TDatProjectGraphItem *>(owner);
    return drawn && services.DrawnObjectClass && services.DrawnObjectClass(drawn) == 93;
}

bool TCustomDatDztItem::IsOnBuiltInManifold() const
{
    TCatDztOrFittItem0 *item = FindCatItemFallback();
    return item && item->GetcoBuildInManifold();
}

double TCustomDatDztItem::GetReceiverKvo() const
{
    const TProjectItemServices &services = ProjectItemServices();
    TDatProjectItem *owner = services.DrawnOwnerItem ? services.DrawnOwnerItem(this) : nullptr;
    TPlacedValveServices *valves = PlacedValveServices();
    // Needs a drawn owner that the services recognise as a receiver; otherwise the answer is
    // undefined, not 0.
    if (!owner || !valves || !valves->IsReceiver(owner))
        return UndefReal;
    auto *receiver = dynamic_cast<TCustomDatInstItem *>(owner);
    return receiver ? receiver->GetC_KvoPrim() : UndefReal;
}

TCustomDatDnInstItem *TCustomDatDztItem::GetPipeRun() const { return dynamic_cast<TCustomDatDnInstItem *>(GetPipe()); }

TProjectPipe *TCustomDatDztItem::GetValvePipe() const
{
    TCustomDatInstItem *pipe = GetPipe();
    return pipe ? pipe->GetCatPipe() : nullptr;
}

// ------------------------------------------------------------------ item protocol

void TCustomDatDztItem::Store(TObjectStream &stream)
{
    TCustomDatInstItem::Store(stream);
    // Load reads in this order, base class first; a change here must be made there too.
    stream.WriteInteger(FCount);
}

void TCustomDatDztItem::Load(TObjectStream &stream)
{
    TCustomDatInstItem::Load(stream);
    FCount = stream.ReadInteger();
}

void TCustomDatDztItem::StoreAsResult(TObjectStream &stream)
{
    TCustomDatInstItem::StoreAsResult(stream);
    stream.WriteInteger(FCount);
    // LoadAsResult reads this value only to move past it; leaving out either side would shift what
    // is read next.
    stream.WriteDouble(GetR_dPPrim());
}

void TCustomDatDztItem::LoadAsResult(TObjectStream &stream)
{
    TCustomDatInstItem::LoadAsResult(stream);
    FCount = stream.ReadInteger();
    stream.ReadDouble(); // the pressure drop is worked out again
}

void TCustomDatDztItem::ResetResults()
{
    TCustomDatInstItem::ResetResults();
    // With the symbol emptied and the link cut, the next GetCatItem searches anew. The count and
    // the owner are left as they are.
    SetR_CatSymbol(QString());
    SetCatLink(nullptr);
    FPartner.reset();
    FCatalogueKv = UndefReal;
    FResultFlags = 0;
    FConnFitting.reset();
}

void TCustomDatDztItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomDatInstItem::CopyFieldsTo(target);
    // The cast is not checked, so the target must be of this class. Partner, connection fitting,
    // catalogue link and result flags are not copied here; the owner link is shared.
    auto &copy = static_cast<TCustomDatDztItem &>(target);
    copy.FCount = FCount;
    copy.FOwner = FOwner;
}
