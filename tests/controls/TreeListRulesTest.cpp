// Cell editors, spanning and keyboard column choice of the tree list, and its drop rules.
#include "TreeListTestItems.h"

#include "controls/TreeListCells.h"
#include "controls/TreeListData.h"
#include "controls/TreeListDrop.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// A tree of storeys, room groups and rooms, all expanded:
//   S1 / G1 / R1, R2;  S1 / G2;  S2
struct TBuilding {
    // Each Add looks its parent up in N, so a parent has to be added before its children. The
    // order also fixes the places in Items: S1 is 0, G1 is 1, R1 is 2, R2 is 3, G2 is 4 and S2 is
    // 5.
    TBuilding()
    {
        Add("S1", nullptr, 0);
        Add("G1", "S1", 1);
        Add("R1", "G1", 2);
        Add("R2", "G1", 2);
        Add("G2", "S1", 1);
        Add("S2", nullptr, 0);
    }
    // The nodes hold plain pointers to the items, so they are cleared here, before any member is
    // destroyed and while every item still exists.
    ~TBuilding() { Tree.ClearNodes(); }
    TTreeListNode *Add(const char *name, const char *parent, quint16 grade)
    {
        // The items sit behind unique_ptr, so the raw pointers held by the nodes stay valid when
        // the vector grows. The stored level starts at 0 whatever the depth; only the grade is
        // passed on.
        Items.push_back(std::make_unique<TTreeTestItem>(QString::fromLatin1(name), 0, grade));
        // A null parent means the top level. An unknown parent name would put a null entry into N
        // and then be dereferenced, since operator[] inserts what it does not find.
        TTreeListNode *owner = parent ? N[parent] : &Tree.Root();
        TTreeListNode *node = owner->AddChild();
        node->SetData(Items.back().get());
        node->Expanded = true;
        Items.back()->Node = node;
        N[name] = node;
        return node;
    }
    // The tree as "name(level)" in full order.
    QString Shape() const
    {
        QStringList parts;
        // GetNext walks the whole tree, children before the next sibling, so the text shows order
        // and depth together. The invisible root is left out and its children count as level 0.
        for (TTreeListNode *n = Tree.Root().First(); n; n = n->GetNext())
            parts << QStringLiteral("%1(%2)").arg(n->Item()->GetCaption()).arg(n->Level());
        return parts.join(QLatin1Char(' '));
    }
    // Owns the items in order of adding; tests index it directly, as with Items[3] for R2.
    std::vector<std::unique_ptr<TTreeTestItem>> Items;
    // Finds a node by its caption. The pointers are not owned and stay usable after a move, which
    // the tests rely on when they ask the same entry for its new parent or level.
    std::map<std::string, TTreeListNode *> N;
    TTreeListCore Tree;
};

// Every test gets a newly built tree, because googletest creates one fixture object per test.
// Moves made in one test therefore cannot change the starting shape of another.
struct TBuildingTree : ::testing::Test, TBuilding {};

} // namespace

// ------------------------------------------------------------------ editors

