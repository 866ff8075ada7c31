/*
 * Checks how catalogue items hold their type, flags and texts, and how these survive being stored
 * and read. Records are written by hand into a memory stream to test reading alone, or sent
 * through RoundTrip to test writing and reading together, in the current, the 16-bit and the
 * result form. Reading an object back picks its class by the code at the start of the record, so
 * the fixture registers the item classes before each test. The remaining tests work on items in
 * memory: search, change notices, limits taken from the catalogue, colours and date text.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatColors.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"

#include <memory>

namespace {

// A memory stream with the given text width whose bytes are written by the function; the stream
// is put back at its start for reading.
std::unique_ptr<TObjectStream> StreamOf(bool unicode, const std::function<void(TObjectStream &)> &write)
{
    auto stream = std::make_unique<TObjectStream>();
    // Set before anything is written, as it governs how texts are stored; reading uses the same
    // stream and so the same width.
    stream->SetTextWidth(unicode);
    write(*stream);
    stream->SetPosition(0);
    return stream;
}

// Stores an item and reads it into a new one. The result form takes precedence over the short
// form, and its record is read into an object made here, while the other two let the stream create
// the object.
template <class T> std::unique_ptr<T> RoundTrip(T &item, bool shortForm = false, bool asResult = false)
{
    TObjectStream stream;
    if (asResult) {
        item.StoreAsResult(stream);
        stream.SetPosition(0);
        auto read = std::make_unique<T>();
        read->LoadAsResult(stream);
        // A reader that takes too few or too many fields would stop at another place than the
        // writer did.
        EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the record is read to its end";
        return read;
    }
    if (shortForm)
        stream.WriteObject16(&item);
    else
        stream.WriteObject(&item);
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(shortForm ? stream.ReadObject16() : stream.ReadObject());
    EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the record is read to its end";
    // A record that comes back as another class gives a null pointer.
    return std::unique_ptr<T>(dynamic_cast<T *>(read.release()));
}

// A record of the producer kind with the given type word, symbol, description pair and producer.
void WriteProducerRecord(TObjectStream &s, quint16 type, const QString &symbol, const QString &pair,
                         const QString &producer)
{
    // The order of these writes is the layout of the record. The code comes first because the
    // stream needs it to know which class to create.
    s.WriteInteger(qint32(KTestProducerItemCode));
    s.WriteWord(type);
    s.WriteCardinal(cfVisible);
    s.WriteDouble(0);
    s.WriteString(symbol);
    s.WriteString(pair);
    s.WriteString(producer);
}

class CatItemTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatRecordItems(); }
};

} // namespace

TEST_F(CatItemTest, StoredTypeWordsSplitIntoTypeAndExtendedType)
{
    struct Case {
        quint16 word;
        qint32 typ, typExt;
    };
    // From 1000 on the word is kept whole as the extended type and its last three digits are the
    // type: 14014 gives 14 and 14014. Below 1000 there is no extended type, and 65535 stands for
    // no type at all.
    for (const Case &c : {Case{1014, 14, 1014}, Case{999, 999, UndefInt}, Case{65535, UndefInt, UndefInt},
                          Case{0, 0, UndefInt}, Case{14014, 14, 14014}}) {
        auto stream = StreamOf(true, [&](TObjectStream &s) { WriteProducerRecord(s, c.word, "A", "", ""); });
        std::unique_ptr<TTestProducerItem> item = stream->ReadObjectOf<TTestProducerItem>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetTyp(), c.typ) << c.word;
        EXPECT_EQ(item->GetD_TypExt(), c.typExt) << c.word;
        EXPECT_EQ(item->GetStreamPosition(), 0) << "the position of the registration code";
        // Written back, the same word.
        EXPECT_EQ(item->TypeWordToStore(), c.word) << c.word;
    }
}

TEST_F(CatItemTest, TypeWrites)
{
    TTestProducerItem item;
    EXPECT_EQ(item.GetTyp(), UndefInt) << "a new item has no type";
    EXPECT_EQ(item.GetSymbolHash(), quint32(UndefInt)) << "and no symbol hash";
    // Setting the extended type also sets the type, here 1600 to 600.
    item.SetD_TypExt(1600);
    EXPECT_EQ(item.GetTyp(), 600);
    EXPECT_EQ(item.GetTypExt(), 1600);
    item.SetTypExt(14);
    EXPECT_EQ(item.GetTyp(), 14);
    EXPECT_EQ(item.GetD_TypExt(), UndefInt) << "a type below 1000 needs no extended type";
    // Too large for a 16-bit word, so the type becomes undefined and is stored as 65535.
    item.SetTyp(70000);
    EXPECT_EQ(item.GetTyp(), UndefInt);
    EXPECT_EQ(item.TypeWordToStore(), 65535);
    // The extended type is not checked when it is set; the value above 65535 is refused when the
    // word for the record is made.
    item.SetTypExt(70000);
    EXPECT_THROW(item.TypeWordToStore(), ERangeError);
}

TEST_F(CatItemTest, FlagRules)
{
    TTestProducerItem item;
    EXPECT_TRUE(item.GetVisible());
    // Removed and recommended exclude each other: setting one clears the other, so the later call
    // wins.
    item.SetRemoved(true);
    item.SetRecommended(true);
    EXPECT_TRUE(item.GetRecommended());
    EXPECT_FALSE(item.GetRemoved());
    item.SetRemoved(true);
    EXPECT_FALSE(item.GetRecommended());
    item.SetRemoved(false);
    EXPECT_FALSE(item.GetRecommended()) << "clearing one touches nothing else";

    // The accepted range ends at 15. The flags are noted after this valid write, to show that the
    // refused ones leave no partial change.
    item.SetDataEnterSource(15);
    const quint32 flags = item.GetFlags();
    EXPECT_EQ(MessageOf<Exception>([&] { item.SetDataEnterSource(16); }), "Index out of range");
    EXPECT_EQ(MessageOf<Exception>([&] { item.SetDataEnterSource(-1); }), "Index out of range");
    EXPECT_EQ(MessageOf<Exception>([&] { item.SetState(2); }), "Out for range");
    EXPECT_EQ(item.GetFlags(), flags) << "refused values change nothing";
    item.SetState(1);
    EXPECT_TRUE(item.GetExisting());

    // Visibility is worked out from the type as well as the flag: the flag bit stays set, yet the
    // item reports itself hidden.
    item.SetTyp(KReplaceTyp);
    EXPECT_FALSE(item.GetVisible()) << "replacement entries are never visible";
    EXPECT_TRUE(item.GetFlags() & cfVisible);
}

TEST_F(CatItemTest, TextFieldsOfTheCurrentForm)
{
    struct Case {
        QString symbol, pair;
        QString expSymbol, expDisplay, expDescription, expAdd;
    };
    // A tab parts the symbol from the display symbol, and character 1 parts the description from
    // its addition. An addition equal to the description is dropped, as in the second row. The
    // literal in the third row is split because the D of "DN" would otherwise be read as part of
    // the hex escape.
    const Case cases[] = {
        {"A1\tA 1", "", "A1", "A 1", "", ""},
        {"B2", "X\x01X", "B2", "B2", "X", ""},
        {"C3", "Rohr\x01" "DN 15", "C3", "C3", "Rohr", "DN 15"},
        {"D4", "ohne", "D4", "D4", "ohne", ""},
    };
    for (const Case &c : cases) {
        auto stream = StreamOf(true, [&](TObjectStream &s) { WriteProducerRecord(s, 1, c.symbol, c.pair, "Firma"); });
        std::unique_ptr<TTestProducerItem> item = stream->ReadObjectOf<TTestProducerItem>();
        EXPECT_EQ(item->GetSymbol(), c.expSymbol);
        EXPECT_EQ(item->GetDisplaySymbol(), c.expDisplay);
        EXPECT_EQ(item->GetDescription(), c.expDescription);
        EXPECT_EQ(item->GetAddDescription(), c.expAdd);
        EXPECT_EQ(item->GetProducer(), "Firma");
        // Stored again, read again: the same texts.
        std::unique_ptr<TTestProducerItem> again = RoundTrip(*item);
        EXPECT_EQ(again->GetSymbol(), c.expSymbol);
        EXPECT_EQ(again->GetDisplaySymbol(), c.expDisplay) << "the display symbol survives a store";
        EXPECT_EQ(again->GetDescription(), c.expDescription);
        EXPECT_EQ(again->GetAddDescription(), c.expAdd);
    }
}

TEST_F(CatItemTest, ProducerMarksOfThe16BitForm)
{
    struct Case {
        QString producer, expProducer;
        bool visible, needOrder, removed, recommended;
    };
    // One leading mark is taken off the producer and turned into flags: ~ needs order, ^
    // recommended, - removed, > hidden. Just the first character counts, so "^-Firm" keeps its
    // minus and is not removed, and a mark at the end is plain text.
    for (const Case &c : {Case{"~Firm", "Firm", true, true, false, false},
                          Case{"^-Firm", "-Firm", true, false, false, true},
                          Case{"-Firm", "Firm", true, false, true, false},
                          Case{">Firm", "Firm", false, false, false, false},
                          Case{"Firm~", "Firm~", true, false, false, false}}) {
        // The 16-bit record has a 16-bit code and carries neither a flag word nor a number before
        // the symbol, which is why the marks in the producer have to supply the flags.
        auto stream = StreamOf(false, [&](TObjectStream &s) {
            s.WriteInt16(qint16(KTestProducerItemCode));
            s.WriteWord(3);
            s.WriteString("  SYM ");
            s.WriteString("Beschreibung");
            s.WriteString(c.producer);
        });
        std::unique_ptr<TStreamableObject> object(stream->ReadObject16());
        auto *item = dynamic_cast<TTestProducerItem *>(object.get());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetProducer(), c.expProducer) << c.producer.toStdString();
        EXPECT_EQ(item->GetVisible(), c.visible) << c.producer.toStdString();
        EXPECT_EQ(item->GetNeedOrder(), c.needOrder) << c.producer.toStdString();
        EXPECT_EQ(item->GetRemoved(), c.removed) << c.producer.toStdString();
        EXPECT_EQ(item->GetRecommended(), c.recommended) << c.producer.toStdString();
        EXPECT_EQ(item->GetSymbol(), "  SYM ") << "16-bit symbols are kept as read";
        EXPECT_EQ(item->GetTyp(), 3);
    }
}

TEST_F(CatItemTest, EveryFacetSurvivesItsForms)
{
    TTestProductItem item;
    item.SetTyp(7);
    // The texts are padded on purpose. The setters already trim them, as the checks before the
    // first store show.
    item.SetSymbol(" P1 ");
    item.SetDescription("Erste Zeile  \r\nzweite Zeile");
    item.SetD_AddDescription(" Zusatz ");
    item.SetProducer(" Hersteller ");
    item.SetPictureSymbol(" BILD ");
    item.SetBlockForDiagramSymbol("SCHEMA");
    item.SetBlockForPlanSymbol("PLAN");
    item.SetLastUpdateDate(45000);
    item.SetNeedOrder(true);
    EXPECT_EQ(item.GetSymbol(), "P1");
    EXPECT_EQ(item.GetDescription(), "Erste Zeile") << "the first line only, trimmed";

    std::unique_ptr<TTestProductItem> read = RoundTrip(item);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSymbol(), "P1");
    EXPECT_EQ(read->GetDescription(), "Erste Zeile");
    EXPECT_EQ(read->GetAddDescription(), "Zusatz");
    EXPECT_EQ(read->GetProducer(), "Hersteller");
    EXPECT_EQ(read->GetPictureSymbol(), "BILD");
    EXPECT_EQ(read->GetBlockForDiagramSymbol(), "SCHEMA");
    EXPECT_EQ(read->GetBlockForPlanSymbol(), "PLAN");
    EXPECT_EQ(read->GetLastUpdateDate(), 45000);
    EXPECT_TRUE(read->GetNeedOrder());
    EXPECT_EQ(read->GetTyp(), 7);

    std::unique_ptr<TTestProductItem> read16 = RoundTrip(item, true);
    ASSERT_TRUE(read16);
    EXPECT_EQ(read16->GetSymbol(), "P1");
    EXPECT_EQ(read16->GetDescription(), "Erste Zeile");
    EXPECT_EQ(read16->GetAddDescription(), "Zusatz");
    EXPECT_EQ(read16->GetProducer(), "Hersteller");
    EXPECT_TRUE(read16->GetPictureSymbol().isEmpty()) << "the 16-bit form has no picture or blocks";
    EXPECT_TRUE(read16->GetBlockForDiagramSymbol().isEmpty());
    EXPECT_FALSE(read16->GetNeedOrder()) << "16-bit flags come from the producer text only";

    // The result form does keep the flags, unlike the 16-bit form above.
    std::unique_ptr<TTestProductItem> result = RoundTrip(item, false, true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetDisplaySymbol(), "P1");
    EXPECT_EQ(result->GetProducer(), "Hersteller");
    EXPECT_TRUE(result->GetNeedOrder());

    std::unique_ptr<TTestProductItem> copy(CopyOf(item));
    EXPECT_EQ(copy->GetSymbol(), "P1");
    EXPECT_EQ(copy->GetAddDescription(), "Zusatz");
    EXPECT_EQ(copy->GetPictureSymbol(), "BILD");
    EXPECT_EQ(copy->GetBlockForPlanSymbol(), "PLAN");
    EXPECT_EQ(copy->GetFlags(), item.GetFlags());
    EXPECT_EQ(copy->GetStreamPosition(), -1) << "the place in the file is not copied";
}

TEST_F(CatItemTest, Emptiness)
{
    TTestProductItem item;
    EXPECT_TRUE(item.IsEmpty());
    item.SetPredefinied(true);
    EXPECT_FALSE(item.IsEmpty()) << "a predefined item with a blank symbol is not empty";
    // Cleared again so that the block symbol alone has to make the item count as not empty.
    item.SetPredefinied(false);
    item.SetBlockForPlanSymbol("P");
    EXPECT_FALSE(item.IsEmpty());
}

TEST_F(CatItemTest, SymbolsAndSearch)
{
    TTestProductItem item;
    item.SetSymbol("A1");
    EXPECT_EQ(item.GetTranslationHandle(), "A1");
    EXPECT_EQ(item.GetUniqueSymbol(), "A1#");
    item.SetD_DisplaySymbol(" Anzeige ");
    EXPECT_EQ(item.GetSymbol(), "Anzeige") << "an entered display symbol becomes the symbol";
    item.SetSymbol("DN15");
    item.SetDescription("Kugelhahn");
    item.SetProducer("Werk");
    // The fields are a bit mask: 1 searches the symbol, 2 the description and 4 the producer.
    // "Kugel" is therefore missed with 1 and found with 2.
    struct Case {
        const char *text;
        quint64 fields;
        bool match;
    };
    // The symbol is also found through bit 37, so the mask needs its full 64 bits. With every bit
    // set, a text that occurs nowhere still gives no match.
    for (const Case &c : {Case{"DN15", 1, true}, Case{"Kugel", 1, false}, Case{"Kugel", 2, true},
                          Case{"Werk", 4, true}, Case{"DN15", (1ull << 37), true}, Case{"xyz", ~0ull, false}})
        EXPECT_EQ(item.MatchesSearchTextIn(c.text, tcCaseSensitive, c.fields), c.match) << c.text << " " << c.fields;
    EXPECT_TRUE(item.MatchesSearchTextIn("KUGEL", 0, 2)) << "without case the text is upper-cased";
}

TEST_F(CatItemTest, SymbolChangesAreAnnounced)
{
    struct TWatcher : TLinesItem {
        QList<qint32> Codes;
        void ObjectNotification(TStreamableObject *, qint32 operation) override { Codes.append(operation); }
    };
    // Declared outside the block because the item notifies it while being destroyed, so it has to
    // live longer than the item.
    TWatcher watcher;
    {
        TTestProductItem item;
        item.SetSymbol("A");
        ASSERT_TRUE(item.AddReference(&watcher));
        // The new text is trimmed before it is compared, so it equals "A" and no code is sent.
        // Code 2 announces a changed symbol, code 1 the end of the item.
        item.SetSymbol(" A ");
        EXPECT_TRUE(watcher.Codes.isEmpty()) << "an equal symbol is no change";
        item.SetSymbol("B");
        EXPECT_EQ(watcher.Codes, QList<qint32>({2}));
    }
    EXPECT_EQ(watcher.Codes, QList<qint32>({2, 1})) << "the item's end is announced too";
}

TEST_F(CatItemTest, ItemsWithoutCatalogue)
{
    TTestProductItem item;
    EXPECT_EQ(item.GetMaxSymbolLength(), UndefInt);
    EXPECT_TRUE(item.GetTypText().isEmpty());
    EXPECT_EQ(item.GetPictureItem(), nullptr);
    EXPECT_TRUE(item.GetPictureBMP().isNull());
    TCat cat;
    auto *owned = new TTestProductItem;
    cat.AddItem(owned, true);
    EXPECT_EQ(owned->GetMaxSymbolLength(), 0x8000) << "no limit of the catalogue";
    // The item asks its catalogue at each call, so a limit set after the item was added applies to
    // it as well.
    cat.SetMaxSymbolLength(12);
    EXPECT_EQ(owned->GetMaxSymbolLength(), 12);
}

TEST_F(CatItemTest, BackgroundColours)
{
    const TCatColors &colors = CatColors();
    struct Case {
        bool visible, removed, needOrder, recommended;
        QColor expected;
    };
    // The rows show the order of precedence: hidden before removed, removed before need order,
    // need order before recommended. An invalid colour means no background of its own. No row is
    // both removed and recommended, since the setters do not allow that.
    const Case cases[] = {
        {false, true, true, false, colors.Hidden},      {true, true, true, false, colors.Removed},
        {true, false, true, true, colors.NeedOrder},     {true, false, false, true, colors.Recommended},
        {true, false, false, false, QColor()},
    };
    for (const Case &c : cases) {
        TTestProductItem item;
        item.SetVisible(c.visible);
        item.SetNeedOrder(c.needOrder);
        item.SetRecommended(c.recommended);
        item.SetRemoved(c.removed);
        EXPECT_EQ(item.GetBackgroundColor(), c.expected);
    }
    EXPECT_EQ(colors.Removed, QColor(255, 179, 179));
}

TEST_F(CatItemTest, LastUpdateDateText)
{
    TTestProductItem item;
    EXPECT_TRUE(item.GetLastUpdateDateStr().isEmpty());
    item.SetLastUpdateDateStr("2024-03-01");
    // Dates are kept as days since 30 December 1899, so 1 March 2024 is 45352.
    EXPECT_EQ(item.GetLastUpdateDate(), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1))));
    EXPECT_FALSE(item.GetLastUpdateDateStr().isEmpty());
    const double date = item.GetLastUpdateDate();
    item.SetLastUpdateDateStr(item.GetLastUpdateDateStr());
    EXPECT_EQ(item.GetLastUpdateDate(), date) << "its own text reads back";
    // Text that is no date resets the value to 0 instead of leaving the earlier date in place.
    item.SetLastUpdateDateStr("kein Datum");
    EXPECT_EQ(item.GetLastUpdateDate(), 0);
}
