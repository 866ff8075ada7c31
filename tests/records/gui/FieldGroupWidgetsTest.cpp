/*
 * Checks that a fields group switches record fields and a plain widget together. Visibility comes
 * in three forms, which differ in the field flags they touch, while the enabled state is passed on
 * only when the group's own state changes.
 */
#include "GroupTestModules.h"

#include "records/groups/FieldGroups.h"

#include <QWidget>

namespace {
using FieldGroups = TGroupModules;
} // namespace

TEST_F(FieldGroups, SwitchTheirMembersTogether)
{
    TQXDBRecord *record = AddRecord(Module.get(), QStringLiteral("R_A"), 2);
    TCustomQXField *f0 = record->GetField(0);
    TCustomQXField *f1 = record->GetField(1);
    QWidget control;
    TQXFieldsGroup group(Module.get());
    group.AddMember(f0);
    group.AddMember(f1);
    group.AddMember(&control);
    int after = 0;
    group.AfterVisibilityChange = [&after](QObject *) { ++after; };

    group.SetFVisible(false);
    // SetFVisible clears Visible and leaves the column flag alone, whereas SetVisible(false) below
    // clears both.
    EXPECT_FALSE(f0->HasFlag(QXFieldFlags::Visible));
    EXPECT_TRUE(f0->HasFlag(QXFieldFlags::ColumnVisible));
    group.SetVisible(true);
    group.SetVisible(false);
    for (TCustomQXField *field : {f0, f1}) {
        EXPECT_FALSE(field->GetVisible());
        EXPECT_FALSE(field->HasFlag(QXFieldFlags::ColumnVisible));
    }
    group.SetVisible(true);
    control.setVisible(true);
    group.SetColumnVisible(false);
    EXPECT_TRUE(control.isHidden());
    // The handler runs once per visibility call, not once per member: one SetFVisible, three
    // SetVisible and one SetColumnVisible make 5.
    EXPECT_EQ(after, 5);

    // Enabled is passed on only when it changes.
    f0->SetEnabled(false);
    group.SetEnabled(true);
    EXPECT_FALSE(f0->GetEnabled());
    group.SetEnabled(false);
    group.SetEnabled(true);
    EXPECT_TRUE(f0->GetEnabled());
    EXPECT_TRUE(control.isEnabled());

    EXPECT_EQ(group.FindFieldByKey(f1->GetFieldKey()), f1);
    EXPECT_EQ(group.CompareByFieldIndex(nullptr, nullptr, 7), 0);
}
