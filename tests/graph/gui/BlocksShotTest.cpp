// Placed blocks, a block group and a block catalogue list as a user sees them.
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatListBox.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/BlocksGroup.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/module/PlainDrawingServices.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUpEnvironment.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <cmath>

namespace {

// A hook: a line 60 long to the right of the origin, bent 30 upwards at its end.
TCatBlockItem *Hook(const QString &symbol, qint32 flags)
{
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(symbol);
    entry->SetBlockFlags(flags);
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    layer->AddObject(new TLineObject(0, 0, 60, 0));
    layer->AddObject(new TLineObject(60, 0, 60, -30));
    return entry;
}

struct TBlocksShotTest : TDrawWndShotTest {
    TBlocksShotTest() : TDrawWndShotTest(QStringLiteral("Blöcke"), 0xFFFFFF) {}
    void SetUp() override
    {
        TDrawWndShotTest::SetUp();
        Picture.CatalogueLink = &Cat;
        Entry = Hook(QStringLiteral("HAKEN"),
                     TCatBlockItem::bfSmoothRotation | TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH);
        Cat.AddItem(Entry, true);
    }
    TBlockObject *Place(qint32 x, qint32 y)
    {
        auto *block = new TBlockObject(x, y);
        Layer->AddObject(block);
        block->SetBlockSymbol(QStringLiteral("HAKEN"));
        return block;
    }
    int Ink(const QImage &shot, const QRect &area) const
    {
        return Count(shot, area, [](QRgb c) { return qGray(c) < 60; });
    }
    TCat Cat;
    TCatBlockItem *Entry = nullptr;
};

// A group that shows its members' grips.
class TGrippedGroup : public TCustomBlocksGroup {
public:
    using TCustomBlocksGroup::TCustomBlocksGroup;
    bool ShowsMemberGrips() const override { return true; }
};

} // namespace

TEST_F(TBlocksShotTest, BlocksTurnedAndMirroredBothWays)
{
    TBlockObject *plain = Place(-300, -150);
    TBlockObject *turned = Place(-100, -150);
    turned->SetRotation(M_PI / 2);
    TBlockObject *mirroredH = Place(100, -150);
    mirroredH->MirrorH(100);
    TBlockObject *mirroredV = Place(250, -150);
    mirroredV->MirrorV(-150);
    const QImage shot = Shot("blocks-turned-mirrored");
    // As drawn: the long arm to the right, the bend upwards.
    EXPECT_GT(Ink(shot, QRect(QPoint(-290, -151), QPoint(-250, -149))), 30);
    EXPECT_GT(Ink(shot, QRect(QPoint(-241, -175), QPoint(-239, -160))), 10);
    // Turned by a right angle the long arm leaves the horizontal.
    EXPECT_EQ(Ink(shot, QRect(QPoint(-85, -151), QPoint(-45, -149))), 0);
    EXPECT_GT(Ink(shot, turned->BlockBounds()), 40);
    // Mirrored about its vertical axis the arm points left; about its horizontal axis the bend
    // points downwards.
    EXPECT_GT(Ink(shot, QRect(QPoint(50, -151), QPoint(90, -149))), 30);
    EXPECT_EQ(Ink(shot, QRect(QPoint(110, -151), QPoint(150, -149))), 0);
    EXPECT_GT(Ink(shot, QRect(QPoint(309, -135), QPoint(311, -125))), 8);
    EXPECT_EQ(Ink(shot, QRect(QPoint(309, -175), QPoint(311, -165))), 0);
    EXPECT_EQ(plain->GetRotation(), 0);
}

