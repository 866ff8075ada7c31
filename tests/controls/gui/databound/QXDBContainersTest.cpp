// Data-bound containers, bevel, shape, tab set and picture window.
#include "controls/gui/databound/QXDBContainers.h"
#include "controls/gui/databound/QXDBPictureWnd.h"
#include "controls/gui/databound/QXDBTabSet.h"
#include "controls/gui/edits/QXEdit.h"
#include "FakeDrawingServices.h"
#include "lib/items/DatObject.h"
#include "platform/SystemColors.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(DBContainers, PanelWithoutVisibleAsFieldFollowsOnlyEnabled)
{
    // The window owns the controls made with it as parent, which is why the test creates them with
    // new and frees none itself.
    QWidget window;
    auto *field = new TDataStringField(&window);
    auto *panel = new TQXDBPanel(&window);
    field->SetCaption(QStringLiteral("Vorlauf"));
    // Binding comes first and the two switches follow. The caption check below therefore shows
    // that SetFieldCaption(true) fetches the caption by itself, without another change of the
    // field.
    panel->SetBoundField(field);
    panel->SetVisibleAsField(false);
    panel->SetFieldCaption(true);
    // isVisible() is true only when the window is shown as well, so the window has to be up before
    // the panel's own state can be read from it.
    window.show();
    EXPECT_EQ(panel->Caption(), QStringLiteral("Vorlauf"));
    field->SetVisible(false);
    EXPECT_TRUE(panel->isVisible());
    field->SetEnabled(false);
    EXPECT_FALSE(panel->isEnabled());
    // With VisibleAsField it hides with the field.
    auto *other = new TQXDBPanel(&window);
    // The field is already hidden here, so this reads the state the panel has right after binding,
    // not its reaction to a later change. isVisibleTo(&window) looks at the hidden flags below the
    // window and leaves out whether the window itself is on screen.
    other->SetBoundField(field);
    EXPECT_FALSE(other->isVisibleTo(&window));
}

// Group box, panel, speed button and bit button take the caption and the visibility alike.
TEST(DBContainers, CaptionMembersTakeTheFieldsCaptionAndVisibility)
{
    // Hides four unrelated control classes behind QWidget so that one loop body serves them.
    // Caption casts statically to the class built by Make in the same entry, so the two functions
    // of an entry must be changed together. A mismatch would compile and read the wrong object.
    struct TKind {
        const char *Name;
        std::function<QWidget *(QWidget *)> Make;
        std::function<QString(QWidget *)> Caption;
    };
    const TKind kinds[] = {
        {"group box", [](QWidget *w) -> QWidget * { return new TQXDBGroupBox(w); },
         [](QWidget *c) { return static_cast<TQXDBGroupBox *>(c)->Caption(); }},
        {"panel", [](QWidget *w) -> QWidget * { return new TQXDBPanel(w); },
         [](QWidget *c) { return static_cast<TQXDBPanel *>(c)->Caption(); }},
        {"speed button", [](QWidget *w) -> QWidget * { return new TQXDBSpeedButton(w); },
         [](QWidget *c) { return static_cast<QAbstractButton *>(c)->text(); }},
        {"bit button", [](QWidget *w) -> QWidget * { return new TQXDBBitBtn(w); },
         [](QWidget *c) { return static_cast<QAbstractButton *>(c)->text(); }},
    };
    for (const TKind &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        QWidget window;
        auto *field = new TDataStringField(&window);
        field->SetCaption(QStringLiteral("Vorlauf"));
        QWidget *control = kind.Make(&window);
        // The binding is a second base beside the widget class, so it is reached by a cross cast
        // that needs the run-time type. A control without that base gives null. The ASSERT then
        // leaves the whole test, and the kinds after it are not tried.
        auto *binding = dynamic_cast<TDBCaptionBinding *>(control);
        ASSERT_NE(binding, nullptr);
        binding->SetVisibleAsField(false);
        binding->SetBoundField(field);
        window.show();
        // Binding alone leaves the control's text as it was. The caption comes over only with
        // SetFieldCaption(true), which takes effect without a refresh call.
        EXPECT_NE(kind.Caption(control), QStringLiteral("Vorlauf"));
        binding->SetFieldCaption(true);
        EXPECT_EQ(kind.Caption(control), QStringLiteral("Vorlauf"));
        field->SetVisible(false);
        EXPECT_TRUE(control->isVisible());
        // Switched on, the field's visibility holds at once.
        binding->SetVisibleAsField(true);
        EXPECT_FALSE(control->isVisible());
        field->SetEnabled(false);
        EXPECT_FALSE(control->isEnabled());
        // Unbound: hidden at run time, shown and enabled while designing.
        binding->SetBoundField(nullptr);
        EXPECT_FALSE(control->isVisible());
        binding->Designing = true;
        // Designing is a plain member, so setting it triggers nothing and the state has to be
        // recomputed by hand. The former field was hidden and disabled, and the two checks below
        // prove that none of this lingers after unbinding.
        binding->UpdateControlState();
        EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(control->isEnabled());
    }
}

