// The tree list data source: filling, columns from record fields, masks, dialogs and settings.
#include "TestSupport.h"
#include "TreeListTestItems.h"

#include "controls/TreeListCells.h"
#include "controls/TreeListData.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "records/viewformats/SortFormatDialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A tree that counts its update batches (each column build or mask change is one).
class TCountingTree : public TTreeListCore {
public:
    int Batches = 0;

protected:
    // Counting starts of updates makes a rebuild visible even when the resulting columns look the
    // same as before.
    void UpdateStarted() override { ++Batches; }
};

// Items owned by the test, handed to a source that does not own its collection.
struct TTreeFixture : ::testing::Test {
    // The fixture keeps ownership and the source gets a plain pointer. The returned pointer stays
    // valid while Items grows, because the vector moves the unique_ptr objects and not the items.
    TTreeTestItem *AddItem(const QString &caption, quint16 level, quint16 grade = 0)
    {
        Items.push_back(std::make_unique<TTreeTestItem>(caption, level, grade));
        Data.AddItem(Items.back().get());
        return Items.back().get();
    }
    // Members are destroyed in reverse order, so the tree goes first, then the source, and the
    // items last. Declared after Data, the items would be gone while the source still listed them.
    std::vector<std::unique_ptr<TTreeTestItem>> Items;
    TQXTreeListData Data;
    TCountingTree Tree;
};

QStringList Captions(const TTreeListCore &tree)
{
    QStringList list;
    for (int i = 0; i < tree.ColumnCount(); ++i)
        list << tree.Column(i)->Caption;
    return list;
}

} // namespace

TEST_F(TTreeFixture, LevelsZeroTwoOneGiveAChildAndItsSibling)
{
    TTreeTestItem *top = AddItem(QStringLiteral("Geschoss"), 0);
    TTreeTestItem *deep = AddItem(QStringLiteral("Raum"), 2);
    TTreeTestItem *group = AddItem(QStringLiteral("Gruppe"), 1);
    // Attaching the source fills the tree at once, so the items have to be added before this call.
    Tree.SetTreeListData(&Data);

    ASSERT_EQ(Tree.Root().Count(), 1);
    TTreeListNode *node = Tree.Root().Child(0);
    EXPECT_EQ(node->Item(), top);
    // "Raum" asks for level 2 directly below a level 0 item. No level can be skipped, so it
    // becomes a child at level 1, and "Gruppe" with level 1 ends up beside it.
    ASSERT_EQ(node->Count(), 2);
    EXPECT_EQ(node->Child(0)->Item(), deep);
    EXPECT_EQ(node->Child(1)->Item(), group);
    EXPECT_EQ(deep->Level, 1) << "the stored level follows the depth the item got";
    EXPECT_EQ(group->Level, 1);
    EXPECT_EQ(deep->Node, node->Child(0));
    // The deepest level remains 2, although no item is stored deeper than 1 after the fill.
    EXPECT_EQ(Data.DeepestLevel(), 2);

    // A refill clears the items' links to the old nodes before the new ones are made.
    Tree.RefillTree();
    EXPECT_EQ(top->Node, Tree.Root().Child(0));
}

TEST_F(TTreeFixture, ShallowerItemClimbsToItsLevel)
{
    AddItem(QStringLiteral("A"), 0);
    AddItem(QStringLiteral("A1"), 1);
    AddItem(QStringLiteral("A11"), 2);
    TTreeTestItem *b = AddItem(QStringLiteral("B"), 0);
    Tree.SetTreeListData(&Data);
    // "B" comes right after a level 2 item and has to climb two steps to land beside "A".
    ASSERT_EQ(Tree.Root().Count(), 2);
    EXPECT_EQ(Tree.Root().Child(1)->Item(), b);
    // Node levels count from 0 for the children of the root, so the third one down has level 2.
    EXPECT_EQ(Tree.Root().Child(0)->Child(0)->Child(0)->Level(), 2);
}

