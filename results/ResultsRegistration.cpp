#include "results/ResultsRegistration.h"

#include "project/ProjectPartPlaces.h"
#include "results/PrnZRGResults.h"

void RegisterResultsClasses()
{
    ProjectPartFactories().Install(TProjectPartPlace::PrnZRGResults,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_PrnZRGResults(owner); });
}
