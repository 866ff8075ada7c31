/*
 * Checks an integer set, its stored forms, two integer containers and a 16-bit array header. The
 * set keeps 0 to 255 in a low byte set, other values in blocks of 256 bits found by range index,
 * and the undefined value as a separate flag. Many tests build the expected bytes by hand and
 * compare them with the written ones, or feed such bytes to the reader. Data that cannot be valid
 * must raise an exception whose cause tells missing bytes from contradictory ones.
 */
#include "TestSupport.h"

#include "lib/collections/IntSets.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

namespace {

// Comparing these bytes compares the whole set, since the low set, the undefined flag and the
// blocks are all written.
QByteArray Written(const TIntSet &set)
{
    TObjectStream stream;
    set.WriteData(stream);
    return stream.MemoryData();
}

QByteArray Zeros(int n) { return QByteArray(n, '\0'); }
QByteArray Int32(qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); }

TEST(IntSet, NewSetWritesLength32AndEmptyLowSet)
{
    TIntSet set;
    // The leading 0x20 is the length of what follows: the 32 bytes of the low set, with no flag
    // and no block count.
    EXPECT_EQ(Written(set), Hex("20 00 00 00") + Zeros(32));
    EXPECT_TRUE(set.IsEmpty());
}

TEST(IntSet, UndefinedValueWritesTheLongForm)
{
    TIntSet set;
    set.Include(UndefInt);
    EXPECT_TRUE(set.Contains(UndefInt));
    EXPECT_EQ(set.Blocks(), nullptr); // costs no block
    // Length 0x25 is 37: 32 bytes of low set, one flag byte that is 1 for the undefined value, and
    // a four-byte block count, here 0.
    EXPECT_EQ(Written(set), Hex("25 00 00 00") + Zeros(32) + Hex("01 00 00 00 00"));
}

TEST(IntSet, BlocksAreWrittenInRangeOrder)
{
    TIntSet set;
    // The larger value goes in first, so the expected bytes prove that the blocks are ordered by
    // range and not by time of insertion.
    set.Include(700);
    set.Include(300);
    set.Include(3);
    ASSERT_NE(set.Blocks(), nullptr);
    EXPECT_EQ(set.Blocks()->Count(), 2);
    QByteArray low = Zeros(32);
    low[0] = char(0x08);
    QByteArray range1 = Zeros(32);
    range1[5] = char(0x10); // 300 = 256 + 44: byte 5, bit 4
    QByteArray range2 = Zeros(32);
    range2[23] = char(0x10); // 700 = 512 + 188: byte 23, bit 4
    // A block takes 36 bytes, four for its range index and 32 for its bits, so two of them add 72
    // to the 37 of the long form. The five bytes after the low set are the flag 0 and the count 2.
    EXPECT_EQ(Written(set), Int32(37 + 72) + low + Hex("00 02 00 00 00") + Int32(1) + range1 + Int32(2) + range2);
}

TEST(IntSet, ContainsExactlyTheIncludedValues)
{
    // The values sit on both sides of range borders, such as 255 and 256 or -255 and -256, where a
    // wrong range or bit would show first. The absent ones are their neighbours.
    const qint32 included[] = {0, 255, 256, 300, 511, 512, -1, -255, -256, -511, -512, 70000, -70000,
                               INT32_MIN, INT32_MAX, UndefInt, -2147483646};
    const qint32 absent[] = {1, 254, 257, 510, 513, -2, -254, -257, -510, 69999, -69999, INT32_MIN + 3, INT32_MAX - 1};
    TIntSet set;
    for (qint32 v : included)
        set.Include(v);
    for (qint32 v : included)
        EXPECT_TRUE(set.Contains(v)) << v;
    for (qint32 v : absent)
        EXPECT_FALSE(set.Contains(v)) << v;
    ASSERT_NE(set.QuickReference(), nullptr);
    // The quick reference leads to the block of range 1, which holds 256 to 511.
    EXPECT_EQ(set.QuickReference()->RangeIndex, 1);

    // Negative values: range 0 holds -1..-255, range -1 holds -256..-511 from bit 0.
    EXPECT_TRUE(set.Blocks()->FindRange(0)->HasValue(-1));
    EXPECT_TRUE(ByteSetHas(set.Blocks()->FindRange(-1)->Bits, 0));

    for (qint32 v : included)
        set.Exclude(v);
    for (qint32 v : included)
        EXPECT_FALSE(set.Contains(v)) << v;
    EXPECT_TRUE(set.IsEmpty());
}

