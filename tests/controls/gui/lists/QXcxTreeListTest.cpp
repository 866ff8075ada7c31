// The tree list window: cells and editors through the fields, spanned cells under the mouse and
// the keys, selection on collapse, dragging nodes by their grades, and the stored layout.
#include "TreeListTestItems.h"

#include "controls/gui/lists/QXcxTreeList.h"
#include "controls/TreeListData.h"
#include "lib/settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Grabs the widget as a PNG only when ZRG_SCREENSHOT_DIR names a folder; without it the call does
// nothing. The result of the save is not checked, so a folder that cannot be written fails no
// test. The name is given without its extension.
void SaveShot(QWidget &widget, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Fields: 0 Name (dots button), 1 Note (no column of its own), 2 Active (check box),
// 3 Count (spin 0..50), 4 Area (real spin 0.5..99).
struct TTreeWindow : ::testing::Test {
    // Builds fields, items and tree in that order. The columns come from the record's fields, so
    // the widths are set only after the record and the column mask, when ColumnCount() already
    // counts them. The mouse tests need real cell rectangles, which is why the window is shown and
    // waited for at the end.
    TTreeWindow()
    {
        Name = r.Add(QStringLiteral("PF_Name"), QXDataKind::String, QStringLiteral("Name"));
        Name->SetBtnStyle(TBtnStyle::btnsDots);
        Note = r.Add(QStringLiteral("PF_Note"), QXDataKind::String, QStringLiteral("Notiz"));
        Note->SetColumnVisible(false);
        Active = r.Add(QStringLiteral("PF_Active"), QXDataKind::Boolean, QStringLiteral("Aktiv"));
        Count = r.Add(QStringLiteral("PF_Count"), QXDataKind::Integer, QStringLiteral("Anzahl"));
        Count->SetBtnStyle(TBtnStyle::btnsSpin);
        Count->Low = 0;
        Count->High = 50;
        Area = r.Add(QStringLiteral("PF_Area"), QXDataKind::Float, QStringLiteral("Fläche"));
        Area->SetUnitsText(QStringLiteral("m²"));
        Area->SetBtnStyle(TBtnStyle::btnsSpin);
        Area->Low = 0.5;
        Area->High = 99;
        const char *names[] = {"Erdgeschoss", "Wohnen", "Küche", "Bad", "Obergeschoss"};
        const quint16 levels[] = {0, 1, 2, 2, 0};
        // Levels 0, 1, 2, 2, 0 give two top rows: Erdgeschoss holding Wohnen, which holds Küche
        // and Bad, and then Obergeschoss. The grades repeat the levels here; the drag tests depend
        // on them when a drop is accepted or refused.
        const quint16 grades[] = {0, 1, 2, 2, 0};
        for (int i = 0; i < 5; ++i) {
            Items.push_back(std::make_unique<TTreeTestItem>(QString::fromUtf8(names[i]), levels[i], grades[i]));
            // Number and Real follow the item's index, so a cell's value tells its row: item 1 has
            // 1 and 11.5, item 4 has 4 and 14.5. Both stay inside the limits of the spin fields.
            Items.back()->Number = i;
            Items.back()->Real = 10.5 + i;
            Data.AddItem(Items.back().get());
        }
        // Only the kitchen is checked; the painting test compares its box with the empty one of
        // the row below.
        Items[2]->Flag = true;
        Tree.setObjectName(QStringLiteral("TL_Building"));
        Tree.resize(560, 260);
        Tree.SetAutoCreateColumns(true);
        Data.SetShowUnits(true);
        Tree.SetTreeListData(&Data);
        Data.SetQXDBColumnsRecord(r.Record);
        // One bit for each of the five columns, bit 0 for the first.
        Data.SetColMask(0x1F); // the note's column shown too: the name's cell covers it
        const int widths[] = {130, 90, 60, 80, 90};
        for (int i = 0; i < Tree.ColumnCount(); ++i)
            Tree.setColumnWidth(i, widths[i]);
        Tree.expandAll();
        Tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Tree));
    }
    // Reads the node from the item at each call, so it also gives the present node after a refill.
    // The item must already have a node in the tree.
    TTreeListNode *Node(int item) const { return static_cast<TTreeListNode *>(Items[size_t(item)]->Node); }
    // The point is in viewport coordinates, as the mouse helpers take it. The row has to be
    // expanded, since a row under a folded parent has no rectangle.
    QPoint CellCentre(int item, int column) const { return Tree.visualRect(Tree.IndexOf(Node(item), column)).center(); }

    // Members are destroyed in reverse order: the tree goes first, while the items, the data and
    // the record it shows still exist.
    TTreeTestRecord r;
    TTreeItemField *Name, *Note, *Active, *Count, *Area;
    TQXTreeListData Data;
    std::vector<std::unique_ptr<TTreeTestItem>> Items;
    TQXcxTreeList Tree;
};

} // namespace

