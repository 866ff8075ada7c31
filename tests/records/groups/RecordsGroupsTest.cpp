/*
 * Checks groups of records that act as one record: nested groups are flattened into their records,
 * and fields are numbered straight through them. Linking an object, visibility and view formats
 * pass from the group to its members. Lists of shown records are kept per output device and are
 * refreshed with UpdateVisibleRecords after a format has changed. Members may also be given by
 * name; such names stay pending until ResolvePendingFieldAndRecordGroups runs, once the modules
 * with the named records exist.
 */
#include "GroupTestModules.h"

#include "lib/items/LinesItem.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/viewformats/RecordViewFormats.h"


namespace {
using RecordsGroups = TGroupModules;
} // namespace

TEST_F(RecordsGroups, NestedGroupsAreExpandedInPlace)
{
    TQXDBRecord *a = AddRecord(Module.get(), QStringLiteral("R_A"), 2);
    TQXDBRecord *b = AddRecord(Module.get(), QStringLiteral("R_B"), 3);
    TQXDBRecord *c = AddRecord(Module.get(), QStringLiteral("R_C"), 1);
    TQXDBRecordsGroup *inner = AddGroup(Module.get(), QStringLiteral("RG_Inner"));
    TQXDBRecordsGroup *outer = AddGroup(Module.get(), QStringLiteral("RG_Outer"));
    inner->AddRecord(a);
    inner->AddRecord(b);
    outer->AddRecord(inner);
    outer->AddRecord(c);

    EXPECT_EQ(MemberList(*outer), (QList<TCustomQXDBRecord *>{a, b, c}));
    // Field indexes run on through the expanded records: a holds 0 and 1, b holds 2 to 4 and c
    // holds 5, so 2 + 3 + 1 = 6 fields and index 6 is already out of range.
    EXPECT_EQ(outer->GetFieldCount(), 6);
    EXPECT_EQ(outer->GetField(2), b->GetField(0));
    EXPECT_EQ(outer->GetField(5), c->GetField(0));
    EXPECT_THROW(outer->GetField(6), EListError);
    EXPECT_EQ(outer->FindFieldByName(QStringLiteral("R_C_F0")), c->GetField(0));
    EXPECT_TRUE(outer->ContainsField(b->GetField(2)));
    // The widest shown member: 10 + 20 + 30 and two separators.
    EXPECT_EQ(outer->GetTotalWidth(), 62);
    EXPECT_EQ(outer->WriteItems(),
              QStringList({QStringLiteral("DM_Rooms.R_A"), QStringLiteral("DM_Rooms.R_B"), QStringLiteral("DM_Rooms.R_C")}));

    // A member that is freed leaves the group.
    delete b;
    // b was a member of inner only, so outer has to follow a loss one level down: 2 + 1 = 3 fields
    // remain.
    EXPECT_EQ(MemberList(*outer), (QList<TCustomQXDBRecord *>{a, c}));
    EXPECT_EQ(outer->GetFieldCount(), 3);
}

TEST_F(RecordsGroups, LinkingPassesToTheMembers)
{
    TQXDBRecord *a = AddRecord(Module.get(), QStringLiteral("R_A"), 1);
    TQXDBRecord *b = AddRecord(Module.get(), QStringLiteral("R_B"), 1);
    TQXDBRecordsGroup *group = AddGroup(Module.get(), QStringLiteral("RG"));
    group->AddRecord(a);
    group->AddRecord(b);
    QStringList fired;
    // The text is captured by value because the argument is a temporary, the list by reference so
    // that the handlers append to the one checked below.
    auto note = [&fired](const QString &what) {
        return [&fired, what](TCustomQXDBRecord *) { fired.append(what); };
    };
    group->OnLinkObject = note(QStringLiteral("group"));
    group->OnFLinkObject = note(QStringLiteral("groupF"));
    a->OnLinkObject = note(QStringLiteral("a"));
    b->OnFLinkObject = note(QStringLiteral("bF"));
    TLinesItem first, second;
    group->LinkObject(&first);
    // LinkObject goes straight to the members, and the group's own two handlers stay silent.
    // LinkObjectF fires the group's OnFLinkObject first and then the members' one, but not a's
    // OnLinkObject. After either call the object is held by the members; the group itself reports
    // none after the first.
    EXPECT_EQ(fired, QStringList({QStringLiteral("a"), QStringLiteral("bF")}));
    EXPECT_EQ(group->LinkedObject(), nullptr);
    fired.clear();
    group->LinkObjectF(&second);
    EXPECT_EQ(fired, QStringList({QStringLiteral("groupF"), QStringLiteral("bF")}));
    EXPECT_EQ(a->LinkedObject(), &second);
}

