/*
 * Chooses the size row and the quantity for layers spread over the floor and leaves the result row
 * to AddResultRow. Screed and the two insulations look for a row of exactly the thickness in the
 * parameters and need the area, or the volume for screed used by volume. The smooth board instead
 * reads its quantity from its own table of coil counts. The element owns that table, stores it
 * after its other fields and keeps each row pointing back to itself, which loading, adding and
 * copying all have to restore.
 */
#include "underfloor/elements/CatUFLayerElementItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TJastrychSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS(TCatJastrychItem, TCustomCatUFBoardElementItem, 644)
ZRG_STREAM_CLASS_INHERITED(TIzolacjaDodatkowaSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS(TCatIzolacjaDodatkowaItem, TCustomCatUFBoardElementItem, 645)
ZRG_STREAM_CLASS_INHERITED(TIzolacjaPrzeciwwilgotnosciowaSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS(TCatIzolacjaPrzeciwwilgotnosciowaItem, TCustomCatUFBoardElementItem, 646)
ZRG_STREAM_CLASS_INHERITED(TPlytaVPKGladkaSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS_INHERITED(TPlytaVPKGladkaUsageParamsItem, TSDPPicBloCatItem)
ZRG_STREAM_CLASS(TCatPlytaVPKGladkaItem, TCustomCatUFBoardElementItem, 649)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
constexpr qint32 KPerManifoldUsage = 21;     // "m2/Verteiler"

bool Def(double v) { return !IsUndefinedReal(v); }
double OrZero(double v) { return Def(v) ? v : 0.0; }

// The first row of exactly a thickness.
template <class Row> Row *FirstOfThickness(const TCustomCatElementMatWithSizesItem &element, double thickness)
{
    for (qint32 i = 0; i < element.GetSizeCount(); ++i) {
        // The cast is unchecked: Row must be the class this element really creates for its sizes.
        auto *row = static_cast<Row *>(element.GetSize(i));
        // Compared without a tolerance, so the thickness asked for must be the very value the
        // catalogue row holds.
        if (row->GetD() == thickness)
            return row;
    }
    return nullptr;
}

// Bytes of the smallest stored usage row.
qint64 MinStoredUsageRow()
{
    // Measured once, by storing a new row into memory, so the size follows any change to Store. It
    // includes an integer and a real and is therefore never 0, which Load relies on when dividing
    // by it.
    static const qint64 size = [] {
        TObjectStream stream;
        TPlytaVPKGladkaUsageParamsItem().Store(stream);
        return qint64(stream.MemoryData().size());
    }();
    return size;
}
} // namespace

// ------------------------------------------------------------------ screed

TJastrychSizeItem::TJastrychSizeItem() = default;
TJastrychSizeItem::~TJastrychSizeItem() = default;

TCatJastrychItem::TCatJastrychItem() { SetTyp(KTyp); }
TCatJastrychItem::~TCatJastrychItem() = default;

TJastrychSizeItem *TCatJastrychItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // Screed used by volume is not tied to a thickness, so the first row serves for all of them.
    if (GetUsageUnit() == KVolumeUsage)
        return static_cast<TJastrychSizeItem *>(GetSize(0));
    // Must come before the loop: a row with an undefined thickness counts as 0 there and would
    // otherwise match a floor without screed.
    if (params.ScreedThickness == 0)
        return nullptr;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        auto *row = static_cast<TJastrychSizeItem *>(GetSize(i));
        if (OrZero(row->GetD()) == params.ScreedThickness)
            return row;
    }
    return nullptr;
}

IElementSizeItem *TCatJastrychItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                   TElementMatSetSingleGroupResult *group)
{
    // The same unit test as in ChooseSize picks the quantity, so the two must change together. An
    // area of 12.346 m2 becomes 12.35.
    const double need = RoundToDecimals(2, GetUsageUnit() == KVolumeUsage ? params.ScreedVolume : params.Area);
    return AddResultRow(ChooseSize(params), need, group);
}

// A further field must be added at the same place in StoreOwnFields, or all data after it shifts,
// and also in CopyFieldsTo, or copies lose it.
void TCatJastrychItem::LoadOwnFields(TObjectStream &stream) { FNeedPlastyfikator = stream.ReadBoolean(); }

void TCatJastrychItem::StoreOwnFields(TObjectStream &stream) { stream.WriteBoolean(FNeedPlastyfikator); }

void TCatJastrychItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatUFBoardElementItem::CopyFieldsTo(target);
    static_cast<TCatJastrychItem &>(target).FNeedPlastyfikator = FNeedPlastyfikator;
}

