/*
 * These tests check how data-bound controls treat the field component they are given. A component
 * is first resolved to a field of the wanted class, looking through a container when there is one,
 * and a separate check decides whether a control may take it and which message is raised
 * otherwise. Field state then decides whether the control shows. The last test works without a
 * field and follows the bool that blocks a control's refresh while the control writes.
 */
#include "controls/DBControlProtocol.h"
#include "MessageCapture.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

namespace {

// Owner is declared before the fields, so it exists when their initialisers take its address and
// is destroyed after the pointers are gone. The fixture deletes none of the fields itself.
// GoogleTest builds a new fixture for each test, so changes to Float do not carry over.
class ProtocolFixture : public ::testing::Test {
protected:
    QObject Owner;
    TDataBooleanField *Bool = new TDataBooleanField(&Owner);
    TDataIntegerField *Int = new TDataIntegerField(&Owner);
    TDataLookUpField *LookUpField = new TDataLookUpField(&Owner);
    TDataFloatField *Float = new TDataFloatField(&Owner);
    TQXFieldContainer *IntContainer = new TQXFieldContainer(&Owner);
    TQXFieldContainer *BoolContainer = new TQXFieldContainer(&Owner);
    void SetUp() override
    {
        IntContainer->SetQXField(Int);
        BoolContainer->SetQXField(Bool);
    }
};

TEST_F(ProtocolFixture, NarrowMembersResolveOnlyTheirFieldFamily)
{
    struct TCase {
        const char *Name;
        TQXField0 *Component;
        TDBFieldClass Class;
        TCustomQXField *Expected;
    };
    // The class is checked against the field inside a container, not against the container:
    // BoolContainer yields Bool for a check box, while IntContainer yields null there and Int only
    // for AnyField.
    const TCase cases[] = {
        {"any field", Float, TDBFieldClass::AnyField, Float},
        {"boolean for a check box", Bool, TDBFieldClass::BooleanField, Bool},
        {"integer for a check box", Int, TDBFieldClass::BooleanField, nullptr},
        {"container of a boolean", BoolContainer, TDBFieldClass::BooleanField, Bool},
        {"container of an integer for a check box", IntContainer, TDBFieldClass::BooleanField, nullptr},
        {"integer for a check-box group", Int, TDBFieldClass::IntegerField0, Int},
        {"look-up for a radio group", LookUpField, TDBFieldClass::LookUpField, LookUpField},
        {"float for a radio group", Float, TDBFieldClass::LookUpField, nullptr},
        {"container for any member", IntContainer, TDBFieldClass::AnyField, Int},
        {"nothing", nullptr, TDBFieldClass::AnyField, nullptr},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ResolveDBField(c.Component, c.Class), c.Expected) << c.Name;
}

TEST_F(ProtocolFixture, WrongFieldTypeIsRefusedWithItsMessage)
{
    struct TCase {
        TQXField0 *Component;
        TDBFieldClass Class;
        bool Accepted;
        const char *Message;
    };
    // Acceptance is looser than resolution. IntContainer is accepted for BooleanField although
    // ResolveDBField returns null for the same pair, and a null component is accepted without a
    // message.
    const TCase cases[] = {
        {Int, TDBFieldClass::BooleanField, false, "Wrong field type"},
        {Bool, TDBFieldClass::IntegerField0, false, "Not TQXIntegerField0 or TQXFieldContainer field type"},
        {Float, TDBFieldClass::LookUpField, false, "Not TCustomLookUpField or TQXFieldContainer field type"},
        {IntContainer, TDBFieldClass::BooleanField, true, ""},
        {nullptr, TDBFieldClass::BooleanField, true, ""},
        {Bool, TDBFieldClass::BooleanField, true, ""},
        {Float, TDBFieldClass::AnyField, true, ""},
    };
    for (const TCase &c : cases) {
        // A new capture for each case keeps the request count from including messages of earlier
        // cases.
        TSilentMessageCapture silent;
        EXPECT_EQ(AcceptDBFieldComponent(c.Component, c.Class), c.Accepted) << c.Message;
        if (c.Accepted) {
            EXPECT_TRUE(silent.Capture.Requests.isEmpty());
        } else {
            ASSERT_EQ(silent.Capture.Requests.size(), 1) << c.Message;
            EXPECT_EQ(silent.Capture.LastText(), QString::fromLatin1(c.Message));
        }
    }
}

TEST_F(ProtocolFixture, VisibilityFollowsTheFieldAndItsHideSwitches)
{
    EXPECT_FALSE(FieldControlVisible(nullptr));
    EXPECT_TRUE(FieldControlVisible(Float));
    Float->SetVisible(false);
    EXPECT_FALSE(FieldControlVisible(Float));
    Float->SetVisible(true);
    // Without a value of its own the field is empty and shows its default.
    Float->SetHideContrtolsIfEmpty(true);
    EXPECT_FALSE(FieldControlVisible(Float));
    Float->SetAsFloat(2.5);
    EXPECT_TRUE(FieldControlVisible(Float));
    // The empty switch goes off first, so that only the default-value switch can hide the control
    // below.
    Float->SetHideContrtolsIfEmpty(false);
    Float->SetAsFloat(UndefReal);
    Float->SetHideContrtolsIfDefaultValue(true);
    // The expected result is read from the field, so this ties visibility to HasNoValue whichever
    // way that turns out.
    EXPECT_EQ(FieldControlVisible(Float), !Float->HasNoValue());
}

TEST(WriteGuardTest, ForcedRefreshLetsWritingControlsRefresh)
{
    bool guard = false;
    EXPECT_FALSE(RefreshBlockedByWriteGuard(guard));
    {
        TGuardScope writing(guard, true);
        EXPECT_TRUE(RefreshBlockedByWriteGuard(guard));
        {
            // The guard itself stays true here; the forced scope only lifts the block, which
            // returns when the scope ends.
            TForcedControlRefresh forced;
            EXPECT_FALSE(RefreshBlockedByWriteGuard(guard));
        }
        EXPECT_TRUE(RefreshBlockedByWriteGuard(guard));
    }
    EXPECT_FALSE(guard);
    // The guard is restored when a store fails.
    try {
        // Stack unwinding destroys the scope before the handler is entered, so the guard is
        // already false after the catch.
        TGuardScope writing(guard, true);
        throw std::runtime_error("store failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(guard);
}

} // namespace
