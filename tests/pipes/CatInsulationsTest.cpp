/*
 * Checks the pipe insulation catalogue from single rows up to the module that serves it. An
 * insulation item owns rows of inner diameter and layer thicknesses, and a pipe is offered the
 * rows of the size that fits it. The helpers build rows in millimetres, while the offer functions
 * and the module take metres. The module fixture holds one round insulation and one mat, and
 * records message boxes and opened lists instead of showing them. The pipe classes must be
 * registered before anything is read from a stream or file. The last tests cover entries that may
 * be a percentage, a dash or a symbol.
 */
#include "OpenedLookUpLists.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/PipeInsulationEntry.h"
#include "pipes/PipesRegistration.h"
#include "records/fields/FloatFields.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/QXDBRecord.h"
#include "MessageCapture.h"

#include <QDir>

namespace {

// A row of an inner diameter (mm, 0 for none) and layers (mm).
std::unique_ptr<TInsulDnItem> Row(double dinsMm, std::initializer_list<double> layersMm)
{
    // A diameter of 0 is not stored, so the field stays undefined, which marks a row that fits any
    // pipe.
    auto row = std::make_unique<TInsulDnItem>();
    if (dinsMm > 0)
        row->SetDinsmm(dinsMm);
    // The position in the list selects the layer. There are three layers, so a list should hold at
    // most three values.
    int i = 0;
    for (double g : layersMm) {
        if (i == 0)
            row->SetG1mm(g);
        else if (i == 1)
            row->SetG2mm(g);
        else
            row->SetG3mm(g);
        ++i;
    }
    return row;
}

// The round insulation of the examples: 22 mm with 9, 13, 19 mm and 28 mm with 9, 13 mm.
std::unique_ptr<TCatInsulItem> RoundInsulation(const QString &symbol = QStringLiteral("ROUND"))
{
    // Inserting at the current count appends, which fixes the order the tests index by: rows 0 to
    // 2 are 22 mm with 9, 13 and 19 mm, rows 3 and 4 are 28 mm with 9 and 13 mm.
    auto item = std::make_unique<TCatInsulItem>();
    item->SetSymbol(symbol);
    item->SetTyp(ikRound);
    for (double g : {9.0, 13.0, 19.0})
        item->InsertDnItem(item->GetDnCount(), Row(22, {g}));
    for (double g : {9.0, 13.0})
        item->InsertDnItem(item->GetDnCount(), Row(28, {g}));
    return item;
}

// Sizes in millimetres for readable tables; the test divides them by 1000 because the item is
// asked in metres.
struct TOfferCase {
    double pipeMm;
    double thicknessMm;
    bool offered;
};

class InsulationOfferTest : public ::testing::TestWithParam<TOfferCase> {};

TEST_P(InsulationOfferTest, RoundInsulationOffersTheRowsOfTheFittingSize)
{
    const TOfferCase c = GetParam();
    EXPECT_EQ(RoundInsulation()->IsThicknessOffered(c.pipeMm / 1000, c.thicknessMm / 1000), c.offered)
        << c.pipeMm << " mm pipe, " << c.thicknessMm << " mm";
}

// A pipe between two sizes takes the next larger one: 18 mm goes to 22 mm and may have 13 mm, 25
// mm goes to 28 mm and so cannot have 19 mm. A 35 mm pipe exceeds the largest size and is offered
// nothing. A thickness of 13.05 mm is 0.05 mm off and passes, 13.2 mm is 0.2 mm off and fails.
INSTANTIATE_TEST_SUITE_P(Sizes, InsulationOfferTest,
                         ::testing::Values(TOfferCase{22, 13, true}, TOfferCase{18, 13, true},
                                           TOfferCase{22, 19, true}, TOfferCase{28, 9, true},
                                           // 19 mm belongs to the 22 mm size only.
                                           TOfferCase{28, 19, false}, TOfferCase{25, 19, false},
                                           TOfferCase{35, 9, false}, TOfferCase{35, 13, false},
                                           // Within the tolerance of 0.1 mm.
                                           TOfferCase{28.05, 9, true}, TOfferCase{22, 13.05, true},
                                           TOfferCase{22, 13.2, false}));

TEST(CatInsulItemTest, MatOffersEveryRowForAnyPipe)
{
    // The rows carry diameters on purpose, to show that the kind overrides them.
    auto mat = std::make_unique<TCatInsulItem>();
    mat->SetTyp(ikMat);
    mat->InsertDnItem(0, Row(22, {9}));
    mat->InsertDnItem(1, Row(28, {20}));
    EXPECT_TRUE(mat->GetAnyDiAvaiable());
    // 0.2 m is wider than both rows and UndefReal is no size at all; the offer must be the same
    // for each.
    for (double pipe : {0.01, 0.035, 0.2, UndefReal}) {
        EXPECT_TRUE(mat->IsThicknessOffered(pipe, 0.009));
        EXPECT_TRUE(mat->IsThicknessOffered(pipe, 0.020));
        EXPECT_FALSE(mat->IsThicknessOffered(pipe, 0.013));
        EXPECT_EQ(mat->OfferedRows(pipe).size(), 2u);
    }
    // A round insulation whose first row has no inner diameter fits any pipe as well.
    auto any = std::make_unique<TCatInsulItem>();
    any->InsertDnItem(0, Row(0, {25}));
    EXPECT_TRUE(any->GetAnyDiAvaiable());
    EXPECT_TRUE(any->IsThicknessOffered(0.5, 0.025));
    EXPECT_FALSE(RoundInsulation()->GetAnyDiAvaiable());
}

TEST(CatInsulItemTest, RowThicknessOuterDiameterAndSizeText)
{
    // The layers add up to 10 + 3 = 13 mm. They lie on both sides of the pipe, so the outer
    // diameter is 22 + 2 x 13 = 48 mm, and the size text joins the inner diameter with the total.
    auto row = Row(22, {10, 3});
    EXPECT_NEAR(row->GetTotalThickness(), 0.013, 1e-12);
    EXPECT_NEAR(TDM_CatInsulations::RowGmm(*row), 13, 1e-9);
    EXPECT_NEAR(TDM_CatInsulations::RowDoutmm(*row), 48, 1e-9);
    EXPECT_EQ(row->GetSize(), QStringLiteral("22x13"));
    EXPECT_EQ(Row(0, {25})->GetSize(), QStringLiteral("25"));
    // Without layers the thickness is 0 and G undefined; without an inner diameter no outer one.
    TInsulDnItem empty;
    EXPECT_EQ(empty.GetTotalThickness(), 0);
    EXPECT_TRUE(IsUndefinedReal(TDM_CatInsulations::RowGmm(empty)));
    EXPECT_TRUE(IsUndefinedReal(TDM_CatInsulations::RowDoutmm(*Row(0, {10}))));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(row->IsEmpty());
}

TEST(CatInsulItemTest, LambdaOfALayer)
{
    // The conductivity is a polynomial in the temperature, A0 + A1 t + A2 t². At 55 degrees 0.033
    // + 0.0001 x 55 = 0.0385, at 5 degrees 0.0335. A2 adds 0.000001 x 3025 = 0.003025. A missing
    // A1 or A2 counts as zero, but a missing A0 leaves the result undefined.
    TCatInsulItem item;
    item.SetA0_L1(0.033);
    item.SetA1_L1(0.0001);
    EXPECT_NEAR(TDM_CatInsulations::Lambda55(item, 0), 0.0385, 1e-12);
    EXPECT_NEAR(TDM_CatInsulations::Lambda5(item, 0), 0.0335, 1e-12);
    item.SetA2_L1(0.000001);
    EXPECT_NEAR(TDM_CatInsulations::Lambda55(item, 0), 0.0385 + 0.003025, 1e-12);
    // Without A0 nothing is known of the layer.
    item.SetA1_L2(0.0001);
    // Layers are counted from 0, so index 1 reads the fields ending in L2.
    EXPECT_TRUE(IsUndefinedReal(TDM_CatInsulations::Lambda55(item, 1)));
}

TEST(CatInsulItemTest, StreamKeepsEveryFieldAndRow)
{
    // Registration comes before the reading, in which the stream has to turn stored data back into
    // objects of these classes.
    RegisterPipesClasses();
    auto item = RoundInsulation();
    item->SetA0_L2(0.04);
    item->SetRoL3(45);
    // The blanks around the text are there to be lost: it is read back trimmed.
    item->SetMaterialL1(QStringLiteral("  PE-Schaum "));
    item->SetTRmax(105);
    item->SetpiFloorInst(true);
    item->GetDnItem(1)->SetCatSymbol(QStringLiteral("ISO-22-13"));
    item->GetDnItem(1)->SetRemoved(true);
    item->GetDnItem(1)->SetItemPrice(3.5);
    TObjectStream out;
    out.WriteObject(item.get());
    auto in = StreamOf(out.MemoryData());
    // The caller owns the object that was read. The cast below only looks into it, so the
    // unique_ptr must outlive the copy pointer.
    std::unique_ptr<TStreamableObject> read(in->ReadObject());
    auto *copy = dynamic_cast<TCatInsulItem *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetA0_L2(), 0.04);
    EXPECT_EQ(copy->GetRoL3(), 45);
    EXPECT_EQ(copy->GetMaterialL1(), QStringLiteral("PE-Schaum"));
    EXPECT_EQ(copy->GetTRmax(), 105);
    // Never set above, so this shows that an undefined value stays undefined in the stream and
    // does not come back as 0.
    EXPECT_TRUE(IsUndefinedInt(copy->GetTmin()));
    EXPECT_TRUE(copy->GetpiFloorInst());
    ASSERT_EQ(copy->GetDnCount(), 5);
    EXPECT_EQ(copy->GetDnItem(1)->GetCatSymbol(), QStringLiteral("ISO-22-13"));
    EXPECT_TRUE(copy->GetDnItem(1)->GetRemoved());
    EXPECT_EQ(copy->GetDnItem(1)->GetItemPrice(), 3.5);
    // Row 4 is the last one, 28 mm with 13 mm, so the whole list has arrived in its order.
    EXPECT_NEAR(copy->GetDnItem(4)->GetG1mm(), 13, 1e-9);
    // The deep copy owns rows of its own.
    std::unique_ptr<TStreamableObject> clone(copy->MakeCopy());
    auto *second = static_cast<TCatInsulItem *>(clone.get());
    ASSERT_EQ(second->GetDnCount(), 5);
    // Different addresses: shared rows would be changed through either item and freed twice.
    EXPECT_NE(second->GetDnItem(0), copy->GetDnItem(0));
    // Order numbers are searched in the rows.
    EXPECT_TRUE(copy->MatchesSearchTextIn(QStringLiteral("ISO-22"), 0, 1u << 3));
    // The last argument is a bit mask of what to search. Without bit 3 the order numbers in the
    // rows are left out and the same text is not found.
    EXPECT_FALSE(copy->MatchesSearchTextIn(QStringLiteral("ISO-22"), 0, 0));
}

