#include "graph/GraphRegistration.h"

#include "graph/ArcObject.h"
#include "graph/BlockObject.h"
#include "graph/CatBlockItem.h"
#include "graph/CatLabelStyleItem.h"
#include "graph/CatalogueSymbolCell.h"
#include "graph/Connector.h"
#include "graph/DM_CatLabelStyles.h"
#include "graph/DimAidGrid.h"
#include "graph/DimObject.h"
#include "graph/DrawnItemServices.h"
#include "graph/EllipseObject.h"
#include "graph/GraphTabObject.h"
#include "graph/GroupObject.h"
#include "graph/LabelObject.h"
#include "graph/LineObject.h"
#include "graph/MoveScaleObjects.h"
#include "graph/OrdinateObject.h"
#include "graph/PictureInPicture.h"
#include "graph/PictureObject.h"
#include "graph/PlainDrawingServices.h"
#include "graph/PointObject.h"
#include "graph/PolyBezierObject.h"
#include "graph/PolygonObject.h"
#include "graph/ProjectDrawnRuns.h"
#include "graph/QXColor.h"
#include "graph/RectangleObject.h"
#include "graph/RelativePointObjects.h"
#include "graph/RipProgram.h"
#include "graph/TextObject.h"
#include "graph/TrapeziumObject.h"
#include "graph/TriangleObject.h"
#include "graph/UFCalcBlocks.h"
#include "graph/UFRadiatorConstructionTabObject.h"
#include "graph/UFRadiatorPicture.h"
#include "graph/ZoneWithBorderArea.h"
#include "lib/streams/StreamRegistry.h"

void RegisterGraphClasses()
{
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
    InstallGraphServices();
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
