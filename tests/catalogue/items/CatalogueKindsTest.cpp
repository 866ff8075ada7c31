/*
 * Checks the special kinds of catalogue data: connection systems packed into one number, price
 * lists with rows, heat receivers with their data check, synchronisation rows and user glyphs.
 * Items behave differently inside a module: there a connection system composes its texts from
 * lookups and a receiver is checked against the module's fields, while a free item falls back on
 * what it stores. Owners matter throughout, as rows point back to their entry and modules hold
 * pointers to objects of the test. The moc include at the end is needed because a class with
 * Q_GADGET is declared in this source file.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/catalogues/SynchroCat.h"
#include "catalogue/items/CatConnectionSystemItem.h"
#include "catalogue/items/CatRecivCOItem.h"
#include "catalogue/producers/CatPricelistItem.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "platform/ImageList.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "tables/DBTabData.h"

namespace {

// ------------------------------------------------------------------ connection systems

TEST(ConnectionSystems, EachChoiceWritesOnlyItsOwnBits)
{
    TCatConnectionSystemItem item;
    item.SetSystemTyp(2);
    item.SetConnPointsVariant(63);
    item.SetAddData(1);
    item.SetEquipment(4);
    // The item type is still 0 here, so the number after setting it must differ by exactly the
    // bits of 20 shifted by 19.
    const quint32 before = item.GetCONS_Id();
    item.SetItemTyp(20);
    EXPECT_EQ(item.GetCONS_Id(), before | (20u << 19));
    EXPECT_EQ(item.GetSystemTyp(), 2);
    EXPECT_EQ(item.GetConnPointsVariant(), 63);
    EXPECT_EQ(item.GetAddData(), 1);
    EXPECT_EQ(item.GetEquipment(), 4);

    TCatConnectionSystemItem plain;
    plain.SetSystemTyp(2);
    plain.SetItemTyp(20);
    // 2 shifted by 27 is 268435456 and 20 shifted by 19 is 10485760; together they make 278921216.
    EXPECT_EQ(plain.GetCONS_Id(), 278921216u);
    // 300 needs nine bits. Unmasked, the ninth would land on bit 27, the lowest of the system
    // type, and turn its 2 into 3. Masked, 44 is left.
    plain.SetItemTyp(300); // wider than its 8 bits
    EXPECT_EQ(plain.GetSystemTyp(), 2) << "a value too wide leaves the neighbours alone";
    EXPECT_EQ(plain.GetItemTyp(), 300 & 0xFF);
    plain.SetSystemTyp(31);
    // The system type fills the top five bits, so 31 is its largest value; the shift leaves it
    // alone because the number is unsigned.
    EXPECT_EQ(plain.GetCONS_Id() >> 27, 31u);
}

TEST(ConnectionSystems, SymbolDescriptionAndSourceLines)
{
    TDM_CatConnectionSystems module;
    TLookUp variants;
    // The entry brings two texts: Unten appears in the description, Bottom in capitals in the
    // symbol.
    variants.AddNewItem(QStringLiteral("Unten"), QStringLiteral("Bottom"), 3);
    module.SetConnPointsVariantLookUp(&variants);
    auto *item = new TCatConnectionSystemItem();
    module.Cat()->AddItem(item, true);

    EXPECT_EQ(item->GetSymbol(), QString()) << "all choices 0";
    EXPECT_EQ(item->GetDescription(), QString());
    item->SetSystemTyp(1);
    item->SetItemTyp(1);
    item->SetEquipment(1);
    item->SetConnPointsVariant(3);
    // System, element, equipment and connection follow in a fixed order, whatever the order of the
    // setters. Choices that are 0 add nothing, which is why the symbol was empty before.
    EXPECT_EQ(item->GetSymbol(), QStringLiteral("VERTICAL_RADIATOR_VKVALVE_BOTTOM"));
    EXPECT_EQ(item->GetDescription(), QStringLiteral("Type of the system Vertical Type of the major element Radiator "
                                                      "Equipment VK radiator valve Variant of connection Unten"));
    item->SetD_AddDescription(QString());
    // A description that was entered takes the place of the composed one.
    item->SetDescription(QStringLiteral("Eigene"));
    EXPECT_EQ(item->GetDescription(), QStringLiteral("Eigene"));

    TCatConnectionSystemItem five;
    five.SetConnPointsVariant(5);
    const QString lines = five.GetPascalSourceLines();
    EXPECT_TRUE(lines.endsWith(QStringLiteral(" =          5;"))) << lines.toStdString();
    // This item is in no module, so symbol and description are empty: the summary stays blank and
    // the name ends after CONS_. The variant sits in the lowest bits, so 5 alone makes the number
    // 5.
    EXPECT_EQ(lines, QStringLiteral("  ///<summary>  </summary>\r\n  CONS_ =          5;"));
}

TEST(ConnectionSystems, IdentifierRoundTripsAndCounts)
{
    TCatConnectionSystemItem item;
    item.SetSystemTyp(2);
    item.SetItemTyp(40);
    EXPECT_FALSE(item.IsEmpty());
    TObjectStream stream;
    stream.WriteObject(&item);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatConnectionSystemItem>();
    EXPECT_EQ(read->GetCONS_Id(), item.GetCONS_Id());
    std::unique_ptr<TCatConnectionSystemItem> copy(CopyOf(item));
    EXPECT_EQ(copy->GetCONS_Id(), item.GetCONS_Id());
    // Inside a module the symbol would be composed from the choices; here there are no lookups to
    // compose it from.
    item.SetSymbol(QStringLiteral("ALT"));
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("ALT")) << "without a module the stored symbol stays";
    EXPECT_TRUE(TCatConnectionSystemItem().IsEmpty());
}

// ------------------------------------------------------------------ price lists

TPricelistItemPrice *NewRow(qint32 country, double price, qint32 currency)
{
    auto *row = new TPricelistItemPrice();
    row->SetCountry(country);
    row->SetItemPrice(price);
    row->SetPriceCurrency(currency);
    return row;
}

TEST(PriceLists, EntryWithoutRowsStoresCountZero)
{
    TCatPricelistItem entry;
    entry.SetSymbol(QStringLiteral("P"));
    entry.SetD_UniqueSymbol(QStringLiteral("P#W#1"));
    entry.SetCatNumberPordex(QStringLiteral("77"));
    entry.SetMatched(100);
    TObjectStream stream;
    entry.Store(stream);
    // The row count is the last thing an entry without rows writes, as four bytes. The
    // damaged-count test below relies on this.
    EXPECT_EQ(ToHex(stream.MemoryData().right(4)), QStringLiteral("00 00 00 00"));
    stream.SetPosition(0);
    TCatPricelistItem read;
    // Store and Load handle the bare contents. WriteObject puts the class code in front, so the
    // two pairs must not be mixed.
    read.Load(stream);
    EXPECT_EQ(read.GetPrices()->Count(), 0);
    EXPECT_EQ(read.GetUniqueSymbol(), QStringLiteral("P#W#1"));
    EXPECT_EQ(read.GetCatNumberPordex(), QStringLiteral("77"));
    EXPECT_EQ(read.GetMatched(), 100);
    EXPECT_EQ(read.GetImageIndex(), 0);
    // The image follows the match: 100 gives image 0, 40 gives image 1.
    read.SetMatched(40);
    EXPECT_EQ(read.GetImageIndex(), 1);
}

TEST(PriceLists, RowsRoundTripWithTheirEntry)
{
    TCatPricelistItem entry;
    auto *row = NewRow(48, 99.5, 985);
    row->SetAddDate(QStringLiteral("2024-01-02"));
    row->SetAssortmentGroup(QStringLiteral("AG"));
    row->SetDiscountGroup(QStringLiteral("DG"));
    entry.AddPrice(row);
    entry.AddPrice(NewRow(49, 12, 978));
    TObjectStream stream;
    stream.WriteObject(&entry);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatPricelistItem>();
    ASSERT_EQ(read->GetSubItemCount(), 2);
    auto *first = read->GetPrices()->ItemAs<TPricelistItemPrice>(0);
    EXPECT_EQ(first->GetCountry(), 48);
    // 99.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(first->GetItemPrice(), 99.5);
    EXPECT_EQ(first->GetPriceCurrency(), 985);
    EXPECT_EQ(first->GetAddDate(), QStringLiteral("2024-01-02"));
    EXPECT_EQ(first->GetAssortmentGroup(), QStringLiteral("AG"));
    EXPECT_EQ(first->GetDiscountGroup(), QStringLiteral("DG"));
    // The rows are tied to the entry that was read, not to the one that was written.
    EXPECT_EQ(first->GetPricelistItem(), read.get());
    EXPECT_EQ(read->GetSubItem(1)->GetPriceCurrency(), 978);
}

TEST(PriceLists, EmptyRowsAndWorkingValues)
{
    auto row = std::make_unique<TPricelistItemPrice>();
    row->SetSymbol(QStringLiteral("MIT SYMBOL"));
    // A symbol alone does not make a row count as filled; setting the currency does.
    EXPECT_TRUE(row->IsEmpty()) << "market, price and currency undefined";
    row->SetPriceCurrency(978);
    EXPECT_FALSE(row->IsEmpty());

    // Pieces, unit and description are working values: a copy in memory carries them, but the
    // stream does not, so they come back undefined or empty after the reload below.
    row->SetPiecesInPackage(6);
    row->SetItemUnit(2);
    row->SetRowDescription(QStringLiteral("Karton"));
    std::unique_ptr<TPricelistItemPrice> copy(CopyOf(*row));
    EXPECT_EQ(copy->GetPiecesInPackage(), 6);
    EXPECT_EQ(copy->GetItemUnit(), 2);
    EXPECT_EQ(copy->ReadPublished(QStringLiteral("Description")).toString(), QStringLiteral("Karton"));

    TCatPricelistItem entry;
    // release hands the row over to the entry; keeping it in the pointer as well would delete it
    // twice.
    entry.AddPrice(row.release());
    TObjectStream stream;
    entry.Store(stream);
    stream.SetPosition(0);
    TCatPricelistItem read;
    read.Load(stream);
    auto *back = read.GetPrices()->ItemAs<TPricelistItemPrice>(0);
    EXPECT_EQ(back->GetPiecesInPackage(), UndefReal);
    EXPECT_EQ(back->GetItemUnit(), UndefInt);
    EXPECT_EQ(back->GetRowDescription(), QString());
    EXPECT_EQ(back->GetD_Description(), QString());
}

TEST(PriceLists, CopiedRowsBelongToTheCopy)
{
    TCatPricelistItem entry;
    entry.AddPrice(NewRow(1, 2, 3));
    std::unique_ptr<TCatPricelistItem> copy(CopyOf(entry));
    ASSERT_EQ(copy->GetPrices()->Count(), 1);
    auto *row = copy->GetPrices()->ItemAs<TPricelistItemPrice>(0);
    // The rows are copied one by one. Sharing them would leave both entries with the same objects
    // and only one of them as owner.
    EXPECT_NE(row, entry.GetPrices()->At(0));
    EXPECT_EQ(row->GetPricelistItem(), copy.get());
    EXPECT_EQ(row->GetCountry(), 1);
}

TEST(PriceLists, DamagedRowCountIsRefused)
{
    TCatPricelistItem entry;
    TObjectStream stream;
    entry.Store(stream);
    QByteArray bytes = stream.MemoryData();
    bytes.chop(4);
    // Low byte first this is 0x40000000, over a billion rows, with no data behind it. Loading has
    // to refuse the count instead of trying to read or reserve that many.
    bytes.append(Hex("00 00 00 40"));
    auto in = StreamOf(bytes);
    TCatPricelistItem read;
    EXPECT_THROW(read.Load(*in), EStreamError);
}

// ------------------------------------------------------------------ heat receivers

class TReceiverModule : public TDM_CatCustomWithBloAndPic {
public:
    TReceiverModule()
    {
        auto *field = new TPropertyStringField(this);
        field->setObjectName(QStringLiteral("PF_AddDescription"));
        field->SetCaption(QStringLiteral("Zusatz"));
        field->SetValuePropertyName(QStringLiteral("D_AddDescription"));
        // The only field this class adds, and it is required: an item with an empty additional
        // description therefore fails the check.
        field->SetRequired(true);
        field->SetRecord(R_CatItem());
    }
    TFileVerInfo &GetFileVerInfo() const override { return RecivCOFileVerInfo(); }
};

// Fields bound to the shown symbol and description edit what was entered for the item: the
// symbol columns of catalogue trees and the symbol edits of item windows are bound so.
TEST(CatalogueItemFields, TheShownSymbolAndDescriptionWriteTheEnteredValues)
{
    QObject module;
    auto *record = new TQXDBRecord(&module);
    struct TBound {
        const char *Property;
        // A pointer to the getter of the entered value, so one loop can check both properties.
        QString (TCatItem::*Entered)() const;
    } const cases[] = {{"DisplaySymbol", &TCatItem::GetD_DisplaySymbol}, {"D_Description", &TCatItem::GetD_Description}};
    for (const TBound &bound : cases) {
        SCOPED_TRACE(bound.Property);
        auto *field = new TPropertyStringField(&module);
        field->setObjectName(QStringLiteral("PF_") + QString::fromLatin1(bound.Property));
        field->SetValuePropertyName(QString::fromLatin1(bound.Property));
        field->SetRecord(record);
        TCatRecivCOItem item;
        item.SetSymbol(QStringLiteral("ALT"));
        record->LinkObjectF(&item);
        // The blanks around the text show that the field trims it before it reaches the item.
        field->SetText(QStringLiteral("  LH-3 "));
        EXPECT_EQ((item.*bound.Entered)(), QStringLiteral("LH-3"));
        EXPECT_EQ(field->GetText(), QStringLiteral("LH-3"));
        // The item is local to this pass of the loop, so the record must let go of it before it is
        // destroyed. The field goes too, so that the next pass starts with its own field only.
        record->LinkObjectSilently(nullptr);
        delete field;
    }
}

TEST(HeatReceivers, ItemRoundTrips)
{
    TCatRecivCOItem item;
    item.SetSymbol(QStringLiteral("LH-2"));
    item.SetProducer(QStringLiteral("Werk"));
    item.SetBlockForDiagramSymbol(QStringLiteral("NAGRZ"));
    item.SetPictureSymbol(QStringLiteral("BILD"));
    item.SetTyp(1);
    TObjectStream stream;
    stream.WriteObject(&item);
    // 863 is 0x035F, and the stream writes the low byte first: 5F, then 03.
    EXPECT_EQ(ToHex(stream.MemoryData().left(4)), QStringLiteral("5F 03 00 00")) << "code 863";
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatRecivCOItem>();
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("LH-2"));
    EXPECT_EQ(read->GetProducer(), QStringLiteral("Werk"));
    EXPECT_EQ(read->GetBlockForDiagramSymbol(), QStringLiteral("NAGRZ"));
    EXPECT_EQ(read->GetPictureSymbol(), QStringLiteral("BILD"));
    EXPECT_EQ(read->GetTyp(), 1);
}

TEST(HeatReceivers, PredefinedItemsPassUncheckedOthersReportUnderTheirHeading)
{
    TReceiverModule module;
    auto *predefined = new TCatRecivCOItem();
    predefined->SetSymbol(QStringLiteral("FEST"));
    predefined->SetPredefinied(true);
    auto *own = new TCatRecivCOItem();
    own->SetSymbol(QStringLiteral("EIGEN"));
    module.Cat()->AddItem(predefined, true);
    module.Cat()->AddItem(own, true);

    TErrorsWriter writer;
    // Sends messages to the local writer as long as the scope lives.
    TErrorsWriterScope scope(&writer);
    // Starts as false, so the first check has to set it to true itself.
    bool ok = false;
    TCheckCounts counts;
    // The predefined item has no additional description either, yet it passes: the required field
    // is not asked of it.
    EXPECT_TRUE(predefined->CheckData(ok, counts));
    EXPECT_TRUE(ok);
    EXPECT_EQ(writer.Count(), 0);

    EXPECT_FALSE(own->CheckData(ok, counts));
    EXPECT_FALSE(ok);
    ASSERT_GE(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), 2281);
    EXPECT_EQ(writer.CurrentItemIdent, -1) << "the writer's item is reset";

    // Filling the one required field is enough to pass. The writer is cleared first, or the old
    // message would still be counted.
    own->SetD_AddDescription(QStringLiteral("vorhanden"));
    writer.Clear();
    EXPECT_TRUE(own->CheckData(ok, counts));
    EXPECT_EQ(writer.Count(), 0);

    TCatRecivCOItem free;
    EXPECT_TRUE(free.CheckData(ok, counts)) << "no module: only the inherited check";
    EXPECT_TRUE(free.LocateError(nullptr));
}

// ------------------------------------------------------------------ synchronisation and glyphs

// A synchronisation row: the values of both sides and a hint.
class TSyncRow : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString LeftStr MEMBER Left)
    Q_PROPERTY(QString RightStr MEMBER Right)
    Q_PROPERTY(qint32 Direction MEMBER Direction)
    ZRG_LINES_ITEM()
public:
    // The hint is no property; the module gets it through GetHint.
    QString Left, Right, Hint;
    qint32 Direction = 0;
    QString GetHint() const override { return Hint; }
};
ZRG_STREAM_CLASS_INHERITED(TSyncRow, TLinesItem)

TEST(SynchroCat, CountsRowsAndQuotesBarsInHints)
{
    TDM_SynchroCat module;
    EXPECT_EQ(DM_SynchroCat(), &module);
    EXPECT_EQ(module.RowCount(), 0);
    QString text = QStringLiteral("Standard");
    // The handler clears this flag when it supplies a text of its own, so true afterwards means
    // that the text was left alone.
    bool useDefault = true;
    module.PF_ItemsCount()->OnGetText(module.PF_ItemsCount(), text, true, useDefault);
    EXPECT_TRUE(useDefault) << "without rows the default text stays";
    EXPECT_EQ(text, QStringLiteral("Standard"));

    // Declared after the module and so destroyed before it, which is why the module is detached
    // from the rows further down.
    TObjectCollection rows;
    for (int i = 0; i < 3; ++i) {
        auto *row = new TSyncRow();
        row->Hint = QStringLiteral("links|rechts %1").arg(i);
        rows.Add(row);
    }
    module.SetRows(&rows);
    module.PF_ItemsCount()->OnGetText(module.PF_ItemsCount(), text, true, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(text, QStringLiteral("Elementów jest 3"));
    EXPECT_EQ(module.RowCount(), 3);
    qint32 count = 0;
    module.TD_TabRow()->OnGetCount(nullptr, count);
    EXPECT_EQ(count, 3);
    TStreamableObject *object = nullptr;
    module.TD_TabRow()->OnGetRecordLinkedObject(nullptr, 1, object);
    EXPECT_EQ(object, rows.At(1));
    // The rows are 0 to 2, so 3 is one past the end. The handler must also overwrite the pointer
    // left from the call before.
    module.TD_TabRow()->OnGetRecordLinkedObject(nullptr, 3, object);
    EXPECT_EQ(object, nullptr);

    module.T_TabRow()->LinkObject(rows.At(2));
    QString hint = QStringLiteral("bleibt");
    // Until a row class is set the linked object is not asked, and the text passed in stays.
    module.GetRowHint(hint);
    EXPECT_EQ(hint, QStringLiteral("bleibt")) << "no row class registered";
    module.SetRowClass(&TSyncRow::StaticClass());
    module.GetRowHint(hint);
    // The linked row is number 2, and the bar in its hint has become @.
    EXPECT_EQ(hint, QStringLiteral("links@rechts 2"));
    // The linked row and the collection are released while they still exist; otherwise the module
    // would be left with pointers to destroyed objects.
    module.T_TabRow()->LinkObject(nullptr);
    module.SetRows(nullptr);

    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(2, module.LUp_Directions()), QStringLiteral("nicht ändern"));
    EXPECT_EQ(module.LUp_Directions()->FindItemById(1)->GetImageIndex(), 1);
}

TEST(UserGlyphs, TenEntriesAndThePredefinedCount)
{
    TDM_UserGlyphs module;
    EXPECT_EQ(DM_UserGlyphs(), &module);
    ASSERT_EQ(module.LookUp()->Count(), 10);
    for (int i = 0; i < 10; ++i) {
        // The ten entries carry no id, so the image index, equal to the position, is what tells
        // them apart.
        EXPECT_EQ(module.LookUp()->GetItem(i)->GetId(), UndefInt) << i;
        EXPECT_EQ(module.LookUp()->GetItem(i)->GetImageIndex(), i) << i;
    }
    EXPECT_EQ(module.PredefinedGlyphCount(), module.ImageList()->Count());
    EXPECT_EQ(module.PredefinedGlyphCount(), 10);
    // The image list now has one image more than the predefined ones. A count taken from the list
    // on each call would give 11.
    module.ImageList()->Add(QImage(16, 16, QImage::Format_ARGB32));
    EXPECT_EQ(module.PredefinedGlyphCount(), 10) << "remembered at creation";
}

} // namespace

#include "CatalogueKindsTest.moc"