TEST(CatInsulItemTest, ARowCountBeyondTheDataIsAStreamError)
{
    RegisterPipesClasses();
    auto item = RoundInsulation();
    TObjectStream out;
    out.WriteObject(item.get());
    QByteArray bytes = out.MemoryData();
    // The row count stands before the five rows of 62 bytes (empty texts).
    const qsizetype countAt = bytes.size() - 5 * TInsulDnItem::KMinStoredSize - 4;
    // 0x10000000 is about 268 million rows where the data holds five. The reader has to refuse
    // such a count with a stream error.
    const qint32 huge = 0x10000000;
    // Copied bytewise because the place in the buffer need not be aligned for an integer.
    std::memcpy(bytes.data() + countAt, &huge, 4);
    auto in = StreamOf(bytes);
    // The unique_ptr frees the object in case the read returns instead of throwing.
    EXPECT_THROW(std::unique_ptr<TStreamableObject>(in->ReadObject()), EObjectStream);
}

// The module over a catalogue holding the round insulation and a mat.
class CatInsulationsModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        Module = std::make_unique<TDM_CatInsulations>();
        // release() hands the item over to the catalogue, so the test must not delete it.
        Module->Cat()->AddItem(RoundInsulation().release(), false);
        auto mat = std::make_unique<TCatInsulItem>();
        mat->SetSymbol(QStringLiteral("MATTE"));
        mat->SetTyp(ikMat);
        mat->InsertDnItem(0, Row(0, {6}));
        mat->InsertDnItem(1, Row(0, {10}));
        Module->Cat()->AddItem(mat.release(), false);
    }
    void TearDown() override
    {
        // Destroyed here, while the box capture and the list recorder are still alive; these are
        // members declared after the module and would otherwise go first.
        Module.reset();
    }
    // The captions in list order, so a test checks content, order and number of rows in one
    // comparison.
    QStringList Captions() const
    {
        QStringList list;
        for (int i = 0; i < Module->LUp_Gins->GetCount(); ++i)
            list << Module->LUp_Gins->GetItem(i)->GetCaption();
        return list;
    }

    std::unique_ptr<TDM_CatInsulations> Module;
    // The handler appends to Boxes and BoxArgs together, so the same index in both belongs to one
    // message.
    QList<qint64> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append(number);
        BoxArgs.append(args);
    }};
    QList<QVariantList> BoxArgs;
    TOpenedLookUpLists Lists;
};

