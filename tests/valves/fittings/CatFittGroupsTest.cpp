/*
 * Checks how catalogue items that group fittings behave: series pick a member by size, manifolds
 * choose rows by outlet count, and sets hold component fittings in each row. Small builders make
 * the items and rows; the tests hand rows to an item, call Compact() where packing or sorting
 * matters, and then query or store it. Length units and valve pictures are installed through scope
 * objects, and queries made before the scope opens show the answer without them. Error reports are
 * caught in the same way, by a writer that a scope makes current.
 */
#include "DeviceTestSupport.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/streams/ObjectStream.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/FittingUnitsSeam.h"
#include "valves/placed/PlacedValveServices.h"

namespace {

constexpr qint32 KUnknownMember = (3 << 16) | 2081;
constexpr qint32 KMillimetres = 6;

// Millimetres only.
class TMillimetres : public TFittingUnits {
public:
    // Any unit but 6 comes back as UndefReal, so a test reaches the undefined path by giving an
    // item another unit, such as 3.
    double LengthUnitToMetres(qint32 unit) const override { return unit == KMillimetres ? 0.001 : UndefReal; }
};

// The size stays in millimetres inside the item. Turning it into metres needs an installed
// TFittingUnits, so size queries depend on the scope open at the time of the call.
std::unique_ptr<TCatFittDn1Item> Elbow(const QString &symbol, double sizeMm, qint32 typ = 7)
{
    auto item = std::make_unique<TCatFittDn1Item>();
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetFittSize(sizeMm);
    item->SetUnits(KMillimetres);
    return item;
}

TFittManifoldItem *ManifoldRow(quint8 dn1, quint8 dn2, qint32 n, const char *number)
{
    auto *row = new TFittManifoldItem();
    row->SetDn1Index(dn1);
    row->SetDn2Index(dn2);
    row->SetN(n);
    row->SetCatSymbol(QString::fromLatin1(number));
    return row;
}

// Each component is given the row as its owner on insertion, and the round trip test checks this
// link. Index -1 appends, so components keep the order of the list.
TFittSetDn2Item *SetRow(quint8 dn1, quint8 dn2, std::initializer_list<const char *> components)
{
    auto *row = new TFittSetDn2Item();
    row->SetDn1Index(dn1);
    row->SetDn2Index(dn2);
    for (const char *symbol : components)
        row->Components().Insert(-1, new TSetItem(QString::fromLatin1(symbol)), row);
    return row;
}

} // namespace

TEST(CatFittSeries, FindsTheFirstMemberWithinAMillimetreElseTheLast)
{
    TMillimetres units;
    TFittingUnitsScope scope(&units);
    struct TCase {
        std::vector<double> sizesMm;
        double wanted;
        int expected;
    };
    // Sizes are in millimetres and the wanted size in metres, so 0.0155 means 15.5 mm. In the
    // first case 15.2 is 0.3 mm away and wins; in the second 12 is 3.5 mm away, nothing fits, and
    // the last member is the answer. In the fourth 15 is 0.5 mm away and wins although 20 follows.
    const TCase cases[] = {
        {{10, 15.2, 20}, 0.0155, 1},
        {{10, 12}, 0.0155, 1},
        {{-1e17, 16}, 0.0155, 1}, // an undefined size never matches
        {{15, 20}, 0.0155, 0},    // within the millimetre
    };
    for (const TCase &c : cases) {
        // The members link to these items by plain pointer, so the vector is declared before the
        // series and is destroyed after it.
        std::vector<std::unique_ptr<TCatFittDn1Item>> items;
        TCatFittSeriesItem series;
        for (double size : c.sizesMm) {
            items.push_back(Elbow(QStringLiteral("W%1").arg(items.size()), size));
            auto *member = new TSeriesItem();
            member->SetSymbol(items.back()->GetSymbol());
            member->SetCatItemLink(items.back().get());
            series.InsertMember(-1, member);
        }
        EXPECT_EQ(series.FindItemBySize(c.wanted), items[size_t(c.expected)].get()) << c.sizesMm[0];
    }
    TCatFittSeriesItem empty;
    EXPECT_EQ(empty.FindItemBySize(0.01), nullptr);
}

TEST(CatFittSeries, SizeInBaseUnitsNeedsALengthUnit)
{
    auto elbow = Elbow(QStringLiteral("W"), 15);
    EXPECT_TRUE(IsUndefinedReal(elbow->GetSizeInBaseUnits())); // no unit table installed
    TMillimetres units;
    TFittingUnitsScope scope(&units);
    EXPECT_DOUBLE_EQ(elbow->GetSizeInBaseUnits(), 0.015);
    elbow->SetUnits(3);
    EXPECT_TRUE(IsUndefinedReal(elbow->GetSizeInBaseUnits()));
}

