/*
 * Turns the symbol, diameter and run of a placed element into a catalogue item, a DN row and a kv.
 * A changed symbol drops the resolved item, and the next FindCatItemFallback goes through Link,
 * which searches the catalogue once and may set the type. The entered diameter is then looked up
 * in that item and cached, and GetElementKv joins the item or the imposed value with the run's
 * flow. Const getters fill these caches, so code that changes a symbol or diameter must also drop
 * them. The collection at the end keeps a run's elements in order and unlinks them on Release.
 */
#include "valves/placed/DatDztOnPipe.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/items/KvLaw.h"
#include "valves/placed/DatDZTCommon.h"
#include "valves/placed/DatDzt.h"
#include "valves/placed/DirectEntries.h"
#include "valves/placed/PlacedValveServices.h"
#include "valves/placed/ValveMaterialInfo.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRun.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TDatDztCommon, TCustomDatDztItem)
ZRG_STREAM_CLASS_INHERITED(TDatDztOnPipeCommon, TDatDztCommon)

namespace {

constexpr qint64 KWholeManifoldText = 66669;   // "Ganzer Verteiler"
constexpr qint64 KManifoldOutletsText = 66670; // "Verteiler Ausgänge"

// Kinds named by their type, not by a catalogue symbol: elbows, bends, compensators, reducer,
// expansion, bypass, offset, pipe manifold, pressure signal, orifice plate.
bool NamedByType(qint32 typ)
{
    return (typ >= 21 && typ <= 30) || typ == 33 || typ == 39 || typ == 105;
}

// Infinite and NaN values count as undefined too, so the formulas below work on finite numbers.
bool Defined(double v) { return !IsUndefinedReal(v) && std::isfinite(v); }

} // namespace

// ------------------------------------------------------------------ TDatDztCommon

TDatDztCommon::TDatDztCommon() = default;

TDatDztCommon::~TDatDztCommon() = default;

void TDatDztCommon::SetD_DnPrim(qint32 value)
{
    FD_DnPrim = value;
    FEnteredDnIndex = KNoDn;
}

// The text is kept as typed, while the number comes from its trimmed form: " 25 " gives 25, and
// "DN25" leaves the size undefined. An equal text returns early and leaves the number and the
// cached row alone.
void TDatDztCommon::SetD_ForDNPrim(const QString &value)
{
    if (value == FD_ForDNPrim)
        return;
    FD_ForDNPrim = value;
    FEnteredDnIndex = KNoDn;
    bool ok = false;
    const qint32 dn = value.trimmed().toInt(&ok);
    FD_DnPrim = ok ? dn : UndefIntValue;
}

bool TDatDztCommon::HasDnEntered() const { return !IsUndefinedInt(FD_DnPrim) && FD_DnPrim >= 1; }

quint8 TDatDztCommon::GetD_DnIndexPrim() const
{
    // KNoDn means both "not looked up yet" and "not found", so a failed search is repeated on the
    // next call and succeeds once an item can be linked.
    if (FEnteredDnIndex == KNoDn && HasDnEntered())
        if (TCatDztOrFittItem0 *item = FindCatItemFallback())
            FEnteredDnIndex = item->DnIndexOfSize(1, FD_DnPrim);
    return FEnteredDnIndex;
}

quint8 TDatDztCommon::GetDnIndexPrim() const
{
    const quint8 entered = GetD_DnIndexPrim();
    return entered != KNoDn ? entered : TCustomDatDztItem::GetDnIndexPrim();
}

qint32 TDatDztCommon::GetNominalSize() const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetSizeForDn(GetDnIndexPrim()) : UndefIntValue;
}

QString TDatDztCommon::GetDnText() const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetDatDnText(this, true) : QString();
}

void TDatDztCommon::Store(TObjectStream &stream)
{
    TCustomDatDztItem::Store(stream);
    stream.WriteString(FD_ForDNPrim);
}

void TDatDztCommon::Load(TObjectStream &stream)
{
    TCustomDatDztItem::Load(stream);
    // Without this, a text equal to the old one would take the setter's early exit and its number
    // would not be parsed again.
    FD_ForDNPrim.clear();
    SetD_ForDNPrim(stream.ReadString());
    FEnteredDnIndex = KNoDn;
}

void TDatDztCommon::StoreAsResult(TObjectStream &stream)
{
    TCustomDatDztItem::StoreAsResult(stream);
    // This byte is the stored index, whereas the size and text after it go through GetDnIndexPrim,
    // where an entered diameter wins, so they may describe another row.
    stream.WriteByte(FDnIndex);
    stream.WriteInteger(GetNominalSize());
    stream.WriteString(GetDnText());
}

