// A window in which several data-bound controls show the same fields: whichever control writes,
// the others follow; and pictures of the members bound, unbound and showing defaults.
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBContainers.h"
#include "controls/gui/databound/QXDBGroups.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBListBoxes.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/databound/QXDBPictureWnd.h"
#include "controls/gui/databound/QXDBTabSet.h"
#include "controls/gui/databound/QXDBTrackBar.h"
#include "MessageCapture.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a PNG only when ZRG_SHOTS names a folder, so an ordinary run leaves no files behind. The
// folder must already exist: save() does not create it, and its result is dropped, so a failed
// save does not fail a test.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every member on one form; Bind(true) binds them to the fields, Bind(false) unbinds them.
class DBWindowFixture : public ::testing::Test {
protected:
    // Parent of every field and control below. Members are initialised in the order of their
    // declaration, so the window is complete before the first child is built on it.
    QWidget Window;
    TLookUp LookUp;
    // Five fields feed thirteen bound controls. Flag and Choice have several controls each, which
    // is what lets the tests see one control follow another.
    TDataBooleanField *Flag = new TDataBooleanField(&Window);
    TDataLookUpField *Choice = new TDataLookUpField(&Window);
    TDataStringField *Remarks = new TDataStringField(&Window);
    TDataIntegerField *Bits = new TDataIntegerField(&Window);
    TDataFloatField *Level = new TDataFloatField(&Window);
    TQXDBCheckBox *CheckBox = new TQXDBCheckBox(&Window);
    TQXDBExtCheckBox *ExtCheckBox = new TQXDBExtCheckBox(&Window);
    TQXDBCaptionLabel *FlagLabel = new TQXDBCaptionLabel(&Window);
    TQXDBLookUpComboBox *ComboBox = new TQXDBLookUpComboBox(&Window);
    TQXDBLookUpListBox *ListBox = new TQXDBLookUpListBox(&Window);
    TQXDBRadioGroup *RadioGroup = new TQXDBRadioGroup(&Window);
    TQXDBCaptionUnitsLabel *LevelLabel = new TQXDBCaptionUnitsLabel(&Window);
    TQXDBTrackBar *TrackBar = new TQXDBTrackBar(&Window);
    TQXDBMemo *Memo = new TQXDBMemo(&Window);
    TQXDBCheckBoxGroup *BitsGroup = new TQXDBCheckBoxGroup(&Window);
    TQXDBTextLabel *ChoiceLabel = new TQXDBTextLabel(&Window);
    TQXDBTabSetExt *TabSet = new TQXDBTabSetExt(&Window);
    TQXDBComboBox *PlainCombo = new TQXDBComboBox(&Window);
    // Bound to no field. It gives the keyboard focus a neutral place to rest while the tests move
    // in and out of bound controls.
    QLineEdit *Other = new QLineEdit(&Window);