TEST(TreeListCells, EditorFollowsDataKindAndButtonStyle)
{
    // The last three members matter only to some editors: floatValues is compared for spin
    // editors, buttonVisible and glyph for buttons, so the other rows can leave them at their
    // defaults.
    struct Case {
        int kind;
        TBtnStyle style;
        TCellEditorKind editor;
        bool floatValues = false;
        bool buttonVisible = false;
        TEditButtonGlyph glyph = TEditButtonGlyph::Ellipsis;
    };
    // A Boolean gets a check box even with the dots style, while an integer gets a spin editor or
    // a button depending on the style. With btnsNo the button editor is still chosen, only its
    // button is hidden.
    const Case cases[] = {
        {QXDataKind::Boolean, TBtnStyle::btnsDots, TCellEditorKind::CheckBox},
        {QXDataKind::Integer, TBtnStyle::btnsSpin, TCellEditorKind::Spin, false},
        {2, TBtnStyle::btnsSpin, TCellEditorKind::Spin, false},
        {8, TBtnStyle::btnsSpin, TCellEditorKind::Spin, false},
        {9, TBtnStyle::btnsSpin, TCellEditorKind::Spin, false},
        {QXDataKind::Float, TBtnStyle::btnsSpin, TCellEditorKind::Spin, true},
        {QXDataKind::CalculatedFloat, TBtnStyle::btnsSpin, TCellEditorKind::Spin, true},
        {QXDataKind::Integer, TBtnStyle::btnsDots, TCellEditorKind::Button, false, true, TEditButtonGlyph::Ellipsis},
        {QXDataKind::String, TBtnStyle::btnsNo, TCellEditorKind::Button, false, false},
        {QXDataKind::String, TBtnStyle::btnsArrowDown, TCellEditorKind::Button, false, true, TEditButtonGlyph::DownArrow},
        {QXDataKind::String, TBtnStyle::BtnsArrowLeft, TCellEditorKind::Button, false, true, TEditButtonGlyph::DownArrow},
    };
    for (const Case &c : cases) {
        TTreeTestRecord r;
        TTreeItemField *field = r.Add(QStringLiteral("PF_X"), c.kind);
        field->SetBtnStyle(c.style);
        // These three values differ from the defaults of TTreeItemField, so finding them in the
        // spin editor below proves that they were read from this field.
        field->Low = 2;
        field->High = 40;
        field->Step = 0.5;
        TTreeTestItem item(QStringLiteral("Raum"));
        item.Record = r.Record;
        TTreeTestItem other;
        // The record starts out linked to a different item than the node's. If the choice of an
        // editor left the record on the node's item, the check after the call would see it.
        r.Record->LinkObjectSilently(&other);
        TTreeListCore tree;
        tree.AddColumn()->FieldIndex = 0;
        TTreeListNode *node = tree.Root().AddChild();
        node->SetData(&item);
        const TCellEditorKind editor = ChooseCellEditor(tree, node, 0);
        EXPECT_EQ(editor, c.editor) << c.kind << " " << int(c.style);
        EXPECT_EQ(r.Record->LinkedObject(), &other) << "the record's link is back";
        // The repository items are shared objects reached through functions, so they are examined
        // right after the choice that filled them and before the next case fills them again.
        if (editor == TCellEditorKind::CheckBox) {
            EXPECT_EQ(CheckBoxRepositoryItem().Field, field);
            EXPECT_FALSE(CheckBoxRepositoryItem().AllowGrayed);
        } else if (editor == TCellEditorKind::Spin) {
            const TQXDBcxSpinEditProperties &p = SpinRepositoryItem();
            EXPECT_EQ(p.Field, field);
            EXPECT_EQ(p.FloatValues, c.floatValues) << c.kind;
            EXPECT_EQ(p.MinValue, 2);
            EXPECT_EQ(p.MaxValue, 40);
            EXPECT_EQ(p.Increment, 0.5);
        } else if (editor == TCellEditorKind::Button) {
            const TQXDBcxEditProperties &p = ButtonRepositoryItem();
            EXPECT_EQ(p.Field, field);
            EXPECT_TRUE(p.HasButton);
            EXPECT_EQ(p.ButtonVisible, c.buttonVisible) << int(c.style);
            if (c.buttonVisible)
                EXPECT_EQ(p.ButtonGlyph, c.glyph) << int(c.style);
        }
        // The item called other is destroyed before the record at the end of the pass, so the link
        // is taken off first and the record never points at a dead item.
        r.Record->LinkObjectSilently(nullptr);
    }
}

TEST(TreeListCells, EditOptionsFollowTheField)
{
    TTreeTestRecord r;
    TTreeItemField *field = r.Add(QStringLiteral("PF_A"));
    TTreeListColumn column;
    UpdateColumnEditOptions(column, field, field);
    // The joined conditions are deliberate: here both options must be on, and in the later
    // EXPECT_FALSE checks with || both must be off.
    EXPECT_TRUE(column.Focusing && column.Editing);
    field->SetEnabled(false);
    UpdateColumnEditOptions(column, field, field);
    EXPECT_FALSE(column.Focusing || column.Editing);
    // Enabling the field again leaves the hidden column as the only possible cause of the next
    // result.
    field->SetEnabled(true);
    field->SetColumnVisible(false);
    UpdateColumnEditOptions(column, field, field);
    EXPECT_FALSE(column.Focusing || column.Editing);
}

// ------------------------------------------------------------------ spanning and keys

