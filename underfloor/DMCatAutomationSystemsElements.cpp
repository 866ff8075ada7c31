/*
 * Sets up the automation elements catalogue module, finds elements by display symbol and passes
 * requests for symbol lists on to a callback. Both list methods end in OnShowList and differ only
 * in the control and the flag they hand over.
 */
#include "underfloor/DMCatAutomationSystemsElements.h"

#include "catalogue/CustomCat.h"
#include "lib/streams/FileVerInfo.h"
#include "underfloor/AutomationElements.h"

#include <QPointer>

namespace {
QPointer<TDM_CatAutomationSystemsElements> &CurrentModule()
{
    static QPointer<TDM_CatAutomationSystemsElements> module;
    return module;
}
} // namespace

TDM_CatAutomationSystemsElements *DM_CatAutomationSystemsElements() { return CurrentModule().data(); }

TFileVerInfo &CatAutomationSystemsElementsVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDASE1.61"), QStringLiteral("TOVCDASE1.60")});
    return info;
}

TDM_CatAutomationSystemsElements::TDM_CatAutomationSystemsElements(QObject *owner) : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatAutomationSystemsElements"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        cat->SetFileName(QStringLiteral("Elementy systemow automatyki ogrzewania podlogowego.ufase"));
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));
    DataModuleCreate();
    // The module made last replaces an earlier one here. Once it is destroyed the guarded pointer
    // is null, even if an earlier module still lives.
    CurrentModule() = this;
}

TDM_CatAutomationSystemsElements::~TDM_CatAutomationSystemsElements() = default;

TFileVerInfo &TDM_CatAutomationSystemsElements::GetFileVerInfo() const { return CatAutomationSystemsElementsVerInfo(); }

TCustomAutomationSystemElementItem *TDM_CatAutomationSystemsElements::FindElement(const QString &displaySymbol) const
{
    // A blank symbol is answered before the catalogue is searched; other symbols are searched
    // without their outer blanks.
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    return dynamic_cast<TCustomAutomationSystemElementItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}

void TDM_CatAutomationSystemsElements::ShowHelpList(const QStringList &symbols)
{
    // Calling an empty std::function throws, so the test is what lets the module work with no
    // callback installed.
    if (OnShowList)
        OnShowList(symbols, nullptr, false);
}

void TDM_CatAutomationSystemsElements::ShowPullDownList(const QStringList &symbols, QObject *control)
{
    // The control goes along with the pull-down flag set; the help list passes null and false
    // instead.
    if (OnShowList)
        OnShowList(symbols, control, true);
}
