/*
 * Exercises valve series, two-part manifolds and the stored forms of six valve classes. A series
 * names its members by symbol; the tests put the members into a TCat first and then add the series
 * with true, which binds the symbols to the items found there. A two-part manifold instead finds
 * its parts through a service installed for a scope. The storage tests share one list of filled
 * objects and compare bytes, so that a field lost on the way shows up without a check of its own.
 */
#include "DeviceTestSupport.h"
#include "TestSupport.h"
#include "ValveTestItems.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/AddFittItem.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztSeriesItem.h"

namespace {

// The upper 16 bits hold 3 and the lower 16 bits hold 2081, which together give 198689.
constexpr qint32 KUnknownMember = (3 << 16) | 2081;

// A kv valve with one row per flow limit (DN indexes from 1), rated for the largest.
std::unique_ptr<TCatDztKvItem> KvValve(const QString &symbol, std::initializer_list<double> qmax)
{
    auto item = std::make_unique<TCatDztKvItem>();
    item->SetSymbol(symbol);
    item->SetTyp(1);
    item->SetDescription(QStringLiteral("Ventil"));
    // Row 0 stays empty as a placeholder, so the first flow lands on DN index 1. For a single flow
    // the DN set is therefore 0x2.
    item->InsertDnRow(0);
    for (double q : qmax) {
        auto *row = static_cast<TDztKvDNItem *>(item->InsertDnRow(item->GetDnCount()));
        row->SetKv(q * 2);
        row->SetD_Qmax(q);
        row->SetCurrentQmax(q);
        // The count now includes the new row, so count - 1 is its DN index: symbol A yields A1, A2
        // and so on.
        row->SetCatSymbol(symbol + QString::number(item->GetDnCount() - 1));
    }
    // Derives the DN set from the rows, so it has to follow the filling; rows without a kv do not
    // enter the set.
    item->Compact();
    return item;
}

std::unique_ptr<TCatDztSeriesItem> Series(const QString &symbol, const QStringList &members)
{
    auto series = std::make_unique<TCatDztSeriesItem>();
    series->SetSymbol(symbol);
    series->SetDescription(QStringLiteral("Reihe"));
    for (const QString &member : members) {
        auto *row = new TSeriesItem();
        row->SetSymbol(member);
        // The index -1 appends, which keeps the members in the order of the list. The choice by
        // flow depends on that order.
        series->InsertMember(-1, row);
    }
    return series;
}

} // namespace

// ---------------------------------------------------------------------------- series

TEST(CatDztSeries, UnresolvedMembersStayWrittenBackAndAreReported)
{
    TCat cat;
    cat.AddItem(KvValve(QStringLiteral("M1"), {1.0}).release(), false);
    cat.AddItem(KvValve(QStringLiteral("M3"), {2.0}).release(), false);
    // Ownership goes to the catalogue, while the raw pointer stays usable for the checks as long
    // as cat lives.
    auto *series = Series(QStringLiteral("S"), {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}).release();
    TErrorsWriter writer;
    {
        // Covers only the adding of the series, so the single message counted below must come from
        // binding its members.
        TErrorsWriterScope scope(&writer);
        cat.AddItem(series, true);
    }
    ASSERT_EQ(series->GetSubItemCount(), 3);
    EXPECT_NE(series->MemberItem(0), nullptr);
    EXPECT_EQ(series->MemberItem(1), nullptr);
    EXPECT_NE(series->MemberItem(2), nullptr);
    ASSERT_EQ(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), KUnknownMember);
    EXPECT_EQ(writer.Item(0)->GetStr(0), QStringLiteral("S"));
    EXPECT_EQ(writer.Item(0)->GetStr(1), QStringLiteral("M2"));
    // The series and the unknown member each fill their own place of the text, emphasised once.
    EXPECT_EQ(writer.Item(0)->GetText(), QStringLiteral("Fehler in den Katalogdaten. Die Armaturenbaureihe !BS!b "
                                                         "enthält ein unbekanntes Element !BM2!b."));
    // The unbound member is skipped by the look-ups and kept in the stored form.
    EXPECT_EQ(series->GetDnSet(), 0x2u);
    TObjectStream stream;
    series->Store(stream);
    TCatDztSeriesItem read;
    // Storing leaves the position behind the data, so the stream has to be rewound before it is
    // read.
    stream.SetPosition(0);
    read.Load(stream);
    // The new series has been bound to no catalogue, so its three rows come from the stored
    // symbols alone.
    ASSERT_EQ(read.GetSubItemCount(), 3);
    EXPECT_EQ(read.GetMemberRow(1)->GetSymbol(), QStringLiteral("M2"));
}

