#pragma once
// The underfloor control set of a room group (TDatUFRadAttomationSystem) and the project's default
// control set (TDefDatUFRadAttomationSystem, held by the construction catalogue module): an
// automation system (the entered display symbol) and six elements (pump module, thermostat module,
// actuator, programmer, connection strip, room thermostat).
//
// An element left blank shows the default set's element when that set names the same automation
// system, else the automation system's default element of its type. The automation system offers
// lists of connection strips, programmers, actuators and room thermostats; updating the links
// clears an entered one of these that the system does not offer (the programmer only while the
// set uses one). A set whose automation system is not found (its catalogue missing or not loaded)
// keeps its entries. The element links are found again by symbol in the element catalogue.
//
// Stream (inside the owner, without a registration code): the project item part, then the
// field-value list of the construction module's record R_DefDatAtomationSystem (the six element
// symbols, keyed PF_DefUF...DisplaySymbol; the automation system's field is not stored).
#include "project/items/DatProjectItem.h"

#include <QStringList>

class TCatAutomationSystemsItem;
class TCustomAutomationSystemElementItem;
class TDefDatUFRadAttomationSystem;
class TListwaPolaczeniowa;
class TProgramator;
class TRozModulPompowy;
class TRozModulTermostatow;
class TSilownik;
class TTermostatPokojowy;

class TDatUFRadAttomationSystem : public TDatProjectItem {
    Q_GADGET
    Q_PROPERTY(QString D_RozModulPompowyDisplaySymbol READ GetD_RozModulPompowyDisplaySymbol WRITE SetD_RozModulPompowyDisplaySymbol)
    Q_PROPERTY(QString D_RozModulTermostatowDisplaySymbol READ GetD_RozModulTermostatowDisplaySymbol WRITE SetD_RozModulTermostatowDisplaySymbol)
    Q_PROPERTY(QString D_SilownikDisplaySymbol READ GetD_SilownikDisplaySymbol WRITE SetD_SilownikDisplaySymbol)
    Q_PROPERTY(QString D_ProgramatorDisplaySymbol READ GetD_ProgramatorDisplaySymbol WRITE SetD_ProgramatorDisplaySymbol)
    Q_PROPERTY(QString D_ListwaPolaczeniowaDisplaySymbol READ GetD_ListwaPolaczeniowaDisplaySymbol WRITE SetD_ListwaPolaczeniowaDisplaySymbol)
    Q_PROPERTY(QString D_TermostatPokojowyDisplaySymbol READ GetD_TermostatPokojowyDisplaySymbol WRITE SetD_TermostatPokojowyDisplaySymbol)
    Q_PROPERTY(QString RozModulPompowyDisplaySymbol READ GetRozModulPompowyDisplaySymbol)
    Q_PROPERTY(QString RozModulTermostatowDisplaySymbol READ GetRozModulTermostatowDisplaySymbol)
    Q_PROPERTY(QString SilownikDisplaySymbol READ GetSilownikDisplaySymbol)
    Q_PROPERTY(QString ProgramatorDisplaySymbol READ GetProgramatorDisplaySymbol)
    Q_PROPERTY(QString ListwaPolaczeniowaDisplaySymbol READ GetListwaPolaczeniowaDisplaySymbol)
    Q_PROPERTY(QString TermostatPokojowyDisplaySymbol READ GetTermostatPokojowyDisplaySymbol)
    ZRG_LINES_ITEM()
public:
    // Message of an element the automation system does not offer.
    static constexpr qint32 KMsgElementNotAllowed = 198948;

    TDatUFRadAttomationSystem();
    ~TDatUFRadAttomationSystem() override;

    // ---- entered elements, by element type (1 to 6); blank for another type
    QString GetEnteredElement(qint32 type) const;
    // Stores a different value and marks the set for recalculation.
    void SetEnteredElement(qint32 type, const QString &value);
    // The effective element symbol of a type (entered, same-system default, system default).
    QString GetElementDisplaySymbol(qint32 type) const;