TEST_F(TTreeFixture, WithoutRecordCaptionAndHintLineAndNoDataObject)
{
    TTreeTestItem *item = AddItem(QStringLiteral("Wohnen!Bgross"), 0);
    // The carriage return ends the first line; only the text before it belongs in the second
    // column.
    item->Hint = QStringLiteral("Erste Zeile\rzweite");
    Tree.SetTreeListData(&Data);
    for (int i = 0; i < 3; ++i)
        Tree.AddColumn();
    TTreeListNode *node = Tree.Root().Child(0);
    // Without a columns record the column's position decides: the plain caption first, then the
    // first hint line, and nothing from the third column on.
    EXPECT_EQ(CellText(Tree, node, 0), item->GetPlainCaption());
    EXPECT_EQ(CellText(Tree, node, 1), QStringLiteral("Erste Zeile"));
    EXPECT_EQ(CellText(Tree, node, 2), QString());

    TTreeListNode *other = Tree.Root().AddChild();
    // A node without an item must still answer for every column, so the text getter may not rely
    // on one being there.
    other->SetData(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CellText(Tree, other, i), QStringLiteral("No data object."));
}

TEST_F(TTreeFixture, ColumnCaptionsTakeTheUnits)
{
    TTreeTestRecord r;
    struct Case {
        const char *units;
        bool showUnits;
        QString caption;
    };
    // Units that already have brackets are appended unchanged. Bare units get brackets, and then
    // both the caption and the units carry the "!_" mark: "Cap" and "m" give "Cap!_ [m!_]". Empty
    // units or a switched-off display leave the caption alone.
    const Case cases[] = {
        {"[m]", true, QStringLiteral("Cap [m]")},
        {"m", true, QStringLiteral("Cap!_ [m!_]")},
        {"", true, QStringLiteral("Cap")},
        {"m", false, QStringLiteral("Cap")},
    };
    TTreeItemField *field = r.Add(QStringLiteral("PF_A"), QXDataKind::String, QStringLiteral("Cap"));
    field->SetAlignment(TAlignmentEx::taCenter);
    Tree.SetAutoCreateColumns(true);
    Tree.SetTreeListData(&Data);
    Data.SetQXDBColumnsRecord(r.Record);
    for (const Case &c : cases) {
        field->SetUnitsText(QString::fromUtf8(c.units));
        // Setting an unchanged value does nothing, so the opposite is set first. That makes the
        // next call a real change, which rebuilds the column with the new units text.
        Data.SetShowUnits(!c.showUnits);
        Data.SetShowUnits(c.showUnits);
        // The rebuild must replace the column; a count above 1 would mean that columns pile up
        // from case to case.
        ASSERT_EQ(Tree.ColumnCount(), 1) << c.units;
        EXPECT_EQ(Tree.Column(0)->Caption, c.caption) << c.units;
        EXPECT_EQ(Tree.Column(0)->CaptionAlignment, 2);
        EXPECT_EQ(Tree.Column(0)->Name, QStringLiteral("Col_PF_A"));
    }
}

TEST_F(TTreeFixture, FieldsFromIndex63OnNeverShowAColumn)
{
    TTreeTestRecord r;
    // The indexes run from 0 to 64, which puts two fields past the last usable mask bit, 62.
    for (int i = 0; i < 65; ++i)
        r.Add(QStringLiteral("PF_%1").arg(i));
    Tree.SetAutoCreateColumns(true);
    Tree.SetTreeListData(&Data);
    Data.SetQXDBColumnsRecord(r.Record);
    Data.SetColMask(-1); // every bit, 63 included
    Data.RebuildAllColumns();
    ASSERT_EQ(Tree.ColumnCount(), 65);
    EXPECT_TRUE(Tree.Column(62)->Visible);
    EXPECT_FALSE(Tree.Column(63)->Visible);
    EXPECT_FALSE(Tree.Column(64)->Visible);
    // Bit 63 is the sign bit of the mask. Setting -1 does not switch it on, so the bit test
    // answers false there.
    EXPECT_FALSE(ColMaskBit(Data.ColMask(), 63));
    // Applying the mask straight to a tree takes another way than the rebuild above and must keep
    // to the same limit.
    Data.ApplyColMaskTo(Tree);
    EXPECT_FALSE(Tree.Column(63)->Visible);
}

