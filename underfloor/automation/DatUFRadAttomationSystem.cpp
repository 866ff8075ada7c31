/*
 * Holds the symbols of a control set and turns them into catalogue items. Entered texts are kept
 * in FEntered; UpdateLinks works out the effective symbol of each element type and keeps in
 * FLinked the display symbol of the element found, not a pointer to it. Changing an entered
 * element marks the set, and the item getters call CalcIfDirty first, so links are renewed on
 * demand. Both arrays use the slot given by SlotOf, which is the type less one.
 */
#include "underfloor/automation/DatUFRadAttomationSystem.h"

#include "lib/messages/CheckResult.h"
#include "lib/text/TextHelpers.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

ZRG_STREAM_CLASS_INHERITED(TDatUFRadAttomationSystem, TDatProjectItem)
ZRG_STREAM_CLASS_INHERITED(TDefDatUFRadAttomationSystem, TDatUFRadAttomationSystem)

namespace {
// The element types with a list of the automation system, in the order they are validated.
constexpr qint32 KListedTypes[] = {aetConnectionStrip, aetProgrammer, aetActuator, aetRoomThermostat};
// The element types in the order they are linked.
constexpr qint32 KLinkOrder[] = {aetPumpModule, aetThermostatModule, aetActuator,
                                 aetProgrammer, aetConnectionStrip,  aetRoomThermostat};

// Text of spaces only counts as blank, so such an entry gives way to the defaults.
bool Blank(const QString &text) { return text.trimmed().isEmpty(); }

// The record belongs to the construction module and may be missing. Loading, storing and the
// formulas each have to cope with null.
TQXDBRecord *SetRecord()
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    return module ? module->R_DefDatAtomationSystem : nullptr;
}
} // namespace

TDefDatUFRadAttomationSystem *DefaultControlSet()
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    return module ? module->DefaultControlSet() : nullptr;
}

TDatUFRadAttomationSystem::TDatUFRadAttomationSystem() = default;
TDatUFRadAttomationSystem::~TDatUFRadAttomationSystem() = default;
TDefDatUFRadAttomationSystem::TDefDatUFRadAttomationSystem() = default;
TDefDatUFRadAttomationSystem::~TDefDatUFRadAttomationSystem() = default;

// ---- elements

QString TDatUFRadAttomationSystem::GetEnteredElement(qint32 type) const
{
    const int slot = SlotOf(type);
    return slot < 0 ? QString() : FEntered[slot];
}

void TDatUFRadAttomationSystem::SetEnteredElement(qint32 type, const QString &value)
{
    const int slot = SlotOf(type);
    // An unchanged value returns early, so writing the same text again does not mark the set and
    // force new links.
    if (slot < 0 || FEntered[slot] == value)
        return;
    FEntered[slot] = value;
    SetDirty(true);
}

QString TDatUFRadAttomationSystem::GetElementDisplaySymbol(qint32 type) const
{
    const int slot = SlotOf(type);
    if (slot < 0)
        return {};
    // The first source that applies decides. With a blank entry and a default set naming the same
    // system, that set's answer is final: its own entry, else the system's default element.
    if (!Blank(FEntered[slot]))
        return FEntered[slot];
    // This call goes one level deep at most, because the default set has no default set of its
    // own.
    if (const TDatUFRadAttomationSystem *same = GetSameSystemDefault())
        return same->GetElementDisplaySymbol(type);
    if (const auto *system = dynamic_cast<TCatAutomationSystemsItem *>(GetLinkedCatItem()))
        return system->GetDefaultElementSymbol(type);
    return {};
}

// ---- automation system

QString TDatUFRadAttomationSystem::GetDisplaySymbol() const
{
    if (!Blank(FD_DisplaySymbol))
        return FD_DisplaySymbol;
    if (const TDatUFRadAttomationSystem *def = GetDefSystem())
        return def->GetDisplaySymbol();
    // Reached when there is no default set to ask, so the result is the blank entry itself.
    return FD_DisplaySymbol;
}

void TDatUFRadAttomationSystem::SetD_DisplaySymbol(const QString &value)
{
    // Only the new value is trimmed for the comparison, so added spaces around the same symbol
    // change nothing.
    if (value.trimmed() == FD_DisplaySymbol)
        return;
    TDatProjectItem::SetD_DisplaySymbol(value);
    // The system is linked before the elements are validated, because the lists they are checked
    // against come from the new system.
    LinkCatalogueItem();
    ValidateElements();
}

TDatUFRadAttomationSystem *TDatUFRadAttomationSystem::GetDefSystem() const
{
    TDefDatUFRadAttomationSystem *def = DefaultControlSet();
    // A set must not be its own default, or the symbol getters would call themselves without end.
    return def == this ? nullptr : def;
}

TDatUFRadAttomationSystem *TDatUFRadAttomationSystem::GetSameSystemDefault() const
{
    TDatUFRadAttomationSystem *def = GetDefSystem();
    // A set with a blank system symbol takes the default set's, so the two compare equal and its
    // elements come from the default set too.
    return def && def->GetDisplaySymbol() == GetDisplaySymbol() ? def : nullptr;
}

