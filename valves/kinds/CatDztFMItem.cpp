/*
 * Extends the kv row for three device kinds and gives each its item class, which creates its rows
 * through NewDnRow and answers kv, flow and pressure questions by looking a row up by DN index. An
 * index without a row gives an undefined value. In the current stream form each row writes the
 * inherited kv record first and its own fields behind it. In the 16-bit form the meter and the
 * compensator items read and write the rows' fields themselves, so each Load16 and Store16 pair
 * must keep the same order and sizes. Both readers convert the old connection types and link the
 * additional fittings last, when the rows exist.
 */
#include "valves/kinds/CatDztFMItem.h"

#include "lib/collections/IntSets.h"
#include "lib/streams/ObjectStream.h"
#include "valves/items/DztOrderNumber16.h"
#include "valves/items/KvLaw.h"
#include "valves/placed/CustomDatDztItem.h"

ZRG_STREAM_CLASS_INHERITED(TDztFMDNItem, TDztKvDNItem)
ZRG_STREAM_CLASS_INHERITED(TDztCompensatorDNItem, TDztKvDNItem)
ZRG_STREAM_CLASS_INHERITED(TDztPRegDNItem, TDztKvDNItem)
ZRG_STREAM_CLASS_SHORT(TCatDztFMItem, TCatDztDnItemsItem, 319, 319)
ZRG_STREAM_CLASS_SHORT(TCatDztCompensatorItem, TCatDztDnItemsItem, 435, 435)
ZRG_STREAM_CLASS_SHORT(TCatDztPRegItem, TCatDztDnItemsItem, 371, 371)

namespace {

// Three 6-byte reals.
constexpr qint32 KPointSize16 = 18;
// Five 6-byte reals and the 21-byte order number: 30 + 21 = 51. Adding a field to the row's 16-bit
// form means changing this size too.
constexpr qint32 KCompensatorRowSize16 = 51;
// The top bit is set, so the value is negative as a qint32; the uses cast it back to quint32
// before combining it with the options.
constexpr qint32 KFlowmeterOptions = 0x88200000;

bool Def(double v) { return !IsUndefinedReal(v); }


} // namespace

// ------------------------------------------------------------------ TDztFMDNItem

TDztFMDNItem::TDztFMDNItem()
    : FQt(UndefReal)
    , FQn(UndefReal)
{
    // The array has no entry in the initializer list, so without this the four flows would start
    // with arbitrary values instead of undefined ones.
    FD_Q.fill(UndefReal);
}

double TDztFMDNItem::GetQ1() const { return !Def(FD_Q[0]) && Def(FD_Q[1]) ? FD_Q[1] / 1.6 : FD_Q[0]; }
double TDztFMDNItem::GetQ2() const { return !Def(FD_Q[1]) && Def(FD_Q[0]) ? FD_Q[0] * 1.6 : FD_Q[1]; }
// Q3 and Q4 form a pair of their own: Q4 = 5 alone gives Q3 = 4, but nothing is derived from Q1 or
// Q2.
double TDztFMDNItem::GetQ3() const { return !Def(FD_Q[2]) && Def(FD_Q[3]) ? FD_Q[3] / 1.25 : FD_Q[2]; }
double TDztFMDNItem::GetQ4() const { return !Def(FD_Q[3]) && Def(FD_Q[2]) ? FD_Q[2] * 1.25 : FD_Q[3]; }
double TDztFMDNItem::GetdPQn() const { return KvDrop(FQn, GetKv()); }
// Uses the derived Q3, so an entered Q4 with a kv is enough for a pressure drop.
double TDztFMDNItem::GetdPQ3() const { return KvDrop(GetQ3(), GetKv()); }

// The four meter flows do not count here, in line with their absence from the stream: a row
// holding nothing else is empty.
bool TDztFMDNItem::IsEmpty() const { return TDztKvDNItem::IsEmpty() && !Def(FQt) && !Def(FQn); }

