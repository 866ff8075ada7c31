/*
 * Checks how underfloor heating systems choose their elements, count them for a pipe coil and pack
 * the result, and how elements, slots and systems survive storing. Clips builds the tacker clip
 * element on which many tests rest, and TElementShelf is where slots find elements by symbol. A
 * system's quantity pass walks its slots, each element adds rows to a group, group rows are
 * merged, and a summary is then packed anew over the groups. The package rules are also driven
 * directly, with TPackageRow as a bare instance. The file tests need the material classes
 * registered before they read anything back.
 */
#include "TestSupport.h"
#include "MessageCapture.h"
#include "UFElementShelf.h"
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextFormat.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <QFile>
#include <QHash>

namespace {

// One clip size in the order used by the tables below: smallest and largest pipe diameter in
// metres, clips per metre of pipe, order number.
struct TClipRow {
    double Min, Max, PerMetre;
    const char *Order;
};

// Builds clips whose rows keep the order of the list, which decides between equal ranges when a
// size is chosen. Pack size and price go to the element and to each row alike; a test that wants
// the two levels to differ sets one of them afterwards.
std::unique_ptr<TCatKlipsDoTakeraItem> Clips(const QString &symbol, std::initializer_list<TClipRow> rows,
                                             double pieces = 100)
{
    auto item = std::make_unique<TCatKlipsDoTakeraItem>();
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Tackerklammer"));
    item->SetPiecesInPackage(pieces);
    item->SetPrice(0.1);
    for (const TClipRow &r : rows) {
        auto *row = static_cast<TKlipsDoTakeraSizeItem *>(item->InsertSize(item->GetSizeCount()));
        row->SetD_DnzMin(r.Min);
        row->SetD_DnzMax(r.Max);
        row->SetD_UsageUnitsCount(r.PerMetre);
        row->SetCatSymbol(QString::fromLatin1(r.Order));
        row->SetPiecesInPackage(pieces);
        row->SetPrice(0.1);
    }
    return item;
}

// Fills in just what a coil element needs, the pipe's diameter and length in metres; the room
// figures keep their defaults.
TElementMatSetSelectionParams Coil(double dnz, double length)
{
    TElementMatSetSelectionParams params;
    params.PipeDnz = dnz;
    params.PipeLength = length;
    return params;
}

// A pipe of 16 × 2 (Dout 0.016) and 20 × 2 (Dout 0.020) rows with chosen flags.
class TFlagPipe : public TUFTestPipe {
public:
    // The base gets two sizes, named 16 and 20, so a system can accept one and refuse the other,
    // while the flags apply to the pipe as a whole.
    TFlagPipe(bool floor, bool velcro)
        : TUFTestPipe({{16, 0.016, 0.012}, {20, 0.020, 0.016}}), Floor(floor), Velcro(velcro)
    {
    }
    bool IsFloorPipe() const override { return Floor; }
    bool IsVelcroPipe() const override { return Velcro; }
    bool Floor, Velcro;
};

// A size row of any instance for the package rules.
class TPackageRow : public IElementSizeItem {
public:
    // Left empty because the tests hand this row straight to the free package functions, which
    // read only its price, units and pack size.
    void CalcPackages(IElementSizeItem *, TElementMatSetResultItem &, double) override {}
    double SizePrice() const override { return Price; }
    qint32 SizePriceCurrency() const override { return 0; }
    double SizePiecesInPackage() const override { return Pieces; }
    qint32 SizeItemUnit() const override { return ItemUnit; }
    qint32 SizePackageUnit() const override { return PackageUnit; }
    qint32 SizeUsageUnit() const override { return 2; }
    double SizeUsageUnitsCount() const override { return 1; }
    QString SizeCatSymbol() const override { return {}; }
    TCustomCatElementMatItem *SizeElement() const override { return Element; }
    double Price = 0, Pieces = 1;
    qint32 ItemUnit = UFUnit::Pieces, PackageUnit = UFUnit::Pieces;
    // Points to an element the test owns. It is needed where a warning has to name the element,
    // and null otherwise.
    TCustomCatElementMatItem *Element = nullptr;
};

// A kind without rows whose need follows the group's tacker clip row: one per ten clips.
class TFollowerItem : public TCustomCatUFSystemElementItem {
public:
    // The type number has to differ from the clips' 1, since the follower looks for that type in
    // the group and must not find its own row.
    TFollowerItem() { SetTyp(15); }
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &,
                                     TElementMatSetSingleGroupResult *group) override
    {
        // A null group is treated like a group without clips. The flag is set before the early
        // return, so a failed attempt also clears a match left from an earlier pass.
        const TElementMatSetResultItem *clips = group ? group->FindRowByTyp(1) : nullptr;
        SetMatched(clips != nullptr);
        if (!clips)
            return nullptr;
        auto row = std::make_unique<TElementMatSetResultItem>();
        // The element has no size rows and is its own size item, so it links the result to itself
        // and returns itself.
        row->Link = this;
        row->Typ = GetTyp();
        row->CountRequired = clips->CountRequired / 10;
        // Packing has to come before AddRow, because the row is moved into the group and the local
        // pointer is empty afterwards.
        CalcPackagesByPieces(this, *row, row->CountRequired);
        group->AddRow(std::move(row));
        return this;
    }
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override
    {
        CalcPackagesByPieces(instance, row, need);
    }
};

// Keeps the order of the slots, for tests in which that order matters.
QList<qint32> SlotTypes(const TCatUFSystemItem &system)
{
    QList<qint32> types;
    for (qint32 i = 0; i < system.GetSlotCount(); ++i)
        types.append(system.GetSlot(i)->GetD_Typ());
    return types;
}