// ------------------------------------------------------------------ additional insulation

TIzolacjaDodatkowaSizeItem::TIzolacjaDodatkowaSizeItem() = default;
TIzolacjaDodatkowaSizeItem::~TIzolacjaDodatkowaSizeItem() = default;

TCatIzolacjaDodatkowaItem::TCatIzolacjaDodatkowaItem() { SetTyp(KTyp); }
TCatIzolacjaDodatkowaItem::~TCatIzolacjaDodatkowaItem() = default;

TIzolacjaDodatkowaSizeItem *TCatIzolacjaDodatkowaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // Zero is no special case here as it is for screed; it simply looks for a row stored with
    // thickness 0.
    return FirstOfThickness<TIzolacjaDodatkowaSizeItem>(*this, params.InsulationThickness);
}

IElementSizeItem *TCatIzolacjaDodatkowaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                            TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), RoundToDecimals(2, params.Area), group);
}

// ------------------------------------------------------------------ damp-proof insulation

TIzolacjaPrzeciwwilgotnosciowaSizeItem::TIzolacjaPrzeciwwilgotnosciowaSizeItem() = default;
TIzolacjaPrzeciwwilgotnosciowaSizeItem::~TIzolacjaPrzeciwwilgotnosciowaSizeItem() = default;

TCatIzolacjaPrzeciwwilgotnosciowaItem::TCatIzolacjaPrzeciwwilgotnosciowaItem() { SetTyp(KTyp); }
TCatIzolacjaPrzeciwwilgotnosciowaItem::~TCatIzolacjaPrzeciwwilgotnosciowaItem() = default;

TIzolacjaPrzeciwwilgotnosciowaSizeItem *
TCatIzolacjaPrzeciwwilgotnosciowaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // Reads its own thickness parameter, so the choice is independent of the additional
    // insulation, although both cover the same area.
    return FirstOfThickness<TIzolacjaPrzeciwwilgotnosciowaSizeItem>(*this, params.DampInsulationThickness);
}

IElementSizeItem *TCatIzolacjaPrzeciwwilgotnosciowaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                                        TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), RoundToDecimals(2, params.Area), group);
}

// ------------------------------------------------------------------ smooth VPK board

TPlytaVPKGladkaSizeItem::TPlytaVPKGladkaSizeItem() = default;
TPlytaVPKGladkaSizeItem::~TPlytaVPKGladkaSizeItem() = default;

// Both values start undefined, so a new row is empty and UsageFor skips it until both are set.
TPlytaVPKGladkaUsageParamsItem::TPlytaVPKGladkaUsageParamsItem() : FNumberOfCircuits(UndefInt), FUsageNumber(UndefReal)
{
}

TPlytaVPKGladkaUsageParamsItem::~TPlytaVPKGladkaUsageParamsItem() = default;

bool TPlytaVPKGladkaUsageParamsItem::IsEmpty() const
{
    // One missing value is enough to make the row empty, while a 0 in either counts as filled in.
    return IsUndefinedInt(FNumberOfCircuits) || !Def(FUsageNumber);
}

void TPlytaVPKGladkaUsageParamsItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    FNumberOfCircuits = stream.ReadInteger();
    FUsageNumber = stream.ReadDouble();
}

void TPlytaVPKGladkaUsageParamsItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteInteger(FNumberOfCircuits);
    stream.WriteDouble(FUsageNumber);
}

void TPlytaVPKGladkaUsageParamsItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TPlytaVPKGladkaUsageParamsItem &>(target);
    t.FNumberOfCircuits = FNumberOfCircuits;
    t.FUsageNumber = FUsageNumber;
    // The copy still points to the source's element at this stage; whoever puts it into another
    // element must set the owner anew, as the board's CopyFieldsTo does.
    t.FOwnerElement = FOwnerElement;
}

TCatPlytaVPKGladkaItem::TCatPlytaVPKGladkaItem() { SetTyp(KTyp); }
TCatPlytaVPKGladkaItem::~TCatPlytaVPKGladkaItem() = default;

qint32 TCatPlytaVPKGladkaItem::GetUsageUnit() const
{
    const qint32 unit = GetD_UsageUnit();
    return IsUndefinedInt(unit) ? KPerManifoldUsage : unit;
}

