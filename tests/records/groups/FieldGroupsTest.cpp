/*
 * Checks how field groups take in members and pass their state down. Members are added directly or
 * arrive later, when names read by ReadItems are resolved in a separate step. The registry of
 * records is checked for what it leaves out and how it sorts.
 */
#include "GroupTestModules.h"

#include "records/groups/FieldGroups.h"

namespace {
using FieldGroups = TGroupModules;
} // namespace

TEST_F(FieldGroups, RefuseToHoldThemselves)
{
    TCustomQXGroup a(Module.get()), b(Module.get());
    a.AddMember(&b);
    EXPECT_THROW(b.AddMember(&a), ERecursiveGroup);
    EXPECT_THROW(a.AddMember(&a), ERecursiveGroup);
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(a.GetCount(), 1);
    // A member added later takes the group's state.
    a.SetVisible(false);
    TCustomQXGroup c(Module.get());
    auto *field = new TQXField(Module.get());
    c.AddMember(field);
    a.AddMember(&c);
    EXPECT_FALSE(field->GetVisible());
}

TEST_F(FieldGroups, PendingGroupsResolveTheirNames)
{
    TQXDBRecord *record = AddRecord(Other.get(), QStringLiteral("R_A"), 1);
    TCustomQXField *field = record->GetField(0);
    auto *group = new TQXFieldsGroup(Module.get());
    group->setObjectName(QStringLiteral("FG_Test"));
    // Set while the group has no resolved member. The group keeps the state and hands it to the
    // field once the name is resolved.
    group->SetFVisible(false);
    group->ReadItems({QStringLiteral("DM_Pipes.R_A_F0"), QStringLiteral("DM_Pipes.PF_Misspelt")});
    group->Loaded();
    TWarningCapture warnings;
    ResolvePendingFieldAndRecordGroups();
    EXPECT_EQ(group->GetField(0), field);
    EXPECT_EQ(group->GetCount(), 1);
    EXPECT_FALSE(field->GetVisible());
    ASSERT_EQ(warnings.Lines.size(), 1);
    EXPECT_TRUE(warnings.Lines[0].contains(QStringLiteral("PF_Misspelt")));
}

TEST_F(FieldGroups, RecordsRegistryKeepsEachRecordOnce)
{
    TQXDBRecord *a = AddRecord(Module.get(), QStringLiteral("R_A"), 1);
    TQXDBRecord *b = AddRecord(Module.get(), QStringLiteral("R_B"), 1);
    TQXDBRecord *empty = AddRecord(Module.get(), QStringLiteral("R_Empty"), 0);
    TRecordsFiledsInfo info;
    info.Add(b, 0);
    info.Add(a, 0);
    info.Add(b, 0);
    info.Add(empty, 0);
    info.Add(nullptr, 0);
    // Five calls leave two entries: the repeated b, the record without fields and the null pointer
    // are dropped. The order follows the record key, not the order of adding.
    ASSERT_EQ(info.Count(), 2);
    EXPECT_LT(info.At(0)->GetRecordKey(), info.At(1)->GetRecordKey());
}
