/*
 * Interpolates tabulated values with cubic splines in one, two or three variables. The
 * one-variable engine sorts its points, works out second derivatives in Prepare and then evaluates
 * one cubic piece. The two-variable engine keeps such a spline along y for each complete column
 * and, at evaluation, runs a natural spline across the column values; the three-variable engine
 * does the same across a stack of two-variable blocks. Failure is reported as UndefReal together
 * with a flag that the next evaluation overwrites. Evaluating also changes the optional cache, so
 * one engine must not be evaluated from several threads at once.
 */
#include "underfloor/en1264/CubicSplineEngines.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCubicSplineInterpolationEngine, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(T2DimensionCubicSplineInterpolationEngine, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(T3DimensionCubicSplineInterpolationEngine, TLinesItem)

namespace {

// An end slope above this is not a slope but a request for a natural end, where the second
// derivative is zero.
constexpr double NaturalEndThreshold = 9.9e29;

bool StrictlyRising(const double *v, int n)
{
    // The negated comparison makes equal neighbours and NaN fail alike; equal x values would lead
    // to a division by zero in the spline formulas.
    for (int i = 1; i < n; ++i)
        if (!(v[i] > v[i - 1]))
            return false;
    return true;
}

bool AllFinite(const double *v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The value of a natural spline through (x[i], y[i]) at `at`; x rises strictly.
double NaturalSplineValue(const double *x, const double *y, int n, double at)
{
    if (n == 1)
        return y[0];
    // Up to 32 points work on the stack, so the frequent evaluations need no allocation.
    double y2[32];
    std::vector<double> heap;
    double *second = y2;
    if (n > 32) {
        heap.resize(size_t(n));
        second = heap.data();
    }
    SplineSecondDerivatives(x, y, n, NaturalSplineEnd, NaturalSplineEnd, second);
    double result = UndefReal;
    if (SplineEvaluate(x, y, second, n, at, result) != 0)
        return UndefReal;
    return result;
}

} // namespace

// ------------------------------------------------------------------------------------ free routines

void SplineSecondDerivatives(const double *x, const double *y, int n, double startSlope, double endSlope,
                             double *y2)
{
    if (n < 2)
        return;
    // Holds the right-hand side of the tridiagonal system while it is being reduced; y2 holds the
    // matching factors until the back substitution.
    double uSmall[32];
    std::vector<double> uHeap;
    double *u = uSmall;
    if (n > 32) {
        uHeap.resize(size_t(n));
        u = uHeap.data();
    }
    if (startSlope > NaturalEndThreshold) {
        y2[0] = 0;
        u[0] = 0;
    } else {
        // With a given slope the first equation ties y2[0] to y2[1], so the sweep starts from -0.5
        // instead of 0.
        y2[0] = -0.5;
        u[0] = (3 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - startSlope);
    }
    // Forward elimination. For x = 0, 1, 2 and y = 0, 1, 0 with natural ends, sig is 0.5, p is 2,
    // y2[1] becomes -0.25 and u[1] becomes -3.
    for (int i = 1; i <= n - 2; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        double ui = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6 * ui / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0, un = 0;
    if (endSlope <= NaturalEndThreshold) {
        qn = 0.5;
        un = (3 / (x[n - 1] - x[n - 2])) * (endSlope - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    // The last equation has one unknown left. With a natural end qn and un are 0, so the result is
    // 0.
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1);
    // Back substitution must run downwards, as each value needs the finished one above it. The
    // example ends with second derivatives 0, -3, 0.
    for (int k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];
}

// Returns 0 on success, 1 without points and 2 when the interval found has no width; on failure
// result is left untouched. There is no range check: outside the points the end cubic is simply
// continued, so callers must limit `at`.
int SplineEvaluate(const double *x, const double *y, const double *y2, int n, double at, double &result)
{
    if (n < 1)
        return 1;
    if (n == 1) {
        result = y[0];
        return 0;
    }
    int klo = 0, khi = n - 1;
    // Bisection keeps x[klo] <= at < x[khi] for a value inside the table. A value equal to an
    // inner point ends up as klo, which gives a = 1, b = 0 and exactly that point's y.
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (x[k] > at)
            khi = k;
        else
            klo = k;
    }
    const double h = x[khi] - x[klo];
    if (h == 0)
        return 2;
    const double a = (x[khi] - at) / h;
    const double b = (at - x[klo]) / h;
    // Linear interpolation plus a correction that vanishes at both ends. For the points 0, 1, 0 at
    // 0, 1, 2 and at = 0.5 this is 0.5 + 0.375 * 3 / 6 = 0.6875.
    result = a * y[klo] + b * y[khi] + ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6;
    return 0;
}

// ---------------------------------------------------------------------- TCubicSplineInterpolationEngine

TCubicSplineInterpolationEngine::TCubicSplineInterpolationEngine() { Clear(); }
TCubicSplineInterpolationEngine::~TCubicSplineInterpolationEngine() = default;

// Discards all points and fixes how many AddPoint will take; Prepare refuses until exactly that
// many have been added.
void TCubicSplineInterpolationEngine::SetCapacity(int n)
{
    n = qMax(n, 0);
    FCount = n;
    FPrepared = false;
    // The limits start crossed over, so that the first point sets both.
    FMinX = 1.1e17;
    FMaxX = -1.1e17;
    FAdded = 0;
    FX.assign(size_t(n), 0.0);
    FY.assign(size_t(n), 0.0);
    FY2.assign(size_t(n), 0.0);
}

void TCubicSplineInterpolationEngine::AddPoint(double x, double y)
{
    // Points beyond the capacity are ignored.
    if (FAdded >= FCount)
        return;
    // Insertion keeps FX ascending whatever the order of arrival: adding 2 to 1, 3 moves 3 up one
    // place. An equal x goes behind the existing one and both stay, which Prepare then rejects.
    int d = FAdded;
    while (d > 0 && x < FX[size_t(d - 1)])
        --d;
    for (int i = FAdded; i > d; --i) {
        FX[size_t(i)] = FX[size_t(i - 1)];
        FY[size_t(i)] = FY[size_t(i - 1)];
    }
    FX[size_t(d)] = x;
    FY[size_t(d)] = y;
    if (x < FMinX || FMinX == UndefReal)
        FMinX = x;
    if (x > FMaxX)
        FMaxX = x;
    ++FAdded;
}

void TCubicSplineInterpolationEngine::Prepare(double startSlope, double endSlope)
{
    // The slopes are kept even if preparation fails, because Store and CopyFieldsTo pass them on.
    FStartSlope = startSlope;
    FEndSlope = endSlope;
    FPrepared = false;
    if (FCount < 2 || FAdded != FCount || !StrictlyRising(FX.data(), FCount) || !AllFinite(FY.data(), FCount))
        return;
    SplineSecondDerivatives(FX.data(), FY.data(), FCount, startSlope, endSlope, FY2.data());
    // Finite points can still overflow on the way to the second derivatives, so the outcome is
    // tested as well.
    FPrepared = AllFinite(FY2.data(), FCount);
}

void TCubicSplineInterpolationEngine::SetPoints(const double *x, const double *y, int n, double startSlope,
                                                double endSlope)
{
    SetCapacity(n);
    for (int i = 0; i < n; ++i)
        AddPoint(x[i], y[i]);
    Prepare(startSlope, endSlope);
}

void TCubicSplineInterpolationEngine::SetPoints(const std::vector<double> &x, const std::vector<double> &y,
                                                double startSlope, double endSlope)
{
    // If the lengths differ, the surplus of the longer vector is dropped.
    SetPoints(x.data(), y.data(), int(qMin(x.size(), y.size())), startSlope, endSlope);
}

// Does not look at FPrepared or the range; Evaluate and EvaluateClamped do that first.
double TCubicSplineInterpolationEngine::ValueAt(double x) const
{
    double result = UndefReal;
    if (SplineEvaluate(FX.data(), FY.data(), FY2.data(), FCount, x, result) != 0)
        return UndefReal;
    return result;
}

double TCubicSplineInterpolationEngine::Evaluate(double x)
{
    // The tolerance accepts values that rounding has pushed just past an end; the end cubic is
    // continued over that small distance. NaN fails the comparisons and counts as out of range.
    if (FPrepared && FMinX - SplineRangeTolerance <= x && x <= FMaxX + SplineRangeTolerance) {
        FOutOfRange = 0;
        return ValueAt(x);
    }
    FOutOfRange = 1;
    return UndefReal;
}

double TCubicSplineInterpolationEngine::EvaluateClamped(double x)
{
    if (!FPrepared) {
        FOutOfRange = 1;
        return UndefReal;
    }
    if (FMinX - SplineRangeTolerance <= x && x <= FMaxX + SplineRangeTolerance) {
        FOutOfRange = 0;
        return ValueAt(x);
    }
    // Unlike Evaluate, this sets the flag and still returns a number, so a flag of 1 does not mean
    // an undefined result here. The value is taken at the edge of the tolerance, not at the end
    // point itself.
    FOutOfRange = 1;
    return ValueAt(x < FMinX ? FMinX - SplineRangeTolerance : FMaxX + SplineRangeTolerance);
}

void TCubicSplineInterpolationEngine::Clear()
{
    TLinesItem::Clear();
    FCount = 0;
    FAdded = 0;
    FPrepared = false;
    FX.clear();
    FY.clear();
    FY2.clear();
    FMinX = UndefReal;
    FMaxX = UndefReal;
    FStartSlope = NaturalSplineEnd;
    FEndSlope = NaturalSplineEnd;
}

bool TCubicSplineInterpolationEngine::IsEmpty() const { return TLinesItem::IsEmpty() && FCount < 1; }

void TCubicSplineInterpolationEngine::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    // Only points really added are written, not the reserved capacity. Second derivatives are left
    // out because Load works them out again; the order of count, slopes and x, y pairs must match
    // Load.
    const int n = FAdded;
    stream.WriteInteger(n);
    stream.WriteDouble(FStartSlope);
    stream.WriteDouble(FEndSlope);
    for (int i = 0; i < n; ++i) {
        stream.WriteDouble(FX[size_t(i)]);
        stream.WriteDouble(FY[size_t(i)]);
    }
}

void TCubicSplineInterpolationEngine::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    Clear();
    const qint32 n = stream.ReadInteger();
    const double startSlope = stream.ReadDouble();
    const double endSlope = stream.ReadDouble();
    // Each point takes 16 bytes: a damaged count must not allocate or loop beyond the data. Where
    // the bytes left are unknown (compressed data) the points are gathered as they arrive.
    const qint64 left = stream.BytesLeft();
    // Widening to 64 bits before multiplying keeps a huge count from overflowing the test. Three
    // points need 48 bytes; a negative left means the length is unknown.
    if (n < 0 || (left >= 0 && qint64(n) * 16 > left))
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(qMax(n, 0)) * 16, left});
    std::vector<double> x, y;
    // Memory is reserved up front only when the count has been checked against the bytes left.
    if (left >= 0) {
        x.reserve(size_t(n));
        y.reserve(size_t(n));
    }
    for (qint32 i = 0; i < n; ++i) {
        x.push_back(stream.ReadDouble());
        y.push_back(stream.ReadDouble());
    }
    SetPoints(x.data(), y.data(), n, startSlope, endSlope);
}