bool TDatDztCommon::IsNotMixingValve() const
{
    const qint32 typ = GetTyp();
    return typ < 56 || typ > 59;
}

void TDatDztCommon::InitCalcData()
{
    TCustomDatDztItem::InitCalcData();
    // An entered diameter fixes the stored index before the calculation. Without one, the index
    // stays as it was.
    if (HasDnEntered())
        FDnIndex = GetDnIndexPrim();
}

void TDatDztCommon::ResetResults()
{
    TCustomDatDztItem::ResetResults();
    FDnIndex = KNoDn;
    // The cached row belongs to the item linked so far, so it is dropped and searched for again on
    // the next read.
    FEnteredDnIndex = KNoDn;
}

void TDatDztCommon::CopyFieldsTo(TStreamableObject &target)
{
    TCustomDatDztItem::CopyFieldsTo(target);
    auto &t = static_cast<TDatDztCommon &>(target);
    t.FD_DnPrim = FD_DnPrim;
    t.FD_ForDNPrim = FD_ForDNPrim;
    t.FEnteredDnIndex = FEnteredDnIndex;
}

// ------------------------------------------------------------------ TDatDztOnPipeCommon

TDatDztOnPipeCommon::TDatDztOnPipeCommon() = default;

TDatDztOnPipeCommon::~TDatDztOnPipeCommon() = default;

TDatPipeCustom *TDatDztOnPipeCommon::GetPipeRunItem() const
{
    const auto alive = FPipe.lock();
    return alive ? dynamic_cast<TDatPipeCustom *>(*alive) : nullptr;
}

void TDatDztOnPipeCommon::SetPipeRunItem(TDatPipeCustom *run) { FPipe = run ? run->Token() : decltype(FPipe)(); }

// Tries the run set by SetPipeRunItem first, then the linked item if it is itself a run, and last
// the predecessor of a linked item that has a DN. A predecessor that is not a run gives null.
TCustomDatInstItem *TDatDztOnPipeCommon::GetPipe() const
{
    if (TDatPipeCustom *run = GetPipeRunItem())
        return run;
    TCustomDatInstItem *linked = GetLinkedInstItem();
    if (auto *run = dynamic_cast<TDatPipeCustom *>(linked))
        return run;
    if (auto *dnItem = dynamic_cast<TCustomDatDnInstItem *>(linked))
        return dynamic_cast<TDatPipeCustom *>(dnItem->GetPredecessor());
    return nullptr;
}

QString TDatDztOnPipeCommon::GetD_DisplaySymbol() const
{
    return (GetFlags() & KFlagNoElement) ? QStringLiteral("-") : TDatDztCommon::GetD_DisplaySymbol();
}

void TDatDztOnPipeCommon::SetD_DisplaySymbol(const QString &value)
{
    const QString text = value.trimmed();
    if (text == GetD_DisplaySymbol())
        return;
    // The flag is read before anything changes, because the empty-text case below depends on the
    // state before this call.
    const bool noElement = GetFlags() & KFlagNoElement;
    // The refusal comes before the link is dropped, so a refused "-" leaves the symbol and its
    // catalogue item as they were.
    if (text == QLatin1String("-") && AlwaysHasElement(GetTyp()))
        return;
    SetCatItem(nullptr);
    FLinked = false;
    if (noElement && text.isEmpty()) {
        // The position holds an element again under its former symbol.
        TCustomDatInstItem::SetNoElement(false);
        return;
    }
    if (text == QLatin1String("-")) {
        // The symbol text is not written on this path, only the flag, which is what lets an empty
        // entry restore the former symbol later.
        TCustomDatDztItem::SetNoElement(true);
        return;
    }
    TCustomDatInstItem::SetNoElement(false);
    TDatDztCommon::SetD_DisplaySymbol(text);
}

QString TDatDztOnPipeCommon::GetDisplaySymbol() const
{
    if (GetFlags() & KFlagNoElement)
        return QStringLiteral("-");
    return TDatDztCommon::GetDisplaySymbol();
}

bool TDatDztOnPipeCommon::LinkCatalogueItem() { return Link() != nullptr; }

