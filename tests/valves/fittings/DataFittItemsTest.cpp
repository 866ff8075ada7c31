/*
 * Checks how placed fittings are listed together with what belongs to them, and how one fitting
 * chooses its DNs and catalogue row. AddFitting() enters a fitting and follows its catalogue item:
 * additional fittings are added by their code and the flags, and a hidden set is replaced by its
 * components. On a cycle or an exception it answers false, reports through the current writer and
 * keeps what was already listed. The last two tests drive a single fitting, whose later choices
 * depend on the DNs it holds.
 */
#include "TestSupport.h"

#include "lib/messages/Exceptions.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/items/AddFittItem.h"

namespace {

constexpr qint32 KCycle = (3 << 16) | 69180;
constexpr qint32 KFailed = (3 << 16) | 69181;

// The order number spells out its row, such as RED-7-4, so a test can see which row was picked.
// Both ends get type 100, because an end without a type takes no DN.
std::unique_ptr<TCatFittDn2Item> Reducer(const QString &symbol, std::initializer_list<std::pair<int, int>> rows)
{
    auto item = std::make_unique<TCatFittDn2Item>();
    item->SetSymbol(symbol);
    item->SetConnItemsCount(2);
    item->SetConnType(1, 100);
    item->SetConnType(2, 100);
    for (const auto &[dn1, dn2] : rows) {
        auto *row = new TFittDn2Item();
        row->SetDn1Index(dn1);
        row->SetDn2Index(dn2);
        row->SetCatSymbol(QStringLiteral("%1-%2-%3").arg(symbol).arg(dn1).arg(dn2));
        item->AddRow(row);
    }
    return item;
}

TAddFittItem *AddFitting(TCatDztOrFittItem0 &owner, TCatDztOrFittItem0 &fitting, qint32 n, qint32 code)
{
    auto *entry = new TAddFittItem(fitting.GetSymbol());
    // The fitting is linked directly, so no catalogue is needed; it has to outlive the listing
    // that follows the link.
    entry->SetCatItemLink(&fitting);
    entry->SetN(n);
    entry->SetDnIndex(code);
    owner.InsertAddFittItem(-1, entry);
    return entry;
}

TFittManifoldItem *ManifoldRow(quint8 dn1, quint8 dn2, qint32 n, const QString &number)
{
    auto *row = new TFittManifoldItem();
    row->SetDn1Index(dn1);
    row->SetDn2Index(dn2);
    row->SetN(n);
    row->SetCatSymbol(number);
    return row;
}

// A fitting whose additional fittings cannot be read.
class TBrokenFitting : public TCatFittDn1Item {
public:
    // Throws while the fittings belonging to an already listed item are fetched, which puts the
    // error in the middle of AddFitting().
    TObjectCollection *GetAddFittItems() const override { throw Exception(QStringLiteral("kaputt")); }
};

QStringList Symbols(const TFittItems &list)
{
    QStringList symbols;
    for (int i = 0; i < list.Count(); ++i)
        symbols << list.Fitting(i)->GetCatItem()->GetSymbol();
    return symbols;
}

} // namespace

TEST(FittItems, AdditionalFittingsByCodeCountAndOutlets)
{
    struct TCase {
        qint32 code, n, outlets;
        quint32 flags;
        qint32 expectedCount; // 0: not added
    };
    // Code 249 takes n less 200 from the outlets: 203 on five outlets gives 5 - 3 = 2, and 206
    // gives less than nothing, so no entry. Code 239 gives the outlets minus 2, code 238 gives n
    // times the outlets minus 1. These three are added with no flag set, whereas code 1 is added
    // under Plain and refused under Continuation.
    const TCase cases[] = {
        {249, 203, 5, 0, 2}, // "N×dn2" belonging to the outlets: 5 - 3
        {249, 206, 5, 0, 0}, // more outlets taken than there are
        {239, 1, 2, 0, 0},   // "N-2×dn2" on two outlets
        {239, 1, 5, 0, 3},
        {238, 2, 4, 0, 6},   // "N-1×dn2": 2 x (4 - 1)
        {240, 1, 5, FittFlags::Plain, 0}, // continuation codes need bit 0
        {244, 1, 5, FittFlags::Plain, 0},
        {241, 1, 5, FittFlags::Continuation, 1},
        {1, 3, 5, FittFlags::Plain, 3},
        {1, 3, 5, FittFlags::Continuation, 0},
        {255, 1, 5, FittFlags::Plain, 1},
        {77, 1, 5, FittFlags::Plain | FittFlags::Continuation, 0}, // an unknown code is never added
    };
    for (const TCase &c : cases) {
        TCatFittManifoldItem body;
        body.SetSymbol(QStringLiteral("VERTEILER"));
        auto nipple = Reducer(QStringLiteral("NIPPEL"), {{2, 2}});
        AddFitting(body, *nipple, c.n, c.code);
        TFittItems list;
        auto *fitting = new TDataFittItem(0, 1, &body);
        fitting->SetN(c.outlets);
        // True even when no additional fitting is added: leaving one out is no error.
        EXPECT_TRUE(list.AddFitting(nullptr, fitting, c.flags));
        const bool added = list.Count() == 2;
        EXPECT_EQ(added, c.expectedCount > 0) << c.code << " " << c.n;
        if (added && c.expectedCount > 0)
            EXPECT_EQ(list.Fitting(1)->GetCount(), c.expectedCount) << c.code << " " << c.n;
    }
}