TEST_F(TTreeWindow, RowsAndCellsComeFromTheItemsAndFields)
{
    // The largest 32-bit int: a new tree sets no practical limit to the levels shown.
    EXPECT_EQ(Tree.GetMaxDisplayLevel(), 2147483647);
    ASSERT_EQ(Tree.Model()->rowCount(), 2);
    const QModelIndex ground = Tree.Model()->index(0, 0);
    EXPECT_EQ(Tree.Model()->rowCount(ground), 1);
    EXPECT_EQ(ground.data().toString(), QStringLiteral("Erdgeschoss"));
    // Row 0 under the ground floor is Wohnen, and row 0 under that is Küche, item 2, so its count
    // cell reads 2.
    EXPECT_EQ(Tree.Model()->index(0, 3, Tree.Model()->index(0, 0, ground)).data().toString(), QStringLiteral("2"));
    // The unit is added in brackets because the data shows units. The model hands out the "!_"
    // marks as part of the text.
    EXPECT_EQ(Tree.Model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Fläche!_ [m²!_]"));
    EXPECT_TRUE(Tree.isColumnHidden(1) == false);
}

TEST_F(TTreeWindow, ClicksAndKeysIntoACoveredColumnLandInTheSpanningCell)
{
    // The span is the extra width taken from the covered neighbour, the 90 pixels of the note's
    // column, and does not include the name's own 130.
    EXPECT_EQ(Tree.CellSpannedWidth(Node(1), 0), 90);
    // By geometry this point lies in column 1, yet the hit test and the click must both answer
    // column 0, whose cell is drawn there.
    QPoint inNote = CellCentre(1, 1);
    EXPECT_EQ(Tree.indexAt(inNote).column(), 0);
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, {}, inNote);
    EXPECT_EQ(Tree.currentIndex().column(), 0);
    EXPECT_EQ(Tree.FocusedNode(), Node(1));

    // Left into the covered column: the nearest editable column, the name's.
    Tree.setCurrentIndex(Tree.IndexOf(Node(1), 2));
    QTest::keyClick(&Tree, Qt::Key_Left);
    EXPECT_EQ(Tree.currentIndex().column(), 0);
    // A disabled field is never the landing column while an editable one is near.
    Count->SetEnabled(false);
    // Left from column 4 aims at the disabled column 3. Columns 2 and 4 are both one step away
    // from it, and the tie goes to the left, so the cursor lands in 2.
    Tree.setCurrentIndex(Tree.IndexOf(Node(1), 4));
    QTest::keyClick(&Tree, Qt::Key_Left);
    EXPECT_EQ(Tree.currentIndex().column(), 2) << "left one first at equal distance";
    // Right from column 2 aims at column 3 again, with the same tie between 2 and 4. The left one
    // wins once more, so the current column does not change.
    QTest::keyClick(&Tree, Qt::Key_Right);
    EXPECT_EQ(Tree.currentIndex().column(), 2) << "the disabled column is passed by";
    // A vertical move changes the row and keeps the column.
    QTest::keyClick(&Tree, Qt::Key_Down);
    EXPECT_EQ(Tree.FocusedNode(), Node(2));
    EXPECT_EQ(Tree.currentIndex().column(), 2);
}

