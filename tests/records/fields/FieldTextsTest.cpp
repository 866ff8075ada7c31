/*
 * Checks the texts a field builds from its caption, units, hint, formats and value, and how
 * entered text becomes a value. The tests set Value or the settings on a TTestStringField directly
 * and read the text methods, or call SetText and look at Value. Texts may contain marks such as
 * !B, !+ and !=, and much of what is checked is where these are kept, dropped or left out of a
 * width. Tables of cases use a fresh field per row unless the rows differ in one setting only.
 */
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "records/fields/FieldTexts.h"

namespace {

// Line break inside hints; two in a row make the blank line between hint text and value.
const QString CrLf = QStringLiteral("\r\n");

TEST(FieldTexts, CaptionsAndUnits)
{
    TTestStringField field;
    // The units end in a mark of their own, yet another != is added when they are inserted, giving
    // "m!+2!=!=". The lower-case %u in the caption works like %U.
    field.SetUnits(QStringLiteral("m!+2!="));
    field.SetCaption(QStringLiteral("Fläche [%u]"));
    EXPECT_EQ(field.GetCaption(), QStringLiteral("Fläche [m!+2!=!=]"));
    EXPECT_EQ(field.GetTabCaption(), QStringLiteral("Fläche [m!+2!=!=]")) << "falls back on the caption";
    EXPECT_TRUE(field.IsCaptionStored());
    // A tab caption of its own ends the fallback on the caption and has its units filled in the
    // same way.
    field.SetTabCaption(QStringLiteral("F %U"));
    EXPECT_EQ(field.GetTabCaption(), QStringLiteral("F m!+2!=!="));
    EXPECT_EQ(field.GetMessageCaption(), QStringLiteral("Fläche [m!+2!=!=]!_"));

    struct Case {
        const char *set, *stored;
    };
    // One opening and one closing bracket are dropped, in whichever order they stand: "]x["
    // becomes "x", while "[a] [b]" keeps its second pair.
    const Case cases[] = {{"[m]", "m"}, {"[a] [b]", "a [b]"}, {"kW", "kW"}, {"]x[", "x"}};
    for (const Case &c : cases) {
        TTestStringField f;
        f.SetUnits(QString::fromUtf8(c.set));
        EXPECT_EQ(f.Units(), QString::fromUtf8(c.stored)) << c.set;
    }

    TTestStringField formats;
    // The display format keeps the marks in the units, the edit format turns them into plain text:
    // "m!+3!=" is edited as "m3".
    formats.SetUnits(QStringLiteral("m!+3!="));
    formats.SetDisplayFormat(QStringLiteral("%s %U"));
    formats.SetEditFormat(QStringLiteral("%s %U"));
    EXPECT_EQ(formats.DisplayFormat(), QStringLiteral("%s m!+3!=!="));
    EXPECT_EQ(formats.EditFormat(), QStringLiteral("%s m3"));
    formats.Value = QStringLiteral("12");
    EXPECT_EQ(formats.GetText(), QStringLiteral("12 m3"));
    EXPECT_EQ(formats.GetDisplayText(), QStringLiteral("12 m!+3!=!="));
    // An empty edit format does not fall back on the display format. That takes
    // SetUseDisplayFormatWhenEditing, and even then the units come out plain.
    formats.SetEditFormat(QString());
    EXPECT_EQ(formats.GetEditFormat(), QString());
    formats.SetUseDisplayFormatWhenEditing(true);
    EXPECT_EQ(formats.GetEditFormat(), QStringLiteral("%s m3"));
}

TEST(FieldTexts, EditAndDisplayTexts)
{
    TTestStringField field;
    // A negative zero is shown without its sign.
    field.Value = QStringLiteral("-0");
    EXPECT_EQ(field.GetDisplayText(), QStringLiteral("0"));

    // A shown default: the edit text is empty, the display text is not.
    TTestStringField shown;
    shown.DefaultText = QStringLiteral("5");
    EXPECT_EQ(shown.GetText(), QString());
    EXPECT_EQ(shown.GetDisplayText(), QStringLiteral("5"));
    // A default that is merely shown does not count as a value; the field still reports that it
    // has none.
    EXPECT_TRUE(shown.HasNoValue());
    shown.Value = QStringLiteral("6");
    EXPECT_EQ(shown.GetText(), QStringLiteral("6"));
    EXPECT_FALSE(shown.HasNoValue());

    // Handler texts are fitted to the display length by the alignment.
    TTestStringField fitted;
    fitted.SetDisplayLength(5);
    // The handler serves both texts and tells them apart by the display flag. Its display text has
    // a blank on either side to show what trimming does.
    fitted.OnGetText = [](TCustomQXField *, QString &text, bool display, bool &) {
        text = display ? QStringLiteral(" ab ") : QStringLiteral("edit");
    };
    struct Case {
        TAlignmentEx alignment;
        const char *display;
    };
    // For length 5, left and right alignment trim " ab " to "ab" and add three blanks on the other
    // side. taNoJustify keeps the text as it is and adds the one missing blank at the end.
    const Case cases[] = {{TAlignmentEx::taLeftJustify, "ab   "},
                          {TAlignmentEx::taRightJustify, "   ab"},
                          {TAlignmentEx::taNoJustify, " ab  "}};
    for (const Case &c : cases) {
        fitted.SetAlignment(c.alignment);
        EXPECT_EQ(fitted.GetDisplayText(), QString::fromUtf8(c.display));
    }
    // The edit text is not fitted: "edit" keeps its four characters despite the length of 5.
    EXPECT_EQ(fitted.GetText(), QStringLiteral("edit"));

    TTestStringField percent;
    // A percent sign at the start of a cell text is tripled; one at the end stays single.
    percent.Value = QStringLiteral("%50");
    EXPECT_EQ(percent.GetTabCellText(), QStringLiteral("%%%50"));
    percent.Value = QStringLiteral("50%");
    EXPECT_EQ(percent.GetTabCellText(), QStringLiteral("50%"));

    TTestStringField plain;
    plain.Value = QStringLiteral("m!+2!= !BFett!b");
    // Shorter than the plain text of seven characters, so cutting would show. GetPlainText must
    // also leave the length at 3 afterwards.
    plain.SetDisplayLength(3);
    EXPECT_EQ(plain.GetPlainText(), QStringLiteral("m² Fett")) << "neither cut nor padded";
    EXPECT_EQ(plain.DisplayLength(), 3) << "the display length is back";
}

TEST(FieldTexts, ComposedTableTexts)
{
    struct Case {
        quint8 style;
        const char *expected;
    };
    // The expected parts are separated by blanks and H marks the hint. Note
    // texds_TabCaption_Text_Hint: it yields the caption "A" and not the tab caption "TA".
    const Case cases[] = {
        {texds_Text, "12"},
        {texds_Caption_Text, "A 12"},
        {texds_Caption_Units, "A m"},
        {texds_Caption_Text_Units, "A 12 m"},
        {texds_Caption_Text_Hint, "A 12 H"},
        {texds_TabCaption_Text, "TA 12"},
        {texds_TabCaption_Units, "TA m"},
        {texds_TabCaption_Text_Units, "TA 12 m"},
        {texds_TabCaption_Text_Hint, "A 12 H"},
        {texds_Text_Units, "12 m"},
        {texds_Hint_Text, "H 12"},
        {texds_Hint_Text_Units, "H 12 m"},
    };
    for (const Case &c : cases) {
        TTestStringField field;
        field.SetCaption(QStringLiteral("A"));
        field.SetTabCaption(QStringLiteral("TA"));
        field.SetUnits(QStringLiteral("m"));
        field.OnGetHint = [](TCustomQXField *, QString &text, bool &useDefaultProc) {
            text = QStringLiteral("H");
            useDefaultProc = false;
        };
        field.Value = QStringLiteral("12");
        field.SetTabTextDisplayStyle(c.style);
        // H stands for the whole hint, which shows the value below the hint text.
        QStringList parts = QString::fromUtf8(c.expected).split(QLatin1Char(' '));
        // H is replaced after splitting, since the real hint may contain blanks and line breaks
        // that would otherwise be taken for part borders.
        for (QString &part : parts)
            if (part == QLatin1String("H"))
                part = field.GetHint();
        EXPECT_EQ(field.GetStyledText(), parts.join(QLatin1Char(' '))) << int(c.style);
        QString composed;
        // texds_AsFields uses the style set on the field, so the same parts must come out, here
        // joined by the given separator.
        field.ComposeText(false, texds_AsFields, composed, QStringLiteral("|"));
        EXPECT_EQ(composed, parts.join(QLatin1Char('|'))) << int(c.style);
    }
}

TEST(FieldTexts, PaddedTableTextsMeasureThePlainText)
{
    struct Case {
        TAlignmentEx alignment;
        const char *value;
        const char *expected;
    };
    // The width is 6 and marks do not count. "!Bab!b" shows two characters and gets four blanks,
    // two on each side when centred; "abc" gets three, the odd one behind. A text with marks that
    // is too long stays whole, a plain one is cut to 6.
    const Case cases[] = {
        {TAlignmentEx::taCenter, "!Bab!b", "  !Bab!b  "},
        {TAlignmentEx::taLeftJustify, "!Bab!b", "!Bab!b    "},
        {TAlignmentEx::taRightJustify, "!Bab!b", "    !Bab!b"},
        {TAlignmentEx::taCenter, "!Babcdefgh!b", "!Babcdefgh!b"},
        {TAlignmentEx::taCenter, "abc", " abc  "},
        {TAlignmentEx::taLeftJustify, "abcdefgh", "abcdef"},
    };
    for (const Case &c : cases) {
        TTestStringField field;
        field.SetTabDisplayLength(6);
        field.SetAlignment(c.alignment);
        // Differs from the style passed to ComposeTextPadded, to show that the argument wins: no
        // caption appears in the result.
        field.SetTabTextDisplayStyle(texds_Caption_Text);
        field.Value = QString::fromUtf8(c.value);
        QString text;
        field.ComposeTextPadded(true, texds_Text, text, QStringLiteral(" "));
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.value;
    }
}

TEST(FieldTexts, SettingTexts)
{
    TTestStringField field;
    field.SetCharCase(TEditCharCase::ecUpperCase);
    field.SetText(QStringLiteral("abc"));
    EXPECT_EQ(field.Value, QStringLiteral("ABC"));

    // The two-line-feed text: a field showing it takes no new text.
    field.Value = QStringLiteral("\n\n");
    field.SetText(QStringLiteral("neu"));
    EXPECT_EQ(field.Value, QStringLiteral("\n\n"));
    // ReplaceInText is held back by the two line feeds just as SetText is.
    field.ReplaceInText(0, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(field.Value, QStringLiteral("\n\n"));

    TTestStringField readOnly;
    readOnly.SetReadOnly(true);
    readOnly.SetText(QStringLiteral("x"));
    EXPECT_EQ(readOnly.Value, QString());

    // A handler that takes the text fires OnChange when the value changed.
    TTestStringField handled;
    int changes = 0;
    handled.OnChange = [&](TCustomQXField *) { ++changes; };
    handled.OnSetText = [](TCustomQXField *sender, const QString &text, bool &) {
        // The handler writes the value itself. The result "a!" shows that the entered "a" is not
        // stored over it afterwards.
        static_cast<TTestStringField *>(sender)->Value = text + QStringLiteral("!");
    };
    handled.SetText(QStringLiteral("a"));
    EXPECT_EQ(handled.Value, QStringLiteral("a!"));
    EXPECT_EQ(changes, 1);
    // A direct write to Value fires nothing. SetText then produces "b!" again, so the count stays
    // at 1.
    handled.Value = QStringLiteral("b!");
    handled.SetText(QStringLiteral("b"));
    EXPECT_EQ(changes, 1) << "no change, no event";

    struct Case {
        const char *text, *prefix, *expected;
    };
    // The prefix is put in front only when the text already begins with it: "R1" becomes "RR1",
    // "1" stays "1". An empty prefix adds nothing.
    const Case cases[] = {{"R1", "R", "RR1"}, {"1", "R", "1"}, {"R1", "", "R1"}, {" ", "R", " "}};
    for (const Case &c : cases) {
        TTestStringField f;
        f.ReplaceInText(0, QString::fromUtf8(c.text), QString::fromUtf8(c.prefix));
        EXPECT_EQ(f.Value, QString::fromUtf8(c.expected)) << c.text << " " << c.prefix;
    }
}

TEST(FieldTexts, Hints)
{
    TTestStringField field;
    field.SetCaption(QStringLiteral("Höhe"));
    field.SetUnits(QStringLiteral("m"));
    field.SetHint(QStringLiteral("Höhe"));
    EXPECT_EQ(field.Hint(), QString()) << "a hint equal to the caption is not kept";
    // Another text that SetHint does not keep: the hint stays empty.
    field.SetHint(QStringLiteral("@$12"));
    EXPECT_EQ(field.Hint(), QString());
    // %U, %C and %t stand for units, caption and value text; each inserted text is closed by !=.
    field.SetHint(QStringLiteral("Raum&höhe in %U (%C: %t)"));
    field.Value = QStringLiteral("2,5");
    EXPECT_EQ(field.GetHint(),
              QStringLiteral("Raum&höhe in m!= (Höhe!=: 2,5!=)") + CrLf + CrLf + QStringLiteral("!B2,5!b"));
    // The short hint drops the & that the full hint keeps. GetHintOrCaption keeps it but leaves
    // out the value lines.
    EXPECT_TRUE(field.GetShortHint().startsWith(QStringLiteral("Raumhöhe in m!=")));
    EXPECT_EQ(field.GetHintOrCaption(), QStringLiteral("Raum&höhe in m!= (Höhe!=: 2,5!=)"));
    EXPECT_EQ(field.GetValueHint(), QStringLiteral("2,5"));

    // With no hint set the caption takes its place, and a number field adds a block showing the
    // expression, its result and the units before the value.
    TTestStringField numeric(nullptr, QXDataKind::Integer);
    numeric.SetCaption(QStringLiteral("Anzahl"));
    numeric.SetUnits(QStringLiteral("Stck."));
    numeric.Value = QStringLiteral("3");
    EXPECT_EQ(numeric.GetHint(), QStringLiteral("Anzahl") + CrLf + CrLf + QStringLiteral("Ausdruck:!=") + CrLf +
                                     QStringLiteral("!B3 = 3!b Stck.!=") + CrLf + CrLf + QStringLiteral("!B3!b"));
}

} // namespace