TEST_F(CatInsulationsModuleTest, ThicknessListShowsTheRowsOfTheFittingSize)
{
    // A pipe of 0.025 m takes the 28 mm size, hence 9 and 13 mm without the 19. The symbol is in
    // small letters on purpose.
    Module->ShowThicknessList(nullptr, false, 0, 0, 0.025, QStringLiteral("round"));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("9 [mm]"), QStringLiteral("13 [mm]")}));
    // The identifier is the bare number, without the unit shown in the caption.
    EXPECT_EQ(Module->LUp_Gins->GetItem(1)->GetIdStr(), QStringLiteral("13"));
    // Comparing with a list of one also proves that the look-up was opened exactly once.
    EXPECT_EQ(Lists.LookUps, QList<TCustomLookUp *>{Module->LUp_Gins});
    // An undefined pipe takes the first size; the automatic row comes first.
    ASSERT_TRUE(Module->FillThicknessList(true, UndefReal, QStringLiteral("ROUND")));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Auswahl d"), QStringLiteral("9 [mm]"), QStringLiteral("13 [mm]"),
                                       QStringLiteral("19 [mm]")}));
    // Too large a pipe lists nothing; a mat lists every row.
    ASSERT_TRUE(Module->FillThicknessList(false, 0.035, QStringLiteral("ROUND")));
    // An empty list is still a success: the return value tells that the insulation was found, not
    // that something fits.
    EXPECT_TRUE(Captions().isEmpty());
    ASSERT_TRUE(Module->FillThicknessList(false, 0.1, QStringLiteral("MATTE")));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("6 [mm]"), QStringLiteral("10 [mm]")}));
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(CatInsulationsModuleTest, BlankOrUnknownSymbolsGiveTheirMessages)
{
    EXPECT_FALSE(Module->FillThicknessList(false, 0.022, QStringLiteral(" ")));
    EXPECT_FALSE(Module->FillThicknessList(false, 0.022, QStringLiteral("NONE")));
    Module->ShowThicknessList(nullptr, false, 0, 0, 0.022, QStringLiteral("NONE"));
    // A blank symbol has its own message. The unknown one is reported twice, once for the direct
    // fill and once through ShowThicknessList, which then opens no list.
    EXPECT_EQ(Boxes, (QList<qint64>{198783, 198784, 198784}));
    EXPECT_EQ(BoxArgs[1], QVariantList{QStringLiteral("NONE")});
    EXPECT_TRUE(Lists.LookUps.isEmpty());

    // This check leaves its message in LastCheckResult() instead of a box. The next check replaces
    // it, so it is read directly after each call.
    EXPECT_FALSE(Module->CheckThickness(QString(), false, 0.022, 0.013));
    EXPECT_EQ(LastCheckResult().GetText(), QStringLiteral("Das Symbol des Isoliermaterials wurde nicht angegeben."));
    EXPECT_FALSE(Module->CheckThickness(QStringLiteral("NONE"), false, 0.022, 0.013));
    EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("NONE")));
    // 19 mm exists in the catalogue but at the 22 mm size, so the refusal depends on the pipe.
    EXPECT_FALSE(Module->CheckThickness(QStringLiteral("ROUND"), false, 0.028, 0.019));
    EXPECT_TRUE(LastCheckResult().GetText().contains(QStringLiteral("19"))) << LastCheckResult().GetText().toStdString();
    EXPECT_TRUE(Module->CheckThickness(QStringLiteral("round"), false, 0.018, 0.013));
    // A passed check also clears the failure left by the call before it.
    EXPECT_EQ(LastCheckResult().Kind(), ckNone);
}

