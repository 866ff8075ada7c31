// The look-up list: cell layout, pop-up columns and placement, keyboard and mouse, choosing.
#include "records/fields/LookUpFields.h"
#include "records/gui/LookUpList.h"
#include "records/lookups/DrawingLookUps.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A single-colour pixmap: the layout only measures its size, so the picture itself does not
// matter.
QPixmap Glyph(int w, int h, Qt::GlobalColor color = Qt::darkBlue)
{
    QPixmap pixmap(w, h);
    pixmap.fill(color);
    return pixmap;
}

// A look-up of N entries "E0", "E1", ... with ids 0, 1, ...
void Fill(TLookUp &lookUp, int n, const QPixmap *glyph = nullptr)
{
    // The index i doubles as the id, and the IdStr is "S0", "S1", ... so that a test can tell from
    // the returned text which property it came from.
    for (int i = 0; i < n; ++i) {
        TLookUpItem *item = lookUp.AddNewItem(QStringLiteral("E%1").arg(i), QStringLiteral("S%1").arg(i), i);
        // The entries share one pixmap, so the widest measured glyph is simply the width of that
        // pixmap. Without a glyph the entries are text only.
        if (glyph)
            item->SetGlyph(glyph);
    }
}

// A closed list is destroyed through a deferred delete. processEvents alone need not deliver such
// an event outside a running event loop, so it is sent explicitly first. Tests that look at a
// QPointer or want the old list gone have to call this before checking.
void ProcessDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Records what a list hands to its callback: the number of calls, and the text and prefix of the
// latest one. Calls tells a choice with an empty text from no choice at all.
struct TChoice {
    int Calls = 0;
    QString Text;
    QString Prefix;
    TSetTextEvent Event()
    {
        // The lambda keeps a pointer to this object, so the TChoice must outlive the list that
        // holds the callback and must not move. Assigning a fresh TChoice to the same variable is
        // fine, since the address stays.
        return [this](QObject *, const QString &text, const QString &prefix) {
            ++Calls;
            Text = text;
            Prefix = prefix;
        };
    }
};

} // namespace

// Seven entries in three columns need three rows, so entry i lies in column i / 3 and row i % 3:
// entry 5 is in column 1, row 2, and entry 6 alone starts column 2. The cells begin one pixel in
// from the left and top edges, hence the + 1 in both checks.
TEST(LookUpListLayout, SevenEntriesInThreeColumnsFillColumnByColumn)
{
    TLookUp lookUp;
    Fill(lookUp, 7);
    TLookUpList list;
    list.SetColumns(3);
    list.SetLookUp(&lookUp);
    EXPECT_EQ(list.Layout().RowsPerColumn, 3);
    const int expectedColumn[] = {0, 0, 0, 1, 1, 1, 2};
    const int expectedRow[] = {0, 1, 2, 0, 1, 2, 0};
    const int width = list.Layout().ColumnWidth;
    const int height = list.Layout().RowHeight;
    for (int i = 0; i < 7; ++i) {
        const QRect cell = list.ItemRect(i);
        EXPECT_EQ(cell.left(), expectedColumn[i] * width + 1) << i;
        EXPECT_EQ(cell.top(), expectedRow[i] * height + 1) << i;
    }
    // The hit test finds every cell again from a point inside it.
    for (int i = 0; i < 7; ++i) {
        const QPoint centre = list.ItemRect(i).center();
        EXPECT_EQ(list.HitTest(centre.x(), centre.y()), i);
    }
    // Below the last cell of the third column the hit test clamps to the last entry.
    const QRect last = list.ItemRect(6);
    // The point lies in column 2, row 2, which would be index 2 * 3 + 2 = 8. Entry 6 is the last
    // one, so the answer is 6 and not -1.
    EXPECT_EQ(list.HitTest(last.center().x(), last.top() + 2 * height), 6);
}

