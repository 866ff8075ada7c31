#pragma once
// A source of drawings to plot: the drawings it offers (through four handler slots a descendant
// fills), the page counts of its layout's page grid, painting the current drawing, and the plot
// job that tiles every drawing over printer pages. Plot data are chained: drawings are numbered
// across the chain.
#include "graph/plotting/PictureLayOut.h"
#include "graph/plotting/PlotTarget.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>

class QPainter;
class TCustomLayer;
class TGraphObject;

// What the plot dialog chose.
struct TPlotJobOptions {
    // Pages FirstPage .. LastPage (1-based, numbered over the drawings); else every page.
    bool PageRange = false;
    qint32 FirstPage = 1, LastPage = 1;
    // Below 1 prints one copy.
    qint32 Copies = 1;
    bool Collate = false;
    // Only the current drawing is plotted.
    bool SinglePicture = false;
    bool ToFile = false;
    QString FileName;
};

// One printed page: its number over the job and the print document (0-based) it went into.
struct TPlottedPage {
    qint32 Page;
    qint32 Document;
    bool operator==(const TPlottedPage &) const = default;
};

class TCustomPicturePlotData : public QObject {
    Q_OBJECT
public:
    explicit TCustomPicturePlotData(QObject *owner = nullptr);
    ~TCustomPicturePlotData() override;

    using TPictureDataEvent = std::function<void(QObject *sender, bool &useDefaultProc)>;
    QString Caption;
    QString Hint;
    QString JobTitle;
    TPictureLayOut *PictureLayOut() const { return FLayOut.data(); }
    // Links both ways.
    void SetPictureLayOut(TPictureLayOut *layout);
    TCustomPicturePlotData *NextPicturePlotData() const { return FNext.data(); }
    void SetNextPicturePlotData(TCustomPicturePlotData *next) { FNext = next; }
    // The chain from this plot data on.
    std::vector<TCustomPicturePlotData *> Chain();

    using TPlotFormatChangedEvent = std::function<void(QObject *sender)>;
    using TPictureGroupChangeEvent = std::function<void(QObject *sender, qint32 index)>;
    using TPictureEditLayerEvent = std::function<void(QObject *sender, const QString &layerName, qint32 mode,
                                                      bool &useDefaultProc, TCustomLayer *&selLayer)>;
    using TPictureEditLabelEvent = std::function<void(QObject *sender, TGraphObject *label, bool &useDefaultProc)>;
    TPictureDataEvent OnPlot, OnPlotPrev, OnPlotFormat;
    TPlotFormatChangedEvent OnFormatChanged;
    TPictureGroupChangeEvent OnPictureGroupChange;
    TPictureEditLayerEvent OnEditLayers;
    TPictureEditLabelEvent OnEditLabels;
    std::function<void(QObject *sender)> OnEditLayersEnd, OnEditLabelsEnd;

    // The layers of a drawing of this plot data: OnEditLayers (UseDefaultProc starts true), then
    // the plot data's own layer editing; OnEditLayersEnd; the preview repaints. The chosen layer.
    TCustomLayer *EditLayers(QObject *picture, const QString &layerName, qint32 mode);
    // The labels: OnEditLabels, OnEditLabelsEnd; the preview repaints.
    void EditLabels(TGraphObject *label);

    // ---- handler slots a descendant fills
    std::function<void(QPainter &painter, qint32 index)> OnPaintPage;
    // Rect as QRect(QPoint(left, top), QPoint(right, bottom)) in drawing units.
    std::function<void(qint32 index, QRect &rect, bool plotWindow)> OnGetPictureRect;
    std::function<qint32()> OnGetPictureCount;
    std::function<QObject *(qint32 index)> OnGetPicture;

    qint32 GetPictureCount() const;
    // An index beyond the own drawings goes on to the next plot data.
    QObject *GetPicture(qint32 index) const;
    virtual qint32 IndexOfPicture(QObject *picture) const;
    void SetPlotRect(qint32 index);
    // Pages of one drawing (0 for -1); raises EPrinter (3191) on margins without printable room.
    qint32 GetPageCount(qint32 index);
    qint32 GetTotalPageCount();
    qint32 CurrentIndex() const { return FCurrentIndex; }
    // Negative becomes 0; the layout is computed again and the preview repaints.
    void SetCurrentIndex(qint32 index);
    void PaintPage(QPainter &painter);
    // Paints the drawing of an index along the chain.
    void PaintPicture(QPainter &painter, qint32 index);
    virtual QString GetPictureText(qint32 index, quint8 options) const;
    bool Busy() const { return FBusy; }

    // The preview showing this plot data repaints through it (the preview sets it).
    std::function<void()> PreviewRepaint;
    void RepaintPreview();

    // ---- commands
    // The format dialog on the layout; false without printer (box 3475) or when cancelled.
    bool PlotFormat();
    // The plot dialog and the job; false when nothing was plotted.
    bool Plot();
    // The job: every drawing (or the current one) a print document, pages in range printed on
    // the target, copies and collation as asked; stops before the next page once the abort view
    // says so. Answers the pages printed, in order.
    std::vector<TPlottedPage> PlotPictures(TPlotTarget &target, TPlotAbortView *abort, const TPlotJobOptions &options);

    // ---- window hooks (the window half installs them)
    // The plot dialog: options, the plot data of the chosen tab and the chosen drawing (-1 none).
    // False: cancelled.
    using TPlotDialogRunner = std::function<bool(TCustomPicturePlotData &data, TPlotJobOptions &options,
                                                 TCustomPicturePlotData *&chosen, qint32 &picture)>;
    static TPlotDialogRunner &PlotDialogRunner();
    // The format dialog on the layout; with choice the whole drawing / window choice is offered.
    static std::function<bool(TPictureLayOut &layout, bool choice)> &PlotFormatRunner();
    // The save dialog of a plot file, starting from a name; empty when cancelled.
    static std::function<QString(const QString &start)> &PlotFileDialog();
    // Runs a job on the printer or into the options' file (paper as the layout's printer has it):
    // calls job with the target.
    using TPlotTargetRunner = std::function<void(const TPlotJobOptions &options, TPictureLayOut &layout,
                                                 const std::function<void(TPlotTarget &)> &job)>;
    static TPlotTargetRunner &PlotTargetRunner();
    static std::function<std::unique_ptr<TPlotAbortView>()> &AbortViewFactory();
    // The plot file name of the program run.
    static QString &LastPlotFileName();

protected:
    // Whole-drawing / window choice offered by the format dialog.
    virtual bool OffersWindowChoice() const { return false; }
    // The layer editing when the event leaves it to the plot data (none here).
    virtual TCustomLayer *DefaultEditLayers(QObject *picture, const QString &layerName, qint32 mode)
    {
        return nullptr;
    }

private:

    QPointer<TPictureLayOut> FLayOut;
    QPointer<TCustomPicturePlotData> FNext;
    qint32 FCurrentIndex = 0;
    bool FBusy = false;
};