// Sorted by type number, so that the expected lists state which slots are fixed without depending
// on where they stand.
QList<qint32> PredefinedSlotTypes(const TCatUFSystemItem &system)
{
    QList<qint32> types;
    for (qint32 i = 0; i < system.GetSlotCount(); ++i)
        if (system.GetSlot(i)->GetPredefined())
            types.append(system.GetSlot(i)->GetD_Typ());
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace

// ------------------------------------------------------------------ package rules

TEST(UFElementPackagesTest, PiecesRuleFindsTheSmallestPackageCount)
{
    // A piece count that is undefined, zero or negative works as 1, so 7.2 needs 8. A need of 0 or
    // an undefined one still takes one package. 12000000 / 7 = 1714285.7 makes 1714286 packages,
    // which deliver 12000002. The pairs 0.3 / 0.1, 2.1 / 0.7 and 10.8 / 1.2 are whole only on
    // paper; rounding up a quotient that lands a hair above the whole number would add a package.
    const struct {
        double need, pieces, packages, delivered;
    } cases[] = {
        {250, 100, 3, 300},     {300, 100, 3, 300},     {7.2, UndefReal, 8, 8},   {7.2, 0, 8, 8},
        {7.2, -5, 8, 8},        {0, 100, 1, 100},       {0.3, 0.1, 3, 0.3},      {12000000, 7, 1714286, 12000002},
        {UndefReal, 10, 1, 10}, {2.1, 0.7, 3, 2.1},      {10.8, 1.2, 9, 10.8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.need << " / " << c.pieces);
        TPackageRow instance;
        instance.Pieces = c.pieces;
        instance.Price = 2.5;
        TElementMatSetResultItem row;
        CalcPackagesByPieces(&instance, row, c.need);
        EXPECT_EQ(row.PackagesCalculated, c.packages);
        EXPECT_NEAR(row.CountCalculated, c.delivered, 1e-9);
        EXPECT_EQ(row.ItemPrice, 2.5);
        // The price is that of one piece, so the total is delivered count × price, rounded to two
        // decimals: 300 × 2.5 = 750.
        EXPECT_NEAR(row.TotalPrice, RoundToDecimals(2, c.delivered * 2.5), 1e-9);
    }
}

// Counts beyond exact whole numbers (a damaged catalogue's package sizes) still end.
TEST(UFElementPackagesTest, HugeCountsEndWithoutCorrectionSteps)
{
    const struct {
        // At 1e20 adding 1 no longer changes a double, so a loop that corrects the count step by
        // step would never end. 1e300 / 1e-300 and 1e308 / 1e-10 overflow, and 9007199254740993
        // lies just past the range in which doubles hold every whole number.
        double need, n;
    } cases[] = {{1e20, 1}, {1e300, 1e-300}, {1e308, 1e-10}, {9007199254740993.0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.need << " / " << c.n);
        const double k = PackagesFor(c.need, c.n);
        // The count may fall short by rounding only, so the comparison allows a relative error
        // instead of asking for exact cover.
        EXPECT_GE(k * c.n, c.need * (1 - 1e-12));
    }
}

TEST(UFElementPackagesTest, UndefinedPriceGivesZeroPrices)
{
    TPackageRow instance;
    // An undefined price must not run through the multiplication; all three price fields become a
    // plain 0 that can be summed.
    instance.Price = UndefReal;
    TElementMatSetResultItem row;
    CalcPackagesByPieces(&instance, row, 4);
    EXPECT_EQ(row.ItemPrice, 0);
    EXPECT_EQ(row.TotalPrice, 0);
    EXPECT_EQ(row.TotalPriceByCountRequired, 0);
}

TEST(UFElementPackagesTest, UnitsRuleCountsWholePiecesOfTheirSize)
{
    TMessageCapture boxes;
    // By pieces, whole boards come first and whole packages next: 20 / 0.96 = 20.8 makes 21
    // boards, 3 packages of ten, 30 × 0.96 = 28.8 m2. 28.8 m2 are exactly 30 boards and stay at 3
    // packages, while 28.81 needs a 31st board and so a fourth package. In the item's own unit the
    // piece size drops out: 25 / 10 makes 3 packages, 30 m2.
    const struct {
        qint32 itemUnit, packageUnit;
        double need, pieceSize, packages, delivered;
    } cases[] = {
        // Boards of 1.2 × 0.8 m, ten a package, priced per board.
        {UFUnit::M2, UFUnit::Pieces, 20, 0.96, 3, 28.8},
        {UFUnit::M2, UFUnit::Pieces, 9.6, 0.96, 1, 9.6},
        {UFUnit::M2, UFUnit::Pieces, 28.8, 0.96, 3, 28.8},
        {UFUnit::M2, UFUnit::Pieces, 28.81, 0.96, 4, 38.4},
        {UFUnit::M2, UFUnit::Pieces, 9.61, 0.96, 2, 19.2},
        // Packages counted in the item's own unit.
        {UFUnit::M2, UFUnit::M2, 25, 0.96, 3, 30},
        // Neither: one package, nothing delivered.
        {UFUnit::M2, UFUnit::M, 25, 0.96, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.need << " " << c.packageUnit);
        TPackageRow instance;
        instance.Pieces = 10;
        instance.ItemUnit = c.itemUnit;
        instance.PackageUnit = c.packageUnit;
        TElementMatSetResultItem row;
        CalcPackagesByUnits(&instance, row, c.need, c.pieceSize);
        EXPECT_EQ(row.PackagesCalculated, c.packages);
        EXPECT_NEAR(row.CountCalculated, c.delivered, 1e-9);
    }
    // Units that fit neither way are settled silently; a warning is reserved for an unusable piece
    // size.
    EXPECT_TRUE(boxes.Requests.isEmpty());
}

TEST(UFElementPackagesTest, PieceSizeThatIsNotPositiveGivesOneEmptyPackageAndAWarning)
{
    // The element only lends its symbol here, so that the warning can say which material has no
    // usable size.
    TCatKlipsDoTakeraItem element;
    element.SetSymbol(QStringLiteral("PLATTE"));
    for (double size : {0.0, -0.96, UndefReal}) {
        SCOPED_TRACE(size);
        TMessageCapture boxes;
        TPackageRow instance;
        instance.Pieces = 10;
        // Square metres against packages in pieces lead into the branch that divides by the piece
        // size.
        instance.ItemUnit = UFUnit::M2;
        instance.Element = &element;
        TElementMatSetResultItem row;
        CalcPackagesByUnits(&instance, row, 20, size);
        EXPECT_EQ(row.PackagesCalculated, 1);
        EXPECT_EQ(row.CountCalculated, 0);
        ASSERT_EQ(boxes.Requests.size(), 1);
        EXPECT_EQ(boxes.Requests[0].Number % 1000000, 199472);
        EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("PLATTE"))) << boxes.Requests[0].Text.toStdString();
    }
}

