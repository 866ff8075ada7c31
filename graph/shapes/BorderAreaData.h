#pragma once
// One border area of a room zone: the strip of BorderWidth drawing units along one edge (the
// peripheral zone of underfloor heating). A width that is undefined or 0 means no strip. Spacing is
// kept and copied with the area; undefined, it reads as 20 for an area of a zone and 10 otherwise.
// Zones write their areas without class codes: int32 BorderWidth, int32 Spacing.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamableObject.h"

class TGraphObject;

class TBorderAreaData : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    static constexpr quint32 KCode = 498;

    TBorderAreaData() = default;
    TBorderAreaData(TGraphObject *zone, qint32 width, qint32 spacing) : FZone(zone), FBorderWidth(width), FSpacing(spacing) {}

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    qint32 GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(qint32 value) { FBorderWidth = value; }
    // The width means a strip: neither undefined nor 0.
    bool HasBorder() const { return !IsUndefinedInt(FBorderWidth) && FBorderWidth != 0; }
    qint32 GetSpacing() const;
    qint32 GetStoredSpacing() const { return FSpacing; }
    void SetSpacing(qint32 value) { FSpacing = value; }
    TGraphObject *GetZone() const { return FZone; }
    void SetZone(TGraphObject *zone) { FZone = zone; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TGraphObject *FZone = nullptr;
    qint32 FBorderWidth = UndefInt;
    qint32 FSpacing = UndefInt;
};
