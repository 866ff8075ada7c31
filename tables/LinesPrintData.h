#pragma once
// Printing of any line data source: rows split into pages so that rows are never cut, rows that
// must stay together stay together and empty separator lines neither start nor end a page; the
// header lines repeat on every page and the table is centred in the body.
#include "tables/PrintData.h"

#include <QPointer>
#include <vector>

class TLinesDataSource;

class TLinesPrintData : public TDocPrintData {
    Q_OBJECT
public:
    using TDocPrintData::TDocPrintData;

    TLinesDataSource *LinesData() const { return FLinesData.data(); }
    void SetLinesData(TLinesDataSource *source) { FLinesData = source; }
    bool Showheader = true;
    qint32 LinesPerPage = 0;
    const std::vector<qint32> &PageTable() const { return FPageTable; }
    qint32 RowHeight() const { return FRowHeight; }

    // Trunc(line height x 1.4) in extended precision: 25 gives 35, 24 gives 33.
    static qint32 PrintedRowHeight(qint32 lineHeight);

    QString GetHeader() const override;
    QString GetTitle() const override;
    qint32 GetHeaderLineCount() override;
    qint32 GetRowCount() override;
    // The view format of a table source or of a diagnostics list; none for other sources.
    TCustomItemViewFormat *GetViewFormat() override;
    TCustomLineData *GetLineData(qint32 row) override;
    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override;
    void DrawBody(qint32 pageIndex) override;

    // Splits the rows into pages of LinesPerPage lines; false when a page could hold no row.
    bool Paginate(qint32 linesPerPage);
    // The row-fitting walk from row First with Free lines; Place is called for each placed row
    // with its printed lines. Answers the row after the last one consumed.
    qint32 FitRows(qint32 first, qint32 freeLines, const std::function<void(qint32 row, qint32 lines)> &place);

private:
    qint32 FreeLinesOfFreshPage();

    QPointer<TLinesDataSource> FLinesData;
    std::vector<qint32> FPageTable;
    qint32 FRowCount = 0;
    qint32 FRowHeight = 1;
};
