/*
 * Tests an edit control bound to a field, with most cases sharing a fixture of two edits over one
 * float field. Typed text travels from the edit to the field when the focus leaves it or
 * SetFieldData() is called, and the field then refreshes the edits bound to it. The second edit
 * reveals what such a refresh does to a control that did not do the writing, and the plain line
 * edit only serves to take the focus away. The decimal separator is shared by the whole process,
 * so the fixture sets it for a test and puts it back afterwards.
 */
#include "controls/gui/databound/QXDBEdit.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "MessageCapture.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

void SaveShot(QWidget *widget, const QString &name)
{
    // Pictures are written only when the environment variable names a folder, so a normal run
    // leaves no files. The folder must already exist. A failed save goes unnoticed, because its
    // result is not checked.
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A window with two edits over one float field and a plain edit to move the focus to.
class DBEditFixture : public ::testing::Test {
protected:
    // Read while the fixture is constructed, which is before SetUp() changes the separator, so
    // TearDown() can restore the value found.
    QChar Previous = DecimalSeparator();
    QWidget Window;
    TDataFloatField *Field = new TDataFloatField(&Window);
    TQXDBEdit *First = new TQXDBEdit(&Window);
    TQXDBEdit *Second = new TQXDBEdit(&Window);
    QLineEdit *Other = new QLineEdit(&Window);
    void SetUp() override
    {
        SetDecimalSeparator(QLatin1Char(','));
        Field->setObjectName(QStringLiteral("PF_Temp"));
        Field->SetCaption(QStringLiteral("Vorlauftemperatur"));
        // Two decimals, which together with the comma make 6 appear as 6,00 in the checks below.
        Field->SetNumFp(2);
        auto *layout = new QVBoxLayout(&Window);
        for (QWidget *w : {static_cast<QWidget *>(First), static_cast<QWidget *>(Second), static_cast<QWidget *>(Other)})
            layout->addWidget(w);
        Window.show();
        // Qt gives the keyboard focus only to widgets of the active window. Without this the focus
        // changes that start and end editing would not happen.
        QApplication::setActiveWindow(&Window);
    }
    void TearDown() override { SetDecimalSeparator(Previous); }
    // Focus(First) begins editing and Focus(Other) ends it, which is when the typed text is
    // stored. Pending events are processed so that the checks after the call see the finished
    // state.
    void Focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

// The fixture has already shown the window, so isVisible() here depends on the edit alone. It
// changes with binding and unbinding, without a refresh call in between.
TEST_F(DBEditFixture, UnboundEditsStayHidden)
{
    EXPECT_FALSE(First->isVisible());
    First->SetBoundField(Field);
    EXPECT_TRUE(First->isVisible());
    First->SetBoundField(nullptr);
    EXPECT_FALSE(First->isVisible());
    EXPECT_TRUE(First->Hint().isEmpty());
}

TEST_F(DBEditFixture, BindingJoinsTheFieldOnceWithItsHint)
{
    First->SetBoundField(Field);
    // Repeated on purpose: a second entry in the field's list of controls would make the count 2.
    First->SetBoundField(Field);
    EXPECT_EQ(Field->Controls().count(First), 1);
    EXPECT_EQ(First->Hint(), Field->HintReference());
    EXPECT_EQ(First->SavedHint(), Field->HintReference());
    // A container binds the control to its target field.
    TQXFieldContainer container(&Window);
    container.SetQXField(Field);
    Second->SetBoundField(&container);
    // The edit keeps the container's target and not the container itself, so it is listed with the
    // field like a directly bound one.
    EXPECT_EQ(Second->GetField(), Field);
    EXPECT_EQ(Field->Controls().count(Second), 1);
    // Freed edits leave the list.
    delete Second;
    // The fixture still holds the pointer, so it is cleared. The window has dropped the deleted
    // child and will not free it again.
    Second = nullptr;
    EXPECT_EQ(Field->Controls().size(), 1);
}

TEST_F(DBEditFixture, SuspendedRecordRefreshesChangeNothing)
{
    First->SetBoundField(Field);
    Field->SetAsFloat(2);
    const QString shown = First->text();
    {
        // The suspension lasts for this block. The field takes the new value 3 meanwhile, but its
        // controls keep the old text until a refresh is forced with cuForce, which gets through
        // even now.
        TRecordRefreshSuspension suspended;
        Field->SetAsFloat(3);
        EXPECT_EQ(First->text(), shown);
        Field->UpdateControls(TControlUpdate::cuForce);
        EXPECT_NE(First->text(), shown);
    }
}

TEST_F(DBEditFixture, WritingControlKeepsItsTextUnlessForced)
{
    First->SetBoundField(Field);
    Second->SetBoundField(Field);
    // The text must differ from the formatted value, or the checks could not tell a kept text from
    // a refreshed one: 7+0 gives 7, which the other edit shows with its decimals.
    First->setText(QStringLiteral("7+0"));
    First->SetFieldData();
    EXPECT_DOUBLE_EQ(Field->GetAsFloat(), 7);
    EXPECT_EQ(First->text(), QStringLiteral("7+0"));
    EXPECT_EQ(Second->text(), Field->GetDisplayText().trimmed());
    // With forced refreshes both show the field's value.
    First->setText(QStringLiteral("4*2"));
    {
        // While this object lives the writing edit is refreshed as well, so 4*2 is replaced by the
        // display text of 8.
        TForcedControlRefresh forced;
        First->SetFieldData();
    }
    EXPECT_DOUBLE_EQ(Field->GetAsFloat(), 8);
    EXPECT_EQ(First->text(), Second->text());
    EXPECT_EQ(Second->text(), Field->GetDisplayText().trimmed());
}

TEST_F(DBEditFixture, FormulaIsStoredAndShownWhileEditing)
{
    Field->SetFormulaEnabled(true);
    First->SetBoundField(Field);
    Focus(First);
    ASSERT_TRUE(First->hasFocus());
    QTest::keyClicks(First, QStringLiteral("2*3"));
    Focus(Other);
    EXPECT_DOUBLE_EQ(Field->GetAsFloat(), 6);
    // The field keeps both the result 6 and the formula. The edit shows the result while it rests
    // and the formula once it has the focus again.
    EXPECT_EQ(Field->GetFormula(), QStringLiteral("2*3"));
    EXPECT_EQ(First->text(), QStringLiteral("6,00"));
    EXPECT_FALSE(First->Editing());
    Focus(First);
    EXPECT_EQ(First->text(), QStringLiteral("2*3"));
    EXPECT_TRUE(First->Editing());
}

TEST_F(DBEditFixture, OutOfRangeShowsTheErrorColourAndItsTip)
{
    TMessageCapture capture;
    Field->SetMinValue(0);
    Field->SetMaxValue(90);
    First->SetBoundField(Field);
    Focus(First);
    QTest::keyClicks(First, QStringLiteral("120"));
    Focus(Other);
    EXPECT_FALSE(First->TextValid());
    EXPECT_EQ(First->Color(), Field->ErrorColor());
    EXPECT_EQ(First->Color(), 255);
    // The tip's text is filled with the entered value and both limits: 120, 0 and 90. Only its
    // beginning is compared, so more text may follow.
    EXPECT_TRUE(First->Hint().startsWith(LoadNumberedTextFmt(3136, {120.0, 0.0, 90.0})));
    // A request may be recorded, but none may have been shown: the error is reported by colour and
    // tip, not by a box. With no requests the loop checks nothing.
    for (const TMessageBoxRequest &request : capture.Requests)
        EXPECT_FALSE(request.Shown);
    SaveShot(&Window, QStringLiteral("dbedit_error"));
}

TEST_F(DBEditFixture, UntouchedEditOverADefaultStoresNothing)
{
    Field->SetDefaultValue(20);
    First->SetBoundField(Field);
    ASSERT_TRUE(Field->HasNoValue());
    int changes = 0;
    // Counts the field's change notices, to show that entering and leaving the edit without typing
    // does not even store an equal value.
    Field->OnChange = [&changes](TCustomQXField *) { ++changes; };
    Focus(First);
    // The default of 20 is not put into the edit as text. If it were, leaving the edit could turn
    // the default into a stored value.
    EXPECT_TRUE(First->text().isEmpty());
    EXPECT_TRUE(First->UntouchedNoValue());
    SaveShot(&Window, QStringLiteral("dbedit_default"));
    Focus(Other);
    EXPECT_TRUE(Field->HasNoValue());
    EXPECT_EQ(changes, 0);
    // Typing makes it a value of its own.
    Focus(First);
    QTest::keyClicks(First, QStringLiteral("21"));
    Focus(Other);
    EXPECT_FALSE(Field->HasNoValue());
    EXPECT_DOUBLE_EQ(Field->GetAsFloat(), 21);
}

TEST(DBEditTest, FieldSettingsReachTheEdit)
{
    QWidget window;
    auto *text = new TDataStringField(&window);
    auto *edit = new TQXDBEdit(&window);
    // A length of 0 means no limit of the field's own, and the edit then falls back to 32768.
    text->SetMaxLength(0);
    edit->SetBoundField(text);
    EXPECT_EQ(edit->maxLength(), 32768);
    text->SetMaxLength(12);
    edit->UpdateControlState();
    EXPECT_EQ(edit->maxLength(), 12);
    // A calculated field is read-only and shows no button.
    auto *calculated = new TCalculatedField(&window);
    // The field asks for a button all the same, so btnsNo below shows that being calculated
    // outweighs the style.
    calculated->SetBtnStyle(TBtnStyle::btnsDots);
    calculated->OnCalculate = [](TCustomQXField *, double &result) { result = 4.5; };
    auto *calcEdit = new TQXDBEdit(&window);
    calcEdit->SetBoundField(calculated);
    EXPECT_EQ(calcEdit->GetBtnStyle(), TBtnStyle::btnsNo);
    EXPECT_EQ(calcEdit->Button(), nullptr);
    EXPECT_TRUE(calcEdit->isReadOnly());
    // A bound string field with a button gets one.
    text->SetBtnStyle(TBtnStyle::btnsDots);
    edit->UpdateControlState();
    EXPECT_NE(edit->Button(), nullptr);
}

} // namespace

namespace {

// A field switched hidden, read-only or disabled after binding: both edits follow at once, and a
// read-only edit takes no typing.
TEST_F(DBEditFixture, FieldStatesSwitchedAtRunTimeReachTheEdits)
{
    First->SetBoundField(Field);
    Second->SetBoundField(Field);
    Field->SetAsFloat(21);
    struct TCase {
        bool Visible, ReadOnly, Enabled;
    };
    // The values are Visible, ReadOnly, Enabled. The last case returns from hidden and disabled to
    // fully usable, which proves that no state sticks.
    for (const TCase &c : {TCase{true, true, true}, TCase{false, true, true}, TCase{true, false, true},
                           TCase{true, false, false}, TCase{false, false, false}, TCase{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.Visible << c.ReadOnly << c.Enabled);
        Field->SetVisible(c.Visible);
        Field->SetReadOnly(c.ReadOnly);
        Field->SetEnabled(c.Enabled);
        for (TQXDBEdit *edit : {First, Second}) {
            EXPECT_EQ(edit->isVisible(), c.Visible);
            EXPECT_EQ(edit->isReadOnly(), c.ReadOnly);
            EXPECT_EQ(edit->isEnabled(), c.Enabled);
        }
        // Typing is tried only where the edit can take the focus, which a hidden or disabled
        // widget cannot.
        if (c.Visible && c.Enabled) {
            Focus(First);
            // Selects the old text so that 35 replaces it and is not inserted into it.
            First->selectAll();
            QTest::keyClicks(First, QStringLiteral("35"));
            Focus(Other);
            EXPECT_DOUBLE_EQ(Field->GetAsFloat(), c.ReadOnly ? 21 : 35);
            // Puts 21 back, because the next read-only or writable case compares against it.
            Field->SetAsFloat(21);
        }
    }
}

} // namespace
