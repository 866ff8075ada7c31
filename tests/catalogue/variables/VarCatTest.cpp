/*
 * Checks how a catalogue of variables turns text into numbers, limits them to integer types and
 * tests them against a range. Conversions return success and write the result through a reference,
 * so the tests look at both. Failures also leave traces in message boxes and in the library hooks,
 * which the fixture captures. The hooks are shared by the whole program and are therefore saved
 * before a test and put back after it.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/LibHooks.h"
#include "MessageCapture.h"

#include <cmath>

namespace {

struct TRecorded {
    int Kind;
    int ValueKind;
    QString Text;
};

// Installs capturing hooks; the catalogue holds TE = -12 and BIG = 3e9.
class VarCatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the hooks are replaced, or TearDown would restore lambdas
        // that point to a destroyed fixture.
        FSaved = LibHooks();
        LibHooks().ClearCheckResult = [this] { ++Clears; };
        LibHooks().RecordCheckFailure = [this](int kind, int valueKind, const QString &text, const QString &) {
            Failures.append({kind, valueKind, text});
        };
        Cat.AddItem(new TTestVarItem("TE", -12), true);
        Cat.AddItem(new TTestVarItem("BIG", 3e9), true);
    }
    void TearDown() override { LibHooks() = FSaved; }

    TVarCat Cat;
    QList<QPair<qint64, QVariantList>> Boxes;
    // Declared after Boxes because its callback appends there; members are destroyed in reverse
    // order, so the list outlives the capture.
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append({number, args});
    }};
    QList<TRecorded> Failures;
    int Clears = 0;

private:
    TLibHooks FSaved;
};

} // namespace

TEST_F(VarCatTest, TextToNumber)
{
    struct Case {
        QString text;
        bool ok;
        double value;
    };
    // Comma and point both work as decimal sign, and variable names ignore case: te*te is -12
    // times -12, or 144. Blank text is a success with the undefined value, while an unknown name
    // is a failure with the same value, so only the return value tells them apart.
    const Case cases[] = {
        {"12,5", true, 12.5}, {"1.5", true, 1.5},     {" 7 ", true, 7},       {"", true, UndefReal},
        {"  ", true, UndefReal}, {"=5", true, 5},     {"2*TE", true, -24},    {"te*te", true, 144},
        {"2*XY", false, UndefReal}, {"abc", false, UndefReal},
    };
    for (const Case &c : cases) {
        // Starts at a value that no case expects, which shows that failed conversions write the
        // result too.
        double v = 99;
        EXPECT_EQ(Cat.TextToNumber(c.text, v), c.ok) << c.text.toStdString();
        EXPECT_EQ(v, c.value) << c.text.toStdString();
    }
}

TEST_F(VarCatTest, FormulaSeesTheCatalogueOnlyWhileItIsConverted)
{
    double v = 0;
    ASSERT_TRUE(Cat.TextToNumber("2*TE", v));
    EXPECT_EQ(TVarCat::EvaluatingCat(), nullptr);
}

TEST_F(VarCatTest, FormulaThatRaisesFailsWithAFormulaError)
{
    struct Case {
        const char *text;
        qint64 number;
    };
    // Division by zero and a power with a negative base both raise in the evaluator, even for a
    // whole exponent: TE^2 has the base -12. The caller sees only a failed conversion.
    for (const Case &c : {Case{"1/0", 199773}, Case{"(0-2)^2", 199774}, Case{"TE^2", 199774}}) {
        Failures.clear();
        double v = 0;
        EXPECT_FALSE(Cat.TextToNumber(c.text, v)) << c.text;
        EXPECT_EQ(v, UndefReal);
        ASSERT_EQ(Failures.size(), 1) << c.text;
        EXPECT_EQ(Failures[0].Kind, 8);
        EXPECT_EQ(Failures[0].Text, c.text);
        EXPECT_EQ(TVarCat::EvaluatingCat(), nullptr) << "restored when the evaluator raised";
    }
}

TEST_F(VarCatTest, SuccessClearsTheCheckResult)
{
    double v = 0;
    Cat.TextToNumber("2*TE", v);
    Cat.TextToNumber("4", v);
    EXPECT_EQ(Clears, 2);
    Cat.TextToNumber("abc", v);
    // A failed conversion must not clear the result, so the count stays at 2.
    EXPECT_EQ(Clears, 2);
}

TEST_F(VarCatTest, WholeNumberConversions)
{
    struct Case {
        QString text;
        bool ok;
        qint32 asInt;
        quint16 asWord;
        quint8 asByte;
    };
    // Values out of range are clamped and still succeed: 70000 becomes 65535 as a word and 255 as
    // a byte, and negative numbers become 0 in both. The lowest integer result is -2147483646,
    // written as 0x80000002. Halves go to the even neighbour, so 2,5 gives 2 but 3.5 gives 4.
    // Blank text yields 65535 as a word, just as 70000 does.
    const Case cases[] = {
        {"3000000000", true, 2147483647, 65535, 255},
        {"-3000000000", true, qint32(0x80000002u), 0, 0},
        {"2147483647", true, 2147483647, 65535, 255},
        {"-2147483646", true, -2147483646, 0, 0},
        {"2,5", true, 2, 2, 2},
        {"3.5", true, 4, 4, 4},
        {"300", true, 300, 300, 255},
        {"-5", true, -5, 0, 0},
        {"70000", true, 70000, 65535, 255},
        {"BIG*1", true, 2147483647, 65535, 255},
        {"", true, UndefInt, 65535, 255},
        {"abc", false, UndefInt, 65535, 255},
    };
    for (const Case &c : cases) {
        qint32 i = 1;
        quint16 w = 1;
        quint8 b = 1;
        EXPECT_EQ(Cat.TextToInt(c.text, i), c.ok) << c.text.toStdString();
        EXPECT_EQ(Cat.TextToWord(c.text, w), c.ok) << c.text.toStdString();
        EXPECT_EQ(Cat.TextToByte(c.text, b), c.ok) << c.text.toStdString();
        EXPECT_EQ(i, c.asInt) << c.text.toStdString();
        EXPECT_EQ(w, c.asWord) << c.text.toStdString();
        EXPECT_EQ(b, c.asByte) << c.text.toStdString();
    }
}

TEST_F(VarCatTest, CheckValueRange)
{
    struct Case {
        QString text;
        qint64 msg;
        double min, max;
        bool ok;
        qint64 box; // 0: none
    };
    // Both limits belong to the range. A message number of 0 shows the standard box, a positive
    // one replaces it, and -1 shows none. The result is false in all three cases, as with 2*TE,
    // where -24 lies below -20.
    const Case cases[] = {
        {"5", 0, 1, 10, true, 0},
        {"1", 0, 1, 10, true, 0},
        {"10", 0, 1, 10, true, 0},
        {"", 0, 1, 10, true, 0},          // undefined passes
        {"5", 0, 10, 1, true, 0},         // Min above Max passes
        {"12", 0, 1, 10, false, 199744},
        {"0,5", 4711, 1, 10, false, 4711},
        {"2*TE", -1, -20, 0, false, 0},   // no box
        {"abc", 0, 1, 10, false, 199778}, // the conversion reports its own failure
    };
    for (const Case &c : cases) {
        Boxes.clear();
        Failures.clear();
        EXPECT_EQ(Cat.CheckValueRange(c.text, c.msg, c.min, c.max), c.ok) << c.text.toStdString();
        if (c.box && c.text == "abc") {
            ASSERT_EQ(Boxes.size(), 1);
            EXPECT_EQ(Boxes[0].first, c.box) << "the unknown variable ABC";
        } else if (c.box) {
            ASSERT_EQ(Boxes.size(), 1) << c.text.toStdString();
            EXPECT_EQ(Boxes[0].first, c.box);
            EXPECT_EQ(Boxes[0].second.size(), 3);
            // Arguments 1 and 2 carry the limits, so a text shown under a custom number can use
            // them as well.
            EXPECT_EQ(Boxes[0].second.at(1).toDouble(), c.min);
            EXPECT_EQ(Boxes[0].second.at(2).toDouble(), c.max);
        } else {
            EXPECT_TRUE(Boxes.isEmpty()) << c.text.toStdString();
        }
        // The failure is recorded even when the box is suppressed; the hook and the box are
        // independent.
        if (!c.ok && c.text != "abc") {
            ASSERT_EQ(Failures.size(), 1) << c.text.toStdString();
            EXPECT_EQ(Failures[0].Kind, 6);
            EXPECT_EQ(Failures[0].ValueKind, 7);
            EXPECT_EQ(Failures[0].Text, c.text);
        }
    }
}

// AA would sort first, but it stays at index 2, behind the two variables added by the fixture.
TEST_F(VarCatTest, VariablesKeepTheirOrder)
{
    Cat.AddItem(new TTestVarItem("AA", 1), true);
    EXPECT_EQ(Cat.GetCatItem(0)->GetSymbol(), "TE");
    EXPECT_EQ(Cat.GetCatItem(2)->GetSymbol(), "AA");
    EXPECT_EQ(Cat.GetMaxSymbolSize(), 8);
    EXPECT_EQ(Cat.GetNumFp(), 2);
}

TEST_F(VarCatTest, ChangeNotificationReachesTheBoundFields)
{
    QObject field;
    Cat.AddUserField(&field);
    TVarCat *notified = nullptr;
    QList<QObject *> fields;
    TVarCat::SetVarCatModifyHook([&](TVarCat *cat, const QList<QObject *> &f) {
        notified = cat;
        fields = f;
    });
    Cat.VariablesChanged();
    // The hook is static and its lambda refers to local variables, so it has to be removed before
    // they go out of scope.
    TVarCat::SetVarCatModifyHook(nullptr);
    EXPECT_EQ(notified, &Cat);
    EXPECT_EQ(fields, QList<QObject *>{&field});
}

TEST_F(VarCatTest, VariablesWindowOfTheBaseChoosesNothing)
{
    QString result = "TE";
    bool called = false;
    EXPECT_FALSE(SelectCatVariable(&Cat, nullptr, 0, result, "Variablen", "",
                                   [&](QWidget *, QObject *, const QString &) { called = true; }, nullptr));
    // The text passed in is not kept when nothing is chosen; callers must not expect their old
    // value back.
    EXPECT_TRUE(result.isEmpty());
    EXPECT_FALSE(called);
    // Filled again so that the clearing by the second call, which has no catalogue, can be seen.
    result = "x";
    EXPECT_FALSE(SelectCatVariable(nullptr, nullptr, 0, result, "", "", {}, nullptr));
    EXPECT_TRUE(result.isEmpty());
}
