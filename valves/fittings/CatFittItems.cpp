/*
 * Implements catalogue fittings that are priced either as a single article or by a list of rows,
 * one row for a combination of up to three diameter indexes. The fitting owns its rows and its
 * additional fittings; queries for number, price, currency or package size search the rows, and
 * the diameter sets are gathered from them. Each level of the class chain streams its own fields
 * after those of its base, so reading and writing must keep the same order. Beside the current
 * format there is a 16-bit record of fixed-size slots, which holds less than the object does. An
 * index of 255 means undefined throughout, and in several queries it means any.
 */
#include "valves/fittings/CatFittItems.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SortedCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/collections/IntSets.h"
#include "valves/items/AddFittItem.h"
#include "valves/items/DztOrderNumber16.h"
#include "valves/fittings/FittingUnitsSeam.h"
#include "valves/placed/PlacedValveServices.h"

#include <algorithm>

ZRG_STREAM_CLASS(TFittDn1Item, TDztDNOrPresetOrTcyrItem0, 360)
ZRG_STREAM_CLASS(TFittDn2Item, TFittDn1Item, 361)
ZRG_STREAM_CLASS(TFittDn3Item, TFittDn2Item, 362)
ZRG_STREAM_CLASS_INHERITED(TCatFittItem00, TCatDztOrFittItem0)
ZRG_STREAM_CLASS_INHERITED(TCatFittItem0, TCatFittItem00)
ZRG_STREAM_CLASS(TCatFittDn0Item, TCatFittItem0, 323)
ZRG_STREAM_CLASS_INHERITED(TCatFittDnItem0, TCatFittItem0)
ZRG_STREAM_CLASS(TCatFittDn1Item, TCatFittDnItem0, 324)
ZRG_STREAM_CLASS(TCatFittDn2Item, TCatFittDnItem0, 322)
ZRG_STREAM_CLASS(TCatFittDn3Item, TCatFittDnItem0, 325)

namespace {

// Rows by Dn1Index, Dn2Index, Dn3Index; 255 before every index.
qint32 CompareRows(const void *key1, const void *key2)
{
    // A damaged file can put another class among the rows: those sort after every row.
    const auto *a = dynamic_cast<const TFittDn1Item *>(static_cast<const TStreamableObject *>(key1));
    const auto *b = dynamic_cast<const TFittDn1Item *>(static_cast<const TStreamableObject *>(key2));
    // Two foreign objects compare equal and a foreign one is greater than any row, which keeps the
    // ordering consistent for the sort.
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    // Without this mapping 255 would sort last. With it, a row (3, 255) ranks as (3, -1) and comes
    // before (3, 0).
    auto rank = [](quint8 v) { return v == 255 ? -1 : int(v); };
    const int pairs[][2] = {{rank(a->GetDn1Index()), rank(b->GetDn1Index())},
                            {rank(a->GetDn2Index()), rank(b->GetDn2Index())},
                            {rank(a->GetSortKey3()), rank(b->GetSortKey3())}};
    for (const auto &p : pairs)
        if (p[0] != p[1])
            return p[0] < p[1] ? -1 : 1;
    return 0;
}

// Only the asked side is a wildcard: asked 255 accepts everything, while asked 4 does not accept a
// row whose value is 255.
bool AnyOr(quint8 asked, quint8 value) { return asked == 255 || asked == value; }

// Indexes from 32 up, the undefined 255 included, give an empty mask, because shifting a 32-bit
// value that far is undefined in C++. Index 5 gives 0x20.
quint32 Bit(quint8 index) { return index < 32 ? 1u << index : 0u; }

// The 16-bit records.
constexpr qint64 KTooManyDn2Text = 198790;
// Width in bytes of a number field. With the six-byte Real48 price behind it, number and price
// take 15 + 6 = 21 bytes, the size used in the array headers below.
constexpr int KNumber16 = 15;
// Number of entry slots kept for each first diameter; CheckDnRows16 refuses items that need more.
constexpr int KEntries16 = 14;
// Filler for the index words of unused slots. It differs from 255, which a used slot can carry for
// an undefined index.
constexpr quint16 KUndefWord16 = 0x8000;

// The undefined type is caught first, so that it is stored as 255 and never goes through the
// conversion.
quint8 OldConnCode(qint32 type) { return IsUndefinedInt(type) ? 255 : quint8(ConnTypeToOldConnKind(type)); }

void WriteNumberAndPrice16(TObjectStream &stream, const QString &number, double price)
{
    WriteFixedText16(stream, number, KNumber16);
    stream.WriteReal48(price);
}

} // namespace

// ------------------------------------------------------------------ rows

TFittDn1Item::TFittDn1Item() = default;

