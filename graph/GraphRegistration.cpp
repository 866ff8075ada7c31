/*
 * Brings the drawing layer into working order in one run: it hands the editor settings to the
 * drawing code, then registers stream classes and installs services from one fixed list.
 * Registration makes a class known to the stream registry under its code, while the install calls
 * put providers behind services that drawing code calls without knowing who supplies them. The
 * function keeps no state of its own, since the results live in the registry and behind the
 * installed services. Drawings made of these classes can be read back by code only after it has
 * run.
 */
#include "graph/GraphRegistration.h"

#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/blocks/CatalogueSymbolCell.h"
#include "graph/blocks/UFRadiatorConstructionTabObject.h"
#include "graph/blocks/UFRadiatorPicture.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/QXColor.h"
#include "graph/module/CatLabelStyleItem.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/module/DrawnItemServices.h"
#include "graph/module/PlainDrawingServices.h"
#include "graph/module/ProjectDrawnRuns.h"
#include "graph/module/UFCalcBlocks.h"
#include "graph/objects/GroupObject.h"
#include "graph/objects/MoveScaleObjects.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RipProgram.h"
#include "graph/plotting/VectPicturesPlotData.h"
#include "graph/shapes/ArcObject.h"
#include "graph/shapes/Connector.h"
#include "graph/shapes/DimAidGrid.h"
#include "graph/shapes/DimObject.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/shapes/GraphTabObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/OrdinateObject.h"
#include "graph/shapes/PictureInPicture.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/shapes/TextObject.h"
#include "graph/shapes/TrapeziumObject.h"
#include "graph/shapes/TriangleObject.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "lib/streams/StreamRegistry.h"

// There is no return value and no handler here, so an exception from one step leaves the function
// at once and the steps after it are not carried out. The settings are passed by address, which
// means the object behind GlobalDrawConfig has to outlive the drawing code that reads it.
void RegisterGraphClasses()
{
    // The drawing objects and the drawing read the editor's settings and tool state through their base.
    SetEditorSettings(&GlobalDrawConfig());
    // The code of a class comes from a macro in its own source, as ZRG_STREAM_CLASS ties
    // TGroupObject to its KCode. A new drawing class therefore needs that macro as well as a line
    // here. The template call names a single type, so related types such as TArcObject and
    // TArc2Object have a line each.
    RegisterStreamClass<TPointObject>();
    RegisterStreamClass<TLineObject>();
    RegisterStreamClass<TRectangleObject>();
    RegisterStreamClass<TConnector>();
    RegisterStreamClass<TRelativeSimpleInsertionPointObject>();
    RegisterStreamClass<TRelativeInsertionPointObject>();
    RegisterStreamClass<TRelativeConnectionPointObject>();
    RegisterStreamClass<TRelativeMirrorHPointObject>();
    RegisterStreamClass<TRelativeMirrorVPointObject>();
    RegisterStreamClass<TRelativeRotatePointObject>();
    RegisterStreamClass<TRelativeSelectorPointObject>();
    RegisterStreamClass<TGroupObject>();
    RegisterStreamClass<TEllipseObject>();
    RegisterStreamClass<TArcObject>();
    RegisterStreamClass<TArc2Object>();
    RegisterStreamClass<TPictureInPicture>();
    RegisterStreamClass<TDimObject>();
    RegisterStreamClass<TOrdinateObject>();
    RegisterStreamClass<TOrdinate0Object>();
    RegisterStreamClass<TDimAidLine>();
    RegisterStreamClass<TDimAidGrid>();
    RegisterStreamClass<TDatMoveScaleObject>();
    RegisterStreamClass<TRestMoveScaleObject>();
    RegisterStreamClass<TQXColor>();
    RegisterStreamClass<TLabelObject>();
    RegisterStreamClass<TTextLabelObject>();
    RegisterStreamClass<TTextObject>();
    RegisterStreamClass<TZoneLabelObject>();
    RegisterStreamClass<TLabelOwnedByGraphObject>();
    RegisterStreamClass<TPolyLineObject>();
    RegisterStreamClass<TPolyBezierObject>();
    RegisterStreamClass<TPolygonObject>();
    RegisterStreamClass<TTriangleObject>();
    RegisterStreamClass<TTrapeziumObject>();
    RegisterStreamClass<TZoneWithBorderArea>();
    RegisterStreamClass<TBorderAreaData>();
    RegisterStreamClass<TCatBlockItem>();
    RegisterStreamClass<TPictureObject>();
    RegisterBlockObjectClasses();
    // Builds a new TPlainDrawingServices and passes on its ownership. Running the whole function
    // again hands over another instance, although the registry gains nothing from the second run.
    InstallGraphServices();
    TVectPicturesPlotData::InstallPlotDataEditing();
    InstallCatBlockServices();
    InstallDrawnItemServices();
    InstallProjectDrawnRuns();
    InstallCatalogueSymbolCells();
    RegisterStreamClass<TCatLabelStyleItem>();
    RegisterStreamClass<TGraphTabObject>();
    RegisterStreamClass<TTabLabelObject>();
    RegisterStreamClass<TUFRadiatorConstructionTabObject>();
    InstallUFConstructionPictureHooks();
    InstallUFPrintBlocks();
    InstallLabelStyleServices();
    RegisterStreamClass<TRipCommand>();
    RegisterStreamClass<TRipProgram>();
}
