#pragma once
// The elements of underfloor control (automation) sets in the form the control sets and room
// groups use them: one class per element type (1 connection strip, 2 pump module, 3 thermostat
// module, 4 actuator, 5 room thermostat, 6 programmer), each answering its type. The automation
// element catalogue completes the classes with their fields, size rows and stream formats.
#include "catalogue/CatItemLayers.h"

// Element types of the automation element catalogue.
enum TAutomationElementType : qint32 {
    aetConnectionStrip = 1,
    aetPumpModule = 2,
    aetThermostatModule = 3,
    aetActuator = 4,
    aetRoomThermostat = 5,
    aetProgrammer = 6,
};

class TCustomAutomationSystemElementItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomAutomationSystemElementItem();
    ~TCustomAutomationSystemElementItem() override;
    // The element type of the class; 0 in the base.
    virtual qint32 ElementType() const { return 0; }
};

class TCustomSysKomTermAutomSysElementItem : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomSysKomTermAutomSysElementItem();
    ~TCustomSysKomTermAutomSysElementItem() override;
};

class TListwaPolaczeniowa : public TCustomSysKomTermAutomSysElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TListwaPolaczeniowa();
    ~TListwaPolaczeniowa() override;
    qint32 ElementType() const override { return aetConnectionStrip; }
};

class TRozModulPompowy : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TRozModulPompowy();
    ~TRozModulPompowy() override;
    qint32 ElementType() const override { return aetPumpModule; }
};

class TRozModulTermostatow : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TRozModulTermostatow();
    ~TRozModulTermostatow() override;
    qint32 ElementType() const override { return aetThermostatModule; }
};

class TSilownik : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSilownik();
    ~TSilownik() override;
    qint32 ElementType() const override { return aetActuator; }
};

class TTermostatPokojowy : public TCustomSysKomTermAutomSysElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTermostatPokojowy();
    ~TTermostatPokojowy() override;
    qint32 ElementType() const override { return aetRoomThermostat; }
};

class TProgramator : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TProgramator();
    ~TProgramator() override;
    qint32 ElementType() const override { return aetProgrammer; }
};

// A new element of a type (1 to 6); none for another type.
TCustomAutomationSystemElementItem *NewAutomationElement(qint32 type);
