/*
 * Tests a float field bound by property name to whichever item its record is linked to. Reading
 * first asks the item for its entered value and, if that is UndefReal, falls back to a default
 * from a handler or a second bound property. Writing goes through the same binding to the item and
 * then fires the change notification. The fixture shares one record, one field and two items, so a
 * test links an item before it expects values, and captured message boxes show whether an error
 * was reported.
 */
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "records/fields/FieldBinding.h"

#include <memory>

namespace {

// An item with entered and resolved heights, as data modules bind them.
class TRoomItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(double EnteredHeight READ GetEnteredHeight WRITE SetEnteredHeight)
    Q_PROPERTY(double ResolvedHeight READ GetResolvedHeight)
    Q_PROPERTY(TPlacement Placement READ GetPlacement WRITE SetPlacement)
    Q_PROPERTY(double Limited READ GetEnteredHeight WRITE SetLimited)
    ZRG_LINES_ITEM()
public:
    enum TPlacement { OnWall, OnFloor };
    Q_ENUM(TPlacement)

    double GetEnteredHeight() const { return Entered; }
    void SetEnteredHeight(double value) { Entered = value; }
    double GetResolvedHeight() const { return Resolved; }
    TPlacement GetPlacement() const { return Placement; }
    void SetPlacement(TPlacement value) { Placement = value; }
    // Throws before the assignment, so a rejected value leaves Entered as it was. The limit itself
    // passes: 10 is stored, 12 is not.
    void SetLimited(double value)
    {
        if (value > 10)
            throw Exception(QStringLiteral("zu groß"));
        Entered = value;
    }

    // UndefReal stands for "nothing entered"; the field falls back to its default on exactly this
    // value.
    double Entered = UndefReal;
    double Resolved = UndefReal;
    TPlacement Placement = OnFloor;
};

ZRG_STREAM_CLASS_INHERITED(TRoomItem, TLinesItem)

// A float field whose value is the item's property named ValueProperty.
class TTestPropertyFloatField : public TQXField {
public:
    using TQXField::TQXField;
    int GetDataKind() const override { return QXDataKind::Float; }
    bool IsPropertyField() const override { return true; }
    double GetOwnAsFloat() override { return Binding.ReadReal(*this, TBoundProperty::bpValue); }
    // A handler, if set, replaces the bound default property entirely, even when it leaves the
    // value at UndefReal. The last lambda tells ComputeFieldDefault which results count as a
    // value.
    double GetDefaultValue()
    {
        return ComputeFieldDefault<double>(
            *this, UndefReal,
            [this]() {
                if (OnGetDefaultValue) {
                    double value = UndefReal;
                    OnGetDefaultValue(value);
                    return value;
                }
                return Binding.ReadReal(*this, TBoundProperty::bpDefaultValue);
            },
            [](double value) { return value != UndefReal; });
    }
    // The own value wins and is shown in its own colour. Otherwise the default is computed first
    // and DefaultShown is set afterwards, so a default source that throws leaves this call before
    // the state is set.
    double GetAsFloat() override
    {
        BeginShownValue();
        const double own = GetOwnAsFloat();
        if (own != UndefReal) {
            ShowOwnValueColour();
            return own;
        }
        const double shown = GetDefaultValue();
        ChangeState(QXFieldState::DefaultShown, true);
        return shown;
    }
    QVariant GetAsVariant() override { return GetAsFloat(); }
    QString GetAsString() override
    {
        const double value = GetAsFloat();
        return value == UndefReal ? QString() : QString::number(value);
    }
    void SetAsFloat(double value) override
    {
        // Compares with the own value, not the shown one. With nothing entered and 2.5 shown as
        // the default, setting 2.5 is still written and becomes an entry.
        if (value == GetOwnAsFloat())
            return;
        Binding.Write(*this, TBoundProperty::bpValue, value);
        DoChange();
    }
    bool IsNull() override { return false; }

    TPropertyBinding Binding;
    std::function<void(double &)> OnGetDefaultValue;
};

class FieldBindingTest : public ::testing::Test, protected TExampleRecord {
protected:
    FieldBindingTest() : TExampleRecord(QStringLiteral("R_Room"))
    {
        Height = Add<TTestPropertyFloatField>(QStringLiteral("PF_Height"));
        Height->Binding.ValueProperty = QStringLiteral("EnteredHeight");
        Height->Binding.DefaultValueProperty = QStringLiteral("ResolvedHeight");
    }

    TTestPropertyFloatField *Height = nullptr;
    TRoomItem Room, Other;
    TBoxCapture Boxes;
};

