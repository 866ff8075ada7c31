/*
 * Holds a chosen fitting's data and expands fittings into a materials list. TDataFittItem pairs a
 * catalogue item with a DN index per end and an outlet count, and takes texts, symbols and prices
 * from its stored results or the matching catalogue row. TFittItems::AddFitting enters a fitting,
 * then recursively its set components and its additional fittings, whose counts and DNs derive
 * from the parent's. The parent's DNs, count and outlet count must therefore be set before it is
 * added. A chain of the items being expanded stops catalogue data that lead back to themselves.
 */
#include "valves/fittings/DataFittItems.h"

#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/items/AddFittItem.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TDataFittItem, TCustomDatDztItem)

namespace {
// A fitting set or additional fitting that leads back to a fitting being expanded (level 3).
constexpr qint32 KMsgFittingCycle = (3 << 16) | 69180;
// A fitting that could not be taken into the materials list (level 3).
constexpr qint32 KMsgFittingFailed = (3 << 16) | 69181;

// Stands for an undefined DN index; the catalogue queries take 255 as matching every row.
constexpr quint8 KNo = 255;

bool IsDefinedDn(quint8 dn) { return dn != KNo; }

// How a manifold body's row (DNs r1, r2) fits the fitting's DNs (a, b), in the order the rows are
// searched: both equal, the first at least, both at least, the first alone at least, any row.
using TManifoldRowTest = bool (*)(quint8, quint8, quint8, quint8);
// The order matters: GetOutletRange and PickManifoldRow go through all rows with one test before
// trying the next, looser one. For a = 3, b = 2 a row (3, 2) passes the first test, (5, 2) the
// second, (5, 4) the third and (5, 1) the fourth, while (1, 1) is left to the last.
constexpr TManifoldRowTest KManifoldRowTests[] = {
    [](quint8 r1, quint8 r2, quint8 a, quint8 b) { return r1 == a && r2 == b; },
    [](quint8 r1, quint8 r2, quint8 a, quint8 b) { return r1 >= a && r2 == b; },
    [](quint8 r1, quint8 r2, quint8 a, quint8 b) { return r1 >= a && r2 >= b; },
    [](quint8 r1, quint8, quint8 a, quint8) { return r1 >= a; },
    [](quint8, quint8, quint8, quint8) { return true; },
};

// What an additional fitting's DN code does: the fitting end it takes (0: none, 4: all ends), the
// flag that includes it (0: always, ~0: never) and the outlet multiplier (-1: none, else the
// count of outlets taken off).
struct TDnCodeRule {
    int End;
    quint32 Flag;
    int OutletsLess;
};

TDnCodeRule RuleOfDnCode(quint8 code)
{
    // All bits set serves as a marker here, not as a mask; Included tests for it before it masks
    // the flags.
    constexpr quint32 never = ~0u;
    switch (code) {
    case 255: return {0, FittFlags::Plain, -1};
    case 1: return {1, FittFlags::Plain, -1};
    case 2: return {2, FittFlags::Plain, -1};
    case 3: return {3, FittFlags::Plain, -1};
    case 4: return {1, FittFlags::Plain, -1};
    case 254: return {4, FittFlags::Plain, -1};
    case 240: return {1, FittFlags::Continuation, -1};
    case 241: return {2, FittFlags::Continuation, -1};
    case 242: return {3, FittFlags::Continuation, -1};
    case 243: return {1, FittFlags::Continuation, -1};
    case 244: return {4, FittFlags::Continuation, -1};
    case 248: return {1, 0, 0};
    case 249: return {2, 0, 0};
    case 250: return {3, 0, 0};
    case 251: return {1, 0, 0};
    case 253: return {4, 0, 0};
    // Codes 238 and 239 count per outlet like 249, but take one or two outlets off first: with 5
    // outlets they multiply by 4 and 3.
    case 238: return {2, 0, 1};
    case 239: return {2, 0, 2};
    // An unknown code yields a rule that is never included, so such an entry adds nothing to the
    // list.
    default: return {1, never, -1};
    }
}

bool Included(const TDnCodeRule &rule, quint32 flags)
{
    // Without the test for ~0u, a "never" rule would match as soon as the caller passes a non-zero
    // flag.
    return rule.Flag == 0 || (rule.Flag != ~0u && (flags & rule.Flag));
}

QString SymbolOf(const TCustomDatDztItem &fitting)
{
    // A fitting without a catalogue item can still be named in a message, through its stored
    // display symbol.
    const TCatDztOrFittItem0 *item = fitting.GetCatItem();
    return item ? item->GetSymbol() : fitting.GetR_DisplaySymbol();
}

void ReportFailure(const TCustomDatDztItem &fitting, const QString &cause)
{
    GetCurrentErrorsWriter()->AddErrorFmt(KMsgFittingFailed, {SymbolOf(fitting), cause});
}

} // namespace

