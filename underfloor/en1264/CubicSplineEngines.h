#pragma once
// Cubic-spline interpolation over tabulated points: the free routines over plain arrays, the
// one-dimensional engine (streamed inside its owner's record), and the two- and three-dimensional
// engines that evaluate a grid as a spline of splines, with a small ring cache of results.
//
// An engine whose points cannot carry a spline (fewer than two points, two equal abscissae, fewer
// points added than announced) stays unprepared, and every evaluation of it is undefined.
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"

#include <array>
#include <memory>
#include <vector>

// A slope above this stands for a natural end (second derivative 0).
constexpr double NaturalSplineEnd = 1e30;
// Tolerance of the one-dimensional range test.
constexpr double SplineRangeTolerance = 1e-7;

// Second derivatives of the cubic spline through N points (X ascending); a slope above 9.9e29 gives
// a natural end. Y2 must hold N values. Does nothing for fewer than two points.
void SplineSecondDerivatives(const double *x, const double *y, int n, double startSlope, double endSlope,
                             double *y2);
// Value of the spline at x (the end cubics outside the table): 0, or 2 for a bracketing interval
// of zero width (y is then left alone), or 1 for fewer than one point.
int SplineEvaluate(const double *x, const double *y, const double *y2, int n, double at, double &result);

class TCubicSplineInterpolationEngine : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TCubicSplineInterpolationEngine();
    ~TCubicSplineInterpolationEngine() override;

    // Announces N points: forgets the old ones and the preparation.
    void SetCapacity(int n);
    // Inserts a point in abscissa order (after any equal abscissa); ignored once Count points are in.
    void AddPoint(double x, double y);
    // Computes the second derivatives. The engine becomes prepared only when all Count points are in,
    // there are at least two and the abscissae rise strictly; otherwise it is unprepared.
    void Prepare(double startSlope, double endSlope);
    void SetPoints(const double *x, const double *y, int n, double startSlope, double endSlope);
    void SetPoints(const std::vector<double> &x, const std::vector<double> &y, double startSlope,
                   double endSlope);

    // The spline value inside [MinX - 1e-7, MaxX + 1e-7]; otherwise (or unprepared) undefined with
    // OutOfRange 1.
    double Evaluate(double x);
    // As Evaluate, but an abscissa outside the range is moved to the nearest tolerance bound first
    // (OutOfRange 1 then). An unprepared engine answers undefined.
    double EvaluateClamped(double x);

    void Clear() override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    int Count() const { return FCount; }
    int Added() const { return FAdded; }
    bool Prepared() const { return FPrepared; }
    int OutOfRange() const { return FOutOfRange; }
    double MinX() const { return FMinX; }
    double MaxX() const { return FMaxX; }
    double StartSlope() const { return FStartSlope; }
    double EndSlope() const { return FEndSlope; }
    const std::vector<double> &X() const { return FX; }
    const std::vector<double> &Y() const { return FY; }
    const std::vector<double> &Y2() const { return FY2; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double ValueAt(double x) const;

    std::vector<double> FX, FY, FY2;
    int FCount = 0;
    int FAdded = 0;
    double FMinX = UndefReal;
    double FMaxX = UndefReal;
    double FStartSlope = NaturalSplineEnd;
    double FEndSlope = NaturalSplineEnd;
    bool FPrepared = false;
    int FOutOfRange = 0;
};

// The last 20 distinct results of a grid engine, keyed bit for bit by the look-up's arguments.
class TSplineCache {
public:
    static constexpr int Size = 20;
    explicit TSplineCache(int dimensions);

    void Reset();
    // The value stored for the keys; undefined when none (or when the stored value is undefined).
    double Lookup(double key1, double key2, double key3) const;
    // Stores a value unless the keys are present already; the oldest entry goes first when full.
    void Add(double value, double key1, double key2, double key3);

    int Dimensions() const { return FDimensions; }
    int Count() const { return FCount; }
    int Position() const { return FPosition; }

private:
    struct TEntry {
        double Value = UndefReal, Key1 = UndefReal, Key2 = UndefReal, Key3 = UndefReal;
    };
    int Find(double key1, double key2, double key3) const;

