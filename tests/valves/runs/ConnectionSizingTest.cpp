/*
 * Checks how many joints a valve type needs and how a pipe connection picks manifold bodies during
 * a take-off. A recording list class turns each listed item into a text line, so the results are
 * compared as plain strings. The order of calls matters: a take-off is begun, a manifold is
 * started, a body is closed with its outlet count, and a new body must be opened before the next
 * one can close. Ending the take-off is what passes the collected bodies on to the material lists.
 */
#include "TestSupport.h"

#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/runs/ConnectionSizing.h"
#include "valves/runs/MaterialListsSeam.h"

namespace {

// Notes each listed item as "<set> <catalogue symbol>".
class TBodyLists : public TMaterialLists {
public:
    void AddInstItemBySymbol(TMaterialSetKind set, const QString &symbol, TCustomDatInstItem *) override
    {
        Lines << QStringLiteral("%1 %2").arg(int(set)).arg(symbol);
    }
    void AddInstItemToGroup(TMaterialSetKind set, const QString &, const QString &, TCustomDatInstItem *item) override
    {
        // An item that is null or not a fitting still leaves a line, marked with a question mark,
        // so it cannot go unnoticed.
        auto *fitting = dynamic_cast<TDataFittItem *>(item);
        Lines << QStringLiteral("%1 %2").arg(int(set)).arg(fitting ? fitting->GetR_CatSymbol() : QStringLiteral("?"));
    }
    QStringList Lines;
};

// A manifold body with rows of 2 to 12 outlets, "V-<n>".
std::unique_ptr<TCatFittManifoldItem> Body()
{
    auto body = std::make_unique<TCatFittManifoldItem>();
    for (qint32 n = 2; n <= 12; ++n) {
        auto *row = new TFittManifoldItem();
        row->SetDn1Index(0);
        row->SetDn2Index(0);
        row->SetN(n);
        row->SetCatSymbol(QStringLiteral("V-%1").arg(n));
        body->AddRow(row);
    }
    return body;
}

} // namespace

TEST(ConnectionSizingTest, ValvesWithTwoEndsOnTheConnectionAreJoinedTwice)
{
    for (qint32 type = 0; type < 120; ++type) {
        const bool twice = type == 17 || type == 18 || (type >= 40 && type <= 43) || (type >= 65 && type <= 70)
                           || (type >= 85 && type <= 87);
        EXPECT_EQ(ValveJointCount(type), twice ? 2 : 1) << type;
    }
}

TEST(ConnectionSizingTest, ManifoldBodiesOfATakeOffTakeTheirRowsAndGoToTheValvesSet)
{
    const std::unique_ptr<TCatFittManifoldItem> item = Body();
    TBodyLists lists;
    TMaterialListsScope scope(&lists);
    TPipeConnectionSizing sizing;
    // Starting from 0 shows that the refused start with a null item writes the range 1 to 1
    // itself.
    qint32 smallest = 0, largest = 0;
    // Outside a take-off nothing is started.
    EXPECT_FALSE(sizing.StartManifold({item.get(), {}, 255}, smallest, largest));
    sizing.BeginTakeOff();
    EXPECT_FALSE(sizing.StartManifold({nullptr, {}, 255}, smallest, largest));
    EXPECT_EQ(smallest, 1);
    EXPECT_EQ(largest, 1);
    ASSERT_TRUE(sizing.StartManifold({item.get(), {}, 255}, smallest, largest));
    EXPECT_EQ(smallest, 2);
    EXPECT_EQ(largest, 12);
    EXPECT_EQ(sizing.CloseManifoldBody(11, 2), QStringLiteral("V-11"));
    // No open body: nothing closes.
    EXPECT_EQ(sizing.CloseManifoldBody(2, 3), QString());
    sizing.StartManifoldBody();
    EXPECT_EQ(sizing.CloseManifoldBody(2, 3), QStringLiteral("V-2"));
    ASSERT_NE(sizing.ManifoldBodies(), nullptr);
    // Three closing calls give two bodies, because the refused one adds nothing.
    EXPECT_EQ(sizing.ManifoldBodies()->Count(), 2);
    EXPECT_TRUE(lists.Lines.isEmpty());
    sizing.EndTakeOff();
    const QString valves = QString::number(int(TMaterialSetKind::Valves));
    // Bodies are listed in the order in which they were closed, 11 outlets before 2.
    EXPECT_EQ(lists.Lines, (QStringList{valves + QStringLiteral(" V-11"), valves + QStringLiteral(" V-2")}));
    EXPECT_EQ(sizing.ManifoldBodies(), nullptr);
}
