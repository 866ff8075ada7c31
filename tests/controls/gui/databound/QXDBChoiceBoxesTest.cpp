// Data-bound memo, combo boxes and list boxes.
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBListBoxes.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "MessageCapture.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <type_traits>
#include <gtest/gtest.h>

namespace {

// Binds combo boxes, list boxes, an edit and a memo to fields and checks that a value crosses in
// both directions. SetBoundField loads the control, and later changes made through the field
// refresh it. The way back runs when the control loses the focus, when a line is chosen, or when a
// test calls SetFieldData itself. The field decides the form in which a value travels: text, a
// line index or an entry's Id. A choice that names no line empties the field, which reads as this
// constant for an Id field.
constexpr qint32 KUndefinedId = qint32(0x80000001);

void Fill(TLookUp &lookUp, const QStringList &captions)
{
    for (int i = 0; i < captions.size(); ++i)
        lookUp.AddNewItem(captions[i], QStringLiteral("ID%1").arg(i), i + 10);
}

// A shown window with a plain edit that takes the focus away from the tested control.
class ChoiceFixture : public ::testing::Test {
protected:
    // Declared first because the two members below name it as parent while they are initialized;
    // it also deletes them, along with the fields and controls a test leaves behind.
    QWidget Window;
    QVBoxLayout *Layout = new QVBoxLayout(&Window);
    QLineEdit *Other = new QLineEdit(&Window);
    void SetUp() override
    {
        Layout->addWidget(Other);
        Window.show();
        // Only a widget of the active window gets the focus, and without focus events the controls
        // would not store on leaving.
        QApplication::setActiveWindow(&Window);
    }
    template <class T> T *Add(T *control)
    {
        Layout->addWidget(control);
        return control;
    }
    void Focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    void Leave() { Focus(Other); }
    // A look-up field of the window in a value mode holding a value (none: left empty).
    TDataLookUpField *LookUpField(TLookUp *lookUp, TValueMode mode, std::optional<qint32> value = std::nullopt)
    {
        auto *field = new TDataLookUpField(&Window);
        if (lookUp)
            field->SetLookUp(lookUp);
        // The mode is set ahead of the value because it decides what the number means: 1 is the
        // second line under vmItemIndex, but an Id under vmItemId.
        field->SetValueMode(mode);
        if (value)
            field->SetAsInteger(*value);
        return field;
    }
};

// ---------------------------------------------------------------------------------- combo boxes

TEST_F(ChoiceFixture, ComboBoxInItemIndexModeShowsNoLineForTheItemCount)
{
    auto *field = LookUpField(nullptr, TValueMode::vmItemIndex);
    auto *box = Add(new TQXDBComboBox(&Window));
    box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX")});
    box->SetBoundField(field);
    struct TCase {
        qint32 Value;
        int Index;
        QString Text;
    };
    // Three lines allow the indexes 0 to 2, so 3 and -1 select nothing. The last case follows a
    // selected line, so the box has to clear PEX and not merely start out empty.
    for (const TCase &c : {TCase{3, -1, QString()}, TCase{0, 0, QStringLiteral("Kupfer")},
                           TCase{2, 2, QStringLiteral("PEX")}, TCase{-1, -1, QString()}}) {
        field->SetAsInteger(c.Value);
        EXPECT_EQ(box->ItemIndex(), c.Index) << c.Value;
        EXPECT_EQ(box->Text(), c.Text) << c.Value;
    }
}

TEST_F(ChoiceFixture, ComboBoxRefreshFiresChangeOnlyOnADifference)
{
    auto *field = new TDataStringField(&Window);
    auto *box = Add(new TQXDBComboBox(&Window));
    box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    field->SetText(QStringLiteral("Stahl"));
    box->SetBoundField(field);
    int changes = 0;
    // Set after binding, so the first load is not counted.
    box->OnChange = [&changes](QObject *) { ++changes; };
    box->UpdateFromField();
    EXPECT_EQ(changes, 0);
    // Another line, and a text that is no line: one change each.
    field->SetText(QStringLiteral("Kupfer"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->ItemIndex(), 0);
    field->SetText(QStringLiteral("Messing"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), QStringLiteral("Messing"));
    box->UpdateFromField();
    // The refresh also compares where no line is selected: the same unlisted text brings no
    // further event.
    EXPECT_EQ(changes, 2);
}

TEST_F(ChoiceFixture, ComboBoxTipKeepsTheHintOfItsLeavingAndMaxLengthZeroIsUnlimited)
{
    auto *field = new TDataStringField(&Window);
    field->SetCaption(QStringLiteral("Werkstoff"));
    field->SetText(QStringLiteral("Stahl"));
    field->SetMaxLength(0);
    auto *box = Add(new TQXDBComboBox(&Window));
    box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    box->SetBoundField(field);
    // A line edit with a limit of 0 would take no input, so the field's 0 has to be turned into a
    // large limit, 0x8000 = 32768.
    EXPECT_EQ(box->lineEdit()->maxLength(), 0x8000);
    EXPECT_EQ(box->toolTip(), field->HintReference());
    Focus(box);
    Leave();
    const QString atLeaving = field->GetHint();
    // Before the first leaving the tip equals HintReference(); the leaving then puts the hint text
    // of that moment in its place.
    EXPECT_EQ(box->toolTip(), atLeaving);
    field->SetText(QStringLiteral("Kupfer"));
    // Were the two hints equal, the check below would prove nothing.
    ASSERT_NE(field->GetHint(), atLeaving);
    EXPECT_EQ(box->toolTip(), atLeaving);
    auto *lookUpBox = Add(new TQXDBLookUpComboBox(&Window));
    lookUpBox->SetBoundField(field);
    EXPECT_EQ(lookUpBox->MaxLength, 0x8000);
}

TEST_F(ChoiceFixture, ComboBoxChoiceIsStoredByValueMode)
{
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    auto *field = LookUpField(&lookUp, TValueMode::vmItemIndex, 0);
    auto *box = Add(new TQXDBComboBox(&Window));
    box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    box->SetBoundField(field);
    box->setCurrentIndex(1);
    // setCurrentIndex() in code does not emit activated(), which Qt reserves for a choice by the
    // user, so the test sends it to have the choice stored.
    emit box->activated(1);
    EXPECT_EQ(field->GetAsInteger(), 1);
    // A text that names no line empties the field on leaving.
    Focus(box);
    box->setEditText(QStringLiteral("Holz"));
    Leave();
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_TRUE(field->IsNull());
}

// --------------------------------------------------------------------------- look-up combo box

TEST_F(ChoiceFixture, LookUpComboBoxListsTheEditEntryLastAndFollowsReadOnly)
{
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    lookUp.SetAddEditItem(true);
    auto *field = LookUpField(&lookUp, TValueMode::vmItemId, 11);
    auto *box = Add(new TQXDBLookUpComboBox(&Window));
    box->SetBoundField(field);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Bearbeiten"));
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_TRUE(box->isEnabled());
    field->SetReadOnly(true);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->ReadOnly);
}

TEST_F(ChoiceFixture, LookUpComboBoxOutsideTheEntriesEmptiesAnIdField)
{
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl")});
    lookUp.SetAddEditItem(true);
    auto *field = LookUpField(&lookUp, TValueMode::vmItemId, 10);
    auto *box = Add(new TQXDBLookUpComboBox(&Window));
    box->SetBoundField(field);
    box->setCurrentIndex(1);
    box->SetFieldData();
    EXPECT_EQ(field->GetAsInteger(), 11);
    // The edit entry lies outside the look-up.
    box->setCurrentIndex(2);
    box->SetFieldData();
    // No entry of the look-up means no Id, so the earlier 11 is not kept but replaced.
    EXPECT_EQ(field->GetAsInteger(), KUndefinedId);
}

TEST_F(ChoiceFixture, TriStateFieldThroughTheOptionsLookUpSelectsById)
{
    TLookUp lookUp;
    lookUp.AddNewItem(QStringLiteral("Standard"), QString(), KUndefinedId);
    lookUp.AddNewItem(QStringLiteral("Ja"), QStringLiteral("J"), 1);
    lookUp.AddNewItem(QStringLiteral("Nein"), QStringLiteral("N"), 0);
    SetTriStateLookUp(&lookUp);
    qint8 value = 0;
    auto *field = new TEventBooleanExtField(&Window);
    // The field's value lives in the local variable; both handlers pass it to and fro.
    field->OnGetValue = [&value](TCustomQXField *, qint8 &v) { v = value; };
    field->OnSetValue = [&value](TCustomQXField *, qint8 v) { value = v; };
    field->SetLookUp(&lookUp);
    auto *box = Add(new TQXDBLookUpComboBox(&Window));
    box->SetBoundField(field);
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(box->Text(), QStringLiteral("Nein"));
    value = 1;
    // The variable was changed behind the field's back, so nothing has told the box to read it
    // again.
    box->UpdateFromField();
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), QStringLiteral("Ja"));
    // The setter is not tied to this test's objects, so the local look-up is taken out again
    // before it goes out of scope.
    SetTriStateLookUp(nullptr);
}