TEST_F(TTreeWindow, CheckBoxCellTogglesTheField)
{
    const QModelIndex cell = Tree.IndexOf(Node(3), 2);
    QStyleOptionViewItem option;
    // A null editor means the view opens no widget over the cell, so the click itself has to
    // change the value.
    EXPECT_EQ(Tree.itemDelegate()->createEditor(Tree.viewport(), option, cell), nullptr) << "never an editor with a button";
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, {}, CellCentre(3, 2));
    EXPECT_TRUE(Items[3]->Flag);
    // The second click must bring the value back; a toggle that ran twice for one click would
    // already have failed at the first.
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, {}, CellCentre(3, 2));
    EXPECT_FALSE(Items[3]->Flag);
    // The flag is off at this point, so a click that got past the read-only field would turn it on
    // and be seen.
    Active->SetReadOnly(true);
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, {}, CellCentre(3, 2));
    EXPECT_FALSE(Items[3]->Flag);
}

TEST_F(TTreeWindow, SpinEditorsTakeKindAndLimits)
{
    Tree.setCurrentIndex(Tree.IndexOf(Node(1), 3));
    Tree.edit(Tree.currentIndex());
    // The editor is a child of the viewport. QDoubleSpinBox does not derive from QSpinBox, so each
    // of the two searches in this test finds its own kind, even if the earlier editor still waits
    // for its deletion.
    auto *spin = Tree.viewport()->findChild<QSpinBox *>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 50);
    // The editor opens with the item's own value, Number 1 of item 1.
    EXPECT_EQ(spin->value(), 1);
    spin->setValue(7);
    SaveShot(Tree, "treelist_spin");
    QTest::keyClick(spin, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key
    EXPECT_EQ(Items[1]->Number, 7);

    // The same row one column on: the Float field gives a real spin box, where the Integer field
    // gave a whole-number one.
    Tree.setCurrentIndex(Tree.IndexOf(Node(1), 4));
    Tree.edit(Tree.currentIndex());
    auto *real = Tree.viewport()->findChild<QDoubleSpinBox *>();
    ASSERT_NE(real, nullptr);
    EXPECT_DOUBLE_EQ(real->minimum(), 0.5);
    EXPECT_DOUBLE_EQ(real->maximum(), 99);
    // Item 1 holds 10.5 + 1.
    EXPECT_DOUBLE_EQ(real->value(), 11.5);
}

TEST_F(TTreeWindow, ButtonRunsThePullDownWithTheRowsItemLinked)
{
    TTreeTestItem outside;
    // Some other object is linked beforehand, so the test can tell whether the link is put back
    // after the handler or merely cleared.
    r.Record->LinkObjectSilently(&outside);
    Items[2]->Record = r.Record; // a tree record of its own
    TStreamableObject *seen = nullptr;
    // The handler notes which object the record is linked to while it runs, then hands back a
    // changed text through setText, which has to arrive in the open editor.
    Name->OnPullDown = [&](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text, int, int, int, int) {
        seen = r.Record->LinkedObject();
        setText(text + QStringLiteral(" neu"));
    };
    Tree.setCurrentIndex(Tree.IndexOf(Node(2), 0));
    Tree.edit(Tree.currentIndex());
    auto *edit = Tree.viewport()->findChild<TQXDBcxButtonEdit *>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->Button()->isVisibleTo(edit));
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    // While the handler ran, the record was linked to the kitchen, the item of the edited row, and
    // not to the outside object.
    EXPECT_EQ(seen, Items[2].get());
    EXPECT_EQ(edit->text(), QStringLiteral("Küche neu"));
    EXPECT_EQ(r.Record->LinkedObject(), &outside) << "the record's link is back";

    // Cleared first, or the check after F1 would pass on the value left by the button.
    seen = nullptr;
    Name->OnHelp = [&](QObject *, TCustomQXField::TSetTextEvent, const QString &) { seen = r.Record->LinkedObject(); };
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(seen, Items[2].get());
    EXPECT_EQ(r.Record->LinkedObject(), &outside);
    SaveShot(Tree, "treelist_button");
    // The outside item ends with this test body while the record lives on in the fixture, so the
    // link is taken off before that.
    r.Record->LinkObjectSilently(nullptr);
}

