/*
 * Implements the fitting items that group others: sets whose rows hold components, manifold bodies
 * with rows by outlet count, and series whose members name fittings by symbol. Components and
 * members refer to fittings by symbol and find the object later: a component on the first
 * GetCatItem, a member when SetOwnerCat runs. TSetComponents carries the list handling shared by
 * set rows and approach sets, and gives each component a pointer to its owner, from which the way
 * to an enclosing pipe is found. A series must be bound to a catalogue before its members give
 * fittings; Compact repeats that binding.
 */
#include "valves/fittings/CatFittGroups.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "lib/collections/IntSets.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeSeams.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/items/DztOrderNumber16.h"

ZRG_STREAM_CLASS(TSetItem, TSymbolAndDztOrFittCatItemAndN, 367)
ZRG_STREAM_CLASS(TFittSetDn2Item, TFittDn2Item, 372)
ZRG_STREAM_CLASS(TFittSetDn3Item, TFittDn3Item, 376)
ZRG_STREAM_CLASS(TCatFittSetDn2Item, TCatFittDn2Item, 374)
ZRG_STREAM_CLASS(TCatFittSetDn3Item, TCatFittDn3Item, 377)
ZRG_STREAM_CLASS(TFittManifoldItem, TFittDn2Item, 365)
ZRG_STREAM_CLASS(TCatFittManifoldItem, TCatFittDnItem0, 327)
ZRG_STREAM_CLASS(TCatFittSeriesItem, TCatFittItem00, 375)

namespace {
// A member of a fitting series that names no fitting of the catalogue (level 3).
constexpr qint32 KMsgUnknownMember = (3 << 16) | 2081;

// Only the asked value can be a wildcard: asked 255 matches a row with 3, but asked 3 does not
// match a row with 255.
bool AnyOr(quint8 asked, quint8 value) { return asked == 255 || asked == value; }

// A manifold row of the 16-bit catalogue: N, a filler byte, price, order number.
constexpr int KManifoldRow16 = 1 + 1 + 6 + 15;
} // namespace

// ------------------------------------------------------------------ TSetItem

TSetItem::TSetItem() = default;

TSetItem::TSetItem(const QString &symbol) { SetSymbol(symbol); }

TSetItem::~TSetItem() = default;

qint32 TSetItem::GetPipeType() const { return FPipeType == 255 ? UndefInt : qint32(FPipeType); }

void TSetItem::SetPipeType(qint32 value) { FPipeType = ToByte(value); }

// Climbs from the owner row to a catalogue item, then to its pipe. An approach row leads to its
// set, a diameter row to its item, and a component passes the question on to its own owner; common
// components of an approach set have the catalogue item itself as owner. Without an owner each
// cast gives null and so does the result. The owner chain must not form a circle, or the recursion
// would not end.
TCatPipeItem *TSetItem::FindOwnerPipe() const
{
    TCatItem *item = nullptr;
    if (auto *approach = dynamic_cast<TApproachSetDnItem *>(FOwnerRow))
        item = approach->GetOwnerSet();
    else if (auto *row = dynamic_cast<TDztDNOrPresetOrTcyrItem0 *>(FOwnerRow))
        item = row->GetOwnerItem();
    else if (auto *component = dynamic_cast<TSetItem *>(FOwnerRow))
        return component->FindOwnerPipe();
    else
        item = dynamic_cast<TCatItem *>(FOwnerRow);
    if (auto *pipe = dynamic_cast<TCatPipeItem *>(item))
        return pipe;
    if (auto *fitting = dynamic_cast<TCatDztOrFittItem0 *>(item))
        return fitting->GetOwnerPipe();
    return nullptr;
}

TCatItem *TSetItem::GetCatItem() const
{
    // A link found earlier is answered without a new search.
    if (TCatItem *linked = GetCatItemLink())
        return linked;
    const QString symbol = GetSymbol();
    if (IsBlankText(symbol))
        return nullptr;
    TCatItem *found = nullptr;
    // The pipe's own fittings come first, so a symbol present in both places means the embedded
    // one; the hook is asked only if that search fails and the hook is installed.
    if (TCatPipeItem *pipe = FindOwnerPipe())
        found = pipe->FindFittingItem(symbol);
    if (!found && PipeCatalogueHooks().FindFitting)
        found = PipeCatalogueHooks().FindFitting(symbol);
    // The getter is const but keeps what it found. A null result is not remembered as a miss: the
    // next call searches again.
    const_cast<TSetItem *>(this)->SetCatItemLink(found);
    return found;
}

