/*
 * Compares the table data returned by ReadEN1264Table with the interpolation engines that
 * EN1264Tables holds ready. Complete tables are checked at every grid point, while tables with
 * unknown cells are checked only at chosen points, inside and outside their defined regions. A
 * look-up without a result shows as UndefReal together with an error code of 1. The engines are
 * shared by all tests, and the last test rebuilds them in place.
 */
#include "TestSupport.h"

#include "underfloor/en1264/EN1264Tables.h"

namespace {

// Only tables with a value in every cell belong in these two lists, because the grid test expects
// a stored value everywhere. TableAWL and the type B tables have undefined cells and are tested
// separately.
const char *const OneDimensional[] = {"TableBGRatio", "TableNGRatio", "TableBu"};
const char *const TwoDimensional[] = {"TableAu", "TableAD", "TableBG", "TableNG"};

// Has no error path: a name other than the two ratio tables yields TableBu.
TCubicSplineInterpolationEngine &Engine1D(const QString &name)
{
    TEN1264Tables &t = EN1264Tables();
    return name == u"TableBGRatio" ? t.TableBGRatio : name == u"TableNGRatio" ? t.TableNGRatio : t.TableBu;
}

// Every name that matches none of the comparisons yields TableNGTypeB, so a misspelt name would
// test the wrong table.
T2DimensionCubicSplineInterpolationEngine &Engine2D(const QString &name)
{
    TEN1264Tables &t = EN1264Tables();
    if (name == u"TableAu")
        return t.TableAu;
    if (name == u"TableAD")
        return t.TableAD;
    if (name == u"TableBG")
        return t.TableBG;
    if (name == u"TableNG")
        return t.TableNG;
    if (name == u"TableAWL")
        return t.TableAWL;
    if (name == u"TableBGTypeB")
        return t.TableBGTypeB;
    return t.TableNGTypeB;
}

} // namespace

TEST(EN1264TablesTest, ShippedTablesHaveTheirSizes)
{
    // A 0 for columns or blocks means that the table lacks this dimension.
    struct Case {
        const char *name;
        size_t rows, columns, blocks;
    } cases[] = {
        {"TableBGRatio", 13, 0, 0}, {"TableNGRatio", 13, 0, 0}, {"TableBu", 9, 0, 0},
        {"TableAu", 8, 4, 0},       {"TableAD", 8, 4, 0},       {"TableBG", 8, 9, 0},
        {"TableNG", 10, 9, 0},      {"TableAWL", 9, 6, 0},      {"TableBGTypeB", 15, 9, 0},
        {"TableNGTypeB", 15, 9, 0}, {"TableAWLByDiameter", 9, 5, 6},
    };
    for (const Case &c : cases) {
        const TEN1264TableData d = ReadEN1264Table(QString::fromLatin1(c.name));
        ASSERT_TRUE(d.Valid) << c.name << " " << d.Error.toStdString();
        EXPECT_EQ(d.Rows.size(), c.rows) << c.name;
        EXPECT_EQ(d.Columns.size(), c.columns) << c.name;
        EXPECT_EQ(d.Blocks.size(), c.blocks) << c.name;
        // Missing dimensions count as 1 in the product: TableBu has 9 values, TableBG 8 · 9 = 72
        // and TableAWLByDiameter 9 · 5 · 6 = 270.
        EXPECT_EQ(d.Values.size(), c.rows * qMax<size_t>(c.columns, 1) * qMax<size_t>(c.blocks, 1)) << c.name;
    }
    EXPECT_FALSE(ReadEN1264Table(QStringLiteral("NoSuchTable")).Valid);
}

TEST(EN1264TablesTest, EveryGridPointOfEveryCompleteTableGivesItsStoredValue)
{
    for (const char *n : OneDimensional) {
        const QString name = QString::fromLatin1(n);
        const TEN1264TableData d = ReadEN1264Table(name);
        auto &e = Engine1D(name);
        ASSERT_TRUE(e.Prepared()) << n;
        for (size_t j = 0; j < d.Rows.size(); ++j)
            EXPECT_EQ(e.Evaluate(d.Rows[j]), d.Values[j]) << n << " at " << d.Rows[j];
    }
    for (const char *n : TwoDimensional) {
        const QString name = QString::fromLatin1(n);
        const TEN1264TableData d = ReadEN1264Table(name);
        auto &e = Engine2D(name);
        ASSERT_TRUE(e.Prepared()) << n;
        for (size_t j = 0; j < d.Rows.size(); ++j)
            for (size_t i = 0; i < d.Columns.size(); ++i) {
                // Values are stored row by row, so row 2, column 3 of a table with nine columns is
                // element 2 · 9 + 3 = 21. The comparison is exact: interpolation must not disturb
                // the stored values.
                EXPECT_EQ(e.Evaluate(d.Rows[j], d.Columns[i]), d.Values[j * d.Columns.size() + i])
                    << n << " at " << d.Rows[j] << ", " << d.Columns[i];
                EXPECT_EQ(e.ErrorCode(), 0);
            }
    }
    const TEN1264TableData d = ReadEN1264Table(QStringLiteral("TableAWLByDiameter"));
    auto &e = EN1264Tables().TableAWLByDiameter;
    ASSERT_TRUE(e.Prepared());
    const size_t nx = d.Columns.size(), ny = d.Rows.size();
    for (size_t k = 0; k < d.Blocks.size(); ++k)
        for (size_t j = 0; j < ny; ++j)
            for (size_t i = 0; i < nx; ++i)
                EXPECT_EQ(e.Evaluate(d.Rows[j], d.Columns[i], d.Blocks[k]), d.Values[(k * ny + j) * nx + i])
                    << d.Rows[j] << ", " << d.Columns[i] << ", " << d.Blocks[k];
}

