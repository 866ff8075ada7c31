/*
 * Checks how string, float and integer fields work with a catalogue: whether a text is accepted,
 * which number it turns into and what is displayed for it. A test links a field to a catalogue,
 * feeds it text and compares the return code, where 0 stands for an accepted text, and the details
 * of a refusal that LastCheckResult keeps. The string tests share two chained catalogues from a
 * fixture; the formula tests swap a program-wide hook and put it back afterwards.
 */
#include "CatalogueTestItems.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/variables/VarCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/LibHooks.h"
#include "lib/text/TextChecksums.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"

#include <memory>

namespace {

// Symbols of two chained catalogues checked by string fields.
class CatalogueStringFieldTest : public ::testing::Test {
protected:
    // Chaining Next behind Cat lets a symbol that Cat lacks be found in Next. The check result is
    // program-wide rather than part of the field, so what an earlier test left is cleared last.
    CatalogueStringFieldTest()
    {
        Cat.SetCaption(QStringLiteral("Heizkörper"));
        Cat.AddItem(new TTestCatItem(QStringLiteral("AB")), true);
        Cat.SetNotLoaded(false);
        Next.SetCaption(QStringLiteral("Ventile"));
        Next.AddItem(new TTestCatItem(QStringLiteral("CD")), true);
        Next.SetNotLoaded(false);
        Cat.SetNextCat(&Next);
        Field.SetCaption(QStringLiteral("Symbol"));
        Field.SetCat(&Cat);
        ClearCheckResult();
    }
    // Members go in reverse order: Field, then Next, then Cat. Cutting both links first keeps Cat
    // from pointing at a catalogue that has already gone.
    ~CatalogueStringFieldTest() override
    {
        Field.SetCat(nullptr);
        Cat.SetNextCat(nullptr);
    }

    TCat Cat;
    TCat Next;
    TDataStringField Field;
};

TEST_F(CatalogueStringFieldTest, SymbolsAreFoundWithoutRegardToCase)
{
    TSilentMessageCapture silent;
    TMessageCapture &capture = silent.Capture;
    EXPECT_EQ(Field.CheckText(QStringLiteral("ab"), true, true), 0);
    EXPECT_EQ(Field.CheckText(QStringLiteral("cd"), true, true), 0) << "the following catalogue is searched too";
    TDatObjectWithCatItemsReferences *item = nullptr;
    // The found item comes back through the last argument. A refusal sets it to null again, as the
    // second call with xy shows, so a caller cannot go on with an old hit.
    EXPECT_EQ(Field.CheckTextCode(QStringLiteral("Ab"), false, false, item), 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSymbol(), QStringLiteral("AB"));
    EXPECT_TRUE(capture.Requests.isEmpty());

    // The refused text is recorded in the catalogue's spelling, xy as XY, and leaves exactly one
    // message request; the accepted texts before it left none.
    EXPECT_EQ(Field.CheckText(QStringLiteral("xy"), false, true), ckNoCatalogueItem);
    const TCheckResult &check = LastCheckResult();
    EXPECT_EQ(check.ValueText, QStringLiteral("XY"));
    EXPECT_EQ(check.CatalogueName, QStringLiteral("Heizkörper"));
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Heizkörper"))) << capture.LastText().toStdString();
    EXPECT_EQ(Field.CheckTextCode(QStringLiteral("xy"), false, false, item), ckNoCatalogueItem);
    EXPECT_EQ(item, nullptr);

    // A blank text of a field that is not strict passes; a strict one is missing.
    EXPECT_EQ(Field.CheckText(QStringLiteral(" "), false, false), 0);
    EXPECT_EQ(Field.CheckText(QStringLiteral(" "), true, false), ckMissing);
}

TEST_F(CatalogueStringFieldTest, HandlerRefusalNamesTheCatalogueChain)
{
    Field.OnCheckText = [](TCustomQXField *, bool, bool, const QString &text, quint8 &result, bool &) {
        EXPECT_EQ(text, QStringLiteral("ab")) << "trimmed for a catalogue field";
        result = 2;
    };
    // The handler's 2 comes back with 64 added, so the caller sees 66, while Kind() still reports
    // ckNoCatalogueItem. The recorded name joins the captions of both chained catalogues, unlike
    // the refusal without a handler, which names the first one.
    EXPECT_EQ(Field.CheckText(QStringLiteral(" ab "), false, false), 2 + 64);
    EXPECT_EQ(LastCheckResult().CatalogueName, QStringLiteral("Heizkörper!b , !BVentile"));
    EXPECT_EQ(LastCheckResult().Kind(), ckNoCatalogueItem);
}

// An item of a given type.
class TTypedItem : public TTestCatItem {
public:
    // The type is fixed at construction; the type text is the same for every item and ends up in
    // the text of a refusal.
    TTypedItem(const QString &symbol, qint32 typ) : TTestCatItem(symbol), Typ(typ) {}
    qint32 GetTyp() const override { return Typ; }
    QString GetTypText() const override { return QStringLiteral("Ventil"); }
    qint32 Typ;
};

// A pick list over a catalogue whose sub-look-up holds the allowed types.
class TTypedLookUp : public TLookUp {
public:
    // The getter is const but must hand out a changeable pointer, hence the cast. The pointer is
    // valid as long as this pick list lives.
    TCustomLookUp *GetSubLookUp() const override { return const_cast<TLookUp *>(&Types); }
    TLookUp Types;
};

TEST_F(CatalogueStringFieldTest, SubLookUpLimitsTheItemTypes)
{
    Cat.AddItem(new TTypedItem(QStringLiteral("V1"), 3), true);
    Cat.AddItem(new TTypedItem(QStringLiteral("V2"), 7), true);
    TTypedLookUp lookUp;
    lookUp.Types.AddNewItem(QStringLiteral("Heizkörperventile"), QString(), 7);
    Field.SetLookUp(&lookUp);
    // The sub-look-up holds type 7 alone: V2 has type 7 and passes, V1 has type 3 and is refused
    // although its symbol exists.
    EXPECT_EQ(Field.CheckText(QStringLiteral("v2"), false, false), 0);
    EXPECT_EQ(Field.CheckText(QStringLiteral("v1"), false, false), ckNotAllowedHere);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("V1!b - !BVentil!b"));
    EXPECT_EQ(LastCheckResult().Level, 4);
    // Finding the code does not ask for the type.
    TDatObjectWithCatItemsReferences *item = nullptr;
    EXPECT_EQ(Field.CheckTextCode(QStringLiteral("v1"), false, false, item), 0);
    EXPECT_NE(item, nullptr);
    // The pick list is local while Field belongs to the fixture, so the link must be cut before
    // the list goes out of scope.
    Field.SetLookUp(nullptr);
}

