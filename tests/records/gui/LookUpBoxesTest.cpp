// Look-up combo and list boxes and pull-down look-up actions.
#include "platform/ImageList.h"
#include "records/gui/LookUpBoxes.h"
#include "records/gui/LookUpList.h"
#include "records/lookups/LookUpAction.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Entry i gets the text id "ID" plus i and the number i + 10, so the second caption has "ID1" and
// 11. The tests below rely on these values.
void Fill(TLookUp &lookUp, const QStringList &captions)
{
    for (int i = 0; i < captions.size(); ++i)
        lookUp.AddNewItem(captions[i], QStringLiteral("ID%1").arg(i), i + 10);
}

} // namespace

TEST(LookUpComboBox, EditEntryIsLastAndRestoresTheSelection)
{
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    lookUp.SetAddEditItem(true);
    TLookUpComboBox box;
    box.SetLookUp(&lookUp);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(2), QStringLiteral("Bearbeiten"));
    box.SetText(QStringLiteral("Stahl"));
    // The list is opened and closed while Stahl is selected, so index 1 is the selection to return
    // to when the edit line is chosen.
    box.showPopup();
    box.hidePopup();
    // The editor adds an entry and hands its text back.
    int edits = 0;
    lookUp.OnEditItems = [&](QObject *sender, TSetTextEvent onSetText) {
        ++edits;
        EXPECT_EQ(sender, &box);
        // While the editor runs the previous selection is back.
        EXPECT_EQ(box.currentIndex(), 1);
        // The new entry takes index 2 and moves the edit line from 2 to 3. The look-up has to hold
        // PEX before the text is handed back, so that the box finds a line to select.
        lookUp.AddNewItem(QStringLiteral("PEX"), QStringLiteral("ID2"), 12);
        lookUp.Changed();
        onSetText(nullptr, QStringLiteral("PEX"), QString());
    };
    // These two calls stand for the user choosing the edit line. The editor runs once for the
    // pair, and since the edit line is no value, the box never ends up showing its caption.
    box.setCurrentIndex(2);
    box.Change();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(box.Text(), QStringLiteral("PEX"));
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.itemText(3), QStringLiteral("Bearbeiten"));
    // An editor that hands nothing back leaves the previous selection.
    lookUp.OnEditItems = [&](QObject *, TSetTextEvent) { ++edits; };
    box.showPopup();
    box.hidePopup();
    box.setCurrentIndex(3);
    box.Change();
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(box.Text(), QStringLiteral("PEX"));
    EXPECT_EQ(box.currentIndex(), 2);
}

