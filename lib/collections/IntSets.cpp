/*
 * Holds 32-bit integers in a growing array, an optionally sorted list and a sparse set, and moves
 * the set and 16-bit array headers through a TObjectStream. The set splits its members: 0 to 255
 * sit in a fixed bit set, UndefInt is a flag, and other values fall into 256-bit blocks kept in
 * ascending range order for binary search. FQuick is a non-owning shortcut to the block for 256 to
 * 511; it may be null while that block exists but must not outlive it.
 */
#include "lib/collections/IntSets.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint32 KMinRange = -8388608; // IntSetRangeOf of the lowest integer
constexpr qint32 KMaxRange = 8388607;
constexpr qint32 KOldFormNoBlocks = -2147483647;

[[noreturn]] void RaiseIndex(const char *className)
{
    throw EListError(LoadNumberedTextFmt(KIndexOutOfRangeText, {QString::fromLatin1(className)}));
}

[[noreturn]] void RaiseInvalid(qint64 value)
{
    throw EObjectStream(LoadNumberedTextFmt(KInvalidStoredValueText, {value}));
}

// Raises when fewer than count bytes are left (an unknown rest is left to the reads themselves).
void RequireBytes(TObjectStream &stream, qint64 count)
{
    const qint64 left = stream.BytesLeft();
    if (left >= 0 && count > left)
        throw EObjectStream(osTruncated, {stream.GetPosition(), count, left});
}

} // namespace

// ------------------------------------------------------------------------------------ TIntVector

TIntVector::TIntVector(qint32 initialCapacity, qint32 delta)
    : FCapacity(qMax(initialCapacity, 0))
    , FDelta(qMax(delta, 1))
    , FItems(new qint32[size_t(qMax(initialCapacity, 0))]())
{
}

void TIntVector::CheckIndex(qint32 index) const
{
    // The cast turns a negative index into a huge unsigned one, so -1 becomes 4294967295 and one
    // comparison covers both ends.
    if (quint32(index) >= quint32(FCount))
        RaiseIndex("TIntVector");
}

qint32 TIntVector::GetItem(qint32 index) const
{
    CheckIndex(index);
    return FItems[size_t(index)];
}

void TIntVector::SetItem(qint32 index, qint32 value)
{
    CheckIndex(index);
    FItems[size_t(index)] = value;
}

void TIntVector::Add(qint32 value)
{
    if (FCount == FCapacity) {
        // FDelta is at least 1 by construction, so a vector that starts with capacity 0 still
        // gains room for the value.
        const qint32 capacity = FCapacity + FDelta;
        std::unique_ptr<qint32[]> items(new qint32[size_t(capacity)]());
        std::copy(FItems.get(), FItems.get() + FCount, items.get());
        FItems = std::move(items);
        FCapacity = capacity;
    }
    FItems[size_t(FCount++)] = value;
}

void TIntVector::Delete(qint32 index)
{
    CheckIndex(index);
    std::copy(FItems.get() + index + 1, FItems.get() + FCount, FItems.get() + index);
    --FCount;
}

// -------------------------------------------------------------------------------------- TIntList

void TIntList::CheckIndex(qint32 index) const
{
    if (quint32(index) >= quint32(FItems.size()))
        RaiseIndex("TIntList");
}

qint32 TIntList::Add(qint32 value)
{
    if (!FSorted) {
        FItems.push_back(value);
        return qint32(FItems.size()) - 1;
    }
    // Finds the first item not below value. Adding 5 to 2, 5, 5, 9 stops at index 1: dupIgnore
    // returns that index, dupError throws, and otherwise the new 5 is inserted in front of its
    // equals.
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), value);
    const qint32 index = qint32(at - FItems.begin());
    if (at != FItems.end() && *at == value) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EIntListError(QStringLiteral("Int list does not allow duplicates"));
    }
    FItems.insert(at, value);
    return index;
}

qint32 TIntList::IndexOf(qint32 value) const
{
    const auto at = std::find(FItems.begin(), FItems.end(), value);
    return at == FItems.end() ? -1 : qint32(at - FItems.begin());
}

qint32 TIntList::GetItem(qint32 index) const
{
    CheckIndex(index);
    return FItems[size_t(index)];
}

