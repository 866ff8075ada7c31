/*
 * Checks the fitting classes on lookups over their rows, on how setters tidy their input, on
 * packing and on storing. The first test looks up rows just as they were added; the later ones
 * call Compact before they query the rows or compare streams. Stored forms are compared as raw
 * bytes, so a stored value lost on reading or copying shows up without a getter call for it.
 */
#include "TestSupport.h"

#include "lib/streams/ObjectStream.h"
#include "valves/AddFittItem.h"
#include "valves/CatFittItems.h"

namespace {

QByteArray Bytes(TObjectStream &stream)
{
    stream.SetPosition(0);
    return stream.ReadBytes(stream.BytesLeft());
}

TFittDn2Item *Row2(quint8 dn1, quint8 dn2, const char *number = "")
{
    auto *row = new TFittDn2Item();
    row->SetDn1Index(dn1);
    row->SetDn2Index(dn2);
    row->SetCatSymbol(QString::fromLatin1(number));
    return row;
}

} // namespace

TEST(CatFittItems, FirstDnForASecondDn)
{
    TCatFittDn2Item reducer;
    reducer.AddRow(Row2(4, 2));
    reducer.AddRow(Row2(5, 2));
    reducer.AddRow(Row2(5, 3));
    // The second size 2 stands in the rows 4/2 and 5/2 and yields 5, the later one. 1 stands in no
    // row and still yields 4, whereas 4, which is above every stored second size, yields 255.
    const std::pair<quint8, quint8> cases[] = {{2, 5}, {1, 4}, {3, 5}, {4, 255}};
    for (const auto &[dn2, dn1] : cases)
        EXPECT_EQ(reducer.FindDn1ForDn2(dn2), dn1) << int(dn2);
}

TEST(CatFittItems, SwitchesTextsAndEnds)
{
    TCatFittDn1Item item;
    item.SetFitt16Word(0x8001);
    EXPECT_TRUE(item.GetFitt16());
    // Clearing the switch takes away 0x8000 and must leave the low bits alone: 0x8001 becomes
    // 0x0001.
    item.SetFitt16(false);
    EXPECT_EQ(item.GetFitt16Word(), 0x0001);
    item.SetDescription(QStringLiteral("  Winkel 90 \r\nzweite Zeile"));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Winkel 90"));
    item.SetSymbol(QStringLiteral(" w90 "));
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("W90"));

    item.SetConnItemsCount(255);
    for (int end = 1; end <= 4; ++end)
        EXPECT_EQ(item.GetConnType(end), UndefInt);
    TObjectStream withEnds, withoutEnds;
    // Stored while the count is still 255; the second stream is written with a count of 2 and
    // comes out two bytes longer.
    item.Store(withoutEnds);
    item.SetConnItemsCount(2);
    item.Store(withEnds);
    EXPECT_EQ(Bytes(withEnds).size(), Bytes(withoutEnds).size() + 2);
}

TEST(CatFittItems, PackDropsEmptyRowsAndSortsTheRest)
{
    TCatFittDn2Item item;
    item.AddRow(Row2(5, 3, "C"));
    // A connection symbol alone does not keep a row: with no size set it is dropped, so four rows
    // become three.
    auto *onlyConn = new TFittDn2Item();
    onlyConn->SetUseConnSymbol(QStringLiteral("muffe"));
    item.AddRow(onlyConn);
    item.AddRow(Row2(4, 2, "A"));
    item.AddRow(Row2(5, 255, "B"));
    item.Compact();
    ASSERT_EQ(item.GetDnCount(), 3);
    EXPECT_EQ(item.GetRow(0)->GetCatSymbol(), QStringLiteral("A"));
    // Within first size 5 the row with 255 comes before the one with 3, so the order is not the
    // plain numeric one.
    EXPECT_EQ(item.GetRow(1)->GetCatSymbol(), QStringLiteral("B"));
    EXPECT_EQ(item.GetRow(2)->GetCatSymbol(), QStringLiteral("C"));
    EXPECT_EQ(item.GetDnSet(), (1u << 4) | (1u << 5));
    EXPECT_EQ(item.GetCatSymbolForDn(5, 3, 255), QStringLiteral("C"));
    EXPECT_TRUE(IsUndefinedReal(item.GetPriceForDn(6, 3, 255)));
    // The row 5/255 adds no bit to the set; the 3 comes from row C.
    EXPECT_EQ(item.DnSetOf(5), (1u << 3));
    EXPECT_EQ(item.GetDnSetFor(2, 255), (1u << 4));
    EXPECT_EQ(item.FormatDnSizes(2, 255, UndefInt, 255), QStringLiteral("20"));
}

TEST(CatFittItems, EveryClassRoundTripsByteForByte)
{
    std::vector<std::unique_ptr<TCatFittItem0>> items;
    auto dn0 = std::make_unique<TCatFittDn0Item>();
    dn0->SetSymbol(QStringLiteral("SCHELLE"));
    dn0->SetCatSymbol(QStringLiteral("S-1"));
    dn0->SetItemPrice(2.5);
    dn0->InsertAddFittItem(0, new TAddFittItem(QStringLiteral("DUEBEL")));
    items.push_back(std::move(dn0));
    auto dn1 = std::make_unique<TCatFittDn1Item>();
    dn1->SetSymbol(QStringLiteral("MUFFE"));
    dn1->SetConnType(1, 105);
    auto *row1 = new TFittDn1Item();
    row1->SetDn1Index(3);
    row1->SetUseConnSymbol(QStringLiteral("NIPPEL"));
    dn1->AddRow(row1);
    items.push_back(std::move(dn1));
    auto dn2 = std::make_unique<TCatFittDn2Item>();
    dn2->SetSymbol(QStringLiteral("RED"));
    dn2->AddRow(Row2(4, 2, "R42"));
    items.push_back(std::move(dn2));
    auto dn3 = std::make_unique<TCatFittDn3Item>();
    dn3->SetSymbol(QStringLiteral("T"));
    auto *row3 = new TFittDn3Item();
    row3->SetDn1Index(4);
    row3->SetDn2Index(4);
    row3->SetDn3Index(2);
    dn3->AddRow(row3);
    dn3->SetFittSize(0.02);
    items.push_back(std::move(dn3));
    for (auto &item : items) {
        item->Compact();
        TObjectStream first;
        first.WriteObject(item.get());
        first.SetPosition(0);
        std::unique_ptr<TStreamableObject> read(first.ReadObject());
        ASSERT_NE(read, nullptr);
        // Bytes left over would mean that reading takes less than writing produced.
        EXPECT_EQ(first.BytesLeft(), 0) << qPrintable(item->GetSymbol());
        TObjectStream second;
        second.WriteObject(read.get());
        EXPECT_EQ(Bytes(second), Bytes(first)) << qPrintable(item->GetSymbol());
        std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
        TObjectStream third;
        third.WriteObject(copy.get());
        EXPECT_EQ(Bytes(third), Bytes(first)) << qPrintable(item->GetSymbol());
    }
}
