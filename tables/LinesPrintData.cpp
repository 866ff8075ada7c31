/*
 * Splits the rows of a line source into pages and draws them. BeginPrint derives the row height
 * and lets Paginate record the first row of each page; DrawBody later starts from that entry. Both
 * use FitRows to decide what fits, so counting and drawing break pages at the same rows as long as
 * the source and the line counts stay unchanged. Measuring moves the source's current line, which
 * BeginPrint and DrawBody put back afterwards.
 */
#include "tables/LinesPrintData.h"

#include "controls/ErrListData.h"
#include "controls/LinesDataSource.h"
#include "tables/TabData.h"
#include "tables/TabViewFormat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextMarkup.h"

#include <QPainter>
#include <cmath>

qint32 TLinesPrintData::PrintedRowHeight(qint32 lineHeight)
{
    // The fraction is cut off, not rounded: a line height of 17 gives 23.8 and so 23.
    return qint32(std::trunc(static_cast<long double>(lineHeight) * 1.4L));
}

QString TLinesPrintData::GetHeader() const
{
    if (!Header().isEmpty() || !FLinesData)
        return Header();
    return FLinesData->GetCaption();
}

QString TLinesPrintData::GetTitle() const
{
    if (FLinesData && !IsBlankText(FLinesData->GetCaption()))
        return MarkupToUnicode(FLinesData->GetCaption(), true);
    return JobTitle;
}

// Only tables and error lists supply a view format; callers must expect null for other sources.
TCustomItemViewFormat *TLinesPrintData::GetViewFormat()
{
    if (auto *table = dynamic_cast<TCustomTabData *>(FLinesData.data()))
        return table->ViewFormat();
    if (auto *list = dynamic_cast<TErrListData *>(FLinesData.data()))
        return list->ViewFormat();
    return nullptr;
}

qint32 TLinesPrintData::GetHeaderLineCount() { return FLinesData ? FLinesData->GetHeaderCount() : 0; }

qint32 TLinesPrintData::GetRowCount()
{
    // The count is kept once it is positive; a count of zero is asked for again at each call.
    if (FRowCount <= 0 && FLinesData)
        FRowCount = FLinesData->GetCount();
    return FRowCount;
}

TCustomLineData *TLinesPrintData::GetLineData(qint32 row)
{
    if (!FLinesData)
        return nullptr;
    FLinesData->SetCurLine(row, FLinesData->GetCount());
    return FLinesData->GetLineData(row, CharWidth, 0, FRowHeight, LinesPerPage, BodyWidth);
}

// With 50 lines and 2 header lines this gives 48. A header taller than the page makes it negative,
// which Paginate checks for.
qint32 TLinesPrintData::FreeLinesOfFreshPage()
{
    return Showheader && FLinesData ? LinesPerPage - FLinesData->GetHeaderCount() : LinesPerPage;
}

// Returns the first row that no longer fits and calls place, if given, for each row that takes up
// space. The source must not be null.
qint32 TLinesPrintData::FitRows(qint32 first, qint32 freeLines,
                                const std::function<void(qint32 row, qint32 lines)> &place)
{
    TLinesDataSource *source = FLinesData;
    const qint32 count = FRowCount;
    // A row is never counted as taller than a fresh page: one needing 60 lines where 48 are free
    // counts as 48. Otherwise it would fit on no page.
    const qint32 f0 = FreeLinesOfFreshPage();
    qint32 r = first;
    qint32 free = freeLines;
    bool isFirst = true;
    while (free > 0 && r < count) {
        source->SetCurLine(r, count);
        const qint32 n = qMin(source->GetRowPrnLinesNo(r, CharWidth, FRowHeight, free, BodyWidth), f0);
        qint32 m = source->GetMinPrnLines(r);
        // A row may ask for more lines than it fills, to stay with those after it. A one-line row
        // asking for 3 moves to the next page when only 2 are free.
        if (m > 0)
            m = qMax(qMin(m, f0), n);
        if (m < 0) {
            // An empty separator line neither starts nor ends a page.
            if (r != count - 1) {
                source->SetCurLine(r + 1, count);
                if (free - 1 < n)
                    break;
                // At the top of a page the separator is passed over without using a line, and the
                // next row still counts as the first.
                if (isFirst) {
                    ++r;
                    continue;
                }
            } else {
                // A separator that is the last row is consumed without being placed, so it cannot
                // cause a page of its own.
                ++r;
                break;
            }
        }
        m = std::abs(m);
        if (free < m)
            break;
        if (place)
            place(r, n);
        free -= n;
        isFirst = false;
        ++r;
    }
    return r;
}

