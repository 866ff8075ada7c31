/*
 * Checks catalogue records that stand for other items: replacements, series rows, index entries
 * and material entries. Each holds a symbol or a file position and finds the real item through its
 * catalogue, so the tests build small catalogues, add the targets first and then follow the links.
 * Streams are written, rewound and read again, in the current form and, where there is one, in the
 * 16-bit form. Several tests delete a target afterwards to show that the link to it is cleared.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/items/ReplaceItems.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "MessageCapture.h"

#include <memory>

namespace {

// One static object serves both storing and loading, so the file is read with the same version
// information it was written with.
TFileVerInfo &TestCatInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
    return info;
}

// The caller owns the new item until it hands it to a catalogue.
TTestProductItem *Product(const QString &symbol, const QString &producer = {})
{
    auto *item = new TTestProductItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    item->SetProducer(producer);
    return item;
}

TCatReplaceItem *Replacement(const QString &oldSymbol, const QString &newSymbol)
{
    auto *item = new TCatReplaceItem;
    item->SetSymbol(oldSymbol);
    // A replacement entry keeps the symbol of the new item in its producer field; GetNewSymbol
    // gives it back.
    item->SetProducer(newSymbol);
    return item;
}

class CatRecordsTest : public TempDirTest {
protected:
    // Runs before every test, so within one process the registration is repeated and has to bear
    // that.
    void SetUp() override { RegisterCatRecordItems(); }
};

} // namespace

TEST_F(CatRecordsTest, ReplacementEntriesStoreWhatTheyRead)
{
    std::unique_ptr<TCatReplaceItem> entry(Replacement("XYZ", "NEU"));
    // The entry puts the ~ in front itself. Setting ~XYZ below adds no second one, so a symbol
    // that was read can be set again unchanged.
    EXPECT_EQ(entry->GetSymbol(), "~XYZ");
    entry->SetSymbol("~XYZ");
    EXPECT_EQ(entry->GetSymbol(), "~XYZ");
    EXPECT_FALSE(entry->GetVisible());
    EXPECT_TRUE(entry->GetPredefinied());
    EXPECT_EQ(entry->GetTyp(), KReplaceTyp);
    entry->SetReplaceType(3);
    entry->SetDescription("alt");

    // Current and 16-bit forms, each followed by another record that must still read.
    for (bool shortForm : {false, true}) {
        TObjectStream stream;
        // The text width has to suit the form before anything is written, since both the writing
        // and the reading below use this stream.
        stream.SetTextWidth(!shortForm);
        std::unique_ptr<TTestProducerItem> next(new TTestProducerItem);
        next->SetSymbol("NACH");
        if (shortForm) {
            stream.WriteObject16(entry.get());
            stream.WriteObject16(next.get());
        } else {
            stream.WriteObject(entry.get());
            stream.WriteObject(next.get());
        }
        stream.SetPosition(0);
        // The first read has to stop exactly at the end of its record. One byte too many or too
        // few would spoil the second object, which is why its symbol is checked as well.
        std::unique_ptr<TStreamableObject> a(shortForm ? stream.ReadObject16() : stream.ReadObject());
        std::unique_ptr<TStreamableObject> b(shortForm ? stream.ReadObject16() : stream.ReadObject());
        auto *read = dynamic_cast<TCatReplaceItem *>(a.get());
        ASSERT_TRUE(read) << shortForm;
        EXPECT_EQ(read->GetSymbol(), "~XYZ") << shortForm;
        EXPECT_EQ(read->GetReplaceType(), 3) << shortForm;
        EXPECT_EQ(read->GetDescription(), "alt") << shortForm;
        EXPECT_EQ(read->GetTyp(), KReplaceTyp) << shortForm;
        // The new symbol is compared for the current form only.
        if (!shortForm) {
            EXPECT_EQ(read->GetNewSymbol(), "NEU");
        }
        auto *after = dynamic_cast<TTestProducerItem *>(b.get());
        ASSERT_TRUE(after) << shortForm;
        EXPECT_EQ(after->GetSymbol(), "NACH") << shortForm;
        EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    }
}

TEST_F(CatRecordsTest, ReplacementChainsEndOrAreRefused)
{
    TCat cat;
    cat.AddItem(Product("NEU"), true);
    // A leads to ~B, which is the entry B, and that leads to NEU: two steps to a real item. X and
    // Y point at each other and SELF at itself, so the search has to notice that it goes round and
    // give null.
    cat.AddItem(Replacement("A", "~B"), true);
    cat.AddItem(Replacement("B", "NEU"), true);
    cat.AddItem(Replacement("X", "~Y"), true);
    cat.AddItem(Replacement("Y", "~X"), true);
    cat.AddItem(Replacement("SELF", "~SELF"), true);
    EXPECT_EQ(cat.ResolveReplacement(cat.FindBySymbol("~A", true))->GetSymbol(), "NEU");
    EXPECT_EQ(cat.ResolveReplacement(cat.FindBySymbol("~X", true)), nullptr) << "a cycle leads nowhere";
    EXPECT_EQ(cat.ResolveReplacement(cat.FindBySymbol("~SELF", true)), nullptr);
    TCatItem *plain = cat.FindBySymbol("NEU", true);
    // An item that replaces nothing is its own answer, so callers need not ask first what kind of
    // item they hold.
    EXPECT_EQ(cat.ResolveReplacement(plain), plain);
}

TEST_F(CatRecordsTest, SeriesBindRowsAndDropUnknownOnes)
{
    TCat cat;
    cat.AddItem(Product("R1", "Werk"), true);
    cat.AddItem(Product("R2", "Werk"), true);
    cat.AddItem(Product("NEU", "Werk"), true);
    cat.AddItem(Replacement("ALT", "NEU"), true);
    auto *series = new TCatSimpleSeriesItem;
    series->SetSymbol("SERIE");
    const char *symbols[] = {"R1", "UNBEKANNT", "R2", "~ALT"};
    for (int i = 0; i < 4; ++i)
        series->PutRow(-1, new TSeriesItem(series));
    // The row symbols are set before the series joins the catalogue, because joining is what binds
    // the rows. The products and the replacement are already there to be found.
    for (int i = 0; i < 4; ++i)
        series->Row(i)->SetSymbol(symbols[i]);
    cat.AddItem(series, true);

    ASSERT_EQ(series->RowCount(), 3) << "the unknown row is dropped";
    EXPECT_EQ(series->Row(0)->GetCatItemLink()->GetSymbol(), "R1");
    EXPECT_EQ(series->Row(1)->GetCatItemLink()->GetSymbol(), "R2");
    EXPECT_EQ(series->Row(2)->GetCatItemLink()->GetSymbol(), "NEU") << "bound to the replacing item";
    // Neither producer nor type was set on the series; both come from the items its rows are bound
    // to.
    EXPECT_EQ(series->GetProducer(), "Werk");
    EXPECT_EQ(series->GetTyp(), 1);

    // Stored and read: every row writes the symbol of the item it stands for.
    TObjectStream stream;
    stream.WriteObject(series);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatSimpleSeriesItem>();
    ASSERT_EQ(read->RowCount(), 3);
    EXPECT_EQ(read->Row(2)->GetSymbol(), "NEU");
    EXPECT_EQ(read->Row(0)->GetSeries(), read.get());

    // A bound item that goes leaves its row unbound, never dangling.
    cat.DeleteItem(cat.FindBySymbol("R2", true));
    EXPECT_EQ(series->Row(1)->GetCatItemLink(), nullptr);

    std::unique_ptr<TCatSimpleSeriesItem> copy(CopyOf(*series));
    // The row whose item was deleted is still there and is copied too. Only joining a catalogue
    // dropped a row, namely UNBEKANNT.
    ASSERT_EQ(copy->RowCount(), 3);
    EXPECT_EQ(copy->Row(0)->GetSeries(), copy.get());
}

TEST_F(CatRecordsTest, SeriesRowTexts)
{
    TSeriesItem row;
    row.SetSymbol("ABCDEFGH");
    // After %P come six characters and a blank: ABCDEFGH is cut to ABCDEF, and AB is filled up
    // with four blanks.
    EXPECT_EQ(row.GetLineText(0, 0), "%PABCDEF ");
    row.SetSymbol("AB");
    EXPECT_EQ(row.GetLineText(0, 0), "%PAB     ");
    TSymbol symbol;
    auto stream = std::make_unique<TObjectStream>();
    stream->WriteString("S1\tAnzeige");
    stream->SetPosition(0);
    symbol.Load(*stream);
    EXPECT_EQ(symbol.GetSymbol(), "S1");
}

TEST_F(CatRecordsTest, SeriesHaveNo16BitForm)
{
    // The capture has to exist before Store16, which reports through a message box instead of
    // throwing.
    TMessageCapture boxes;
    TCatSimpleSeriesItem series;
    series.SetSymbol("S");
    TObjectStream stream;
    series.Store16(stream);
    EXPECT_EQ(stream.GetSize(), 0) << "nothing of the item is written";
    ASSERT_EQ(boxes.Requests.size(), 1);
    // The series is in no catalogue, so the place of the catalogue name between the two blanks is
    // empty.
    EXPECT_EQ(boxes.Requests[0].Text, QString::fromUtf8("Element o symbolu S z katalogu  nie może byж zapisany w wersji 16 bitowej."));
}

TEST_F(CatRecordsTest, IndexEntriesReadLeadingFieldsAndTheRestOnDemand)
{
    const QString path = Path("index.cat");
    const QString description(300, QChar(u'ą'));
    {
        TCat cat;
        auto *item = Product("P1", "Werk");
        item->SetDescription(description);
        item->SetD_AddDescription("Zusatz");
        item->SetPictureSymbol("BILD");
        cat.AddItem(item, true);
        cat.AddItem(Product("P2", "Anderer"), true);
        ASSERT_TRUE(cat.StoreToFile(path, &TestCatInfo(), true));
    }
    TIndCat index;
    TCatCollection &items = index.GetItems();
    ASSERT_TRUE(items.LoadIndexFromFile(path, nullptr, true, true, &TestCatInfo()));
    ASSERT_EQ(items.Count(), 2);
    auto *entry = dynamic_cast<TIndCatItem *>(items.At(0));
    ASSERT_TRUE(entry);
    // The owner is set before the description and the full item are asked for.
    entry->SetOwnerCat(&index);
    EXPECT_EQ(entry->GetSymbol(), "P1");
    EXPECT_EQ(entry->GetProducer(), "Werk") << "the 600 bytes of the description were skipped";
    EXPECT_TRUE(entry->GetOption(KOptIndexEntry));
    EXPECT_EQ(entry->GetDescription(), description) << "read from the file";
    // LoadFullItem creates a new object that belongs to the caller; the index entry stays as it
    // was. The full item no longer carries the index option.
    std::unique_ptr<TCatItem> full(entry->LoadFullItem());
    auto *product = dynamic_cast<TTestProductItem *>(full.get());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->GetPictureSymbol(), "BILD");
    EXPECT_EQ(product->GetAddDescription(), "Zusatz");
    EXPECT_FALSE(product->GetOption(KOptIndexEntry));
    std::unique_ptr<TCatItem> again(index.LoadFullItem(entry));
    EXPECT_EQ(again->GetSymbol(), "P1");
}

TEST_F(CatRecordsTest, IndexEntriesOfThe16BitForm)
{
    struct Case {
        quint16 word;
        qint32 typ, typExt;
    };
    // The one stored word holds both types. 14014 gives type 14, its last three digits, and the
    // extended type 14117 after the move by 103. 14015 gives 15 and keeps its number, and 7 is a
    // plain type with no extended one.
    for (const Case &c : {Case{14014, 14, 14117}, Case{10014, 14, 10117}, Case{14015, 15, 14015}, Case{7, 7, UndefInt}}) {
        TObjectStream stream;
        stream.SetTextWidth(false);
        stream.WriteWord(0); // something before the record
        stream.WriteInt16(qint16(KTestProducerItemCode));
        stream.WriteWord(c.word);
        stream.WriteString("ALT");
        stream.WriteString("Beschreibung");
        // The leading ~ is not part of the name: it goes, and the entry is marked as needing an
        // order.
        stream.WriteString("~Werk");
        // Load16 starts at the class code and reads it itself. The two bytes written in front show
        // that the entry remembers where its record begins, 2, and not simply 0.
        stream.SetPosition(2);
        TIndCatItem entry;
        entry.Load16(stream);
        EXPECT_EQ(entry.GetTyp(), c.typ) << c.word;
        EXPECT_EQ(entry.GetD_TypExt(), c.typExt) << c.word;
        EXPECT_EQ(entry.GetProducer(), "Werk");
        EXPECT_TRUE(entry.GetNeedOrder());
        EXPECT_EQ(entry.GetStreamPosition(), 2);
        EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    }
}

TEST_F(CatRecordsTest, IndexEntryWithADescriptionBeyondTheDataFails)
{
    TObjectStream stream;
    stream.WriteInteger(qint32(KTestProducerItemCode));
    stream.WriteWord(1);
    stream.WriteCardinal(1);
    stream.WriteDouble(0);
    stream.WriteString("A");
    // Only the length is written and no characters follow. The entry skips descriptions while
    // loading, and the skip must fail here instead of moving past the end.
    stream.WriteWord(40000); // a description longer than the data
    stream.SetPosition(0);
    TIndCatItem entry;
    EXPECT_THROW(entry.Load(stream), EObjectStream);
}

namespace {
// A material catalogue whose entries come from a source catalogue.
class TTestMatCat : public TCat {
public:
    // Not owned: the test keeps the source catalogue alive longer than this one.
    TCustomCat *Source = nullptr;
    TCustomCat *GetMatSourceCat() const override { return Source; }
};

class TPipeItem : public TTestProducerItem {
public:
    QString Pipe;
    QString GetPipeSymbol() const override { return Pipe; }
};
} // namespace

TEST_F(CatRecordsTest, MaterialEntriesComposeTheirSymbol)
{
    TCustomMatCatItem entry;
    entry.SetSymbol("P1");
    entry.SetSymbolExt("P 1");
    entry.SetPipeSymbol("R16");
    entry.SetDescription("Eigen");
    TObjectStream stream;
    stream.WriteObject(&entry);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCustomMatCatItem>();
    EXPECT_EQ(read->GetSymbol(), "P1");
    EXPECT_EQ(read->GetDisplaySymbol(), "P 1");
    EXPECT_EQ(read->GetPipeSymbol(), "R16");
    EXPECT_EQ(read->GetDescription(), "Eigen");
    EXPECT_EQ(entry.GetSymbol(), "P1") << "the entry's own symbol comes back after the write";
    // The symbol text follows the class code of 4 bytes, a word of 2, a cardinal of 4 and a double
    // of 8, so it starts at 18. It holds symbol, tab, display symbol, bar and pipe symbol in one
    // string.
    stream.SetPosition(4 + 2 + 4 + 8);
    EXPECT_EQ(stream.ReadString(), "P1\tP 1|R16");
}

TEST_F(CatRecordsTest, MaterialEntriesShowTheirSourceItem)
{
    TCat source;
    auto *pipe = new TPipeItem;
    pipe->SetTyp(1);
    pipe->SetSymbol("ROHR");
    pipe->SetDescription("Kupferrohr");
    pipe->Pipe = "15X1";
    source.AddItem(pipe, true);
    TTestMatCat materials;
    materials.Source = &source;
    auto *found = new TCustomMatCatItem;
    // Symbol and pipe symbol are both written in another case than in the source, and the item is
    // found all the same.
    found->SetSymbol("rohr");
    found->SetPipeSymbol("15x1");
    auto *missing = new TCustomMatCatItem;
    missing->SetSymbol("FEHLT");
    missing->SetDescription("Eigene Beschreibung");
    materials.AddItem(found, true);
    materials.AddItem(missing, true);
    EXPECT_EQ(found->GetDescription(), "Kupferrohr");
    EXPECT_EQ(found->GetSourceItem(), pipe);
    EXPECT_EQ(missing->GetDescription(), "Eigene Beschreibung");
    EXPECT_EQ(missing->ResolveSourceItem(), nullptr);
    // Found only once: a source item that appears later is not looked for again.
    source.AddItem(Product("FEHLT"), true);
    EXPECT_EQ(missing->ResolveSourceItem(), nullptr);
    // The source item goes: the entry shows its own texts again, never a freed item.
    source.DeleteItem(pipe);
    EXPECT_EQ(found->GetSourceItem(), nullptr);
    EXPECT_EQ(found->GetSymbol(), "rohr");
}
