#pragma once
// The data-bound tab set: the selected tab (by its original index) is an integer or look-up
// field's value, and the tabs may be the entries of the field's look-up.
#include "controls/DBControlProtocol.h"
#include "controls/gui/TabSetDrawing.h"
#include "records/QXDBControl.h"

#include <QPointer>

class TCustomQXField;

class TQXDBTabSetExt : public TQXTabSetExt, public TQXDBControl {
    Q_OBJECT
public:
    explicit TQXDBTabSetExt(QWidget *parent = nullptr);
    ~TQXDBTabSetExt() override;

    TQXField0 *BoundComponent() const { return FBound.data(); }
    void SetBoundField(TQXField0 *component);
    TCustomQXField *GetField() const;
    void UpdateFromField();
    void UpdateControlState();
    bool TabsFromFieldLookUp() const { return FTabsFromFieldLookUp; }
    void SetTabsFromFieldLookUp(bool value);
    bool Designing = false;

    // The tab change: stores the tab's original index (below 0 empties the field).
    void TabChanged(int originalIndex) override;

    void RefreshSettings() override { UpdateControlState(); }
    void RefreshValue() override { UpdateFromField(); }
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
    QPointer<TQXField0> FBound;
    bool FTabsFromFieldLookUp = false;
    int FRefreshing = 0;
};