TEST(CatDztSeries, FlowChoosesTheFirstRatedMemberElseTheLast)
{
    TCat cat;
    cat.AddItem(KvValve(QStringLiteral("A"), {0.5, 1.0}).release(), false);
    cat.AddItem(KvValve(QStringLiteral("B"), {2.0, 3.0}).release(), false);
    auto *series = Series(QStringLiteral("S"), {QStringLiteral("A"), QStringLiteral("B")}).release();
    cat.AddItem(series, true);
    struct TCase {
        double q;
        const char *member;
        quint8 dn;
    } cases[] = {{0.7, "A", 2}, {2.5, "B", 2}, {9.0, "B", 1}, {1.5, "B", 1}}; // 9: no DN carries it, the asked one stays
    for (const TCase &c : cases) {
        // Passed by reference: it goes in as the DN asked for and comes back as the DN chosen, so
        // it must start at 1 again for each case.
        quint8 dn = 1;
        const TCatDztOrFittItem0 *member = series->FindMemberForFlow(dn, c.q);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetSymbol(), QString::fromLatin1(c.member)) << c.q;
        EXPECT_EQ(dn, c.dn) << c.q;
    }
}

TEST(CatDztSeries, MemberForDnKeepsToTheAllowedDirection)
{
    // LOW exists in DN index 1 only, HIGH in DN index 5 only; DN 3 is asked for.
    auto low = KvValve(QStringLiteral("LOW"), {0.5});
    auto high = KvValve(QStringLiteral("HIGH"), {1, 1, 1, 1, 1});
    // The position of a row is its DN index, so DN 1 to 4 cannot simply be left out; without a kv
    // they drop out of the set at the next Compact().
    for (int i = 1; i <= 4; ++i)
        static_cast<TDztKvDNItem *>(high->GetDnItem(i))->SetKv(UndefReal);
    high->Compact();
    ASSERT_EQ(high->GetDnSet(), 1u << 5);
    TCat cat;
    cat.AddItem(low.release(), false);
    cat.AddItem(high.release(), false);
    auto *series = Series(QStringLiteral("S"), {QStringLiteral("LOW"), QStringLiteral("HIGH")}).release();
    cat.AddItem(series, true);
    struct TCase {
        quint32 options;
        const char *member;
        quint8 dn;
    } cases[] = {
        {DztOpt::DNUp, "HIGH", 5},
        {DztOpt::DNDown, "LOW", 1},
        {DztOpt::DNUp | DztOpt::DNDown, "LOW", 1}, // equally near: the first
        {0, "LOW", 1},                             // neither allowed: the nearest in any direction
    };
    for (const TCase &c : cases) {
        series->SetOptions(c.options);
        // Starts at 0, which no case expects, so the check below also proves that the call sets
        // it.
        quint8 dn = 0;
        const TCatDztOrFittItem0 *member = series->GetMemberForDn(3, dn);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetSymbol(), QString::fromLatin1(c.member)) << c.options;
        EXPECT_EQ(dn, c.dn) << c.options;
    }
}

TEST(CatDztSeries, ReadIndexMinusOneHasNoConstructionType)
{
    auto series = Series(QStringLiteral("S"), {QStringLiteral("M1")});
    series->SetProducer(QStringLiteral("PRD"));
    series->SetD_ConstructionTyp(1);
    TObjectStream current;
    series->Store(current);
    const QByteArray bytes = Bytes(current);
    // The part before the construction type, as the base part writes it.
    TCatDztItem0 head;
    // The base item gets the same three texts as the series, because the length of its stored form
    // is used as the offset of the construction type.
    head.SetSymbol(series->GetSymbol());
    head.SetDescription(series->GetDescription());
    head.SetProducer(series->GetProducer());
    TObjectStream headStream;
    head.Store(headStream);
    const qsizetype headSize = Bytes(headStream).size();
    // Guards the cut below: the byte at this offset must be the construction type 1 that was set
    // above, otherwise the test would remove something else.
    ASSERT_EQ(quint8(bytes.at(headSize)), 1);
    // Drops exactly that one byte, which gives the layout without a construction type.
    const QByteArray older = bytes.left(headSize) + bytes.mid(headSize + 1);
    TObjectStream stream;
    stream.Write(older.constData(), older.size());
    stream.SetPosition(0);
    // Must be set before loading, since it tells the reader that the byte is absent. Otherwise the
    // next byte would be taken for the construction type and the rest would be shifted.
    stream.SetReadIndex(-1);
    TCatDztSeriesItem read;
    read.Load(stream);
    EXPECT_EQ(stream.BytesLeft(), 0);
    EXPECT_EQ(read.GetProducer(), QStringLiteral("PRD"));
    // The full stop was not in the text given to the series; the item has added it by the time the
    // description is read back.
    EXPECT_EQ(read.GetDescription(), QStringLiteral("Reihe."));
    EXPECT_TRUE(IsUndefinedInt(read.GetD_ConstructionTyp()));
    ASSERT_EQ(read.GetSubItemCount(), 1);
    EXPECT_EQ(read.GetMemberRow(0)->GetSymbol(), QStringLiteral("M1"));
}

