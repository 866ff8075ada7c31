/*
 * Tests for cubic spline interpolation in one, two and three dimensions, and for the small cache
 * of recent results behind the grid look-ups. An engine gets its points or grid, is prepared from
 * them, and then either answers Evaluate or returns UndefReal and reports the refusal through
 * OutOfRange or ErrorCode. The data come from polynomials whose values are known everywhere, so
 * results are compared with the formula instead of stored numbers. The stream tests store an
 * engine, read it back, and feed Load point counts that do not fit the data.
 */
#include "TestSupport.h"

#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "underfloor/en1264/CubicSplineEngines.h"

#include <cmath>

namespace {

// y = x³ at 0..3: a spline clamped with the true end slopes reproduces the cubic everywhere.
TCubicSplineInterpolationEngine *MakeCubic(TCubicSplineInterpolationEngine &e)
{
    // The slope of x³ is 3x², which gives the end slopes 0 at x = 0 and 27 at x = 3 passed below.
    const double x[] = {0, 1, 2, 3};
    const double y[] = {0, 1, 8, 27};
    e.SetPoints(x, y, 4, 0.0, 27.0);
    return &e;
}

// z = 2·row + 3·column + 1 on a 3 × 4 grid: natural splines of linear data are linear.
void BuildLinearGrid(T2DimensionCubicSplineInterpolationEngine &e, double missingRow1Col2 = 0)
{
    // Both axes are spaced unevenly, so code that assumes equal steps would miss the expected
    // values. Cells are stored row after row: row j, column i is z[j * 4 + i].
    const double cols[] = {0, 1, 2, 4};
    const double rows[] = {0, 0.5, 2};
    double z[12];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            z[j * 4 + i] = 2 * rows[j] + 3 * cols[i] + 1;
    // The parameter is only a switch: any value other than 0 blanks cell 6, and the number itself
    // is not stored.
    if (missingRow1Col2 != 0)
        z[1 * 4 + 2] = UndefReal;
    e.Build(cols, rows, z, 4, 3, NaturalSplineEnd, NaturalSplineEnd);
}

} // namespace

// ------------------------------------------------------------------------------ one dimension

TEST(CubicSplineEngineTest, ClampedSplineOfACubicIsTheCubic)
{
    TCubicSplineInterpolationEngine e;
    MakeCubic(e);
    ASSERT_TRUE(e.Prepared());
    for (double x : {0.0, 0.25, 1.5, 2.2, 3.0})
        EXPECT_NEAR(e.Evaluate(x), x * x * x, 1e-12) << x;
    EXPECT_EQ(e.OutOfRange(), 0);
}

TEST(CubicSplineEngineTest, NaturalSplinePassesThroughItsPointsWithStraightEnds)
{
    TCubicSplineInterpolationEngine e;
    const double x[] = {0.05, 0.1, 0.2, 0.45};
    const double y[] = {1.0, 0.7, 0.43, 0.1};
    e.SetPoints(x, y, 4, NaturalSplineEnd, NaturalSplineEnd);
    ASSERT_TRUE(e.Prepared());
    // Exact equality is meant here: at its own points the spline must return the given ordinate
    // without rounding error.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e.Evaluate(x[i]), y[i]);
    // A natural end has a second derivative of zero. The inner value must differ from zero, or the
    // curve would be mere straight pieces.
    EXPECT_EQ(e.Y2().front(), 0.0);
    EXPECT_EQ(e.Y2().back(), 0.0);
    EXPECT_NE(e.Y2()[1], 0.0);
}