// The catalogue symbol field has two uses: a leading '>' marks a reference to another item.
// ">AB12" yields "AB12", an ordinary number yields an empty string.
QString TFittDn1Item::GetUseItemSymbol() const
{
    const QString number = GetCatSymbol();
    return number.startsWith(QLatin1Char('>')) ? number.mid(1) : QString();
}

// Writes into the same field as the catalogue number, so a reference replaces the number. " ab12 "
// is kept as ">AB12"; a blank value clears the field instead of leaving a lone '>'.
void TFittDn1Item::SetUseItemSymbol(const QString &value)
{
    const QString symbol = value.trimmed().toUpper();
    SetCatSymbol(symbol.isEmpty() ? QString() : QLatin1Char('>') + symbol);
}

// The index alone has no meaning in millimetres or inches; the owning fitting knows which size
// table each end uses. A row without such an owner therefore gives an empty text. AddRow and
// LinkAddFittItems set the owner.
QString TFittDn1Item::GetSize() const
{
    const auto *owner = dynamic_cast<const TCatFittDnItem0 *>(GetOwnerItem());
    return owner ? owner->FormatDnSizes(FDn1, GetDn2Index(), UndefInt, GetDn3Index()) : QString();
}

// Compact deletes rows for which this is true, so a row with a first diameter survives even
// without number and price.
bool TFittDn1Item::IsEmpty() const { return TDztDNOrPresetOrTcyrItem0::IsEmpty() && FDn1 == 255; }

// Base fields come first, then this class's own, exactly as in Store. The two- and three-diameter
// rows append one byte each, so a change here shifts everything they read afterwards.
void TFittDn1Item::Load(TObjectStream &stream)
{
    TDztDNOrPresetOrTcyrItem0::Load(stream);
    FDn1 = stream.ReadByte();
    FUseConnSymbol = stream.ReadString();
}

void TFittDn1Item::Store(TObjectStream &stream)
{
    TDztDNOrPresetOrTcyrItem0::Store(stream);
    stream.WriteByte(FDn1);
    stream.WriteString(FUseConnSymbol);
}

// The cast is unchecked: the target must be of this row class or one derived from it. The
// overrides below rely on the same rule for their own class.
void TFittDn1Item::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetOrTcyrItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TFittDn1Item &>(target);
    copy.FDn1 = FDn1;
    copy.FUseConnSymbol = FUseConnSymbol;
}

TFittDn2Item::TFittDn2Item() = default;

void TFittDn2Item::Load(TObjectStream &stream)
{
    TFittDn1Item::Load(stream);
    FDn2 = stream.ReadByte();
}

void TFittDn2Item::Store(TObjectStream &stream)
{
    TFittDn1Item::Store(stream);
    stream.WriteByte(FDn2);
}

void TFittDn2Item::CopyFieldsTo(TStreamableObject &target)
{
    TFittDn1Item::CopyFieldsTo(target);
    static_cast<TFittDn2Item &>(target).FDn2 = FDn2;
}

TFittDn3Item::TFittDn3Item() = default;

void TFittDn3Item::Load(TObjectStream &stream)
{
    TFittDn2Item::Load(stream);
    FDn3 = stream.ReadByte();
}

void TFittDn3Item::Store(TObjectStream &stream)
{
    TFittDn2Item::Store(stream);
    stream.WriteByte(FDn3);
}

void TFittDn3Item::CopyFieldsTo(TStreamableObject &target)
{
    TFittDn2Item::CopyFieldsTo(target);
    static_cast<TFittDn3Item &>(target).FDn3 = FDn3;
}

// ------------------------------------------------------------------ TCatFittItem00

TCatFittItem00::TCatFittItem00() = default;
TCatFittItem00::~TCatFittItem00() = default;

// Symbols are kept trimmed and in upper case, as is the producer below, so later comparisons need
// not deal with spelling variants.
void TCatFittItem00::SetSymbol(const QString &value) { TCatDztOrFittItem0::SetSymbol(value.trimmed().toUpper()); }

void TCatFittItem00::SetProducer(const QString &value)
{
    TCatDztOrFittItem0::SetProducer(value.trimmed().toUpper());
}

// Gives null when no services are installed or the picture symbol is blank, so callers have to
// test the result.
TLinesItem *TCatFittItem00::GetPictureItem() const
{
    const TPlacedValveServices *services = PlacedValveServices();
    if (!services || IsBlankText(GetPictureSymbol()))
        return nullptr;
    return services->FindValvePicture(GetPictureSymbol());
}

void TCatFittItem00::Load(TObjectStream &stream)
{
    TCatDztOrFittItem0::Load(stream);
    SetPictureSymbol(stream.ReadString());
    FFitt16 = stream.ReadWord();
}

void TCatFittItem00::Store(TObjectStream &stream)
{
    TCatDztOrFittItem0::Store(stream);
    stream.WriteString(GetPictureSymbol());
    stream.WriteWord(FFitt16);
}

