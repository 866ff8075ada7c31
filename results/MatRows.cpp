/*
 * Builds and stores the material rows and sub-rows that installation items are merged into. A row
 * takes its texts and types from a watched catalogue item, or from a held symbol while there is
 * none, and a sub-row takes them from its owner row. Offered items reach a row through
 * AddToSubItems, where the list's events match, create and increase sub-rows. Loading restores
 * plain values first; ResolveAfterLoad must follow to bind the row to the catalogue and enter its
 * sub-rows in the list's table. Stored fields carry no tags, so each Load must read in exactly the
 * order its Store writes, parent part first.
 */
#include "results/MatRows.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/items/IndCatItem.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "project/items/DatInstItem.h"
#include "lib/text/TextChecksums.h"
#include "results/MatCat.h"
#include "results/MatItems.h"

namespace {
// Stored zero prices and counts mean "none".
double ReadPrice(TObjectStream &stream)
{
    // Only an exact zero is replaced. An undefined marker that was stored comes back unchanged, so
    // undefined prices survive a round trip.
    const double value = stream.ReadDouble();
    return value == 0.0 ? UndefReal : value;
}
qint32 ReadCount(TObjectStream &stream)
{
    const qint32 value = stream.ReadInteger();
    return value == 0 ? UndefInt : value;
}
qint32 SumCounts(qint32 a, qint32 b)
{
    // The sum starts at 0, so without this test two undefined counts would give 0 instead of
    // undefined. With one defined count the other is skipped: undefined and 3 give 3.
    if (a == UndefInt && b == UndefInt)
        return UndefInt;
    qint32 sum = 0;
    AddInt(sum, a);
    AddInt(sum, b);
    return sum;
}
void Increment(qint32 &count)
{
    // The undefined marker is an ordinary integer, so adding 1 to it would give a meaningless
    // count; the first element therefore starts at 1.
    count = count == UndefInt ? 1 : count + 1;
}
// The integer marker has to become the real marker, as a plain cast would turn it into a normal
// number that IsUndefinedReal no longer recognises.
double CountToReal(qint32 count) { return count == UndefInt ? UndefReal : double(count); }
} // namespace

double ByOccurrence(qint32 occurrence, double both, double existing, double added)
{
    double value = 0;
    switch (occurrence) {
    case 0: value = both; break;
    case 1: value = existing; break;
    case 2: value = added; break;
    default: return 0;
    }
    // Callers get a number they can print or add up without testing for the undefined marker
    // themselves.
    return IsUndefinedReal(value) ? 0 : value;
}

// ------------------------------------------------------------------ TCustomMatItem

ZRG_STREAM_CLASS_INHERITED(TCustomMatItem, TLinesItem)

TCustomMatItem::TCustomMatItem() = default;

// Takes the row off the catalogue item's watcher list, so that the item does not notify a
// destroyed row later.
TCustomMatItem::~TCustomMatItem() { SetCatItemRef(nullptr); }

void TCustomMatItem::SetCatItemRef(TCatItem *item)
{
    // Setting the same item again must not register the row as a watcher a second time.
    if (item == FCatItem)
        return;
    // The old item is released before the pointer is overwritten, which keeps one registration for
    // the one item held.
    if (FCatItem)
        FCatItem->RemoveWatcher(this);
    FCatItem = item;
    if (item)
        item->AddWatcher(this);
}

void TCustomMatItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    // The pointer is cleared directly rather than through SetCatItemRef, so RemoveWatcher is not
    // called on the item that is sending the notification. The parent class still receives every
    // notification, whatever its operation.
    if (operation == 1 && object == FCatItem)
        FCatItem = nullptr;
    TLinesItem::ObjectNotification(object, operation);
}

TCatItem *TCustomMatItem::GetSourceItem() const
{
    // A material catalogue item that resolves to no source falls through to the item itself. With
    // no catalogue item the cast gives null and so does the method, which is why the getters below
    // test the result.
    if (auto *mat = dynamic_cast<TCustomMatCatItem *>(FCatItem))
        if (TCatItem *source = mat->ResolveSourceItem())
            return source;
    return FCatItem;
}

double TCustomMatItem::GetPrice() const { return SumReal(FPricePro, FPriceExi); }