TEST(UFElementPackagesTest, MissingInterfaceLeavesTheRowAsItIs)
{
    TMessageCapture boxes;
    TElementMatSetResultItem row;
    // With no instance there is nothing to read a price or a pack size from, so the function
    // reports it and returns before writing; the row keeps its undefined counts.
    CalcPackagesByPieces(nullptr, row, 5);
    EXPECT_TRUE(IsUndefinedReal(row.PackagesCalculated));
    EXPECT_TRUE(IsUndefinedReal(row.CountCalculated));
    ASSERT_EQ(boxes.Requests.size(), 1);
    EXPECT_EQ(boxes.Requests[0].Text, QStringLiteral("Brak implementacji interfejsu IElementSizeItem!"));
}

TEST(UFElementPackagesTest, ResultRowEmptinessAndDefaults)
{
    TElementMatSetResultItem row;
    EXPECT_TRUE(row.IsEmpty());
    // The total by required count starts at 0 while the type starts undefined, so a new row can be
    // told from one whose type was set to 0.
    EXPECT_EQ(row.TotalPriceByCountRequired, 0);
    EXPECT_TRUE(IsUndefinedInt(row.Typ));
    row.CountRequired = 3;
    EXPECT_FALSE(row.IsEmpty());
}

// ------------------------------------------------------------------ elements and rows

TEST(UFMaterialElementTest, RowsFallBackToTheirElement)
{
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}});
    // Without a package unit the element answers with its item unit. That is why the row's package
    // unit turns to metres below, when nothing but the element's item unit is changed.
    clips->SetD_PackageUnit(UndefInt);
    auto *row = clips->GetSizeItem(0);
    // Kind defaults: pieces, clips per metre of pipe, metres.
    EXPECT_EQ(clips->GetItemUnit(), UFUnit::Pieces);
    EXPECT_EQ(clips->GetPackageUnit(), UFUnit::Pieces);
    EXPECT_EQ(clips->GetUsageUnit(), 2);
    EXPECT_EQ(row->GetItemUnit(), UFUnit::Pieces);
    EXPECT_EQ(row->GetD_UsageUnit(), 2);
    clips->SetD_ItemUnit(UFUnit::M);
    EXPECT_EQ(row->GetPackageUnit(), UFUnit::M);
    // A row's description is its element's.
    row->SetD_Description(QStringLiteral("eigene"));
    EXPECT_EQ(row->GetDescription(), QStringLiteral("Tackerklammer"));
    // The text starts with a blank, so it can be put directly behind a number.
    EXPECT_EQ(clips->GetSizeUnitRes(), QStringLiteral(" m"));
}

// The element windows and the size tables show the price per unit by the published names
// "ItemPriceStr" (element) and "D_ItemPriceStr" (row); empty while price or currency is open.
TEST(UFMaterialElementTest, ElementAndRowsPublishTheirPriceText)
{
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}});
    auto *row = clips->GetSizeItem(0);
    clips->SetPrice(UndefReal);
    EXPECT_EQ(clips->ReadPublished(QStringLiteral("ItemPriceStr")).toString(), QString());
    clips->SetPrice(12.5);
    clips->SetPriceCurrency(0);
    row->SetPrice(3.25);
    row->SetPriceCurrency(0);
    const QString element = clips->ReadPublished(QStringLiteral("ItemPriceStr")).toString();
    const QString size = row->ReadPublished(QStringLiteral("D_ItemPriceStr")).toString();
    EXPECT_EQ(element, clips->GetItemPriceStr());
    // Only the leading digits are compared, because the decimal separator that follows them
    // depends on the current setting.
    EXPECT_TRUE(element.startsWith(QStringLiteral("12"))) << element.toStdString();
    EXPECT_EQ(size, row->GetItemPriceStr());
    EXPECT_TRUE(size.startsWith(QStringLiteral("3"))) << size.toStdString();
}

TEST(UFMaterialElementTest, ElementWithoutRowsIsItsOwnRow)
{
    TFollowerItem item;
    // An element without size rows reports one row, itself, so code that loops over rows needs no
    // special case; any index past 0 gives null.
    EXPECT_EQ(item.GetSizeCount(), 1);
    EXPECT_EQ(item.GetSizeRow(0), static_cast<IElementSizeItem *>(&item));
    EXPECT_EQ(item.GetSizeRow(1), nullptr);
    EXPECT_EQ(item.GetSubItem(0), &item);
}

TEST(UFMaterialElementTest, StoreLoadAndCopyKeepThePriceBlockAndDropTheUnitHeldInMemory)
{
    RegisterMaterialClasses();
    // The rows are entered with the larger minimum first, so that stored order and sorted order
    // can be told apart below.
    auto clips = Clips(QStringLiteral("K1"), {{0.016, 0.018, 2.5, "K-16"}, {0.014, 0.020, 3, "K-14"}}, 250);
    clips->SetPrice(12.5);
    clips->SetPriceCurrency(978);
    clips->SetD_CatSymbol(QStringLiteral("ORD-1"));
    // This unit lives in memory only: stored or copied, the element must come back with 0, unlike
    // the price, currency, pack size and order number.
    clips->SetD_Unit(30);
    TObjectStream stream;
    stream.WriteObject(clips.get());
    // Class code 574 first.
    EXPECT_EQ(stream.MemoryData().left(4), QByteArray::fromHex("3e020000"));
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatKlipsDoTakeraItem>();
    ASSERT_TRUE(read);
    // CopyOf hands over a plain pointer that the caller owns, hence the unique_ptr around it.
    std::unique_ptr<TCatKlipsDoTakeraItem> copy(CopyOf(*clips));
    for (const TCatKlipsDoTakeraItem *item : {read.get(), copy.get()}) {
        EXPECT_EQ(item->GetPrice(), 12.5);
        EXPECT_EQ(item->GetPriceCurrency(), 978);
        EXPECT_EQ(item->GetPiecesInPackage(), 250);
        EXPECT_EQ(item->GetCatSymbol(), QStringLiteral("ORD-1"));
        EXPECT_EQ(item->GetD_Unit(), 0);
        ASSERT_EQ(item->GetSizeCount(), 2);
        // The rows must refer to the new element. A row still pointing at the source would read
        // its fallback units from an object that may be gone.
        EXPECT_EQ(item->GetSizeItem(0)->GetElement(), item);
    }
    // The file keeps the entered order; a copy sorts once by the smallest diameter.
    EXPECT_EQ(read->GetSizeItem(0)->GetCatSymbol(), QStringLiteral("K-16"));
    EXPECT_EQ(copy->GetSizeItem(0)->GetCatSymbol(), QStringLiteral("K-14"));
    // After sorting, the former first row stands second; its 2.5 clips per metre show that the
    // whole row moved and not just its order number.
    EXPECT_EQ(copy->GetSizeItem(1)->GetD_UsageUnitsCount(), 2.5);
}

