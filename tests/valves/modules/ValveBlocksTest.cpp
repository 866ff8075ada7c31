/*
 * Checks how TValveBlocks finds drawing blocks and composes manifold blocks for a number of
 * outlets. The fixture supplies a block catalogue, a type lookup and replacements for the two
 * default-block services; the fake blocks record how they are copied, scaled and filled. A request
 * first looks for a ready block under the composed name, then copies a base block, adds the ends
 * and outlets and keeps the result in the catalogue for the next request. Because composed blocks
 * stay there, a test that expects a fresh one must not have requested the same name before.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "valves/modules/ValveBlocks.h"

#include <QMap>
#include <QPointF>

namespace {

// A block of the drawing layer as far as composing needs it: its width, its usage and a record of
// what was done to it.
class TFakeBlock : public TSDPCatItem, public ICatBlockItem {
public:
    TFakeBlock(const QString &symbol, double width, bool diagram = true, bool plan = false)
        : Width(width)
        , Diagram(diagram)
        , Plan(plan)
    {
        SetSymbol(symbol);
    }
    // Only the width varies; it is what the pitch and the end widths of a composed manifold are
    // derived from.
    QRectF PictureExtents() const override { return QRectF(0, 0, Width, 10); }
    void DrawPicture(QPainter &, const QRectF &) const override {}
    bool ForDiagram() const override { return Diagram; }
    bool ForPlan() const override { return Plan; }
    // Only mirroring in both directions is supplied; any other combination returns null.
    TLinesItem *MirroredBlock(bool vertical, bool horizontal) const override
    {
        return vertical && horizontal ? MirroredBoth : nullptr;
    }
    TLinesItem *OriginalBlock() const override { return Original; }
    // The copy takes over symbol, width and usage but not the mirror links or the records. The
    // counter rises on the source, so a base block tells how often it was composed from; it is
    // mutable because the method is const.
    TCatItem *CopyBlock() const override
    {
        auto *copy = new TFakeBlock(GetSymbol(), Width, Diagram, Plan);
        ++Copies;
        return copy;
    }
    // The factor is only recorded and Width stays as it was, so the test can check the factor by
    // itself.
    void ScaleHorizontally(double factor) override { Scale = factor; }
    // Blocks are noted in the order of the calls, with their x position only; the composing test
    // relies on that order.
    void InsertLinkedBlock(TLinesItem *block, const QPointF &at) override { Inserted.append({block, at.x()}); }
    void RefreshDerivedData() override { Refreshed = true; }
    // The block keeps ownership of the data, so the returned pointer is valid only until the data
    // is replaced or the block is deleted.
    TBlockAddData *AddData() const override { return FData.get(); }
    void SetAddData(std::unique_ptr<TBlockAddData> data) override { FData = std::move(data); }

    double Width;
    bool Diagram, Plan;
    TLinesItem *MirroredBoth = nullptr;
    TLinesItem *Original = nullptr;
    mutable int Copies = 0;
    double Scale = 1;
    QList<QPair<TLinesItem *, double>> Inserted;
    bool Refreshed = false;

private:
    std::unique_ptr<TBlockAddData> FData;
};

class ValveBlocksTest : public ::testing::Test {
protected:
    ValveBlocksTest()
    {
        Blocks.SetSorted(false);
        // The text id is used up to the bar: "ROZDZ|Verteiler" leads to block names starting with
        // ROZDZ.
        Types.AddNewItem(QStringLiteral("Verteiler"), QStringLiteral("ROZDZ|Verteiler"), 31, {});
        Types.AddNewItem(QStringLiteral("Doppelverteiler"), QStringLiteral("ROZDZ2"), 20181, {});
        Types.AddNewItem(QStringLiteral("Ohne Block"), QStringLiteral("LEER"), 40, {});
        // Plan requests get no type block, and a type missing from TypeBlocks gives null as well,
        // since value() returns a default-constructed pointer. The function captures the fixture
        // and must not be called after it is gone.
        CatBlockServices().TypeDefaultBlock = [this](const TCustomLookUpItem *entry, bool forPlan) -> TLinesItem * {
            return forPlan ? nullptr : TypeBlocks.value(entry->GetId());
        };
        CatBlockServices().DefaultBlock = [this]() -> TLinesItem * { return &Default; };
    }
    TFakeBlock *Add(const QString &symbol, double width, bool diagram = true, bool plan = false)
    {
        auto *block = new TFakeBlock(symbol, width, diagram, plan);
        // New blocks go to the end, so the unsorted catalogue keeps the order in which a test adds
        // them.
        Blocks.InsertItemAt(Blocks.GetCount(), block);
        return block;
    }
    // Type 31 and 20181 drawn with the base block "ROZDZ" of the width, ends 3 and 12 wide.
    TFakeBlock *ManifoldParts(double baseWidth)
    {
        // Both types share one base block, which is returned so that tests can read its copy
        // counter. The ROZDZ_ITEM block stays 40 wide whatever the base width is.
        TFakeBlock *base = Add(QStringLiteral("ROZDZ"), baseWidth);
        Add(QStringLiteral("ROZDZ_LEFT_END"), 3);
        Add(QStringLiteral("ROZDZ_ITEM"), 40);
        Add(QStringLiteral("ROZDZ_RIGHT_END"), 12);
        TypeBlocks.insert(31, base);
        TypeBlocks.insert(20181, base);
        return base;
    }
    // Each call builds a new object over the same catalogues, so anything remembered between two
    // requests has to be in Blocks and not in the object.
    TValveBlocks Valves() { return TValveBlocks(&Blocks, &Pictures, &Types); }

    // As a member it is initialised before the constructor body runs, and so receives the services
    // as they were before the two replacements are assigned.
    TScopedValue<TCatBlockServices> FServices{CatBlockServices()};
    TCat Blocks;
    TCat Pictures;
    TLookUp Types;
    QMap<qint32, TLinesItem *> TypeBlocks;
    TFakeBlock Default{QStringLiteral("DEFAULT"), 10};
};

const TManifoldBlockAddData *DataOf(TLinesItem *block)
{
    // Null comes back for a null block, for one without the block interface, and for one whose
    // data is missing or of another kind, because dynamic_cast passes null through.
    auto *item = dynamic_cast<ICatBlockItem *>(block);
    return item ? dynamic_cast<const TManifoldBlockAddData *>(item->AddData()) : nullptr;
}

} // namespace

TEST_F(ValveBlocksTest, ComposedManifoldsFollowTheOutletCount)
{
    // The total is left width + outlets * pitch + right width: 5 + 4 * 40 + 12 = 177, and with
    // eight outlets 337. Type 20181 comes out 20 shorter, at 157. A base only 6 wide still gets a
    // pitch of 10, hence 57, and the left end of 3 counts as 5.
    struct Case {
        double BaseWidth;
        qint32 Type;
        qint32 Outlets;
        qint32 Pitch, Left, Right, Total;
        const char *Name;
    } const cases[] = {
        {40, 31, 4, 40, 5, 12, 177, "ROZDZ_D_4"},
        {40, 20181, 4, 40, 5, 12, 157, "ROZDZ_D_4"},
        {6, 31, 4, 10, 5, 12, 57, "ROZDZ_D_4"},
        {40, 31, 8, 40, 5, 12, 337, "ROZDZ_D_8"},
    };
    for (const Case &c : cases) {
        // Three cases share the name ROZDZ_D_4. Without clearing, the later ones would be given
        // the block composed for an earlier case, with the wrong measures.
        Blocks.Clear(false);
        TypeBlocks.clear();
        ManifoldParts(c.BaseWidth);
        TLinesItem *block = Valves().GetManifoldBlock(0, QString(), c.Type, c.Outlets, false, false, false);
        ASSERT_NE(block, nullptr) << c.Type;
        const TManifoldBlockAddData *data = DataOf(block);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Pitch, c.Pitch) << c.BaseWidth;
        EXPECT_EQ(data->LeftWidth, c.Left);
        EXPECT_EQ(data->RightWidth, c.Right);
        EXPECT_EQ(data->TotalLength, c.Total) << c.Type;
        // A TLinesItem is first cast across to the interface and from there down to the fake. That
        // holds because a composed block is a copy made by CopyBlock.
        auto *composed = static_cast<TFakeBlock *>(dynamic_cast<ICatBlockItem *>(block));
        EXPECT_EQ(composed->GetSymbol(), QString::fromLatin1(c.Name));
        // The copied base is stretched over the whole length, for example by 177 / 40 = 4.425 in
        // the first case.
        EXPECT_DOUBLE_EQ(composed->Scale, double(c.Total) / c.Pitch);
        EXPECT_FALSE(composed->GetPredefinied());
        EXPECT_TRUE(composed->Refreshed);
        // Left end at 0, right end at the total, then the outlets at left width + k pitch.
        ASSERT_EQ(composed->Inserted.size(), 2 + c.Outlets);
        EXPECT_EQ(composed->Inserted[0].second, 0);
        EXPECT_EQ(composed->Inserted[1].second, c.Total);
        for (int k = 0; k < c.Outlets; ++k)
            EXPECT_EQ(composed->Inserted[2 + k].second, c.Left + k * c.Pitch);
    }
}

TEST_F(ValveBlocksTest, NamesComeFromTheBaseOrTheTypesTextId)
{
    // A given base replaces the text id, so ROZDZ_A yields ROZDZ_A_D_8. The kind picks the letter:
    // 1 gives P, 3 gives C, and 0 and 7 give D. A type absent from the lookup is named ERROR. No
    // block exists in this test, so the name depends on none.
    struct Case {
        qint32 Kind;
        const char *Base;
        qint32 Type;
        qint32 Outlets;
        const char *Name;
    } const cases[] = {{0, "", 31, 8, "ROZDZ_D_8"},   {0, "ROZDZ_A", 31, 8, "ROZDZ_A_D_8"}, {1, "", 31, 2, "ROZDZ_P_2"},
                       {3, "", 31, 12, "ROZDZ_C_12"}, {7, "", 31, 3, "ROZDZ_D_3"},          {0, "", 999, 3, "ERROR_D_3"}};
    for (const Case &c : cases)
        EXPECT_EQ(Valves().ManifoldBlockName(c.Kind, QString::fromLatin1(c.Base), c.Type, c.Outlets),
                  QString::fromLatin1(c.Name));
}

TEST_F(ValveBlocksTest, ASecondRequestTakesTheComposedBlock)
{
    TFakeBlock *base = ManifoldParts(40);
    TLinesItem *first = Valves().GetManifoldBlock(0, QString(), 31, 5, false, false, false);
    // Counted after the first request, which has already added its block, so any growth would come
    // from the second.
    const qint32 count = Blocks.GetCount();
    TLinesItem *second = Valves().GetManifoldBlock(0, QString(), 31, 5, false, false, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Blocks.GetCount(), count);
    // This has to be checked before the request for six outlets, which composes another block.
    EXPECT_EQ(base->Copies, 1);
    // Another outlet count is another block.
    EXPECT_NE(Valves().GetManifoldBlock(0, QString(), 31, 6, false, false, false), first);
}

TEST_F(ValveBlocksTest, AReadyBlockWinsIgnoringCase)
{
    // All parts for composing are there, so a copy count of 0 shows that the ready block was taken
    // by choice and not for lack of a base.
    TFakeBlock *base = ManifoldParts(40);
    TFakeBlock *ready = Add(QStringLiteral("rozdz_d_8"), 70);
    EXPECT_EQ(Valves().GetManifoldBlock(0, QString(), 31, 8, false, false, false), ready);
    EXPECT_EQ(base->Copies, 0);
}

TEST_F(ValveBlocksTest, WithoutABaseBlockOnlyTheDefaultIsLeft)
{
    // Type 999 is unknown to the lookup, while 40 is listed but has no block. In both cases the
    // last argument decides between the default block and null.
    for (const qint32 type : {999, 40}) {
        EXPECT_EQ(Valves().GetManifoldBlock(0, QString(), type, 3, false, false, true), &Default) << type;
        EXPECT_EQ(Valves().GetManifoldBlock(0, QString(), type, 3, false, false, false), nullptr) << type;
    }
}

TEST_F(ValveBlocksTest, ADefaultTypeBlockGivesWayToTheOtherBlock)
{
    // The default block counts as no real type block, so the other block in the catalogue becomes
    // the base and gives its name and its width of 20 as the pitch. Composing works here although
    // no end blocks exist.
    TypeBlocks.insert(31, &Default);
    TFakeBlock *other = Add(QStringLiteral("INNY"), 20);
    TLinesItem *block = Valves().GetManifoldBlock(0, QString(), 31, 2, false, false, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(other->Copies, 1);
    EXPECT_EQ(DataOf(block)->Pitch, 20);
    EXPECT_EQ(static_cast<TFakeBlock *>(dynamic_cast<ICatBlockItem *>(block))->GetSymbol(), QStringLiteral("INNY_D_2"));
}

TEST_F(ValveBlocksTest, APlacedManifoldPassesItsOwnOutletCount)
{
    ManifoldParts(40);
    for (const qint32 outlets : {2, 3, 7}) {
        TLinesItem *block = Valves().ManifoldDiagramBlock(QString(), QString(), 31, 0, outlets);
        ASSERT_NE(block, nullptr);
        // The 17 is the sum of the end widths 5 and 12, which gives 97, 137 and 297 for two, three
        // and seven outlets.
        EXPECT_EQ(DataOf(block)->TotalLength, outlets * 40 + 17) << outlets;
    }
    EXPECT_TRUE(TValveBlocks::IsManifoldType(186));
    EXPECT_FALSE(TValveBlocks::IsManifoldType(184));
}

TEST_F(ValveBlocksTest, OrdinaryBlocksAreFoundByUseAndCase)
{
    // The two symbols differ only in case and the blocks in usage, so a search ignoring case has
    // to tell them apart by usage.
    TFakeBlock *diagram = Add(QStringLiteral("Kugel"), 10, true, false);
    TFakeBlock *plan = Add(QStringLiteral("KUGEL"), 10, false, true);
    TFakeBlock mirrored(QStringLiteral("KUGEL_M"), 10);
    diagram->MirroredBoth = &mirrored;
    // The mirrored block isn't in the catalogue and has no mirror link of its own, so mirroring it
    // again can only succeed by going back to the original.
    mirrored.Original = diagram;
    const TValveBlocks valves = Valves();
    EXPECT_EQ(valves.FindDiagramBlock(QStringLiteral("kugel"), false, false, false), diagram);
    EXPECT_EQ(valves.FindPlanBlock(QStringLiteral("kugel"), false, false, false), plan);
    EXPECT_EQ(valves.FindDiagramBlock(QStringLiteral("kugel"), true, false, true), &mirrored);
    // The middle flag allows the default block when nothing matches; a blank symbol without it
    // gives null.
    EXPECT_EQ(valves.FindDiagramBlock(QStringLiteral("KEINER"), false, true, false), &Default);
    EXPECT_EQ(valves.FindDiagramBlock(QStringLiteral(" "), false, false, false), nullptr);
    // The exact search respects case, so "kugel" fits neither spelling; its second argument is 0
    // for diagram and 1 for plan blocks.
    EXPECT_EQ(valves.FindBlockExact(QStringLiteral("kugel"), 0), nullptr);
    EXPECT_EQ(valves.FindBlockExact(QStringLiteral("Kugel"), 0), diagram);
    EXPECT_EQ(valves.FindBlockExact(QStringLiteral("KUGEL"), 1), plan);
    // A copy is mirrored from its original.
    EXPECT_EQ(TValveBlocks::Mirrored(&mirrored, true, true), &mirrored);
    EXPECT_EQ(TValveBlocks::Mirrored(&mirrored, false, false), diagram);
}