TEST(CubicSplineEngineTest, RangeToleranceAndClampedEvaluation)
{
    TCubicSplineInterpolationEngine e;
    MakeCubic(e);
    // The range is widened by 1e-7 at both ends: 5e-8 past the last point is still answered, 2e-7
    // is refused.
    const double inside = e.Evaluate(3 + 5e-8);
    EXPECT_NE(inside, UndefReal);
    EXPECT_EQ(e.OutOfRange(), 0);

    EXPECT_EQ(e.Evaluate(3 + 2e-7), UndefReal);
    EXPECT_EQ(e.OutOfRange(), 1);
    EXPECT_EQ(e.Evaluate(-2e-7), UndefReal);

    // Clamping moves to the edge of the tolerance, 3 + 1e-7, and not to the last point 3, so the
    // reference value is taken there.
    const double atBound = e.Evaluate(3 + 1e-7);
    EXPECT_EQ(e.EvaluateClamped(3 + 2e-7), atBound);
    // OutOfRange is not a running total: two evaluations have been refused by now and it still
    // reads 1.
    EXPECT_EQ(e.OutOfRange(), 1);
    EXPECT_EQ(e.EvaluateClamped(50), atBound);
    EXPECT_EQ(e.EvaluateClamped(-50), e.Evaluate(-1e-7));
}

TEST(CubicSplineEngineTest, PointsAreSortedAndEqualAbscissaeKeepTheirOrder)
{
    TCubicSplineInterpolationEngine e;
    e.SetCapacity(5);
    e.AddPoint(3, 30);
    e.AddPoint(1, 10);
    e.AddPoint(2, 20);
    e.AddPoint(1, 11);
    e.AddPoint(0, 0);
    // The second point at 1 goes behind the first, so 10 stays ahead of 11. X and Y must move
    // together to keep the pairs intact.
    EXPECT_EQ(e.X(), (std::vector<double>{0, 1, 1, 2, 3}));
    EXPECT_EQ(e.Y(), (std::vector<double>{0, 10, 11, 20, 30}));
    EXPECT_EQ(e.MinX(), 0);
    EXPECT_EQ(e.MaxX(), 3);
    // A sixth point has no room and is ignored.
    e.AddPoint(-1, 5);
    EXPECT_EQ(e.Added(), 5);
    EXPECT_EQ(e.MinX(), 0);
}

TEST(CubicSplineEngineTest, PointsThatCarryNoSplineLeaveTheEngineUnprepared)
{
    // Each case gives the points and the capacity announced for them; the two differ only where
    // too few points arrive.
    struct Case {
        const char *name;
        std::vector<double> x, y;
        int capacity;
    } cases[] = {
        {"no point", {}, {}, 0},
        {"one point", {1}, {2}, 1},
        {"equal abscissae", {0, 1, 1, 2}, {0, 1, 2, 3}, 4},
        {"fewer points than announced", {0, 1, 2}, {0, 1, 4}, 4},
        {"infinite ordinate", {0, 1, 2}, {0, INFINITY, 4}, 3},
    };
    for (const Case &c : cases) {
        TCubicSplineInterpolationEngine e;
        // An engine prepared before must not stay prepared over the new points.
        MakeCubic(e);
        e.SetCapacity(c.capacity);
        for (size_t i = 0; i < c.x.size(); ++i)
            e.AddPoint(c.x[i], c.y[i]);
        e.Prepare(NaturalSplineEnd, NaturalSplineEnd);
        EXPECT_FALSE(e.Prepared()) << c.name;
        // The look-up uses the case's own first abscissa, so UndefReal comes from the missing
        // spline and not from a position outside the points.
        const double x = c.x.empty() ? 0.0 : c.x[0];
        EXPECT_EQ(e.Evaluate(x), UndefReal) << c.name;
        EXPECT_EQ(e.OutOfRange(), 1) << c.name;
        // Clamping cannot help without a spline, as there is no edge value to fall back on.
        EXPECT_EQ(e.EvaluateClamped(x + 100), UndefReal) << c.name;
    }
}

TEST(CubicSplineEngineTest, ZeroWidthIntervalIsReportedByTheFreeRoutine)
{
    const double x[] = {0, 1, 1};
    const double y[] = {0, 1, 2};
    const double y2[] = {0, 0, 0};
    double result = 42;
    // 1.5 falls to the last interval, 1 to 1, whose width of zero would be a divisor. Code 2 is
    // returned and result keeps its 42.
    EXPECT_EQ(SplineEvaluate(x, y, y2, 3, 1.5, result), 2);
    EXPECT_EQ(result, 42);
    // The interval 0 to 1 of the same arrays still works: with zero second derivatives it is a
    // straight line, giving 0.5.
    EXPECT_EQ(SplineEvaluate(x, y, y2, 3, 0.5, result), 0);
    EXPECT_DOUBLE_EQ(result, 0.5);
}