void TIntList::Delete(qint32 index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TIntList::SetSorted(bool value)
{
    if (value)
        std::sort(FItems.begin(), FItems.end());
    FSorted = value;
}

// ---------------------------------------------------------------------------- TIntSetByteSubSet

bool ByteSetIsEmpty(const TByteSet &set)
{
    return std::all_of(set.begin(), set.end(), [](quint8 b) { return b == 0; });
}

TIntSetByteSubSet::TIntSetByteSubSet()
    : RangeIndex(UndefInt)
{
}

void TIntSetByteSubSet::CheckRange(qint32 value) const
{
    // A block without a range holds UndefInt, which lies far below KMinRange and so matches no
    // real range: RemoveValue on a fresh block throws, while HasValue returns false.
    if (IntSetRangeOf(value) != RangeIndex)
        throw EIntSetError(Format(QStringLiteral("Item value %d not in ByteSet range."), {value}));
}

void TIntSetByteSubSet::AddValue(qint32 value)
{
    if (RangeIndex == UndefInt)
        RangeIndex = IntSetRangeOf(value);
    CheckRange(value);
    ByteSetInclude(Bits, IntSetBitOf(value));
}

void TIntSetByteSubSet::RemoveValue(qint32 value)
{
    CheckRange(value);
    ByteSetExclude(Bits, IntSetBitOf(value));
}

bool TIntSetByteSubSet::HasValue(qint32 value) const
{
    return IntSetRangeOf(value) == RangeIndex && ByteSetHas(Bits, IntSetBitOf(value));
}

void TIntSetByteSubSet::CopyTo(std::unique_ptr<TIntSetByteSubSet> &target) const
{
    if (!target)
        target = std::make_unique<TIntSetByteSubSet>();
    target->RangeIndex = RangeIndex;
    target->Bits = Bits;
}

// -------------------------------------------------------------------------- TByteSetsCollection

namespace {
bool RangeBelow(const std::unique_ptr<TIntSetByteSubSet> &block, qint32 range) { return block->RangeIndex < range; }
} // namespace

TIntSetByteSubSet *TByteSetsCollection::FindRange(qint32 rangeIndex) const
{
    // Binary search needs FItems in strictly ascending range order, which Insert and Merge keep.
    // The returned pointer does not own the block; it stays valid while other blocks are inserted,
    // since the vector moves the unique_ptrs and not the blocks.
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), rangeIndex, RangeBelow);
    return at != FItems.end() && (*at)->RangeIndex == rangeIndex ? at->get() : nullptr;
}

TIntSetByteSubSet *TByteSetsCollection::Insert(std::unique_ptr<TIntSetByteSubSet> block)
{
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), block->RangeIndex, RangeBelow);
    if (at != FItems.end() && (*at)->RangeIndex == block->RangeIndex)
        throw EIntSetError(Format(QStringLiteral("Item value %d not in ByteSet range."), {block->RangeIndex}));
    return FItems.insert(at, std::move(block))->get();
}

