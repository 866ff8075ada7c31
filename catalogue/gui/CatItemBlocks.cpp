/*
 * Shows block drawings of catalogue items in small white previews and builds two forms around
 * them. A form passes a drawing to a preview, which stores the pointer and schedules a repaint;
 * painting then works out the target rectangle from the widget's current size, so resizing needs
 * no extra call. The drawing is not owned, so it has to be replaced or cleared before it is
 * destroyed. Setting a drawing drops the zoom, therefore a zoom request must come after it.
 */
#include "catalogue/gui/CatItemBlocks.h"

#include "catalogue/items/CatItem.h"
#include "controls/DrawingServices.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "records/record/QXDBRecord.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

// ------------------------------------------------------------------ TCatDrawingPreview

TCatDrawingPreview::TCatDrawingPreview(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The automatic fill uses the palette's window colour, so this flag and the white palette
    // entry are needed together.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// Stores the item only when the drawing services recognise it as a block; anything else leaves the
// preview empty. The zoom flag is cleared here, so a caller that wants the extents calls
// ZoomExtents again after each new drawing.
void TCatDrawingPreview::SetDrawing(TLinesItem *item)
{
    FDrawing = DrawingServices().IsBlockItem(item) ? item : nullptr;
    FZoomed = false;
    update();
}

void TCatDrawingPreview::ZoomExtents(double margin)
{
    // The upper limit keeps a usable area: at 0.45 a 200 pixel width loses 90 on both sides and 20
    // remain. The margin is stored even without a drawing, but the zoom flag then stays off.
    FMargin = std::clamp(margin, 0.0, 0.45);
    FZoomed = FDrawing != nullptr;
    update();
}

// Chooses an area inside the widget, then lets the drawing services fit a rectangle for the block
// into it. The result is empty without a drawing.
QRect TCatDrawingPreview::DrawingRect() const
{
    if (!FDrawing)
        return {};
    QRect area = rect();
    if (FZoomed) {
        // With a margin of 0.02 a 300 x 200 preview gives up 6 pixels left and right and 4 above
        // and below, leaving 288 x 192.
        const int dx = int(std::lround(area.width() * FMargin));
        const int dy = int(std::lround(area.height() * FMargin));
        area.adjust(dx, dy, -dx, -dy);
    } else {
        // Without a zoom the drawing keeps the preview's scale around the centre.
        const QSize size(int(area.width() / Scale), int(area.height() / Scale));
        // Scale is a divisor and must be above zero; a larger value makes the drawing smaller. At
        // 1.25 a 300 x 200 preview yields an area of 240 x 160 around its centre.
        area = QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    }
    return DrawingServices().FitRectToBlock(FDrawing, area);
}

void TCatDrawingPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!FDrawing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawingServices().DrawBlockItem(FDrawing, painter, DrawingRect());
}

// ------------------------------------------------------------------ TF_CatItemBlocks

namespace {

TQXDBCaptionLabel *NewLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new TQXDBCaptionLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->resize(160, 16);
    return label;
}

TQXDBEdit *NewEdit(QWidget *parent, const char *name)
{
    auto *edit = new TQXDBEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setVisible(true);
    edit->resize(160, 21);
    return edit;
}

// Makes a sunken panel with a preview inside and hands the preview back through the reference. The
// layout stretches the preview to the panel less 2 pixels, so callers size just the panel.
QFrame *NewPanel(QWidget *parent, const char *name, TCatDrawingPreview *&preview, const char *previewName)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    preview = new TCatDrawingPreview(panel);
    preview->setObjectName(QLatin1String(previewName));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(preview);
    return panel;
}

} // namespace

TF_CatItemBlocks::TF_CatItemBlocks(QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_CatItemBlocks"));
    setWindowFlags(Qt::FramelessWindowHint);
    L_BlockForDiagramSymbol = NewLabel(this, "L_BlockForDiagramSymbol", QStringLiteral("Block für Schema"));
    L_BlockForDiagramSymbol->move(4, 4);
    ED_BlockForDiagramSymbol = NewEdit(this, "ED_BlockForDiagramSymbol");
    ED_BlockForDiagramSymbol->move(4, 20);
    L_PictureSymbol = NewLabel(this, "L_PictureSymbol", QStringLiteral("Bild"));
    ED_PictureSymbol = NewEdit(this, "ED_PictureSymbol");
    L_BlockForPlanSymbol = NewLabel(this, "L_BlockForPlanSymbol", QStringLiteral("Block für Grundriss"));
    L_BlockForPlanSymbol->move(200, 4);
    ED_BlockForPlanSymbol = NewEdit(this, "ED_BlockForPlanSymbol");
    ED_BlockForPlanSymbol->move(200, 20);
    P_Picture = NewPanel(this, "P_Picture", DWnd_Picture, "DWnd_Picture");
    P_BlockForDiagram = NewPanel(this, "P_BlockForDiagram", DWnd_Diagram, "DWnd_Diagram");
    P_BlockForPlan = NewPanel(this, "P_BlockForPlan", DWnd_Plan, "DWnd_Plan");
    // The picture panel stays hidden until ShowItemBlocks finds a picture to draw.
    P_Picture->setVisible(false);
    resize(400, 300);
}