TEST_F(CatInsulationsModuleTest, FindsBySymbolIgnoringCase)
{
    // Set by the search to an item that stays in the catalogue, so the test does not delete it.
    TCatItem *item = nullptr;
    EXPECT_TRUE(Module->FindInsulation(QStringLiteral("matte"), item));
    EXPECT_EQ(item->GetSymbol(), QStringLiteral("MATTE"));
    EXPECT_TRUE(Module->FindInsulationBySymbol(QStringLiteral("Round"), item));
    EXPECT_TRUE(Module->InsulationExists(QStringLiteral("ROUND")));
    EXPECT_FALSE(Module->InsulationExists(QStringLiteral("X")));
}

TEST_F(CatInsulationsModuleTest, CalculatedFieldsFollowTheLinkedItemAndRow)
{
    auto *round = dynamic_cast<TCatInsulItem *>(Module->Cat()->FindBySymbol(QStringLiteral("ROUND"), true));
    ASSERT_NE(round, nullptr);
    round->SetA0_L1(0.033);
    round->SetA1_L1(0.0001);
    // Inserted at the front because the row fields below show the first row after linking: 13 mm
    // thick and 48 mm outside.
    round->InsertDnItem(0, Row(22, {10, 3}));
    Module->LinkInsulation(round);
    EXPECT_NEAR(Module->PF_Lam55[0]->GetAsFloat(), 0.0385, 1e-12);
    // The second layer has no A0, so its calculated field is undefined.
    EXPECT_TRUE(IsUndefinedReal(Module->PF_Lam55[1]->GetAsFloat()));
    EXPECT_NEAR(Module->PF_DnDoutmm->GetAsFloat(), 48, 1e-9);
    EXPECT_NEAR(Module->PF_G->GetAsFloat(), 13, 1e-9);
    EXPECT_TRUE(Module->R_DnItem->FindFieldByName(QStringLiteral("PF_DnDinsmm"))->GetVisible());
    EXPECT_FALSE(Module->R_DnItem->FindFieldByName(QStringLiteral("PF_DnPricem2"))->GetVisible());
    // The item's visibility is a hidden field of the item record.
    TCustomQXField *visible = Module->R_CatItem()->FindFieldByName(QStringLiteral("PF_Visble"));
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(visible->GetVisible());
    // The item is changed without linking it again, so the field must read the item at each access
    // and not a value kept from the link.
    for (bool shown : {false, true}) {
        round->SetVisible(shown);
        EXPECT_EQ(visible->GetAsBoolean(), shown);
    }
    // The argument alone decides here: the linked item is still round, yet the diameter column
    // gives way to the other one.
    Module->ShowColumnsOfKind(ikMat);
    EXPECT_FALSE(Module->R_DnItem->FindFieldByName(QStringLiteral("PF_DnDinsmm"))->GetVisible());
    EXPECT_TRUE(Module->R_DnItem->FindFieldByName(QStringLiteral("PF_DnPricem2"))->GetVisible());
}

