/*
 * Checks how a record field takes settings from a second field named as its source. The fixture
 * puts both fields into one record; a test chooses settings through option bits, links the source
 * and compares what the field then reports. Captions, units, hints and table widths are looked up
 * in the source at each read, whereas settings such as length, alignment or help context are
 * copied when the source or the options are set, or on Loaded. Event handlers and numeric
 * properties have option sets of their own. The two number classes differ in property types and
 * spelling, so that copying by name has something to convert, match or skip.
 */
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "records/fields/BooleanFields.h"

#include <memory>

namespace {

// Number fields as the numeric families publish them: an integer one and a real one.
class TTestIntNumField : public TTestTextField {
    Q_OBJECT
    Q_PROPERTY(qint32 MaxValue MEMBER MaxValue)
    Q_PROPERTY(qint32 MinValue MEMBER MinValue)
    Q_PROPERTY(qint32 Increment MEMBER Increment)
    Q_PROPERTY(qint32 NumFp MEMBER NumFp)
    Q_PROPERTY(bool MultyLine MEMBER MultyLine)
    Q_PROPERTY(QString FormulaProperty MEMBER FormulaProperty)
public:
    using TTestTextField::TTestTextField;
    // The limits are qint32 here and double in TTestFloatNumField, so a copy between the two has
    // to convert: 250 arrives as 250.0.
    qint32 MaxValue = 0, MinValue = 0, Increment = 0, NumFp = 0;
    // Spelled MultyLine here and Multyline in the other class. The difference is test input:
    // making the spellings equal would leave the match between them untested.
    bool MultyLine = false;
    // TTestFloatNumField declares no such property itself, so choosing io_FormulaProperty there
    // must do no harm to the rest of the copy.
    QString FormulaProperty;
};

// MinValue has a setter where the other numbers are plain members, so that one value in the middle
// of a copy can be refused. DisplayScale has no counterpart in the integer class.
class TTestFloatNumField : public TTestTextField {
    Q_OBJECT
    Q_PROPERTY(double MaxValue MEMBER MaxValue)
    Q_PROPERTY(double MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(double Increment MEMBER Increment)
    Q_PROPERTY(qint32 NumFp MEMBER NumFp)
    Q_PROPERTY(double DisplayScale MEMBER DisplayScale)
    Q_PROPERTY(bool Multyline MEMBER Multyline)
public:
    using TTestTextField::TTestTextField;
    double GetMinValue() const { return MinValue; }
    // Refuses values below zero; notes whether it was called while settings were being taken.
    void SetMinValue(double value)
    {
        // Noted before the range check, so the flag is also set when the value is refused: copying
        // -3 throws but still leaves SetWhileInheriting true.
        SetWhileInheriting = HasState(QXFieldState::Inheriting);
        if (value < 0)
            throw Exception(QStringLiteral("zu klein"));
        // Not reached for a refused value, so the earlier one stays: after -3 the field still
        // holds 0.
        MinValue = value;
    }
    // DisplayScale starts at 1, so a scale left untouched can be told from one overwritten with 0.
    double MaxValue = 0, MinValue = 0, Increment = 0, DisplayScale = 1;
    qint32 NumFp = 0;
    bool Multyline = false;
    bool SetWhileInheriting = false;
};

// Each test gets a fresh pair of fields that differ in caption, units and table width, so a wrong
// origin shows in the compared text. TExampleRecord supplies the record and Add.
class FieldInheritanceTest : public ::testing::Test, protected TExampleRecord {
protected:
    FieldInheritanceTest() : TExampleRecord(QStringLiteral("R_Rooms"))
    {
        Source = Add<TTestTextField>(QStringLiteral("PF_Area"));
        Field = Add<TTestTextField>(QStringLiteral("PF_RoomArea"));
        // %U is filled in with units when the caption is read: with m² the text becomes "Fläche
        // m²!=".
        Source->SetCaption(QStringLiteral("Fläche %U"));
        // The brackets are dropped when the units are set; tests expect "m²".
        Source->SetUnits(QStringLiteral("[m²]"));
        Source->SetHint(QStringLiteral("Nutzfläche des Raumes"));
        Source->SetTabCaption(QStringLiteral("A"));
        Source->SetTabDisplayLength(9);
        Field->SetCaption(QStringLiteral("Eigene"));
        Field->SetUnits(QStringLiteral("cm"));
        Field->SetTabDisplayLength(4);
    }
    // Bits 0 to 30 set, bit 31 clear: every option a signed 32-bit mask can hold without turning
    // negative.
    static quint32 All() { return 0x7FFFFFFF; }