TCatDztOrFittItem0 *TDatDztOnPipeCommon::Link()
{
    // FLinked says that a search was made, not that it succeeded. A symbol missing from the
    // catalogue is therefore not searched for again until the flag is cleared.
    if (FLinked) {
        // The base's cached link; a nested ask while reading it finds nothing.
        if (FInLink)
            return nullptr;
        FInLink = true;
        TCatDztOrFittItem0 *item = GetCatItem();
        FInLink = false;
        return item;
    }
    const QString symbol = TDatDztCommon::GetD_DisplaySymbol();
    if (symbol.isEmpty() || (GetFlags() & KFlagNoElement))
        return nullptr;
    // Set before the search, so that a nested call made during it takes the cached branch above
    // instead of starting a second search.
    FLinked = true;
    TCatDztOrFittItem0 *item = nullptr;
    if (TPlacedValveServices *services = PlacedValveServices())
        item = dynamic_cast<TCatDztOrFittItem0 *>(services->FindDztCatItem(symbol));
    SetCatItem(item);
    if (item) {
        SetTyp(item->GetTyp());
        return item;
    }
    // The prefix is matched without regard to case, so "kv=2.5" gives type 106. Only the type is
    // set here, not the imposed value, and a symbol with no known prefix keeps its present type.
    const QString upper = symbol.toUpper();
    if (upper.startsWith(QLatin1String("KV=")))
        SetTyp(KTypKv);
    else if (upper.startsWith(QLatin1String("DP=")))
        SetTyp(KTypDp);
    else if (upper.startsWith(QLatin1String("DZT=")))
        SetTyp(KTypZeta);
    return nullptr;
}

// Although const, this can link a catalogue item and change the element's type through Link. Kinds
// named by their type are never looked up by symbol.
TCatDztOrFittItem0 *TDatDztOnPipeCommon::FindCatItemFallback() const
{
    // Reading the type may ask for the catalogue item again.
    if (FInFallback)
        return nullptr;
    FInFallback = true;
    TCatDztOrFittItem0 *item = nullptr;
    if (!TDatDztCommon::GetD_DisplaySymbol().isEmpty() && !NamedByType(GetTyp()))
        item = const_cast<TDatDztOnPipeCommon *>(this)->Link();
    FInFallback = false;
    return item;
}

void TDatDztOnPipeCommon::SetLinkedCatItem(TCatItem *item)
{
    auto *valve = dynamic_cast<TCatDztOrFittItem0 *>(item);
    SetCatItem(valve);
    // With null or an item of another kind the flag stays false, so the next request resolves the
    // symbol again.
    FLinked = valve != nullptr;
}

// The conversion depends on the bore, so it needs a run with a calculated pipe and a valid DN row;
// without them even a zeta of 0 gives undefined. A zeta of 0 or less has no finite kv and gets the
// no-resistance value.
double TDatDztOnPipeCommon::ZetaToKvOnPipe(double zeta) const
{
    if (!Defined(zeta))
        return UndefReal;
    TDatPipeCustom *run = GetPipeRunItem();
    TCatPipeItem *pipe = run ? run->GetCalcCatPipe() : nullptr;
    const quint8 row = run ? run->GetC_DnIndexPrim() : KNoDn;
    if (!pipe || row == KNoDn || row >= pipe->GetDnCount())
        return UndefReal;
    if (zeta <= 0)
        return TDatPipeCustom::KNoResistanceKv;
    return pipe->ZetaToKv(row, zeta);
}

// A kv already on the element wins, so a changed flow has no effect until that value is cleared. A
// catalogue item is used only together with a run; otherwise the type decides, and a type that is
// not an imposed form gives undefined.
double TDatDztOnPipeCommon::GetElementKv() const
{
    const double own = GetR_KvPrim();
    if (Defined(own))
        return own;
    TDatPipeCustom *run = GetPipeRunItem();
    TCatDztOrFittItem0 *item = GetCatItem();
    if (item && run)
        return item->GetKvForDatItem(const_cast<TDatDztOnPipeCommon *>(this), run->GetR_QvhPrim());
    // An imposed value without a catalogue item for its form.
    switch (GetTyp()) {
    case KTypKv:
        return FDirectValue;
    case KTypZeta:
        return ZetaToKvOnPipe(FDirectValue);
    case KTypDp: {
        const double q = run ? run->GetR_QvhPrim() : UndefReal;
        if (!Defined(FDirectValue) || !Defined(q))
            return UndefReal;
        // With no drop or no flow the kv law gives no usable number, so the element counts as
        // having no resistance.
        if (FDirectValue <= 0 || q <= 0)
            return TDatPipeCustom::KNoResistanceKv;
        return KvForDrop(q, FDirectValue);
    }
    default:
        return UndefReal;
    }
}

