/*
 * Checks whole-number fields of integer, word and byte width, whether they hold the value
 * themselves, pass it to handlers or bind it to properties of an item. Each width gives up one
 * number as its undefined value, and limits, conversions, defaults and streams all have to respect
 * that. Stored forms are compared as whole byte arrays, a type tag followed by the content. Bound
 * fields need their property names and a linked item before they can read or write anything, so
 * the order of those calls matters in the later tests.
 */
#include "FieldTestDoubles.h"

#include "lib/items/LinesItem.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextChecksums.h"
#include "lib/text/TextFormat.h"
#include "records/fields/IntegerFields.h"
#include "records/lookups/LookUpItems.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Returns all the bytes the field writes, so a wrong tag fails a comparison just as a wrong value
// does.
QByteArray Written(TCustomQXField &field)
{
    TObjectStream stream;
    field.WriteValue(stream);
    return stream.MemoryData();
}

// Builds the expected bytes for Written: the tag first, then whatever the callback appends. Both
// sides use TObjectStream, so the tests do not depend on its byte layout.
template <class F> QByteArray Stored(quint8 tag, F &&write)
{
    TObjectStream stream;
    stream.WriteByte(tag);
    write(stream);
    return stream.MemoryData();
}

TEST(IntegerFieldTest, LimitsKeepTheUndefinedValueOut)
{
    TDataIntegerField field;
    // The lowest limit is one above -2147483647, the number that marks an undefined integer.
    EXPECT_EQ(field.MinValue(), -2147483646);
    EXPECT_EQ(field.MaxValue(), 2147483647);
    // Both the undefined value and the int below it are raised to the lowest limit. The second is
    // written as a subtraction because 2147483648 does not fit an int.
    for (qint32 low : {qint32(-2147483647), qint32(-2147483647 - 1)}) {
        field.SetMinValue(low);
        EXPECT_EQ(field.MinValue(), -2147483646) << low;
    }
    // Crossed limits are kept as given, 10 above 5, but they describe no range, so both limit
    // texts stay empty until the maximum is 20.
    field.SetMinValue(10);
    field.SetMaxValue(5);
    EXPECT_EQ(field.MaxValue(), 5);
    EXPECT_EQ(field.GetMinValueText(), QString());
    EXPECT_EQ(field.GetMaxValueText(), QString());
    field.SetMaxValue(20);
    EXPECT_EQ(field.GetMinValueText(), QStringLiteral("10"));
    EXPECT_EQ(field.GetMaxValueText(), QStringLiteral("20"));
    // setProperty returns true only for a declared property, so this also guards the published
    // name.
    EXPECT_TRUE(field.setProperty("MaxValue", 30));
    EXPECT_EQ(field.GetHighLimit(), 30.0);
}

TEST(IntegerFieldTest, TypedTextsAreCheckedAgainstTheLimits)
{
    TDataIntegerField field;
    field.SetMinValue(1);
    field.SetMaxValue(10);
    const struct {
        const char *Text;
        // Both limits are inclusive: 1 and 10 pass, 0 and 11 fail. Empty text passes because this
        // check is not strict.
        bool Accepted;
    } cases[] = {{"1", true}, {"10", true}, {"0", false}, {"11", false}, {"", true}};
    for (const auto &c : cases)
        EXPECT_EQ(field.CheckTextByType(QString::fromUtf8(c.Text), false, false) == 0, c.Accepted) << c.Text;
    TDataByteField byte;
    // 255 marks an undefined byte, so 254 is the highest number that can be typed.
    EXPECT_NE(byte.CheckTextByType(QStringLiteral("255"), false, false), 0);
    EXPECT_EQ(byte.CheckTextByType(QStringLiteral("254"), false, false), 0);
}

