/*
 * Sets up the record fields of homogeneous materials, loads their catalogue with its pictures, and
 * converts between vapour permeability and resistance factor. The constructor adds value fields to
 * those the base class has made and ends with FinishItemRecord, which appends the rest and
 * attaches the recalculation. The resistance factors store nothing themselves but read and write
 * through the permeability fields. Loading drops stored air layers, adds three new ones and, on
 * request, goes on to the pictures. The free functions at the end serve the field handlers set in
 * the constructor.
 */
#include "underfloor/materials/DMCatBCMatLam.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/messages/CheckResult.h"
#include "lib/text/TextHelpers.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "underfloor/materials/CatBCAirLayers.h"
#include "underfloor/materials/CatBCMatItems.h"

#include <QDir>
#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
constexpr qint32 KTextLambdaOrder = 460678;
// Numerator of both conversions, in the unit of the permeability fields: a permeability of 720
// gives the factor 1.
constexpr double KStillAirDelta = 720;
// Ceiling of the factor. It also fixes the smallest permeability a factor can set: 720 / 9999999,
// about 0.000072.
constexpr double KMaxMi = 9999999;

TLiveInstancesOf<TDM_CatBCMatLam> &CurrentModule()
{
    // Built on first use, so it does not depend on the initialisation order of other source files.
    static TLiveInstancesOf<TDM_CatBCMatLam> module;
    return module;
}
} // namespace

TFileVerInfo &CatBCMatLamVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDMLA1.61"), QStringLiteral("MERCDMLA1.60")});
    return info;
}

TDM_CatBCMatLam *DM_CatBCMatLam() { return CurrentModule().Current(); }

