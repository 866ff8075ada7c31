/*
 * Keeps a valve's catalogue data as one row per DN and answers questions on size, flow, kv, price
 * and connection from the row, in many cases falling back to TCatDztItem when the row has no
 * value. A row's index is its DN index and its bit in the 32-bit DN set, so rows can't be closed
 * up freely. Subclasses supply the row class through NewDnRow, which the loaders call, and add
 * their own stream parts after the base's. Compact rebuilds the DN set and two option bits that
 * the size queries later rely on.
 */
#include "valves/kinds/CatDztDnItemsItem.h"

#include "controls/VisualServices.h"
#include "lib/collections/IntSets.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/AddFittItem.h"
#include "valves/items/DztOrderNumber16.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/placed/CustomDatDztItem.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TCatDztDnItemsItem, TCatDztItem)
ZRG_STREAM_CLASS_SHORT(TCatDztKvItem, TCatDztDnItemsItem, 311, 311)
ZRG_STREAM_CLASS_INHERITED(TDztManifoldDNItem, TDztKvDNItem)
ZRG_STREAM_CLASS(TCatDztManifoldItem, TCatDztKvItem, 658)

namespace {

constexpr qint64 KFlowWordText = 2129;
constexpr qint64 KKvWordText = 2130;
constexpr qint64 KFlowUnitText = 3663;
// Three 6-byte reals (kv, dPmax, price) make 18 bytes, and the order number takes the other 21.
constexpr qint32 KKvRowSize16 = 39;
// A row of the old DN array: price, order number and 20 blanks.
constexpr qint32 KOldDnRowSize16 = 47;

bool Def(double v) { return !IsUndefinedReal(v); }

} // namespace

// Splits a symbol that carries its additional fittings after '>', separated by '|'. "ABC >*3 X|Y"
// gives the symbol "ABC" and the fittings X with count 3 and Y with count 1. Text without '>'
// comes back unchanged and untrimmed, with no fittings.
TSRSymbolSuffix SplitSRSymbolSuffix(const QString &text)
{
    TSRSymbolSuffix result;
    const qsizetype mark = text.indexOf(QLatin1Char('>'));
    if (mark < 0) {
        result.Symbol = text;
        return result;
    }
    result.Symbol = text.left(mark).trimmed();
    const QStringList pieces = text.mid(mark + 1).split(QLatin1Char('|'));
    for (const QString &piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (trimmed.startsWith(QLatin1Char('*'))) {
            const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
            // With the blank at position 2 in "*3 X", one character is taken after the star. A
            // count that doesn't parse as a number becomes 1.
            const QString digits = blank < 0 ? trimmed.mid(1) : trimmed.mid(1, blank - 1);
            bool ok = false;
            const qint32 n = digits.toInt(&ok);
            result.Fittings.append({blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed(), ok ? n : 1});
        } else {
            result.Fittings.append({trimmed, 1});
        }
    }
    return result;
}

// ------------------------------------------------------------------ TCatDztDnItemsItem

TCatDztDnItemsItem::TCatDztDnItemsItem()
    : FAddFitts(std::make_unique<TObjectCollection>(0, &TAddFittItem::StaticClass()))
{
}

TCatDztDnItemsItem::~TCatDztDnItemsItem() = default;

TDztDNItem0 *TCatDztDnItemsItem::GetDnItem(int index) const
{
    return index >= 0 && size_t(index) < FRows.size() ? FRows[size_t(index)].get() : nullptr;
}

// Finds a row by address, not by content. The search ends after 255 rows so that an index always
// fits quint8; a row beyond that, or one of another valve, gives KNoDn.
quint8 TCatDztDnItemsItem::IndexOfDnItem(const TDztDNItem0 *row) const
{
    for (size_t i = 0; i < FRows.size() && i < 255; ++i)
        if (FRows[i].get() == row)
            return quint8(i);
    return KNoDn;
}

TDztDNItem0 *TCatDztDnItemsItem::InsertDnRow(int index)
{
    std::unique_ptr<TDztDNItem0> row = NewDnRow();
    TDztDNItem0 *result = row.get();
    InsertDnRow(index, std::move(row));
    return result;
}