void TByteSetsCollection::Merge(std::vector<std::unique_ptr<TIntSetByteSubSet>> blocks)
{
    if (blocks.empty())
        return;
    const auto byRange = [](const auto &a, const auto &b) { return a->RangeIndex < b->RangeIndex; };
    if (!std::is_sorted(blocks.begin(), blocks.end(), byRange))
        std::stable_sort(blocks.begin(), blocks.end(), byRange);
    // Equal neighbours fold into the first of them.
    size_t kept = 0;
    // kept marks the last finished block. With ranges 2, 2, 5 the second 2 is OR-ed into the
    // first, 5 moves to slot 1, and the resize leaves two blocks.
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i]->RangeIndex == blocks[kept]->RangeIndex) {
            for (size_t b = 0; b < blocks[kept]->Bits.size(); ++b)
                blocks[kept]->Bits[b] |= blocks[i]->Bits[b];
        } else {
            // Without duplicates so far, source and target are the same element; a unique_ptr
            // survives a move onto itself, as it releases before it resets.
            blocks[++kept] = std::move(blocks[i]);
        }
    }
    blocks.resize(kept + 1);
    if (FItems.empty() || FItems.back()->RangeIndex < blocks.front()->RangeIndex) {
        FItems.reserve(FItems.size() + blocks.size());
        std::move(blocks.begin(), blocks.end(), std::back_inserter(FItems));
        return;
    }
    std::vector<std::unique_ptr<TIntSetByteSubSet>> merged;
    merged.reserve(FItems.size() + blocks.size());
    auto a = FItems.begin();
    auto b = blocks.begin();
    while (a != FItems.end() || b != blocks.end()) {
        if (b == blocks.end() || (a != FItems.end() && (*a)->RangeIndex < (*b)->RangeIndex)) {
            merged.push_back(std::move(*a++));
        } else if (a == FItems.end() || (*b)->RangeIndex < (*a)->RangeIndex) {
            merged.push_back(std::move(*b++));
        } else {
            // On equal ranges the block already held survives and takes the other's bits, so
            // pointers to it, such as FQuick in TIntSet, remain valid. Held 1, 4 and incoming 2, 4
            // give 1, 2, 4.
            for (size_t i = 0; i < (*a)->Bits.size(); ++i)
                (*a)->Bits[i] |= (*b)->Bits[i];
            merged.push_back(std::move(*a++));
            ++b;
        }
    }
    FItems = std::move(merged);
}

void TByteSetsCollection::Free(TIntSetByteSubSet *block)
{
    // Compares addresses, not ranges. Erasing destroys the block, so the caller has to drop its
    // own pointers, as TIntSet::Exclude does with FQuick.
    const auto at = std::find_if(FItems.begin(), FItems.end(), [block](const auto &b) { return b.get() == block; });
    if (at != FItems.end())
        FItems.erase(at);
}

// ---------------------------------------------------------------------------------------- TIntSet

TIntSet::TIntSet() = default;

TIntSet::TIntSet(const TByteSet &lowSet)
    : FLowSet(lowSet)
{
}

TIntSet::~TIntSet() = default;

void TIntSet::Clear()
{
    FUndefined = 0;
    FQuick = nullptr;
    FBlocks.reset();
    FLowSet.fill(0);
}

void TIntSet::Include(qint32 value)
{
    if (Contains(value))
        return;
    if (value >= 0 && value <= 255) {
        ByteSetInclude(FLowSet, value);
        return;
    }
    // Tested before the blocks, so the undefined value is kept as a flag and takes up no block.
    if (value == UndefInt) {
        FUndefined = 1;
        return;
    }
    if (!FBlocks)
        FBlocks = std::make_unique<TByteSetsCollection>();
    TIntSetByteSubSet *block = FBlocks->FindSubSet(value);
    if (!block) {
        auto created = std::make_unique<TIntSetByteSubSet>();
        created->RangeIndex = IntSetRangeOf(value);
        block = FBlocks->Insert(std::move(created));
    }
    block->AddValue(value);
    // Including 300 creates the block of range 1 and sets FQuick, after which Contains tests bit
    // 300 - 256 = 44 directly.
    if (!FQuick && block->RangeIndex == 1)
        FQuick = block;
}

void TIntSet::AddByteSet(const TByteSet &set)
{
    for (size_t i = 0; i < set.size(); ++i)
        FLowSet[i] |= set[i];
}

void TIntSet::Exclude(qint32 value)
{
    if (!Contains(value))
        return;
    if (value >= 0 && value <= 255) {
        ByteSetExclude(FLowSet, value);
        return;
    }
    if (value == UndefInt) {
        FUndefined = 0;
        return;
    }
    // Contains has returned true, so FBlocks and the block exist and neither needs a null test.
    TIntSetByteSubSet *block = FBlocks->FindSubSet(value);
    block->RemoveValue(value);
    // The block of range 1 is freed once empty if FQuick points to it. Other emptied blocks stay
    // in the collection, which is why IsEmpty looks at their bits and not at their count.
    if (FQuick && block->RangeIndex == 1 && block->IsEmpty()) {
        FBlocks->Free(block);
        FQuick = nullptr;
        if (FBlocks->Count() == 0)
            FBlocks.reset();
    }
}

