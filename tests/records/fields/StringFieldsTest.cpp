/*
 * Puts fields into an example record and checks how string fields hold, show, store and validate
 * text. A test adds fields, sets values or handlers, then compares readings that may differ: the
 * field's own text, the text with a default filled in, and the displayed text. Byte checks write
 * the whole record to a stream and compare it as hex. TNamedItem serves the property field, which
 * reaches its data by property name and has nothing to read or write until the item is linked to
 * the record.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"

#include <memory>

namespace {

// An item with an entered name and the name it resolves when none was entered.
class TNamedItem : public TLinesItem {
    // The gadget is declared in a source file, so its meta-object code has to come in through the
    // .moc include at the end.
    Q_GADGET
    Q_PROPERTY(QString Name READ GetName WRITE SetName)
    Q_PROPERTY(QString ResolvedName READ GetResolvedName)
    ZRG_LINES_ITEM()
public:
    QString GetName() const { return Name; }
    void SetName(const QString &value) { Name = value; }
    QString GetResolvedName() const { return Resolved; }

    QString Name;
    QString Resolved;
};

ZRG_STREAM_CLASS_INHERITED(TNamedItem, TLinesItem)

class StringFieldsTest : public ::testing::Test, protected TExampleRecord {
protected:
    // Writer is declared before Scope, so it exists when Scope takes its address and is destroyed
    // after it. The last check result is reached through a free function, not the fixture, so it
    // is cleared here to keep an earlier test's result out.
    StringFieldsTest() : Scope(&Writer) { ClearCheckResult(); }
    // Stores the whole record and returns its bytes as hex. With the text width set, a character
    // takes two bytes, low byte first: "A1" appears as 41 00 31 00 after a two-byte length.
    QString StoredBytes()
    {
        TObjectStream s;
        s.SetTextWidth(true);
        Record->StoreFieldValues(s);
        return ToHex(s.MemoryData());
    }

    TErrorsWriter Writer;
    TErrorsWriterScope Scope;
    TMessageCapture Capture;
};

TEST_F(StringFieldsTest, OwnDefaultTextCountsAsAValue)
{
    auto *name = Add<TDataStringField>(QStringLiteral("PF_Name"));
    name->SetDefaultValue(QStringLiteral("ABC"));
    EXPECT_EQ(name->GetDisplayText(), QStringLiteral("ABC"));
    EXPECT_EQ(name->GetText(), QStringLiteral("ABC"));
    EXPECT_FALSE(name->HasNoValue());
    EXPECT_NE(name->GetEditFontColor(), FieldStyleColors().DefaultValueTextColor);
}

TEST_F(StringFieldsTest, HandlerDefaultIsShownAsADefault)
{
    auto *name = Add<TDataStringField>(QStringLiteral("PF_Name"));
    name->OnGetDefaultValue = [](TCustomQXField *sender, QString &text) {
        // Reading the field itself from its default handler gets no default.
        text = sender->GetAsString().isEmpty() ? QStringLiteral("ABC") : QStringLiteral("loop");
    };
    EXPECT_EQ(name->GetDisplayText(), QStringLiteral("ABC"));
    EXPECT_EQ(name->GetEditFontColor(), FieldStyleColors().DefaultValueTextColor);
    // The handler's text reaches the display alone. The value stays empty, unlike in the test
    // above, where the field's own default is returned by GetText too.
    EXPECT_EQ(name->GetText(), QString());
    EXPECT_TRUE(name->HasNoValue());

    // Only the own value is stored: after count and name id, tag 1 and the empty text.
    EXPECT_EQ(StoredBytes().mid(8 * 3), QStringLiteral("01 00 00"));
}

TEST_F(StringFieldsTest, ListBytesOfTheSymbolField)
{
    auto *symbol = Add<TDataStringField>(QStringLiteral("PF_Symbol"));
    auto *flag = Add<TTestBoolField>(QStringLiteral("PF_NotUpdated"));
    symbol->SetAsString(QStringLiteral("A1"));
    flag->Value = true;
    // A four-byte count of 2 comes first, then for either field a four-byte name id, a tag and the
    // value: tag 01 with length 2 and the letters A and 1, then tag 06 with 01 for true.
    EXPECT_EQ(StoredBytes(), QStringLiteral("02 00 00 00 80 95 92 F4 01 02 00 41 00 31 00 18 DC 1F 8D 06 01"));

    // With StoreDefaultValue the default text follows the value, and comes back.
    symbol->SetStoreDefaultValue(true);
    symbol->SetDefaultValue(QStringLiteral("B"));
    const QString bytes = StoredBytes();
    EXPECT_EQ(bytes, QStringLiteral("02 00 00 00 80 95 92 F4 01 02 00 41 00 31 00 01 00 42 00 18 DC 1F 8D 06 01"));
    TObjectStream s;
    s.SetTextWidth(true);
    Record->StoreFieldValues(s);
    // The stream is rewound and both texts are emptied before loading, so A1 and B can only have
    // come from the stored bytes.
    s.SetPosition(0);
    symbol->SetAsString(QString());
    symbol->SetDefaultValue(QString());
    Record->LoadFieldValues(s);
    EXPECT_EQ(symbol->GetAsString(), QStringLiteral("A1"));
    EXPECT_EQ(symbol->DefaultValue(), QStringLiteral("B"));
}

TEST_F(StringFieldsTest, BooleansAndNumbersAsText)
{
    auto *text = Add<TDataStringField>(QStringLiteral("PF_Text"));
    text->SetAsBoolean(false);
    EXPECT_EQ(text->GetAsString(), QStringLiteral("F"));
    text->SetAsBoolean(true);
    EXPECT_EQ(text->GetAsString(), QStringLiteral("T"));
    EXPECT_TRUE(text->GetAsBoolean());
    text->SetAsString(QStringLiteral("t"));
    EXPECT_FALSE(text->GetAsBoolean()) << "only the capital letter counts";
    EXPECT_EQ(text->GetAsBooleanExt(), 0);

    // -1 and UndefTriState both become the empty text, so -1 does not survive the round trip: it
    // is read back as UndefTriState.
    const struct {
        qint8 Value;
        const char *Text;
        qint8 Back;
    } tri[] = {{1, "T", 1}, {0, "F", 0}, {-1, "", UndefTriState}, {UndefTriState, "", UndefTriState}};
    for (const auto &c : tri) {
        text->SetAsBooleanExt(c.Value);
        EXPECT_EQ(text->GetAsString(), QString::fromLatin1(c.Text)) << int(c.Value);
        EXPECT_EQ(text->GetAsBooleanExt(), c.Back) << int(c.Value);
    }

    // Integers are padded on the left to the display length: 5 becomes three blanks and the digit,
    // and an undefined integer becomes four blanks that read back as undefined. Floats get no
    // padding: 2.5 gives just "2,5", an undefined one the empty text.
    text->SetDisplayLength(4);
    text->SetAsInteger(5);
    EXPECT_EQ(text->GetAsString(), QStringLiteral("   5"));
    EXPECT_EQ(text->GetAsInteger(), 5);
    text->SetAsInteger(UndefInt);
    EXPECT_EQ(text->GetAsString(), QStringLiteral("    "));
    EXPECT_EQ(text->GetAsInteger(), UndefInt);
    text->SetAsFloat(2.5);
    EXPECT_EQ(text->GetAsString(), QStringLiteral("2,5"));
    EXPECT_EQ(text->GetAsFloat(), 2.5);
    text->SetAsFloat(UndefReal);
    EXPECT_EQ(text->GetAsString(), QString());
    // The numeric getters evaluate the text as an expression, so "2*3" reads as 6 through the
    // float, word and byte getters.
    text->SetAsString(QStringLiteral("2*3"));
    EXPECT_EQ(text->GetAsFloat(), 6.0);
    EXPECT_EQ(text->GetAsWord(), 6);
    EXPECT_EQ(text->GetAsByte(), 6);
    text->SetAsVariant(QVariant(12));
    EXPECT_EQ(text->GetAsString(), QStringLiteral("12"));
    EXPECT_TRUE(UpdateFieldFromFormula(*text));
    EXPECT_EQ(text->GetAsString(), QStringLiteral("12"));
}

TEST_F(StringFieldsTest, MultiLineTextsShowBlanks)
{
    auto *note = Add<TDataStringField>(QStringLiteral("PF_Note"));
    note->SetMultyLine(true);
    note->SetAsString(QStringLiteral("a|b"));
    EXPECT_EQ(note->GetDisplayText(), QStringLiteral("a b"));
    EXPECT_EQ(note->GetText(), QStringLiteral("a|b"));
}

TEST_F(StringFieldsTest, StrictCheckAndHandlerRefusal)
{
    auto *name = Add<TDataStringField>(QStringLiteral("PF_Name"));
    name->SetCaption(QStringLiteral("Name"));
    EXPECT_EQ(name->CheckText(QString(), true, false), ckMissing);
    EXPECT_EQ(LastCheckResult().ValueKind, vkString);
    EXPECT_EQ(name->CheckText(QStringLiteral("x"), true, false), 0);
    EXPECT_EQ(name->CheckText(QString(), false, false), 0);

    // The handler refuses with 5 and the caller receives 5 + 64 = 69. The refusal is recorded as
    // ckInvalidValue together with the refused text, and one message is requested even though the
    // handler itself sees showErrMsg as false.
    name->OnCheckText = [](TCustomQXField *, bool showErrMsg, bool, const QString &, quint8 &result, bool &) {
        EXPECT_FALSE(showErrMsg);
        result = 5;
    };
    TSilentMessageCapture silent;
    TMessageCapture &shown = silent.Capture;
    EXPECT_EQ(name->CheckText(QStringLiteral("abc"), false, true), 5 + 64);
    EXPECT_EQ(LastCheckResult().Kind(), ckInvalidValue);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("abc"));
    EXPECT_EQ(shown.Requests.size(), 1);
}

TEST_F(StringFieldsTest, EventFieldUsesTheTextHandlers)
{
    auto *field = Add<TEventStringField>(QStringLiteral("PF_Event"));
    QString value;
    int writes = 0;
    field->OnGetText = [&](TCustomQXField *, QString &text, bool, bool &) { text = value; };
    field->OnSetText = [&](TCustomQXField *, const QString &text, bool &) {
        value = text;
        ++writes;
    };
    field->SetAsString(QStringLiteral("abc"));
    EXPECT_EQ(value, QStringLiteral("abc"));
    // Neither of these two calls reaches OnSetText: the first repeats the text OnGetText reports,
    // and TwoLineFeeds is dropped, so writes stays at 1.
    field->SetAsString(QStringLiteral("abc"));
    field->SetAsString(TwoLineFeeds);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(field->GetAsString(), QStringLiteral("abc"));

    field->SetDefaultValue(QStringLiteral("D"));
    field->OnGetText = [](TCustomQXField *, QString &, bool, bool &useDefault) { useDefault = true; };
    EXPECT_EQ(field->GetOwnAsString(), QString());
    EXPECT_EQ(field->GetAsString(), QStringLiteral("D"));
}

TEST_F(StringFieldsTest, PropertyFieldReadsAndWritesTheItem)
{
    auto *name = Add<TPropertyStringField>(QStringLiteral("PF_Name"));
    name->SetValuePropertyName(QStringLiteral("Name"));
    name->SetDefaultValuePropertyName(QStringLiteral("ResolvedName"));
    name->SetAsString(QStringLiteral("ignored"));
    EXPECT_EQ(name->GetAsString(), QString()) << "no item linked";

    TNamedItem item;
    item.Resolved = QStringLiteral("Raum 1");
    Record->LinkObject(&item);
    // Name is still empty, so the text comes from ResolvedName. It counts as a default: HasNoValue
    // stays true until Name itself is written.
    EXPECT_EQ(name->GetAsString(), QStringLiteral("Raum 1"));
    EXPECT_TRUE(name->HasNoValue());
    EXPECT_EQ(name->GetOwnAsString(), QString());
    name->SetAsString(QStringLiteral("Bad"));
    EXPECT_EQ(item.Name, QStringLiteral("Bad"));
    EXPECT_FALSE(name->HasNoValue());
    EXPECT_TRUE(name->FormulaAllowed());
    // The item is a local while the record belongs to the fixture, so the link is cut before the
    // item is destroyed.
    Record->LinkObject(nullptr);
}

TEST_F(StringFieldsTest, LabelFieldIsNeverStoredAndAlwaysValid)
{
    auto *label = Add<TLabelField>(QStringLiteral("L_Title"));
    label->SetCaption(QStringLiteral("Heizkörper"));
    // The label ignores this switch, so the record stores a count of 0 and no field bytes. Its
    // text is the caption, which is why Clear takes nothing away.
    label->SetStoreEnabled(true);
    EXPECT_FALSE(label->GetStoreEnabled());
    EXPECT_FALSE(label->GetStoreForResEnabled());
    EXPECT_TRUE(label->GetReadOnly());
    EXPECT_TRUE(label->GetRequired());
    EXPECT_EQ(label->GetAsString(), QStringLiteral("Heizkörper"));
    EXPECT_FALSE(label->IsNull());
    EXPECT_FALSE(label->HasNoValue());
    EXPECT_EQ(StoredBytes(), QStringLiteral("00 00 00 00"));
    EXPECT_TRUE(label->CheckData(1, 0, QString()));
    EXPECT_TRUE(label->CheckDataEx(1, 0, {}));
    EXPECT_EQ(label->CheckText(QString(), true, true), 0);
    label->Clear();
    EXPECT_EQ(label->GetAsString(), QStringLiteral("Heizkörper"));
}

TEST_F(StringFieldsTest, PublishedByName)
{
    TDataStringField data;
    TPropertyStringField property;
    // indexOfProperty gives -1 for an unknown name and also finds inherited properties, so the
    // negative result for the label's ReadOnly means that no base class publishes it either.
    for (const char *name : {"ReadOnly", "Cat", "ReplacerCat", "LenCompare", "BuildingItemNoCompare", "LookUp",
                             "MultyLine", "FormulaEnabled", "DisplayFormat", "EditFormat", "DefaultValue", "Text",
                             "StoreDefaultValue"})
        EXPECT_GE(data.metaObject()->indexOfProperty(name), 0) << name;
    for (const char *name : {"ValueProperty", "DefaultValueProperty"})
        EXPECT_GE(property.metaObject()->indexOfProperty(name), 0) << name;
    ASSERT_TRUE(data.setProperty("LenCompare", true));
    EXPECT_TRUE(data.HasFlag(QXFieldFlags::LenCompare));
    TLabelField label;
    EXPECT_LT(label.metaObject()->indexOfProperty("ReadOnly"), 0);
    EXPECT_GE(label.metaObject()->indexOfProperty("Caption"), 0);
}

} // namespace

#include "StringFieldsTest.moc"