TEST_F(RecordsGroups, ShownListsPerDeviceAndLineWalk)
{
    TQXDBRecord *a = AddRecord(Module.get(), QStringLiteral("R_A"), 1);
    TQXDBRecord *b = AddRecord(Module.get(), QStringLiteral("R_B"), 1);
    TQXDBRecordsGroup *group = AddGroup(Module.get(), QStringLiteral("RG"));
    group->AddRecord(a);
    group->AddRecord(b);
    b->SetHasViewFormat(true);
    b->ViewFormatNode()->SetIVPrinter(false);
    group->UpdateVisibleRecords(true);

    EXPECT_EQ(group->GetShownRecordCountOn(iv_Screen), 2);
    EXPECT_EQ(group->GetShownRecordCountOn(iv_Printer), 1);
    EXPECT_EQ(group->GetShownRecordOn(iv_Printer, 0), a);
    EXPECT_EQ(group->GetVisibleRecordCount(), 2);

    struct Case {
        qint32 line;
        bool found;
        TCustomQXDBRecord *record;
        qint32 rest;
    };
    const Case cases[] = {{0, true, a, 0}, {1, true, b, 0}, {2, false, nullptr, 0}, {5, false, nullptr, 3}};
    for (const Case &c : cases) {
        qint32 line = c.line;
        TCustomQXDBRecord *record = nullptr;
        EXPECT_EQ(group->TakeNthShown(line, record), c.found) << c.line;
        EXPECT_EQ(record, c.record) << c.line;
        if (c.found)
            EXPECT_EQ(record->LineIndex(), c.rest) << c.line;
        else
            EXPECT_EQ(line, c.rest) << c.line;
    }

    // A hidden group shows nothing; shown again, it lists its members again.
    group->SetVisible(false);
    EXPECT_EQ(group->GetVisibleRecordCount(), 0);
    EXPECT_FALSE(a->GetVisible());
    group->SetVisible(true);
    EXPECT_EQ(group->GetVisibleRecordCount(), 2);
}

TEST_F(RecordsGroups, GroupFormatLinksMemberFormatsOnce)
{
    TQXDBRecord *a = AddRecord(Module.get(), QStringLiteral("R_A"), 1);
    TQXDBRecord *b = AddRecord(Module.get(), QStringLiteral("R_B"), 1);
    TQXDBRecordsGroup *inner = AddGroup(Module.get(), QStringLiteral("RG_Inner"));
    TQXDBRecordsGroup *outer = AddGroup(Module.get(), QStringLiteral("RG_Outer"));
    a->SetHasViewFormat(true);
    b->SetHasViewFormat(true);
    inner->AddRecord(b);
    outer->AddRecord(a);
    outer->AddRecord(inner);
    outer->SetHasViewFormat(true);
    // The second round shows that refreshing again does not link the same formats twice. The inner
    // group has no format of its own, so b's format hangs directly below the outer one.
    for (int round = 0; round < 2; ++round) {
        outer->UpdateVisibleRecords(true);
        TDBRecordViewFormat *format = outer->ViewFormatNode();
        ASSERT_EQ(format->ChildCount(), 2) << round;
        EXPECT_EQ(format->ChildFormat(0), a->ViewFormatNode());
        EXPECT_EQ(format->ChildFormat(1), b->ViewFormatNode());
    }
}

