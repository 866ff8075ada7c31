/*
 * Sets up the catalogue of inhomogeneous layers, whose items carry thermal and vapour resistances
 * directly, and defines the value fields that edit them. The constructor configures both
 * catalogues, makes the fields with their units, registers the module and finally completes the
 * item record. CheckInhomogeneousResistances holds the rule that the resistance in wet conditions
 * may not exceed the one in medium-moist conditions; the check of the wet field calls it.
 */
#include "underfloor/DMCatBCMatR.h"

#include "catalogue/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/TextHelpers.h"
#include "project/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/CatBCMatItems.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
constexpr qint32 KTextResistanceOrder = 460679;
// Slack for the comparison of the two resistances: 1.000 against 1.000005 passes, 1.000 against
// 1.001 fails.
constexpr double KTolerance = 0.00001;

TLiveInstancesOf<TDM_CatBCMatR> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatBCMatR> module;
    return module;
}
} // namespace

TFileVerInfo &CatBCMatRVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDMR1.61 "), QStringLiteral("MERCDMR1.60 ")});
    return info;
}

TDM_CatBCMatR *DM_CatBCMatR() { return CurrentModule().Current(); }

TDM_CatBCMatR::TDM_CatBCMatR(QObject *owner)
    : TDM_CustomCatBCMat(owner)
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

    PF_RSW = ValueField("PF_RSW", QStringLiteral("Wärmeleitwiderstand R bei mittelfeuchten Bedingungen"), "RSW",
                        nullptr, 0.001, 99, 3);
    PF_RW = ValueField("PF_RW", QStringLiteral("Wärmeleitwiderstand R bei feuchten Bedingungen"), "D_RW", "RW", 0.001,
                       99, 3);
    // This handler replaces the default check, so it must run the type check itself. The order
    // rule is tried only on text that passed, because only then is there a usable number to
    // compare.
    PF_RW->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text, quint8 &result,
                                bool &useDefaultProc) {
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, showErrMsg);
        if (result != 0)
            return;
        const double rW = BCMatTextValue(text);
        // The new text is compared with the medium-moist value now in PF_RSW. An undefined wet
        // value is accepted without a comparison.
        if (!IsUndefinedReal(rW) && !CheckInhomogeneousResistances(PF_RSW->GetAsFloat(), rW, showErrMsg))
            result = ckCustomMessage;
    };
    PF_RpSW = ValueField("PF_RpSW", QStringLiteral("Diffusionswiderstand des Wasserdampfs Z bei mittelfeuchten Bedingungen"),
                         "RPSW", nullptr, 0, -1, 3);
    PF_RpW = ValueField("PF_RpW", QStringLiteral("Diffusionswiderstand des Wasserdampfs Z bei feuchten Bedingungen"),
                        "D_RPW", "RPW", 0, -1, 3);
    PF_Ro = ValueField("PF_Ro", QStringLiteral("Mittlere Dichte"), "Ro", nullptr, 10, 200000, 0);
    PF_CW = ValueField("PF_CW", QStringLiteral("Mittlere spezifische Wärmekapazität"), "CW", nullptr, 0.1, 5, 3);
    PF_D = ValueField("PF_D", QStringLiteral("Schichtstärke"), "D", nullptr, 0.0001, 9, 4);
    for (TPropertyFloatField *resistance : {PF_RSW, PF_RW})
        resistance->SetUnits(QStringLiteral("m!+2!=·K/W"));
    for (TPropertyFloatField *vapour : {PF_RpSW, PF_RpW})
        vapour->SetUnits(QStringLiteral("m!+2!=·h·Pa/g"));
    PF_Ro->SetUnits(QStringLiteral("kg/m!+3!="));
    PF_CW->SetUnits(QStringLiteral("kJ/(kg·K)"));
    PF_D->SetUnits(QStringLiteral("m"));

    // Registered only after the fields exist, so code that fetches the current module from here on
    // finds them made.
    CurrentModule().Add(this);
    FinishItemRecord();
}

TDM_CatBCMatR::~TDM_CatBCMatR()
{
    // The registry is told explicitly, so that the module is no longer among the live instances
    // while the rest of it is torn down.
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatBCMatR::GetFileVerInfo() const { return CatBCMatRVerInfo(); }

// Decides by class alone; CatGetNewItem makes the same class, so the two must be changed together.
bool TDM_CatBCMatR::IsOwnMaterial(const TCatItem *item) const { return dynamic_cast<const TCatBCMatRItem *>(item); }

TCatItem *TDM_CatBCMatR::CatGetNewItem() const { return new TCatBCMatRItem; }

// The two unnamed flags are ignored; only the sorting wish reaches the base loader.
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
    // A missing wet value counts as equal to the medium-moist one, so it cannot break the rule. A
    // missing medium-moist value passes too, by the test below.
    if (IsUndefinedReal(rW))
        rW = rSW;
    if (!IsUndefinedReal(rSW) && !IsUndefinedReal(rW) && rW - rSW > KTolerance) {
        TCheckResult &check = LastCheckResult();
        // The message is stored even when report is false, so a caller can check quietly and still
        // show the reason later.
        check.SetMessage(vkFloat, KTextResistanceOrder, {rSW, rW});
        check.Failed = true;
        if (report)
            ReportCheckResult();
        return false;
    }
    // Success wipes the last result, so an earlier failure is not taken for this one.
    ClearCheckResult();
    return true;
}
