/*
 * Builds the pump catalogue's look-ups, records and table data in its constructor and then keeps
 * track of which characteristic, speed and curve are current. The selection is three indices, -1
 * meaning none, resolved on demand from the pump linked to the item record. A change runs
 * downwards: ShowItem selects a characteristic, that selects a speed, that selects a curve, and
 * the last step relinks the records. The table callbacks and the event fields read the same
 * indices, so they hold no copy of the selection.
 */
#include "pipes/CatPumpsModule.h"

#include "catalogue/CustomCat.h"
#include "pipes/CatPumpItem.h"
#include "pipes/PumpCharacteristics.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "lib/numbers/UndefinedValues.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
// A function-local static, built on first use. The constructor adds each module, the destructor
// removes it, and DM_CatPumps() asks it for the current one.
TLiveInstancesOf<TDM_CatPumps> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatPumps> module;
    return module;
}

} // namespace

QString NotUpdatedHint()
{
    return QString::fromUtf8("Hersteller aktualisiert die Katalogdaten für seine Produkte nicht.") + QStringLiteral("\n ");
}

TDM_CatPumps *DM_CatPumps() { return CurrentModule().Current(); }

// Returns a reference to the single stored function, so callers assign to it. The constructor runs
// it, which means a module that already exists is not affected by a later assignment.
std::function<void(TDM_CatPumps &)> &TDM_CatPumps::FormsInstaller()
{
    static std::function<void(TDM_CatPumps &)> installer;
    return installer;
}

