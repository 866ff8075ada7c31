/*
 * Checks fields whose number stands for an entry of a look-up list, from typed text to the stored
 * number and back to the displayed text. The return setting chooses which text of an entry is
 * matched and shown, and the value mode chooses whether its id or its position is stored. The
 * fixture shares one list and one field among most tests; the last tests use handler-driven and
 * property-bound fields. Several tests set a known value first, so that a rejected text or a clear
 * shows up as a change.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"

#include "lib/messages/CheckResult.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUpItems.h"

#include <gtest/gtest.h>

namespace {

class LookUpFieldTest : public ::testing::Test {
protected:
    LookUpFieldTest()
    {
        List.SetCaption(QStringLiteral("Raumarten"));
        // The ids 5 and 9 differ from the positions 0 and 1, so a mix-up of id and position cannot
        // pass unnoticed.
        List.AddNewItem(QStringLiteral("Wohnen"), QStringLiteral("WO"), 5, QStringLiteral("Wohnraum"));
        List.AddNewItem(QStringLiteral("Bad"), QStringLiteral("BA"), 9, QStringLiteral("Badezimmer"));
        Field.setObjectName(QStringLiteral("LF_Room"));
        Field.SetCaption(QStringLiteral("Raumart"));
        Field.SetLookUp(&List);
    }

    static QByteArray Written(TCustomQXField &field)
    {
        TObjectStream stream;
        field.WriteValue(stream);
        return stream.MemoryData();
    }
    // Builds the bytes expected from Written: the type tag, then the number as an integer.
    static QByteArray Tagged(quint8 tag, qint32 value)
    {
        TObjectStream stream;
        stream.WriteByte(tag);
        stream.WriteInteger(value);
        return stream.MemoryData();
    }

    // Declared before Field, which holds its address. Members are destroyed in reverse order, so
    // the list outlives the field.
    TLookUp List;
    TDataLookUpField Field;
};

struct TTextCase {
    TReturnStr ReturnStr;
    bool Accept;
    const char *Text;
    qint32 Expected;
};

TEST_F(LookUpFieldTest, TypedTextsMapToEntryIds)
{
    // The number 7 is no entry, so it is stored only when other values are accepted. Keller is
    // neither an entry nor a number and gives UndefInt even then. The lower-case ba finds BA, so
    // case does not matter there.
    const TTextCase cases[] = {
        {TReturnStr::rsCaption, false, "Bad", 9},
        {TReturnStr::rsCaption, false, "7", UndefInt},
        {TReturnStr::rsCaption, true, "7", 7},
        {TReturnStr::rsCaption, true, "Keller", UndefInt},
        {TReturnStr::rsHint, false, "Badezimmer", 9},
        {TReturnStr::rsIdStr, false, "ba", 9},
        {TReturnStr::rsId, false, "5", 5},
        {TReturnStr::rsId, false, "6", UndefInt},
        {TReturnStr::rsId, false, "Bad", UndefInt},
    };
    for (const TTextCase &c : cases) {
        Field.SetLookUpReturnStr(c.ReturnStr);
        Field.SetAcceptNotLookUpValues(c.Accept);
        // 1234 belongs to no entry, so a rejected text has to replace it with UndefInt to pass.
        Field.SetAsInteger(1234);
        Field.SetAsString(QString::fromUtf8(c.Text));
        EXPECT_EQ(Field.GetAsInteger(), c.Expected) << c.Text << " accept " << c.Accept;
    }
}

TEST_F(LookUpFieldTest, AcceptedNumberThatIsNoEntryShowsItsDigits)
{
    Field.SetAcceptNotLookUpValues(true);
    Field.SetAsString(QStringLiteral("7"));
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("7"));
    // The setting also governs display: a number without an entry now shows nothing.
    Field.SetAcceptNotLookUpValues(false);
    EXPECT_EQ(Field.GetDisplayText(), QString());
}

TEST_F(LookUpFieldTest, ItemIndexModeTakesPositions)
{
    Field.SetValueMode(TValueMode::vmItemIndex);
    Field.SetAsString(QStringLiteral("Bad"));
    EXPECT_EQ(Field.GetAsInteger(), 1);
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("Bad"));
    EXPECT_EQ(Field.ValueAsLookUpItemHint(), QStringLiteral("Badezimmer"));
    Field.SetAsString(QStringLiteral("Keller"));
    EXPECT_EQ(Field.GetAsInteger(), -1);
    // In this mode -1 means that no entry was found, and the field counts as null.
    EXPECT_TRUE(Field.IsNull());
    EXPECT_EQ(Field.ValueAsLookUpItem(), nullptr);
}

TEST_F(LookUpFieldTest, TwoLineFeedsChangeNothing)
{
    Field.SetAsInteger(5);
    Field.SetAsString(TwoLineFeeds);
    EXPECT_EQ(Field.GetAsInteger(), 5);
}

TEST_F(LookUpFieldTest, NullFieldShowsAnEntryListedForTheUndefinedValue)
{
    EXPECT_EQ(Field.GetDisplayText(), QString());
    // The display looks up the undefined value like any other number, so an entry with that id
    // gives its caption while the field stays null.
    List.AddNewItem(QStringLiteral("(keine)"), QStringLiteral("-"), UndefInt);
    EXPECT_TRUE(Field.IsNull());
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("(keine)"));
}

TEST_F(LookUpFieldTest, DisplayFormatWrapsTheDisplayedTextOnly)
{
    Field.SetDisplayFormat(QStringLiteral("[%s]"));
    Field.SetAsInteger(9);
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("[Bad]"));
    EXPECT_EQ(Field.GetText(), QStringLiteral("Bad"));
    // GetAsString follows the displayed text with its brackets, not the edit text.
    EXPECT_EQ(Field.GetAsString(), QStringLiteral("[Bad]"));
}

TEST_F(LookUpFieldTest, DisplayTextIsFittedToTheDisplayLength)
{
    Field.SetDisplayLength(6);
    Field.SetAsInteger(9);
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("Bad   "));
    Field.SetLookUpReturnStr(TReturnStr::rsNo);
    // No text of the entry is shown in this setting, but the result still fills six places.
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("      "));
}

TEST_F(LookUpFieldTest, DefaultIsShownButNotEditedNorStored)
{
    Field.SetDefaultValue(5);
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("Wohnen"));
    EXPECT_EQ(Field.FontColor(), FieldStyleColors().DefaultValueTextColor);
    EXPECT_EQ(Field.GetText(), QString());
    EXPECT_TRUE(Field.HasNoValue());
    // The stream gets the undefined value, so the default 5 is not stored as if it had been
    // chosen.
    EXPECT_EQ(Written(Field), Tagged(FieldValueTag::LookUp, UndefInt));
    Field.SetAsInteger(9);
    EXPECT_FALSE(Field.HasNoValue());
    EXPECT_EQ(Written(Field), Tagged(FieldValueTag::LookUp, 9));
}

TEST_F(LookUpFieldTest, DefaultFromHandlerAndNoRecursion)
{
    Field.SetDefaultValue(5);
    // A handler that reads the field itself gets no default while one is computed.
    Field.OnGetDefaultValue = [](TCustomQXField *sender, qint32 &value) {
        // The inner read gives UndefInt, so the handler answers 9. Had it returned the fixed
        // default 5, the result would be 0.
        value = sender->GetAsInteger() == UndefInt ? 9 : 0;
    };
    EXPECT_EQ(Field.GetAsInteger(), 9);
}

TEST_F(LookUpFieldTest, ClearCanSetTheDefault)
{
    Field.SetAsInteger(9);
    Field.SetDefaultValue(5);
    Field.SetSetDefaultValueAfterClear(true);
    Field.Clear();
    // Read past the default, so 5 here is a stored value that Clear put in place of 9.
    EXPECT_EQ(Field.GetOwnAsInteger(), 5);
}

TEST_F(LookUpFieldTest, VariantOfTheUndefinedIntegerClears)
{
    Field.SetAsInteger(9);
    // A variant that holds the undefined integer clears the field just as an empty one would be
    // expected to look afterwards: no own value is left.
    Field.SetAsVariant(QVariant(UndefInt));
    EXPECT_EQ(Field.GetOwnAsInteger(), UndefInt);
    Field.SetAsVariant(QVariant(5));
    EXPECT_EQ(Field.GetAsVariant(), QVariant(5));
}

TEST_F(LookUpFieldTest, ChecksOfTypedTexts)
{
    TSilentMessages silent;
    TMessageCapture capture(true);
    EXPECT_EQ(Field.CheckTextByType(QStringLiteral("  "), false, true), 0);
    // Blanks around the text are ignored, so this still matches the entry Bad.
    EXPECT_EQ(Field.CheckTextByType(QStringLiteral(" Bad "), false, true), 0);
    EXPECT_EQ(Field.CheckTextByType(QStringLiteral("7"), false, false), ckNotInList);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("7"));
    EXPECT_TRUE(capture.Requests.isEmpty());
    capture.Requests.clear();
    Field.SetAcceptNotLookUpValues(true);
    EXPECT_EQ(Field.CheckTextByType(QStringLiteral("7"), false, false), 0);
    // Accepting other values covers numbers only. A word that is no entry is still refused, and
    // with the last argument true a message is requested.
    EXPECT_EQ(Field.CheckTextByType(QStringLiteral("Keller"), false, true), ckNotInList);
    // The report names the text and the field.
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Keller")));
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Raumart")));
}

TEST_F(LookUpFieldTest, CheckTextAsksTheHandlerFirst)
{
    QString seen;
    Field.OnCheckText = [&](TCustomQXField *, bool, bool, const QString &text, quint8 &result, bool &useDefault) {
        seen = text;
        result = 0;
        // Only Keller is passed on to the default check. Garage is no entry either, but passes on
        // the handler's 0.
        useDefault = text == QStringLiteral("Keller");
    };
    EXPECT_EQ(Field.CheckText(QStringLiteral(" Garage "), false, false), 0);
    // The handler receives the text without its outer blanks.
    EXPECT_EQ(seen, QStringLiteral("Garage"));
    EXPECT_EQ(Field.CheckText(QStringLiteral("Keller"), false, false), ckNotInList);
}

TEST_F(LookUpFieldTest, UndefinedValueFailsTheLookUpCheck)
{
    // The stored value is checked along with the text: Bad is a valid caption, yet the result is
    // ckMissing until the field holds a value.
    EXPECT_EQ(Field.CheckLookUpText(QStringLiteral("Bad"), false), ckMissing);
    Field.SetAsInteger(9);
    EXPECT_EQ(Field.CheckLookUpText(QStringLiteral("Bad"), false), 0);
}

TEST_F(LookUpFieldTest, WithoutLookUpTextsAreNumbers)
{
    Field.SetLookUp(nullptr);
    Field.SetAsString(QStringLiteral("42"));
    EXPECT_EQ(Field.GetAsInteger(), 42);
    EXPECT_EQ(Field.GetDisplayText(), QStringLiteral("42"));
    Field.SetAsString(QStringLiteral("zwei"));
    EXPECT_EQ(Field.GetAsInteger(), UndefInt);
    // Without a list there is nothing to match against, so the check lets the word pass, although
    // storing it gives UndefInt.
    EXPECT_EQ(Field.CheckTextByType(QStringLiteral("zwei"), false, false), 0);
}

TEST_F(LookUpFieldTest, FormulaHandlerResultIsRounded)
{
    Field.OnGetValueFromFormula = [](TCustomQXField *, const QString &, double &value, bool &ok, bool &useDefault,
                                     bool &) {
        value = 8.6;
        ok = true;
        // Turning the default off keeps the text x from being evaluated; the handler's 8.6 is
        // rounded to 9.
        useDefault = false;
    };
    EXPECT_TRUE(Field.SetValueFromFormula(QStringLiteral("x")));
    EXPECT_EQ(Field.GetAsInteger(), 9);
    Field.OnGetValueFromFormula = [](TCustomQXField *, const QString &, double &, bool &ok, bool &, bool &dontSet) {
        ok = true;
        // Leaves the stored 9 untouched, although the handler reports success.
        dontSet = true;
    };
    Field.SetValueFromFormula(QStringLiteral("1"));
    EXPECT_EQ(Field.GetAsInteger(), 9);
}

TEST_F(LookUpFieldTest, StoredDefaultValueFollowsTheValue)
{
    Field.SetStoreDefaultValue(true);
    Field.SetDefaultValue(5);
    Field.SetAsInteger(9);
    TObjectStream stream;
    Field.WriteValue(stream);
    TDataLookUpField copy;
    copy.SetStoreDefaultValue(true);
    stream.SetPosition(0);
    copy.ReadValue(stream);
    EXPECT_EQ(copy.GetAsInteger(), 9);
    EXPECT_EQ(copy.DefaultValue(), 5);
    // The copy has read the whole stream, so nothing of the value or the default is left over.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
}

TEST(EventLookUpFieldTest, ValueGoesThroughTheHandlers)
{
    qint32 stored = UndefInt;
    int changes = 0;
    TEventLookUpField field;
    field.SetAsInteger(3);
    field.OnGetValue = [&](TCustomQXField *, qint32 &value) { value = stored; };
    field.OnSetValue = [&](TCustomQXField *, qint32 value) { stored = value; };
    field.OnChange = [&](TCustomQXField *) { ++changes; };
    // The getter still reports UndefInt, so 3 is new and is stored. The second call reads 3 back,
    // finds no difference and raises no further change.
    field.SetAsInteger(3);
    field.SetAsInteger(3);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field.GetDataKind(), QXDataKind::LookUp);
}

TEST(LookUpFieldPropertiesTest, PublishedUnderTheirNames)
{
    TDataLookUpField field;
    // The names are looked up as strings at run time, so a renamed property would still compile
    // and only show up here.
    for (const char *name : {"LookUp", "ValueMode", "AcceptNotLookUpValues", "DefaultValue", "Value",
                             "StoreDefaultValue", "SetDefaultValueAfterClear"})
        EXPECT_GE(field.metaObject()->indexOfProperty(name), 0) << name;
    EXPECT_TRUE(field.setProperty("AcceptNotLookUpValues", true));
    EXPECT_TRUE(field.AcceptNotLookUpValues());
    TPropertyLookUpField bound;
    EXPECT_GE(bound.metaObject()->indexOfProperty("ValueProperty"), 0);
    EXPECT_GE(bound.metaObject()->indexOfProperty("DefaultValueProperty"), 0);
}

} // namespace
