/*
 * Ties the selected tab to a field's integer value and can build the tabs from the field's
 * look-up. UpdateControlState settles visibility and rebuilds the tabs, UpdateFromField selects
 * the tab for the value, and TabChanged writes the user's choice back. FRefreshing is raised while
 * the first two change tabs, so that TabChanged does not store those changes in the field.
 */
#include "controls/gui/databound/QXDBTabSet.h"

#include "lib/gui/WindowHelpers.h"
#include "platform/ImageList.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

TQXDBTabSetExt::TQXDBTabSetExt(QWidget *parent) : TQXTabSetExt(parent) {}

TQXDBTabSetExt::~TQXDBTabSetExt() = default;

bool TQXDBTabSetExt::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBTabSetExt::SetBoundField(TQXField0 *component)
{
    if (!BindComponent(component))
        return;
    // The tabs are built first, because UpdateFromField checks the field's value against the
    // number of tabs.
    UpdateControlState();
    UpdateFromField();
}

bool TQXDBTabSetExt::HasTabValue(TCustomQXField *field) const
{
    // No field counts as kind 0 and fails the test, so callers may pass null and use the field
    // once this returns true.
    const int kind = field ? field->GetDataKind() : 0;
    return (kind >= 2 && kind <= 5) || kind == QXDataKind::LookUp;
}

void TQXDBTabSetExt::TabsFromLookUp(TCustomQXField *field)
{
    TCustomLookUp *lookUp = field->LookUp();
    // Taken before the tabs are cleared, to be restored after the rebuild if that many tabs still
    // exist.
    const int selected = TabIndex();
    ++FRefreshing;
    ClearTabs();
    Images = lookUp ? lookUp->GetImages() : nullptr;
    const int count = lookUp ? lookUp->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TCustomLookUpItem *item = lookUp->GetItem(i);
        if (!item)
            continue;
        TTabObject *tab = Tabs().AddTab(item->GetCaption());
        tab->SetTextHint(item->GetHint());
        if (item->GetImageIndex() >= 0 && Images)
            tab->SetImageIndex(item->GetImageIndex());
        else if (QPixmap *glyph = item->GetGlyph(); glyph && !glyph->isNull())
            tab->SetGlyph(glyph->toImage());
        tab->SetEnabled(item->GetEnabled());
    }
    // The rebuilt tabs keep the selection (a settings refresh brings no value refresh).
    if (selected >= 0 && selected < Tabs().Count())
        SetTabIndex(selected);
    --FRefreshing;
    TabsChanged();
}

void TQXDBTabSetExt::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || Designing)
        setVisible(Designing);
    else
        setVisible(FieldControlVisible(field));
    if (field && FTabsFromFieldLookUp && field->LookUp())
        TabsFromLookUp(field);
}

void TQXDBTabSetExt::UpdateFromField()
{
    TCustomQXField *field = GetField();
    const int count = Tabs().Count();
    ++FRefreshing;
    if (HasTabValue(field)) {
        // With 3 tabs, the value 2 selects the last one. A value of 7 or -1 leaves the current
        // tab, unless its index is itself past the end; then the selection is cleared.
        const qint32 value = field->GetAsInteger();
        if (value > -1 && value < count)
            SetTabIndex(value);
        else if (TabIndex() >= count)
            ClearSelection();
    } else if (TabIndex() >= count) {
        ClearSelection();
    }
    --FRefreshing;
}

void TQXDBTabSetExt::SetTabsFromFieldLookUp(bool value)
{
    if (value == FTabsFromFieldLookUp)
        return;
    FTabsFromFieldLookUp = value;
    UpdateControlState();
}

void TQXDBTabSetExt::TabChanged(int originalIndex)
{
    TQXTabSetExt::TabChanged(originalIndex);
    TCustomQXField *field = GetField();
    if (FRefreshing > 0 || !HasTabValue(field))
        return;
    // A negative index means no tab is selected and empties the field; otherwise the index itself
    // becomes the value, the counterpart of the reading in UpdateFromField.
    if (originalIndex < 0)
        field->Clear();
    else
        field->SetValueVariant(originalIndex);
}
