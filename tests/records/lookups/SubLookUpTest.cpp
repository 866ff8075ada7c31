/*
 * Checks a sub look-up that shows part of a source look-up, chosen by a set of ids or of
 * positions. Most tests fill the source, write values into the set, refill the entries and compare
 * the shown ids; several also read the set back, because a refill drops values that match no
 * source entry. Later tests change, delete from or replace the source and expect the shown entries
 * to follow. Others cover sizes borrowed from the source and the stored form of the set.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"

namespace {

QList<qint32> IdsOf(const TCustomLookUp &lookUp)
{
    QList<qint32> ids;
    for (int i = 0; i < lookUp.GetCount(); ++i)
        ids.append(lookUp.GetItem(i)->GetId());
    return ids;
}

void SetValues(TIntSet &set, const QList<qint32> &values)
{
    set.Clear();
    for (qint32 v : values)
        set.Include(v);
}

// Source entries with ids 5, 3, 9 in that order.
struct TSourceFixture {
    // Declared before the sub look-up, so it is destroyed after it and the source outlives its
    // user.
    TLookUp source;
    TSubLookUp sub;
    TSourceFixture()
    {
        source.AddNewItem("five", {}, 5);
        source.AddNewItem("three", {}, 3);
        source.AddNewItem("nine", {}, 9);
        sub.SetLookUp(&source);
    }
    void Show(TSubSetType type, const QList<qint32> &values)
    {
        // The type comes before the values, since switching it converts what the set already
        // holds: positions 0 and 2 would turn into ids 5 and 9.
        sub.SetSubSetType(type);
        SetValues(sub.GetSubSet(), values);
        sub.UpdateItems();
    }
};

} // namespace

TEST(IntSetValues, AscendingOverLowSetAndBlocks)
{
    // Already in ascending order, so the same list serves as input and as expected result.
    const QList<qint32> values{INT32_MIN, -70000, -300, -256, -1, 0, 7, 255, 256, 511, 70000, 0x7FFFFF00, INT32_MAX};
    TIntSet set;
    for (qint32 v : values)
        set.Include(v);
    // The undefined value can be a member, but the listing leaves it out.
    set.Include(UndefInt);
    EXPECT_EQ(IntSetValues(set), values);
}

TEST(SubLookUp, ShowsTheSubsetInTheSourcesOrder)
{
    struct Case {
        TSubSetType type;
        QList<qint32> set;
        QList<qint32> shownIds;
        QList<qint32> setAfter;
    };
    // The set picks and the source orders: ids 9, 5, 7 show as 5, 9, and 7 leaves the set because
    // no entry has it. Positions 0, 2, 4 give the same entries, and 4 is dropped because the last
    // position is 2.
    const Case cases[] = {
        {TSubSetType::ss_IdSubset, {9, 5, 7}, {5, 9}, {5, 9}},
        {TSubSetType::ss_OrdSubset, {0, 2, 4}, {5, 9}, {0, 2}},
        {TSubSetType::ss_IdSubset, {}, {}, {}},
        {TSubSetType::ss_OrdSubset, {2, 1, 0}, {5, 3, 9}, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        TSourceFixture f;
        f.Show(c.type, c.set);
        EXPECT_EQ(IdsOf(f.sub), c.shownIds);
        EXPECT_EQ(IntSetValues(f.sub.GetSubSet()), c.setAfter);
    }
}

TEST(SubLookUp, SwitchingTheSubsetTypeConvertsTheSet)
{
    TSourceFixture f;
    f.Show(TSubSetType::ss_OrdSubset, {0, 2});
    f.sub.SetSubSetType(TSubSetType::ss_IdSubset);
    EXPECT_EQ(IntSetValues(f.sub.GetSubSet()), (QList<qint32>{5, 9}));
    EXPECT_EQ(IdsOf(f.sub), (QList<qint32>{5, 9}));
    f.sub.SetSubSetType(TSubSetType::ss_OrdSubset);
    EXPECT_EQ(IntSetValues(f.sub.GetSubSet()), (QList<qint32>{0, 2}));

    // Without a source there is nothing to translate ids 1 and 2 into positions, so the conversion
    // empties the set.
    TSubLookUp orphan;
    SetValues(orphan.GetSubSet(), {1, 2});
    orphan.SetSubSetType(TSubSetType::ss_OrdSubset);
    EXPECT_TRUE(orphan.GetSubSet().IsEmpty());
}

TEST(SubLookUp, UndefinedIdAndMappingHandler)
{
    TSourceFixture f;
    f.Show(TSubSetType::ss_IdSubset, {UndefInt});
    EXPECT_EQ(f.sub.GetCount(), 0);
    EXPECT_FALSE(f.sub.GetSubSet().HasUndefined());

    // Once the source has an entry with the undefined id, that id is treated like any other and
    // shows last, in source order.
    f.source.AddNewItem("none", {}, UndefInt);
    f.Show(TSubSetType::ss_IdSubset, {UndefInt, 3});
    EXPECT_EQ(IdsOf(f.sub), (QList<qint32>{3, UndefInt}));
    EXPECT_TRUE(f.sub.HasId(UndefInt));

    // The handler can supply an entry for an id the source lacks. Id 30 becomes the entry with id
    // 3, and the set then holds 3 instead of 30; for 40 it supplies nothing, so 40 is dropped.
    f.sub.OnGetItemFromLookUp = [&](QObject *, qint32 id, TCustomLookUpItem *&item) {
        if (id == 30)
            item = f.source.FindItemById(3);
    };
    f.Show(TSubSetType::ss_IdSubset, {30, 40});
    EXPECT_EQ(IdsOf(f.sub), QList<qint32>{3});
    EXPECT_EQ(IntSetValues(f.sub.GetSubSet()), QList<qint32>{3});
}

TEST(SubLookUp, SparseLargeIdsAreVisitedBlockByBlock)
{
    // Ids of coded symbols lie billions apart; the refill must not walk the range between them.
    TLookUp source;
    const QList<qint32> ids{-2000000000, 12, 0x7FFFFF00, 1500000000};
    for (qint32 id : ids)
        source.AddNewItem(QString::number(id), {}, id);
    TSubLookUp sub;
    sub.SetLookUp(&source);
    // Included out of source order, and 1500000001 has no entry in the source, so it must not stay
    // in the set.
    for (qint32 id : {0x7FFFFF00, -2000000000, 1500000000, 1500000001})
        sub.IncludeId(id);
    EXPECT_EQ(IdsOf(sub), (QList<qint32>{-2000000000, 0x7FFFFF00, 1500000000}));
    EXPECT_FALSE(sub.HasId(1500000001));
}

TEST(SubLookUp, FollowsItsSource)
{
    TSourceFixture f;
    f.Show(TSubSetType::ss_IdSubset, {3, 9});
    f.source.SetRuntimeSortMethod(TLookUpSortMethod::lsSortByCaption); // five, nine, three
    f.source.Changed();
    EXPECT_EQ(IdsOf(f.sub), (QList<qint32>{9, 3}));
    f.source.DeleteItemById(9);
    EXPECT_EQ(IdsOf(f.sub), QList<qint32>{3});
    EXPECT_EQ(IntSetValues(f.sub.GetSubSet()), QList<qint32>{3});

    // IncludeId refills the entries itself; by caption "five" comes before "three".
    f.sub.IncludeId(5);
    EXPECT_EQ(IdsOf(f.sub), (QList<qint32>{5, 3}));
    f.sub.RemoveItemById(3);
    EXPECT_EQ(IdsOf(f.sub), QList<qint32>{5});

    f.sub.Clear(); // the set only: the shown entries stay until the next rebuild
    EXPECT_EQ(f.sub.GetCount(), 1);
    f.sub.Rebuild();
    EXPECT_EQ(f.sub.GetCount(), 0);

    TSubSetItems other;
    SetValues(other.SubSet(), {3});
    f.sub.SetItemsSubSet(&other);
    EXPECT_EQ(IdsOf(f.sub), QList<qint32>{3});

    f.sub.SetLookUp(&f.sub); // never its own source: it is left without one
    EXPECT_EQ(f.sub.LookUp(), nullptr);
    EXPECT_FALSE(f.source.HasUser(&f.sub));
    TLookUp second;
    second.AddNewItem("x", {}, 3);
    // Filled while no source is set; SetLookUp then builds the entries, which are the source's own
    // objects, not copies.
    SetValues(f.sub.GetSubSet(), {3});
    f.sub.SetLookUp(&second);
    EXPECT_TRUE(second.HasUser(&f.sub));
    EXPECT_EQ(f.sub.GetItem(0), second.GetItem(0));
}

TEST(SubLookUp, EntriesRemovedWhileTheSourceUpdatesAreDroppedAtOnce)
{
    for (bool clear : {false, true}) {
        TSourceFixture f;
        f.Show(TSubSetType::ss_IdSubset, {3, 9});
        // The first comparison runs inside the update block: the sub look-up points at the
        // source's own entries, so it cannot wait for EndUpdate to let go of deleted ones.
        f.source.BeginUpdate();
        if (clear)
            f.source.Items()->Clear();
        else
            f.source.DeleteItemById(9);
        EXPECT_EQ(IdsOf(f.sub), clear ? QList<qint32>{} : QList<qint32>{3}); // no freed entry is reachable
        f.source.EndUpdate();
        EXPECT_EQ(IdsOf(f.sub), clear ? QList<qint32>{} : QList<qint32>{3});
    }
}

TEST(SubLookUp, SizesFallBackToTheSource)
{
    TSourceFixture f;
    f.sub.SetDisplayStyle(TDisplayStyle::dsGlyph);
    EXPECT_EQ(f.sub.GetPictureWidth(), 0); // the source's stored 0
    f.source.SetPictureWidth(24);
    EXPECT_EQ(f.sub.GetPictureWidth(), 24);
    // An own width other than 0 wins over the source's 24.
    f.sub.SetPictureWidth(20);
    EXPECT_EQ(f.sub.GetPictureWidth(), 20);

    f.source.SetItemHeight(22);
    EXPECT_EQ(f.sub.GetItemHeight(), 16); // own height 0: computed from the own glyph style
    // A height of -1 hands the question to the source, whereas 0 means computed here.
    f.sub.SetItemHeight(-1);
    EXPECT_EQ(f.sub.GetItemHeight(), 22);
}

TEST(SubLookUp, SubsetIsStoredInTheIntegerSetForm)
{
    TSourceFixture f;
    f.Show(TSubSetType::ss_IdSubset, {5, 9});
    TObjectStream stream;
    f.sub.ItemsSubSet()->WriteData(stream);
    stream.SetPosition(0);
    // The set is read before a source is known and has to survive until SetLookUp fills the
    // entries.
    TSubLookUp read;
    read.ItemsSubSet()->ReadData(stream);
    read.SetLookUp(&f.source);
    EXPECT_EQ(IdsOf(read), (QList<qint32>{5, 9}));
}
