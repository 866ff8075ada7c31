/*
 * Exercises tab strips and the controls linked to them: selection, moving, inserting, deleting,
 * storing, measuring, painting and mouse handling, then a tab control, a notebook and a look-up
 * combo. A tab has two numbers, its display position and an original index that stays with it when
 * it moves; TabIndex() and SetTabIndex() speak the original index, CurrentPosition() and
 * CaptionAt() the position. Tests that ask for rectangles, arrows or scroll positions show or grab
 * the widget beforehand, because these come from the layout. The settings tests share global
 * stores that must be created before use and freed afterwards.
 */
#include "controls/gui/forms/BarControls.h"
#include "controls/gui/tabs/TabControls.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/SystemHelpers.h"
#include "MessageCapture.h"
#include "platform/ImageList.h"
#include "records/lookups/LookUp.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Writes an image only when the environment variable names a folder, so an ordinary run leaves no
// files behind.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Lists the captions by display position, so a comparison checks the order as well as the texts.
QStringList Captions(TCustomQXTabSet0 &tabSet)
{
    QStringList captions;
    for (int i = 0; i < tabSet.Tabs().Count(); ++i)
        captions << tabSet.CaptionAt(i);
    return captions;
}

TEST(TabSetTest, TabsAreAddressedByTheirOriginalIndex)
{
    TQXTabSetExt tabSet;
    tabSet.SetTabs({QStringLiteral("Räume|Liste der Räume"), QStringLiteral("Heizkörper"), QStringLiteral("Rohre")});
    EXPECT_EQ(tabSet.TabIndex(), 0);
    QList<int> changes;
    tabSet.OnChange = [&changes](QObject *, int original) { changes << original; };
    // MoveTab() takes display positions. The strip then holds the original indexes 2, 0, 1, which
    // is why index 0 is found at position 1, index 2 at position 0 and index 1 at position 2.
    tabSet.MoveTab(2, 0);
    EXPECT_EQ(Captions(tabSet), (QStringList{"Rohre", "Räume", "Heizkörper"}));
    tabSet.SetTabIndex(0);
    EXPECT_EQ(tabSet.CurrentPosition(), 1);
    // Drops what the earlier steps reported, so that exactly one change remains to be checked. It
    // carries the original index 2, not the position 0.
    changes.clear();
    tabSet.SetTabIndex(2);
    EXPECT_EQ(tabSet.CurrentPosition(), 0);
    EXPECT_EQ(tabSet.TabIndex(), 2);
    EXPECT_EQ(changes, QList<int>{2});
    tabSet.SetTabIndex(1);
    EXPECT_EQ(tabSet.CurrentPosition(), 2);
    // A number no tab carries selects that display position.
    tabSet.Tabs().GetTabObject(1)->OryginalIndex = 7;
    // The tabs now carry 2, 7, 1. No tab has 0, so it is read as position 0, and the tab there
    // reports its original index 2.
    tabSet.SetTabIndex(0);
    EXPECT_EQ(tabSet.CurrentPosition(), 0);
    EXPECT_EQ(tabSet.TabIndex(), 2);
    // The part after the bar is the hint. A text without a bar, as at position 2, uses its caption
    // as the hint.
    EXPECT_EQ(tabSet.HintAt(1), QStringLiteral("Liste der Räume"));
    EXPECT_EQ(tabSet.HintAt(2), QStringLiteral("Heizkörper"));
}