TEST(CatFittSeries, UnknownMemberIsReportedAndTheTypeComesFromTheFirstFound)
{
    // X is missing from the catalogue, B has type 7 and C type 9. The series therefore takes 7
    // from B, and B ends up with the KOptSeriesMember option that was set on the series.
    TCat cat;
    cat.AddItem(Elbow(QStringLiteral("B"), 15, 7).release(), false);
    cat.AddItem(Elbow(QStringLiteral("C"), 20, 9).release(), false);
    auto *series = new TCatFittSeriesItem();
    series->SetSymbol(QStringLiteral("REIHE"));
    series->SetOption(KOptSeriesMember, true);
    for (const char *symbol : {"X", "B", "C"}) {
        auto *member = new TSeriesItem();
        member->SetSymbol(QString::fromLatin1(symbol));
        series->InsertMember(-1, member);
    }
    TErrorsWriter writer;
    {
        // The scope spans both AddItem() and Compact(), so the report is caught whichever of the
        // two raises it.
        TErrorsWriterScope scope(&writer);
        cat.AddItem(series, true);
        series->Compact();
    }
    ASSERT_GE(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), KUnknownMember);
    EXPECT_EQ(writer.Item(0)->GetStr(0), QStringLiteral("REIHE"));
    EXPECT_EQ(writer.Item(0)->GetStr(1), QStringLiteral("X"));
    // An unresolved member keeps its place with a null item, so B stays at index 1 and callers
    // must check for null.
    EXPECT_EQ(series->MemberItem(0), nullptr);
    ASSERT_NE(series->MemberItem(1), nullptr);
    EXPECT_EQ(series->GetTyp(), 7);
    EXPECT_TRUE(series->MemberItem(1)->GetOption(KOptSeriesMember));
}

TEST(CatFittManifold, OutletCountsAndDnQueries)
{
    TCatFittManifoldItem body;
    body.SetConnItemsCount(2);
    body.AddRow(ManifoldRow(4, 2, 3, "V3"));
    body.AddRow(ManifoldRow(4, 3, 4, "V4"));
    body.AddRow(ManifoldRow(4, 2, 2, "V2"));
    // 255 stands for an open DN here. With both open the last added row, V2, answers with 2; with
    // just the second DN given as 3, the row V4 answers with 4. No row has first DN 5, so that
    // query is undefined.
    EXPECT_EQ(body.GetOutletCount(255, 255), 2); // the last row in collection order
    EXPECT_EQ(body.GetOutletCount(4, 3), 4);
    EXPECT_EQ(body.GetOutletCount(255, 3), 4);
    EXPECT_EQ(body.GetOutletCount(5, 2), UndefInt);
    // DN sets carry one bit per DN index: second DNs 2 and 3 give 4 + 8 = 12. The two rows with 2
    // set the same bit.
    EXPECT_EQ(body.DnSetOf(4), (1u << 2) | (1u << 3));
    EXPECT_EQ(body.GetDnSet3(255, 0), (1u << 2) | (1u << 3));
    EXPECT_EQ(body.FindDn1ForDn2(3), 4);
    EXPECT_FALSE(body.IsValidEnd(3));
    EXPECT_TRUE(body.IsValidEnd(2));
    // Rows are chosen by outlet count, so the DN queries give the defaults.
    EXPECT_TRUE(body.GetCatSymbolForDn(4, 2, 255).isEmpty());
    EXPECT_TRUE(IsUndefinedReal(body.GetPriceForDn(4, 2, 255)));

    // A count of 255 sorts ahead of real counts, so after Compact() V? comes before V2 and V3 of
    // the same DNs 4/2, and V4 with DNs 4/3 comes last.
    body.AddRow(ManifoldRow(4, 2, 255, "V?"));
    body.Compact();
    const char *expected[] = {"V?", "V2", "V3", "V4"};
    ASSERT_EQ(body.GetDnCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(body.GetRow(i)->GetCatSymbol(), QString::fromLatin1(expected[i])) << i;
}

TEST(CatFittSets, NewSetIsHiddenAndRowsMatchExactly)
{
    TCatFittSetDn2Item set2;
    EXPECT_FALSE(set2.GetVisible());
    set2.AddRow(SetRow(4, 2, {"A"}));
    set2.AddRow(SetRow(5, 3, {"B"}));
    // 4 and 3 both occur, but in different rows; a set row must match in all its DNs at once.
    EXPECT_EQ(set2.FindSetRow(4, 3), nullptr);
    ASSERT_NE(set2.FindSetRow(5, 3), nullptr);
    EXPECT_EQ(set2.FindSetRow(5, 3)->Components().At(0)->GetSymbol(), QStringLiteral("B"));

    TCatFittSetDn3Item set3;
    EXPECT_FALSE(set3.GetVisible());
    auto *row = new TFittSetDn3Item();
    row->SetDn1Index(1);
    row->SetDn2Index(2);
    row->SetDn3Index(3);
    set3.AddRow(row);
    EXPECT_EQ(set3.FindSetRow(1, 2, 3), row);
    EXPECT_EQ(set3.FindSetRow(1, 2, 4), nullptr);
}

TEST(CatFittSets, PackKeepsRowsWithComponentsAndFreesEmptyComponents)
{
    TCatFittSetDn2Item set;
    // The row has no DN and no order number, yet its named component keeps it through Compact().
    // Its second, empty component is freed, which leaves one of two.
    TFittSetDn2Item *kept = SetRow(255, 255, {"NIPPEL", ""});
    set.AddRow(kept);
    set.AddRow(SetRow(255, 255, {""})); // nothing but an empty component
    set.Compact();
    ASSERT_EQ(set.GetDnCount(), 1);
    auto *row = dynamic_cast<TFittSetDn2Item *>(set.GetRow(0));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Components().Count(), 1);
    EXPECT_EQ(row->Components().At(0)->GetSymbol(), QStringLiteral("NIPPEL"));
}