// The bounds are outer limits taken from whole ranges, not the smallest and largest value. 70000
// lies in range 273, which ends at 273 * 256 + 255 = 70143. At the ends of the integer range they
// stop at INT32_MIN and INT32_MAX, and the undefined value does not move them.
TEST(IntSet, Bounds)
{
    const struct {
        std::vector<qint32> Values;
        qint32 Low, High;
    } cases[] = {
        {{}, 0, 255},
        {{5, UndefInt}, 0, 255},
        {{300}, -1, 511},
        {{-300}, -513, 255},
        {{300, 70000}, -1, 70143},
        {{INT32_MIN}, INT32_MIN, 255},
        {{INT32_MAX}, 0, INT32_MAX},
    };
    for (const auto &c : cases) {
        TIntSet set;
        for (qint32 v : c.Values)
            set.Include(v);
        EXPECT_EQ(set.LowBound(), c.Low) << c.Values.size();
        EXPECT_EQ(set.HighBound(), c.High) << c.Values.size();
    }
}

// The quick reference points into the block of range 1, so both must go together; a reference left
// behind would lead to freed memory.
TEST(IntSet, ExcludingTheLastQuickValueFreesItsBlock)
{
    TIntSet set;
    set.Include(300);
    set.Exclude(300);
    EXPECT_EQ(set.Blocks(), nullptr);
    EXPECT_EQ(set.QuickReference(), nullptr);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(Written(set), Hex("20 00 00 00") + Zeros(32));

    // Emptied blocks of other ranges stay, and the set still counts as empty.
    set.Include(700);
    set.Exclude(700);
    ASSERT_NE(set.Blocks(), nullptr);
    EXPECT_EQ(set.Blocks()->Count(), 1);
    EXPECT_TRUE(set.IsEmpty());
}

TEST(IntSet, CopyIsDeepAndHasItsOwnQuickReference)
{
    TIntSet source;
    for (qint32 v : {7, 300, -5, 70000, UndefInt})
        source.Include(v);
    std::unique_ptr<TIntSet> copy;
    // The empty pointer receives a new set here, while the overload used further down fills an
    // existing one.
    source.CopyTo(copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Written(*copy), Written(source));
    ASSERT_NE(copy->QuickReference(), nullptr);
    // A reference taken over from the source would make the copy look up 256 to 511 in the
    // source's block and follow its later changes.
    EXPECT_NE(copy->QuickReference(), source.QuickReference());

    source.Exclude(300);
    source.Include(301);
    EXPECT_TRUE(copy->Contains(300));
    EXPECT_FALSE(copy->Contains(301));

    // Copying into a set that held other values replaces them.
    TIntSet other;
    other.Include(1000);
    source.CopyTo(other);
    EXPECT_FALSE(other.Contains(1000));
    EXPECT_TRUE(other.Contains(301));
}

TEST(IntSet, CreateFromAndAddByteSet)
{
    TByteSet low{};
    ByteSetInclude(low, 9);
    TIntSet set(low);
    EXPECT_TRUE(set.Contains(9));
    TByteSet more{};
    ByteSetInclude(more, 200);
    // Adding unites the two byte sets, so 9 from the constructor is still there.
    set.AddByteSet(more);
    EXPECT_TRUE(set.Contains(9));
    EXPECT_TRUE(set.Contains(200));
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
}

