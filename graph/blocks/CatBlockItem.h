#pragma once
// A block catalogue entry (code 817, short code 812): a catalogue item that owns its symbol drawing,
// the reference points taken out of it (insertion, connection and grip points), usage flags and up
// to three mirrored copies of itself. TCatScaledBlockItem holds a scaled copy of another entry;
// TDiagramAndPlanBlocks pairs the diagram and the plan block of one device type.
//
// Record after the object code (V the stream's read index, 0 newest ... -4 "PLVSYSBL1.00"):
// int16 Typ, [V >= -1] int32 catalogue flags, [V >= 0] double catalogue real, [-3 <= V <= -2] byte
// kind, symbol, description, [V >= -1] producer, [V >= -1] byte kind, [V >= -3] int32 LegacyX,
// LegacyY, BlockFlags, 4 x int32 Extents, DefaulLayerId (older forms in the older layer numbering),
// the drawing record, insertion points and connection points (sorted collections), grip points.
// For V = -4 the kind comes from Typ (255 gives 0). A failing point collection fails the entry, so
// the catalogue reader skips and keeps the record. The 16-bit record needs the installed old-format
// drawing reader; without it the entry fails with a stream error.
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/items/CatItemLayers.h"
#include "graph/objects/DrawnBlock.h"

#include <QList>
#include <QRect>
#include <functional>
#include <memory>

class TCompareEventSortedCollection;
class TFileVerInfo;
class TGraphObject;
class TObjectCollection;
class TRelativeInsertionPointObject;
class TRelativeSelectorPointObject;
class TSimpleBlockObject;
class TUpdateRegion;
class TVectPicture;

class TCatBlockItem : public TSDPCatItem, public ICatBlockItem, public TDrawnBlock {
    Q_GADGET
    Q_PROPERTY(QString DXFDWGName READ GetDXFDWGName WRITE SetDXFDWGName)
    Q_PROPERTY(bool DrawByLayer READ GetDrawByLayer WRITE SetDrawByLayer)
    Q_PROPERTY(bool System READ GetSystem WRITE SetSystem)
    Q_PROPERTY(bool PrecDistCalc READ GetPrecDistCalc WRITE SetPrecDistCalc)
    Q_PROPERTY(bool HasMirrorV READ GetHasMirrorV WRITE SetHasMirrorV)
    Q_PROPERTY(bool HasMirrorH READ GetHasMirrorH WRITE SetHasMirrorH)
    Q_PROPERTY(bool SmoothRotation READ GetSmoothRotation WRITE SetSmoothRotation)
    Q_PROPERTY(bool DrawGrayed READ DrawGrayed WRITE SetDrawGrayed)
    Q_PROPERTY(bool ForDiagram READ ForDiagram WRITE SetForDiagram)
    Q_PROPERTY(bool ForPlan READ ForPlan WRITE SetForPlan)
    Q_PROPERTY(qint32 DefaulLayerId READ GetDefaulLayerId WRITE SetDefaulLayerId)
    Q_PROPERTY(bool LogPointsIncm10 READ GetLogPointsIncm10 WRITE SetLogPointsIncm10)
    Q_PROPERTY(bool DontCreateSelector READ GetDontCreateSelector WRITE SetDontCreateSelector)
    Q_PROPERTY(double TexScale READ GetTexScale WRITE SetTexScale)
    Q_PROPERTY(qint32 TexQuality READ GetTexQuality WRITE SetTexQuality)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 817;
    static constexpr qint32 KShortCode = 812;
    enum : qint32 {
        bfDrawByLayer = 2, bfSystem = 4, bfPrecDistCalc = 8, bfHasMirrorV = 16, bfHasMirrorH = 32,
        bfSmoothRotation = 64, bfDrawGrayed = 128, bfForDiagram = 256, bfForPlan = 512, bfLogPointsIncm10 = 1024,
        bfDontCreateSelector = 2048
    };
    enum : quint8 { mkBase = 0, mkH = 1, mkV = 2, mkHV = 3 };

    // The plain constructor: empty collections, no drawing.
    TCatBlockItem();
    ~TCatBlockItem() override;
    // A new entry of a drawing kind: an empty drawing, only ForDiagram, no default layer.
    static TCatBlockItem *CreateNew(quint8 kind);
    virtual void InitNew(quint8 kind);

    // ---- stored forms
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool IsEmpty() const override;