// Formulas over user variables: "A*B" products of numbers and variables of the evaluating catalogue.
class VariableFormulaTest : public ::testing::Test {
protected:
    // The hooks are program-wide, so the whole set is saved before the evaluator is replaced.
    // TearDown writes it back; otherwise later tests would go on with the test evaluator.
    void SetUp() override
    {
        FSaved = LibHooks();
        LibHooks().EvaluateFormula = EvaluateTestProduct;
        Cat.AddItem(new TTestVarItem(QStringLiteral("TE"), 20), true);
    }
    void TearDown() override { LibHooks() = FSaved; }

    TVarCat Cat;

private:
    TLibHooks FSaved;
};

TEST_F(VariableFormulaTest, FieldsConvertThroughTheirVariableCatalogue)
{
    TEventFloatField event;
    event.SetCat(&Cat);
    int reads = 0;
    event.OnGetFormula = [&](TCustomQXField *, QString &text) {
        ++reads;
        text = QStringLiteral("TE*2");
    };
    // One read asks the handler for its formula once: TE is 20, so TE*2 gives 40.
    EXPECT_EQ(event.GetAsFloat(), 40.0);
    EXPECT_EQ(reads, 1);

    TDataFloatField data;
    data.SetCat(&Cat);
    data.SetFormulaEnabled(true);
    data.SetMinValue(0);
    data.SetMaxValue(100);
    data.SetAsString(QStringLiteral("TE*3"));
    EXPECT_EQ(data.GetAsFloat(), 60.0);
    // The limits apply to the value of the formula, not to its text: 20*6 is 120 and lies above
    // 100, while 20*4 is 80 and passes.
    EXPECT_EQ(data.CheckText(QStringLiteral("TE*6"), false, false), ckOutOfRange);
    EXPECT_EQ(data.CheckText(QStringLiteral("TE*4"), false, false), 0);
    // The field keeps the formula rather than its result, so TE*3 drops from 60 to 30 without a
    // new SetAsString.
    dynamic_cast<TTestVarItem *>(Cat.FindBySymbol(QStringLiteral("TE"), false))->SetValue(10);
    EXPECT_EQ(data.GetAsFloat(), 30.0) << "a changed variable shows at the next read";

    TDataStringField text;
    text.SetCat(&Cat);
    text.SetAsString(QStringLiteral("TE*2"));
    // TE is 10 by now, hence 20. A string field evaluates its text without SetFormulaEnabled.
    EXPECT_EQ(text.GetAsFloat(), 20.0);
    EXPECT_EQ(text.GetAsInteger(), 20);

    event.SetCat(nullptr);
    data.SetCat(nullptr);
    text.SetCat(nullptr);
}

// Symbol and display symbol differ on purpose, so the test can tell which of them is hashed and
// which is displayed.
class TCrcSymbolItem : public TCatItem {
public:
    TCrcSymbolItem(const QString &symbol, const QString &display) : FSymbol(symbol), FDisplay(display) { SetTyp(1); }
    QString GetSymbol() const override { return FSymbol; }
    QString GetD_DisplaySymbol() const override { return FDisplay; }
    QString FSymbol, FDisplay;
};

TEST(IntegerFieldTest, CatalogueWithCrcSearchStoresSymbolHashes)
{
    TCat cat;
    cat.SetCRC32Search(true);
    cat.AddItem(new TCrcSymbolItem(QStringLiteral("VK-22"), QStringLiteral("Ventil 22")), true);
    TDataIntegerField field;
    field.SetCat(&cat);
    field.SetAsString(QStringLiteral("VK-22"));
    EXPECT_EQ(field.GetAsInteger(), Crc32OfText(QStringLiteral("VK-22")));
    EXPECT_EQ(field.GetDisplayText(), QStringLiteral("Ventil 22"));
    // No item has a symbol with this hash, so there is nothing to display.
    field.SetAsInteger(12345);
    EXPECT_EQ(field.GetDisplayText(), QString());
    // An empty text is stored as the undefined value and not as a hash.
    field.SetAsString(QString());
    EXPECT_EQ(field.GetAsInteger(), UndefInt);
}

} // namespace