TDM_CatBCMatLam::TDM_CatBCMatLam(QObject *owner)
    : TDM_CustomCatBCMat(owner)
{
    setObjectName(QStringLiteral("DM_CatBCMatLam"));
    const QString caption = QStringLiteral("Katalog homogener Materialien");
    NameModuleCatalogues(*this, caption, QStringLiteral("Materialy_Lambda.mla"), 10);
    Cat()->SetAllowDuplicates(false);
    IndCat()->SetAllowDuplicates(false);
    CatWP = new TCat(this);
    CatWP->setObjectName(QStringLiteral("CatWP"));
    CatWP->SetCaption(QStringLiteral("Luftschichtenkatalog"));
    const QString pictures = QStringLiteral("Katalog homogener Materialien - Bilder");
    CatPictures = new TCat(this);
    IndCatPictures = new TIndCat(this);
    for (TCustomCat *cat : {static_cast<TCustomCat *>(CatPictures), static_cast<TCustomCat *>(IndCatPictures)}) {
        cat->SetCaption(pictures);
        cat->SetId(121);
        cat->SetFileName(QStringLiteral("Materialy_Obrazki.sbl"));
    }
    CatPictures->setObjectName(QStringLiteral("CatPictures"));
    IndCatPictures->setObjectName(QStringLiteral("IndCatPictures"));
    CatPictures->SetIndCat(IndCatPictures);
    Cat()->SetPicturesCat(CatPictures);
    IndCat()->SetPicturesCat(CatPictures);

    PF_LamSW = ValueField("PF_LamSW", QStringLiteral("Wärmeleitfähigkeit !^l !~ bei mittelfeuchten Bedingungen"),
                          "LamSW", nullptr, 0.02, 400, 3);
    PF_LamW = ValueField("PF_LamW", QStringLiteral("Wärmeleitfähigkeit !^l !~ bei feuchten Bedingungen"), "D_LamW",
                         "LamW", 0.02, 400, 3);
    // The field's own check comes first, and its code is returned unchanged. Then the text being
    // entered, not the stored humid value, is compared with the stored medium-humid one: with 0.5
    // stored there, "0,4" is refused and "0,6" passes.
    PF_LamW->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                  quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, showErrMsg);
        if (result != 0)
            return;
        // A blank text gives an undefined number and skips the comparison, so the humid value may
        // be left open.
        const double lamW = BCMatTextValue(text);
        if (!IsUndefinedReal(lamW) && !CheckHomogeneousLambdas(PF_LamSW->GetAsFloat(), lamW, showErrMsg))
            result = ckCustomMessage;
    };
    PF_Ro = ValueField("PF_Ro", QStringLiteral("Dichte !^r"), "Ro", nullptr, 10, 200000, 0);
    PF_CW = ValueField("PF_CW", QStringLiteral("Spezifische Wärmekapazität c!-p"), "CW", nullptr, 0.1, 5, 3);
    PF_DeltaSW = ValueField("PF_DeltaSW",
                            QStringLiteral("Diffusionskoeffizient des Wasserdampfs !^d!~ bei mittelfeuchten Bedingungen"),
                            "DeltaSW", nullptr, 0.00001, 2000, 5);
    PF_DeltaW = ValueField("PF_DeltaW",
                           QStringLiteral("Diffusionskoeffizient des Wasserdampfs !^d!~ bei feuchten Bedingungen"),
                           "D_DeltaW", "DeltaW", 0.00001, 2000, 5);
    // The handlers outlive this call, so they keep a copy of the pointer; the permeability field
    // must therefore exist before its factor is made. A permeability of 7.2 is shown as factor
    // 100, and entering 50 stores 14.4.
    const auto factorField = [this](const char *name, const QString &caption, TPropertyFloatField *delta) {
        auto *field = NewPartField<TEventFloatField>(this, R_CatItem(), name, caption);
        field->OnGetValue = [delta](TCustomQXField *, double &value) { value = VapourFactorOfDelta(delta->GetAsFloat()); };
        field->OnSetValue = [delta](TCustomQXField *, double value) { delta->SetAsFloat(DeltaOfVapourFactor(value)); };
        return field;
    };
    PF_MiSW = factorField("PF_MiSW",
                          QStringLiteral("Faktor des Diffusionswiderstands des Wasserdampfs !^m!~ bei mittelfeuchten Bedingungen"),
                          PF_DeltaSW);
    PF_MiW = factorField("PF_MiW",
                         QStringLiteral("Faktor des Diffusionswiderstands des Wasserdampfs !^m!~ bei feuchten Bedingungen"),
                         PF_DeltaW);
    // The factors show what their permeabilities hold.
    PF_DeltaSW->OnChange = [this](TCustomQXField *) {
        PF_MiSW->UpdateControls();
        PF_DeltaW->UpdateControls();
        PF_MiW->UpdateControls();
    };
    // Both change handlers must be set before FinishItemRecord, which calls them ahead of the
    // recalculation. Set later, they would replace the recalculation.
    PF_DeltaW->OnChange = [this](TCustomQXField *) { PF_MiW->UpdateControls(); };
    PF_D = ValueField("PF_D", QStringLiteral("Vorgegebene Stärke d"), "D", nullptr, 0.0001, 10, 4);
    for (TPropertyFloatField *lambda : {PF_LamSW, PF_LamW})
        lambda->SetUnits(QStringLiteral("W/(m·K)"));
    for (TPropertyFloatField *delta : {PF_DeltaSW, PF_DeltaW})
        delta->SetUnits(QStringLiteral("µg/(m·h·Pa)"));
    PF_Ro->SetUnits(QStringLiteral("kg/m!+3!="));
    PF_CW->SetUnits(QStringLiteral("kJ/(kg·K)"));
    PF_D->SetUnits(QStringLiteral("m"));

    // Registered before the record is finished, so DM_CatBCMatLam already finds this module while
    // the item windows are installed.
    CurrentModule().Add(this);
    // Has to stay last: a field made after it would still be marked as it was created and would
    // not trigger the recalculation.
    FinishItemRecord();
}