TEST(UFMaterialElementTest, CutElementStreamIsRefusedAtEveryByte)
{
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}, {0.016, 0.018, 3, "K-16"}});
    TObjectStream stream;
    clips->Store(stream);
    const QByteArray whole = stream.MemoryData();
    // Every proper prefix is tried, from no bytes at all up to one byte short, so no field may be
    // quietly left at its default when the data ends early. Each round loads into a new element,
    // so nothing carries over from the round before.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        auto in = StreamOf(whole.left(cut));
        TCatKlipsDoTakeraItem read;
        EXPECT_THROW(read.Load(*in), EStreamError) << cut;
    }
}

// ------------------------------------------------------------------ tacker clips

TEST(UFTackerClipsTest, SizeChoiceTakesTheNarrowestNestedRange)
{
    // Both rows fit 0.017, and the one lying inside the other wins; at 0.019 only the wide one
    // fits. A row with the same minimum does not replace an earlier one, even when its maximum is
    // smaller, so list order decides there. The limits are stretched by about 0.00001 m: 0.020009
    // still fits 0.020, 0.020011 no longer does. An undefined diameter rules out no row.
    const struct {
        std::initializer_list<TClipRow> rows;
        double dnz;
        const char *taken;
    } cases[] = {
        {{{0.014, 0.020, 2, "WIDE"}, {0.016, 0.018, 2, "NARROW"}}, 0.017, "NARROW"},
        {{{0.014, 0.020, 2, "WIDE"}, {0.016, 0.018, 2, "NARROW"}}, 0.019, "WIDE"},
        {{{0.014, 0.020, 2, "WIDE"}, {0.014, 0.018, 2, "SAME-MIN"}}, 0.017, "WIDE"},
        {{{0.014, 0.020, 2, "FIRST"}, {0.014, 0.020, 2, "SECOND"}}, 0.017, "FIRST"},
        {{{0.014, 0.020, 2, "EDGE"}}, 0.020009, "EDGE"},
        {{{0.014, 0.020, 2, "EDGE"}}, 0.020011, ""},
        {{{0.014, 0.020, 2, "EDGE"}}, 0.013991, "EDGE"},
        {{{0.014, 0.020, 2, "WIDE"}, {0.016, 0.018, 2, "NARROW"}}, UndefReal, "NARROW"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dnz << " " << c.taken);
        auto clips = Clips(QStringLiteral("K"), c.rows);
        TKlipsDoTakeraSizeItem *row = clips->ChooseSize(Coil(c.dnz, 10));
        // No fitting row comes back as null, shown as an empty order number in the table.
        EXPECT_EQ(row ? row->GetCatSymbol() : QString(), QString::fromLatin1(c.taken));
    }
}

TEST(UFTackerClipsTest, ResultRowCountsClipsPerMetreOfPipe)
{
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}});
    TZRGSingleGroupResult group;
    // 99.8 m × 2.5 clips = 249.5, counted as 250. At 100 a package that takes 3 packages and
    // delivers 300.
    IElementSizeItem *row = clips->MakeResultItem(Coil(0.017, 99.8), &group);
    ASSERT_EQ(row, clips->GetSizeItem(0));
    EXPECT_TRUE(clips->GetMatched());
    ASSERT_EQ(group.GetRowCount(), 1);
    const TElementMatSetResultItem &result = *group.GetRow(0);
    EXPECT_EQ(result.CountRequired, 250);
    EXPECT_EQ(result.PackagesCalculated, 3);
    EXPECT_EQ(result.CountCalculated, 300);
    EXPECT_EQ(result.Typ, 1);
    EXPECT_EQ(result.TypCaption, QString::fromUtf8("Klipps für Tacker"));
    EXPECT_EQ(result.ElementSymbol, QStringLiteral("K1"));
    EXPECT_EQ(result.CatNumber, QStringLiteral("K-14"));
    EXPECT_EQ(result.ItemUnit, UFUnit::Pieces);
    EXPECT_EQ(result.Link, clips->GetSizeItem(0));
    // At 0.1 a clip the 300 delivered cost 30 and the 250 required cost 25; for goods priced by
    // piece the two totals differ.
    EXPECT_EQ(result.TotalPrice, 30);
    EXPECT_EQ(result.TotalPriceByCountRequired, 25);

    // Nothing fits: unmatched, no row.
    EXPECT_EQ(clips->MakeResultItem(Coil(0.025, 99.8), &group), nullptr);
    EXPECT_FALSE(clips->GetMatched());
    EXPECT_EQ(group.GetRowCount(), 1);
}

TEST(UFTackerClipsTest, RowWithoutOwnConsumptionMakesNoRowAndWarns)
{
    TMessageCapture boxes;
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, UndefReal, "K-14"}});
    clips->SetD_UsageUnitsCount(3); // the element's own is not used
    TZRGSingleGroupResult group;
    // The diameter fits, so the row is chosen; it is the undefined consumption that ends the call.
    // The element then counts as unmatched, and the warning carries its symbol.
    EXPECT_EQ(clips->MakeResultItem(Coil(0.017, 100), &group), nullptr);
    EXPECT_FALSE(clips->GetMatched());
    EXPECT_EQ(group.GetRowCount(), 0);
    ASSERT_EQ(boxes.Requests.size(), 1);
    EXPECT_EQ(boxes.Requests[0].Number % 1000000, 199471);
    EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("K1")));
}

TEST(UFTackerClipsTest, SpacingTextsCarryADecimalPointInEveryNumberFormat)
{
    // The separator is shared by the whole program, so the value found here is kept for the end of
    // the test.
    const QChar saved = DecimalSeparator();
    for (QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        SetDecimalSeparator(separator);
        auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}});
        // A marker text that the calculation never produces: it shows whether ChooseSize replaced
        // the list or left it alone.
        clips->AddSpacingText(QStringLiteral("0.999"));
        // No row: the texts stay as they were.
        clips->ChooseSize(Coil(0.03, 1));
        EXPECT_EQ(clips->GetSpacingTexts(), QStringList{QStringLiteral("0.999")});
        ASSERT_TRUE(clips->ChooseSize(Coil(0.017, 1)));
        // The marker is gone, so the six spacings replace the list and are not appended. They
        // carry a point even while the separator is a comma.
        EXPECT_EQ(clips->GetSpacingTexts(),
                  (QStringList{QStringLiteral("0.050"), QStringLiteral("0.100"), QStringLiteral("0.150"),
                               QStringLiteral("0.200"), QStringLiteral("0.250"), QStringLiteral("0.300")}));
    }
    SetDecimalSeparator(saved);
}

