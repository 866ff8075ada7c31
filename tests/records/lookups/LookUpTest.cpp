/*
 * Tests look-ups, the lists of entries with caption, hint, id and IdStr that controls show.
 * Helpers at the top supply a computed source, a source that can be stored, and a control that
 * counts change notices. The tests go from searching and sorting through editing and notification
 * to groups. The group tests store three look-ups as one block behind four other bytes, read it
 * back from position 4 whole, in part and damaged, and check captions and stream position.
 * Look-ups, users and groups refer to each other, so freeing one has to detach the others.
 */
#include "TestSupport.h"

#include "lib/text/TextCollator.h"
#include "MessageCapture.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <QCollator>
#include <vector>

namespace {

// A look-up whose entries are computed (it keeps them in a plain vector).
class TComputedLookUp : public TCustomLookUp {
public:
    // The vector keeps ownership and the returned pointer is a loan. It stays valid while more
    // entries are added, because growing the vector moves the unique_ptrs and not the entries they
    // hold.
    TLookUpItem *Add(const QString &caption, const QString &idStr = {}, qint32 id = UndefInt, const QString &hint = {})
    {
        auto item = std::make_unique<TLookUpItem>();
        item->SetCaption(caption);
        item->SetHint(hint);
        item->SetId(id);
        item->SetIdStr(idStr);
        Entries.push_back(std::move(item));
        return Entries.back().get();
    }
    int GetCount() const override { return int(Entries.size()); }
    // Unlike TLookUp, which throws EListError past the end, this returns nullptr. The index is
    // tested before the cast, since -1 as size_t would become a huge index.
    TCustomLookUpItem *GetItem(int index) const override
    {
        return index >= 0 && index < GetCount() ? Entries[size_t(index)].get() : nullptr;
    }
    std::vector<std::unique_ptr<TLookUpItem>> Entries;
};

// A look-up that stores its captions in the group block.
class TDataLookUp : public TLookUp {
public:
    TDataLookUp(const QString &name, qint32 version = 1)
        : Version(version)
    {
        setObjectName(name);
    }
    qint32 GetStreamVersion() const override { return Version; }
    void StoreData(TObjectStream &stream) override
    {
        stream.WriteInteger(GetCount());
        for (int i = 0; i < GetCount(); ++i)
            stream.WriteString(GetItem(i)->GetCaption());
    }
    // Replaces the present entries. The list is emptied before the first read, so a read that
    // throws leaves it with just the captions read until then. A count of zero or below gives an
    // empty list.
    void LoadData(TObjectStream &stream) override
    {
        Items()->Clear();
        const qint32 n = stream.ReadInteger();
        for (qint32 i = 0; i < n; ++i)
            AddNewItem(stream.ReadString(), {}, UndefInt);
    }
    QStringList Captions() const
    {
        QStringList list;
        AddCaptionsTo(list);
        return list;
    }
    qint32 Version;
};

// A control that shows a look-up.
class TTestUser : public QObject, public TLookUpUser {
public:
    explicit TTestUser(TCustomLookUp *lookUp) : Shown(lookUp) { lookUp->RegisterUser(this); }
    // LookUpFreed sets Shown to nullptr, which keeps this destructor from calling a look-up that
    // was destroyed first. If the user goes first it has to unregister, or the look-up would later
    // notify a dead object.
    ~TTestUser() override
    {
        if (Shown)
            Shown->UnregisterUser(this);
    }
    void LookUpChanged(TCustomLookUp *) override { ++Changes; }
    void LookUpFreed(TCustomLookUp *) override { Shown = nullptr; }
    TCustomLookUp *Shown;
    int Changes = 0;
};

void Fill(TLookUp0 &lookUp, const QStringList &captions)
{
    for (const QString &c : captions)
        lookUp.AddNewItem(c, {}, UndefInt);
}

QStringList CaptionsOf(const TCustomLookUp &lookUp)
{
    QStringList list;
    lookUp.AddCaptionsTo(list);
    return list;
}

} // namespace

// ------------------------------------------------------------------------------------------ search