TEST_F(CatInsulationsModuleTest, CatalogueFileRoundTrip)
{
    // The directory and the file in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Isolierungen.insu"));
    ASSERT_TRUE(Module->Cat()->StoreToFile(name, &InsulationCatalogueVerInfo(), true));
    // A separate catalogue, so what is checked can only come from the file and not from the
    // module's items.
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(name, &InsulationCatalogueVerInfo(), false, false));
    ASSERT_EQ(cat.GetCount(), 2);
    auto *round = dynamic_cast<TCatInsulItem *>(cat.FindBySymbol(QStringLiteral("ROUND"), true));
    ASSERT_NE(round, nullptr);
    // Asks for a thickness found in one row, which shows that the rows were stored along with the
    // item.
    EXPECT_TRUE(round->IsThicknessOffered(0.022, 0.019));
}

// Efficiencies lie within 0 .. 100 %; negative ones were accepted and scaled heat losses up.
TEST(PipeInsulationEntryTest, EfficienciesOutsideZeroToHundredAreRefused)
{
    // A number without the sign is also taken as a percentage, so the limits apply to "150" and
    // "-100" too. Both ends, 0 and 100, are allowed.
    struct Case {
        const char *text;
        bool ok;
    } cases[] = {{"70%", true}, {"0%", true}, {"100 %", true}, {"70", true}, {"-10%", false},
                 {"-100", false}, {"101%", false}, {"150", false}};
    for (const Case &c : cases)
        EXPECT_EQ(CheckInsulationPercent(QString::fromLatin1(c.text), false), c.ok) << c.text;
    // Called once more on its own, so that the message read below surely belongs to a negative
    // entry and not to the last row of the table.
    EXPECT_FALSE(CheckInsulationPercent(QStringLiteral("-5%"), false));
    EXPECT_EQ(LastCheckResult().GetText(), QStringLiteral("Die Effektivität der Isolierung muss zwischen 0 und 100 % liegen."));
}