TEST_F(TTreeWindow, CollapsingDeselectsTheDescendantsAndKeepsTheFocusedNode)
{
    Tree.SetFocusedNode(Node(0));
    Tree.SelectNode(Node(0));
    // Nodes 2 and 3 lie two levels below the node that is folded, so the deselection must reach
    // deeper than the direct children.
    Tree.SelectNode(Node(2));
    Tree.SelectNode(Node(3));
    Tree.collapse(Tree.IndexOf(Node(0)));
    EXPECT_FALSE(Tree.IsNodeSelected(Node(2)));
    EXPECT_FALSE(Tree.IsNodeSelected(Node(3)));
    EXPECT_TRUE(Tree.IsNodeSelected(Node(0)));
    // Unfolding must not disturb the selection of the node itself.
    Tree.expand(Tree.IndexOf(Node(0)));
    EXPECT_TRUE(Tree.IsNodeSelected(Node(0)));
}

TEST_F(TTreeWindow, DragStartsAfterHalfARowAndDropsByGrades)
{
    Data.SetDragEnabled(true);
    // The drag threshold is half a row, with halves rounded up: a row of 21 pixels gives 10.5 and
    // so 11. The first move stays one pixel short of it, the second reaches it exactly.
    const int half = int(std::lround(Tree.DefaultRowHeight() * 0.5));
    const QPoint start = CellCentre(3, 0);
    QTest::mousePress(Tree.viewport(), Qt::LeftButton, {}, start);
    // The event is built by hand so that it names the left button as held down while no button
    // caused it, as in a real drag.
    QMouseEvent nearMove(QEvent::MouseMove, QPointF(start + QPoint(0, half - 1)), Tree.viewport()->mapToGlobal(QPointF(start)),
                         Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Tree.viewport(), &nearMove);
    EXPECT_FALSE(Tree.IsDragging());
    QMouseEvent farMove(QEvent::MouseMove, QPointF(start + QPoint(0, half)), Tree.viewport()->mapToGlobal(QPointF(start)),
                        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Tree.viewport(), &farMove);
    ASSERT_TRUE(Tree.IsDragging());
    // Pressing on the bath makes it the only dragged node.
    EXPECT_EQ(Tree.DragObject()->Nodes, std::vector<TTreeListNode *>{Node(3)});
    ASSERT_NE(Tree.AutoScrollTimer(), nullptr);
    // In milliseconds, as QTimer counts.
    EXPECT_EQ(Tree.AutoScrollTimer()->interval(), 50);

    // The bath over the upper half of the kitchen: inserted above it.
    const QRect kitchen = Tree.visualRect(Tree.IndexOf(Node(2), 0));
    // Two pixels below the top edge is in the upper half of the row, which means inserting above
    // it.
    EXPECT_TRUE(Tree.DragOverAt(QPoint(kitchen.left() + 4, kitchen.top() + 2)));
    EXPECT_EQ(Tree.DropMode(), dropInsertAbove);
    SaveShot(Tree, "treelist_dropline");
    // The release carries out the drop and ends the drag; no call to DropAt or EndDrag is needed
    // here.
    QTest::mouseRelease(Tree.viewport(), Qt::LeftButton, {}, QPoint(kitchen.left() + 4, kitchen.top() + 2));
    EXPECT_FALSE(Tree.IsDragging());
    EXPECT_EQ(Tree.DropMode(), dropNone);
    // Both rooms had the same parent already, so only the order changes: the bath moves from index
    // 1 to 0.
    EXPECT_EQ(Node(3)->Parent(), Node(1));
    EXPECT_EQ(Node(3)->Index(), 0) << "inserted above the kitchen";

    // A storey over the upper half of a room group under a storey is refused.
    Tree.selectionModel()->clearSelection();
    Tree.SetFocusedNode(Node(4));
    Tree.DoStartDrag();
    const QRect group = Tree.visualRect(Tree.IndexOf(Node(1), 0));
    // Inserting above Wohnen would make Obergeschoss, grade 0, a child of Erdgeschoss, which has
    // grade 0 too.
    EXPECT_FALSE(Tree.DragOverAt(QPoint(group.left() + 2, group.top() + 1)));
    EXPECT_EQ(Tree.DropMode(), dropNone);
    // The drag image turns to this reddish background while the place under the mouse refuses the
    // drop.
    EXPECT_EQ(Tree.DragImage()->Background(), QColor(255, 150, 150));
    // The drag was started by a direct call and no button release follows, so it has to be ended
    // by hand.
    Tree.EndDrag();

    // With the tree sorted by a column every drop is refused.
    Tree.Column(0)->SortOrder = 1;
    Tree.SetFocusedNode(Node(3));
    Tree.DoStartDrag();
    EXPECT_FALSE(Tree.DragOverAt(CellCentre(2, 0)));
    Tree.EndDrag();
    Tree.Column(0)->SortOrder = 0;
}

