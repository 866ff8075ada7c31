#pragma once
// The base of the windows that can show the place of a diagnostic: they keep the diagnostic and
// choose a page by its error number.
#include "controls/gui/forms/BarForm.h"
#include "records/values/ErrorsWriter.h"

#include <memory>

class TF_CustomErrorHandlingForm : public TdxBar_Form {
    Q_OBJECT
public:
    using TdxBar_Form::TdxBar_Form;
    ~TF_CustomErrorHandlingForm() override;

    // Keeps a copy of the diagnostic and, for one, locates it.
    void SetErrorItem(const TErrorItem *item);
    TErrorItem *ErrorItem() const { return FErrorItem.get(); }

protected:
    // Chooses the page of the diagnostic's error number and hands it on; nothing in the base.
    virtual void LocateErrorItem(TErrorItem *item) {}

private:
    std::unique_ptr<TErrorItem> FErrorItem;
};