// The 16-bit record stores an undefined type as 0, and TCatFittItem0::Load16 turns 0 back into
// undefined. The type is changed on the live item just for the duration of the base call.
void TCatFittItem00::Store16(TObjectStream &stream)
{
    if (!IsUndefinedInt(GetTyp())) {
        TCatDztOrFittItem0::Store16(stream);
        return;
    }
    SetTyp(0);
    // The destructor puts the undefined type back even when the base store throws; a plain
    // assignment after the call would be skipped and leave the item with type 0.
    struct TRestore {
        TCatFittItem00 &Item;
        ~TRestore() { Item.SetTyp(UndefInt); }
    } restore{*this};
    TCatDztOrFittItem0::Store16(stream);
}

void TCatFittItem00::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztOrFittItem0::CopyFieldsTo(target);
    static_cast<TCatFittItem00 &>(target).FFitt16 = FFitt16;
}

// ------------------------------------------------------------------ TCatFittItem0

TCatFittItem0::TCatFittItem0()
    : FSize(UndefReal)
    , FUnits(UndefInt)
    , FAddFitts(std::make_unique<TObjectCollection>(0, &TAddFittItem::StaticClass()))
{
}

TCatFittItem0::~TCatFittItem0() = default;

// The unit's factor to metres is applied to the size: 20 with a factor of 0.001 gives 0.02. A
// missing unit service, size or factor makes the result undefined rather than zero.
double TCatFittItem0::GetSizeInBaseUnits() const
{
    const TFittingUnits *units = FittingUnits();
    if (!units || IsUndefinedReal(FSize))
        return UndefReal;
    const double metres = units->LengthUnitToMetres(FUnits);
    return IsUndefinedReal(metres) ? UndefReal : FSize * metres;
}

void TCatFittItem0::Compact()
{
    TCatFittItem00::Compact();
    FAddFitts->Compact();
}

void TCatFittItem0::Load(TObjectStream &stream)
{
    TCatFittItem00::Load(stream);
    FSize = stream.ReadDouble();
    FUnits = stream.ReadInteger();
    // Loading into an item that already has fittings must replace them, so the old ones are freed
    // before the stream adds new ones.
    FAddFitts->FreeAll();
    FAddFitts->Load(stream);
    LinkAddFittItems();
}

// The 16-bit record has no size or unit, so both are reset here. The additional fittings stand
// further back in the record; derived classes read them with LoadAddFitts16 once they reach that
// place.
void TCatFittItem0::Load16(TObjectStream &stream)
{
    TCatFittItem00::Load16(stream);
    FSize = UndefReal;
    FUnits = UndefInt;
    FAddFitts->FreeAll();
    if (GetTyp() == 0)
        SetTyp(UndefInt);
}

// An item without an owner gets the extra bit 0x8000, which makes the value 0x808003; an owned one
// gets 0x800003.
quint32 TCatFittItem0::Flags16() const { return 0x800003u | (GetOwnerItem() ? 0u : 0x8000u); }

// The record has exactly two places for additional fittings. Missing ones are written as empty
// strings so that the length stays predictable; from the third on they are left out, and
// quantities are not stored.
void TCatFittItem0::StoreAddFitts16(TObjectStream &stream) const
{
    for (int i = 0; i < 2; ++i) {
        const auto *fitting = i < FAddFitts->Count() ? FAddFitts->ItemAs<TAddFittItem>(i) : nullptr;
        stream.WriteString(fitting ? fitting->GetSymbol() : QString());
    }
}

void TCatFittItem0::LoadAddFitts16(TObjectStream &stream)
{
    for (int i = 0; i < 2; ++i) {
        const QString symbol = stream.ReadString();
        // An empty string is an unused place, not a fitting. The string has been consumed already,
        // so skipping it does not disturb what follows.
        if (symbol.isEmpty())
            continue;
        auto *fitting = new TAddFittItem(symbol);
        // The record carries no quantity, so each fitting read from it counts once.
        fitting->SetN(1);
        FAddFitts->Insert(fitting);
    }
}

void TCatFittItem0::Store(TObjectStream &stream)
{
    TCatFittItem00::Store(stream);
    stream.WriteDouble(FSize);
    stream.WriteInteger(FUnits);
    FAddFitts->Store(stream);
}

void TCatFittItem0::CopyFieldsTo(TStreamableObject &target)
{
    TCatFittItem00::CopyFieldsTo(target);
    auto &copy = static_cast<TCatFittItem0 &>(target);
    copy.FSize = FSize;
    copy.FUnits = FUnits;
    // GetCopy hands back a new collection through the pointer, and reset makes the target its
    // owner, releasing the one its constructor made. Source and copy then share no fitting
    // objects.
    TStreamableObject *fittings = nullptr;
    FAddFitts->GetCopy(fittings);
    copy.FAddFitts.reset(static_cast<TObjectCollection *>(fittings));
    copy.LinkAddFittItems();
}

