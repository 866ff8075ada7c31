#include "project/gui/PageErrorPanel.h"

#include "project/DMErrors.h"

#include <QLabel>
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