TEST(IntegerFieldTest, DigitsOfEachWidthRightAligned)
{
    TDataIntegerField integer;
    TDataByteField byte;
    TPropertyWordField word;
    for (TQXIntegerField0 *field : std::initializer_list<TQXIntegerField0 *>{&integer, &byte, &word}) {
        field->SetDisplayLength(3);
        // An empty field still fills its display length, here with three blanks, and does not show
        // the number that marks it as undefined.
        EXPECT_EQ(field->GetAsString(), QStringLiteral("   ")) << field->GetDataKind();
    }
    integer.SetAsInteger(-5);
    byte.SetAsByte(42);
    EXPECT_EQ(integer.GetAsString(), QStringLiteral(" -5"));
    EXPECT_EQ(byte.GetAsString(), QStringLiteral(" 42"));
}

TEST(IntegerFieldTest, RealsAndUndefinedValues)
{
    TDataIntegerField field;
    // An empty integer field gives its own undefined number as a real, not UndefReal.
    EXPECT_EQ(field.GetAsFloat(), -2147483647.0);
    const struct {
        double Real;
        qint32 Expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-1.4, -1}, {UndefReal, UndefInt}};
    for (const auto &c : cases) {
        // Starting from 99 makes a call that stores nothing fail the expectation.
        field.SetAsInteger(99);
        field.SetAsFloat(c.Real);
        EXPECT_EQ(field.GetAsInteger(), c.Expected) << c.Real;
    }
}

TEST(IntegerFieldTest, TextsAndDisplayLength)
{
    TDataIntegerField field;
    field.SetAsString(QStringLiteral("7"));
    EXPECT_EQ(field.GetAsInteger(), 7);
    field.SetDisplayLength(4);
    EXPECT_EQ(field.GetAsString(), QStringLiteral("   7"));
    // The edit text leaves out the padding that GetAsString and GetDisplayText carry.
    EXPECT_EQ(field.GetText(), QStringLiteral("7"));
    field.SetAlignment(TAlignmentEx::taLeftJustify);
    EXPECT_EQ(field.GetDisplayText(), QStringLiteral("7   "));
    // TwoLineFeeds keeps the 7, whereas the empty text further down clears the field.
    field.SetAsString(TwoLineFeeds);
    EXPECT_EQ(field.GetAsInteger(), 7);
    field.SetAsString(QString());
    EXPECT_TRUE(field.IsNull());
    EXPECT_EQ(field.GetAsString(), QStringLiteral("    "));
}

TEST(IntegerFieldTest, DisplayFormatIsANumberPicture)
{
    TDataIntegerField field;
    field.SetDisplayFormat(QStringLiteral("0.00"));
    field.SetAsInteger(3);
    // Built from the separator in force, so the expectation does not depend on the number
    // settings.
    const QString shown = QStringLiteral("3") + DecimalSeparator() + QStringLiteral("00");
    EXPECT_EQ(field.GetDisplayText(), shown);
    EXPECT_EQ(field.GetText(), QStringLiteral("3"));
    // The edit text takes the picture only when asked to; before this it was the bare 3.
    field.SetUseDisplayFormatWhenEditing(true);
    EXPECT_EQ(field.GetText(), shown);
    // An empty field shows no picture.
    field.SetAsInteger(UndefInt);
    EXPECT_EQ(field.GetDisplayText(), QString());
}