TEST(IntSet, ReadsWhatItWrites)
{
    TIntSet source;
    // These values touch each part of the format: the low set, blocks above and below zero, and
    // the undefined flag.
    for (qint32 v : {0, 17, 300, 999, -4, -70000, UndefInt})
        source.Include(v);
    auto stream = StreamOf(Written(source));
    TIntSet read;
    read.ReadData(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    EXPECT_EQ(Written(read), Written(source));
    EXPECT_EQ(read.QuickReference(), nullptr); // reading does not set it
    // The lookup has to find the block by its range as long as the quick reference is not set.
    EXPECT_TRUE(read.Contains(300));
}

TEST(IntSet, ReadingAddsBlocksToThosePresent)
{
    TIntSet stored;
    stored.Include(300);
    stored.Include(1000);
    TIntSet set;
    set.Include(301);
    set.Include(5000);
    set.Include(7);
    auto stream = StreamOf(Written(stored));
    set.ReadData(*stream);
    for (qint32 v : {300, 301, 1000, 5000})
        EXPECT_TRUE(set.Contains(v)) << v;
    EXPECT_FALSE(set.Contains(7)); // the low set is overwritten
    // 300 and 301 share range 1, 1000 lies in range 3 and 5000 in range 19, which makes three
    // blocks. Blocks are united with those present, unlike the low set.
    EXPECT_EQ(set.Blocks()->Count(), 3);
}

// Blocks in any stored order, repeated ranges and ranges already present end up as one sorted
// block per range; many blocks in falling order load in one pass (this took minutes when each
// block was inserted at the front of the array).
TEST(IntSet, ReadsBlocksInAnyOrderIntoOneSortedBlockPerRange)
{
    const QByteArray low = Zeros(32);
    auto bitsWith = [](int bit) {
        QByteArray bits(32, '\0');
        bits[bit / 8] = char(1 << (bit % 8));
        return bits;
    };
    auto blocksOf = [&](const std::vector<std::pair<qint32, int>> &blocks) {
        // The length must agree with the number of blocks, 37 + 36 for each, or the reader refuses
        // the data before it gets to the blocks.
        QByteArray bytes = Int32(qint32(37 + 36 * blocks.size())) + low + Hex("00") + Int32(qint32(blocks.size()));
        for (const auto &[range, bit] : blocks)
            bytes += Int32(range) + bitsWith(bit);
        return bytes;
    };
    // A stored bit counts away from zero in a negative range: bit 1 of range -3 is -3 * 256 - 1 =
    // -769. In the merge case 265 was present in range 1 and the stored bit 7 adds 263 to the same
    // block.
    const struct {
        const char *What;
        std::vector<std::pair<qint32, int>> Stored;
        std::vector<qint32> Present; // included before reading
        std::vector<qint32> Ranges;  // afterwards, in order
        std::vector<qint32> Contained;
    } cases[] = {
        {"falling", {{5, 1}, {2, 1}, {-3, 1}}, {}, {-3, 2, 5}, {5 * 256 + 1, 2 * 256 + 1, -3 * 256 - 1}},
        {"repeated range", {{4, 1}, {2, 0}, {4, 2}}, {}, {2, 4}, {4 * 256 + 1, 4 * 256 + 2, 512}},
        {"merged with present", {{3, 5}, {1, 7}}, {1 * 256 + 9, 9 * 256}, {1, 3, 9}, {263, 265, 773, 9 * 256}},
        {"behind present", {{7, 1}, {8, 1}}, {300}, {1, 7, 8}, {300, 7 * 256 + 1, 8 * 256 + 1}},
    };
    for (const auto &c : cases) {
        TIntSet set;
        for (qint32 v : c.Present)
            set.Include(v);
        auto stream = StreamOf(blocksOf(c.Stored));
        set.ReadData(*stream);
        ASSERT_NE(set.Blocks(), nullptr) << c.What;
        std::vector<qint32> ranges;
        for (qint32 i = 0; i < set.Blocks()->Count(); ++i)
            ranges.push_back(set.Blocks()->At(i)->RangeIndex);
        EXPECT_EQ(ranges, c.Ranges) << c.What;
        for (qint32 v : c.Contained)
            EXPECT_TRUE(set.Contains(v)) << c.What << " " << v;
    }

    constexpr qint32 KBlocks = 300000;
    std::vector<std::pair<qint32, int>> falling;
    falling.reserve(KBlocks);
    // Falling order is the worst case for inserting one by one, because each new block belongs in
    // front of those already read.
    for (qint32 r = KBlocks; r > 0; --r)
        falling.push_back({r, r % 256});
    auto stream = StreamOf(blocksOf(falling));
    TIntSet set;
    set.ReadData(*stream);
    ASSERT_EQ(set.Blocks()->Count(), KBlocks);
    EXPECT_EQ(set.Blocks()->At(0)->RangeIndex, 1);
    EXPECT_EQ(set.Blocks()->At(KBlocks - 1)->RangeIndex, KBlocks);
    // Block r holds the single bit r % 256. For r = 1000 that is bit 232, so bit 1 of the same
    // block must be missing.
    EXPECT_TRUE(set.Contains(1000 * 256 + 1000 % 256));
    EXPECT_FALSE(set.Contains(1000 * 256 + 1));
}

TEST(IntSet, ReadsTheOlderForm)
{
    QByteArray low = Zeros(32);
    low[1] = char(0x01); // 8
    QByteArray bits = Zeros(32);
    bits[0] = char(0x02); // bit 1
    // Here the first integer is zero or negative and gives the block count with its sign turned:
    // -2 means two blocks. They follow the flag directly, without a second count. Bit 1 gives 257
    // in range 1 and -257 in range -1. The first case has the flag set and no blocks.
    const struct {
        QByteArray Bytes;
        std::vector<qint32> Contained;
    } cases[] = {
        {Int32(-2147483647) + low + Hex("01"), {8, UndefInt}},
        {Int32(0) + low + Hex("00"), {8}},
        {Int32(-2) + low + Hex("00") + Int32(1) + bits + Int32(-1) + bits, {8, 257, -257}},
    };
    for (const auto &c : cases) {
        auto stream = StreamOf(c.Bytes);
        TIntSet set;
        set.ReadData(*stream);
        EXPECT_EQ(stream->BytesLeft(), 0);
        for (qint32 v : c.Contained)
            EXPECT_TRUE(set.Contains(v)) << v;
        EXPECT_FALSE(set.Contains(9));
    }
}

TEST(IntSet, RejectsDataThatCannotBeASet)
{
    const QByteArray low = Zeros(32);
    // Valid lengths are 32 or 37 plus a multiple of 36, so 33 and 40 fit no form even though their
    // bytes are there. Range 8388608 times 256 is 2 to the power of 31, one more than the largest
    // integer. Truncated marks the cases that announce more bytes than exist.
    const struct {
        const char *What;
        QByteArray Bytes;
        bool Truncated;
    } cases[] = {
        {"length beyond the data", Int32(37 + 36 * 1000) + low + Hex("00") + Int32(1000), true},
        {"huge length", Int32(INT32_MAX), true},
        {"short low set", Int32(32) + Zeros(10), true},
        {"length of no form", Int32(33) + Zeros(33), false},
        {"length between forms", Int32(40) + Zeros(40), false},
        {"count differs from length", Int32(37 + 36) + low + Hex("00") + Int32(2) + Zeros(36), false},
        {"old form with too many blocks", Int32(-100000000) + low + Hex("00"), true},
        {"lowest integer as count", Int32(INT32_MIN) + low + Hex("00"), false},
        {"range beyond the integers", Int32(37 + 36) + low + Hex("00") + Int32(1) + Int32(8388608) + Zeros(32), false},
    };
    for (const auto &c : cases) {
        auto stream = StreamOf(c.Bytes);
        TIntSet set;
        // EXPECT_THROW would not give access to the exception, and here its cause and message
        // matter as well as its type.
        try {
            set.ReadData(*stream);
            ADD_FAILURE() << c.What << ": no exception";
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause() == osTruncated, c.Truncated) << c.What;
            EXPECT_FALSE(e.Message().isEmpty()) << c.What;
        }
    }
}

