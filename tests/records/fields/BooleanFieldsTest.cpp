/*
 * Exercises the two-state and tri-state Boolean fields in their three bindings: own data, event
 * handlers and a property of a linked item. A test adds fields to the fixture's record, drives
 * them through the typed setters or the text path, and then looks at the value, the change count
 * and the captured message boxes. Tri-state fields are also checked for the step from an own value
 * to a default, because the shown value, the stored value and the null state can differ there.
 * Fields belong to the fixture's module, while items, look-ups and controls are often locals that
 * are linked by pointer.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectXMLStream.h"
#include "platform/ImageList.h"
#include "records/fields/BooleanFields.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "records/values/FieldChecks.h"

#include <algorithm>
#include <QPixmap>
#include <memory>

namespace {

// An item with two-state and tri-state switches, as data modules bind them.
class TSwitchItem : public TLinesItem {
    // Makes the properties readable and writable by name, which is how property-bound fields reach
    // them. Broken reads through GetLocked, and ChoosableDerived has no setter since it only
    // supplies a default.
    Q_GADGET
    Q_PROPERTY(bool Detailed READ GetDetailed WRITE SetDetailed)
    Q_PROPERTY(bool Landscape READ GetLandscape WRITE SetLandscape)
    Q_PROPERTY(bool Locked READ GetLocked WRITE SetLocked)
    Q_PROPERTY(bool Broken READ GetLocked WRITE SetBroken)
    Q_PROPERTY(qint8 Choosable READ GetChoosable WRITE SetChoosable)
    Q_PROPERTY(qint8 ChoosableDerived READ GetChoosableDerived)
    ZRG_LINES_ITEM()
public:
    bool GetDetailed() const { return Detailed; }
    void SetDetailed(bool value) { Detailed = value; }
    bool GetLandscape() const { return Landscape; }
    void SetLandscape(bool value) { Landscape = value; }
    bool GetLocked() const { return false; }
    // Drops the value, so a field that reads the property back after writing true still gets
    // false.
    void SetLocked(bool) {}
    // The text of this exception has to turn up as the last argument of the field's error report.
    void SetBroken(bool) { throw Exception(QStringLiteral("kaputt")); }
    qint8 GetChoosable() const { return Choosable; }
    void SetChoosable(qint8 value) { Choosable = value; }
    qint8 GetChoosableDerived() const { return Derived; }

    bool Detailed = false;
    bool Landscape = false;
    qint8 Choosable = UndefTriState;
    qint8 Derived = UndefTriState;
};

ZRG_STREAM_CLASS_INHERITED(TSwitchItem, TLinesItem)

class BooleanFieldTest : public ::testing::Test, protected TExampleRecord {
protected:
    BooleanFieldTest() : TExampleRecord(QStringLiteral("R_Options")) {}
    // Counts the change notifications of Field.
    static int *CountChanges(TCustomQXField *field)
    {
        // The handler shares ownership of the counter, so the returned pointer stays valid as long
        // as the field keeps this handler. A second call for the same field replaces the handler
        // and leaves the earlier pointer dangling.
        auto counter = std::make_shared<int>(0);
        field->OnChange = [counter](TCustomQXField *) { ++*counter; };
        return counter.get();
    }
    // A look-up with "Ja" (Id 1) before "Nein" (Id 0), as the check look-up of the program.
    static void FillCheckLookUp(TLookUp &lookUp)
    {
        // Position and Id run in opposite directions: entry 0 has Id 1 and entry 1 has Id 0. A
        // field that looked entries up by position would therefore show the wrong text.
        lookUp.AddNewItem(QStringLiteral("Ja"), QStringLiteral("J"), 1);
        lookUp.AddNewItem(QStringLiteral("Nein"), QStringLiteral("N"), 0);
    }

    // Catches the boxes that fields raise, with their numbers and arguments. Tests running several
    // cases clear the numbers in between.
    TBoxCapture Boxes;
};

// ------------------------------------------------------------------------------ display texts

TEST_F(BooleanFieldTest, DisplayValuesGiveTheTrueAndTheFalseText)
{
    struct Case {
        const char *values;
        const char *trueText;
        const char *falseText;
    };
    // The text before the first semicolon stands for true and all the rest for false, so
    // "Ein;Aus;Weg" gives "Ein" and "Aus;Weg". Without a semicolon the false text is empty, and an
    // empty setting brings back the built-in pair.
    const Case cases[] = {
        {"J;N", "J", "N"},
        {"Tak", "Tak", ""},
        {"T", "T", ""},
        {";Aus", "", "Aus"},
        {"Ein;Aus;Weg", "Ein", "Aus;Weg"},
        {"", "WAHR", "FALSCH"},
    };
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values);
        // Puts a different pair in first, so a setter that ignored the row's text would leave "x"
        // and "y" and fail.
        field->SetDisplayValues(QStringLiteral("x;y"));
        field->SetDisplayValues(QString::fromUtf8(c.values));
        // DisplayTexts is indexed by the Boolean, 0 for false and 1 for true, while
        // GetBooleanDisplayTexts lists the true text first.
        EXPECT_EQ(field->DisplayTexts()[1], QString::fromUtf8(c.trueText));
        EXPECT_EQ(field->DisplayTexts()[0], QString::fromUtf8(c.falseText));
        EXPECT_EQ(field->GetBooleanDisplayTexts(),
                  QStringList({QString::fromUtf8(c.trueText), QString::fromUtf8(c.falseText)}));
    }
}

TEST_F(BooleanFieldTest, TextsComeFromTheLookUpUnlessDisplayValuesAreSet)
{
    TLookUp check;
    FillCheckLookUp(check);
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    field->SetLookUp(&check);
    // The texts are found by Id: Id 0 fills the false place and Id 1 the true place, although "Ja"
    // was added first.
    EXPECT_EQ(field->DisplayTexts(), (TTextBoolValues{QStringLiteral("Nein"), QStringLiteral("Ja")}));

    // A text whose entry is missing keeps its previous value; Loaded reads the look-up again.
    TLookUp onlyYes;
    onlyYes.AddNewItem(QStringLiteral("Jawohl"), QString(), 1);
    field->SetLookUp(&onlyYes);
    EXPECT_EQ(field->DisplayTexts(), (TTextBoolValues{QStringLiteral("Nein"), QStringLiteral("Jawohl")}));
    onlyYes.GetItem(0)->SetCaption(QStringLiteral("Sicher"));
    field->Loaded();
    EXPECT_EQ(field->DisplayTexts()[1], QStringLiteral("Sicher"));

    // Once set, the pair wins over a look-up assigned later. "An" is the true text, so it stands
    // at index 1.
    field->SetDisplayValues(QStringLiteral("An;Aus"));
    field->SetLookUp(&check);
    EXPECT_EQ(field->DisplayTexts(), (TTextBoolValues{QStringLiteral("Aus"), QStringLiteral("An")}));

    // With neither a look-up nor a pair of its own, the field falls back on its built-in texts.
    field->SetLookUp(nullptr);
    field->SetDisplayValues(QString());
    EXPECT_EQ(field->DisplayTexts(), (TTextBoolValues{QStringLiteral("FALSCH"), QStringLiteral("WAHR")}));
}

// ------------------------------------------------------------------------------ text path

TEST_F(BooleanFieldTest, TypedTextsAreReadWithTheDisplayPair)
{
    struct Case {
        const char *text;
        bool start;
        bool expected;
        bool refused;
    };
    // Accepted rows that change the value start from its opposite, so the change is visible.
    // Besides J and N in either case, the words true and false and the numbers are read. "Nein" is
    // refused, since the display text is "N" and a longer word beginning with it does not match.
    // Blanks mean false, while two line feeds leave the value alone without a box.
    const Case cases[] = {
        {"N", true, false, false},      {"n", true, false, false},   {"J", false, true, false},
        {"j", false, true, false},      {"false", true, false, false}, {"0", true, false, false},
        {"true", false, true, false},   {"-1", false, true, false},  {"Nein", true, true, true},
        {"Ja", false, false, true},     {"\n\n", true, true, false}, {"  ", true, false, false},
    };
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    field->SetDisplayValues(QStringLiteral("J;N"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        field->SetAsBoolean(c.start);
        // Boxes and check result outlast a row, so both are emptied to keep one refusal from
        // counting for the next.
        Boxes.Numbers.clear();
        ClearCheckResult();
        field->SetAsString(QString::fromUtf8(c.text));
        EXPECT_EQ(field->GetAsBoolean(), c.expected);
        if (c.refused) {
            ASSERT_EQ(Boxes.Numbers.size(), 1);
            // Only the low 16 bits are compared; they hold the message number, whatever the higher
            // bits carry.
            EXPECT_EQ(Boxes.Numbers[0] & 0xFFFF, 3113);
            EXPECT_EQ(LastCheckResult().Kind(), ckInvalidValue);
            EXPECT_EQ(LastCheckResult().ValueKind, vkBoolean);
        } else {
            EXPECT_TRUE(Boxes.Numbers.isEmpty());
        }
    }
}

TEST_F(BooleanFieldTest, FalseIsNoValueAndShowsNoText)
{
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    field->SetDisplayValues(QStringLiteral("J;N"));
    // False counts as null here. Its text therefore stays empty although "N" is configured, and
    // only the integer reading still gives 0.
    EXPECT_TRUE(field->IsNull());
    EXPECT_TRUE(field->IsEmpty());
    EXPECT_EQ(field->GetText(), QString());
    EXPECT_EQ(field->GetAsString(), QString());
    EXPECT_EQ(field->GetOwnAsString(), QString());
    EXPECT_EQ(field->GetAsInteger(), 0);
    field->SetAsBoolean(true);
    EXPECT_FALSE(field->IsNull());
    EXPECT_EQ(field->GetText(), QStringLiteral("J"));
    EXPECT_EQ(field->GetOwnAsString(), QStringLiteral("J"));
    EXPECT_EQ(field->GetAsInteger(), 1);
    EXPECT_EQ(field->GetAsVariant(), QVariant(true));
}

TEST_F(BooleanFieldTest, IntegersSetAndClear)
{
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    int *changes = CountChanges(field);
    // Any positive number means true, not just 1.
    field->SetAsInteger(7);
    EXPECT_TRUE(field->GetAsBoolean());
    EXPECT_EQ(*changes, 1);
    // A negative value clears through the text path: false without notification.
    field->SetAsInteger(-1);
    EXPECT_FALSE(field->GetAsBoolean());
    EXPECT_EQ(*changes, 1);
    field->SetAsInteger(1);
    field->SetAsInteger(0);
    EXPECT_FALSE(field->GetAsBoolean());
    // Traced: 7 gives the first change, -1 clears silently, 1 gives the second and 0 the third.
    EXPECT_EQ(*changes, 3);
    field->SetAsVariant(QVariant(1));
    EXPECT_TRUE(field->GetAsBoolean());
    field->SetReadOnly(true);
    // Clearing takes the text path, which must respect the read-only state as well.
    field->SetAsInteger(-1);
    EXPECT_TRUE(field->GetAsBoolean()) << "a read-only field is not cleared";
}

TEST_F(BooleanFieldTest, EventBindingNeedsItsHandlers)
{
    auto *field = Add<TEventBooleanField>(QStringLiteral("PF_Switch"));
    int *changes = CountChanges(field);
    // Without a read handler the value is false, and without a write handler a set is dropped. No
    // change is reported, because nothing was stored.
    EXPECT_FALSE(field->GetAsBoolean());
    field->SetAsString(QStringLiteral("WAHR"));
    field->SetAsBoolean(true);
    EXPECT_EQ(*changes, 0);

    bool stored = false;
    QList<bool> writes;
    field->OnGetValue = [&](TCustomQXField *, bool &value) { value = stored; };
    field->OnSetValue = [&](TCustomQXField *, bool value) {
        stored = value;
        writes << value;
    };
    // A single lower-case letter is enough, as it is the first letter of the built-in true text
    // "WAHR".
    field->SetAsString(QStringLiteral("w"));
    EXPECT_TRUE(stored);
    field->SetAsBoolean(true);
    EXPECT_EQ(writes, QList<bool>({true})) << "an unchanged value is not written";
    field->SetAsString(QStringLiteral(" "));
    EXPECT_FALSE(stored);
    // The two changes are "w" to true and the blank to false. Setting true again in between added
    // none.
    EXPECT_EQ(*changes, 2) << "a blank text goes through SetAsBoolean";
}

// ------------------------------------------------------------------------------ property binding

class PropertyBooleanFieldTest : public BooleanFieldTest {
protected:
    // Names the property but links no item. Each test decides when Record->LinkObject makes Item
    // available, so the unlinked state can be tested too.
    PropertyBooleanFieldTest()
    {
        Detailed = Add<TPropertyBooleanField>(QStringLiteral("PF_Detailed"));
        Detailed->SetValuePropertyName(QStringLiteral("Detailed"));
    }
    TPropertyBooleanField *Detailed = nullptr;
    TSwitchItem Item;
};

TEST_F(PropertyBooleanFieldTest, ReadsAndWritesTheItemsProperty)
{
    int *changes = CountChanges(Detailed);
    // Without a linked item the field reads false and ignores writes.
    Detailed->SetAsBoolean(true);
    Detailed->SetAsString(QStringLiteral("WAHR"));
    EXPECT_FALSE(Detailed->GetAsBoolean());
    EXPECT_FALSE(Detailed->FormulaAllowed());
    EXPECT_EQ(*changes, 0);

    // A formula is allowed only from here on, because the field now has an item to write its
    // result to.
    Record->LinkObject(&Item);
    EXPECT_TRUE(Detailed->FormulaAllowed());
    Detailed->SetAsString(QStringLiteral("wahr"));
    EXPECT_TRUE(Item.Detailed);
    EXPECT_EQ(*changes, 1);
    // A blank text writes false and always notifies.
    Detailed->SetAsString(QString());
    Detailed->SetAsString(QString());
    EXPECT_FALSE(Item.Detailed);
    // One change came from "wahr" and one from each blank text, although the second blank found
    // the value already false.
    EXPECT_EQ(*changes, 3);
    // Two line feeds mean "leave as it is", so neither a write nor a notification follows.
    Detailed->SetAsString(TwoLineFeeds);
    EXPECT_EQ(*changes, 3);
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
}

TEST_F(PropertyBooleanFieldTest, AFailingWriteIsReportedAndStillNotifies)
{
    Record->LinkObject(&Item);
    Detailed->SetValuePropertyName(QStringLiteral("Broken"));
    int *changes = CountChanges(Detailed);
    Detailed->SetAsBoolean(true);
    // The exception must not leave the setter. It becomes one box that names the field, the
    // property and the exception text.
    ASSERT_EQ(Boxes.Numbers.size(), 1);
    EXPECT_EQ(Boxes.Numbers[0], KWrongValuePropertyText);
    EXPECT_EQ(Boxes.Args[0], QVariantList({QStringLiteral("DM_Example.PF_Detailed"), QStringLiteral("Broken"),
                                           QStringLiteral("kaputt")}));
    EXPECT_EQ(*changes, 1);
    // A property name the item does not have reads as false instead of failing.
    Detailed->SetValuePropertyName(QStringLiteral("NoSuchSwitch"));
    EXPECT_FALSE(Detailed->GetAsBoolean());
}

// ------------------------------------------------------------------------------ radio groups

TEST_F(PropertyBooleanFieldTest, SwitchingOnSwitchesTheGroupOff)
{
    auto *landscape = Add<TPropertyBooleanField>(QStringLiteral("PF_Landscape"));
    landscape->SetValuePropertyName(QStringLiteral("Landscape"));
    auto *choosable = Add<TPropertyBooleanExtField>(QStringLiteral("PF_Choosable"));
    choosable->SetValuePropertyName(QStringLiteral("Choosable"));
    auto *ungrouped = Add<TDataBooleanField>(QStringLiteral("PF_Other"));
    auto *otherGroup = Add<TDataBooleanField>(QStringLiteral("PF_OtherGroup"));
    // Detailed, landscape and choosable form group 1, across both field kinds. One field without a
    // group and one in group 2 are set to true and must stay untouched.
    Detailed->SetGroupIndex(1);
    landscape->SetGroupIndex(1);
    choosable->SetGroupIndex(1);
    otherGroup->SetGroupIndex(2);
    ungrouped->SetAsBoolean(true);
    otherGroup->SetAsBoolean(true);
    Record->LinkObject(&Item);
    // Written straight to the item, since setting them through the fields would already run the
    // group logic while the case is being prepared.
    Item.Landscape = true;
    Item.Choosable = 1;
    int *landscapeChanges = CountChanges(landscape);
    TTestControl control;
    // The control shows that a switched-off member refreshes its display even though its OnChange
    // is not called.
    landscape->AddControl(&control);

    // Switching off leaves the group alone.
    Detailed->SetAsBoolean(false);
    // Makes the next call a real change from true to false. The call before it found the value
    // already false.
    Item.Detailed = true;
    Detailed->SetAsBoolean(false);
    EXPECT_TRUE(Item.Landscape);

    Detailed->SetAsBoolean(true);
    EXPECT_TRUE(Item.Detailed);
    // The item's own members are read here, which proves that the group logic wrote through to the
    // item and did not just alter what the fields show.
    EXPECT_FALSE(Item.Landscape);
    EXPECT_EQ(Item.Choosable, 0) << "a tri-state member is set to no";
    EXPECT_EQ(*landscapeChanges, 0);
    EXPECT_GE(control.Values, 1) << "the switched-off field refreshes its controls";
    EXPECT_TRUE(ungrouped->GetAsBoolean());
    EXPECT_TRUE(otherGroup->GetAsBoolean());

    // A property that refuses the change does not switch the group.
    Item.Landscape = true;
    Item.Detailed = false;
    Detailed->SetValuePropertyName(QStringLiteral("Locked"));
    // Locked still reads false after the write. The field therefore never became true, and
    // landscape keeps its value.
    Detailed->SetAsBoolean(true);
    EXPECT_TRUE(Item.Landscape);
    // The control is a local and goes away before the field does, so it must be taken out of the
    // field's list first.
    landscape->RemoveControl(&control);
}

TEST_F(BooleanFieldTest, GroupIndexZeroOrNoRecordAffectsNobody)
{
    auto *first = Add<TDataBooleanField>(QStringLiteral("PF_First"));
    auto *second = Add<TDataBooleanField>(QStringLiteral("PF_Second"));
    second->SetAsBoolean(true);
    // Both fields still have group index 0, which means no group, so two of them can be true
    // together.
    first->SetAsBoolean(true);
    EXPECT_TRUE(second->GetAsBoolean());

    // This field is in group 3 but belongs to no record. It has no way to reach the others, so
    // second stays true.
    auto *loose = new TDataBooleanField(Module.get());
    loose->SetGroupIndex(3);
    second->SetGroupIndex(3);
    loose->SetAsBoolean(true);
    EXPECT_TRUE(second->GetAsBoolean());
    first->SetGroupIndex(3);
    first->SetAsBoolean(false);
    // The preceding false leaves second alone. Only the yes, given through the tri-state setter,
    // switches it off.
    first->SetAsBooleanExt(1);
    EXPECT_FALSE(second->GetAsBoolean()) << "a tri-state yes set on the group switches it";
}

// ------------------------------------------------------------------------------ storage

TEST_F(BooleanFieldTest, FieldValueListHoldsTagSixAndOneByte)
{
    auto *symbol = Add<TTestTextField>(QStringLiteral("PF_Symbol"));
    auto *notUpdated = Add<TDataBooleanField>(QStringLiteral("PF_NotUpdated"));
    symbol->Value = QStringLiteral("A1");
    notUpdated->SetAsBoolean(true);
    TObjectStream s;
    // Texts are written with two bytes per character, so "A1" takes the bytes 41 00 31 00.
    s.SetTextWidth(true);
    Record->StoreFieldValues(s);
    // The list starts with the 32-bit field count, here 2, and ends with this flag's tag 06 and
    // value byte 01. The bytes are compared exactly because stored projects depend on this layout.
    EXPECT_EQ(ToHex(s.MemoryData()), QStringLiteral("02 00 00 00 80 95 92 F4 01 02 00 41 00 31 00 18 DC 1F 8D 06 01"));
    TObjectStream results;
    Record->StoreResultFieldValues(results);
    // A result list ends with the same entry for the flag as the ordinary list.
    EXPECT_TRUE(ToHex(results.MemoryData()).endsWith(QStringLiteral("18 DC 1F 8D 06 01")));

    // Read back by a record holding the fields in the other order.
    auto *reader = new TQXDBRecord(Module.get());
    // The flag joins the reader first and the symbol second, the reverse of the writer. Both
    // values arriving correctly shows that entries are matched to fields by what identifies them
    // in the stream, not by position.
    auto *readFlag = new TDataBooleanField(Module.get());
    readFlag->setObjectName(QStringLiteral("PF_NotUpdated"));
    readFlag->SetRecord(reader);
    auto *readSymbol = new TTestTextField(Module.get());
    readSymbol->setObjectName(QStringLiteral("PF_Symbol"));
    readSymbol->SetRecord(reader);
    int *changes = CountChanges(readFlag);
    s.SetPosition(0);
    reader->LoadFieldValues(s);
    EXPECT_TRUE(readFlag->GetAsBoolean());
    EXPECT_EQ(readSymbol->Value, QStringLiteral("A1"));
    // Loading fills the field without calling OnChange.
    EXPECT_EQ(*changes, 0);

    notUpdated->SetAsBoolean(false);
    TObjectStream off;
    notUpdated->WriteValue(off);
    // False is null for display, but it is still written in full as tag and zero byte.
    EXPECT_EQ(ToHex(off.MemoryData()), QStringLiteral("06 00"));

    TObjectXMLStream xml;
    notUpdated->SetAsBoolean(true);
    notUpdated->WriteValueXml(xml);
    EXPECT_TRUE(QString::fromUtf8(xml.XmlData()).contains(QStringLiteral("<PF_NotUpdated Typ=\"Boolean\">")));
    EXPECT_TRUE(xml.ReadBooleanXml(QStringLiteral("PF_NotUpdated")));
}

class BooleanSettingsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The present folders are remembered before they are redirected to the temporary
        // directory. The stores are created last, when the new folders are already in force.
        FOldUser = UserSettingsFolder();
        FOldMachine = MachineSettingsFolder();
        SetSettingsFolders(Path(QStringLiteral("user")), Path(QStringLiteral("machine")));
        CreateSettingsStores(QStringLiteral("ZRG_2_00_Tov_GER"), QStringLiteral("ZRG_2_00_GER"));
    }
    void TearDown() override
    {
        // The stores are freed while the temporary folders are still set, and only then do the old
        // folders return.
        FreeSettingsStores();
        SetSettingsFolders(FOldUser, FOldMachine);
    }

private:
    QString FOldUser, FOldMachine;
};

TEST_F(BooleanSettingsTest, ValuesLiveUnderTheNameWithValueNameV)
{
    TDM_Example module;
    // Declared after its owner, so it is destroyed first and removes itself from the module. In
    // the other order the module would try to delete an object on the stack.
    TDataBooleanField flag(&module);
    flag.setObjectName(QStringLiteral("PF_Flag"));
    flag.SetAsBoolean(true);
    flag.SaveToSettings(QStringLiteral("Options"), skUserVersion);
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("Options\\PF_Flag"), QStringLiteral("V"), skUserVersion, false));
    // The "-" is the fallback given to the read. Getting it back proves that no value named F was
    // stored.
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Options\\PF_Flag"), QStringLiteral("F"), skUserVersion, QStringLiteral("-")),
              QStringLiteral("-"));
    // Set to the opposite of what was saved, so the true read afterwards must come from the
    // settings.
    flag.SetAsBoolean(false);
    flag.LoadFromSettings(QStringLiteral("Options"), skUserVersion);
    EXPECT_TRUE(flag.GetAsBoolean());

    // Tri-state: -128 stands for a shown default; a stored number outside the 8-bit range is clamped.
    TEventBooleanExtField tri(&module);
    tri.setObjectName(QStringLiteral("PF_Tri"));
    qint8 own = UndefTriState;
    tri.OnGetValue = [&](TCustomQXField *, qint8 &value) { value = own; };
    tri.OnSetValue = [&](TCustomQXField *, qint8 value) { own = value; };
    // The own value is undefined and the field shows the default 1. What gets saved must still be
    // the undefined mark and not the 1 on display.
    tri.SetDefaultValue(1);
    tri.SaveToSettings(QStringLiteral("Options"), skUserVersion);
    // The fallback 5 is no tri-state value, so a missing entry could not pass for the stored -128.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Options\\PF_Tri"), QStringLiteral("V"), skUserVersion, 5), -128);
    // 300 does not fit into eight bits. Cutting it off would give 44, while limiting it to the
    // range gives the 127 expected below.
    WriteSettingInt(300, QStringLiteral("Options\\PF_Tri"), QStringLiteral("V"), skUserVersion);
    tri.LoadFromSettings(QStringLiteral("Options"), skUserVersion);
    EXPECT_EQ(own, 127);
}

// ------------------------------------------------------------------------------ checks

TEST_F(BooleanFieldTest, TypeCheckReportsWithTheCaptionWhenAsked)
{
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    field->SetCaption(QStringLiteral("Seitenzahlen"));
    field->SetDisplayValues(QStringLiteral("J;N"));
    // Boxes are captured in silent mode instead of being shown.
    const TScopedValue restoreSaved(MessageSwitches());
    MessageSwitches().SilentMode = true;
    MessageSwitches().TestLogActive = false;
    TMessageCapture capture(true);
    struct Case {
        const char *text;
        bool show;
        quint8 result;
        int boxes;
    };
    // Surrounding blanks are ignored and case does not matter, so " j " passes and an all-blank
    // text is fine as well. "x" is refused in both rows, but only the row that asks for it may
    // show a box.
    const Case cases[] = {
        {"  ", true, 0, 0}, {" j ", true, 0, 0}, {"x", false, ckInvalidValue, 0}, {"x", true, ckInvalidValue, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        capture.Requests.clear();
        Boxes.Numbers.clear();
        // The code is the same whether or not a box is wanted; the last argument decides only
        // about showing it.
        EXPECT_EQ(field->CheckTextByType(QString::fromUtf8(c.text), true, c.show), c.result);
        // Boxes raised while the check has messages switched off never reach the user.
        EXPECT_EQ(std::count_if(capture.Requests.begin(), capture.Requests.end(),
                                [](const TMessageBoxRequest &r) { return !r.Quiet; }),
                  c.boxes);
        EXPECT_TRUE(MessageSwitches().ShowMessages) << "the switch is restored";
        // The nesting counter must be back at zero even after a refusal, or later checks would
        // count as nested ones.
        EXPECT_EQ(field->CheckNesting(), 0);
    }
    // The last row raised this box. It names the field by its caption, not by its object name.
    EXPECT_EQ(capture.LastText(),
              QStringLiteral("Der in das Feld !BSeitenzahlen!_!b eingegebene Text !Bx!b ist kein logischer Wert"));
    // Without a handler CheckText still runs the type check.
    EXPECT_EQ(field->CheckText(QStringLiteral("x"), false, false), ckInvalidValue);
}

TEST_F(BooleanFieldTest, CheckTextHandlerDecidesUnlessItAsksForTheDefault)
{
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    QStringList seen;
    quint8 answer = 0;
    bool useDefault = false;
    field->OnCheckText = [&](TCustomQXField *, bool, bool, const QString &text, quint8 &result, bool &useDefaultProc) {
        seen << text;
        result = answer;
        useDefaultProc = useDefault;
    };
    answer = 3;
    // A refusal by the handler returns its code with the KHandlerRefusal bit added, so callers can
    // tell it from the field's own check. The recorded check result gives the plain 3.
    EXPECT_EQ(field->CheckText(QStringLiteral(" ja "), false, false), 3 | KHandlerRefusal);
    EXPECT_EQ(seen, QStringList({QStringLiteral("ja")})) << "the handler gets the trimmed text";
    EXPECT_EQ(LastCheckResult().Kind(), 3);
    EXPECT_EQ(LastCheckResult().ValueKind, QXDataKind::Boolean);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("ja"));

    answer = 0;
    // The type check would refuse "x", so the 0 shows that the handler's answer alone counted.
    EXPECT_EQ(field->CheckText(QStringLiteral("x"), false, false), 0);
    // Now the handler hands the decision back. Its 0 is ignored, and the type check refuses "x"
    // and accepts "wahr".
    useDefault = true;
    EXPECT_EQ(field->CheckText(QStringLiteral("x"), false, false), ckInvalidValue);
    EXPECT_EQ(field->CheckText(QStringLiteral("wahr"), false, false), 0);
}

// ------------------------------------------------------------------------------ glyph and picture

TEST_F(BooleanFieldTest, GlyphsComeFromTheLookUpOrTheCheckBoxes)
{
    // The program's glyphs: the checked box is image 25, the unchecked one image 26.
    TImageList glyphs(4, 4);
    // Each image is filled with its own index as the red value, so the red of one pixel tells
    // which image a field returned. Thirty images cover both indexes needed, 25 and 26.
    for (int i = 0; i < 30; ++i) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(QColor(i, 0, 0));
        glyphs.Add(image);
    }
    // The program's glyph source is replaced for this test only. The list it hands out is a local,
    // so the earlier source must be back when the test ends.
    TScopedValue programGlyphs(LookUpEnvironment().ProgramGlyphs,
                               std::function<TImageList *()>([&glyphs] { return &glyphs; }));
    // Answers -1 for no glyph, a number that no red value can have.
    const auto redOf = [](const QPixmap *glyph) { return glyph ? glyph->toImage().pixelColor(0, 0).red() : -1; };
    auto *field = Add<TDataBooleanField>(QStringLiteral("PF_Switch"));
    EXPECT_EQ(redOf(field->GetGlyph()), 26);
    field->SetAsBoolean(true);
    EXPECT_EQ(redOf(field->GetGlyph()), 25);
    field->SetAsBoolean(false);
    // "Tak" alone leaves the false text empty, and a false field then has no glyph, no glyph id
    // and no picture id.
    field->SetDisplayValues(QStringLiteral("Tak"));
    EXPECT_EQ(field->GetGlyph(), nullptr) << "false without a false text shows nothing";
    EXPECT_EQ(field->GetGlyphId(), -1);
    EXPECT_EQ(field->GetPictureId(), -1);

    TLookUp check;
    FillCheckLookUp(check);
    QPixmap yes(2, 2), no(2, 2);
    // Entry 0 is "Ja" and entry 1 is "Nein", so the yes glyph goes to the entry with Id 1.
    check.GetItem(0)->SetGlyph(&yes);
    check.GetItem(1)->SetGlyph(&no);
    field->SetLookUp(&check);
    // The comparison uses the pointer the entry hands out, so the test does not depend on how the
    // entry keeps its glyph.
    const QPixmap *noGlyph = check.GetItem(1)->GetGlyph();
    EXPECT_EQ(field->GetGlyph(), noGlyph);
    field->SetAsBoolean(true);
    EXPECT_EQ(field->GetGlyph(), check.GetItem(0)->GetGlyph());
    EXPECT_FALSE(field->GetPicture().IsEmpty());
    EXPECT_EQ(field->GetPicture().Glyph, check.GetItem(0)->GetPicture().Glyph);

    // A handler answers unless it asks for the default.
    QPixmap handlerGlyph(2, 2);
    bool useDefault = false;
    // The handler supplies a glyph in both runs. With the default flag set that glyph is dropped
    // and the look-up's one is used again.
    field->OnGetGlyph = [&](TCustomQXField *, bool, QPixmap *&glyph, qint64 &, bool &useDefaultProc) {
        glyph = &handlerGlyph;
        useDefaultProc = useDefault;
    };
    EXPECT_EQ(field->GetGlyph(), &handlerGlyph);
    useDefault = true;
    EXPECT_EQ(field->GetGlyph(), check.GetItem(0)->GetGlyph());

    // Removes "Nein". The field is true and its own entry "Ja" is still there, yet one entry is
    // not enough for a picture.
    check.DeleteItem(1);
    EXPECT_TRUE(field->GetPicture().IsEmpty()) << "a look-up with fewer than two entries has no picture";
}

// ------------------------------------------------------------------------------ tri-state

class TriStateFieldTest : public BooleanFieldTest {
protected:
    TriStateFieldTest()
    {
        Tri = Add<TEventBooleanExtField>(QStringLiteral("PF_Verf"));
        // Reads come straight from Own, so a test can plant any raw value, even one the setters
        // would never write. Writes made by the field land in Own and are also listed, which lets
        // tests count them; planting a value in Own adds nothing to the list.
        Tri->OnGetValue = [this](TCustomQXField *, qint8 &value) { value = Own; };
        Tri->OnSetValue = [this](TCustomQXField *, qint8 value) {
            Own = value;
            Writes << value;
        };
    }
    TEventBooleanExtField *Tri = nullptr;
    qint8 Own = UndefTriState;
    QList<int> Writes;
};

TEST_F(TriStateFieldTest, OwnValuesFallBackOnTheDefault)
{
    struct Case {
        qint8 own;
        qint8 defaultValue;
        qint8 shown;
        bool asBoolean;
        bool isNull;
        bool noValue;
        const char *stored;
    };
    // An own value of -128 or -2 gives way to the default, while -127 stays as it is: it shows
    // -127, is null, and does not count as showing a default. With own -2 and default 1 the field
    // shows 1 and reads true, but stores 0C 80, the undefined mark. With own 2 the default plays
    // no part. If both are -128 there is nothing to show, so the value is null.
    const Case cases[] = {
        {-128, 1, 1, true, false, true, "0C 80"},
        {-128, 0, 0, false, false, true, "0C 80"},
        {-128, -128, -128, false, true, false, "0C 80"},
        {-2, 1, 1, true, false, true, "0C 80"},
        {-127, 1, -127, false, true, false, "0C 81"},
        {2, 0, 2, true, false, false, "0C 02"},
        {0, 1, 0, false, false, false, "0C 00"},
        {1, 0, 1, true, false, false, "0C 01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.own) << " / " << int(c.defaultValue));
        Own = c.own;
        Tri->SetDefaultValue(c.defaultValue);
        EXPECT_EQ(Tri->GetAsBooleanExt(), c.shown);
        EXPECT_EQ(Tri->GetAsInteger(), c.shown);
        EXPECT_EQ(Tri->GetAsBoolean(), c.asBoolean);
        EXPECT_EQ(Tri->IsNull(), c.isNull);
        EXPECT_EQ(Tri->HasNoValue(), c.noValue);
        // The raw own value stays readable, whatever default is on show.
        EXPECT_EQ(Tri->GetOwnAsBooleanExt(), c.own);
        // The default text colour appears exactly when a default stands in for a missing own
        // value.
        EXPECT_EQ(Tri->FontColor() == FieldStyleColors().DefaultValueTextColor, c.noValue);
        TObjectStream s;
        Tri->WriteValue(s);
        // The second byte is the signed value in two's complement: 80 is -128, 81 is -127.
        EXPECT_EQ(ToHex(s.MemoryData()), QString::fromUtf8(c.stored));
        // The result list keeps the value as shown.
        TObjectStream results;
        Tri->WriteResultValue(results);
        // For own -128 with default 1 this gives 0C 01, where the ordinary list holds 0C 80.
        // Results can then be read without knowing the default.
        EXPECT_EQ(ToHex(results.MemoryData()), QStringLiteral("0C ") + ToHex(QByteArray(1, char(c.shown))));
    }
    Own = UndefTriState;
    Tri->SetDefaultValue(1);
    TObjectXMLStream xml;
    Tri->WriteValueXml(xml);
    // The XML form follows the ordinary list: it stores -128, although the field shows the default
    // 1.
    EXPECT_TRUE(QString::fromUtf8(xml.XmlData()).contains(QStringLiteral("<PF_Verf Typ=\"ShortInt\">-128<")));
}

TEST_F(TriStateFieldTest, DefaultValueAndIntegersAreNarrowedToTheVocabulary)
{
    // A default is stored as -128, 0 or 1 only: negative numbers become -128 and positive ones 1.
    const std::pair<int, int> defaults[] = {{-5, -128}, {-128, -128}, {0, 0}, {1, 1}, {7, 1}};
    for (auto [set, stored] : defaults) {
        Tri->SetDefaultValue(qint8(set));
        EXPECT_EQ(Tri->DefaultValue(), stored) << set;
    }
    // The sign must be judged on the full integer. Cut to eight bits first, -300 would become -44,
    // which is not the undefined mark expected here.
    const std::pair<int, int> integers[] = {{5, 1}, {-1, -128}, {0, 0}, {1, 1}, {-300, -128}};
    for (auto [set, stored] : integers) {
        // 7 is not among the expected results, so a write that never happened would show up.
        Own = 7;
        Tri->SetAsInteger(set);
        EXPECT_EQ(Own, stored) << set;
    }
}

TEST_F(TriStateFieldTest, SettingWritesOnlyWhatChanges)
{
    int *changes = CountChanges(Tri);
    Own = 2;
    Tri->SetAsBoolean(true);
    EXPECT_EQ(Own, 1) << "a derived yes becomes an explicit yes";
    Tri->SetAsBoolean(true);
    Tri->SetAsBooleanExt(1);
    // Three calls asked for yes, but only the first found something to change, the derived 2.
    EXPECT_EQ(Writes, QList<int>({1}));
    EXPECT_EQ(*changes, 1);

    // A not-set value is always written.
    Own = -1;
    Tri->SetDefaultValue(1);
    Tri->SetAsBoolean(true);
    EXPECT_EQ(Own, -1) << "-1 with a yes default already reads true";
    // -127 already reads as false, so comparing Booleans alone would skip this write. The value
    // must still become an explicit 0.
    Own = -127;
    Tri->SetAsBoolean(false);
    EXPECT_EQ(Own, 0);

    // A blank text unsets without notification; the two-line-feed text changes nothing.
    Writes.clear();
    const int before = *changes;
    Tri->SetAsString(QStringLiteral(" "));
    EXPECT_EQ(Writes, QList<int>({-128}));
    EXPECT_EQ(*changes, before);
    Tri->SetAsString(TwoLineFeeds);
    // A text that cannot be read as a Boolean writes nothing, so the list still holds just the
    // -128 from the blank.
    Tri->SetAsString(QStringLiteral("Quatsch"));
    EXPECT_EQ(Writes, QList<int>({-128}));
    Tri->SetAsString(QStringLiteral("falsch"));
    EXPECT_EQ(Own, 0);
}

TEST_F(TriStateFieldTest, ClearCanPutTheDefaultBack)
{
    Own = 1;
    Tri->SetDefaultValue(0);
    // Without the extra setting, clearing leaves the field undefined even though a default of 0
    // exists.
    Tri->Clear();
    EXPECT_EQ(Own, -128);
    Own = 1;
    // From now on Clear writes the default as an own value, so 0 is stored instead of -128.
    Tri->SetSetDefaultValueAfterClear(true);
    Tri->Clear();
    EXPECT_EQ(Own, 0);
    // -1 is narrowed to -128 when set. That is no usable default, and Clear falls back on the
    // undefined value.
    Tri->SetDefaultValue(-1);
    Own = 1;
    Tri->Clear();
    EXPECT_EQ(Own, -128) << "an undefined default is not set";
}

TEST_F(TriStateFieldTest, DefaultHandlerIsGuardedAgainstRecursion)
{
    int calls = 0;
    // Reads the very field whose default is being computed. The inner read finds the computation
    // under way and returns -128 without calling the handler again, so the handler answers 1 and
    // the count stays at one.
    Tri->OnGetDefaultValue = [&](TCustomQXField *sender, qint8 &value) {
        ++calls;
        value = static_cast<TEventBooleanExtField *>(sender)->GetAsBooleanExt() == UndefTriState ? 1 : 0;
    };
    // The handler's 1 has to win over this fixed 0.
    Tri->SetDefaultValue(0);
    EXPECT_EQ(Tri->GetAsBooleanExt(), 1) << "the nested read answers -128 at once";
    EXPECT_EQ(calls, 1);
    // The guard must be lifted after the computation, or every later read would answer as a nested
    // one.
    EXPECT_FALSE(Tri->HasState(QXFieldState::ComputingDefault));
}

TEST_F(TriStateFieldTest, UnsetTextComesFromTheLookUpsDefaultEntry)
{
    // Besides yes and no, the list has an entry for the undefined integer and two for the derived
    // values 2 and -2. None of these three may supply the text in the cases below.
    TLookUp green;
    green.AddNewItem(QStringLiteral("Standard"), QStringLiteral("S"), UndefInt, QStringLiteral("wie im Projekt"));
    green.AddNewItem(QStringLiteral("Ja"), QStringLiteral("J"), 1, QStringLiteral("ja, wählbar"));
    green.AddNewItem(QStringLiteral("Nein"), QStringLiteral("N"), 0);
    green.AddNewItem(QStringLiteral("Ja - Standard"), QStringLiteral("JS"), 2);
    green.AddNewItem(QStringLiteral("Nein - Standard"), QStringLiteral("NS"), -2);
    Tri->SetDefaultValue(1);
    Own = 0;
    EXPECT_EQ(Tri->GetAsString(), QStringLiteral("FALSCH")) << "a set no is a value";
    Own = -127;
    // Without a look-up there is no text for an unset value, although the default is 1.
    EXPECT_EQ(Tri->GetAsString(), QString());

    Tri->SetLookUp(&green);
    Own = 0;
    EXPECT_EQ(Tri->GetAsString(), QStringLiteral("Nein"));
    struct Case {
        TReturnStr returnStr;
        const char *text;
    };
    // The default is 1, so the text comes from the entry with Id 1. The return setting picks its
    // part: caption, hint, short text or the Id itself.
    const Case cases[] = {{TReturnStr::rsCaption, "Ja"}, {TReturnStr::rsNo, "Ja"}, {TReturnStr::rsHint, "ja, wählbar"},
                          {TReturnStr::rsIdStr, "J"},     {TReturnStr::rsId, "1"}};
    Own = -127;
    for (const Case &c : cases) {
        Tri->SetLookUpReturnStr(c.returnStr);
        EXPECT_EQ(Tri->GetAsString(), QString::fromUtf8(c.text)) << c.text;
    }
    // Narrowed to -128, the default has no matching entry. The "Standard" entry carries the
    // undefined integer as its Id, which is a different number, so the text stays empty.
    Tri->SetDefaultValue(-1);
    Tri->SetLookUpReturnStr(TReturnStr::rsCaption);
    EXPECT_EQ(Tri->GetAsString(), QString()) << "no entry for the unset default";
    EXPECT_TRUE(Tri->GetPicture().IsEmpty()) << "a null tri-state value has no picture";
}

TEST_F(BooleanFieldTest, PropertyTriStateReadsTheItemEveryTime)
{
    auto *tri = Add<TPropertyBooleanExtField>(QStringLiteral("PF_Choosable"));
    tri->SetValuePropertyName(QStringLiteral("Choosable"));
    tri->SetDefaultValuePropertyName(QStringLiteral("ChoosableDerived"));
    TSwitchItem item;
    EXPECT_EQ(tri->GetAsBooleanExt(), UndefTriState) << "no linked item";
    Record->LinkObject(&item);
    int *changes = CountChanges(tri);

    // A default read from a property is not narrowed. The -5 is shown as it is, whereas
    // SetDefaultValue would have turned it into -128.
    item.Derived = -5;
    EXPECT_EQ(tri->GetAsBooleanExt(), -5) << "any default but -128 is shown";
    EXPECT_TRUE(tri->HasNoValue());
    EXPECT_FALSE(tri->GetAsBoolean());
    item.Derived = 2;
    item.Choosable = -2;
    // The own -2 gives way to the derived 2, and any positive value reads as true.
    EXPECT_TRUE(tri->GetAsBoolean()) << "a negative own value reads the default property";
    // With the default undefined too, there is nothing standing in for the own value, so
    // HasNoValue is false.
    item.Derived = UndefTriState;
    EXPECT_FALSE(tri->HasNoValue());

    // The absolute own value decides whether a Boolean is written.
    struct Case {
        qint8 own;
        bool value;
        qint8 after;
    };
    // A yes is written only if the absolute own value is not 1 already. So 2 and -2 become 1,
    // while -1 has the absolute value 1 and stays. For a no, -127 and -128 differ from 0 and are
    // replaced by an explicit 0.
    const Case cases[] = {{2, true, 1}, {-2, true, 1}, {-127, false, 0}, {-128, false, 0}, {1, true, 1}, {-1, true, -1}};
    item.Derived = 1;
    for (const Case &c : cases) {
        item.Choosable = c.own;
        tri->SetAsBoolean(c.value);
        EXPECT_EQ(item.Choosable, c.after) << int(c.own);
    }

    *changes = 0;
    item.Choosable = 1;
    tri->SetAsString(QStringLiteral("wahr"));
    EXPECT_EQ(*changes, 0) << "the same Boolean reading sends no change";
    // Unlike the event-bound field, this one reports a change when a blank text unsets a set
    // value.
    tri->SetAsString(QString());
    EXPECT_EQ(item.Choosable, UndefTriState);
    tri->SetAsString(QString());
    EXPECT_EQ(*changes, 1) << "unsetting an unset value sends no change";
    tri->SetAsString(QStringLiteral("f"));
    EXPECT_EQ(item.Choosable, 0);
    // The first blank text gave one change and "f" the second; the repeated blank and the repeated
    // yes gave none.
    EXPECT_EQ(*changes, 2);

    // A missing default property gives no default and no report.
    tri->SetDefaultValuePropertyName(QStringLiteral("Missing"));
    item.Choosable = UndefTriState;
    // A wrong name for the default property is harmless: the field just has no default. A failing
    // write to the value property, in contrast, raises a box.
    EXPECT_EQ(tri->GetDefaultValue(), UndefTriState);
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
}

} // namespace

#include "BooleanFieldsTest.moc"