TEST(CubicSplineEngineTest, StoredEngineReadsBackAndCopiesEvaluateIdentically)
{
    TCubicSplineInterpolationEngine e;
    const double x[] = {0.173, 0.2, 0.25, 0.3, 0.5, 0.75};
    const double y[] = {27.5, 40, 57.5, 69.5, 91.6, 100};
    e.SetPoints(x, y, 6, 1.5, NaturalSplineEnd);

    TObjectStream out;
    e.Store(out);
    // A 4-byte count, two 8-byte end slopes and 16 bytes per point make 116 bytes. Second
    // derivatives are not among them, so Load has to work them out again.
    EXPECT_EQ(out.MemoryData().size(), 4 + 8 + 8 + 6 * 16);
    TObjectStream in(std::make_unique<TMemoryStream>(out.MemoryData()), true);
    TCubicSplineInterpolationEngine read;
    read.Load(in);

    std::unique_ptr<TCubicSplineInterpolationEngine> copy(CopyOf(e));
    ASSERT_TRUE(read.Prepared());
    ASSERT_TRUE(copy->Prepared());
    EXPECT_EQ(read.StartSlope(), 1.5);
    // Equality is exact because the same points and slopes must lead to the same coefficients, bit
    // for bit.
    for (double at : {0.173, 0.21, 0.333, 0.6, 0.75}) {
        EXPECT_EQ(read.Evaluate(at), e.Evaluate(at)) << at;
        EXPECT_EQ(copy->Evaluate(at), e.Evaluate(at)) << at;
    }
}

TEST(CubicSplineEngineTest, DamagedPointCountRaisesBeforeAllocating)
{
    // Only one point follows the header: -1 is no count at all, and 1000000000 points would need
    // 16 GB where 16 bytes are left.
    for (qint32 count : {-1, 1000000000}) {
        TObjectStream out;
        out.WriteInteger(count);
        out.WriteDouble(NaturalSplineEnd);
        out.WriteDouble(NaturalSplineEnd);
        out.WriteDouble(1);
        out.WriteDouble(2);
        TObjectStream in(std::make_unique<TMemoryStream>(out.MemoryData()), true);
        TCubicSplineInterpolationEngine e;
        try {
            e.Load(in);
            ADD_FAILURE() << count << ": no exception";
        } catch (const EObjectStream &ex) {
            EXPECT_EQ(ex.Cause(), osTruncated) << count;
        }
        EXPECT_FALSE(e.Prepared());
    }
}

// Where the bytes left are unknown (compressed data) the points are gathered as they arrive: a
// lying count fails once the data end, without taking room for all its points first.
TEST(CubicSplineEngineTest, PointCountOfCompressedDataIsNotAllocatedAhead)
{
    const double x[] = {0.1, 0.2, 0.4};
    const double y[] = {1, 4, 16};
    TCubicSplineInterpolationEngine original;
    original.SetPoints(x, y, 3, NaturalSplineEnd, NaturalSplineEnd);
    TObjectStream out;
    original.Store(out);
    const QByteArray stored = out.MemoryData();
    auto withCount = [&](qint32 count) {
        QByteArray bytes = stored;
        // The count is found from the end: three points of 16 bytes, then 20 bytes for the count
        // and both slopes. Only these 4 bytes change.
        memcpy(bytes.data() + stored.size() - 3 * 16 - 20, &count, 4);
        return bytes;
    };
    // 3 is the true count and proves the patched bytes still load, 4 is one too many, and 1 << 22
    // announces 4194304 points.
    for (qint32 count : {3, 4, 1 << 22}) {
        SCOPED_TRACE(count);
        TLargestAllocation probe;
        TObjectStream in(std::make_unique<TUnknownLengthStream>(withCount(count)), true);
        TCubicSplineInterpolationEngine e;
        if (count == 3) {
            e.Load(in);
            ASSERT_TRUE(e.Prepared());
            EXPECT_EQ(e.Evaluate(0.3), original.Evaluate(0.3));
        } else {
            try {
                e.Load(in);
                ADD_FAILURE() << "no exception";
            } catch (const EObjectStream &ex) {
                EXPECT_EQ(ex.Cause(), osTruncated);
            }
            EXPECT_FALSE(e.Prepared());
            // Three points arrive before the data end, so the vector may have grown for those few
            // but not for the announced number.
            EXPECT_LT(e.X().capacity(), 64u);
        }
        // Room for 4194304 abscissae alone would take 32 MiB, far above the 1 MiB limit.
        if (TLargestAllocation::Available())
            EXPECT_LT(probe.Largest(), size_t(1) << 20);
    }
}

