/*
 * Keeps its own copy of a diagnostic and hands that copy to the virtual LocateErrorItem.
 */
#include "controls/gui/diagnostics/CustomErrorHandlingForm.h"

TF_CustomErrorHandlingForm::~TF_CustomErrorHandlingForm() = default;

void TF_CustomErrorHandlingForm::SetErrorItem(const TErrorItem *item)
{
    FErrorItem = item ? item->Copy() : nullptr;
    if (FErrorItem)
        LocateErrorItem(FErrorItem.get());
}