bool TIntSet::Contains(qint32 value) const
{
    if (value >= 0 && value <= 255)
        return ByteSetHas(FLowSet, value);
    if (value >= 256 && value <= 511 && FQuick)
        return ByteSetHas(FQuick->Bits, value - 256);
    if (value == UndefInt)
        return FUndefined != 0;
    const TIntSetByteSubSet *block = FBlocks ? FBlocks->FindSubSet(value) : nullptr;
    return block && ByteSetHas(block->Bits, IntSetBitOf(value));
}

bool TIntSet::IsEmpty() const
{
    if (!ByteSetIsEmpty(FLowSet) || FUndefined)
        return false;
    if (FBlocks)
        for (qint32 i = 0; i < FBlocks->Count(); ++i)
            if (!FBlocks->At(i)->IsEmpty())
                return false;
    return true;
}

qint32 TIntSet::LowBound() const
{
    if (!FBlocks || FBlocks->Count() == 0)
        return 0;
    // The bound comes from block ranges, not from members. It needs 64 bits: range -8388608 gives
    // -2147483905, which clamps to INT32_MIN. A lowest range of 2 gives 255, which clamps to 0.
    const qint64 low = qint64(FBlocks->At(0)->RangeIndex) * 256 - 257;
    return qint32(std::clamp<qint64>(low, INT32_MIN, 0));
}

qint32 TIntSet::HighBound() const
{
    if (!FBlocks || FBlocks->Count() == 0)
        return 255;
    const qint64 high = qint64(FBlocks->At(FBlocks->Count() - 1)->RangeIndex) * 256 + 255;
    return qint32(std::clamp<qint64>(high, 255, INT32_MAX));
}

void TIntSet::CopyTo(std::unique_ptr<TIntSet> &target) const
{
    if (!target)
        target = std::make_unique<TIntSet>();
    CopyTo(*target);
}

void TIntSet::CopyTo(TIntSet &target) const
{
    // Clearing the target would otherwise wipe the source.
    if (&target == this)
        return;
    target.Clear();
    target.FUndefined = FUndefined;
    target.FLowSet = FLowSet;
    if (!FBlocks)
        return;
    target.FBlocks = std::make_unique<TByteSetsCollection>();
    for (qint32 i = 0; i < FBlocks->Count(); ++i) {
        std::unique_ptr<TIntSetByteSubSet> copy;
        FBlocks->At(i)->CopyTo(copy);
        TIntSetByteSubSet *block = target.FBlocks->Insert(std::move(copy));
        // FQuick must point to the target's own copy; the source's pointer would dangle once the
        // source is gone.
        if (block->RangeIndex == 1)
            target.FQuick = block;
    }
}

// Stored form after the 32-bit length:
//   length 32: the low set (no blocks and no undefined value);
//   otherwise length 37 + 36 * blocks: the low set, the undefined flag byte, a 32-bit block count
//   and per block, ascending, its 32-bit range index and its 32 bytes.
// An older form starts with a count of 0 or below: the low set and the flag byte follow, then
// as many blocks as the count's magnitude (none for -2147483647).
void TIntSet::WriteData(TObjectStream &stream) const
{
    const qint32 blocks = FBlocks ? FBlocks->Count() : 0;
    if (blocks == 0 && !FUndefined) {
        stream.WriteInteger(32);
        stream.Write(FLowSet.data(), 32);
        return;
    }
    // 37 is the low set, the flag byte and the block count (32 + 1 + 4); 36 is a range index and
    // its bits (4 + 32). Two blocks give 109, which ReadData turns back into (109 - 37) / 36 = 2.
    stream.WriteInteger(37 + 36 * blocks);
    stream.Write(FLowSet.data(), 32);
    stream.WriteByte(FUndefined ? 1 : 0);
    stream.WriteInteger(blocks);
    for (qint32 i = 0; i < blocks; ++i) {
        stream.WriteInteger(FBlocks->At(i)->RangeIndex);
        stream.Write(FBlocks->At(i)->Bits.data(), 32);
    }
}

