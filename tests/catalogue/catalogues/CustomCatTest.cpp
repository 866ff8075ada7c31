/*
 * Checks the behaviour of catalogues in memory: finding items, passing a search on to a next or an
 * indexed catalogue, owning and releasing items, and keeping bound fields, pictures and windows in
 * step. Most tests build small catalogues with MakeCat and hold them by unique_ptr, so they can
 * destroy one halfway and look at what still points to it. Links between catalogues, items and
 * fields are raw pointers, which makes the order of destruction part of what is tested. Error
 * boxes are gathered in Boxes, and a static log records the freed items.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/items/CatBlockSeam.h"

#include <QPainter>
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/styles/CatStyleFiles.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextChecksums.h"
#include "MessageCapture.h"

#include <QPixmap>
#include "platform/ImageList.h"
#include <QPointer>
#include <memory>

namespace {

// A record field as far as the catalogue sees it: a component that names its catalogue.
class TBoundField : public QObject {
    Q_OBJECT
    Q_PROPERTY(TCustomCat *Cat READ GetCat WRITE SetCat)
public:
    TCustomCat *GetCat() const { return FCat; }
    // Sets the pointer and nothing more. The field does not enter itself in the catalogue's list,
    // so the tests call AddUserField as a separate step.
    void SetCat(TCustomCat *cat) { FCat = cat; }
    TCustomCat *FCat = nullptr;
};

// A control that shows pictures of a catalogue as well.
class TBoundPictureField : public TBoundField {
    Q_OBJECT
    Q_PROPERTY(TCustomCat *PicturesCat READ GetPicturesCat WRITE SetPicturesCat)
public:
    TCustomCat *GetPicturesCat() const { return FPicturesCat; }
    void SetPicturesCat(TCustomCat *cat) { FPicturesCat = cat; }
    // A second link beside the inherited one, so that a test can see one of them cleared while the
    // other stays.
    TCustomCat *FPicturesCat = nullptr;
};

// An item with a glyph.
class TGlyphItem : public TTestCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    using TTestCatItem::TTestCatItem;
    // Its pixels are never filled; the tests compare its address and its cacheKey.
    QPixmap Glyph{4, 4};
    // Hands out the item's own pixmap, so the pointer is good for as long as the item lives.
    QPixmap *GetGlyph() const override { return const_cast<QPixmap *>(&Glyph); }
};

// A block: an item with a picture.
class TBlockItem : public TGlyphItem, public ICatBlockItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    using TGlyphItem::TGlyphItem;
    QRectF PictureExtents() const override { return QRectF(0, 0, 2, 1); }
    void DrawPicture(QPainter &painter, const QRectF &rect) const override { painter.fillRect(rect, Qt::black); }
};

// A project object that refers to catalogue items and records the removal notifications.
class TReferringItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    // Keeps bare addresses of objects that are on their way out. They may be compared but not
    // dereferenced.
    QList<QPair<TStreamableObject *, qint32>> Notified;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override
    {
        Notified.append({object, operation});
    }
};

// Captures the error boxes.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is static and would otherwise still hold the items freed by earlier tests.
        TTestCatItem::FreedLog().clear();
    }

    // A catalogue of the given symbols (owned by the test).
    static std::unique_ptr<TCat> MakeCat(const QStringList &symbols, bool sorted = true)
    {
        auto cat = std::make_unique<TCat>();
        // Set before the items are added, since it decides where they are placed.
        cat->SetSorted(sorted);
        for (const QString &s : symbols)
            cat->AddItem(new TTestCatItem(s), true);
        // Marks the catalogue as loaded, so that it does not count as needing a load even when the
        // symbol list is empty.
        cat->SetNotLoaded(false);
        return cat;
    }

    QList<QPair<qint64, QVariantList>> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append({number, args});
    }};
};

// Gives a miss a text of its own, so that the tables can state hits and misses in the same column
// and a failure prints readably.
QString SymbolOf(const TCatItem *item) { return item ? item->GetSymbol() : QStringLiteral("(none)"); }

} // namespace

ZRG_STREAM_CLASS_INHERITED(TGlyphItem, TTestCatItem)
ZRG_STREAM_CLASS_INHERITED(TBlockItem, TGlyphItem)
ZRG_STREAM_CLASS_INHERITED(TReferringItem, TLinesItem)

// ------------------------------------------------------------------ finding

TEST_F(CatalogueTest, FindsInTheOwnItems)
{
    auto cat = MakeCat({"abc", "Rohr", "über", "PIPE"});
    auto *shown = new TTestCatItem("X-17", "Ventil");
    cat->AddItem(shown, true);
    struct Case {
        const char *op;
        QString text;
        QString found;
    };
    // The plain finds trim the text and ignore case but compare whole symbols: " ABC " finds abc,
    // while ab finds nothing. Blank text has no hit. X-17 is not found by display symbol because
    // that item displays Ventil; PIPE is, because an item without a display text of its own
    // answers with its symbol.
    const Case cases[] = {
        {"symbol", " ABC ", "abc"},       {"symbol", "rohr", "Rohr"},        {"symbol", "ÜBER", "über"},
        {"symbol", "ab", "(none)"},       {"symbol", "   ", "(none)"},        {"symbol exact", "ABC", "(none)"},
        {"symbol exact", "abc", "abc"},   {"display", "VENTIL", "X-17"},     {"display", "x-17", "(none)"},
        {"display fast", "ventil", "X-17"}, {"display fast", "Pipe", "PIPE"}, {"display exact", "Ventil", "X-17"},
        {"display exact", "ventil", "(none)"},
    };
    for (const Case &c : cases) {
        const QString op = QString::fromLatin1(c.op);
        // Whatever is not named in the first four branches runs the exact display find, so the
        // texts in the table have to match these strings.
        TCatItem *hit = op == "symbol"          ? cat->FindBySymbol(c.text, false)
                        : op == "symbol exact"  ? cat->FindBySymbolExact(c.text, false)
                        : op == "display"       ? cat->FindByDisplaySymbol(c.text, false)
                        : op == "display fast"  ? cat->FindByDisplaySymbol(c.text, true)
                                                : cat->FindByDisplaySymbolExact(c.text, false);
        EXPECT_EQ(SymbolOf(hit), c.found) << c.op << " " << c.text.toStdString();
    }
}

TEST_F(CatalogueTest, FastFindOnSortedAndUnsortedCatalogues)
{
    QStringList symbols;
    // Padding to three digits, 7 becoming R007, makes the order by text the same as the order by
    // number.
    for (int i = 0; i < 200; ++i)
        symbols << QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
    for (bool sorted : {true, false}) {
        auto cat = MakeCat(symbols, sorted);
        for (const QString &s : {QStringLiteral("R000"), QStringLiteral("r117"), QStringLiteral("R199")})
            EXPECT_EQ(SymbolOf(cat->FindByDisplaySymbol(s, true)).toUpper(), s.toUpper()) << sorted;
        // The symbols end at R199, so this is a miss just past the last item.
        EXPECT_EQ(cat->FindByDisplaySymbol("R200", true), nullptr);
    }
    // Fast or not, a find goes through the find index: a hit or a miss reads a few items, not
    // every one (the index is built on the first find).
    auto cat = MakeCat(symbols, true);
    // This find builds the index. Its reads are not counted, because the counter is set to 0
    // inside the loop below.
    cat->FindByDisplaySymbol("R000", true);
    for (bool fast : {true, false}) {
        TTestCatItem::DisplaySymbolReads() = 0;
        EXPECT_EQ(SymbolOf(cat->FindByDisplaySymbol("R150", fast)), "R150");
        EXPECT_EQ(cat->FindByDisplaySymbol("R999", fast), nullptr);
        // The limit covers the hit and the miss together; walking through the items would read up
        // to 200 for a single find.
        EXPECT_LT(TTestCatItem::DisplaySymbolReads(), 10) << fast;
    }
}

TEST_F(CatalogueTest, FindOtherSkipsTheExceptedItem)
{
    auto cat = MakeCat({"A"});
    auto next = MakeCat({"a"});
    cat->SetNextCat(next.get());
    TCatItem *own = cat->GetItem(0);
    EXPECT_EQ(cat->FindOtherByDisplaySymbol("A", nullptr, false), own);
    // With its own A excepted the search does not stop but goes on to the next catalogue, where a
    // matches ignoring case.
    EXPECT_EQ(cat->FindOtherByDisplaySymbol("A", own, false), next->GetItem(0));
}

TEST_F(CatalogueTest, FindsByChecksums)
{
    auto cat = MakeCat({"abc", "DEF"});
    auto *blank = new TTestCatItem(""); // no symbol at all: its hash is the undefined value
    cat->AddItem(blank, true);
    EXPECT_EQ(SymbolOf(cat->FindBySymbolCRC(quint32(Crc32OfText("DEF")))), "DEF");
    EXPECT_EQ(cat->FindBySymbolCRC(quint32(Crc32OfText("def"))), nullptr) << "the checksum counts case";
    // The blank item's hash equals this value, yet the find returns nothing, so an undefined
    // number cannot lead to an item.
    EXPECT_EQ(cat->FindBySymbolCRC(quint32(UndefInt)), nullptr);
    qint32 counter = 77;
    // The item is numbered 77 and is then found by that number instead of a checksum.
    cat->GetItem(0)->AssignIndex(counter);
    EXPECT_EQ(cat->FindByDisplaySymbolCRC(77), cat->GetItem(0));
    EXPECT_EQ(cat->FindByDisplaySymbolCRC(Crc32OfText("DEF")), cat->FindBySymbol("DEF", false))
        << "an unnumbered item answers the checksum of its display symbol";
}

// ------------------------------------------------------------------ chain

TEST_F(CatalogueTest, ChainOfCatalogues)
{
    auto standard = MakeCat({"S1", "S2", "S3"});
    auto user = MakeCat({"U1", "U2"});
    // Set before the link is made, because linking hands the value on to the next catalogue.
    standard->SetSelectEx(true);
    standard->SetNextCat(user.get());
    EXPECT_EQ(user->GetPrevCat(), standard.get());
    EXPECT_TRUE(user->GetSelectEx()) << "the next catalogue takes SelectEx";
    EXPECT_EQ(user->GetRootCat(), standard.get());
    EXPECT_EQ(standard->GetCount(), 3);
    // Indexes run on into the next catalogue although GetCount covers the own items: 4 less the 3
    // own ones is index 1 there, which is U2.
    EXPECT_EQ(SymbolOf(standard->GetItem(4)), "U2");
    EXPECT_EQ(standard->IndexOfChain(user->GetItem(1)), 4);
    EXPECT_EQ(standard->IndexOfChain(nullptr), -1);
    // The next catalogue raises the error, so the message has its index: 5 less 3 is 2. A negative
    // index is not shifted and appears as it was given.
    EXPECT_EQ(MessageOf<EListError>([&] { standard->GetItem(5); }), "List index out of bounds (2)");
    EXPECT_EQ(MessageOf<EListError>([&] { user->GetItem(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(SymbolOf(standard->FindBySymbol("u1", false)), "U1");

    // The exact find asks the next catalogue ignoring case.
    auto lower = MakeCat({"abc"});
    standard->SetNextCat(lower.get());
    EXPECT_EQ(user->GetPrevCat(), nullptr) << "the previous next catalogue loses its back link";
    EXPECT_EQ(SymbolOf(standard->FindBySymbolExact("ABC", false)), "abc");
}

TEST_F(CatalogueTest, ChainThatWouldLeadBackIsRefused)
{
    auto a = MakeCat({"A"});
    auto b = MakeCat({"B"});
    auto c = MakeCat({"C"});
    a->SetNextCat(b.get());
    b->SetNextCat(c.get());
    // This would close the ring a, b, c, a, and the following line would link a to itself. Both
    // calls leave the chain as it was, so a keeps b as its next catalogue; a find for a missing
    // symbol would otherwise go round without end.
    c->SetNextCat(a.get());
    a->SetNextCat(a.get());
    EXPECT_EQ(c->GetNextCat(), nullptr);
    EXPECT_EQ(a->GetNextCat(), b.get());
    EXPECT_EQ(a->FindBySymbol("nothing", false), nullptr); // ends
}

TEST_F(CatalogueTest, FreedNextCatalogueLeavesTheChain)
{
    auto a = MakeCat({"A"});
    auto b = MakeCat({"B"});
    a->SetNextCat(b.get());
    // A next catalogue that is destroyed has to take itself out of the chain, or the find below
    // would walk into freed memory.
    b.reset();
    EXPECT_EQ(a->GetNextCat(), nullptr);
    EXPECT_EQ(a->FindBySymbol("B", false), nullptr);
}

TEST_F(CatalogueTest, IndexedCatalogueHitBecomesAFullItemOfTheAskingCatalogue)
{
    auto cat = MakeCat({"A"});
    // Entries held in memory stand for records: the full item is their copy.
    auto entry = [](const char *symbol) {
        auto *item = new TTestCatItem(symbol);
        item->SetOption(KOptIndexEntry, true);
        return item;
    };
    TIndCat index;
    index.AddItem(entry("IDX"), true);
    auto further = std::make_unique<TIndCat>();
    further->AddItem(entry("DEEP"), true);
    // Puts a second index behind the first, to show that a search goes one level deep and no
    // further.
    index.SetIndCat(further.get());
    cat->SetIndCat(&index);

    // The own items have no match, so the indexed catalogue is asked. The hit is turned into a
    // full item and added to cat, which brings the count from 1 to 2, and the add is announced to
    // the item once.
    TCatItem *hit = cat->FindBySymbol("idx", true);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(cat->GetCount(), 2);
    EXPECT_EQ(hit->GetOwnerCat(), cat.get());
    EXPECT_EQ(static_cast<TTestCatItem *>(hit)->FAfterAddCount, 1);
    EXPECT_NE(hit, index.GetItem(0)) << "a full item, not the index entry";
    EXPECT_FALSE(hit->GetOption(KOptIndexEntry));
    // The same pointer comes back and the count stays at 2: the copy made before is used and no
    // second one is added.
    EXPECT_EQ(cat->FindBySymbol("IDX", true), hit) << "found again among the own items";
    EXPECT_EQ(cat->GetCount(), 2);
    EXPECT_EQ(cat->FindBySymbol("DEEP", true), nullptr) << "no fall-through to a further index";
    EXPECT_EQ(index.FindBySymbol("DEEP", true), nullptr);
}

// ------------------------------------------------------------------ items

TEST_F(CatalogueTest, ItemsKnowTheirCatalogue)
{
    auto cat = MakeCat({"B", "A", "C"});
    EXPECT_EQ(SymbolOf(cat->GetCatItem(0)), "A") << "sorted by display symbol";
    TCatItem *b = cat->FindBySymbol("B", false);
    EXPECT_EQ(b->GetOwnerCat(), cat.get());
    // Made current so that the deletion below also has to clear this link.
    cat->SetCurrentItem(b);
    delete b; // an item that goes leaves its catalogue
    EXPECT_EQ(cat->GetCount(), 2);
    EXPECT_EQ(SymbolOf(cat->GetCurrentItem()), "A") << "the current item went; the first one answers";
    TCatItem *a = cat->GetCatItem(0);
    // Takes the item out without freeing it. The test owns it from here and has to delete it.
    cat->RemoveItem(a);
    EXPECT_EQ(a->GetOwnerCat(), nullptr);
    EXPECT_EQ(cat->GetCount(), 1);
    delete a;
    // The item was detached before it was deleted, so the count does not drop a second time.
    EXPECT_EQ(cat->GetCount(), 1);
}

TEST_F(CatalogueTest, MaximumSymbolLengthOfItems)
{
    TTestCatItem free("F");
    // The limit belongs to the catalogue, so an item outside of one has none. Inside, it is
    // 0x8000, that is 32768, until the catalogue sets its own.
    EXPECT_EQ(free.GetMaxSymbolLength(), UndefInt);
    auto cat = MakeCat({"A"});
    EXPECT_EQ(cat->GetCatItem(0)->GetMaxSymbolLength(), 0x8000);
    cat->SetMaxSymbolLength(20);
    EXPECT_EQ(cat->GetCatItem(0)->GetMaxSymbolLength(), 20);
    EXPECT_TRUE(cat->GetCatItem(0)->HasCatalogueData());
}

TEST_F(CatalogueTest, ClearFreesUnreferencedItemsFirst)
{
    auto cat = MakeCat({"A", "B", "C"}, false);
    // A reference does not keep an item alive when the catalogue is cleared; A is freed as well,
    // as the last of the three.
    cat->FindBySymbol("A", false)->AddRef();
    // With false the emptied collection stays and the catalogue needs loading again; with true the
    // collection goes too.
    cat->Clear(false);
    EXPECT_EQ(TTestCatItem::FreedLog(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(cat->GetCount(), 0);
    EXPECT_TRUE(cat->HasCollection());
    EXPECT_TRUE(cat->NeedsLoading());
    cat->Clear(true);
    EXPECT_FALSE(cat->HasCollection());
}

TEST_F(CatalogueTest, NeedsLoading)
{
    TCat cat;
    EXPECT_TRUE(cat.NeedsLoading()) << "no collection";
    // Asking for the items creates the collection. A load is still due, because the catalogue is
    // empty and not marked as loaded; either the mark or a single item is enough to end that.
    cat.GetItems();
    EXPECT_TRUE(cat.NeedsLoading()) << "not loaded, empty";
    cat.SetNotLoaded(false);
    EXPECT_FALSE(cat.NeedsLoading()) << "loaded";
    cat.SetNotLoaded(true);
    cat.AddItem(new TTestCatItem("A"), false);
    EXPECT_FALSE(cat.NeedsLoading()) << "not loaded but holds items";
}

TEST_F(CatalogueTest, MakeUniqueSymbol)
{
    auto cat = MakeCat({"PIPE", "PIPE1", "X"});
    // Numbers are tried from 1 upwards: PIPE and PIPE1 are taken, so PIPE2 is the first free one.
    EXPECT_EQ(cat->MakeUniqueSymbol("PIPE"), "PIPE2");
    EXPECT_EQ(cat->MakeUniqueSymbol("pipe"), "pipe2") << "found ignoring case";
    // A free symbol comes back trimmed. A taken one keeps its blanks when the number is added, as
    // the next check shows.
    EXPECT_EQ(cat->MakeUniqueSymbol("  NEW "), "NEW");
    EXPECT_EQ(cat->MakeUniqueSymbol(" X"), " X1") << "the untrimmed text gets the number";
}

TEST_F(CatalogueTest, ReferencesOfACatalogueItem)
{
    auto item = std::make_unique<TTestCatItem>("A");
    TReferringItem p1, p2;
    EXPECT_TRUE(item->AddReference(&p1));
    EXPECT_FALSE(item->AddReference(&p1)) << "once";
    EXPECT_TRUE(item->AddReference(&p2));
    // Each referring object adds 1 to the same counter that AddRef and Release change.
    EXPECT_EQ(item->GetRefCount(), 2);
    EXPECT_TRUE(item->RemoveReference(&p2));
    EXPECT_FALSE(item->RemoveReference(&p2));
    EXPECT_EQ(item->GetRefCount(), 1);
    item->AddRef();
    // AddRef has raised the count to 2. Clearing drops the reference of p1 and leaves the one from
    // AddRef, hence 1.
    item->ClearReferences();
    EXPECT_EQ(item->GetRefCount(), 1);
    item->Release();
    item->Release();
    EXPECT_EQ(item->GetRefCount(), 0) << "never below 0";

    // A predefined item turns references away unless the second argument forces them.
    item->FPredefined = true;
    EXPECT_FALSE(item->AddReference(&p1));
    EXPECT_TRUE(item->AddReference(&p1, true)) << "forced";
    // Kept because the item is gone by the time its address is compared.
    TStreamableObject *address = item.get();
    item.reset();
    // The one entry comes from the destruction, so neither RemoveReference nor ClearReferences
    // notified p1. p2 was no longer referring and hears nothing.
    ASSERT_EQ(p1.Notified.size(), 1);
    EXPECT_EQ(p1.Notified[0].first, address);
    EXPECT_EQ(p1.Notified[0].second, 1);
    EXPECT_TRUE(p2.Notified.isEmpty());
}

TEST_F(CatalogueTest, PerItemRunsReachEveryOwnItemOnly)
{
    TReferringItem p1, p2; // outlive the items that refer to them
    auto cat = MakeCat({"A", "B"});
    auto next = MakeCat({"C"});
    cat->SetNextCat(next.get());
    for (TCustomCat *c : {cat.get(), next.get()})
        for (qint32 i = 0; i < c->GetCount(); ++i) {
            TCatItem *item = c->GetCatItem(i);
            item->AddReference(&p1);
            item->AddReference(&p2);
            // Brings the count to 3: two references and one plain AddRef.
            item->AddRef();
            item->SetOptions(0xABCD000000000F35ull);
        }
    cat->DropProjectReferences();
    cat->ClearOptions(0x31);
    for (qint32 i = 0; i < cat->GetCount(); ++i) {
        EXPECT_EQ(cat->GetCatItem(i)->GetRefCount(), 1) << "only the two references go";
        EXPECT_FALSE(cat->GetCatItem(i)->IsReferencedBy(&p1));
        // The low word 0x0F35 masked with 0x31 leaves 0x31, and the 0xABCD at the top is gone.
        EXPECT_EQ(cat->GetCatItem(i)->GetOptions(), 0x31ull) << "high word cleared, low word masked";
    }
    EXPECT_EQ(next->GetCatItem(0)->GetRefCount(), 3) << "the next catalogue is not run";
    EXPECT_EQ(next->GetCatItem(0)->GetOptions(), 0xABCD000000000F35ull);
}

TEST_F(CatalogueTest, DataItemsLoseTheirLinkWhenTheCatalogueGoes)
{
    auto cat = MakeCat({"A"});
    TDatObject data;
    data.SetCatItem(cat->GetCatItem(0));
    // The data object outlives the catalogue, whose items must clear its link as they are
    // destroyed.
    cat.reset();
    EXPECT_EQ(data.GetCatItem(), nullptr);
}

// ------------------------------------------------------------------ bound fields

TEST_F(CatalogueTest, BoundFields)
{
    auto cat = std::make_unique<TCat>();
    TBoundField f1;
    auto f2 = std::make_unique<TBoundField>();
    f1.SetCat(cat.get());
    f2->SetCat(cat.get());
    cat->AddUserField(&f1);
    // Adding the same field twice lists it once.
    cat->AddUserField(&f1);
    cat->AddUserField(f2.get());
    EXPECT_EQ(cat->UserFields(), (QList<QObject *>{&f1, f2.get()}));
    f2.reset();
    EXPECT_EQ(cat->UserFields(), QList<QObject *>{&f1}) << "a destroyed field drops out";
    cat->RemoveUserField(&f1);
    EXPECT_TRUE(cat->UserFields().isEmpty());
    // Listed again, so that the catalogue knows this field when it is destroyed and can clear its
    // pointer.
    cat->AddUserField(&f1);
    cat.reset();
    EXPECT_EQ(f1.GetCat(), nullptr) << "the field's catalogue went";
}

TEST_F(CatalogueTest, BoundFieldOfAnotherCatalogueKeepsIt)
{
    TCat other;
    auto cat = std::make_unique<TCat>();
    TBoundField field;
    field.SetCat(&other);
    // The field is in this catalogue's list but points to another one. The pointer is compared
    // before it is cleared, so the link to other survives.
    cat->AddUserField(&field);
    cat.reset();
    EXPECT_EQ(field.GetCat(), &other);
}

TEST_F(CatalogueTest, UnbindComponentClearsOnlyReferencesToThisCatalogue)
{
    TCat cat, other;
    TBoundPictureField both, pictures, elsewhere;
    // The three fields cover both links to this catalogue, one of the two, and neither.
    both.SetCat(&cat);
    both.SetPicturesCat(&cat);
    pictures.SetCat(&other);
    pictures.SetPicturesCat(&cat);
    elsewhere.SetCat(&other);
    elsewhere.SetPicturesCat(&other);
    for (QObject *f : {static_cast<QObject *>(&both), static_cast<QObject *>(&pictures), static_cast<QObject *>(&elsewhere)})
        cat.AddUserField(f);
    for (TBoundPictureField *f : {&both, &pictures, &elsewhere})
        cat.UnbindComponent(f);
    EXPECT_EQ(both.GetCat(), nullptr);
    EXPECT_EQ(both.GetPicturesCat(), nullptr);
    EXPECT_EQ(pictures.GetCat(), &other);
    EXPECT_EQ(pictures.GetPicturesCat(), nullptr);
    EXPECT_EQ(elsewhere.GetCat(), &other);
    EXPECT_EQ(elsewhere.GetPicturesCat(), &other);
    // Unbinding also takes a field off the list when it had no link to clear, as with elsewhere.
    EXPECT_TRUE(cat.UserFields().isEmpty());
}

// ------------------------------------------------------------------ pictures and windows

TEST_F(CatalogueTest, CatalogueAndTabGlyphsFromTheImageList)
{
    TImageList images(2, 2);
    // One plain colour per image, so the colour of a pixel tells which index was used: 0 is red, 1
    // green, 2 blue.
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
    for (const QColor &colour : colours) {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(colour);
        images.Add(image);
    }
    const struct {
        bool withImages;
        qint32 imageIndex, tabImageIndex;
        int catGlyph, tabGlyph; // the colour of the bitmap, -1 for none
    } cases[] = {
        {true, 1, -1, 1, 1},  // the tab takes the catalogue's image
        {true, 1, 2, 1, 2},
        {true, -1, 0, -1, 0},
        {true, -1, -1, -1, -1},
        {false, 1, 2, -1, -1},
    };
    for (const auto &c : cases) {
        TCat cat;
        if (c.withImages)
            cat.SetImages(&images);
        cat.SetImageIndex(c.imageIndex);
        cat.SetTabImageIndex(c.tabImageIndex);
        const QImage *glyph = cat.GetCatGlyph();
        // Settles whether there is a glyph before a pixel is read from it.
        ASSERT_EQ(glyph != nullptr, c.catGlyph >= 0) << c.imageIndex;
        if (glyph)
            EXPECT_EQ(glyph->pixelColor(0, 0), colours[c.catGlyph]);
        glyph = cat.GetTabGlyph();
        ASSERT_EQ(glyph != nullptr, c.tabGlyph >= 0) << c.tabImageIndex;
        if (glyph)
            EXPECT_EQ(glyph->pixelColor(0, 0), colours[c.tabGlyph]);
    }
}

TEST_F(CatalogueTest, IndexedCatalogueTakesTheLooksOfItsCatalogue)
{
    TImageList images;
    TCat pictures, blocks;
    TCat cat;
    cat.SetImages(&images);
    cat.SetImageIndex(3);
    cat.SetPicturesCat(&pictures);
    cat.SetBlocksCat(&blocks);
    TIndCat index;
    // Linked last, when the looks are already set and can be handed over. The tab image was not
    // set, so the index takes the catalogue's image index 3 for it.
    cat.SetIndCat(&index);
    EXPECT_EQ(index.GetImages(), &images);
    EXPECT_EQ(index.GetImageIndex(), 3);
    EXPECT_EQ(index.GetTabImageIndex(), 3) << "the effective tab image";
    EXPECT_EQ(index.GetPicturesCat(), &pictures);
    EXPECT_EQ(index.GetBlocksCat(), &blocks);
}

TEST_F(CatalogueTest, ItemFormComesFromTheCatalogueEvent)
{
    auto cat = MakeCat({"A"});
    QObject stale;
    // Starts as a valid pointer to show that it is set to null when no handler makes a form.
    QObject *form = &stale;
    EXPECT_FALSE(cat->GetFormEx(nullptr, 2, cat->GetCatItem(0), form));
    EXPECT_EQ(form, nullptr);
    bool modified = false;
    EXPECT_TRUE(cat->GetDataFromControls(nullptr, modified)) << "without a handler";
    QObject editor;
    qint32 askedMode = -1;
    // The handler answers through its reference argument, and GetFormEx returns whether a form
    // came back: with an item it is true, with a null item false.
    cat->OnGetFormEx = [&](QObject *, qint32 mode, QObject *&made, TCatItem *item) {
        askedMode = mode;
        made = item ? &editor : nullptr;
    };
    EXPECT_TRUE(cat->GetFormEx(nullptr, 2, cat->GetCatItem(0), form));
    EXPECT_EQ(form, &editor);
    EXPECT_EQ(askedMode, 2);
    EXPECT_EQ(cat->GetItemForm(), &editor);
    EXPECT_FALSE(cat->GetFormEx(nullptr, 1, nullptr, form));
    // Both answers have to get through: the changed flag by reference and the refusal as the
    // return value.
    cat->OnGetDataFromControls = [](QObject *, bool &m) {
        m = true;
        return false;
    };
    EXPECT_FALSE(cat->GetDataFromControls(nullptr, modified));
    EXPECT_TRUE(modified);
}

TEST_F(CatalogueTest, GlyphsAndPictures)
{
    auto pictures = std::make_unique<TCat>();
    pictures->AddItem(new TBlockItem("BLOCK1"), true);
    auto cat = MakeCat({"A"});
    cat->SetPicturesCat(pictures.get());
    // Written in small letters to show that the picture's symbol BLOCK1 is found ignoring case.
    static_cast<TTestCatItem *>(cat->GetCatItem(0))->FPicture = "block1";
    auto *withGlyph = new TGlyphItem("G");
    cat->AddItem(withGlyph, true);

    EXPECT_EQ(cat->GetPictureItemBySymbol("A"), pictures->GetCatItem(0));
    // Going through quint32 keeps a negative ident from becoming a negative id: -2 turns into
    // 4294967294, so it cannot be mixed up with the -1 that stands for no picture.
    EXPECT_EQ(cat->GetItemPictureId("A"), qint64(quint32(pictures->GetCatItem(0)->GetIdent())));
    EXPECT_EQ(cat->GetItemGlyph("G"), &withGlyph->Glyph);
    EXPECT_EQ(cat->GetItemGlyphId("G"), withGlyph->Glyph.cacheKey());
    struct Case {
        const char *symbol;
        qint64 glyph, picture;
    };
    // G has a glyph but names no picture, so one id is real and the other is -1.
    for (const Case &c : {Case{"", -1, -1}, Case{"NONE", -1, -1}, Case{"G", withGlyph->Glyph.cacheKey(), -1}}) {
        EXPECT_EQ(cat->GetItemGlyphId(c.symbol), c.glyph) << c.symbol;
        EXPECT_EQ(cat->GetItemPictureId(c.symbol), c.picture) << c.symbol;
    }
}

TEST_F(CatalogueTest, ShowItemReportsAnUnknownSymbol)
{
    auto cat = MakeCat({"A"});
    cat->SetCaption("Rohre");
    // An empty symbol and one that is found, ignoring case, raise no box.
    cat->ShowItem("");
    cat->ShowItem("a");
    EXPECT_TRUE(Boxes.isEmpty());
    cat->ShowItem("Z9");
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].first, 198946);
    EXPECT_EQ(Boxes[0].second, (QVariantList{"Rohre", "Z9"}));
}

TEST_F(CatalogueTest, WindowsOfTheBaseChooseNothing)
{
    auto cat = MakeCat({"A"});
    // Filled beforehand to show that the dialog call empties it even though nothing is chosen.
    QString result = "old";
    EXPECT_FALSE(cat->ExecuteSelectDlg("A", nullptr, result, 0, 0, nullptr));
    EXPECT_TRUE(result.isEmpty());
    result = "old";
    EXPECT_FALSE(cat->ExecuteEditDlg(nullptr, nullptr, result));
    EXPECT_TRUE(result.isEmpty());
    bool called = false;
    EXPECT_FALSE(cat->PopupTree(nullptr, "A", "Caption", nullptr, nullptr,
                                [&](QWidget *, QObject *, const QString &) { called = true; }, nullptr));
    EXPECT_FALSE(called);

    TReplacerCat replacer;
    replacer.AddItem(new TTestCatItem("DN15"), true);
    replacer.AddItem(new TTestCatItem("DN10"), true);
    // Sorted items would have put DN10 first.
    EXPECT_EQ(replacer.GetCatItem(0)->GetSymbol(), "DN15") << "rules keep their order";
    result = "old";
    EXPECT_FALSE(replacer.Replace("DN15", result));
    EXPECT_EQ(result, "DN15") << "no replacement known: the text itself";
}

// ------------------------------------------------------------------ program-wide values

TEST_F(CatalogueTest, StartUpValues)
{
    RegisterCatalogueClasses();
    EXPECT_TRUE(CatalogueCurrencyText().isEmpty());
    // The same text that a stored catalogue file carries in its bytes.
    EXPECT_EQ(StyleFileVerInfo().Signature(0), QByteArray("MERCDSTY1.60"));
    EXPECT_TRUE(StyleFileVerInfo().Signature(1).trimmed().isEmpty());
    TCat cat;
    EXPECT_FALSE(cat.GetCRC32Search());
    EXPECT_EQ(cat.property("CRC32Search"), QVariant(false));
    EXPECT_TRUE(cat.setProperty("Caption", "Ventile"));
    EXPECT_EQ(cat.GetCaption(), "Ventile");
    // The windows read these switches by name; they are off until set.
    for (const char *name : {"FormatEnabled", "SortEnabled", "ReadOnlyMode"}) {
        EXPECT_EQ(cat.property(name), QVariant(false)) << name;
        EXPECT_TRUE(cat.setProperty(name, true)) << name;
    }
    EXPECT_TRUE(cat.IsFormatEnabled());
    EXPECT_TRUE(cat.IsSortEnabled());
    // The setting itself stays at -1 while no tab image is chosen; GetTabImageIndex is the one
    // that falls back to the catalogue's image.
    EXPECT_EQ(cat.GetTabImageIndexSetting(), -1);
}

#include "CustomCatTest.moc"
