/*
 * Turns the coefficient tables in the program's resources into spline engines and keeps one set of
 * them for the whole run. EN1264Tables() creates the set on its first call through
 * BuildEN1264Tables(), which has each table read by ReadEN1264Table and fed to the builder for its
 * number of coordinates. The reader checks the shape while it collects the numbers and answers
 * either complete data or an error text. A builder clears its engine before reading, so a bad
 * table ends as a logged warning and an empty engine while the others still load.
 */
#include "underfloor/en1264/EN1264Tables.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(LogEN1264Tables, "zrg.en1264")

bool ParseNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// A header or data line split into cells; trailing carriage returns are dropped.
QStringList Cells(QString line)
{
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.split(QLatin1Char('\t'));
}

// Starts from fresh data instead of the half-filled one, so a failed read hands out no partial
// rows and Valid keeps its default false.
TEN1264TableData Fail(const QString &name, const QString &reason)
{
    TEN1264TableData data;
    data.Error = name + QStringLiteral(": ") + reason;
    return data;
}

std::unique_ptr<TEN1264Tables> &TablesInstance()
{
    static std::unique_ptr<TEN1264Tables> tables;
    return tables;
}

void Build1D(TCubicSplineInterpolationEngine &engine, const QString &name)
{
    engine.Clear();
    const TEN1264TableData data = ReadEN1264Table(name);
    // A one-dimensional table has neither numeric header cells nor block lines. The warning gives
    // the reader's own error when the read failed and the shape mismatch otherwise.
    if (!data.Valid || !data.Columns.empty() || !data.Blocks.empty()) {
        qCWarning(LogEN1264Tables, "%s", qPrintable(data.Valid ? name + QStringLiteral(": not one-dimensional")
                                                                 : data.Error));
        return;
    }
    engine.SetPoints(data.Rows, data.Values, NaturalSplineEnd, NaturalSplineEnd);
}

void Build2D(T2DimensionCubicSplineInterpolationEngine &engine, const QString &name)
{
    engine.Clear();
    const TEN1264TableData data = ReadEN1264Table(name);
    if (!data.Valid || data.Columns.empty() || !data.Blocks.empty()) {
        qCWarning(LogEN1264Tables, "%s",
                  qPrintable(data.Valid ? name + QStringLiteral(": not two-dimensional") : data.Error));
        return;
    }
    engine.Build(data.Columns.data(), data.Rows.data(), data.Values.data(), int(data.Columns.size()),
                 int(data.Rows.size()), NaturalSplineEnd, NaturalSplineEnd);
}

void Build3D(T3DimensionCubicSplineInterpolationEngine &engine, const QString &name)
{
    engine.Clear();
    const TEN1264TableData data = ReadEN1264Table(name);
    if (!data.Valid || data.Blocks.empty()) {
        qCWarning(LogEN1264Tables, "%s",
                  qPrintable(data.Valid ? name + QStringLiteral(": not three-dimensional") : data.Error));
        return;
    }
    engine.Build(data.Columns.data(), data.Rows.data(), data.Blocks.data(), data.Values.data(),
                 int(data.Columns.size()), int(data.Rows.size()), int(data.Blocks.size()), NaturalSplineEnd,
                 NaturalSplineEnd);
}

} // namespace