// The flat column is the glyph plus the three margins: 16 + 3 + 2 + 1 = 22. Slim rows change only
// the height, which drops from 22 to the bare glyph height of 16, while margins and widths stay
// the same.
TEST(LookUpListLayout, FlatGlyphListWithTwelvePointFont)
{
    const QPixmap glyph = Glyph(16, 16);
    TLookUp lookUp;
    Fill(lookUp, 4, &glyph);
    for (const bool slim : {false, true}) {
        TLookUpList list;
        QFont font = list.font();
        font.setPointSize(12);
        list.setFont(font);
        list.SetStyle(TLookUpListStyle::lsFlat);
        list.SetDisplayStyle(TDisplayStyle::dsGlyph);
        list.SetColumns(2);
        // The slim setting belongs to the look-up and not to the list, so it is set before the
        // look-up is handed over and the cells are read.
        lookUp.SetSlimRows(slim);
        list.SetLookUp(&lookUp);
        const TLookUpListLayout &l = list.Layout();
        EXPECT_EQ(l.PictureWidth, 16);
        EXPECT_EQ(l.M1, 3);
        EXPECT_EQ(l.M2, 2);
        EXPECT_EQ(l.M3, 1);
        EXPECT_EQ(l.ColumnWidth, 22);
        EXPECT_EQ(l.PictureCellWidth, 22);
        EXPECT_EQ(l.RowHeight, slim ? 16 : 22);
        // Four entries in two columns make two rows, so entry 2 is the top of the second column.
        // It starts 23 pixels right of entry 0, one more than ColumnWidth.
        EXPECT_EQ(list.ItemRect(2).left() - list.ItemRect(0).left(), 23);
    }
}

// Calls the cell calculation directly with measures filled in by hand, so no font or widget has a
// say in the numbers. The same m is changed step by step, which means each block builds on the
// values left by the one before it.
TEST(LookUpListLayout, BorderStylesAndSizes)
{
    TLookUpListMeasures m;
    m.Count = 5;
    m.DisplayStyle = TDisplayStyle::dsCaption;
    m.Flat = true;
    m.FontSize = 9;
    m.MaxTextWidth = 40;
    m.TextHeight = 14;
    const TLookUpListLayout single = CalcLookUpListCells(m);
    m.BorderStyle = TLookUpListBorderStyle::bsEveryItem;
    const TLookUpListLayout every = CalcLookUpListCells(m);
    // Separate borders cost three pixels in each direction, the strip in which the shadow of a
    // cell is drawn.
    EXPECT_EQ(every.ColumnWidth, single.ColumnWidth + 3);
    EXPECT_EQ(every.RowHeight, single.RowHeight + 3);
    // Text without images: m1 + m2 + 1 wider, 4 higher.
    EXPECT_EQ(single.ColumnWidth, 40 + 2 + 2 + 1);
    EXPECT_EQ(single.RowHeight, 18);
    // A placed list adds four pixels to its cells in both directions: 45 + 4 = 49 wide and 5 * 18
    // + 4 = 94 high for the five rows of one column.
    EXPECT_EQ(PlacedLookUpListSize(single), QSize(45 + 4, 5 * 18 + 4));
    // Picture styles without a measured picture: 30 pixels, rows at least 30.
    m.BorderStyle = TLookUpListBorderStyle::bsSingle;
    m.DisplayStyle = TDisplayStyle::dsCaptionPicture;
    const TLookUpListLayout picture = CalcLookUpListCells(m);
    EXPECT_EQ(picture.PictureWidth, 30);
    EXPECT_EQ(picture.RowHeight, 30 + 2 * 1 + 4 + 2 - 2); // m3 = trunc(30 / 32) + 1 = 1
    // Raised lists: no extra pixels around the images.
    m.Flat = false;
    m.DisplayStyle = TDisplayStyle::dsGlyph;
    m.MaxGlyphWidth = m.MaxGlyphHeight = 16;
    const TLookUpListLayout raised = CalcLookUpListCells(m);
    EXPECT_EQ(raised.ColumnWidth, 16 + 2);
    EXPECT_EQ(raised.RowHeight, 16 + 2);
    EXPECT_EQ(raised.PictureCellWidth, 18);
    // No cells: nothing measured, no hit.
    m.Count = 0;
    const TLookUpListLayout empty = CalcLookUpListCells(m);
    EXPECT_EQ(empty.RowHeight, 0);
    // The hit test normally clamps to the last entry, but an empty layout has none, so it must
    // answer -1 even for a point well inside the window.
    EXPECT_EQ(LookUpListHitTest(empty, 5, 5), -1);
}