TEST(IntegerFieldTest, LookUpEntriesByIdPositionOrNumber)
{
    TLookUp list;
    list.AddNewItem(QStringLiteral("DN 10"), QStringLiteral("dn10"), 10);
    list.AddNewItem(QStringLiteral("DN 15"), QStringLiteral("DN15"), 15);
    TDataIntegerField field;
    field.SetLookUp(&list);
    // vmDefault: numbers stay numbers.
    field.SetAsString(QStringLiteral("12"));
    EXPECT_EQ(field.GetAsInteger(), 12);
    // From here the text has to match an entry, whose id is stored. The same 12 that was accepted
    // above now gives UndefInt.
    field.SetValueMode(TValueMode::vmItemId);
    field.SetAsString(QStringLiteral("DN 15"));
    EXPECT_EQ(field.GetAsInteger(), 15);
    EXPECT_EQ(field.GetDisplayText(), QStringLiteral("DN 15"));
    field.SetAsString(QStringLiteral("12"));
    EXPECT_EQ(field.GetAsInteger(), UndefInt);
    // The text is now matched against the second string of an entry, so DN15 without a blank finds
    // id 15.
    field.SetLookUpReturnStr(TReturnStr::rsIdStr);
    field.SetAsString(QStringLiteral("DN15"));
    EXPECT_EQ(field.GetAsInteger(), 15);
    // In this mode the position is stored: DN 10 is the first entry and gives 0, not its id 10. A
    // text without a match gives -1, not UndefInt.
    field.SetValueMode(TValueMode::vmItemIndex);
    field.SetLookUpReturnStr(TReturnStr::rsCaption);
    field.SetAsString(QStringLiteral("DN 10"));
    EXPECT_EQ(field.GetAsInteger(), 0);
    field.SetAsString(QStringLiteral("DN 20"));
    EXPECT_EQ(field.GetAsInteger(), -1);
    field.SetLookUpReturnStr(TReturnStr::rsHint);
    // The entries were added without a hint, so the hint text cannot match. Starting from 0, a
    // valid position, shows that -1 was really stored.
    field.SetAsInteger(0);
    field.SetAsString(QStringLiteral("kein Hinweis"));
    EXPECT_EQ(field.GetAsInteger(), -1);
}

TEST(IntegerFieldTest, ANumberKeptAsAnEntryPassesItsCheckWithTheEntrysText)
{
    TLookUp list;
    // This entry's id is the undefined value itself, so its text has to pass although the number
    // behind it means empty.
    list.AddNewItem(QStringLiteral("Standardwert"), QStringLiteral("-1e17"), UndefInt);
    list.AddNewItem(QStringLiteral("Eichenparkett"), QStringLiteral("0.105"), 13);
    TDataIntegerField field;
    field.SetLookUp(&list);
    struct TCase {
        TValueMode Mode;
        const char *Text;
        bool Passes;
    };
    // The entries' texts pass only while the number stands for an entry; digits always do.
    for (const TCase &c : {TCase{TValueMode::vmItemId, "Eichenparkett", true},
                           TCase{TValueMode::vmItemId, "Standardwert", true},
                           TCase{TValueMode::vmItemId, "Birke", false}, TCase{TValueMode::vmItemId, "13", true},
                           TCase{TValueMode::vmDefault, "Eichenparkett", false},
                           TCase{TValueMode::vmDefault, "13", true}}) {
        field.SetValueMode(c.Mode);
        EXPECT_EQ(field.CheckTextByType(QString::fromLatin1(c.Text), false, false) == 0, c.Passes)
            << c.Text << " mode " << int(c.Mode);
    }
}

TEST(IntegerFieldTest, FormulaFieldKeepsItsFormula)
{
    TDataIntegerField field;
    field.SetFormulaEnabled(true);
    field.SetAsString(QStringLiteral("2*3"));
    EXPECT_EQ(field.GetFormula(), QStringLiteral("2*3"));
    // The text is stored as the formula and evaluated as well: 2*3 gives 6. Editing shows the
    // formula, display shows the result.
    EXPECT_EQ(field.GetAsInteger(), 6);
    EXPECT_EQ(field.GetText(), QStringLiteral("2*3"));
    EXPECT_EQ(field.GetDisplayText(), QStringLiteral("6"));
    // With formulas on, the stream gets the formula text under the String tag; WriteResultValue
    // below writes the number instead.
    EXPECT_EQ(Written(field), Stored(FieldValueTag::String, [](TObjectStream &s) { s.WriteString(QStringLiteral("2*3")); }));
    // Assigning a number replaces the formula with its digits, so formula and value cannot drift
    // apart.
    field.SetAsInteger(7);
    EXPECT_EQ(field.GetFormula(), QStringLiteral("7"));
    EXPECT_EQ(field.GetAsInteger(), 7);
    TObjectStream result;
    field.WriteResultValue(result);
    EXPECT_EQ(result.MemoryData(), Stored(FieldValueTag::Integer, [](TObjectStream &s) { s.WriteInteger(7); }));
    EXPECT_TRUE(field.GetFormulaEnabled());
}

