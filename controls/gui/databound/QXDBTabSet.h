#pragma once
// The data-bound tab set: the selected tab (by its original index) is an integer or look-up
// field's value, and the tabs may be the entries of the field's look-up.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/tabs/TabSetDrawing.h"

class TCustomQXField;

class TQXDBTabSetExt : public TQXTabSetExt, public TDBValueBinding {
    Q_OBJECT
public:
    explicit TQXDBTabSetExt(QWidget *parent = nullptr);
    ~TQXDBTabSetExt() override;

    void SetBoundField(TQXField0 *component) override;
    void UpdateFromField() override;
    void UpdateControlState() override;
    bool TabsFromFieldLookUp() const { return FTabsFromFieldLookUp; }
    void SetTabsFromFieldLookUp(bool value);

    // The tab change: stores the tab's original index (below 0 empties the field).
    void TabChanged(int originalIndex) override;

    bool FocusOnPage() override;

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    // An integer or look-up field: the kinds whose value is a tab.
    bool HasTabValue(TCustomQXField *field) const;
    void TabsFromLookUp(TCustomQXField *field);
    bool FTabsFromFieldLookUp = false;
    int FRefreshing = 0;
};
