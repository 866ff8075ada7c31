#pragma once
// A control (automation) system of underfloor heating in the form the underfloor design reads it:
// the display symbols of its elements by element type (1 connection strip, 2 pump module,
// 3 thermostat module, 4 actuator, 5 room thermostat, 6 programmer), one of them per type marked
// as the default. The automation catalogue completes the class with its stored element slots.
#include "catalogue/CatItemLayers.h"

#include <QStringList>
#include <vector>

class TCatAutomationSystemsItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatAutomationSystemsItem();
    ~TCatAutomationSystemsItem() override;

    // Adds an element of a type; a default element replaces an earlier default of its type.
    void AddElement(qint32 type, const QString &displaySymbol, bool isDefault);
    // The display symbols of its elements of a type, in the order added.
    QStringList GetElementSymbols(qint32 type) const;
    // The default element of a type; empty when none.
    QString GetDefaultElement(qint32 type) const;
    bool HasElementOfType(qint32 type) const { return !GetElementSymbols(type).isEmpty(); }
    bool HasProgrammer() const { return HasElementOfType(6); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    struct TElement {
        qint32 Type;
        QString Symbol;
        bool Default;
    };
    std::vector<TElement> FElements;
};