TEST(TreeListCells, FieldWithoutColumnWidensThePrecedingCell)
{
    TTreeTestRecord r;
    r.Add(QStringLiteral("PF_A"));
    r.Add(QStringLiteral("PF_B"))->SetColumnVisible(false);
    r.Add(QStringLiteral("PF_C"))->SetColumnVisible(false);
    r.Add(QStringLiteral("PF_D"));
    TQXTreeListData data;
    TTreeListCore tree;
    // No column is added by hand; the four that are asserted below come from the four fields of
    // the record.
    tree.SetAutoCreateColumns(true);
    tree.SetTreeListData(&data);
    data.SetQXDBColumnsRecord(r.Record);
    data.SetColMask(0xF); // the user asked for every column
    ASSERT_EQ(tree.ColumnCount(), 4);
    const int widths[] = {50, 30, 20, 40};
    for (int i = 0; i < 4; ++i) {
        tree.Column(i)->Width = widths[i];
        EXPECT_TRUE(tree.Column(i)->Visible);
    }
    // The 50 is 30 + 20, the widths of the two hidden fields B and C that follow A. A column's own
    // width is not counted, as column 3 shows: it is 40 wide and answers 0.
    EXPECT_EQ(SpannedWidth(tree, r.Record, 0), 50);
    EXPECT_EQ(SpannedWidth(tree, r.Record, 1), 0);
    EXPECT_EQ(SpannedWidth(tree, r.Record, 3), 0);
    // B and C are drawn as part of A, so a hit on either leads back to column 0, past the other
    // hidden field if need be. D is shown and answers itself.
    EXPECT_EQ(FindSpanningColumn(tree, r.Record, 1), 0);
    EXPECT_EQ(FindSpanningColumn(tree, r.Record, 2), 0);
    EXPECT_EQ(FindSpanningColumn(tree, r.Record, 3), 3);
    // 0xE clears bit 0 and so takes away the column of A, while the bits of B and C stay set. The
    // search for B then finds nothing to its left and moves right to D.
    data.SetColMask(0xE);
    EXPECT_EQ(SpannedWidth(tree, r.Record, 0), 50) << "hidden neighbours still follow their own mask bits";
    EXPECT_EQ(FindSpanningColumn(tree, r.Record, 1), 3) << "no shown field before: the next one after";
}

