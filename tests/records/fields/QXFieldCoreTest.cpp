/*
 * Exercises the value field class through test doubles: its defaults, typed access, widths, keys,
 * colours, change events, validation cache, bound controls and look-ups. Most tests take the
 * fixture's text field A inside record Data, because keys, colours, loading state and linked
 * object depend on the owner or record; a bare TQXField stands in where the answer without a
 * record matters. Results are observed from outside, through captured message boxes, counters in
 * OnChange and the refresh counts of bound controls. Several tests build on the order of calls:
 * colours set before Loaded() become the design colours, and suppression, loading and caches have
 * to be ended again before the next check.
 */
#include "FieldTestDoubles.h"
#include "RecordTestDoubles.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextChecksums.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <memory>

namespace {

using namespace QXColors;

class FieldCoreTest : public ::testing::Test, protected TExampleModule {
protected:
    // Change suppression is reached through free functions and so outlives the fixture. The loop
    // undoes nested suppressions too, so that a test which stops between suppressing and resuming
    // does not silence OnChange in the tests after it.
    ~FieldCoreTest() override
    {
        while (ChangeEventsSuppressed())
            ResumeChangeEvents();
    }

    // Declared before A because members are initialised in declaration order and A is added to
    // this record.
    TQXDBRecord *Data = NewRecord(QStringLiteral("R_Data"));
    TTestTextField *A = Add<TTestTextField>(Data, QStringLiteral("PF_A"));
};

TEST_F(FieldCoreTest, NewFieldDefaults)
{
    // Built without owner, name or record, so the answers come from the field alone and not from a
    // record's visibility or colours.
    TQXField field;
    EXPECT_EQ(field.Flags() & 0x294u, 0x294u);
    // Compares the whole flag word, 0x695 in total, where the line above checks just one group of
    // bits. A flag newly switched on by default fails here even if no getter below covers it.
    EXPECT_EQ(field.Flags(), 0x294u | 0x401u);
    EXPECT_TRUE(field.GetEnabled() && field.GetRequired() && field.GetStoreEnabled() && field.GetStoreForResEnabled());
    EXPECT_TRUE(field.GetVisible() && field.GetColumnVisible());
    EXPECT_FALSE(field.GetReadOnly() || field.GetCalculated() || field.GetDontCheckIsEmpty());
    EXPECT_EQ(field.ErrorColor(), clRed);
    EXPECT_EQ(field.BackGroundColor(), clDefault);
    EXPECT_EQ(field.FontColor(), clDefault);
    EXPECT_EQ(field.RequiredMsgLevel(), TMsgLevel::msglFatalError);
    EXPECT_EQ(field.SetTextMode(), TSetTextMode::stmReplace);
    EXPECT_EQ(field.Alignment(), TAlignmentEx::taLeftJustify);
    EXPECT_EQ(field.DisplayStyle(), TDisplayStyle::dsCaption);
    EXPECT_EQ(field.ValueMode(), TValueMode::vmDefault);
    EXPECT_EQ(field.TabTextDisplayStyle(), texds_Text);
    EXPECT_EQ(field.GetDataKind(), QXDataKind::NoValue);
}

TEST_F(FieldCoreTest, TypeMismatchNamesTheTypeAndGivesTheUndefinedValue)
{
    TQXField field;
    struct Case {
        const char *typeName;
        std::function<bool()> call; // true when the answer is the undefined value
    };
    // The first eight rows read and compare with the undefined value of their type. The other
    // eight write, have nothing to compare and return true, so for them the message is the real
    // check. The names are the expected message arguments and differ by direction: GetAsFloat
    // reports "Double", SetAsFloat reports "Float".
    const QList<Case> cases = {
        {"Double", [&] { return field.GetAsFloat() == UndefReal; }},
        {"Integer", [&] { return field.GetAsInteger() == UndefInt; }},
        {"Word", [&] { return field.GetAsWord() == UndefWord; }},
        {"Byte", [&] { return field.GetAsByte() == UndefByte; }},
        {"Boolean", [&] { return !field.GetAsBoolean(); }},
        {"BooleanExt", [&] { return field.GetAsBooleanExt() == UndefTriState; }},
        {"String", [&] { return field.GetAsString().isEmpty(); }},
        {"Variant", [&] { return !field.GetAsVariant().isValid(); }},
        {"Float", [&] { field.SetAsFloat(1.5); return true; }},
        {"Integer", [&] { field.SetAsInteger(1); return true; }},
        {"Word", [&] { field.SetAsWord(1); return true; }},
        {"Byte", [&] { field.SetAsByte(1); return true; }},
        {"Boolean", [&] { field.SetAsBoolean(true); return true; }},
        {"BooleanExt", [&] { field.SetAsBooleanExt(1); return true; }},
        {"String", [&] { field.SetAsString(QStringLiteral("x")); return true; }},
        {"Variant", [&] { field.SetAsVariant(1); return true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typeName);
        // A new capture for each row, so the list compared below holds the messages of this one
        // call.
        TBoxCapture boxes;
        EXPECT_TRUE(c.call());
        // ASSERT and not EXPECT, because Args.first() in the next check must not run on an empty
        // list.
        ASSERT_EQ(boxes.Numbers, QList<qint64>({67450}));
        EXPECT_EQ(boxes.Args.first(), QVariantList({QString::fromLatin1(c.typeName)}));
    }
    TBoxCapture boxes;
    field.GetAsFloat();
    // Builds the readable text from the captured number and argument, which proves that the two
    // fit together. value(0) yields a default when nothing was captured, so a missing message
    // shows up as a wrong text and not as an invalid access.
    EXPECT_EQ(LoadNumberedTextFmt(boxes.Numbers.value(0), boxes.Args.value(0)),
              QStringLiteral("Das Feld enthält keinen Wert des Typs !BDouble!b."));
}

TEST_F(FieldCoreTest, ValueVariantClearsOnNullAndReportsWrongValues)
{
    A->Value = QStringLiteral("alt");
    // An invalid variant counts as "no value" and empties the field without an error.
    A->SetValueVariant(QVariant());
    EXPECT_TRUE(A->Value.isEmpty());
    A->SetValueVariant(QStringLiteral("neu"));
    EXPECT_EQ(A->Value, QStringLiteral("neu"));

    TBoxCapture boxes;
    // A list that cannot become a text is reported in a box that names module and field, and the
    // old value "neu" survives. The string list further down takes the other path: its exception
    // reaches the caller, so code using SetValueVariant has to expect both outcomes.
    A->SetValueVariant(QVariantList{1, 2});
    EXPECT_EQ(boxes.Numbers, QList<qint64>({67449}));
    EXPECT_EQ(boxes.Args.value(0), QVariantList({QStringLiteral("DM_Example.PF_A")}));
    EXPECT_EQ(A->Value, QStringLiteral("neu"));
    EXPECT_THROW(A->SetValueVariant(QStringList{QStringLiteral("x")}), Exception) << "other failures pass on";
}

TEST_F(FieldCoreTest, MaxLengthAndWidthsAreNeverNegative)
{
    struct Case {
        int kind;
        qint32 set, read;
    };
    // Negative lengths become 0. The Float, Integer and CalculatedFloat rows are capped at 1024,
    // with 1024 itself still accepted, while String keeps 5000 and Boolean keeps 2000. The cap
    // therefore depends on the data kind given to the constructor.
    const QList<Case> cases = {
        {QXDataKind::String, -5, 0},
        {QXDataKind::String, 5000, 5000},
        {QXDataKind::Float, 5000, 1024},
        {QXDataKind::Integer, 1024, 1024},
        {QXDataKind::CalculatedFloat, 2000, 1024},
        {QXDataKind::Boolean, 2000, 2000},
    };
    for (const Case &c : cases) {
        TTestTextField field(nullptr, c.kind);
        field.SetMaxLength(c.set);
        EXPECT_EQ(field.MaxLength(), c.read) << c.kind << " " << c.set;
    }

    // Follows the fallback chain of the widths. With just DisplayLength 12 set, table, tree and
    // designed width all read 12. After a table width of 20 and a current width of 15, the table
    // reads 15, the designed width stays 20 and the tree follows the table with 15, until it gets
    // its own 30.
    TQXField field;
    field.SetDisplayLength(-3);
    EXPECT_EQ(field.DisplayLength(), 0);
    field.SetDisplayLength(12);
    EXPECT_EQ(field.TabDisplayLength(), 12) << "falls back on DisplayLength";
    EXPECT_EQ(field.TreeDisplayLength(), 12);
    EXPECT_EQ(field.GetDesignedColumnWidth(), 12);
    field.SetTabDisplayLength(20);
    field.SetCurrentColumnWidth(15);
    EXPECT_EQ(field.TabDisplayLength(), 15);
    EXPECT_EQ(field.GetDesignedColumnWidth(), 20);
    EXPECT_EQ(field.TreeDisplayLength(), 15);
    field.SetTreeDisplayLength(30);
    EXPECT_EQ(field.TreeDisplayLength(), 30);
    // A negative table width means "not set". It also drops the current width of 15, otherwise the
    // result would be 15 and not the DisplayLength of 12.
    field.SetTabDisplayLength(-1);
    EXPECT_EQ(field.TabDisplayLength(), 12);
    field.SetTabPictureWidth(-4);
    EXPECT_EQ(field.TabPictureWidth(), 0);
}

TEST_F(FieldCoreTest, KeysFollowTheOwnerClassAndTheName)
{
    // The field key is the checksum of the owner's class name directly followed by the field name,
    // whereas the two name ids use the name alone. Renaming a field therefore changes all three,
    // and anything stored under the old key no longer matches.
    EXPECT_EQ(A->GetFieldKey(), Crc32OfText(QStringLiteral("TDM_ExamplePF_A")));
    EXPECT_EQ(A->GetNameId(), Crc32OfText(QStringLiteral("PF_A")));
    EXPECT_EQ(A->GetShortNameId(), Crc16OfText(QStringLiteral("PF_A")));
    // The ids were already asked for under the old name, so a result kept from those calls would
    // be caught here.
    A->setObjectName(QStringLiteral("PF_B"));
    EXPECT_EQ(A->GetFieldKey(), Crc32OfText(QStringLiteral("TDM_ExamplePF_B")));
    EXPECT_EQ(A->GetNameId(), Crc32OfText(QStringLiteral("PF_B")));

    // Without an owner there is no class name to put in front, and the key is the checksum of the
    // bare name.
    TQXField loose;
    loose.setObjectName(QStringLiteral("PF_Z"));
    EXPECT_EQ(loose.GetFieldKey(), Crc32OfText(QStringLiteral("PF_Z")));
    EXPECT_EQ(Data->FindFieldByKey(Crc32OfText(QStringLiteral("TDM_ExamplePF_B"))), A);
}

TEST_F(FieldCoreTest, RecordColoursWinOverTheFieldsOwn)
{
    A->SetFontColor(0x00FF00);
    A->SetBackGroundColor(0x0000FF);
    // Font and background are decided separately: the record's red font hides the field's green
    // one, while the field's background still shows because the record has none of its own.
    Data->SetFontColor(clRed);
    EXPECT_EQ(A->FontColor(), clRed);
    EXPECT_EQ(A->BackGroundColor(), 0x0000FF);
    Data->SetBackGroundColor(0x123456);
    EXPECT_EQ(A->BackGroundColor(), 0x123456);
    // clDefault on the record means "no opinion". The field's own 0x00FF00 comes back, so the
    // record's colour covered it without overwriting it.
    Data->SetFontColor(clDefault);
    EXPECT_EQ(A->FontColor(), 0x00FF00);
}

TEST_F(FieldCoreTest, DefaultBackgroundAtRunTimeRestoresTheDesignColour)
{
    constexpr qint32 yellow = 0x00FFFF;
    A->SetBackGroundColor(yellow);
    // Loaded() takes the present colour as the design colour. From then on clDefault is no longer
    // stored as such but leads back to yellow, the same result ResetBackGroundColor() gives.
    A->Loaded();
    A->SetBackGroundColor(0x0000FF);
    A->SetBackGroundColor(clDefault);
    EXPECT_EQ(A->BackGroundColor(), yellow);
    A->SetBackGroundColor(0x0000FF);
    A->ResetBackGroundColor();
    EXPECT_EQ(A->BackGroundColor(), yellow);
    EXPECT_EQ(A->GetDesignBackgroundColor(), yellow);

    // Nothing was set before Loaded(), so there is no design colour to return to and the
    // background reads clDefault. The design getters still answer with real colours, the window's
    // own, and do not hand out clDefault.
    TQXField plain;
    plain.Loaded();
    plain.SetBackGroundColor(0x0000FF);
    plain.SetBackGroundColor(clDefault);
    EXPECT_EQ(plain.BackGroundColor(), clDefault);
    EXPECT_EQ(plain.GetDesignBackgroundColor(), clWindow);
    EXPECT_EQ(plain.GetDesignFontColor(), clWindowText);
}

TEST_F(FieldCoreTest, EditColoursFollowTheValueStyles)
{
    const TFieldStyleColors &styles = FieldStyleColors();
    struct Case {
        const char *name;
        bool calculated, required, defaultShown;
        qint32 own;
        qint32 back, font;
    };
    // The rows stand in order of priority, and each switches off what decided the row before: own
    // colour, calculated, default shown, required, not required. In the first row all conditions
    // hold and the own colour wins; in the second just that colour is removed and the calculated
    // style takes over.
    const QList<Case> cases = {
        {"own colours", true, true, true, 0x102030, 0x102030, 0x102030},
        {"calculated", true, true, true, clDefault, styles.CalculatedValueColor, styles.CalculatedValueTextColor},
        {"default shown", false, true, true, clDefault, clWindow, styles.DefaultValueTextColor},
        {"required", false, true, false, clDefault, clWindow, clWindowText},
        {"not required", false, false, false, clDefault, styles.NotRequiredValueColor, styles.NotRequiredValueTextColor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQXField field;
        field.SetCalculated(c.calculated);
        field.SetRequired(c.required);
        field.ChangeState(QXFieldState::DefaultShown, c.defaultShown);
        field.SetBackGroundColor(c.own);
        field.SetFontColor(c.own);
        EXPECT_EQ(field.GetEditBackgroundColor(), c.back);
        EXPECT_EQ(field.GetEditFontColor(), c.font);
    }
}

TEST_F(FieldCoreTest, ChangeEventsAreHeldBackWhereTheyMustBe)
{
    int changes = 0;
    A->OnChange = [&](TCustomQXField *) { ++changes; };
    A->DoChange();
    EXPECT_EQ(changes, 1);

    // Three separate blocks are tried one after another: the global suppression, the field's
    // InternallyChanged state and a record that is loading. Each is lifted before the next begins,
    // because an overlap would hide a block that no longer works.
    SuppressChangeEvents();
    A->DoChange();
    ResumeChangeEvents();
    A->ChangeState(QXFieldState::InternallyChanged, true);
    A->DoChange();
    A->ChangeState(QXFieldState::InternallyChanged, false);
    Data->BeginLoading();
    A->DoChange();
    Data->Loaded();
    EXPECT_EQ(changes, 1);
    // Fires again, which shows that all three blocks were really lifted. The held-back events are
    // not made up for: the count goes from 1 to 2, not to 5.
    A->DoChange();
    EXPECT_EQ(changes, 2);
}

TEST_F(FieldCoreTest, ClearSkipsReadOnlyAndEmptyFields)
{
    int changes = 0;
    A->OnChange = [&](TCustomQXField *) { ++changes; };
    A->Clear();
    EXPECT_EQ(changes, 0) << "an empty field was set again";
    // Writes the double's Value directly, past the setters, so no change is counted and the later
    // total of 1 belongs to Clear() alone.
    A->Value = QStringLiteral("x");
    // Read-only protects the value from Clear() without any error, so a caller cannot assume the
    // field is empty afterwards.
    A->SetReadOnly(true);
    A->Clear();
    EXPECT_EQ(A->Value, QStringLiteral("x"));
    A->SetReadOnly(false);
    TTestControl control;
    control.SetQXField(A);
    A->Clear();
    EXPECT_TRUE(A->Value.isEmpty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(control.Values, 1);
}

TEST_F(FieldCoreTest, NoValueIsAskedOnceDuringAValidationPass)
{
    EXPECT_TRUE(A->HasNoValue());
    A->Value = QStringLiteral("x");
    EXPECT_FALSE(A->HasNoValue());
    EXPECT_FALSE(A->IsEmpty());

    TValidatingData *cache = AcquireValidatingData();
    A->AttachValidatingData(cache);
    // This first question after attaching stores the answer "has a value" in the cache. Emptying
    // Value afterwards goes unnoticed on purpose: during a validation pass the answer has to stay
    // the same and is worked out once.
    EXPECT_FALSE(A->HasNoValue());
    A->Value.clear();
    EXPECT_FALSE(A->HasNoValue()) << "the cached answer was not used";
    // Detached before the cache is released, so the field does not keep pointing at data that the
    // next pass may be using.
    A->AttachValidatingData(nullptr);
    ReleaseValidatingData(cache);
    EXPECT_TRUE(A->HasNoValue());
}

TEST_F(FieldCoreTest, CheckControlTextsStopsAtTheFirstRefusal)
{
    QStringList journal;
    TTestControl label(&journal, QStringLiteral("label")), first(&journal, QStringLiteral("1")),
        second(&journal, QStringLiteral("2"));
    // A control that does not edit has no text to check and is passed over, which is why "label"
    // appears in neither journal.
    label.Edits = false;
    first.Accepts = false;
    for (TTestControl *c : {&label, &first, &second})
        c->SetQXField(A);
    // Controls are asked in the order they were bound. The refusal of "1" ends the round, so "2"
    // is not asked and its text stays unchecked. The argument is handed on to the control, as
    // LastCheckFlag shows.
    EXPECT_FALSE(A->CheckControlTexts(true));
    EXPECT_EQ(journal, QStringList({"1:check"}));
    EXPECT_TRUE(first.LastCheckFlag);
    first.Accepts = true;
    journal.clear();
    EXPECT_TRUE(A->CheckControlTexts(false));
    EXPECT_EQ(journal, QStringList({"1:check", "2:check"}));
}

TEST_F(FieldCoreTest, SettersRefreshOnlyOnChange)
{
    TTestControl control;
    control.SetQXField(A);
    A->SetCaption(QStringLiteral("Fläche"));
    A->SetCaption(QStringLiteral("Fläche"));
    A->SetEnabled(false);
    A->SetEnabled(false);
    A->SetUnits(QStringLiteral("m!+2!="));
    A->SetAlignment(TAlignmentEx::taRightJustify);
    A->SetAlignment(TAlignmentEx::taRightJustify);
    // Seven setter calls, four real changes: caption, enabled, units and alignment. A repeated
    // value must not refresh the bound controls again.
    EXPECT_EQ(control.Settings, 4);
    EXPECT_EQ(A->TabCaption(), QStringLiteral("Fläche")) << "table caption falls back on Caption";
}

TEST_F(FieldCoreTest, AlignmentsAndValueModes)
{
    struct Case {
        TAlignmentEx alignment;
        int cell;
    };
    // The cell numbers are not the order of the enum to be relied on: taNoJustify shares 2 with
    // taCenter, the value that header cells use as well.
    const Case cases[] = {{TAlignmentEx::taLeftJustify, 0},
                          {TAlignmentEx::taRightJustify, 1},
                          {TAlignmentEx::taCenter, 2},
                          {TAlignmentEx::taNoJustify, 2}};
    for (const Case &c : cases) {
        TQXField field;
        field.SetAlignment(c.alignment);
        EXPECT_EQ(field.AlignmentExToCellAlignment(), c.cell);
    }
    EXPECT_EQ(TQXField::GetHeaderCellAlignment(), 2);

    // A look-up field refuses vmDefault and keeps the mode it had, here vmItemId. The integer
    // field below accepts the same call, so the restriction belongs to the data kind.
    TTestTextField lookUp(nullptr, QXDataKind::LookUp);
    lookUp.SetValueMode(TValueMode::vmItemId);
    lookUp.SetValueMode(TValueMode::vmDefault);
    EXPECT_EQ(lookUp.ValueMode(), TValueMode::vmItemId);
    TTestTextField integer(nullptr, QXDataKind::Integer);
    integer.SetValueMode(TValueMode::vmItemIndex);
    integer.SetValueMode(TValueMode::vmDefault);
    EXPECT_EQ(integer.ValueMode(), TValueMode::vmDefault);
}

TEST_F(FieldCoreTest, LoadedTakesDesignColoursAndTrimsTheTableCaption)
{
    // The leading !B is removed by Loaded(), not by the setter, so "!BSumme" has to be set first
    // to become "Summe".
    A->SetTabCaption(QStringLiteral("!BSumme"));
    A->SetFontColor(0x00AA00);
    A->Loaded();
    EXPECT_EQ(A->TabCaption(), QStringLiteral("Summe"));
    EXPECT_EQ(A->GetDesignFontColor(), 0x00AA00);
}

TEST_F(FieldCoreTest, PublishedPropertiesByName)
{
    struct Case {
        const char *name;
        quint32 bit;
    };
    const Case cases[] = {{"Enabled", QXFieldFlags::Enabled},
                          {"Required", QXFieldFlags::Required},
                          {"StoreEnabled", QXFieldFlags::StoreEnabled},
                          {"StoreForResEnabled", QXFieldFlags::StoreForResEnabled},
                          {"Visible", QXFieldFlags::Visible},
                          {"ColumnVisible", QXFieldFlags::ColumnVisible},
                          {"Calculated", QXFieldFlags::Calculated},
                          {"DontCheckIsEmpty", QXFieldFlags::DontCheckIsEmpty},
                          {"TabEditStretch", QXFieldFlags::TabEditStretch},
                          {"HideContrtolsIfEmpty", QXFieldFlags::HideContrtolsIfEmpty}};
    // Starts from a new field and flips whatever the default is, so the same steps serve flags
    // that begin on and flags that begin off.
    for (const Case &c : cases) {
        TQXField field;
        const bool before = field.HasFlag(c.bit);
        // setProperty returns false for a name that is not a declared property and merely creates
        // a dynamic one. Without this ASSERT, reading the property back would succeed while the
        // flag stayed untouched.
        ASSERT_TRUE(field.setProperty(c.name, !before)) << c.name;
        EXPECT_EQ(field.HasFlag(c.bit), !before) << c.name;
        EXPECT_EQ(field.property(c.name).toBool(), !before) << c.name;
    }
    TQXField field;
    field.setProperty("MaxLength", -7);
    EXPECT_EQ(field.property("MaxLength").toInt(), 0);
    Data->setProperty("Caption", QStringLiteral("Räume"));
    Data->setProperty("Hint", QStringLiteral("Räume"));
    // A hint equal to the caption is not worth storing, yet it still reads back normally.
    EXPECT_FALSE(Data->IsHintStored());
    EXPECT_EQ(Data->property("Hint").toString(), QStringLiteral("Räume"));
}

TEST_F(FieldCoreTest, LinkedObjectIsTheRecords)
{
    TLinesItem item;
    // Null has two causes here: a record with nothing linked and, for the loose field, no record
    // at all.
    EXPECT_EQ(A->GetLinkedObject(), nullptr);
    Data->LinkObject(&item);
    EXPECT_EQ(A->GetLinkedObject(), &item);
    TQXField loose;
    EXPECT_EQ(loose.GetLinkedObject(), nullptr);
}

} // namespace

namespace {

// The value's look-up entry: by id or position for whole-number kinds, by the text otherwise.
TEST(FieldLookUpIndexTest, FindsTheEntryOfTheValue)
{
    // Ids run against positions on purpose: "Ja" has id 1 at position 0, "Nein" has id 0 at
    // position 1. A mix-up of the two gives a wrong index at once.
    TLookUp lookUp;
    lookUp.AddNewItem(QStringLiteral("Ja"), QStringLiteral("J"), 1, QStringLiteral("Ja, bitte"));
    lookUp.AddNewItem(QStringLiteral("Nein"), QStringLiteral("N"), 0, QStringLiteral("Nein, danke"));

    TTestIntField number;
    EXPECT_EQ(number.GetLookUpIndex(), -1);
    EXPECT_EQ(number.GetLookUpItemId(), UndefInt);
    number.SetLookUp(&lookUp);
    // Value 0 is read as an id and finds "Nein" at position 1. Under vmItemIndex the same 0 is a
    // position and gives 0. Value 2 lies past the two entries and gives -1 with an empty id text.
    number.Value = 0;
    EXPECT_EQ(number.GetLookUpIndex(), 1);
    EXPECT_EQ(number.GetLookUpItemCaption(), QStringLiteral("Nein"));
    number.SetValueMode(TValueMode::vmItemIndex);
    EXPECT_EQ(number.GetLookUpIndex(), 0);
    number.Value = 2;
    EXPECT_EQ(number.GetLookUpIndex(), -1);
    EXPECT_EQ(number.GetLookUpItemIdStr(), QString());

    struct Case {
        TReturnStr returnStr;
        QString text;
        int index;
    };
    // The return setting selects which text of an entry is compared with the value: caption, hint
    // or short id. A text that matches no entry gives -1.
    const Case cases[] = {{TReturnStr::rsCaption, QStringLiteral("Nein"), 1},
                          {TReturnStr::rsHint, QStringLiteral("Ja, bitte"), 0},
                          {TReturnStr::rsIdStr, QStringLiteral("N"), 1},
                          {TReturnStr::rsCaption, QStringLiteral("Vielleicht"), -1}};
    for (const Case &c : cases) {
        TTestTextField text;
        text.SetLookUp(&lookUp);
        text.SetLookUpReturnStr(c.returnStr);
        text.Value = c.text;
        EXPECT_EQ(text.GetLookUpIndex(), c.index) << c.text.toStdString();
    }
}

// A freed look-up is dropped.
TEST(FieldLookUpIndexTest, FreedLookUpIsDropped)
{
    // Declared outside the inner block so that the field outlives the look-up and can be asked
    // after its destruction.
    TTestIntField number;
    {
        TLookUp lookUp;
        lookUp.AddNewItem(QStringLiteral("Ja"), {}, 1);
        number.SetLookUp(&lookUp);
        EXPECT_EQ(number.LookUp(), &lookUp);
    }
    EXPECT_EQ(number.LookUp(), nullptr);
    EXPECT_EQ(number.GetLookUpIndex(), -1);
}

} // namespace