TEST_F(TTreeWindow, DragStartsOnlyFromANodeOffItsExpandButton)
{
    Data.SetDragEnabled(true);
    // Two rows are well past the threshold of half a row, so only the place of the press decides
    // whether a drag starts.
    const int far = Tree.DefaultRowHeight() * 2;
    // Presses, moves and reports whether a drag began. The state is read before EndDrag(), and the
    // drag is ended before the release, so that the release drops nothing and the next case finds
    // the same tree.
    auto pressAndMove = [&](QPoint start) {
        QTest::mousePress(Tree.viewport(), Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, far)), Tree.viewport()->mapToGlobal(QPointF(start)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(Tree.viewport(), &move);
        const bool dragging = Tree.IsDragging();
        Tree.EndDrag();
        QTest::mouseRelease(Tree.viewport(), Qt::LeftButton, {}, start + QPoint(0, far));
        return dragging;
    };
    const QRect living = Tree.visualRect(Tree.IndexOf(Node(1), 0));
    const QRect bath = Tree.visualRect(Tree.IndexOf(Node(3), 0));
    // Only Obergeschoss follows the bath. With room for two more rows and 10 pixels below it, the
    // point 4 pixels above the viewport's lower edge is sure to lie under the last row.
    ASSERT_LT(bath.bottom() + far + 10, Tree.viewport()->height());
    // The cell's rectangle in the first column begins after the indent, so half an indentation to
    // its left hits the place of the expand button. Wohnen has one there; the bath has no children
    // and shows none, so a press at the same place drags it.
    struct TCase {
        const char *where;
        QPoint press;
        bool drags;
    } cases[] = {
        {"empty space below the rows", QPoint(bath.left() + 4, Tree.viewport()->height() - 4), false},
        {"the expand button of the room group", QPoint(living.left() - Tree.indentation() / 2, living.center().y()), false},
        {"the room group's text", QPoint(living.left() + 4, living.center().y()), true},
        {"the room's indent, a node without button", QPoint(bath.left() - Tree.indentation() / 2, bath.center().y()), true},
    };
    for (const TCase &c : cases) {
        Tree.expandAll(); // a press on the button folds the group
        Tree.selectionModel()->clearSelection();
        // A node is focused in each case, so a press into empty space must be refused for its
        // place and not for want of a node to drag.
        Tree.SetFocusedNode(Node(2));
        EXPECT_EQ(pressAndMove(c.press), c.drags) << c.where;
    }
}