void TCubicSplineInterpolationEngine::CopyFieldsTo(TStreamableObject &target)
{
    auto &t = static_cast<TCubicSplineInterpolationEngine &>(target);
    t.Clear();
    TLinesItem::CopyFieldsTo(target);
    // The second derivatives are worked out anew in the target, whose capacity becomes the number
    // of points added here.
    t.SetPoints(FX.data(), FY.data(), FAdded, FStartSlope, FEndSlope);
}

// ------------------------------------------------------------------------------------ TSplineCache

TSplineCache::TSplineCache(int dimensions) : FDimensions(dimensions) {}

void TSplineCache::Reset()
{
    // Old entries stay in memory but are out of reach, since Find looks only at the first FCount.
    FPosition = 0;
    FCount = 0;
}

int TSplineCache::Find(double key1, double key2, double key3) const
{
    for (int i = 0; i < FCount; ++i) {
        const TEntry &e = FEntries[size_t(i)];
        // Keys must match exactly, without tolerance, so a hit returns what the same arguments
        // produced before. With two dimensions key3 is ignored.
        if (e.Key1 == key1 && e.Key2 == key2 && (FDimensions < 3 || e.Key3 == key3))
            return i;
    }
    return -1;
}

double TSplineCache::Lookup(double key1, double key2, double key3) const
{
    const int i = Find(key1, key2, key3);
    // A stored UndefReal looks the same as a miss, so callers work out failed points again and set
    // their error code anew.
    return i < 0 ? UndefReal : FEntries[size_t(i)].Value;
}