TEST(DBContainers, GroupBoxOverAnEmptyFieldHidesWithItsControls)
{
    QWidget window;
    auto *field = new TDataStringField(&window);
    // Makes an empty value a reason to hide: with the text Wert the group is shown, and with an
    // empty string it goes although the field's own Visible was never touched.
    field->SetHideContrtolsIfEmpty(true);
    field->SetText(QStringLiteral("Wert"));
    auto *group = new TQXDBGroupBox(&window);
    // A plain child without a binding. It follows the group because Qt shows a child only inside
    // visible parents, so hiding the group is enough. It is created before window.show(), which
    // then shows it along with the group.
    auto *inner = new QWidget(group);
    group->SetBoundField(field);
    window.show();
    EXPECT_TRUE(inner->isVisible());
    field->SetText(QString());
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(inner->isVisible());
    // Unbound at run time: hidden; designing: shown and enabled.
    group->SetBoundField(nullptr);
    group->Designing = true;
    group->UpdateControlState();
    EXPECT_TRUE(group->isVisible());
}

// Checks painting pixel by pixel: first the two-coloured frame of a bevel, then a shape that must
// leave its surface untouched while unbound and fill it once bound.
TEST(DBContainers, BevelFrameLoweredAndUnboundShapes)
{
    QWidget window;
    auto *field = new TDataStringField(&window);
    auto *bevel = new TQXDBBevel(&window);
    bevel->SetShape(TBevelShape::bsFrame);
    bevel->SetBoundField(field);
    const QImage image = bevel->grab().toImage();
    // Taken from the system colours and not written as fixed values, so the comparison follows the
    // colours the control paints with.
    const QColor highlight = SysQColor(20), shadow = SysQColor(16);
    // The frame is two rectangles shifted by one pixel. On the left edge column 0 has the shadow
    // colour and column 1 the highlight, and at the top left corner the same holds along the
    // diagonal. At the bottom right the highlight lies outermost. The bevel is never resized here,
    // so (49, 49) relies on its initial size of 50 by 50.
    EXPECT_EQ(image.pixelColor(0, 0), shadow);
    EXPECT_EQ(image.pixelColor(1, 1), highlight);
    EXPECT_EQ(image.pixelColor(1, 20), highlight);
    EXPECT_EQ(image.pixelColor(0, 20), shadow);
    EXPECT_EQ(image.pixelColor(49, 49), highlight);
    // Shapes paint only when bound; unbound ones also hide at run time.
    auto *shape = new TQXDBShape(&window);
    shape->resize(30, 30);
    shape->SetBrush(QBrush(Qt::red));
    shape->SetBoundField(nullptr);
    shape->UpdateControlState();
    EXPECT_FALSE(shape->isVisibleTo(&window));
    // Starts fully transparent, so an alpha of 0 in the middle afterwards proves that nothing was
    // painted there.
    QImage blank(30, 30, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    {
        QPainter painter(&blank);
        // Rendered with empty flags, because the default ones, which grab() uses too, would also
        // draw the window background. That would make the pixel opaque even if the shape itself
        // painted nothing.
        shape->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    EXPECT_EQ(blank.pixelColor(15, 15).alpha(), 0);
    shape->SetBoundField(field);
    EXPECT_TRUE(shape->isVisibleTo(&window));
    // Now grab() will do: a background fill could not produce the red of the brush, so the pixel
    // must come from the shape.
    const QImage drawn = shape->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(15, 15), QColor(Qt::red));
}

// Tab set over an integer field with its tabs moved out of their original order. A tab then has
// two numbers: TabIndex() and the field use the original index, while CurrentPosition() and
// ItemRect() use the displayed place. Window must stay the first member, because the initialisers
// of Field and Tabs pass its address as parent.
class TabSetFixture : public ::testing::Test {
protected:
    QWidget Window;
    TDataIntegerField *Field = new TDataIntegerField(&Window);
    TQXDBTabSetExt *Tabs = new TQXDBTabSetExt(&Window);
    void SetUp() override
    {
        Tabs->setGeometry(0, 0, 300, 24);
        // The list order fixes the original indices: Null 0, Eins 1, Zwei 2. After the move below,
        // places 0, 1 and 2 hold the originals 2, 0 and 1, so a mix-up of the two numberings shows
        // up in the tests.
        Tabs->SetTabs({QStringLiteral("Null"), QStringLiteral("Eins"), QStringLiteral("Zwei")});
        // Displayed as Zwei, Null, Eins.
        Tabs->Tabs().Move(2, 0);
        Window.show();
    }
};

TEST_F(TabSetFixture, ValueSelectsTheTabOfItsOriginalIndex)
{
    // Value 2 means the tab Zwei, which is displayed first. TabIndex() is therefore 2 while
    // CurrentPosition() is 0.
    Field->SetAsInteger(2);
    Tabs->SetBoundField(Field);
    EXPECT_EQ(Tabs->TabIndex(), 2);
    EXPECT_EQ(Tabs->CurrentPosition(), 0);
    // A value beyond the tabs leaves the selection as long as it lies among the tabs.
    Field->SetAsInteger(3);
    EXPECT_EQ(Tabs->TabIndex(), 2);
    Field->SetAsInteger(0);
    EXPECT_EQ(Tabs->TabIndex(), 0);
}

TEST_F(TabSetFixture, ClickingATabStoresItsOriginalIndex)
{
    Field->SetAsInteger(0);
    Tabs->SetBoundField(Field);
    // The rectangles are needed before anything has been painted for sure, so the layout is
    // computed explicitly. ItemRect(2) could otherwise be invalid and the click would have no
    // target.
    Tabs->Layout();
    const QRect last = Tabs->ItemRect(2);
    ASSERT_TRUE(last.isValid());
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, last.center());
    EXPECT_EQ(Tabs->CurrentPosition(), 2);
    // The third place shows Eins with the original index 1, so 1 is stored and not the clicked
    // place 2.
    EXPECT_EQ(Field->GetAsInteger(), 1);
    // No tab empties the field.
    Tabs->TabChanged(-1);
    EXPECT_TRUE(Field->IsNull());
}