TEST(UFTackerClipsTest, SizeTextFollowsTheSizeUnit)
{
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    // The second row has only its maximum; with one limit undefined its text stays empty in each
    // unit.
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}, {UndefReal, 0.02, 1, "HALB"}});
    const struct {
        qint32 unit;
        const char *text;
    } cases[] = {{UndefInt, "0,014×0,020"}, {UFUnit::Cm, "1,40×2,00"}, {UFUnit::Mm, "14×20"}, {UFUnit::M2, ""}};
    for (const auto &c : cases) {
        clips->SetD_UnitSize(c.unit);
        EXPECT_EQ(clips->GetSizeItem(0)->GetSize(), QString::fromUtf8(c.text)) << c.unit;
        EXPECT_EQ(clips->GetSizeItem(1)->GetSize(), QString()) << c.unit;
    }
    clips->GetSizeItem(0)->SetD_Size(QStringLiteral("eigen"));
    EXPECT_EQ(clips->GetSizeItem(0)->GetSize(), QStringLiteral("eigen"));
    SetDecimalSeparator(saved);

    TKlipsDoTakeraSizeItem blank;
    EXPECT_TRUE(blank.IsEmpty());
    blank.SetD_DnzMax(0.02);
    EXPECT_FALSE(blank.IsEmpty());
}

// ------------------------------------------------------------------ quantity pass

TEST(UFQuantityPassTest, GroupsAndSummaryCountPackagesFromTheirOwnNeed)
{
    TMessageCapture boxes;
    TElementShelf shelf;
    // The shelf takes the element over and makes it available to slots; the plain pointer returned
    // stays usable as long as the shelf lives.
    auto *clips = shelf.Add(Clips(QStringLiteral("K1"), {{0.014, 0.020, 1.5, "K-14"}}, 500));
    TCatUFSystemItem system;
    system.SetTyp(1);
    // Slot 1 exists already because SetTyp created the fixed slots of a tacker system. The symbol
    // is given in lower case and must still find K1.
    system.FindSlotByType(1)->SetD_Symbol(QStringLiteral("k1"));
    TZRGAllGroupsResult all;
    for (const char *name : {"G1", "G2"}) {
        TZRGSingleGroupResult *group = all.AddGroup(QString::fromLatin1(name));
        // Two coils of 50 m each: 150 clips in the group.
        system.CalcElementQuantities(Coil(0.017, 50), group, 1);
        system.CalcElementQuantities(Coil(0.017, 50), group, 1);
        // Each coil adds its own row of 50 × 1.5 = 75 clips, packed for itself. Merging has to add
        // up the needs and pack again, since adding the packages would give 2 instead of 1.
        ASSERT_EQ(group->GetRowCount(), 2);
        MergeGroupRows(*group);
        ASSERT_EQ(group->GetRowCount(), 1);
        EXPECT_EQ(group->GetRow(0)->CountRequired, 150);
        EXPECT_EQ(group->GetRow(0)->PackagesCalculated, 1);
        EXPECT_EQ(group->GetRow(0)->CountCalculated, 500);
    }
    // The summary follows the same rule across groups: 150 + 150 = 300 clips fit one package of
    // 500, although each group shows a package of its own.
    all.CalcSummary();
    ASSERT_EQ(all.GetSummaryCount(), 1);
    const TElementMatSetResultItem *summary = all.FindSummaryRow(clips->GetSizeItem(0));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->CountRequired, 300);
    EXPECT_EQ(summary->PackagesCalculated, 1);
    EXPECT_EQ(summary->CountCalculated, 500);
    // The parameters belong to the caller and are held by the system only during a pass. Here they
    // were temporaries, so a pointer kept any longer would dangle.
    EXPECT_EQ(system.GetCurrentParams(), nullptr);
    EXPECT_TRUE(boxes.Requests.isEmpty());
}

TEST(UFQuantityPassTest, ModesPickTheirSlotsAndModeThreeOnlyClearsMatched)
{
    TElementShelf shelf;
    auto *clips = shelf.Add(Clips(QStringLiteral("K1"), {{0.014, 0.020, 2, "K-14"}}));
    TCatUFSystemItem system;
    system.SetTyp(1);
    system.FindSlotByType(1)->SetD_Symbol(QStringLiteral("K1"));
    // Set by hand, so that the pass in mode 3 has a match to clear; it is expected to add no row.
    clips->SetMatched(true);
    TZRGSingleGroupResult group;
    system.CalcElementQuantities(Coil(0.017, 10), &group, 3);
    EXPECT_FALSE(clips->GetMatched());
    EXPECT_EQ(group.GetRowCount(), 0);
    // Clips are coil elements: the room pass leaves them alone.
    system.CalcElementQuantities(Coil(0.017, 10), &group, 2);
    EXPECT_EQ(group.GetRowCount(), 0);
    // Mode 1 is the coil pass. It adds the row and also marks the slot through which the element
    // was reached.
    system.CalcElementQuantities(Coil(0.017, 10), &group, 1);
    EXPECT_EQ(group.GetRowCount(), 1);
    EXPECT_TRUE(system.FindSlotByType(1)->GetMatched());
    // A hidden element is skipped.
    clips->SetVisible(false);
    system.CalcElementQuantities(Coil(0.017, 10), &group, 1);
    EXPECT_EQ(group.GetRowCount(), 1);
}

