/*
 * Checks the link between data or result items and the catalogue item they refer to. The link has
 * two sides: the item points to its catalogue item, and the catalogue item keeps track of who
 * links to it. SetCatItem updates both, and so must copying, relinking and the end of either
 * object, or one side would be left with a dangling pointer.
 */
#include "DatObjectTestItems.h"
#include "TestSupport.h"

#include "catalogue/items/CatItem.h"

#include <memory>

namespace {

// A catalogue item to link to.
class TLinkTarget : public TCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
};

} // namespace

ZRG_STREAM_CLASS_INHERITED(TLinkTarget, TCatItem)

namespace {

TEST_F(DatObjectTest, CopyTakesOptionsAndLinkButNotTheLock)
{
    TLinkTarget cat;
    THeatItem source;
    source.SetCatItem(&cat);
    source.SetDataErrors(true);
    source.SetOption(40, true);
    source.LockRecursion();
    std::unique_ptr<THeatItem> copy(CopyOf(source));
    EXPECT_TRUE(copy->HasDataErrors());
    EXPECT_TRUE(copy->GetOption(40));
    EXPECT_FALSE(copy->IsRecursionLocked());
    EXPECT_NO_THROW(copy->LockRecursion());
    EXPECT_EQ(copy->GetCatItem(), &cat);
    // The source and its copy count separately: copying registers the new item with the catalogue
    // item as well.
    EXPECT_EQ(cat.LinkedFromCount(), 2);
}

TEST_F(DatObjectTest, LoadWithLinkLinksBeforeReadingTheResultForm)
{
    TLinkTarget cat;
    TObjectStream stream;
    stream.WriteDouble(42.5);
    stream.SetPosition(0);
    TResultItem item;
    // Cleared first, so that the dirty state checked below can come from the load alone.
    item.SetDirty(false);
    item.LoadWithLink(&cat, stream);
    EXPECT_EQ(item.CatItemWhenRead, &cat);
    EXPECT_EQ(item.GetCatItem(), &cat);
    EXPECT_EQ(item.Value, 42.5);
    EXPECT_TRUE(item.IsDirty()) << "a loaded result item";
}

TEST_F(DatObjectTest, LinkIsDroppedWhenTheCatalogueItemGoes)
{
    auto cat = std::make_unique<TLinkTarget>();
    THeatItem data;
    TResultItem result;
    data.SetCatItem(cat.get());
    result.SetCatItem(cat.get());
    EXPECT_EQ(cat->LinkedFromCount(), 2);
    cat.reset();
    EXPECT_EQ(data.GetCatItem(), nullptr);
    EXPECT_EQ(result.GetCatItem(), nullptr);
}

TEST_F(DatObjectTest, CatalogueItemForgetsItemsThatGoOrRelink)
{
    TLinkTarget a, b;
    auto data = std::make_unique<THeatItem>();
    data->SetCatItem(&a);
    EXPECT_TRUE(a.IsLinkedFrom(data.get()));
    data->SetCatItem(&b);
    EXPECT_FALSE(a.IsLinkedFrom(data.get()));
    EXPECT_TRUE(b.IsLinkedFrom(data.get()));
    data->SetCatItem(nullptr);
    EXPECT_EQ(b.LinkedFromCount(), 0);
    data->SetCatItem(&a);
    data.reset();
    EXPECT_EQ(a.LinkedFromCount(), 0);
}

TEST_F(DatObjectTest, RemovalNotificationDropsTheLink)
{
    TLinkTarget cat, other;
    THeatItem data;
    data.SetCatItem(&cat);
    // Sent by hand while both catalogue items are alive: code 1 reports an object's removal, and
    // the link goes only if that object is the linked one.
    data.ObjectNotification(&other, 1);
    EXPECT_EQ(data.GetCatItem(), &cat) << "another object";
    data.ObjectNotification(&cat, 1);
    EXPECT_EQ(data.GetCatItem(), nullptr);
    EXPECT_EQ(cat.LinkedFromCount(), 0);
}

} // namespace

#include "CatItemLinksTest.moc"