// Takes ownership of the row and makes this valve its owner. An index below zero or past the last
// row appends, and a null row is ignored. Later rows move up one index, while the stored DN set is
// left as it is until Compact rebuilds it.
void TCatDztDnItemsItem::InsertDnRow(int index, std::unique_ptr<TDztDNItem0> row)
{
    if (!row)
        return;
    row->SetOwnerItem(this);
    if (index < 0 || size_t(index) >= FRows.size())
        FRows.push_back(std::move(row));
    else
        FRows.insert(FRows.begin() + index, std::move(row));
}

// Destroys the row, so pointers obtained from GetDnItem for it become invalid, and the rows after
// it move down one index. An index out of range does nothing.
void TCatDztDnItemsItem::DeleteDnRow(int index)
{
    if (index >= 0 && size_t(index) < FRows.size())
        FRows.erase(FRows.begin() + index);
}

QString TCatDztDnItemsItem::GetDnItemText(const TDztDNItem0 *row, int end, bool flag) const
{
    const quint8 index = IndexOfDnItem(row);
    if (index == KNoDn)
        return {};
    switch (GetEndTableKind(end)) {
    case TDnTableKind::PipeRows: return GetOwnerPipe()->GetDnText(index, flag);
    case TDnTableKind::Nominal: {
        const qint32 size = GetNominalDn(index);
        return IsUndefinedInt(size) ? QString() : QString::number(size);
    }
    case TDnTableKind::Metric: return FormatMetricThread(index, false);
    case TDnTableKind::Copper: break;
    }
    return {};
}

// Has to run after rows are loaded or copied: it points each row back to this valve, which matters
// above all for copies, whose rows came from another valve.
void TCatDztDnItemsItem::LinkAddFittItems()
{
    TCatDztItem::LinkAddFittItems();
    for (auto &row : FRows)
        row->SetOwnerItem(this);
}

// Turns connection type 254 into type 100 and gives each row in the DN set an explicit descriptor
// built from its nominal size. The rows must already be loaded, which is why the 16-bit loaders
// call this after reading them.
void TCatDztDnItemsItem::ConvertOldConnTypes()
{
    // The base's set is used on purpose: the override in this class would leave out rows that
    // aren't selectable, and those would get no descriptor.
    const quint32 set = TCatDztItem::GetDnSet();
    for (int end = 1; end <= 2; ++end) {
        if (GetConnType(end) != 254)
            continue;
        SetConnType(end, 100);
        for (size_t i = 0; i < FRows.size() && i < 32; ++i) {
            if (!DnSetHas(set, int(i)))
                continue;
            const qint32 size = GetNominalDn(int(i) + 1);
            const qint32 descriptor = MakeConnection(100, IsUndefinedInt(size) ? KNoConnSize : quint16(size));
            if (end == 1)
                FRows[i]->SetConn1Descriptor(descriptor);
            else
                FRows[i]->SetConn2Descriptor(descriptor);
        }
    }
}

// Prepares the 16-bit form by turning type 100 back into 254 for an end where some row leads to a
// pipe DN index above its own. Row 2 leading to pipe index 3 is enough; if every row leads to its
// own index or a lower one, the type stays 100. The row descriptors aren't changed.
void TCatDztDnItemsItem::RestoreOldConnTypes()
{
    const quint32 set = TCatDztItem::GetDnSet();
    for (int end = 1; end <= 2; ++end) {
        if (GetConnType(end) != 100)
            continue;
        for (size_t i = 0; i < FRows.size() && i < 32; ++i) {
            if (!DnSetHas(set, int(i)))
                continue;
            const quint8 pipeDn = end == 1 ? DnRowToPipeDnIndex(quint8(i)) : DnRowToPipeDnIndexEnd2(quint8(i));
            if (pipeDn != KNoDn && i < pipeDn) {
                SetConnType(end, 254);
                break;
            }
        }
    }
}

// ------------------------------------------------------------------ sizes

quint32 TCatDztDnItemsItem::GetDnSet() const
{
    const quint32 stored = TCatDztItem::GetDnSet();
    quint32 set = stored;
    for (int i = 0; i < 32; ++i)
        if (DnSetHas(stored, i))
            if (const TDztDNItem0 *row = GetDnItem(i); row && !row->IsSelectable())
                set &= ~(1u << i);
    // If no row is selectable the stored set is returned whole, so a valve with stored sizes never
    // reports an empty set.
    return set ? set : stored;
}