// ------------------------------------------------------------------ TDataFittItem

TDataFittItem::TDataFittItem() = default;

TDataFittItem::TDataFittItem(qint32 state, qint32 count, TCatDztOrFittItem0 *item)
{
    SetD_State(state);
    SetCount(count);
    SetCatItem(item);
}

TDataFittItem::~TDataFittItem() = default;

// ResetResults comes back to this state too, so end DNs and a picked outlet count are lost on a
// reset and have to be set again.
void TDataFittItem::SetDefaults()
{
    FDnIndex = KNo;
    std::fill(std::begin(FDn), std::end(FDn), KNo);
    FN = UndefIntValue;
}

void TDataFittItem::ResetResults()
{
    TCustomDatDztItem::ResetResults();
    SetDefaults();
}

quint8 TDataFittItem::GetDnIndex() const
{
    // The first end's DN is worked out on the first request and kept in FDnIndex, even from a
    // const call; SetDefaults clears it.
    if (FDnIndex == KNo)
        const_cast<TDataFittItem *>(this)->FDnIndex = GetDn1Index();
    return FDnIndex;
}

quint8 TDataFittItem::GetDn1Index() const
{
    // The end's own index goes before the common FDnIndex. The item then converts the row index to
    // a pipe DN index; without an item the index is returned as it is, 255 when neither is set.
    const quint8 dn = FDn[0] != KNo ? FDn[0] : FDnIndex;
    const TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->DnRowToPipeDnIndex(dn) : dn;
}

quint8 TDataFittItem::GetDn2Index() const
{
    const quint8 dn = FDn[1] != KNo ? FDn[1] : FDnIndex;
    const TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->DnRowToPipeDnIndexEnd2(dn) : dn;
}

qint32 TDataFittItem::GetNominalSize() const
{
    const TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetConn1Size(GetDnIndex()) : UndefIntValue;
}

QString TDataFittItem::GetDnText() const
{
    const TCatDztOrFittItem0 *item = GetCatItem();
    // Three cases: a fitting with diameter rows formats its end sizes and outlet count, an item
    // that is no fitting supplies its own text, and a fitting without rows has no DN text.
    if (const auto *rows = dynamic_cast<const TCatFittDnItem0 *>(item))
        return rows->FormatDnSizes(GetDn1Index(), GetDn2Index(), FN, GetDn3Index());
    if (item && !dynamic_cast<const TCatFittItem00 *>(item))
        return item->GetDatDnText(this, false);
    return {};
}

bool TDataFittItem::IsFittingKind() const
{
    return TCustomDatDztItem::IsFittingKind() || dynamic_cast<const TCatFittItem00 *>(GetCatItem());
}

QString TDataFittItem::GetR_CatSymbol() const
{
    // A stored order number, such as one set by PickManifoldRow, goes before the catalogue's; the
    // catalogue row is looked up only when it is empty.
    const QString stored = TCustomDatInstItem::GetR_CatSymbol();
    const TCatDztOrFittItem0 *item = GetCatItem();
    if (!stored.isEmpty() || !item)
        return stored;
    return item->GetCatSymbolForDn(FDn[0], FDn[1], FDn[2]);
}