TEST(IntSetByteSubSet, ValuesOfAnotherRangeAreRefused)
{
    TIntSetByteSubSet block;
    block.AddValue(300); // fixes range 1
    EXPECT_EQ(block.RangeIndex, 1);
    // 700 belongs to range 2. Stored by its bit alone it would read back as a value of range 1, so
    // the block refuses it, and refuses to remove foreign values too.
    EXPECT_EQ(MessageOf<EIntSetError>([&] { block.AddValue(700); }), QStringLiteral("Item value 700 not in ByteSet range."));
    EXPECT_THROW(block.RemoveValue(-300), EIntSetError);
    block.RemoveValue(300);
    EXPECT_TRUE(block.IsEmpty());
    std::unique_ptr<TIntSetByteSubSet> copy;
    block.AddValue(511);
    block.CopyTo(copy);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->HasValue(511));
}

// ------------------------------------------------------------------------------------ TIntVector

TEST(IntVector, GrowsByDeltaAndChecksIndexes)
{
    TIntVector vector(4, 4);
    for (qint32 v : {10, 20, 30, 40})
        vector.Add(v);
    EXPECT_EQ(vector.Capacity(), 4);
    // The fifth item exceeds the capacity of 4, which then grows by the delta of 4.
    vector.Add(50);
    EXPECT_EQ(vector.Capacity(), 8);
    EXPECT_EQ(vector.Count(), 5);
    EXPECT_EQ(vector.GetItem(4), 50);
    vector.Delete(1);
    EXPECT_EQ(vector.Count(), 4);
    EXPECT_EQ(vector.GetItem(1), 30);
    EXPECT_EQ(vector.GetItem(3), 50);
    vector.SetItem(0, -1);
    EXPECT_EQ(vector.GetItem(0), -1);

    EXPECT_EQ(MessageOf<EListError>([&] { vector.GetItem(-1); }),
              QStringLiteral("Der Index !BTIntVector!b liegt außerhalb des Bereichs."));
    // Four items are left after the deletion, so index 4 is already invalid although the capacity
    // is 8.
    for (qint32 bad : {4, 5, INT32_MIN, INT32_MAX}) {
        EXPECT_THROW(vector.GetItem(bad), EListError) << bad;
        EXPECT_THROW(vector.SetItem(bad, 0), EListError) << bad;
        EXPECT_THROW(vector.Delete(bad), EListError) << bad;
    }

    TIntVector noRoom(0, 0); // a delta below 1 still grows
    noRoom.Add(1);
    noRoom.Add(2);
    EXPECT_EQ(noRoom.GetItem(1), 2);
}

