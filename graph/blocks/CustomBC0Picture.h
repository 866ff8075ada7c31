#pragma once
// The base of the cross-section pictures of partitions: a read-only drawing built in code each
// time it is shown, nothing of it stored. Rebuild clears it (every layer but the default one goes,
// the default one is emptied), makes the layers again (CreateLayers) and draws (FillPicture).
// Base layers: "SpaceLayer", "MatLayer", "LabLayer" and "PlasterLayer". One material layer of the
// partition may be highlighted: its rectangles are selected.
#include "graph/document/VectPicture.h"

class TDatBCMatLayer;
class TLayer;

class TCustomBC0Picture : public TVectPicture {
    Q_OBJECT
public:
    // The font the pictures name ("Arial" in the layers' terms): a metric-compatible free one.
    static QString PictureFontName();

    explicit TCustomBC0Picture(QObject *owner = nullptr);
    ~TCustomBC0Picture() override;

    TLayer *SpaceLayer() const { return FSpaceLayer; }
    TLayer *MatLayer() const { return FMatLayer; }
    TLayer *LabLayer() const { return FLabLayer; }
    TLayer *PlasterLayer() const { return FPlasterLayer; }

    // Clears and builds the picture inside an update block; with redraw the windows repaint after.
    void Rebuild(bool redraw);
    virtual void CreateLayers();
    virtual void FillPicture() {}

    TDatBCMatLayer *GetHighlightedLayer() const { return FHighlighted; }
    // Deselects the previous layer's rectangles, selects the new one's and repaints.
    void SetHighlightedLayer(TDatBCMatLayer *layer);

    // A new non-removable layer of the picture's font and style 1, added to the picture.
    TLayer *NewLayer(const QString &name, qint32 penColor, qint32 penStyle, qint32 brushColor, qint32 fontSize = 6,
                     qint32 penWidth = 0);

protected:
    // The rectangles standing for the material layer.
    std::vector<TGraphObject *> ObjectsOfLayer(const TDatBCMatLayer *layer) const;

private:
    void ClearPicture();
    TLayer *FSpaceLayer = nullptr;
    TLayer *FMatLayer = nullptr;
    TLayer *FLabLayer = nullptr;
    TLayer *FPlasterLayer = nullptr;
    TDatBCMatLayer *FHighlighted = nullptr;
};
