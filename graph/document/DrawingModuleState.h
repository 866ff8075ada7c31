#pragma once
// What the drawing library reads of the drawing module (graph/module/DM_Graph) while one lives:
// the switches of its scanned-plan settings, the picture and plot files last chosen in this run and
// the glyph of a drawing kind. The module implements it and registers itself for its lifetime;
// without one DrawingModuleState() is null and each reader keeps its own default.
#include <QString>

#include <optional>

class TDrawingModuleState {
public:
    virtual ~TDrawingModuleState() = default;
    // A switch of the scanned-plan settings record by field name; empty without the record or the field.
    virtual std::optional<bool> RasterSetting(const char *name) const = 0;
    // The picture file and the plot file last chosen in this run.
    virtual QString &LastPictureFile() = 0;
    virtual QString &LastPlotFile() = 0;
    // The glyph of a drawing kind in the picture-type look-up; -1 for none.
    virtual qint32 PictureKindGlyph(qint32 kind) const = 0;
};

TDrawingModuleState *DrawingModuleState();
void SetDrawingModuleState(TDrawingModuleState *state);