TEST(DBTabSet, TabsFromTheFieldsLookUp)
{
    QWidget window;
    TLookUp lookUp;
    lookUp.AddNewItem(QStringLiteral("Heizkörper"), QString(), 0, QStringLiteral("Heizkörper wählen"));
    lookUp.AddNewItem(QStringLiteral("Fußboden"), QString(), 1);
    // A disabled item still becomes a tab, only a disabled one. The tabs therefore stay in step
    // with the item indices the field stores.
    lookUp.AddNewItem(QStringLiteral("Wand"), QString(), 2)->SetEnabled(false);
    auto *field = new TDataLookUpField(&window);
    field->SetLookUp(&lookUp);
    // In this mode the field's number is the index of an item, so 1 stands for Fußboden and can be
    // compared directly with TabIndex().
    field->SetValueMode(TValueMode::vmItemIndex);
    field->SetAsInteger(1);
    auto *tabs = new TQXDBTabSetExt(&window);
    tabs->SetTabsFromFieldLookUp(true);
    tabs->SetBoundField(field);
    // An ASSERT, because the lines below access tabs 0 to 2 by index and make no sense with fewer.
    ASSERT_EQ(tabs->Tabs().Count(), 3);
    EXPECT_EQ(tabs->CaptionAt(0), QStringLiteral("Heizkörper"));
    EXPECT_EQ(tabs->HintAt(0), QStringLiteral("Heizkörper wählen"));
    EXPECT_TRUE(tabs->Tabs().GetTabObject(1)->Enabled());
    EXPECT_FALSE(tabs->Tabs().GetTabObject(2)->Enabled());
    EXPECT_EQ(tabs->TabIndex(), 1);
    // A settings refresh rebuilds the tabs and keeps the selection.
    field->SetReadOnly(true);
    EXPECT_EQ(tabs->Tabs().Count(), 3);
    EXPECT_EQ(tabs->TabIndex(), 1);
    // Rebuilding must not write back. A selection of -1 during the rebuild, passed on as in
    // TabChanged(-1), would empty the field.
    EXPECT_EQ(field->GetAsInteger(), 1);
}

