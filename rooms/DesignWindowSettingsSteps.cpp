/*
 * Commits or refreshes radiator and underfloor settings as the user moves between tabs of the
 * design window. The window reaches the three steps through its services, where the install
 * function stores them. The steps keep no state of their own: each looks up the construction
 * module or the project root anew and passes over what it does not find.
 */
#include "rooms/DesignWindowSettingsSteps.h"

#include "catalogue/catalogues/CustomCat.h"
#include "project/document/DMDat.h"
#include "project/DesignWindowSeam.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystem.h"

void SettingsPageLeft()
{
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    if (constructions && constructions->Cat())
        constructions->Cat()->SetDisplayMode(cdmEditandSelectItems);
    // Records are gathered first and posted in one loop that skips null entries, so a missing
    // module or part merely shortens the list.
    QList<TQXDBRecord *> records;
    if (constructions)
        records.append(constructions->R_DefDatSystem);
    if (TDM_Dat *root = DM_Dat()) {
        // The cast gives null both for an empty place and for a part of another class; either way
        // its records are left out.
        if (auto *radiators = dynamic_cast<TDM_DatRadiatorsCommon *>(root->PartAt(TProjectPartPlace::RadiatorsCommon)))
            records << radiators->R_CalcData << radiators->R_DefData;
        if (auto *uf = dynamic_cast<TDM_DatUFRadiatorsCommon *>(root->PartAt(TProjectPartPlace::UFRadiatorsCommon)))
            records << uf->R_CalcData << uf->R_DefData;
    }
    for (TQXDBRecord *record : records)
        if (record)
            record->PostControlEdits();
}

void SettingsPageEntered()
{
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    if (!constructions || !constructions->R_DefDatSystem)
        return;
    constructions->R_DefDatSystem->LinkObject(nullptr);
    constructions->R_DefDatSystem->LinkObject(constructions->DefaultSystem());
}

void RoomsPageEntered()
{
    if (TDM_CatUFRadiators *constructions = DM_CatUFRadiators())
        constructions->RecalculateFormulas();
}

void InstallDesignWindowSettingsSteps()
{
    // Taken by reference, so the assignments reach the shared services; a copy would be lost on
    // return.
    TDesignWindowServices &services = DesignWindowServices();
    services.SettingsPageLeft = SettingsPageLeft;
    services.SettingsPageEntered = SettingsPageEntered;
    services.RoomsPageEntered = RoomsPageEntered;
}
