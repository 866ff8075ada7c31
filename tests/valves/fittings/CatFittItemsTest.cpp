/*
 * Checks fittings whose data hangs on up to three diameters: how they clean texts, pack and look
 * up rows, and survive being stored in two forms. The first half uses the current stream; the
 * second, from TStream16 on, uses the 16-bit records with 8-bit texts and fixed-size rows. There
 * the tests build the expected bytes by hand or alter good ones, and read records back to see what
 * was kept. Compact() sorts rows and drops empty ones, so it is called first where row order
 * counts.
 */
#include "DeviceTestSupport.h"
#include "TestSupport.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SortedCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/items/AddFittItem.h"

namespace {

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
    // First DNs 4 and 5 both go with second DN 2, and the later row wins with 5. 1 is not offered
    // but lies below 2 and yields 4; 4 lies above every second DN, so the answer is 255, no DN.
    const std::pair<quint8, quint8> cases[] = {{2, 5}, {1, 4}, {3, 5}, {4, 255}};
    for (const auto &[dn2, dn1] : cases)
        EXPECT_EQ(reducer.FindDn1ForDn2(dn2), dn1) << int(dn2);
}

TEST(CatFittItems, SwitchesTextsAndEnds)
{
    TCatFittDn1Item item;
    // The switch is the top bit of the word: clearing it turns 0x8001 into 0x0001 and must leave
    // the other bits alone.
    item.SetFitt16Word(0x8001);
    EXPECT_TRUE(item.GetFitt16());
    item.SetFitt16(false);
    EXPECT_EQ(item.GetFitt16Word(), 0x0001);
    item.SetDescription(QStringLiteral("  Winkel 90 \r\nzweite Zeile"));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Winkel 90"));
    item.SetSymbol(QStringLiteral(" w90 "));
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("W90"));

    // With a count of 255 the four ends are undefined. Setting the count to 2 makes the stored
    // form two bytes longer, so the layout depends on it.
    item.SetConnItemsCount(255);
    for (int end = 1; end <= 4; ++end)
        EXPECT_EQ(item.GetConnType(end), UndefInt);
    TObjectStream withEnds, withoutEnds;
    item.Store(withoutEnds);
    item.SetConnItemsCount(2);
    item.Store(withEnds);
    EXPECT_EQ(Bytes(withEnds).size(), Bytes(withoutEnds).size() + 2);
}

TEST(CatFittItems, PackDropsEmptyRowsAndSortsTheRest)
{
    TCatFittDn2Item item;
    item.AddRow(Row2(5, 3, "C"));
    // A row with a connection symbol but neither DN nor order number counts as empty and is
    // dropped by Compact(), which leaves three of four rows. Of those, 5/255 sorts ahead of 5/3,
    // since an open DN comes before real ones.
    auto *onlyConn = new TFittDn2Item();
    onlyConn->SetUseConnSymbol(QStringLiteral("muffe"));
    item.AddRow(onlyConn);
    item.AddRow(Row2(4, 2, "A"));
    item.AddRow(Row2(5, 255, "B"));
    item.Compact();
    ASSERT_EQ(item.GetDnCount(), 3);
    EXPECT_EQ(item.GetRow(0)->GetCatSymbol(), QStringLiteral("A"));
    EXPECT_EQ(item.GetRow(1)->GetCatSymbol(), QStringLiteral("B"));
    EXPECT_EQ(item.GetRow(2)->GetCatSymbol(), QStringLiteral("C"));
    EXPECT_EQ(item.GetDnSet(), (1u << 4) | (1u << 5));
    EXPECT_EQ(item.GetCatSymbolForDn(5, 3, 255), QStringLiteral("C"));
    EXPECT_TRUE(IsUndefinedReal(item.GetPriceForDn(6, 3, 255)));
    // The row 5/255 adds no bit to the second DNs of 5, and it is not taken as a match for second
    // DN 2 either. That leaves bit 3 here and first DN 4 below, which FormatDnSizes() writes as
    // 20.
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
        SCOPED_TRACE(item->GetSymbol().toStdString());
        item->Compact();
        ExpectStoredAlike(*item);
    }
}