TEST_F(FieldBindingTest, AnEmptyEntryShowsTheResolvedValueInTheDefaultColour)
{
    Room.Resolved = 2.5;
    Record->LinkObject(&Room);
    EXPECT_EQ(Height->GetAsFloat(), 2.5);
    EXPECT_EQ(Height->FontColor(), FieldStyleColors().DefaultValueTextColor);
    EXPECT_EQ(Height->GetOwnAsFloat(), UndefReal);
    EXPECT_TRUE(Height->HasNoValue());
    EXPECT_EQ(Height->GetText(), QString()) << "a user edits only own values";

    Room.Entered = 3;
    EXPECT_EQ(Height->GetAsFloat(), 3.0);
    EXPECT_EQ(Height->FontColor(), QXColors::clDefault) << "the design font colour";
    EXPECT_FALSE(Height->HasNoValue());

    // One record serves whichever item is current.
    Other.Entered = 4;
    Record->LinkObject(&Other);
    EXPECT_EQ(Height->GetAsFloat(), 4.0);
    Height->SetAsFloat(5);
    EXPECT_EQ(Other.Entered, 5.0);
    EXPECT_EQ(Room.Entered, 3.0);
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
}

TEST_F(FieldBindingTest, NoItemOrNoPropertyGivesNoValueSilently)
{
    struct Case {
        const char *name;
        bool linked;
        const char *valueProperty;
    };
    const Case cases[] = {
        {"no linked item", false, "EnteredHeight"},
        {"unknown name", true, "Height"},
        {"empty name", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 1 differs from both UndefReal and the 7 written below, so a stray read or write would be
        // noticed.
        Room.Entered = 1;
        Record->LinkObject(c.linked ? &Room : nullptr);
        Height->Binding.ValueProperty = QString::fromUtf8(c.valueProperty);
        Height->Binding.DefaultValueProperty.clear();
        EXPECT_EQ(Height->GetAsFloat(), UndefReal);
        EXPECT_TRUE(Height->HasNoValue());
        // The own value reads as UndefReal, so 7 passes the equality check and reaches the
        // binding, which has to drop it without a message.
        Height->SetAsFloat(7);
        EXPECT_EQ(Room.Entered, 1.0);
        EXPECT_TRUE(Boxes.Numbers.isEmpty());
    }
}

TEST_F(FieldBindingTest, NamesIgnoreCaseAndEnumerationsReadAsNames)
{
    Record->LinkObject(&Room);
    Height->Binding.ValueProperty = QStringLiteral("enteredHEIGHT");
    Height->SetAsFloat(2);
    EXPECT_EQ(Room.Entered, 2.0);

    // This binding belongs to no field; Height is passed in only to lead it to the linked item.
    TPropertyBinding placement;
    placement.ValueProperty = QStringLiteral("Placement");
    EXPECT_EQ(placement.ReadText(*Height, TBoundProperty::bpValue), QStringLiteral("OnFloor"));
    placement.Write(*Height, TBoundProperty::bpValue, QStringLiteral("OnWall"));
    EXPECT_EQ(Room.Placement, TRoomItem::OnWall);
}

TEST_F(FieldBindingTest, AFailingSetterIsReportedAndTheChangeStillFires)
{
    Record->LinkObject(&Room);
    Height->Binding.ValueProperty = QStringLiteral("Limited");
    int changes = 0;
    Height->OnChange = [&](TCustomQXField *) { ++changes; };
    // 12 exceeds the limit, so the setter throws. The binding turns that into a message instead of
    // passing it on, which is why SetAsFloat still reaches DoChange.
    Height->SetAsFloat(12);
    ASSERT_EQ(Boxes.Numbers.size(), 1);
    EXPECT_EQ(Boxes.Numbers[0], KWrongValuePropertyText);
    // The message arguments are the qualified field name, the property name and the exception's
    // text, in that order.
    EXPECT_EQ(Boxes.Args[0], QVariantList({QStringLiteral("DM_Example.PF_Height"), QStringLiteral("Limited"),
                                           QStringLiteral("zu groß")}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Room.Entered, UndefReal);
}

TEST_F(FieldBindingTest, ADefaultThatReadsTheFieldDoesNotRecurse)
{
    Record->LinkObject(&Room);
    int calls = 0;
    Height->OnGetDefaultValue = [&](double &value) {
        ++calls;
        // Nothing is entered, so this inner read asks for the default again. While
        // ComputingDefault is set, that request must yield UndefReal without calling the handler,
        // which keeps calls at 1.
        value = Height->GetAsFloat();
    };
    EXPECT_EQ(Height->GetAsFloat(), UndefReal);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Height->HasState(QXFieldState::ComputingDefault));

    // The guard is cleared also when the source fails.
    Height->OnGetDefaultValue = [](double &) { throw Exception(QStringLiteral("kaputt")); };
    // Unlike a failing setter, a failing default source reaches the caller as an exception. A
    // state left set here would block later defaults.
    EXPECT_THROW(Height->GetAsFloat(), Exception);
    EXPECT_FALSE(Height->HasState(QXFieldState::ComputingDefault));
}

} // namespace

#include "FieldBindingTest.moc"