TEST(FittItems, HiddenSetAddsItsComponentsWithTheirOwnCounts)
{
    auto muffe = Reducer(QStringLiteral("MUFFE"), {{3, 3}});
    auto nippel = Reducer(QStringLiteral("NIPPEL"), {{2, 2}});
    TCatFittSetDn2Item set;
    set.SetSymbol(QStringLiteral("SATZ"));
    auto *row = new TFittSetDn2Item();
    row->SetDn1Index(4);
    row->SetDn2Index(2);
    // The components ask for DNs 3/3 of their own, not the 4/2 that picks the set row, which is
    // why the first one ends at MUFFE-3-3.
    for (auto [item, n] : {std::pair{muffe.get(), 2}, std::pair{nippel.get(), 1}}) {
        auto *component = new TSetItem(item->GetSymbol());
        component->SetCatItemLink(item);
        component->SetN(n);
        component->SetDn1Index(3);
        component->SetDn2Index(3);
        row->Components().Insert(-1, component, row);
    }
    set.AddRow(row);
    TFittItems list;
    // State 7 passes to the first component, but the 5 shows in neither count; these are 2 and 1,
    // from the set row. The set itself is not listed.
    auto *fitting = new TDataFittItem(7, 5, &set);
    fitting->SetDn1Index(4);
    fitting->SetDn2Index(2);
    EXPECT_TRUE(list.AddFitting(nullptr, fitting, 0));
    EXPECT_EQ(Symbols(list), (QStringList{QStringLiteral("MUFFE"), QStringLiteral("NIPPEL")}));
    EXPECT_EQ(list.Fitting(0)->GetCount(), 2);
    EXPECT_EQ(list.Fitting(1)->GetCount(), 1);
    EXPECT_EQ(list.Fitting(0)->GetD_State(), 7);
    EXPECT_EQ(list.Fitting(0)->GetR_CatSymbol(), QStringLiteral("MUFFE-3-3"));
}

TEST(FittItems, CatalogueCyclesStopAndAreReported)
{
    // A set row listing the set itself.
    {
        TCatFittSetDn2Item set;
        set.SetSymbol(QStringLiteral("SATZ"));
        auto *row = new TFittSetDn2Item();
        row->SetDn1Index(1);
        row->SetDn2Index(1);
        auto *self = new TSetItem(QStringLiteral("SATZ"));
        self->SetCatItemLink(&set);
        self->SetDn1Index(1);
        self->SetDn2Index(1);
        row->Components().Insert(0, self, row);
        set.AddRow(row);
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        TFittItems list;
        auto *fitting = new TDataFittItem(0, 1, &set);
        fitting->SetDn1Index(1);
        fitting->SetDn2Index(1);
        // The set is met again while its own components are being entered. The walk must end there
        // with a single report, or it would never return.
        EXPECT_FALSE(list.AddFitting(nullptr, fitting, 0));
        ASSERT_EQ(writer.Count(), 1);
        EXPECT_EQ(writer.Item(0)->MsgId(), KCycle);
        EXPECT_EQ(writer.Item(0)->GetStr(0), QStringLiteral("SATZ"));
    }
    // A -> B -> A through additional fittings.
    {
        auto a = Reducer(QStringLiteral("A"), {{1, 1}});
        auto b = Reducer(QStringLiteral("B"), {{1, 1}});
        AddFitting(*a, *b, 1, 255);
        AddFitting(*b, *a, 1, 255);
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        TFittItems list;
        EXPECT_FALSE(list.AddFitting(nullptr, new TDataFittItem(0, 1, a.get()), FittFlags::Plain));
        // A and B are each listed once; the second visit to A is what stops the walk, so the
        // report names A.
        EXPECT_EQ(Symbols(list), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        ASSERT_EQ(writer.Count(), 1);
        EXPECT_EQ(writer.Item(0)->MsgId(), KCycle);
        EXPECT_EQ(writer.Item(0)->GetStr(0), QStringLiteral("A"));
    }
}

TEST(FittItems, AnErrorIsReportedWithTheFittingAndAnswersFalse)
{
    TBrokenFitting broken;
    broken.SetSymbol(QStringLiteral("DEFEKT"));
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    TFittItems list;
    EXPECT_FALSE(list.AddFitting(nullptr, new TDataFittItem(0, 1, &broken), FittFlags::Plain));
    EXPECT_EQ(Symbols(list), QStringList{QStringLiteral("DEFEKT")}); // what was listed stays
    ASSERT_EQ(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), KFailed);
    EXPECT_EQ(writer.Item(0)->GetStr(0), QStringLiteral("DEFEKT"));
}

