/*
 * Runs the catalogue part of a project through storing, loading, clearing and checking. Each test
 * builds a small module with one selection list and puts the part on top of it; the part reaches
 * the catalogue and the selections through that module. Products have to be in the catalogue
 * before a load, since a stored symbol survives only if its product is found. The later tests use
 * products with preset check answers and a captured progress call-back to see which items were
 * checked and where the progress went.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/modules/CatDataModule.h"
#include "controls/VisualServices.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextChecksums.h"
#include "project/parts/DatCatPart.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"

#include <stdexcept>

namespace {

// The constructor ties the selection list to the catalogue and to the group of selections. The
// tests never pass the list to the part, so this wiring is what lets the part store and clear it.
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
        // Returned by reference, so it has to outlive the call; the modules in these tests share
        // this one object.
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
    // K3 is chosen before K1, yet the list comes back as K1, K3. The order of choosing is
    // therefore not what a reload restores, while the last symbol is kept separately.
    ASSERT_TRUE(module.Selection->AddBySymbol("K3"));
    ASSERT_TRUE(module.Selection->AddBySymbol("K1"));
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
    EXPECT_EQ(loaded.Selection->Selection(), QStringList({"K1", "K3"}));
    EXPECT_EQ(loaded.Selection->GetLastSymbol(), "K3");

    // A project whose catalogue lost an item drops that symbol.
    TDM_PartCat smaller;
    smaller.Cat()->AddItem(Product("K1"), true);
    TDatCatPart smallerPart(&smaller);
    // The earlier load left the stream at its end.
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
    // Clearing the items here drops the references to them, not the products: the item is still
    // read afterwards. ClearData(0) further down does empty the catalogue, so the pointer is not
    // used after it.
    part.ClearItems();
    EXPECT_EQ(item->GetRefCount(), 0);
    EXPECT_FALSE(item->IsReferencedBy(&holder));

    module.Selection->AddBySymbol("K1");
    part.ClearData(0);
    EXPECT_EQ(module.Cat()->GetCount(), 0);
    EXPECT_EQ(module.Selection->Selection(), QStringList({"K1"})) << "flag 0 keeps the selections";
    part.ClearData(1);
    EXPECT_TRUE(module.Selection->Selection().isEmpty());
}

TEST(DatCatPartTest, APartWhoseModuleWentStoresOnlyTheBase)
{
    auto *module = new TDM_PartCat;
    // The part gets a parent of its own. With the module as parent, which is the default, deleting
    // the module would also delete this part, although it lives on the stack.
    QObject owner;
    TDatCatPart part(module, &owner);
    delete module;
    TObjectStream stream;
    part.StorePart(stream);
    // Four zero bytes are the base's empty list. The first test sees eight, because a living
    // module adds its own data behind them.
    EXPECT_EQ(stream.MemoryData(), QByteArray(4, '\0'));
    stream.SetPosition(0);
    part.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), 4);
    EXPECT_TRUE(part.CalcAllItems());
}

namespace {

// A product whose data checks answer as set and count their runs.
class TCheckedProduct : public TSDPCatItem {
public:
    TCheckedProduct(const QString &symbol, bool passes, quint64 options = 0)
        : FPasses(passes)
    {
        SetTyp(1);
        SetSymbol(symbol);
        SetOptions(options);
    }
    bool CheckData(bool &ok, TCheckCounts &) override
    {
        // The two counters tell the full check from the short one. The outcome travels in ok,
        // while the return value is true in both cases.
        ++DataRuns;
        ok = FPasses;
        return true;
    }
    bool CheckDataShort() override
    {
        ++QuietRuns;
        return FPasses;
    }
    bool CheckResults(bool &ok, TCheckCounts &) override
    {
        ok = FPasses;
        return true;
    }
    bool CheckResultsShort() override { return FPasses; }

    bool FPasses;
    int DataRuns = 0;
    int QuietRuns = 0;
};

// Catches what goes to the progress window.
class TProgressCapture {
public:
    TProgressCapture()
        : FSaved(VisualServices().ProgressSetPercent)
    {
        VisualServices().ProgressSetPercent = [this](double percent) { Reported << percent; };
    }
    // The installed handler captures this object, so the earlier one must be back before the
    // object goes.
    ~TProgressCapture() { VisualServices().ProgressSetPercent = FSaved; }
    QList<double> Reported;

private:
    std::function<void(double)> FSaved;
};

} // namespace

TEST(DatCatPartTest, TheDataCheckNumbersItemsWithoutSymbolAndReportsProgress)
{
    TDM_PartCat module;
    // Unsorted, so the products stay in the order in which they are added.
    module.Cat()->SetSorted(false);
    auto *named = new TCheckedProduct("K1", true);
    auto *blank = new TCheckedProduct("", true);
    module.Cat()->AddItem(blank, true);
    module.Cat()->AddItem(named, true);
    ASSERT_EQ(module.Cat()->GetCount(), 2);
    TDatCatPart part(&module);
    TProgressCapture progress;
    const qint32 unnumbered = blank->ItemNumber();
    const qint32 namedNumber = named->ItemNumber();

    // The second data check leaves the numbers alone.
    EXPECT_TRUE(part.CheckAllItemsData2(0));
    EXPECT_EQ(blank->ItemNumber(), unnumbered);
    // Two items, so the steps are 1/2 = 50 and 2/2 = 100.
    EXPECT_EQ(progress.Reported, QList<double>({50, 100}));
    EXPECT_EQ(named->QuietRuns, 1);

    progress.Reported.clear();
    EXPECT_TRUE(part.CheckAllItemsData(0));
    // The number of an item without a symbol is the CRC-32 of the character 0x01 followed by "0".
    // The cast to qint32 makes values above 0x7FFFFFFF negative.
    EXPECT_EQ(blank->ItemNumber(), qint32(Crc32OfText(QStringLiteral("\x01") + "0")));
    EXPECT_EQ(named->ItemNumber(), namedNumber);
    EXPECT_EQ(progress.Reported, QList<double>({50, 100}));
    EXPECT_EQ(blank->DataRuns, 1);
    EXPECT_FALSE(module.Cat()->GetItems().OnProgress) << "the window's handler goes with the check";

    // A catalogue with a progress handler of its own keeps it and reports only to it.
    progress.Reported.clear();
    QList<double> own;
    module.Cat()->GetItems().OnProgress = [&](TObjectCollection *, bool &, double percent) { own << percent; };
    EXPECT_TRUE(part.CheckAllItemsData(0));
    EXPECT_EQ(own, QList<double>({50, 100}));
    EXPECT_TRUE(progress.Reported.isEmpty());
    EXPECT_TRUE(module.Cat()->GetItems().OnProgress);
}

TEST(DatCatPartTest, TheAllItemsChecksPassOnlyWhenEveryCheckedItemPasses)
{
    TDM_PartCat module;
    module.Cat()->SetSorted(false);
    TDatCatPart part(&module);
    // An empty catalogue passes all four checks.
    EXPECT_TRUE(part.CheckAllItemsData(0));
    EXPECT_TRUE(part.CheckAllItemsData2(0));
    EXPECT_TRUE(part.CheckAllItemsResults());
    EXPECT_TRUE(part.CheckAllItemsResults2());

    module.Cat()->AddItem(new TCheckedProduct("OK", true, 1u << 3), true);
    auto *failing = new TCheckedProduct("BAD", false, 1u << 11);
    module.Cat()->AddItem(failing, true);
    // Mask 0 checks without restriction, so the failing item counts. With another mask only items
    // sharing an option bit with it are checked: "OK" has bit 3, "BAD" has bit 11.
    EXPECT_FALSE(part.CheckAllItemsData(0));
    EXPECT_TRUE(part.CheckAllItemsData(1 << 3)) << "the failing item lies outside the mask";
    EXPECT_FALSE(part.CheckAllItemsData(1 << 11));
    EXPECT_FALSE(part.CheckAllItemsData2(0));
    EXPECT_TRUE(part.CheckAllItemsData2(1 << 3));
    EXPECT_FALSE(part.CheckAllItemsResults()) << "the results checks know no mask";
    EXPECT_FALSE(part.CheckAllItemsResults2());
    // The two runs come from the masks 0 and 1 << 11; the mask 1 << 3 passed the item by, and the
    // second data check uses the short form.
    EXPECT_EQ(failing->DataRuns, 2);
}

TEST(DatCatPartTest, ARaisingItemCheckLeavesNoProgressHandlerBehind)
{
    class TRaisingProduct : public TCheckedProduct {
    public:
        TRaisingProduct() : TCheckedProduct("R", true) {}
        bool CheckData(bool &, TCheckCounts &) override { throw std::runtime_error("check failed"); }
    };
    TDM_PartCat module;
    module.Cat()->AddItem(new TRaisingProduct, true);
    TDatCatPart part(&module);
    TProgressCapture progress;
    EXPECT_THROW(part.CheckAllItemsData(0), std::runtime_error);
    // The handler has to be removed while the exception unwinds, or the catalogue would go on
    // reporting for a check that has ended.
    EXPECT_FALSE(module.Cat()->GetItems().OnProgress);
}