TEST_F(TBlocksShotTest, ResizingAcrossTheGripMirrorsTheBlock)
{
    TCatBlockItem *box = Hook(QStringLiteral("BOX"), TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH);
    box->RestoreRefPoints();
    const QPoint corners[4] = {QPoint(0, 0), QPoint(60, 0), QPoint(0, -30), QPoint(60, -30)};
    for (int i = 0; i < 4; ++i) {
        auto *selector = new TRelativeSelectorPointObject(corners[i].x(), corners[i].y());
        selector->SetOrder(-1 - i);
        box->GetVectPicture()->FindDefaultLayer()->AddObject(selector);
    }
    box->ExtractRefPoints();
    Cat.AddItem(box, true);
    auto *block = new TBlockObject(0, 100);
    Layer->AddObject(block);
    block->SetBlockSymbol(QStringLiteral("BOX"));
    // The right-hand grip dragged to the left of the opposite side.
    block->DragHandle(-4, -80, 0, 0, 0, 0, 70);
    EXPECT_TRUE(block->GetMirrorH());
    Picture.Select(block, false);
    const QImage shot = Shot("block-resized");
    const QRect bounds = block->BlockBounds();
    EXPECT_GT(Ink(shot, bounds), 40);
    EXPECT_GT(Picture.GetGripCount(), 0);
}

TEST_F(TBlocksShotTest, ABlockGroupShowsAGripOnEveryMember)
{
    auto *group = new TGrippedGroup(-100, 150);
    for (qint32 x : {0, 120}) {
        auto *member = new TCustomLinkedBlockObject(x, 0);
        member->SetBlock(Entry);
        group->AddMember(member);
    }
    Layer->AddObject(group);
    const QImage before = Shot("block-group");
    Picture.Select(group, false);
    const QImage after = Shot("block-group-selected");
    ASSERT_EQ(Picture.GetGripCount(), 2);
    // Both members are painted, and a grip appears on each member's place.
    EXPECT_GT(Ink(before, QRect(QPoint(-90, 149), QPoint(-50, 151))), 30);
    EXPECT_GT(Ink(before, QRect(QPoint(30, 149), QPoint(70, 151))), 30);
    for (qint32 x : {-100, 20}) {
        const QRect around(QPoint(x - 6, 144), QPoint(x + 6, 156));
        int differing = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int px = around.left(); px <= around.right(); ++px) {
                const QPoint at = Wnd.viewport()->mapTo(&Wnd, QPoint(px + 400, y + 300));
                differing += before.pixel(at) != after.pixel(at);
            }
        EXPECT_GT(differing, 10) << x;
    }
}

// A group of three valves over two pipes: connecting it attaches the valves standing on a pipe,
// which then lose the grey of an unattached block.
TEST_F(TBlocksShotTest, AConnectedGroupShowsWhichMembersSitOnAPipe)
{
    TCatBlockItem *valve = Hook(QStringLiteral("VENTIL"), TCatBlockItem::bfSmoothRotation | TCatBlockItem::bfDrawGrayed);
    valve->RestoreRefPoints();
    auto *plug = new TRelativeInsertionPointObject(0, 0);
    plug->SetLayerId(Layer->GetId());
    valve->GetVectPicture()->FindDefaultLayer()->AddObject(plug);
    valve->ExtractRefPoints();
    Cat.AddItem(valve, true);
    for (qint32 x : {-250, 150})
        Layer->AddObject(new TLineObject(x, -120, x, 120));
    auto *group = new TConnectableBlocksGroup(-250, 0);
    std::vector<TConnectableBlockObject *> members;
    for (qint32 x : {0, 200, 400}) {
        auto *member = new TConnectableBlockObject(x, 0);
        member->SetBlock(valve);
        group->AddMember(member);
        members.push_back(member);
    }
    Layer->AddObject(group);
    const auto grey = [](QRgb c) { return qGray(c) >= 60 && qGray(c) < 230; };
    const QRect arms[3] = {QRect(QPoint(-240, -1), QPoint(-200, 1)), QRect(QPoint(-40, -1), QPoint(0, 1)),
                           QRect(QPoint(160, -1), QPoint(200, 1))};
    const QImage before = Shot("block-group-unconnected");
    for (const QRect &arm : arms) {
        EXPECT_EQ(Ink(before, arm), 0);
        EXPECT_GT(Count(before, arm, grey), 30);
    }
    // Placed as the editor places it: after inserting, the drawing runs its connections.
    group->AfterInsert();
    Picture.RunPendingConnections(nullptr);
    const QImage after = Shot("block-group-connected");
    EXPECT_NE(members[0]->GetOwnerObject(), nullptr);
    EXPECT_EQ(members[1]->GetOwnerObject(), nullptr);
    EXPECT_NE(members[2]->GetOwnerObject(), nullptr);
    EXPECT_GT(Ink(after, arms[0]), 30);
    EXPECT_EQ(Ink(after, arms[1]), 0);
    EXPECT_GT(Count(after, arms[1], grey), 30);
    EXPECT_GT(Ink(after, arms[2]), 30);
    // The members stay where they were in the group.
    EXPECT_EQ(QPoint(members[2]->GetX(), members[2]->GetY()), QPoint(400, 0));
    for (TConnectableBlockObject *member : members)
        member->SetOwnerObject(nullptr);
}