TEST(IntegerFieldTest, DefaultIsShownNotStored)
{
    TDataIntegerField field;
    field.SetDefaultValue(4);
    // The default answers reads while the field's own value stays undefined. That is why IsNull is
    // false and HasNoValue is true at the same time.
    EXPECT_EQ(field.GetAsInteger(), 4);
    EXPECT_FALSE(field.IsNull());
    EXPECT_FALSE(field.IsEmpty());
    EXPECT_TRUE(field.HasNoValue());
    EXPECT_EQ(field.GetText(), QString());
    EXPECT_EQ(field.GetDisplayText(), QStringLiteral("4"));
    // The undefined value is written, not the 4, so a later change of the default still reaches
    // fields that were never filled.
    EXPECT_EQ(Written(field), Stored(FieldValueTag::Integer, [](TObjectStream &s) { s.WriteInteger(UndefInt); }));
    field.SetSetDefaultValueAfterClear(true);
    field.SetAsInteger(9);
    field.Clear();
    // GetOwnAsInteger reads past the default, so 4 here proves that Clear stored it as the value.
    EXPECT_EQ(field.GetOwnAsInteger(), 4);
}

TEST(IntegerFieldTest, NarrowAccessors)
{
    TDataIntegerField field;
    EXPECT_EQ(field.GetAsWord(), UndefWord);
    EXPECT_EQ(field.GetAsByte(), UndefByte);
    field.SetAsInteger(300);
    // The number is cut to its low eight bits: 300 - 256 = 44.
    EXPECT_EQ(field.GetAsByte(), 44);
    // 65535 is the undefined word, so it arrives as UndefInt and not as the number 65535, which an
    // integer could hold.
    field.SetAsWord(65535);
    EXPECT_EQ(field.GetAsInteger(), UndefInt);
    // A defined value first, so that the change to undefined by the byte 255 can be seen.
    field.SetAsInteger(1);
    field.SetAsByte(255);
    EXPECT_EQ(field.GetAsInteger(), UndefInt);
}

TEST(IntegerFieldTest, StoredDefaultValueFollowsTheValue)
{
    TDataIntegerField field;
    field.SetStoreDefaultValue(true);
    field.SetDefaultValue(5);
    field.SetAsInteger(9);
    TObjectStream stream;
    field.WriteValue(stream);
    TDataIntegerField copy;
    // The default follows the value in the stream, so the reading field gets the same setting as
    // the writing one.
    copy.SetStoreDefaultValue(true);
    // Writing leaves the position at the end, so the stream has to be rewound before reading.
    stream.SetPosition(0);
    copy.ReadValue(stream);
    EXPECT_EQ(copy.GetAsInteger(), 9);
    EXPECT_EQ(copy.DefaultValue(), 5);
}

TEST(EventIntegerFieldTest, FormulaHandlerGivesTheValue)
{
    TEventIntegerField field;
    QString formula = QStringLiteral("4+1");
    field.OnGetFormula = [&](TCustomQXField *, QString &text) { text = formula; };
    // Formulas are not switched on yet, but the handler's text already gives the value: 4+1 is 5.
    EXPECT_EQ(field.GetAsInteger(), 5);
    QStringList formulas;
    qint32 stored = UndefInt;
    field.OnSetFormula = [&](TCustomQXField *, const QString &text, bool &) { formulas << text; };
    field.OnSetValue = [&](TCustomQXField *, qint32 value) { stored = value; };
    field.SetDisplayLength(3);
    field.SetFormulaEnabled(true);
    field.SetAsInteger(8);
    EXPECT_EQ(stored, 8);
    // The handler gets the digits padded to the display length of 3, and gets them once for the
    // one assignment.
    EXPECT_EQ(formulas, QStringList({QStringLiteral("  8")}));
}