void TSplineCache::Add(double value, double key1, double key2, double key3)
{
    if (Find(key1, key2, key3) >= 0)
        return;
    // The entries form a ring: FCount grows until all slots are used, after which FPosition points
    // at the oldest entry and overwrites it.
    if (FCount < Size)
        ++FCount;
    TEntry &e = FEntries[size_t(FPosition)];
    e.Value = value;
    e.Key1 = key1;
    e.Key2 = key2;
    e.Key3 = FDimensions >= 3 ? key3 : UndefReal;
    FPosition = (FPosition + 1) % Size;
}

// ------------------------------------------------------------ T2DimensionCubicSplineInterpolationEngine

T2DimensionCubicSplineInterpolationEngine::T2DimensionCubicSplineInterpolationEngine(bool useCache)
{
    if (useCache)
        FCache = std::make_unique<TSplineCache>(2);
    Clear();
}

T2DimensionCubicSplineInterpolationEngine::~T2DimensionCubicSplineInterpolationEngine() = default;

void T2DimensionCubicSplineInterpolationEngine::Clear()
{
    TLinesItem::Clear();
    FPrepared = false;
    FXValues.clear();
    FColumns.clear();
    FKnownCells.clear();
    FColumnComplete.clear();
    FXMin = FXMax = FYMin = FYMax = UndefReal;
    // Cached values belong to the old table and would otherwise be returned for the new one.
    if (FCache)
        FCache->Reset();
}