qint32 TCustomMatItem::GetTyp() const
{
    // The source is resolved again on each call and nothing is cached, so a newly bound catalogue
    // item shows at once in this getter and those that follow.
    const TCatItem *source = GetSourceItem();
    return source ? source->GetTyp() : UndefInt;
}

qint32 TCustomMatItem::GetTypExt() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetTypExt() : UndefInt;
}

QString TCustomMatItem::GetSymbol() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetSymbol() : FHeldSymbol;
}

QString TCustomMatItem::GetDisplaySymbol() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetDisplaySymbol() : FHeldSymbol;
}

QString TCustomMatItem::GetDisplayProducer() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetDisplayProducer() : QString();
}

QString TCustomMatItem::GetDescription() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetDescription() : QString();
}

QString TCustomMatItem::GetProducer() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetProducer() : QString();
}

QPixmap *TCustomMatItem::GetGlyph() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetGlyph() : TLinesItem::GetGlyph();
}

QString TCustomMatItem::GetTypText() const
{
    const TCatItem *source = GetSourceItem();
    return source ? source->GetTypText() : TLinesItem::GetTypText();
}

// A plain row keeps no sub-rows, so the offered item is ignored here; TCustomMatItemWithSubitems
// overrides this.
void TCustomMatItem::AddToSubItems(TMatItems &, TLinesItem *) {}

void TCustomMatItem::ResolveAfterLoad(TMatCat *matCat, TCustomSortedCollection *)
{
    if (matCat) {
        // The stricter lookup by symbol and pipe symbol goes first; FindItemExOrNoPipe is tried
        // only when it finds nothing.
        TCatItem *item = matCat->FindItemEx(FHeldSymbol, FHeldPipeSymbol);
        if (!item)
            item = matCat->FindItemExOrNoPipe(FHeldSymbol, FHeldPipeSymbol);
        SetCatItemRef(item);
        // Once bound, the symbol comes from the catalogue. When nothing was found the held symbol
        // stays, because GetSymbol and GetDisplaySymbol fall back on it.
        if (item)
            FHeldSymbol.clear();
    }
    // The held pipe symbol serves this one lookup and is dropped whatever the outcome, even
    // without a catalogue.
    FHeldPipeSymbol.clear();
}

void TCustomMatItem::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    const QString key = stream.ReadString();
    // The key is split at the first bar: "A1|P2" gives symbol "A1" and pipe symbol "P2", while
    // "A1" has no bar and becomes the symbol whole.
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    FHeldSymbol = bar < 0 ? key : key.left(bar);
    FHeldPipeSymbol = bar < 0 ? QString() : key.mid(bar + 1);
    FDisplaySourceSymbol = stream.ReadString();
    FPricePro = ReadPrice(stream);
    FPriceExi = ReadPrice(stream);
}

void TCustomMatItem::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    QString key = GetSymbol();
    if (IsBlankText(key))
        key = GetDisplaySymbol();
    // The bar is added only for a non-empty pipe symbol, so a key without one reads back as a bare
    // symbol.
    if (const TCatItem *source = GetSourceItem(); source && !source->GetPipeSymbol().isEmpty())
        key += QLatin1Char('|') + source->GetPipeSymbol();
    stream.WriteString(key);
    stream.WriteString(FDisplaySourceSymbol);
    stream.WriteDouble(FPricePro);
    stream.WriteDouble(FPriceExi);
}

// ------------------------------------------------------------------ with sub-rows

ZRG_STREAM_CLASS_INHERITED(TCustomMatItemWithSubitems, TCustomMatItem)

TCustomMatItemWithSubitems::TCustomMatItemWithSubitems() : FSubItems(new TMatSubItemsCollection(0))
{
    // Sub-rows that compare equal in the sort order must all be kept. Whether an item joins an
    // existing sub-row is decided in AddToSubItems, not by this collection.
    FSubItems->SetDuplicates(true);
}

TCustomMatItemWithSubitems::~TCustomMatItemWithSubitems() { delete FSubItems; }

bool TCustomMatItemWithSubitems::HasExi() const
{
    for (qint32 i = 0; i < FSubItems->Count(); ++i)
        if (auto *sub = dynamic_cast<TCustomMatSubItem *>(FSubItems->At(i)); sub && sub->HasExi())
            return true;
    return false;
}

