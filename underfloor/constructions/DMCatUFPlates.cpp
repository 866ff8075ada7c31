/*
 * Sets up the data module behind the catalogue of heat-distribution plates for floor heating: the
 * record of the chosen plate, a second record for one of its sizes, and a table listing those
 * sizes. LinkPlate chooses the plate; the table's handlers then find it again through
 * GetCurrentPlate, so the link held by R_CatItem is the shared state they depend on. Selections
 * are stored and loaded in one fixed order, and the size record is unlinked before plates are
 * cleared or reloaded.
 */
#include "underfloor/constructions/DMCatUFPlates.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/constructions/CatProjectItems.h"
#include "underfloor/constructions/CatUFPlateItem.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
// The registry is a function-local static, so it is built on first use and does not depend on the
// initialisation order of other source files.
TLiveInstancesOf<TDM_CatUFPlates> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatUFPlates> module;
    return module;
}

// The property is passed as text, so the compiler does not notice when a property of the plate or
// size class is renamed; the strings in the constructor must follow by hand.
TPropertyStringField *StringField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                  const char *property, int length)
{
    auto *field = NewPropertyPartField<TPropertyStringField>(owner, record, name, caption, property);
    field->SetMaxLength(length);
    return field;
}

TPropertyFloatField *FloatField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                const char *property, const QString &units, int decimals)
{
    auto *field = NewPropertyPartField<TPropertyFloatField>(owner, record, name, caption, property);
    field->SetUnits(units);
    field->SetNumFp(decimals);
    return field;
}
} // namespace

TDM_CatUFPlates *DM_CatUFPlates() { return CurrentModule().Current(); }

