#pragma once
// The cross-section picture of an underfloor construction: wall and edge strip, covering, the
// layers from the top down, the system's boards, foils, rails, meshes, clips and holders, a row of
// pipes and the construction table (drawing units of 1 mm, the floor's top at y = 0, y down).
// The drawing parameters are metres; the spacing of the drawn pipes is the picture's own (0.2),
// never the construction's. Nothing is drawn without a construction whose project system has a
// manufacturer's system item.
#include "graph/blocks/CustomBC0Picture.h"
#include "graph/shapes/BCCrossRectangleObject.h"

#include <QPoint>
#include <vector>

class TCatUFRadiatorItem;

// Every rectangle of the underfloor picture.
class TUFCrossMatLayerRectangleObject : public TBCCrossMatLayerRectangleObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    using TBCCrossMatLayerRectangleObject::TBCCrossMatLayerRectangleObject;
};

// The cells of the insulation pattern over a width w and height h: count and cell width (0, 0
// below a height of 15).
struct TInsulationCells {
    qint32 Count = 0;
    qint32 Width = 0;
};
TInsulationCells InsulationCells(qint32 w, qint32 h);

class TUFRadiatorPicture : public TCustomBC0Picture {
    Q_OBJECT
public:
    // The system kinds (TypExt of the manufacturer's system item).
    static constexpr qint32 skTacker = 1, skTackerNet = 11001, skURail = 2, skStudded = 3, skVPK = 4, skNet = 5,
                            skNetUClips = 11005;

    explicit TUFRadiatorPicture(QObject *owner = nullptr);
    ~TUFRadiatorPicture() override;

    TCatUFRadiatorItem *GetConstruction() const { return FConstruction; }
    // A different construction is stored and the picture rebuilt and repainted.
    void SetConstruction(TCatUFRadiatorItem *construction);
    // The drawing parameters as at creation.
    void ResetParameters();

    void CreateLayers() override;
    void FillPicture() override;

    // ---- drawing parameters (metres)
    double InnerPipeDiameter = 0.015;
    double OuterPipeDiameter = 0.02;
    double ClipSize = 0.005;
    double Spacing = 0.2;
    double HolderWidth = 0.15;
    double DrawingWidth = 1.0;

    TLayer *WallLayer() const { return FWall; }
    TLayer *PlateLayer() const { return FPlate; }
    TLayer *IsolationLayer() const { return FIsolation; }
    TLayer *RailLayer() const { return FRail; }
    TLayer *BoardLayer() const { return FBoard; }
    TLayer *MeshLayer() const { return FMesh; }
    TLayer *ClipLayer() const { return FClip; }
    TLayer *PipesLayer() const { return FPipes; }
    TLayer *TextLayer() const { return FText; }

private:
    struct TFill;
    TCatUFRadiatorItem *FConstruction = nullptr;
    TLayer *FWall = nullptr, *FPlate = nullptr, *FIsolation = nullptr, *FRail = nullptr, *FBoard = nullptr,
           *FMesh = nullptr, *FClip = nullptr, *FPipes = nullptr, *FText = nullptr;
};

// The program-wide picture the constructions draw themselves into (made at the first request).
TUFRadiatorPicture *GetSharedUFRadiatorPicture();
void FreeSharedUFRadiatorPicture();
// The constructions link the shared picture through it (Get_VectPicture) and the design window
// frees it when its tab changes.
void InstallUFConstructionPictureHooks();