void TIntSet::ReadData(TObjectStream &stream)
{
    // The sign of the first integer selects the form. In both, the low set and the flag are
    // replaced, while blocks are merged with those the set already holds.
    const qint32 length = stream.ReadInteger();
    qint64 blocks = 0;
    if (length > 0) {
        RequireBytes(stream, length);
        if (length == 32) {
            stream.ReadBuffer(FLowSet.data(), 32);
            FUndefined = 0;
            return;
        }
        if (length < 37 || (length - 37) % 36 != 0)
            RaiseInvalid(length);
        stream.ReadBuffer(FLowSet.data(), 32);
        FUndefined = stream.ReadByte() ? 1 : 0;
        blocks = stream.ReadInteger();
        if (blocks != (length - 37) / 36)
            RaiseInvalid(blocks);
    } else {
        if (length == INT32_MIN)
            RaiseInvalid(length);
        // The special value is tested first, as it would otherwise ask for 2147483647 blocks. A
        // count of -3 means 3 blocks and needs 33 + 108 = 141 bytes.
        blocks = length == KOldFormNoBlocks ? 0 : -qint64(length);
        RequireBytes(stream, 33 + 36 * blocks);
        stream.ReadBuffer(FLowSet.data(), 32);
        FUndefined = stream.ReadByte() ? 1 : 0;
    }
    // Everything is read first and merged once, so that blocks in any order load in n log n.
    std::vector<std::unique_ptr<TIntSetByteSubSet>> read;
    // Reserves just when the stream knows its rest, because then RequireBytes has confirmed that
    // the blocks fit; otherwise a false count could demand a huge allocation up front.
    if (stream.BytesLeft() >= 0)
        read.reserve(size_t(blocks));
    for (qint64 i = 0; i < blocks; ++i) {
        auto block = std::make_unique<TIntSetByteSubSet>();
        block->RangeIndex = stream.ReadInteger();
        stream.ReadBuffer(block->Bits.data(), 32);
        // A range outside these limits cannot come from a 32-bit value. Raising here leaves the
        // blocks already held untouched, since Merge has not run.
        if (block->RangeIndex < KMinRange || block->RangeIndex > KMaxRange)
            RaiseInvalid(block->RangeIndex);
        read.push_back(std::move(block));
    }
    if (read.empty())
        return;
    if (!FBlocks)
        FBlocks = std::make_unique<TByteSetsCollection>();
    FBlocks->Merge(std::move(read));
}

// ------------------------------------------------------------- item arrays of the 16-bit format

namespace {
qint32 ReadCheckedHeader16(TObjectStream &stream, qint64 &bytes)
{
    const qint16 count = stream.ReadInt16();
    stream.ReadInt16(); // capacity
    const quint16 itemSize = stream.ReadWord();
    if (count < 0)
        RaiseInvalid(count);
    bytes = qint64(count) * itemSize;
    RequireBytes(stream, bytes);
    return count;
}
} // namespace

qint32 ReadArrayHeader16(TObjectStream &stream)
{
    qint64 bytes = 0;
    return ReadCheckedHeader16(stream, bytes);
}

void WriteArrayHeader16(TObjectStream &stream, qint32 count, qint32 itemSize)
{
    // Both limits are tested before the first write, so a refused header leaves nothing in the
    // stream. The count also goes out as the capacity.
    if (count < 0 || count > 32767)
        RaiseInvalid(count);
    if (itemSize < 0 || itemSize > 65535)
        RaiseInvalid(itemSize);
    stream.WriteInt16(qint16(count));
    stream.WriteInt16(qint16(count));
    stream.WriteWord(quint16(itemSize));
}

qint32 SkipArray16(TObjectStream &stream)
{
    qint64 bytes = 0;
    const qint32 count = ReadCheckedHeader16(stream, bytes);
    // With a known rest, the header check has proved that the jump stays inside the stream.
    // Otherwise the items are read and dropped in pieces: 10000 bytes go as 4096, 4096 and 1808.
    if (stream.BytesLeft() >= 0) {
        stream.SetPosition(stream.GetPosition() + bytes);
    } else {
        char scratch[4096];
        while (bytes > 0) {
            const qint64 part = qMin<qint64>(bytes, sizeof scratch);
            stream.ReadBuffer(scratch, part);
            bytes -= part;
        }
    }
    return count;
}