void T2DimensionCubicSplineInterpolationEngine::Build(const double *xCols, const double *yRows, const double *z,
                                                      int nX, int nY, double startSlope, double endSlope)
{
    // Sizes below 1 leave the engine empty and unprepared. The input arrays are copied, so the
    // caller need not keep them.
    Clear();
    if (nX < 1 || nY < 1)
        return;
    std::vector<double> rows, values;
    rows.reserve(size_t(nY));
    values.reserve(size_t(nY));
    bool allColumnsUsable = true;
    for (int i = 0; i < nX; ++i) {
        rows.clear();
        values.clear();
        std::vector<TKnownCell> known;
        for (int j = 0; j < nY; ++j) {
            // z is stored row by row: with nX = 3, row 2 and column 1 are at index 2 * 3 + 1 = 7.
            const double cell = z[size_t(j) * size_t(nX) + size_t(i)];
            // UndefReal or a value that is not finite marks a missing cell.
            if (cell != UndefReal && std::isfinite(cell)) {
                rows.push_back(yRows[j]);
                values.push_back(cell);
                known.push_back({yRows[j], cell});
            }
        }
        auto column = std::make_unique<TCubicSplineInterpolationEngine>();
        const bool complete = int(rows.size()) == nY;
        if (complete) {
            column->SetPoints(rows, values, startSlope, endSlope);
            // Only complete columns can make the table unusable; one with gaps is kept and limits
            // which y can be evaluated.
            allColumnsUsable = allColumnsUsable && column->Prepared();
            known.clear();
        }
        // The three vectors grow together, even with an empty spline or list, because ColumnValue
        // uses one index for all of them.
        FColumns.push_back(std::move(column));
        FKnownCells.push_back(std::move(known));
        FColumnComplete.push_back(complete);
    }
    FXValues.assign(xCols, xCols + nX);
    FXMin = xCols[0];
    FXMax = xCols[nX - 1];
    FYMin = yRows[0];
    FYMax = yRows[nY - 1];
    // At least two columns and two rows are needed. Rising axes also make the first and last
    // entries taken above the true limits.
    FPrepared = nX > 1 && nY > 1 && allColumnsUsable && StrictlyRising(xCols, nX) && StrictlyRising(yRows, nY);
}

bool T2DimensionCubicSplineInterpolationEngine::ColumnValue(int i, double y, double &value) const
{
    if (FColumnComplete[size_t(i)]) {
        value = FColumns[size_t(i)]->Evaluate(y);
        return FColumns[size_t(i)]->OutOfRange() == 0;
    }
    // A column with missing cells is exact only at its known rows.
    for (const TKnownCell &cell : FKnownCells[size_t(i)])
        if (cell.Row == y) {
            value = cell.Value;
            return true;
        }
    return false;
}

