#include "underfloor/DMCatBCMatR.h"

#include "catalogue/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/TextHelpers.h"
#include "underfloor/CatBCMatItems.h"

#include <QPointer>

namespace {
constexpr qint32 KTextResistanceOrder = 460679;
constexpr double KTolerance = 0.00001;

QPointer<TDM_CatBCMatR> &CurrentModule()
{
    static QPointer<TDM_CatBCMatR> module;
    return module;
}
} // namespace

TFileVerInfo &CatBCMatRVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDMR1.61 "), QStringLiteral("MERCDMR1.60 ")});
    return info;
}

TDM_CatBCMatR *DM_CatBCMatR() { return CurrentModule().data(); }

TDM_CatBCMatR::TDM_CatBCMatR(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatBCMatR"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(QStringLiteral("Katalog inhomogener Schichten"));
        cat->SetId(10);
        cat->SetFileName(QStringLiteral("Materialy_R.mr"));
        cat->SetAllowDuplicates(false);
    }
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));
    CurrentModule() = this;
    DataModuleCreate();
    Cat()->SetMaxSymbolLength(10);
}

TDM_CatBCMatR::~TDM_CatBCMatR()
{
    if (CurrentModule() == this)
        CurrentModule() = nullptr;
}

TFileVerInfo &TDM_CatBCMatR::GetFileVerInfo() const { return CatBCMatRVerInfo(); }

void TDM_CatBCMatR::LoadCatalogue(bool sorted, bool, bool) { TDM_CustomDatCat::LoadCatalogue(sorted); }

TCatBCMatItem0 *TDM_CatBCMatR::FindMaterialBySymbol(const QString &symbol) const
{
    return dynamic_cast<TCatBCMatItem0 *>(Cat()->FindBySymbol(symbol, true));
}

TCatBCMatItem0 *TDM_CatBCMatR::FindMaterialByDisplaySymbol(const QString &symbol) const
{
    return dynamic_cast<TCatBCMatItem0 *>(Cat()->FindByDisplaySymbol(symbol, true));
}

bool CheckInhomogeneousResistances(double rSW, double rW, bool report)
{
    if (IsUndefinedReal(rW))
        rW = rSW;
    if (!IsUndefinedReal(rSW) && !IsUndefinedReal(rW) && rW - rSW > KTolerance) {
        TCheckResult &check = LastCheckResult();
        check.SetMessage(vkFloat, KTextResistanceOrder, {rSW, rW});
        check.Failed = true;
        if (report)
            ReportCheckResult();
        return false;
    }
    ClearCheckResult();
    return true;
}