// -------------------------------------------------------------------------------------- TIntList

TEST(IntList, DuplicatesRuleOfSortedLists)
{
    // Duplicates are ignored unless set otherwise: the second Add returns the index of the item
    // already there.
    TIntList ignore;
    ignore.SetSorted(true);
    EXPECT_EQ(ignore.Add(5), 0);
    EXPECT_EQ(ignore.Add(5), 0);
    EXPECT_EQ(ignore.Count(), 1);

    TIntList error;
    error.SetSorted(true);
    error.SetDuplicates(dupError);
    error.Add(5);
    EXPECT_EQ(MessageOf<EIntListError>([&] { error.Add(5); }), QStringLiteral("Int list does not allow duplicates"));
    EXPECT_EQ(error.Count(), 1);

    TIntList accept;
    accept.SetSorted(true);
    accept.SetDuplicates(dupAccept);
    accept.Add(5);
    accept.Add(5);
    EXPECT_EQ(accept.Count(), 2);
}

TEST(IntList, SortedListsStaySorted)
{
    TIntList list;
    for (qint32 v : {30, -1, 20})
        list.Add(v);
    EXPECT_EQ(list.GetItem(0), 30); // unsorted: in order of adding
    EXPECT_EQ(list.IndexOf(20), 2);
    EXPECT_EQ(list.IndexOf(99), -1);
    // Switching sorting on reorders the items already present to -1, 20, 30. From then on Add
    // returns the place where the value was put, 2 for 25.
    list.SetSorted(true);
    EXPECT_EQ(list.GetItem(0), -1);
    EXPECT_EQ(list.GetItem(2), 30);
    EXPECT_EQ(list.Add(25), 2);
    // INT32_MIN must sort lowest; a comparison by subtraction would overflow here.
    EXPECT_EQ(list.Add(INT32_MIN), 0);
    std::vector<qint32> items;
    for (qint32 i = 0; i < list.Count(); ++i)
        items.push_back(list.GetItem(i));
    EXPECT_EQ(items, (std::vector<qint32>{INT32_MIN, -1, 20, 25, 30}));
    EXPECT_THROW(list.GetItem(5), EListError);
    EXPECT_THROW(list.GetItem(-1), EListError);
}

// ------------------------------------------------------------------------ 16-bit array headers

TEST(ArrayHeader16, WritesReadsAndSkips)
{
    TObjectStream stream;
    // The header is six bytes: the count twice, then the item size. SkipArray16 must pass 5 * 12 =
    // 60 bytes of items after it to land on the 77.
    WriteArrayHeader16(stream, 5, 12);
    EXPECT_EQ(stream.MemoryData(), Hex("05 00 05 00 0C 00"));
    stream.Write(Zeros(60).constData(), 60);
    stream.WriteInteger(77);

    stream.SetPosition(0);
    EXPECT_EQ(ReadArrayHeader16(stream), 5);
    EXPECT_EQ(stream.GetPosition(), 6);
    stream.SetPosition(0);
    EXPECT_EQ(SkipArray16(stream), 5);
    EXPECT_EQ(stream.ReadInteger(), 77);

    // The count has to fit a signed 16-bit number, whose largest value is 32767.
    EXPECT_THROW(WriteArrayHeader16(stream, 40000, 1), EObjectStream);
    EXPECT_THROW(WriteArrayHeader16(stream, -1, 1), EObjectStream);
}

TEST(ArrayHeader16, CountsMustFitTheData)
{
    // The first header announces 16 items of 4 bytes, 64 in all, with just 20 following. FF FF is
    // read as -1.
    const struct {
        const char *What;
        QByteArray Bytes;
    } cases[] = {
        {"items beyond the data", Hex("10 00 10 00 04 00") + Zeros(20)},
        {"negative count", Hex("FF FF 00 00 04 00")},
        {"short header", Hex("01 00")},
    };
    for (const auto &c : cases) {
        auto read = StreamOf(c.Bytes);
        EXPECT_THROW(ReadArrayHeader16(*read), EObjectStream) << c.What;
        // A fresh stream is needed because the failed read may have moved the position in the
        // first one.
        auto skip = StreamOf(c.Bytes);
        EXPECT_THROW(SkipArray16(*skip), EObjectStream) << c.What;
    }
}

} // namespace