// y comes before x, here and in the cache keys. The range is checked without tolerance, and the
// negated tests reject NaN.
double T2DimensionCubicSplineInterpolationEngine::Evaluate(double y, double x)
{
    if (!FPrepared || !(y >= FYMin && y <= FYMax) || !(x >= FXMin && x <= FXMax)) {
        FErrorCode = 1;
        return UndefReal;
    }
    if (FCache) {
        const double cached = FCache->Lookup(y, x, UndefReal);
        if (cached != UndefReal) {
            FErrorCode = 0;
            return cached;
        }
    }
    FErrorCode = 0;
    const int n = int(FXValues.size());
    double small[32];
    std::vector<double> heap;
    double *across = small;
    if (n > 32) {
        heap.resize(size_t(n));
        across = heap.data();
    }
    double result = UndefReal;
    bool known = true;
    // The spline across x uses all columns, so a single column without a value at this y makes the
    // result undefined, even if x lies far from it.
    for (int i = 0; i < n && known; ++i)
        known = ColumnValue(i, y, across[i]);
    if (known)
        result = NaturalSplineValue(FXValues.data(), across, n, x);
    if (result == UndefReal)
        FErrorCode = 1;
    if (FCache)
        FCache->Add(result, y, x, UndefReal);
    return result;
}

// ------------------------------------------------------------ T3DimensionCubicSplineInterpolationEngine

T3DimensionCubicSplineInterpolationEngine::T3DimensionCubicSplineInterpolationEngine(bool useCache)
{
    if (useCache)
        FCache = std::make_unique<TSplineCache>(3);
    Clear();
}

T3DimensionCubicSplineInterpolationEngine::~T3DimensionCubicSplineInterpolationEngine() = default;

void T3DimensionCubicSplineInterpolationEngine::Clear()
{
    TLinesItem::Clear();
    FPrepared = false;
    FWValues.clear();
    FBlockEngines.clear();
    FXMin = FXMax = FYMin = FYMax = FWMin = FWMax = UndefReal;
    if (FCache)
        FCache->Reset();
}

// The two slopes are accepted but not used: the blocks are built with natural ends.
void T3DimensionCubicSplineInterpolationEngine::Build(const double *xCols, const double *yRows,
                                                      const double *wBlocks, const double *z, int nX, int nY,
                                                      int nW, double, double)
{
    Clear();
    if (nX < 1 || nY < 1 || nW < 1)
        return;
    bool blocksPrepared = true;
    for (int k = 0; k < nW; ++k) {
        // The blocks get no cache of their own, since this engine caches the final value.
        auto block = std::make_unique<T2DimensionCubicSplineInterpolationEngine>(false);
        // Blocks follow one another in z: with nX = 3 and nY = 4, block 2 starts at index 24.
        block->Build(xCols, yRows, z + size_t(k) * size_t(nY) * size_t(nX), nX, nY, NaturalSplineEnd,
                     NaturalSplineEnd);
        blocksPrepared = blocksPrepared && block->Prepared();
        FBlockEngines.push_back(std::move(block));
    }
    FWValues.assign(wBlocks, wBlocks + nW);
    FXMin = xCols[0];
    FXMax = xCols[nX - 1];
    FWMin = wBlocks[0];
    FWMax = wBlocks[nW - 1];
    // All blocks are built on the same rows, so the last one gives the y limits for the whole
    // stack.
    FYMin = FBlockEngines.back()->YMin();
    FYMax = FBlockEngines.back()->YMax();
    FPrepared = nW > 1 && blocksPrepared && StrictlyRising(wBlocks, nW);
}

double T3DimensionCubicSplineInterpolationEngine::Evaluate(double y, double x, double w)
{
    if (!FPrepared || !(y >= FYMin && y <= FYMax) || !(x >= FXMin && x <= FXMax) || !(w >= FWMin && w <= FWMax)) {
        FErrorCode = 1;
        return UndefReal;
    }
    if (FCache) {
        const double cached = FCache->Lookup(y, x, w);
        if (cached != UndefReal) {
            FErrorCode = 0;
            return cached;
        }
    }
    FErrorCode = 0;
    const int n = int(FWValues.size());
    std::vector<double> across(static_cast<size_t>(n));
    bool known = true;
    // Each block is evaluated at the same y and x, and the results become the points of a spline
    // over w. The first block that fails ends the loop, since that spline needs them all.
    for (int k = 0; k < n && known; ++k) {
        across[size_t(k)] = FBlockEngines[size_t(k)]->Evaluate(y, x);
        known = FBlockEngines[size_t(k)]->ErrorCode() == 0;
    }
    double result = known ? NaturalSplineValue(FWValues.data(), across.data(), n, w) : UndefReal;
    // Covers both a failed block and a spline that gave no value.
    if (result == UndefReal)
        FErrorCode = 1;
    if (FCache)
        FCache->Add(result, y, x, w);
    return result;
}