// ------------------------------------------------------------------------------ cache

TEST(SplineCacheTest, KeysCompareExactlyAndTheOldestEntryGoesFirst)
{
    // The argument is the number of keys compared, not the number of entries. Add takes the value
    // first and then the keys.
    TSplineCache cache(2);
    cache.Add(1.5, 0.1, 0.2, 99);
    EXPECT_EQ(cache.Lookup(0.1, 0.2, -5), 1.5);  // the third key does not count in two dimensions
    // The next representable number above 0.2 is already a different key; a miss returns
    // UndefReal.
    EXPECT_EQ(cache.Lookup(0.1, std::nextafter(0.2, 1.0), UndefReal), UndefReal);
    cache.Add(7, 0.1, 0.2, UndefReal);  // present already: kept as it was
    EXPECT_EQ(cache.Lookup(0.1, 0.2, UndefReal), 1.5);
    EXPECT_EQ(cache.Count(), 1);

    TSplineCache three(3);
    three.Add(2, 1, 1, 1);
    EXPECT_EQ(three.Lookup(1, 1, 2), UndefReal);
    EXPECT_EQ(three.Lookup(1, 1, 1), 2);
}

// ------------------------------------------------------------------------------ grids

TEST(GridSplineEngineTest, GridPointsAndLinearDataAreExact)
{
    T2DimensionCubicSplineInterpolationEngine e(true);
    BuildLinearGrid(e);
    ASSERT_TRUE(e.Prepared());
    // Evaluate takes the row first, then the column: (2, 4) gives 2·2 + 3·4 + 1 = 17.
    EXPECT_EQ(e.Evaluate(0, 0), 1);
    EXPECT_EQ(e.Evaluate(2, 4), 17);
    EXPECT_EQ(e.Evaluate(0.5, 2), 8);
    EXPECT_NEAR(e.Evaluate(1.25, 3.1), 2 * 1.25 + 3 * 3.1 + 1, 1e-12);
    EXPECT_EQ(e.ErrorCode(), 0);
}

TEST(GridSplineEngineTest, OutsideTheGridIsUndefinedAndACachedLookUpClearsTheError)
{
    T2DimensionCubicSplineInterpolationEngine e(true);
    BuildLinearGrid(e);
    const double value = e.Evaluate(1, 1);
    // Grids have no tolerance at their edges, unlike the one-dimensional engine: even -1e-12 is
    // outside.
    for (auto [y, x] : {std::pair{std::nextafter(2.0, 3.0), 1.0}, std::pair{1.0, -1e-12},
                        std::pair{-0.0001, 0.0}, std::pair{1.0, 4.0000001}}) {
        EXPECT_EQ(e.Evaluate(y, x), UndefReal) << y << " " << x;
        EXPECT_EQ(e.ErrorCode(), 1);
    }
    // This pair was evaluated before the refusals, so the error must be reset even when the value
    // comes from the cache.
    EXPECT_EQ(e.Evaluate(1, 1), value);
    EXPECT_EQ(e.ErrorCode(), 0);
}