// CalcPopupColumns changes the layout it is given. The later blocks therefore work on copies of l,
// which still carry the five columns of the first calculation and show that old values are
// overwritten.
TEST(LookUpListLayout, PopupColumnsFollowTheSpaceOnTheMonitor)
{
    TLookUpListLayout l;
    l.Count = 30;
    l.RowHeight = 20;
    l.ColumnWidth = 60;
    l.Flat = true;
    // The anchor's bottom lies 140 pixels above the monitor's lower edge: 136 pixels below, as
    // many above.
    const int monitorHeight = 300;
    const QRect anchor(100, monitorHeight - 140 - 20, 80, 20);
    // 140 pixels less 4 for the frame leave 136, and 136 / 20 gives 6 whole rows. Thirty entries
    // then need 30 / 6 = 5 columns, and 5 * 60 = 300 pixels fit the screen width of 4000.
    CalcPopupColumns(l, anchor, monitorHeight, 4000);
    EXPECT_EQ(l.Columns, 5);
    EXPECT_EQ(l.RowsPerColumn, 6);
    // Wider than high with more room above: the rows use the space above.
    TLookUpListLayout wide = l;
    // With the 136 pixels below, the list would be 5 * 60 = 300 wide and only 120 high. The anchor
    // starts at 608, so there is far more room above it, and the rows are counted again from
    // there. In the first case above and below were equal, so nothing was gained by switching.
    const QRect low(100, 768 - 140 - 20, 80, 20);
    CalcPopupColumns(wide, low, 768, 4000);
    EXPECT_EQ(wide.RowsPerColumn, 30); // (604 - 4) / 20 = 30 rows: one column
    EXPECT_EQ(wide.Columns, 1);
    // An empty anchor gives one column.
    TLookUpListLayout single = l;
    // Without an anchor there is no space to measure: the thirty rows stay in one column, although
    // their 600 pixels exceed the monitor height of 300.
    CalcPopupColumns(single, QRect(), monitorHeight, 4000);
    EXPECT_EQ(single.Columns, 1);
    EXPECT_EQ(single.RowsPerColumn, 30);
    // A screen narrower than the estimate: rows from the whole monitor height.
    TLookUpListLayout narrow = l;
    // Five columns of 60 pixels do not fit into a width of 100, so the whole height counts: (300 -
    // 4) / 20 = 14 rows. Thirty entries then take three columns, and spreading them evenly gives
    // 10 rows in each, not 14.
    CalcPopupColumns(narrow, anchor, monitorHeight, 100);
    EXPECT_EQ(narrow.RowsPerColumn, 10); // 14 rows: 3 columns
}

TEST(LookUpListLayout, PopupPlacementAtRectAndOwner)
{
    // The list is 100 wide and 200 high on a screen 1024 wide and 768 high. An anchor ending at
    // 120 leaves room down to 320. One ending at 720 would need 920, so the list goes up to 700 -
    // 200 = 500. For the tall anchor both 700 + 200 and 100 - 200 fall off the screen, so the list
    // moves beside it to x = 50 + 40 = 90. The last correction is sideways: 1024 - 100 = 924.
    const QSize size(100, 200);
    // Below the anchor when there is room.
    EXPECT_EQ(PlacePopupAtRect(QRect(50, 100, 40, 20), size, QPoint(), 768, 1024), QPoint(50, 120));
    // Near the bottom: above it.
    EXPECT_EQ(PlacePopupAtRect(QRect(50, 700, 40, 20), size, QPoint(), 768, 1024), QPoint(50, 500));
    // No room above either: right of the anchor, at the top.
    EXPECT_EQ(PlacePopupAtRect(QRect(50, 100, 40, 600), size, QPoint(), 768, 1024), QPoint(90, 0));
    // Pulled back to end at the screen's width.
    EXPECT_EQ(PlacePopupAtRect(QRect(1000, 100, 20, 20), size, QPoint(), 768, 1024), QPoint(924, 120));
    // An empty anchor keeps the position.
    EXPECT_EQ(PlacePopupAtRect(QRect(), size, QPoint(7, 8), 768, 1024), QPoint(7, 8));

    const QSize desktop(1024, 768);
    // Under a wide owner, right-aligned.
    const QRect owner(100, 100, 300, 20);
    // The right edges meet: 100 + 300 - 100 = 300. The last argument is the horizontal mouse
    // position; at 1000 it is not left of the list, so it changes nothing here.
    EXPECT_EQ(PlacePopupAtOwner(owner, owner.topLeft(), size, QPoint(), desktop, 1000), QPoint(300, 120));
    // Near the bottom of the screen: above the owner.
    const QRect low(100, 700, 300, 20);
    EXPECT_EQ(PlacePopupAtOwner(low, low.topLeft(), size, QPoint(), desktop, 1000), QPoint(300, 500));
    // No room above either: at the top of the screen beside the owner.
    const QRect tall(100, 100, 300, 650);
    EXPECT_EQ(PlacePopupAtOwner(tall, tall.topLeft(), size, QPoint(), desktop, 2000).y(), 0);
    // The mouse left of the list centres the list on it, not left of the owner.
    EXPECT_EQ(PlacePopupAtOwner(owner, owner.topLeft(), size, QPoint(), desktop, 200), QPoint(150, 120));
    // Centring on 110 would put the list at 110 - 50 = 60, which is left of the owner, so it stops
    // at the owner's left edge of 100. With the mouse at 200 the centred position 150 is far
    // enough to the right and is kept.
    EXPECT_EQ(PlacePopupAtOwner(owner, owner.topLeft(), size, QPoint(), desktop, 110), QPoint(100, 120));
}