namespace {

// Reaches the rows collection, as a damaged file does.
struct TRowsOpen : TCatFittDn2Item {
    using TCatFittDn2Item::Rows;
};

} // namespace

TEST(CatFittItems, AForeignObjectAmongSortedRowsSortsLastAndIsNoRow)
{
    // The foreign object is put in first and ends up behind both rows. It still counts towards
    // GetDnCount(), so code that walks the rows must expect null from GetRow(), as index 2 shows;
    // the lookup by DN passes over it.
    TRowsOpen item;
    item.Rows().Insert(new TAddFittItem(QStringLiteral("FREMD")));
    item.AddRow(Row2(5, 3, "C"));
    item.AddRow(Row2(4, 2, "A"));
    item.Rows().SetSorted(true);
    TObjectStream stream;
    stream.WriteObject(&item);
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(stream.ReadObject());
    auto *loaded = dynamic_cast<TCatFittDn2Item *>(read.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetDnCount(), 3);
    EXPECT_EQ(loaded->GetRow(0)->GetCatSymbol(), QStringLiteral("A"));
    EXPECT_EQ(loaded->GetRow(1)->GetCatSymbol(), QStringLiteral("C"));
    EXPECT_EQ(loaded->GetRow(2), nullptr);
    EXPECT_EQ(loaded->GetCatSymbolForDn(5, 3, 255), QStringLiteral("C"));
}

// ------------------------------------------------------------------ 16-bit records

namespace {

// A stream of the 16-bit form (8-bit texts).
struct TStream16 : TObjectStream {
    TStream16() { SetTextWidth(false); }
};


// A text field of 15 bytes and a Real48 price.
QByteArray Record21(const char *number, double price)
{
    // resize() both pads and cuts: "M-2" gets 12 zero bytes, and a longer text would lose its end.
    // With the six bytes of a Real48 that makes 21 bytes, the record size written in the array
    // header.
    QByteArray record(number);
    record.resize(15, '\0');
    TObjectStream real;
    real.WriteReal48(price);
    return record + Bytes(real);
}

const QByteArray KUndefinedReal48("\xB9\xC5\x2E\xBC\xA2\xB1", 6); // 185 197 46 188 162 177

TFittDn3Item *Row3(quint8 dn1, quint8 dn2, quint8 dn3, const char *number, double price)
{
    auto *row = new TFittDn3Item();
    row->SetDn1Index(dn1);
    row->SetDn2Index(dn2);
    row->SetDn3Index(dn3);
    row->SetCatSymbol(QString::fromLatin1(number));
    row->SetItemPrice(price);
    return row;
}

} // namespace