TEST_F(RecordsGroups, RecursiveGroupsAreRefused)
{
    TQXDBRecordsGroup *first = AddGroup(Module.get(), QStringLiteral("RG_1"));
    TQXDBRecordsGroup *second = AddGroup(Module.get(), QStringLiteral("RG_2"));
    first->AddRecord(second);
    const QString message = MessageOf<ERecursiveGroup>([&] { second->AddRecord(first); });
    EXPECT_EQ(message, QStringLiteral("Grupa odwołuje się do siebie rekursywnie."));
    EXPECT_THROW(first->AddRecord(first), ERecursiveGroup);
    EXPECT_TRUE(second->DeclaredMembers().isEmpty());
    // The count is 0 although second is a member of first: GetMemberCount counts the expanded
    // records, and second is empty because the refused call added nothing.
    EXPECT_EQ(first->GetMemberCount(), 0);
}

TEST_F(RecordsGroups, PendingNamesResolveAcrossModulesAndUnknownNamesAreReported)
{
    TQXDBRecord *local = AddRecord(Module.get(), QStringLiteral("R_Local"), 1);
    TQXDBRecord *remote = AddRecord(Other.get(), QStringLiteral("R_Remote"), 1);
    TQXDBRecordsGroup *group = AddGroup(Module.get(), QStringLiteral("RG"));
    group->BeginLoading();
    group->ReadItems({QStringLiteral("R_Local"), QStringLiteral("DM_Pipes.R_Remote"), QStringLiteral("DM_Nowhere.R_X"),
                      QStringLiteral("DM_Pipes.R_Missing"), QStringLiteral("R_Local")});
    group->Loaded();
    // Five names were read but four are pending, as the repeated R_Local is kept once. Loaded
    // resolves none of them, not even the local one.
    EXPECT_EQ(group->PendingNames().size(), 4);

    TWarningCapture warnings;
    ResolvePendingFieldAndRecordGroups();
    EXPECT_FALSE(group->HasPendingNames());
    EXPECT_EQ(MemberList(*group), (QList<TCustomQXDBRecord *>{local, remote}));
    ASSERT_EQ(warnings.Lines.size(), 2);
    EXPECT_TRUE(warnings.Lines[0].contains(QStringLiteral("DM_Nowhere.R_X"))) << warnings.Lines[0].toStdString();
    EXPECT_TRUE(warnings.Lines[1].contains(QStringLiteral("DM_Rooms.RG"))) << warnings.Lines[1].toStdString();

    // Resolved once: a second start-up step finds nothing pending.
    warnings.Lines.clear();
    ResolvePendingFieldAndRecordGroups();
    EXPECT_TRUE(warnings.Lines.isEmpty());
}

TEST_F(RecordsGroups, OwnerPrefixOfPendingNames)
{
    struct Case {
        QString oldName;
        QString expected;
    };
    // A prefix that matches the old name, whatever its case, is replaced by the group's own
    // module, and the record name turns to capitals: DM_Custom.R_item becomes DM_Rooms.R_ITEM. A
    // name with another prefix is left exactly as it was, including its case.
    const Case cases[] = {
        {QStringLiteral("DM_Rooms"), QStringLiteral("DM_Custom.R_item")},
        {QStringLiteral("dm_custom"), QStringLiteral("DM_Rooms.R_ITEM")},
        {QStringLiteral("DM_Other"), QStringLiteral("DM_Custom.R_item")},
    };
    for (const Case &c : cases) {
        TQXDBRecordsGroup *group = AddGroup(Module.get(), QStringLiteral("RG"));
        group->ReadItems({QStringLiteral("DM_Custom.R_item")});
        group->ReplaceOwnerPrefix(c.oldName);
        EXPECT_EQ(group->PendingNames(), QStringList({c.expected})) << c.oldName.toStdString();
        delete group;
    }
}
