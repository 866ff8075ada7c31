/*
 * Checks water source products and the series that group them: the media a type delivers,
 * streaming and copying without loss, the linking and merging of series members, and the module's
 * two catalogues. The series tests fill a catalogue with sources, add a series that names them by
 * symbol, and call SetOwnerCat before they look at links or merged values.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatWaterSourItem.h"
#include "pipes/CatWaterSourcesModule.h"
#include "pipes/PipesRegistration.h"
#include "records/values/ErrorsWriter.h"

#include <cstring>

namespace {

// Returns a raw pointer that the caller must place, either in a catalogue or in a unique_ptr. The
// catalogue number is built from the symbol, "ZW1" giving "ZW1-NR", and the caption and search
// checks depend on that form.
TCatWaterSourItem *Source(const QString &symbol, qint32 typ, quint16 properties, bool indexEntry = false)
{
    auto *item = new TCatWaterSourItem();
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetProperties(properties);
    item->SetCatSymbol(symbol + QStringLiteral("-NR"));
    item->SetOption(KOptIndexEntry, indexEntry);
    return item;
}

} // namespace

// A source of hot water and circulation (5) delivers hot water too.
TEST(WaterSourceTest, MediaFollowTheType)
{
    // Types 1 to 3 deliver one medium each and 4 to 6 a combination; 0 and 255 lie outside that
    // range and deliver none.
    const struct {
        qint32 typ;
        bool cw, hw, cyr;
    } cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}, {4, true, true, false},
                 {5, false, true, true},  {6, true, true, true},   {0, false, false, false}, {255, false, false, false}};
    for (const auto &c : cases) {
        TCatWaterSourItem item;
        item.SetTyp(c.typ);
        EXPECT_EQ(item.GetHasCW(), c.cw) << c.typ;
        EXPECT_EQ(item.GetHasHW(), c.hw) << c.typ;
        EXPECT_EQ(item.GetHasCyr(), c.cyr) << c.typ;
        EXPECT_EQ(item.ReadPublished(QStringLiteral("HasCyr")).toBool(), c.cyr) << c.typ;
    }
}

TEST(WaterSourceTest, ProductsAndSeriesRoundTripByteForByte)
{
    // Registration comes first because reading back has to create an object from nothing but the
    // code at the head of the stream.
    RegisterPipesClasses();
    std::unique_ptr<TCatWaterSourItem> product(Source(QStringLiteral("ZW1"), 4, 0x0103));
    product->SetDescription(QStringLiteral("Hauswasserstation"));
    auto series = std::make_unique<TCatWaterSourSeriesItem>();
    series->SetSymbol(QStringLiteral("SERIE"));
    series->AddMember(QStringLiteral("ZW1"));
    series->AddMember(QStringLiteral("ZW2"));
    const struct {
        TCatItem *item;
        quint32 code;
    } cases[] = {{product.get(), 336}, {series.get(), 337}};
    for (const auto &c : cases) {
        TObjectStream first;
        first.WriteObject(c.item);
        const QByteArray bytes = first.MemoryData();
        quint32 code;
        // The class code fills the first four bytes. memcpy takes them in the host's byte order
        // and needs no alignment of the buffer.
        std::memcpy(&code, bytes.constData(), 4);
        EXPECT_EQ(code, c.code);
        auto in = StreamOf(bytes);
        std::unique_ptr<TStreamableObject> read(in->ReadObject());
        ASSERT_NE(read, nullptr);
        // A reader that takes fewer bytes than were written would put the next object in a stream
        // out of step, so nothing may be left over.
        EXPECT_EQ(in->BytesLeft(), 0) << c.code;
        TObjectStream second;
        second.WriteObject(read.get());
        // Writing the object again exposes a stored field lost in reading without naming each one.
        // A field that is not written at all would go unnoticed, hence the separate checks of the
        // product's values further down.
        EXPECT_EQ(second.MemoryData(), bytes) << c.code;
        // MakeCopy is held to the same bytes: a stored field that it misses would change the third
        // stream.
        std::unique_ptr<TStreamableObject> copy(c.item->MakeCopy());
        TObjectStream third;
        third.WriteObject(copy.get());
        EXPECT_EQ(third.MemoryData(), bytes) << c.code;
    }
    // The product keeps its fields; the series' property bits are not stored.
    auto in = StreamOf([&] {
        TObjectStream out;
        out.WriteObject(product.get());
        return out.MemoryData();
    }());
    std::unique_ptr<TStreamableObject> read(in->ReadObject());
    auto *loaded = dynamic_cast<TCatWaterSourItem *>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetProperties(), 0x0103);
    EXPECT_EQ(loaded->GetCatSymbol(), QStringLiteral("ZW1-NR"));
    QString caption;
    loaded->GetCatNumberCaption(0, caption);
    EXPECT_EQ(caption, QStringLiteral("ZW1-NR"));
    // "1-NR" occurs in the catalogue number "ZW1-NR" but not in the symbol "ZW1", so the hit comes
    // from the number. It needs bit 3 in the mask; with an empty mask the same text is not found.
    EXPECT_TRUE(loaded->MatchesSearchTextIn(QStringLiteral("1-NR"), 0, 1u << 3));
    EXPECT_FALSE(loaded->MatchesSearchTextIn(QStringLiteral("1-NR"), 0, 0));
}

// A catalogue with sources and one series over them.
class WaterSourceSeriesTest : public ::testing::Test {
protected:
    // Leaves SetOwnerCat to the test, so that everything the series needs can be in place before
    // its members are resolved. The returned pointer is for looking only and must not be deleted
    // by the test.
    TCatWaterSourSeriesItem *AddSeries(qint32 typ, std::initializer_list<const char *> members)
    {
        auto *series = new TCatWaterSourSeriesItem();
        series->SetSymbol(QStringLiteral("SERIE"));
        series->SetTyp(typ);
        for (const char *member : members)
            series->AddMember(QString::fromLatin1(member));
        Cat.AddItem(series, false);
        return series;
    }

    TCat Cat;
    TErrorsWriter Writer;
};

TEST_F(WaterSourceSeriesTest, AMissingMemberStaysUnlinkedAndIsReported)
{
    Cat.AddItem(Source(QStringLiteral("ZW1"), 4, 0x1), false);
    // The scope has to be open before the series is linked, or the message would not reach Writer.
    TErrorsWriterScope scope(&Writer);
    TCatWaterSourSeriesItem *series = AddSeries(0, {"ZW1", "FEHLT"});
    series->SetOwnerCat(&Cat);
    // A symbol that the catalogue lacks keeps its place in the list: the count stays 2 and just
    // the link is null.
    ASSERT_EQ(series->MemberCount(), 2);
    EXPECT_NE(series->Member(0)->GetCatItemLink(), nullptr);
    EXPECT_EQ(series->Member(1)->GetCatItemLink(), nullptr);
    ASSERT_GE(Writer.Count(), 1);
    // Taking the last message keeps the test independent of others that may have been reported
    // earlier.
    const TErrorItem *message = Writer.Item(Writer.Count() - 1);
    EXPECT_EQ(message->MsgId(), 67936);
    ASSERT_EQ(message->StrCount(), 2);
    EXPECT_EQ(message->GetStr(0), QStringLiteral("SERIE"));
    EXPECT_EQ(message->GetStr(1), QStringLiteral("FEHLT"));
    EXPECT_TRUE(message->GetText().contains(QStringLiteral("Wasserquellen-Baureihe")));
}

TEST_F(WaterSourceSeriesTest, MembersMergeTypeAndProperties)
{
    // ZW1 brings type 4 and bit 0x1, CW1 type 2 and bit 0x2. Merged, the bits give 0x1 | 0x2 =
    // 0x3; with ZW1 passed over, type 2 and 0x2 of CW1 are what remains.
    const struct {
        const char *name;
        qint32 seriesTyp;
        bool firstIsIndexEntry;
        qint32 typ;
        quint16 properties;
    } cases[] = {
        // The first linked member gives its type 4 to a series of type 0; bits of both are or'ed.
        {"TypeZero", 0, false, 4, 0x3},
        // A series with a type of its own keeps it.
        {"OwnType", 5, false, 5, 0x3},
        // A member with option bit 0 set changes neither the type nor the properties.
        {"IndexEntryFirst", 0, true, 2, 0x2},
    };
    for (const auto &c : cases) {
        // Each case gets a catalogue of its own, since the symbols repeat and merging changes both
        // the series and its members.
        TCat cat;
        cat.AddItem(Source(QStringLiteral("ZW1"), 4, 0x1, c.firstIsIndexEntry), false);
        cat.AddItem(Source(QStringLiteral("CW1"), 2, 0x2), false);
        auto *series = new TCatWaterSourSeriesItem();
        series->SetSymbol(QStringLiteral("SERIE"));
        series->SetTyp(c.seriesTyp);
        // Set before SetOwnerCat so that the merge can pass it on. The test never sets it on CW1
        // directly, so finding it there proves the transfer.
        series->SetOption(KOptSeriesMember, true);
        series->AddMember(QStringLiteral("ZW1"));
        series->AddMember(QStringLiteral("CW1"));
        cat.AddItem(series, false);
        series->SetOwnerCat(&cat);
        EXPECT_EQ(series->GetTyp(), c.typ) << c.name;
        EXPECT_EQ(series->GetProperties(), c.properties) << c.name;
        // Bit 1 of the series passes to the complete members it merged.
        auto *second = dynamic_cast<TCatWaterSourItem *>(cat.FindBySymbol(QStringLiteral("CW1"), true));
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(second->GetOption(KOptSeriesMember)) << c.name;
        // An index entry still counts as a sub-item: the total is 2 even in the case where ZW1
        // contributes nothing to the merge.
        EXPECT_EQ(series->GetSubItemCount(), 2) << c.name;
    }
}

TEST(WaterSourcesModuleTest, CataloguesAndTypes)
{
    RegisterPipesClasses();
    TDM_CatWaterSources module;
    EXPECT_EQ(module.Cat()->GetFileName(), QStringLiteral("Zrodla_wody.wso"));
    EXPECT_EQ(module.CatBlocks()->GetFileName(), QStringLiteral("Zrodla_wody.sbl"));
    EXPECT_EQ(module.Cat()->GetCaption(), QString::fromUtf8("Katalog źródeł wody"));
    // Constructing the module is enough for the global accessor to return it.
    EXPECT_EQ(DM_CatWaterSources(), &module);
    module.Cat()->AddItem(Source(QStringLiteral("ZW1"), 4, 0), false);
    // The lookup ignores case, so "zw1" finds "ZW1", while a blank symbol finds nothing.
    EXPECT_NE(module.FindWaterSource(QStringLiteral("zw1")), nullptr);
    EXPECT_EQ(module.FindWaterSource(QStringLiteral(" ")), nullptr);
}
