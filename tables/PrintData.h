#pragma once
// Printable documents: the document base, the page-composing document (header line, body,
// watermark, footer with page number), the group that prints several documents with continuous
// page numbers, and the print job that sends a page sequence to a paged device. Printing is engine
// code over QPainter on any QPagedPaintDevice (a QPrinter or a QPdfWriter); PrintPageSequence is the
// plain page order of a job.
#include "records/viewformats/ViewFormats.h"
#include "tables/PageLayOut.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class TCustomLineData;
class TGroupPrintData;

// Which pages a job prints: the range (From and To, 1-based; To lowered to the page count), odd or
// even pages only (Selection 1 odd, 2 even), and Copies repeated page by page or, collated, range
// by range. PrintToFile: the job writes into a file (the window half asks for it and points the
// device there), so no system printer needs to work.
struct TPrintJobOptions {
    bool AllPages = true;
    qint32 From = 1;
    qint32 To = 1;
    quint8 Selection = 0;
    qint32 Copies = 1;
    bool Collate = false;
    bool PrintToFile = false;
};
std::vector<qint32> PrintPageSequence(qint32 pageCount, const TPrintJobOptions &options);

// The progress display of print jobs (the shell's progress reporter); empty functions do nothing.
struct TPrintProgress {
    std::function<void(const QString &text)> Start;
    std::function<void(qint32 percent)> SetPosition;
    std::function<void(const QString &text)> SetText;
    std::function<void()> Finish;
};
TPrintProgress &PrintProgress();

// The text of the first page's 7-point line (the program's name and version).
std::function<QString()> &FirstPageLineProvider();

class TPrintData : public QObject {
    Q_OBJECT
public:
    explicit TPrintData(QObject *owner = nullptr);
    ~TPrintData() override;

    std::function<void(QObject *sender, bool &useDefaultProc)> OnPrint;
    // Asked by FormatCommand: set UseDefaultProc for the page-format dialog, FormatControl for its
    // extra printouts page (a widget; none: the document's view format, if any).
    std::function<void(QObject *sender, bool &useDefaultProc, QObject *&formatControl)> OnPrintFormat;
    // After the page-format dialog of FormatCommand ended with OK.
    std::function<void(QObject *sender)> OnFormatChanged;

    QString JobTitle;
    QString Header() const { return FHeader; }
    void SetHeader(const QString &value);
    // The stored text, or "Seite".
    QString Footer() const;
    void SetFooter(const QString &value);
    TGroupPrintData *Group() const { return FGroup.data(); }
    virtual void SetGroup(TGroupPrintData *group) { FGroup = group; }
    TPageLayOut *PageLayOut() const { return FPageLayOut.data(); }
    virtual void SetPageLayOut(TPageLayOut *layout) { FPageLayOut = layout; }
    // With a group: the group's effective layout is used instead of the own one.
    bool ParentPageLayOut() const { return FParentPageLayOut; }
    virtual void SetParentPageLayOut(bool value) { FParentPageLayOut = value; }
    bool Visible = true;
    double PixelsPerTenthMmX = 1.0, PixelsPerTenthMmY = 1.0;
    bool PreviewMode = false;
    bool Printing = false;
    // Set while a job prints into a file: no system printer needs to work.
    bool PrintingToFile = false;
    bool InUse = false;
    bool Repaginate = true;
    QPainter *Canvas = nullptr;
    qint32 PageCount = 0;
    qint32 PageOffset = 0;
    qint32 ProgressTotal = 0, ProgressDone = 0, PagesNumbered = 0;

    TPageLayOut *GetPageLayOut() const;
    virtual QString GetHeader() const { return FHeader; }
    virtual QString GetTitle() const { return JobTitle; }
    virtual qint32 GetHeaderLineCount() { return 0; }
    virtual qint32 GetRowCount() { return 1; }
    virtual bool CanPrint() { return true; }
    // The format node that stands for the document in format trees; none by default.
    virtual TCustomItemViewFormat *GetViewFormat() { return nullptr; }
    // With a view format: whether the format is visible; without one: Visible.
    virtual bool IsPrintable();
    virtual bool BeginPrint(QPainter &canvas, bool preview, bool paginate);
    virtual void PrintPage(qint32 pageIndex);
    virtual TPrintData *GetPagePrintData(qint32 pageIndex) { return this; }
    virtual TCustomLineData *GetLineData(qint32 row) { return nullptr; }

