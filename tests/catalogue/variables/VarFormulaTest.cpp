/*
 * Checks the formula evaluator behind the catalogue of variables, the checks built on it, and the
 * variable items themselves. A text goes through a conversion, which looks up names in the
 * catalogue and then in the one chained to it. Errors end there as a false result, an undefined
 * value and a recorded kind, whereas the evaluator called directly may throw. The later tests
 * cover end characters, the rules for symbols, and both stored forms of an item.
 */
#include "TestSupport.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "catalogue/variables/VarFormula.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/LibHooks.h"
#include "MessageCapture.h"

namespace {

class VarFormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = LibHooks();
        LibHooks().RecordCheckFailure = [this](int kind, int, const QString &, const QString &) { Kinds.append(kind); };
        Temperatures.AddItem(new TCatVarItem("TE", "-12", -12), true);
        auto *empty = new TCatVarItem("LEER", "", 5);
        // The item keeps the value 5 but is marked as having none, so a formula using it must fail
        // instead of computing with 5.
        empty->SetNoValue(true);
        Temperatures.AddItem(empty, true);
        General.AddItem(new TCatVarItem("G", "2", 2), true);
        // Makes G reachable from formulas evaluated by Temperatures. Empty stays unchained and
        // therefore finds nothing.
        Temperatures.SetNextCat(&General);
    }
    void TearDown() override { LibHooks() = FSaved; }

    TVarCat Temperatures;
    TVarCat General;
    TVarCat Empty;
    QList<QPair<qint64, QVariantList>> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        // Only the low 16 bits are kept, which leaves the entry number: 199778 becomes 3170, the
        // box for an unknown variable.
        Boxes.append({number & 0xFFFF, args});
    }};
    QList<int> Kinds;

private:
    TLibHooks FSaved;
};

} // namespace

TEST_F(VarFormulaTest, Formulas)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
        qint64 box; // the entry number of the one box shown, 0 for none
    };
    // Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9 = 512. With TE = -12 and G = 2,
    // "te * g" gives -24. Each refused text shows exactly one box, whose number tells the kind of
    // mistake.
    const Case cases[] = {
        {"2*TE+1", true, -23, 0},
        {"te * g", true, -24, 0},      // a variable of the chained general catalogue
        {"-2^2", true, -4, 0},         // the sign belongs to the term
        {"2^-1", true, 0.5, 0},        // refused by the parser, the fallback computes it
        {"=5", true, 5, 0},
        {"1,5", true, 1.5, 0},
        {"1.5", true, 1.5, 0},
        {"(1+2)*3", true, 9, 0},
        {"sqrt(16)+abs(-2)", true, 6, 0},
        {"2^3^2", true, 64, 0},        // groups to the left
        {"(1+2", false, UndefReal, 3159},
        {"1+2)", false, UndefReal, 3160},
        {"20--20", false, UndefReal, 3162},
        {"2*XY+1", false, UndefReal, 3170},
        {"LEER*2", false, UndefReal, 3172},
    };
    for (const Case &c : cases) {
        Boxes.clear();
        double v = 99;
        EXPECT_EQ(Temperatures.TextToNumber(c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, UndefReal) << c.text;
        if (c.box) {
            ASSERT_EQ(Boxes.size(), 1) << c.text;
            EXPECT_EQ(Boxes[0].first, c.box) << c.text;
        } else {
            EXPECT_TRUE(Boxes.isEmpty()) << c.text;
        }
    }
    Boxes.clear();
    double v = 0;
    EXPECT_FALSE(Empty.TextToNumber("2*TE+1", v)) << "TE missing";
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].first, 3170);
    // The first argument of the box is the name that was not found.
    EXPECT_EQ(Boxes[0].second.value(0).toString(), "TE");
}

TEST_F(VarFormulaTest, EvaluationErrorsNeverLeaveTheConversion)
{
    // TE^0,5 and (1-3)^2 fail for the same reason, a negative base: -12 in the first, -2 in the
    // second.
    for (const char *text : {"1/0", "TE^0,5", "(1-3)^2"}) {
        Kinds.clear();
        double v = 0;
        qint32 i = 0;
        EXPECT_NO_THROW(EXPECT_FALSE(Temperatures.TextToNumber(text, v))) << text;
        EXPECT_NO_THROW(EXPECT_FALSE(Temperatures.CheckNumberText(text, false, v, QChar(), -100, 100))) << text;
        EXPECT_NO_THROW(EXPECT_FALSE(Temperatures.TextToInt(text, i))) << text;
        EXPECT_EQ(v, UndefReal);
        ASSERT_FALSE(Kinds.isEmpty());
        // Kind 8 marks a formula that could not be evaluated, as opposed to 6 for a value out of
        // range and 1 for a missing one.
        EXPECT_EQ(Kinds.last(), 8) << text;
    }
    // The parsed evaluation itself raises; the conversion is where it is caught.
    double v = 0;
    QString message;
    EXPECT_THROW(EvalVarFormula("1/0", &Temperatures, v, message), EFormulaException);
}