TDM_CatBCMatLam::~TDM_CatBCMatLam()
{
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatBCMatLam::GetFileVerInfo() const { return CatBCMatLamVerInfo(); }

// A null item gives false, since dynamic_cast passes null through.
bool TDM_CatBCMatLam::IsOwnMaterial(const TCatItem *item) const { return dynamic_cast<const TCatBCMatItem0 *>(item); }

TCatItem *TDM_CatBCMatLam::CatGetNewItem() const { return new TCatBCMatLamItem; }

void TDM_CatBCMatLam::ClearData(bool emptySelections)
{
    TDM_CustomCatBCMat::ClearData(emptySelections);
    CatPictures->Clear(false);
}

TLinesItem *TDM_CatBCMatLam::FindPicture(const QString &symbol) const
{
    return CatPictures->FindBySymbol(symbol, true);
}

void TDM_CatBCMatLam::LoadCatalogue(bool sorted, bool, bool pictures)
{
    if (Cat()->NeedsLoading()) {
        // The qualified name matters: the module's own one-argument overload leads back to this
        // method and would recurse. The loop below runs from the last index down, so a deletion
        // does not shift the items still to be visited.
        TDM_CustomDatCat::LoadCatalogue(sorted);
        // The air layers are the program's own: any stored copy gives way to fresh ones.
        for (qint32 i = Cat()->GetCount() - 1; i >= 0; --i)
            if (auto *material = dynamic_cast<TCatBCMatItem0 *>(Cat()->GetCatItem(i)); material && material->IsAirLayer())
                Cat()->DeleteItem(material);
        // Cat does not allow duplicates, so the stored layers have to be gone by now. A negative
        // index means the item was not taken; it still belongs to this loop and is deleted here.
        for (TCatItem *air : {static_cast<TCatItem *>(new TCatBCMatWPItem()),
                              static_cast<TCatItem *>(new TCatBCMatWPSWItem()),
                              static_cast<TCatItem *>(new TCatBCMatWPDWItem())})
            if (Cat()->AddItem(air, false) < 0)
                delete air;
    } else {
        IndCat()->Clear(false);
    }
    if (pictures)
        LoadPictureCatalogue();
}

void TDM_CatBCMatLam::LoadPictureCatalogue()
{
    // The index is emptied on every call, even when the pictures are already loaded and stay as
    // they are.
    IndCatPictures->Clear(false);
    if (!CatPictures->NeedsLoading())
        return;
    // Pictures load quietly, in the block catalogues' format, which comes with the drawings.
    const auto &format = CatBlockServices().BlockCatalogueFormat;
    // The format function may not be set; the pointer then stays null and the pictures are
    // skipped.
    TFileVerInfo *blockFormat = format ? format() : nullptr;
    const QString file = QDir(CatalogueDataFolder()).filePath(CatPictures->GetFileName());
    if (!blockFormat || !QFile::exists(file))
        return;
    CatPictures->LoadFromFile(file, blockFormat, false, false);
    // Puts the bare name back after loading by full path, because the next load joins this name to
    // the data folder again.
    CatPictures->SetFileName(QStringLiteral("Materialy_Obrazki.sbl"));
    CatPictures->RefreshIndex();
}

double VapourFactorOfDelta(double delta)
{
    if (IsUndefinedReal(delta))
        return UndefReal;
    // The comparison also sends zero and negative values to the ceiling, so there is no division
    // by zero. A permeability of 0.00001 would give 72,000,000 and is cut to 9,999,999.
    return delta > KStillAirDelta / KMaxMi ? KStillAirDelta / delta : KMaxMi;
}

double DeltaOfVapourFactor(double mi)
{
    if (IsUndefinedReal(mi))
        return UndefReal;
    // Factors at or near zero share the branch of the ceiling instead of being divided by.
    // Entering 0 thus sets about 0.000072, which reads back as 9,999,999, while 50 sets 14.4 and
    // reads back as 50.
    if (mi <= 1e-12 || mi >= KMaxMi)
        return KStillAirDelta / KMaxMi;
    return KStillAirDelta / mi;
}

bool CheckHomogeneousLambdas(double lamSW, double lamW, bool report)
{
    // The true flag asks for rising values: conductivity may not drop from medium-humid to humid
    // conditions.
    return CheckHumidValueOrder(lamSW, lamW, true, KTextLambdaOrder, report);
}