// Gives each pop-up test a shown window with a line edit as the owner and a look-up of eight
// entries, E0 to E7. Lists open through Open, and what they return lands in Choice.
class LookUpPopupTest : public ::testing::Test {
protected:
    LookUpPopupTest()
    {
        Window.resize(400, 300);
        Edit = new QLineEdit(&Window);
        Edit->setGeometry(10, 10, 150, 22);
        Window.show();
        Fill(LookUp, 8);
    }
    ~LookUpPopupTest() override
    {
        // The current pop-up is shared by the whole program, so a list left open by one test would
        // still be there in the next. It also works with LookUp, Edit and Choice, so it is closed
        // and destroyed here, before the members go.
        if (TCustomLookUpList *popup = TCustomLookUpList::CurrentPopup())
            popup->CloseList();
        ProcessDeletes();
    }
    // PullDown does not return the list, so it is fetched as the current pop-up. The result is
    // null when no list opened or it is of another type, which is why the tests assert on it
    // before use. The pointer becomes invalid once the closed list has been deleted.
    TLookUpList *Open(TReturnStr returnStr = TReturnStr::rsCaption)
    {
        LookUp.PullDown(Edit, returnStr, Choice.Event(), QString(), nullptr);
        return qobject_cast<TLookUpList *>(TCustomLookUpList::CurrentPopup());
    }
    QWidget Window;
    // Owned by Window as its child, so it needs no delete of its own.
    QLineEdit *Edit = nullptr;
    TLookUp LookUp;
    TChoice Choice;
};

TEST_F(LookUpPopupTest, KeyboardNavigationAndChoice)
{
    TLookUpList *list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsPopup());
    EXPECT_EQ(list->LookUp(), &LookUp);
    // Nothing is hot at first, so the first Down goes from -1 to entry 0 and does not skip it.
    EXPECT_EQ(list->HotIndex(), -1);
    // Keys typed into the edit reach the pop-up.
    QTest::keyClick(Edit, Qt::Key_Down);
    EXPECT_EQ(list->HotIndex(), 0);
    QTest::keyClick(Edit, Qt::Key_Up);
    EXPECT_EQ(list->HotIndex(), 0); // clamped
    // Right on the last column clamps to the last entry; Tab from the last goes to the first.
    const int rows = list->Layout().RowsPerColumn;
    // One press more than there are columns, so the last press surely starts in the last column,
    // however many columns the screen allows.
    for (int i = 0; i < list->Layout().Columns + 1; ++i)
        QTest::keyClick(Edit, Qt::Key_Right);
    EXPECT_EQ(list->HotIndex(), qMin(7, rows * list->Layout().Columns));
    EXPECT_EQ(list->HotIndex(), 7);
    // Tab wraps around at the end, whereas the arrow keys stop there.
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_EQ(list->HotIndex(), 0);
    // Letters are left to others: the list stays open, nothing chosen.
    QTest::keyClick(list, Qt::Key_A);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), list);
    // Enter on a disabled entry moves to the first entry instead of choosing.
    LookUp.GetItem(3)->SetEnabled(false);
    // Three steps from entry 0 lead to entry 3: the arrow keys stop on a disabled entry and do not
    // pass over it.
    QTest::keyClick(Edit, Qt::Key_Down);
    QTest::keyClick(Edit, Qt::Key_Down);
    QTest::keyClick(Edit, Qt::Key_Down);
    EXPECT_EQ(list->HotIndex(), 3);
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(list->HotIndex(), 0);
    EXPECT_EQ(Choice.Calls, 0);
    QTest::keyClick(Edit, Qt::Key_Down);
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(Choice.Calls, 1);
    EXPECT_EQ(Choice.Text, QStringLiteral("E1"));
    EXPECT_EQ(LookUp.LastPickedIndex, 1);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), nullptr);
    // The choice has closed the list, but the object still exists until its deferred delete runs.
    // The guard has to be taken in between, or it would point to a destroyed list.
    const QPointer<TLookUpList> gone(list);
    ProcessDeletes();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(LookUpPopupTest, EscapeClosesWithoutChoice)
{
    const QPointer<TLookUpList> list = Open();
    ASSERT_TRUE(list);
    // An entry is made hot first, so there is something that could be chosen and a missing call is
    // due to Escape alone.
    QTest::keyClick(Edit, Qt::Key_Down);
    QTest::keyClick(Edit, Qt::Key_Escape);
    EXPECT_EQ(Choice.Calls, 0);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), nullptr);
    ProcessDeletes();
    EXPECT_TRUE(list.isNull());
}