    void SetUp() override
    {
        // The count is read before each item goes in, so the third argument runs 0, 1, 2, 3 and
        // equals the item's position. Kupfer gets 0 and Mehrschichtverbund gets 3.
        for (const char *caption : {"Kupfer", "Stahl", "PEX", "Mehrschichtverbund"})
            LookUp.AddNewItem(QString::fromUtf8(caption), QString(), int(LookUp.GetCount()));
        Flag->SetCaption(QStringLiteral("Thermostat"));
        Choice->SetCaption(QStringLiteral("Werkstoff"));
        Choice->SetLookUp(&LookUp);
        // In this mode the field's integer is the position in the look-up, so the 1 set next means
        // Stahl. ExpectInStep relies on it when it compares the integer directly with the
        // controls' item indexes.
        Choice->SetValueMode(TValueMode::vmItemIndex);
        Choice->SetAsInteger(1);
        Remarks->SetCaption(QStringLiteral("Bemerkungen"));
        Remarks->SetText(QStringLiteral("Erste Zeile\r\nZweite Zeile"));
        Bits->SetCaption(QStringLiteral("Optionen"));
        Bits->SetAsInteger(5);
        Level->SetCaption(QStringLiteral("Öffnung"));
        Level->SetUnits(QStringLiteral("%"));
        // The limits are in place before the value, so 40 is set into a known range of 0 to 100.
        // The track bar test later expects position 40 for it, one position for one unit.
        Level->SetMinValue(0);
        Level->SetMaxValue(100);
        Level->SetAsFloat(40);
        RadioGroup->SetCaption(QStringLiteral("Werkstoff"));
        BitsGroup->SetItems({QStringLiteral("Dämmung"), QStringLiteral("Folie"), QStringLiteral("Randstreifen")});
        TabSet->SetTabsFromFieldLookUp(true);
        // This combo box gets its captions by hand, while the tab set above takes them from the
        // field's look-up. The four texts must keep the look-up's order, or the same index would
        // mean another material here.
        PlainCombo->addItems(
            {QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX"), QStringLiteral("Mehrschichtverbund")});
        auto *grid = new QGridLayout(&Window);
        grid->addWidget(CheckBox, 0, 0);
        grid->addWidget(ExtCheckBox, 1, 0);
        grid->addWidget(FlagLabel, 2, 0);
        grid->addWidget(LevelLabel, 3, 0);
        grid->addWidget(TrackBar, 4, 0);
        grid->addWidget(ChoiceLabel, 5, 0);
        grid->addWidget(PlainCombo, 6, 0);
        grid->addWidget(ComboBox, 0, 1);
        // The list box starts in row 1 and spans three rows, which leaves row 4 of the same column
        // to the radio group.
        grid->addWidget(ListBox, 1, 1, 3, 1);
        grid->addWidget(RadioGroup, 4, 1, 3, 1);
        grid->addWidget(Memo, 0, 2, 3, 1);
        grid->addWidget(BitsGroup, 3, 2, 3, 1);
        grid->addWidget(TabSet, 6, 2);
        grid->addWidget(Other, 7, 0, 1, 3);
        RadioGroup->setMinimumSize(160, 110);
        BitsGroup->setMinimumSize(160, 90);
        ListBox->setMinimumHeight(80);
        TabSet->setMinimumSize(200, 24);
        Window.resize(640, 330);
        Window.show();
        // Focus changes take effect only in the active window, and the test of the defaults
        // depends on them.
        QApplication::setActiveWindow(&Window);
    }

    // Spreads the fields over the controls: three on Flag, six on Choice, two on Level and one
    // each on Remarks and Bits. Passing null is how a control is released from its field. It may
    // be called repeatedly, and the tests use that to go from bound to unbound and to unbind again
    // while designing.
    void Bind(bool bound)
    {
        CheckBox->SetBoundField(bound ? Flag : nullptr);
        ExtCheckBox->SetBoundField(bound ? Flag : nullptr);
        FlagLabel->SetBoundField(bound ? Flag : nullptr);
        ComboBox->SetBoundField(bound ? Choice : nullptr);
        ListBox->SetBoundField(bound ? Choice : nullptr);
        RadioGroup->SetBoundField(bound ? Choice : nullptr);
        // The radio group's items come from the look-up of its field, so this follows
        // SetBoundField and is left out when there is no field to take them from.
        if (bound)
            RadioGroup->SetItemsFormLookUp(true);
        ChoiceLabel->SetBoundField(bound ? Choice : nullptr);
        TabSet->SetBoundField(bound ? Choice : nullptr);
        PlainCombo->SetBoundField(bound ? Choice : nullptr);
        LevelLabel->SetBoundField(bound ? Level : nullptr);
        TrackBar->SetBoundField(bound ? Level : nullptr);
        Memo->SetBoundField(bound ? Remarks : nullptr);
        BitsGroup->SetBoundField(bound ? Bits : nullptr);
    }

    // Sets the flag on all thirteen bound controls, but shows or rebinds nothing itself. A test
    // that wants hidden controls back has to call show() and then Bind() again.
    void Designing(bool designing)
    {
        CheckBox->Designing = ExtCheckBox->Designing = FlagLabel->Designing = ComboBox->Designing = designing;
        ListBox->Designing = RadioGroup->Designing = LevelLabel->Designing = TrackBar->Designing = designing;
        Memo->Designing = BitsGroup->Designing = ChoiceLabel->Designing = TabSet->Designing = designing;
        PlainCombo->Designing = designing;
    }

    // The Boolean set and the look-up set show the fields' values.
    void ExpectInStep(bool flag, int choice)
    {
        // The fields are checked along with the controls. If only the controls agreed, a write
        // that never reached the field would go unnoticed.
        EXPECT_EQ(Flag->GetAsBoolean(), flag);
        EXPECT_EQ(CheckBox->Checked(), flag);
        EXPECT_EQ(ExtCheckBox->Checked(), flag);
        EXPECT_EQ(Choice->GetAsInteger(), choice);
        EXPECT_EQ(ComboBox->ItemIndex(), choice);
        EXPECT_EQ(ListBox->ItemIndex(), choice);
        EXPECT_EQ(RadioGroup->ItemIndex(), choice);
        EXPECT_EQ(TabSet->TabIndex(), choice);
        EXPECT_EQ(PlainCombo->ItemIndex(), choice);
        // The label shows the item's caption instead of its index, so the expected text is looked
        // up: for choice 1 it is Stahl. The choice must therefore be a valid position, 0 to 3.
        EXPECT_EQ(ChoiceLabel->GetLabelText(), LookUp.GetItem(choice)->GetCaption());
    }
};

// Each writer in turn moves the shared value to one that differs from the step before: the choice
// goes 1, 2, 0, 3, 1, 2 and the flag false, true, false. A control that failed to follow would
// still show the earlier value and be caught by the next ExpectInStep.
TEST_F(DBWindowFixture, EveryControlKeepsItsSetInStepWhicheverWrites)
{
    Bind(true);
    ExpectInStep(false, 1);
    // This label shows the caption of its field, not the value, so the clicks below do not change
    // it.
    EXPECT_EQ(FlagLabel->GetLabelText(), QStringLiteral("Thermostat"));
    SaveShot(&Window, QStringLiteral("dbcontrols_bound"));
    // The check box writes.
    QTest::mouseClick(CheckBox, Qt::LeftButton, {}, QPoint(5, CheckBox->height() / 2));
    // The choice stays at 1: writing one field must not disturb the controls of another.
    ExpectInStep(true, 1);
    // The extended check box writes.
    QTest::mouseClick(ExtCheckBox, Qt::LeftButton, {}, QPoint(5, ExtCheckBox->height() / 2));
    ExpectInStep(false, 1);
    // The look-up combo box chooses.
    ComboBox->setCurrentIndex(2);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal
    // is sent by hand to imitate the user's choice.
    emit ComboBox->activated(2);
    ExpectInStep(false, 2);
    // The list box chooses.
    QTest::mouseClick(ListBox->viewport(), Qt::LeftButton, {}, ListBox->visualItemRect(ListBox->item(0)).center());
    // Item rectangles are given in viewport coordinates, which is why the click went to the
    // viewport and not to the list box itself. Row 0 is Kupfer.
    ExpectInStep(false, 0);
    // The radio group chooses.
    RadioGroup->Button(3)->click();
    ExpectInStep(false, 3);
    // The tab set chooses.
    TabSet->SetTabIndex(1);
    ExpectInStep(false, 1);
    // The plain combo box chooses.
    PlainCombo->setCurrentIndex(2);
    emit PlainCombo->activated(2);
    ExpectInStep(false, 2);
    // The track bar and its label.
    EXPECT_EQ(TrackBar->Position(), 40);
    TrackBar->setValue(60);
    EXPECT_DOUBLE_EQ(Level->GetAsFloat(), 60);
    // The label is made of the caption and the units given in SetUp. The number is not part of it,
    // so moving the track bar from 40 to 60 leaves this text alone.
    EXPECT_EQ(LevelLabel->GetLabelText(), QStringLiteral("Öffnung!= %"));
    SaveShot(&Window, QStringLiteral("dbcontrols_written"));
}

// Binds first and unbinds afterwards, so the release of a field is tested and not just the state
// of controls that never had one. The second half repeats the unbinding with the designing flag
// set and expects the opposite visibility.
TEST_F(DBWindowFixture, UnboundMembersHideAtRunTimeAndShowWhileDesigning)
{
    Bind(true);
    Bind(false);
    // The class name is added to the message because the loop would otherwise not tell which
    // control failed.
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox, ExtCheckBox, FlagLabel, ComboBox, ListBox, LevelLabel,
                                                        TrackBar, Memo, BitsGroup, ChoiceLabel, TabSet, PlainCombo})
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    // The radio group keeps its visibility.
    EXPECT_TRUE(RadioGroup->isVisible());
    // The link has two ends: the controls gave up their field, and each field must also have
    // dropped them from its own list.
    for (TQXField0 *field : std::initializer_list<TQXField0 *>{Flag, Choice, Remarks, Bits, Level})
        EXPECT_TRUE(field->Controls().isEmpty());
    SaveShot(&Window, QStringLiteral("dbcontrols_unbound_runtime"));
    // The designer shows every member; unbound ones show empty values and "??".
    Designing(true);
    const std::initializer_list<QWidget *> members{CheckBox, ExtCheckBox, FlagLabel, ComboBox, ListBox, LevelLabel,
                                                   TrackBar, Memo, BitsGroup, ChoiceLabel, TabSet, PlainCombo};
    // The first unbinding hid these controls, so they are shown again by hand. The Bind(false)
    // that follows must then leave them visible, because they are being designed now.
    for (QWidget *w : members)
        w->show();
    Bind(false);
    for (QWidget *w : members)
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    // Remarks still holds its two lines, so an empty memo proves that the text of the former field
    // was taken out.
    EXPECT_TRUE(Memo->toPlainText().isEmpty());
    EXPECT_TRUE(PlainCombo->Text().isEmpty());
    EXPECT_EQ(FlagLabel->GetLabelText(), QStringLiteral("??"));
    SaveShot(&Window, QStringLiteral("dbcontrols_unbound_design"));
}