bool TDatUFRadAttomationSystem::LinkCatalogueItem()
{
    TDM_CatAutomationSystems *module = DM_CatAutomationSystems();
    TCatAutomationSystemsItem *system = module ? module->FindSystem(GetDisplaySymbol()) : nullptr;
    // Runs with null as well, so a symbol that is not found drops the earlier link instead of
    // keeping the wrong system.
    SetLinkedCatItem(system);
    return system != nullptr;
}

TCatItem *TDatUFRadAttomationSystem::GetLinkedCatItem() const
{
    // The look-up is put off until someone asks. A failed one leaves the link null and is tried
    // again at the next call. The cast is needed because linking changes the object inside a const
    // method.
    if (!GetCatItem())
        const_cast<TDatUFRadAttomationSystem *>(this)->LinkCatalogueItem();
    return GetCatItem();
}

void TDatUFRadAttomationSystem::SetLinkedCatItem(TCatItem *item) { SetCatItem(item); }

// Reads the link as it stands and starts no look-up, unlike GetLinkedCatItem.
TCatAutomationSystemsItem *TDatUFRadAttomationSystem::LinkedSystem() const
{
    return dynamic_cast<TCatAutomationSystemsItem *>(GetCatItem());
}

void TDatUFRadAttomationSystem::UpdateLinks()
{
    TDatProjectItem::UpdateLinks();
    ValidateElements();
    LinkCatalogueItem();
    TDM_CatAutomationSystemsElements *elements = DM_CatAutomationSystemsElements();
    for (qint32 type : KLinkOrder) {
        TCustomAutomationSystemElementItem *element =
            elements ? elements->FindElement(GetElementDisplaySymbol(type)) : nullptr;
        // An element of another type gives no link, even when its symbol matches. The catalogue's
        // own spelling is stored, not the text typed in.
        FLinked[SlotOf(type)] = element && element->ElementType() == type ? element->GetDisplaySymbol() : QString();
    }
    // The formulas come last because they may only be worked out once the links are new.
    if (TQXDBRecord *record = SetRecord())
        record->RecalculateItemFormulas(this);
}

void TDatUFRadAttomationSystem::ValidateElements()
{
    // Without its system the lists are unknown, not empty: the entries stay.
    if (!LinkedSystem())
        return;
    // Pump and thermostat modules are left out: the system offers no list for them, so any entry
    // would look wrong.
    for (qint32 type : KListedTypes) {
        const QString entered = GetEnteredElement(type);
        if (Blank(entered) || IsOffered(type, entered))
            continue;
        // A cleared entry does not leave the type without an element; its symbol then comes from
        // the default set or the system.
        SetEnteredElement(type, QString());
    }
}

// ---- linked items

TCustomAutomationSystemElementItem *TDatUFRadAttomationSystem::LinkedElement(qint32 type) const
{
    // Renewed before FLinked is read, since the symbol may change in the process.
    const_cast<TDatUFRadAttomationSystem *>(this)->CalcIfDirty();
    const QString &symbol = FLinked[SlotOf(type)];
    TDM_CatAutomationSystemsElements *elements = DM_CatAutomationSystemsElements();
    // The element is searched for at each call, so one that has left the catalogue yields null
    // rather than an old pointer.
    TCustomAutomationSystemElementItem *element = elements && !symbol.isEmpty() ? elements->FindElement(symbol) : nullptr;
    return element && element->ElementType() == type ? element : nullptr;
}

TCatAutomationSystemsItem *TDatUFRadAttomationSystem::GetAutomationSystemItem() const
{
    const_cast<TDatUFRadAttomationSystem *>(this)->CalcIfDirty();
    return LinkedSystem();
}

// The static_cast here and in the five getters that follow relies on LinkedElement having compared
// the type, so each type number must stand for one class.
TRozModulPompowy *TDatUFRadAttomationSystem::GetPumpModuleItem() const
{
    return static_cast<TRozModulPompowy *>(LinkedElement(aetPumpModule));
}

TRozModulTermostatow *TDatUFRadAttomationSystem::GetThermostatModuleItem() const
{
    return static_cast<TRozModulTermostatow *>(LinkedElement(aetThermostatModule));
}

TSilownik *TDatUFRadAttomationSystem::GetActuatorItem() const
{
    return static_cast<TSilownik *>(LinkedElement(aetActuator));
}

TProgramator *TDatUFRadAttomationSystem::GetProgrammerItem() const
{
    return static_cast<TProgramator *>(LinkedElement(aetProgrammer));
}

TListwaPolaczeniowa *TDatUFRadAttomationSystem::GetConnectionStripItem() const
{
    return static_cast<TListwaPolaczeniowa *>(LinkedElement(aetConnectionStrip));
}

TTermostatPokojowy *TDatUFRadAttomationSystem::GetRoomThermostatItem() const
{
    return static_cast<TTermostatPokojowy *>(LinkedElement(aetRoomThermostat));
}

