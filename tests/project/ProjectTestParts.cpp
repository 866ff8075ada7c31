/*
 * Fills the root in three ordered steps: the search for gaps needs CreateParts done, and
 * registration comes after the last gap is filled.
 */
#include "ProjectTestParts.h"

#include "project/document/CustomDatItem.h"
#include "project/document/ProjectPartPlaces.h"

void CreateProjectParts(TDM_Dat &root, QObject &owner)
{
    root.CreateParts(&owner);
    for (int i = 0; i < KProjectPartCount; ++i)
        if (!root.PartAt(TProjectPartPlace(i)))
            root.SetPart(TProjectPartPlace(i), new TDM_CustomDatItem(&owner));
    root.RegisterParts();
}