bool TSetItem::IsEmpty() const
{
    // One defined byte is enough to keep a component: Dn1Index 3 without a symbol is not empty.
    return IsBlankText(GetSymbol()) && FN == 255 && FPipeType == 255 && FDn[0] == 255 && FDn[1] == 255 &&
           FDn[2] == 255;
}

void TSetItem::Load(TObjectStream &stream)
{
    TSymbolAndDztOrFittCatItemAndN::Load(stream);
    // Five bytes follow the parent's part: N, PipeType and the three DN indexes, in the order
    // Store writes them.
    FN = stream.ReadByte();
    FPipeType = stream.ReadByte();
    for (quint8 &dn : FDn)
        dn = stream.ReadByte();
}

void TSetItem::Store(TObjectStream &stream)
{
    TSymbolAndDztOrFittCatItemAndN::Store(stream);
    stream.WriteByte(FN);
    stream.WriteByte(FPipeType);
    for (quint8 dn : FDn)
        stream.WriteByte(dn);
}

void TSetItem::CopyFieldsTo(TStreamableObject &target)
{
    TSymbolAndDztOrFittCatItemAndN::CopyFieldsTo(target);
    auto &copy = static_cast<TSetItem &>(target);
    copy.FPipeType = FPipeType;
    std::copy(std::begin(FDn), std::end(FDn), copy.FDn);
    // For the moment the copy points to the source's owner; TSetComponents::CopyTo puts the right
    // one in place through Adopt.
    copy.FOwnerRow = FOwnerRow;
}

// ------------------------------------------------------------------ set components

TSetComponents::TSetComponents()
    : FItems(std::make_unique<TObjectCollection>(1, &TSetItem::StaticClass()))
{
}

TSetComponents::~TSetComponents() = default;

int TSetComponents::Count() const { return FItems->Count(); }

TSetItem *TSetComponents::At(int index) const
{
    // Null means either an index out of range or an entry of another class, so callers test the
    // result even inside a counted loop.
    return index >= 0 && index < FItems->Count() ? dynamic_cast<TSetItem *>(FItems->At(index)) : nullptr;
}

void TSetComponents::Insert(int index, TSetItem *item, TLinesItem *owner)
{
    if (!item)
        return;
    item->SetOwnerRow(owner);
    // An index equal to the count, or a negative one, appends.
    if (index >= 0 && index < FItems->Count())
        FItems->InsertAt(index, item);
    else
        FItems->Insert(item);
}

void TSetComponents::Delete(int index)
{
    if (index >= 0 && index < FItems->Count())
        FItems->FreeAt(index);
}

bool TSetComponents::AllEmpty() const
{
    // Entries of another class do not count as content, and a list without entries is empty.
    for (int i = 0; i < FItems->Count(); ++i)
        if (const TSetItem *item = At(i); item && !item->IsEmpty())
            return false;
    return true;
}

void TSetComponents::Compact()
{
    // Goes from the end because FreeAt moves the later entries down; a forward loop would skip the
    // one after each freed entry.
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (const TSetItem *item = At(i); !item || item->IsEmpty())
            FItems->FreeAt(i);
}

void TSetComponents::Adopt(TLinesItem *owner)
{
    for (int i = 0; i < FItems->Count(); ++i)
        if (TSetItem *item = At(i))
            item->SetOwnerRow(owner);
}

void TSetComponents::CopyTo(TSetComponents &target, TLinesItem *owner) const
{
    TStreamableObject *copy = nullptr;
    FItems->GetCopy(copy);
    // The target's former components are freed here; pointers to them taken before the call are no
    // longer valid.
    target.FItems.reset(static_cast<TObjectCollection *>(copy));
    target.Adopt(owner);
}