TEST_F(TTreeFixture, ExistingColumnsAreTakenInOrderOnePerField)
{
    TTreeTestRecord r;
    r.Add(QStringLiteral("PF_A"));
    r.Add(QStringLiteral("PF_Hidden"))->SetVisible(false);
    r.Add(QStringLiteral("PF_NoColumn"))->SetColumnVisible(false);
    r.Add(QStringLiteral("PF_D"));
    r.Add(QStringLiteral("PF_Beyond"));
    // These columns exist before the source is attached and automatic creation is left off, so the
    // fifth field finds no column and none is added for it.
    for (int i = 0; i < 4; ++i)
        Tree.AddColumn()->Caption = QStringLiteral("old");
    Tree.SetTreeListData(&Data);
    Data.SetQXDBColumnsRecord(r.Record);
    // Every usable bit is set, so a column hidden below is hidden by its field and not by the
    // mask.
    Data.SetColMask(0x7FFFFFFFFFFFFFFFLL);
    Data.RebuildAllColumns();
    ASSERT_EQ(Tree.ColumnCount(), 4);
    const int fields[] = {0, 1, 2, 3};
    const bool visible[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Tree.Column(i)->FieldIndex, fields[i]) << i;
        EXPECT_EQ(Tree.Column(i)->Visible, visible[i]) << i;
    }
    // A field that is not visible still uses up its column but leaves the caption "old". A field
    // with only its column switched off does write its caption, though the column stays hidden.
    EXPECT_EQ(Captions(Tree), (QStringList{"PF_A", "old", "PF_NoColumn", "PF_D"}));
    EXPECT_EQ(Tree.BandCount(), 1);
}

TEST_F(TTreeFixture, SettingTheSameValuesAgainChangesNothing)
{
    TTreeTestRecord r;
    r.Add(QStringLiteral("PF_A"));
    Tree.SetAutoCreateColumns(true);
    Tree.SetTreeListData(&Data);
    Data.SetQXDBColumnsRecord(r.Record);
    Data.SetShowUnits(true);
    Data.SetRowMask(5);
    Data.SetColMask(1);
    int changes = 0;
    // Assigned after the first round of setters, so that only the repeated calls below can raise
    // the counter. The batch count is taken at the same point for the same reason.
    Data.OnFormatChange = [&](TCompare *, bool, qint32, qint64, quint8) { ++changes; };
    const int batches = Tree.Batches;
    Data.SetQXDBColumnsRecord(r.Record);
    Data.SetShowUnits(true);
    Data.SetRowMask(5);
    Data.SetColMask(1);
    EXPECT_EQ(Tree.Batches, batches);
    EXPECT_EQ(changes, 0);
    Data.SetRowMask(6);
    EXPECT_GT(Tree.Batches, batches) << "a new row mask rebuilds the columns";
}

TEST_F(TTreeFixture, ColumnMaskFromTheRecordAndWithoutOne)
{
    TTreeTestRecord r;
    r.Add(QStringLiteral("PF_A"));
    r.Add(QStringLiteral("PF_B"))->SetColumnVisible(false);
    r.Add(QStringLiteral("PF_C"))->SetVisible(false);
    r.Add(QStringLiteral("PF_D"));
    Data.SetQXDBColumnsRecord(r.Record);
    // Fields 0 and 3 are shown, giving 1 + 8 = 0x9. Either flag is enough to take a field out of
    // the mask.
    EXPECT_EQ(Data.ColMask(), 0x9);
    EXPECT_EQ(r.Record->RegisteredTables(), QList<QObject *>{&Data});
    // Removing the record brings back the mask with all 63 usable bits and must also end the
    // registration, or the record would keep a pointer to this source.
    Data.SetQXDBColumnsRecord(nullptr);
    EXPECT_EQ(Data.ColMask(), 0x7FFFFFFFFFFFFFFFLL);
    EXPECT_TRUE(r.Record->RegisteredTables().isEmpty());
}

