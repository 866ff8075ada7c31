/*
 * Checks producer items of the catalogue, alone and inside the producers module. The stream tests
 * write an item or a hand-made 16-bit record, rewind, and read it back. The module tests put items
 * into the module's catalogue, link one to the record R_CatItem, and then watch the series table
 * and its records follow. Rows and articles name their producer by symbol, so the tests add
 * producers to the catalogue before looking anything up through them.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "MessageCapture.h"
#include "lib/text/TextHelpers.h"

#include <memory>

namespace {

class CatProducersTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatRecordItems(); }
};

// The values differ from one another, down to phone and fax differing in the last digit only, so
// two fields swapped in storing would be noticed. The caller owns the item.
std::unique_ptr<TCatProdItem> FullProducer()
{
    auto p = std::make_unique<TCatProdItem>();
    p->SetSymbol("FIRMA");
    p->SetDescription("Firma GmbH");
    p->SetPictureSymbol("LOGO");
    p->SetTyp(3);
    p->SetActivities(5);
    p->SetD_Country(49);
    p->SetD_InvCountry(48);
    p->SetD_Address("Hauptstraße 1");
    p->SetD_PostCode("12345");
    p->SetD_Locality("Musterstadt");
    p->SetD_Phone("+49 30 1234");
    p->SetD_SkypePhone("firma.skype");
    p->SetD_Fax("+49 30 1235");
    p->SetD_WWW("www.firma.example");
    p->SetD_Email("info@firma.example");
    p->SetD_InvNIP("DE123");
    p->SetD_InvName("Firma Rechnung");
    p->SetD_InvAddress("Postfach 2");
    p->SetD_InvPostCode("54321");
    p->SetD_InvLocality("Rechnungsstadt");
    p->SetD_InvPerson("Frau Muster");
    p->SetD_BankName("Bank");
    p->SetD_BankAccount("DE00 1234");
    p->SetNotUpdated(true);
    return p;
}

} // namespace

TEST_F(CatProducersTest, ProducersKeepEveryStoredField)
{
    std::unique_ptr<TCatProdItem> producer = FullProducer();
    TObjectStream stream;
    stream.WriteObject(producer.get());
    // Writing leaves the position at the end, so the stream has to be rewound before reading.
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatProdItem>();
    // The reader must take exactly the bytes the writer produced; a field stored but not read, or
    // the reverse, would shift whatever follows the item in a longer stream.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    // Fields are compared through their published names, so a new stored field needs its name
    // added here to be covered. Visible is not set by FullProducer and is compared at its initial
    // value.
    for (const char *name : {"Symbol", "Description", "PictureSymbol", "Typ", "Activities", "D_Country", "D_InvCountry",
                             "D_Address", "D_PostCode", "D_Locality", "D_Phone", "D_SkypePhone", "D_Fax", "D_WWW",
                             "D_Email", "D_InvNIP", "D_InvName", "D_InvAddress", "D_InvPostCode", "D_InvLocality",
                             "D_BankName", "D_BankAccount", "NotUpdated", "Visible"})
        EXPECT_EQ(read->ReadPublished(name), producer->ReadPublished(name)) << name;
    EXPECT_TRUE(read->GetD_InvPerson().isEmpty()) << "the invoice person has no field and is not stored";
    EXPECT_EQ(read->GetProducer(), "FIRMA") << "a producer is its own producer";
}

// No invoice value is set here, so the getters fall back: address and country come from the
// ordinary ones, and the name comes from the description.
TEST_F(CatProducersTest, EffectiveInvoiceValues)
{
    TCatProdItem p;
    p.SetDescription("Firma");
    p.SetD_Address("Straße 1");
    p.SetD_Country(49);
    EXPECT_EQ(p.GetInvAddress(), "Straße 1");
    EXPECT_EQ(p.GetInvCountry(), 49);
    EXPECT_EQ(p.GetInvName(), "Firma");
    // An item whose type was never set reports 1, which is also what the 16-bit records below
    // yield.
    EXPECT_EQ(p.GetTyp(), 1);
    EXPECT_EQ(p.GetMaxSymbolLength(), 20);
}

TEST_F(CatProducersTest, SixteenBitRecords)
{
    struct Case {
        // The texts as they stand in the record; the fields after them are what the item must make
        // of them.
        const char *flag, *phone, *address;
        bool visible, needOrder, removed, recommended;
        const char *street, *postCode, *town, *www;
    };
    // The flag text sets the marks: "~" means order needed, "^" at the start recommended, ">"
    // hidden, and blank is plainly visible. Bars split the other texts, so "S|P|T" gives street S,
    // post code P and town T, while "S|P" leaves the town blank. A web address may follow the
    // phone number after a bar.
    const Case cases[] = {
        {"~", "123|www.x", "S|P|T", true, true, false, false, "S", "P", "T", "www.x"},
        {"^x", "123", "S|P", true, false, false, true, "S", "P", "", ""},
        {"", "123", "S", true, false, false, false, "S", "", "", ""},
        {">", "", "", false, false, false, false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        TObjectStream s;
        s.SetTextWidth(false);
        // This number comes ahead of the item's own data: Store16 below writes a record that
        // starts directly with the word. The order of the writes that follow is the record layout
        // and must not change.
        s.WriteInt16(qint16(308));
        s.WriteWord(7);
        s.WriteString("P1");
        s.WriteString("Produzent");
        s.WriteString(c.flag);
        s.WriteString(c.phone);
        s.WriteString("");
        s.WriteString(c.address);
        s.SetPosition(0);
        // The reader hands back a new object of the base type; the cast then proves that a
        // producer was created.
        std::unique_ptr<TStreamableObject> object(s.ReadObject16());
        auto *p = dynamic_cast<TCatProdItem *>(object.get());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetTyp(), 1);
        EXPECT_EQ(p->GetVisible(), c.visible) << c.flag;
        EXPECT_EQ(p->GetNeedOrder(), c.needOrder) << c.flag;
        EXPECT_EQ(p->GetRemoved(), c.removed) << c.flag;
        EXPECT_EQ(p->GetRecommended(), c.recommended) << c.flag;
        EXPECT_EQ(p->GetD_Address(), c.street) << c.address;
        EXPECT_EQ(p->GetD_PostCode(), c.postCode) << c.address;
        EXPECT_EQ(p->GetD_Locality(), c.town) << c.address;
        EXPECT_EQ(p->GetD_WWW(), c.www);
        EXPECT_EQ(p->GetStreamPosition(), 0);
    }
    // Removed and hidden: written with ">" only.
    TCatProdItem hidden;
    // The removed mark does not survive the 16-bit form: ">" is read back above as hidden with
    // removed false.
    hidden.SetRemoved(true);
    hidden.SetVisible(false);
    TObjectStream s;
    s.SetTextWidth(false);
    hidden.Store16(s);
    s.SetPosition(0);
    // Skips the word, the symbol and the description to reach the flag text.
    s.ReadWord();
    s.ReadString();
    s.ReadString();
    EXPECT_EQ(s.ReadString(), ">");
}

TEST_F(CatProducersTest, ItemsInheritTheNotUpdatedState)
{
    TDM_CatProducers module;
    auto *firm = new TCatProdItem;
    firm->SetSymbol("ALT");
    firm->SetNotUpdated(true);
    module.Cat()->AddItem(firm, true);
    auto *active = new TCatProdItem;
    active->SetSymbol("NEU");
    module.Cat()->AddItem(active, true);

    // The item is given no catalogue, only a symbol, so its state depends on the producer found
    // under that symbol.
    TTestProducerItem item;
    // ALT carries the mark and passes it on, NEU does not, and a symbol without a producer counts
    // as not marked.
    for (const auto &[producer, notUpdated] : {std::pair{"ALT", true}, std::pair{"NEU", false}, std::pair{"FEHLT", false}}) {
        item.SetProducer(producer);
        EXPECT_EQ(item.GetNotUpdated(), notUpdated) << producer;
    }
    TBoxCapture boxes;
    // The symbol is trimmed before the search, so the message names "FEHLT" without the blanks.
    EXPECT_FALSE(module.ShowProducerInfo(nullptr, "  FEHLT "));
    EXPECT_EQ(boxes.Numbers, QList<qint64>{2306});
    EXPECT_EQ(boxes.Args.value(0).value(0).toString(), "FEHLT");
}

TEST_F(CatProducersTest, SearchFieldsOfProducers)
{
    std::unique_ptr<TCatProdItem> p = FullProducer();
    EXPECT_FALSE(p->MatchesSearchTextIn("+49 30 1234", tcCaseSensitive, 1)) << "bit 31 not set";
    // The third argument is a bit mask of the fields to search: bit 31 covers the phone and bit 35
    // the invoice NIP. The constant must be 64 bits wide, since shifting a 32-bit one by 35 is
    // undefined.
    EXPECT_TRUE(p->MatchesSearchTextIn("+49 30 1234", tcCaseSensitive, 1ull << 31));
    EXPECT_TRUE(p->MatchesSearchTextIn("DE123", tcCaseSensitive, 1ull << 35));
    EXPECT_FALSE(p->MatchesSearchTextIn("DE123", tcCaseSensitive, 1ull << 31));
}

TEST_F(CatProducersTest, SeriesRowsAreEditedOnlyInTheEditMode)
{
    TDM_CatProducers module;
    auto *acme = new TCatProdItem;
    acme->SetSymbol("ACME");
    acme->SetDescription("Acme Heiztechnik GmbH");
    module.Cat()->AddItem(acme, true);
    auto *series = new TCatSimpleSeriesItem;
    series->SetSymbol("SERIE");
    module.Cat()->AddItem(series, true);
    auto *row = new TSeriesItem(series);
    // The row refers to the producer by symbol alone; the item itself is found through the
    // catalogue.
    row->SetSymbol("ACME");
    series->PutRow(0, row);
    TDBTabData &table = *module.TD_Series;

    EXPECT_EQ(table.GetRowCount(), 0) << "no series linked";
    module.R_CatItem()->LinkObject(acme);
    EXPECT_EQ(table.GetRowCount(), 0) << "a producer has no rows";
    module.R_CatItem()->LinkObject(series);
    ASSERT_EQ(table.GetRowCount(), 1);
    // Entering a cell moves both records: R_Series gets the row, R_SeriesCatItem the item that row
    // names.
    module.TD_SeriesCellEnter(0);
    EXPECT_EQ(module.R_Series->LinkedObject(), row);
    EXPECT_EQ(module.R_SeriesCatItem->LinkedObject(), acme) << "the row's item is shown";
    EXPECT_EQ(module.R_SeriesCatItem->FindFieldByName("PF_SeriesDescription")->GetAsString(), "Acme Heiztechnik GmbH");
    EXPECT_TRUE(module.R_SeriesCatItem->FindFieldByName("PF_SeriesDescription")->GetReadOnly());

    // Even the mode that combines editing and selecting refuses changes to the rows; only
    // cdmEditItems, set further down, allows them.
    for (TCatDisplayMode mode : {cdmSelectItem, cdmViewItems, cdmEditandSelectItems}) {
        module.Cat()->SetDisplayMode(mode);
        EXPECT_FALSE(table.InsertRow(1)) << int(mode);
        EXPECT_FALSE(table.DeleteRow(0)) << int(mode);
    }
    EXPECT_EQ(series->RowCount(), 1);

    module.Cat()->SetDisplayMode(cdmEditItems);
    ASSERT_TRUE(table.InsertRow(1));
    EXPECT_EQ(series->RowCount(), 2);
    // The new row must be entered first, because the symbol field writes to the row currently
    // linked. The trailing blank in "ACME " does not prevent the match.
    module.TD_SeriesCellEnter(1);
    module.PF_SeriesItemSymbol->SetAsString("ACME ");
    EXPECT_EQ(series->Row(1)->GetCatItem(), acme) << "the new row names the producer";
    ASSERT_TRUE(table.DeleteRow(0));
    // Deleting also clears the shown item, although the row entered last was row 1 and row 0 was
    // deleted.
    EXPECT_EQ(module.R_SeriesCatItem->LinkedObject(), nullptr);
    EXPECT_EQ(series->RowCount(), 1);
    // One row is left, so index 3 is out of range and is refused without an exception.
    EXPECT_FALSE(table.DeleteRow(3));
    module.R_CatItem()->LinkObject(nullptr);
}

TEST_F(CatProducersTest, TheCardHidesFlagsAreaDatesAndPictureAndLeavesTheNotUpdatedMarkToTheMaker)
{
    TDM_CatProducers module;
    TQXDBRecord *record = module.R_CatItem();
    for (const char *name : {"PF_DocVisible", "PF_Visible", "PF_Activities", "PF_LastUpdateDate", "PF_SkypePhone",
                             "PF_PictureSymbol", "PF_Typ", "PF_Producer"})
        EXPECT_FALSE(record->FindFieldByName(QLatin1String(name))->GetVisible()) << name;
    for (const char *name : {"PF_Symbol", "PF_Description", "PF_Address", "PF_Phone", "PF_Email", "PF_NotUpdated"})
        EXPECT_TRUE(record->FindFieldByName(QLatin1String(name))->GetVisible()) << name;
    // The mark is shown but cannot be edited on the card, unlike the address.
    EXPECT_TRUE(record->FindFieldByName(QStringLiteral("PF_NotUpdated"))->GetReadOnly());
    EXPECT_FALSE(record->FindFieldByName(QStringLiteral("PF_Address"))->GetReadOnly());
}
