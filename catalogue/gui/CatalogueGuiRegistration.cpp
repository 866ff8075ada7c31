#include "catalogue/gui/CatalogueGuiRegistration.h"

#include "catalogue/CatStyles.h"
#include "catalogue/gui/CatStylesWindows.h"
#include "catalogue/gui/TreeCatPopUp.h"

void RegisterCatalogueWindows()
{
    if (TDM_CatStyles *styles = CatStyles())
        InstallCatStylesWindows(*styles);
    InstallCatTreeWindows();
}