TEST(EN1264TablesTest, LookUpsBetweenAndOutsideTheGrid)
{
    TEN1264Tables &t = EN1264Tables();
    EXPECT_EQ(t.TableAu.Evaluate(0.05, 0), 1.069);
    EXPECT_EQ(t.TableAu.Evaluate(0.15, 0.05), 1.046);
    EXPECT_EQ(t.TableBG.Evaluate(0.1, 0.0375), 89.3);
    // Beyond the last row there is no extrapolation. This is why spacings above 0.375 m have to be
    // handled by the caller.
    EXPECT_EQ(t.TableBG.Evaluate(0.4, 0.0375), UndefReal);
    EXPECT_EQ(t.TableBG.ErrorCode(), 1);
    EXPECT_EQ(t.TableBGRatio.Evaluate(0.5), 91.6);
    EXPECT_EQ(t.TableAWLByDiameter.Evaluate(0.2, 0.016, 0.3), 0.8);
    EXPECT_EQ(t.TableAWLByDiameter.Evaluate(0.2, 0.0139, 0.3), UndefReal);
    EXPECT_EQ(t.TableAWLByDiameter.ErrorCode(), 1);

    // Between grid points the value lies between the neighbouring cells.
    const double au = t.TableAu.Evaluate(0.125, 0.075);
    // The error code belongs to the latest look-up and must be 0 again after a good one.
    EXPECT_EQ(t.TableAu.ErrorCode(), 0);
    EXPECT_LT(au, 1.053);
    EXPECT_GT(au, 1.035);
    const double bu = t.TableBu.Evaluate(0.4);
    EXPECT_GT(bu, 0.0);
    EXPECT_LT(bu, 0.1);
    EXPECT_EQ(t.TableBu.Evaluate(0.46), UndefReal);
}

TEST(EN1264TablesTest, IncompleteTablesAreDefinedOnlyWhereTheirCellsAreKnown)
{
    TEN1264Tables &t = EN1264Tables();
    // The rows K_WL = 0.1 and 1.5 of the type B limit tables are known throughout.
    EXPECT_EQ(t.TableBGTypeB.Evaluate(0.1, 0.225), 45.8);
    EXPECT_EQ(t.TableNGTypeB.Evaluate(0.1, 0.45), 1);
    EXPECT_EQ(t.TableNGTypeB.Evaluate(1.5, 0.3), 0.04);
    // Along a known row, interpolation between columns works even though neighbouring rows are
    // unknown; the result must lie between the bounds checked below.
    const double between = t.TableBGTypeB.Evaluate(1.5, 0.25);
    EXPECT_EQ(t.TableBGTypeB.ErrorCode(), 0);
    EXPECT_GT(between, 83.0);
    EXPECT_LT(between, 91.7);
    EXPECT_EQ(t.TableBGTypeB.Evaluate(0.5, 0.2), UndefReal);
    EXPECT_EQ(t.TableBGTypeB.ErrorCode(), 1);
    // A tiny step off the known row 0.1 already needs the next row, whose cells are unknown.
    // Callers must therefore hit a known row exactly.
    EXPECT_EQ(t.TableNGTypeB.Evaluate(0.10001, 0.2), UndefReal);

    EXPECT_EQ(t.TableAWL.Evaluate(0.45, 0.8), 0.93);
    EXPECT_EQ(t.TableAWL.Evaluate(0.05, 0.6), 0.998);
    EXPECT_EQ(t.TableAWL.Evaluate(0.2, 0.5), UndefReal);
    EXPECT_EQ(t.TableAWL.ErrorCode(), 1);
}

// References to the tables are held across the rebuild, so it has to refill the same object. An
// unchanged address and an identical value confirm this.
TEST(EN1264TablesTest, RebuildingKeepsEveryLookUp)
{
    TEN1264Tables &t = EN1264Tables();
    const double before = t.TableNG.Evaluate(0.31, 0.05);
    BuildEN1264Tables();
    EXPECT_EQ(&EN1264Tables(), &t);
    EXPECT_EQ(t.TableNG.Evaluate(0.31, 0.05), before);
}