TEST(DBPictureWnd, BlankTextShowsNothingAndHidesWhenAsked)
{
    QWidget window;
    auto *field = new TDataStringField(&window);
    // The field has a caption but no text. The caption must count neither as a picture nor as a
    // tip, which the two checks after show() confirm.
    field->SetCaption(QStringLiteral("Symbol"));
    auto *picture = new TQXDBPictureWnd(&window);
    picture->resize(80, 80);
    picture->SetBoundField(field);
    window.show();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->HasPicture());
    EXPECT_TRUE(picture->Hint().isEmpty());
    picture->HideIfEmpty = true;
    // HideIfEmpty is a plain member, so the refresh is what puts it into effect. Before this the
    // empty picture was still visible.
    picture->UpdateFromField();
    EXPECT_FALSE(picture->isVisible());
    // Unbound at run time it hides, while designing it shows.
    picture->SetBoundField(nullptr);
    picture->Designing = true;
    // Switched off again so that the missing picture cannot be what hides the control. The missing
    // field and Designing alone decide.
    picture->HideIfEmpty = false;
    picture->UpdateFromField();
    EXPECT_TRUE(picture->isVisible());
}

// A catalogue item with a description whose drawing is another item's.
class TDescribedItem : public TDatObjectWithCatItemsReferences {
public:
    QString Description;
    // Not owned. Null means that the item has no drawing to lend.
    TLinesItem *Picture = nullptr;
    QString GetDescription() const override { return Description; }
    TLinesItem *GetPictureItem() const override { return Picture; }
};

TEST(DBPictureWnd, HintReferenceShowsTheDrawingOfTheItemsPictureItem)
{
    TFakeDrawingScope scope;
    TFakeCatItem block;
    TDescribedItem valve;
    valve.Description = QStringLiteral("Thermostatventil DN 15");
    valve.Picture = &block;
    // Gives a drawing to the block only. The valve is not entered here, so a picture for it can
    // only come through GetPictureItem().
    scope.Fake->Blocks.insert(&block, 1.0);
    scope.Fake->Items[QStringLiteral("CAT.Ventil")] = &valve;
    scope.Fake->Items[QStringLiteral("CAT.Block")] = &block;
    QWidget window;
    auto *field = new TDataStringField(&window);
    // The hint names the catalogue item between two currency signs, and the name matches a key of
    // the fake's Items. The picture window looks there because its symbol source is set to the
    // hint below.
    field->SetHint(QStringLiteral("Ventil \u00A4CAT.Ventil\u00A4"));
    auto *picture = new TQXDBPictureWnd(&window);
    picture->resize(80, 60);
    picture->SetPictureSymbolSource(TPictureSymbolSource::pss_Hint);
    picture->SetBoundField(field);
    EXPECT_TRUE(picture->HasPicture());
    EXPECT_EQ(picture->Hint(), valve.Description);
    // Grabbing forces a paint, since the fake records a block only when it is drawn.
    picture->grab();
    ASSERT_FALSE(scope.Fake->DrawnBlocks.isEmpty());
    // The drawing must keep 10 pixels clear on each side: of the 80 by 60 control, 80 - 20 = 60 by
    // 60 - 20 = 40 remain, starting at (10, 10).
    EXPECT_TRUE(QRect(10, 10, 60, 40).contains(scope.Fake->DrawnBlocks.last()));
    // A block item is drawn itself; the tip is the field's hint.
    field->SetHint(QStringLiteral("Block \u00A4CAT.Block\u00A4"));
    picture->UpdateFromField();
    EXPECT_TRUE(picture->HasPicture());
    EXPECT_TRUE(picture->Hint().contains(QStringLiteral("Block")));
    // An item without a block drawing shows nothing.
    valve.Picture = nullptr;
    field->SetHint(QStringLiteral("Ventil \u00A4CAT.Ventil\u00A4"));
    picture->UpdateFromField();
    EXPECT_FALSE(picture->HasPicture());
    // The valve still has its description, but without a picture the tip stays empty too.
    EXPECT_TRUE(picture->Hint().isEmpty());
}

} // namespace