qint32 TDatDztOnPipeCommon::GetState() const
{
    const qint32 own = TDatDztCommon::GetState();
    if (!IsUndefinedInt(own))
        return own;
    const TDM_DatDZTCommon *settings = DM_DatDZTCommon();
    return settings ? settings->GetDefaultState() : 0;
}

double TDatDztOnPipeCommon::GetMinAuthority() const
{
    const TDM_DatDZTCommon *settings = DM_DatDZTCommon();
    return settings ? settings->GetMinAuthorityTV() : TDM_DatDZTCommon::KDefMinAuthorityTV;
}

// For a run flow of 0.2 and a predecessor flow of 0.5 the share is 0.4, and on a supply run the
// swap makes it 2.5. After the swap the zero check applies to the run's own flow, so an idle
// supply run gives undefined while an idle return run gives 0.
double TDatDztOnPipeCommon::GetFlowShare() const
{
    TDatPipeCustom *run = GetPipeRunItem();
    TDatPipeCustom *previous = run ? run->GetPrevPipe() : nullptr;
    if (!previous || previous->GetNextItemCount() <= 1)
        return 1;
    double share = run->GetR_QvsPrim();
    double whole = previous->GetR_QvsPrim();
    const qint32 objClass = run->GetObjClass();
    if (objClass == 'V' || objClass == 'Y')
        std::swap(share, whole);
    if (!Defined(share) || !Defined(whole) || whole == 0)
        return UndefReal;
    return share / whole;
}

bool TDatDztOnPipeCommon::GetPipeFlag() const
{
    TDatPipeCustom *run = GetPipeRunItem();
    return run && run->IsLargeBore();
}

// With a = 0.5, dP = 10 and dPo = 30 the denominator is (2 - 1) * 10 + 30 = 40, so the result is
// 0.75. With a = 1 the dP term vanishes and the ratio is 1 for any dPo other than 0. An undefined
// or non-positive a is handed back unchanged, so callers must still check the result.
double TDatDztOnPipeCommon::CalcAuthorityRatio() const
{
    const double a = GetAuthorityRatio();
    const double dp = GetR_dPPrim();
    const double dpo = GetR_dPoPrim();
    if (!Defined(a) || a <= 0 || !Defined(dp) || !Defined(dpo))
        return a;
    const double denominator = (1 / a - 1) * dp + dpo;
    return denominator == 0 ? UndefReal : dpo / denominator;
}

bool TDatDztOnPipeCommon::AddsPressureToSignal() const
{
    TDatPipeCustom *run = GetPipeRunItem();
    if (!run)
        return false;
    TCatDztOrFittItem0 *item = GetCatItem();
    if (!item)
        item = FindCatItemFallback();
    if (!item)
        return false;
    const qint32 objClass = run->GetObjClass();
    if (objClass == 'V' || objClass == 'Y')
        return item->GetcoAddPTodPStS();
    if (objClass == 'W' || objClass == 'Z')
        return item->GetcoAddPTodPStR();
    return false;
}

bool TDatDztOnPipeCommon::IncludeInMaterials() const
{
    // The force flag is tested first and overrides both the base's refusal and that of the run. An
    // element without a run is left to the base's answer.
    if (GetFlags() & KFlagForceMaterials)
        return true;
    if (!TDatDztCommon::IncludeInMaterials())
        return false;
    TDatPipeCustom *run = GetPipeRunItem();
    return !run || run->CountsInMaterials();
}

void TDatDztOnPipeCommon::CollectMaterials()
{
    TDatDztCommon::CollectMaterials();
    if (TMaterialLists *lists = MaterialLists())
        lists->AddInstItem(TMaterialSetKind::Valves, TValveMaterialInfo(*this).PipeSymbol(), GetR_DisplaySymbol(),
                           this);
}

void TDatDztOnPipeCommon::Load(TObjectStream &stream)
{
    TDatDztCommon::Load(stream);
    // The type can be tested only after the base has loaded. The field is cleared directly because
    // the setter would also change the no-element flag.
    if (NamedByType(GetTyp()))
        TDatCustomProjectItem::FD_DisplaySymbol.clear();
    FLinked = false;
}

void TDatDztOnPipeCommon::StoreAsResult(TObjectStream &stream)
{
    // Storing changes the element: a kv computed here stays on it, and later GetElementKv calls
    // return it. A manifold ignores the setter and remains undefined.
    if (!Defined(GetR_KvPrim()))
        SetR_KvPrim(GetElementKv());
    TDatDztCommon::StoreAsResult(stream);
    stream.WriteString(GetManifoldPartText());
    TDatPipeCustom *run = GetPipeRunItem();
    stream.WriteInteger(run ? run->GetRefNumber() : -1);
}

