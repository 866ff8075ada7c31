/*
 * Links the error widgets of a page to the shared diagnostics module, which supplies the level and
 * opens or closes the list. The module is fetched anew on every call and may be missing, in which
 * case the label goes blank and clicks open nothing. Panels without a clicked signal get an event
 * filter that leads to the same list.
 */
#include "project/gui/PageErrorPanel.h"

#include "controls/VisualServices.h"
#include "platform/SystemColors.h"
#include "project/diagnostics/DMErrors.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

void ShowPageErrorLevel(QLabel *label)
{
    const TDM_Errors *errors = DM_Errors();
    const bool shown = errors && errors->ErrorLevelVisible();
    label->setText(shown ? QString::number(errors->ErrorLevel()) : QString());
}

void TogglePageErrorList(QObject *page, QToolButton *button)
{
    TDM_Errors *errors = DM_Errors();
    if (!errors)
        return;
    if (button->isChecked())
        errors->ShowItemErrList(page, button);
    else
        errors->CloseErrList();
}

void ShowPageErrorList(QObject *page, QObject *anchor)
{
    if (TDM_Errors *errors = DM_Errors())
        errors->ShowItemErrList(page, anchor);
}

namespace {
// Child of the panel, so it goes with it. The page may be freed earlier; its guarded pointer is
// then null and presses pass through unhandled.
class TPageErrorClicks : public QObject {
public:
    TPageErrorClicks(QObject *page, QWidget *panel) : QObject(panel), FPage(page), FPanel(panel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && FPage) {
            ShowPageErrorList(FPage, FPanel);
            // Taken here: a press on the shape would otherwise reach the panel as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> FPage;
    QWidget *FPanel;
};
} // namespace

void InstallPageErrorClicks(QObject *page, QWidget *panel, QWidget *shape)
{
    auto *clicks = new TPageErrorClicks(page, panel);
    panel->installEventFilter(clicks);
    if (shape)
        shape->installEventFilter(clicks);
}

void PaintHelpPanel(QWidget *panel)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(qint32(StyleColor(QStringLiteral("St_Help")))));
    panel->setPalette(palette);
    // A child widget does not fill its background by default, so the palette colour alone might
    // not show.
    panel->setAutoFillBackground(true);
}