double TDataFittItem::GetR_ItemPrice() const
{
    if (!IsUndefinedReal(FR_ItemPrice))
        return FR_ItemPrice;
    const TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetPriceForDn(FDn[0], FDn[1], FDn[2]) : UndefReal;
}

qint32 TDataFittItem::GetR_PriceCurrency() const
{
    if (!IsUndefinedInt(FR_PriceCurrency))
        return FR_PriceCurrency;
    // A lookup that throws counts as an undefined currency, so reading this result does not fail
    // because of the catalogue.
    try {
        const TCatDztOrFittItem0 *item = GetCatItem();
        return item ? item->GetPriceCurrencyForDn(GetDn1Index(), GetDn2Index(), GetDn3Index()) : UndefInt;
    } catch (const std::exception &) {
        return UndefInt;
    }
}

double TDataFittItem::GetR_PiecesInPackage() const
{
    try {
        const TCatDztOrFittItem0 *item = GetCatItem();
        const double pieces =
            item ? item->GetPiecesInPackageForDn(GetDn1Index(), GetDn2Index(), GetDn3Index()) : UndefReal;
        // The reverse of the price: the catalogue value goes first and the stored one is only the
        // fallback.
        return IsUndefinedReal(pieces) ? FR_PiecesInPackage : pieces;
    } catch (const std::exception &) {
        return UndefReal;
    }
}

// Empty while there is no list owner; TFittItems::Add sets it.
QString TDataFittItem::GetMatPipeSymbol() const { return FListOwner ? FListOwner->GetDisplaySymbol() : QString(); }

QString TDataFittItem::GetConnSymbol() const
{
    const TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetConnSymbolForDn(FDn[0], FDn[1], FDn[2]) : QString();
}

TCatItem *TDataFittItem::FindConnFitting(TCatPipeItem *pipe, const QString &symbol) const
{
    TCatDztOrFittItem0 *item = GetCatItem();
    if (!item)
        return nullptr;
    // The search goes from the specific to the general: the given symbol or else the one of the DN
    // row, looked up in the given pipe or else the item's owner pipe, then through the catalogue
    // hook if one is installed, and last the item's preferred connection.
    const QString wanted = IsBlankText(symbol) ? GetConnSymbol() : symbol;
    if (!IsBlankText(wanted)) {
        TCatPipeItem *where = pipe ? pipe : item->GetOwnerPipe();
        TCatItem *found = where ? where->FindConnItem(wanted) : nullptr;
        if (!found && PipeCatalogueHooks().FindConn)
            found = PipeCatalogueHooks().FindConn(wanted);
        if (found)
            return found;
    }
    return item->FindPrefConnItem(pipe);
}

void TDataFittItem::SetEndDnFromPipe(TCatPipeItem *pipe, int end, quint8 d, qint32 type)
{
    TCatDztOrFittItem0 *item = GetCatItem();
    // Nothing changes for an undefined DN, a missing item or an end outside 1 to 3; the range
    // check also protects the FDn index further down.
    if (d == KNo || !item || end < 1 || end > 3)
        return;
    const qint32 ownType = item->GetConnType(end);
    if (IsUndefinedInt(ownType))
        return;
    TCatPipeItem *ownerPipe = item->GetOwnerPipe();
    // The index d belongs to the connection type of the giving end, so it is converted to this
    // end's own type before it is compared with the DNs on offer. When one of the pipes is missing
    // the free function takes over, with the given pipe on both sides if there is no owner pipe.
    const quint8 converted = pipe && ownerPipe ? pipe->ConvertSizeIndex(type, ownType, d, ownerPipe)
                                               : ConvertSizeIndex(type, ownType, d, pipe, ownerPipe ? ownerPipe : pipe);
    if (converted == KNo)
        return;
    // The DNs on offer depend on what the other two ends hold at this moment, so the order in
    // which a caller sets the ends affects the result.
    auto offered = [&]() -> quint32 {
        switch (end) {
        case 1: return item->GetDnSetFor(GetDn2Index(), GetDn3Index());
        case 2: return item->DnSetOf(GetDn1Index(), GetDn3Index());
        default: return item->GetDnSet3(GetDn1Index(), GetDn2Index());
        }
    };
    int found = NearestSetBit(offered(), converted);
    // When the rows that match ends 1 and 2 offer end 3 only a smaller DN, both ends are cleared
    // and the search runs again over all rows. They stay cleared afterwards, whatever the second
    // search finds.
    if (end == 3 && found != KNo && found < converted) {
        FDn[0] = FDn[1] = KNo;
        found = NearestSetBit(item->GetDnSet3(KNo, KNo), converted);
    }
    if (found == KNo || found < 0)
        return;
    // An end is only ever raised: with 4 set, a found 6 replaces it, while with 6 set, a found 4
    // is ignored.
    quint8 &current = FDn[end - 1];
    if (current == KNo || current < found)
        current = quint8(found);
}

