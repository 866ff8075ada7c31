/*
 * Gives tests a drawing object with fixed answers for position and layer that ignores undo steps
 * and cell texts. Only the linked item, the base height and the heights by place carry state, and
 * tests can reach them directly.
 */
#pragma once
// A drawing object that keeps heights at its connection places, for the levels of drawn items.
#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatProjectItem.h"
#include "project/items/ProjectItemServices.h"

#include <map>

class TLevelDrawnObject : public TProjectDrawnObject {
public:
    explicit TLevelDrawnObject(double base = 0) : Base(base) {}
    // Gives null when nothing is linked or the linked object is not a project item.
    TDatProjectItem *GetProjectItem() const override { return dynamic_cast<TDatProjectItem *>(Item); }
    double DisplayX() const override { return 0; }
    double DisplayY() const override { return 0; }
    QString LayerNameAndState() const override { return {}; }
    void RecordUndoStep() override {}
    void SetCellText(qint32, const QString &, bool, bool) override {}
    void LinkDrawnItem(TDatOrResObject *item) override { Item = item; }
    TDatOrResObject *LinkedDrawnItem() const override { return Item; }
    double DrawnStoredElevation(int place) const override
    {
        const auto it = Heights.find(place);
        return it == Heights.end() ? UndefReal : it->second;
    }
    void SetDrawnElevation(int place, double value) override
    {
        // An undefined height removes the entry, so a place missing from the map means undefined
        // when it is read back.
        if (IsUndefinedReal(value))
            Heights.erase(place);
        else
            Heights[place] = value;
    }
    double DrawnBaseElevation(int) const override { return Base; }

    // Kept but not owned: nothing here deletes the linked item.
    TDatOrResObject *Item = nullptr;
    std::map<int, double> Heights;
    double Base;
};
