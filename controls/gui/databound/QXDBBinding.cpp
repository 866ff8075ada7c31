#include "controls/gui/databound/QXDBBinding.h"

#include "records/fields/QXFieldCore.h"

bool TQXDBBinding::BindComponent(TQXField0 *component)
{
    if (component && component == GetField())
        return false;
    if (!AcceptDBFieldComponent(component, FFieldClass))
        return false;
    FBound = component;
    TQXDBControl::SetQXField(GetField());
    return true;
}

void TQXDBBinding::SetBoundField(TQXField0 *component)
{
    if (BindComponent(component))
        RefreshFromBinding();
}