TDM_CatPumps::TDM_CatPumps(QObject *owner)
    : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatPumps"));
    // The full and the index catalogue share one caption and file name. The casts give both
    // pointers the common type that the braced list needs.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(QStringLiteral("Katalog pomp"));
        cat->SetFileName(QStringLiteral("Pompy.pum"));
    }
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));

    // Each row's value is the number held in the item's Typ, so the rows must stay in step with
    // TPumpKind. The first row stands for an undefined type.
    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("Inny"), QStringLiteral("INNY"), UndefInt, {}},
                               {QString::fromUtf8("Bezdławicowa"), QStringLiteral("POMPA"), pkGlandless, {}},
                               {QString::fromUtf8("Bezdławicowa bliźniacza"), QStringLiteral("POMPA2"),
                                pkGlandlessTwin, {}},
                               {QString::fromUtf8("Ręczna"), QStringLiteral("POMPAR"), pkHand, {}},
                               {QString::fromUtf8("Tłokowa"), QStringLiteral("POMPAT"), pkPiston, {}},
                               {QString::fromUtf8("Wirtualna - określenie punktu pracy"), QStringLiteral("POMPAWIR"),
                                pkVirtual, {}}});
    // Lists kinds 0 and 1 only; CatLUp_Pumps takes it below, so hand, piston and virtual pumps are
    // not among the kinds named for that look-up.
    SLup_CirPumps = NewPartSubLookUp(this, "SLup_CirPumps", LUp_Types, {pkGlandless, pkGlandlessTwin});
    LUp_CharTypes = NewPartLookUp(this, "LUp_CharTypes",
                                  {{QStringLiteral("Standard"), QString(), 0, {}},
                                   {QStringLiteral("!^D!~p!-c"), QString(), 1, {}},
                                   {QStringLiteral("!^D!~p!-v"), QString(), 2, {}}});
    // The values are curve indices within a speed, 0 being the main curve, because
    // PF_CurrentCubicSpline passes FSpline straight through as its value.
    LUp_CubicSplineTypes = NewPartLookUp(this, "LUp_CubicSplineTypes",
                                         {{QString::fromUtf8("Głowna"), QString(), 0, {}},
                                          {QStringLiteral("1"), QString(), 1, {}},
                                          {QStringLiteral("2"), QString(), 2, {}},
                                          {QStringLiteral("3"), QString(), 3, {}}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    CatLUp_Pumps = new TCatLookUp(this);
    CatLUp_Pumps->setObjectName(QStringLiteral("CatLUp_Pumps"));
    // The look-up works on the index catalogue, the one OpenCatalogues fills, not on the full one.
    CatLUp_Pumps->SetCat(IndCat());
    CatLUp_Pumps->SetSubLookUp(SLup_CirPumps);

    TQXDBRecord *item = R_CatItem();
    // The item record comes from the base class, so it is only extended here. Fields are added
    // between BeginLoading and FinishPartRecord, as for the records created below.
    item->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol")->SetRequired(true);
    NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ")->SetLookUp(LUp_Types);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Description", QStringLiteral("Opis"), "Description");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Producer", QStringLiteral("Producent"), "DisplayProducer");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_CatSymbol", QStringLiteral("Numer katalogowy"), "CatSymbol");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NeedOrder", QString::fromUtf8("Na zamówienie"), "NeedOrder");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NotUpdated", QStringLiteral("nicht aktualisiert"), "NotUpdated")
        ->SetHint(NotUpdatedHint());
    FinishPartRecord(item);

    R_PumpCharacteristic = NewPartRecord(this, "R_PumpCharacteristic");
    R_PumpCharacteristic->BeginLoading();
    NewPropertyPartField<TPropertyLookUpField>(this, R_PumpCharacteristic, "PF_PumpCharacteristicTyp",
                                    QStringLiteral("Typ charakterystyki"), "Typ");
    {
        // The cast holds because the field was created just above under this name and with this
        // type; a change of name or type has to be made in both places.
        auto *typ = static_cast<TPropertyLookUpField *>(
            R_PumpCharacteristic->FindFieldByName(QStringLiteral("PF_PumpCharacteristicTyp")));
        typ->SetLookUp(LUp_CharTypes);
        typ->SetTabDisplayLength(24);
    }
    FinishPartRecord(R_PumpCharacteristic);
    R_PumpSpeedCharacteristic = NewPartRecord(this, "R_PumpSpeedCharacteristic");
    R_PumpSpeedCharacteristic->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, R_PumpSpeedCharacteristic, "PF_SpeedSymbol", QStringLiteral("Symbol biegu"),
                                    "Symbol")
        ->SetTabDisplayLength(16);
    FinishPartRecord(R_PumpSpeedCharacteristic);

    TD_PumpCharacteristic = new TDBTabData(this);
    TD_PumpCharacteristic->setObjectName(QStringLiteral("TD_PumpCharacteristic"));
    // Rows are taken live from the current pump on every call, and no pump means no rows. The
    // lambda captures the module, which is also the owner passed to the table data.
    TD_PumpCharacteristic->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatPumpItem *pump = GetCurrentPump();
        count = pump ? pump->GetCharacteristicCount() : 0;
    };
    TD_PumpCharacteristic->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatPumpItem *pump = GetCurrentPump();
        object = pump ? pump->GetCharacteristic(row) : nullptr;
    };
    TD_PumpCharacteristic->SetQXDBRecord(R_PumpCharacteristic);
    TD_PumpSpeedCharacteristic = new TDBTabData(this);
    TD_PumpSpeedCharacteristic->setObjectName(QStringLiteral("TD_PumpSpeedCharacteristic"));
    // The rows depend on FCharacteristic, so LinkCurrent resets the views of this table whenever
    // the selection changes.
    TD_PumpSpeedCharacteristic->OnGetCount = [this](QObject *, qint32 &count) {
        const TPumpCharacteristic *characteristic = GetCurrentCharacteristic();
        count = characteristic ? characteristic->GetSpeedCount() : 0;
    };
    TD_PumpSpeedCharacteristic->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TPumpCharacteristic *characteristic = GetCurrentCharacteristic();
        object = characteristic ? characteristic->GetSpeed(row) : nullptr;
    };
    TD_PumpSpeedCharacteristic->SetQXDBRecord(R_PumpSpeedCharacteristic);

    // The characteristic, speed and curve the window shows: reading gives the current one, writing
    // selects another of the current pump (a value the pump does not have changes nothing).
    R_CurrentPump = NewPartRecord(this, "R_CurrentPump");
    R_CurrentPump->BeginLoading();
    PF_CurrentPumpCharacteristicTyp = NewPartField<TEventLookUpField>(this, R_CurrentPump, "PF_CurrentPumpCharacteristicTyp",
                                                                      QStringLiteral("Charakterystyka typu"));
    PF_CurrentPumpCharacteristicTyp->SetLookUp(LUp_CharTypes);
    PF_CurrentPumpCharacteristicTyp->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        const TPumpCharacteristic *characteristic = GetCurrentCharacteristic();
        value = characteristic ? characteristic->GetTyp() : UndefInt;
    };
    // The value is a characteristic type, not an index, and the first characteristic with that
    // type wins. With types 0 and 2 in the pump, the value 2 selects index 1, and its first speed
    // and main curve follow.
    PF_CurrentPumpCharacteristicTyp->OnSetValue = [this](TCustomQXField *, qint32 value) {
        const TCatPumpItem *pump = GetCurrentPump();
        for (int i = 0; pump && i < pump->GetCharacteristicCount(); ++i)
            if (pump->GetCharacteristic(i)->GetTyp() == value) {
                SelectCharacteristic(i);
                return;
            }
    };
    PF_CurrentSpeedSymbol = NewPartField<TEventStringField>(this, R_CurrentPump, "PF_CurrentSpeedSymbol", QStringLiteral("Bieg"));
    PF_CurrentSpeedSymbol->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &) {
        const TPumpSpeedCharacteristic *speed = GetCurrentSpeed();
        text = speed ? speed->GetSymbol() : QString();
    };
    // Only the entered text is trimmed. The comparison is case-sensitive, and with equal symbols
    // the first speed is selected.
    PF_CurrentSpeedSymbol->OnSetText = [this](TCustomQXField *, const QString &text, bool &) {
        const TPumpCharacteristic *characteristic = GetCurrentCharacteristic();
        for (int i = 0; characteristic && i < characteristic->GetSpeedCount(); ++i)
            if (characteristic->GetSpeed(i)->GetSymbol() == text.trimmed()) {
                SelectSpeed(i);
                return;
            }
    };
    PF_CurrentCubicSpline = NewPartField<TEventLookUpField>(this, R_CurrentPump, "PF_CurrentCubicSpline",
                                                            QStringLiteral("Aktualna krzywa sklejana"));
    PF_CurrentCubicSpline->SetLookUp(LUp_CubicSplineTypes);
    PF_CurrentCubicSpline->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        value = FSpline >= 0 ? FSpline : UndefInt;
    };
    PF_CurrentCubicSpline->OnSetValue = [this](TCustomQXField *, qint32 value) {
        const TPumpSpeedCharacteristic *speed = GetCurrentSpeed();
        // SelectSpline would turn an index out of range into -1 and lose the current curve, so the
        // range is tested first. For a speed with 2 curves, 1 is selected and 2 is ignored.
        if (speed && value >= 0 && value < speed->GetSplineCount())
            SelectSpline(value);
    };
    FinishPartRecord(R_CurrentPump);
    // Having no pump, speed or curve selected is a normal state, so none of these fields may
    // demand a value.
    for (int i = 0; i < R_CurrentPump->GetFieldCount(); ++i)
        R_CurrentPump->GetField(i)->SetRequired(false);

    ChooseCompanionFileNames();
    // Registered before DataModuleCreate and the installer run, so code called from them can
    // already reach a module through DM_CatPumps().
    CurrentModule().Add(this);
    DataModuleCreate();
    // Calling an empty std::function throws, hence the test. It comes last so that the installer
    // receives a module with all its records and look-ups in place.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