TEST(TreeListCells, KeysTakeTheNearestEditableColumnLeftFirst)
{
    struct Case {
        std::vector<bool> editing;
        int wanted;
        int result;
    };
    // In the first row both neighbours are editable and the left one wins. The second finds
    // nothing on the left and goes right, the fourth passes over column 2 to reach 1, and -1 means
    // that no column can be edited. An editable wanted column is kept.
    const Case cases[] = {
        {{true, false, true}, 1, 0},
        {{false, false, true}, 0, 2},
        {{true, true, false}, 2, 1},
        {{false, true, false, false}, 3, 1},
        {{false, false}, 1, -1},
        {{true, true}, 1, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NearestEditableColumn(c.editing, c.wanted), c.result) << c.wanted;
}

TEST(TreeListCells, TextExtraFromMinimumRowHeight)
{
    struct Case {
        qint32 minRowHeight, wy, extra;
    };
    // The extra is either the full text height or nothing, and it needs at least 6 spare pixels:
    // 19 - 13 = 6 gives 13, but 18 - 13 = 5 gives 0. Zero and negative row heights give 0.
    const Case cases[] = {{20, 13, 13}, {15, 13, 0}, {18, 13, 0}, {19, 13, 13}, {0, 13, 0}, {-4, 13, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(TextExtraFor(c.minRowHeight, c.wy), c.extra) << c.minRowHeight;

    // Overriding TreeFont makes the tree measure the very font the test measures, so the expected
    // height holds whichever font the machine really uses.
    struct TFontTree : TTreeListCore {
        QFont TreeFont() const override { return Font; }
        QFont Font;
    } tree;
    tree.Font.setPixelSize(11);
    const int wy = QFontMetrics(tree.Font).size(0, QStringLiteral("Wy")).height();
    // Both sides of the limit are tried on a real tree: six pixels above the text height is
    // enough, five is not.
    tree.SetMinRowHeight(wy + 6);
    EXPECT_EQ(tree.TextExtra(), wy);
    tree.SetMinRowHeight(wy + 5);
    EXPECT_EQ(tree.TextExtra(), 0);
}

// ------------------------------------------------------------------ drop rules

TEST_F(TBuildingTree, AdjustDropByGrades)
{
    // The first mode and level are what the mouse asks for, the second pair is what AdjustDrop
    // must turn them into. A refused drop comes back as dropNone with level 0.
    struct Case {
        const char *target, *dragged;
        quint8 mode;
        qint32 level;
        quint8 mode2;
        qint32 level2;
        const char *what;
    };
    const Case cases[] = {
        {"R2", "R1", dropInto, 2, dropInsertAbove, 2, "a room into a room is an insertion above it"},
        {"G1", "S2", dropInsertAbove, 0, dropNone, 0, "a storey above a room group under a storey"},
        {"G2", "R1", dropInto, 3, dropInto, 2, "a room into a room group, never deeper than its grade"},
        {"S2", "R1", dropBelowLast, 3, dropBelowLast, 1, "below the last row: one under the last node"},
        {"S2", "G1", dropInsertAbove, 1, dropInsertAbove, 1, "a group above a storey lands in the storey above"},
        {"S2", "G1", dropInsertAbove, 0, dropInsertAbove, 0, "or at the top level where the mouse asks for it"},
        {"G1", "S1", dropInto, 1, dropNone, 0, "a storey into a group under a storey is refused"},
    };
    for (const Case &c : cases) {
        // AdjustDrop changes its arguments in place, so it works on copies of the constant case.
        quint8 mode = c.mode;
        qint32 level = c.level;
        AdjustDrop(N[c.target], N[c.dragged], mode, level);
        EXPECT_EQ(mode, c.mode2) << c.what;
        EXPECT_EQ(level, c.level2) << c.what;
    }
    quint8 mode = dropInto;
    qint32 level = 5;
    // This node never gets SetData, so it has no item and hence no grade to judge the drop by.
    TTreeListNode *bare = Tree.Root().AddChild();
    AdjustDrop(bare, N["R1"], mode, level);
    EXPECT_EQ(mode, dropInto) << "nodes without items are left alone";
    EXPECT_EQ(level, 5);
}

TEST_F(TBuildingTree, MoveToLevelOneStep)
{
    struct Case {
        const char *node;
        qint32 level;
        QString shape;
    };
    // R2 moved up to level 1 lands right behind its old parent G1 and before G2. The rows that go
    // deeper change nothing: R2 follows R1, and G2 follows G1, but these have the same grade and
    // cannot take them as children.
    const Case cases[] = {
        {"R2", 1, "S1(0) G1(1) R1(2) R2(1) G2(1) S2(0)"},
        {"G2", 0, "S1(0) G1(1) R1(2) R2(2) G2(0) S2(0)"},
        {"R1", 3, "S1(0) G1(1) R1(2) R2(2) G2(1) S2(0)"},
        {"R2", 3, "S1(0) G1(1) R1(2) R2(2) G2(1) S2(0)"},
        {"G2", 2, "S1(0) G1(1) R1(2) R2(2) G2(1) S2(0)"},
        {"R1", 2, "S1(0) G1(1) R1(2) R2(2) G2(1) S2(0)"},
    };
    for (const Case &c : cases) {
        // A move changes the tree, so each case gets its own building; the fixture's tree stays
        // untouched for the checks after the loop.
        TBuilding fresh;
        MoveToLevel(fresh.N[c.node], c.level);
        EXPECT_EQ(fresh.Shape(), c.shape) << c.node << " to " << c.level;
    }
    // One level down under the previous node of a lower grade, which opens.
    TTreeListNode *g3 = Add("G3", nullptr, 1);
    // Add expands every node, so S2 is closed first; otherwise the check that the move opens it
    // would pass without any work being done.
    N["S2"]->Expanded = false;
    MoveToLevel(g3, 1);
    EXPECT_EQ(g3->Parent(), N["S2"]);
    EXPECT_TRUE(N["S2"]->Expanded);
    // Up with no later node at the level: the last child of the root.
    MoveToLevel(g3, 0);
    EXPECT_EQ(Shape(), "S1(0) G1(1) R1(2) R2(2) G2(1) S2(0) G3(0)");
}

TEST_F(TBuildingTree, DropMovesKeepOrderAndCarryChildren)
{
    // The row above G2 is R2, which lies on level 2 below G1. Dropping there on level 2 therefore
    // means becoming the last child of G1, not a sibling of G2.
    TDropMove move = DropMoveTarget(dropInsertAbove, 2, N["G2"], N["R1"], N["S2"]);
    EXPECT_EQ(move.Attach, N["G1"]) << "after the last child of the group above";
    EXPECT_EQ(move.Mode, tlamAddChild);
    move = DropMoveTarget(dropBelowLast, 1, &Tree.Root(), N["G1"], N["S2"]);
    EXPECT_EQ(move.Attach, N["S2"]);
    EXPECT_EQ(move.Mode, tlamAddChild);
    // S2 is itself on the wanted level 0, so the dragged node can be inserted directly before it.
    move = DropMoveTarget(dropInsertAbove, 0, N["S2"], N["G1"], N["S2"]);
    EXPECT_EQ(move.Attach, N["S2"]);
    EXPECT_EQ(move.Mode, tlamInsert);

    MoveDraggedNodes({N["R1"], N["R2"]}, {N["G2"], tlamAddChild});
    EXPECT_EQ(Shape(), "S1(0) G1(1) G2(1) R1(2) R2(2) S2(0)");
    // R1 and R2 are children of G2 by now and are dragged along with it. Only G2 is placed before
    // S1; moving the two separately would have flattened them to level 0.
    MoveDraggedNodes({N["G2"], N["R1"], N["R2"]}, {N["S1"], tlamInsert});
    EXPECT_EQ(Shape(), "G2(0) R1(1) R2(1) S1(0) G1(1) S2(0)") << "children travel with their parent";
    // Items[3] is R2. Its level fell from 2 to 1 because its parent moved, so levels are renewed
    // for the whole moved branch.
    EXPECT_EQ(Items[3]->Level, 1) << "moved items take their new level";
    MoveDraggedNodes({N["S1"]}, {N["G1"], tlamAddChild});
    EXPECT_EQ(N["S1"]->Level(), 0) << "no node moves below itself";
}

TEST_F(TBuildingTree, DragObjectFindsTheTopNode)
{
    TTreeListDragObject drag(&Tree);
    // S2 and S1 share the lowest grade, 0. S2 wins because it comes first in the dragged list,
    // although S1 comes first in the tree.
    drag.Nodes = {N["R1"], N["G2"], N["S2"], N["S1"]};
    EXPECT_EQ(drag.GetTopNode(), N["S2"]) << "the first of the lowest grade";
    drag.Nodes = {N["G1"], N["R1"], N["R2"]};
    EXPECT_EQ(drag.GetTopNode(), N["S2"]) << "computed once";
    TTreeListDragObject second;
    // Assign takes over the nodes but not the remembered answer: the copy works out G1 from the
    // current list, while the source still answers S2.
    second.Assign(&drag);
    EXPECT_EQ(second.GetTopNode(), N["G1"]);
    // R2 is dragged itself, but its parent G1 is dragged too and lies higher. The search ends at
    // G1 because S1 is not in the list.
    EXPECT_EQ(second.TopmostDraggedAncestor(N["R2"]), N["G1"]);
    EXPECT_EQ(second.TopmostDraggedAncestor(N["G1"]), N["G1"]);
    TTreeListDragObject none;
    none.Nodes = {Tree.Root().AddChild()};
    EXPECT_EQ(none.GetTopNode(), nullptr);
}

TEST(TreeListDrop, DragImageRowsAndScrollSteps)
{
    std::vector<std::unique_ptr<TTreeListNode>> store;
    std::vector<TTreeListNode *> nodes;
    for (int i = 0; i < 25; ++i) {
        store.push_back(std::make_unique<TTreeListNode>());
        nodes.push_back(store.back().get());
    }
    // At most 20 rows are drawn. Of 25 nodes the first 17 are kept, two empty rows mark the gap,
    // and the last node closes the image.
    const std::vector<TTreeListNode *> rows = DragImageRows(nodes);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[16], nodes[16]);
    EXPECT_EQ(rows[17], nullptr);
    EXPECT_EQ(rows[18], nullptr);
    EXPECT_EQ(rows[19], nodes[24]);
    // Exactly 20 nodes still fit, so they come back unchanged without a gap.
    nodes.resize(20);
    EXPECT_EQ(DragImageRows(nodes), nodes);

    struct Case {
        int y, delta;
    };
    // Nothing scrolls between 30 and 230, both edges included. Outside, the step grows with the
    // distance and its sign gives the direction: 10 above gives -1, 60 above gives -10, 40 below
    // gives 5.
    const Case scroll[] = {{-60 + 30, -10}, {30, 0}, {20 + 30, 0}, {30 - 10, -1}, {230 + 40, 5}, {230, 0}};
    for (const Case &c : scroll)
        EXPECT_EQ(AutoScrollDelta(c.y, 30, 230), c.delta) << c.y;

    struct Level {
        int x, indent;
        bool showRoot;
        int indicator, level;
    };
    // The level is the number of whole indents left of the mouse: 45 / 20 gives 2. A shown root
    // takes one off, but never below 0 as x = 5 shows, and an indicator of 10 is subtracted first:
    // 35 / 20 gives 1.
    const Level levels[] = {{45, 20, true, 0, 1}, {45, 20, false, 0, 2}, {5, 20, true, 0, 0}, {45, 20, false, 10, 1}};
    for (const Level &c : levels)
        EXPECT_EQ(DropLevelAt(c.x, c.indent, c.showRoot, c.indicator), c.level) << c.x;
}