TEST(CatFittGroups, EveryClassRoundTripsByteForByte)
{
    std::vector<std::unique_ptr<TCatFittItem00>> items;
    auto series = std::make_unique<TCatFittSeriesItem>();
    series->SetSymbol(QStringLiteral("REIHE"));
    auto *member = new TSeriesItem();
    member->SetSymbol(QStringLiteral("W90"));
    series->InsertMember(0, member);
    items.push_back(std::move(series));

    auto set2 = std::make_unique<TCatFittSetDn2Item>();
    set2->SetSymbol(QStringLiteral("SATZ"));
    TFittSetDn2Item *row2 = SetRow(4, 2, {"MUFFE"});
    TSetItem *component = row2->Components().At(0);
    component->SetN(2);
    component->SetPipeType(3);
    component->SetDn1Index(4);
    component->SetDn3Index(1);
    set2->AddRow(row2);
    items.push_back(std::move(set2));

    auto set3 = std::make_unique<TCatFittSetDn3Item>();
    set3->SetSymbol(QStringLiteral("SATZ3"));
    auto *row3 = new TFittSetDn3Item();
    row3->SetDn1Index(3);
    row3->Components().Insert(0, new TSetItem(QStringLiteral("T")), row3);
    set3->AddRow(row3);
    items.push_back(std::move(set3));

    auto body = std::make_unique<TCatFittManifoldItem>();
    body->SetSymbol(QStringLiteral("VERTEILER"));
    body->SetConnItemsCount(2);
    body->SetConnType(1, 100);
    body->AddRow(ManifoldRow(4, 2, 6, "V6"));
    items.push_back(std::move(body));

    for (auto &item : items) {
        SCOPED_TRACE(item->GetSymbol().toStdString());
        item->Compact();
        const TStoredAlike stored = ExpectStoredAlike(*item);
        // Read and copied set rows own their components again.
        for (TStreamableObject *other : {stored.Read.get(), stored.Copy.get()})
            if (auto *set = dynamic_cast<TCatFittSetDn2Item *>(other)) {
                // The owner is a pointer to the row that holds the component. After reading or
                // copying it must name the new row; an address taken over from the source would
                // dangle once that set is gone.
                TFittDn1Item *row = set->GetRow(0);
                const TSetComponents *components = SetComponentsOf(row);
                ASSERT_NE(components, nullptr);
                EXPECT_EQ(components->At(0)->GetOwnerRow(), row);
                EXPECT_EQ(components->At(0)->GetN(), 2);
                EXPECT_EQ(components->At(0)->GetPipeType(), 3);
            }
    }
}

TEST(CatFittGroups, DamagedRecordIsSkippedAndTheOthersRead)
{
    TCatCollection items;
    auto elbow = Elbow(QStringLiteral("W"), 15);
    items.Insert(elbow.release());
    auto *set = new TCatFittSetDn2Item();
    set->SetSymbol(QStringLiteral("SATZ"));
    set->AddRow(SetRow(1, 1, {"KOMPONENTEX"}));
    items.Insert(set);
    EXPECT_EQ(SymbolsReadWithOverlongText(items, QStringLiteral("KOMPONENTEX")), QStringList{QStringLiteral("W")});
}

namespace {
// A valve catalogue module with one picture.
class TPictureServices : public TPlacedValveServices {
public:
    TCatItem *FindDztCatItem(const QString &) const override { return nullptr; }
    TCustomLookUp *SelectionLookUpOfType(qint32) const override { return nullptr; }
    bool IsReceiver(const TDatProjectItem *) const override { return false; }
    TLinesItem *FindValvePicture(const QString &symbol) const override
    {
        return symbol == QLatin1String("BOGEN90") ? Picture.get() : nullptr;
    }
    std::unique_ptr<TCatFittDn1Item> Picture = std::make_unique<TCatFittDn1Item>();
};
} // namespace

TEST(CatFittItems, PictureComesFromTheValveCataloguePictures)
{
    TPictureServices services;
    auto elbow = Elbow(QStringLiteral("W"), 15);
    elbow->SetPictureSymbol(QStringLiteral("BOGEN90"));
    EXPECT_EQ(elbow->GetPictureItem(), nullptr); // nothing installed
    TPlacedValveServicesScope scope(&services);
    EXPECT_EQ(elbow->GetPictureItem(), services.Picture.get());
    // The picture is looked up by the current symbol at the call, so the one found before is not
    // kept.
    elbow->SetPictureSymbol(QStringLiteral("BOGEN45"));
    EXPECT_EQ(elbow->GetPictureItem(), nullptr);
}
