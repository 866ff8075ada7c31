/*
 * Checks how message texts are built from a code and its parameters, and how checks record and
 * report their failures. TParamsObject keeps texts, reals, integers and symbols apart, and each
 * placeholder of a template takes the next value of its kind. TCheckResult builds on it and
 * chooses its wording by kind, value kind and field name. The check functions leave their outcome
 * in the shared LastCheckResult(), so some tests put a stale kind there first to see it reset,
 * while TMessageCapture records the messages requested.
 */
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTextEntries.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QRegularExpression>

namespace {

// Code 12 takes its template from the next text parameter.
QString Formatted(const QStringList &texts, const std::vector<double> &reals, const std::vector<qint32> &ints = {},
                  const std::vector<TSymbolParam> &symbols = {}, qint32 secondCode = 0)
{
    TParamsObject p;
    p.SetCode(12);
    p.SecondCode = secondCode;
    for (const QString &t : texts)
        p.AddStr(t);
    for (double r : reals)
        p.AddReal(r);
    for (qint32 i : ints)
        p.AddInt(i);
    for (const TSymbolParam &s : symbols)
        p.AddSymbol(s);
    return p.GetText();
}

TEST(ParamsObjectTest, FormatsTheParameterLanguage)
{
    // In the first row %S takes A1 and %0.2F rounds 3.14159 to 3,14, each enclosed in !B and !b.
    // An undefined integer leaves an empty pair of marks, an undefined real under %G leaves
    // nothing, and 1e17 is treated like an undefined real. A missing text shows as empty, while
    // texts left over are appended after a space.
    const struct {
        QStringList Texts;
        std::vector<double> Reals;
        std::vector<qint32> Ints;
        const char *Result;
    } cases[] = {
        {{"%S und %0.2F", "A1"}, {3.14159}, {}, "!BA1!b und !B3,14!b"},
        {{"%s %f", "x"}, {2.4}, {}, "!Bx!b !B2!b"},
        {{"%G/%G", }, {UndefReal, 1.5, 7}, {}, "/!B1,5!b"},
        {{"%G", }, {1e17}, {}, ""},
        {{"%D|%D|%5.1D", }, {}, {42, UndefInt, 7}, "!B42!b|!B!b|!B  7,0!b"},
        {{"100%% %Q %", }, {}, {}, "100% %Q %"},
        {{"%S-%S", "a"}, {}, {}, "!Ba!b-!B!b"},
        {{"%S", "a", "rest", "mehr"}, {}, {}, "!Ba!b rest mehr"},
        {{"%4.3F", }, {-0.0001}, {}, "!B-0,0!b"},  // decimals reduced to fit the width
        {{"%1.2F", }, {12.345}, {}, "!B12!b"},
        {{"%0.0F", }, {-0.2}, {}, "!B 0!b"},
        {{"", }, {}, {}, "Unbekannter Fehler Nr.:12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Formatted(c.Texts, c.Reals, c.Ints), QString::fromUtf8(c.Result)) << c.Texts.value(0).toStdString();
}

TEST(ParamsObjectTest, RealFormatWrittenAfterTheType)
{
    // Width and precision may also follow the type: %F6.2 pads 3,14 to six places. Both parts are
    // needed, so in "%F0. x" only %F is read and the rest stays text. Digits in front win, which
    // leaves the 0.3 of %0.1F0.3 in the text.
    const struct {
        const char *Templ;
        std::vector<double> Reals;
        const char *Result;
    } cases[] = {
        {"%F0.0 W", {70}, "!B70!b W"},
        {"%F0.1%%", {10.04}, "!B10,0!b%"},
        {"%F0.3 m", {1.5}, "!B1,500!b m"},
        {"N = %F2.0 el.", {12}, "N = !B12!b el."},
        {"%f5.3|", {1.25}, "!B1,250!b|"},
        {"%F6.2|", {3.14159}, "!B  3,14!b|"},
        {"%F0. x", {1}, "!B1!b0. x"},      // no precision digits: not a format
        {"%0.1F0.3", {1}, "!B1,0!b0.3"},   // written before the type: the digits after stay text
    };
    for (const auto &c : cases)
        EXPECT_EQ(Formatted({c.Templ}, c.Reals), QString::fromUtf8(c.Result)) << c.Templ;
}

// Every numbered text writing "%F<width>.<precision>" shows each number without digits after it.
TEST(ParamsObjectTest, NumberedTextsWithRealFormatsAfterTheType)
{
    // Finds the placeholders to test, such as %F5.2; a misread one would be taken as %F alone and
    // leave 5.2 behind the closing mark, which the next pattern catches.
    const QRegularExpression backwards(QStringLiteral("%[Ff]\\d+\\.\\d"));
    const QRegularExpression stray(QStringLiteral("!b\\.?[0-9]"));
    int checked = 0;
    for (qsizetype n = 0; n < NumberedTextEntryCount; ++n) {
        const TNumberedTextEntry &line = NumberedTextEntries[n];
        const QString raw = QString::fromRawData(reinterpret_cast<const QChar *>(line.Text), line.Size);
        if (!raw.contains(backwards))
            continue;
        const qint32 number = qint32(line.Number);
        TParamsObject p;
        p.SetCode(number);
        for (int i = 0; i < 6; ++i) {
            p.AddStr(QStringLiteral("X"));
            p.AddReal(70);
        }
        TParamsObject::TParamIndexes indexes;
        const QString text = p.FormatMessage(number, QStringLiteral("!B"), QStringLiteral("!b"), false, indexes);
        EXPECT_FALSE(text.contains(stray)) << number << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("%F"))) << number;
        // The plain formatter reads it like the format written before the type.
        QString forward = LoadNumberedText(number);
        // Moves the type behind the digits, so %F5.2 becomes %5.2F; both spellings must give the
        // same text.
        forward.replace(QRegularExpression(QStringLiteral("%([Ff])(\\d+\\.\\d+)")), QStringLiteral("%\\2\\1"));
        // Identical arguments make the result independent of which placeholder takes which one,
        // and 70.25 has decimals, so a lost precision shows.
        const QVariantList args(12, QVariant(70.25));
        EXPECT_EQ(LoadNumberedTextFmt(number, args), Format(forward, args)) << number;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(ParamsObjectTest, ValuesTheTemplateMarksAreEnclosedOnce)
{
    // A value counts as marked only with !B directly before and !b directly after its placeholder:
    // !B%S becomes !B!Ba!b, and the spaces in "!B %S !b" have the same effect. In the fourth row
    // %0.1F and %G take 1.25 and 2.5 in turn, while the %D between them takes 7 from the integers
    // without disturbing that order; 1.25 is rounded up to 1,3.
    const struct {
        QStringList Texts;
        std::vector<double> Reals;
        std::vector<qint32> Ints;
        const char *Result;
    } cases[] = {
        {{"!B%S!b", "a"}, {}, {}, "!Ba!b"},
        {{"x !B%S!b und !B%S!b.", "a", "b"}, {}, {}, "x !Ba!b und !Bb!b."},
        {{"!B%S!b %S", "a", "b"}, {}, {}, "!Ba!b !Bb!b"},
        {{"!B%0.1F!b/!B%D!b/!B%G!b", }, {1.25, 2.5}, {7}, "!B1,3!b/!B7!b/!B2,5!b"},
        {{"!B%S", "a"}, {}, {}, "!B!Ba!b"},        // marked on one side only: enclosed
        {{"%S!b", "a"}, {}, {}, "!Ba!b!b"},
        {{"!B %S !b", "a"}, {}, {}, "!B !Ba!b !b"},
        {{"!B%I!b %I", }, {}, {}, "!B[/]!b !B[/]!b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Formatted(c.Texts, c.Reals, c.Ints), QString::fromUtf8(c.Result)) << c.Texts.value(0).toStdString();

    // Without enclosing texts the marks of the template stay as they are.
    TParamsObject p;
    p.AddStr(QStringLiteral("a"));
    TParamsObject::TParamIndexes indexes;
    EXPECT_EQ(p.FormatTemplate(QStringLiteral("!B%S!b"), QString(), QString(), false, indexes), QStringLiteral("!Ba!b"));
}

TEST(ParamsObjectTest, FormatsSymbols)
{
    EXPECT_EQ(Formatted({"%I %I %I"}, {}, {}, {TSymbolParam{1, UndefWord, 1296}, TSymbolParam{2, 71, UndefInt}}),
              QStringLiteral("!B[/100]!b !B[1Z/]!b !B[/]!b"));
}

TEST(ParamsObjectTest, SecondMessageContinuesWithoutEmphasis)
{
    // Both templates from text parameters: the first is emphasised and leaves the rest to the second.
    EXPECT_EQ(Formatted({"%S %0.2F", "A1", "B2 %S", "x"}, {3.14159}, {}, {}, 12), QStringLiteral("!BA1!b !B3,14!b B2 x"));

    TParamsObject p;
    // This text has no placeholder, so all parameters are left to code 12, which takes the first
    // text as its template and formats A1 and 3,14 without marks; B2 is left over and goes to the
    // end.
    p.SetCode(199741);
    p.SecondCode = 12;
    p.AddStr(QStringLiteral("%S %0.2F"));
    p.AddStr(QStringLiteral("A1"));
    p.AddStr(QStringLiteral("B2"));
    p.AddReal(3.14159);
    EXPECT_EQ(p.GetText(), QStringLiteral("Das Symbol darf nur Ziffern und Buchstaben enthalten. A1 3,14 B2"));

    TParamsObject q;
    q.SetCode(199742);
    q.AddStr(QStringLiteral("R1"));
    q.AddStr(QStringLiteral("übrig"));
    // The text marks the value itself: it is not emphasised a second time.
    EXPECT_EQ(q.GetText(), QStringLiteral("Das Symbol !BR1!b enthält mehr als 5 Zeichen. übrig"));
    // SetCode keeps the parameters here, and GetText did not use them up: -5 yields an empty text
    // followed by both of them. For 65000 the error text stands alone, without parameters.
    q.SetCode(-5);
    EXPECT_EQ(q.GetText(), QStringLiteral(" R1 übrig"));
    q.SetCode(65000);
    EXPECT_EQ(q.GetText(), QStringLiteral("Unbekannter Fehler Nr.:65000"));
}

TEST(ParamsObjectTest, AddArgsSortsByKindAndCopies)
{
    TParamsObject p;
    p.SetCode(199742);
    p.SecondCode = 3;
    // 5000000000 does not fit into 32 bits and goes to the reals, the character joins the texts,
    // and the boolean and the empty QVariant raise none of the counts checked below.
    p.AddArgs({7, qint64(5000000000), 2.5, QStringLiteral("t"), QChar('c'), true, QVariant()});
    EXPECT_EQ(p.IntCount(), 1);
    EXPECT_EQ(p.GetInt(0), 7);
    EXPECT_EQ(p.RealCount(), 2);
    EXPECT_EQ(p.GetReal(0), 5000000000.0);
    EXPECT_EQ(p.StrCount(), 2);
    EXPECT_EQ(p.GetStr(1), QStringLiteral("c"));
    // An index past the end answers with an empty or undefined value instead of failing.
    EXPECT_EQ(p.GetStr(5), QString());
    EXPECT_EQ(p.GetInt(5), UndefInt);
    EXPECT_EQ(p.GetReal(5), UndefReal);
    p.AddReal(-1e17 * -1);
    EXPECT_EQ(p.GetReal(2), UndefReal);

    std::unique_ptr<TParamsObject> copy;
    // CopyTo creates the object when the pointer is null. The second call below overwrites the
    // existing one, so the x added in between is gone and two texts remain.
    p.CopyTo(copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Code(), 199742);
    EXPECT_EQ(copy->SecondCode, 3);
    EXPECT_EQ(copy->GetText(), p.GetText());
    copy->AddStr(QStringLiteral("x"));
    p.CopyTo(copy);
    EXPECT_EQ(copy->StrCount(), 2);
    p.Clear();
    EXPECT_EQ(p.StrCount() + p.IntCount() + p.RealCount(), 0);
    EXPECT_EQ(p.Code(), 199742);
}

TEST(CheckResultTest, KindSetterClearsAndKeepsFailed)
{
    TCheckResult r;
    EXPECT_FALSE(r.Failed);
    EXPECT_EQ(r.Value, UndefReal);
    EXPECT_TRUE(r.SetCode(ckInvalidValue));
    r.ValueText = QStringLiteral("x");
    r.Message = QStringLiteral("m");
    r.AddStr(QStringLiteral("p"));
    // Setting the same kind again keeps the data; a change to another kind, as in the next call,
    // drops ValueText and the parameters.
    r.SetCode(ckInvalidValue);
    EXPECT_EQ(r.ValueText, QStringLiteral("x"));
    r.SetCode(ckOutOfRange);
    EXPECT_TRUE(r.ValueText.isEmpty());
    EXPECT_EQ(r.StrCount(), 0);
    r.ValueText = QStringLiteral("y");
    r.Spare = true;
    EXPECT_TRUE(r.SetCode(ckNone));
    EXPECT_EQ(r.Kind(), ckNone);
    EXPECT_TRUE(r.ValueText.isEmpty());
    EXPECT_FALSE(r.Spare);
    // The flag survives the return to ckNone, so it tells that a failure was recorded at some
    // time, not that the last check failed.
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Message, QStringLiteral("m"));
}

TEST(CheckResultTest, TextsByKind)
{
    // A field name selects a wording that names the field, and the value kind decides what the
    // value is called. ckCustomMessage shows Message alone even with a field name, and code 12
    // gives an empty text here, unlike in TParamsObject.
    const struct {
        qint32 Kind;
        quint8 ValueKind;
        const char *Field;
        const char *Expected;
    } cases[] = {
        {ckMissing, vkString, "", "Dieses Feld darf nicht leer sein."},
        {ckMissing, vkString, "Länge", "Dieses Feld !BLänge!_!b darf nicht leer sein."},
        {ckMissing, vkBoolean, "", "In das Feld wurde kein richtiger logischer Wert eingetragen."},
        {ckMissing, vkSymbol, "S", "Im Feld !BS!_!b wurde kein Symbol angegeben."},
        {ckMissing, vkFloat, "", "In das Feld wurde kein richtiger Zahlenwert eingetragen."},
        {ckNoCatalogueItem, 0, "", "Im Katalog !BRohre!b gibt es kein Element mit dem Symbol !Bq1!b."},
        {ckNoCatalogueItem, 0, "F", "Feld !BF!_!b: Im Katalog !BRohre!b gibt es kein Element mit dem Symbol !Bq1!b."},
        {ckInvalidValue, vkString, "", "In dem Feld wurde ein falscher Wert !Bq1!b angegeben. Zusatz"},
        {ckInvalidValue, vkFloat, "F", "Der in das Feld !BF!_!b eingegebene Ausdruck !Bq1!b ist keine Zahl."},
        {ckInvalidValue, vkLookUp, "", "Der eingegebene Text !Bq1!b befindet sich nicht in der Liste der mit dem Feld verknüpften Texte. Zusatz"},
        {ckNotInList, vkLookUp, "F", "Der eingegebene Text !Bq1!b befindet sich nicht in der Liste der mit dem Feld !BF!_!b verknüpften Texte."},
        {ckNoVariable, 0, "", "In dem Ausdruck wurde ein nicht existierendes Symbol der Variablen !BTE!b angegeben."},
        {ckFormulaError, 0, "", "Fehler im Ausdruck"},
        {ckFormulaError, 0, "F", "Feld !BF!_!b: !BFehler im Ausdruck!b"},
        {ckCustomMessage, 0, "F", "Zusatz"},
        {ckNotADate, 0, "", "Der eingegebene Text !Bq1!b ist kein Datum"},
        {12, 0, "", ""},
        {ckOutOfRange, vkFloat, "",
         "In dem Feld wurde die Zahl !B12,5!b eingegeben, die sich nicht in dem zulässigen Bereich befindet: !B1!b ..  !B10!b !Bm!b."},
        {ckOutOfRange, vkFloat, "L",
         "Im Feld !BL!_!b wurde die Zahl !B12,5!b eingegeben, die sich nicht in dem zulässigen Bereich befindet: !B1!b .. !B10!b !Bm!b."},
    };
    // Values are compared without their emphasis codes.
    for (const auto &c : cases) {
        TCheckResult r;
        // Has to come before the fields are filled, because a change of kind clears some of them.
        r.SetCode(c.Kind);
        r.ValueKind = c.ValueKind;
        r.FieldName = QString::fromUtf8(c.Field);
        r.ValueText = QStringLiteral("q1");
        r.CatalogueName = QStringLiteral("Rohre");
        r.VariableSymbol = QStringLiteral("TE");
        r.EvaluatorMessage = QStringLiteral("Fehler im Ausdruck");
        r.Message = QStringLiteral("Zusatz");
        r.Value = 12.5;
        r.Min = 1;
        r.Max = 10;
        r.Units = QStringLiteral("m");
        // Only !B and !b are stripped: the !_ after a field name and the exact spaces, two after
        // the dots in one wording, must still match.
        EXPECT_EQ(r.GetText().remove(QStringLiteral("!B")).remove(QStringLiteral("!b")),
                  QString::fromUtf8(c.Expected).remove(QStringLiteral("!B")).remove(QStringLiteral("!b")))
            << c.Kind << c.Field;
    }
}

TEST(CheckResultTest, MessageKindsAndCopies)
{
    TCheckResult r;
    r.SetMessage(vkFloat, 199742, {QStringLiteral("R9"), QStringLiteral("rest")});
    EXPECT_EQ(r.Kind(), ckCustomMessage);
    EXPECT_EQ(r.Level, 4);
    EXPECT_EQ(r.GetText(), QStringLiteral("Das Symbol !BR9!b enthält mehr als 5 Zeichen. rest"));

    // A text number can serve as the code too. The change drops R9 and rest, so only x follows the
    // text.
    r.SetCode(199741);
    r.AddStr(QStringLiteral("x"));
    EXPECT_EQ(r.GetText(), QStringLiteral("Das Symbol darf nur Ziffern und Buchstaben enthalten. x"));

    r.SetCode(ckOutOfRange);
    r.Value = 3;
    r.ValueText = QStringLiteral("3");
    r.FieldName = QStringLiteral("F");
    r.Spare = true;
    // The copy is held through the base class, so the cast below proves that CopyTo creates a
    // TCheckResult and not just its base.
    std::unique_ptr<TParamsObject> copy;
    r.CopyTo(copy);
    auto *c = dynamic_cast<TCheckResult *>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), ckOutOfRange);
    EXPECT_TRUE(c->Failed);
    EXPECT_EQ(c->Value, 3);
    EXPECT_EQ(c->FieldName, QStringLiteral("F"));
    EXPECT_TRUE(c->Spare);
    EXPECT_TRUE(c->Message.isEmpty());
    EXPECT_EQ(c->GetText(), r.GetText());
}

TEST(RangeCheckTest, RecordsAndReports)
{
    // Msg chooses the message: 0 the standard one, -1 none although the check still fails, and
    // 199741 a text of its own. Entry -1 means that no message was recorded. The upper bound
    // belongs to the range, an undefined value passes, and 5 also passes with the bounds given as
    // 10 and 1.
    const struct {
        qint32 Msg;
        double Value, Min, Max;
        bool Ok;
        qint64 Entry;
    } cases[] = {
        {0, 5, 10, 1, true, -1},          {0, 12, 1, 10, false, 3136}, {0, UndefReal, 1, 10, true, -1},
        {-1, 12, 1, 10, false, -1},       {199741, 0, 1, 10, false, 3133}, {0, 10, 1, 10, true, -1},
    };
    for (const auto &c : cases) {
        TMessageCapture capture;
        LastCheckResult().SetCode(ckInvalidValue);
        EXPECT_EQ(CheckRealInRange(c.Msg, c.Value, c.Min, c.Max), c.Ok) << c.Value;
        EXPECT_EQ(capture.OnlyEntry(), c.Entry) << c.Value;
        const TCheckResult &r = LastCheckResult();
        EXPECT_EQ(r.Kind(), c.Ok ? ckNone : ckOutOfRange);
        if (!c.Ok) {
            EXPECT_EQ(r.ValueKind, vkFloat);
            EXPECT_EQ(r.Value, c.Value);
            EXPECT_EQ(r.Max, c.Max);
            // Holds for the case with -1 too: the result carries a text even when no message
            // appears.
            EXPECT_FALSE(r.GetText().isEmpty());
        }
    }
    TMessageCapture capture;
    EXPECT_FALSE(CheckRealInRange(0, 12, 1, 10));
    EXPECT_EQ(capture.LastText(), QStringLiteral("Der eingegebene Wert !B12!b befindet sich nicht im Bereich 1 .. 10."));
}

TEST(RangeCheckTest, IntegerAndRequiredChecks)
{
    TMessageCapture capture;
    // The value comes before the message number here, the other way round than in
    // CheckRealInRange.
    EXPECT_FALSE(CheckIntInRange(11, 0, 1, 10));
    EXPECT_EQ(LastCheckResult().ValueKind, vkInteger);
    // An undefined integer is accepted; the Required variant below refuses a missing value, and
    // does so as ckMissing rather than as out of range.
    EXPECT_TRUE(CheckIntInRange(UndefInt, 0, 1, 10));
    EXPECT_FALSE(CheckRealRequiredInRange(0, UndefReal, 1, 10));
    EXPECT_EQ(LastCheckResult().Kind(), ckMissing);
    EXPECT_EQ(LastCheckResult().ValueKind, vkFloat);
    // One request for each of the two failed calls, none for the accepted one between them.
    ASSERT_EQ(capture.Requests.size(), 2);
    EXPECT_EQ(capture.Requests[1].Number & 0xFFFF, 3123);
    EXPECT_TRUE(CheckRealRequiredInRange(0, 5, 1, 10));
    EXPECT_EQ(LastCheckResult().Kind(), ckNone);
}

} // namespace

namespace {

TEST(RangeCheckTest, TextIsReadThenChecked)
{
    // Empty text passes as no value. 12,5 and 0.5 are out of range, above 10 and below 1, which
    // also shows that comma and point are both read as decimal separators.
    const struct {
        const char *Text;
        bool Ok;
        qint32 Kind;
    } cases[] = {{"5", true, ckNone}, {"", true, ckNone}, {"12,5", false, ckOutOfRange}, {"0.5", false, ckOutOfRange}};
    for (const auto &c : cases) {
        TMessageCapture capture;
        LastCheckResult().SetCode(ckInvalidValue);
        EXPECT_EQ(CheckRealTextInRange(QString::fromUtf8(c.Text), 0, 1, 10), c.Ok) << c.Text;
        EXPECT_EQ(LastCheckResult().Kind(), c.Kind) << c.Text;
        if (!c.Ok) {
            EXPECT_EQ(LastCheckResult().ValueText, QString::fromUtf8(c.Text));
            EXPECT_EQ(capture.OnlyEntry(), 3136);
        }
    }
    TMessageCapture capture;
    EXPECT_FALSE(CheckRealTextInRange(QStringLiteral("abc"), 0, 1, 10));
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("abc"));
}

TEST(CheckResultHooksTest, BaseUnitsReportThroughTheLastCheckResult)
{
    TMessageCapture capture;
    bool value = true;
    EXPECT_FALSE(TryTextToBool(QStringLiteral("vielleicht"), {QStringLiteral("Nein"), QStringLiteral("Ja")}, value));
    EXPECT_EQ(LastCheckResult().Kind(), ckInvalidValue);
    EXPECT_EQ(LastCheckResult().ValueKind, vkBoolean);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("vielleicht"));
    EXPECT_EQ(capture.OnlyEntry(), 3113);
    // The spelling "ja" matches "Ja", so case does not matter, and success replaces the failure
    // recorded above with ckNone.
    EXPECT_TRUE(TryTextToBool(QStringLiteral("ja"), {QStringLiteral("Nein"), QStringLiteral("Ja")}, value));
    EXPECT_EQ(LastCheckResult().Kind(), ckNone);
    {
        TShowMessagesScope on(true);
        EXPECT_TRUE(MessageSwitches().ShowMessages);
    }
    // Relies on the switch being off before the block, since the scope puts back the earlier
    // state.
    EXPECT_FALSE(MessageSwitches().ShowMessages);
}

} // namespace