TEST_F(DBWindowFixture, DefaultsAreShownGreyedAndFreedFieldsLeaveTheirControls)
{
    Choice->SetDefaultValue(3);
    // The literal does not fit a signed 32-bit integer, hence the cast, which yields -2147483647.
    // HasNoValue() below confirms that the field treats this number as having no value, so the
    // default of 3 is shown in its place.
    Choice->SetAsInteger(qint32(0x80000001));
    Remarks->SetDefaultValue(QStringLiteral("Keine Bemerkungen"));
    Remarks->SetText(QString());
    // Focus starts outside the bound controls, so that the later move into the combo box is a real
    // change of focus.
    Other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Bind(true);
    EXPECT_TRUE(Choice->HasNoValue());
    // The control shows the default's index 3 while the field itself still has no value. The two
    // must stay distinct, or merely showing a default would store it.
    EXPECT_EQ(ComboBox->ItemIndex(), 3);
    EXPECT_TRUE(ComboBox->UntouchedNoValue());
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("Keine Bemerkungen"));
    SaveShot(&Window, QStringLiteral("dbcontrols_defaults"));
    // Leaving an untouched combo box over a default stores nothing.
    ComboBox->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Events pending after the combo box gained the focus have been handled by now, and the same
    // is done after it loses it, so a delayed write would also show up in the check that follows.
    Other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(Choice->HasNoValue());
    // A freed field unbinds and hides its controls.
    delete Flag;
    // The other fixture methods use this member. From here on ExpectInStep must not be called,
    // since it reads through Flag, and Bind(true) would pass null to the three Boolean controls.
    Flag = nullptr;
    EXPECT_FALSE(CheckBox->isVisible());
    EXPECT_FALSE(ExtCheckBox->isVisible());
    EXPECT_FALSE(FlagLabel->isVisible());
    EXPECT_TRUE(CheckBox->toolTip().isEmpty());
}

// The text is empty, required and calculated at once, and all of this is set before binding. The
// check then fails and the memo takes the field's error colour.
TEST_F(DBWindowFixture, EmptyRequiredCalculatedRemarksShowTheErrorColour)
{
    Remarks->SetText(QString());
    Remarks->SetRequired(true);
    Remarks->SetCalculated(true);
    Remarks->SetErrorColor(255);
    Bind(true);
    EXPECT_FALSE(Memo->CheckFieldText(false));
    EXPECT_EQ(Memo->Color(), 255);
    SaveShot(&Window, QStringLiteral("dbcontrols_error"));
    Remarks->SetCalculated(false);
    Remarks->SetText(QStringLiteral("Eingetragen"));
    // No further CheckFieldText is called: setting the text alone has to remove the error colour.
    // Which colour replaces it is left open.
    EXPECT_NE(Memo->Color(), 255);
}

} // namespace