TEST_F(LookUpPopupTest, ReturnedTextByReturnStr)
{
    // Removes the eight entries of the fixture so that index 0 is the entry with the bars.
    LookUp.Clear();
    LookUp.AddNewItem(QStringLiteral("Rohr|Stahlrohr"), QStringLiteral("ST|x"), 12, QStringLiteral("Rohr|Stahlrohr"));
    // The bar splits the strings: the caption and the IdStr return the part before it, the hint
    // the part behind it. rsNo still counts as a choice: the callback runs once, with an empty
    // text.
    const struct {
        TReturnStr ReturnStr;
        QString Expected;
    } cases[] = {
        {TReturnStr::rsCaption, QStringLiteral("Rohr")},
        {TReturnStr::rsHint, QStringLiteral("Stahlrohr")},
        {TReturnStr::rsId, QStringLiteral("12")},
        {TReturnStr::rsIdStr, QStringLiteral("ST")},
        {TReturnStr::rsNo, QString()},
    };
    for (const auto &c : cases) {
        Choice = TChoice();
        TLookUpList *list = Open(c.ReturnStr);
        ASSERT_NE(list, nullptr);
        list->SelectIndex(0);
        EXPECT_EQ(Choice.Calls, 1);
        EXPECT_EQ(Choice.Text, c.Expected) << int(c.ReturnStr);
        // Clears away the closed list before the next round opens one for the same owner.
        ProcessDeletes();
    }
}

TEST_F(LookUpPopupTest, MouseChoosesAndClicksOutsideFollowTheRules)
{
    TLookUpList *list = Open();
    ASSERT_NE(list, nullptr);
    const QPoint cell = list->ItemRect(2).center();
    // Moving over a cell is enough to make it hot; no button is needed.
    QTest::mouseMove(list, cell);
    EXPECT_EQ(list->HotIndex(), 2);
    // A right click elsewhere does nothing.
    QTest::mouseClick(&Window, Qt::RightButton, {}, QPoint(300, 250));
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), list);
    // A left click elsewhere closes the list and still reaches the clicked window.
    int pressed = 0;
    struct TPressCounter : QObject {
        int *Count;
        explicit TPressCounter(int *count) : Count(count) {}
        // Returning false passes the event on, so counting does not change what the window
        // receives. The count shows that the list did not swallow the click that closed it.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*Count;
            return false;
        }
    } counter(&pressed);
    Window.installEventFilter(&counter);
    QTest::mousePress(&Window, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseRelease(&Window, Qt::LeftButton, {}, QPoint(300, 250));
    Window.removeEventFilter(&counter);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), nullptr);
    EXPECT_EQ(Choice.Calls, 0);
    ProcessDeletes();
    // A release over an entry chooses it.
    list = Open();
    ASSERT_NE(list, nullptr);
    QTest::mouseMove(list, list->ItemRect(4).center());
    // The click sends a press and a release. The press inside the list must not close it, so that
    // the release can still make the choice.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->ItemRect(4).center());
    EXPECT_EQ(Choice.Calls, 1);
    EXPECT_EQ(Choice.Text, QStringLiteral("E4"));
}