TDM_CatPumps::~TDM_CatPumps()
{
    // Both records point at objects inside a pump item, so the links are cut before the base class
    // is torn down.
    R_PumpCharacteristic->LinkObjectSilently(nullptr);
    R_PumpSpeedCharacteristic->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatPumps::GetFileVerInfo() const { return PumpCatalogueVerInfo(); }

// Links and indices are dropped before the base class clears its data, so the two records do not
// keep pointers to characteristics or speeds of removed pumps.
void TDM_CatPumps::ClearData(bool emptySelections)
{
    R_PumpCharacteristic->LinkObjectSilently(nullptr);
    R_PumpSpeedCharacteristic->LinkObjectSilently(nullptr);
    FCharacteristic = FSpeed = FSpline = -1;
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

void TDM_CatPumps::OpenCatalogues()
{
    // An index that already has entries is not opened again, which makes repeated calls cheap.
    if (IndCat()->GetCount() == 0)
        OpenIndexedCatalogue(true, false, false, true);
}

TCatPumpItem *TDM_CatPumps::FindPump(const QString &displaySymbol) const
{
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    // The cast gives null both when nothing is found and when the item found is not a pump.
    return dynamic_cast<TCatPumpItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}

// The other current-object getters all start here. It gives null when nothing is linked or the
// linked item is not a pump, and they pass that null on.
TCatPumpItem *TDM_CatPumps::GetCurrentPump() const { return dynamic_cast<TCatPumpItem *>(R_CatItem()->LinkedObject()); }

TPumpCharacteristic *TDM_CatPumps::GetCurrentCharacteristic() const
{
    const TCatPumpItem *pump = GetCurrentPump();
    // An index of -1 needs no test here, since GetCharacteristic returns null for anything out of
    // range.
    return pump ? pump->GetCharacteristic(FCharacteristic) : nullptr;
}

TPumpSpeedCharacteristic *TDM_CatPumps::GetCurrentSpeed() const
{
    const TPumpCharacteristic *characteristic = GetCurrentCharacteristic();
    return characteristic ? characteristic->GetSpeed(FSpeed) : nullptr;
}

TPumpCharacteristicCubicSpline *TDM_CatPumps::GetCurrentSpline() const
{
    const TPumpSpeedCharacteristic *speed = GetCurrentSpeed();
    return speed ? speed->GetSpline(FSpline) : nullptr;
}

void TDM_CatPumps::ShowItem(TCatItem *item)
{
    // The item must be linked first, because SelectCharacteristic checks its index against the
    // linked pump. If that is no pump, all three indices end as -1.
    R_CatItem()->LinkObject(item);
    SelectCharacteristic(0);
    // The list of characteristics changes with the item only, so its views are reset here and not
    // in LinkCurrent.
    TD_PumpCharacteristic->ResetViews();
}

// An index out of range clears the whole selection. With 2 characteristics, index 5 sets
// FCharacteristic to -1, so no speed is found, FSpeed and FSpline also become -1, and the records
// are linked to null.
void TDM_CatPumps::SelectCharacteristic(int index)
{
    const TCatPumpItem *pump = GetCurrentPump();
    FCharacteristic = pump && index >= 0 && index < pump->GetCharacteristicCount() ? index : -1;
    FSpeed = -1;
    SelectSpeed(0);
}

void TDM_CatPumps::SelectSpeed(int index)
{
    const TPumpCharacteristic *characteristic = GetCurrentCharacteristic();
    FSpeed = characteristic && index >= 0 && index < characteristic->GetSpeedCount() ? index : -1;
    // The old curve index belonged to the previous speed, so it is dropped before the main curve
    // of the new one is selected.
    FSpline = -1;
    SelectSpline(0);
}

void TDM_CatPumps::SelectSpline(int index)
{
    const TPumpSpeedCharacteristic *speed = GetCurrentSpeed();
    FSpline = speed && index >= 0 && index < speed->GetSplineCount() ? index : -1;
    // Each selection, at whatever level it starts, ends here, so the records are relinked once,
    // after all three indices are settled.
    LinkCurrent();
}

void TDM_CatPumps::LinkCurrent()
{
    R_PumpCharacteristic->LinkObject(GetCurrentCharacteristic());
    R_PumpSpeedCharacteristic->LinkObject(GetCurrentSpeed());
    TD_PumpSpeedCharacteristic->ResetViews();
}
