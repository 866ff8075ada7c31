/*
 * Checks the look-up entries that stand for a catalogue item, a whole catalogue or a default type.
 * An entry answers from the object behind it when asked, so a changed catalogue setting shows at
 * once and a freed item leaves an entry with empty texts. The first tests build entries by hand;
 * the last two let TCatLookUp create them with FillFromCat and examine their order, the
 * restriction to allowed types and the effect of a rebuild.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatLookUpItems.h"
#include "catalogue/variables/VarCat.h"
#include "lib/streams/ObjectIds.h"
#include "lib/text/TextFormat.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"

namespace {
// As a signed 32-bit number this is -2147483647, one above the smallest value. An entry whose item
// is gone returns it as its identifier.
constexpr qint32 KUndefined = qint32(0x80000001);
}

TEST(CatLookUpItemsTest, ItemEntryTextsAndIdentifier)
{
    TCat cat;
    // Symbol and display symbol differ so that the checks can tell which one a text uses: the
    // caption takes "A 100", while the hint has both.
    auto *item = new TTestCatItem("A-100", "A 100");
    item->SetTyp(7);
    cat.AddItem(item, true);
    TCatItemLookUpItem entry(item, nullptr);
    EXPECT_EQ(entry.GetCaption(), "A 100");
    EXPECT_EQ(entry.GetIdStr(), "A 100") << "no item-type look-up: the display symbol";
    // The hint starts with a link made of the catalogue's object id, a dot and the symbol; the
    // display symbol follows between !B and !b, and the description stands on the next line.
    EXPECT_EQ(entry.GetHint(), QStringLiteral("¤@") + QString::number(ObjectIdOf(&cat)) +
                                   QStringLiteral(".A-100¤!BA 100!b\r\n") + item->GetDescription());
    EXPECT_EQ(entry.GetId(), 7);
    // The setting changes the identifier of an existing entry from the item type to the symbol's
    // hash. The hash is cast to a signed number, so it may be negative.
    cat.SetCRC32Search(true);
    EXPECT_EQ(entry.GetId(), qint32(item->GetSymbolHash()));
    EXPECT_NE(entry.GetId(), 7);
}

TEST(CatLookUpItemsTest, FreedItemIsForgotten)
{
    TCat cat;
    auto *item = new TTestCatItem("B1");
    cat.AddItem(item, true);
    TCatItemLookUpItem entry(item, nullptr);
    // The entry still refers to the item at this moment and has to let go of it; the queries below
    // would otherwise read freed memory.
    cat.DeleteItem(item);
    EXPECT_EQ(entry.CatItem(), nullptr);
    EXPECT_EQ(entry.GetCaption(), QString());
    EXPECT_EQ(entry.GetHint(), QString());
    EXPECT_EQ(entry.GetId(), KUndefined);
    EXPECT_FALSE(entry.ShowInWindow(nullptr));
}

TEST(CatLookUpItemsTest, VariableCaptionUsesTheLookUpsDecimals)
{
    // The expected captions contain a comma, so the separator is set here and not left to the
    // surroundings.
    SetDecimalSeparator(QLatin1Char(','));
    TVarCat variables;
    variables.SetNumFp(3);
    auto *te = new TTestVarItem("TE", -12.5);
    variables.AddItem(te, true);
    TCatLookUp lookUp;
    lookUp.SetCat(&variables);
    TCatItemLookUpItem inLookUp(te, &lookUp);
    // Three decimals come from the variable catalogue's setting, and the number is padded on the
    // left: "-12,500" has 7 characters and gets 3 blanks, 10 in all.
    EXPECT_EQ(inLookUp.GetCaption(), QStringLiteral("TE = ") + QStringLiteral("   -12,500"));
    // Without a look-up there is neither padding nor a fixed number of decimals.
    TCatItemLookUpItem elsewhere(te, nullptr);
    EXPECT_EQ(elsewhere.GetCaption(), "TE = -12,5");
}

TEST(CatLookUpItemsTest, CatalogueAndDefaultTypeEntries)
{
    TCat cat;
    cat.SetCaption("Stacje");
    cat.SetHint("Alle Stationen");
    cat.SetId(9);
    TCatLookUpItem whole(&cat);
    EXPECT_EQ(whole.GetCaption(), "Stacje");
    EXPECT_EQ(whole.GetHint(), "Alle Stationen");
    EXPECT_EQ(whole.GetId(), 9);
    EXPECT_EQ(whole.GetImageIndex(), -1);
    EXPECT_EQ(whole.GetGlyph(), nullptr);
    // The glyph comes from the catalogue's image list by index, so it is null until both the list
    // and a valid index are set.
    TImageList images;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(red);
    cat.SetImages(&images);
    cat.SetImageIndex(0);
    ASSERT_NE(whole.GetGlyph(), nullptr);
    EXPECT_EQ(whole.GetGlyph()->toImage().pixelColor(3, 3), QColor(Qt::red));
    // The list holds a single image, so only index 0 is valid.
    cat.SetImageIndex(4);
    EXPECT_EQ(whole.GetGlyph(), nullptr) << "index outside every list";

    auto *item = new TTestCatItem("K1");
    cat.AddItem(item, true);
    // Caption and type are taken as given to the constructor; only the hint is drawn from the
    // item.
    TDefTypCatItemLookUpItem withItem("Standard: K1!c", 12, item, nullptr);
    EXPECT_EQ(withItem.GetCaption(), "Standard: K1!c");
    EXPECT_EQ(withItem.GetId(), 12) << "the type, not the item's identifier";
    EXPECT_TRUE(withItem.IsDefaultEntry());
    EXPECT_TRUE(withItem.GetHint().startsWith(QStringLiteral("¤@") + QString::number(ObjectIdOf(&cat)) + ".K1"));
    TDefTypCatItemLookUpItem withoutItem("Standard", 13, nullptr, nullptr);
    // Without an item the hint needs another source, and the catalogue set here supplies it.
    withoutItem.SetTypeCat(&cat);
    EXPECT_TRUE(withoutItem.GetHint().startsWith(QStringLiteral("¤@")));
    EXPECT_TRUE(withoutItem.GetPicture().IsEmpty()) << "no type glyph: nothing to enlarge";
}

TEST(CatLookUpItemsTest, CatalogueLookUpHandsOutItemEntries)
{
    TCat cat;
    auto *first = new TTestCatItem("A1");
    first->SetTyp(4);
    cat.AddItem(first, true);
    cat.AddItem(new TTestCatItem("B2"), true);
    TCatLookUp lookUp;
    lookUp.SetCat(&cat);
    lookUp.FillFromCat();
    ASSERT_EQ(lookUp.GetCount(), 2);
    // The cast proves that the look-up creates item entries itself and not plain ones.
    auto *entry = dynamic_cast<TCatItemLookUpItem *>(lookUp.GetItem(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->CatItem(), first);
    EXPECT_EQ(entry->GetCaption(), "A1");
    EXPECT_EQ(lookUp.IndexOfId(4), 0) << "entries answer the item type";
    // The look-up is not refilled after the deletion, so its old entry stays in the list and must
    // answer without its item.
    cat.DeleteItem(first);
    EXPECT_EQ(entry->CatItem(), nullptr) << "the entry never points at a freed item";
    EXPECT_EQ(entry->GetCaption(), QString());
}

TEST(CatLookUpItemsTest, DefaultTypeEntriesLeadTheList)
{
    TCat cat;
    cat.AddItem(new TTestCatItem("K1"), true);
    cat.AddItem(new TTestCatItem("K2"), true);
    TCatLookUp lookUp;
    lookUp.SetCat(&cat);
    // A default pairs a type with an item symbol. The symbol "none" belongs to no item, and type 6
    // is also missing from the allowed types below.
    QList<TCatLookUp::TDefaultTypeItem> defaults = {{5, "K2"}, {6, "none"}, {7, "K1"}};
    lookUp.SetDefaultTypeSource([&] { return defaults; });
    TLookUp allowed;
    allowed.AddNewItem("Typ 5", "T5", 5);
    allowed.AddNewItem("Typ 7", "T7", 7);
    lookUp.SetSubLookUp(&allowed);
    lookUp.FillFromCat();
    ASSERT_EQ(lookUp.GetCount(), 4) << "two default entries (type 6 is not allowed) and two items";
    auto *first = dynamic_cast<TDefTypCatItemLookUpItem *>(lookUp.GetItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 5);
    EXPECT_TRUE(first->GetCaption().endsWith("K2!c"));
    ASSERT_NE(first->CatItem(), nullptr);
    EXPECT_EQ(first->CatItem()->GetSymbol(), "K2");
    EXPECT_EQ(dynamic_cast<TDefTypCatItemLookUpItem *>(lookUp.GetItem(1))->GetId(), 7);
    // Index 2 is the first ordinary item: the failed cast marks the end of the default entries.
    EXPECT_EQ(dynamic_cast<TDefTypCatItemLookUpItem *>(lookUp.GetItem(2)), nullptr);

    lookUp.BuildDefaultTypeEntries();
    EXPECT_EQ(lookUp.GetCount(), 4) << "a rebuild replaces the entries";
    // With the restriction lifted, type 6 gets its entry too: three defaults and two items make
    // five. That entry exists although its symbol finds no item.
    lookUp.SetSubLookUp(nullptr);
    lookUp.FillFromCat();
    EXPECT_EQ(lookUp.GetCount(), 5);
    EXPECT_EQ(lookUp.DefaultTypeEntryCount(), 3);
    EXPECT_EQ(dynamic_cast<TDefTypCatItemLookUpItem *>(lookUp.GetItem(1))->CatItem(), nullptr) << "no item 'none'";
}
