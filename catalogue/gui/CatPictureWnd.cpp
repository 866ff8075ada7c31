/*
 * Paints a catalogue block into a small framed window. SetCat and SetSymbol go through SetBlock,
 * which stores the catalogue and the trimmed symbol and asks for a repaint. The block item itself
 * is not stored: BlockItem looks it up again at each paint. The catalogue is held by a guarded
 * pointer, so once it is deleted the window falls back to the bare frame.
 */
#include "catalogue/gui/CatPictureWnd.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/DrawingServices.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/hints/QXHintWindow.h"
#include "lib/system/DrawingHelpers.h"

#include <QContextMenuEvent>
#include <QPainter>

TCatPictureWnd::TCatPictureWnd(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    if (TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus())
        setProperty("zrgPopupMenu", QVariant::fromValue<QObject *>(menus->PMC_Picture));
}

TCatPictureWnd::~TCatPictureWnd() { ClearApplicationHintControl(this); }

bool TCatPictureWnd::event(QEvent *event)
{
    // The hint shows only while the program shows hints on elements.
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled) {
        // Returning true keeps the base class from showing the tool tip, and the ignored event can
        // still pass on to the parent widget.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void TCatPictureWnd::contextMenuEvent(QContextMenuEvent *event)
{
    if (ShowSharedPopup(this, event->globalPos()))
        event->accept();
    else
        QWidget::contextMenuEvent(event);
}

void TCatPictureWnd::SetBlock(TCustomCat *cat, const QString &symbol)
{
    FCat = cat;
    FSymbol = symbol.trimmed();
    update();
}

void TCatPictureWnd::SetCat(TCustomCat *cat) { SetBlock(cat, FSymbol); }

void TCatPictureWnd::SetSymbol(const QString &symbol) { SetBlock(FCat, symbol); }

TLinesItem *TCatPictureWnd::BlockItem() const
{
    TCustomCat *cat = FCat;
    if (!cat || FSymbol.trimmed().isEmpty())
        return nullptr;
    TLinesItem *item = cat->FindBySymbol(FSymbol, true);
    return item && DrawingServices().IsBlockItem(item) ? item : nullptr;
}

void TCatPictureWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(ColorValueToQColor(quint32(BorderColor)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const TLinesItem *item = BlockItem();
    if (!item)
        return;
    // One pixel for the frame and Margin pixels inside it: with Margin 1 a window of 100 by 50
    // leaves 96 by 46 for the block.
    const QRect area = rect().adjusted(Margin + 1, Margin + 1, -Margin - 1, -Margin - 1);
    DrawingServices().DrawBlockItem(item, painter, DrawingServices().FitRectToBlock(item, area));
}