TPlytaVPKGladkaUsageParamsItem *TCatPlytaVPKGladkaItem::GetUsageParamsItem(qint32 index) const
{
    // An index outside the table gives null. The range is tested first because a negative index
    // would turn into a huge one in the cast.
    return index >= 0 && index < GetUsageParamsCount() ? FUsageParams[size_t(index)].get() : nullptr;
}

TPlytaVPKGladkaUsageParamsItem *TCatPlytaVPKGladkaItem::AddUsageParams()
{
    FUsageParams.push_back(std::make_unique<TPlytaVPKGladkaUsageParamsItem>());
    FUsageParams.back()->SetOwnerElement(this);
    // The element keeps ownership. The pointer survives later additions, since the vector moves
    // only the owning pointers, but not a Load or a copy into this element, which replace the
    // rows.
    return FUsageParams.back().get();
}

TPlytaVPKGladkaSizeItem *TCatPlytaVPKGladkaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    const double thickness = params.SystemBoardThickness;
    // Runs from the end, so of several rows with the same thickness the last one wins, unlike the
    // insulations, which take the first.
    for (qint32 i = GetSizeCount() - 1; i >= 0; --i) {
        auto *row = static_cast<TPlytaVPKGladkaSizeItem *>(GetSize(i));
        // Without a positive system board thickness any row will do, and the last is taken. With
        // rows of 0.02, 0.03 and 0.03 m, a thickness of 0.03 or 0 gives the third, and 0.05 gives
        // null.
        if (!(thickness > 0) || row->GetD() == thickness)
            return row;
    }
    return nullptr;
}

double TCatPlytaVPKGladkaItem::UsageFor(qint32 coils) const
{
    // A row without its quantity is empty and says nothing.
    for (const auto &usage : FUsageParams)
        if (!usage->IsEmpty() && usage->GetNumberOfCircuits() == coils)
            return usage->GetUsageNumber();
    // Coil counts are matched exactly, with nothing worked out between rows: a table for 2 and 4
    // coils gives 0 for 3. Of several filled rows for one count the first is used.
    return 0;
}

IElementSizeItem *TCatPlytaVPKGladkaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    // The table's number is the whole need; it is neither multiplied by the area nor rounded.
    return AddResultRow(ChooseSize(params), UsageFor(params.SmoothBoardCoilCount), group);
}

void TCatPlytaVPKGladkaItem::Load(TObjectStream &stream)
{
    TCustomCatUFBoardElementItem::Load(stream);
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Limits the count by what the remaining bytes could hold: if the smallest row took 20 bytes,
    // 100 bytes would allow 5 rows. A negative BytesLeft is taken as an unknown length, and then
    // only the 32-bit maximum applies.
    const qint64 most = left >= 0 ? left / MinStoredUsageRow() : 0x7FFFFFFF;
    // Checked before memory is reserved, so a damaged count ends in a stream error and not in a
    // huge allocation.
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    // Rows are gathered aside, so an error while reading them leaves the present table untouched.
    // The base fields have been replaced by then.
    std::vector<std::unique_ptr<TPlytaVPKGladkaUsageParamsItem>> rows;
    // With an unknown length the count is unproven, so at most 64 places are reserved and the
    // vector grows as rows really arrive.
    rows.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        auto row = std::make_unique<TPlytaVPKGladkaUsageParamsItem>();
        row->SetOwnerElement(this);
        row->Load(stream);
        rows.push_back(std::move(row));
    }
    FUsageParams = std::move(rows);
}

void TCatPlytaVPKGladkaItem::Store(TObjectStream &stream)
{
    TCustomCatUFBoardElementItem::Store(stream);
    // Empty rows are counted and written too; the number must equal the rows that follow, because
    // Load reads exactly that many.
    stream.WriteInteger(GetUsageParamsCount());
    for (const auto &row : FUsageParams)
        row->Store(stream);
}

void TCatPlytaVPKGladkaItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatUFBoardElementItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatPlytaVPKGladkaItem &>(target);
    // Frees the target's old rows, so pointers to them become invalid. The target must be another
    // object, or this would empty the source before the loop.
    t.FUsageParams.clear();
    for (const auto &row : FUsageParams) {
        // The copy is owned from the start, so it is freed if a later step throws.
        std::unique_ptr<TPlytaVPKGladkaUsageParamsItem> copy(
            static_cast<TPlytaVPKGladkaUsageParamsItem *>(row->MakeCopy()));
        // Without this the copied row would keep pointing to the source element, which may be gone
        // before the copy.
        copy->SetOwnerElement(&t);
        t.FUsageParams.push_back(std::move(copy));
    }
}
