/*
 * Registers the stream classes of the automation elements and makes elements by their type number.
 * Each concrete constructor stores its number with SetTyp, the same one its ElementType answers,
 * and the factory at the end maps a number to its class. A new element type therefore needs a
 * registration, a constructor that sets the type and a case in the factory.
 */
#include "underfloor/AutomationElements.h"

ZRG_STREAM_CLASS_INHERITED(TCustomAutomationSystemElementItem, TSDPPicBloCatItem)
ZRG_STREAM_CLASS_INHERITED(TCustomSysKomTermAutomSysElementItem, TCustomAutomationSystemElementItem)
ZRG_STREAM_CLASS_INHERITED(TListwaPolaczeniowa, TCustomSysKomTermAutomSysElementItem)
ZRG_STREAM_CLASS_INHERITED(TRozModulPompowy, TCustomAutomationSystemElementItem)
ZRG_STREAM_CLASS_INHERITED(TRozModulTermostatow, TCustomAutomationSystemElementItem)
ZRG_STREAM_CLASS_INHERITED(TSilownik, TCustomAutomationSystemElementItem)
ZRG_STREAM_CLASS_INHERITED(TTermostatPokojowy, TCustomSysKomTermAutomSysElementItem)
ZRG_STREAM_CLASS_INHERITED(TProgramator, TCustomAutomationSystemElementItem)

TCustomAutomationSystemElementItem::TCustomAutomationSystemElementItem() = default;
TCustomAutomationSystemElementItem::~TCustomAutomationSystemElementItem() = default;
TCustomSysKomTermAutomSysElementItem::TCustomSysKomTermAutomSysElementItem() = default;
TCustomSysKomTermAutomSysElementItem::~TCustomSysKomTermAutomSysElementItem() = default;
// The type is set in each concrete class, since in a base constructor the virtual ElementType
// would still answer the base's 0.
TListwaPolaczeniowa::TListwaPolaczeniowa() { SetTyp(aetConnectionStrip); }
TListwaPolaczeniowa::~TListwaPolaczeniowa() = default;
TRozModulPompowy::TRozModulPompowy() { SetTyp(aetPumpModule); }
TRozModulPompowy::~TRozModulPompowy() = default;
TRozModulTermostatow::TRozModulTermostatow() { SetTyp(aetThermostatModule); }
TRozModulTermostatow::~TRozModulTermostatow() = default;
TSilownik::TSilownik() { SetTyp(aetActuator); }
TSilownik::~TSilownik() = default;
TTermostatPokojowy::TTermostatPokojowy() { SetTyp(aetRoomThermostat); }
TTermostatPokojowy::~TTermostatPokojowy() = default;
TProgramator::TProgramator() { SetTyp(aetProgrammer); }
TProgramator::~TProgramator() = default;

// The element is made with a plain new and belongs to the caller: 4 gives a TSilownik whose Typ is
// already 4.
TCustomAutomationSystemElementItem *NewAutomationElement(qint32 type)
{
    switch (type) {
    case aetConnectionStrip:
        return new TListwaPolaczeniowa();
    case aetPumpModule:
        return new TRozModulPompowy();
    case aetThermostatModule:
        return new TRozModulTermostatow();
    case aetActuator:
        return new TSilownik();
    case aetRoomThermostat:
        return new TTermostatPokojowy();
    case aetProgrammer:
        return new TProgramator();
    default:
        // Numbers such as 0 or 7 end here, so the result has to be tested before use.
        return nullptr;
    }
}