TEST(PropertyIntegerFieldTest, FormulaPropertySwitchesFormulas)
{
    TPropertyIntegerField field;
    // Naming a formula property switches formulas on and an empty name switches them off, even
    // before an item is linked.
    field.SetFormulaPropertyName(QStringLiteral("Formel"));
    EXPECT_TRUE(field.GetFormulaEnabled());
    field.SetFormulaPropertyName(QString());
    EXPECT_FALSE(field.GetFormulaEnabled());
    // Without a linked item there is no value.
    EXPECT_EQ(field.GetAsInteger(), UndefInt);
    EXPECT_FALSE(field.FormulaAllowed());
}

TEST(WordFieldTest, LimitsAndWidths)
{
    TPropertyWordField word;
    EXPECT_EQ(word.MaxValue(), 65534);
    word.SetMaxValue(65535);
    // 65535 is the undefined word, so the limit is held at 65534. The byte limit is held at 254
    // for the same reason.
    EXPECT_EQ(word.MaxValue(), 65534);
    word.SetMinValue(7);
    EXPECT_EQ(word.MinValue(), 7);
    TDataByteField byte;
    byte.SetMaxValue(255);
    EXPECT_EQ(byte.MaxValue(), 254);
    EXPECT_EQ(word.GetDataKind(), QXDataKind::Word);
    EXPECT_EQ(byte.GetDataKind(), QXDataKind::Byte);
}

TEST(ByteFieldTest, ConversionsBetweenWidths)
{
    TDataByteField field;
    EXPECT_EQ(field.GetAsInteger(), UndefInt);
    EXPECT_EQ(field.GetAsWord(), UndefWord);
    field.SetAsWord(300);
    EXPECT_EQ(field.GetAsByte(), 44);
    // The undefined word leaves the byte undefined too; its low eight bits, 255, are the undefined
    // byte.
    field.SetAsWord(65535);
    EXPECT_TRUE(field.IsNull());
    field.SetAsInteger(200);
    EXPECT_EQ(field.GetAsInteger(), 200);
    // This needs a real translation: cutting -2147483647 to eight bits would give 1, a valid byte.
    field.SetAsInteger(UndefInt);
    EXPECT_EQ(field.GetAsByte(), UndefByte);
    EXPECT_EQ(Written(field), Stored(FieldValueTag::Byte, [](TObjectStream &s) { s.WriteByte(255); }));
}

TEST(ByteFieldTest, FormulaTextIsNotTrimmed)
{
    TDataByteField field;
    field.SetFormulaEnabled(true);
    field.SetDisplayLength(4);
    field.SetAsByte(7);
    // The digits go into the formula with their padding to four places, and evaluating still gives
    // 7.
    EXPECT_EQ(field.GetFormula(), QStringLiteral("   7"));
    EXPECT_EQ(field.GetAsByte(), 7);
}

TEST(ByteFieldTest, HandlerDefaultIsWrittenAsTheValue)
{
    TDataByteField field;
    field.OnGetDefaultValue = [](TCustomQXField *, quint8 &value) { value = 12; };
    EXPECT_EQ(field.GetAsByte(), 12);
    EXPECT_EQ(field.FontColor(), FieldStyleColors().DefaultValueTextColor);
    // A default from the handler counts as a value and is written as 12, unlike the fixed default
    // of the integer field above. Only the text colour still marks it as a default.
    EXPECT_FALSE(field.HasNoValue());
    EXPECT_EQ(Written(field), Stored(FieldValueTag::Byte, [](TObjectStream &s) { s.WriteByte(12); }));
}

