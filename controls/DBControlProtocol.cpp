/*
 * Holds the rules that data-bound controls share: which field a component stands for, whether a
 * member accepts it, when the control shows and when a refresh is held back. Acceptance lets
 * containers through unchecked; ResolveDBField tests their target and answers null on a mismatch.
 */
#include "controls/DBControlProtocol.h"

#include "lib/messages/MessageBoxes.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>

namespace {
QPointer<TCustomLookUp> &TriStateLookUpSlot()
{
    // QPointer becomes null when the look-up is destroyed, so TriStateLookUp then answers none
    // instead of a dangling pointer.
    static QPointer<TCustomLookUp> lookUp;
    return lookUp;
}

bool IsOfClass(const TCustomQXField *field, TDBFieldClass fieldClass)
{
    switch (fieldClass) {
    case TDBFieldClass::BooleanField: return qobject_cast<const TCustomBooleanField *>(field);
    case TDBFieldClass::IntegerField0: return qobject_cast<const TQXIntegerField0 *>(field);
    case TDBFieldClass::LookUpField: return qobject_cast<const TCustomLookUpField *>(field);
    // A null field fails in every case, since qobject_cast of null gives null too.
    default: return field != nullptr;
    }
}
} // namespace

TCustomQXField *ResolveDBField(TQXField0 *component, TDBFieldClass fieldClass)
{
    if (!component)
        return nullptr;
    TCustomQXField *field = qobject_cast<TCustomQXField *>(component);
    if (!field)
        if (auto *container = qobject_cast<TQXFieldContainer *>(component))
            field = container->QXField();
    return IsOfClass(field, fieldClass) ? field : nullptr;
}

QString WrongFieldTypeText(TDBFieldClass fieldClass)
{
    switch (fieldClass) {
    case TDBFieldClass::BooleanField: return QStringLiteral("Wrong field type");
    case TDBFieldClass::IntegerField0: return QStringLiteral("Not TQXIntegerField0 or TQXFieldContainer field type");
    case TDBFieldClass::LookUpField: return QStringLiteral("Not TCustomLookUpField or TQXFieldContainer field type");
    default: return {};
    }
}

bool AcceptDBFieldComponent(TQXField0 *component, TDBFieldClass fieldClass)
{
    // A container passes whatever its target is; a target of the wrong class shows only as null
    // from ResolveDBField.
    if (!component || fieldClass == TDBFieldClass::AnyField || qobject_cast<TQXFieldContainer *>(component))
        return true;
    if (IsOfClass(qobject_cast<TCustomQXField *>(component), fieldClass))
        return true;
    ErrorBoxText(WrongFieldTypeText(fieldClass));
    return false;
}

bool FieldControlVisible(TCustomQXField *field)
{
    if (!field)
        return false;
    // Each hide flag works only with its own condition: an empty field stays visible if neither
    // flag applies to it.
    return field->GetVisible() && !(field->GetHideContrtolsIfEmpty() && field->IsEmpty()) &&
           !(field->GetHideContrtolsIfDefaultValue() && field->HasNoValue());
}

// With the guard set, an override of 0 blocks the refresh and 1 lets it through; without the guard
// the counter doesn't matter.
bool RefreshBlockedByWriteGuard(bool writeGuard) { return writeGuard && ControlRefreshOverride() <= 0; }

TForcedControlRefresh::TForcedControlRefresh() { RaiseControlRefreshOverride(); }

TForcedControlRefresh::~TForcedControlRefresh() { LowerControlRefreshOverride(); }

TCustomLookUp *TriStateLookUp() { return TriStateLookUpSlot().data(); }

void SetTriStateLookUp(TCustomLookUp *lookUp) { TriStateLookUpSlot() = lookUp; }