TEST_F(TTreeWindow, DroppingANodeOnItselfFurtherLeftMovesItOneLevelUp)
{
    for (auto &item : Items)
        item->Grade = 0; // items that tell no grade
    Tree.selectionModel()->clearSelection();
    Tree.SetFocusedNode(Node(1));
    Tree.DoStartDrag();
    ASSERT_EQ(Tree.DragObject()->Nodes.size(), 3u) << "the children are dragged with their parent";
    const QRect living = Tree.visualRect(Tree.IndexOf(Node(1), 0));
    // Wohnen is on level 1. One indentation to the left of its text is the place of level 0, and
    // near its lower edge the drop goes below the row.
    const QPoint left(living.left() - Tree.indentation() + 2, living.bottom() - 2);
    EXPECT_TRUE(Tree.DragOverAt(left));
    EXPECT_EQ(Tree.DropLevel(), 0);
    Tree.DropAt(left);
    Tree.EndDrag();
    EXPECT_EQ(Node(1)->Level(), 0) << "one level up, before the next storey";
    // Index 0 is Erdgeschoss; Wohnen comes next and pushes Obergeschoss to 2.
    EXPECT_EQ(Node(1)->Index(), 1);
    EXPECT_EQ(Node(1)->Count(), 2);
    // The drop writes the new levels back to the items: the moved node goes from 1 to 0 and its
    // children follow from 2 to 1.
    EXPECT_EQ(Items[1]->Level, 0);
    EXPECT_EQ(Items[2]->Level, 1);
}

TEST_F(TTreeWindow, DragImageOfManyNodesAndAutoScroll)
{
    std::vector<std::unique_ptr<TTreeTestItem>> more;
    for (int i = 0; i < 40; ++i) {
        more.push_back(std::make_unique<TTreeTestItem>(QStringLiteral("Raum %1").arg(i), 0, 2));
        Data.AddItem(more.back().get());
    }
    // The refill comes before the Node pointers of the new items are read below.
    Tree.RefillTree();
    for (int i = 0; i < 25; ++i)
        Tree.SelectNode(static_cast<TTreeListNode *>(more[size_t(i)]->Node));
    Tree.DoStartDrag();
    // 25 nodes are dragged, but the image stops at 20 rows: rows 0 to 16 name the first 17 nodes,
    // rows 17 and 18 are dots, and row 19 names the last node. Nodes 17 to 23 are left out.
    ASSERT_EQ(Tree.DragImage()->RowCount(), 20);
    EXPECT_EQ(Tree.DragImage()->RowText(16), QStringLiteral("Raum 16"));
    EXPECT_EQ(Tree.DragImage()->RowText(17), QStringLiteral("·········"));
    EXPECT_EQ(Tree.DragImage()->RowText(18), QStringLiteral("·········"));
    EXPECT_EQ(Tree.DragImage()->RowText(19), QStringLiteral("Raum 24"));
    EXPECT_EQ(Tree.DragImage()->height(), 20 * Tree.DefaultRowHeight());
    SaveShot(*Tree.DragImage(), "treelist_dragimage");

    Tree.SetTopRowIndex(20);
    ASSERT_EQ(Tree.TopRowIndex(), 20);
    // A point 60 pixels above the viewport, with no row under it.
    Tree.DragOverAt(QPoint(10, -60));
    EXPECT_EQ(Tree.TopRowIndex(), 20) << "the mouse above the rows moves no focus";
    // The step is called directly rather than waiting for the timer, which keeps the result exact:
    // at this distance one step moves the top row from 20 to 10.
    Tree.AutoScrollStep();
    EXPECT_EQ(Tree.TopRowIndex(), 10);
    EXPECT_TRUE(Tree.AutoScrollTimer()->isActive());
    Tree.EndDrag();
    // The added items end with this test body while the data lives on in the fixture, so they are
    // taken out and the tree is refilled without them.
    for (auto &item : more)
        Data.RemoveItem(item.get());
    Tree.RefillTree();
}

