#include "catalogue/gui/CatalogueGuiRegistration.h"

#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/styles/CatStyles.h"
#include "catalogue/gui/CatEditTreeForm.h"
#include "catalogue/gui/CatEx.h"
#include "catalogue/gui/CatManager.h"
#include "catalogue/gui/CatItemContainers.h"
#include "catalogue/gui/CatProducerForms.h"
#include "catalogue/gui/CatSelectionForms.h"
#include "catalogue/gui/CatStylesWindows.h"
#include "catalogue/gui/TreeCatPopUp.h"
#include "catalogue/variables/VarCat.h"
#include "tables/VariableSelection.h"

void RegisterCatalogueWindows()
{
    // Controls reach catalogue symbols, glyphs, pictures and variables through these.
    if (TDM_CatStyles *styles = CatStyles())
        InstallCatStylesWindows(*styles);
    // The tables' in-cell editors pick user variables through the catalogue's dialog.
    VariableSelector() = [](QObject *varCat, QWidget *control, QString &symbol) {
        return SelectCatVariable(qobject_cast<TVarCat *>(varCat), control, 1, symbol, QString(), QString(), {},
                                 nullptr) &&
               !symbol.isEmpty();
    };
    InstallCatTreeWindows();
    // The simple and tree selection windows of the catalogue dialogs.
    InstallCatSelectionWindows();
    // The editable tree window as the dialogs' extended tree window, and the items' file dialogs.
    InstallCatEditTreeWindows();
    // The extended list window and the manager window of the catalogue dialogs.
    InstallCatExWindows();
    InstallCatManagerWindows();
    // The items' information and edit windows; the producers catalogue's card and series editor.
    InstallCatItemWindows();
    TDM_CatProducers::FormsInstaller() = [](TDM_CatProducers &module) { InstallProducerItemForms(module); };
    if (TDM_CatProducers *producers = TDM_CatProducers::Existing())
        InstallProducerItemForms(*producers);
}