bool TLinesPrintData::BeginPrint(QPainter &canvas, bool preview, bool paginate)
{
    if (!FLinesData) {
        FRowCount = 0;
        return false;
    }
    FRowCount = FLinesData->GetCount();
    const qint32 savedLine = FLinesData->CurLine;
    bool ok = TDocPrintData::BeginPrint(canvas, preview, paginate);
    if (paginate) {
        // At least 1, as the body height is divided by it. A line height of 16 gives 22, and a
        // body height of 1000 then holds 45 lines.
        FRowHeight = qMax(1, PrintedRowHeight(LineHeight));
        ok = Paginate(BodyHeight / FRowHeight) && ok;
    }
    FLinesData->CurLine = savedLine;
    return ok;
}

bool TLinesPrintData::Paginate(qint32 linesPerPage)
{
    FPageTable.clear();
    PageCount = 0;
    if (!FLinesData)
        return false;
    FRowCount = FLinesData->GetCount();
    LinesPerPage = linesPerPage;
    FLinesData->SetCurLine(0, FRowCount);
    std::vector<qint32> pages;
    qint32 next = 0;
    while (next < FRowCount) {
        const qint32 after = FitRows(next, FreeLinesOfFreshPage(), {});
        // No row was consumed, so a further page would not help; giving up here prevents an
        // endless loop.
        if (after <= next)
            return false;
        if (pages.size() >= 65535)
            return false;
        pages.push_back(next);
        ProgressDone += after - next;
        ++PagesNumbered;
        ReportPaginationProgress(after - next);
        next = after;
    }
    if (pages.empty()) {
        // An empty source prints one page with its header lines, if they leave room for it.
        if (FreeLinesOfFreshPage() < 0)
            return false;
        pages.push_back(0);
    }
    // Stored only on success, so a failed run leaves the table empty and PageCount at 0. A hundred
    // one-line rows at 48 per page give the starts 0, 48 and 96.
    FPageTable = pages;
    PageCount = qint32(pages.size());
    return true;
}

void TLinesPrintData::DrawBody(qint32 pageIndex)
{
    if (!FLinesData || FPageTable.empty() || pageIndex < 0 || pageIndex >= qint32(FPageTable.size()) || !Canvas)
        return;
    QPainter &canvas = *Canvas;
    const qint32 savedLine = FLinesData->CurLine;
    const QFontMetrics metrics(canvas.font(), canvas.device());
    // The average width of five digits and one wide letter serves as the column unit.
    const qint32 charWidth = qint32(std::nearbyint(metrics.horizontalAdvance(QStringLiteral("88888W")) / 6.0));
    TPaintLineData data;
    data.FirstChar = 0;
    data.CharWidth = charWidth;
    data.CharHeight = LineHeight;
    data.CellCode = QLatin1Char(' ');
    data.Window = nullptr;
    FLinesData->MeasureHeader();
    // Centres the table: 80 characters of width 10 in a body of 1000 start at 100. A table wider
    // than the body starts at 0.
    const int left = qMax(0, int(std::nearbyint((BodyWidth - FLinesData->LineWidth * double(charWidth)) / 2.0)));
    int top = 0;
    qint32 linesLeft = LinesPerPage;
    quint16 firstFlag = 0;
    if (Showheader) {
        for (qint32 i = 0; i < FLinesData->GetHeaderCount() && linesLeft > 0; ++i) {
            FLinesData->DrawLine(i, canvas, LineFlags::Header | LineFlags::Printing,
                                 QRect(left, top, BodyWidth, FRowHeight), data);
            top += FRowHeight;
            --linesLeft;
        }
    } else {
        // Without header lines the first row drawn carries this flag; it is cleared after that
        // row.
        firstFlag = LineFlags::FirstPrintedLine;
    }
    // The lines left after the header equal the fresh-page count used by Paginate, so the page
    // ends at the same row.
    FitRows(FPageTable[size_t(pageIndex)], linesLeft, [&](qint32 row, qint32 lines) {
        FLinesData->DrawLine(row, canvas, quint16(LineFlags::Printing | firstFlag),
                             QRect(left, top, BodyWidth, lines * FRowHeight), data);
        firstFlag = 0;
        top += lines * FRowHeight;
    });
    FLinesData->CurLine = savedLine;
}