TEST(TabSetTest, HiddenAndDisabledTabsPassTheSelectionOn)
{
    TQXTabSetExt tabSet;
    tabSet.SetTabs({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    tabSet.Tabs().GetTabObject(1)->SetEnabled(false);
    tabSet.Tabs().GetTabObject(3)->SetVisible(false);
    // B is disabled, so the search goes forward and stops at C, index 2.
    tabSet.SetTabIndex(1);
    EXPECT_EQ(tabSet.TabIndex(), 2);
    tabSet.SetTabIndex(3); // the last one: the nearest before it
    EXPECT_EQ(tabSet.TabIndex(), 2);
    tabSet.SetTabIndex(0);
    // The same request again, this time starting from A: the earlier check would also have passed
    // if the selection had simply stayed on C.
    tabSet.SetTabIndex(3);
    EXPECT_EQ(tabSet.TabIndex(), 2);
    // A disabled tab still counts as visible; only the hidden D is left out, 4 - 1 = 3.
    EXPECT_EQ(tabSet.VisibleTabCount(), 3);
    // Nothing selectable: the selection stays.
    tabSet.Tabs().GetTabObject(0)->SetEnabled(false);
    tabSet.Tabs().GetTabObject(2)->SetEnabled(false);
    tabSet.SetTabIndex(0);
    EXPECT_EQ(tabSet.TabIndex(), 2);
    // A refusing handler keeps the current tab.
    tabSet.Tabs().GetTabObject(0)->SetEnabled(true);
    tabSet.OnBeforeChange = [](QObject *, int, bool &allow) { allow = false; };
    // A can be selected again, so this time only the handler's refusal holds the selection on C.
    tabSet.SetTabIndex(0);
    EXPECT_EQ(tabSet.TabIndex(), 2);
}

TEST(TabSetTest, FailingHandlersRollTheSelectionBack)
{
    TQXTabSetExt tabSet;
    QStackedWidget pages;
    for (int i = 0; i < 3; ++i)
        pages.addWidget(new QWidget);
    tabSet.LinkedControl = &pages;
    tabSet.SetTabs({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Two kinds of failure are told apart: a plain Exception returns to the tab selected before,
    // while ESetTabError names the tab to go to. Neither leaves SetTabIndex().
    tabSet.OnChange = [](QObject *, int original) {
        if (original == 1)
            throw Exception(QStringLiteral("refused"));
        if (original == 2)
            throw ESetTabError(QStringLiteral("elsewhere"), 1);
    };
    tabSet.SetTabIndex(1);
    EXPECT_EQ(tabSet.TabIndex(), 0);
    // The linked pages must be rolled back together with the strip, or the page shown would no
    // longer match the tab.
    EXPECT_EQ(pages.currentIndex(), 0);
    // The error raised for tab 2 carries 1, so the strip ends there and not on the former tab,
    // although the handler throws for 1 too.
    tabSet.SetTabIndex(2);
    EXPECT_EQ(tabSet.CurrentPosition(), 1);
}

TEST(TabSetTest, ItemTextCarriesToolbarNameSymbolAndState)
{
    TTabObject item;
    item.SetItemText(QStringLiteral("TB|SYM\u00A4N"));
    EXPECT_EQ(item.ToolBarName, QStringLiteral("TB"));
    EXPECT_EQ(item.PictureSymbol(), QStringLiteral("SYM"));
    EXPECT_FALSE(item.Enabled());
    EXPECT_EQ(item.GetItemText(), QStringLiteral("TB|SYM\u00A4N"));
    // Without a symbol the bar is dropped as well, while the state is kept.
    item.SetPictureSymbol(QString());
    EXPECT_EQ(item.GetItemText(), QStringLiteral("TB\u00A4N"));
    // With no bar and no state the whole text is the toolbar name, and the item is enabled again.
    item.SetItemText(QStringLiteral("Name"));
    EXPECT_TRUE(item.Enabled());
    EXPECT_EQ(item.ToolBarName, QStringLiteral("Name"));
    EXPECT_TRUE(item.PictureSymbol().isEmpty());
    // Image indexes.
    item.SetUserImageIndex(qint32(0x80000001));
    EXPECT_EQ(item.UserImageIndex(), -1);
    item.SetImageIndex(-7);
    EXPECT_EQ(item.ImageIndex(), -1);
    item.SetImageIndex(3);
    // The user's index is -1 here, so the ordinary index 3 is used. Once a user index of 5 is set,
    // it takes precedence.
    EXPECT_EQ(item.EffectiveImageIndex(), 3);
    item.SetUserImageIndex(5);
    EXPECT_EQ(item.EffectiveImageIndex(), 5);
}

TEST(TabSetTest, UserTabsAreInsertedDeletedAndPredefinedOnesKept)
{
    TQXTabSetExt tabSet;
    tabSet.SetTabs({QStringLiteral("A"), QStringLiteral("B")});
    // The new tab goes to position 1 and is selected. Its original index is 2, the next number
    // after the 0 and 1 already in use, so position and index differ from the start.
    ASSERT_TRUE(tabSet.InsertNewTab(1));
    EXPECT_EQ(Captions(tabSet), (QStringList{"A", "Neue Karteikarte", "B"}));
    EXPECT_EQ(tabSet.CurrentPosition(), 1);
    EXPECT_EQ(tabSet.TabIndex(), 2);
    EXPECT_FALSE(tabSet.Tabs().GetTabObject(1)->Predefinied);
    {
        TSilentMessageCapture silent;
        // The result is true although the predefined tab stays: message 3423 is raised and the
        // count remains 3. The return value alone does not say that a tab has gone.
        EXPECT_TRUE(tabSet.DeleteTab(0));
        EXPECT_EQ(silent.Capture.OnlyEntry(), 3423);
        EXPECT_EQ(tabSet.Tabs().Count(), 3);
    }
    int clicks = 0;
    tabSet.OnClick = [&clicks](QObject *) { ++clicks; };
    // Clears only the message flag, so the user's tab is deleted without a question; the flag
    // before it keeps the value it came with.
    tabSet.OnDeleteTab = [](QObject *, int, bool &, bool &showMessage) { showMessage = false; };
    EXPECT_TRUE(tabSet.DeleteTab(1));
    EXPECT_EQ(Captions(tabSet), (QStringList{"A", "B"}));
    // The tab now at the deleted position is selected and OnClick fired.
    EXPECT_EQ(tabSet.CurrentPosition(), 1);
    EXPECT_GE(clicks, 1);
}

// Points the global settings stores at folders below the test's temporary directory and frees them
// after each test, so that nothing stored is carried from one test to another.
class TabSettingsFixture : public TempDirTest {
protected:
    void SetUp() override
    {
        SetSettingsFolders(Path(QStringLiteral("user")), Path(QStringLiteral("machine")));
        CreateSettingsStores(QStringLiteral("E"), QStringLiteral("V"));
    }
    void TearDown() override { FreeSettingsStores(); }
    // The captions are the German words for 0 to 4, so a tab's original index can be read from its
    // name after any move.
    static QStringList Designed()
    {
        return {QStringLiteral("Null"), QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"),
                QStringLiteral("Vier")};
    }
};

TEST_F(TabSettingsFixture, CustomisedStripsAreRestored)
{
    {
        TQXTabSetExt tabSet;
        tabSet.SetTabs(Designed());
        // The strip is now Null, Eins, the user's tab, Zwei, Drei, Vier. The designed tabs use 0
        // to 4, so the new one gets 5.
        tabSet.InsertNewTab(2);
        TTabObject *user = tabSet.Tabs().GetTabObject(2);
        EXPECT_EQ(user->OryginalIndex, 5);
        user->SetTextCaption(QStringLiteral("Meine"));
        user->SetCaption(QStringLiteral("Meine Karte"));
        user->ToolBarName = QStringLiteral("TB_UserTabToolBar1");
        // Brings Vier from position 5 to the front and shifts the others by one, so position 1 in
        // the next line is Null, the tab that gets renamed.
        tabSet.MoveTab(5, 0);
        tabSet.Tabs().GetTabObject(1)->SetCaption(QStringLiteral("Umbenannt"));
        EXPECT_EQ(Captions(tabSet), (QStringList{"Vier", "Umbenannt", "Eins", "Meine Karte", "Zwei", "Drei"}));
        SaveTabSetSettings(&tabSet, QStringLiteral("TabSets\\Design"), skUserEdition);
    }
    // Closing the stores and creating them anew makes the load depend on what was really saved,
    // not on values still held in memory.
    FreeSettingsStores();
    CreateSettingsStores(QStringLiteral("E"), QStringLiteral("V"));
    TQXTabSetExt restored;
    restored.SetTabs(Designed());
    // Selects Drei before loading. Loading moves it from position 3 to position 5, yet TabIndex()
    // must still be 3: the selection follows the tab, not the place.
    restored.SetTabIndex(3);
    LoadTabSetSettings(&restored, QStringLiteral("TabSets\\Design"), skUserEdition);
    EXPECT_EQ(Captions(restored), (QStringList{"Vier", "Umbenannt", "Eins", "Meine Karte", "Zwei", "Drei"}));
    // Looks the tab up by original index. By position, 5 would be Drei, as the user's tab stands
    // at position 3.
    TTabObject *user = restored.TabObjectOfIndex(5);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->OryginalIndex, 5);
    EXPECT_FALSE(user->Predefinied);
    EXPECT_EQ(user->ToolBarName, QStringLiteral("TB_UserTabToolBar1"));
    EXPECT_EQ(restored.TabIndex(), 3);
}

TEST_F(TabSettingsFixture, LargeAndDamagedCountsAreReadSafely)
{
    const QString key = QStringLiteral("TabSets\\Big");
    // 300 entries (beyond a byte), every other one without its original index.
    WriteSettingInt(300, key, QStringLiteral("Count"), skUserEdition);
    // Entries are numbered from 1. Even ones get the indexes 0 to 149 (2 gives 0, 300 gives 149);
    // odd ones have none and are dropped, which leaves 150 tabs. A counter of one byte would see
    // 300 as 44 and stop far too early.
    for (int n = 1; n <= 300; ++n) {
        const QString section = key + QStringLiteral("\\Items\\") + QString::number(n);
        if (n % 2 == 0)
            WriteSettingInt(n / 2 - 1, section, QStringLiteral("OryginalIndex"), skUserEdition);
        WriteSettingBool(true, section, QStringLiteral("Predefinied"), skUserEdition);
        WriteSettingStr(QStringLiteral("Karte %1").arg(n), section, QStringLiteral("Caption"), skUserEdition);
    }
    TQXTabSetExt tabSet;
    tabSet.SetTabs(Designed());
    LoadTabSetSettings(&tabSet, key, skUserEdition);
    // Stops the test here on a wrong count, since the caption at position 149 is read next.
    ASSERT_EQ(tabSet.Tabs().Count(), 150);
    EXPECT_EQ(tabSet.CaptionAt(0), QStringLiteral("Karte 2"));
    EXPECT_EQ(tabSet.CaptionAt(149), QStringLiteral("Karte 300"));
    // A count far beyond any strip is cut, not trusted.
    WriteSettingInt(2000000000, key, QStringLiteral("Count"), skUserEdition);
    TQXTabSetExt other;
    other.SetTabs(Designed());
    // Only 300 entries exist, so the same 150 tabs must come back. The limit on the count
    // therefore has to lie at 300 or above.
    LoadTabSetSettings(&other, key, skUserEdition);
    EXPECT_EQ(other.Tabs().Count(), 150);
}

TEST(TabWidthTest, WidthsFollowThePaintStyle)
{
    TQXTabSetExt tabSet;
    tabSet.SetTabs({QStringLiteral("A"), QStringLiteral("B")});
    tabSet.SetPaintStyle(TPaintStyle::psGlyph);
    // In glyph style a tab without a glyph is 10 wide. A 16 pixel glyph gives 16 + 2 = 18, and a
    // set picture width of 24 is taken as it is, with nothing added.
    EXPECT_EQ(tabSet.GetTabWidth(0), 10);
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    tabSet.Tabs().GetTabObject(0)->SetGlyph(glyph);
    EXPECT_EQ(tabSet.GetTabWidth(0), 18);
    tabSet.SetPictureWidth(24);
    EXPECT_EQ(tabSet.GetTabWidth(0), 24);
    tabSet.Tabs().GetTabObject(1)->SetVisible(false);
    // A hidden tab has no width, whatever the picture width says.
    EXPECT_EQ(tabSet.GetTabWidth(1), 0);
    // Layout: tab widths plus twice the margin per visible tab.
    tabSet.SetPaintStyle(TPaintStyle::psOwnerDraw);
    // In owner-draw style the width comes from this handler.
    tabSet.OnMeasureTab = [](QObject *, int, int &width) { width = 30; };
    bool fit = false;
    EXPECT_EQ(tabSet.LayoutTabs(13, 200, 0, &fit), 1);
    EXPECT_TRUE(fit);
    // The hidden second tab keeps an entry of width 0, so with a layout starting at position 0 the
    // entries still line up with the positions.
    ASSERT_EQ(tabSet.Laid().size(), 2);
    EXPECT_EQ(tabSet.Laid()[0].X, 13);
    EXPECT_EQ(tabSet.Laid()[1].Width, 0);
    // The selected height equal to the tab height is stored as 0.
    tabSet.SetSelTabHeight(20);
    EXPECT_EQ(tabSet.SelTabHeight(), 0);
    tabSet.SetSelTabHeight(24);
    EXPECT_EQ(tabSet.SelTabHeight(), 24);
    // Margins follow the style.
    tabSet.SetStyle(TTabStyle::tsStandard);
    EXPECT_EQ(tabSet.Margin(), 9);
    tabSet.SetStyle(TTabStyle::tsEnhanced);
    tabSet.SetMargin(2);
    // The margin read back need not be the one set: under this style 2 becomes 4.
    EXPECT_EQ(tabSet.Margin(), 4);
}

// Caption widths are measured once per font: a larger font or a new caption measures anew.
TEST(TabWidthTest, CaptionWidthsFollowTheFontAndTheCaption)
{
    TQXTabSetExt tabSet;
    tabSet.SetTabs({QStringLiteral("Heizkörper"), QStringLiteral("Rohre")});
    tabSet.SetPaintStyle(TPaintStyle::psCaption);
    // The expected widths are measured with this same font object, so the test also holds where
    // the named font is missing and Qt substitutes another.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    tabSet.setFont(font);
    const int small = tabSet.GetTabWidth(0);
    EXPECT_EQ(small, QFontMetrics(font).horizontalAdvance(QStringLiteral("Heizkörper")));
    // The second call may answer from the stored width and must agree with the first.
    EXPECT_EQ(tabSet.GetTabWidth(0), small);
    font.setPixelSize(22);
    tabSet.setFont(font);
    // The caption is unchanged, so a width stored without regard to the font would still be the
    // one for 11 pixels.
    EXPECT_EQ(tabSet.GetTabWidth(0), QFontMetrics(font).horizontalAdvance(QStringLiteral("Heizkörper")));
    EXPECT_GT(tabSet.GetTabWidth(0), small);
    tabSet.Tabs().GetTabObject(1)->SetCaption(QStringLiteral("Heizkörper und Rohre"));
    EXPECT_EQ(tabSet.GetTabWidth(1), QFontMetrics(font).horizontalAdvance(QStringLiteral("Heizkörper und Rohre")));
}

TEST(TabControlTest, CaptionlessTabsTakeTheImageWidth)
{
    // An image adds 8 to its width when the flag is true (16 + 8 = 24) and 14 when it is false (16
    // + 14 = 30). Without an image the third argument is returned.
    EXPECT_EQ(CaptionlessTabWidth(16, true, 22), 24);
    EXPECT_EQ(CaptionlessTabWidth(16, false, 22), 30);
    EXPECT_EQ(CaptionlessTabWidth(0, true, 22), 22);
    TQXTabControl tabs;
    TImageList images(16, 16);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    images.Add(image);
    images.Add(image);
    tabs.Images = &images;
    tabs.DesignedTabs = {QStringLiteral("Katalog|Hinweis A"), QStringLiteral("Zweiter|Hinweis B")};
    // Builds the tabs from DesignedTabs, so the images and texts have to be assigned before this
    // call.
    tabs.Loaded();
    EXPECT_EQ(tabs.TabWidth(), 24);
    EXPECT_EQ(tabs.tabRect(0).width(), 24);
    // The caption is only hidden, not lost: switching captions on brings it back, without the hint
    // after the bar.
    EXPECT_TRUE(tabs.tabText(0).isEmpty());
    tabs.SetShowCaption(true);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("Zweiter"));
}

TEST(NotebookTest, FocusingAControlTurnsTheTabSet)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabSet = new TQXTabSetExt;
    auto *notebook = new TQXNotebook;
    // Adding the widgets to the layout makes the window their parent, so they are destroyed along
    // with it.
    layout->addWidget(tabSet);
    layout->addWidget(notebook);
    QLineEdit *edits[3];
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget;
        edits[i] = new QLineEdit(page);
        notebook->addWidget(page);
    }
    tabSet->SetTabs({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    notebook->SetQXTabSet(tabSet);
    QList<int> changes;
    tabSet->OnChange = [&changes](QObject *, int original) { changes << original; };
    // Finds the page that holds the edit, then turns both notebook and tab set to it. Although the
    // two are linked to each other, OnChange fires once and does not echo back.
    EXPECT_TRUE(notebook->ShowControl(edits[2]));
    EXPECT_EQ(notebook->currentIndex(), 2);
    EXPECT_EQ(tabSet->TabIndex(), 2);
    EXPECT_EQ(changes, QList<int>{2});
    // Selecting a tab turns the notebook.
    tabSet->SetTabIndex(1);
    EXPECT_EQ(notebook->currentIndex(), 1);
    // Focusing a control on another page turns the tab set.
    window.show();
    // The edit is on a page that is not showing, so the page has to be turned as part of moving
    // the focus.
    FocusControlOnPage(edits[0]);
    EXPECT_EQ(notebook->currentIndex(), 0);
    EXPECT_EQ(tabSet->TabIndex(), 0);
    EXPECT_EQ(changes.last(), 0);
}

TEST(TabSetPaintTest, Screenshots)
{
    QWidget window;
    window.resize(640, 170);
    auto *layout = new QVBoxLayout(&window);
    // Umlauts, an ampersand and the !B and !b marks are included so that the screenshot shows how
    // the painting treats them.
    const QStringList texts{QStringLiteral("R\u00E4ume"), QStringLiteral("&Heizk\u00F6rper"), QStringLiteral("!BRohre!b"),
                            QStringLiteral("Ventile"), QStringLiteral("Fu\u00DFbodenheizung"), QStringLiteral("Ergebnisse")};
    auto *sheet = new TQXTabSet;
    sheet->setFixedHeight(24);
    sheet->SetTabs(texts);
    sheet->Tabs().GetTabObject(3)->SetEnabled(false);
    sheet->SetTabIndex(1);
    auto *card = new TQXTabSetExt;
    card->setFixedHeight(24);
    card->SetTabs(texts);
    card->Tabs().GetTabObject(3)->SetEnabled(false);
    card->SetTabIndex(2);
    auto *cardTop = new TQXTabSetExt;
    cardTop->setFixedHeight(26);
    cardTop->SetTabPosition(TQXTabPosition::tpTop);
    cardTop->SetStyle(TTabStyle::tsFlat);
    cardTop->SetTabs(texts);
    cardTop->SetTabIndex(0);
    auto *narrow = new TQXTabSet;
    // Too narrow for the six captions; selecting tab 4 therefore forces the strip to scroll.
    narrow->setFixedSize(220, 24);
    narrow->SetTabs(texts);
    narrow->SetTabIndex(4);
    auto *standard = new TQXTabSet;
    standard->setFixedHeight(24);
    standard->SetStyle(TTabStyle::tsStandard);
    standard->SetTabs(texts);
    standard->SetTabIndex(2);
    layout->addWidget(sheet);
    layout->addWidget(standard);
    layout->addWidget(card);
    layout->addWidget(cardTop);
    layout->addWidget(narrow);
    window.show();
    // Painting into a pixmap lays the strips out, which the scroller and position checks below
    // rely on.
    window.grab();
    SaveShot(&window, QStringLiteral("tabsets"));
    // The narrow strip scrolls: its scroller shows and the selected tab is displayed.
    EXPECT_TRUE(narrow->Scroller()->isVisible());
    EXPECT_GT(narrow->FirstPosition(), 0);
    EXPECT_LE(narrow->FirstPosition(), 4);
    EXPECT_GE(narrow->LastPosition(), 4);
    EXPECT_FALSE(sheet->Scroller()->isVisible());
    // Hit tests find the laid-out tabs.
    const QRect second = card->ItemRect(1);
    // The centre of an empty rectangle would send the clicks below to a meaningless point.
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(card->ItemAtPos(second.center()), 1);
    QTest::mouseClick(card, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(card->TabIndex(), 1);
    // A disabled tab ignores the click.
    const QRect disabled = card->ItemRect(3);
    // Tab 1 stays selected from the click before. A click on a disabled tab is dropped, whereas
    // SetTabIndex() would pass the selection on to a neighbour.
    QTest::mouseClick(card, Qt::LeftButton, {}, disabled.center());
    EXPECT_EQ(card->TabIndex(), 1);
}

} // namespace

namespace {

TEST(CardTabArrowsTest, HeldArrowScrollsOnceThenRepeats)
{
    TQXTabSetExt tabSet;
    tabSet.resize(160, 24);
    QStringList texts;
    for (int i = 0; i < 8; ++i)
        texts << QStringLiteral("Karte %1").arg(i);
    tabSet.SetTabs(texts);
    tabSet.show();
    // The arrows are decided by the layout, so the strip is painted before they are asked for.
    // Eight captions do not fit into 160 pixels.
    tabSet.grab();
    ASSERT_TRUE(tabSet.ArrowsShown());
    EXPECT_FALSE(tabSet.LeftArrowEnabled());
    EXPECT_TRUE(tabSet.RightArrowEnabled());
    const int first = tabSet.FirstPosition();
    // Five pixels from the right edge lies on the right arrow. The press scrolls at once, and the
    // timer repeats it every 200 ms until the release removes the timer.
    QTest::mousePress(&tabSet, Qt::LeftButton, {}, QPoint(tabSet.width() - 5, 10));
    EXPECT_GT(tabSet.FirstPosition(), first);
    ASSERT_NE(tabSet.RepeatTimer(), nullptr);
    EXPECT_TRUE(tabSet.RepeatTimer()->isActive());
    EXPECT_EQ(tabSet.RepeatTimer()->interval(), 200);
    QTest::mouseRelease(&tabSet, Qt::LeftButton, {}, QPoint(tabSet.width() - 5, 10));
    EXPECT_EQ(tabSet.RepeatTimer(), nullptr);
    EXPECT_TRUE(tabSet.LeftArrowEnabled());
    // Nothing is painted when no tab fits between the arrows.
    tabSet.resize(30, 24);
    tabSet.grab();
    EXPECT_TRUE(tabSet.Laid().isEmpty() || tabSet.Laid().first().Width + 11 > 18);
}

TEST(BarLookupComboTest, ItemsFollowTheLookUpInItsDisplayStyle)
{
    // Held by a smart pointer so that the test can end the look-up while the combo is still alive.
    auto lookUp = std::make_unique<TLookUp>();
    lookUp->AddNewItem(QStringLiteral("&Kupfer"), QStringLiteral("CU"), 1);
    lookUp->AddNewItem(QStringLiteral("Stahl"), QStringLiteral("ST"), 2);
    TQxdxBarLookupCombo combo;
    combo.SetLookUp(lookUp.get());
    // The look-up has to know its users, or it could not detach the combo when it is destroyed.
    EXPECT_TRUE(lookUp->HasUser(&combo));
    EXPECT_EQ(combo.Items.size(), 2);
    // Each case gives a style, the text of item 0 and the picture width. The caption loses its
    // ampersand, one style shows the string id CU, another the number 1.
    const std::tuple<TDisplayStyle, QString, int> cases[] = {
        {TDisplayStyle::dsCaption, QStringLiteral("Kupfer"), 0},
        {TDisplayStyle::dsIdStrGlyph, QStringLiteral("CU"), 16},
        {TDisplayStyle::dsIdPicture, QStringLiteral("1"), 30},
        {TDisplayStyle::dsCaptionPicture, QStringLiteral("Kupfer"), 30},
    };
    for (const auto &[style, text, width] : cases) {
        combo.SetDisplayStyle(style);
        EXPECT_EQ(combo.ItemText(0), text);
        EXPECT_EQ(combo.EffectivePictureWidth(), width);
    }
    // There are only two items; an index past the end gives an empty text.
    EXPECT_TRUE(combo.ItemText(5).isEmpty());
    // A width set by hand wins over the 30 of the style chosen last.
    combo.PictureWidth = 40;
    EXPECT_EQ(combo.EffectivePictureWidth(), 40);
    // The look-up's end empties the combo.
    lookUp.reset();
    EXPECT_EQ(combo.LookUp(), nullptr);
    EXPECT_TRUE(combo.Items.isEmpty());
}

} // namespace

namespace {

// Sends the event straight to the widget, so a drag can go on outside its rectangle. The buttons
// argument is what is held after the event: left during press and move, none on release.
void SendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(TabCustomisingTest, DraggingMovesOrDeletesButAClickDoesNot)
{
    TQXTabSetExt tabSet;
    tabSet.resize(400, 24);
    tabSet.SetTabs({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")});
    tabSet.AllowCustomizing = true;
    tabSet.show();
    // The rectangles below exist only after the strip has been laid out.
    tabSet.grab();
    const QPoint first = tabSet.ItemRect(0).center();
    const QPoint third = tabSet.ItemRect(2).center();
    // A click without moving.
    SendMouse(&tabSet, QEvent::MouseButtonPress, first, Qt::LeftButton);
    SendMouse(&tabSet, QEvent::MouseButtonRelease, first, Qt::NoButton);
    EXPECT_EQ(Captions(tabSet), (QStringList{"Eins", "Zwei", "Drei"}));
    // Dragging the first tab onto the third moves it before the third.
    SendMouse(&tabSet, QEvent::MouseButtonPress, first, Qt::LeftButton);
    // A small step comes before the jump to the target, so the drag passes through more than one
    // move event.
    SendMouse(&tabSet, QEvent::MouseMove, first + QPoint(3, 0), Qt::LeftButton);
    SendMouse(&tabSet, QEvent::MouseMove, third, Qt::LeftButton);
    SendMouse(&tabSet, QEvent::MouseButtonRelease, third, Qt::NoButton);
    EXPECT_EQ(Captions(tabSet), (QStringList{"Zwei", "Eins", "Drei"}));
    // The selection is still Eins, original index 0, although that tab now stands at position 1.
    EXPECT_EQ(tabSet.TabIndex(), 0);
    // Dragging a designed tab out of the strip asks to delete it and is refused with text 3423.
    tabSet.grab();
    // Position 1 holds Eins after the move, which is why the strip is painted again before its
    // rectangle is read.
    const QPoint second = tabSet.ItemRect(1).center();
    TSilentMessageCapture silent;
    SendMouse(&tabSet, QEvent::MouseButtonPress, second, Qt::LeftButton);
    SendMouse(&tabSet, QEvent::MouseMove, second + QPoint(0, 3), Qt::LeftButton);
    // The strip is 24 high, so y = 80 lies well below it and the release there counts as dragging
    // the tab out.
    SendMouse(&tabSet, QEvent::MouseMove, QPoint(second.x(), 80), Qt::LeftButton);
    SendMouse(&tabSet, QEvent::MouseButtonRelease, QPoint(second.x(), 80), Qt::NoButton);
    EXPECT_EQ(silent.Capture.OnlyEntry(), 3423);
    EXPECT_EQ(tabSet.Tabs().Count(), 3);
}

} // namespace
