#pragma once
// The project item that drawing objects show. It keeps the move-and-scale identifier of its
// drawing, stored behind a character of code 1 at the end of the Remarks text. What the drawing
// objects know of the item (their class code, their owner) is asked of the drawing subsystem.
#include "project/DatProjectItem.h"

class TDatProjectGraphItem : public TDatProjectItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatProjectGraphItem();
    ~TDatProjectGraphItem() override;

    QString GetMoveScaleIdStr() const override { return FMoveScaleIdStr; }
    void SetMoveScaleIdStr(const QString &value) override;
    // Class code of the first drawing object (0 when not drawn), folded.
    qint32 GetObjClass() const;
    // The project item of the owner of the first drawing object.
    TDatProjectItem *GetOwnerItem() const;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    QString StoredRemarksText() const override;
    void SetStoredRemarksText(const QString &text) override;

private:
    QString FMoveScaleIdStr;
};
