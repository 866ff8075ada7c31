#include "underfloor/automation/ConnectionBarMatSet.h"

#include "lib/messages/MessageBoxes.h"
#include "underfloor/automation/AutomationElements.h"

#include <algorithm>

// ------------------------------------------------------------------ TConnectionBarMatSetItem

bool TConnectionBarMatSetItem::Accept(const TThermostatServomotorsSet &set)
{
    const TWielkoscListwy *row = Owner && Owner->GetBarElement() ? Owner->GetBarElement()->GetLargestSize() : nullptr;
    if (!row)
        return false;
    const qint64 perSection = row->GetLiczbaSilownikowSekcjiTermostatu();
    const qint64 sections = row->GetLiczbaSekcjiTermostatow();
    const qint64 most = row->GetMaxLiczbaSilownikow();
    // A row without actuators per section takes nothing (the undefined integer is negative too).
    if (perSection <= 0)
        return false;
    const qint64 actuators = std::max<qint64>(0, set.ActuatorCount);
    const qint64 needed = (actuators + perSection - 1) / perSection;
    if (UsedSections + needed > sections)
        return false;
    if (needed * perSection + UsedActuators > most)
        return false;
    UsedSections += qint32(needed);
    UsedActuators += qint32(needed * perSection);
    return true;
}

void TConnectionBarMatSetItem::ChooseSize()
{
    const TListwaPolaczeniowa *bar = Owner ? Owner->GetBarElement() : nullptr;
    Size = bar ? bar->FindSizeFor(UsedSections, UsedActuators) : nullptr;
}

// ------------------------------------------------------------------ TConnectionBarMatSet

TConnectionBarMatSet::TConnectionBarMatSet() = default;
TConnectionBarMatSet::~TConnectionBarMatSet() = default;

void TConnectionBarMatSet::Clear()
{
    FBars.clear();
    FBarElement = nullptr;
}

void TConnectionBarMatSet::SetBarElement(TListwaPolaczeniowa *element)
{
    Clear();
    FBarElement = element;
}

bool TConnectionBarMatSet::PlaceThermostat(const TThermostatServomotorsSet &set)
{
    for (const auto &bar : FBars)
        if (bar->Accept(set))
            return true;
    auto bar = std::make_unique<TConnectionBarMatSetItem>(this);
    if (bar->Accept(set)) {
        FBars.push_back(std::move(bar));
        return true;
    }
    // Not even an empty bar holds the room's actuators: no bar is ordered for it.
    WarningBoxFmt(KMsgRoomFitsNoBar, {set.RoomSymbol, set.ActuatorCount,
                                      FBarElement ? FBarElement->GetDisplaySymbol() : QString()});
    return false;
}

void TConnectionBarMatSet::ChooseSizes()
{
    for (const auto &bar : FBars)
        bar->ChooseSize();
}

TConnectionBarMatSetItem *TConnectionBarMatSet::GetBar(qint32 index) const
{
    return index >= 0 && index < GetBarCount() ? FBars[size_t(index)].get() : nullptr;
}

void TConnectionBarMatSet::Pack(TListwaPolaczeniowa *element, const std::vector<TThermostatServomotorsSet> &sets)
{
    Clear();
    if (!element)
        return;
    SetBarElement(element);
    for (const TThermostatServomotorsSet &set : sets)
        PlaceThermostat(set);
    ChooseSizes();
}
