#include "catalogue/CatalogueRegistration.h"

#include "catalogue/CatStyleFiles.h"
#include "catalogue/CustomCat.h"
#include "catalogue/VarCat.h"
#include "tables/VariableSelection.h"

void RegisterCatalogueClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CatalogueCurrencyText().clear();
    StyleFileVerInfo();
    // The tables' in-cell editors pick user variables through the catalogue's dialog.
    VariableSelector() = [](QObject *varCat, QWidget *control, QString &symbol) {
        return SelectCatVariable(qobject_cast<TVarCat *>(varCat), control, 1, symbol, QString(), QString(), {},
                                 nullptr) &&
               !symbol.isEmpty();
    };
}
