/*
 * Tests what fields share below their value handling: visibility with its overrides, containers
 * that stand in for a field of another record, binding and refreshing of controls, focus, column
 * positions and the validation cache. The fixture puts A and B into one record and X into another,
 * and test controls write each refresh they get into a journal, so both number and order can be
 * compared. Bindings are followed from both ends, since either the field or the control may be
 * freed first. Suspension and override counters, the help hook and the shared cache are global and
 * have to be put back after use.
 */
#include "RecordTestDoubles.h"
#include "TestSupport.h"

#include <memory>

namespace {

class FieldBaseTest : public ::testing::Test, protected TExampleModule {
protected:
    FieldBaseTest()
    {
        Data = NewRecord(QStringLiteral("R_Data"));
        Other = NewRecord(QStringLiteral("R_Other"));
        // The order of creation sets the positions: A is 0 and B is 1 in Data. The container and
        // column tests count on the next field added there getting 2.
        A = NewField(Data, QStringLiteral("PF_A"));
        B = NewField(Data, QStringLiteral("PF_B"));
        X = NewField(Other, QStringLiteral("PF_X"));
    }
    ~FieldBaseTest() override
    {
        // Both counters live outside the fixture and may be raised more than once, so they are
        // lowered until nothing is left. Otherwise a test that stopped early would change the
        // refreshes seen by later ones.
        while (RecordRefreshSuspended())
            ResumeRecordRefresh();
        while (ControlRefreshOverride() > 0)
            LowerControlRefreshOverride();
    }
    TTestTextField *NewField(TCustomQXDBRecord *record, const QString &name) { return Add<TTestTextField>(record, name); }

