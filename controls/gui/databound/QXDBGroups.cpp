/*
 * Ties two button groups to a field: the check-box group stores its set of bits as an integer, the
 * radio group its position or the Id of the entry there. UpdateFromField brings the value in
 * through FieldToShow; Click and DoExit send it back through SetFieldData, each under its own
 * option. FWriteGuard is held during a write, so that a refresh set off by the field does not
 * reset the group. TGroupFocusWatch turns the application's focus changes into DoEnter and DoExit
 * for the group as a whole.
 */
#include "controls/gui/databound/QXDBGroups.h"

#include "lib/messages/MessageBoxes.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>

// The caption Steel with the hint S235 gives Steel|S235; an empty hint leaves the bar at the end.
// A null look-up gives an empty list.
QStringList LookUpGroupItems(TCustomLookUp *lookUp)
{
    QStringList items;
    if (!lookUp)
        return items;
    for (int i = 0; i < lookUp->GetCount(); ++i)
        if (const TCustomLookUpItem *item = lookUp->GetItem(i))
            items << item->GetCaption() + QLatin1Char('|') + item->GetHint();
    return items;
}

TGroupFocusWatch::TGroupFocusWatch(QWidget *group, std::function<void()> onEnter, std::function<void()> onExit)
    : QObject(group), FGroup(group), FOnEnter(std::move(onEnter)), FOnExit(std::move(onExit))
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // A move between two children is inside on both sides and reports nothing. A null widget,
        // as when the application loses the focus, counts as outside, so that is an exit too.
        const bool wasIn = old && (old == FGroup || FGroup->isAncestorOf(old));
        const bool isIn = now && (now == FGroup || FGroup->isAncestorOf(now));
        if (!wasIn && isIn && FOnEnter)
            FOnEnter();
        else if (wasIn && !isIn && FOnExit)
            FOnExit();
    });
}

// --------------------------------------------------------------------------------- TDBGroupBinding

TDBGroupBinding::TDBGroupBinding(TQXGroupBox *group, TDBFieldClass fieldClass)
    : TDBEditBinding(fieldClass), FGroup(group)
{
    // Both callbacks hold this binding, so the watch must not outlive it.
    FFocusWatch = new TGroupFocusWatch(group, [this] { DoEnter(); }, [this] { DoExit(); });
}

TDBGroupBinding::~TDBGroupBinding()
{
    // Set first, because an exit reported from here on must not reach SetFieldData: the derived
    // part that implements it is already gone.
    FDestroying = true;
    // The watch is also a child of the group. If the group has deleted it already, the QPointer is
    // null and the delete does nothing.
    delete FFocusWatch.data();
}

TCustomQXField *TDBGroupBinding::FieldToShow(bool hideUnbound)
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return nullptr;
    TCustomQXField *field = GetField();
    if (!field) {
        if (Designing) {
            SetHelpContext(FGroup, 0);
            FGroup->update();
        } else if (hideUnbound) {
            FGroup->setVisible(false);
        }
    }
    return field;
}

void TDBGroupBinding::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    FGroup->SetCaption(field->GetCaption());
    ShowFieldState(FGroup, field);
    FGroup->update();
}

void TDBGroupBinding::DoEnter()
{
    if (TCustomQXField *field = GetField())
        field->DoControlEnter(this);
}

void TDBGroupBinding::DoExit()
{
    if (FDestroying)
        return;
    // Stored before the field hears of the exit, so that its exit handling finds the new choice.
    if (SetFieldDataOnExit)
        SetFieldData();
    FGroup->update();
    if (TCustomQXField *field = GetField())
        field->DoControlExit(this);
}

// ------------------------------------------------------------------------------ TQXDBCheckBoxGroup

TQXDBCheckBoxGroup::TQXDBCheckBoxGroup(QWidget *parent)
    : TCustomQXCheckBoxGroup(parent), TDBGroupBinding(this, TDBFieldClass::IntegerField0)
{
}

TQXDBCheckBoxGroup::~TQXDBCheckBoxGroup() = default;

void TQXDBCheckBoxGroup::ItemsFromLookUp()
{
    if (TCustomQXField *field = GetField(); field && field->LookUp())
        SetItems(LookUpGroupItems(field->LookUp()));
}

void TQXDBCheckBoxGroup::SetItemsFormLookUp(bool value)
{
    FItemsFormLookUp = value;
    if (value)
        ItemsFromLookUp();
}

void TQXDBCheckBoxGroup::UpdateFromField()
{
    TCustomQXField *field = FieldToShow(true);
    if (!field)
        return;
    // The items must stand before the value is set on them.
    if (FItemsFormLookUp)
        ItemsFromLookUp();
    // A negative value sets the bits 32 to 63 as well.
    SetValue(quint64(qint64(field->GetAsInteger())));
    UpdateControlState();
}

void TQXDBCheckBoxGroup::SetFieldData()
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    TGuardScope writing(FWriteGuard, true);
    // Keeps the low 32 bits, which also drops the sign extension made by UpdateFromField. Items 0
    // and 2 give 5; item 31 alone gives -2147483648.
    field->SetAsInteger(qint32(quint32(Value() & 0xFFFFFFFFu)));
}

void TQXDBCheckBoxGroup::Click()
{
    TCustomQXCheckBoxGroup::Click();
    if (SetFieldDataOnClick)
        SetFieldData();
}


// --------------------------------------------------------------------------------- TQXDBRadioGroup

TQXDBRadioGroup::TQXDBRadioGroup(QWidget *parent)
    : TCustomQXRadioGroup(parent), TDBGroupBinding(this, TDBFieldClass::LookUpField)
{
}

TQXDBRadioGroup::~TQXDBRadioGroup() = default;

void TQXDBRadioGroup::SetItemsFormLookUp(bool value)
{
    FItemsFormLookUp = value;
    if (value)
        if (TCustomQXField *field = GetField(); field && field->LookUp()) {
            SetItems(LookUpGroupItems(field->LookUp()));
            // The field's value selects among the new items.
            UpdateFromField();
        }
}

void TQXDBRadioGroup::UpdateFromField()
{
    // An unbound radio group keeps its visibility.
    TCustomQXField *field = FieldToShow(false);
    if (!field)
        return;
    // With the Ids 10, 20 and 30 a stored 20 selects position 1; in other value modes the integer
    // is itself the position.
    qint32 index = field->GetAsInteger();
    // An Id becomes the position of its entry.
    if (field->ValueMode() == TValueMode::vmItemId && field->LookUp())
        index = LookUpPositionOfValue(field->LookUp(), TValueMode::vmItemId, index);
    SetItemIndex(index);
    UpdateControlState();
}

void TQXDBRadioGroup::SetFieldData()
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    TGuardScope writing(FWriteGuard, true);
    const int index = ItemIndex();
    TCustomLookUp *lookUp = field->LookUp();
    // The reverse of UpdateFromField: position 1 among the Ids 10, 20 and 30 stores 20. A position
    // outside the look-up, such as -1, stores an empty text instead of an Id.
    if (field->ValueMode() == TValueMode::vmItemId && lookUp) {
        if (index >= 0 && index < lookUp->GetCount())
            field->SetAsInteger(lookUp->GetItem(index)->GetId());
        else
            field->SetText(QString());
    } else {
        field->SetAsInteger(index);
    }
}

void TQXDBRadioGroup::Click()
{
    TCustomQXRadioGroup::Click();
    if (SetFieldDataOnClick)
        SetFieldData();
}