TEST(PipeInsulationEntryTest, KindsStoredFormsAndDisplay)
{
    // Receives the number when the entry is a percentage; the kind itself is the return value. A
    // lone dash is a kind of its own, and a dash inside a name still leaves a symbol.
    qint32 percent = 0;
    EXPECT_EQ(InsulationEntryKind(QStringLiteral(" "), percent), ieEmpty);
    EXPECT_EQ(InsulationEntryKind(QStringLiteral("-"), percent), ieDash);
    EXPECT_EQ(InsulationEntryKind(QStringLiteral("70 %"), percent), iePercent);
    EXPECT_EQ(percent, 70);
    EXPECT_EQ(InsulationEntryKind(QStringLiteral("K-FLEX"), percent), ieSymbol);
    // Storing adds the missing sign and leaves an entry that has one unchanged, so storing twice
    // gives the same text.
    EXPECT_EQ(InsulationEntryToStore(QStringLiteral("70")), QStringLiteral("70%"));
    EXPECT_EQ(InsulationEntryToStore(QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(InsulationEntryToStore(QStringLiteral("70%")), QStringLiteral("70%"));
    // The display puts two blanks before this percentage, so the shown text differs from the
    // stored one; a symbol is shown as it is.
    EXPECT_EQ(InsulationEntryDisplay(QStringLiteral("70%")), QStringLiteral("  70%"));
    EXPECT_EQ(InsulationEntryDisplay(QStringLiteral("K-FLEX")), QStringLiteral("K-FLEX"));
}

} // namespace