// A group connected to a block turned by 30 degrees turns with it about its insertion point.
TEST_F(TBlocksShotTest, AGroupConnectedToATurnedBlockTurnsWithIt)
{
    TBlockObject *partner = Place(-250, 150);
    partner->SetRotation(M_PI / 6);
    auto *group = new TConnectableBlocksGroup(0, 150);
    for (qint32 x : {0, 120}) {
        auto *member = new TCustomLinkedBlockObject(x, 0);
        member->SetBlock(Entry);
        group->AddMember(member);
    }
    Layer->AddObject(group);
    group->AfterConnect(partner);
    const QImage shot = Shot("block-group-turned-with-partner");
    EXPECT_NEAR(group->GetTotalAngle(), M_PI / 6, 1e-12);
    EXPECT_EQ(QPoint(group->GetX(), group->GetY()), QPoint(0, 150));
    // The first member's arm runs at 30 degrees: through (43, 175), not along the horizontal.
    EXPECT_GT(Ink(shot, QRect(QPoint(40, 172), QPoint(46, 178))), 3);
    EXPECT_EQ(Ink(shot, QRect(QPoint(20, 149), QPoint(50, 151))), 0);
    // The second member turned about the group's origin: its place is (104, 210).
    EXPECT_GT(Ink(shot, QRect(QPoint(101, 207), QPoint(107, 213))), 0);
}

// On a red layer a block drawn by layer is red where its drawing takes its layer's pen; the same
// drawing painted plainly keeps its own layer's black.
TEST_F(TBlocksShotTest, ABlockDrawnByLayerTakesThePlacingLayersPen)
{
    Layer->SetPenColor(0x0000FF);
    TCatBlockItem *byLayer = Hook(QStringLiteral("HAKEN-EBENE"), TCatBlockItem::bfDrawByLayer);
    Cat.AddItem(byLayer, true);
    TBlockObject *plain = Place(-200, 0);
    auto *layered = new TBlockObject(100, 0);
    Layer->AddObject(layered);
    layered->SetBlockSymbol(QStringLiteral("HAKEN-EBENE"));
    const QImage shot = Shot("block-drawn-by-layer");
    const auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; };
    EXPECT_GT(Ink(shot, QRect(QPoint(-190, -1), QPoint(-150, 1))), 30);
    EXPECT_EQ(Count(shot, plain->BlockBounds(), red), 0);
    EXPECT_GT(Count(shot, QRect(QPoint(110, -1), QPoint(150, 1)), red), 30);
    EXPECT_EQ(Ink(shot, layered->BlockBounds()), 0);
}

// A catalogue whose rows show their blocks, painted by the drawing layer's services.
struct BlockListRowsTest : testing::Test {
    BlockListRowsTest() : Saved(InstallDrawingServices(std::make_unique<TPlainDrawingServices>())) {}
    ~BlockListRowsTest() override { InstallDrawingServices(std::move(Saved)); }
    std::unique_ptr<TDrawingServices> Saved;
};