// ------------------------------------------------------------------ TCatFittDn0Item

TCatFittDn0Item::TCatFittDn0Item()
    : FItemPrice(UndefReal)
{
}

TCatFittDn0Item::~TCatFittDn0Item() = default;

// Bit 8 in the options extends the search to the catalogue number; without it just the base class
// decides. TCatFittDnItem0 applies the same bit to its rows.
bool TCatFittDn0Item::MatchesSearchText(const QString &text, qint32 options) const
{
    return TCatFittItem0::MatchesSearchText(text, options) ||
           ((options & 8) && TextContains(text, FCatSymbol, quint32(options)));
}

void TCatFittDn0Item::Load(TObjectStream &stream)
{
    TCatFittItem0::Load(stream);
    FCatSymbol = stream.ReadString();
    FItemPrice = stream.ReadDouble();
}

void TCatFittDn0Item::Store(TObjectStream &stream)
{
    TCatFittItem0::Store(stream);
    stream.WriteString(FCatSymbol);
    stream.WriteDouble(FItemPrice);
}

void TCatFittDn0Item::Load16(TObjectStream &stream)
{
    TCatFittItem0::Load16(stream);
    // These values have no counterpart in the object but must still be read, in the order Store16
    // writes them: three strings, two cardinals, four bytes and a string. Dropping one read would
    // take the price from the wrong position.
    for (int i = 0; i < 3; ++i)
        stream.ReadString();
    stream.ReadCardinal();
    stream.ReadCardinal();
    for (int i = 0; i < 4; ++i)
        stream.ReadByte();
    stream.ReadString();
    FItemPrice = ReadPrice48(stream);
    FCatSymbol = ReadFixedText16(stream, KNumber16);
    LoadAddFitts16(stream);
    LinkAddFittItems();
}

// Mirror of Load16, which discards the constant values written here. Number, price and the
// additional fittings are what survives a round trip through this part.
void TCatFittDn0Item::Store16(TObjectStream &stream)
{
    TCatFittItem0::Store16(stream);
    for (int i = 0; i < 3; ++i)
        stream.WriteString(QString());
    stream.WriteCardinal(Flags16());
    stream.WriteCardinal(0);
    for (const quint8 b : {1, 1, 2, 0})
        stream.WriteByte(b);
    stream.WriteString(QString());
    stream.WriteReal48(FItemPrice);
    WriteFixedText16(stream, FCatSymbol, KNumber16);
    StoreAddFitts16(stream);
}

void TCatFittDn0Item::CopyFieldsTo(TStreamableObject &target)
{
    TCatFittItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TCatFittDn0Item &>(target);
    copy.FCatSymbol = FCatSymbol;
    copy.FItemPrice = FItemPrice;
}

// ------------------------------------------------------------------ TCatFittDnItem0

TCatFittDnItem0::TCatFittDnItem0()
    : FRows(std::make_unique<TCompareEventSortedCollection>(0, &TFittDn1Item::StaticClass()))
{
    SetUpRows();
}

TCatFittDnItem0::~TCatFittDnItem0() = default;

// Duplicates are allowed because several rows may share the same diameters. Sorting is normally
// off, so added rows stay where they were put and an index held by a caller keeps its meaning
// until Compact.
void TCatFittDnItem0::SetUpRows()
{
    FRows->OnCompareItems = CompareRows;
    FRows->SetDuplicates(true);
    FRows->SetSorted(false);
}

int TCatFittDnItem0::GetDnCount() const { return FRows->Count(); }

// Null for an index out of range. The loops in this code also test the result for valid indexes,
// since a loaded collection may contain something that is no row.
TFittDn1Item *TCatFittDnItem0::GetRow(int index) const
{
    return index >= 0 && index < FRows->Count() ? FRows->ItemAs<TFittDn1Item>(index) : nullptr;
}

// The fitting takes over the row, which must not be deleted by the caller. The owner is set first
// because the row needs it to format its size. Null is ignored, and no check for equal diameters
// is made.
void TCatFittDnItem0::AddRow(TFittDn1Item *row)
{
    if (!row)
        return;
    row->SetOwnerItem(this);
    FRows->Insert(row);
}

// Destroys the row, so pointers to it become invalid and later rows move down by one index.
void TCatFittDnItem0::DeleteRow(int index)
{
    if (index >= 0 && index < FRows->Count())
        FRows->FreeAt(index);
}

// Linear search in list order: when several rows match, the first one wins. All the ForDn queries
// and the one-diameter 16-bit store depend on this.
TFittDn1Item *TCatFittDnItem0::FindRow(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    for (int i = 0; i < FRows->Count(); ++i)
        if (TFittDn1Item *row = GetRow(i); row && row->Matches(dn1, dn2, dn3))
            return row;
    return nullptr;
}

