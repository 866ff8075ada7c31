// Data-bound check boxes, radio buttons, button groups and the track bar.
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBGroups.h"
#include "controls/gui/databound/QXDBTrackBar.h"
#include "MessageCapture.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/lookups/LookUp.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// ----------------------------------------------------------------------------------- check boxes

TEST(DBCheckBox, ClickWritesTheFieldBeforeItsHandlerRunsOnce)
{
    QWidget window;
    auto *field = new TDataBooleanField(&window);
    field->SetCaption(QStringLiteral("Thermostat"));
    auto *box = new TQXDBCheckBox(&window);
    box->resize(120, 20);
    EXPECT_FALSE(box->isVisibleTo(&window));
    box->SetBoundField(field);
    window.show();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->Caption(), QStringLiteral("Thermostat"));
    QList<bool> seen;
    box->OnChange = [&](QObject *sender, bool checked) {
        EXPECT_EQ(sender, box);
        EXPECT_EQ(checked, true);
        // Reads the field from inside the handler. A true in the list proves that the value was
        // stored before the call, and a single entry proves that the handler ran once.
        seen << field->GetAsBoolean();
    };
    // The box is 120 by 20, so the point lies near the left end at half height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(seen, QList<bool>{true});
    EXPECT_TRUE(field->GetAsBoolean());
    EXPECT_TRUE(box->OnChange != nullptr);
}

TEST(DBCheckBox, ReadOnlyFieldCannotBeToggledAndWrongFieldsAreRefused)
{
    TMessageCapture capture;
    QWidget window;
    auto *field = new TDataBooleanField(&window);
    field->SetReadOnly(true);
    auto *box = new TQXDBExtCheckBox(&window);
    box->resize(120, 20);
    box->SetBoundField(field);
    window.show();
    // The control has its own ReadOnly flag, taken over from the field on binding. The click below
    // must change neither the box nor the field.
    EXPECT_TRUE(box->ReadOnly);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(field->GetAsBoolean());
    // An integer field is refused with the error box; the binding stays.
    auto *number = new TDataIntegerField(&window);
    box->SetBoundField(number);
    // A refused field does not unbind the control: the boolean field from before stays in place.
    // The message goes to the capture, where its text can be compared.
    EXPECT_EQ(box->GetField(), field);
    EXPECT_EQ(capture.LastText(), QStringLiteral("Wrong field type"));
}

TEST(DBRadioButton, CheckingOneUnchecksItsSiblingsAndOnlyItWrites)
{
    QWidget window;
    auto *first = new TDataBooleanField(&window);
    auto *second = new TDataBooleanField(&window);
    // Starts with the first field true and the second false, so the buttons differ and the click
    // below has to move the mark.
    first->SetAsBoolean(true);
    auto *a = new TQXDBRadioButton(&window);
    auto *b = new TQXDBRadioButton(&window);
    // Moved down because both buttons would otherwise lie at the same place and the click could
    // hit the wrong one.
    b->move(0, 30);
    a->SetBoundField(first);
    b->SetBoundField(second);
    window.show();
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
    int firstChanges = 0, secondChanges = 0;
    first->OnChange = [&firstChanges](TCustomQXField *) { ++firstChanges; };
    second->OnChange = [&secondChanges](TCustomQXField *) { ++secondChanges; };
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(second->GetAsBoolean());
    EXPECT_EQ(secondChanges, 1);
    // The unchecked sibling wrote nothing.
    EXPECT_TRUE(first->GetAsBoolean());
    EXPECT_EQ(firstChanges, 0);
    // A click on the checked one changes nothing.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(secondChanges, 1);
}

// ---------------------------------------------------------------------------------------- groups

