#pragma once
// The plot preview: TPlotPrev shows the glued sheet of the current drawing's pages on its page
// canvas TPlotPrev0 (the drawing, the red page division and the page numbers), zoomed between
// 97 and 500 per cent; TF_CustomPlotPrev is the preview window with its tool bar and the tabs of
// the plot data and their drawings. InstallPlotPreview makes it the drawings' plot preview.
#include "controls/gui/forms/BarForm.h"
#include "graph/document/DrawingActionTargets.h"

#include <QPointer>
#include <QScrollArea>
#include <memory>

class QAction;
class QFrame;
class QTabBar;
class QToolBar;
class TCustomPicturePlotData;
class TPictureLayOut;
class TPlotPrev;

class TPlotPrev0 : public QWidget {
    Q_OBJECT
public:
    explicit TPlotPrev0(TPlotPrev *owner);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TPlotPrev *FOwner;
};

class TPlotPrev : public QScrollArea, public TPlotPreviewTarget {
    Q_OBJECT
public:
    static constexpr qint32 KMinScale = 97, KMaxScale = 500;
    explicit TPlotPrev(QWidget *parent = nullptr);
    ~TPlotPrev() override;

    qint32 GetScale() const { return FScale; }
    // Up to 96 gives 97, above 500 gives 500.
    void SetScale(qint32 value);
    TCustomPicturePlotData *PlotData() const;
    // Links both ways: the plot data repaints the preview.
    void SetPlotData(TCustomPicturePlotData *data);
    TPlotPrev0 *Canvas() const { return FCanvas; }
    QFrame *Shadow() const { return FShadow; }
    // Added to the page numbers shown in parentheses.
    qint32 PageOffset = 0;
    // The sheet in tenths of a millimetre (after the layout was computed).
    QSize SheetSize() const;
    // Sizes and places the canvas for the zoom and the client area.
    void LayoutCanvas();
    // Paints the sheet on a device of Size pixels.
    void PaintSheet(QPainter &painter, const QSize &size);

    // ---- the plot preview actions
    bool HasFocus() const override;
    double Scale() const override { return FScale; }
    void SetScale(double scale) override { SetScale(qint32(scale)); }
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomAll() override;
    void Repaint() override;
    bool HasPlotData() const override { return PlotData() != nullptr; }
    bool HasPageSet() const override;
    bool Pagination() const override;
    void SetPagination(bool on) override;
    bool PageNumbers() const override;
    void SetPageNumbers(bool on) override;
    bool CanPlot() const override { return HasPlotData(); }
    bool CanFormat() const override { return HasPlotData(); }
    bool CanEditLayers() const override { return false; }
    bool CanEditLabels() const override { return false; }
    TDrawingPictureTarget *PagePicture() const override;
    void FormatDialog() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The plot data and index the current picture resolves to along the chain.
    TCustomPicturePlotData *Resolve(qint32 &index) const;
    void PaintEmptySheet(QPainter &painter, const QSize &size);

    QWidget *FHost;
    TPlotPrev0 *FCanvas;
    QFrame *FShadow;
    QPointer<QObject> FPlotData;
    qint32 FScale = KMinScale;
    qint32 FShadowOffset = 1;
    std::unique_ptr<TDrawingPictureTarget> FPagePicture;
};

class TF_CustomPlotPrev : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CustomPlotPrev(TCustomPicturePlotData *data, QObject *owner = nullptr);
    ~TF_CustomPlotPrev() override;

    QToolBar *ToolBar = nullptr;
    QAction *Act_ZoomIn = nullptr, *Act_ZoomOut = nullptr, *Act_ZoomAll = nullptr, *Act_Repaint = nullptr;
    QAction *Act_Pagination = nullptr, *Act_PageNumbers = nullptr;
    QAction *Act_PlotFormat = nullptr;
    QAction *act_Plot = nullptr;
    QAction *M_Close = nullptr;
    QTabBar *TS_PlotDatas = nullptr;
    TPlotPrev *PlotPrev = nullptr;
    QTabBar *TS_Pictures = nullptr;

    // Lists the pictures of the plot data of the tab.
    void ChoosePlotData(int index);
    // Makes the picture of the tab the current drawing.
    void ChoosePicture(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<TCustomPicturePlotData> FData;
    std::vector<QPointer<TCustomPicturePlotData>> FChain;
    QPointer<TCustomPicturePlotData> FShown;
};

// Makes the preview window the drawings' plot preview.
void InstallPlotPreview();