bool TCustomMatItemWithSubitems::HasPro() const
{
    for (qint32 i = 0; i < FSubItems->Count(); ++i)
        if (auto *sub = dynamic_cast<TCustomMatSubItem *>(FSubItems->At(i)); sub && sub->HasPro())
            return true;
    return false;
}

qint32 TCustomMatItemWithSubitems::GetLineCount() const
{
    // Zero means "not counted yet". Whatever changes the sub-rows has to reset the field to 0, as
    // AddToSubItems, Load and ResolveAfterLoad do.
    if (FLineCount == 0)
        FLineCount = FSubItems->GetLineCount();
    return FLineCount;
}

void TCustomMatItemWithSubitems::UpdateLineCount() { FLineCount = 0; }

void TCustomMatItemWithSubitems::AddToSubItems(TMatItems &matItems, TLinesItem *instItem)
{
    if (auto *inst = dynamic_cast<TCustomDatInstItem *>(instItem); inst && !inst->IncludeInMaterials())
        return;
    TCustomMatSubItem *found = nullptr;
    // The search is linear because an installation item is matched by an event, which need not
    // agree with the sort order of the sub-rows. The first match ends it.
    if (matItems.OnCompareInstItemAndSubItem)
        for (qint32 i = 0; i < FSubItems->Count() && !found; ++i) {
            auto *sub = dynamic_cast<TCustomMatSubItem *>(FSubItems->At(i));
            // Preset to "different", so a handler that leaves the result alone does not produce a
            // match.
            qint32 result = 1;
            if (sub)
                matItems.OnCompareInstItemAndSubItem(&matItems, instItem, sub, result);
            if (sub && result == 0)
                found = sub;
        }
    // The handler receives a null pointer and may leave it null; then no sub-row is added and
    // nothing is increased.
    if (!found && matItems.OnGetNewMatSubItem) {
        matItems.OnGetNewMatSubItem(&matItems, instItem, found);
        if (found) {
            // The owner is set before the inserts because a sub-row's symbol and texts come from
            // it, and the inserts may compare sub-rows by them.
            found->SetOwner(this);
            FSubItems->Insert(found);
            // The same object stands in the row's own collection and in the list's table of all
            // sub-rows, which does not own it.
            matItems.AllSubItems().Insert(found);
            FLineCount = 0;
        }
    }
    // Runs for a matched sub-row and for one just created, so the first item also passes through
    // the increase.
    if (found && matItems.OnIncMatSubItem)
        matItems.OnIncMatSubItem(&matItems, instItem, found);
}

void TCustomMatItemWithSubitems::ResolveAfterLoad(TMatCat *matCat, TCustomSortedCollection *subItemsList)
{
    // The row is bound first, so that sub-rows sorted into the list below already answer with the
    // catalogue's texts.
    TCustomMatItem::ResolveAfterLoad(matCat, subItemsList);
    for (qint32 i = 0; i < FSubItems->Count(); ++i)
        if (auto *sub = dynamic_cast<TCustomMatSubItem *>(FSubItems->At(i))) {
            sub->SetOwner(this);
            if (subItemsList)
                subItemsList->Insert(sub);
        }
    FLineCount = 0;
}

void TCustomMatItemWithSubitems::Load(TObjectStream &stream)
{
    TCustomMatItem::Load(stream);
    FSubItems->FreeAll();
    // Read in the stored order; the list gives the sub-row comparison after loading.
    const auto compare = std::move(FSubItems->OnCompareItems);
    // With every comparison equal and duplicates allowed, the real order, which may need owners
    // and catalogue items not yet set, is not consulted while reading.
    FSubItems->OnCompareItems = [](const void *, const void *) { return qint32(0); };
    try {
        FSubItems->Load(stream);
    } catch (...) {
        // A failed read must also give the comparison back, or the row would go on treating all
        // its sub-rows as equal.
        FSubItems->OnCompareItems = compare;
        throw;
    }
    FSubItems->OnCompareItems = compare;
    for (qint32 i = 0; i < FSubItems->Count(); ++i) {
        auto *sub = dynamic_cast<TCustomMatSubItem *>(FSubItems->At(i));
        // An element of another class fails the whole load.
        if (!sub)
            throw EObjectStream(-7, {});
        sub->SetOwner(this);
    }
    FLineCount = 0;
}