TEST(LookUpSearch, CaptionRulesInComputedAndOwningLookUps)
{
    struct Case {
        QStringList captions;
        QString text;
        int expected;
    };
    // For "b" the lower index wins: "beta" at 1 and "Bravo" at 2 both begin with it. "STRASSE" has
    // to pass over "Straße" at 0, so ignoring case must not turn ß into ss, or the result would be
    // 0.
    const Case cases[] = {
        {{"Alpha", "beta|long text", "Bravo"}, "b", 1},      // first character of the short part
        {{"Alpha", "beta|long text", "Bravo"}, "BRAVO", 2},  // ignoring case
        {{"Alpha", "m!+2!=", "m2x"}, "m2", 1},               // plain text of the markup
        {{"Alpha", "Beta"}, "Gamma", -1},
        {{"Straße", "Strasse"}, "STRASSE", 1},
    };
    for (const Case &c : cases) {
        TComputedLookUp computed;
        TLookUp owning;
        for (const QString &caption : c.captions) {
            computed.Add(caption);
            owning.AddNewItem(caption, {}, UndefInt);
        }
        EXPECT_EQ(computed.IndexOfCaption(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(owning.IndexOfCaption(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(LookUpSearch, HintIdStrAndIdRulesDependOnClassAndSortMode)
{
    TLookUp lookUp;
    lookUp.AddNewItem("One", "ABC", 7, "first");
    lookUp.AddNewItem("Two", "x!+2!=", 3, "second");
    TComputedLookUp computed;
    computed.Add("One", "ABC", 7, "first");
    computed.Add("Two", "x!+2!=", 3, "second");

    // Hints match without regard to case. A miss is compared with KLookUpNotFound while unsorted,
    // but with -1 after sorting by hint further down.
    EXPECT_EQ(lookUp.IndexOfHint("SECOND"), 1);
    EXPECT_EQ(lookUp.IndexOfHint("none"), KLookUpNotFound);
    EXPECT_EQ(computed.IndexOfHint("none"), KLookUpNotFound);

    EXPECT_EQ(lookUp.IndexOfIdStr("abc"), 0);    // unsorted: case ignored
    EXPECT_EQ(computed.IndexOfIdStr("abc"), -1); // base: case counts
    EXPECT_EQ(computed.IndexOfIdStr("ABC"), 0);
    EXPECT_EQ(lookUp.IndexOfIdStr("x2"), 1);
    EXPECT_EQ(computed.IndexOfIdStrIgnoreCase("abc"), 0);
    EXPECT_EQ(lookUp.IndexOfIdText("3"), 1);
    EXPECT_EQ(lookUp.IndexOfIdText("drei"), -1);
    EXPECT_EQ(lookUp.IndexOfIdStrPart("ABC", 1), 0); // blank part: the whole IdStr stands in

    // Sorting by IdStr makes the search heed case: "abc" is now missed, though it was found at 0
    // before. The expected positions come from the entry with id 7, as sorting may have moved it.
    lookUp.SetRuntimeSortMethod(TLookUpSortMethod::lsSortByIdStr);
    EXPECT_EQ(lookUp.IndexOfIdStr("abc"), -1);
    EXPECT_EQ(lookUp.IndexOfIdStr("ABC"), lookUp.Items()->IndexOf(lookUp.FindItemById(7)));
    EXPECT_EQ(lookUp.IndexOfIdStrIgnoreCase("aBc"), lookUp.Items()->IndexOf(lookUp.FindItemById(7)));

    lookUp.SetRuntimeSortMethod(TLookUpSortMethod::lsSortByHint);
    EXPECT_EQ(lookUp.IndexOfHint("none"), -1);
    EXPECT_EQ(lookUp.GetItem(lookUp.IndexOfHint("second"))->GetId(), 3);
}

TEST(LookUpSearch, SortedByIdFindsLeftmostAndUndefinedIds)
{
    TLookUp lookUp;
    lookUp.SetRuntimeSortMethod(TLookUpSortMethod::lsSortById);
    lookUp.AddNewItem("c", {}, 30);
    lookUp.AddNewItem("b", {}, 20);
    lookUp.AddNewItem("undefined", {}, UndefInt);
    lookUp.AddNewItem("b2", {}, 20);
    // UndefInt sorts before the ids used here. "b2" was added after "b" with the same id 20 but
    // stands before it, so a new entry goes in front of its equals. The search for 20 returns 1,
    // the left one of positions 1 and 2.
    EXPECT_EQ(CaptionsOf(lookUp), (QStringList{"undefined", "b2", "b", "c"}));
    EXPECT_EQ(lookUp.IndexOfId(20), 1);
    EXPECT_EQ(lookUp.IndexOfId(UndefInt), 0);
    EXPECT_EQ(lookUp.IndexOfId(25), -1);
    EXPECT_FALSE(lookUp.ContainsId(25));
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(30, &lookUp), "c");
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(31, &lookUp), "");
}

TEST(LookUpSort, CaptionOrderFollowsGermanCollationAndStays)
{
    // The expected order is computed by TextCollator's rules with case counted, and not written
    // out. The setting is made on a local copy.
    QCollator collator = TextCollator();
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto sorted = [&](QStringList list) {
        std::stable_sort(list.begin(), list.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        return list;
    };
    TLookUp lookUp;
    Fill(lookUp, {"Beta", "alpha", "Alpha", "Äpfel"});
    lookUp.SetRuntimeSortMethod(TLookUpSortMethod::lsSortByCaption);
    EXPECT_EQ(CaptionsOf(lookUp), sorted({"Beta", "alpha", "Alpha", "Äpfel"}));
    EXPECT_EQ(CaptionsOf(lookUp).mid(0, 2), (QStringList{"alpha", "Alpha"}));

    lookUp.AddNewItem("Anton", {}, UndefInt);
    const QStringList withAnton = sorted({"Beta", "alpha", "Alpha", "Äpfel", "Anton"});
    EXPECT_EQ(CaptionsOf(lookUp), withAnton);
    EXPECT_EQ(lookUp.IndexOfCaption("Anton"), withAnton.indexOf("Anton"));
    EXPECT_EQ(lookUp.IndexOfCaption("anton"), -1); // the sorted search compares with case

    // Switching sorting off keeps the order reached so far and changes where new entries go: "Aaa"
    // lands at the end, although it would sort to the front.
    lookUp.SetRuntimeSortMethod(TLookUpSortMethod::lsNoSort);
    lookUp.AddNewItem("Aaa", {}, UndefInt);
    EXPECT_EQ(CaptionsOf(lookUp), withAnton + QStringList{"Aaa"});
}

// ------------------------------------------------------------------------------- changing entries

TEST(LookUpEntries, AddingRemovingAndTrimming)
{
    TLookUp lookUp;
    lookUp.AddStrings({"A", "B"}, true);
    ASSERT_EQ(lookUp.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lookUp.GetItem(i)->GetIdStr(), lookUp.GetItem(i)->GetCaption());
        EXPECT_EQ(lookUp.GetItem(i)->GetId(), UndefInt);
    }
    EXPECT_EQ(lookUp.FirstDefinedId(), UndefInt);

    TLookUpItem *c = lookUp.AddNewItem("  C  ", " id|part ", 5, "  ");
    lookUp.TrimCaptions();
    lookUp.TrimIdStrs();
    lookUp.CutIdStrsAtBar();
    EXPECT_EQ(c->GetCaption(), "C");
    EXPECT_EQ(c->GetIdStr(), "id");
    EXPECT_EQ(lookUp.FirstDefinedId(), 5);

    lookUp.DeleteItem(-1);
    EXPECT_EQ(lookUp.GetCount(), 3);
    // Removing detaches the entry but does not free it: c is still read afterwards, has no owner,
    // and is the caller's to free until AddItem gives it back.
    lookUp.RemoveItemById(5);
    EXPECT_EQ(lookUp.GetCount(), 2);
    EXPECT_EQ(c->Owner(), nullptr);
    lookUp.AddItem(c);
    EXPECT_EQ(c->Owner(), &lookUp);
    delete c; // an entry freed by other code leaves its list
    EXPECT_EQ(lookUp.GetCount(), 2);
    // "A" and "B" both have an undefined id, and one call deletes just the first match, so "B" is
    // left.
    lookUp.DeleteItemById(UndefInt);
    EXPECT_EQ(CaptionsOf(lookUp), QStringList{"B"});

    TLookUp copy;
    lookUp.GetItem(0)->SetId(9);
    copy.AddItemsOf(&lookUp);
    EXPECT_EQ(copy.FindItemById(9)->GetCaption(), "B");
    EXPECT_THROW(lookUp.GetItem(5), EListError);
    EXPECT_EQ(lookUp.GetItemObject(5), nullptr);
}

// ----------------------------------------------------------------------------------- notification

TEST(LookUpUsers, ChangesReachUsersOnlyWhenSomethingChanged)
{
    TLookUp lookUp;
    TTestUser user(&lookUp);
    // The constructor of TTestUser has registered the user already. A second registration must not
    // add it again, or each change would be counted twice.
    lookUp.RegisterUser(&user);
    EXPECT_EQ(lookUp.UserCount(), 1);

    lookUp.SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
    EXPECT_EQ(user.Changes, 0);
    lookUp.SetDisplayStyle(TDisplayStyle::dsCaption);
    EXPECT_EQ(user.Changes, 1);

    TLookUpItem *item = lookUp.AddNewItem("A", {}, 1);
    EXPECT_EQ(user.Changes, 2);
    item->SetCaption("A");
    EXPECT_EQ(user.Changes, 2);
    item->SetCaption("B");
    EXPECT_EQ(user.Changes, 3);

    // Between BeginUpdate and EndUpdate changes are gathered: two additions raise the count by
    // one, from 3 to 4, and not before EndUpdate.
    lookUp.BeginUpdate();
    lookUp.AddNewItem("C", {}, 2);
    lookUp.AddNewItem("D", {}, 3);
    EXPECT_EQ(user.Changes, 3);
    lookUp.EndUpdate();
    EXPECT_EQ(user.Changes, 4);
    lookUp.EndUpdate(); // more often than BeginUpdate: still rebuilds, counter stays at 0
    EXPECT_EQ(user.Changes, 5);
    EXPECT_FALSE(lookUp.IsUpdating());

    int refills = 0;
    lookUp.OnUpdateItems = [&](QObject *sender) {
        EXPECT_EQ(sender, &lookUp);
        ++refills;
    };
    lookUp.BeginUpdate();
    lookUp.UpdateItems();
    EXPECT_EQ(refills, 0);
    lookUp.EndUpdate();
    EXPECT_EQ(refills, 1);
}

TEST(LookUpUsers, FreeingALookUpDetachesEveryUser)
{
    auto lookUp = std::make_unique<TLookUp>();
    lookUp->AddNewItem("A", {}, 1);
    TTestUser list(lookUp.get());
    TTestUser combo(lookUp.get());
    TSubLookUp sub;
    sub.SetLookUp(lookUp.get());
    sub.IncludeId(1);
    ASSERT_EQ(sub.GetCount(), 1);
    EXPECT_EQ(lookUp->UserCount(), 3);

    // The look-up goes while its users live on. They must have dropped their pointers by now,
    // since the destructors of list and combo run later and test Shown.
    lookUp.reset();
    EXPECT_EQ(list.Shown, nullptr);
    EXPECT_EQ(combo.Shown, nullptr);
    EXPECT_EQ(sub.LookUp(), nullptr);
    EXPECT_EQ(sub.GetCount(), 0);
}

TEST(LookUpColumnsRecord, WrongComponentIsRefusedWithAnErrorBox)
{
    TQXDBRecord record;
    TQXDBRecord program;
    // The hook is shared by all look-ups and captures the local program by reference. It is
    // cleared at the end of the test, since a later call would otherwise reach a destroyed record.
    TCustomLookUp::DefaultColumnsRecordHook() = [&] { return &program; };
    TLookUp lookUp;
    EXPECT_EQ(lookUp.GetQXDBColumnsRecord(), &program);
    TTestUser user(&lookUp);
    lookUp.SetQXDBColumnsRecord(&record);
    EXPECT_EQ(lookUp.GetQXDBColumnsRecord(), &record);
    EXPECT_EQ(user.Changes, 1);

    QObject other;
    other.setObjectName("Other");
    {
        TMessageCapture capture;
        lookUp.SetQXDBColumnsRecord(&other);
        EXPECT_EQ(capture.OnlyEntry(), KLookUpWrongColumnsRecordText & 0xFFFF);
        EXPECT_EQ(capture.LastText(), "Wrong componet \"Other\" type \"QObject\". The QXDBColumnsRecord field must be "
                                      "\"TCustomQXDBRecord\" type.");
    }
    EXPECT_EQ(lookUp.GetQXDBColumnsRecord(), &record);
    lookUp.SetQXDBColumnsRecord(nullptr);
    EXPECT_EQ(lookUp.GetQXDBColumnsRecord(), &program);
    TCustomLookUp::DefaultColumnsRecordHook() = nullptr;
}

// ------------------------------------------------------------------------------------------ groups

TEST(LookUpGroup, MembershipAgreesOnBothSides)
{
    auto group = std::make_unique<TLookUpGroup>();
    TLookUpGroup other;
    TLookUp a, b;
    a.SetLookUpGroup(group.get());
    b.SetLookUpGroup(group.get());
    // Joining the same group twice changes nothing and the count stays 2. Joining another group
    // leaves the first one without a separate call.
    a.SetLookUpGroup(group.get());
    EXPECT_EQ(group->Count(), 2);
    a.SetLookUpGroup(&other);
    EXPECT_EQ(group->Count(), 1);
    EXPECT_TRUE(other.Contains(&a));
    {
        TLookUp c;
        c.SetLookUpGroup(&other);
        EXPECT_EQ(other.Count(), 2);
    }
    EXPECT_EQ(other.Count(), 1);
    group.reset();
    EXPECT_EQ(b.LookUpGroup(), nullptr);
}

TEST(LookUpGroup, FindLookUpWithIdAsksSubLookUps)
{
    class TWithSub : public TLookUp {
    public:
        TCustomLookUp *GetSubLookUp() const override { return Sub; }
        TCustomLookUp *Sub = nullptr;
    };
    TLookUp source;
    source.AddNewItem("A", {}, 1);
    source.AddNewItem("B", {}, 2);
    TSubLookUp sub;
    sub.SetLookUp(&source);
    sub.IncludeId(2);
    TWithSub first; // holds id 1 itself, but its sub-look-up lacks it
    first.AddNewItem("A", {}, 1);
    first.Sub = &sub;
    TLookUp second;
    second.AddNewItem("A", {}, 1);
    TLookUpGroup group;
    first.SetLookUpGroup(&group);
    second.SetLookUpGroup(&group);
    // Where a member has a sub-look-up, that decides in place of the member's own entries: id 1
    // passes over first and is found in second. For id 2 the member is returned, not the
    // sub-look-up that has the entry.
    EXPECT_EQ(group.FindLookUpWithId(1), &second);
    EXPECT_EQ(group.FindLookUpWithId(2), &first);
    EXPECT_EQ(group.FindLookUpWithId(3), nullptr);
}

namespace {

// Three named look-ups in one group, joined in the order in which they are stored. LU_B has
// version 2, so a reader can match or miss it. The group is declared last and thus destroyed
// first, while its members still exist.
struct TGroupFixture {
    TDataLookUp a{"LU_A"}, b{"LU_B", 2}, c{"LU_C"};
    TLookUpGroup group;
    TGroupFixture()
    {
        Fill(a, {"a1"});
        Fill(b, {"b1", "b2"});
        Fill(c, {"c1"});
        for (TCustomLookUp *l : {(TCustomLookUp *)&a, (TCustomLookUp *)&b, (TCustomLookUp *)&c})
            l->SetLookUpGroup(&group);
    }
    QByteArray Stored() const
    {
        TObjectStream stream;
        stream.WriteInteger(0x11223344); // something before the block
        group.StoreToStream(stream);
        return stream.MemoryData();
    }
};

// Writing leaves the position behind the bytes, so it is set back to 4, where the block written by
// Stored begins.
std::unique_ptr<TObjectStream> StreamAt4(const QByteArray &bytes)
{
    auto stream = std::make_unique<TObjectStream>();
    stream->Write(bytes.constData(), bytes.size());
    stream->SetPosition(4);
    return stream;
}

} // namespace

TEST(LookUpGroupStream, BlockLayout)
{
    TLookUpGroup group;
    TLookUp empty;
    empty.setObjectName("X");
    empty.SetLookUpGroup(&group);
    TObjectStream stream;
    group.StoreToStream(stream);
    // The end position, 28 hex, is 40: tag 24, count 4, end position 4, version 4, name length 2
    // and one UTF-16 character 2. It equals the size of the whole stream because a plain TLookUp
    // adds no data after its name.
    EXPECT_EQ(ToHex(stream.MemoryData()),
              "4C 00 4F 00 4F 00 4B 00 55 00 50 00 5F 00 34 00 2E 00 30 00 30 00 00 00 " // tag
              "01 00 00 00 "                                                             // count
              "28 00 00 00 00 00 00 00 01 00 58 00");                                   // end 40, version, name
}

TEST(LookUpGroupStream, PartialGroupsRestoreTheirOwnMembers)
{
    TGroupFixture written;
    const QByteArray bytes = written.Stored();

    struct Case {
        qint32 version;
        QStringList expected;
    };
    // The group holds LU_B alone, so the parts of LU_A and LU_C have to be skipped. Version 2
    // equals the stored one and the captions are replaced; version 3 does not, and "old" stays.
    // Either way the position ends behind the whole block.
    for (const Case &c : {Case{2, {"b1", "b2"}}, Case{3, {"old"}}}) {
        TDataLookUp b("LU_B", c.version);
        Fill(b, {"old"});
        TLookUpGroup group;
        b.SetLookUpGroup(&group);
        auto stream = StreamAt4(bytes);
        group.LoadFromStream(*stream);
        EXPECT_EQ(b.Captions(), c.expected);
        EXPECT_EQ(stream->GetPosition(), bytes.size());
    }

    TGroupFixture all;
    for (TDataLookUp *l : {&all.a, &all.b, &all.c})
        l->Items()->Clear();
    auto stream = StreamAt4(bytes);
    all.group.LoadFromStream(*stream);
    EXPECT_EQ(all.a.Captions() + all.b.Captions() + all.c.Captions(), (QStringList{"a1", "b1", "b2", "c1"}));
}

TEST(LookUpGroupStream, StreamWithoutTagIsLeftWhereItWas)
{
    TGroupFixture fixture;
    // Read from position 4, the first stream breaks off after four bytes that begin like the tag,
    // and the second is long enough but holds other bytes. Neither raises an error, and the
    // entries stay as they were.
    for (const QByteArray &bytes : {Hex("00 00 00 00 4C 00 4F 00"), QByteArray(40, 'x')}) {
        auto stream = StreamAt4(bytes);
        fixture.group.LoadFromStream(*stream);
        EXPECT_EQ(stream->GetPosition(), 4);
        EXPECT_EQ(fixture.a.Captions(), QStringList{"a1"});
    }
}

TEST(LookUpGroupStream, DamagedBlocksRaiseAndLeaveTheStreamAtTheBlock)
{
    TGroupFixture written;
    const QByteArray bytes = written.Stored();
    QByteArray hugeCount = bytes;
    const qint32 huge = 0x10000000;
    memcpy(hugeCount.data() + 4 + 24, &huge, 4);
    QByteArray badEnd = bytes;
    const qint32 beyond = bytes.size() + 100;
    memcpy(badEnd.data() + 4 + 28, &beyond, 4);

    // The second look-up's data cut short; a count beyond the data; an end position beyond the data.
    // Before the block 4 bytes, tag and count 28, the first block 28, the second's header 18.
    const QByteArray cases[] = {bytes.left(4 + 28 + 28 + 18 + 5), hugeCount, badEnd};
    // The cut stream has 83 bytes: the second look-up keeps its entry count and a single byte of
    // its first string.
    for (const QByteArray &damaged : cases) {
        TGroupFixture reader;
        for (TDataLookUp *l : {&reader.a, &reader.b, &reader.c})
            l->Items()->Clear();
        auto stream = StreamAt4(damaged);
        const QString message = MessageOf<EObjectStream>([&] { reader.group.LoadFromStream(*stream); });
        EXPECT_TRUE(message.startsWith("Die gespeicherten Auswahllisten ab Position 4 sind beschädigt")) << message.toStdString();
        EXPECT_EQ(stream->GetPosition(), 4);
        // Of the three, the cut stream alone is shorter than the original. What was loaded before
        // the error is kept and not rolled back.
        if (damaged.size() < bytes.size()) {
            EXPECT_EQ(reader.a.Captions(), QStringList{"a1"}); // read before the failure
        }
    }
}