    // Reports pagination progress after a page of Rows rows (a group member counts in its group).
    void ReportPaginationProgress(qint32 rows);

    // The print job on a paged device (a printer or a PDF writer): paginates, then prints the
    // page sequence of the options; answers the 1-based pages in the order printed. Abort is
    // asked before every page.
    std::vector<qint32> Print(QPagedPaintDevice &device, const TPrintJobOptions &options,
                              std::function<bool()> abort = {});
    // Print with the document's OnPrint deciding; nothing without a handler.
    bool PrintCommand(QPagedPaintDevice &device, const TPrintJobOptions &options);
    // The preview window for the document, modal. Without printers the error box 3475 instead
    // (false).
    bool PreviewCommand();
    // The page-format dialog, modal, when OnPrintFormat asks for it; OnFormatChanged after OK.
    // Without printers the error box 3475 (false); false too when no dialog was shown.
    bool FormatCommand();
    // Whether printers are installed (the printing settings' list read again first); error box
    // 3475 when not.
    static bool CheckPrintersInstalled();

    // The windows of the commands, installed by the window half. Format answers whether the
    // dialog ended with OK.
    struct TWindowHooks {
        std::function<void(TPrintData &document)> Preview;
        std::function<bool(TPrintData &document, QObject *formatControl)> Format;
    };
    static TWindowHooks &WindowHooks();

protected:
    void ApplyLayoutFont();

private:
    QString FHeader;
    QString FFooter;
    QPointer<TGroupPrintData> FGroup;
    QPointer<TPageLayOut> FPageLayOut;
    bool FParentPageLayOut = false;
};

class TDocPrintData : public TPrintData {
    Q_OBJECT
public:
    using TPrintData::TPrintData;
    qint32 BodyTop = 0, BodyHeight = 0, BodyWidth = 0, LineHeight = 0, CharWidth = 0, Spacing = 0;

    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override;
    void PrintPage(qint32 pageIndex) override;
    virtual int GetHeaderHeight() const;
    virtual int GetFooterHeight() const;
    virtual void DrawHeader(qint32 pageIndex);
    virtual void DrawFooter(qint32 pageIndex);
    virtual void DrawWatermark(qint32 pageIndex);
    virtual void DrawBody(qint32 pageIndex) {}
    // The body's left edge on the page in device pixels (margin plus, on odd printed pages, the gutter).
    int BodyLeft(qint32 pageIndex) const;
};

// The format node of a group: captioned with the group's header; its children are links to the
// view formats of the members. It does not show itself in the format dialog (only its children).
class TGroupPrintDataViewFormat : public TCustomItemViewFormat {
public:
    explicit TGroupPrintDataViewFormat(TGroupPrintData *group);
    QString GetCaption() const override;

private:
    QPointer<TGroupPrintData> FGroup;
};

class TGroupPrintData : public TDocPrintData {
    Q_OBJECT
public:
    using TDocPrintData::TDocPrintData;
    ~TGroupPrintData() override;
    // Raises EPrinter (text 3144) for a document already in use.
    void AddPrintData(TPrintData *document);
    void RemovePrintData(TPrintData *document);
    void Clear();
    void UpdatePrintable();
    const QList<QPointer<TPrintData>> &Members() const { return FMembers; }
    bool CanPrint() override;
    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override;
    void PrintPage(qint32 pageIndex) override;
    TPrintData *GetPagePrintData(qint32 pageIndex) override;
    // Both: the inherited setter, then the members that take the group's layout get its effective
    // layout as their own.
    void SetPageLayOut(TPageLayOut *layout) override;
    void SetParentPageLayOut(bool value) override;
    // The group's format node, made on first need.
    TCustomItemViewFormat *GetViewFormat() override;
    // The first page (0-based, of the last pagination) of the printable member whose view format is
    // the node or lies above it; -1 when no member's format holds the node.
    qint32 FirstPageOf(const TCustomItemViewFormat *node) const;

private:
    void PassLayOutToMembers();

    QList<QPointer<TPrintData>> FMembers;
    QList<QPointer<TPrintData>> FPrintable;
    std::unique_ptr<TGroupPrintDataViewFormat> FViewFormat;
};