TEST_F(VarFormulaTest, EndCharactersAndBlankTexts)
{
    double v = 0;
    EXPECT_TRUE(Temperatures.TextToNumberWithSuffix("50%", false, v, QLatin1Char('%')));
    EXPECT_EQ(v, 50);
    Boxes.clear();
    // With true the end character is compulsory, so a plain "50" is refused; a null character, as
    // in the last call, asks for none.
    EXPECT_FALSE(Temperatures.TextToNumberWithSuffix("50", true, v, QLatin1Char('%')));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].first, 3129);
    EXPECT_EQ(Kinds.last(), 5);
    EXPECT_TRUE(Temperatures.TextToNumberWithSuffix("50", false, v, QChar()));

    Boxes.clear();
    // Unlike TextToNumber, this check refuses blank text when given true. A lone "%" counts as
    // blank too, since nothing is left once the end character is taken off.
    for (const char *text : {"", "  ", "%"}) {
        EXPECT_FALSE(Temperatures.CheckNumberText(text, true, v, QLatin1Char('%'), 0, 100)) << text;
        EXPECT_EQ(v, UndefReal);
        EXPECT_EQ(Kinds.last(), 1);
    }
    EXPECT_EQ(Boxes.size(), 3);
    EXPECT_EQ(Boxes[0].first, 3123);
    qint32 i = 0;
    EXPECT_FALSE(Temperatures.CheckIntText("150%", false, i, QLatin1Char('%'), 0, 100));
    EXPECT_EQ(Kinds.last(), 6);
    // The end character is removed before the formula is evaluated: -12 times -1 gives 12, which
    // lies within 0 to 100.
    EXPECT_TRUE(Temperatures.CheckIntText("TE*-1%", false, i, QLatin1Char('%'), 0, 100));
    EXPECT_EQ(i, 12);
}

TEST_F(VarFormulaTest, VariableSymbols)
{
    struct Case {
        const char *symbol;
        bool ok;
        qint64 box;
        const char *character;
    };
    // A symbol starts with an upper-case letter, not necessarily an ASCII one; digits and
    // underscores may follow. A wrong first character gives 3168, a wrong later one 3169, and the
    // box names that character. An empty symbol passes, so callers that need one must check for it
    // themselves.
    for (const Case &c : {Case{"TE", true, 0, ""}, Case{"", true, 0, ""}, Case{"ŁÓDŹ_2", true, 0, ""},
                          Case{"1A", false, 3168, "1"}, Case{"A-B", false, 3169, "-"}, Case{"te", false, 3168, "t"}}) {
        Boxes.clear();
        EXPECT_EQ(CheckVarSymbol(c.symbol, true), c.ok) << c.symbol;
        if (c.ok) {
            EXPECT_TRUE(Boxes.isEmpty());
            continue;
        }
        ASSERT_EQ(Boxes.size(), 1) << c.symbol;
        EXPECT_EQ(Boxes[0].first, c.box) << c.symbol;
        EXPECT_EQ(Boxes[0].second.value(0).toString(), QString::fromUtf8(c.character)) << c.symbol;
    }
}

TEST_F(VarFormulaTest, VariableItemsStoreTheirForms)
{
    TCatVarItem item("te", "2*3", 6);
    // The constructor converts to upper case, whereas CheckVarSymbol refuses "te" as it stands.
    EXPECT_EQ(item.GetSymbol(), "TE") << "variable symbols are upper case";
    item.SetNoValue(true);
    TObjectStream stream;
    stream.WriteObject(&item);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatVarItem>();
    EXPECT_EQ(read->GetFormula(), "2*3");
    EXPECT_EQ(read->GetValue(), 6);
    EXPECT_TRUE(read->GetNoValue());
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());

    TCatVarItem old("TG", "", 2.5);
    TObjectStream stream16;
    // Has to be set before writing, since the same stream is then read back with the same text
    // width.
    stream16.SetTextWidth(false);
    stream16.WriteObject16(&old);
    stream16.SetPosition(0);
    std::unique_ptr<TStreamableObject> object(stream16.ReadObject16());
    auto *read16 = dynamic_cast<TCatVarItem *>(object.get());
    ASSERT_TRUE(read16);
    // The 16-bit form does not bring back an empty formula: 2.5 returns as the text "2.500", with
    // three decimals and a point.
    EXPECT_EQ(read16->GetFormula(), "2.500") << "a blank formula becomes the value";
    EXPECT_EQ(read16->GetValue(), 2.5);
    EXPECT_EQ(stream16.GetPosition(), stream16.GetSize());

    TCatVarItem blank;
    EXPECT_TRUE(blank.IsEmpty());
    // A new item starts undefined and not at 0, so it cannot be mistaken for a real zero.
    EXPECT_EQ(blank.GetValue(), UndefReal);
}