// An item with a count, its resolved default and its formula, and a code word.
class TCountItem : public TLinesItem {
    // The bound tests name these properties as strings, so renaming one means changing those
    // strings too. Having this type in a source file is also why the moc file is included at the
    // end.
    Q_GADGET
    Q_PROPERTY(qint32 Count READ GetCount WRITE SetCount)
    Q_PROPERTY(qint32 ResolvedCount READ GetResolvedCount)
    Q_PROPERTY(QString CountFormula READ GetCountFormula WRITE SetCountFormula)
    Q_PROPERTY(qint32 Code READ GetCode WRITE SetCode)
    ZRG_LINES_ITEM()
public:
    qint32 GetCount() const { return Count; }
    void SetCount(qint32 value) { Count = value; }
    // Read-only as a property; the tests set Resolved directly to play a default worked out by the
    // item.
    qint32 GetResolvedCount() const { return Resolved; }
    QString GetCountFormula() const { return Formula; }
    void SetCountFormula(const QString &value) { Formula = value; }
    qint32 GetCode() const { return Code; }
    void SetCode(qint32 value) { Code = value; }

    qint32 Count = UndefInt;
    qint32 Resolved = UndefInt;
    QString Formula;
    // Starts as the undefined word, so a word field bound to it is empty and asks for its default.
    qint32 Code = 65535;
};

ZRG_STREAM_CLASS_INHERITED(TCountItem, TLinesItem)

class PropertyBoundWholeNumbersTest : public ::testing::Test, protected TExampleRecord {
protected:
    // Each test links the item itself, so it can also try a field before the link exists.
    TCountItem Item;
};

TEST_F(PropertyBoundWholeNumbersTest, IntegerFieldEvaluatesTheItemsFormula)
{
    auto *field = Add<TPropertyIntegerField>(QStringLiteral("PF_Count"));
    field->SetValuePropertyName(QStringLiteral("Count"));
    field->SetDefaultValuePropertyName(QStringLiteral("ResolvedCount"));
    field->SetFormulaPropertyName(QStringLiteral("CountFormula"));
    Item.Resolved = 3;
    Record->LinkObject(&Item);
    // Count is undefined and the formula is empty, so the resolved count answers as the default.
    EXPECT_EQ(field->GetAsInteger(), 3);
    EXPECT_TRUE(field->HasNoValue());
    // Writes both properties: the text goes to CountFormula and its result, 6, to Count.
    field->SetFormula(QStringLiteral("2*3"));
    EXPECT_EQ(Item.Formula, QStringLiteral("2*3"));
    EXPECT_EQ(Item.Count, 6);
    // Changed behind the field's back. The next read evaluates the new text and writes 5 back to
    // Count, so the read has to come before the check of Item.Count.
    Item.Formula = QStringLiteral("5");
    EXPECT_EQ(field->GetAsInteger(), 5);
    EXPECT_EQ(Item.Count, 5);
}

TEST_F(PropertyBoundWholeNumbersTest, IntegerFieldWritesItsValueProperty)
{
    auto *field = Add<TPropertyIntegerField>(QStringLiteral("PF_Count"));
    field->SetValuePropertyName(QStringLiteral("Count"));
    int changes = 0;
    field->OnChange = [&](TCustomQXField *) { ++changes; };
    field->SetAsInteger(7);
    EXPECT_EQ(changes, 0) << "no item linked";
    Record->LinkObject(&Item);
    field->SetAsInteger(7);
    // Assigning the value already held raises no second OnChange.
    field->SetAsInteger(7);
    EXPECT_EQ(Item.Count, 7);
    EXPECT_EQ(changes, 1);
}

