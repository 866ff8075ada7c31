/*
 * Enters the project layer's slots into a list owned by the caller: first the layer's name, then
 * one line per named service of the four service structures, last the receiver settings object.
 * Nothing is installed or called on behalf of the services here. A slot added to one of the
 * structures appears in the list only when it also gets a line here.
 */
#include "project/ProjectSeams.h"

#include "lib/system/SeamList.h"
#include "project/DesignWindowSeam.h"
#include "project/ProjectHooks.h"
#include "project/document/RootModuleSeam.h"
#include "project/items/ProjectItemServices.h"
#include "project/items/ReceiverSettingsSeam.h"

void ListProjectSeams(TSeamList &list)
{
    // The layer is opened before its slots are added, so the name has to stay ahead of the entries
    // below.
    list.BeginLayer(QStringLiteral("project"));
    ZRG_SEAM(list, ProjectHooks, BackUpData);
    ZRG_SEAM(list, ProjectHooks, TimerDataAutoSave);
    ZRG_SEAM(list, ProjectHooks, AutoSaveTime);
    ZRG_SEAM(list, ProjectHooks, ConfigAutoSave);
    ZRG_SEAM(list, ProjectHooks, SaveProgramSettings);
    ZRG_SEAM(list, ProjectHooks, CatalogueDataFolder);
    ZRG_SEAM(list, ProjectHooks, ProgramFolder);
    ZRG_SEAM(list, ProjectHooks, ProgressStart);
    ZRG_SEAM(list, ProjectHooks, ProgressEnd);
    ZRG_SEAM(list, ProjectHooks, ProgressPosition);
    ZRG_SEAM(list, ProjectHooks, ResetDrawTool);
    ZRG_SEAM(list, ProjectHooks, OpenDrawing);
    ZRG_SEAM(list, ProjectHooks, GetMainForm);
    ZRG_SEAM(list, ProjectHooks, ExecuteFileDialog);
    ZRG_SEAM(list, ProjectHooks, ExchangeErrorsWriterRow);
    ZRG_SEAM(list, ProjectHooks, InstallErrorListCallbacks);
    ZRG_SEAM(list, RootModuleServices, Shell);
    // Entered through the pending form with a text of its own, since no module supplies this link
    // yet; the other slots of the layer use the plain form.
    ZRG_SEAM_PENDING(list, RootModuleServices, Underfloor, "underfloor settings");
    ZRG_SEAM(list, ProjectItemServices, WaterDensity);
    ZRG_SEAM(list, ProjectItemServices, ParseConnectionText);
    ZRG_SEAM(list, ProjectItemServices, FormatConnection);
    ZRG_SEAM(list, ProjectItemServices, ConnectionDnIndex);
    ZRG_SEAM(list, ProjectItemServices, ProjectPipeType);
    ZRG_SEAM(list, ProjectItemServices, FindPipe);
    ZRG_SEAM(list, ProjectItemServices, IndexedPipes);
    ZRG_SEAM(list, ProjectItemServices, PipeOptions);
    ZRG_SEAM(list, ProjectItemServices, DrawnObjectClass);
    ZRG_SEAM(list, ProjectItemServices, DrawnOwnerItem);
    ZRG_SEAM(list, ProjectItemServices, DrawnKindCaption);
    ZRG_SEAM(list, ProjectItemServices, NewLabelStyleItem);
    ZRG_SEAM(list, ProjectItemServices, SetupLabelStyleCatalogue);
    ZRG_SEAM(list, ProjectItemServices, RegisterPicturesCatalogue);
    // TRoomEntriesTable depends on this slot and the next one. It tests both before calling, so
    // while they are empty the table shows no rows and a deleted coil triggers no recalculation.
    ZRG_SEAM(list, ProjectItemServices, CurrentRoomEntries);
    ZRG_SEAM(list, ProjectItemServices, RecalculateCurrentRoom);
    ZRG_SEAM(list, ProjectItemServices, CalcCurrentRoom);
    ZRG_SEAM(list, ProjectItemServices, EditorCurrentObject);
    ZRG_SEAM(list, ProjectItemServices, EditorOtherObject);
    ZRG_SEAM(list, ProjectItemServices, MakeEditorObjectCurrent);
    ZRG_SEAM(list, ProjectItemServices, PaintEditorSelectionMarking);
    ZRG_SEAM(list, ProjectItemServices, LabelStyleFileVerInfo);
    ZRG_SEAM(list, DesignWindowServices, CalculateProject);
    ZRG_SEAM(list, DesignWindowServices, InstallRoomItemPages);
    ZRG_SEAM(list, DesignWindowServices, CreateSettingsWindow);
    ZRG_SEAM(list, DesignWindowServices, BuildResultsPreview);
    ZRG_SEAM(list, DesignWindowServices, BuildMaterialsPreview);
    ZRG_SEAM(list, DesignWindowServices, CatalogueModule);
    ZRG_SEAM(list, DesignWindowServices, SettingsPageLeft);
    ZRG_SEAM(list, DesignWindowServices, SettingsPageEntered);
    ZRG_SEAM(list, DesignWindowServices, RoomsPageEntered);
    ZRG_SEAM(list, DesignWindowServices, FreeSharedPicture);
    // This seam is a pointer to one object instead of a structure of slots, so it is added by hand
    // with a test for null. The test runs during this call: settings installed later do not change
    // the entry.
    list.Add("ReceiverSettings", "Settings", ReceiverSettings() != nullptr);
}