void TSetComponents::Load(TObjectStream &stream, TLinesItem *owner)
{
    // Old components are dropped first, so that reading twice into one object does not mix two
    // lists.
    FItems->FreeAll();
    FItems->Load(stream);
    // A stream may name another class in the list: only components are kept.
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (!At(i))
            FItems->FreeAt(i);
    Adopt(owner);
}

void TSetComponents::Store(TObjectStream &stream) const { FItems->Store(stream); }

// ------------------------------------------------------------------ set rows

TFittSetDn2Item::TFittSetDn2Item() = default;
TFittSetDn2Item::~TFittSetDn2Item() = default;

// The components are compacted after the row's own part. This does not remove the row itself, even
// if nothing is left in it; IsEmpty tells that to the holder of the rows.
void TFittSetDn2Item::Compact()
{
    TFittDn2Item::Compact();
    FComponents.Compact();
}

void TFittSetDn2Item::Load(TObjectStream &stream)
{
    TFittDn2Item::Load(stream);
    // The row's own fields come first in the stream, then the component list, as in Store.
    FComponents.Load(stream, this);
}

void TFittSetDn2Item::Store(TObjectStream &stream)
{
    TFittDn2Item::Store(stream);
    FComponents.Store(stream);
}

void TFittSetDn2Item::CopyFieldsTo(TStreamableObject &target)
{
    TFittDn2Item::CopyFieldsTo(target);
    auto &copy = static_cast<TFittSetDn2Item &>(target);
    // The copied row, not this one, becomes the owner of the cloned components.
    FComponents.CopyTo(copy.FComponents, &copy);
}

TFittSetDn3Item::TFittSetDn3Item() = default;
TFittSetDn3Item::~TFittSetDn3Item() = default;

// The two set row classes have different parents and each holds its own FComponents, so a change
// in how components are handled has to be made in both.
void TFittSetDn3Item::Compact()
{
    TFittDn3Item::Compact();
    FComponents.Compact();
}

void TFittSetDn3Item::Load(TObjectStream &stream)
{
    TFittDn3Item::Load(stream);
    FComponents.Load(stream, this);
}

void TFittSetDn3Item::Store(TObjectStream &stream)
{
    TFittDn3Item::Store(stream);
    FComponents.Store(stream);
}

void TFittSetDn3Item::CopyFieldsTo(TStreamableObject &target)
{
    TFittDn3Item::CopyFieldsTo(target);
    auto &copy = static_cast<TFittSetDn3Item &>(target);
    FComponents.CopyTo(copy.FComponents, &copy);
}

// The result points into the row and lives only as long as the row does. A null row gives null,
// because a dynamic_cast of null is null.
const TSetComponents *SetComponentsOf(const TFittDn1Item *row)
{
    if (const auto *set2 = dynamic_cast<const TFittSetDn2Item *>(row))
        return &set2->Components();
    if (const auto *set3 = dynamic_cast<const TFittSetDn3Item *>(row))
        return &set3->Components();
    return nullptr;
}

// ------------------------------------------------------------------ sets

TCatFittSetDn2Item::TCatFittSetDn2Item() { SetVisible(false); }
TCatFittSetDn2Item::~TCatFittSetDn2Item() = default;

// Here 255 is no wildcard, unlike in the manifold queries: it finds only a row whose index is
// itself undefined. Rows of another class are passed over.
TFittSetDn2Item *TCatFittSetDn2Item::FindSetRow(quint8 dn1, quint8 dn2) const
{
    for (int i = 0; i < GetDnCount(); ++i)
        if (auto *row = dynamic_cast<TFittSetDn2Item *>(GetRow(i));
            row && row->GetDn1Index() == dn1 && row->GetDn2Index() == dn2)
            return row;
    return nullptr;
}

TCatFittSetDn3Item::TCatFittSetDn3Item() { SetVisible(false); }
TCatFittSetDn3Item::~TCatFittSetDn3Item() = default;

TFittSetDn3Item *TCatFittSetDn3Item::FindSetRow(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    // The comparison is left to the row's Matches, so the rule for the three DNs is kept in the
    // row class.
    for (int i = 0; i < GetDnCount(); ++i)
        if (auto *row = dynamic_cast<TFittSetDn3Item *>(GetRow(i)); row && row->Matches(dn1, dn2, dn3))
            return row;
    return nullptr;
}

