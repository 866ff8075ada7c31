/*
 * Tests connection elements and approach sets of the fittings catalogue: how packing sorts and
 * drops rows, whether stored and copied items keep their content and owner links, and what an end
 * symbol means for a joint. ApproachRow builds rows for the first two tests; the last one replaces
 * the global fittings lookup and must put it back.
 */
#include "DeviceTestSupport.h"
#include "TestSupport.h"

#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeSeams.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/JointFittings.h"

namespace {

TApproachSetDnItem *ApproachRow(qint32 typ, qint32 dn1Data, const char *component = nullptr)
{
    // The component gets its row as owner; without a component the row stays empty. The callers
    // pack two values into dn1Data: 105 in the upper 16 bits and 15 or 20 in the lower.
    auto *row = new TApproachSetDnItem();
    row->SetTyp(typ);
    row->SetDn1Data(dn1Data);
    if (component)
        row->Components().Insert(-1, new TSetItem(QString::fromLatin1(component)), row);
    return row;
}

} // namespace

TEST(CatApproachSet, PackOrdersRowsByKindAndDropsEmptyOnes)
{
    TCatWaterSupplyRecApproachSetItem set;
    set.InsertRow(-1, ApproachRow(45, (105 << 16) | 15, "B"));
    set.InsertRow(-1, ApproachRow(UndefInt, (105 << 16) | 20, "D")); // undefined kind sorts last
    set.InsertRow(-1, ApproachRow(0, (105 << 16) | 20, "A2"));
    set.InsertRow(-1, ApproachRow(0, (105 << 16) | 15, "A1"));
    set.InsertRow(-1, ApproachRow(45, (105 << 16) | 15, "C")); // the same kind and sizes again
    // A connector symbol alone does not keep a row: with no components it is dropped, so six rows
    // become five.
    auto *onlyConn = new TApproachSetDnItem();
    onlyConn->SetPrefConnSymbol(QStringLiteral("s"));
    set.InsertRow(-1, onlyConn);
    set.CommonComponents().Insert(-1, new TSetItem(), &set);
    set.Compact();
    QStringList order;
    for (int i = 0; i < set.GetRowCount(); ++i)
        order << set.GetRow(i)->Components().At(0)->GetSymbol();
    // Rows of one kind and sizes both stay, in either order.
    ASSERT_EQ(order.size(), 5);
    // Within kind 0 the smaller packed size comes first, so A1 with 15 precedes A2 with 20
    // although it was inserted later.
    EXPECT_EQ(order.mid(0, 2), (QStringList{"A1", "A2"}));
    EXPECT_EQ(QSet<QString>(order.begin() + 2, order.begin() + 4), (QSet<QString>{"B", "C"}));
    EXPECT_EQ(order.last(), QStringLiteral("D"));
    EXPECT_EQ(set.CommonComponents().Count(), 0);
}

TEST(CatConnItems, EveryClassRoundTripsAndOwnsItsParts)
{
    auto element = std::make_unique<TCatConnItem>();
    element->SetSymbol(QStringLiteral("PRESS"));
    element->SetConnSymbol2(QStringLiteral(" r "));
    element->SetConnSymbol4(QStringLiteral("muffe"));
    EXPECT_EQ(element->GetConnSymbol2(), QStringLiteral("R"));

    auto set = std::make_unique<TCatWaterSupplyRecApproachSetItem>();
    set->SetSymbol(QStringLiteral("ANSCHLUSS"));
    set->CommonComponents().Insert(-1, new TSetItem(QStringLiteral("ROSETTE")), set.get());
    set->InsertRow(-1, ApproachRow(90, (105 << 16) | 15, "T"));
    set->GetRow(0)->SetPrefConnSymbol(QStringLiteral("pressx"));

    std::vector<std::unique_ptr<TCatItem>> items;
    items.push_back(std::move(element));
    items.push_back(std::move(set));
    for (auto &item : items) {
        SCOPED_TRACE(item->GetSymbol().toStdString());
        item->Compact();
        const TStoredAlike stored = ExpectStoredAlike(*item);
        // Owner links must lead to the object just read or copied, not back to the original. The
        // connection element has no such parts and is skipped by the cast.
        for (TStreamableObject *other : {stored.Read.get(), stored.Copy.get()})
            if (auto *approach = dynamic_cast<TCatApproachSetItem0 *>(other)) {
                EXPECT_EQ(approach->CommonComponents().At(0)->GetOwnerRow(), approach);
                TApproachSetDnItem *row = approach->GetRow(0);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->GetOwnerSet(), approach);
                EXPECT_EQ(row->Components().At(0)->GetOwnerRow(), row);
                EXPECT_EQ(row->GetPrefConnSymbol(), QStringLiteral("PRESSX"));
            }
    }
}

TEST(CatConnItems, EndSymbolsGiveFlagsOrAFitting)
{
    TCatDztOrFittItem0 nipple;
    nipple.SetSymbol(QStringLiteral("NIPPEL"));
    const TPipeCatalogueHooks saved = PipeCatalogueHooks();
    // Matches exact capitals, yet the nippel set further down is found too: the end symbol is
    // turned to capitals before the lookup.
    PipeCatalogueHooks().FindFitting = [&](const QString &symbol) -> TCatItem * {
        return symbol == QLatin1String("NIPPEL") ? &nipple : nullptr;
    };
    TCatConnItem element;
    element.SetConnSymbol1(QStringLiteral("S"));
    element.SetConnSymbol2(QStringLiteral("r"));
    element.SetConnSymbol3(QStringLiteral("X"));
    element.SetConnSymbol4(QStringLiteral("NIPPEL"));
    struct TCase {
        TCatItem *conn;
        int end;
        quint16 flags;
        TCatDztOrFittItem0 *fitting;
    };
    const TCase cases[] = {
        {&element, 1, JointFlags::Ordinary, nullptr},  {&element, 2, JointFlags::Detachable, nullptr},
        {&element, 3, JointFlags::NothingHere, nullptr}, {&element, 4, JointFlags::Ordinary, nullptr}, // end 4 reads end 1
        {nullptr, 2, JointFlags::Ordinary, nullptr},
    };
    for (const TCase &c : cases) {
        quint16 flags = 0;
        // Starts non-null, so the cases prove that the call clears it when an end has no fitting.
        TCatDztOrFittItem0 *fitting = &nipple;
        ConnElementEndFlags(nullptr, c.conn, c.end, flags, fitting);
        EXPECT_EQ(flags, c.flags) << c.end;
        EXPECT_EQ(fitting, c.fitting) << c.end;
    }
    element.SetConnSymbol3(QStringLiteral("nippel"));
    quint16 flags = 0;
    TCatDztOrFittItem0 *fitting = nullptr;
    ConnElementEndFlags(nullptr, &element, 3, flags, fitting);
    EXPECT_EQ(fitting, &nipple);
    EXPECT_EQ(flags, JointFlags::Ordinary);
    // The hook refers to local variables, so it has to go before the test returns. The checks
    // above are EXPECT, which go on after a failure; a failing ASSERT would skip this line.
    PipeCatalogueHooks() = saved;
}