TEN1264TableData ReadEN1264Table(const QString &name)
{
    QFile file(QStringLiteral(":/en1264/") + name + QStringLiteral(".tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(name, QStringLiteral("missing"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    TEN1264TableData data;
    const QString blockMarker = QStringLiteral("# KWL =");
    bool headerSeen = false;       // header of the current block (or of the table)
    bool blocked = false;
    std::vector<double> columns;
    size_t rowsInBlock = 0;
    for (int n = 0; n < lines.size(); ++n) {
        // A line of blanks or tabs counts as empty, but other lines stay untrimmed: a leading or
        // trailing tab marks an empty cell and must count towards the width.
        const QString line = lines[n].trimmed().isEmpty() ? QString() : lines[n];
        if (line.isEmpty())
            continue;
        // Tested before the general '#' case, since the block marker itself begins with '#' and
        // would be skipped as a remark.
        if (line.startsWith(blockMarker)) {
            double w = 0;
            if (!ParseNumber(line.mid(blockMarker.size()), w))
                return Fail(name, QStringLiteral("bad block line %1").arg(n + 1));
            // The row count of a block is known only when the next block line arrives, so the
            // check stands here; the last block is checked after the loop.
            if (blocked && rowsInBlock != data.Rows.size())
                return Fail(name, QStringLiteral("block before line %1 has another row count").arg(n + 1));
            blocked = true;
            data.Blocks.push_back(w);
            headerSeen = false;
            rowsInBlock = 0;
            continue;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = Cells(line);
        // The first line of a block, or of the table, is its header. Cells 0.05, 0.1 and 0.15
        // after the first one give three columns, so each row needs four cells; a text there gives
        // no columns, and each row needs two.
        if (!headerSeen) {
            headerSeen = true;
            std::vector<double> header;
            for (int i = 1; i < cells.size(); ++i) {
                double x = 0;
                if (!ParseNumber(cells[i], x)) {
                    header.clear();  // a one-dimensional table names its value column instead
                    break;
                }
                header.push_back(x);
            }
            if (data.Blocks.size() > 1 && header != columns)
                return Fail(name, QStringLiteral("block header at line %1 differs").arg(n + 1));
            columns = header;
            continue;
        }
        const size_t width = columns.empty() ? 1 : columns.size();
        if (size_t(cells.size()) != width + 1)
            return Fail(name, QStringLiteral("line %1 has %2 cells, not %3").arg(n + 1).arg(cells.size()).arg(width + 1));
        double row = 0;
        if (!ParseNumber(cells[0], row))
            return Fail(name, QStringLiteral("bad row coordinate at line %1").arg(n + 1));
        // Rows of the first block, or of a table without blocks, define the row coordinates. Later
        // blocks must repeat them exactly and in the same order, since Values keeps no coordinates
        // of its own.
        if (data.Blocks.size() <= 1)
            data.Rows.push_back(row);
        else if (rowsInBlock >= data.Rows.size() || data.Rows[rowsInBlock] != row)
            return Fail(name, QStringLiteral("row at line %1 differs from the first block").arg(n + 1));
        ++rowsInBlock;
        for (size_t i = 1; i <= width; ++i) {
            const QString cell = cells[int(i)].trimmed();
            double v = UndefReal;
            // An empty cell keeps the undefined real and is accepted as missing; text that is no
            // number fails the whole table.
            if (!cell.isEmpty() && !ParseNumber(cell, v))
                return Fail(name, QStringLiteral("bad value at line %1").arg(n + 1));
            data.Values.push_back(v);
        }
    }
    if (blocked && rowsInBlock != data.Rows.size())
        return Fail(name, QStringLiteral("last block has another row count"));
    data.Columns = columns;
    if (data.Rows.empty())
        return Fail(name, QStringLiteral("no rows"));
    data.Valid = true;
    return data;
}

TEN1264Tables::TEN1264Tables()
    : TableAu(true), TableAD(true), TableBG(true), TableNG(true), TableAWL(true), TableBGTypeB(true),
      TableNGTypeB(true), TableAWLByDiameter(true)
{
}

void BuildEN1264Tables()
{
    // An existing set is refilled in place, so references handed out by EN1264Tables() stay valid
    // after a rebuild.
    auto &tables = TablesInstance();
    if (!tables)
        tables = std::make_unique<TEN1264Tables>();
    Build1D(tables->TableBGRatio, QStringLiteral("TableBGRatio"));
    Build1D(tables->TableNGRatio, QStringLiteral("TableNGRatio"));
    Build1D(tables->TableBu, QStringLiteral("TableBu"));
    Build2D(tables->TableAu, QStringLiteral("TableAu"));
    Build2D(tables->TableAD, QStringLiteral("TableAD"));
    Build2D(tables->TableBG, QStringLiteral("TableBG"));
    Build2D(tables->TableNG, QStringLiteral("TableNG"));
    Build2D(tables->TableAWL, QStringLiteral("TableAWL"));
    Build2D(tables->TableBGTypeB, QStringLiteral("TableBGTypeB"));
    Build2D(tables->TableNGTypeB, QStringLiteral("TableNGTypeB"));
    Build3D(tables->TableAWLByDiameter, QStringLiteral("TableAWLByDiameter"));
}

TEN1264Tables &EN1264Tables()
{
    if (!TablesInstance())
        BuildEN1264Tables();
    return *TablesInstance();
}