TDM_CatUFPlates::TDM_CatUFPlates(QObject *owner) : TDM_CatCustomWithPic(owner)
{
    setObjectName(QStringLiteral("DM_CatUFPlates"));
    const QString caption = QString::fromUtf8("Katalog der Wärmeverteilungsbleche in Fußbodenheizflächen");
    NameModuleCatalogues(*this, caption, QStringLiteral("Plytki UF.ufp"));
    CatPictures()->SetCaption(caption + QStringLiteral(" - Bilder"));

    LUp_Types = NewPartLookUp(this, "LUp_Types", {{QStringLiteral("Sonstiger"), QString(), UndefInt, {}}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);

    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    StringField(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol", 40)->SetRequired(true);
    StringField(this, item, "PF_Description", QStringLiteral("Beschreibung"), "Description", 512);
    StringField(this, item, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer", 20);
    PF_sWL = FloatField(this, item, "PF_sWL", QStringLiteral("s!-WL!="), "sWL", QStringLiteral("m"), 5);
    PF_sWL->SetHint(QString::fromUtf8(
        "Stärke des Elements (Profils) zur Wärmeverteilung in Fußbodenheizflächen. [%U]."));
    // Two decimals in mm match the five decimals of PF_sWL in m: 0.00045 m is 0.45 mm. This field
    // is display-only, so input goes through PF_sWL.
    PF_sWLmm = FloatField(this, item, "PF_sWLmm", QStringLiteral("s!-WL!="), "sWLmm", QStringLiteral("mm"), 2);
    PF_sWLmm->SetReadOnly(true);
    PF_sWLmm->SetCalculated(true);
    PF_sWLmm->SetRequired(false);
    // Nothing is typed into the mm field, so a change of the metre field has to refresh its
    // controls.
    PF_sWL->OnChange = [this](TCustomQXField *) { PF_sWLmm->UpdateControls(); };
    PF_LambdaWL = FloatField(this, item, "PF_LambdaWL", QStringLiteral("!^l!~!-WL!="), "LambdaWL",
                             QStringLiteral("W/mK"), 3);
    PF_LambdaWL->SetHint(QString::fromUtf8(
        "Wärmeleitfähigkeit des Elements (Profils) zur Wärmeverteilung in Fußbodenheizflächen. [%U]."));
    FinishPartRecord(item);

    R_ItemSize = NewPartRecord(this, "R_ItemSize");
    R_ItemSize->BeginLoading();
    // Limits are in metres and shown with three decimals, thus in steps of 1 mm: d runs from 5 mm
    // to 100 mm, the other two from 10 mm to 1 m.
    const struct {
        const char *name, *caption, *property;
        double min, max;
    } sizes[] = {{"PF_Lwl", "S", "LWL", 0.01, 1.0}, {"PF_L", "L", "L", 0.01, 1.0}, {"PF_d", "d", "d", 0.005, 0.1}};
    for (const auto &s : sizes) {
        TPropertyFloatField *field = FloatField(this, R_ItemSize, s.name, QString::fromLatin1(s.caption), s.property,
                                                QStringLiteral("m"), 3);
        field->SetMinValue(s.min);
        field->SetMaxValue(s.max);
        field->SetTabDisplayLength(8);
    }
    StringField(this, R_ItemSize, "PF_ItemCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol", 40)
        ->SetTabDisplayLength(20);
    FinishPartRecord(R_ItemSize);

    TD_ItemSizes = new TDBTabData(this);
    TD_ItemSizes->setObjectName(QStringLiteral("TD_ItemSizes"));
    // Without a current plate the count stays as the caller set it.
    TD_ItemSizes->OnGetCount = [this](QObject *, qint32 &count) {
        if (const TCatUFPlateItem *plate = GetCurrentPlate())
            count = plate->GetItemSizesCount();
    };
    TD_ItemSizes->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatUFPlateItem *plate = GetCurrentPlate();
        object = plate ? plate->GetItemSize(row) : nullptr;
    };
    TD_ItemSizes->OnInsRow = [this](QObject *, qint32 row, bool &done) {
        TCatUFPlateItem *plate = GetCurrentPlate();
        done = plate != nullptr;
        if (plate)
            plate->InsertItemSize(row);
    };
    // With three sizes, rows 0 to 2 are deleted; row -1, row 3 or a missing plate reports done as
    // false and changes nothing.
    TD_ItemSizes->OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TCatUFPlateItem *plate = GetCurrentPlate();
        done = plate && row >= 0 && row < plate->GetItemSizesCount();
        if (done)
            plate->DeleteItemSize(row);
    };
    TD_ItemSizes->SetQXDBRecord(R_ItemSize);

    ChooseCompanionFileNames();
    // Registration comes before DataModuleCreate, so the registry already holds this module while
    // that call runs.
    CurrentModule().Add(this);
    DataModuleCreate();
}

// The base destructor runs after this body, so the size record has let go of its object before the
// base part is torn down.
TDM_CatUFPlates::~TDM_CatUFPlates()
{
    R_ItemSize->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatUFPlates::GetFileVerInfo() const { return UFPlatesVerInfo(); }

// The stream holds the calculation parameters, the base selections, then the project items;
// LoadSelections must read them in the same order.
void TDM_CatUFPlates::StoreSelections(TObjectStream &stream)
{
    R_CalcParams()->StoreFieldValues(stream);
    TDM_CatCustomWithPic::StoreSelections(stream);
    StoreCatProjectItems(*this, stream);
}

void TDM_CatUFPlates::LoadSelections(TObjectStream &stream)
{
    R_CalcParams()->LoadFieldValues(stream);
    TDM_CatCustomWithPic::LoadSelections(stream);
    // Both records let go of their objects before the project items are read, so neither keeps
    // pointing at an item that loading may replace.
    R_ItemSize->LinkObjectSilently(nullptr);
    R_CatItem()->LinkObjectSilently(nullptr);
    LoadCatProjectItems(*this, stream, TCatUFPlateItem::StaticClass());
}

void TDM_CatUFPlates::ClearData(bool emptySelections)
{
    // Unlinked first, because the base call may delete the plate that owns the linked size.
    R_ItemSize->LinkObjectSilently(nullptr);
    TDM_CatCustomWithPic::ClearData(emptySelections);
}

TCatItem *TDM_CatUFPlates::CatGetNewItem() const { return new TCatUFPlateItem; }

// Gives null both when nothing is linked and when the linked object is not a plate, so callers
// have to test the result.
TCatUFPlateItem *TDM_CatUFPlates::GetCurrentPlate() const
{
    return dynamic_cast<TCatUFPlateItem *>(R_CatItem()->LinkedObject());
}

// The plate is linked first because the table's handlers read it from R_CatItem, and the views are
// reset last so that they query the new plate. A null plate or one without sizes leaves the size
// record linked to nothing; otherwise its first size is shown.
void TDM_CatUFPlates::LinkPlate(TCatUFPlateItem *plate)
{
    R_CatItem()->LinkObject(plate);
    R_ItemSize->LinkObject(plate && plate->GetItemSizesCount() > 0 ? plate->GetItemSize(0) : nullptr);
    TD_ItemSizes->ResetViews();
}

void TDM_CatUFPlates::ShowNotUpdatedState()
{
    R_CatItem()->RefreshViews(-1, false);
    R_ItemSize->RefreshViews(-1, false);
}