    // ---- fields
    QString GetDXFDWGName() const;
    void SetDXFDWGName(const QString &value) { FDXFDWGName = value; }
    quint8 GetPictureKind() const { return FPictureKind; }
    qint32 GetLegacyX() const { return FLegacyX; }
    qint32 GetLegacyY() const { return FLegacyY; }
    qint32 GetBlockFlags() const { return FBlockFlags; }
    void SetBlockFlags(qint32 value) { FBlockFlags = value; }
    bool GetDrawByLayer() const { return FBlockFlags & bfDrawByLayer; }
    void SetDrawByLayer(bool v) { SetBlockFlag(bfDrawByLayer, v); }
    bool GetSystem() const { return FBlockFlags & bfSystem; }
    void SetSystem(bool v) { SetBlockFlag(bfSystem, v); }
    bool GetPrecDistCalc() const { return FBlockFlags & bfPrecDistCalc; }
    void SetPrecDistCalc(bool v) { SetBlockFlag(bfPrecDistCalc, v); }
    bool GetHasMirrorV() const { return FBlockFlags & bfHasMirrorV; }
    void SetHasMirrorV(bool v) { SetBlockFlag(bfHasMirrorV, v); }
    bool GetHasMirrorH() const { return FBlockFlags & bfHasMirrorH; }
    void SetHasMirrorH(bool v) { SetBlockFlag(bfHasMirrorH, v); }
    bool GetSmoothRotation() const { return FBlockFlags & bfSmoothRotation; }
    void SetSmoothRotation(bool v) { SetBlockFlag(bfSmoothRotation, v); }
    bool DrawGrayed() const override { return FBlockFlags & bfDrawGrayed; }
    bool DrawByLayer() const override { return GetDrawByLayer(); }
    void SetDrawGrayed(bool v) { SetBlockFlag(bfDrawGrayed, v); }
    bool ForDiagram() const override { return FBlockFlags & bfForDiagram; }
    void SetForDiagram(bool v) { SetBlockFlag(bfForDiagram, v); }
    bool ForPlan() const override { return FBlockFlags & bfForPlan; }
    void SetForPlan(bool v) { SetBlockFlag(bfForPlan, v); }
    qint32 GetDefaulLayerId() const { return FDefaulLayerId; }
    void SetDefaulLayerId(qint32 value) { FDefaulLayerId = value; }
    bool GetLogPointsIncm10() const { return FBlockFlags & bfLogPointsIncm10; }
    void SetLogPointsIncm10(bool v) { SetBlockFlag(bfLogPointsIncm10, v); }
    bool GetDontCreateSelector() const { return FBlockFlags & bfDontCreateSelector; }
    void SetDontCreateSelector(bool v) { SetBlockFlag(bfDontCreateSelector, v); }
    virtual double GetTexScale() const { return 100.0; }
    virtual void SetTexScale(double) {}
    virtual qint32 GetTexQuality() const { return 100; }
    virtual void SetTexQuality(qint32) {}
    // Left, top, right, bottom (minimum and maximum X and Y).
    QRect Extents() const override { return FExtents; }
    QRect PointExtents() const { return FPointExtents; }
    quint8 GetMirrorKind() const { return FMirrorKind; }
    TCatBlockItem *GetBaseEntry() const { return FBaseEntry; }
    TVectPicture *GetVectPicture() const { return FPicture.get(); }
    TCompareEventSortedCollection *InsertionPoints() const { return FInsertionPoints.get(); }
    TCompareEventSortedCollection *ConnectionPoints() const { return FConnectionPoints.get(); }
    TObjectCollection *GripPoints() const { return FGripPoints.get(); }
    bool IsBusy() const { return FBusy; }

    // ---- catalogue item
    // Typ takes the full value (no reduction modulo 1000).
    void SetTypExt(qint32 value) override;
    // The mirrored copies take the same value.
    void SetPredefinied(bool v) override;
    void SetOwnerCat(TCustomCat *cat) override;
    void AfterAddToCat(TCustomCat *cat) override;
    void AddRef() override;
    void Release() override;
    // Opens no editor: answers OK (1).
    qint32 EditItem() const { return 1; }
    void RefreshBlock();