void TDataFittItem::GetOutletRange(qint32 &min, qint32 &max) const
{
    min = UndefIntValue;
    max = 0;
    const auto *body = dynamic_cast<const TCatFittManifoldItem *>(GetCatItem());
    if (body) {
        const quint8 dn1 = GetDn1Index(), dn2 = GetDn2Index();
        // The first test that gives a count above 0 decides, and looser ones are not tried. For
        // DNs (3, 2) and rows (3, 2) with N 4 and 6 and (5, 2) with N 8, the range is 4 to 6. Rows
        // with N 255 are left out.
        for (TManifoldRowTest test : KManifoldRowTests) {
            if (max != 0)
                break;
            for (int i = 0; i < body->GetDnCount(); ++i) {
                const TFittManifoldItem *row = body->GetManifoldRow(i);
                if (!row || row->GetN() == 255 || !test(row->GetDn1Index(), row->GetDn2Index(), dn1, dn2))
                    continue;
                max = std::max<qint32>(max, row->GetN());
                min = IsUndefinedInt(min) ? row->GetN() : std::min<qint32>(min, row->GetN());
            }
        }
    }
    // An item that is no manifold body, or a body without a usable row, counts as having one
    // outlet.
    if (max == 0)
        max = 1;
    if (IsUndefinedInt(min))
        min = 1;
}

// Takes the first row with at least the wanted outlets, strictest DN test first, and copies its
// order data into the stored results. With 5 wanted and matching rows of 4 and 6 outlets, the
// second is taken and FN becomes 6, not 5. If no row has enough outlets nothing changes.
void TDataFittItem::PickManifoldRow(qint32 wanted)
{
    const auto *body = dynamic_cast<const TCatFittManifoldItem *>(GetCatItem());
    if (!body)
        return;
    const quint8 dn1 = GetDn1Index(), dn2 = GetDn2Index();
    for (TManifoldRowTest test : KManifoldRowTests)
        for (int i = 0; i < body->GetDnCount(); ++i) {
            const TFittManifoldItem *row = body->GetManifoldRow(i);
            if (!row || row->GetN() == 255 || row->GetN() < wanted ||
                !test(row->GetDn1Index(), row->GetDn2Index(), dn1, dn2))
                continue;
            SetR_CatSymbol(row->GetCatSymbol());
            FR_PriceCurrency = row->GetPriceCurrency();
            FR_PiecesInPackage = row->GetPiecesInPackage();
            FR_ItemPrice = row->GetItemPrice();
            FN = row->GetN();
            return;
        }
}

// Gives 255 for a null item and for a catalogue item without diameter rows.
quint8 FindFittDn1ForDn2(const TCustomDatDztItem *item, quint8 dn2)
{
    const auto *rows = item ? dynamic_cast<const TCatFittDnItem0 *>(item->GetCatItem()) : nullptr;
    return rows ? rows->FindDn1ForDn2(dn2) : KNo;
}

