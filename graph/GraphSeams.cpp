/*
 * Reports which replaceable slots of the drawing layer are filled, one entry for each slot under
 * the layer name "graph". It only reads the slots, so the answer is true for the moment of the
 * call and should be asked for after start-up has installed everything.
 */
#include "graph/GraphSeams.h"

#include "graph/document/DrawingActionTargets.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/module/DM_Graph.h"
#include "graph/pictures/PictureObject.h"
#include "lib/system/SeamList.h"

#include <typeinfo>

void ListGraphSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("graph"));
    ZRG_SEAM(list, DrawingModuleDialogs, ChooseColor);
    ZRG_SEAM(list, DrawingModuleDialogs, ChooseFont);
    ZRG_SEAM(list, DrawingModuleDialogs, EditLayers);
    ZRG_SEAM(list, DrawingModuleDialogs, EditSingleLayer);
    ZRG_SEAM(list, PictureWindows, Correct);
    ZRG_SEAM(list, PictureWindows, Prepare);
    list.Add("DM_Graph", "GluePicture", bool(GluePicture()));
    list.Add("DM_Graph", "PicturePropertiesDialog", bool(PicturePropertiesDialog()));
    list.Add("DM_CatLabelStyles", "LabelStyleEditorInstaller", bool(LabelStyleEditorInstaller()));
    // This slot has a working default and so cannot be tested for being empty. It counts as
    // installed when the run-time type of the object differs from the base class
    // TDrawingActionServices.
    list.Add("DrawingActionServices", "Services", typeid(DrawingActionServices()) != typeid(TDrawingActionServices));
}