    // ---- drawing and points
    void CreatePicture(qint32 arg = 0);
    void ExtractRefPoints();
    void RestoreRefPoints();
    // The copy for the mirror flags (from the base entry of a copy); a missing copy: that entry.
    TCatBlockItem *GetMirroredBlock(bool mirrorV, bool mirrorH);
    // The entry's fields and drawing into the target (made when none); answers the target.
    TCatBlockItem *CopyTo(TCatBlockItem *target) const;
    // CopyTo, attached to this entry's catalogue, with a copy of the manifold data.
    TCatBlockItem *GetCopy(TCatBlockItem *target) const;
    virtual void ScaleBlock(double sx, double sy);
    void Stretch(qint32 baseX, bool refresh, bool keepGrips, double sx, double sy);
    // The other entry's drawing and (with renumber) its points at (x, y).
    void AppendBlock(TCatBlockItem *other, qint32 x, qint32 y, bool refresh, bool renumber, qint32 &nextNumber);
    // Nested blocks first, then the entry; its index in the list (-1 for a block met while it is
    // being walked: a block inside itself).
    qint32 CollectUsedBlocks(QList<TCatBlockItem *> &list);
    void CollectUsedBlocks(void *argument) override;
    // Every placed block of the drawing named oldSymbol takes the new item's symbol.
    void RenameBlockReferences(const QString &oldSymbol, TCatItem *newItem);

    // ---- painting
    void DrawAt(TDrawDevice &device, qint32 x, qint32 y, bool topLevel, qint32 state, double scale) const;
    void DrawRotated(TDrawDevice &device, qint32 x, qint32 y, bool topLevel, qint32 state, double scale, double c,
                     double s, double angle) const;
    void DrawAtAngle(TDrawDevice &device, qint32 x, qint32 y, qint32 state, double scale, double angle) const;
    void Draw(TDrawDevice &device, qint32 x, qint32 y, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x, qint32 y, bool withoutOwner, qint32 state, double scale,
                         double c, double s, double angle) const override;

    // ---- picking (drawing units)
    qint32 DistanceAt(qint32 px, qint32 py, bool includeAll, qint32 x, qint32 y) const;
    qint32 DistanceRotated(qint32 px, qint32 py, bool includeAll, qint32 x, qint32 y, double c, double s) const;
    bool InsideRectAt(const QRect &rect, qint32 x, qint32 y) const;
    bool InsideRectRotated(const QRect &rect, qint32 x, qint32 y, double c, double s) const;
    bool MeetsRectAt(const QRect &rect, qint32 x, qint32 y) const;
    bool MeetsRectRotated(const QRect &rect, qint32 x, qint32 y, double c, double s) const;
    void AddToRegionAt(TUpdateRegion &region, qint32 x, qint32 y, bool withPointExtents) const;
    void AddToRegionRotated(TUpdateRegion &region, qint32 x, qint32 y, bool withPointExtents, double c,
                            double s) const;
    qint32 DistanceTo(const TGraphObject &instance, qint32 x, qint32 y, double c, double s) const override;
    bool IntersectsRect(const TGraphObject &instance, const QRect &rect, double c, double s) const override;

    // ---- connection support
    void CreateGrips(TGraphObject &instance, TVectPicture &picture, double c, double s, double angle) override;
    TRelativeSelectorPointObject *FindGripPoint(qint32 order) const;
    // The first relative insertion point whose place finds an object to attach to; found: that object
    // (never the block object nor the excluded one).
    TRelativeInsertionPointObject *FindInsertionPoint(TGraphObject &blockObject, qint32 distance, double scale,
                                                      TGraphObject *&found,
                                                      const TGraphObject *excluded = nullptr) const;
    bool AcceptsConnection(const TRelativeInsertionPointObject &point, const TGraphObject &instance,
                           const TGraphObject &asking) const;
    bool HasMatchingConnectionPoint(const TGraphObject &instance, const TGraphObject &other) const override;
    bool FindConnectionPoint(TGraphObject &instance, TGraphObject *asking, QPoint &p, double c, double s,
                             bool accept, TGraphObject *&point) const override;
    // The connection points of the group (all for the undefined group) placed for the block:
    // PointId 5/105 pair 1, 6/106 pair 2, 10/110 pair 4, RelatedClass 64 pair 5.
    bool GetBlockPoints(const TGraphObject &blockObject, qint32 group, TBlockPointsRecord &record,
                        bool clearFirst) const override;

    // ---- catalogue list rows
    // The drawing fitted into the rectangle with the margin in per cent; a diagonal without one.
    static void DrawCatItemBlock(const TLinesItem *item, QPainter &painter, const QRect &rect, qint32 margin);
    // A catalogue list row (state: TItemDrawState bits) framed in the list selection colour when
    // selected, else in the window colour (the light 3D colour while hot) with a button-face line
    // below; inside the frame a band of the symbol with the item's glyph (the text height of "Wy",
    // or the glyph's height + 2) and the block below it with a margin of 10 %. The painter's pen,
    // brush and font come back, also when painting fails.
    static void DrawCatItemRowWithBlock(QPainter &canvas, TLinesItem *item, quint32 state, const QRect &rect);
    QRect FitRect(const QRect &rect, qint32 margin) const;