TEST(TreeListData, ConstructorsShowEveryLevel)
{
    TQXCustomTreeListData custom;
    TQXTreeListData data;
    TTreeListCore tree;
    EXPECT_EQ(custom.GetMaxDisplayLevel(), 2147483647);
    EXPECT_EQ(data.GetMaxDisplayLevel(), 2147483647);
    EXPECT_EQ(tree.GetMaxDisplayLevel(), 2147483647);
    // A negative level is not stored; it means no limit, so the getter answers the highest qint32.
    tree.SetMaxDisplayLevel(-3);
    EXPECT_EQ(tree.GetMaxDisplayLevel(), 2147483647);
    EXPECT_EQ(data.RowMask(), 2147483647);
    EXPECT_EQ(data.ColMask(), 0x7FFFFFFFFFFFFFFFLL);
    EXPECT_TRUE(data.GetStoreColMask());
    EXPECT_FALSE(data.DataOwnsCollection);
}

TEST(TreeListData, MaxDisplayLevelReachesEveryAttachedTree)
{
    TQXTreeListData data;
    // Declared after the source, the trees are destroyed before it and can still sign off from it.
    TTreeListCore a, b;
    a.SetTreeListData(&data);
    b.SetTreeListData(&data);
    data.SetMaxDisplayLevel(1);
    EXPECT_EQ(a.GetMaxDisplayLevel(), 1);
    EXPECT_EQ(b.GetMaxDisplayLevel(), 1);
    data.SetDragEnabled(true);
    EXPECT_TRUE(a.DragAutomatic && b.DragAutomatic);
}

TEST(TreeListData, SwitchingSourcesBackLeavesTheTreeInTheFirstAlone)
{
    TQXTreeListData a, b;
    TTreeListCore tree;
    tree.SetTreeListData(&a);
    tree.SetTreeListData(&b);
    tree.SetTreeListData(&a);
    // Going from the first source to the second and back must leave one entry, not two, and the
    // second source must have dropped the tree.
    EXPECT_EQ(a.TreeLists(), std::vector<TTreeListCore *>{&tree});
    EXPECT_TRUE(b.TreeLists().empty());
    EXPECT_EQ(tree.TreeListData(), &a);
    {
        TTreeListCore other;
        other.SetTreeListData(&a);
        EXPECT_EQ(a.TreeLists().size(), 2u);
    }
    EXPECT_EQ(a.TreeLists(), std::vector<TTreeListCore *>{&tree}) << "a freed tree leaves its source";
    auto source = std::make_unique<TQXTreeListData>();
    tree.SetTreeListData(source.get());
    // The tree outlives this source, so it must have its pointer cleared rather than keep the
    // address of a freed object.
    source.reset();
    EXPECT_EQ(tree.TreeListData(), nullptr) << "a freed source leaves its trees";
}

TEST(TreeListData, CollectionAndItemsAreFreedOnlyWhenOwned)
{
    // The test owns this item throughout; a source or collection that freed it would cause a
    // second deletion at the end.
    auto item = std::make_unique<TTreeTestItem>(QStringLiteral("X"));
    TObjectCollection kept;
    {
        TQXTreeListData data;
        data.AddItem(item.get()); // the items stay with their owner
        data.SetCollection(&kept);
        data.AddItem(item.get());
        EXPECT_EQ(data.Collection(), &kept);
    }
    EXPECT_EQ(kept.Count(), 1);
    EXPECT_EQ(kept.At(0), item.get());
    EXPECT_EQ(item->Caption, QStringLiteral("X"));
    // The item is used again below, so this may only empty the list and must not free what it
    // held.
    kept.DeleteAll();
    {
        TQXTreeListData data;
        data.DataOwnsCollection = true;
        data.AddItem(new TTreeTestItem(QStringLiteral("owned")));
        data.InsertItem(0, item.get());
        // The source owns its collection here and frees the remaining items with it. The test's
        // own item has to be taken out first, which leaves the one made with new.
        data.RemoveItem(item.get());
        EXPECT_EQ(data.Collection()->Count(), 1);
    }
}