TEST_F(LookUpPopupTest, SecondPopupClosesTheFirstAndDeactivationClosesIt)
{
    const QPointer<TLookUpList> first = Open();
    ASSERT_TRUE(first);
    // A second look-up with the same owner, so it is the new pop-up that closes the first one and
    // not a change of owner.
    TLookUp other;
    Fill(other, 3);
    other.PullDown(Edit, TReturnStr::rsCaption, Choice.Event(), QString(), nullptr);
    TCustomLookUpList *second = TCustomLookUpList::CurrentPopup();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    ProcessDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), second);
    // The owner's window coming to the front again keeps it open.
    QEvent activate(QEvent::WindowActivate);
    // The event goes to the window and not to the list, so the list has to notice what happens to
    // other windows. sendEvent delivers at once and does not take the event over, which lets the
    // same object serve again below.
    QApplication::sendEvent(&Window, &activate);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), second);
    // Another window of the program becomes active: the pop-up closes.
    QWidget otherWindow;
    QApplication::sendEvent(&otherWindow, &activate);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), nullptr);
    ProcessDeletes();
    // Alt-Tab to another program closes it as well.
    Open();
    ASSERT_NE(TCustomLookUpList::CurrentPopup(), nullptr);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    // Works off the queue before the check, so that a close which is posted rather than carried
    // out at once counts too.
    QCoreApplication::processEvents();
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), nullptr);
}

TEST_F(LookUpPopupTest, EditEntryRunsTheItemEditorAndHandsItsText)
{
    // The edit cell comes behind the entries: with entries 0 to 7 it has index 8 and brings the
    // count to 9.
    LookUp.SetAddEditItem(true);
    int edits = 0;
    // Stands in for an editor dialog. It passes its result to the setter it was given, and that
    // text has to arrive in Choice just like that of a chosen entry.
    LookUp.OnEditItems = [&](QObject *sender, TSetTextEvent onSetText) {
        ++edits;
        EXPECT_EQ(sender, Edit);
        onSetText(nullptr, QStringLiteral("Neu"), QString());
    };
    TLookUpList *list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CellCount(), 9);
    EXPECT_EQ(list->GetItemCaption(8, false), QStringLiteral("Bearbeiten"));
    EXPECT_EQ(list->GetItemHint(8), QStringLiteral("Hinzufügen und Löschen von Listenelementen."));
    EXPECT_TRUE(list->IsItemEnabled(8));
    list->SelectIndex(8);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Choice.Text, QStringLiteral("Neu"));
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), nullptr);
}

TEST_F(LookUpPopupTest, TemporaryLookUpGoesWithItsList)
{
    // The edit is the parent and lives on after the test, so it cannot be the one that deletes the
    // look-up. A cleared guard therefore shows that the look-up went with its list. It has to be
    // created with new for that.
    auto *temporary = new TLookUp(Edit);
    temporary->FreeWithList = true;
    Fill(*temporary, 2);
    const QPointer<TLookUp> guard(temporary);
    temporary->PullDown(Edit, TReturnStr::rsCaption, Choice.Event(), QString(), nullptr);
    ASSERT_NE(TCustomLookUpList::CurrentPopup(), nullptr);
    TCustomLookUpList::CurrentPopup()->CloseList();
    ProcessDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(LookUpPopupTest, FailingCallbackLeavesThePopupReferenceConsistent)
{
    TLookUpList placed(&Window);
    placed.SetLookUp(&LookUp);
    // The exception leaves SelectIndex halfway through. The pop-up opened by another list must
    // still be the current one afterwards, so no change made for the choice may be left behind.
    placed.OnSetText = [](QObject *, const QString &, const QString &) { throw std::runtime_error("handler"); };
    TLookUpList *popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_THROW(placed.SelectIndex(1), std::runtime_error);
    EXPECT_EQ(TCustomLookUpList::CurrentPopup(), popup);
}

TEST_F(LookUpPopupTest, BooleanChoiceShowsTrueThenFalse)
{
    TImageList glyphs(16, 16);
    // Each image gets its own red value, so one pixel tells which was used: image 25 has 200 and
    // image 26 has 208. The largest, 29 * 8 = 232, still fits into a colour channel.
    for (int i = 0; i < 30; ++i) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(i * 8, 0, 0));
        glyphs.Add(image);
    }
    TLookUpList *list = nullptr;
    {
        // The glyph source is set only for this block, while the glyphs are compared after it. The
        // entries must therefore have received their images when the list was built.
        const TScopedValue glyphSource(LookUpEnvironment().ProgramGlyphs, std::function<TImageList *()>([&glyphs] { return &glyphs; }));
        list = ShowBooleanPullDown(Edit, {QStringLiteral("Ja"), QStringLiteral("Nein")}, Choice.Event());
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemCaption(0, false), QStringLiteral("Ja"));
    EXPECT_EQ(list->GetItemCaption(1, false), QStringLiteral("Nein"));
    EXPECT_EQ(list->GetItemGlyph(0).pixelColor(3, 3), glyphs.Image(25).pixelColor(3, 3));
    EXPECT_EQ(list->GetItemGlyph(1).pixelColor(3, 3), glyphs.Image(26).pixelColor(3, 3));
    list->SelectIndex(1);
    EXPECT_EQ(Choice.Text, QStringLiteral("Nein"));
}