TEST_F(PropertyBoundWholeNumbersTest, WordDefaultFromHandlerIsWrittenAsValue)
{
    auto *field = Add<TPropertyWordField>(QStringLiteral("PF_Code"));
    field->SetValuePropertyName(QStringLiteral("Code"));
    field->OnGetDefaultValue = [](TCustomQXField *, quint16 &value) { value = 12; };
    Record->LinkObject(&Item);
    EXPECT_EQ(field->GetAsWord(), 12);
    EXPECT_EQ(field->FontColor(), FieldStyleColors().DefaultValueTextColor);
    EXPECT_FALSE(field->HasNoValue());
    EXPECT_EQ(Written(*field), Stored(FieldValueTag::Word, [](TObjectStream &s) { s.WriteWord(12); }));
    field->SetAsWord(300);
    EXPECT_EQ(Item.Code, 300);
    // Reading as a byte keeps the low eight bits of 300, which is 44; the item still holds the
    // full number.
    EXPECT_EQ(field->GetAsByte(), 44);
}

TEST_F(PropertyBoundWholeNumbersTest, LookUpFieldReadsAndWritesTheItem)
{
    TLookUp list;
    list.AddNewItem(QStringLiteral("Eins"), QStringLiteral("E"), 1);
    list.AddNewItem(QStringLiteral("Zwei"), QStringLiteral("Z"), 2);
    auto *field = Add<TPropertyLookUpField>(QStringLiteral("PF_Kind"));
    field->SetLookUp(&list);
    field->SetValuePropertyName(QStringLiteral("Count"));
    field->SetDefaultValuePropertyName(QStringLiteral("ResolvedCount"));
    Item.Resolved = 1;
    Record->LinkObject(&Item);
    EXPECT_EQ(field->GetDisplayText(), QStringLiteral("Eins"));
    EXPECT_TRUE(field->HasNoValue());
    // The caption is turned into the entry's id, so Count receives 2, the id of Zwei.
    field->SetAsString(QStringLiteral("Zwei"));
    EXPECT_EQ(Item.Count, 2);
    EXPECT_EQ(field->GetDisplayText(), QStringLiteral("Zwei"));
}

} // namespace

TEST_F(PropertyBoundWholeNumbersTest, AStoredNaNReadsAsUndefinedInEveryWidth)
{
    // A real value stored for a whole-number field: NaN is no number, so the field is undefined.
    auto nanStream = [] {
        auto stream = std::make_unique<TObjectStream>();
        stream->WriteByte(FieldValueTag::Float);
        stream->WriteDouble(std::numeric_limits<double>::quiet_NaN());
        // Rewound here so that a caller can read at once. The temporary stream lives until the end
        // of the calling statement, long enough for ReadValue.
        stream->SetPosition(0);
        return stream;
    };
    auto *count = Add<TPropertyIntegerField>(QStringLiteral("PF_Count"));
    count->SetValuePropertyName(QStringLiteral("Count"));
    auto *code = Add<TPropertyWordField>(QStringLiteral("PF_Code"));
    code->SetValuePropertyName(QStringLiteral("Code"));
    Record->LinkObject(&Item);
    // Defined values first, so an undefined result can only come from the read. C++ leaves
    // converting NaN to an integer undefined, so it has to be caught before the conversion.
    count->SetAsInteger(5);
    code->SetAsWord(7);
    count->ReadValue(*nanStream());
    code->ReadValue(*nanStream());
    // The item itself holds UndefInt, so the undefined value was written through the bound
    // property.
    EXPECT_EQ(Item.Count, UndefInt);
    EXPECT_EQ(count->GetAsInteger(), UndefInt);
    EXPECT_EQ(code->GetAsWord(), UndefWord);

    TDataIntegerField integer;
    integer.SetAsInteger(5);
    integer.ReadValue(*nanStream());
    EXPECT_EQ(integer.GetAsInteger(), UndefInt);
    TDataByteField byte;
    byte.SetAsByte(9);
    byte.ReadValue(*nanStream());
    EXPECT_EQ(byte.GetAsByte(), UndefByte);
    EXPECT_TRUE(byte.IsNull());
}

#include "IntegerFieldsTest.moc"