// ----------------------------------------------------------------------------------- list boxes

TEST_F(ChoiceFixture, ListBoxShowsAndStoresTheLineOfTheFieldsText)
{
    auto *field = new TDataStringField(&Window);
    field->SetText(QStringLiteral("Stahl"));
    QStringList stored;
    field->OnSetText = [&stored](TCustomQXField *, const QString &t, bool &useDefault) {
        stored << t;
        useDefault = true;
    };
    auto *box = Add(new TQXDBListBox(&Window));
    box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX")});
    box->SetBoundField(field);
    EXPECT_EQ(box->ItemIndex(), 1);
    Focus(box);
    Leave();
    // Leaving writes the selected line even though nothing was changed, and does so once.
    EXPECT_EQ(stored, QStringList{QStringLiteral("Stahl")});
    // A text without a line: nothing selected, and leaving empties the field.
    field->SetText(QStringLiteral("Holz"));
    EXPECT_EQ(box->ItemIndex(), -1);
    Focus(box);
    Leave();
    // A list box has no place to show an unlisted text, so on leaving Holz gives way to an empty
    // one.
    EXPECT_EQ(field->GetText(), QString());
}

TEST_F(ChoiceFixture, ListBoxInAnIndexModeKeepsItsSelection)
{
    auto *field = LookUpField(nullptr, TValueMode::vmItemIndex, 2);
    auto *box = Add(new TQXDBListBox(&Window));
    box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX")});
    box->SetBoundField(field);
    EXPECT_EQ(box->ItemIndex(), 2);
    Focus(box);
    Leave();
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(field->GetAsInteger(), 2);
    // A click on a line stores it.
    QListWidgetItem *line = box->item(0);
    // Item rectangles are in viewport coordinates, and the viewport is what receives the click.
    // The choice is stored at once, without leaving the box.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(line).center());
    EXPECT_EQ(field->GetAsInteger(), 0);
}