QString TCatFittDnItem0::FormatDnSizes(quint8 dn1, quint8 dn2, qint32 n, quint8 dn3) const
{
    // An undefined index or a size unknown to the table gives an empty part. The pipe case uses
    // GetOwnerPipe directly, so that table kind presupposes a pipe.
    auto sizeText = [this](int end, quint8 dn) -> QString {
        if (dn == 255)
            return {};
        switch (GetEndTableKind(end)) {
        case TDnTableKind::PipeRows: return GetOwnerPipe()->GetDnText(dn, true);
        case TDnTableKind::Metric: {
            const qint32 size = GetMetricThreadSize(dn);
            return IsUndefinedInt(size) ? QString() : QStringLiteral("M%1").arg(size);
        }
        case TDnTableKind::Copper: return FormatCopperSize(dn, true);
        case TDnTableKind::Nominal: break;
        }
        const qint32 size = GetNominalDn(dn);
        return IsUndefinedInt(size) ? QString() : QString::number(size);
    };
    QString text = sizeText(1, dn1);
    // The third end is placed between the first and the second, the order for a branch piece.
    // Nominal sizes 50, 40 and 20 for ends 1, 2 and 3 read "50/20/40"; with n = 2 the text becomes
    // "50/20/40 2". Empty parts are left out together with their slash.
    for (const QString &part : {sizeText(3, dn3), sizeText(2, dn2)})
        if (!part.isEmpty())
            text += QLatin1Char('/') + part;
    if (!IsUndefinedInt(n))
        text += QLatin1Char(' ') + QString::number(n);
    const qint32 typ = GetTyp();
    if (typ >= 31 && typ <= 33)
        text += QStringLiteral(" 1/2 Dampf");
    return text;
}

// Returns the raw field, so the result may be a '>' reference instead of a number. Like the
// queries after it, it gives the undefined value of its type when no row matches.
QString TCatFittDnItem0::GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    const TFittDn1Item *row = FindRow(dn1, dn2, dn3);
    return row ? row->GetCatSymbol() : QString();
}

double TCatFittDnItem0::GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    const TFittDn1Item *row = FindRow(dn1, dn2, dn3);
    return row ? row->GetItemPrice() : UndefReal;
}

qint32 TCatFittDnItem0::GetPriceCurrencyForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    const TFittDn1Item *row = FindRow(dn1, dn2, dn3);
    return row ? row->GetPriceCurrency() : UndefInt;
}

double TCatFittDnItem0::GetPiecesInPackageForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    const TFittDn1Item *row = FindRow(dn1, dn2, dn3);
    return row ? row->GetPiecesInPackage() : UndefReal;
}

QString TCatFittDnItem0::GetConnSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const
{
    const TFittDn1Item *row = FindRow(dn1, dn2, dn3);
    return row ? row->GetUseConnSymbol() : QString();
}