TEST(DBCheckBoxGroup, BitsOfTheValueAreTheCheckedItems)
{
    QWidget window;
    auto *field = new TDataIntegerField(&window);
    // 5 is binary 101, so bits 0 and 2 are set: A and C are checked and B is not.
    field->SetAsInteger(5);
    auto *group = new TQXDBCheckBoxGroup(&window);
    group->resize(160, 100);
    group->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    group->SetBoundField(field);
    window.show();
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_TRUE(group->Button(0)->isChecked());
    EXPECT_FALSE(group->Button(1)->isChecked());
    EXPECT_TRUE(group->Button(2)->isChecked());
    group->Button(0)->click();
    // Unchecking A clears bit 0 and leaves the rest: 101 becomes 100, which is 4.
    EXPECT_EQ(field->GetAsInteger(), 4);
    // A negative value checks the high bits too.
    field->SetAsInteger(-1);
    // The value is widened with its sign to 64 bits, so -1 sets every bit, including those with no
    // button.
    EXPECT_EQ(group->Value(), ~quint64(0));
}

TEST(DBRadioGroup, ValueBeyondTheItemsShowsTheLastAndMinusOneNone)
{
    TMessageCapture capture;
    QWidget window;
    TLookUp lookUp;
    lookUp.AddNewItem(QStringLiteral("Kupfer"), QString(), 0);
    lookUp.AddNewItem(QStringLiteral("Stahl"), QString(), 1);
    lookUp.AddNewItem(QStringLiteral("PEX"), QString(), 2);
    auto *field = new TDataLookUpField(&window);
    field->SetLookUp(&lookUp);
    field->SetValueMode(TValueMode::vmItemIndex);
    // Three items have the indices 0 to 2, so 7 lies beyond them and the last one, 2, is shown.
    field->SetAsInteger(7);
    auto *group = new TQXDBRadioGroup(&window);
    group->resize(160, 100);
    group->SetBoundField(field);
    group->SetItemsFormLookUp(true);
    // The look-up is switched on as the source of the items after binding, so a refresh is
    // requested before the buttons are counted.
    group->UpdateFromField();
    window.show();
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->ItemIndex(), 2);
    field->SetAsInteger(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
    // Starts from no selection. The click must store the index 1 and not be taken for part of the
    // refresh.
    group->Button(1)->click();
    EXPECT_EQ(field->GetAsInteger(), 1);
    // An integer field is no look-up field.
    auto *number = new TDataIntegerField(&window);
    group->SetBoundField(number);
    EXPECT_EQ(capture.LastText(), QStringLiteral("Not TCustomLookUpField or TQXFieldContainer field type"));
    // The field from before stays bound, as with the check box above.
    EXPECT_EQ(group->GetField(), field);
}

// ------------------------------------------------------------------------------------- track bar

TEST(DBTrackBar, FloatPositionIsScaledBothWays)
{
    QWidget window;
    auto *field = new TDataFloatField(&window);
    // The position is the value times this scale, and a new position is divided by it again: 2.5
    // gives 25, and 30 gives 3.0. The limits 0 and 100 arrive in Min and Max with the same
    // numbers.
    field->SetDisplayScale(10);
    field->SetMinValue(0);
    field->SetMaxValue(100);
    field->SetAsFloat(2.5);
    auto *bar = new TQXDBTrackBar(&window);
    bar->SetBoundField(field);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->Position(), 25);
    EXPECT_EQ(bar->value(), 25);
    // Moves the bar through Qt's own setter, so the value must reach both Position() and the field
    // from there.
    bar->setValue(30);
    EXPECT_EQ(bar->Position(), 30);
    EXPECT_DOUBLE_EQ(field->GetAsFloat(), 3.0);
}

TEST(DBTrackBar, FieldWithoutLimitsKeepsTheOwnRange)
{
    QWidget window;
    auto *field = new TDataFloatField(&window);
    field->SetAsFloat(4);
    auto *bar = new TQXDBTrackBar(&window);
    bar->SetBoundField(field);
    // The field has no limits, so the bar stays at its initial 0 to 10. A value of 4 fits.
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 10);
    EXPECT_EQ(bar->Position(), 4);
    field->SetAsFloat(40);
    // 40 lies above the range and the position stops at its end.
    EXPECT_EQ(bar->Position(), 10);
}