TEST(CatFittItems16, OneDiameterFittingWritesARecordPerDnIndexUpToTheLast)
{
    // The rows are added as 5, then 2. On writing, the DN index is the position in the array, so
    // six records, 0 to 5, come out and those for 0, 1, 3 and 4 are blank.
    TCatFittDn1Item item;
    item.SetSymbol(QStringLiteral("MUFFE"));
    item.SetTyp(4);
    item.SetConnType(1, 105);
    item.SetPrefConnSymbol16(QStringLiteral("NIP"));
    item.SetD_NConn16(2);
    for (const auto &[dn, number, price] : {std::tuple{5, "M-5", 7.25}, std::tuple{2, "M-2", 3.5}}) {
        auto *row = new TFittDn1Item();
        row->SetDn1Index(dn);
        row->SetCatSymbol(QString::fromLatin1(number));
        row->SetItemPrice(price);
        item.AddRow(row);
    }
    item.Compact();

    // The common head is all a series writes.
    TCatFittSeriesItem head;
    head.SetSymbol(QStringLiteral("MUFFE"));
    head.SetTyp(4);
    TStream16 expected;
    head.Store16(expected);
    for (int i = 0; i < 3; ++i)
        expected.WriteString(QString());
    expected.WriteCardinal(0x808003);
    expected.WriteCardinal((1u << 2) | (1u << 5));
    // Connection type 105 is stored as 4 and read as 105 again below; the undefined second end is
    // stored as 255. The 2 is the value given to SetD_NConn16().
    for (const quint8 b : {4, 255, 2, 0}) // ends 1 and 2, connection count, reserved
        expected.WriteByte(b);
    expected.WriteString(QStringLiteral("NIP"));
    // The last DN index 5 asks for six records, and the count is written twice, followed by the
    // record size 21. The array thus takes 6 x 21 = 126 bytes.
    for (const quint16 word : {6, 6, 21})
        expected.WriteWord(word);
    QByteArray bytes = Bytes(expected);
    const QByteArray blank = QByteArray(15, '\0') + KUndefinedReal48;
    bytes += blank + blank + Record21("M-2", 3.5) + blank + blank + Record21("M-5", 7.25);
    TStream16 tail;
    tail.WriteString(QString());
    tail.WriteString(QString());
    bytes += Bytes(tail);
    EXPECT_EQ(Stored16(item).toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(item.GetConnItemsCount(), 2); // raised before writing

    const auto read = Read16<TCatFittDn1Item>(bytes);
    ASSERT_EQ(read->GetDnCount(), 2);
    EXPECT_EQ(read->GetDnSet(), (1u << 2) | (1u << 5));
    EXPECT_EQ(read->GetCatSymbolForDn(5, 255, 255), QStringLiteral("M-5"));
    EXPECT_EQ(read->GetPriceForDn(2, 255, 255), 3.5);
    EXPECT_EQ(read->GetConnType(1), 105);
    EXPECT_EQ(read->GetNConn16(), 2);
}

TEST(CatFittItems16, OrderNumbersKeepFifteenCharactersAndBlankPricesStayUndefined)
{
    // Fifteen characters fill the field with no closing zero, so the reader must stop at the
    // field's end; 18 characters lose the last three. The price is never set and has to come back
    // undefined, not as 0.
    const std::pair<const char *, const char *> cases[] = {
        {"A", "A"}, {"123456789012345", "123456789012345"}, {"123456789012345678", "123456789012345"}};
    for (const auto &[number, kept] : cases) {
        TCatFittDn0Item item;
        item.SetSymbol(QStringLiteral("SCHELLE"));
        item.SetCatSymbol(QString::fromLatin1(number));
        const auto read = Read16<TCatFittDn0Item>(Stored16(item));
        EXPECT_EQ(read->GetCatSymbol(), QString::fromLatin1(kept)) << number;
        EXPECT_TRUE(IsUndefinedReal(read->GetItemPrice())) << number;
    }
}

TEST(CatFittItems16, RowsWithoutFirstDiameterWriteAnEmptyArray)
{
    // A row is filed under its first DN, so rows with 255 there have no place in the array. The
    // header then holds count 0 twice and the size 327, the two closing texts follow at once, and
    // no row is read back.
    TCatFittDn2Item item;
    item.SetSymbol(QStringLiteral("RED"));
    item.AddRow(Row2(255, 2, "X"));
    item.AddRow(Row2(255, 3, "Y"));
    const QByteArray bytes = Stored16(item);
    TStream16 tail;
    for (const quint16 word : {0, 0, 327})
        tail.WriteWord(word);
    tail.WriteString(QString());
    tail.WriteString(QString());
    EXPECT_TRUE(bytes.endsWith(Bytes(tail))) << bytes.toHex(' ').toStdString();
    EXPECT_EQ(Read16<TCatFittDn2Item>(bytes)->GetDnCount(), 0);
}

TEST(CatFittItems16, ConnectionCodesGoThroughTheOldTable)
{
    // 225 comes back as 5, while 120 and 130 both come back as 125, so the original code cannot be
    // recovered from a record. 110 comes back undefined. The connection count is set to 3 so that
    // three ends exist to be stored.
    const std::pair<qint32, qint32> cases[] = {{0, 0},     {5, 5},       {225, 5},       {10, 10},
                                               {100, 100}, {105, 105},   {120, 125},     {125, 125},
                                               {130, 125}, {254, 254},   {110, UndefInt}, {UndefInt, UndefInt}};
    for (const auto &[written, read] : cases) {
        TCatFittDn3Item item;
        item.SetSymbol(QStringLiteral("T"));
        item.SetConnItemsCount(3);
        for (int end = 1; end <= 3; ++end)
            item.SetConnType(end, written);
        const auto back = Read16<TCatFittDn3Item>(Stored16(item));
        for (int end = 1; end <= 3; ++end)
            EXPECT_EQ(back->GetConnType(end), read) << written << " end " << end;
    }
}

TEST(CatFittItems16, MoreThanFourteenSecondDiametersAreRefusedUnwritten)
{
    for (const bool threeDiameters : {false, true}) {
        std::unique_ptr<TCatFittDnItem0> item;
        if (threeDiameters)
            item = std::make_unique<TCatFittDn3Item>();
        else
            item = std::make_unique<TCatFittDn2Item>();
        item->SetSymbol(QStringLiteral("VIELE"));
        // The limit counts second DNs under one first DN: 0 to 13 fill DN 3, and the row 4/1 still
        // fits because it belongs to another first DN. That makes 15 rows to read back.
        for (int dn2 = 0; dn2 < 14; ++dn2)
            item->AddRow(Row3(3, quint8(dn2), 1, "N", 1.0));
        item->AddRow(Row3(4, 1, 1, "N", 1.0));
        item->Compact();
        std::unique_ptr<TCatFittDnItem0> full;
        if (threeDiameters)
            full = Read16<TCatFittDn3Item>(Stored16(*item));
        else
            full = Read16<TCatFittDn2Item>(Stored16(*item));
        EXPECT_EQ(full->GetDnCount(), 15) << threeDiameters;

        // This is the fifteenth second DN of DN 3. The refusal must come before the first byte is
        // written, as a stream holding half a record could not be read on; the size of 0 shows
        // this.
        item->AddRow(Row3(3, 20, 1, "N", 1.0));
        TStream16 stream;
        try {
            item->Store16(stream);
            ADD_FAILURE() << "a cut record was written";
        } catch (const EObjectStream &error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("VIELE"))) << qPrintable(error.Message());
        }
        EXPECT_EQ(stream.GetSize(), 0) << threeDiameters;
    }
}