TEST_F(ChoiceFixture, LookUpListBoxFollowsAnIdFieldAndEmptiesIt)
{
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX")});
    auto *field = LookUpField(&lookUp, TValueMode::vmItemId, 12);
    auto *box = Add(new TQXDBLookUpListBox(&Window));
    box->SetBoundField(field);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->ItemIndex(), 2);
    box->setCurrentRow(1);
    EXPECT_EQ(field->GetAsInteger(), 11);
    box->SetItemIndex(-1);
    box->SetFieldData();
    EXPECT_EQ(field->GetAsInteger(), KUndefinedId);
}

// ------------------------------------------------------------------------- all four choice boxes

// The plain boxes know only their own lines: an Id field's value is a line index to them.
TEST_F(ChoiceFixture, EveryChoiceBoxMapsTheFieldsValueToALineAndBack)
{
    // Wraps each class behind functions on QWidget, so that one loop can run boxes of four
    // different types. OverLookUp tells whether the lines come from the field's look-up or are
    // added by the test.
    struct TBox {
        const char *Name;
        bool OverLookUp;
        std::function<QWidget *(QWidget *, TCustomQXField *)> Make;
        std::function<int(QWidget *)> Row;
        std::function<void(QWidget *, int)> Choose;
    };
    // A box of the class: the plain ones get their own lines.
    const auto boxOf = [](auto *prototype, const char *name, bool overLookUp) {
        using B = std::remove_pointer_t<decltype(prototype)>;
        // The prototype is a null pointer that is never read; it only carries the class as B into
        // the lambdas.
        return TBox{name, overLookUp,
                    [overLookUp](QWidget *w, TCustomQXField *f) -> QWidget * {
                        auto *box = new B(w);
                        if (!overLookUp)
                            box->addItems({QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX")});
                        // Bound after its own lines are in, since binding already picks the line
                        // for the value.
                        box->SetBoundField(f);
                        return box;
                    },
                    [](QWidget *b) { return static_cast<B *>(b)->ItemIndex(); },
                    [](QWidget *b, int i) {
                        // A compile-time choice: each class gets only the call that belongs to it,
                        // because the other branch is dropped when the lambda is instantiated for
                        // it.
                        if constexpr (std::is_base_of_v<QComboBox, B>)
                            static_cast<B *>(b)->setCurrentIndex(i);
                        else
                            static_cast<B *>(b)->SetItemIndex(i);
                    }};
    };
    const QList<TBox> boxes = {
        boxOf(static_cast<TQXDBComboBox *>(nullptr), "combo", false),
        boxOf(static_cast<TQXDBLookUpComboBox *>(nullptr), "look-up combo", true),
        boxOf(static_cast<TQXDBListBox *>(nullptr), "list", false),
        boxOf(static_cast<TQXDBLookUpListBox *>(nullptr), "look-up list", true),
    };
    struct TCase {
        TValueMode Mode;
        qint32 Value;
        int RowOverLookUp, RowOwnLines;
    };
    // Under vmItemIndex both kinds of box agree. Under vmItemId they part: 12 is PEX on row 2 for
    // a look-up box, but no index among three own lines; 2 is no Id of the look-up, but the third
    // own line. 13 fits neither.
    const TCase cases[] = {
        {TValueMode::vmItemIndex, 1, 1, 1},  {TValueMode::vmItemIndex, 3, -1, -1},
        {TValueMode::vmItemIndex, -2, -1, -1}, {TValueMode::vmItemId, 12, 2, -1},
        {TValueMode::vmItemId, 2, -1, 2},    {TValueMode::vmItemId, 13, -1, -1},
    };
    TLookUp lookUp;
    Fill(lookUp, {QStringLiteral("Kupfer"), QStringLiteral("Stahl"), QStringLiteral("PEX")});
    for (const TBox &kind : boxes)
        for (const TCase &c : cases) {
            auto *field = LookUpField(&lookUp, c.Mode, c.Value);
            QWidget *box = Add(kind.Make(&Window, field));
            const int row = kind.OverLookUp ? c.RowOverLookUp : c.RowOwnLines;
            EXPECT_EQ(kind.Row(box), row) << kind.Name << " " << c.Value;
            // Storing the shown line gives the value back, or empties the field for no line.
            auto *control = dynamic_cast<TQXDBControl *>(box);
            control->SetFieldData();
            if (row < 0) {
                EXPECT_TRUE(field->IsNull()) << kind.Name << " " << c.Value;
            } else {
                EXPECT_EQ(field->GetAsInteger(), c.Value) << kind.Name << " " << c.Value;
                // Line 0 stores its index, or under vmItemId its entry's Id where the box has the look-up.
                kind.Choose(box, 0);
                control->SetFieldData();
                const bool byId = kind.OverLookUp && c.Mode == TValueMode::vmItemId;
                EXPECT_EQ(field->GetAsInteger(), byId ? 10 : 0) << kind.Name << " " << c.Value;
            }
            delete box;
            delete field;
        }
}

// ------------------------------------------------------------------------------- edit and memo

// The field's pull-down list and help hand a picked text to the control while it lives.
TEST_F(ChoiceFixture, EditAndMemoTakeTheTextTheFieldsListOrHelpPicks)
{
    struct TKind {
        const char *Name;
        std::function<QWidget *(QWidget *)> Make;
        std::function<QString(QWidget *)> Text;
    };
    const TKind kinds[] = {
        {"edit", [](QWidget *w) -> QWidget * { return new TQXDBEdit(w); },
         [](QWidget *b) { return static_cast<TQXDBEdit *>(b)->text(); }},
        {"memo", [](QWidget *w) -> QWidget * { return new TQXDBMemo(w); },
         [](QWidget *b) { return static_cast<TQXDBMemo *>(b)->toPlainText(); }},
    };
    for (const TKind &kind : kinds)
        for (const bool help : {false, true}) {
            SCOPED_TRACE(std::string(kind.Name) + (help ? " help" : " list"));
            auto *field = new TDataStringField(&Window);
            field->SetText(QStringLiteral("Stahl"));
            QObject *asked = nullptr;
            QString shown;
            // Kept beyond the handler's return, so the test can pick a text later, as a list that
            // stays open would.
            TCustomQXField::TSetTextEvent pick;
            field->OnPullDown = [&](QObject *sender, TCustomQXField::TSetTextEvent setText, const QString &text, int,
                                    int, int, int) {
                asked = sender;
                shown = text;
                pick = setText;
            };
            field->OnHelp = [&](QObject *sender, TCustomQXField::TSetTextEvent setText, const QString &text) {
                asked = sender;
                shown = text;
                pick = setText;
            };
            QWidget *box = Add(kind.Make(&Window));
            // The pointer is a plain QWidget, so the binding side of the object is reached by a
            // dynamic_cast across its base classes.
            dynamic_cast<TQXDBBinding *>(box)->SetBoundField(field);
            if (help) {
                if (auto *edit = qobject_cast<TQXDBEdit *>(box))
                    edit->ShowHelp();
                else
                    static_cast<TQXDBMemo *>(box)->ShowHelp();
            } else if (auto *edit = qobject_cast<TQXDBEdit *>(box)) {
                edit->SelectFromList(0, 0, 20, 20);
            } else {
                static_cast<TQXDBMemo *>(box)->SelectFromList(0, 0, 20, 20);
            }
            EXPECT_EQ(asked, box);
            EXPECT_EQ(shown, QStringLiteral("Stahl"));
            ASSERT_TRUE(pick);
            pick(QStringLiteral("Kupfer"));
            EXPECT_EQ(kind.Text(box), QStringLiteral("Kupfer"));
            // Deleted while pick is still held: the second call has to notice that its control is
            // gone and do nothing. The field is deleted only after that call.
            delete box;
            // The control is gone: the pick reaches no one.
            pick(QStringLiteral("PEX"));
            delete field;
        }
}

// ------------------------------------------------------------------------------------------ memo

TEST_F(ChoiceFixture, MemoStoresAllItsLines)
{
    auto *field = new TDataStringField(&Window);
    field->SetText(QStringLiteral("alt"));
    auto *memo = Add(new TQXDBMemo(&Window));
    memo->SetBoundField(field);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("alt"));
    Focus(memo);
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("Zeile 1"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("Zeile 2"));
    Leave();
    // Lines are joined with CR LF for the field, although toPlainText() separates them with a
    // single LF.
    EXPECT_EQ(field->GetText(), QStringLiteral("Zeile 1\r\nZeile 2"));
    // The field's text comes back as two lines.
    field->SetText(QStringLiteral("a\r\nb"));
    // CR LF has to count as one line break; taken as two it would give three blocks.
    EXPECT_EQ(memo->document()->blockCount(), 2);
    EXPECT_EQ(memo->LinesText(), QStringLiteral("a\r\nb"));
}

TEST_F(ChoiceFixture, UntouchedMemoOverADefaultStoresNothing)
{
    auto *field = new TDataFloatField(&Window);
    field->SetDefaultValue(20);
    ASSERT_TRUE(field->HasNoValue());
    auto *memo = Add(new TQXDBMemo(&Window));
    memo->SetBoundField(field);
    // The memo shows the default of 20 as text while the field still counts as having no value.
    // Leaving in this state must not store that text, or the default would turn into a real value.
    EXPECT_TRUE(memo->UntouchedNoValue());
    EXPECT_FALSE(memo->toPlainText().isEmpty());
    Focus(memo);
    Leave();
    EXPECT_TRUE(field->HasNoValue());
    Focus(memo);
    memo->selectAll();
    // Real input ends that state: typing 21 over the selected text replaces the shown default, and
    // leaving stores it.
    QTest::keyClicks(memo, QStringLiteral("21"));
    Leave();
    EXPECT_FALSE(field->HasNoValue());
    EXPECT_DOUBLE_EQ(field->GetAsFloat(), 21);
}

} // namespace