    // The fixture deletes neither field itself. The read-through test deletes Source on its own,
    // and the pointer must not be used after that.
    TTestTextField *Source = nullptr;
    TTestTextField *Field = nullptr;
    // Captures message boxes for the whole test, so a refused property value can be shown to open
    // none.
    TBoxCapture Boxes;
};

// With itself as source a field would look up or write through to itself. The link must count as
// none, whatever option bits are set.
TEST_F(FieldInheritanceTest, TheFieldItselfAsSourceCountsAsNoSource)
{
    Field->SetInherOptions(All());
    Field->SetInherEventOptions(0x1FF);
    Field->SetSourceField(Field);
    // Walks the option values from io_Alignment to io_Calculated, both included; the number is
    // printed on failure because the loop itself does not name the option.
    for (int option = io_Alignment; option <= io_Calculated; ++option)
        EXPECT_FALSE(Field->IsInherited(TInherOption(option))) << option;
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Eigene"));
    // Writes have to land in the field's own texts even though the caption and hint bits are set.
    Field->SetCaption(QStringLiteral("Neu"));
    Field->SetHint(QStringLiteral("Hinweis"));
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Neu"));
    EXPECT_EQ(Field->GetOwnHint(), QStringLiteral("Hinweis"));
    EXPECT_EQ(Field->GetUnits(), QStringLiteral("cm"));
    EXPECT_EQ(Field->TabDisplayLength(), 4);
    EXPECT_TRUE(Field->IsCaptionStored());
}

TEST_F(FieldInheritanceTest, ReadThroughTextsFollowTheSourceAtEveryRead)
{
    // Each row carries its own reader, so one loop covers getters with different names; the widths
    // are turned into text for that reason.
    struct Case {
        TInherOption option;
        std::function<QString(TCustomQXField *)> read;
        const char *own;
        const char *inherited;
    };
    // The own tab caption is "Eigene" because none was set and the caption steps in. The inherited
    // caption shows the source's m², not the field's own cm, so %U is filled in by the source.
    // io_TabDisplayLength appears twice because it also governs the designed column width.
    const Case cases[] = {
        {io_Caption, [](TCustomQXField *f) { return f->GetCaption(); }, "Eigene", "Fläche m²!="},
        {io_Units, [](TCustomQXField *f) { return f->GetUnits(); }, "cm", "m²"},
        {io_TabCaption, [](TCustomQXField *f) { return f->GetTabCaption(); }, "Eigene", "A"},
        {io_Hint, [](TCustomQXField *f) { return f->GetOwnHint(); }, "", "Nutzfläche des Raumes"},
        {io_TabDisplayLength, [](TCustomQXField *f) { return QString::number(f->TabDisplayLength()); }, "4", "9"},
        {io_TabDisplayLength, [](TCustomQXField *f) { return QString::number(f->GetDesignedColumnWidth()); }, "4",
         "9"},
    };
    // Linked once before the loop; from here on just the option bits decide between own and
    // inherited text.
    Field->SetSourceField(Source);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        // The bits are cleared before the own text is read, otherwise the choice from the previous
        // row would still apply.
        Field->SetInherOptions(0);
        // A chosen width is also copied: the own width is put back for each case.
        Field->SetTabDisplayLength(4);
        EXPECT_EQ(c.read(Field), QString::fromUtf8(c.own));
        Field->SetInherOptions(InherBit(c.option));
        EXPECT_TRUE(Field->IsInherited(c.option));
        EXPECT_EQ(c.read(Field), QString::fromUtf8(c.inherited));
    }
    // Later changes of the source are seen; a freed source leaves the own texts.
    Field->SetInherOptions(InherBit(io_Caption) | InherBit(io_Units));
    // Only the units change, yet the inherited caption changes with them, since %U is filled in at
    // the read.
    Source->SetUnits(QStringLiteral("ha"));
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Fläche ha!="));
    delete Source;
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Eigene"));
    EXPECT_EQ(Field->GetUnits(), QStringLiteral("cm"));
}

TEST_F(FieldInheritanceTest, HintFallsBackOnTheSourcesHintThenCaption)
{
    Field->SetSourceField(Source);
    Field->SetInherOptions(InherBit(io_Hint));
    // The handler leaves an empty text and switches the default off, so whatever GetHint returns
    // must come from the source.
    Field->OnGetHint = [](TCustomQXField *, QString &text, bool &useDefaultProc) {
        text.clear();
        useDefaultProc = false;
    };
    EXPECT_EQ(Field->GetHint(), QStringLiteral("Nutzfläche des Raumes"));
    // With no hint the source offers its caption, units filled in; the field's own caption
    // "Eigene" is not used.
    Source->SetHint(QString());
    EXPECT_EQ(Field->GetHint(), QStringLiteral("Fläche m²!="));
}

TEST_F(FieldInheritanceTest, CaptionTabCaptionAndHintWriteThroughOutsideLoading)
{
    Field->SetSourceField(Source);
    // These three options work in both directions: a text set on the field goes to the source, and
    // the field then reads it back from there.
    Field->SetInherOptions(InherBit(io_Caption) | InherBit(io_TabCaption) | InherBit(io_Hint));
    EXPECT_FALSE(Field->IsCaptionStored()) << "an inherited caption is not written to the form";
    Field->SetCaption(QStringLiteral("Grundfläche"));
    Field->SetTabCaption(QStringLiteral("AG"));
    Field->SetHint(QStringLiteral("Fläche am Boden"));
    EXPECT_EQ(Source->GetCaption(), QStringLiteral("Grundfläche"));
    EXPECT_EQ(Source->GetTabCaption(), QStringLiteral("AG"));
    EXPECT_EQ(Source->Hint(), QStringLiteral("Fläche am Boden"));
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Grundfläche"));

    // While the record loads, texts come from the form and must not overwrite the source, even
    // with the option bits set.
    Record->BeginLoading();
    Field->SetCaption(QStringLiteral("Aus dem Formular"));
    Field->SetHint(QStringLiteral("Auch"));
    EXPECT_EQ(Source->GetCaption(), QStringLiteral("Grundfläche"));
    EXPECT_EQ(Source->Hint(), QStringLiteral("Fläche am Boden"));
    // Ends the loading state. Without it the next check would prove nothing, because the source is
    // left alone during loading anyway.
    Record->Loaded();

    // Without the option the source is left alone.
    Field->SetInherOptions(0);
    Field->SetCaption(QStringLiteral("Nur hier"));
    EXPECT_EQ(Source->GetCaption(), QStringLiteral("Grundfläche"));
    EXPECT_TRUE(Field->IsCaptionStored());
}

TEST_F(FieldInheritanceTest, SourcesInheritingInACircleReadTheirOwnTexts)
{
    // Source is tied to Field first and the second link closes the circle. Following it without a
    // stop would never end.
    Source->SetSourceField(Field);
    Source->SetInherOptions(InherBit(io_Caption) | InherBit(io_Units));
    Field->SetSourceField(Source);
    Field->SetInherOptions(InherBit(io_Caption) | InherBit(io_Units));
    // The caption was copied once; reading it does not go round the circle.
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Fläche m²!="));
    EXPECT_EQ(Source->GetUnits(), QStringLiteral("m²"));
    // Inside the circle a new caption stays where it was set: Field reads "Neu" while Source keeps
    // its own.
    Field->SetCaption(QStringLiteral("Neu"));
    EXPECT_EQ(Field->GetCaption(), QStringLiteral("Neu"));
    EXPECT_EQ(Source->GetCaption(), QStringLiteral("Fläche m²!="));
}

TEST_F(FieldInheritanceTest, CopiedSettingsStayUntilTakenAgain)
{
    // The later check compares addresses, so the field refers to the same look-up and gets no
    // second one.
    TLookUp lookUp;
    Source->SetEnabled(false);
    Source->SetMaxLength(12);
    Source->SetAlignment(TAlignmentEx::taRightJustify);
    Source->SetHelpContext(77);
    Source->SetBackGroundColor(0x00FF00);
    Source->SetStoreEnabled(false);
    Source->SetLookUp(&lookUp);
    // Set on the source but left out of the options below, to show that an unchosen setting is not
    // copied.
    Source->SetRequired(false);
    // The options come before the source here. With nothing linked they change nothing, and
    // linking then starts the copy.
    Field->SetInherOptions(InherBit(io_Enabled) | InherBit(io_MaxLength) | InherBit(io_Alignment) |
                           InherBit(io_HelpContext) | InherBit(io_BackGroundColor) | InherBit(io_StoreEnabled) |
                           InherBit(io_LookUp));
    EXPECT_TRUE(Field->GetEnabled()) << "nothing without a source";
    Field->SetSourceField(Source);
    EXPECT_FALSE(Field->GetEnabled());
    EXPECT_EQ(Field->MaxLength(), 12);
    EXPECT_EQ(Field->Alignment(), TAlignmentEx::taRightJustify);
    EXPECT_EQ(Field->HelpContext(), 77);
    EXPECT_EQ(Field->BackGroundColor(), 0x00FF00);
    EXPECT_FALSE(Field->GetStoreEnabled());
    EXPECT_EQ(Field->LookUp(), &lookUp);
    EXPECT_TRUE(Field->GetRequired()) << "not chosen";
    // The Inheriting state lasts only as long as the copy runs.
    EXPECT_FALSE(Field->HasState(QXFieldState::Inheriting));

    // A copied setting does not follow the source: the field keeps 12 until Loaded takes the
    // settings again and brings 20.
    Source->SetMaxLength(20);
    EXPECT_EQ(Field->MaxLength(), 12);
    Field->Loaded();
    EXPECT_EQ(Field->MaxLength(), 20);
    Source->SetHelpContext(5);
    // Changing the options takes the chosen settings again, not just the added one: the help
    // context 5 arrives together with Required.
    Field->SetInherOptions(Field->InherOptions() | InherBit(io_Required));
    EXPECT_EQ(Field->HelpContext(), 5);
    EXPECT_FALSE(Field->GetRequired());
}

TEST_F(FieldInheritanceTest, HandlersAreCopiedByChoiceAndHelpAlways)
{
    QStringList calls;
    Source->OnChange = [&](TCustomQXField *) { calls << QStringLiteral("change"); };
    Source->OnGetText = [&](TCustomQXField *, QString &, bool, bool &) { calls << QStringLiteral("text"); };
    Source->OnHelp = [&](QObject *, TCustomQXField::TSetTextEvent, const QString &) { calls << QStringLiteral("help"); };
    // Only OnChange is chosen. OnGetText stays behind, while OnHelp comes along without a bit of
    // its own.
    Field->SetInherEventOptions(InherBit(io_OnChange));
    Field->SetSourceField(Source);
    EXPECT_TRUE(Field->OnChange);
    EXPECT_FALSE(Field->OnGetText);
    ASSERT_TRUE(Field->OnHelp) << "help reaches a field without help of its own";
    Field->OnHelp(nullptr, {}, QString());
    // The list holds the one help call, so linking the source did not fire its OnChange either.
    EXPECT_EQ(calls, QStringList({QStringLiteral("help")}));

    auto *own = Add<TTestTextField>(QStringLiteral("PF_Own"));
    // Given before the source is linked, so the copy finds a help handler in place and leaves it.
    own->OnHelp = [&](QObject *, TCustomQXField::TSetTextEvent, const QString &) { calls << QStringLiteral("own"); };
    own->SetSourceField(Source);
    own->OnHelp(nullptr, {}, QString());
    EXPECT_EQ(calls.last(), QStringLiteral("own"));
}

TEST_F(FieldInheritanceTest, PropertiesAreCopiedByNameWhenBothPublishThem)
{
    auto *integer = Add<TTestIntNumField>(QStringLiteral("PF_Count"));
    auto *real = Add<TTestFloatNumField>(QStringLiteral("PF_Length"));
    integer->MaxValue = 250;
    // Negative on purpose: SetMinValue of the real field throws for it in the middle of the copy.
    integer->MinValue = -3;
    integer->Increment = 5;
    integer->NumFp = 2;
    integer->MultyLine = true;
    integer->FormulaProperty = QStringLiteral("CountFormula");
    real->SetInherNumOptions(InherBit(io_MaxValue) | InherBit(io_MinValue) | InherBit(io_NumFp) |
                             InherBit(io_DisplayScale));
    real->SetInherOptions(InherBit(io_MultyLine) | InherBit(io_FormulaProperty));
    // Both option sets are already in place, so this one call copies the numeric and the general
    // properties.
    real->SetSourceField(integer);
    EXPECT_EQ(real->MaxValue, 250.0) << "the integer limit as a real";
    EXPECT_EQ(real->NumFp, 2);
    EXPECT_TRUE(real->Multyline) << "MultyLine and Multyline are one name";
    EXPECT_EQ(real->DisplayScale, 1.0) << "not published by the source";
    EXPECT_EQ(real->Increment, 0.0) << "not chosen";
    // A refused value is swallowed; the properties after it are still copied, the bit is cleared.
    EXPECT_EQ(real->MinValue, 0.0);
    EXPECT_TRUE(real->SetWhileInheriting);
    EXPECT_FALSE(real->HasState(QXFieldState::Inheriting));
    EXPECT_TRUE(Boxes.Numbers.isEmpty());

    integer->MinValue = 4;
    // Adding io_Increment takes the other chosen numbers again too, and 4 now passes the setter
    // that refused -3.
    real->SetInherNumOptions(real->InherNumOptions() | InherBit(io_Increment));
    EXPECT_EQ(real->MinValue, 4.0);
    EXPECT_EQ(real->Increment, 5.0);
}

TEST_F(FieldInheritanceTest, ValuePropertyTakesTheDefaultPropertyOnlyWhenPublished)
{
    auto *tri = Add<TPropertyBooleanExtField>(QStringLiteral("PF_Choosable"));
    auto *triSource = Add<TPropertyBooleanExtField>(QStringLiteral("PF_ChoosableSource"));
    auto *boolSource = Add<TPropertyBooleanField>(QStringLiteral("PF_Switch"));
    triSource->SetValuePropertyName(QStringLiteral("Choosable"));
    triSource->SetDefaultValuePropertyName(QStringLiteral("ChoosableDerived"));
    boolSource->SetValuePropertyName(QStringLiteral("Detailed"));
    tri->SetDefaultValuePropertyName(QStringLiteral("Own"));
    tri->SetInherOptions(InherBit(io_ValueProperty));

    // One option covers both property names. This source gives just the value property, so the
    // default property stays "Own".
    tri->SetSourceField(boolSource);
    EXPECT_EQ(tri->ValueProperty(), QStringLiteral("Detailed"));
    EXPECT_EQ(tri->DefaultValueProperty(), QStringLiteral("Own"));
    // Changing the source copies again, and this one supplies both names.
    tri->SetSourceField(triSource);
    EXPECT_EQ(tri->ValueProperty(), QStringLiteral("Choosable"));
    EXPECT_EQ(tri->DefaultValueProperty(), QStringLiteral("ChoosableDerived"));
}

TEST_F(FieldInheritanceTest, AFittedWidthEndsTheInheritedWidth)
{
    Field->SetSourceField(Source);
    Field->SetInherOptions(InherBit(io_TabDisplayLength));
    // 9 is the inherited width, so the option bit stays. The following 6 differs: the bit is
    // dropped and 6 becomes the field's own width.
    Field->SetCurrentColumnWidth(9);
    EXPECT_TRUE(Field->IsInherited(io_TabDisplayLength)) << "the same width changes nothing";
    Field->SetCurrentColumnWidth(6);
    EXPECT_FALSE(Field->IsInherited(io_TabDisplayLength));
    EXPECT_EQ(Field->TabDisplayLength(), 6);
}

} // namespace

#include "FieldInheritanceTest.moc"