// ---------------------------------------------------------------------------- two-part manifolds

TEST(CatDztManifold2, PartsAndDistance)
{
    TCatDztManifold2Item manifold;
    EXPECT_EQ(manifold.GetTopBoottomDist(), 0.3);
    manifold.SetD_TopBoottomDist(0.45);
    EXPECT_EQ(manifold.GetTopBoottomDist(), 0.45);
    // Without parts: every DN, end size 0, no installation kind.
    EXPECT_EQ(manifold.GetDnSet(), 0x7FFFFFFFu);
    EXPECT_EQ(manifold.GetConn1Size(2), 0);
    EXPECT_FALSE(manifold.GetSupportsHeating());

    auto top = KvValve(QStringLiteral("TOP"), {1, 1});
    TFakeValveServices services;
    // The map holds a plain pointer, so top has to outlive the look-ups. The scope below is
    // declared after the services and therefore ends before them.
    services.Items.insert(QStringLiteral("TOP"), top.get());
    TPlacedValveServicesScope scope(&services);
    // Blanks are trimmed and letters raised to capitals, which is why this text finds the part
    // registered as TOP.
    manifold.SetTopManifoldSymbol(QStringLiteral(" top "));
    EXPECT_EQ(manifold.GetTopManifoldSymbol(), QStringLiteral("TOP"));
    EXPECT_EQ(manifold.GetTopManifold(), top.get());
    // Bits 1 and 2 are the two DNs of the top part; it now restricts the set that was full before.
    EXPECT_EQ(manifold.GetDnSet(), 0x6u);
    // A new symbol is looked up again.
    manifold.SetTopManifoldSymbol(QStringLiteral("other"));
    // The part found earlier must not be kept once the symbol changes, even though the new symbol
    // leads to nothing.
    EXPECT_EQ(manifold.GetTopManifold(), nullptr);
    EXPECT_EQ(manifold.GetTopManifoldDisplaySymbol(), QStringLiteral("OTHER"));
}

// ---------------------------------------------------------------------------- stored forms