// ------------------------------------------------------------------ manifold bodies

TFittManifoldItem::TFittManifoldItem() = default;
TFittManifoldItem::~TFittManifoldItem() = default;

QString TFittManifoldItem::GetSize() const
{
    const auto *owner = dynamic_cast<const TCatFittDnItem0 *>(GetOwnerItem());
    // The outlet count is handed over as the third size; 255 is turned into the undefined mark
    // first, so that it is not taken for 255 outlets. A row without a fitting DN item as owner has
    // no size text.
    return owner ? owner->FormatDnSizes(GetDn1Index(), GetDn2Index(), FN == 255 ? UndefInt : qint32(FN), 255)
                 : QString();
}

void TFittManifoldItem::Load(TObjectStream &stream)
{
    TFittDn2Item::Load(stream);
    FN = stream.ReadByte();
}

void TFittManifoldItem::Store(TObjectStream &stream)
{
    TFittDn2Item::Store(stream);
    stream.WriteByte(FN);
}

void TFittManifoldItem::CopyFieldsTo(TStreamableObject &target)
{
    TFittDn2Item::CopyFieldsTo(target);
    static_cast<TFittManifoldItem &>(target).FN = FN;
}

TCatFittManifoldItem::TCatFittManifoldItem() = default;
TCatFittManifoldItem::~TCatFittManifoldItem() = default;

TFittManifoldItem *TCatFittManifoldItem::GetManifoldRow(int index) const
{
    return dynamic_cast<TFittManifoldItem *>(GetRow(index));
}

// Collects Dn2Index values as bits: rows with 3 and 5 give 8 + 32 = 40. Indexes from 32 up, 255
// among them, are left out, since a 32-bit set has no bit for them and such a shift is undefined
// in C++. The second argument is ignored.
quint32 TCatFittManifoldItem::DnSetOf(quint8 dn1, quint8) const
{
    quint32 set = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && AnyOr(dn1, row->GetDn1Index()) && row->GetDn2Index() < 32)
            set |= 1u << row->GetDn2Index();
    return set;
}

qint32 TCatFittManifoldItem::GetOutletCount(quint8 dn1, quint8 dn2) const
{
    qint32 n = UndefInt;
    // The loop does not stop at a match, so the row order matters: rows with N 2, 4 and 3 for the
    // same DNs give 3, neither the first nor the largest.
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittManifoldItem *row = GetManifoldRow(i);
            row && AnyOr(dn1, row->GetDn1Index()) && AnyOr(dn2, row->GetDn2Index()))
            n = row->GetN();
    return n;
}

QString TCatFittManifoldItem::GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    // Naming TCatDztOrFittItem0 passes over the direct parent TCatFittDnItem0; the price,
    // currency, package and connector queries below do the same.
    return TCatDztOrFittItem0::GetCatSymbolForDn(dn1, dn2, dn3);
}

double TCatFittManifoldItem::GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    return TCatDztOrFittItem0::GetPriceForDn(dn1, dn2, dn3);
}

qint32 TCatFittManifoldItem::GetPriceCurrencyForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    return TCatDztOrFittItem0::GetPriceCurrencyForDn(dn1, dn2, dn3);
}

double TCatFittManifoldItem::GetPiecesInPackageForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    return TCatDztOrFittItem0::GetPiecesInPackageForDn(dn1, dn2, dn3);
}

// The 16-bit layout has one pair of DNs for the whole body, not one per row. They come from the
// first row with a defined Dn1Index, and the DNs of rows that differ from it are not written.
void TCatFittManifoldItem::StoreRows16(TObjectStream &stream)
{
    const TFittDn1Item *first = nullptr;
    for (int i = 0; i < GetDnCount() && !first; ++i)
        if (const TFittDn1Item *row = GetRow(i); row && row->GetDn1Index() != 255)
            first = row;
    const qint32 dn2 = first && first->GetDn2Index() != 255 ? first->GetDn2Index() : UndefInt;
    stream.WriteCompactInt(first ? first->GetDn1Index() : UndefInt);
    stream.WriteCompactInt(dn2);
    // The set holds the single bit of dn2: 5 gives 32. The range test keeps an undefined or too
    // large value from being used as a shift and writes 0 for it.
    stream.WriteCardinal(dn2 >= 0 && dn2 < 32 ? 1u << dn2 : 0u);
    WriteArrayHeader16(stream, GetDnCount(), KManifoldRow16);
    for (int i = 0; i < GetDnCount(); ++i) {
        // The header already announced GetDnCount records, so a row of another class still takes
        // up its 23 bytes, filled with undefined values and an empty number.
        const TFittManifoldItem *row = GetManifoldRow(i);
        stream.WriteByte(row ? row->GetN() : 255);
        stream.WriteByte(0);
        stream.WriteReal48(row ? row->GetItemPrice() : UndefReal);
        WriteFixedText16(stream, row ? row->GetCatSymbol() : QString(), 15);
    }
}