TEST(UFQuantityPassTest, ElementFollowingALaterSlotsRowIsMatchedInTheSecondRun)
{
    TElementShelf shelf;
    auto follower = std::make_unique<TFollowerItem>();
    follower->SetSymbol(QStringLiteral("SPANGE"));
    follower->SetPiecesInPackage(10);
    TFollowerItem *spange = shelf.Add(std::move(follower));
    shelf.Add(Clips(QStringLiteral("K1"), {{0.014, 0.020, 2, "K-14"}}));
    TCatUFSystemItem system;
    // The follower's slot comes first.
    system.InsertSlot(0)->SetD_Symbol(QStringLiteral("SPANGE"));
    system.InsertSlot(1)->SetD_Symbol(QStringLiteral("K1"));
    TZRGSingleGroupResult group;
    system.CalcElementQuantities(Coil(0.017, 100), &group, 1);
    EXPECT_TRUE(spange->GetMatched());
    // Exactly two rows: the second run must not ask the clips again, or they would be counted
    // twice. The order of the rows shows that the follower was served last.
    ASSERT_EQ(group.GetRowCount(), 2);
    EXPECT_EQ(group.GetRow(0)->Typ, 1);
    EXPECT_EQ(group.GetRow(1)->Typ, 15);
    EXPECT_EQ(group.GetRow(1)->CountRequired, 20);
    EXPECT_TRUE(system.GetCompleted());
}

TEST(UFQuantityPassTest, SummaryRowOfAnUnknownTypeWarns)
{
    TMessageCapture boxes;
    TZRGAllGroupsResult all;
    TZRGSingleGroupResult *group = all.AddGroup(QStringLiteral("G"));
    auto row = std::make_unique<TElementMatSetResultItem>();
    // The type is set to 0, which belongs to no element kind, and the row has no Link, so nothing
    // can say how it is packed. The need is still carried into the summary, with the package count
    // left undefined.
    row->Typ = 0;
    row->CountRequired = 5;
    group->AddRow(std::move(row));
    all.CalcSummary();
    ASSERT_EQ(all.GetSummaryCount(), 1);
    EXPECT_EQ(all.GetSummaryRow(0)->CountRequired, 5);
    EXPECT_TRUE(IsUndefinedReal(all.GetSummaryRow(0)->PackagesCalculated));
    ASSERT_EQ(boxes.Requests.size(), 1);
    EXPECT_EQ(boxes.Requests[0].Text, QString::fromUtf8("Typ elementu nie obsłużony!"));
}

// ------------------------------------------------------------------ slots and systems

TEST(UFSystemSlotTest, CountCaptionAndEmptiness)
{
    TUFSystemElementItem slot;
    EXPECT_TRUE(slot.IsEmpty());
    // A slot without a type has no count at all. Once it has one, an unset count reads as 1.
    EXPECT_TRUE(IsUndefinedReal(slot.GetCount()));
    EXPECT_EQ(slot.GetCaption(), QString());
    slot.SetTyp(12);
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_EQ(slot.GetCount(), 1);
    EXPECT_EQ(slot.GetCaption(), QStringLiteral("Randband"));
    slot.SetD_Count(3);
    EXPECT_EQ(slot.GetCount(), 3);
    // A type without a caption shows question marks instead of an empty text, and a caption set by
    // hand wins over both.
    slot.SetTyp(99);
    EXPECT_EQ(slot.GetCaption(), QStringLiteral("???"));
    slot.SetD_Caption(QStringLiteral("Eigenes"));
    EXPECT_EQ(slot.GetCaption(), QStringLiteral("Eigenes"));
}

TEST(UFSystemSlotTest, ChoosingAnElement)
{
    TElementShelf shelf;
    shelf.Add(Clips(QStringLiteral("K1"), {{0.014, 0.020, 2, "K-14"}}));
    auto other = std::make_unique<TFollowerItem>();
    other->SetSymbol(QStringLiteral("SPANGE"));
    shelf.Add(std::move(other));

    TUFSystemElementItem free;
    // The blanks and the lower case are dropped, and the slot takes its type and caption from the
    // element found.
    free.SetD_Symbol(QStringLiteral(" k1 "));
    EXPECT_EQ(free.GetD_Symbol(), QStringLiteral("K1"));
    EXPECT_EQ(free.GetD_Typ(), 1);
    EXPECT_EQ(free.GetD_Caption(), QString::fromUtf8("Klipps für Tacker"));
    EXPECT_EQ(free.GetDescription(), QStringLiteral("Tackerklammer"));
    // An unknown symbol leaves the previous choice in place. Only an empty one clears a free slot,
    // and then its type goes as well.
    free.SetD_Symbol(QStringLiteral("UNBEKANNT"));
    EXPECT_EQ(free.GetD_Symbol(), QStringLiteral("K1"));
    free.SetD_Symbol(QString());
    EXPECT_TRUE(free.IsEmpty());

    TMessageCapture boxes;
    TUFSystemElementItem predefined;
    predefined.SetTyp(1);
    predefined.SetPredefined(true);
    // SPANGE exists, but with type 15, while the slot is fixed to type 1. The choice is refused
    // with a message and the slot stays without a symbol.
    predefined.SetD_Symbol(QStringLiteral("SPANGE"));
    EXPECT_EQ(predefined.GetD_Symbol(), QString());
    ASSERT_EQ(boxes.Requests.size(), 1);
    EXPECT_EQ(boxes.Requests[0].Text,
              QString::fromUtf8("Wybrany element nie jest zgodny z typem elementu predefiniowanego!"));
    predefined.SetD_Symbol(QStringLiteral("K1"));
    EXPECT_EQ(predefined.GetD_Symbol(), QStringLiteral("K1"));
    // Clearing keeps the type of a predefined slot.
    predefined.SetD_Symbol(QString());
    EXPECT_EQ(predefined.GetD_Typ(), 1);
}

TEST(UFSystemTest, TypeChangesEnsureTheFixedSlots)
{
    TCatUFSystemItem system;
    system.SetTyp(3);
    EXPECT_EQ(PredefinedSlotTypes(system), (QList<qint32>{3, 9, 12, 14, 21, 22, 24, 25, 26, 27, 28}));
    // In the order of the type list.
    EXPECT_EQ(SlotTypes(system).first(), 26);
    // The count is taken before the second type change: slots that the new type has no use for are
    // kept, so the number can only grow by the types not yet present.
    const qint32 before = system.GetSlotCount();
    system.SetTyp(5);
    EXPECT_EQ(PredefinedSlotTypes(system), (QList<qint32>{3, 4, 7, 8, 12, 17, 25, 26, 27, 28}));
    EXPECT_EQ(system.GetSlotCount(), before + 4); // 4, 7, 8 and 17 were missing
    // The slot of type 9 is no longer fixed under the new system type, but it still exists, so an
    // element chosen in it would not be lost.
    EXPECT_FALSE(system.FindSlotByType(9)->GetPredefined());
    system.SetTyp(6);
    // System type 6 has no fixed slots, so the mark is taken off every slot.
    EXPECT_TRUE(PredefinedSlotTypes(system).isEmpty());
}