namespace {

// Builds one filled object per class. The order is part of the contract: the byte test pairs the
// objects with its codes by position, and the 16-bit test uses the first three.
std::vector<std::unique_ptr<TCatDztItemCommon>> OneOfEachClass()
{
    std::vector<std::unique_ptr<TCatDztItemCommon>> items;
    auto series = Series(QStringLiteral("S1"), {QStringLiteral("K1"), QStringLiteral("K2")});
    series->SetPictureSymbol(QStringLiteral("PIC"));
    items.push_back(std::move(series));

    auto kv = KvValve(QStringLiteral("K1"), {0.5, 1.5});
    kv->SetSRSymbol(QStringLiteral("SR"));
    kv->SetConnType(1, 100);
    kv->SetMaterial(QStringLiteral("MS"));
    kv->SetTRmax(110);
    kv->SetPRmax(1.0);
    // The item takes over the object created here, so nothing else may delete it.
    kv->InsertAddFittItem(0, new TAddFittItem(QStringLiteral("KOPF")));
    items.push_back(std::move(kv));

    auto rkv = std::make_unique<TCatDztRKvItem>();
    rkv->SetSymbol(QStringLiteral("R1"));
    rkv->SetTyp(1);
    rkv->SetcoSmoothKvReg(true);
    auto *row = static_cast<TDztDNPresetItem *>(rkv->InsertDnRow(0));
    row->SetCatSymbol(QStringLiteral("R1-15"));
    row->SetItemPrice(12.5);
    for (double kvValue : {4.0, 2.0, 1.0}) {
        auto preset = std::make_unique<TKvPresetItem>();
        // The count is read before the preset is added, so the kv values 4, 2 and 1 get the labels
        // 1, 2 and 3.
        preset->SetSymbol(QString::number(row->GetPresetCount() + 1));
        preset->SetKv(kvValue);
        // An index equal to the count appends the preset.
        row->SetPreset(row->GetPresetCount(), std::move(preset));
    }
    rkv->Compact();
    items.push_back(std::move(rkv));

    auto fq = std::make_unique<TCatDztKvFQItem>();
    fq->SetSymbol(QStringLiteral("FQ1"));
    auto *fqRow = static_cast<TDztKvFQDNItem *>(fq->InsertDnRow(0));
    fqRow->SetA0(1.5);
    fqRow->SetA1(0.2);
    items.push_back(std::move(fq));

    auto two = std::make_unique<TCatDztManifold2Item>();
    two->SetSymbol(QStringLiteral("M2"));
    // The symbols are stored as text, so the parts named here need not exist for the round trip.
    two->SetTopManifoldSymbol(QStringLiteral("TOP"));
    two->SetBottomManifoldSymbol(QStringLiteral("BOT"));
    two->SetPumpModuleSymbol(QStringLiteral("PUMP"));
    two->SetD_TopBoottomDist(0.25);
    two->SetOptions(DztOpt::CHSupply);
    items.push_back(std::move(two));

    auto manifold = std::make_unique<TCatDztManifoldItem>();
    manifold->SetSymbol(QStringLiteral("VER"));
    auto *mRow = static_cast<TDztManifoldDNItem *>(manifold->InsertDnRow(0));
    mRow->SetKv(3);
    mRow->SetD_Nmin(2);
    mRow->SetD_Nmax(12);
    // The manifold creates the entry itself; it is then fetched by index and given its symbol.
    manifold->InsertBuiltInItem(0);
    manifold->GetBuiltInItem(0)->SetSymbol(QStringLiteral("K1"));
    items.push_back(std::move(manifold));
    return items;
}

} // namespace

TEST(CatDztStoredForms, EveryClassRoundTripsByteForByte)
{
    // Class codes in the order of OneOfEachClass(); a class added there needs its code at the same
    // place here.
    const quint32 codes[] = {300, 311, 312, 330, 657, 658};
    auto items = OneOfEachClass();
    for (size_t i = 0; i < items.size(); ++i) {
        const TStoredAlike stored = ExpectStoredAsClass(*items[i], codes[i]);
        ASSERT_NE(stored.Read, nullptr);
        // Compares the addresses of the class descriptors, so an object read back as a base class
        // would fail even if its bytes agreed.
        EXPECT_EQ(&stored.Read->ClassType(), &items[i]->ClassType());
    }
}

TEST(CatDztStoredForms, SixteenBitClassesRoundTrip)
{
    auto items = OneOfEachClass();
    // Covers the series, the kv valve and the valve with kv presets, the first three of the list.
    for (size_t i = 0; i < 3; ++i) {
        TObjectStream first;
        // The three streams get the same setting before they are written, as their bytes are
        // compared with each other.
        first.SetTextWidth(false);
        first.WriteObject16(items[i].get());
        first.SetPosition(0);
        std::unique_ptr<TStreamableObject> read(first.ReadObject16());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(first.BytesLeft(), 0) << i;
        TObjectStream second;
        second.SetTextWidth(false);
        second.WriteObject16(read.get());
        TObjectStream third;
        third.SetTextWidth(false);
        std::unique_ptr<TStreamableObject> again;
        second.SetPosition(0);
        again.reset(second.ReadObject16());
        third.WriteObject16(again.get());
        // The first comparison shows that reading loses nothing that is written, the second that a
        // further pass changes nothing more.
        EXPECT_EQ(Bytes(second), Bytes(first)) << i;
        EXPECT_EQ(Bytes(third), Bytes(second)) << i;
    }
}

TEST(CatDztStoredForms, DamagedRecordIsSkippedAndTheOthersRead)
{
    TCatCollection items;
    items.Insert(KvValve(QStringLiteral("A"), {1.0}).release());
    // The text MEMBERX occurs only in the series, so damage aimed at it spoils that record and
    // leaves the valve A readable.
    items.Insert(Series(QStringLiteral("S"), {QStringLiteral("MEMBERX")}).release());
    EXPECT_EQ(SymbolsReadWithOverlongText(items, QStringLiteral("MEMBERX")), QStringList{QStringLiteral("A")});
}