void TDztFMDNItem::Load(TObjectStream &stream)
{
    TDztKvDNItem::Load(stream);
    FQt = stream.ReadDouble();
    FQn = stream.ReadDouble();
    // The stream carries no meter flows; clearing them keeps a row that is loaded again from
    // holding the flows of its former contents.
    FD_Q.fill(UndefReal);
}

void TDztFMDNItem::Store(TObjectStream &stream)
{
    TDztKvDNItem::Store(stream);
    stream.WriteDouble(FQt);
    stream.WriteDouble(FQn);
}

void TDztFMDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztKvDNItem::CopyFieldsTo(target);
    auto &copy = static_cast<TDztFMDNItem &>(target);
    copy.FQt = FQt;
    copy.FQn = FQn;
    // A copy in memory keeps the meter flows, unlike a row that went through Store and Load.
    copy.FD_Q = FD_Q;
}

// ------------------------------------------------------------------ TDztCompensatorDNItem

TDztCompensatorDNItem::TDztCompensatorDNItem()
    : FdLplus(UndefReal)
    , FdLminus(UndefReal)
{
}

double TDztCompensatorDNItem::GetdL() const
{
    // Also covers the case where both parts are undefined, as the undefined FdLminus is then the
    // answer. With 0.03 and 0.01 entered the sum is 0.04; with one of them alone, that one.
    if (!Def(FdLplus))
        return FdLminus;
    return Def(FdLminus) ? FdLplus + FdLminus : FdLplus;
}

// This one table drives the emptiness test, loading, storing and copying. Its order is the stream
// order, so moving or adding an entry changes the stored record.
const TStreamField<TDztCompensatorDNItem> TDztCompensatorDNItem::KFields[] = {
    &TDztCompensatorDNItem::FdLplus, &TDztCompensatorDNItem::FdLminus};

bool TDztCompensatorDNItem::IsEmpty() const { return TDztKvDNItem::IsEmpty() && FieldTableUndefined(*this, KFields); }

void TDztCompensatorDNItem::Load(TObjectStream &stream)
{
    TDztKvDNItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TDztCompensatorDNItem::Store(TObjectStream &stream)
{
    TDztKvDNItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TDztCompensatorDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztKvDNItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TDztCompensatorDNItem &>(target), KFields);
}

// ------------------------------------------------------------------ TDztPRegDNItem

TDztPRegDNItem::TDztPRegDNItem()
    : FQmaxIndustry(UndefReal)
    , FPoutmin(UndefReal)
    , FPoutmax(UndefReal)
{
}

// The residential maximum is not listed because it lives in the inherited D_Qmax, which the kv row
// handles.
const TStreamField<TDztPRegDNItem> TDztPRegDNItem::KFields[] = {
    &TDztPRegDNItem::FQmaxIndustry, &TDztPRegDNItem::FPoutmin, &TDztPRegDNItem::FPoutmax};

bool TDztPRegDNItem::IsEmpty() const { return TDztKvDNItem::IsEmpty() && FieldTableUndefined(*this, KFields); }

void TDztPRegDNItem::Load(TObjectStream &stream)
{
    TDztKvDNItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TDztPRegDNItem::Store(TObjectStream &stream)
{
    TDztKvDNItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TDztPRegDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztKvDNItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TDztPRegDNItem &>(target), KFields);
}

// ------------------------------------------------------------------ TCatDztFMItem

TCatDztFMItem::TCatDztFMItem()
{
    SetTyp(11);
    SetOptions(GetOptions() | quint32(KFlowmeterOptions));
}

TCatDztFMItem::~TCatDztFMItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztFMItem::NewDnRow() const { return std::make_unique<TDztFMDNItem>(); }

// The flow is ignored: a meter has one fixed kv per row.
double TCatDztFMItem::GetKv(quint8 dn, double) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetKv() : UndefReal;
}

TCatDztOrFittItem0 *TCatDztFMItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                               bool direction)
{
    // Runs first so that the DN index read below is the one the placed item has after sizing. The
    // inherited answer is dropped, as the meter always answers itself.
    TCatDztDnItemsItem::SizeDatItem(item, excess, q, mode, direction);
    // Without a row at that index XpDeviation keeps its value; a row without a nominal flow passes
    // on the undefined value.
    if (item)
        if (const auto *row = dynamic_cast<const TDztFMDNItem *>(GetDnItem(item->GetDnIndexPrim())))
            item->SetXpDeviation(row->GetQn());
    return this;
}

