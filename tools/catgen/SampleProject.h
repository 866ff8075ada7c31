#pragma once
// The sample project "Beispiel.zrg": a detached house entered through the engine from readable
// sources, calculated and written by the project document itself.
//   Beispiel.tsv          one row per room: storey, room group, room, area, height, heat load and
//                         heating system (4 radiators, 5 floor coils); one room group per storey,
//                         so one manifold per storey
//   Beispiel_Werte.tsv    project fields as the designer types them (module, field, value), entered
//                         after those of the template
//   Beispiel_Fussboden.tsv the floor constructions of the project and the underfloor control
//   Beispiel_Zeichnung.tsv the storeys' plans and the riser diagram (SampleDrawings), drawn after
//                         the calculation
#include "results/PrnMaterials.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/coils/DMUFRadTsOpt.h"

#include <QObject>
#include <QString>

class TDM_Dat;

// The modules a calculation needs beyond those whose data the project stores, made and loaded as
// at start-up from the catalogue data folder: producers, building materials, underfloor plates,
// system elements, systems, the control systems and their elements, the coil design, and the
// material sets with the bill's tables (the room groups size the receivers' connections while the
// materials are taken off).
struct TCalculationModules {
    TCalculationModules();
    QObject Owner;
    TDM_CatAutomationSystemsElements AutomationElements;
    TDM_CatAutomationSystems Automation;
    TDM_UFRadTsOpt Optimiser;
    TDM_PrnMaterials Prn;
    TDM_ResMatSetProducers Producers;
    TDM_ResMatSetDzt Valves;
    TDM_ResMatSetFittings Fittings;
    TDM_ResMatSetRadiators Radiators;
    TDM_ResMatSetPipes Pipes;
    TDM_ResMatSetUFRadiators UF;
    TDM_ResMatSets Sets;
};

// Enters the floor constructions of a source (one row per construction: symbol, system, pipe,
// spacing and DN ranges, screed and insulation with their thicknesses, control set) into the
// project's construction catalogue; the control set becomes the project's. Raises ECatalogueSource
// on a bad source or a system that is not shipped.
void EnterFloorConstructions(const QString &fileName);

// The file name of the sample in the catalogue data folder.
QString SampleProjectFileName();

// Enters the sample house into a project that holds the template's values: constructions, storeys,
// room groups, rooms and the project fields. Raises ECatalogueSource on a bad source.
void EnterSampleProject(const QString &sourceFolder, TDM_Dat &root);

// Writes the sample, calculated, into the target folder beside the catalogues written there.
// Raises ECatalogueSource on a bad source, a calculation that reports anything, or a file that
// cannot be written.
void WriteSampleProject(const QString &sourceFolder, const QString &targetFolder);