// Translates a row index into the owner pipe's DN index through the row's end 1 descriptor.
// Without a row or descriptor the two indexes are taken to be the same and dn is returned as it
// came.
quint8 TCatDztDnItemsItem::DnRowToPipeDnIndex(quint8 dn) const
{
    const TDztDNItem0 *row = dn == KNoDn ? nullptr : GetDnItem(dn);
    if (!row || IsUndefinedInt(row->GetConn1Descriptor()))
        return dn;
    return ConnectionDnIndex(GetOwnerPipe(), row->GetConn1Descriptor());
}

quint8 TCatDztDnItemsItem::DnRowToPipeDnIndexEnd2(quint8 dn) const
{
    const TDztDNItem0 *row = dn == KNoDn ? nullptr : GetDnItem(dn);
    if (!row || IsUndefinedInt(row->GetConn2Descriptor()))
        return dn;
    return ConnectionDnIndex(GetOwnerPipe(), row->GetConn2Descriptor());
}

double TCatDztDnItemsItem::GetQmaxForDn(quint8 dn) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row && Def(row->GetQmax()) ? row->GetQmax() : TCatDztItem::GetQmaxForDn(dn);
}

double TCatDztDnItemsItem::GetPminForDn(quint8 dn) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row && Def(row->GetPmin()) ? row->GetPmin() : TCatDztItem::GetPminForDn(dn);
}

double TCatDztDnItemsItem::GetPmaxForDn(quint8 dn) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row && Def(row->GetPmax()) ? row->GetPmax() : TCatDztItem::GetPmaxForDn(dn);
}

quint32 TCatDztDnItemsItem::GetDnSetFor(quint8 dn1, quint8 dn2) const
{
    // Compact sets bit 0x80 when a row with data has a sized connection at end 1. Without it row
    // indexes need no translation and the base answers.
    if (!(GetOptions2() & 0x80))
        return TCatDztItem::GetDnSetFor(dn1, dn2);
    quint32 result = 0;
    const quint32 set = GetDnSet();
    // Collects pipe indexes, not row indexes: rows 0 and 1 leading to pipe indexes 2 and 3 give
    // 0b1100. Results of 32 and above, which have no bit in the set, are dropped.
    for (int i = 0; i < 32; ++i)
        if (DnSetHas(set, i))
            if (const quint8 pipeDn = DnRowToPipeDnIndex(quint8(i)); pipeDn < 32)
                result |= 1u << pipeDn;
    return result;
}

quint32 TCatDztDnItemsItem::DnSetOf(quint8 dn, quint8 dn2) const
{
    // Bit 0x100 is the end 2 counterpart, also set by Compact. With it, the result holds the end 2
    // pipe sizes of those rows whose end 1 leads to dn, so several rows sharing one inlet size
    // give several bits.
    if (!(GetOptions2() & 0x100))
        return TCatDztItem::DnSetOf(dn, dn2);
    quint32 result = 0;
    const quint32 set = GetDnSet();
    for (int i = 0; i < 32; ++i)
        if (DnSetHas(set, i) && DnRowToPipeDnIndex(quint8(i)) == dn)
            if (const quint8 pipeDn = DnRowToPipeDnIndexEnd2(quint8(i)); pipeDn < 32)
                result |= 1u << pipeDn;
    return result;
}

QString TCatDztDnItemsItem::GetDnRangeText(quint8 dn) const
{
    const QString text = TCatDztItem::GetDnRangeText(dn);
    const TDztDNItem0 *row = GetDnItem(dn);
    if (text.isEmpty() || !row)
        return text;
    // Opens a colour section with "!C"; the closing "!c" sits at the end of the unit text, so each
    // return that adds start must also add unit.
    const QString start = QStringLiteral("!C") + QString::number(StyleTextColor(QStringLiteral("St_LookUpIrtemAddText"))) +
                          QStringLiteral("¤  ");
    const QString unit = QLatin1Char(' ') + LoadNumberedText(KFlowUnitText) + QStringLiteral("!c");
    auto number = [](double v) { return FormatReal(0, 3, v); };
    // One addition is chosen: the flow range when it is being checked, else the kv range if its
    // limits differ, else the single kv. With none of these the base text goes out unchanged.
    if (GetcoCheckQrange())
        return text + start + LoadNumberedText(KFlowWordText) + QStringLiteral(": ") + number(row->GetC_Qmin()) +
               QStringLiteral(" .. ") + number(row->GetC_Qmax()) + unit;
    if (Def(row->GetKvmin()) && Def(row->GetKvmax()) && row->GetKvmin() != row->GetKvmax())
        return text + start + LoadNumberedText(KKvWordText) + QStringLiteral(": ") + number(row->GetKvmin()) +
               QStringLiteral(" .. ") + number(row->GetKvmax()) + unit;
    if (Def(row->GetKv()))
        return text + start + LoadNumberedText(KKvWordText) + QStringLiteral(": ") + number(row->GetKv()) + unit;
    return text;
}