    TQXDBRecord *Data = nullptr;
    TQXDBRecord *Other = nullptr;
    TTestTextField *A = nullptr, *B = nullptr, *X = nullptr;
};

TEST_F(FieldBaseTest, EffectiveVisibility)
{
    struct Case {
        bool own, recordVisible, hidden, shown;
        bool expected;
    };
    // ForcedHidden beats ForcedShown, and ForcedShown beats the normal rule that field and record
    // must both be visible. So the last row, with everything set, is hidden, while the fourth is
    // shown although its record is not.
    const QList<Case> cases = {
        {true, true, false, false, true},
        {false, true, false, false, false},
        {true, false, false, false, false},
        {true, false, false, true, true},
        {false, true, false, true, true},
        {true, true, true, false, false},
        {true, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.own << c.recordVisible << c.hidden << c.shown);
        TTestTextField field(Module.get());
        field.setObjectName(QStringLiteral("PF_V"));
        field.SetRecord(Data);
        Data->SetVisible(c.recordVisible);
        field.SetVisible(c.own);
        field.ChangeFlag(QXFieldFlags::ForcedHidden, c.hidden);
        field.ChangeFlag(QXFieldFlags::ForcedShown, c.shown);
        EXPECT_EQ(field.GetVisible(), c.expected);
        EXPECT_EQ(field.GetColumnVisible(), c.expected);
        // The column has a switch of its own that the forced display does not override: even rows
        // with ForcedShown lose their column here.
        field.SetColumnVisible(false);
        EXPECT_FALSE(field.GetColumnVisible());
    }
}

TEST_F(FieldBaseTest, OverridesAreAlwaysOpposite)
{
    TQXField0 base;
    // Taking back one override sets the other, it does not return the field to "no override".
    // Callers that pass false to SetHiddenOverride therefore force the field to be shown.
    base.SetHiddenOverride(false);
    EXPECT_TRUE(base.IsShownOverride());
    EXPECT_FALSE(base.IsHiddenOverride());
    base.SetShownOverride(false);
    EXPECT_TRUE(base.IsHiddenOverride());
    EXPECT_FALSE(base.GetVisible());

    // A value field refreshes its controls' settings only when the flag changes.
    TTestControl control;
    control.SetQXField(A);
    A->SetHiddenOverride(true);
    A->SetHiddenOverride(true);
    EXPECT_EQ(control.Settings, 1);
    EXPECT_FALSE(A->GetVisible());
    A->SetShownOverride(true);
    EXPECT_EQ(control.Settings, 2);
    // Hidden would win if both flags were set, so this also proves that SetShownOverride cleared
    // the hidden one.
    EXPECT_TRUE(A->GetVisible());
}

TEST_F(FieldBaseTest, ContainerWithoutTargetShowsNothing)
{
    // With no target the container answers with "hidden" and empty texts, so callers need no check
    // of their own before asking.
    TQXFieldContainer container;
    EXPECT_FALSE(container.GetVisible());
    EXPECT_FALSE(container.GetColumnVisible());
    EXPECT_TRUE(container.GetCaption().isEmpty());
    EXPECT_TRUE(container.GetText().isEmpty());
    EXPECT_TRUE(container.GetTabText().isEmpty());
    EXPECT_EQ(container.AsField(), nullptr);
}

TEST_F(FieldBaseTest, ContainerFollowsItsTargetUntilSetItself)
{
    auto *container = new TQXFieldContainer(Module.get());
    container->setObjectName(QStringLiteral("PFC_X"));
    container->SetQXField(X);
    container->SetRecord(Data);
    X->SetCaption(QStringLiteral("Länge"));
    EXPECT_EQ(container->GetCaption(), QStringLiteral("Länge"));
    EXPECT_EQ(container->AsField(), X);
    EXPECT_EQ(container->GetIndex(), 2) << "the container's own position";
    // The record hands out the target and not the container, although the position belongs to the
    // container.
    EXPECT_EQ(Data->GetField(2), X);

    X->SetVisible(false);
    EXPECT_FALSE(container->GetVisible());
    // Setting a value on the container cuts the link to the target: it is now visible while X
    // stays hidden. Turning ParentVisibility back on gives up that own value.
    container->SetVisible(true);
    EXPECT_FALSE(container->GetParentVisibility());
    EXPECT_TRUE(container->GetVisible());
    container->SetParentVisibility(true);
    EXPECT_FALSE(container->GetVisible());
    // Independent again: the copied visibility of the target, not the old own flag.
    container->SetParentVisibility(false);
    EXPECT_FALSE(container->GetVisible());

    X->SetVisible(true);
    X->SetColumnVisible(false);
    container->SetParentVisibility(true);
    EXPECT_FALSE(container->GetColumnVisible());
    // The column has its own link, cut in the same way. Visibility still follows the target here,
    // so hiding X below removes the column even though its own flag is on.
    container->SetColumnVisible(true);
    EXPECT_FALSE(container->GetParentColumnVisibility());
    EXPECT_TRUE(container->GetColumnVisible());
    X->SetVisible(false);
    EXPECT_FALSE(container->GetColumnVisible()) << "column shown for a hidden container";

    delete X;
    // Cleared so that the fixture keeps no pointer to the deleted field. The container has to drop
    // its target by itself.
    X = nullptr;
    EXPECT_EQ(container->QXField(), nullptr);
    EXPECT_FALSE(container->GetVisible());
}

TEST_F(FieldBaseTest, UpdateControlsUnderSuspensionAndForce)
{
    QStringList journal;
    TTestControl first(&journal, QStringLiteral("1")), second(&journal, QStringLiteral("2"));
    second.Windowed = false;
    first.SetQXField(A);
    second.SetQXField(A);
    {
        TRecordRefreshSuspension suspension;
        A->UpdateControls(TControlUpdate::cuSettings);
        EXPECT_TRUE(journal.isEmpty());
        A->UpdateControls(TControlUpdate::cuSettings | TControlUpdate::cuNotify | TControlUpdate::cuForce);
    }
    // The plain call made during the suspension is lost and not repeated when it ends; these
    // entries come from the forced call. The notice goes to the windowed control alone, the
    // settings to both.
    EXPECT_EQ(journal, QStringList({"1:notice", "1:settings", "2:settings"}));

    // A control being edited keeps its value unless the override counter is raised.
    journal.clear();
    first.EditMarked = true;
    A->UpdateControls();
    RaiseControlRefreshOverride();
    A->UpdateControls();
    LowerControlRefreshOverride();
    // The first entry comes from the plain call, which skips the marked control. The other two
    // come from the call under the raised counter.
    EXPECT_EQ(journal, QStringList({"2:value", "1:value", "2:value"}));

    // Single-refresh controls get their one operation in both cases.
    journal.clear();
    TTestControl label(&journal, QStringLiteral("L"));
    label.Single = true;
    label.SetQXField(B);
    B->UpdateControls(TControlUpdate::cuSettings);
    B->UpdateControls();
    EXPECT_EQ(journal, QStringList({"L:single", "L:single"}));
}

TEST_F(FieldBaseTest, BoundControlsAndTheirField)
{
    // Held by pointer so that the field can be freed while its controls are still alive.
    auto field = std::make_unique<TQXField>();
    TTestControl c1, c2, c3;
    for (TTestControl *c : {&c1, &c2, &c3})
        c->SetQXField(field.get());
    // Binding again, by either route, must not list a control twice, and a null control is
    // ignored: the count stays at 3.
    c1.SetQXField(field.get());
    field->AddControl(&c2);
    field->AddControl(nullptr);
    EXPECT_EQ(field->Controls().size(), 3);
    EXPECT_EQ(c1.HintText, field->HintReference());
    EXPECT_EQ(field->FindControlOfClass<TTestControl>(), &c1);

    {
        TTestControl temporary;
        temporary.SetQXField(field.get());
        EXPECT_EQ(field->Controls().size(), 4);
    }
    EXPECT_EQ(field->Controls().size(), 3) << "a freed control stayed bound";

    c2.SetQXField(nullptr);
    EXPECT_TRUE(c2.HintText.isEmpty());
    // Bound again so that c2 also takes part in the check after the field is freed.
    c2.SetQXField(field.get());

    // Freeing the field has to clear pointer and hint in each control, or they would refer to a
    // field that is gone.
    field.reset();
    for (TTestControl *c : {&c1, &c2, &c3}) {
        EXPECT_EQ(c->QXField(), nullptr);
        EXPECT_TRUE(c->HintText.isEmpty());
    }
}

TEST_F(FieldBaseTest, FocusGoesToTheFirstWindowedControlThatIsNoGroupBox)
{
    EXPECT_FALSE(A->FocusControl());
    TTestControl group, label, edit;
    group.GroupBox = true;
    label.Windowed = false;
    group.SetQXField(A);
    label.SetQXField(A);
    edit.SetQXField(A);
    // The group box is passed over although it was bound first, and the label because it has no
    // window, which leaves the edit control.
    EXPECT_EQ(A->GetFocusableControl(), &edit);
    EXPECT_TRUE(A->FocusControl());
    EXPECT_EQ(edit.Focused, 1);
    // The control is still the one chosen, but it cannot take the focus, so the call reports
    // failure.
    edit.CanFocus = false;
    EXPECT_FALSE(A->FocusControl());
}

TEST_F(FieldBaseTest, ColumnIndexCountsShownColumnsOnly)
{
    TTestTextField *c = NewField(Data, QStringLiteral("PF_C"));
    EXPECT_EQ(c->GetColumnIndex(), 2);
    A->SetColumnVisible(false);
    // Hidden columns leave no gap. PF_C moves from 2 to 1 when A loses its column and to 0 when B
    // becomes invisible as a whole; a field that is not shown has no position and gives -1.
    EXPECT_EQ(c->GetColumnIndex(), 1);
    EXPECT_EQ(A->GetColumnIndex(), -1);
    B->SetVisible(false);
    EXPECT_EQ(c->GetColumnIndex(), 0);
    TQXField loose;
    EXPECT_EQ(loose.GetColumnIndex(), -1);
    EXPECT_EQ(loose.GetIndex(), -1);
}

TEST_F(FieldBaseTest, ProjectPartsFallBackOnTheRecord)
{
    Data->SetProjectParts({pp_Heating, pp_Cooling});
    EXPECT_EQ(A->GetProjectParts(), TProjectPartSet({pp_Heating, pp_Cooling}));
    // An own set replaces the record's and is not merged with it: heating and cooling are gone.
    A->SetProjectParts({pp_Zones});
    EXPECT_EQ(A->GetProjectParts(), TProjectPartSet({pp_Zones}));
    TQXField loose;
    EXPECT_TRUE(loose.GetProjectParts().IsEmpty());
}

TEST_F(FieldBaseTest, FocusAndClickEvents)
{
    QStringList help;
    // The hook is global and writes into a local list, so it has to be removed before this test
    // ends.
    SetHelpTextHook([&](const QString &text) { help << text; });
    A->SetHint(QStringLiteral("Hinweis"));
    QStringList events;
    A->OnControlEnter = [&](TQXField0 *sender, TQXDBControl *) { events << sender->objectName() + ":enter"; };
    A->OnControlExit = [&](TQXField0 *sender, TQXDBControl *) { events << sender->objectName() + ":exit"; };
    TTestControl control;
    A->DoControlEnter(&control);
    A->DoControlExit(&control);
    SetHelpTextHook(nullptr);
    EXPECT_EQ(help, QStringList({"Hinweis", ""}));
    EXPECT_EQ(events, QStringList({"PF_A:enter", "PF_A:exit"}));

    // True means that nobody handled the click. Once a handler is assigned it is called with
    // useDefault false, and the result turns to false.
    EXPECT_TRUE(A->DoClick(Module.get()));
    bool defaultProc = true;
    A->OnClick = [&](QObject *, bool useDefault) { defaultProc = useDefault; };
    EXPECT_FALSE(A->DoClick(Module.get()));
    EXPECT_FALSE(defaultProc);
}

TEST(ValidatingData, SharedCacheWhenFreeElsePrivate)
{
    TValidatingData *first = AcquireValidatingData();
    EXPECT_EQ(first, &SharedValidatingData());
    first->NoValueCached = true;
    // The shared cache is taken, so a nested pass gets one of its own. Otherwise its answers would
    // mix with those of the outer pass.
    TValidatingData *nested = AcquireValidatingData();
    EXPECT_NE(nested, first);
    EXPECT_FALSE(nested->NoValueCached);
    EXPECT_TRUE(first->NoValueCached) << "a nested pass cleared the outer cache";
    ReleaseValidatingData(nested);
    ReleaseValidatingData(first);
    TValidatingData *again = AcquireValidatingData();
    EXPECT_EQ(again, &SharedValidatingData());
    // The flag set by the first user must not reach the next one, who would take an old answer for
    // the value of a different field.
    EXPECT_FALSE(again->NoValueCached);
    ReleaseValidatingData(again);
    EXPECT_FALSE(SharedValidatingData().InUse);
}

} // namespace