TEST(DBTrackBar, TicksOrientationAndRangeErrors)
{
    TQXDBTrackBar bar;
    EXPECT_TRUE(bar.TicksShown());
    // The limit concerns the number of ticks, not the range. With a tick at each step a range of
    // 10000 still shows them and 10001 does not. A frequency of 2 halves their number and brings
    // them back.
    bar.SetMax(10000);
    EXPECT_TRUE(bar.TicksShown());
    bar.SetMax(10001);
    EXPECT_FALSE(bar.TicksShown());
    bar.SetFrequency(2);
    EXPECT_TRUE(bar.TicksShown());
    // The style outweighs the count: with tsNone no ticks appear, however few there would be.
    bar.SetTickStyle(TTickStyle::tsNone);
    EXPECT_FALSE(bar.TicksShown());
    // Orientation swaps width and height.
    const QSize before = bar.size();
    EXPECT_EQ(before, QSize(150, 45));
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    EXPECT_EQ(bar.size(), QSize(45, 150));
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    // While Loading is set a new orientation leaves the size alone, so 45 by 150 remains although
    // the bar is horizontal again.
    bar.Loading = true;
    bar.SetOrientation(TTrackBarOrientation::trHorizontal);
    EXPECT_EQ(bar.size(), QSize(45, 150));
    EXPECT_THROW(bar.SetParams(0, 5, 4), EInvalidOperation);
    // The call is repeated because EXPECT_THROW checks just the type and discards the exception,
    // while the text is needed here. A range from 5 to 4 is refused.
    try {
        bar.SetParams(0, 5, 4);
    } catch (const EInvalidOperation &e) {
        EXPECT_STREQ(e.what(), "TQXDBTrackBar property out of range");
    }
}

// The selection is marked in the channel between the thumb places of its ends; the thumb is
// ThumbLength across the channel.
TEST(DBTrackBar, SelectionRangeAndThumbLength)
{
    TQXDBTrackBar bar;
    bar.resize(200, 45);
    EXPECT_TRUE(bar.SelRangeRect().isEmpty()) << "both ends 0: no selection";
    // The range is still the initial 0 to 10. Only the end is moved next, from 6 to 8, so the left
    // edge must stay put while the right edge moves on.
    bar.SetSelStart(2);
    bar.SetSelEnd(6);
    const QRect narrow = bar.SelRangeRect();
    ASSERT_FALSE(narrow.isEmpty());
    bar.SetSelEnd(8);
    const QRect wide = bar.SelRangeRect();
    EXPECT_EQ(wide.left(), narrow.left());
    EXPECT_GT(wide.right(), narrow.right());
    bar.setValue(2);
    const int startCentre = bar.ThumbRect().center().x();
    // One pixel of difference is allowed for rounding in the two calculations.
    EXPECT_LE(std::abs(startCentre - narrow.left()), 1) << "the selection starts under the thumb at 2";
    bar.SetSelEnd(1);
    EXPECT_TRUE(bar.SelRangeRect().isEmpty()) << "an end before the start marks nothing";
    bar.SetSelEnd(6);
    bar.SetShowSelRange(false);
    EXPECT_TRUE(bar.SelRangeRect().isEmpty());
    bar.SetShowSelRange(true);

    bar.SetThumbLength(12);
    EXPECT_EQ(bar.ThumbRect().height(), 12);
    // 80 is more than the 45 pixels of height, so the thumb is cut to 45.
    bar.SetThumbLength(80);
    EXPECT_EQ(bar.ThumbRect().height(), 45) << "never taller than the control";
    // Swaps 200 by 45 to 45 by 200. The thumb's length now counts across as its width, and the
    // selection runs from top to bottom.
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    EXPECT_EQ(bar.ThumbRect().width(), 45);
    EXPECT_GT(bar.SelRangeRect().height(), bar.SelRangeRect().width());

    bar.SetOrientation(TTrackBarOrientation::trHorizontal);
    bar.SetThumbLength(20);
    const QImage shot = bar.grab().toImage();
    // The active group is asked for explicitly, since the bar is never shown and the palette's
    // current group might be another.
    const QColor mark = bar.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect selection = bar.SelRangeRect();
    // The thumb stands at 2, the start of the selection from 2 to 6, so the sample is taken near
    // the other end. The ASSERT makes sure that the thumb does not cover it.
    const QPoint inside(selection.right() - 3, selection.center().y());
    ASSERT_FALSE(bar.ThumbRect().contains(inside));
    EXPECT_EQ(shot.pixelColor(inside), mark)
        << "the selection is drawn";
}

} // namespace
