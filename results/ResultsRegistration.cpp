#include "results/ResultsRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "project/ProjectPartPlaces.h"
#include "results/CustomRes.h"
#include "results/InstallationMaterials.h"
#include "results/MatRows.h"
#include "results/MatSetRows.h"
#include "results/PrnZRGResults.h"
#include "results/ResMatSet.h"
#include "results/ResultModules.h"
#include "rooms/ProjectResultsSeam.h"

void RegisterResultsClasses()
{
    ProjectPartFactories().Install(TProjectPartPlace::PrnZRGResults,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_PrnZRGResults(owner); });
    // Material catalogue entries are read as the catalogue layer's entries (code 338).
    RegisterStreamClass<TMatItemWithSubitems>();
    RegisterStreamClass<TMatVMItemWithSubitems>();
    RegisterStreamClass<TMatItemNoSubitems>();
    RegisterStreamClass<TMatSubItem>();
    RegisterStreamClass<TMatSizeSubItem>();
    RegisterStreamClass<TMatAreaOrLengthSubItem>();
    RegisterStreamClass<TMatDnVMSubItem>();
    RegisterStreamClass<TMatLGHDnVMSubItem>();
    RegisterStreamClass<TMatPipeItem>();
    RegisterStreamClass<TMatPipeSubItem>();
    RegisterStreamClass<TMatInsulationItem>();
    RegisterStreamClass<TMatInsulationSubItem>();
    RegisterStreamClass<TMatRadiatorItem>();
    RegisterStreamClass<TMatRadiatorSubItem>();
    RegisterStreamClass<TMatDZTItem>();
    RegisterStreamClass<TMatDZTSubItem>();
    RegisterStreamClass<TMatFittingItem>();
    RegisterStreamClass<TMatFittingSubItem>();
    RegisterStreamClass<TMatProducerItem>();
    RadiatorMaterials() = &ResultsRadiatorMaterials();
    ProjectResults().Clear = [] {
        if (TDM_CustomRes *root = DM_Res())
            root->ClearResults();
    };
    ProjectResults().Collect = [] {
        if (TDM_CustomResMatSets *sets = DM_ResMatSets())
            sets->CollectAllMaterials();
    };
}

void CreateResultModules(QObject *owner)
{
    TDM_CustomRes *root = DM_Res() ? DM_Res() : new TDM_CustomRes(owner);
    if (!DM_ResProject())
        root->RegisterModule(new TDM_CustomResProject(owner));
    if (!DM_ResMatSets())
        new TDM_CustomResMatSets(owner);
}
