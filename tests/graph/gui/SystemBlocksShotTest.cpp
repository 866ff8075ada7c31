// The marks the editor draws with the generated system blocks, as a user sees them.
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/module/SystemCatalogueGenerator.h"
#include "records/lookups/LookUp.h"
#include "DrawWndShot.h"
#include "catalogue/gui/CatListBox.h"
#include "catalogue/gui/CatSelectionForms.h"
#include "catalogue/lists/CatListModel.h"
#include "controls/DrawingServices.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <QTemporaryDir>

#include <memory>

namespace {

// Sets the flag behind BlockEditingDrawing() for one scope. The destructor puts back the value
// found at the start instead of false, so nested scopes and early returns from a failed assertion
// leave the flag as it was.
class TBlockEditingScope {
public:
    TBlockEditingScope() : FOld(BlockEditingDrawing()) { BlockEditingDrawing() = true; }
    ~TBlockEditingScope() { BlockEditingDrawing() = FOld; }

private:
    bool FOld;
};

struct TSystemBlocksShotTest : TDrawWndShotTest {
    TSystemBlocksShotTest() : TDrawWndShotTest(QStringLiteral("Symbol"), 0xFFFFFF) {}
    // Generates the catalogues into a temporary folder and loads them from there, so the order is
    // fixed: write, set the folder, fill Selectors, then load. If writing fails, the fatal
    // assertion skips the test body, but TearDown still runs with Catalogues null.
    void SetUp() override
    {
        RegisterGraphClasses();
        ASSERT_TRUE(WriteSystemCatalogues(Dir.path()));
        SetCatalogueDataFolder(Dir.path());
        for (int i = 0; i < SelectorBlockSymbols().size(); ++i)
            Selectors.AddNewItem(SelectorBlockSymbols()[i], SelectorBlockSymbols()[i], i, QString());
        Catalogues = std::make_unique<TGraphCatalogues>(nullptr, nullptr, &Selectors);
        Catalogues->LoadFromDataFolder();
        TDrawWndShotTest::SetUp();
    }
    // Undoes SetUp from the outside in: the window lets go of its picture, then the catalogues go,
    // then the data folder setting is replaced. All of it happens before the destructor of Dir
    // deletes the folder.
    void TearDown() override
    {
        Wnd.SetPicture(nullptr);
        Catalogues.reset();
        SetCatalogueDataFolder(QString());
    }
    // Drawn pixels: darker than the grid's dots.
    int Ink(const QImage &shot, const QRect &area) const
    {
        // A pixel counts when it is dark or clearly blue. A light blue of (100, 150, 255) has a
        // grey value of 149 and fails the first test, but its blue exceeds its red by 155, so the
        // second one takes it.
        return Count(shot, area, [](QRgb c) { return qGray(c) < 100 || qBlue(c) > qRed(c) + 80; });
    }
    // Members are destroyed from the last to the first, so Catalogues goes before Selectors, whose
    // address it was given. Keep this order when adding members.
    QTemporaryDir Dir;
    TLookUp Selectors;
    std::unique_ptr<TGraphCatalogues> Catalogues;
};

TEST_F(TSystemBlocksShotTest, ReferencePointsOfABlockSymbolShowTheirMarkers)
{
    TBlockEditingScope editing;
    // A valve symbol: a body between two connections, with its reference points.
    for (const auto &[a, b] : {std::pair{QPoint(-200, 0), QPoint(200, 0)}, std::pair{QPoint(-60, -60), QPoint(60, 60)},
                               std::pair{QPoint(-60, 60), QPoint(60, -60)}})
        Layer->AddObject(new TLineObject(a.x(), a.y(), b.x(), b.y()));
    const struct {
        TSimpleBlockObject *Point;
        const char *Symbol;
    } points[] = {
        {new TRelativeInsertionPointObject(0, 0), "RELATIVEINSERTIONPOINT"},
        {new TRelativeConnectionPointObject(-200, 0), "CONNECTIONPOINT"},
        {new TRelativeConnectionPointObject(200, 0), "CONNECTIONPOINT"},
        {new TRelativeMirrorHPointObject(0, -150), "MIRRORHPOINT"},
        {new TRelativeMirrorVPointObject(-150, -150), "MIRRORVPOINT"},
        {new TRelativeRotatePointObject(150, -150), "ROTATEPOINT"},
        {new TRelativeSelectorPointObject(-150, 150), "STANDARDPOINT"},
    };
    // Index 6 is the selector point, the last row of the table. A row inserted before it would
    // give the type to another kind of point.
    points[6].Point->StoreTyp(0);
    for (const auto &p : points)
        Layer->AddObject(p.Point);
    const QImage shot = Shot("system-blocks-reference-points");
    for (const auto &p : points) {
        SCOPED_TRACE(p.Symbol);
        TDrawnBlock *marker = SystemBlock(QLatin1String(p.Symbol));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(p.Point->GetBlock(), marker);
        // The marker is drawn where the point is, within its block's extents.
        const QRect extents = marker->Extents().translated(p.Point->GetX(), p.Point->GetY());
        // Extents are relative to the block's own origin, so they are moved to the point's
        // position first. One unit of slack on each side takes in lines lying on the edge.
        EXPECT_GT(Ink(shot, extents.adjusted(-1, -1, 1, 1)), 6);
    }
    // The marks stand apart: nothing is drawn between the mirror and rotate points.
    EXPECT_EQ(Ink(shot, QRect(QPoint(40, -170), QPoint(110, -130))), 0);
}

TEST_F(TSystemBlocksShotTest, ASelectedBlockShowsItsGrips)
{
    // The catalogue is local while Picture belongs to the fixture, so the link is cleared at the
    // end of the test, before cat is destroyed.
    TCat cat;
    Picture.CatalogueLink = &cat;
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(QStringLiteral("HK"));
    entry->SetBlockFlags(TCatBlockItem::bfSmoothRotation);
    TLayer *symbol = entry->GetVectPicture()->FindDefaultLayer();
    // The rectangles only carry a start point and an offset. QRect(0, 60, 120, 0) gives the line
    // from (0, 60) to (120, 60), the lower side of a 120 by 60 box.
    for (const QRect &side : {QRect(0, 0, 120, 0), QRect(120, 0, 0, 60), QRect(0, 60, 120, 0), QRect(0, 0, 0, 60)})
        symbol->AddObject(new TLineObject(side.left(), side.top(), side.left() + side.width(), side.top() + side.height()));
    // Grips at the corners.
    entry->RestoreRefPoints();
    const QPoint corners[4] = {QPoint(0, 0), QPoint(120, 0), QPoint(0, 60), QPoint(120, 60)};
    for (int i = 0; i < 4; ++i) {
        auto *selector = new TRelativeSelectorPointObject(corners[i].x(), corners[i].y());
        selector->SetOrder(-1 - i);
        symbol->AddObject(selector);
    }
    entry->ExtractRefPoints();
    cat.AddItem(entry, true);
    // Inserted at (-60, -30), the 120 by 60 symbol spans (-60, -30) to (60, 30). Its upper side
    // lies on y = -30, the middle of the three pixel strip checked after selecting.
    auto *block = new TBlockObject(-60, -30);
    Layer->AddObject(block);
    block->SetBlockSymbol(QStringLiteral("HK"));
    const QImage before = Shot("system-blocks-block");
    Picture.Select(block, false);
    const QImage after = Shot("system-blocks-block-selected");
    ASSERT_GT(Picture.GetGripCount(), 0);
    // The grips change the picture around the block; the block itself stays drawn.
    EXPECT_GT(Ink(after, QRect(QPoint(-60, -31), QPoint(60, -29))), 60);
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(differing, 20);
    Picture.CatalogueLink = nullptr;
}

// The window of the system blocks as a user opens it: a list whose rows show each block below
// its symbol, at the program's block row height.
TEST_F(TSystemBlocksShotTest, TheSystemBlocksWindowShowsEveryRowWithItsBlock)
{
    ASSERT_GT(Catalogues->Cat_SystemBlocks->GetCount(), 3);
    ASSERT_EQ(Catalogues->Cat_SystemBlocks->GetViewCatDlg(), Catalogues->CatBlocksDlg);
    TF_Cat form(Catalogues->CatBlocksDlg, Catalogues->CatBlocksDlg);
    form.resize(700, 520);
    form.show();
    form.FormActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TCatListBox &list = *form.LB_Items;
    ASSERT_TRUE(list.isVisible());
    list.SetItemIndex(1);
    list.ChangeItem();
    QApplication::processEvents();
    KeepShot(form.grab().toImage(), "system-blocks-window");
    const QImage rows = list.viewport()->grab().toImage();
    const int band = QFontMetrics(list.font()).height();
    int shown = 0;
    for (int row = 0; row < list.Count(); ++row) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        // Rows scrolled out of view or cut off by the edge are not judged. The count of shown
        // rows, checked after the loop, keeps the test from passing with none examined.
        if (!rows.rect().contains(rect))
            continue;
        SCOPED_TRACE(list.CatModel()->ItemAt(row)->GetSymbol().toStdString());
        ++shown;
        EXPECT_EQ(rect.height(), DrawingServices().BlockRowHeight);
        // Something of the block lies below the band: pixels neither white nor the selection.
        const QColor background = rows.pixel(rect.left() + 1, rect.bottom() - 1);
        // The background is sampled inside the row's own bottom left corner, so the selected row
        // is compared with its selection colour. The scan starts 4 pixels below one text height,
        // which keeps the symbol's text out of the count.
        int drawn = 0;
        for (int y = rect.top() + band + 4; y < rect.bottom() - 3; ++y)
            for (int x = rect.left() + 4; x < rect.right() - 3; ++x)
                drawn += QColor(rows.pixel(x, y)) != background;
        EXPECT_GT(drawn, 10);
    }
    EXPECT_GE(shown, 3);
}

} // namespace