void TCatDztFMItem::Load(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load(stream);
    SetcoFlowmeter(true);
    if (GetcoWaterSupplyHW())
        SetcoWaterSupplyCyr(true);
}

void TCatDztFMItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    // The value is not used, but it must be read to keep the stream position; Store16 writes true
    // here.
    stream.ReadBoolean();
    SetOptions(GetOptions() | quint32(KFlowmeterOptions));
    // The old array's contents are skipped, yet its count is needed: it says how many point arrays
    // with price and order number follow.
    const qint32 count = SkipOldDnArray16(stream);
    Rows().clear();
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TDztFMDNItem>();
        row->SetOwnerItem(this);
        const qint32 points = ReadCheckedArray16(stream, KPointSize16, GetClassNameText());
        // The first real of a point is discarded. Point 0 gives the minimum flow and a kv, point 1
        // the nominal flow and a kv that replaces the first. A nominal flow of 1.5 also sets
        // D_Qmax to 3.0. Further points are read just to reach the price behind them.
        for (qint32 p = 0; p < points; ++p) {
            stream.ReadReal48();
            const double flow = stream.ReadReal48();
            const double kv = stream.ReadReal48();
            if (p == 0) {
                row->SetD_Qmin(flow);
                row->SetKv(kv);
            } else if (p == 1) {
                row->SetQn(flow);
                row->SetD_Qmax(ScaledIfDefined(flow, 2.0));
                row->SetKv(kv);
            }
        }
        row->SetItemPrice(stream.ReadReal48());
        row->SetCatSymbol(ReadOrderNumber16(stream));
        SetcoRegQ(false);
        Rows().push_back(std::move(row));
    }
    // Needs the finished rows, because the old end type 254 takes its nominal DN from them.
    ConvertOldConnTypes();
    LinkAddFittItems();
}

void TCatDztFMItem::Store16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store16(stream);
    stream.WriteBoolean(true);
    // Supplies the row count that Load16 relies on, so it must come before the point arrays.
    WriteOldDnArray16(stream);
    for (int i = 0; i < GetDnCount(); ++i) {
        const auto *row = dynamic_cast<const TDztFMDNItem *>(GetDnItem(i));
        const double qn = row ? row->GetQn() : UndefReal;
        // A row with a nominal flow gets two points, minimum then nominal, both with the same kv.
        // D_Qmax is not written; on reading it becomes twice the nominal flow. A defined qn also
        // proves that row is not null.
        if (Def(qn)) {
            WriteArrayHeader16(stream, 2, KPointSize16);
            for (const double flow : {row->GetQmin(), qn}) {
                stream.WriteReal48(flow);
                stream.WriteReal48(flow);
                stream.WriteReal48(row->GetKv());
            }
        } else {
            // Without a nominal flow the point array is empty, so the minimum flow and kv are not
            // carried. The header must still be written, since the reader expects one per row,
            // followed by price and order number.
            WriteArrayHeader16(stream, 0, KPointSize16);
        }
        stream.WriteReal48(GetDnItem(i)->GetItemPrice());
        WriteOrderNumber16(stream, GetDnItem(i)->GetCatSymbol());
    }
}

// ------------------------------------------------------------------ TCatDztCompensatorItem

TCatDztCompensatorItem::TCatDztCompensatorItem() { SetTyp(184); }
TCatDztCompensatorItem::~TCatDztCompensatorItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztCompensatorItem::NewDnRow() const
{
    return std::make_unique<TDztCompensatorDNItem>();
}

double TCatDztCompensatorItem::GetKv(quint8 dn, double) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetKv() : UndefReal;
}

void TCatDztCompensatorItem::Load(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load(stream);
    SetTyp(184);
}

void TCatDztCompensatorItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    SetTyp(184);
    const qint32 count = ReadCheckedArray16(stream, KCompensatorRowSize16, GetClassNameText());
    Rows().clear();
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TDztCompensatorDNItem>();
        row->SetOwnerItem(this);
        row->SetKv(stream.ReadReal48());
        row->SetdLplus(stream.ReadReal48());
        row->SetdLminus(stream.ReadReal48());
        // The 16-bit form holds kPa and the row Pa: 100 becomes 100000. An undefined value stays
        // undefined.
        row->SetD_dPmax(ScaledIfDefined(stream.ReadReal48(), 1000.0));
        row->SetItemPrice(stream.ReadReal48());
        row->SetCatSymbol(ReadOrderNumber16(stream));
        Rows().push_back(std::move(row));
    }
    ConvertOldConnTypes();
    LinkAddFittItems();
}

void TCatDztCompensatorItem::Store16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store16(stream);
    WriteArrayHeader16(stream, GetDnCount(), KCompensatorRowSize16);
    for (int i = 0; i < GetDnCount(); ++i) {
        const TDztDNItem0 *row = GetDnItem(i);
        // If the row were of another class, undefined reals take the place of its two lengths, so
        // the record keeps its 51 bytes.
        const auto *own = dynamic_cast<const TDztCompensatorDNItem *>(row);
        stream.WriteReal48(row->GetKv());
        stream.WriteReal48(own ? own->GetdLplus() : UndefReal);
        stream.WriteReal48(own ? own->GetdLminus() : UndefReal);
        stream.WriteReal48(ScaledIfDefined(row->GetD_dPmax(), 0.001));
        stream.WriteReal48(row->GetItemPrice());
        WriteOrderNumber16(stream, row->GetCatSymbol());
    }
}

// ------------------------------------------------------------------ TCatDztPRegItem

TCatDztPRegItem::TCatDztPRegItem()
{
    SetTyp(160);
    SetcoCheckQrange(true);
}

TCatDztPRegItem::~TCatDztPRegItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztPRegItem::NewDnRow() const { return std::make_unique<TDztPRegDNItem>(); }

// Null outside the rows or for a row of another class, so callers must test the result.
TDztPRegDNItem *TCatDztPRegItem::GetPRegRow(quint8 dn) const { return dynamic_cast<TDztPRegDNItem *>(GetDnItem(dn)); }

double TCatDztPRegItem::GetKv(quint8 dn, double) const
{
    const TDztDNItem0 *row = GetDnItem(dn);
    return row ? row->GetKv() : UndefReal;
}

double TCatDztPRegItem::GetPRegValue1(quint8 dn) const
{
    const TDztPRegDNItem *row = GetPRegRow(dn);
    return row ? row->GetPoutmin() : UndefReal;
}

double TCatDztPRegItem::GetPRegValue2(quint8 dn) const
{
    const TDztPRegDNItem *row = GetPRegRow(dn);
    return row ? row->GetPoutmax() : UndefReal;
}

double TCatDztPRegItem::GetQmax(quint8 dn, const TCustomDatDztItem *) const
{
    const TDztPRegDNItem *row = GetPRegRow(dn);
    return row ? row->GetQmaxHouse() : UndefReal;
}

double TCatDztPRegItem::GetMaxRatedFlow() const
{
    // The call is qualified to get the stored set. This class's inherited GetDnSet leaves out rows
    // that are not selectable, which the second pass below still needs.
    const quint32 set = TCatDztItem::GetDnSet();
    // With DN indexes 2, 3 and 5 in the set and row 5 not selectable, row 3 answers; if none is
    // selectable, the second pass answers from row 5. The first match ends the search even when
    // its flow is undefined.
    for (int i = 31; i >= 0; --i)
        if (DnSetHas(set, i))
            if (const TDztPRegDNItem *row = GetPRegRow(quint8(i)); row && row->IsSelectable())
                return row->GetQmaxHouse();
    for (int i = 31; i >= 0; --i)
        if (DnSetHas(set, i))
            if (const TDztPRegDNItem *row = GetPRegRow(quint8(i)))
                return row->GetQmaxHouse();
    return UndefReal;
}