void TF_CatItemBlocks::SetFields(TCustomQXField *picture, TCustomQXField *diagram, TCustomQXField *plan)
{
    L_PictureSymbol->SetBoundField(picture);
    ED_PictureSymbol->SetBoundField(picture);
    L_BlockForDiagramSymbol->SetBoundField(diagram);
    ED_BlockForDiagramSymbol->SetBoundField(diagram);
    L_BlockForPlanSymbol->SetBoundField(plan);
    ED_BlockForPlanSymbol->SetBoundField(plan);
}

// Asks the item for its three drawings and passes them on. The picture panel follows what the
// preview accepted, not what the item returned, so a picture that is no block item leaves it
// hidden. No zoom follows, so the drawings keep the preview's scale.
void TF_CatItemBlocks::ShowItemBlocks(TCatItem *item)
{
    DWnd_Diagram->SetDrawing(item ? item->GetDiagramBlockItem(false, false, QString()) : nullptr);
    DWnd_Plan->SetDrawing(item ? item->GetPlanBlockItem(false, false, QString()) : nullptr);
    DWnd_Picture->SetDrawing(item ? item->GetPictureItem() : nullptr);
    P_Picture->setVisible(DWnd_Picture->HasDrawing());
}

void TF_CatItemBlocks::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    // The two upper panels share the height above the diagram panel.
    const int panelHeight = std::max(40, (height() - 2 * 48) / 2);
    // A form 300 high gives (300 - 96) / 2 = 102 to both panels; below a height of 176 the minimum
    // of 40 applies.
    P_Picture->resize(P_Picture->width(), panelHeight);
    P_BlockForPlan->resize(P_BlockForPlan->width(), panelHeight);
    // The slot names belong to a general item header: here the symbol slots carry the diagram
    // block, the description slots the picture and the producer slots the plan block.
    TCatHeaderControls controls;
    controls.SymbolCaption = L_BlockForDiagramSymbol;
    controls.SymbolEdit = ED_BlockForDiagramSymbol;
    controls.LeftLower = P_Picture;
    controls.DescriptionEdit = ED_PictureSymbol;
    controls.DescriptionCaption = L_PictureSymbol;
    controls.RightLower = P_BlockForPlan;
    controls.ProducerEdit = ED_BlockForPlanSymbol;
    controls.ProducerCaption = L_BlockForPlanSymbol;
    controls.Body = P_BlockForDiagram;
    ArrangeCatItemHeader(this, controls);
}

// ------------------------------------------------------------------ TF_CatBlockItem

TF_CatBlockItem::TF_CatBlockItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *record)
    : TF_CustomSDCatItem(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_CatBlockItem"));
    // Yields no field when there is no record, so the form can also be built unbound.
    auto field = [record](const char *name) {
        return record ? record->FindFieldByName(QLatin1String(name)) : nullptr;
    };
    L_Symbol->SetBoundField(field("PF_Symbol"));
    ED_Symbol->SetBoundField(field("PF_Symbol"));
    L_Description->SetBoundField(field("PF_Description"));
    MB_Description->SetBoundField(field("PF_Description"));
    const struct {
        TQXDBCheckBox *box;
        const char *field;
        const char *caption;
    } boxes[] = {{CB_psVisible, "PF_Visible", "Widoczny"},
                 {CB_psPredefinied, "PF_Predefinied", "Predefiniowany"},
                 {CB_psNeedOrder, "PF_NeedOrder", "Na zamówienie"},
                 {CB_psRemoved, "PF_Removed", "Wycofany z produkcji"},
                 {CB_Recommended, "PF_Recommended", "Zalecany"}};
    int x = 4;
    for (const auto &b : boxes) {
        b.box->SetBoundField(field(b.field));
        b.box->SetCaption(QString::fromUtf8(b.caption));
        // The base form creates these boxes hidden. With a step of 114 they start at 4, 118, 232,
        // 346 and 460, and the last ends at 570, inside the width of 580.
        b.box->setGeometry(x, 100, 110, 20);
        b.box->setVisible(true);
        x += 114;
    }
    if (P_Help)
        P_Help->setVisible(false);
    // The preview and the form size must be in place before FormCreate, because that calls
    // ArrangeControls, which does nothing without a preview.
    DrawWnd = new TCatDrawingPreview(this);
    DrawWnd->setObjectName(QStringLiteral("DrawWnd"));
    DrawWnd->setToolTip(QStringLiteral("Podgląd rysunku."));
    resize(580, 400);
    FormCreate();
}

void TF_CatBlockItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomSDCatItem::ItemSelChange(sender, item, flag);
    if (item && DrawingServices().IsBlockItem(item)) {
        DrawWnd->SetDrawing(item);
        // Has to follow SetDrawing, which would otherwise reset the zoom.
        DrawWnd->ZoomExtents(0.02);
    } else {
        DrawWnd->SetDrawing(nullptr);
    }
}

void TF_CatBlockItem::ArrangeControls()
{
    if (!DrawWnd)
        return;
    const int top = 124;
    // The preview starts below the row of boxes, which ends at 120. At 580 x 400 it becomes 572 x
    // 272; a form too low for it gives height 0 instead of a negative one.
    DrawWnd->setGeometry(4, top, width() - 8, std::max(0, height() - top - 4));
    MB_Description->setGeometry(4, 56, width() - 8, 40);
}