QString TCatDztDnItemsItem::GetCatSymbolForDn(quint8 dn1, quint8, quint8) const
{
    const TDztDNItem0 *row = GetDnItem(dn1);
    return row ? row->GetCatSymbol() : QString();
}

double TCatDztDnItemsItem::GetPriceForDn(quint8 dn1, quint8, quint8) const
{
    const TDztDNItem0 *row = GetDnItem(dn1);
    return row ? row->GetItemPrice() : UndefReal;
}

qint32 TCatDztDnItemsItem::GetPriceCurrencyForDn(quint8 dn1, quint8, quint8) const
{
    const TDztDNItem0 *row = GetDnItem(dn1);
    return row ? row->GetPriceCurrency() : UndefInt;
}

double TCatDztDnItemsItem::GetPiecesInPackageForDn(quint8 dn1, quint8, quint8) const
{
    const TDztDNItem0 *row = GetDnItem(dn1);
    return row ? row->GetPiecesInPackage() : UndefReal;
}

// Picks the row for flow q: the lowest row in the DN set whose Qmax is at least q, or the last row
// if none is enough. With Qmax 1, 2 and 4 and q = 1.5 that is row 1; with q = 5 it is row 2. A
// valve without rows leaves the choice to the base.
quint8 TCatDztDnItemsItem::ChooseDn(TCustomDatDztItem *item, quint8 dn, double q) const
{
    if (FRows.empty())
        return TCatDztItem::ChooseDn(item, dn, q);
    const quint8 last = quint8(std::min<size_t>(FRows.size() - 1, 254));
    const quint32 set = GetDnSet();
    // An undefined flow or limit counts as not carrying, so an undefined q ends in one of the
    // fallbacks.
    auto carries = [&](int i) {
        const double qmax = GetQmax(quint8(i), item);
        return Def(qmax) && Def(q) && qmax >= q;
    };
    const TValveCatalogueOptions &options = ValveCatalogueOptions();
    // With the option on, the pipe's own DN is preferred. It is kept if it carries q, and also if
    // no larger row does, since a change would gain nothing. Otherwise the general search below
    // decides, starting again from row 0.
    if (dn != KNoDn && options.SelectDZTDnAsPipe && dn <= options.SelectDZTDnAsPipeDnMaxIndex && DnSetHas(set, dn)) {
        if (carries(dn))
            return dn;
        bool larger = false;
        for (int i = dn + 1; i < 32 && !larger; ++i)
            larger = DnSetHas(set, i) && carries(i);
        if (!larger)
            return dn;
    }
    for (int i = 0; i < 32; ++i)
        if (DnSetHas(set, i) && carries(i))
            return quint8(i);
    return last;
}

qint32 TCatDztDnItemsItem::GetConnDescriptor(int end, quint8 dn) const
{
    if (dn == KNoDn)
        return UndefInt;
    const TDztDNItem0 *row = GetDnItem(dn);
    const qint32 descriptor = row ? (end == 1 ? row->GetConn1Descriptor() : row->GetConn2Descriptor()) : UndefInt;
    if (IsUndefinedInt(descriptor))
        return TCatDztItem::GetConnDescriptor(end, dn);
    // The low 16 bits of a descriptor are the size. A row may give a type without a size; the type
    // is then kept and the size is looked up for that end.
    if ((quint32(descriptor) & 0xFFFF) != KNoConnSize)
        return descriptor;
    const qint32 size = end == 1 ? GetConn1SizeAny(dn) : GetConn2Size(dn);
    return MakeConnection(ConnTypeOfDescriptor(descriptor), IsUndefinedInt(size) ? KNoConnSize : quint16(size));
}

double TCatDztDnItemsItem::GetWeightForDn(quint8 dn) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetWeight() : UndefReal;
}

double TCatDztDnItemsItem::GetCapacityForDn(quint8 dn) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetCapacity() : UndefReal;
}