    // ---- ICatBlockItem
    QRectF PictureExtents() const override;
    void DrawPicture(QPainter &painter, const QRectF &rect) const override;
    TLinesItem *MirroredBlock(bool vertical, bool horizontal) const override;
    TLinesItem *OriginalBlock() const override { return FBaseEntry; }
    TCatItem *CopyBlock() const override;
    void ScaleHorizontally(double factor) override { ScaleBlock(factor, 1.0); }
    void InsertLinkedBlock(TLinesItem *block, const QPointF &at) override;
    void RefreshDerivedData() override { RefreshBlock(); }
    TBlockAddData *AddData() const override { return FManifoldData.get(); }
    void SetAddData(std::unique_ptr<TBlockAddData> data) override { FManifoldData = std::move(data); }

    // The installable drawing factory for kinds 1 to 3 and the 16-bit drawing reader (left empty).
    static std::function<TVectPicture *(quint8 kind, qint32 arg)> &PictureFactory();
    static std::function<TVectPicture *(TObjectStream &stream)> &OldPictureReader();

protected:
    void SetBlockFlag(qint32 bit, bool on) { FBlockFlags = on ? (FBlockFlags | bit) : (FBlockFlags & ~bit); }
    void CopyFieldsTo(TStreamableObject &target) override;
    void InitPointCollections();
    void FreePointCollections();

private:
    // Reads the drawing (kinds 1 to 3 too: no drawing factory reads here) and ends its loading.
    void CreatePictureFromStream(TObjectStream &stream);
    void ComputeExtents();
    void BuildCopy(std::unique_ptr<TCatBlockItem> &slot, bool wanted, bool mirrorV, bool mirrorH, quint8 kind);
    qint32 PointDistance(qint32 dx, qint32 dy, bool includeAll) const;

    QString FDXFDWGName;
    quint8 FPictureKind = 0;
    qint32 FLegacyX = 0;
    qint32 FLegacyY = 0;
    qint32 FBlockFlags = 0;
    QRect FExtents;
    QRect FPointExtents;
    qint32 FDefaulLayerId = -1;
    std::unique_ptr<TVectPicture> FPicture;
    std::unique_ptr<TCompareEventSortedCollection> FInsertionPoints;
    std::unique_ptr<TCompareEventSortedCollection> FConnectionPoints;
    std::unique_ptr<TObjectCollection> FGripPoints;
    quint8 FMirrorKind = mkBase;
    TCatBlockItem *FBaseEntry = nullptr;
    std::unique_ptr<TCatBlockItem> FMirrorHCopy, FMirrorVCopy, FMirrorHVCopy;
    std::unique_ptr<TBlockAddData> FManifoldData;
    mutable bool FBusy = false;
    bool FCollecting = false;
};

// An entry holding a copy of another entry scaled by (ScaleX, ScaleY); scaling again starts from
// the source, so factors do not multiply.
class TCatScaledBlockItem : public TCatBlockItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatScaledBlockItem() = default;
    static TCatScaledBlockItem *Create(TCatBlockItem *source, quint8 kind);
    void ScaleBlock(double sx, double sy) override;
    TCatBlockItem *GetSourceBlock() const { return FSourceBlock; }
    double GetScaleX() const { return FScaleX; }
    double GetScaleY() const { return FScaleY; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCatBlockItem *FSourceBlock = nullptr;
    double FScaleX = 0;
    double FScaleY = 0;
};

// The riser-diagram block and the floor-plan block of one device type (owns neither).
class TDiagramAndPlanBlocks {
public:
    TCatBlockItem *DiagramBlock = nullptr;
    TCatBlockItem *PlanBlock = nullptr;
};

// The signatures of block catalogue files ".sbl" and of the system block catalogue.
TFileVerInfo &BlockCatalogueVerInfo();
TFileVerInfo &SystemBlockCatalogueVerInfo();
// Installs the block items of the catalogue seam (new entries, the ".sbl" format).
void InstallCatBlockServices();
// The numbered text of a 16-bit block entry read without an old-format drawing reader.
constexpr qint64 KNoOldPictureReaderText = 68160;
// The numbered text of a point collection that holds other objects than insertion points.
constexpr qint64 KForeignBlockPointText = 68161;
