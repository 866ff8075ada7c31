#pragma once
// What every data-bound control shares on top of TQXDBControl: which field a bound component
// resolves to (members that accept only one field family refuse the others), the visibility rule,
// and the write guard that keeps a control from being overwritten while it stores its input.
#include <QString>

class TCustomQXField;
class TQXField0;

// The field family a member accepts.
enum class TDBFieldClass : quint8 {
    AnyField,      // every field
    BooleanField,  // check boxes and radio buttons
    IntegerField0, // check-box groups
    LookUpField,   // radio groups
};

// The field of a bound component: the component itself when it is a field of the class, a
// container's target when that is one; none otherwise.
TCustomQXField *ResolveDBField(TQXField0 *component, TDBFieldClass fieldClass);
// Whether a member of the class may take the component (none, a field of the class or any
// container); otherwise the member's error box is shown and false answered.
bool AcceptDBFieldComponent(TQXField0 *component, TDBFieldClass fieldClass);
// The text of the refusal.
QString WrongFieldTypeText(TDBFieldClass fieldClass);

// The visibility rule: visible as the field, unless hidden for an empty or default value.
bool FieldControlVisible(TCustomQXField *field);

// A refresh of a control whose write guard is set does nothing unless refreshes are forced.
bool RefreshBlockedByWriteGuard(bool writeGuard);

// Sets a guard for its lifetime and restores the earlier value, also on failure.
class TGuardScope {
public:
    TGuardScope(bool &guard, bool value) : FGuard(guard), FPrevious(guard) { guard = value; }
    ~TGuardScope() { FGuard = FPrevious; }
    TGuardScope(const TGuardScope &) = delete;
    TGuardScope &operator=(const TGuardScope &) = delete;

private:
    bool &FGuard;
    bool FPrevious;
};

// Raises the forced-refresh counter for its lifetime: controls refresh even while they write.
class TForcedControlRefresh {
public:
    TForcedControlRefresh();
    ~TForcedControlRefresh();
    TForcedControlRefresh(const TForcedControlRefresh &) = delete;
    TForcedControlRefresh &operator=(const TForcedControlRefresh &) = delete;
};

class TCustomLookUp;
// The look-up of the three states of a tri-state Boolean that the program's options module
// offers (its entries carry the state as Id); look-up combo boxes over tri-state fields that show
// it select by Id. Installed by the options module; none until then.
TCustomLookUp *TriStateLookUp();
void SetTriStateLookUp(TCustomLookUp *lookUp);