void TCustomMatItemWithSubitems::Store(TObjectStream &stream)
{
    TCustomMatItem::Store(stream);
    // Stored with its capacity: kept at the count, so that a row reads back and stores the same.
    FSubItems->Pack();
    FSubItems->Store(stream);
}

// ------------------------------------------------------------------ TMatItemWithSubitems

ZRG_STREAM_CLASS(TMatItemWithSubitems, TCustomMatItemWithSubitems, KCodeMatItemWithSubitems)

TMatItemWithSubitems::TMatItemWithSubitems() = default;

qint32 TMatItemWithSubitems::GetCount() const { return SumCounts(FCountPro, FCountExi); }

void TMatItemWithSubitems::IncCount(bool existing) { Increment(existing ? FCountExi : FCountPro); }

bool TMatItemWithSubitems::HasExi() const
{
    // The undefined marker is tested on its own, so the result does not depend on its sign. A row
    // without a count of its own can still answer true through a sub-row.
    return (FCountExi != UndefInt && FCountExi > 0) || TCustomMatItemWithSubitems::HasExi();
}

bool TMatItemWithSubitems::HasPro() const
{
    return (FCountPro != UndefInt && FCountPro > 0) || TCustomMatItemWithSubitems::HasPro();
}

qint32 TMatItemWithSubitems::GetLineCount() const
{
    // The description lines are added outside the cached count, so SetDescriptionLineCount takes
    // effect without a call to UpdateLineCount.
    return TCustomMatItemWithSubitems::GetLineCount() + FDescriptionLineCount;
}

void TMatItemWithSubitems::Load(TObjectStream &stream)
{
    TCustomMatItemWithSubitems::Load(stream);
    FCountPro = ReadCount(stream);
    FCountExi = ReadCount(stream);
}

void TMatItemWithSubitems::Store(TObjectStream &stream)
{
    TCustomMatItemWithSubitems::Store(stream);
    stream.WriteInteger(FCountPro);
    stream.WriteInteger(FCountExi);
}

ZRG_STREAM_CLASS(TMatVMItemWithSubitems, TMatItemWithSubitems, KCodeMatVMItemWithSubitems)

TMatVMItemWithSubitems::TMatVMItemWithSubitems() = default;

void TMatVMItemWithSubitems::Load(TObjectStream &stream)
{
    TMatItemWithSubitems::Load(stream);
    // These values are read as they stand, so unlike prices and counts a stored zero stays zero.
    // The order is that of Store, not that of the member declarations.
    FVPro = stream.ReadDouble();
    FVExi = stream.ReadDouble();
    FMPro = stream.ReadDouble();
    FMExi = stream.ReadDouble();
}

void TMatVMItemWithSubitems::Store(TObjectStream &stream)
{
    TMatItemWithSubitems::Store(stream);
    for (double v : {FVPro, FVExi, FMPro, FMExi})
        stream.WriteDouble(v);
}

// ------------------------------------------------------------------ TMatItemNoSubitems

ZRG_STREAM_CLASS(TMatItemNoSubitems, TCustomMatItem, KCodeMatItemNoSubitems)

TMatItemNoSubitems::TMatItemNoSubitems() = default;

qint32 TMatItemNoSubitems::GetCount() const { return SumCounts(FCountPro, FCountExi); }

void TMatItemNoSubitems::IncCount(bool existing) { Increment(existing ? FCountExi : FCountPro); }

// Only the symbol is upper-cased: "ab1" from producer "Xy" gives "AB1/Xy".
QString TMatItemNoSubitems::GetUniqueSymbol() const { return GetSymbol().toUpper() + QLatin1Char('/') + GetProducer(); }

quint32 TMatItemNoSubitems::UniqueCRC32() const
{
    // Zero means "not computed yet". The value of the first call is kept, so the symbol should be
    // settled by then.
    if (FUniqueCRC == 0)
        FUniqueCRC = quint32(Crc32OfText(GetSymbol()));
    return FUniqueCRC;
}

void TMatItemNoSubitems::Load(TObjectStream &stream)
{
    TCustomMatItem::Load(stream);
    FCatSymbol = stream.ReadString();
    FCountPro = ReadCount(stream);
    FCountExi = ReadCount(stream);
}