TEST_F(BlockListRowsTest, RowsShowTheirBlocksBelowTheSymbol)
{
    TCat cat;
    cat.AddItem(Hook(QStringLiteral("HAKEN"), 0), true);
    TCatBlockItem *empty = TCatBlockItem::CreateNew(0);
    empty->SetSymbol(QStringLiteral("LEER"));
    cat.AddItem(empty, true);
    DrawRowsWithBlocks(cat);
    TCustomCatListBox list;
    list.SetCat(&cat);
    list.resize(220, 230);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SetItemIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(list.Count(), 2);
    const QImage shot = list.viewport()->grab().toImage();
    if (const QByteArray dir = qgetenv("ZRG_SHOT_DIR"); !dir.isEmpty())
        list.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/block-list-rows.png"));
    const QRect first = list.visualRect(list.model()->index(0, 0));
    const QRect second = list.visualRect(list.model()->index(1, 0));
    EXPECT_EQ(first.height(), DrawingServices().BlockRowHeight);
    EXPECT_EQ(second.top(), first.bottom() + 1);
    // The row painter works 2 pixels inside the row, draws its frame there and its band inside.
    const int band = QFontMetrics(list.font()).height();
    const auto count = [&](const QRect &area, const auto &test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += shot.rect().contains(x, y) && test(QColor(shot.pixel(x, y)));
        return n;
    };
    const auto dark = [](const QColor &c) { return qGray(c.rgb()) < 100; };
    // The hook fills the width below the band; the symbol stands in the band.
    EXPECT_GT(count(first.adjusted(4, band + 4, -4, -4), dark), 100);
    EXPECT_GT(count(QRect(first.left() + 4, first.top() + 3, 60, band), dark), 5);
    // The unselected row: a button-face line just below its painting rectangle.
    const QColor buttonFace = SysQColor(15);
    EXPECT_GT(count(QRect(first.left() + 4, first.bottom() - 1, first.width() - 8, 1),
                    [&](const QColor &c) { return c == buttonFace; }),
              first.width() - 12);
    // The selected row of an empty drawing: the selection colour under the band, the symbol in
    // the band, and a frame in the program's list selection colour.
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(count(second.adjusted(4, band + 4, -4, -4), [&](const QColor &c) { return c != highlight; }), 0);
    EXPECT_GT(count(QRect(second.left() + 4, second.top() + 3, 60, band), [&](const QColor &c) { return c != highlight; }),
              5);
    const QColor selectionFrame = ToQColor(GetItemBackColor(true, true, false));
    ASSERT_NE(selectionFrame, highlight);
    EXPECT_GT(count(QRect(second.left() + 2, second.top() + 2, 1, second.height() - 4),
                    [&](const QColor &c) { return c == selectionFrame; }),
              second.height() - 8);
}

// The rows of a glyph taller than the text: the band grows to the glyph's height + 2 and the block
// starts below it.
TEST_F(BlockListRowsTest, ATallGlyphWidensTheBand)
{
    class TGlyphBlock : public TCatBlockItem {
    public:
        QPixmap *GetGlyph() const override { return &Glyph; }
        mutable QPixmap Glyph;
    };
    auto *entry = new TGlyphBlock();
    entry->InitNew(0);
    entry->SetSymbol(QStringLiteral("BALKEN"));
    // A bar across the whole drawing: the block fills the width below the band.
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    layer->AddObject(new TLineObject(0, 0, 100, 0));
    layer->AddObject(new TLineObject(0, 5, 100, 5));
    // A red glyph on the white that its corner pixel makes transparent.
    QImage glyph(16, 40, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 15; ++x)
            glyph.setPixel(x, y, qRgb(255, 0, 0));
    entry->Glyph = QPixmap::fromImage(glyph);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCatBlockItem::DrawCatItemRowWithBlock(painter, entry, 0, image.rect());
    painter.end();
    // The glyph stands in the band.
    int red = 0;
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 40; ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 14 * 30);
    // Nothing of the block lies in the band of 42 pixels (right of the symbol); it is drawn below.
    int dark = 0, darkInBand = 0;
    for (int y = 1; y < 99; ++y)
        for (int x = 120; x < 199; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                (y < 43 ? darkInBand : dark)++;
    EXPECT_EQ(darkInBand, 0);
    EXPECT_GT(dark, 50);
    delete entry;
}
