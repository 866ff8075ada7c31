#pragma once
// The data object a drawing object gets when it receives an identifier for moving and scaling
// groups of objects (TLayer::ScaleByMoveScaleId), and its result twin.
//
// Stored record (current and result form): string MoveScaleIdStr, int32 MoveScaleOptions; nothing
// of the data-object base. Options: 0x0001 scale along X, 0x0002 along Y, 0x0400 and 0x0800 move
// along X or Y instead.
#include "lib/items/DatObject.h"

class TDatMoveScaleObject : public TDatObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 734;

    // Trimmed and upper-cased.
    void SetMoveScaleIdStr(const QString &value) override;
    QString GetMoveScaleIdStr() const override { return FMoveScaleIdStr; }
    qint32 GetMoveScaleOptions() const override { return FMoveScaleOptions; }
    void SetMoveScaleOptions(qint32 value) override { FMoveScaleOptions = value; }
    // No identifier and options 0.
    bool IsEmpty() const override { return FMoveScaleIdStr.isEmpty() && FMoveScaleOptions == 0; }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override { Store(stream); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FMoveScaleIdStr;
    qint32 FMoveScaleOptions = 0;
};

class TRestMoveScaleObject : public TResObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 0x800002DEu;

    QString GetMoveScaleIdStr() const { return FMoveScaleIdStr; }
    qint32 GetMoveScaleOptions() const { return FMoveScaleOptions; }
    // A drawing object of a result picture answers this text as its identifier.
    QString GetResultText() const override { return FMoveScaleIdStr; }

    void Load(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override { Load(stream); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FMoveScaleIdStr;
    qint32 FMoveScaleOptions = 0;
};