// ------------------------------------------------------------------ TFittItems

TFittItems::TFittItems(qint32 capacity)
    : TObjectCollection(capacity)
{
}

TFittItems::~TFittItems() = default;

// Starts with an empty chain of expanded items. False means that something below could not be
// added; what was entered until then stays in the list.
bool TFittItems::AddFitting(TCatItem *owner, TDataFittItem *fitting, quint32 flags)
{
    std::vector<const TCatItem *> expanding;
    return Add(owner, fitting, flags, expanding);
}

bool TFittItems::Add(TCatItem *owner, TDataFittItem *fitting, quint32 flags, std::vector<const TCatItem *> &expanding)
{
    if (!fitting)
        return false;
    fitting->SetListOwner(owner);
    TCatDztOrFittItem0 *item = fitting->GetCatItem();
    // The chain holds only the items above this one, so the same fitting may appear many times
    // side by side. If A contains B and B contains A again, the first A and B are listed and the
    // second A is reported and ends here; without this test the recursion would not end.
    if (item && std::find(expanding.begin(), expanding.end(), item) != expanding.end()) {
        // The catalogue data lead back to a fitting being expanded: this one is not listed.
        GetCurrentErrorsWriter()->AddErrorFmt(KMsgFittingCycle, {item->GetSymbol()});
        FHidden.emplace_back(fitting);
        return false;
    }
    // An invisible item is kept out of the list but is still expanded below, so its components and
    // additional fittings are listed.
    if (!item || item->GetVisible())
        Insert(fitting);
    else
        FHidden.emplace_back(fitting);
    if (!item)
        return true;
    expanding.push_back(item);
    bool ok = true;
    try {
        ok = AddSetComponents(owner, *fitting, expanding);
        // The call stands before "&& ok" so that it also runs after failed set components. An
        // exception from the set components, however, skips it, as both share the try block.
        ok = AddAdditionalFittings(owner, *fitting, flags, expanding) && ok;
    } catch (const std::exception &error) {
        ReportFailure(*fitting, QString::fromUtf8(error.what()));
        ok = false;
    }
    // Reached after a caught failure too; an item left in the chain would make its next use look
    // like a cycle.
    expanding.pop_back();
    return ok;
}

bool TFittItems::AddSetComponents(TCatItem *owner, TDataFittItem &fitting, std::vector<const TCatItem *> &expanding)
{
    TCatDztOrFittItem0 *item = fitting.GetCatItem();
    const TFittDn1Item *row = nullptr;
    if (const auto *set2 = dynamic_cast<const TCatFittSetDn2Item *>(item))
        row = set2->FindSetRow(fitting.GetDn1Index(), fitting.GetDn2Index());
    else if (const auto *set3 = dynamic_cast<const TCatFittSetDn3Item *>(item))
        row = set3->FindSetRow(fitting.GetDn1Index(), fitting.GetDn2Index(), fitting.GetDn3Index());
    const TSetComponents *components = SetComponentsOf(row);
    // A fitting that is no set, or has no components for its DNs, is a success and not a failure.
    if (!components)
        return true;
    bool ok = true;
    for (int i = 0; i < components->Count(); ++i) {
        const TSetItem *component = components->At(i);
        auto *componentItem = component ? dynamic_cast<TCatDztOrFittItem0 *>(component->GetCatItem()) : nullptr;
        if (!componentItem)
            continue;
        auto *added = new TDataFittItem(fitting.GetD_State(), component->GetN(), componentItem);
        // The component's DNs come from the set row as catalogued, not from the fitting's ends.
        added->SetDn1Index(component->GetDn1Index());
        added->SetDn2Index(component->GetDn2Index());
        added->SetDn3Index(component->GetDn3Index());
        ok = Add(owner, added, FittFlags::Plain, expanding) && ok;
    }
    return ok;
}

