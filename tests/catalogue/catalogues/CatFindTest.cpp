/*
 * Builds small catalogues in memory from lists of symbols and checks what their finds answer: by
 * symbol, by display symbol, by hash, through the next catalogue, through replacement entries and
 * through an index read from a file. The fixture registers the item classes before each test, and
 * the helpers make the items, which pass straight into a catalogue. Finds are repeated after a
 * rename, a removed file or a full cache, so that an answer kept from an earlier state would show.
 * The later tests leave the finds for unique and edited symbols, display modes, text replacement
 * rules, type texts and items written to a stream and read back.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CatTextCompare.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatRtfItem.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/items/ReplaceItems.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "records/lookups/LookUp.h"

#include <QFile>
#include <memory>

namespace {

// Built on the first call and shared from then on, so storing and loading in a test use the same
// file info. Callers pass its address, which stays valid until the program ends.
TFileVerInfo &TestCatInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
    return info;
}

// Returns a bare pointer that nothing here deletes; hand the item to a catalogue at once, as the
// callers do.
TTestProductItem *Product(const QString &symbol)
{
    auto *item = new TTestProductItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    return item;
}

// The sort setting is made before the first item is added. With sorting on, the positions of
// GetCatItem follow the order of the symbols and not that of the list.
std::unique_ptr<TCat> CatOf(const QStringList &symbols, bool sorted = true)
{
    auto cat = std::make_unique<TCat>();
    cat->SetSorted(sorted);
    for (const QString &s : symbols)
        cat->AddItem(Product(s), true);
    return cat;
}

// Takes null too, so a find that misses shows up as a failed comparison with "(none)" instead of a
// crash.
QString SymbolOf(const TCatItem *item) { return item ? item->GetSymbol() : QStringLiteral("(none)"); }

// Collects the warnings logged while it lives.
class TLogCapture {
public:
    // Installing a handler returns the one before it, which the destructor puts back. The lines
    // are shared by all instances and cleared here, so a second capture opened inside a first
    // would empty the first one's lines.
    TLogCapture() { FPrevious = qInstallMessageHandler(&Handler); Lines().clear(); }
    ~TLogCapture() { qInstallMessageHandler(FPrevious); }
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    // Static because Qt takes a plain function pointer, and so the lines are static as well. It
    // keeps messages of every type and does not pass them on to the previous handler.
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &message) { Lines().append(message); }
    QtMessageHandler FPrevious;
};

class CatFindTest : public TempDirTest {
protected:
    void SetUp() override { RegisterCatRecordItems(); }
};

} // namespace

TEST_F(CatFindTest, FindsTrimIgnoreCaseAndWalkTheChain)
{
    auto standard = CatOf({"abc", "B1", "C1"});
    auto user = CatOf({"U1", "U2"});
    auto next = CatOf({"abc"});
    standard->SetNextCat(user.get());
    EXPECT_EQ(standard->FindBySymbol(" ABC ", false), standard->GetCatItem(0));
    EXPECT_EQ(standard->FindBySymbol("u2", false), user->GetCatItem(1));
    // The first catalogue holds positions 0 to 2, so position 4 is 4 - 3 = 1 in the next one,
    // which is U2.
    EXPECT_EQ(standard->GetItem(4), user->GetCatItem(1)) << "own items first, then the next catalogue's";
    EXPECT_EQ(standard->FindBySymbol("", false), nullptr);

    auto own = CatOf({"abc"});
    own->SetNextCat(next.get());
    EXPECT_EQ(own->FindBySymbolExact("ABC", false), next->GetCatItem(0))
        << "misses its own abc, but the next catalogue is asked ignoring case";
    EXPECT_EQ(own->FindBySymbolExact("abc", false), own->GetCatItem(0));
}

TEST_F(CatFindTest, FastPathAgreesWithTheFullSearch)
{
    // Several symbols differ only by an accent or by ß against ss, such as ÖL and ol, ć1 and C1: a
    // find that dropped accents would answer the wrong neighbour.
    const QStringList symbols = {"Żaba",  "zeta", "Ärger", "arm",  "Łódź", "lodz",  "ÖL",   "ol",  "straße",
                                 "STRASSE", "DN15", "dn15b", "Dn150", "Ąb",  "ab",   "ć1",   "C1",  "ź"};
    auto cat = CatOf(symbols);
    for (const QString &s : symbols)
        for (const QString &text : {s, s.toUpper(), s.toLower()}) {
            // The flag chooses between two ways of searching, and both must return the very same
            // item, not just an equal symbol.
            TCatItem *fast = cat->FindByDisplaySymbol(text, true);
            TCatItem *slow = cat->FindByDisplaySymbol(text, false);
            ASSERT_TRUE(fast) << text.toStdString();
            EXPECT_EQ(fast, slow) << text.toStdString();
            // Compared with the text and not with s, because upper case can lead to another item:
            // "straße" becomes "STRASSE", which is a symbol of its own in this list.
            EXPECT_TRUE(SameCatText(fast->GetDisplaySymbol(), text)) << text.toStdString();
            EXPECT_EQ(cat->FindBySymbol(text, false), slow) << text.toStdString();
            EXPECT_EQ(SymbolOf(cat->FindByDisplaySymbolExact(s, true)), s);
        }
    EXPECT_EQ(cat->FindByDisplaySymbol("fehlt", true), nullptr);
    // The items stand in the order of the case-counting comparison.
    for (qint32 i = 1; i < cat->GetCount(); ++i)
        EXPECT_LE(CompareCatTextCase(cat->GetCatItem(i - 1)->GetDisplaySymbol(), cat->GetCatItem(i)->GetDisplaySymbol()), 0);
}

TEST_F(CatFindTest, RenamedItemsAreFoundUnderTheirNewSymbol)
{
    auto cat = CatOf({"A", "B"});
    // This find comes before the rename on purpose: whatever the catalogue remembers from it must
    // not answer "A" afterwards.
    EXPECT_TRUE(cat->FindBySymbol("A", true));
    cat->GetCatItem(0)->SetSymbol("NEU");
    EXPECT_EQ(cat->FindBySymbol("A", true), nullptr);
    EXPECT_EQ(SymbolOf(cat->FindBySymbol("neu", true)), "NEU");
    // The hash is read from the renamed item, so the find by number has to follow the rename as
    // well.
    const quint32 hash = cat->FindBySymbol("neu", true)->GetSymbolHash();
    EXPECT_EQ(SymbolOf(cat->FindBySymbolCRC(hash)), "NEU");
}

TEST_F(CatFindTest, ReplacementEntriesLeadToTheirSuccessor)
{
    auto cat = CatOf({"NEU"});
    // An entry keeps the old symbol as its symbol and the new one in its producer field. A new
    // symbol that begins with ~ names another entry, so X and Y below lead to each other, while
    // ALT ends at the product NEU.
    auto entry = [&](const char *old, const char *replacement) {
        auto *e = new TCatReplaceItem;
        e->SetSymbol(old);
        e->SetProducer(replacement);
        cat->AddItem(e, true);
    };
    entry("ALT", "NEU");
    entry("NICHTS", "FEHLT");
    entry("X", "~Y");
    entry("Y", "~X");
    EXPECT_EQ(SymbolOf(cat->FindBySymbol("~alt", true)), "NEU");
    EXPECT_EQ(cat->FindBySymbol("~NICHTS", true), nullptr);
    // Capturing starts only now, so messages from the finds above are not among the lines.
    TLogCapture log;
    EXPECT_EQ(cat->FindBySymbol("~X", true), nullptr) << "a loop counts as not found";
    EXPECT_TRUE(log.Lines().join('\n').contains("come back to themselves"));
}

namespace {
// A replacement entry that counts how often its new symbol is asked for: once per entry followed.
class TCountedReplaceItem : public TCatReplaceItem {
public:
    QString GetProducer() const override
    {
        ++Reads();
        return TCatReplaceItem::GetProducer();
    }
    // One counter for all entries, so it has to be set to 0 before each find that is measured.
    static qint64 &Reads()
    {
        static qint64 reads = 0;
        return reads;
    }
};

// Entries ~PREFIX0 -> ~PREFIX1 -> ... -> ~PREFIX(n-1) -> last.
void AddChain(TCustomCat &cat, const QString &prefix, int n, const QString &last)
{
    for (int i = 0; i < n; ++i) {
        auto *e = new TCountedReplaceItem;
        e->SetSymbol(prefix + QString::number(i));
        // Each entry names the one after it, and the final one names last. With n = 14 and last
        // "~KREIS0", KREIS13 points back to KREIS0 and closes a circle; with a plain symbol the
        // chain leaves the entries and looks for an item.
        e->SetProducer(i + 1 < n ? QStringLiteral("~") + prefix + QString::number(i + 1) : last);
        cat.AddItem(e, true);
    }
}
} // namespace

// Each entry of a chain is followed once per find, however the chain ends; a cycle is told once.
TEST_F(CatFindTest, LongReplacementChainsAreFollowedOnceEach)
{
    auto cat = CatOf({"PRODUKT"});
    AddChain(*cat, "KREIS", 14, "~KREIS0");
    AddChain(*cat, "SACK", 14, "NIRGENDS");
    AddChain(*cat, "LANG", 400, "PRODUKT");
    {
        TLogCapture log;
        TCountedReplaceItem::Reads() = 0;
        // Enters the circle in its middle, so the loop must be noticed from any entry and not just
        // from the first.
        EXPECT_EQ(cat->FindBySymbol("~KREIS3", true), nullptr) << "a cycle counts as not found";
        EXPECT_EQ(log.Lines().filter("come back to themselves").size(), 1) << "told once";
        // Two reads per entry are allowed, 28 in all. If every step followed its successor twice,
        // the reads would double with each entry, up to 2^14 = 16384.
        EXPECT_LE(TCountedReplaceItem::Reads(), 2 * 14);
    }
    TCountedReplaceItem::Reads() = 0;
    EXPECT_EQ(cat->FindBySymbol("~SACK0", false), nullptr) << "a chain that ends nowhere";
    EXPECT_LE(TCountedReplaceItem::Reads(), 2 * 14);
    TCountedReplaceItem::Reads() = 0;
    EXPECT_EQ(SymbolOf(cat->FindBySymbol("~LANG0", true)), "PRODUKT") << "a chain longer than any nesting bound";
    EXPECT_LE(TCountedReplaceItem::Reads(), 2 * 400);
    EXPECT_EQ(SymbolOf(cat->FindByDisplaySymbol("~lang0", true)), "PRODUKT");
}

TEST_F(CatFindTest, IndexHitsBecomeFullItemsOnce)
{
    const QString path = Path("index.cat");
    {
        // The source is gone at the end of this block, so what follows can come only from the
        // file.
        auto source = CatOf({"P1", "P2", "P3"});
        auto *replaced = new TCatReplaceItem;
        replaced->SetSymbol("ALT");
        replaced->SetProducer("P2");
        source->AddItem(replaced, true);
        ASSERT_TRUE(source->StoreToFile(path, &TestCatInfo(), true));
    }
    // Declared before the catalogue that gets its address below, and so destroyed after it.
    TIndCat index;
    ASSERT_TRUE(index.LoadFromFile(path, &TestCatInfo(), true, true));
    ASSERT_EQ(index.GetCount(), 4);
    EXPECT_TRUE(index.FindBySymbol("p2", true)->GetOption(KOptIndexEntry)) << "the index answers entries";
    EXPECT_EQ(SymbolOf(index.FindBySymbol("~ALT", true)), "P2") << "its replacement entries lead on too";

    auto cat = CatOf({"EIGEN"});
    cat->SetIndCat(&index);
    // The catalogue's own items hold no P2, so the index is asked. The hit is loaded as a full
    // item and added to the catalogue, which grows from 1 to 2.
    TCatItem *hit = cat->FindBySymbol("p2", true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(cat->GetCount(), 2);
    EXPECT_FALSE(hit->GetOption(KOptIndexEntry));
    EXPECT_EQ(hit->GetOwnerCat(), cat.get());
    // Without the file the item cannot be loaded a second time, so the next find has to return the
    // one already taken in.
    QFile::remove(path);
    EXPECT_EQ(cat->FindBySymbol("P2", true), hit) << "found again without the file";
    EXPECT_EQ(cat->GetCount(), 2);
}

TEST_F(CatFindTest, CacheKeepsTheTwentyMostRecentlyUsedItems)
{
    const QString path = Path("gross.cat");
    QStringList symbols;
    for (int i = 0; i < 25; ++i)
        symbols << QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(CatOf(symbols)->StoreToFile(path, &TestCatInfo(), true));
    TIndCat index;
    index.LoadFromFile(path, &TestCatInfo(), true, false);
    index.RefreshIndex();
    TCat cache;
    TCatItem *item = nullptr;
    // Fills the cache to its limit with S00 to S19. Positions stand for use: the least recently
    // used item is at 0, the latest at 19.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(TIndCat::GetCachedIndCatItem(symbols[i], cache, index, item));
    ASSERT_EQ(cache.GetCount(), 20);
    // The hit moves S00 behind S19, which leaves S01 in front. The miss on S20 then drops S01 and
    // appends S20, so S02 stands at 0, S00 at 18 and S20 at 19.
    ASSERT_TRUE(TIndCat::GetCachedIndCatItem("S00", cache, index, item)) << "a hit";
    EXPECT_EQ(cache.GetCatItem(19), item) << "moves to the end";
    ASSERT_TRUE(TIndCat::GetCachedIndCatItem("S20", cache, index, item)) << "a miss";
    EXPECT_EQ(cache.GetCount(), 20);
    EXPECT_EQ(cache.GetCatItem(19), item);
    EXPECT_EQ(SymbolOf(cache.GetCatItem(0)), "S02") << "S01, the least recently used, was freed";
    EXPECT_EQ(SymbolOf(cache.GetCatItem(18)), "S00");
    // A symbol that the index lacks must also reset the pointer, which still holds S20 from the
    // call before.
    EXPECT_FALSE(TIndCat::GetCachedIndCatItem("FEHLT", cache, index, item));
    EXPECT_EQ(item, nullptr);
}

TEST_F(CatFindTest, UniqueSymbols)
{
    auto cat = CatOf({"PIPE", "PIPE1", "1_AB"});
    // PIPE and PIPE1 are both taken, so the number goes on to 2. A free symbol is only trimmed, as
    // the next check shows.
    EXPECT_EQ(cat->MakeUniqueSymbol("PIPE"), "PIPE2");
    EXPECT_EQ(cat->MakeUniqueSymbol(" FREI "), "FREI");
    cat->SetMaxSymbolLength(4);
    EXPECT_EQ(cat->MakeUniqueCopySymbol("ABCD", true), "ABCD");
    cat->AddItem(Product("ABCD"), true);
    // A copy gets its number in front, and the length limit of 4 cuts the end: 1_ABCD becomes
    // 1_AB, which exists, so 2_AB is next.
    EXPECT_EQ(cat->MakeUniqueCopySymbol("ABCD", true), "2_AB") << "1_AB is taken";
}

TEST_F(CatFindTest, EditedSymbolChecks)
{
    // The results checked below are 0 for refused, 1 for a new free symbol, 2 for the item's own
    // symbol and 3 for another item found under that symbol.
    auto cat = CatOf({"A", "B"});
    cat->GetCatItem(1)->SetPredefinied(true);
    TTestProductItem edited;
    TCatItem *stored = cat->GetCatItem(0);
    edited.SetSymbol("A");
    EXPECT_EQ(cat->CheckEditedSymbol(stored, edited, false), 2) << "its own symbol";
    edited.SetSymbol("NEU");
    EXPECT_EQ(cat->CheckEditedSymbol(stored, edited, false), 1);
    edited.SetSymbol("B");
    EXPECT_EQ(cat->CheckEditedSymbol(stored, edited, false), 0) << "a predefined item is never replaced";
    // The pointer is passed by reference and can be changed by the call; a refusal must leave it
    // alone.
    EXPECT_EQ(stored, cat->GetCatItem(0));
    // With no stored item to start from, "a" matches A regardless of case, and the pointer is set
    // to that item.
    TCatItem *none = nullptr;
    edited.SetSymbol("a");
    EXPECT_EQ(cat->CheckEditedSymbol(none, edited, false), 3);
    EXPECT_EQ(none, cat->GetCatItem(0));
}

TEST_F(CatFindTest, DisplayModesComeBackOnEveryExit)
{
    auto a = CatOf({});
    auto b = CatOf({});
    a->SetNextCat(b.get());
    // The two catalogues start with different modes, so putting one saved mode back along the
    // whole chain would be noticed.
    b->SetDisplayMode(cdmViewItems);
    try {
        const TCatDisplayModeScope scope(a.get(), cdmEditItems);
        EXPECT_EQ(b->GetDisplayMode(), cdmEditItems);
        // Leaving by an exception destroys the scope before the handler runs, so both modes must
        // already be back after the catch.
        throw std::runtime_error("abbruch");
    } catch (const std::exception &) {
    }
    EXPECT_EQ(a->GetDisplayMode(), cdmSelectItem);
    EXPECT_EQ(b->GetDisplayMode(), cdmViewItems);
}

TEST_F(CatFindTest, ReplacerRules)
{
    TReplacerCat cat;
    auto rule = [&](const char *symbol, const char *replacement, bool wholeWords, bool disabled) {
        auto *r = new TReplacerItem;
        r->SetSymbol(symbol);
        r->SetNewSymbol(replacement);
        r->SetWholeWords(wholeWords);
        r->SetDisabled(disabled);
        cat.AddItem(r, true);
    };
    rule("DN15", "DN 15", true, false);
    rule("vk", "Ventil", false, false);
    rule("ab", "AB", false, false); // equal but for case: no rule
    rule("xx", "YY", false, true);
    rule("AUS", "AN", true, true);
    struct Case {
        const char *text, *expected;
    };
    // Whole-word rules leave DN150 alone, while vk is replaced inside words and in either case. A
    // bar splits the text into parts that are replaced separately and joined by a tab. Text is
    // trimmed, except that a text of blanks alone comes back unchanged.
    for (const Case &c : {Case{" DN15 ", "DN 15"}, Case{"DN150", "DN150"}, Case{"Rohr vk20 VK25", "Rohr Ventil20 Ventil25"}, Case{"ab", "ab"},
                          Case{"xx", "xx"}, Case{"AUS", "AUS"}, Case{"A|B", "A\tB"}, Case{"DN15|vk8", "DN 15\tVentil8"},
                          Case{"   ", "   "}})
        EXPECT_EQ(cat.ApplyReplacements(c.text), c.expected) << c.text;
    QString result;
    EXPECT_TRUE(cat.Replace("vk8", result));
    EXPECT_EQ(result, "Ventil8");
    // Sorted by symbol, "ab" would stand first; DN15 at 0 shows that the rules stay as they were
    // added.
    EXPECT_EQ(cat.GetCatItem(0)->GetSymbol(), "DN15") << "rules keep their order";
}

TEST_F(CatFindTest, ViewFormatStyles)
{
    TObjectStream stream;
    {
        TCatViewFormatStyleItem style;
        // Comes back from the stream as "Alle Spalten", and the description, which is not set
        // here, is filled with the same text.
        style.SetSymbol("Wszystkie kolumny");
        style.SetStyleData(QByteArray("\x01\x02\x03", 3));
        stream.WriteObject(&style);
    }
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatViewFormatStyleItem>();
    EXPECT_EQ(read->GetSymbol(), "Alle Spalten");
    EXPECT_EQ(read->GetDescription(), "Alle Spalten");
    EXPECT_EQ(read->GetStyleData(), QByteArray("\x01\x02\x03", 3));
    std::unique_ptr<TCatViewFormatStyleItem> copy(CopyOf(*read));
    read->SetStyleData({});
    EXPECT_EQ(copy->GetStyleData().size(), 3) << "the copy's bytes are its own";

    // A record put together field by field, ending in a byte count with no bytes behind it. The
    // read has to throw instead of returning an item.
    TObjectStream damaged;
    damaged.WriteInteger(398);
    damaged.WriteWord(0);
    damaged.WriteCardinal(1);
    damaged.WriteDouble(0);
    damaged.WriteString("S");
    damaged.WriteString("");
    damaged.WriteInteger(1000000); // more bytes than there are
    damaged.SetPosition(0);
    EXPECT_ANY_THROW(damaged.ReadObject());
}

TEST_F(CatFindTest, RtfItemsFollowTheSignatureOfTheirFile)
{
    TCatRtfItem item;
    item.SetSymbol("R1");
    item.SetDescription("Text");
    item.SetTyp(1014);
    item.SetDocumentText("{\\rtf1 x}");
    item.SetFixedSourceTransText("fest");
    item.SetPolishSourceTransText("pl");
    EXPECT_EQ(item.GetTyp(), 1014);
    // Index 0 reads the record as written. For -1 and -2 the record is shortened by its last three
    // or four texts and read with the same index, which tells the reader how many texts to expect.
    for (qint32 index : {0, -1, -2}) {
        TObjectStream stream;
        stream.WriteObject(&item);
        stream.SetPosition(0);
        stream.SetReadIndex(index);
        if (index < 0) {
            // A record of an older file ends earlier: drop what it would not hold.
            QByteArray data = stream.MemoryData();
            const qint64 tail = (index == -1 ? 3 : 4);
            // Each of the cut texts is 2 bytes of count plus its characters.
            qint64 cut = 0;
            // Listed from the end of the record backwards, so the first entries are the ones to
            // cut. "pl" takes 2 + 2 * 2 = 6 bytes and "fest" 2 + 4 * 2 = 10.
            const QString texts[] = {item.GetPolishSourceTransText(), item.GetSourceTransText(),
                                     item.GetFixedSourceTransText(), item.GetRootFieldPath()};
            for (qint64 i = 0; i < tail; ++i)
                cut += 2 + texts[i].size() * 2;
            data.chop(cut);
            TObjectStream shorter(std::make_unique<TMemoryStream>(data), true);
            shorter.SetReadIndex(index);
            auto read = shorter.ReadObjectOf<TCatRtfItem>();
            // Ending exactly at the end shows that the reader neither asked for a missing text nor
            // left one unread.
            EXPECT_EQ(shorter.GetPosition(), shorter.GetSize()) << index;
            EXPECT_EQ(read->GetTyp(), 1014);
            EXPECT_TRUE(read->GetFixedSourceTransText().isEmpty()) << index;
            EXPECT_EQ(read->GetDocumentText(), "{\\rtf1 x}");
            continue;
        }
        auto read = stream.ReadObjectOf<TCatRtfItem>();
        EXPECT_EQ(read->GetTyp(), 1014) << "no extended type";
        EXPECT_EQ(read->GetD_TypExt(), UndefInt);
        EXPECT_EQ(read->GetFixedSourceTransText(), "fest");
        EXPECT_EQ(read->GetPolishSourceTransText(), "pl");
        EXPECT_EQ(read->GetDescription(), "Text");
        EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    }
}

TEST_F(CatFindTest, TypeTextsAndItemsOfTheChain)
{
    // The catalogue gets the address of this table, so the table is declared first and outlives
    // it.
    TLookUp types;
    types.AddNewItem(QStringLiteral("Flachheizkörper"), QStringLiteral("FH"), 11, QStringLiteral("Hinweis"));
    auto cat = CatOf({"A"});
    auto next = CatOf({"A", "B"});
    cat->SetNextCat(next.get());
    cat->SetItemsTypeLookUp(&types);
    EXPECT_EQ(cat->GetTypCaption(11), "Flachheizkörper");
    EXPECT_EQ(cat->GetTypIdStr(11), "FH");
    EXPECT_EQ(cat->GetTypHint(11), "Hinweis");
    EXPECT_TRUE(cat->GetTypCaption(12).isEmpty());
    // Both catalogues hold an A, but as a product, so a search for a picture item must pass it by.
    EXPECT_EQ(cat->GetPictureItemBySymbol("A"), nullptr);
    EXPECT_EQ(cat->GetItemGlyph("  "), nullptr);
    cat->GetCatItem(0)->SetTyp(11);
    // The item itself holds just the number 11; the text comes from the table set on its
    // catalogue.
    EXPECT_EQ(cat->GetCatItem(0)->GetTypText(), "Flachheizkörper");
    // Locals are destroyed in reverse order, so next goes before cat; cutting the link keeps cat
    // from pointing to a freed catalogue.
    cat->SetNextCat(nullptr);
}