TEST(LookUpComboBox, RefillKeepsTextsAndSelectionByText)
{
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("A&ußen"), QStringLiteral("Innen")});
    TLookUpComboBox box;
    box.SetLookUp(&lookUp);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Außen")); // ampersands removed
    box.SetText(QStringLiteral("Innen"));
    // The list changes: the selection follows the text to its new line.
    lookUp.Items()->InsertAt(0, [] {
        auto *item = new TLookUpItem;
        item->StoreRaw(QStringLiteral("Decke"), QString(), QString(), 7, -1);
        return item;
    }());
    // The line went in through Items() and not through AddNewItem, so the change is announced by
    // hand. Innen then moves from index 1 to 2 and the selection moves with it.
    lookUp.Changed();
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.Text(), QStringLiteral("Innen"));
    // A typed text that matches no line stays, with no line selected.
    box.SetText(QStringLiteral("Boden"));
    box.RefillItems();
    EXPECT_EQ(box.Text(), QStringLiteral("Boden"));
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(LookUpComboBox, DisplayTextsLineHeightsAndLookUpEnd)
{
    // Allocated on the heap because the test frees it while the box is still alive.
    auto *lookUp = new TLookUp;
    Fill(*lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    TLookUpComboBox box;
    box.SetLookUp(lookUp);
    box.SetDisplayStyle(TDisplayStyle::dsIdStr);
    // The display style changes only what GetDisplayText returns. The combo's own item text stays
    // the caption, which is what the selection by text works with.
    EXPECT_EQ(box.GetDisplayText(1, false), QStringLiteral("ID1"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Stahl"));
    box.SetDisplayStyle(TDisplayStyle::dsId);
    EXPECT_EQ(box.GetDisplayText(0, false), QStringLiteral("10"));
    // Every line has the control's height whatever the look-up's measuring reports.
    lookUp->OnMeasureItem = [](QObject *, QPainter *, TDisplayStyle, int, int &, int &itemHeight, int &) {
        itemHeight = 40;
    };
    box.SetItemHeight(18);
    EXPECT_EQ(box.MeasureItem(0), 18);
    EXPECT_EQ(box.MeasureItem(1), 18);
    // A freed look-up leaves an empty box.
    delete lookUp;
    // The box must drop its pointer by itself when the look-up is destroyed; a kept pointer would
    // dangle here.
    EXPECT_EQ(box.LookUp(), nullptr);
    EXPECT_EQ(box.count(), 0);
}

// Both look-up boxes follow their look-up alike: its changes refill them, a freed look-up leaves
// them empty, a freed box is no longer told of changes, and lines answer from their entries.
TEST(LookUpBoxes, ComboAndListFollowTheirLookUpAlike)
{
    // The combo and the list box are handled through QWidget pointers, so each kind brings
    // functions that cast back to its own type. Source has to go through the concrete type as
    // well, since QWidget and TLookUpBoxSource are unrelated bases.
    struct TKind {
        const char *Name;
        std::function<QWidget *()> Make;
        std::function<void(QWidget *, TCustomLookUp *)> Set;
        std::function<int(QWidget *)> Lines;
        std::function<TLookUpBoxSource *(QWidget *)> Source;
    };
    const TKind kinds[] = {
        {"combo", [] { return static_cast<QWidget *>(new TLookUpComboBox); },
         [](QWidget *b, TCustomLookUp *l) { static_cast<TLookUpComboBox *>(b)->SetLookUp(l); },
         [](QWidget *b) { return static_cast<TLookUpComboBox *>(b)->count(); },
         [](QWidget *b) -> TLookUpBoxSource * { return static_cast<TLookUpComboBox *>(b); }},
        {"list", [] { return static_cast<QWidget *>(new TLookUpListBox); },
         [](QWidget *b, TCustomLookUp *l) { static_cast<TLookUpListBox *>(b)->SetLookUp(l); },
         [](QWidget *b) { return static_cast<TLookUpListBox *>(b)->count(); },
         [](QWidget *b) -> TLookUpBoxSource * { return static_cast<TLookUpListBox *>(b); }},
    };
    for (const TKind &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        auto *lookUp = new TLookUp;
        Fill(*lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
        std::unique_ptr<QWidget> box(kind.Make());
        kind.Set(box.get(), lookUp);
        EXPECT_EQ(kind.Lines(box.get()), 2);
        lookUp->AddNewItem(QStringLiteral("PEX"), QStringLiteral("ID2"), 12);
        // AddNewItem alone refills the box; no call to Changed is needed for it.
        EXPECT_EQ(kind.Lines(box.get()), 3);
        const auto answers = [&lookUp](auto *typed) {
            EXPECT_EQ(typed->GetItemId(2), 12);
            EXPECT_EQ(typed->GetItemIdStr(1), QStringLiteral("ID1"));
            // Index 3 is past the last of three lines and gives the undefined id. In the same way
            // a line that does not exist, such as 5 below, counts as enabled.
            EXPECT_EQ(typed->GetItemId(3), qint32(0x80000001));
            lookUp->GetItem(0)->SetEnabled(false);
            EXPECT_FALSE(typed->IsItemEnabled(0));
            EXPECT_TRUE(typed->IsItemEnabled(5));
        };
        // The generic lambda needs the concrete type, so the cast decides which one is used. Only
        // two kinds exist in the table, so what is not a combo is a list box.
        if (auto *combo = qobject_cast<TLookUpComboBox *>(box.get()))
            answers(combo);
        else
            answers(static_cast<TLookUpListBox *>(box.get()));
        delete lookUp;
        EXPECT_EQ(kind.Source(box.get())->LookUp(), nullptr);
        EXPECT_EQ(kind.Lines(box.get()), 0);
        // A box freed before its look-up: the look-up's later changes reach no one.
        TLookUp kept;
        Fill(kept, {QStringLiteral("Kupfer")});
        kind.Set(box.get(), &kept);
        // The box goes first here, the reverse of the case above. The next AddNewItem would call
        // into freed memory if the box were still registered with the look-up.
        box.reset();
        kept.AddNewItem(QStringLiteral("Stahl"), QStringLiteral("ID1"), 11);
        EXPECT_EQ(kept.GetCount(), 2);
    }
}

TEST(LookUpListBox, EntryHintsUnlessTheControlHasItsOwn)
{
    TLookUp lookUp;
    lookUp.AddNewItem(QStringLiteral("Kupfer"), QString(), 1, QStringLiteral("Kupfer|Kupferrohr"));
    lookUp.AddNewItem(QStringLiteral("Stahl"), QString(), 2, QStringLiteral("Stahl|Stahlrohr"));
    TLookUpListBox box;
    box.resize(200, 120);
    box.SetLookUp(&lookUp);
    box.show();
    EXPECT_TRUE(box.ShowsEntryHints());
    // The pointer is placed on the middle of the second line, which needs the box shown and sized
    // first so that the line has a rectangle. The tool tip then becomes the hint of that entry.
    QTest::mouseMove(box.viewport(), QPoint(10, box.visualItemRect(box.item(1)).center().y()));
    EXPECT_EQ(box.toolTip(), QStringLiteral("Stahl|Stahlrohr"));
    // Its own hint stays.
    TLookUpListBox own;
    own.SetHint(QStringLiteral("Werkstoff"));
    own.SetLookUp(&lookUp);
    own.resize(200, 120);
    own.show();
    EXPECT_FALSE(own.ShowsEntryHints());
    QTest::mouseMove(own.viewport(), QPoint(10, own.visualItemRect(own.item(1)).center().y()));
    EXPECT_EQ(own.toolTip(), QStringLiteral("Werkstoff"));
    // A disabled entry is enabled no more.
    lookUp.GetItem(0)->SetEnabled(false);
    EXPECT_FALSE(box.IsItemEnabled(0));
    EXPECT_TRUE(box.IsItemEnabled(1));
}

// ------------------------------------------------------------------------------- pull-down actions

class LookUpActionTest : public ::testing::Test {
protected:
    LookUpActionTest()
    {
        Action.SetCaption(QStringLiteral("Dreieck"));
        Action.SetHint(QStringLiteral("Dreieck|Dreiecke zeichnen."));
        Action.setCheckable(true);
        // Loaded takes the caption and hint set so far as the designed ones, to which the action
        // returns on a reset. It must therefore come after the setters, and a test that changes
        // the designed hint calls it again.
        Action.Loaded();
        LookUp.AddNewItem(QStringLiteral("Gleichseitig"), QString(), 12, QStringLiteral("Gleichseitig|Gleichseitiges Dreieck"));
        LookUp.AddNewItem(QStringLiteral("Rechtwinklig"), QString(), 13, QStringLiteral("Rechtwinklig|Rechtwinkliges Dreieck"));
        QObject::connect(&Action, &QAction::triggered, [this] { ++Triggered; });
    }
    TLookUpAction Action;
    // Declared after Action and so destroyed before it: the action outlives its look-up at the end
    // of a test.
    TLookUp LookUp;
    int Triggered = 0;
};

TEST_F(LookUpActionTest, ApplySelItemJoinsHints)
{
    // A hint is a short and a long part with a bar between them, and the parts are joined
    // pairwise. A hint without a bar uses its one text for both parts, as in the second and third
    // case; if neither has a bar, the result has none. Ampersands are removed.
    const struct {
        QString Designed;
        QString NewHint;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Dreieck|Dreiecke zeichnen."), QStringLiteral("Gleichseitig|Gleichseitiges Dreieck"),
         QStringLiteral("Dreieck Gleichseitig|Dreiecke zeichnen. Gleichseitiges Dreieck")},
        {QStringLiteral("Dreieck"), QStringLiteral("Gleich&seitig|Gleichseitiges Dreieck"),
         QStringLiteral("Dreieck Gleichseitig|Dreieck Gleichseitiges Dreieck")},
        {QStringLiteral("Dreieck|Dreiecke zeichnen."), QStringLiteral("Gleichseitig"),
         QStringLiteral("Dreieck Gleichseitig|Dreiecke zeichnen. Gleichseitig")},
        {QStringLiteral("Dreieck"), QStringLiteral("Gleichseitig"), QStringLiteral("Dreieck Gleichseitig")},
    };
    Action.StaticHint = true;
    for (const auto &c : cases) {
        Action.SetHint(c.Designed);
        Action.Loaded();
        Action.ApplySelItem(QStringLiteral("S"), QStringLiteral("C"), QImage(), 5, c.NewHint);
        EXPECT_EQ(Action.Hint(), c.Expected) << c.Designed.toStdString();
    }
    // Without StaticHint an empty hint becomes caption|caption.
    Action.StaticHint = false;
    Action.ApplySelItem(QStringLiteral("S"), QStringLiteral("&Spitz"), QImage(), 5, QString());
    EXPECT_EQ(Action.Hint(), QStringLiteral("Spitz|Spitz"));
    // Only the hint loses the ampersand; the caption keeps it.
    EXPECT_EQ(Action.Caption(), QStringLiteral("&Spitz"));
    EXPECT_EQ(Action.GetItemType(), 5);
}

TEST_F(LookUpActionTest, ChoosingAVariantSetsTypeCaptionHintAndTriggers)
{
    Action.DefaultItemType = 3;
    Action.SetLookUp(&LookUp);
    EXPECT_EQ(Action.GetItemType(), 3);
    // With a static hint the designed hint is joined in once.
    Action.StaticHint = true;
    // LastPickedIndex tells the action which entry the text came from. Index 0 is the entry with
    // id 12, and its hint is joined to the designed one.
    LookUp.LastPickedIndex = 0;
    Action.SetSymbolText(nullptr, QStringLiteral("Gleichseitig"), QString());
    EXPECT_EQ(Triggered, 1);
    EXPECT_EQ(Action.GetItemType(), 12);
    EXPECT_EQ(Action.GetSymbol(), QStringLiteral("Gleichseitig"));
    EXPECT_EQ(Action.Caption(), QStringLiteral("Gleichseitig"));
    EXPECT_EQ(Action.Hint(), QStringLiteral("Dreieck Gleichseitig|Dreiecke zeichnen. Gleichseitiges Dreieck"));
    EXPECT_TRUE(Action.isChecked());
    // Without it the designed hint, an empty line and the entry's hint.
    Action.StaticHint = false;
    LookUp.LastPickedIndex = 1;
    Action.SetSymbolText(nullptr, QStringLiteral("Rechtwinklig"), QString());
    // The text starts from the designed hint again, not from the joined one left by the first
    // choice, so hints do not pile up over several choices.
    EXPECT_EQ(Action.Hint(),
              QStringLiteral("Dreieck|Dreiecke zeichnen.\r\n\r\nRechtwinklig|Rechtwinkliges Dreieck"));
    // A text that matches nothing resets the selection and still triggers.
    LookUp.LastPickedIndex = qint32(0x80000001);
    Action.SetSymbolText(nullptr, QStringLiteral("Unbekannt"), QString());
    EXPECT_EQ(Triggered, 3);
    // The type goes back to DefaultItemType, which is 3, and caption and hint to the designed
    // ones. Triggered stands at 3 because the failed match triggers like the two choices before
    // it.
    EXPECT_EQ(Action.GetItemType(), 3);
    EXPECT_EQ(Action.Caption(), QStringLiteral("Dreieck"));
    EXPECT_EQ(Action.Hint(), QStringLiteral("Dreieck|Dreiecke zeichnen."));
}

TEST_F(LookUpActionTest, ResetKeepsTheImageAndUndefinedDefaultTakesTheFirstId)
{
    TImageList images(16, 16);
    QImage original(16, 16, QImage::Format_ARGB32);
    original.fill(Qt::red);
    images.Add(original);
    Action.Images = &images;
    Action.ImageIndex = 0;
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::blue);
    // The glyph overwrites slot 0 of the image list, so the red original is gone. ResetSelection
    // restores the caption but leaves the blue image in place.
    Action.ApplySelItem(QStringLiteral("S"), QStringLiteral("Blau"), glyph, 12, QStringLiteral("Blau"));
    EXPECT_EQ(images.Image(0).pixelColor(2, 2), QColor(Qt::blue));
    Action.ResetSelection();
    EXPECT_EQ(Action.Caption(), QStringLiteral("Dreieck"));
    EXPECT_EQ(images.Image(0).pixelColor(2, 2), QColor(Qt::blue));
    // Undefined default: the first entry's Id.
    Action.SetLookUp(&LookUp);
    // DefaultItemType was not set in this test, so linking the look-up takes the id of its first
    // entry, 12.
    EXPECT_EQ(Action.GetItemType(), 12);
    // rsNo: a choice changes nothing.
    Action.LookUpReturnStr = TReturnStr::rsNo;
    LookUp.LastPickedIndex = 1;
    Action.SetSymbolText(nullptr, QStringLiteral("x"), QString());
    EXPECT_EQ(Action.Caption(), QStringLiteral("Dreieck"));
    // The count covers the whole test: applying an item, resetting and linking a look-up do not
    // trigger the action either.
    EXPECT_EQ(Triggered, 0);
}

TEST_F(LookUpActionTest, PullDownOpensTheListAndTheChoiceReachesTheAction)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    Action.SetLookUp(&LookUp);
    Action.PullDown(&window);
    auto *list = qobject_cast<TLookUpList *>(TCustomLookUpList::CurrentPopup());
    ASSERT_NE(list, nullptr);
    // Here the list makes the choice itself and the test sets no LastPickedIndex. Index 1 is the
    // entry with id 13, and it must trigger the action just once.
    list->SelectIndex(1);
    EXPECT_EQ(Triggered, 1);
    EXPECT_EQ(Action.GetItemType(), 13);
    // Objects released with deleteLater are normally freed by a running event loop, which this
    // test does not have. Their delete events are sent here, while the window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