QString TDatDztOnPipeCommon::GetManifoldPartText() const
{
    if (!IsBlankText(FManifoldPartText))
        return FManifoldPartText;
    if (dynamic_cast<const TDatDztManifoldCustom *>(this))
        return LoadNumberedText(KWholeManifoldText);
    if (dynamic_cast<const TDatDztManifoldCustom *>(GetLinkedInstItem()))
        return LoadNumberedText(KManifoldOutletsText);
    return {};
}

QString TDatDztOnPipeCommon::GetHeadOrActuatorSymbol() const
{
    const TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetDefaultThermostaticHeadOrActuatorSymbol() : QString();
}

void TDatDztOnPipeCommon::InitCalcData()
{
    TDatDztCommon::InitCalcData();
    FScratch = 0;
}

void TDatDztOnPipeCommon::ResetResults()
{
    TDatDztCommon::ResetResults();
    FManifoldPartText.clear();
    // The element forgets its run here, so SetPipeRunItem must be called again before anything
    // that depends on the run's flow.
    FPipe.reset();
    FResultDnIndex = KNoDn;
    FLinked = false;
}

// The target must be a TDatDztOnPipeCommon, as the cast is unchecked. The link to the run is not
// copied here, so a copy does not join the source's run by this step.
void TDatDztOnPipeCommon::CopyFieldsTo(TStreamableObject &target)
{
    TDatDztCommon::CopyFieldsTo(target);
    auto &t = static_cast<TDatDztOnPipeCommon &>(target);
    t.FManifoldPartText = FManifoldPartText;
    t.FResultDnIndex = FResultDnIndex;
    t.FDirectValue = FDirectValue;
}

// ------------------------------------------------------------------ TDatDztItemsCollection

TDatDztItemsCollection::TDatDztItemsCollection(TDatPipeCustom *run)
    : FDatPipe(run)
{
}

TDatDztItemsCollection::~TDatDztItemsCollection() = default;

TDatDztOnPipeCommon *TDatDztItemsCollection::GetItem(int index) const
{
    // The raw pointer is handed out only while its weak link is alive. Count still includes
    // entries whose element is gone, so loops must expect null.
    if (index < 0 || index >= Count() || FItems[size_t(index)].Link.expired())
        return nullptr;
    return FItems[size_t(index)].Element;
}

int TDatDztItemsCollection::IndexOf(const TDatDztOnPipeCommon *element) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i) == element)
            return i;
    return -1;
}

void TDatDztItemsCollection::Insert(int index, TDatDztOnPipeCommon *element)
{
    if (!element)
        return;
    // In a list of 3, index 9 appends and index -1 puts the element first. Unlike AddUnique, this
    // does not look for duplicates.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, TEntry{element->Token(), element});
}

bool TDatDztItemsCollection::AddUnique(TDatDztOnPipeCommon *element)
{
    // Null is refused before the search, because IndexOf would match it with an entry whose
    // element is gone.
    if (!element || IndexOf(element) >= 0)
        return false;
    FItems.push_back(TEntry{element->Token(), element});
    return true;
}

// This passes on ownership only. The element has no place in the run's order until Insert or
// AddUnique is called for it.
void TDatDztItemsCollection::TakeOwnership(std::unique_ptr<TDatDztOnPipeCommon> element)
{
    if (element)
        FOwned.push_back(std::move(element));
}

bool TDatDztItemsCollection::Owns(const TDatDztOnPipeCommon *element) const
{
    return std::any_of(FOwned.begin(), FOwned.end(), [element](const auto &owned) { return owned.get() == element; });
}

void TDatDztItemsCollection::Release()
{
    // Links are cleared while the entries still exist. An element that has since moved to another
    // run keeps its new link, and owned elements are skipped because they are destroyed just
    // below.
    for (int i = 0; i < Count(); ++i)
        if (TDatDztOnPipeCommon *element = GetItem(i))
            if (!Owns(element) && element->GetPipeRunItem() == FDatPipe)
                element->SetPipeRunItem(nullptr);
    FItems.clear();
    FOwned.clear();
}

// Writes just the number of entries, including those whose element is gone, and not the elements
// themselves.
void TDatDztItemsCollection::StoreAsResult(TObjectStream &stream) const { stream.WriteInteger(Count()); }