void TMatItemNoSubitems::Store(TObjectStream &stream)
{
    TCustomMatItem::Store(stream);
    stream.WriteString(FCatSymbol);
    stream.WriteInteger(FCountPro);
    stream.WriteInteger(FCountExi);
}

// ------------------------------------------------------------------ sub-rows

ZRG_STREAM_CLASS_INHERITED(TCustomMatSubItem, TLinesItem)

TCustomMatSubItem::TCustomMatSubItem() = default;
TCustomMatSubItem::~TCustomMatSubItem() = default;

// A sub-row holds no copy of these texts; each call goes to the current owner, so SetOwner has to
// come before any use of them.
QString TCustomMatSubItem::GetDisplaySourceSymbol() const { return FOwner ? FOwner->GetDisplaySourceSymbol() : QString(); }
QString TCustomMatSubItem::GetDisplayPipeSymbol() const { return FOwner ? FOwner->GetDisplayPipeSymbol() : QString(); }
QString TCustomMatSubItem::GetDisplaySymbol() const { return FOwner ? FOwner->GetDisplaySymbol() : QString(); }
QString TCustomMatSubItem::GetDescription() const { return FOwner ? FOwner->GetDescription() : QString(); }
QString TCustomMatSubItem::GetDisplayProducer() const { return FOwner ? FOwner->GetDisplayProducer() : QString(); }
qint32 TCustomMatSubItem::GetTyp() const { return FOwner ? FOwner->GetTyp() : UndefInt; }
qint32 TCustomMatSubItem::GetTypExt() const { return FOwner ? FOwner->GetTypExt() : UndefInt; }
QString TCustomMatSubItem::GetSymbol() const { return FOwner ? FOwner->GetSymbol() : QString(); }
QPixmap *TCustomMatSubItem::GetGlyph() const { return FOwner ? FOwner->GetGlyph() : nullptr; }
QString TCustomMatSubItem::GetTypText() const { return FOwner ? FOwner->GetTypText() : QString(); }

QString TCustomMatSubItem::GetUniqueSymbol() const
{
    return GetSymbol().toUpper() + QLatin1Char('/') + (FOwner ? FOwner->GetProducer() : QString());
}

quint32 TCustomMatSubItem::UniqueCRC32() const
{
    // The symbol comes from the owner and the checksum is then kept, so the owner must be set
    // before the first call.
    if (FUniqueCRC == 0)
        FUniqueCRC = quint32(Crc32OfText(GetSymbol()));
    return FUniqueCRC;
}

void TCustomMatSubItem::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    FCurrency = stream.ReadInteger();
    FPiecesInPackage = stream.ReadDouble();
    // Of the numbers read here only the unit price turns zero into undefined; currency and pieces
    // in package keep a stored zero.
    FUnitPrice = ReadPrice(stream);
    FRemarks = stream.ReadString();
    FCatSymbol = stream.ReadString();
}

void TCustomMatSubItem::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(FCurrency);
    stream.WriteDouble(FPiecesInPackage);
    stream.WriteDouble(FUnitPrice);
    stream.WriteString(FRemarks);
    stream.WriteString(FCatSymbol);
}

ZRG_STREAM_CLASS(TMatSubItem, TCustomMatSubItem, KCodeMatSubItem)

TMatSubItem::TMatSubItem() = default;

void TMatSubItem::IncCount(bool existing) { Increment(existing ? FCountExi : FCountPro); }

qint32 TMatSubItem::GetCount() const
{
    const qint32 sum = SumCounts(FCountPro, FCountExi);
    // Differs from the rows' GetCount: two counts set to 0 give undefined here but 0 there.
    return sum == 0 ? UndefInt : sum;
}

// Unit price times the new elements only: at 12.5 each, 4 new elements give 50, whatever the
// number of existing ones.
double TMatSubItem::GetPricePro() const { return MulReal(GetItemPrice(), CountToReal(FCountPro)); }
double TMatSubItem::GetPriceExi() const { return MulReal(GetItemPrice(), CountToReal(FCountExi)); }