namespace {

// What the 16-bit record keeps of a fitting, as text: the head, the ends and every row.
QString Kept16(const TCatFittItem00 &item)
{
    // Each cast adds the part that a class has, so one function serves different classes. An item
    // and its read copy can then be compared as text, and a differing field is visible in the
    // failure message.
    QString text = QStringLiteral("%1|%2|%3|%4").arg(item.GetSymbol(), item.GetDescription(), item.GetProducer()).arg(item.GetTyp());
    if (const auto *fitting = dynamic_cast<const TCatFittItem0 *>(&item)) {
        text += QStringLiteral("|size %1 units %2").arg(fitting->GetFittSize()).arg(fitting->GetUnits());
        for (int i = 0; i < fitting->GetAddFittItems()->Count(); ++i) {
            const auto *add = fitting->GetAddFittItems()->ItemAs<TAddFittItem>(i);
            text += QStringLiteral("|add %1 n%2 dn%3").arg(add->GetSymbol()).arg(add->GetN()).arg(add->GetDnIndex());
        }
    }
    if (const auto *dn0 = dynamic_cast<const TCatFittDn0Item *>(&item))
        text += QStringLiteral("|%1 %2").arg(dn0->GetCatSymbol()).arg(dn0->GetItemPrice());
    if (const auto *dn = dynamic_cast<const TCatFittDnItem0 *>(&item)) {
        text += QStringLiteral("|ends %1|%2 %3 %4|n%5 %6|set %7")
                    .arg(dn->GetConnItemsCount())
                    .arg(dn->GetConnType(1))
                    .arg(dn->GetConnType(2))
                    .arg(dn->GetConnType(3))
                    .arg(dn->GetNConn16())
                    .arg(dn->GetPrefConnSymbol16())
                    .arg(dn->GetDnSet());
        for (int i = 0; i < dn->GetDnCount(); ++i) {
            const TFittDn1Item *row = dn->GetRow(i);
            const auto *manifold = dynamic_cast<const TFittManifoldItem *>(row);
            text += QStringLiteral("|row %1/%2/%3 N%4 %5 %6")
                        .arg(row->GetDn1Index())
                        .arg(row->GetDn2Index())
                        .arg(row->GetDn3Index())
                        .arg(manifold ? manifold->GetN() : -1)
                        .arg(row->GetCatSymbol())
                        .arg(row->GetItemPrice());
        }
    }
    return text;
}

std::vector<std::unique_ptr<TCatFittItem00>> OneFittingOfEachClass()
{
    std::vector<std::unique_ptr<TCatFittItem00>> items;
    auto dn0 = std::make_unique<TCatFittDn0Item>();
    dn0->SetCatSymbol(QStringLiteral("S-1"));
    dn0->SetItemPrice(2.5);
    // Two entries with default count and DN are what the record can hold;
    // FieldsTheRecordDropsComeBackEmpty shows a third one lost.
    dn0->InsertAddFittItem(0, new TAddFittItem(QStringLiteral("DUEBEL")));
    dn0->InsertAddFittItem(1, new TAddFittItem(QStringLiteral("SCHRAUBE")));
    items.push_back(std::move(dn0));
    auto dn1 = std::make_unique<TCatFittDn1Item>();
    dn1->SetConnType(1, 105);
    dn1->SetD_NConn16(1);
    dn1->SetPrefConnSymbol16(QStringLiteral("NIP"));
    // Index 0 is a real DN, not a missing one, and 1 and 2 leave a gap in the array; both rows
    // must survive. The prices are 1.25 and 5.
    for (quint8 dn : {0, 3}) {
        auto *row = new TFittDn1Item();
        row->SetDn1Index(dn);
        row->SetCatSymbol(QStringLiteral("M%1").arg(dn));
        row->SetItemPrice(1.25 * (dn + 1));
        dn1->AddRow(row);
    }
    items.push_back(std::move(dn1));
    auto dn2 = std::make_unique<TCatFittDn2Item>();
    // The types used in this function, 5, 10, 105 and 125, are ones that come back unchanged from
    // the 16-bit codes; another, such as 120, would make the comparison fail.
    dn2->SetConnType(1, 5);
    dn2->SetConnType(2, 125);
    dn2->AddRow(Row2(4, 2, "R42"));
    dn2->AddRow(Row2(4, 3, "R43"));
    dn2->AddRow(Row2(6, 4, "R64"));
    items.push_back(std::move(dn2));
    auto dn3 = std::make_unique<TCatFittDn3Item>();
    dn3->SetConnItemsCount(3);
    dn3->SetConnType(3, 10);
    dn3->AddRow(Row3(4, 4, 2, "T442", 9.5));
    dn3->AddRow(Row3(5, 5, 3, "T553", UndefReal));
    items.push_back(std::move(dn3));
    auto manifold = std::make_unique<TCatFittManifoldItem>();
    for (quint8 n : {2, 5}) {
        auto *row = new TFittManifoldItem();
        row->SetDn1Index(5);
        row->SetDn2Index(3);
        row->SetN(n);
        row->SetCatSymbol(QStringLiteral("V%1").arg(n));
        row->SetItemPrice(10.0 * n);
        manifold->AddRow(row);
    }
    items.push_back(std::move(manifold));
    auto series = std::make_unique<TCatFittSeriesItem>();
    items.push_back(std::move(series));
    int number = 0;
    for (auto &item : items) {
        ++number;
        item->SetSymbol(QStringLiteral("F%1").arg(number));
        item->SetDescription(QStringLiteral("Fitting Nr. %1").arg(number));
        item->SetProducer(QStringLiteral("HERSTELLER"));
        item->SetTyp(number);
        item->Compact();
    }
    return items;
}

} // namespace