bool TCatFittDnItem0::MatchesSearchText(const QString &text, qint32 options) const
{
    if (TCatFittItem0::MatchesSearchText(text, options))
        return true;
    if (!(options & 8))
        return false;
    for (int i = 0; i < FRows->Count(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && TextContains(text, row->GetCatSymbol(), quint32(options)))
            return true;
    return false;
}

// Rows that come from a stream or a copied collection have not passed through AddRow, so their
// owner has to be set here before they can format sizes.
void TCatFittDnItem0::LinkAddFittItems()
{
    TCatFittItem0::LinkAddFittItems();
    for (int i = 0; i < FRows->Count(); ++i)
        if (TFittDn1Item *row = GetRow(i))
            row->SetOwnerItem(this);
}

void TCatFittDnItem0::Compact()
{
    TCatFittItem0::Compact();
    // Runs backwards because FreeAt moves the following rows down; a forward loop would skip the
    // row after each deletion.
    for (int i = FRows->Count() - 1; i >= 0; --i)
        if (const TFittDn1Item *row = GetRow(i); !row || row->IsEmpty())
            FRows->FreeAt(i);
    // Switching sorting on orders the rows by CompareRows once; switching it off again restores
    // plain appending for AddRow.
    FRows->SetSorted(true);
    FRows->SetSorted(false);
    // The set is rebuilt from the rows that are left. AddRow and DeleteRow do not touch it, so it
    // follows such edits only when Compact runs.
    FDnSet = 0;
    for (int i = 0; i < FRows->Count(); ++i)
        if (TFittDn1Item *row = GetRow(i)) {
            row->Compact();
            FDnSet |= 1u << (row->GetDn1Index() % 32);
        }
}

void TCatFittDnItem0::Load(TObjectStream &stream)
{
    TCatFittItem0::Load(stream);
    FEnds.Load(stream);
    FPrefConnSymbol = stream.ReadString();
    FDnSet = stream.ReadCardinal();
    FRows->FreeAll();
    FRows->Load(stream);
    // The comparer is assigned again after the load, so that a later Compact sorts by CompareRows
    // whatever the load did to the collection.
    FRows->OnCompareItems = CompareRows;
    LinkAddFittItems();
}

void TCatFittDnItem0::Store(TObjectStream &stream)
{
    TCatFittItem0::Store(stream);
    FEnds.Store(stream);
    stream.WriteString(FPrefConnSymbol);
    stream.WriteCardinal(FDnSet);
    FRows->Store(stream);
}

void TCatFittDnItem0::Load16(TObjectStream &stream)
{
    TCatFittItem0::Load16(stream);
    for (int i = 0; i < 3; ++i)
        stream.ReadString();
    stream.ReadCardinal();
    // This value is provisional: Compact at the end recalculates the set from the rows actually
    // read.
    FDnSet = stream.ReadCardinal();
    const quint8 end1 = stream.ReadByte();
    const quint8 end2 = stream.ReadByte();
    FD_NConn16 = stream.ReadByte();
    stream.ReadByte();
    FPrefConnSymbol16 = stream.ReadString();
    // The ends are reset and their number set before the types are assigned, so nothing of a
    // previous state remains. The two codes were read earlier because they precede the preferred
    // connection symbol in the record.
    FEnds = TConnEnds();
    SetConnItemsCount(quint8(EndCount16()));
    SetConnType(1, OldConnKindToConnType(end1));
    SetConnType(2, OldConnKindToConnType(end2));
    FRows->FreeAll();
    LoadRows16(stream);
    LoadAddFitts16(stream);
    // The code of the third end stands behind the additional fittings, apart from the other two,
    // and exists only in records with three ends. Reading it earlier would take a byte from the
    // rows.
    if (EndCount16() == 3)
        SetConnType(3, OldConnKindToConnType(stream.ReadByte()));
    Compact();
    LinkAddFittItems();
}

void TCatFittDnItem0::Store16(TObjectStream &stream)
{
    // Has to come first: it can throw for an item that does not fit the record, and at this point
    // nothing has been written yet.
    CheckStore16();
    // The value 255 needs its own test because it is not below the required count. The correction
    // stays on the item after the store.
    if (GetConnItemsCount() < EndCount16() || GetConnItemsCount() == 255)
        SetConnItemsCount(quint8(EndCount16()));
    TCatFittItem0::Store16(stream);
    for (int i = 0; i < 3; ++i)
        stream.WriteString(QString());
    stream.WriteCardinal(Flags16());
    stream.WriteCardinal(FDnSet);
    stream.WriteByte(OldConnCode(GetConnType(1)));
    stream.WriteByte(OldConnCode(GetConnType(2)));
    stream.WriteByte(quint8(FD_NConn16));
    stream.WriteByte(0);
    stream.WriteString(FPrefConnSymbol16);
    StoreRows16(stream);
    StoreAddFitts16(stream);
    if (EndCount16() == 3)
        stream.WriteByte(OldConnCode(GetConnType(3)));
}

void TCatFittDnItem0::CopyFieldsTo(TStreamableObject &target)
{
    TCatFittItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TCatFittDnItem0 &>(target);
    copy.FEnds = FEnds;
    copy.FPrefConnSymbol = FPrefConnSymbol;
    copy.FPrefConnSymbol16 = FPrefConnSymbol16;
    copy.FD_NConn16 = FD_NConn16;
    copy.FDnSet = FDnSet;
    // The copied collection replaces the target's own, so it needs the comparer again, and its
    // rows must point to the copy as their owner rather than to the source.
    TStreamableObject *rows = nullptr;
    FRows->GetCopy(rows);
    copy.FRows.reset(static_cast<TCompareEventSortedCollection *>(rows));
    copy.FRows->OnCompareItems = CompareRows;
    copy.LinkAddFittItems();
}

// Looks for the first diameter that goes with a second one, falling back to a row with a larger
// second diameter. Rows (2,1), (4,3), (5,4) asked for 2: from the end, 5 and then 4 become the
// candidate, and 4 is returned. Asked for 3, the exact row returns 4 at once. With no such row the
// result is 255.
quint8 FindDn1ForDn2InRows(const TCatFittDnItem0 &item, quint8 dn2)
{
    quint8 candidate = 255;
    for (int i = item.GetDnCount() - 1; i >= 0; --i) {
        const TFittDn1Item *row = item.GetRow(i);
        if (!row)
            continue;
        if (row->GetDn2Index() == dn2)
            return row->GetDn1Index();
        // Each hit overwrites the last, so the candidate ends as the larger-size row nearest the
        // front. This is the closest size only if the rows are in ascending order. Undefined sizes
        // are excluded since 255 would count as larger.
        if (row->GetDn2Index() != 255 && row->GetDn2Index() > dn2)
            candidate = row->GetDn1Index();
    }
    return candidate;
}

// ------------------------------------------------------------------ one, two and three diameters

TCatFittDn1Item::TCatFittDn1Item() = default;
TCatFittDn1Item::~TCatFittDn1Item() = default;

TCatFittDn2Item::TCatFittDn2Item() = default;
TCatFittDn2Item::~TCatFittDn2Item() = default;

// The argument is compared with the second diameter and the result holds first diameters. Rows
// (3,1), (4,1), (4,2) asked for 1 give bits 3 and 4, that is 0x18; asked for 2 they give 0x10.
quint32 TCatFittDn2Item::GetDnSetFor(quint8 dn1, quint8) const
{
    quint32 set = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && AnyOr(dn1, row->GetDn2Index()))
            set |= Bit(row->GetDn1Index());
    return set;
}