    std::array<TEntry, Size> FEntries;
    int FDimensions;
    int FPosition = 0;
    int FCount = 0;
};

// A grid of nY rows by nX columns: one spline per column over the row abscissae, then a natural
// spline across the columns. A cell holding the undefined real is a missing cell: its column then
// gives values only at the rows whose cells are known, and a look-up between other rows is undefined.
class T2DimensionCubicSplineInterpolationEngine : public TLinesItem {
    ZRG_STREAMABLE()
public:
    explicit T2DimensionCubicSplineInterpolationEngine(bool useCache = false);
    ~T2DimensionCubicSplineInterpolationEngine() override;

    // Z is row-major: the cell of row j and column i is Z[j*nX + i]. Columns and rows must rise strictly.
    void Build(const double *xCols, const double *yRows, const double *z, int nX, int nY, double startSlope,
               double endSlope);
    // Y on the row axis, x on the column axis; undefined with ErrorCode 1 outside the closed grid,
    // unprepared, or where a missing cell is needed.
    double Evaluate(double y, double x);
    void Clear() override;

    bool Prepared() const { return FPrepared; }
    int ErrorCode() const { return FErrorCode; }
    bool UseCache() const { return FCache != nullptr; }
    TSplineCache *Cache() const { return FCache.get(); }
    double XMin() const { return FXMin; }
    double XMax() const { return FXMax; }
    double YMin() const { return FYMin; }
    double YMax() const { return FYMax; }
    int ColumnCount() const { return int(FXValues.size()); }
    TCubicSplineInterpolationEngine *Column(int i) const { return FColumns[size_t(i)].get(); }

private:
    // The value of column i at row y; false where the column cannot tell it.
    bool ColumnValue(int i, double y, double &value) const;

    struct TKnownCell {
        double Row, Value;
    };
    std::vector<std::unique_ptr<TCubicSplineInterpolationEngine>> FColumns;
    std::vector<std::vector<TKnownCell>> FKnownCells;  // per column with missing cells, else empty
    std::vector<bool> FColumnComplete;
    std::vector<double> FXValues;
    std::unique_ptr<TSplineCache> FCache;
    bool FPrepared = false;
    int FErrorCode = 0;
    double FXMin = UndefReal, FXMax = UndefReal, FYMin = UndefReal, FYMax = UndefReal;
};

// A stack of nW grids (blocks) of nY by nX: per block a two-dimensional look-up, then a natural
// spline across the blocks.
class T3DimensionCubicSplineInterpolationEngine : public TLinesItem {
    ZRG_STREAMABLE()
public:
    explicit T3DimensionCubicSplineInterpolationEngine(bool useCache = false);
    ~T3DimensionCubicSplineInterpolationEngine() override;

    // Block k holds the cells Z[k*nY*nX + j*nX + i]; blocks are built with natural ends.
    void Build(const double *xCols, const double *yRows, const double *wBlocks, const double *z, int nX, int nY,
               int nW, double startSlope, double endSlope);
    double Evaluate(double y, double x, double w);
    void Clear() override;

    bool Prepared() const { return FPrepared; }
    int ErrorCode() const { return FErrorCode; }
    TSplineCache *Cache() const { return FCache.get(); }
    double XMin() const { return FXMin; }
    double XMax() const { return FXMax; }
    double YMin() const { return FYMin; }
    double YMax() const { return FYMax; }
    double WMin() const { return FWMin; }
    double WMax() const { return FWMax; }

private:
    std::vector<std::unique_ptr<T2DimensionCubicSplineInterpolationEngine>> FBlockEngines;
    std::vector<double> FWValues;
    std::unique_ptr<TSplineCache> FCache;
    bool FPrepared = false;
    int FErrorCode = 0;
    double FXMin = UndefReal, FXMax = UndefReal, FYMin = UndefReal, FYMax = UndefReal;
    double FWMin = UndefReal, FWMax = UndefReal;
};
