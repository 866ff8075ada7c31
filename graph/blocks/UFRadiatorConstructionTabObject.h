#pragma once
// The table of a construction's layers on its cross-section picture (742): the rows of the
// construction table of the construction module, shown for the construction the object lists.
// The construction is set by the picture that makes the object and is not copied.
#include "graph/shapes/GraphTabObject.h"

class TCatUFRadiatorItem;

class TUFRadiatorConstructionTabObject : public TGraphTabObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 742;

    TUFRadiatorConstructionTabObject() = default;
    TUFRadiatorConstructionTabObject(qint32 x, qint32 y) : TGraphTabObject(x, y) {}

    TCatUFRadiatorItem *GetConstruction() const { return FConstruction; }
    void SetConstruction(TCatUFRadiatorItem *construction) { FConstruction = construction; }

    // The construction module's table source (none without the module).
    TCustomDBTabData *GetTabData() const override;
    // Draws with its construction as the module's table construction, none again afterwards.
    void Draw(TDrawDevice &device, double scale) const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCatUFRadiatorItem *FConstruction = nullptr;
};