// ------------------------------------------------------------------ hydraulics

double TCatDztDnItemsItem::CalcKvForDatItem(TCustomDatDztItem *item, double q) const
{
    if (!GetcoCheckQrange() || !item)
        return TCatDztItem::CalcKvForDatItem(item, q);
    // A fixed DN is respected. Otherwise the kv must come from the row that ChooseDn selects for
    // this flow, not from the DN now stored in the item.
    const quint8 dn = item->IsDnFixed() ? item->GetDnIndexPrim() : ChooseDn(item, item->GetDnIndexPrim(), q);
    return GetKv(dn, q);
}

double TCatDztDnItemsItem::GetQmin(quint8 dn, qint32) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetC_Qmin() : UndefReal;
}

double TCatDztDnItemsItem::GetQmax(quint8 dn, const TCustomDatDztItem *) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetC_Qmax() : UndefReal;
}

// Goes from the largest DN down and takes the first selectable row, then in a second pass the
// first row of any kind. The search stops at a row, not at a defined flow, so the result can be
// undefined even if a smaller row has a limit.
double TCatDztDnItemsItem::GetMaxRatedFlow() const
{
    const quint32 set = TCatDztItem::GetDnSet();
    for (int i = 31; i >= 0; --i)
        if (DnSetHas(set, i))
            if (const TDztDNItem0 *row = GetDnItem(i); row && row->IsSelectable())
                return row->GetC_Qmax();
    for (int i = 31; i >= 0; --i)
        if (DnSetHas(set, i))
            if (const TDztDNItem0 *row = GetDnItem(i))
                return row->GetC_Qmax();
    return UndefReal;
}

// ------------------------------------------------------------------ catalogue

void TCatDztDnItemsItem::GetCatNumberCaption(qint32 kind, QString &caption) const
{
    const TDztDNItem0 *row = GetDnItem(kind);
    caption = row ? row->GetCatSymbol() : QString();
}

bool TCatDztDnItemsItem::MatchesSearchText(const QString &text, qint32 options) const
{
    if (TCatDztItem::MatchesSearchText(text, options))
        return true;
    // Bit 8 of the options widens the search to the order numbers of the rows; without it the
    // base's answer is final.
    if (!(options & 8))
        return false;
    for (const auto &row : FRows)
        if (TextContains(text, row->GetCatSymbol(), quint32(options)))
            return true;
    return false;
}

void TCatDztDnItemsItem::Compact()
{
    TCatDztItem::Compact();
    // Empty rows are removed from the end alone. One in the middle must stay, because removing it
    // would give every later row another DN index.
    while (!FRows.empty() && FRows.back()->IsEmpty())
        FRows.pop_back();
    for (auto &row : FRows)
        row->Compact();
    // The set and the bits 0x80 and 0x100 are worked out afresh so that nothing remains from
    // deleted rows. Data in rows 0 and 2 gives 0b101. Rows from index 32 on have no bit.
    quint32 set = 0;
    quint32 options2 = GetOptions2() & ~0x180u;
    for (size_t i = 0; i < FRows.size() && i < 32; ++i) {
        const TDztDNItem0 &row = *FRows[i];
        if (!row.HasData())
            continue;
        set |= 1u << i;
        for (const auto &[descriptor, bit] : {std::pair{row.GetConn1Descriptor(), 0x80u},
                                             std::pair{row.GetConn2Descriptor(), 0x100u}})
            if (!IsUndefinedInt(descriptor) && (quint32(descriptor) & 0xFFFF) != KNoConnSize)
                options2 |= bit;
    }
    SetDnSet(set);
    SetOptions2(options2);
    FAddFitts->Compact();
}

// Reads the array that TCatDztKvItem::Store16 writes, replacing all rows. The order number and the
// three reals are taken in stream order whatever the row class is.
void TCatDztDnItemsItem::ReadRows16(TObjectStream &stream)
{
    const qint32 count = ReadArrayHeader16(stream);
    CheckedCount16(stream, count, KKvRowSize16, GetClassNameText());
    FRows.clear();
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<TDztDNItem0> row = NewDnRow();
        row->SetOwnerItem(this);
        // NewDnRow may return a row class without a kv setter; the value has still been read, so
        // the stream position stays right, but it isn't kept.
        auto *kvRow = dynamic_cast<TDztKvDNItem *>(row.get());
        const double kv = stream.ReadReal48();
        const double dpMax = stream.ReadReal48();
        row->SetItemPrice(stream.ReadReal48());
        row->SetCatSymbol(ReadOrderNumber16(stream));
        if (kvRow)
            kvRow->SetKv(kv);
        row->SetD_dPmax(ScaledIfDefined(dpMax, 1000.0));
        FRows.push_back(std::move(row));
    }
}

