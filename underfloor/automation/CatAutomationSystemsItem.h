#pragma once
// A control (automation) system of underfloor heating: the element slots that make it up (element
// type, caption, element symbol, default mark), one default element per type. The system types
// are 0 "Kabelsteuerung - 24 V - Regelsystem" to 3 "Funkgesteuert - 24 V - Regelsystem".
//
// Stream (registration code 594, after the TSDPPicBloCatItem part): an int32 slot count and each
// slot without a class code.
#include "catalogue/items/CatItemLayers.h"

#include <QStringList>
#include <memory>
#include <vector>

class TAutomationSystemElementItem;

class TCatAutomationSystemsItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatAutomationSystemsItem();
    ~TCatAutomationSystemsItem() override;

    // ---- slots
    qint32 GetSlotCount() const { return qint32(FSlots.size()); }
    TAutomationSystemElementItem *GetSlot(qint32 index) const;
    // Appends a slot (the system takes it); answers it.
    TAutomationSystemElementItem *AddSlot(std::unique_ptr<TAutomationSystemElementItem> slot);
    // Appends a slot of a type with an element symbol.
    TAutomationSystemElementItem *AddElement(qint32 type, const QString &symbol, bool isDefault);
    void DeleteSlot(qint32 index);
    // Moves a slot from one place to another; false when either is outside.
    bool MoveSlot(qint32 from, qint32 to);

    // The first slot of the type marked default, else the first slot of the type; none without.
    TAutomationSystemElementItem *GetDefaultSlot(qint32 type) const;
    // The display symbol of that slot's element; empty when there is none.
    QString GetDefaultElementSymbol(qint32 type) const;
    QString GetConnectionBarSymbol() const { return GetDefaultElementSymbol(1); }
    QString GetPumpModuleSymbol() const { return GetDefaultElementSymbol(2); }
    QString GetThermostatModuleSymbol() const { return GetDefaultElementSymbol(3); }
    QString GetActuatorSymbol() const { return GetDefaultElementSymbol(4); }
    QString GetRoomThermostatSymbol() const { return GetDefaultElementSymbol(5); }
    QString GetProgrammerSymbol() const { return GetDefaultElementSymbol(6); }
    // A slot of type 6 exists.
    bool HasProgrammer() const;
    // The display symbols of the slots' elements of a type, in slot order.
    QStringList GetElementSymbols(qint32 type) const;
    void CollectConnectionBarSymbols(QStringList &list) const { list += GetElementSymbols(1); }
    void CollectProgrammerSymbols(QStringList &list) const { list += GetElementSymbols(6); }
    void CollectActuatorSymbols(QStringList &list) const { list += GetElementSymbols(4); }
    void CollectRoomThermostatSymbols(QStringList &list) const { list += GetElementSymbols(5); }

    qint32 GetSubItemCount() const override { return GetSlotCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;
    // Passed on to the slots.
    void Compact() override;
    // Always passes.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // Focuses the error's field in the module's item record.
    bool LocateError(TErrorItem *errorItem) override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<std::unique_ptr<TAutomationSystemElementItem>> FSlots;
};