TEST(DataFittItem, EndsTakeTheNearestOfferedSizeAndOnlyGrow)
{
    auto reducer = Reducer(QStringLiteral("RED"), {{4, 2}, {5, 3}, {7, 4}});
    TDataFittItem fitting(0, 1, reducer.get());
    struct TStep {
        quint8 wanted;
        quint8 expected;
    };
    // End 1 offers 4, 5 and 7.
    for (const TStep &step : {TStep{5, 5}, TStep{4, 5}, TStep{6, 7}, TStep{255, 7}}) {
        // The steps share one fitting, so their order matters. At 5, a wish for 4 changes nothing,
        // since ends do not shrink; 6 is not offered and goes up to 7; 255 leaves the end as it
        // is.
        fitting.SetEndDnFromPipe(nullptr, 1, step.wanted, 100);
        EXPECT_EQ(fitting.GetStoredDnIndex(1), step.expected) << int(step.wanted);
    }
    // End 2 offers what goes with end 1 (7: only 4).
    fitting.SetEndDnFromPipe(nullptr, 2, 2, 100);
    EXPECT_EQ(fitting.GetStoredDnIndex(2), 4);
    EXPECT_EQ(fitting.GetR_CatSymbol(), QStringLiteral("RED-7-4"));
    // An end without connection type takes nothing.
    reducer->SetConnType(2, UndefInt);
    TDataFittItem other(0, 1, reducer.get());
    other.SetEndDnFromPipe(nullptr, 2, 3, 100);
    EXPECT_EQ(other.GetStoredDnIndex(2), 255);
}

TEST(DataFittItem, ManifoldRowsByOutletCount)
{
    TCatFittManifoldItem body;
    body.AddRow(ManifoldRow(4, 2, 2, QStringLiteral("V2")));
    body.AddRow(ManifoldRow(4, 2, 4, QStringLiteral("V4")));
    body.AddRow(ManifoldRow(5, 2, 8, QStringLiteral("V8")));
    TDataFittItem fitting(0, 1, &body);
    fitting.SetDn1Index(4);
    fitting.SetDn2Index(2);
    qint32 min = 0, max = 0;
    // Only rows with DNs 4/2 count, so V8 with 5/2 does not widen the range.
    fitting.GetOutletRange(min, max);
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 4);
    // A failed choice clears both order number and N but must not block the next one: a wish for 3
    // outlets then takes the next larger row, with 4.
    fitting.PickManifoldRow(9); // more outlets than any row offers
    EXPECT_EQ(fitting.GetR_CatSymbol(), QString());
    EXPECT_EQ(fitting.GetN(), UndefInt);
    fitting.PickManifoldRow(3);
    EXPECT_EQ(fitting.GetR_CatSymbol(), QStringLiteral("V4"));
    EXPECT_EQ(fitting.GetN(), 4);
    // The rows for 4/2 end at four outlets, so 6 is met by the row 5/2 with eight.
    fitting.PickManifoldRow(6); // no row of these DNs: the larger body
    EXPECT_EQ(fitting.GetR_CatSymbol(), QStringLiteral("V8"));
}