// Passes over the old array and returns its row count, which the caller needs for the rows that
// follow. Three rows mean 141 bytes skipped; the product is formed in 64 bits so that a large
// count can't overflow.
qint32 TCatDztDnItemsItem::SkipOldDnArray16(TObjectStream &stream)
{
    const qint32 count = ReadCheckedArray16(stream, KOldDnRowSize16, GetClassNameText());
    stream.ReadBytes(qint64(count) * KOldDnRowSize16);
    return count;
}

// The counterpart of SkipOldDnArray16. Each row is 6 bytes of price, 21 of order number and 20
// blanks, 47 in all, and must keep that size because the reader skips by it.
void TCatDztDnItemsItem::WriteOldDnArray16(TObjectStream &stream) const
{
    WriteArrayHeader16(stream, GetDnCount(), KOldDnRowSize16);
    for (int i = 0; i < GetDnCount(); ++i) {
        const TDztDNItem0 *row = GetDnItem(i);
        stream.WriteReal48(row->GetItemPrice());
        WriteOrderNumber16(stream, row->GetCatSymbol());
        const QByteArray blanks(20, ' ');
        stream.Write(blanks.constData(), blanks.size());
    }
}

void TCatDztDnItemsItem::LoadDnRows16(TObjectStream &stream, qint32 count)
{
    FRows.clear();
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<TDztDNItem0> row = NewDnRow();
        // The owner must be set before the row loads, because a row may hand it on to the presets
        // it creates while reading.
        row->SetOwnerItem(this);
        row->Load16(stream);
        FRows.push_back(std::move(row));
    }
}

void TCatDztDnItemsItem::StoreDnRows16(TObjectStream &stream)
{
    for (const auto &row : FRows)
        row->Store16(stream);
}

// Reads the base record, the fittings, the row count and the rows, in the order Store writes them,
// and then brings older content into the current shape.
void TCatDztDnItemsItem::Load(TObjectStream &stream)
{
    TCatDztItem::Load(stream);
    FAddFitts->FreeAll();
    FAddFitts->Load(stream);
    const qint32 count = stream.ReadInteger();
    CheckedCount16(stream, count, 8, GetClassNameText());
    FRows.clear();
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<TDztDNItem0> row = NewDnRow();
        row->SetOwnerItem(this);
        row->Load(stream);
        FRows.push_back(std::move(row));
    }
    // Fittings still written inside the symbol are moved to the collection and the symbol is
    // shortened, so the next Store writes them as separate items. Linking comes afterwards so that
    // it covers them too.
    if (GetSRSymbol().contains(QLatin1Char('>'))) {
        const TSRSymbolSuffix suffix = SplitSRSymbolSuffix(GetSRSymbol());
        SetSRSymbol(suffix.Symbol);
        for (const auto &[symbol, n] : suffix.Fittings) {
            auto *fitting = new TAddFittItem(symbol);
            fitting->SetN(n);
            FAddFitts->Insert(fitting);
        }
    }
    LinkAddFittItems();
    const quint32 set = TCatDztItem::GetDnSet();
    // The flow range can't be checked unless every row in the stored set has an upper limit, so a
    // single missing one switches the check off for the whole valve.
    for (size_t i = 0; i < FRows.size() && i < 32; ++i)
        if (DnSetHas(set, int(i)) && !Def(FRows[i]->GetC_Qmax())) {
            SetcoCheckQrange(false);
            break;
        }
}

void TCatDztDnItemsItem::Store(TObjectStream &stream)
{
    TCatDztItem::Store(stream);
    FAddFitts->Store(stream);
    stream.WriteInteger(qint32(FRows.size()));
    for (auto &row : FRows)
        row->Store(stream);
}

void TCatDztDnItemsItem::Load16(TObjectStream &stream)
{
    TCatDztItem::Load16(stream);
    FAddFitts->FreeAll();
}

