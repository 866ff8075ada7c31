/*
 * Keeps a heat-distribution plate with an owned list of sizes and moves both between memory,
 * streams and copies. Loading and storing pass through the base part, the two plate values and
 * then the sizes, and both sides have to keep that order. Undefined reals mark values not entered,
 * and blank sizes stay in the list until compacting removes them.
 */
#include "underfloor/constructions/CatUFPlateItem.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TUFPlateItemSize, TLinesItem)
ZRG_STREAM_CLASS(TCatUFPlateItem, TSDPPicCatItem, 821)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
// The heading of a plate's field errors.
constexpr qint32 KCheckText = 221;
bool Def(double v) { return !IsUndefinedReal(v); }
} // namespace

TFileVerInfo &UFPlatesVerInfo()
{
    // Built on the first call and shared by all callers.
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDYYY1.61"), QStringLiteral("TOVCDYYY1.60")});
    return info;
}

// ------------------------------------------------------------------ TUFPlateItemSize

TUFPlateItemSize::TUFPlateItemSize() : FLWL(UndefReal), FL(UndefReal), Fd(UndefReal) {}
TUFPlateItemSize::~TUFPlateItemSize() = default;

// Only undefined dimensions and a blank order number make a size empty; a dimension of 0 is a
// value and keeps it.
bool TUFPlateItemSize::IsEmpty() const
{
    return TLinesItem::IsEmpty() && !Def(FLWL) && !Def(FL) && !Def(Fd) && IsBlankText(FCatSymbol);
}

// Reads no base part, and Store writes none; KMinStoredSize relies on this layout of three reals
// and a string.
void TUFPlateItemSize::Load(TObjectStream &stream)
{
    FLWL = stream.ReadDouble();
    FL = stream.ReadDouble();
    Fd = stream.ReadDouble();
    FCatSymbol = stream.ReadString();
}

void TUFPlateItemSize::Store(TObjectStream &stream)
{
    stream.WriteDouble(FLWL);
    stream.WriteDouble(FL);
    stream.WriteDouble(Fd);
    stream.WriteString(FCatSymbol);
}

void TUFPlateItemSize::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TUFPlateItemSize &>(target);
    t.FLWL = FLWL;
    t.FL = FL;
    t.Fd = Fd;
    t.FCatSymbol = FCatSymbol;
}

// ------------------------------------------------------------------ TCatUFPlateItem

TCatUFPlateItem::TCatUFPlateItem() : FsWL(UndefReal), FLambdaWL(UndefReal) {}
TCatUFPlateItem::~TCatUFPlateItem() = default;

// The undefined marker is passed on rather than multiplied; 0.0005 m gives 0.5 mm.
double TCatUFPlateItem::GetsWLmm() const { return Def(FsWL) ? FsWL * 1000.0 : UndefReal; }

TUFPlateItemSize *TCatUFPlateItem::GetItemSize(qint32 index) const
{
    return index >= 0 && index < GetItemSizesCount() ? FSizes[size_t(index)].get() : nullptr;
}

TUFPlateItemSize *TCatUFPlateItem::InsertItemSize(qint32 index)
{
    // With three sizes, index -2 inserts at 0 and index 9 at 3, the end.
    const qint32 at = std::clamp(index, 0, GetItemSizesCount());
    auto size = std::make_unique<TUFPlateItemSize>();
    // Taken before the move; it stays valid when the vector grows, since the vector holds pointers
    // to the sizes.
    TUFPlateItemSize *made = size.get();
    FSizes.insert(FSizes.begin() + at, std::move(size));
    return made;
}

void TCatUFPlateItem::DeleteItemSize(qint32 index)
{
    if (index >= 0 && index < GetItemSizesCount())
        FSizes.erase(FSizes.begin() + index);
}

// A plate with only blank sizes is not empty until Compact has dropped them.
bool TCatUFPlateItem::IsEmpty() const
{
    return TSDPPicCatItem::IsEmpty() && FSizes.empty() && !Def(FsWL) && !Def(FLambdaWL);
}

void TCatUFPlateItem::Compact()
{
    TSDPPicCatItem::Compact();
    FSizes.erase(std::remove_if(FSizes.begin(), FSizes.end(), [](const auto &size) { return size->IsEmpty(); }),
                 FSizes.end());
}

bool TCatUFPlateItem::CheckData(bool &ok, TCheckCounts &counts)
{
    return CheckCatItemByModule(*this, KCheckText, ok, counts);
}

bool TCatUFPlateItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

void TCatUFPlateItem::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    FsWL = stream.ReadDouble();
    FLambdaWL = stream.ReadDouble();
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Caps the count by the bytes present: with 100 left, 100 / 26 allows 3 sizes. A negative
    // length gives no such bound.
    const qint64 most = left >= 0 ? left / TUFPlateItemSize::KMinStoredSize : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    FSizes.clear();
    // Without a known length the count is unproven, so at most 64 places are reserved ahead and
    // the vector grows as sizes are really read.
    FSizes.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        auto size = std::make_unique<TUFPlateItemSize>();
        size->Load(stream);
        FSizes.push_back(std::move(size));
    }
}

void TCatUFPlateItem::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    stream.WriteDouble(FsWL);
    stream.WriteDouble(FLambdaWL);
    stream.WriteInteger(GetItemSizesCount());
    for (const auto &size : FSizes)
        size->Store(stream);
}

void TCatUFPlateItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatUFPlateItem &>(target);
    t.FsWL = FsWL;
    t.FLambdaWL = FLambdaWL;
    t.FSizes.clear();
    // Each size is duplicated, so the two plates never own the same one.
    for (const auto &size : FSizes)
        t.FSizes.push_back(std::unique_ptr<TUFPlateItemSize>(static_cast<TUFPlateItemSize *>(size->MakeCopy())));
}