    QString GetD_RozModulPompowyDisplaySymbol() const { return GetEnteredElement(2); }
    void SetD_RozModulPompowyDisplaySymbol(const QString &v) { SetEnteredElement(2, v); }
    QString GetD_RozModulTermostatowDisplaySymbol() const { return GetEnteredElement(3); }
    void SetD_RozModulTermostatowDisplaySymbol(const QString &v) { SetEnteredElement(3, v); }
    QString GetD_SilownikDisplaySymbol() const { return GetEnteredElement(4); }
    void SetD_SilownikDisplaySymbol(const QString &v) { SetEnteredElement(4, v); }
    QString GetD_ProgramatorDisplaySymbol() const { return GetEnteredElement(6); }
    void SetD_ProgramatorDisplaySymbol(const QString &v) { SetEnteredElement(6, v); }
    QString GetD_ListwaPolaczeniowaDisplaySymbol() const { return GetEnteredElement(1); }
    void SetD_ListwaPolaczeniowaDisplaySymbol(const QString &v) { SetEnteredElement(1, v); }
    QString GetD_TermostatPokojowyDisplaySymbol() const { return GetEnteredElement(5); }
    void SetD_TermostatPokojowyDisplaySymbol(const QString &v) { SetEnteredElement(5, v); }
    QString GetRozModulPompowyDisplaySymbol() const { return GetElementDisplaySymbol(2); }
    QString GetRozModulTermostatowDisplaySymbol() const { return GetElementDisplaySymbol(3); }
    QString GetSilownikDisplaySymbol() const { return GetElementDisplaySymbol(4); }
    QString GetProgramatorDisplaySymbol() const { return GetElementDisplaySymbol(6); }
    QString GetListwaPolaczeniowaDisplaySymbol() const { return GetElementDisplaySymbol(1); }
    QString GetTermostatPokojowyDisplaySymbol() const { return GetElementDisplaySymbol(5); }

    // ---- automation system
    // The entered symbol when not blank; else the default set's; else the blank entry.
    QString GetDisplaySymbol() const override;
    // Stores a different symbol, forgets the system, marks the set and validates the elements.
    void SetD_DisplaySymbol(const QString &value) override;
    // The construction module's default set; none for the default set itself.
    virtual TDatUFRadAttomationSystem *GetDefSystem() const;
    // The default set when it names the same automation system; else none.
    TDatUFRadAttomationSystem *GetSameSystemDefault() const;
    bool LinkCatalogueItem() override;
    // The automation system, looked up first when none is linked.
    TCatItem *GetLinkedCatItem() const override;
    void SetLinkedCatItem(TCatItem *item) override;
    // The links renewed: system, validation of the entered elements, elements, formulas.
    void UpdateLinks() override;

    // ---- linked items (each updates the links first when the set is marked)
    TCatAutomationSystemsItem *GetAutomationSystemItem() const;
    TRozModulPompowy *GetPumpModuleItem() const;
    TRozModulTermostatow *GetThermostatModuleItem() const;
    TSilownik *GetActuatorItem() const;
    TProgramator *GetProgrammerItem() const;
    TListwaPolaczeniowa *GetConnectionStripItem() const;
    TTermostatPokojowy *GetRoomThermostatItem() const;
    // An automation system is linked, it offers a programmer and a programmer is linked.
    bool UsesProgrammer() const;

    // ---- editing support
    // The element symbols the automation system offers for type 1, 4, 5 or 6; empty without a
    // system and for the other types.
    QStringList AllowedElements(qint32 type) const;
    // The text (upper-cased) must be offered; else 198948 with the text into the field's check
    // result, shown when asked. The programmer passes any text while the set uses none.
    bool CheckElementSymbol(qint32 type, const QString &text, bool show);
    bool CheckConnectionStripSymbol(const QString &text, bool show) { return CheckElementSymbol(1, text, show); }
    bool CheckProgrammerSymbol(const QString &text, bool show) { return CheckElementSymbol(6, text, show); }
    bool CheckActuatorSymbol(const QString &text, bool show) { return CheckElementSymbol(4, text, show); }
    bool CheckRoomThermostatSymbol(const QString &text, bool show) { return CheckElementSymbol(5, text, show); }
    // The allowed list handed to the element catalogue's help or pull-down list.
    void ShowElementHelp(qint32 type) const;
    void ShowElementPullDown(qint32 type, QObject *control) const;

    // ---- item protocol
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void Clear() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    static int SlotOf(qint32 type) { return type >= 1 && type <= 6 ? type - 1 : -1; }
    TCatAutomationSystemsItem *LinkedSystem() const;
    // UsesProgrammer with the links as they are (no update).
    bool UsesProgrammerAsLinked() const;
    // The text is in the system's list of the type (or a programmer while none is used).
    bool IsOffered(qint32 type, const QString &text) const;
    // Clears each entered strip, programmer, actuator and room thermostat the system does not
    // offer; nothing when no system is linked.
    void ValidateElements();
    TCustomAutomationSystemElementItem *LinkedElement(qint32 type) const;

    QString FEntered[6];
    // The display symbols the elements were linked by (empty: no link).
    QString FLinked[6];
};

class TDefDatUFRadAttomationSystem : public TDatUFRadAttomationSystem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDefDatUFRadAttomationSystem();
    ~TDefDatUFRadAttomationSystem() override;
    TDatUFRadAttomationSystem *GetDefSystem() const override { return nullptr; }
};

// The project's default control set (that of the construction catalogue module); none without one.
TDefDatUFRadAttomationSystem *DefaultControlSet();