TEST(CatFittItems16, EveryClassKeepsWhatTheRecordHolds)
{
    for (auto &item : OneFittingOfEachClass()) {
        SCOPED_TRACE(qPrintable(item->GetClassNameText()));
        TStream16 first;
        // ReadObject16() has to find the class from the stream itself, unlike Read16(), which is
        // told the class. No bytes may be left over, or an object stored behind this one would be
        // read from the wrong place.
        first.WriteObject16(item.get());
        first.SetPosition(0);
        std::unique_ptr<TStreamableObject> read(first.ReadObject16());
        EXPECT_EQ(first.BytesLeft(), 0);
        auto *back = dynamic_cast<TCatFittItem00 *>(read.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetClassNameText(), item->GetClassNameText());
        // The reader packs the item (trailing undefined ends go): so does the comparison.
        item->Compact();
        EXPECT_EQ(Kept16(*back), Kept16(*item));
        TStream16 second;
        second.WriteObject16(back);
        EXPECT_EQ(Bytes(second), Bytes(first));
    }
}

TEST(CatFittItems16, FieldsTheRecordDropsComeBackEmpty)
{
    TCatFittDn0Item item;
    item.SetSymbol(QStringLiteral("BOGEN"));
    item.SetFittSize(0.02);
    item.SetUnits(3);
    // Three entries go in with count 4 and DN 2; A and B come back with count 1 and no DN, and C
    // is lost. Size and units return undefined as well.
    for (const char *symbol : {"A", "B", "C"}) {
        auto *add = new TAddFittItem(QString::fromLatin1(symbol));
        add->SetN(4);
        add->SetDnIndex(2);
        item.InsertAddFittItem(-1, add);
    }
    const auto read = Read16<TCatFittDn0Item>(Stored16(item));
    EXPECT_EQ(Kept16(*read), QStringLiteral("BOGEN|||%1|size %2 units %3|add A n1 dn%3|add B n1 dn%3| -1e+17")
                                 .arg(UndefInt)
                                 .arg(UndefReal)
                                 .arg(UndefInt));
    EXPECT_TRUE(IsUndefinedInt(item.GetTyp())); // written as 0 and restored

    TCatFittSetDn2Item set;
    set.SetSymbol(QStringLiteral("SET"));
    auto *row = new TFittSetDn2Item();
    row->SetDn1Index(2);
    row->SetDn2Index(1);
    row->SetCatSymbol(QStringLiteral("S21"));
    // The component is not kept in the 16-bit record: the row returns as a plain TFittDn2Item with
    // its DNs and order number, no longer as a set row.
    row->Components().Insert(0, new TSetItem(QStringLiteral("BOGEN")), row);
    set.AddRow(row);
    set.Compact();
    TStream16 stream;
    stream.WriteObject16(&set);
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> back(stream.ReadObject16());
    auto *setBack = dynamic_cast<TCatFittSetDn2Item *>(back.get());
    ASSERT_NE(setBack, nullptr);
    ASSERT_EQ(setBack->GetDnCount(), 1);
    EXPECT_EQ(setBack->GetRow(0)->GetClassNameText(), QStringLiteral("TFittDn2Item"));
    EXPECT_EQ(setBack->GetCatSymbolForDn(2, 1, 255), QStringLiteral("S21"));
}

