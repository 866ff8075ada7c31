/*
 * Checks how a catalogue part stores, loads and clears the selections of its module. TDM_PartCat
 * is a small module with one selection over its own catalogue, and a stream carries that selection
 * from one module to another. A loaded symbol survives only if the receiving catalogue has the
 * product, so the products are added before LoadPart.
 */
#include "TestSupport.h"

#include "catalogue/CatDataModule.h"
#include "catalogue/CatItemLayers.h"
#include "catalogue/CustomCat.h"
#include "lib/FileVerInfo.h"
#include "lib/ObjectStream.h"
#include "project/DatCatPart.h"
#include "records/CatLookUp.h"
#include "records/LookUp.h"

namespace {

class TDM_PartCat : public TDM_CustomDatCat {
public:
    TDM_PartCat()
    {
        setObjectName("DM_PartCat");
        Selection = new TCatLookUp(this);
        Selection->setObjectName("LUp_Chosen");
        Selection->SetCat(Cat());
        Selection->SetLookUpGroup(LUpG_AllSelections());
    }
    TFileVerInfo &GetFileVerInfo() const override
    {
        // The info is returned by reference and must outlive the call, so one static object serves
        // all modules of this class.
        static TFileVerInfo info({QStringLiteral("ZRGPARTCAT10")});
        return info;
    }
    TCatLookUp *Selection = nullptr;
};

TSDPCatItem *Product(const QString &symbol)
{
    auto *item = new TSDPCatItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    return item;
}

} // namespace

TEST(DatCatPartTest, SelectionsGoThroughTheProjectFile)
{
    TDM_PartCat module;
    for (const char *s : {"K1", "K2", "K3"})
        module.Cat()->AddItem(Product(s), true);
    TDatCatPart part(&module);
    EXPECT_EQ(part.parent(), &module);
    ASSERT_TRUE(module.Selection->AddBySymbol("K3"));
    ASSERT_TRUE(module.Selection->AddBySymbol("K1"));
    // K1 was added last, so finding K3 after the load proves that the last symbol is stored by
    // itself and not taken from the order of adding.
    module.Selection->SetLastSymbol("K3");

    TObjectStream stream;
    part.StorePart(stream);
    const QByteArray bytes = stream.MemoryData();
    EXPECT_EQ(bytes.left(8), QByteArray(8, '\0')) << "the base's empty list, then no calculation parameters";

    TDM_PartCat loaded;
    for (const char *s : {"K1", "K3"})
        loaded.Cat()->AddItem(Product(s), true);
    TDatCatPart loadedPart(&loaded);
    stream.SetPosition(0);
    loadedPart.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), bytes.size()) << "the load reads exactly what the store wrote";
    // The symbols were picked as K3, K1 and come back as K1, K3, so the order of picking is not
    // kept.
    EXPECT_EQ(loaded.Selection->Selection(), QStringList({"K1", "K3"}));
    EXPECT_EQ(loaded.Selection->GetLastSymbol(), "K3");

    // A project whose catalogue lost an item drops that symbol.
    TDM_PartCat smaller;
    smaller.Cat()->AddItem(Product("K1"), true);
    TDatCatPart smallerPart(&smaller);
    stream.SetPosition(0);
    smallerPart.LoadPart(stream);
    EXPECT_EQ(smaller.Selection->Selection(), QStringList({"K1"}));
}

TEST(DatCatPartTest, ClearingAndReferences)
{
    TDM_PartCat module;
    auto *item = Product("K1");
    module.Cat()->AddItem(item, true);
    TDatCatPart part(&module);
    TSDPCatItem holder;
    item->AddReference(&holder, true);
    ASSERT_EQ(item->GetRefCount(), 1);
    part.ClearItems();
    EXPECT_EQ(item->GetRefCount(), 0);
    EXPECT_FALSE(item->IsReferencedBy(&holder));

    module.Selection->AddBySymbol("K1");
    part.ClearData(0);
    // The product has left the catalogue while the selection still names it: a selection can hold
    // a symbol that has no item.
    EXPECT_EQ(module.Cat()->GetCount(), 0);
    EXPECT_EQ(module.Selection->Selection(), QStringList({"K1"})) << "flag 0 keeps the selections";
    part.ClearData(1);
    EXPECT_TRUE(module.Selection->Selection().isEmpty());
}

TEST(DatCatPartTest, APartWhoseModuleWentStoresOnlyTheBase)
{
    auto *module = new TDM_PartCat;
    QObject owner;
    // The part gets an owner other than the module, because a QObject deletes its children and
    // would otherwise try to delete this local object along with the module. The owner is declared
    // first, so the part is destroyed before it.
    TDatCatPart part(module, &owner);
    delete module;
    TObjectStream stream;
    part.StorePart(stream);
    // Four zero bytes, against at least eight when the module is there: just the base's empty list
    // remains.
    EXPECT_EQ(stream.MemoryData(), QByteArray(4, '\0'));
    stream.SetPosition(0);
    part.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), 4);
    EXPECT_TRUE(part.CalcAllItems());
}