// Writes the base part with the fittings folded into the symbol and the old connection types put
// back. These changes are made on the object itself and undone on leaving, so subclasses writing
// their rows afterwards see the current values again.
void TCatDztDnItemsItem::Store16(TObjectStream &stream)
{
    const QString srSymbol = GetSRSymbol();
    const qint32 end1 = GetConnType(1), end2 = GetConnType(2);
    // The destructor puts the symbol and types back even if writing throws. It has to be created
    // before the first change below.
    struct TRestore {
        TCatDztDnItemsItem &Item;
        QString SRSymbol;
        qint32 End1, End2;
        ~TRestore()
        {
            Item.SetSRSymbol(SRSymbol);
            if (Item.GetConnType(1) != End1)
                Item.SetConnType(1, End1);
            if (Item.GetConnType(2) != End2)
                Item.SetConnType(2, End2);
        }
    } restore{*this, srSymbol, end1, end2};
    RestoreOldConnTypes();
    QStringList fittings;
    // Builds the text that SplitSRSymbolSuffix takes apart: three of X and one of Y on the symbol
    // "ABC" give "ABC >*3 X|Y". Fittings without a symbol are left out.
    for (int i = 0; i < GetAddFittCount(); ++i) {
        const TAddFittItem *fitting = GetAddFittItem(i);
        if (!fitting || fitting->GetSymbol().isEmpty())
            continue;
        const qint32 n = fitting->GetN();
        fittings << (n >= 2 ? QStringLiteral("*%1 %2").arg(n).arg(fitting->GetSymbol()) : fitting->GetSymbol());
    }
    if (!fittings.isEmpty())
        SetSRSymbol(srSymbol + QStringLiteral(" >") + fittings.join(QLatin1Char('|')));
    TCatDztItem::Store16(stream);
}

// Gives the target its own fittings and rows, so later changes to one valve don't reach the other.
// The target must be of this class or derived from it, as the cast isn't checked.
void TCatDztDnItemsItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztDnItemsItem &>(target);
    TStreamableObject *fittings = nullptr;
    FAddFitts->GetCopy(fittings);
    copy.FAddFitts.reset(static_cast<TObjectCollection *>(fittings));
    copy.FRows.clear();
    for (const auto &row : FRows)
        copy.FRows.emplace_back(static_cast<TDztDNItem0 *>(row->MakeCopy()));
    // The copied rows need the copy as their owner, not this valve.
    copy.LinkAddFittItems();
}

// ------------------------------------------------------------------ TCatDztKvItem

TCatDztKvItem::TCatDztKvItem() = default;
TCatDztKvItem::~TCatDztKvItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztKvItem::NewDnRow() const { return std::make_unique<TDztKvDNItem>(); }

double TCatDztKvItem::GetKv(quint8 dn, double) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetKv() : UndefReal;
}

// Reports the first row without a kv and stops there, so a valve gives at most one message. Rows
// are checked as far as both the pipe and the valve have them; without an owner pipe there is
// nothing to compare and the item passes.
bool TCatDztKvItem::VerifyCatItem() const
{
    const TCatPipeItem *pipe = GetOwnerPipe();
    if (!pipe)
        return true;
    const int rows = std::min(pipe->GetDnCount(), GetDnCount());
    for (int i = 0; i < rows; ++i)
        if (!Def(GetDnItem(i)->GetKv())) {
            GetCurrentErrorsWriter()->AddTextMsg(
                pipe->GetIdent(),
                QStringLiteral("Rury \"%S\" w katalogu armatury element o symbolu \"%S\"  ma nie zdefiniowaną wartość kv."),
                {pipe->GetSymbol(), GetSymbol()}, 8);
            return false;
        }
    return true;
}

void TCatDztKvItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    ReadRows16(stream);
    ConvertOldConnTypes();
    if (GetSymbol() == QLatin1String("ZEPARO")) {
        // The 16-bit rows hold no flow limits, so for this one symbol they are filled in from the
        // table. Its 13 pairs belong to rows 2 to 14: row 2 gets 0.03 to 1.3 and row 14 gets 250
        // to 435. Rows that don't exist are passed over.
        static constexpr double KRanges[][2] = {{0.03, 1.3}, {0.8, 2.1}, {1.4, 3.7}, {2.7, 5},    {4.5, 11},
                                                {10, 19},    {16, 26},  {22, 44},   {38, 67},   {60, 95},
                                                {85, 170},   {160, 306}, {250, 435}};
        for (int i = 2; i <= 14; ++i)
            if (TDztDNItem0 *row = GetDnItem(i)) {
                row->SetD_Qmin(KRanges[i - 2][0]);
                row->SetD_Qmax(KRanges[i - 2][1]);
            }
    }
    LinkAddFittItems();
}