TEST(TreeListData, SortAndColumnDialogs)
{
    TTreeTestRecord r;
    r.Add(QStringLiteral("PF_A"));
    TQXTreeListData data;
    data.SetQXDBColumnsRecord(r.Record);
    TSortFormatRequest seen;
    int shown = 0;
    // The runner is shared beyond this test and the lambda refers to local variables, so it is set
    // back to null at the end.
    SortFormatDialogRunner() = [&](const TSortFormatRequest &request, quint32 &low, quint32 &high) {
        seen = request;
        ++shown;
        // Mode 1 is the request for the compare key and mode 0 the one for the columns, so the two
        // edits get different answers and can't be mixed up unnoticed.
        low = request.Mode == 1 ? 4 : 0x5;
        high = 0;
        return true;
    };
    data.EditCompareKey();
    EXPECT_EQ(data.GetCompareKey(), 4);
    EXPECT_EQ(seen.Mode, 1);
    EXPECT_EQ(seen.Items.size(), 1);
    data.EditFormat();
    EXPECT_EQ(data.ColMask(), 0x5);
    EXPECT_EQ(seen.Mode, 0);
    data.OnCompareKeyEdit = [](TCompare *, qint32 &key) { key = 9; };
    data.EditCompareKey();
    // The event's value 9 is taken over in place of the 4 that the dialog would have given.
    EXPECT_EQ(data.GetCompareKey(), 9);
    EXPECT_EQ(shown, 2) << "an assigned event replaces the dialog";
    SortFormatDialogRunner() = nullptr;
}

TEST(TreeListData, FormatSettingsComeBack)
{
    TQXTreeListData data;
    data.SetCompareKey(3);
    data.SetRowMask(12);
    data.SetColMask(0x15);
    data.SaveFormatSettings(QStringLiteral("TreeTest"), skUserVersion);
    // A fresh source starts with default masks, so the values checked below can only come from the
    // saved settings.
    TQXTreeListData loaded;
    loaded.LoadFormatSettings(QStringLiteral("TreeTest"), skUserVersion);
    EXPECT_EQ(loaded.GetCompareKey(), 3);
    EXPECT_EQ(loaded.RowMask(), 12);
    EXPECT_EQ(loaded.ColMask(), 0x15);

    // The mask is stored as text, and the 0x form must be readable.
    WriteSettingStr(QStringLiteral("0x7"), QStringLiteral("TreeTest"), QStringLiteral("ColMask"), skUserVersion);
    loaded.LoadFormatSettings(QStringLiteral("TreeTest"), skUserVersion);
    EXPECT_EQ(loaded.ColMask(), 7);
    loaded.SetStoreColMask(false);
    // Changes the stored text once more, so that a mask still at 7 proves the setting was skipped
    // and not merely read again.
    WriteSettingStr(QStringLiteral("0x3"), QStringLiteral("TreeTest"), QStringLiteral("ColMask"), skUserVersion);
    loaded.LoadFormatSettings(QStringLiteral("TreeTest"), skUserVersion);
    EXPECT_EQ(loaded.ColMask(), 7) << "without StoreColMask the mask stays";
}

TEST(TreeListData, CompareKeyStreamCarriesBothMasks)
{
    TQXTreeListData data;
    data.SetCompareKey(2);
    // A negative row mask and a column mask wider than 32 bits would show a lost sign or a cut-off
    // upper half.
    data.SetRowMask(-5);
    data.SetColMask(0x123456789LL);
    QByteArray bytes;
    {
        TObjectStream stream;
        data.StoreCompareKey(stream);
        // The bytes are taken while the stream still exists; the block ends it before reading
        // starts.
        bytes = stream.MemoryData();
    }
    std::unique_ptr<TObjectStream> in = StreamOf(bytes);
    TQXTreeListData loaded;
    loaded.LoadCompareKey(*in);
    // Four bytes for the key, four for the row mask and eight for the column mask. A changed size
    // would mean that data stored earlier no longer lines up when read.
    EXPECT_EQ(bytes.size(), 16);
    EXPECT_EQ(loaded.GetCompareKey(), 2);
    EXPECT_EQ(loaded.RowMask(), -5);
    EXPECT_EQ(loaded.ColMask(), 0x123456789LL);
}