bool TDatUFRadAttomationSystem::UsesProgrammer() const
{
    const_cast<TDatUFRadAttomationSystem *>(this)->CalcIfDirty();
    return UsesProgrammerAsLinked();
}

// Kept apart from UsesProgrammer because IsOffered is used while the links are being renewed,
// where another CalcIfDirty would be out of place.
bool TDatUFRadAttomationSystem::UsesProgrammerAsLinked() const
{
    const TCatAutomationSystemsItem *system = LinkedSystem();
    return system && system->HasProgrammer() && !FLinked[SlotOf(aetProgrammer)].isEmpty();
}

// ---- editing support

QStringList TDatUFRadAttomationSystem::AllowedElements(qint32 type) const
{
    const bool listed = type == aetConnectionStrip || type == aetProgrammer || type == aetActuator
                        || type == aetRoomThermostat;
    // Goes through GetLinkedCatItem, so asking for the list can itself link the system.
    const auto *system = dynamic_cast<TCatAutomationSystemsItem *>(GetLinkedCatItem());
    return listed && system ? system->GetElementSymbols(type) : QStringList();
}

bool TDatUFRadAttomationSystem::IsOffered(qint32 type, const QString &text) const
{
    // While no programmer is in use there is nothing to check its symbol against, so any text
    // passes, blank included.
    if (type == aetProgrammer && !UsesProgrammerAsLinked())
        return true;
    // Both sides are trimmed and upper-cased: " ab1 " matches an offered "AB1". Blank text matches
    // nothing, which is why ValidateElements tests for it beforehand.
    const QString upper = text.trimmed().toUpper();
    if (!upper.isEmpty())
        for (const QString &symbol : AllowedElements(type))
            if (symbol.trimmed().toUpper() == upper)
                return true;
    return false;
}

bool TDatUFRadAttomationSystem::CheckElementSymbol(qint32 type, const QString &text, bool show)
{
    // IsOffered judges by the links as they are, so they are brought up to date first.
    CalcIfDirty();
    if (IsOffered(type, text))
        return true;
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, KMsgElementNotAllowed, {text});
    // The failure is recorded even when show is false, so the caller can still read the message. A
    // text that passes leaves the earlier result untouched.
    check.Failed = true;
    if (show)
        ReportCheckResult();
    return false;
}

void TDatUFRadAttomationSystem::ShowElementHelp(qint32 type) const
{
    // The request is dropped when there is no element catalogue to show the list.
    if (TDM_CatAutomationSystemsElements *elements = DM_CatAutomationSystemsElements())
        elements->ShowHelpList(AllowedElements(type));
}

void TDatUFRadAttomationSystem::ShowElementPullDown(qint32 type, QObject *control) const
{
    if (TDM_CatAutomationSystemsElements *elements = DM_CatAutomationSystemsElements())
        elements->ShowPullDownList(AllowedElements(type), control);
}

// ---- item protocol

void TDatUFRadAttomationSystem::Load(TObjectStream &stream)
{
    // Clearing first keeps old entries from surviving a stream that lacks them, and marks the set
    // so that the links are found anew.
    Clear();
    TDatProjectItem::Load(stream);
    if (TQXDBRecord *record = SetRecord())
        record->LoadItemFieldValues(stream, this);
    else
        TCustomQXDBRecord::SkipEmptyFieldValues(stream);
}

void TDatUFRadAttomationSystem::Store(TObjectStream &stream)
{
    TDatProjectItem::Store(stream);
    // Without the record an empty list is written, so that Load still finds a list at this place.
    if (TQXDBRecord *record = SetRecord())
        record->StoreItemFieldValues(stream, this);
    else
        TCustomQXDBRecord::StoreEmptyFieldValues(stream);
}

bool TDatUFRadAttomationSystem::IsEmpty() const
{
    if (!TDatProjectItem::IsEmpty())
        return false;
    // Only entered texts count; a set that shows nothing but default elements is still empty.
    for (const QString &entered : FEntered)
        if (!Blank(entered))
            return false;
    return true;
}

void TDatUFRadAttomationSystem::Clear()
{
    TDatProjectItem::Clear();
    for (QString &entered : FEntered)
        entered.clear();
    for (QString &linked : FLinked)
        linked.clear();
    // The links go together with the entries, and the mark makes the next getter look them up
    // again.
    SetCatItem(nullptr);
    SetDirty(true);
}

void TDatUFRadAttomationSystem::CopyFieldsTo(TStreamableObject &target)
{
    TDatProjectItem::CopyFieldsTo(target);
    // The target must be a control set, as the cast is not checked.
    auto &copy = static_cast<TDatUFRadAttomationSystem &>(target);
    for (int i = 0; i < 6; ++i) {
        copy.FEntered[i] = FEntered[i];
        // Links are not copied. The copy may have another default set or other catalogues, so it
        // is marked and finds its own from the copied entries.
        copy.FLinked[i].clear();
    }
    copy.SetCatItem(nullptr);
    copy.SetDirty(true);
}
