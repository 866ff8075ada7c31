#pragma once
// The drawing previews of catalogue items: a read-only preview of one block drawing, the blocks
// panel of the item editors (picture, diagram block and plan block) and the editor of a block
// catalogue item. Drawings are drawn through the drawing services of the controls layer.
#include "catalogue/gui/CatItemEditors.h"

#include <QFrame>

class TLinesItem;

// A read-only, view-only preview of a block drawing (copying off); with a zoom to its extents the
// drawing fills the area less the margin on each side.
class TCatDrawingPreview : public QFrame {
    Q_OBJECT
public:
    explicit TCatDrawingPreview(QWidget *parent = nullptr);
    // The drawing shown (a block item) or none.
    void SetDrawing(TLinesItem *item);
    TLinesItem *Drawing() const { return FDrawing; }
    bool HasDrawing() const { return FDrawing != nullptr; }
    // Fits the drawing into the area; margin is the share of the area left free on each side.
    void ZoomExtents(double margin);
    bool ZoomedToExtents() const { return FZoomed; }
    double Margin() const { return FMargin; }
    // The rectangle the drawing is drawn into.
    QRect DrawingRect() const;

    double Scale = 1.25;
    bool ReadOnly = true;
    bool CopyAllowed = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TLinesItem *FDrawing = nullptr;
    bool FZoomed = false;
    double FMargin = 0;
};

class TF_CatItemBlocks : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatItemBlocks(QObject *owner = nullptr);

    void SetFields(TCustomQXField *picture, TCustomQXField *diagram, TCustomQXField *plan);
    // The item's picture, diagram block and plan block; none shows nothing.
    void ShowItemBlocks(TCatItem *item);

    TQXDBCaptionLabel *L_PictureSymbol = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    TQXDBCaptionLabel *L_BlockForDiagramSymbol = nullptr;
    TQXDBEdit *ED_BlockForDiagramSymbol = nullptr;
    TQXDBCaptionLabel *L_BlockForPlanSymbol = nullptr;
    TQXDBEdit *ED_BlockForPlanSymbol = nullptr;
    QFrame *P_Picture = nullptr;
    QFrame *P_BlockForDiagram = nullptr;
    QFrame *P_BlockForPlan = nullptr;
    TCatDrawingPreview *DWnd_Picture = nullptr;
    TCatDrawingPreview *DWnd_Diagram = nullptr;
    TCatDrawingPreview *DWnd_Plan = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class TF_CatBlockItem : public TF_CustomSDCatItem {
    Q_OBJECT
public:
    // record: the block record of the drawing module (PF_Symbol, PF_Description, PF_Visible, ...).
    TF_CatBlockItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *record);

    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    void ArrangeControls() override;

    TCatDrawingPreview *DrawWnd = nullptr;
};