void TCatFittManifoldItem::LoadRows16(TObjectStream &stream)
{
    // An undefined DN stays undefined rather than becoming the low byte of its mark.
    auto dnByte = [](qint32 value) { return IsUndefinedInt(value) ? 255 : value & 0xFF; };
    const qint32 dn1 = dnByte(stream.ReadCompactInt());
    const qint32 dn2 = dnByte(stream.ReadCompactInt());
    // Read only to move past it; the DN set can be worked out from the rows.
    stream.ReadCardinal();
    const qint32 count = ReadCheckedArray16(stream, KManifoldRow16, GetClassNameText());
    for (qint32 i = 0; i < count; ++i) {
        const quint8 n = stream.ReadByte();
        stream.ReadByte();
        const double price = ReadPrice48(stream);
        const QString number = ReadFixedText16(stream, 15);
        // Tested only after the whole record is read, for leaving earlier would start the next
        // record in the middle of this one. A record without an order number makes no row, so a
        // body may come back with fewer rows than were written.
        if (number.isEmpty())
            continue;
        auto *row = new TFittManifoldItem();
        // Each row gets the DNs of the header, so rows from one such body differ only in N, price
        // and order number.
        row->SetDn1Index(dn1);
        row->SetDn2Index(dn2);
        row->SetN(n);
        row->SetItemPrice(price);
        row->SetCatSymbol(number);
        AddRow(row);
    }
}

QString TCatFittManifoldItem::GetConnSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    return TCatDztOrFittItem0::GetConnSymbolForDn(dn1, dn2, dn3);
}

// ------------------------------------------------------------------ series

TCatFittSeriesItem::TCatFittSeriesItem() = default;

TCatFittSeriesItem::~TCatFittSeriesItem() = default;

// The arrow on FMembers reaches the collection beneath; the dot calls its own methods, which deal
// with series rows and their fittings.
qint32 TCatFittSeriesItem::GetSubItemCount() const { return FMembers->Count(); }

TLinesItem *TCatFittSeriesItem::GetSubItem(qint32 index) const { return GetMemberRow(index); }

TSeriesItem *TCatFittSeriesItem::GetMemberRow(int index) const { return FMembers.Row(index); }

TCatDztOrFittItem0 *TCatFittSeriesItem::MemberItem(int index) const { return FMembers.Item(index); }

void TCatFittSeriesItem::InsertMember(int index, TSeriesItem *member) { FMembers.Insert(this, index, member); }

void TCatFittSeriesItem::DeleteMember(int index) { FMembers.Delete(index); }

// Takes the first match in list order, so the members have to stand from small to large for the
// result to be the nearest size. With 0.015, 0.020 and 0.025, a size of 0.0205 asks for at least
// 0.0195 and gives the 0.020 fitting; 0.030 fits none and gives the last one. Members that are not
// TCatFittItem0 or have no size are skipped in the search, but the fallback does not look at the
// size.
TCatDztOrFittItem0 *TCatFittSeriesItem::FindItemBySize(double size) const
{
    const int count = FMembers->Count();
    for (int i = 0; i < count; ++i) {
        const auto *fitting = dynamic_cast<const TCatFittItem0 *>(MemberItem(i));
        if (!fitting)
            continue;
        const double own = fitting->GetSizeInBaseUnits();
        if (!IsUndefinedReal(own) && own >= size - 0.001)
            return MemberItem(i);
    }
    return count > 0 ? dynamic_cast<TCatFittItem0 *>(MemberItem(count - 1)) : nullptr;
}

