/*
 * Keeps the weights of the pump score as integer fields of a record and hands them out as a
 * TPumpSelectionWeights. Each module enters a shared list at the end of its construction and
 * leaves it on destruction; the free functions read the current module from that list and fall
 * back to the struct's defaults without one.
 */
#include "pipes/PumpSelectionSettings.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/parts/PartFields.h"
#include "records/fields/IntegerFields.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
TLiveInstancesOf<TDM_PumpSelection> &CurrentModule()
{
    // Built on first use, so a module can register without depending on the initialisation order
    // of statics in other source files.
    static TLiveInstancesOf<TDM_PumpSelection> module;
    return module;
}
} // namespace

TDM_PumpSelection *DM_PumpSelection() { return CurrentModule().Current(); }

TPumpSelectionWeights CurrentPumpSelectionWeights()
{
    const TDM_PumpSelection *module = DM_PumpSelection();
    return module ? module->Weights() : TPumpSelectionWeights{};
}

TDM_PumpSelection::TDM_PumpSelection(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("DM_PumpSelection"));
    R_PumpSelectionWeights = NewPartRecord(this, "R_PumpSelectionWeights");
    R_PumpSelectionWeights->BeginLoading();
    auto weight = [this](const char *name, const char *caption, qint32 initial) {
        auto *field = NewPartField<TDataIntegerField>(this, R_PumpSelectionWeights, name, QString::fromUtf8(caption));
        field->SetMinValue(0);
        field->SetMaxValue(1000);
        field->SetAsInteger(initial);
        return field;
    };
    PF_SP_SystemPointDistanceWeight = weight("PF_SP_SystemPointDistanceWeight", "U!-PPU-PPI!=!+SP!=", 1);
    PF_SP_EfficiencyDistanceWeight = weight("PF_SP_EfficiencyDistanceWeight", "U!-PPU-ŚPPP!=!+SP!=", 1);
    // Weights() does not read the three PF_MP fields, so leaving them undefined has no effect on
    // the score.
    PF_MP_DeltaMaxSpeedWeight = weight("PF_MP_DeltaMaxSpeedWeight", "U!-!^D!~MaxSpeed!=!+MP!=", UndefInt);
    PF_MP_SystemPointDistanceWeight = weight("PF_MP_SystemPointDistanceWeight", "U!-PPU-PPI!=!+MP!=", UndefInt);
    PF_MP_EfficiencyDistanceWeight = weight("PF_MP_EfficiencyDistanceWeight", "U!-PPU-ŚPPP!=!+MP!=", UndefInt);
    FinishPartRecord(R_PumpSelectionWeights);
    // Registered last, because Weights() dereferences the field pointers and must not find a
    // module that is half built.
    CurrentModule().Add(this);
}

TDM_PumpSelection::~TDM_PumpSelection()
{
    CurrentModule().Remove(this);
}

TPumpSelectionWeights TDM_PumpSelection::Weights() const
{
    const auto value = [](TDataIntegerField *field) {
        const qint32 v = field->GetAsInteger();
        // The undefined marker would otherwise enter the score as a number. A weight of 0 passes
        // through and switches its term off.
        return IsUndefinedInt(v) ? 1.0 : double(v);
    };
    return {value(PF_SP_SystemPointDistanceWeight), value(PF_SP_EfficiencyDistanceWeight)};
}
