/*
 * Checks the fields that hold real numbers: one keeping its own value, one bound to a property of
 * a linked item, one asking handlers and one that calculates. Entered text is evaluated and stored
 * as a number, as a formula or as both, depending on whether formulas are enabled; on the way out
 * display scale, decimals, pictures and display length shape the text. A value that is not there
 * is UndefReal, for which a default may step in. The fixture fixes the decimal comma and captures
 * message requests, which the expected texts and the checks for shown boxes rely on.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/text/TextFormat.h"
#include "records/fields/FloatFields.h"

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

// An item with an entered and a resolved area and, optionally, the entered formula.
class TAreaItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(double Area READ GetArea WRITE SetArea)
    Q_PROPERTY(double ResolvedArea READ GetResolvedArea)
    Q_PROPERTY(QString AreaFormula READ GetAreaFormula WRITE SetAreaFormula)
    ZRG_LINES_ITEM()
public:
    double GetArea() const { return Area; }
    void SetArea(double value) { Area = value; }
    // Has no setter, neither here nor as a property: the tests use it as a default that fields can
    // read but not write.
    double GetResolvedArea() const { return Resolved; }
    QString GetAreaFormula() const { return Formula; }
    void SetAreaFormula(const QString &value) { Formula = value; }

    // Starts undefined, so a field bound to Area falls back on ResolvedArea until a number is set.
    double Area = UndefReal;
    double Resolved = UndefReal;
    QString Formula;
};

ZRG_STREAM_CLASS_INHERITED(TAreaItem, TLinesItem)

// Whether no box would have been opened (quiet requests are still captured).
bool NoneShown(const TMessageCapture &capture)
{
    // Also true when nothing was captured at all.
    return std::none_of(capture.Requests.begin(), capture.Requests.end(),
                        [](const TMessageBoxRequest &r) { return r.Shown; });
}

// The expected texts are written with a decimal comma, so the separator is set for each test and
// put back afterwards, because it is shared outside the fixture.
class FloatFieldsTest : public ::testing::Test, protected TExampleRecord {
protected:
    // The old separator is read in the initialiser, before the body replaces it.
    FloatFieldsTest() : Previous(DecimalSeparator())
    {
        SetDecimalSeparator(QLatin1Char(','));
        // The last check result also lives outside the fixture; clearing it keeps limits from an
        // earlier test out of this one.
        ClearCheckResult();
    }
    ~FloatFieldsTest() override { SetDecimalSeparator(Previous); }

    // Stores the field values of the whole record, so expected bytes hold for a record with just
    // the one field a test has added.
    static QString StoredBytes(TQXDBRecord *record)
    {
        TObjectStream s;
        s.SetTextWidth(true);
        record->StoreFieldValues(s);
        return ToHex(s.MemoryData());
    }

    QChar Previous;
    // Collects message requests from the start of a test, including quiet ones that open no box.
    TMessageCapture Capture;
};

TEST_F(FloatFieldsTest, RangeOfOneToThreeHundred)
{
    auto *height = Add<TDataFloatField>(QStringLiteral("PF_Height"));
    height->SetMinValue(1);
    height->SetMaxValue(300);
    height->SetNumFp(2);
    height->SetUnits(QStringLiteral("m"));
    // 0,5 lies below the minimum of 1. The check also leaves limits and units behind in
    // LastCheckResult, where the message text can pick them up.
    EXPECT_EQ(height->CheckText(QStringLiteral("0,5"), true, false), ckOutOfRange);
    EXPECT_EQ(LastCheckResult().Min, 1);
    EXPECT_EQ(LastCheckResult().Max, 300);
    EXPECT_EQ(LastCheckResult().Units, QStringLiteral("m"));
    // The expression is evaluated before the range is checked: 2*3 gives 6, which lies within 1 to
    // 300.
    EXPECT_EQ(height->CheckText(QStringLiteral("2*3"), true, false), 0);
    // The limit texts use the field's two decimals and the decimal comma.
    EXPECT_EQ(height->GetMinValueText(), QStringLiteral("1,00"));
    EXPECT_EQ(height->GetMaxValueText(), QStringLiteral("300,00"));
    // Strict: "=" alone in an empty field is an empty field.
    EXPECT_EQ(height->CheckText(QStringLiteral("="), true, false), ckMissing);

    // Minimum above maximum: no range at all.
    height->SetMinValue(5);
    height->SetMaxValue(1);
    EXPECT_EQ(height->GetMinValueText(), QString());
    EXPECT_EQ(height->GetMaxValueText(), QString());
    // Far below both limits, yet accepted, because a minimum of 5 above a maximum of 1 switches
    // the range off.
    EXPECT_EQ(height->CheckText(QStringLiteral("-1e6"), false, false), 0);

    // Limits are themselves limited to 1.1e17 on either side of zero; larger ones are cut to that
    // and not refused.
    height->SetMaxValue(2e17);
    EXPECT_EQ(height->MaxValue(), 1.1e17);
    height->SetMinValue(-2e17);
    EXPECT_EQ(height->MinValue(), -1.1e17);
}

TEST_F(FloatFieldsTest, DisplayScaleAppliesBothWays)
{
    auto *load = Add<TDataFloatField>(QStringLiteral("PF_Load"));
    // The stored number is multiplied for display and divided again on entry: 0.25 shows as 250,
    // and an entered 500 is stored as 0.5.
    load->SetDisplayScale(1000);
    load->SetAsFloat(0.25);
    EXPECT_EQ(load->GetDisplayText(), QStringLiteral("250"));
    // This text ignores the scale and follows the decimals: 0.25 without decimals reads "0", with
    // two "0,25".
    EXPECT_EQ(load->GetOwnAsString(), QStringLiteral("0"));
    load->SetNumFp(2);
    EXPECT_EQ(load->GetOwnAsString(), QStringLiteral("0,25"));
    load->SetText(QStringLiteral("500"));
    EXPECT_EQ(load->GetAsFloat(), 0.5);

    // A scale of 0 could not be divided out again. Both 0 and an undefined scale are replaced by
    // 1.
    load->SetDisplayScale(0);
    EXPECT_EQ(load->DisplayScale(), 1.0);
    load->SetDisplayScale(UndefReal);
    EXPECT_EQ(load->DisplayScale(), 1.0);
}

TEST_F(FloatFieldsTest, PicturesAndDecimals)
{
    auto *area = Add<TDataFloatField>(QStringLiteral("PF_Area"));
    area->SetNumFp(2);
    // With no picture set, both formats are derived from the number of decimals.
    EXPECT_EQ(area->GetDisplayFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(area->GetEditFormat(), QStringLiteral("0.00"));
    area->SetAsFloat(2.005);
    // 2.005 has no exact binary form, so the expected text is computed by FormatReal and not
    // written out with an assumed rounding.
    EXPECT_EQ(area->GetDisplayText(), FormatReal(0, 2, 2.005));
    // Affects the display alone: the third decimal is shown, while the edit text stays at two
    // until the display format is allowed there as well.
    area->SetDisplayFormat(QStringLiteral("0.000"));
    EXPECT_EQ(area->GetDisplayText(), QStringLiteral("2,005"));
    EXPECT_EQ(area->GetText(), FormatReal(0, 2, 2.005)) << "editing keeps the decimals";
    area->SetUseDisplayFormatWhenEditing(true);
    EXPECT_EQ(area->GetText(), QStringLiteral("2,005"));

    // The part behind the semicolon is for negative numbers. The comma in the picture asks for
    // grouping, which appears as a point because the decimal sign is a comma.
    area->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    area->SetAsFloat(-1234.5);
    EXPECT_EQ(area->GetDisplayText(), QStringLiteral("-1.234,50"));

    // Left-justified texts fill the display length.
    area->SetDisplayFormat(QString());
    area->SetUseDisplayFormatWhenEditing(false);
    // "-1234,50" has exactly 8 characters and gets no padding; "1,00" gets four blanks, behind it
    // or in front depending on the alignment.
    area->SetDisplayLength(8);
    area->SetAlignment(TAlignmentEx::taLeftJustify);
    EXPECT_EQ(area->GetDisplayText(), QStringLiteral("-1234,50"));
    area->SetAsFloat(1);
    EXPECT_EQ(area->GetDisplayText(), QStringLiteral("1,00    "));
    area->SetAlignment(TAlignmentEx::taRightJustify);
    EXPECT_EQ(area->GetDisplayText(), QStringLiteral("    1,00"));
}

TEST_F(FloatFieldsTest, WholeNumbersRoundHalvesToEven)
{
    auto *field = Add<TDataFloatField>(QStringLiteral("PF_N"));
    // 2.5 goes down to 2 and 3.5 up to 4, each to the even neighbour. UndefReal is not rounded but
    // becomes the undefined value of the type asked for.
    const struct {
        double Value;
        qint32 Integer;
        quint16 Word;
        quint8 Byte;
    } cases[] = {
        {2.5, 2, 2, 2}, {3.5, 4, 4, 4}, {-0.4, 0, 0, 0}, {UndefReal, UndefInt, UndefWord, UndefByte},
    };
    for (const auto &c : cases) {
        field->SetAsFloat(c.Value);
        EXPECT_EQ(field->GetAsInteger(), c.Integer) << c.Value;
        EXPECT_EQ(field->GetAsWord(), c.Word) << c.Value;
        EXPECT_EQ(field->GetAsByte(), c.Byte) << c.Value;
        EXPECT_EQ(field->GetOwnAsInteger(), c.Integer) << c.Value;
    }
    field->SetAsInteger(7);
    EXPECT_EQ(field->GetAsFloat(), 7.0);
    // The undefined value of each type is translated on the way in as well and must not be stored
    // as an ordinary number.
    field->SetAsWord(UndefWord);
    EXPECT_EQ(field->GetAsFloat(), UndefReal);
    field->SetAsByte(9);
    EXPECT_EQ(field->GetAsFloat(), 9.0);
    field->SetAsInteger(UndefInt);
    EXPECT_TRUE(field->IsNull());
}

TEST_F(FloatFieldsTest, TypedExpressionsBecomeValueOrFormula)
{
    auto *plain = Add<TDataFloatField>(QStringLiteral("PF_Plain"));
    // With formulas off the expression is evaluated and just its result 6 is kept, so enabling
    // them later finds no formula.
    plain->SetAsString(QStringLiteral("2*3"));
    EXPECT_EQ(plain->GetAsFloat(), 6.0);
    plain->SetFormulaEnabled(true);
    EXPECT_EQ(plain->GetFormula(), QString()) << "no formula was kept";

    auto *formula = Add<TDataFloatField>(QStringLiteral("PF_Formula"));
    formula->SetFormulaEnabled(true);
    formula->SetDisplayLength(6);
    formula->SetAsString(QStringLiteral("2*3"));
    EXPECT_EQ(formula->GetFormula(), QStringLiteral("2*3"));
    // Editing shows the formula, display shows its result, right-aligned to the length of 6.
    EXPECT_EQ(formula->GetText(), QStringLiteral("2*3"));
    EXPECT_EQ(formula->GetDisplayText(), QStringLiteral("     6"));
    EXPECT_FALSE(formula->IsEmpty());
    // Setting a number replaces the formula by the number's text, padded to the display length:
    // five blanks and a 7.
    formula->SetAsFloat(7);
    EXPECT_EQ(formula->GetFormula(), QStringLiteral("     7"));
    EXPECT_EQ(formula->GetAsFloat(), 7.0);

    // A formula that cannot be evaluated: no value and no default while it stands.
    formula->SetDefaultValue(1);
    // The failure is reported by the return value alone; the test ends by checking that no box was
    // shown.
    EXPECT_FALSE(formula->SetValueFromFormula(QStringLiteral("2*(")));
    formula->SetFormula(QStringLiteral("2*("));
    // The default of 1 does not step in while the broken formula stands, so the mistake is not
    // hidden behind a plausible number.
    EXPECT_EQ(formula->GetAsFloat(), UndefReal);
    EXPECT_FALSE(formula->HasNoValue());
    EXPECT_TRUE(NoneShown(Capture));
}

TEST_F(FloatFieldsTest, ValueSetIntoAFormulaFieldReadsBackExactly)
{
    // Most rows need more digits than the decimals allow, such as 0.125 with two or a third with
    // none, and some are scaled. The formula text must still carry enough digits to give the same
    // number back.
    const struct {
        int NumFp;
        double Scale;
        double Value;
    } cases[] = {
        {2, 1, 0.125}, {2, 1000, 0.25}, {0, 1, 1.0 / 3}, {3, 0.001, 1234.5678}, {2, 100, 0.07},
        {2, 1000, 0.1234567}, {2, 1, -2.5e-9}, {0, 1, 7},
    };
    for (const auto &c : cases) {
        auto *field = Add<TDataFloatField>(QStringLiteral("PF_Exact"));
        field->SetFormulaEnabled(true);
        field->SetNumFp(c.NumFp);
        field->SetDisplayScale(c.Scale);
        field->SetAsFloat(c.Value);
        // Compared without tolerance on purpose: a formula text rounded to the shown decimals
        // would fail here.
        EXPECT_EQ(field->GetAsFloat(), c.Value) << c.Value << " " << field->GetFormula().toStdString();
        // Evaluating the kept formula once more must not shift the value either.
        EXPECT_TRUE(UpdateFieldFromFormula(*field));
        EXPECT_EQ(field->GetAsFloat(), c.Value) << c.Value;
        // The next row adds a field of the same name, so this one is removed from the record
        // first.
        delete field;
    }
}

TEST_F(FloatFieldsTest, DefaultValuesAndClear)
{
    auto *field = Add<TDataFloatField>(QStringLiteral("PF_Temp"));
    // The default answers GetAsFloat but is not stored: the field still counts as having no value,
    // and GetOwnAsFloat stays undefined.
    field->SetDefaultValue(20);
    EXPECT_EQ(field->GetAsFloat(), 20.0);
    EXPECT_TRUE(field->HasNoValue());
    EXPECT_EQ(field->GetEditFontColor(), FieldStyleColors().DefaultValueTextColor);
    EXPECT_EQ(field->GetText(), QString()) << "a default is not edited";
    EXPECT_EQ(field->GetOwnAsFloat(), UndefReal);

    field->OnGetDefaultValue = [](TCustomQXField *sender, double &value) {
        // A handler reading the field itself gets no default and cannot recurse.
        value = sender->GetAsFloat() == UndefReal ? 21 : 0;
    };
    EXPECT_EQ(field->GetAsFloat(), 21.0);

    field->SetAsFloat(5);
    EXPECT_FALSE(field->HasNoValue());
    // Clear now stores the default as a real value. It is the 20 set on the field, not the 21 from
    // the handler.
    field->SetSetDefaultValueAfterClear(true);
    field->Clear();
    EXPECT_EQ(field->GetOwnAsFloat(), 20.0) << "the default is set after Clear";

    // Assigning the undefined value empties the field without bringing in the default, unlike
    // Clear.
    field->SetAsVariant(UndefReal);
    EXPECT_EQ(field->GetOwnAsFloat(), UndefReal);
    field->SetSetDefaultValueAfterClear(false);
    field->SetAsVariant(QStringLiteral("2,5"));
    EXPECT_EQ(field->GetAsFloat(), 2.5);
    // A text that is no number leaves the old value in place and raises exactly one message.
    field->SetValueVariant(QStringLiteral("abc"));
    EXPECT_EQ(field->GetAsFloat(), 2.5);
    // The mask keeps the low 16 bits of the message number: 67449 becomes 1913.
    EXPECT_EQ(Capture.OnlyEntry(), 67449 & 0xFFFF);
}

TEST_F(FloatFieldsTest, StoredBytes)
{
    auto *value = Add<TDataFloatField>(QStringLiteral("PF_Symbol"));
    value->SetAsFloat(2.5);
    EXPECT_EQ(StoredBytes(Record), QStringLiteral("01 00 00 00 80 95 92 F4 07 00 00 00 00 00 00 04 40"));
    // A cleared field still writes a value, the undefined one, so the record takes as many bytes
    // as before.
    value->Clear();
    EXPECT_EQ(StoredBytes(Record), QStringLiteral("01 00 00 00 80 95 92 F4 07 00 A0 D8 85 57 34 76 C3"));

    // With a formula the text is stored; the default follows when asked for.
    value->SetFormulaEnabled(true);
    value->SetAsString(QStringLiteral("1"));
    value->SetStoreDefaultValue(true);
    value->SetDefaultValue(2.5);
    EXPECT_EQ(StoredBytes(Record), QStringLiteral("01 00 00 00 80 95 92 F4 01 01 00 31 00 00 00 00 00 00 00 04 40"));

    TObjectStream s;
    s.SetTextWidth(true);
    Record->StoreFieldValues(s);
    // Storing leaves the position behind the last byte; loading has to start at the beginning.
    s.SetPosition(0);
    // Built by hand because it belongs to a second record. Its name, its formula setting and its
    // default setting must equal those of the writer, since they decide what the stream holds for
    // it.
    auto *reader = new TDataFloatField(Module.get());
    reader->setObjectName(QStringLiteral("PF_Symbol"));
    reader->SetFormulaEnabled(true);
    reader->SetStoreDefaultValue(true);
    auto *other = new TQXDBRecord(Module.get());
    reader->SetRecord(other);
    other->LoadFieldValues(s);
    EXPECT_EQ(reader->GetFormula(), QStringLiteral("1"));
    EXPECT_EQ(reader->DefaultValue(), 2.5);
}

TEST_F(FloatFieldsTest, ResultValueIsTheStoredNumber)
{
    auto *field = Add<TDataFloatField>(QStringLiteral("PF_Symbol"));
    field->SetFormulaEnabled(true);
    field->SetFormula(QStringLiteral("2*3"));
    TObjectStream s;
    // Writes the evaluated number 6 and not the formula text. The formula setting must be the same
    // afterwards.
    field->WriteResultValue(s);
    EXPECT_EQ(ToHex(s.MemoryData()), QStringLiteral("07 00 00 00 00 00 00 18 40"));
    EXPECT_TRUE(field->GetFormulaEnabled());

    TObjectXMLStream xml;
    // Turning formulas off keeps the result that was already evaluated, and the XML shows it as 6.
    field->SetFormulaEnabled(false);
    field->WriteValueXml(xml);
    EXPECT_TRUE(QString::fromUtf8(xml.XmlData()).contains(QStringLiteral("<PF_Symbol Typ=\"Double\">6</PF_Symbol>")))
        << xml.XmlData().toStdString();
}

TEST_F(FloatFieldsTest, SettingsKeepFormulaAndValue)
{
    QTemporaryDir dir;
    // The settings folders are shared by the whole process, so the old ones are kept and put back
    // at the end.
    const QString oldUser = UserSettingsFolder();
    const QString oldMachine = MachineSettingsFolder();
    SetSettingsFolders(dir.filePath(QStringLiteral("user")), dir.filePath(QStringLiteral("machine")));
    // Called after the folders are set, so that the stores are created in the temporary directory.
    CreateSettingsStores(QStringLiteral("Test_Edition"), QStringLiteral("Test_Version"));
    auto *field = Add<TDataFloatField>(QStringLiteral("PF_Factor"));
    field->SetFormulaEnabled(true);
    field->SetFormula(QStringLiteral("4*2"));
    field->SaveToSettings(QStringLiteral("Options"), 2);

    // A second field of the same name, loaded with the same section and number, so that it finds
    // what the first one saved.
    auto *loaded = Add<TDataFloatField>(QStringLiteral("PF_Factor"));
    loaded->SetFormulaEnabled(true);
    loaded->LoadFromSettings(QStringLiteral("Options"), 2);
    EXPECT_EQ(loaded->GetFormula(), QStringLiteral("4*2"));
    EXPECT_EQ(loaded->GetAsFloat(), 8.0);
    // The stores are released before the folders are switched back and the temporary directory is
    // removed.
    FreeSettingsStores();
    SetSettingsFolders(oldUser, oldMachine);
}

TEST_F(FloatFieldsTest, PropertyFieldFollowsItsItem)
{
    auto *area = Add<TPropertyFloatField>(QStringLiteral("PF_Area"));
    area->SetValuePropertyName(QStringLiteral("Area"));
    area->SetDefaultValuePropertyName(QStringLiteral("ResolvedArea"));
    // Lives on the stack while the record outlives it, which is why the link is taken back at the
    // end of the test.
    TAreaItem item;
    item.Resolved = 2.5;
    EXPECT_EQ(area->GetAsFloat(), UndefReal) << "no item linked";
    EXPECT_FALSE(area->FormulaAllowed());
    Record->LinkObject(&item);
    EXPECT_TRUE(area->FormulaAllowed());
    // Area is undefined, so the default property supplies 2.5; the field's own value stays
    // undefined.
    EXPECT_EQ(area->GetAsFloat(), 2.5);
    EXPECT_EQ(area->GetOwnAsFloat(), UndefReal);
    EXPECT_TRUE(area->HasNoValue());

    int changes = 0;
    area->OnChange = [&](TCustomQXField *) { ++changes; };
    area->SetAsFloat(4);
    EXPECT_EQ(item.Area, 4.0);
    EXPECT_EQ(changes, 1);
    // Compared with the value in the item first, so writing 4 twice fires OnChange once.
    area->SetAsFloat(4);
    EXPECT_EQ(changes, 1) << "an equal value changes nothing";

    // The formula lives in the item when it publishes the property.
    area->SetFormulaPropertyName(QStringLiteral("AreaFormula"));
    // Naming a formula property is enough to enable formulas; nothing else is switched on here.
    EXPECT_TRUE(area->GetFormulaEnabled());
    area->SetAsString(QStringLiteral("3*3"));
    EXPECT_EQ(item.Formula, QStringLiteral("3*3"));
    EXPECT_EQ(item.Area, 9.0);
    // Changed behind the field's back. The next read evaluates 2*2 and returns 4, although Area
    // still held 9.
    item.Formula = QStringLiteral("2*2");
    EXPECT_EQ(area->GetAsFloat(), 4.0) << "the formula is evaluated at every read";
    area->SetAsFloat(0.125);
    EXPECT_EQ(area->GetAsFloat(), 0.125);

    // An item without the formula property keeps only the evaluated value.
    area->SetFormulaPropertyName(QStringLiteral("Missing"));
    area->SetAsString(QStringLiteral("5*5"));
    // Still the text from the earlier SetAsFloat(0.125): the new expression did not reach the
    // item, only its result 25 did.
    EXPECT_EQ(item.Formula, QStringLiteral("0,125"));
    EXPECT_EQ(area->GetAsFloat(), 25.0);
    EXPECT_TRUE(NoneShown(Capture));
    // Unlinks the item before it goes out of scope; the record must not keep pointing to it.
    Record->LinkObject(nullptr);
}

TEST_F(FloatFieldsTest, EventFieldAsksItsHandlers)
{
    auto *field = Add<TEventFloatField>(QStringLiteral("PF_Event"));
    // Takes the place of the field's own storage: the handlers below read and write these locals,
    // and calls records their order.
    double stored = UndefReal;
    QString formula;
    QStringList calls;
    field->OnGetValue = [&](TCustomQXField *, double &value) { value = stored; };
    field->OnSetValue = [&](TCustomQXField *, double value) {
        stored = value;
        calls << QStringLiteral("value");
    };
    field->OnGetFormula = [&](TCustomQXField *, QString &text) { text = formula; };
    field->OnSetFormula = [&](TCustomQXField *, const QString &text, bool &) {
        formula = text;
        calls << QStringLiteral("formula");
    };
    // Both handlers run, the value first and then the formula, which is empty because formulas are
    // off.
    field->SetAsFloat(3);
    EXPECT_EQ(stored, 3.0);
    EXPECT_EQ(formula, QString()) << "no formula without FormulaEnabled";
    EXPECT_EQ(calls, QStringList({QStringLiteral("value"), QStringLiteral("formula")}));

    field->SetFormulaEnabled(true);
    field->SetAsString(QStringLiteral("2*4"));
    EXPECT_EQ(formula, QStringLiteral("2*4"));
    EXPECT_EQ(field->GetAsFloat(), 8.0);

    // Without OnGetValue the formula gives the value.
    field->OnGetValue = nullptr;
    // No value handler is left, so the formula text is evaluated on the read: 3*3 gives 9. Without
    // a formula handler too, the value is undefined.
    formula = QStringLiteral("3*3");
    EXPECT_EQ(field->GetOwnAsFloat(), 9.0);
    field->OnGetFormula = nullptr;
    EXPECT_EQ(field->GetOwnAsFloat(), UndefReal);
}

TEST_F(FloatFieldsTest, CalculatedFieldComputesAtEveryRead)
{
    auto *sum = Add<TCalculatedField>(QStringLiteral("PF_Sum"));
    // With nothing to calculate the display is five blanks, not an empty text.
    sum->SetDisplayLength(5);
    EXPECT_EQ(sum->GetDataKind(), QXDataKind::CalculatedFloat);
    EXPECT_TRUE(sum->GetReadOnly());
    EXPECT_EQ(sum->GetDisplayText(), QStringLiteral("     "));
    // Ignored because the field is read-only from the start, without being set so.
    sum->SetText(QStringLiteral("5"));
    EXPECT_EQ(sum->GetAsFloat(), UndefReal) << "it cannot be edited";

    double source = 1.5;
    // Refers to the local by reference, so changing source from 1.5 to 2 moves the result from 3
    // to 4 at the next read. No result is kept, which is why Clear has no effect either.
    sum->OnCalculate = [&](TCustomQXField *, double &result) { result = source * 2; };
    EXPECT_EQ(sum->GetAsFloat(), 3.0);
    source = 2;
    EXPECT_EQ(sum->GetAsFloat(), 4.0);
    sum->Clear();
    EXPECT_EQ(sum->GetAsFloat(), 4.0);
    EXPECT_TRUE(sum->Refresh());
}

TEST_F(FloatFieldsTest, PublishedByName)
{
    TDataFloatField data;
    TPropertyFloatField property;
    TEventFloatField event;
    TCalculatedField calculated;
    // indexOfProperty returns -1 for an unknown name. Settings are copied between fields by these
    // names, so renaming a property breaks the copy without a compile error.
    for (const char *name : {"NumFp", "DisplayScale", "MaxValue", "MinValue", "Increment", "DefaultValue",
                             "FormulaEnabled", "Value", "Formula", "StoreDefaultValue", "ReadOnly", "LookUp"})
        EXPECT_GE(data.metaObject()->indexOfProperty(name), 0) << name;
    for (const char *name : {"ValueProperty", "DefaultValueProperty", "FormulaProperty", "Increment"})
        EXPECT_GE(property.metaObject()->indexOfProperty(name), 0) << name;
    // The bound field leaves FormulaEnabled out, since its formula property name decides that; the
    // event field publishes it.
    EXPECT_LT(property.metaObject()->indexOfProperty("FormulaEnabled"), 0);
    EXPECT_GE(event.metaObject()->indexOfProperty("FormulaEnabled"), 0);
    EXPECT_LT(calculated.metaObject()->indexOfProperty("DefaultValue"), 0);
    EXPECT_LT(data.metaObject()->indexOfProperty("InherNumOptions"), 0);

    // Copying by name reaches the field's own setters.
    ASSERT_TRUE(data.setProperty("MaxValue", 2e17));
    EXPECT_EQ(data.MaxValue(), 1.1e17);
    ASSERT_TRUE(data.setProperty("Value", 2.5));
    EXPECT_EQ(data.GetAsFloat(), 2.5);
}

} // namespace

#include "FloatFieldsTest.moc"