double TMatSubItem::CountByOccurrence() const
{
    // The existing count is passed before the new one, as ByOccurrence expects. With 3 new and 2
    // existing, occurrence 0 gives 5, 1 gives 2 and 2 gives 3. The occurrence is not stored, so
    // loading leaves it as it was.
    return ByOccurrence(FOccurrenceInProjectType, CountToReal(GetCount()), CountToReal(FCountExi),
                        CountToReal(FCountPro));
}

double TMatSubItem::PriceByOccurrence() const
{
    return ByOccurrence(FOccurrenceInProjectType, GetPrice(), GetPriceExi(), GetPricePro());
}

void TMatSubItem::Load(TObjectStream &stream)
{
    TCustomMatSubItem::Load(stream);
    FCountPro = ReadCount(stream);
    FCountExi = ReadCount(stream);
}

void TMatSubItem::Store(TObjectStream &stream)
{
    TCustomMatSubItem::Store(stream);
    stream.WriteInteger(FCountPro);
    stream.WriteInteger(FCountExi);
}

ZRG_STREAM_CLASS(TMatSizeSubItem, TMatSubItem, KCodeMatSizeSubItem)

TMatSizeSubItem::TMatSizeSubItem() = default;

void TMatSizeSubItem::Load(TObjectStream &stream)
{
    TMatSubItem::Load(stream);
    FSize = stream.ReadString();
}

void TMatSizeSubItem::Store(TObjectStream &stream)
{
    TMatSubItem::Store(stream);
    stream.WriteString(FSize);
}

ZRG_STREAM_CLASS(TMatAreaOrLengthSubItem, TMatSizeSubItem, KCodeMatAreaOrLengthSubItem)

TMatAreaOrLengthSubItem::TMatAreaOrLengthSubItem() = default;

void TMatAreaOrLengthSubItem::Load(TObjectStream &stream)
{
    TMatSizeSubItem::Load(stream);
    // FDimensionPro and FDimensionExi are not part of the stored form; loading leaves them
    // untouched.
    FDimension = stream.ReadDouble();
    FDimensionType = stream.ReadInteger();
}

void TMatAreaOrLengthSubItem::Store(TObjectStream &stream)
{
    TMatSizeSubItem::Store(stream);
    stream.WriteDouble(FDimension);
    stream.WriteInteger(FDimensionType);
}

ZRG_STREAM_CLASS(TMatDnVMSubItem, TMatSubItem, KCodeMatDnVMSubItem)

TMatDnVMSubItem::TMatDnVMSubItem() = default;

double TMatDnVMSubItem::VByOccurrence() const
{
    // Existing goes before new in the arguments; swapping them would exchange the results of
    // occurrences 1 and 2.
    return ByOccurrence(GetOccurrenceInProjectType(), GetV(), FVExi, FVPro);
}

double TMatDnVMSubItem::MByOccurrence() const
{
    return ByOccurrence(GetOccurrenceInProjectType(), GetM(), FMExi, FMPro);
}

void TMatDnVMSubItem::Load(TObjectStream &stream)
{
    TMatSubItem::Load(stream);
    FDnStr = stream.ReadString();
    FDN = stream.ReadInteger();
    FVPro = stream.ReadDouble();
    FVExi = stream.ReadDouble();
    FMPro = stream.ReadDouble();
    FMExi = stream.ReadDouble();
}

void TMatDnVMSubItem::Store(TObjectStream &stream)
{
    TMatSubItem::Store(stream);
    stream.WriteString(FDnStr);
    stream.WriteInteger(FDN);
    // The order must match the four reads in Load. All are doubles, so a swap would mix up the
    // values without any read error.
    for (double v : {FVPro, FVExi, FMPro, FMExi})
        stream.WriteDouble(v);
}

ZRG_STREAM_CLASS(TMatLGHDnVMSubItem, TMatDnVMSubItem, KCodeMatLGHDnVMSubItem)

TMatLGHDnVMSubItem::TMatLGHDnVMSubItem() = default;

void TMatLGHDnVMSubItem::Load(TObjectStream &stream)
{
    TMatDnVMSubItem::Load(stream);
    FL = stream.ReadDouble();
    FG = stream.ReadDouble();
    FH = stream.ReadDouble();
}

void TMatLGHDnVMSubItem::Store(TObjectStream &stream)
{
    TMatDnVMSubItem::Store(stream);
    for (double v : {FL, FG, FH})
        stream.WriteDouble(v);
}
