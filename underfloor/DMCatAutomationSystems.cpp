/*
 * Sets up the automation systems catalogue module and looks systems up in it by display symbol.
 * The constructor gives the main and the index catalogue the same file name and registers the
 * module as the current one, which DM_CatAutomationSystems returns.
 */
#include "underfloor/DMCatAutomationSystems.h"

#include "catalogue/CustomCat.h"
#include "lib/streams/FileVerInfo.h"
#include "underfloor/CatAutomationSystemsItem.h"

#include <QPointer>

namespace {
// The guarded pointer turns null by itself when the module is destroyed, so the destructor has
// nothing to reset.
QPointer<TDM_CatAutomationSystems> &CurrentModule()
{
    static QPointer<TDM_CatAutomationSystems> module;
    return module;
}
} // namespace

TDM_CatAutomationSystems *DM_CatAutomationSystems() { return CurrentModule().data(); }

TFileVerInfo &CatAutomationSystemsVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDUAS1.61"), QStringLiteral("TOVCDUAS1.60")});
    return info;
}

TDM_CatAutomationSystems::TDM_CatAutomationSystems(QObject *owner) : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatAutomationSystems"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        cat->SetFileName(QStringLiteral("Systemy automatyki ogrzewania podlogowego.ufas"));
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));
    DataModuleCreate();
    CurrentModule() = this;
}

TDM_CatAutomationSystems::~TDM_CatAutomationSystems() = default;

TFileVerInfo &TDM_CatAutomationSystems::GetFileVerInfo() const { return CatAutomationSystemsVerInfo(); }

bool TDM_CatAutomationSystems::FindCatItem(const QString &displaySymbol, TCatAutomationSystemsItem *&item) const
{
    // The caller's pointer is overwritten on a miss as well, with null.
    item = FindSystem(displaySymbol);
    return item != nullptr;
}

TCatAutomationSystemsItem *TDM_CatAutomationSystems::FindSystem(const QString &displaySymbol) const
{
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    // The cast gives null for an item of another class, so such an item counts as not found.
    return dynamic_cast<TCatAutomationSystemsItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}