TEST_F(TTreeWindow, LayoutComesBackFromTheSettings)
{
    Data.StoreColumnWidths = true;
    // The tree starts with one band, so this makes the second.
    Tree.AddBand();
    ASSERT_EQ(Tree.BandCount(), 2);
    Tree.Band(0)->Width = 120;
    Tree.Band(1)->Width = 260;
    Tree.ColumnAutoWidth = true;
    Tree.CellAutoHeight = true;
    Tree.setColumnWidth(3, 77);
    Data.SetColMask(0x1D);
    Tree.SaveLayout(QStringLiteral("TreeLayout\\"), skUserVersion);

    // Each stored value is now changed to something else, so a value that the load skipped would
    // show up below.
    Tree.Band(0)->Width = 1;
    Tree.Band(1)->Width = 2;
    Tree.ColumnAutoWidth = false;
    Tree.CellAutoHeight = false;
    Tree.setColumnWidth(3, 30);
    Data.SetColMask(0x1F);
    // Replaces the mask just saved, 0x1D, with another in hexadecimal text. 0x7 has bits 0 to 2
    // set, so columns 3 and 4 must be hidden after the load.
    WriteSettingStr(QStringLiteral("0x7"), QStringLiteral("TreeLayout\\"), QStringLiteral("ColMask"), skUserVersion);
    Tree.LoadLayout(QStringLiteral("TreeLayout\\"), skUserVersion);
    EXPECT_EQ(Tree.Band(0)->Width, 120) << "each band keeps its own width";
    EXPECT_EQ(Tree.Band(1)->Width, 260);
    EXPECT_TRUE(Tree.ColumnAutoWidth);
    EXPECT_TRUE(Tree.CellAutoHeight);
    // Read from the column itself, because Qt's header reports a width of 0 for a hidden section.
    // The stored width comes back although the mask hides the column.
    EXPECT_EQ(Tree.Column(3)->Width, 77);
    EXPECT_EQ(Data.ColMask(), 7);
    EXPECT_TRUE(Tree.isColumnHidden(3));
}

TEST_F(TTreeWindow, PaintedTreeShowsSpannedCellCheckBoxAndDropLine)
{
    // Long enough to need more than the name's own 130 pixels.
    Items[1]->Caption = QStringLiteral("Wohnen mit einem langen Namen über die Notiz");
    Tree.viewport()->update();
    const QImage plain = Tree.viewport()->grab().toImage();
    SaveShot(Tree, "treelist_spanned");
    // The name's text runs on over the note's column.
    const QRect note = Tree.visualRect(Tree.IndexOf(Node(1), 1));
    // Counts the pixels darker than mid-grey, leaving out a margin of 2 pixels so that cell
    // borders do not count as text.
    int dark = 0;
    for (int x = note.left() + 2; x < note.right() - 2; ++x)
        for (int y = note.top() + 2; y < note.bottom() - 2; ++y)
            dark += qGray(plain.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
    // The check box is drawn checked and unchecked differently.
    const QRect on = Tree.visualRect(Tree.IndexOf(Node(2), 2));
    const QRect off = Tree.visualRect(Tree.IndexOf(Node(3), 2));
    // One pixel is cut off at the top and the bottom, so the lines between the rows play no part
    // in the comparison.
    EXPECT_NE(plain.copy(on.adjusted(0, 1, 0, -1)), plain.copy(off.adjusted(0, 1, 0, -1).translated(0, 0)));

    Tree.selectionModel()->clearSelection();
    Tree.SetFocusedNode(Node(3));
    Tree.DoStartDrag();
    const QRect room = Tree.visualRect(Tree.IndexOf(Node(2), 0));
    Tree.DragOverAt(QPoint(room.left() + 4, room.top() + 2));
    ASSERT_EQ(Tree.DropMode(), dropInsertAbove);
    const QImage dragging = Tree.viewport()->grab().toImage();
    SaveShot(Tree, "treelist_drag");
    const QRect focused = Tree.visualRect(Tree.IndexOf(Tree.FocusedNode(), 0));
    // The drop line is looked for near the right edge of the viewport, so it must run across the
    // row and not just under the name.
    EXPECT_EQ(dragging.pixelColor(Tree.viewport()->width() - 5, focused.top() + 1), QColor(Qt::black));
    Tree.EndDrag();
}