TEST_F(LookUpPopupTest, LookUpFieldPullDownOpensTheList)
{
    TDataLookUpField field;
    field.SetLookUp(&LookUp);
    QString chosen;
    // The field opens the list of its own look-up, and the callback takes only the text. The list
    // becomes the current pop-up as with a direct PullDown, so it can be fetched and checked in
    // the same way.
    EXPECT_TRUE(field.PullDown(Edit, QString(), 0, 0, 0, 0, [&](const QString &text) { chosen = text; }, nullptr));
    auto *list = qobject_cast<TLookUpList *>(TCustomLookUpList::CurrentPopup());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->LookUp(), &LookUp);
    list->SelectIndex(5);
    EXPECT_EQ(chosen, QStringLiteral("E5"));
}

TEST_F(LookUpPopupTest, ColourListOffersAnotherColourThroughItsEditing)
{
    TColorLookUp colors;
    colors.RGBColors = true;
    int edits = 0;
    // The handler only counts and never calls the setter it is given. Choosing entry 23 therefore
    // leaves Choice untouched: the list itself must not return that entry's caption.
    colors.OnEditItems = [&](QObject *, TSetTextEvent) { ++edits; };
    colors.PullDown(Edit, TReturnStr::rsCaption, Choice.Event(), QString(), nullptr);
    auto *list = qobject_cast<TLookUpList *>(TCustomLookUpList::CurrentPopup());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCaption(23, false), QStringLiteral("Kein Standard"));
    list->SelectIndex(23);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Choice.Calls, 0);
    // An ordinary colour is chosen as usual.
    colors.PullDown(Edit, TReturnStr::rsCaption, Choice.Event(), QString(), nullptr);
    list = qobject_cast<TLookUpList *>(TCustomLookUpList::CurrentPopup());
    ASSERT_NE(list, nullptr);
    list->SelectIndex(5);
    EXPECT_EQ(Choice.Text, QStringLiteral("Rot"));
}

TEST(LookUpListActions, PlacedListFollowsAndRunsItsActions)
{
    QWidget window;
    TActionsLookUp lookUp;
    QAction draw(QStringLiteral("Zeichnen"));
    QAction erase(QStringLiteral("Löschen"));
    // Entries follow the order of adding: drawing is index 0, erasing index 1.
    lookUp.AddAction(&draw);
    lookUp.AddAction(&erase);
    int drawn = 0;
    QObject::connect(&draw, &QAction::triggered, [&] { ++drawn; });
    // The list is on the stack and is also a child of window. It has to be declared after window
    // so that it is destroyed first and removes itself from its parent; the other way round the
    // window would delete it as well.
    TLookUpList list(&window);
    list.SetLookUp(&lookUp);
    window.show();
    EXPECT_TRUE(list.ActionsTimerActive());
    erase.setEnabled(false);
    // The state is read from the action straight away, without waiting for the timer to fire.
    EXPECT_FALSE(list.IsItemEnabled(1));
    EXPECT_TRUE(list.IsItemEnabled(0));
    list.SelectIndex(0);
    EXPECT_EQ(drawn, 1);
    // A placed list stays after a choice.
    EXPECT_FALSE(list.IsClosing());
}