void TCatFittSeriesItem::AdoptMembers() { FMembers.Adopt(this); }

void TCatFittSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    // The first catalogue stays the owner. A later call with another one does not move the series;
    // that catalogue only serves as the second place for finding members.
    if (!GetOwnerCat())
        TCatFittItem00::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    // With owner A and a call for B, members are resolved with A and B; with a null argument A
    // stands in both places.
    TCustomCat *other = cat ? cat : owner;
    for (int i = 0; i < FMembers->Count(); ++i) {
        TSeriesItem *row = GetMemberRow(i);
        if (!row)
            continue;
        TCatItem *found = ResolveSeriesMember(owner, other, row->GetSymbol());
        // Only valve or fitting items (or the index entries of an indexed catalogue) are members.
        if (found && !dynamic_cast<TCatDztOrFittItem0 *>(found) && !dynamic_cast<TIndCatItem *>(found))
            found = nullptr;
        // A series as a member could lead back to this one: it counts as not found.
        if (found == this || (found && found->GetIsSeries()))
            found = nullptr;
        // Set even if nothing was found, so that a link from an earlier binding does not survive.
        row->SetCatItemLink(found);
        row->SetSeries(this);
        // An unknown member is reported but its row stays, so it can still be bound by a later
        // call. The pipe's symbol is added to the message to tell which embedded catalogue is
        // meant.
        if (!found) {
            QString symbol = row->GetSymbol();
            if (const TCatPipeItem *pipe = GetOwnerPipe())
                symbol += QStringLiteral(" (rury \"%1\")").arg(pipe->GetSymbol());
            GetCurrentErrorsWriter()->AddErrorFmt(KMsgUnknownMember, {GetSymbol(), symbol});
            continue;
        }
        // An index entry is linked like any member, but the type and the series option are not
        // exchanged with it.
        if (found->GetOption(KOptIndexEntry))
            continue;
        // Only a type of 0 is filled in, so the first bound member with another type decides and
        // later members do not change it.
        if (GetTyp() == 0)
            SetTyp(found->GetTyp());
        // The option is handed down from the series to the fitting, not the other way.
        if (GetOption(KOptSeriesMember))
            found->SetOption(KOptSeriesMember, true);
    }
}

void TCatFittSeriesItem::AfterAddToCat(TCustomCat *cat)
{
    TCatFittItem00::AfterAddToCat(cat);
    // The first member decides here and replaces a type set before; if it is not bound, the type
    // is left as it is.
    if (FMembers->Count() > 0)
        if (const TCatDztOrFittItem0 *item = MemberItem(0))
            SetTyp(item->GetTyp());
}

void TCatFittSeriesItem::Compact()
{
    TCatFittItem00::Compact();
    FMembers->Compact();
    // The type must go back to 0 first, because SetOwnerCat fills in only a 0; otherwise the type
    // of a member removed just now could remain.
    SetTyp(0);
    TCustomCat *owner = GetOwnerCat();
    // Passing the present owner leaves it unchanged but binds the remaining members anew, so
    // unknown ones are reported again.
    SetOwnerCat(owner);
    AfterAddToCat(owner);
}

void TCatFittSeriesItem::Load(TObjectStream &stream)
{
    TCatFittItem00::Load(stream);
    FMembers->FreeAll();
    FMembers->Load(stream);
    // Entries that are not series rows are freed from the end backwards, before the rest are
    // adopted.
    for (int i = FMembers->Count() - 1; i >= 0; --i)
        if (!GetMemberRow(i))
            FMembers->FreeAt(i);
    // This sets only the owner; the fittings behind the symbols are looked up in SetOwnerCat.
    AdoptMembers();
}

void TCatFittSeriesItem::Store(TObjectStream &stream)
{
    TCatFittItem00::Store(stream);
    FMembers->Store(stream);
}

void TCatFittSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatFittItem00::CopyFieldsTo(target);
    auto &copy = static_cast<TCatFittSeriesItem &>(target);
    // The copy is passed along as the series the new members belong to.
    copy.FMembers.CopyFrom(FMembers, &copy);
}