TEST(CatFittItems16, DamagedArraysAreRefusedOrCut)
{
    TCatFittDn2Item item;
    item.SetSymbol(QStringLiteral("RED"));
    item.AddRow(Row2(1, 2, "R12"));
    item.AddRow(Row2(1, 3, "R13"));
    const QByteArray good = Stored16(item);
    TStream16 tail;
    for (const quint16 word : {2, 2, 327})
        tail.WriteWord(word);
    // Finds the array by its header: the count 2, written twice, and the size 327. The assertion
    // stops the test if it is not found, as the positions below count from here.
    const qsizetype header = good.indexOf(Bytes(tail));
    ASSERT_GT(header, 0);

    QByteArray tooMany = good;
    // Even 200 records of 327 bytes need 65400 bytes, while two records, 654 bytes, follow the
    // header.
    tooMany[header] = char(200); // more records than bytes left
    TStream16 stream;
    stream.Write(tooMany.constData(), tooMany.size());
    stream.SetPosition(0);
    TCatFittDn2Item damaged;
    EXPECT_THROW(damaged.Load16(stream), EObjectStream);

    QByteArray entries = good;
    // Six header bytes and record 0 come first, so this is the first byte of record 1, its entry
    // count. Loading cuts 255 to the 14 entries a record has, and the blank ones among them are
    // dropped, which leaves R12 and R13.
    entries[header + 6 + 327] = char(255); // record 1 claims 255 entries of its 14
    const auto read = Read16<TCatFittDn2Item>(entries);
    EXPECT_EQ(read->GetDnCount(), 2);
}