// Writes the rows in the order ReadRows16 expects: kv, dPmax scaled back by 0.001, price, order
// number.
void TCatDztKvItem::Store16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store16(stream);
    WriteArrayHeader16(stream, GetDnCount(), KKvRowSize16);
    for (int i = 0; i < GetDnCount(); ++i) {
        const TDztDNItem0 *row = GetDnItem(i);
        stream.WriteReal48(row->GetKv());
        stream.WriteReal48(ScaledIfDefined(row->GetD_dPmax(), 0.001));
        stream.WriteReal48(row->GetItemPrice());
        WriteOrderNumber16(stream, row->GetCatSymbol());
    }
}

// ------------------------------------------------------------------ TDztManifoldDNItem

TDztManifoldDNItem::TDztManifoldDNItem()
    : FD_Nmin(UndefInt)
    , FD_Nmax(UndefInt)
{
}

// A row with any data but no lower count reports 2, and GetNmax likewise reports 64; an empty row
// stays undefined. A row with just an upper count of 10 thus gives 2 to 10.
qint32 TDztManifoldDNItem::GetNmin() const
{
    return IsUndefinedInt(FD_Nmin) && !IsEmpty() ? 2 : FD_Nmin;
}

qint32 TDztManifoldDNItem::GetNmax() const
{
    return IsUndefinedInt(FD_Nmax) && !IsEmpty() ? 64 : FD_Nmax;
}

const TStreamField<TDztManifoldDNItem> TDztManifoldDNItem::KFields[] = {
    &TDztManifoldDNItem::FD_Nmin, &TDztManifoldDNItem::FD_Nmax};

// Looks at the stored fields, not the getters: those supply defaults and call IsEmpty themselves,
// so using them here would recurse. Load and Store work on the same fields, so the defaults never
// reach the stream.
bool TDztManifoldDNItem::IsEmpty() const { return TDztKvDNItem::IsEmpty() && FieldTableUndefined(*this, KFields); }

void TDztManifoldDNItem::Load(TObjectStream &stream)
{
    TDztKvDNItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TDztManifoldDNItem::Store(TObjectStream &stream)
{
    TDztKvDNItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TDztManifoldDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztKvDNItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TDztManifoldDNItem &>(target), KFields);
}

// ------------------------------------------------------------------ TCatDztManifoldItem

TCatDztManifoldItem::TCatDztManifoldItem()
    : FBuiltIn(std::make_unique<TObjectCollection>(2, &TSymbolAndDztCatItem::StaticClass()))
{
}

TCatDztManifoldItem::~TCatDztManifoldItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztManifoldItem::NewDnRow() const { return std::make_unique<TDztManifoldDNItem>(); }

// Marks each built-in valve as belonging to a manifold. Entries without an item, or with one of
// another class, are passed over.
void TCatDztManifoldItem::Compact()
{
    TCatDztKvItem::Compact();
    for (int i = 0; i < GetBuiltInCount(); ++i)
        if (TSymbolAndDztCatItem *entry = GetBuiltInItem(i))
            if (auto *valve = dynamic_cast<TCatDztOrFittItem0 *>(entry->GetItem()))
                valve->SetcoBuildInManifold(true);
}

void TCatDztManifoldItem::Load(TObjectStream &stream)
{
    TCatDztKvItem::Load(stream);
    // Emptied first so that loading into a used object doesn't add to its old entries. The list
    // follows the whole base record, and Store writes it in the same place.
    FBuiltIn->FreeAll();
    FBuiltIn->LoadOfClass(&TSymbolAndDztCatItem::StaticClass(), stream);
}

void TCatDztManifoldItem::Store(TObjectStream &stream)
{
    TCatDztKvItem::Store(stream);
    FBuiltIn->StorePlain(stream);
}

void TCatDztManifoldItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztKvItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztManifoldItem &>(target);
    TStreamableObject *items = nullptr;
    FBuiltIn->GetCopy(items);
    copy.FBuiltIn.reset(static_cast<TObjectCollection *>(items));
}