TEST(GridSplineEngineTest, TheTwentyFirstDistinctLookUpEvictsTheOldest)
{
    T2DimensionCubicSplineInterpolationEngine e(true);
    BuildLinearGrid(e);
    // The keys run from (0, 0) to (1, 2). The 21st look-up exceeds the 20 entries kept and pushes
    // out (0, 0).
    for (int i = 0; i < 21; ++i)
        e.Evaluate(0.05 * i, 0.1 * i);
    EXPECT_EQ(e.Cache()->Count(), 20);
    EXPECT_EQ(e.Cache()->Lookup(0.0, 0.0, UndefReal), UndefReal);
    EXPECT_NEAR(e.Cache()->Lookup(0.05, 0.1, UndefReal), 2 * 0.05 + 3 * 0.1 + 1, 1e-12);
    EXPECT_NEAR(e.Cache()->Lookup(1.0, 2.0, UndefReal), 9, 1e-12);
}

TEST(GridSplineEngineTest, ColumnWithMissingCellsTellsOnlyItsKnownRows)
{
    T2DimensionCubicSplineInterpolationEngine e(true);
    BuildLinearGrid(e, 1);  // row 0.5 of column 2 is missing
    ASSERT_TRUE(e.Prepared());
    // Row 0 is known in all four columns, so a spline along it still answers between them.
    EXPECT_EQ(e.Evaluate(0, 3), 2 * 0 + 3 * 3 + 1);
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_EQ(e.Evaluate(2, 2), 11);
    // Column 1 does have a value in row 0.5, but the spline along that row also needs column 2,
    // where it is missing.
    EXPECT_EQ(e.Evaluate(0.5, 1), UndefReal);
    EXPECT_EQ(e.ErrorCode(), 1);
    // Row 1 lies between grid rows, where column 2 cannot be interpolated either, so the result is
    // undefined even at column 0.
    EXPECT_EQ(e.Evaluate(1, 0), UndefReal);
    EXPECT_EQ(e.ErrorCode(), 1);
}

TEST(GridSplineEngineTest, DegenerateGridsStayUnprepared)
{
    // The repeated 1 gives two columns no distance between them. The second grid reads only the
    // first column, which leaves no interval at all.
    const double cols[] = {0, 1, 1};
    const double rows[] = {0, 1};
    const double z[] = {1, 2, 3, 4, 5, 6};
    T2DimensionCubicSplineInterpolationEngine twin;
    twin.Build(cols, rows, z, 3, 2, NaturalSplineEnd, NaturalSplineEnd);
    EXPECT_FALSE(twin.Prepared());
    T2DimensionCubicSplineInterpolationEngine oneColumn;
    oneColumn.Build(cols, rows, z, 1, 2, NaturalSplineEnd, NaturalSplineEnd);
    EXPECT_FALSE(oneColumn.Prepared());
    EXPECT_EQ(oneColumn.Evaluate(0, 0), UndefReal);
    EXPECT_EQ(oneColumn.ErrorCode(), 1);
}

TEST(GridSplineEngineTest, ThreeDimensionalStackOfLinearGrids)
{
    const double cols[] = {0, 1, 3};
    const double rows[] = {0, 1, 2};
    const double blocks[] = {0, 0.5, 1, 2};
    // Blocks vary slowest and columns fastest, so the value for block k, row j, column i is at k *
    // 9 + j * 3 + i.
    std::vector<double> z;
    for (double w : blocks)
        for (double y : rows)
            for (double x : cols)
                z.push_back(x + 10 * y + 100 * w);
    T3DimensionCubicSplineInterpolationEngine e(true);
    e.Build(cols, rows, blocks, z.data(), 3, 3, 4, 0.0, 0.0);
    ASSERT_TRUE(e.Prepared());
    // The order is row, column, block: column 3 adds 3, row 1 adds 10 and block 0.5 adds 50.
    EXPECT_EQ(e.Evaluate(1, 3, 0.5), 3 + 10 + 50);
    EXPECT_NEAR(e.Evaluate(1.5, 0.2, 1.7), 0.2 + 15 + 170, 1e-10);
    EXPECT_EQ(e.Evaluate(1, 1, 2.0001), UndefReal);
    EXPECT_EQ(e.ErrorCode(), 1);
    // Repeating the first look-up after a refusal must return the same 63 and clear the error.
    EXPECT_EQ(e.Evaluate(1, 3, 0.5), 63);
    EXPECT_EQ(e.ErrorCode(), 0);
}
