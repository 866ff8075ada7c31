/*
 * Adds captionless tabs and hints to Qt's tab bar and tab widget, and ties a stacked notebook to a
 * tab set. Loaded() applies the designed texts, pictures and widths, and runs again when
 * SetShowCaption changes the setting. Hints travel through the tool tip: moving the mouse onto
 * another tab replaces the tool tip text, so Qt's later ToolTip event shows the hint of that tab.
 * The notebook and its tab set follow each other by page index.
 */
#include "controls/gui/tabs/TabControls.h"

#include "controls/gui/forms/BarForm.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QMouseEvent>

namespace {
// For "Open|Opens a file" this gives "Open"; a text without a bar is all caption.
QString CaptionPart(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.left(bar) : text;
}

// Splits at the first bar, so "A|b|c" gives the hint "b|c".
QString HintPart(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.mid(bar + 1) : QString();
}

bool IsHorizontal(QTabBar::Shape shape)
{
    switch (shape) {
    case QTabBar::RoundedWest:
    case QTabBar::RoundedEast:
    case QTabBar::TriangularWest:
    case QTabBar::TriangularEast: return false;
    default: return true;
    }
}
} // namespace

int CaptionlessTabWidth(int imageWidth, bool horizontal, int tabHeight)
{
    // An image 16 wide gives 24 for tabs at the top or bottom and 30 at the sides.
    if (imageWidth > 0)
        return imageWidth + (horizontal ? 8 : 14);
    return tabHeight;
}

// -------------------------------------------------------------------------------- tab control

TCustomQXTabControl::TCustomQXTabControl(QWidget *parent) : QTabBar(parent)
{
    // Without tracking, move events come only while a button is held and the hints would not
    // follow the mouse.
    setMouseTracking(true);
    setExpanding(false);
}

void TCustomQXTabControl::SetShowCaption(bool value)
{
    if (value != FShowCaption) {
        FShowCaption = value;
        Loaded();
    }
}

void TCustomQXTabControl::Loaded()
{
    // Kept as the hint for tabs without their own, because mouseMoveEvent overwrites the tool tip.
    FDesignedHint = toolTip();
    while (count() < DesignedTabs.size())
        addTab(QString());
    for (int i = 0; i < DesignedTabs.size(); ++i) {
        const QString caption = CaptionPart(DesignedTabs[i]);
        setTabText(i, !FShowCaption || caption.trimmed().isEmpty() ? QString() : caption);
    }
    const int height = TabHeight > 0 ? TabHeight : sizeHint().height();
    // Zero leaves the width to Qt's own size in tabSizeHint.
    FTabWidth = FShowCaption ? 0 : CaptionlessTabWidth(Images ? Images->Width() : 0, IsHorizontal(shape()), height);
    if (Images)
        setIconSize(QSize(Images->Width(), Images->Height()));
    // Stops at the shorter of tabs and images; further tabs get no icon here.
    for (int i = 0; Images && i < count() && i < Images->Count(); ++i)
        setTabIcon(i, QIcon(QPixmap::fromImage(Images->Image(i))));
    updateGeometry();
    update();
}

QSize TCustomQXTabControl::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    // TabHeight is measured across the bar, so for tabs at the sides it becomes the width.
    if (TabHeight > 0)
        IsHorizontal(shape()) ? size.setHeight(TabHeight) : size.setWidth(TabHeight);
    if (FTabWidth > 0)
        IsHorizontal(shape()) ? size.setWidth(FTabWidth) : size.setHeight(FTabWidth);
    return size;
}

bool TCustomQXTabControl::event(QEvent *event)
{
    // Reporting the event as handled keeps Qt from showing the tip.
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled)
        return true;
    return QTabBar::event(event);
}

void TCustomQXTabControl::mouseMoveEvent(QMouseEvent *event)
{
    const int hot = tabAt(event->position().toPoint());
    if (hot != FHot) {
        FHot = hot;
        if (hot < 0) {
            setToolTip(QString());
        } else {
            // value() returns an empty text past the end of the list, which then falls back to the
            // designed hint.
            const QString hint = HintPart(DesignedTabs.value(hot));
            setToolTip(hint.isEmpty() ? FDesignedHint : hint);
        }
    }
    QTabBar::mouseMoveEvent(event);
}

// ------------------------------------------------------------------------------- page control

TQXPageControl::TQXPageControl(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setMouseTracking(true);
    // The tab bar gets its own mouse and tool tip events, so they have to be caught with a filter.
    tabBar()->installEventFilter(this);
}

void TQXPageControl::SetShowCaption(bool value)
{
    if (value != FShowCaption) {
        FShowCaption = value;
        Loaded();
    }
}

void TQXPageControl::Loaded()
{
    FDesignedHint = toolTip();
    if (FShowCaption)
        return;
    for (int i = 0; i < count(); ++i)
        setTabText(i, QString());
    const bool horizontal = tabPosition() == QTabWidget::North || tabPosition() == QTabWidget::South;
    const int width = CaptionlessTabWidth(Images ? Images->Width() : 0, horizontal, tabBar()->sizeHint().height());
    // The tab size goes through a style sheet, as this class has no tabSizeHint to override; at
    // the sides the length of a tab is its height.
    tabBar()->setStyleSheet(horizontal ? QStringLiteral("QTabBar::tab { width: %1px; }").arg(width)
                                       : QStringLiteral("QTabBar::tab { height: %1px; }").arg(width));
}

bool TQXPageControl::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled)
        return true;
    return QTabWidget::event(event);
}

bool TQXPageControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar() && event->type() == QEvent::ToolTip && !ShowHintsEnabled)
        return true;
    if (watched == tabBar() && event->type() == QEvent::MouseMove) {
        const int page = tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (page != FHot) {
            FHot = page;
            const QString hint = PageHints.value(page);
            tabBar()->setToolTip(page < 0 ? QString() : hint.isEmpty() ? FDesignedHint : hint);
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------- notebook


TQXNotebook::TQXNotebook(QWidget *parent) : QStackedWidget(parent)
{
    // Whoever turns the page (focusing a control on another page, for instance), the tab set follows.
    connect(this, &QStackedWidget::currentChanged, this, [this](int index) {
        // The comparison stops the round trip when the tab set already shows this page.
        if (FTabSet && FTabSet->TabIndex() != index)
            FTabSet->SetTabIndex(index);
    });
}

void TQXNotebook::SetQXTabSet(TCustomQXTabSet0 *tabSet)
{
    FTabSet = tabSet;
    if (tabSet)
        tabSet->LinkedControl = this;
}

bool TQXNotebook::ShowControl(QWidget *control)
{
    for (int i = 0; i < count(); ++i) {
        QWidget *page = widget(i);
        // A widget is not its own ancestor, so the page itself is compared separately.
        if (page == control || page->isAncestorOf(control)) {
            setCurrentIndex(i);
            // Needed even after setCurrentIndex, which sends no currentChanged if the page was
            // already in front.
            if (FTabSet)
                FTabSet->SetTabIndex(i);
            return true;
        }
    }
    return false;
}