// The opposite direction: second diameters available for a given first one. The same rows asked
// for 4 give bits 1 and 2, that is 0x6.
quint32 TCatFittDn2Item::DnSetOf(quint8 dn, quint8) const
{
    quint32 set = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && AnyOr(dn, row->GetDn1Index()))
            set |= Bit(row->GetDn2Index());
    return set;
}

quint8 TCatFittDn2Item::FindDn1ForDn2(quint8 dn2) const { return FindDn1ForDn2InRows(*this, dn2); }

TCatFittDn3Item::TCatFittDn3Item() = default;
TCatFittDn3Item::~TCatFittDn3Item() = default;

// First diameters for a given second and third; the arguments are matched against those two in
// that order, and 255 leaves either one open.
quint32 TCatFittDn3Item::GetDnSetFor(quint8 dn1, quint8 dn2) const
{
    quint32 set = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i);
            row && AnyOr(dn1, row->GetDn2Index()) && AnyOr(dn2, row->GetDn3Index()))
            set |= Bit(row->GetDn1Index());
    return set;
}

// Second diameters for a given first and third one.
quint32 TCatFittDn3Item::DnSetOf(quint8 dn, quint8 dn2) const
{
    quint32 set = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && AnyOr(dn, row->GetDn1Index()) && AnyOr(dn2, row->GetDn3Index()))
            set |= Bit(row->GetDn2Index());
    return set;
}

// Third diameters for a given first and second one.
quint32 TCatFittDn3Item::GetDnSet3(quint8 dn1, quint8 dn2) const
{
    quint32 set = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && AnyOr(dn1, row->GetDn1Index()) && AnyOr(dn2, row->GetDn2Index()))
            set |= Bit(row->GetDn3Index());
    return set;
}

quint8 TCatFittDn3Item::FindDn1ForDn2(quint8 dn2) const { return FindDn1ForDn2InRows(*this, dn2); }

// ------------------------------------------------------------------ 16-bit records

void TCatFittDn1Item::StoreRows16(TObjectStream &stream)
{
    // The slot position is the first diameter index, so the array reaches up to the highest index
    // and gaps are filled. Rows for 3 and 5 need six slots, of which 0, 1, 2 and 4 are blank.
    int count = 0;
    for (int i = 0; i < GetDnCount(); ++i)
        if (const TFittDn1Item *row = GetRow(i); row && row->GetDn1Index() < 32)
            count = std::max(count, row->GetDn1Index() + 1);
    WriteArrayHeader16(stream, count, KNumber16 + 6);
    for (int dn = 0; dn < count; ++dn) {
        const TFittDn1Item *row = FindRow(quint8(dn), 255, 255);
        WriteNumberAndPrice16(stream, row ? row->GetCatSymbol() : QString(), row ? row->GetItemPrice() : UndefReal);
    }
}

void TCatFittDn1Item::LoadRows16(TObjectStream &stream)
{
    const qint32 count = ReadCheckedArray16(stream, KNumber16 + 6, GetClassNameText());
    for (qint32 dn = 0; dn < count; ++dn) {
        const QString number = ReadFixedText16(stream, KNumber16);
        const double price = ReadPrice48(stream);
        // An empty number marks a gap. The test comes after both reads so that the stream stands
        // at the next slot, and 255 is kept out because it means undefined.
        if (number.isEmpty() || dn > 254)
            continue;
        auto *row = new TFittDn1Item();
        row->SetDn1Index(dn);
        row->SetCatSymbol(number);
        row->SetItemPrice(price);
        AddRow(row);
    }
}