bool TFittItems::AddAdditionalFittings(TCatItem *owner, TDataFittItem &fitting, quint32 flags,
                                       std::vector<const TCatItem *> &expanding)
{
    TCatDztOrFittItem0 *item = fitting.GetCatItem();
    // Null when the list owner is no pipe; SetEndDnFromPipe handles that case.
    auto *pipe = dynamic_cast<TCatPipeItem *>(owner);
    bool ok = true;
    for (int i = 0; i < item->GetAddFittCount(); ++i) {
        TAddFittItem *entry = item->GetAddFittItem(i);
        auto *entryItem = entry ? dynamic_cast<TCatDztOrFittItem0 *>(entry->GetLinkedItem()) : nullptr;
        if (!entryItem || entryItem->GetTyp() == 189 || entryItem->GetTyp() == 190)
            continue;
        const TDnCodeRule rule = RuleOfDnCode(entry->GetStoredDnIndex());
        if (!Included(rule, flags))
            continue;
        const qint64 n = entry->GetN();
        const qint64 outlets = IsUndefinedInt(fitting.GetN()) ? 0 : fitting.GetN();
        qint64 count = qint64(fitting.GetCount()) * n;
        qint64 outletsTaken = outlets;
        // An N above 200 is no quantity but says how many outlets to take off: N 202 with 5
        // outlets leaves 3, and with 2 outlets leaves none, so the entry is dropped. The quantity
        // is then the fitting's own count.
        if (n > 200) {
            outletsTaken = outlets - (n - 200);
            if (outletsTaken < 1)
                continue;
            count = fitting.GetCount();
        }
        // For a fitting count of 2, N 3, 5 outlets and code 238 this gives 2 * 3 * (5 - 1) = 24.
        // An undefined outlet count was taken as 0, so such an entry falls out at the next test.
        if (rule.OutletsLess >= 0)
            count *= outletsTaken - rule.OutletsLess;
        if (count < 1)
            continue;
        // The product is formed in 64 bits and capped at the largest 32-bit value, so it cannot
        // wrap to a negative count.
        auto added = std::make_unique<TDataFittItem>(fitting.GetD_State(), qint32(std::min<qint64>(count, 0x7FFFFFFF)),
                                                     entryItem);
        auto endType = [item](int end) { return item->GetConnType(end); };
        auto endDn = [&fitting](int end) {
            return end == 1 ? fitting.GetDn1Index() : end == 2 ? fitting.GetDn2Index() : fitting.GetDn3Index();
        };
        if (rule.End == 4) {
            quint8 dn = endDn(1);
            qint32 type = endType(1);
            added->SetEndDnFromPipe(pipe, 1, dn, type);
            // An end without a DN takes over DN and type of the last defined end before it: DNs 5,
            // 255, 3 are passed on as 5, 5, 3. End 1 goes first because the DNs offered to the
            // later ends depend on it.
            for (int end = 2; end <= 3; ++end) {
                if (IsDefinedDn(endDn(end))) {
                    dn = endDn(end);
                    type = endType(end);
                }
                added->SetEndDnFromPipe(pipe, end, dn, type);
            }
        } else if (rule.End > 0) {
            // One end of the parent sets both ends of the added fitting. Rules with end 0 come to
            // neither branch and leave its DNs undefined.
            added->SetEndDnFromPipe(pipe, 1, endDn(rule.End), endType(rule.End));
            added->SetEndDnFromPipe(pipe, 2, endDn(rule.End), endType(rule.End));
        }
        // Nested fittings are expanded with Plain only, so the flags given to AddFitting act on
        // the first level alone.
        ok = Add(owner, added.release(), FittFlags::Plain, expanding) && ok;
    }
    return ok;
}

// Covers the listed fittings only; those put into FHidden are not part of the result.
void TFittItems::StoreAsResult(TObjectStream &stream)
{
    stream.WriteInteger(Count());
    for (int i = 0; i < Count(); ++i)
        if (TDataFittItem *fitting = Fitting(i))
            fitting->StoreAsResult(stream);
}
