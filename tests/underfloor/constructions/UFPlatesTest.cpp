/*
 * These tests cover aluminium plate items and the catalogue module that loads, stores, checks and
 * edits them. The item tests work on plates alone: derived thickness, streaming, deep copies,
 * refusal of impossible size counts, and compaction. The module tests share a fixture that
 * registers the classes, creates the module and captures message boxes. There, plates travel
 * through catalogue files in the data and user folders, or are linked to the module so that its
 * size table and fields act on them. The signature used for writing is state shared by the whole
 * program, so a test that changes it has to put it back.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"
#include "UFTestPlates.h"
#include "MessageCapture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "tables/DBTabData.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"

#include <QDir>
#include <QFile>

namespace {

// The tests rely on this plate having three sizes, the first with order number AL-16 and the last
// with AL-20, a thickness of 0.0005 m and a conductivity of 200.
std::unique_ptr<TCatUFPlateItem> Plate(const QString &symbol)
{
    return AluminiumPlate(symbol, QStringLiteral("Aluminiumblech"), "AL-16", "AL-20");
}

void ExpectSameSizes(const TCatUFPlateItem &a, const TCatUFPlateItem &b)
{
    // A differing count ends the helper here, before the loop could index past the shorter list.
    // The calling test still goes on, because ASSERT leaves only the function it stands in.
    ASSERT_EQ(a.GetItemSizesCount(), b.GetItemSizesCount());
    for (qint32 i = 0; i < a.GetItemSizesCount(); ++i) {
        EXPECT_EQ(a.GetItemSize(i)->GetLWL(), b.GetItemSize(i)->GetLWL()) << i;
        EXPECT_EQ(a.GetItemSize(i)->GetL(), b.GetItemSize(i)->GetL()) << i;
        EXPECT_EQ(a.GetItemSize(i)->Getd(), b.GetItemSize(i)->Getd()) << i;
        EXPECT_EQ(a.GetItemSize(i)->GetCatSymbol(), b.GetItemSize(i)->GetCatSymbol()) << i;
    }
}

TEST(UFPlateItemTest, ThicknessInMillimetresFollowsTheThickness)
{
    // Thickness is kept in metres: 0.0005 m reads as 0.5 mm. An undefined thickness has to stay
    // undefined and not be multiplied by 1000.
    const struct {
        double sWL;
        double mm;
    } cases[] = {{0.0005, 0.5}, {0.002, 2.0}, {UndefReal, UndefReal}};
    for (const auto &c : cases) {
        TCatUFPlateItem plate;
        plate.SetsWL(c.sWL);
        if (IsUndefinedReal(c.mm))
            EXPECT_TRUE(IsUndefinedReal(plate.GetsWLmm()));
        else
            EXPECT_DOUBLE_EQ(plate.GetsWLmm(), c.mm) << c.sWL;
    }
    TCatUFPlateItem fresh;
    EXPECT_TRUE(IsUndefinedReal(fresh.GetsWL()));
    EXPECT_TRUE(IsUndefinedReal(fresh.GetLambdaWL()));
}

TEST(UFPlateItemTest, StreamAndCopyKeepEqualSizesInEntryOrder)
{
    // Reading an object back creates it from its class code, so the classes must be registered
    // first.
    RegisterMaterialClasses();
    auto plate = Plate(QStringLiteral("AL-BLECH"));
    TObjectStream stream;
    stream.WriteObject(plate.get());
    // Class code 821 first, the sizes carry none of their own.
    EXPECT_EQ(stream.MemoryData().left(4), QByteArray::fromHex("35030000"));
    // Writing leaves the position at the end, so the stream is rewound before reading.
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatUFPlateItem>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("AL-BLECH"));
    EXPECT_DOUBLE_EQ(read->GetsWL(), 0.0005);
    EXPECT_DOUBLE_EQ(read->GetLambdaWL(), 200);
    ExpectSameSizes(*plate, *read);
    EXPECT_EQ(read->GetItemSize(2)->GetCatSymbol(), QStringLiteral("AL-20"));

    // A copy is deep: changing it leaves the original alone.
    std::unique_ptr<TCatUFPlateItem> copy(static_cast<TCatUFPlateItem *>(plate->MakeCopy()));
    ExpectSameSizes(*plate, *copy);
    // One change inside a size and one to the list itself: shared size objects would show in the
    // first, a shared list in the second.
    copy->GetItemSize(0)->SetCatSymbol(QStringLiteral("NEU"));
    copy->DeleteItemSize(1);
    EXPECT_EQ(plate->GetItemSize(0)->GetCatSymbol(), QStringLiteral("AL-16"));
    EXPECT_EQ(plate->GetItemSizesCount(), 3);
}

TEST(UFPlateItemTest, SizeCountBeyondTheDataIsRefused)
{
    auto plate = Plate(QStringLiteral("AL"));
    TObjectStream stream;
    plate->Store(stream);
    const QByteArray whole = stream.MemoryData();
    const double firstWidth = 0.12;
    // The size count is found by its four bytes, 3, followed directly by the first width of 0.12.
    // The count's bytes alone could also turn up elsewhere in the data.
    const QByteArray needle =
        QByteArray::fromHex("03000000") + QByteArray(reinterpret_cast<const char *>(&firstWidth), 8);
    const qsizetype at = whole.indexOf(needle);
    // indexOf returns -1 when the pattern is absent, and the replacement below needs a real
    // position.
    ASSERT_GT(at, 0);
    // Two huge counts, a negative one, and 4, which is just one more than the data holds.
    for (qint32 count : {0x10000000, 0x7FFFFFFF, -1, 4}) {
        SCOPED_TRACE(count);
        QByteArray bytes = whole;
        // Four bytes replace four, so only the count changes and the rest of the data keeps its
        // place.
        bytes.replace(at, 4, reinterpret_cast<const char *>(&count), 4);
        auto in = StreamOf(bytes);
        TCatUFPlateItem read;
        EXPECT_THROW(read.Load(*in), EObjectStream);
    }
    // The untouched bytes still load, which shows that the refusals above were due to the count.
    auto in = StreamOf(whole);
    TCatUFPlateItem read;
    read.Load(*in);
    EXPECT_EQ(read.GetItemSizesCount(), 3);
}

TEST(UFPlateItemTest, EmptinessAndCompaction)
{
    TCatUFPlateItem plate;
    EXPECT_TRUE(plate.IsEmpty());
    plate.InsertItemSize(0);
    EXPECT_FALSE(plate.IsEmpty()) << "a size, even an empty one, counts";
    plate.Compact();
    EXPECT_EQ(plate.GetItemSizesCount(), 0) << "empty sizes are dropped";
    EXPECT_TRUE(plate.IsEmpty());
    plate.SetLambdaWL(200);
    EXPECT_FALSE(plate.IsEmpty());

    // A size with only an order number is kept.
    TCatUFPlateItem named;
    named.InsertItemSize(0)->SetCatSymbol(QStringLiteral("X"));
    named.InsertItemSize(1);
    named.Compact();
    ASSERT_EQ(named.GetItemSizesCount(), 1);
    EXPECT_EQ(named.GetItemSize(0)->GetCatSymbol(), QStringLiteral("X"));

    TObjectCollection list;
    list.Insert(new TCatUFPlateItem);
    // release() gives up the pointer, leaving the list as the only holder of the plate.
    list.Insert(Plate(QStringLiteral("AL")).release());
    list.Compact();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(static_cast<TCatUFPlateItem *>(list.At(0))->GetSymbol(), QStringLiteral("AL"));
}

class UFPlatesModuleTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        // Registered before the module exists, since loading a catalogue creates plates from their
        // class codes.
        RegisterMaterialClasses();
        Module = std::make_unique<TDM_CatUFPlates>();
    }
    void TearDown() override
    {
        // The module goes while the message capture is still in place.
        Module.reset();
    }
    TBoxCapture Boxes;
    std::unique_ptr<TDM_CatUFPlates> Module;
};

TEST_F(UFPlatesModuleTest, NamesSignaturesAndNewItems)
{
    EXPECT_EQ(Module->Cat()->GetFileName(), QStringLiteral("Plytki UF.ufp"));
    // Index 0 is the newest signature and index 1 the older one that can still be read.
    EXPECT_EQ(UFPlatesVerInfo().Signature(0), QByteArray("TOVCDYYY1.61"));
    EXPECT_EQ(UFPlatesVerInfo().Signature(1), QByteArray("TOVCDYYY1.60"));
    EXPECT_EQ(Module->GetClipboardFormatCode(), 10079);
    // The new item belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TCatItem> item(Module->CatGetNewItem());
    EXPECT_NE(dynamic_cast<TCatUFPlateItem *>(item.get()), nullptr);
    EXPECT_EQ(DM_CatUFPlates(), Module.get());
}

TEST_F(UFPlatesModuleTest, CatalogueFileRoundTripsAndTheOlderSignatureReads)
{
    // The older signature comes first and the newest last, so the module stored after the loop
    // holds plates read from a newest file.
    for (int index : {1, 0}) {
        TCat cat;
        // Sorting is off, so ST-BLECH stays at index 1, where it is looked up below.
        cat.SetSorted(false);
        cat.AddItem(Plate(QStringLiteral("AL-BLECH")).release(), false);
        cat.AddItem(Plate(QStringLiteral("ST-BLECH")).release(), false);
        // The write index is the negated signature index. It is set back to 0 right after storing,
        // so that later writes use the newest signature again.
        UFPlatesVerInfo().SetWriteIndex(-index);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Plytki UF.ufp")), &UFPlatesVerInfo(), true));
        UFPlatesVerInfo().SetWriteIndex(0);
        // A fresh module cannot show plates left from the previous pass. The assignment builds the
        // new module before it deletes the old one.
        Module = std::make_unique<TDM_CatUFPlates>();
        Module->LoadCatalogue(false, false, false, false);
        EXPECT_TRUE(Boxes.Numbers.isEmpty()) << index;
        ASSERT_EQ(Module->Cat()->GetCount(), 2) << index;
        auto *read = dynamic_cast<TCatUFPlateItem *>(Module->Cat()->GetCatItem(1));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetSymbol(), QStringLiteral("ST-BLECH"));
        // Only the sizes are compared, so the symbol of the expected plate does not matter.
        ExpectSameSizes(*Plate(QStringLiteral("X")), *read);
    }
    // Written again with the newest signature.
    ASSERT_TRUE(Module->StoreCatalogue());
    // Loading read the file in the data folder, while storing puts its result in the user folder.
    QFile written(Path(QStringLiteral("user/Plytki UF.ufp")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("TOVCDYYY1.61"));
}

TEST_F(UFPlatesModuleTest, PredefinedPlatesPassTheCheckOthersNeedTheirFields)
{
    // Only a symbol, no values and no sizes.
    auto *predefined = new TCatUFPlateItem;
    predefined->SetSymbol(QStringLiteral("FEST"));
    predefined->SetPredefinied(true);
    auto *own = new TCatUFPlateItem;
    Module->Cat()->AddItem(predefined, true);
    Module->Cat()->AddItem(own, true);

    TErrorsWriter writer;
    // Errors reported while this scope lives end up in the writer, where the test can count them.
    TErrorsWriterScope scope(&writer);
    bool ok = true;
    TCheckCounts counts;
    EXPECT_TRUE(predefined->CheckData(ok, counts));
    EXPECT_TRUE(ok);
    EXPECT_EQ(writer.Count(), 0);

    EXPECT_FALSE(own->CheckData(ok, counts)) << "no symbol";
    EXPECT_FALSE(ok);
    // Other empty fields may add errors of their own, so only the first, the missing symbol, is
    // pinned down.
    ASSERT_GE(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), 221);
    EXPECT_EQ(writer.CurrentItemIdent, -1);

    own->SetSymbol(QStringLiteral("EIGEN"));
    writer.Clear();
    // The failed check left ok at false, so it is set back by hand before each new check.
    ok = true;
    EXPECT_FALSE(own->CheckData(ok, counts)) << "description, producer, thickness and conductivity are missing";
    EXPECT_EQ(writer.Count(), 4);
    own->SetDescription(QStringLiteral("Blech"));
    own->SetProducer(QStringLiteral("Hersteller"));
    own->SetsWL(0.0005);
    own->SetLambdaWL(200);
    writer.Clear();
    ok = true;
    // The plate still has no sizes here, so a check does not demand any.
    EXPECT_TRUE(own->CheckData(ok, counts));
    EXPECT_EQ(writer.Count(), 0);
}

TEST_F(UFPlatesModuleTest, SizeTableFollowsTheCurrentPlate)
{
    TDBTabData *table = Module->TD_ItemSizes;
    EXPECT_FALSE(table->InsertRow(0)) << "no plate";
    EXPECT_FALSE(table->DeleteRow(0));

    auto plate = Plate(QStringLiteral("AL"));
    // The module works on the test's own plate without taking it over. The link is removed at the
    // end, before the plate is destroyed.
    Module->LinkPlate(plate.get());
    ASSERT_EQ(Module->GetCurrentPlate(), plate.get());
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->RowObject(2), plate->GetItemSize(2));
    // The new empty row lands at index 1 of now four. Deleting row 0 then moves it to index 0 and
    // leaves three rows, so row 7 does not exist.
    ASSERT_TRUE(table->InsertRow(1));
    EXPECT_EQ(plate->GetItemSizesCount(), 4);
    EXPECT_TRUE(plate->GetItemSize(1)->IsEmpty());
    ASSERT_TRUE(table->DeleteRow(0));
    EXPECT_EQ(plate->GetItemSize(0)->IsEmpty(), true);
    EXPECT_FALSE(table->DeleteRow(7));

    // The thickness field writes the plate; the millimetres are read only.
    Module->PF_sWL->SetAsFloat(0.001);
    EXPECT_DOUBLE_EQ(plate->GetsWL(), 0.001);
    EXPECT_DOUBLE_EQ(Module->PF_sWLmm->GetAsFloat(), 1.0);
    EXPECT_TRUE(Module->PF_sWLmm->GetReadOnly());
    Module->LinkPlate(nullptr);
    EXPECT_EQ(table->GetRowCount(), 0);
}

} // namespace