TEST(UFSystemTest, CalculationModelAndPlacementFlags)
{
    TCatUFSystemItem system;
    system.SetTyp(4);
    // The stored value stays undefined while the getter derives one from the system type: 1 for
    // type 4, 0 for type 1. A value set by hand overrides that, as the 6 below shows.
    EXPECT_TRUE(IsUndefinedInt(system.GetD_ENRadiatorType()));
    EXPECT_EQ(system.GetENRadiatorType(), 1);
    system.SetTyp(1);
    EXPECT_EQ(system.GetENRadiatorType(), 0);
    system.SetD_ENRadiatorType(6);
    EXPECT_EQ(system.GetENRadiatorType(), 6);
    system.SetOnWall(true);
    // The placements exclude each other: setting the floor drops the wall, and setting the ceiling
    // then drops the floor.
    system.SetOnFloor(true);
    EXPECT_FALSE(system.GetOnWall());
    system.SetOnCeiling(true);
    EXPECT_FALSE(system.GetOnFloor());
    system.SetForAnyPipes(true);
    EXPECT_EQ(system.GetFlags() & 0x100000u, 0x100000u);
}

TEST(UFSystemTest, PipeSpacingsPerSystemType)
{
    TElementShelf shelf;
    // The range 0.015 to 0.017 fits the pipe size of 0.016 but not the one of 0.020, so a tacker
    // system must list 16 alone.
    shelf.Add(Clips(QStringLiteral("K16"), {{0.015, 0.017, 2, "K-16"}}));
    const QString six = QStringLiteral("0.05,0.10,0.15,0.20,0.25,0.30");
    const QString clipSpacings = QStringLiteral("0.050,0.100,0.150,0.200,0.250,0.300");
    // A line is the pipe size, a bar and the spacings; type 6 lists the sizes without spacings.
    // Type 1 needs a floor pipe and fitting clips and shows the clips' three-decimal texts. Type 7
    // also needs a velcro pipe and shows two decimals for both sizes.
    const struct {
        qint32 type;
        bool floor, velcro;
        QStringList lines;
    } cases[] = {
        {1, true, false, {QStringLiteral("16|") + clipSpacings}},
        {1, false, false, {}},
        {6, true, false, {QStringLiteral("16"), QStringLiteral("20")}},
        {7, true, false, {}},
        {7, true, true, {QStringLiteral("16|") + six, QStringLiteral("20|") + six}},
        // A net system without its holder carries no row.
        {5, true, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TCatUFSystemItem system;
        system.SetTyp(c.type);
        // The slot can be filled for type 1 alone, since the other systems in the table are tried
        // without any element chosen.
        if (c.type == 1)
            system.FindSlotByType(1)->SetD_Symbol(QStringLiteral("K16"));
        TFlagPipe pipe(c.floor, c.velcro);
        // The list starts with an old entry, so the comparison also shows that it is emptied when
        // no size is accepted.
        QStringList lines{QStringLiteral("alt")};
        EXPECT_EQ(system.ListPipeSpacings(&pipe, lines, 0), !c.lines.isEmpty());
        EXPECT_EQ(lines, c.lines);
        // CheckPipe must agree with the list: a pipe is accepted exactly when at least one line
        // came out.
        EXPECT_EQ(system.CheckPipe(&pipe), !c.lines.isEmpty());
    }
}

// ------------------------------------------------------------------ files

class UFSystemFilesTest : public TempDirTest {
protected:
    // Reading creates objects from the class codes in the stream, so the classes have to be
    // registered before a test loads a catalogue.
    void SetUp() override { RegisterMaterialClasses(); }
    // Gives an empty array when the file cannot be opened, so a comparison against expected
    // content then fails.
    QByteArray Bytes(const QString &name)
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    TMessageCapture Boxes;
};

TEST_F(UFSystemFilesTest, CataloguesRoundTripByteForByteAndTheOlderSignatureReads)
{
    TElementShelf shelf;
    const QString elements = QStringLiteral("Elementy systemow ogrzewania podlogowego.ufse");
    const QString systems = QStringLiteral("Systemy ogrzewania podlogowego.ufs");
    TCat elementsCat;
    elementsCat.SetSorted(false);
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}, {0.016, 0.018, 3, "K-16"}});
    clips->SetPrice(9.5);
    // The shelf gets the plain pointer before the catalogue takes ownership. The element stays
    // alive in elementsCat, so the system stored below can find K1 through the shelf.
    shelf.Items.insert(QStringLiteral("K1"), clips.get());
    elementsCat.AddItem(clips.release(), false);
    ASSERT_TRUE(elementsCat.StoreToFile(Path(elements), &UFSystemElementsVerInfo(), true));
    {
        TCat cat;
        // Sorting is switched off here and for reading, so that the records keep their order and
        // the files can be compared byte by byte.
        cat.SetSorted(false);
        auto system = std::make_unique<TCatUFSystemItem>();
        system->SetSymbol(QStringLiteral("TACKER-S"));
        system->SetTyp(1);
        system->SetD_ENRadiatorType(0);
        system->FindSlotByType(1)->SetD_Symbol(QStringLiteral("K1"));
        system->FindSlotByType(1)->SetD_Count(2);
        cat.AddItem(system.release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(systems), &UFSystemsVerInfo(), true));
    }
    // The shelf is emptied before reading, so that nothing loaded below can lean on the element
    // used for writing.
    shelf.Items.clear();
    EXPECT_TRUE(Bytes(elements).contains("TOVCDUFE1.61"));
    EXPECT_TRUE(Bytes(systems).contains("TOVCDUFS1.61"));

    struct TFile {
        QString Name;
        TFileVerInfo *Info;
    };
    for (const TFile &f : {TFile{elements, &UFSystemElementsVerInfo()}, TFile{systems, &UFSystemsVerInfo()}}) {
        SCOPED_TRACE(f.Name.toStdString());
        const QByteArray first = Bytes(f.Name);
        TCat cat;
        cat.SetSorted(false);
        ASSERT_TRUE(cat.LoadFromFile(Path(f.Name), f.Info, false, false));
        ASSERT_EQ(cat.GetCount(), 1);
        // The type of the only record tells which of the two files is being read. The name clips
        // hides the outer pointer, which gave its element away to elementsCat.
        if (auto *clips = dynamic_cast<TCatKlipsDoTakeraItem *>(cat.GetCatItem(0))) {
            EXPECT_EQ(clips->GetSizeCount(), 2);
            EXPECT_EQ(clips->GetPrice(), 9.5);
            shelf.Items.insert(QStringLiteral("K1"), clips);
        } else {
            auto *system = dynamic_cast<TCatUFSystemItem *>(cat.GetCatItem(0));
            ASSERT_TRUE(system);
            // The shelf is empty again when the system file is read, so symbol, type and count
            // come from the file itself.
            EXPECT_EQ(system->FindSlotByType(1)->GetD_Symbol(), QStringLiteral("K1"));
            EXPECT_EQ(system->FindSlotByType(1)->GetD_Count(), 2);
            EXPECT_EQ(system->GetD_ENRadiatorType(), 0);
        }
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("again")), f.Info, true));
        // Writing what was read must give the same bytes; a field lost or changed on the way in
        // would show here even without a check of its own.
        EXPECT_EQ(Bytes(QStringLiteral("again")), first);
        // The older signature reads too.
        f.Info->SetWriteIndex(-1);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("older")), f.Info, true));
        // The version info is a shared object, so the write index goes back to 0 before anything
        // else is stored with it.
        f.Info->SetWriteIndex(0);
        TCat older;
        ASSERT_TRUE(older.LoadFromFile(Path(QStringLiteral("older")), f.Info, false, false));
        EXPECT_EQ(older.GetCount(), 1);
        // Has to happen before the round ends: cat is destroyed there, and the shelf would keep a
        // pointer to its deleted element.
        shelf.Items.clear();
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(UFSystemFilesTest, SlotWritesItsElementsReferenceAndReadsTheSymbolBack)
{
    TElementShelf shelf;
    auto clips = Clips(QStringLiteral("K1"), {{0.014, 0.020, 2.5, "K-14"}});
    // The external symbol differs from the symbol by a blank, so the two halves of the stored
    // reference can be told apart.
    clips->SetSymbolExt(QStringLiteral("K 1"));
    shelf.Items.insert(QStringLiteral("K1"), clips.get());
    TUFSystemElementItem slot;
    slot.SetD_Symbol(QStringLiteral("K1"));
    TObjectStream stream;
    slot.Store(stream);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInteger(), 1);
    // This string is read only to get past it; the reference follows as symbol, tab and external
    // symbol in one string.
    stream.ReadString();
    EXPECT_EQ(stream.ReadString(), QStringLiteral("K1\tK 1"));
    stream.SetPosition(0);
    TUFSystemElementItem read;
    read.Load(stream);
    EXPECT_EQ(read.GetD_Symbol(), QStringLiteral("K1"));
    // Loading splits the reference again: the first half is the symbol for look-ups, the second
    // the one to display.
    EXPECT_EQ(read.GetDisplaySymbol(), QStringLiteral("K 1"));
}