// Counts rows per first diameter and throws at the fifteenth. Undefined rows are skipped, which
// also keeps the index within the 255 counters.
void CheckDnRows16(const TCatFittDnItem0 &item)
{
    int perDn[255] = {};
    for (int i = 0; i < item.GetDnCount(); ++i)
        if (const TFittDn1Item *row = item.GetRow(i); row && row->GetDn1Index() != 255)
            if (++perDn[row->GetDn1Index()] > KEntries16)
                throw EObjectStream(LoadNumberedTextFmt(KTooManyDn2Text, {item.GetSymbol(), qint64(KEntries16)}));
}

void StoreDnRows16(TObjectStream &stream, const TCatFittDnItem0 &item, bool withDn3)
{
    // Must equal the bytes written per entry: 2 + 15 + 6 = 23, or 25 with a third diameter. With
    // the count byte, the set and 14 entries, a block has 327 or 355 bytes.
    const int entryBytes = 2 + (withDn3 ? 2 : 0) + KNumber16 + 6;
    int count = 0;
    for (int i = 0; i < item.GetDnCount(); ++i)
        if (const TFittDn1Item *row = item.GetRow(i); row && row->GetDn1Index() != 255)
            count = std::max(count, row->GetDn1Index() + 1);
    WriteArrayHeader16(stream, count, 1 + 4 + KEntries16 * entryBytes);
    for (int dn1 = 0; dn1 < count; ++dn1) {
        QList<const TFittDn1Item *> rows;
        quint32 set = 0;
        for (int i = 0; i < item.GetDnCount(); ++i)
            if (const TFittDn1Item *row = item.GetRow(i); row && row->GetDn1Index() == dn1) {
                rows.append(row);
                set |= Bit(row->GetDn2Index());
            }
        // The count tells the reader how many slots are real. It matches the slots written below
        // because CheckDnRows16 has limited the rows to 14 beforehand.
        stream.WriteByte(quint8(rows.size()));
        stream.WriteCardinal(set);
        // All 14 slots are written, since the header promises blocks of equal size; unused ones
        // get the filler word, an empty number and an undefined price.
        for (int e = 0; e < KEntries16; ++e) {
            const TFittDn1Item *row = e < rows.size() ? rows.at(e) : nullptr;
            stream.WriteWord(row ? row->GetDn2Index() : KUndefWord16);
            if (withDn3)
                stream.WriteWord(row ? row->GetDn3Index() : KUndefWord16);
            WriteNumberAndPrice16(stream, row ? row->GetCatSymbol() : QString(), row ? row->GetItemPrice() : UndefReal);
        }
    }
}

void LoadDnRows16(TObjectStream &stream, TCatFittDnItem0 &item, bool withDn3)
{
    const int entryBytes = 2 + (withDn3 ? 2 : 0) + KNumber16 + 6;
    const qint32 count = ReadCheckedArray16(stream, 1 + 4 + KEntries16 * entryBytes, item.GetClassNameText());
    for (qint32 dn1 = 0; dn1 < count; ++dn1) {
        // The count comes from the stream, so it is capped at the number of slots a block has.
        const int used = std::min<int>(stream.ReadByte(), KEntries16);
        stream.ReadCardinal();
        for (int e = 0; e < KEntries16; ++e) {
            const quint16 dn2 = stream.ReadWord();
            const quint16 dn3 = withDn3 ? stream.ReadWord() : KUndefWord16;
            const QString number = ReadFixedText16(stream, KNumber16);
            const double price = ReadPrice48(stream);
            // Skips only after the whole slot is read; leaving earlier would shift every following
            // entry.
            if (e >= used || number.isEmpty() || dn1 > 254)
                continue;
            TFittDn2Item *row = withDn3 ? new TFittDn3Item() : new TFittDn2Item();
            row->SetDn1Index(dn1);
            // The stored word is cut to the byte range of an index, so an undefined index written
            // as 0x00FF comes back as 255.
            row->SetDn2Index(dn2 & 0xFF);
            if (withDn3)
                static_cast<TFittDn3Item *>(row)->SetDn3Index(dn3 & 0xFF);
            row->SetCatSymbol(number);
            row->SetItemPrice(price);
            item.AddRow(row);
        }
    }
}

// The flag must be the same for storing and loading within a class, because it decides between
// entries of 23 and 25 bytes.
void TCatFittDn2Item::CheckStore16() const { CheckDnRows16(*this); }
void TCatFittDn2Item::StoreRows16(TObjectStream &stream) { StoreDnRows16(stream, *this, false); }
void TCatFittDn2Item::LoadRows16(TObjectStream &stream) { LoadDnRows16(stream, *this, false); }

void TCatFittDn3Item::CheckStore16() const { CheckDnRows16(*this); }
void TCatFittDn3Item::StoreRows16(TObjectStream &stream) { StoreDnRows16(stream, *this, true); }
void TCatFittDn3Item::LoadRows16(TObjectStream &stream) { LoadDnRows16(stream, *this, true); }