TEST_F(UFSystemFilesTest, SystemReadWithoutAFixedSlotGetsIt)
{
    TCatUFSystemItem system;
    system.SetTyp(4);
    system.DeleteSlot(system.GetSlotCount() - 1);
    // Runs from the end to the front, because deleting a slot moves the later ones down and a
    // forward loop would skip the next one.
    for (qint32 i = system.GetSlotCount() - 1; i >= 0; --i)
        if (system.GetSlot(i)->GetD_Typ() == 20)
            system.DeleteSlot(i);
    ASSERT_EQ(system.FindSlotByType(20), nullptr);
    TObjectStream stream;
    system.Store(stream);
    stream.SetPosition(0);
    TCatUFSystemItem read;
    // Load adds the fixed slots that the stored system lacks, and marks them as fixed. The full
    // list is compared, so a fixed slot removed as the last one above has to be back too.
    read.Load(stream);
    ASSERT_TRUE(read.FindSlotByType(20));
    EXPECT_TRUE(read.FindSlotByType(20)->GetPredefined());
    EXPECT_EQ(PredefinedSlotTypes(read), (QList<qint32>{2, 10, 11, 12, 20, 25, 26, 27, 28}));

    // Cut anywhere, the system is refused, never half read.
    const QByteArray whole = stream.MemoryData();
    // Each shorter prefix has to throw. The repair of absent slots must not cover up a stream that
    // simply ended too soon.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        auto in = StreamOf(whole.left(cut));
        TCatUFSystemItem part;
        EXPECT_THROW(part.Load(*in), EStreamError) << cut;
    }
}

TEST_F(UFSystemFilesTest, CatalogueCutAnywhereSkipsAndReportsTheRecord)
{
    TCat written;
    written.SetSorted(false);
    auto system = std::make_unique<TCatUFSystemItem>();
    system->SetSymbol(QStringLiteral("TACKER-S"));
    system->SetTyp(1);
    written.AddItem(system.release(), false);
    const QString name = QStringLiteral("Systemy ogrzewania podlogowego.ufs");
    ASSERT_TRUE(written.StoreToFile(Path(name), &UFSystemsVerInfo(), true));
    const QByteArray whole = Bytes(name);
    // The signature is 12 characters long, so this is the first byte behind it. If it were not
    // found, indexOf would give -1 and header 11, which the next check stops.
    const qsizetype header = whole.indexOf(QByteArray("TOVCDUFS1.61")) + 12;
    ASSERT_GT(header, 12);
    // The cuts start behind the signature, so the file is still recognised and only the record is
    // damaged. Steps of 3 bytes keep the number of files written low.
    for (qsizetype cut = header; cut < whole.size(); cut += 3) {
        SCOPED_TRACE(cut);
        QFile file(Path(QStringLiteral("cut.ufs")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(cut));
        file.close();
        // The capture lives as long as the test, so messages from the previous cut have to go
        // before this one is judged.
        Boxes.Requests.clear();
        TCat cat;
        const bool ok = cat.LoadFromFile(Path(QStringLiteral("cut.ufs")), &UFSystemsVerInfo(), false, true);
        EXPECT_EQ(cat.GetCount(), 0);
        // The loss may show up in any of three ways, as a failed load, a message or a skipped
        // record; a cut that does none of these would lose the system unnoticed.
        EXPECT_TRUE(!ok || !Boxes.Requests.isEmpty() || cat.GetItems().SkippedCount() > 0);
    }
}
